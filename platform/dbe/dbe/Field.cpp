/*
 * Implements a dataset field whose value is stored in the dataset's active record at slot_.
 * Conversions between text and typed values go through FieldConversion and the base::de formatting
 * and parsing helpers. Reads treat an invalid or null QVariant as blank. Every write passes
 * through setRaw, which checks the dataset's state, resolves lookup fields into their key fields,
 * enforces read-only, and then calls fieldChanged on the dataset. fieldTypeOf maps the engine's
 * FieldType onto the TFieldType codes.
 */
#include "dbe/Field.h"

#include <cmath>

#include "base/GermanFormat.h"
#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/FieldConversion.h"

namespace dbe {

TFieldType fieldTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return TFieldType::ftString;
    case FieldType::SmallInt:
        return TFieldType::ftSmallint;
    case FieldType::Integer:
        return TFieldType::ftInteger;
    case FieldType::AutoInc:
        return TFieldType::ftAutoInc;
    case FieldType::Float:
        return TFieldType::ftFloat;
    case FieldType::Currency:
        return TFieldType::ftCurrency;
    case FieldType::Date:
        return TFieldType::ftDate;
    case FieldType::Time:
        return TFieldType::ftTime;
    case FieldType::DateTime:
        return TFieldType::ftDateTime;
    case FieldType::Boolean:
        return TFieldType::ftBoolean;
    case FieldType::Memo:
        return TFieldType::ftMemo;
    case FieldType::Graphic:
        return TFieldType::ftGraphic;
    case FieldType::Blob:
        return TFieldType::ftBlob;
    }
    // Reached only for a value outside the listed enumerators.
    return TFieldType::ftUnknown;
}

QVariant TField::Normalize(const QVariant &value) const
{
    // Blank input stays blank, so NormalizePresent never sees a missing or null value.
    if (!value.isValid() || value.isNull())
        return QVariant();
    return NormalizePresent(value);
}

QVariant TField::NormalizePresent(const QVariant &value) const
{
    return FieldConversion(*this).normalizePresent(value);
}

QVariant TField::FromText(const QString &text) const
{
    return FieldConversion(*this).fromText(text);
}

TField::TField(TDataSet *dataSet, const QString &name, TFieldType type, int size, TFieldKind kind)
    : dataSet_(dataSet), name_(name), type_(type), size_(size), kind_(kind)
{
    // Only the initial value comes from the type; SetCurrency can change it afterwards.
    currency_ = type == TFieldType::ftCurrency;
}

bool TField::IsBlob() const
{
    return type_ == TFieldType::ftMemo || type_ == TFieldType::ftBlob || type_ == TFieldType::ftGraphic;
}

int TField::Index() const
{
    // A linear search of the dataset's list, giving -1 when the field is not in it.
    for (int i = 0; i < dataSet_->FieldCount(); ++i)
        if (dataSet_->Fields(i) == this)
            return i;
    return -1;
}

void TField::SetIndex(int index)
{
    dataSet_->MoveField(this, index);
}

int TField::DisplayWidth() const
{
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (type_) {
    case TFieldType::ftString:
        return size_;
    case TFieldType::ftBoolean:
        return 5;
    case TFieldType::ftDate:
        return 10;
    case TFieldType::ftTime:
        return 8;
    case TFieldType::ftDateTime:
        return 19;
    case TFieldType::ftSmallint:
        return 6;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return 11;
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
        return 10;
    default:
        return 10;
    }
}

void TField::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (dataSet_->Active())
        dataSet_->dataEvent(TDataEvent::deLayoutChange);
}

