/*
 * Brings a field's values into the storage form of its type and refuses, with a German message,
 * what that type cannot hold. normalizePresent is the entry point for values that are not null: it
 * sends texts typed for non-text fields to fromText, and everything else by field type to
 * integerValue, floatValue, dateTimeValue or textValue. fromText parses German-formatted text and
 * then reuses the same helpers, so range checks and rounding are the same whichever way a value
 * arrives. The field's type and size are read once at construction, and each conversion uses only
 * those and the field's labels.
 */
#include "dbe/FieldConversion.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "base/GermanFormat.h"
#include "dbe/Errors.h"

namespace dbe {

namespace {

// Integer field types; ftAutoInc shares the 32-bit range of ftInteger through intRangeOf's default
// case.
bool isIntegral(TFieldType t)
{
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
           t == TFieldType::ftAutoInc;
}
// Field types stored as double; ftBCD is handled like ftFloat throughout.
bool isFloat(TFieldType t)
{
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftBCD;
}
// Date and time field types, all stored as day numbers in a double.
bool isDateLike(TFieldType t)
{
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}

// The values an integer field can hold.
struct IntRange {
    qint64 low, high;
};
// Any integral type not named here, ftInteger and ftAutoInc included, gets the full qint32 range.
IntRange intRangeOf(TFieldType t)
{
    switch (t) {
    case TFieldType::ftSmallint:
        return {-32768, 32767};
    case TFieldType::ftWord:
        return {0, 65535};
    default:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

// Day numbers of 01.01.0001 and of the day after 31.12.9999.
const double kFirstDay = base::encodeDate(1, 1, 1);
// Adding one day makes the upper bound exclusive, so any time on 31.12.9999 is still accepted by
// dateTimeValue's check.
const double kDayAfterLast = base::encodeDate(9999, 12, 31) + 1;

// A text cut to at most size UTF-16 units, never inside a character.
QString cutAtCharacter(const QString &text, int size)
{
    // A size of zero or less means no limit, and the text is returned whole.
    if (size <= 0 || text.size() <= size)
        return text;
    int end = size;
    // Stepping back one unit keeps a surrogate pair whole: "a" plus an emoji is 3 units, so with
    // size 2 unit 1 is a high surrogate and only "a" is kept.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// True for a high surrogate that is not followed by a low one, or for a low surrogate that does
// not follow a high one.
bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            // Skips the low half of a valid pair so that it is not seen again as a lone low
            // surrogate.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool FieldConversion::isNumber(TFieldType type)
{
    return isIntegral(type) || isFloat(type);
}

bool FieldConversion::isNumeric(TFieldType type)
{
    return isDateLike(type) || isIntegral(type) || isFloat(type);
}

// For ftCurrency the bounds shown are base::Currency's limits with four decimals; for any other
// type they are the integer range of the type.
[[noreturn]] void FieldConversion::rangeError(const QString &value) const
{
    const IntRange r = intRangeOf(type_);
    const bool money = type_ == TFieldType::ftCurrency;
    databaseError(
        QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4.")
            .arg(value, field_.DisplayLabel(),
                 money ? base::Currency::min().toString(4) : QString::number(r.low),
                 money ? base::Currency::max().toString(4) : QString::number(r.high)));
}

QVariant FieldConversion::integerValue(const QVariant &value) const
{
    const IntRange r = intRangeOf(type_);
    // Doubles are rounded to the nearest whole number before the range check: for ftWord, 65535.4
    // becomes 65535, but 65535.6 rounds to 65536 and is refused.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // NaN and infinity cannot be rounded or range-checked, and they appear in the message as
        // NAN or INF.
        if (!std::isfinite(d))
            databaseError(
                QStringLiteral("'%1' ist kein gültiger Integerwert").arg(QString::number(d).toUpper()));
        const double rounded = std::round(d);
        if (rounded < double(r.low) || rounded > double(r.high))
            rangeError(base::de::formatGeneral(d));
        return static_cast<int>(rounded);
    }
    // Unsigned values are compared as unsigned, since a value above qint64's range would turn
    // negative through toLongLong; low is never checked because unsigned values cannot be
    // negative.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong ||
        value.typeId() == QMetaType::UInt) {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(r.high))
            rangeError(QString::number(u));
        return static_cast<int>(u);
    }
    // All other types, strings and booleans among them, go through QVariant's own integer
    // conversion, and a failed conversion is refused as not being an integer.
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok)
        databaseError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(value.toString()));
    if (v < r.low || v > r.high)
        rangeError(QString::number(v));
    return static_cast<int>(v);
}