TAlignment TField::Alignment() const
{
    // Unless an alignment was set explicitly, numeric types align right and all others align left.
    if (alignmentSet_)
        return alignment_;
    return FieldConversion::isNumber(type_) ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

void TField::applyDef(const FieldDef &def)
{
    // A definition can only switch required on. Min and max values are taken from it only when
    // none was set, so settings made on the field win.
    required_ = required_ || def.required;
    if (!minValue_.isValid())
        minValue_ = def.minValue;
    if (!maxValue_.isValid())
        maxValue_ = def.maxValue;
}

QVariant TField::Value() const
{
    // Returns blank when there is no current record or the field is not yet bound to a slot.
    if (!dataSet_->hasCurrentRecord() || slot_ < 0)
        return QVariant();
    return dataSet_->activeRecord().values.value(slot_);
}

bool TField::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

void TField::Clear()
{
    setRaw(QVariant());
}

void TField::setRaw(const QVariant &value)
{
    const TDataSetState st = dataSet_->State();
    // Writes are refused outside edit, insert, set-key, calc-fields and filter states.
    if (st != TDataSetState::dsEdit && st != TDataSetState::dsInsert && st != TDataSetState::dsSetKey &&
        st != TDataSetState::dsCalcFields && st != TDataSetState::dsFilter)
        databaseError(QStringLiteral("Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus"));
    if (kind_ == TFieldKind::fkLookup && st != TDataSetState::dsCalcFields) {
        // Choosing a lookup value sets the key fields from the lookup row.
        if (!lookupDataSet_)
            databaseError(QStringLiteral("Nachschlagefeld '%1' ohne Datenmenge").arg(name_));
        // Key fields are separated by ';'. A lookup with several keys returns a list, whose items
        // go to the keys in order; a missing item clears its key.
        const QStringList keys = keyFields_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (value.isNull() || !value.isValid()) {
            for (const QString &k : keys)
                dataSet_->FieldByName(k)->Clear();
        } else {
            const QVariant found = lookupDataSet_->Lookup(lookupResultField_, {value}, lookupKeyFields_);
            const QVariantList vals = keys.size() > 1 ? found.toList() : QVariantList{found};
            for (int i = 0; i < keys.size(); ++i)
                dataSet_->FieldByName(keys[i])->SetValue(vals.value(i));
        }
        // The chosen lookup value itself is kept in this field's slot, next to the key fields it
        // set.
        dataSet_->activeRecord().values[slot_] = value;
        dataSet_->fieldChanged(this);
        return;
    }
    // Read-only fields can still be written while a key is being set or calculated fields are
    // being filled.
    if (readOnly_ && st != TDataSetState::dsSetKey && st != TDataSetState::dsCalcFields)
        databaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(DisplayLabel()));
    Record &rec = dataSet_->activeRecord();
    // The record grows when needed so the slot can always be written.
    if (slot_ >= rec.values.size())
        rec.values.resize(slot_ + 1);
    rec.values[slot_] = value;
    // Filling calculated fields raises no change notice.
    if (st != TDataSetState::dsCalcFields)
        dataSet_->fieldChanged(this);
}

QString TField::TextOf(const QVariant &value, bool display) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Edit text uses EditFormat and falls back to DisplayFormat when it is empty; display text
    // always uses DisplayFormat.
    const QString format = display || editFormat_.isEmpty() ? displayFormat_ : editFormat_;
    switch (type_) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return value.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return format.isEmpty() ? QString::number(value.toInt())
                                : base::de::formatMask(value.toInt(), format);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        if (!format.isEmpty())
            return base::de::formatMask(value.toDouble(), format);
        if (display && currency_)
            return base::de::formatMoney(value.toDouble());
        return base::de::formatGeneral(value.toDouble());
    case TFieldType::ftDate:
        return base::de::formatDate(value.toDouble());
    case TFieldType::ftTime:
        return base::de::formatTime(value.toDouble());
    case TFieldType::ftDateTime:
        return base::de::formatDateTime(value.toDouble());
    case TFieldType::ftBoolean: {
        if (!displayValues_.isEmpty()) {
            // With "Ja;Nein", true gives "Ja" and false gives "Nein". If the second part is
            // missing, false gives an empty string.
            const QStringList parts = displayValues_.split(QLatin1Char(';'));
            return value.toBool() ? parts.value(0) : parts.value(1);
        }
        return base::de::boolText(value.toBool());
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
        // Display text shows a placeholder for binary data; edit text shows the bytes read as
        // UTF-8.
        return display
                   ? (type_ == TFieldType::ftGraphic ? QStringLiteral("(Graphic)") : QStringLiteral("(Blob)"))
                   : QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

void TField::SetValue(const QVariant &value)
{
    // Lookup values are stored as given, without normalizing them to this field's type.
    if (kind_ == TFieldKind::fkLookup) {
        setRaw(value);
        return;
    }
    setRaw(Normalize(value));
}

QString TField::AsString() const
{
    // Binary fields are read as Latin-1 bytes, so each byte becomes one character.
    if (type_ == TFieldType::ftBlob || type_ == TFieldType::ftGraphic)
        return QString::fromLatin1(AsBytes());
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return QString();
    // Numbers come out without DisplayFormat or EditFormat, unlike Text and DisplayText.
    switch (type_) {
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return base::de::formatGeneral(v.toDouble());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return QString::number(v.toInt());
    default:
        return TextOf(v, false);
    }
}

void TField::SetAsString(const QString &text)
{
    if (kind_ == TFieldKind::fkLookup) {
        // For lookup fields, empty text clears the value.
        setRaw(text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
    // Text and memo values are only normalized; every other type is parsed from text.
    setRaw(type_ == TFieldType::ftString || type_ == TFieldType::ftMemo ? Normalize(text) : FromText(text));
}

int TField::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    // String values are parsed with German rules, and text that cannot be parsed is reported as an
    // error.
    if (v.typeId() == QMetaType::QString) {
        auto i = base::de::parseInt(v.toString());
        if (!i)
            databaseError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(v.toString()));
        return static_cast<int>(*i);
    }
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(std::llround(v.toDouble()));
    return v.toInt();
}

void TField::SetAsInteger(int value)
{
    SetValue(value);
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        auto d = base::de::parseFloat(v.toString());
        if (!d)
            databaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
        return *d;
    }
    return v.toDouble();
}

void TField::SetAsFloat(double value)
{
    SetValue(value);
}

base::Currency TField::AsCurrency() const
{
    return base::Currency::fromDouble(AsFloat());
}

void TField::SetAsCurrency(base::Currency value)
{
    SetValue(value.toDouble());
}

base::TDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    // A blank date reads as 0.0.
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        auto d = base::de::parseDateTime(v.toString());
        if (!d)
            databaseError(QStringLiteral("'%1' ist kein gültiges Datum").arg(v.toString()));
        return *d;
    }
    return v.toDouble();
}

void TField::SetAsDateTime(base::TDateTime value)
{
    // A string field holds the formatted date text rather than the number.
    if (type_ == TFieldType::ftString)
        SetAsString(base::de::formatDateTime(value));
    else
        SetValue(value);
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        auto b = base::de::parseBool(v.toString());
        // Text that cannot be parsed reads as false.
        return b.value_or(false);
    }
    return v.toBool();
}

void TField::SetAsBoolean(bool value)
{
    if (type_ == TFieldType::ftString)
        SetAsString(base::de::boolText(value));
    else
        SetValue(value);
}

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    // A blank value yields an empty byte array.
    return v.toByteArray();
}

void TField::SetAsBytes(const QByteArray &value)
{
    if (type_ == TFieldType::ftMemo || type_ == TFieldType::ftString)
        SetValue(QString::fromUtf8(value));
    else
        setRaw(value.isEmpty() ? QVariant() : QVariant(value));
}

QString TField::Text() const
{
    return TextOf(Value(), false);
}

void TField::SetText(const QString &text)
{
    SetAsString(text);
}

QString TField::DisplayText() const
{
    return TextOf(Value(), true);
}

void TField::Assign(const TField &source)
{
    SetValue(source.Value());
}

void TField::checkValue(const QVariant &value) const
{
    // Blank values always pass; type-specific checks are left to Normalize.
    if (!value.isValid() || value.isNull())
        return;
    // Numeric bounds are compared as doubles, so a minimum of 1 rejects 0.5.
    if (FieldConversion::isNumeric(type_)) {
        const double v = value.toDouble();
        if (minValue_.isValid() && v < minValue_.toDouble())
            engineError(ErrorCode::MinValue,
                        QStringLiteral("Feldwert unterhalb des Minimums: %1").arg(DisplayLabel()));
        if (maxValue_.isValid() && v > maxValue_.toDouble())
            engineError(ErrorCode::MaxValue,
                        QStringLiteral("Feldwert oberhalb des Maximums: %1").arg(DisplayLabel()));
    } else if (type_ == TFieldType::ftString) {
        const QString s = value.toString();
        // Strings are compared by QString ordering, which is case-sensitive. Other types are not
        // range-checked.
        if (minValue_.isValid() && s < minValue_.toString())
            engineError(ErrorCode::MinValue,
                        QStringLiteral("Feldwert unterhalb des Minimums: %1").arg(DisplayLabel()));
        if (maxValue_.isValid() && s > maxValue_.toString())
            engineError(ErrorCode::MaxValue,
                        QStringLiteral("Feldwert oberhalb des Maximums: %1").arg(DisplayLabel()));
    }
}

} // namespace dbe