QVariant FieldConversion::floatValue(double value) const
{
    // Non-finite values are refused for every float type; only ftCurrency also has a range limit.
    if (!std::isfinite(value))
        databaseError(
            QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(QString::number(value).toUpper()));
    // Sums and averages of money are 64-bit fixed point: a value beyond it would wrap there.
    if (type_ == TFieldType::ftCurrency && !base::Currency::tryFromDouble(value))
        rangeError(base::de::formatGeneral(value));
    return value;
}

QVariant FieldConversion::dateTimeValue(double value) const
{
    // A non-finite value, or a day number outside 01.01.0001 to 31.12.9999, is refused with a
    // message that names the kind of field: date, time or date and time.
    if (!std::isfinite(value) || value < kFirstDay || value >= kDayAfterLast) {
        const QString text =
            std::isfinite(value) ? base::de::formatGeneral(value) : QString::number(value).toUpper();
        if (type_ == TFieldType::ftDate)
            databaseError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
        if (type_ == TFieldType::ftTime)
            databaseError(QStringLiteral("'%1' ist keine gültige Zeit").arg(text));
        databaseError(QStringLiteral("'%1' ist kein gültiges Datum und Zeit").arg(text));
    }
    return value;
}

QVariant FieldConversion::textValue(const QString &text) const
{
    // Lone surrogates are refused before cutting, because they cannot be encoded as valid UTF-8
    // text.
    if (hasLoneSurrogate(text))
        databaseError(QStringLiteral("Der Text für das Feld '%1' enthält ein ungültiges Zeichen")
                          .arg(field_.DisplayLabel()));
    // Only ftString has a length limit; memo text is kept whole.
    const QString cut = type_ == TFieldType::ftString ? cutAtCharacter(text, size_) : text;
    // An empty text is stored as null, so an empty value and a missing value cannot be told apart.
    return cut.isEmpty() ? QVariant() : QVariant(cut);
}

QVariant FieldConversion::normalizePresent(const QVariant &value) const
{
    const int typeId = value.typeId();
    // A number for a number field (most computed values): no conversion to look for.
    if (typeId == QMetaType::Double &&
        (type_ == TFieldType::ftFloat || type_ == TFieldType::ftCurrency || type_ == TFieldType::ftBCD))
        return floatValue(*static_cast<const double *>(value.constData()));
    // A text for a non-text field is treated as typed input and parsed in German format by
    // fromText, so "1.234,5" becomes 1234.5 for a float field.
    if (typeId == QMetaType::QString && type_ != TFieldType::ftMemo && type_ != TFieldType::ftString &&
        type_ != TFieldType::ftBlob && type_ != TFieldType::ftGraphic)
        return fromText(value.toString());
    switch (type_) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return textValue(value.toString());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return integerValue(value);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return floatValue(value.toDouble());
    case TFieldType::ftDate:
        // For ftDate a QDate is converted directly, and a QDateTime is floored to its day,
        // dropping the time.
        if (value.typeId() == QMetaType::QDate)
            return base::fromQDate(value.toDate());
        if (value.typeId() == QMetaType::QDateTime)
            return std::floor(base::fromQDateTime(value.toDateTime()));
        return dateTimeValue(value.toDouble());
    case TFieldType::ftTime:
        // For ftTime only a QTime is converted directly; any other value is taken as a day number.
        if (value.typeId() == QMetaType::QTime)
            return base::fromQTime(value.toTime());
        return dateTimeValue(value.toDouble());
    case TFieldType::ftDateTime:
        // For ftDateTime a QDate becomes midnight of that day.
        if (value.typeId() == QMetaType::QDateTime)
            return base::fromQDateTime(value.toDateTime());
        if (value.typeId() == QMetaType::QDate)
            return base::fromQDate(value.toDate());
        return dateTimeValue(value.toDouble());
    // Booleans use QVariant's conversion and are never refused.
    case TFieldType::ftBoolean:
        return value.toBool();
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
        return value.toByteArray();
    case TFieldType::ftUnknown:
        return value;
    }
    // Reached only for a type value the switch does not name; the value is returned as given.
    return value;
}

QVariant FieldConversion::fromText(const QString &text) const
{
    // An empty text means null for every field type.
    if (text.isEmpty())
        return QVariant();
    switch (type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc: {
        // The user typed it: the message names the field and says what it takes.
        auto v = base::de::parseInt(text);
        // The parse failed: the regular expression below decides which of two messages is given.
        if (!v) {
            // Digits beyond what 64 bits hold (with or without thousands dots) are a
            // whole number out of range, not a wrong kind of text.
            static const QRegularExpression wholeNumber(
                QStringLiteral("^\\s*[+-]?(\\d+|\\d{1,3}(\\.\\d{3})+)\\s*$"));
            if (wholeNumber.match(text).hasMatch())
                rangeError(text.trimmed());
            databaseError(QStringLiteral("%1: '%2' ist keine ganze Zahl. Bitte eine ganze Zahl eingeben.")
                              .arg(field_.DisplayLabel(), text));
        }
        // Only the 32-bit range is checked here; the narrower range of the type is checked in
        // integerValue, so "40000" for an ftSmallint passes this check and is refused there.
        if (*v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
            rangeError(text.trimmed());
        return integerValue(QVariant(*v));
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        auto v = base::de::parseFloat(text);
        // A parse that gives a non-finite number is refused here as not being a valid number, not
        // later as out of range.
        if (!v || !std::isfinite(*v))
            databaseError(
                QStringLiteral("%1: '%2' ist keine gültige Zahl. Bitte eine Zahl eingeben (z. B. 1.234,50).")
                    .arg(field_.DisplayLabel(), text));
        return floatValue(*v);
    }
    case TFieldType::ftDate: {
        auto v = base::de::parseDate(text);
        if (!v)
            databaseError(
                QStringLiteral(
                    "%1: '%2' ist kein gültiges Datum. Bitte ein Datum eingeben (z. B. 31.12.2024).")
                    .arg(field_.DisplayLabel(), text));
        return *v;
    }
    case TFieldType::ftTime: {
        auto v = base::de::parseTime(text);
        if (!v)
            databaseError(QStringLiteral("'%1' ist keine gültige Zeit").arg(text));
        return *v;
    }
    case TFieldType::ftDateTime: {
        auto v = base::de::parseDateTime(text);
        if (!v)
            databaseError(
                QStringLiteral("%1: '%2' ist kein gültiges Datum und Zeit").arg(field_.DisplayLabel(), text));
        return *v;
    }
    case TFieldType::ftBoolean: {
        // DisplayValues like "Ja;Nein" give a true text and a false text that match without regard
        // to case; only if neither matches is the generic parser used.
        const QString displayValues = field_.DisplayValues();
        if (!displayValues.isEmpty()) {
            const QStringList parts = displayValues.split(QLatin1Char(';'));
            if (text.compare(parts.value(0), Qt::CaseInsensitive) == 0)
                return true;
            // With no ';' parts.value(1) is empty, and the non-empty text cannot match it.
            if (text.compare(parts.value(1), Qt::CaseInsensitive) == 0)
                return false;
        }
        auto v = base::de::parseBool(text);
        if (!v)
            databaseError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(text));
        return *v;
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
        // Text for a blob or graphic field is stored as its UTF-8 bytes.
        return text.toUtf8();
    default:
        // Any other type, ftString and ftMemo among them, goes through the field's own Normalize.
        return field_.Normalize(QVariant(text));
    }
}

} // namespace dbe
