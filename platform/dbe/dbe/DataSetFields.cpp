/*
 * Keeps a dataset's field list: declared (persistent) data, calculated and lookup fields added
 * while it is closed, or fields made one per physical field when it opens. bind maps each data
 * field to its physical place (slot) and gives calculated and lookup fields the slots after the
 * physical ones, so a record is width_ values wide; fieldOfSlot_ maps a physical place back to its
 * field. calculate widens a record to that width, fills lookup values, blanks calculated ones and
 * runs the owner's OnCalcFields with the fields reading that record. checkStorable tests a row in
 * storage form against required flags and field checks, and every change to the list takes a fresh
 * epoch.
 */
#include "dbe/DataSetFields.h"

#include <algorithm>
#include <atomic>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

namespace {

// One process-wide atomic counter, so no two lists and no two changes share an epoch; the first
// value handed out is 1.
quint64 newEpoch()
{
    static std::atomic<quint64> epochs{0};
    return ++epochs;
}

} // namespace

DataSetFields::DataSetFields(TDataSet *owner) : owner_(owner), epoch_(newEpoch()) {}

// Linear search in the list's current order; the first name that sameName accepts wins.
TField *DataSetFields::find(const QString &name) const
{
    for (TField *f : fields_)
        if (sameName(f->FieldName(), name))
            return f;
    return nullptr;
}

// Only data fields match: bind gives calculated and lookup fields number 0 and data fields their
// place plus one.
TField *DataSetFields::byNumber(int fieldNo) const
{
    for (TField *f : fields_)
        if (f->FieldNo() == fieldNo && f->FieldKind() == TFieldKind::fkData)
            return f;
    return nullptr;
}

TField *DataSetFields::addData(const QString &name)
{
    // ftUnknown and size 0 stand only until bind takes the type and size from the table
    // definition.
    return addPersistent(
        std::make_unique<TField>(owner_, name, TFieldType::ftUnknown, 0, TFieldKind::fkData));
}

TField *DataSetFields::addCalculated(const QString &name, TFieldType type, int size)
{
    return addPersistent(std::make_unique<TField>(owner_, name, type, size, TFieldKind::fkCalculated));
}

TField *DataSetFields::addLookup(const QString &name, const QString &keyFields, TDataSet *lookupDataSet,
                                 const QString &lookupKeyFields, const QString &lookupResultField,
                                 TFieldType type, int size)
{
    auto f = std::make_unique<TField>(owner_, name, type, size, TFieldKind::fkLookup);
    f->SetKeyFields(keyFields);
    f->SetLookupDataSet(lookupDataSet);
    f->SetLookupKeyFields(lookupKeyFields);
    f->SetLookupResultField(lookupResultField);
    return addPersistent(std::move(f));
}

TField *DataSetFields::addPersistent(std::unique_ptr<TField> field)
{
    // Refused while open, because bind has already fixed the slots and the record width for the
    // current list.
    if (owner_->Active())
        databaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge angelegt werden"));
    field->setPersistent(true);
    // A fresh epoch tells holders of fieldsEpoch that fields they looked up may be stale.
    epoch_ = newEpoch();
    // fields_ keeps the order and owned_ keeps ownership; the raw pointer is taken before the
    // move.
    fields_.push_back(field.get());
    owned_.push_back(std::move(field));
    return fields_.back();
}

void DataSetFields::clearDeclared()
{
    if (owner_->Active())
        databaseError(QStringLiteral("Felder können nur bei geschlossener Datenmenge entfernt werden"));
    clear();
}

void DataSetFields::clear()
{
    epoch_ = newEpoch();
    fields_.clear();
    owned_.clear();
}

// An unknown field is ignored. The index is clamped after removal: in a list of 4, moving to 10
// puts the field at index 3, the end.
void DataSetFields::move(TField *field, int newIndex)
{
    auto it = std::find(fields_.begin(), fields_.end(), field);
    if (it == fields_.end())
        return;
    fields_.erase(it);
    newIndex = std::clamp(newIndex, 0, static_cast<int>(fields_.size()));
    fields_.insert(fields_.begin() + newIndex, field);
    if (owner_->Active())
        owner_->dataEvent(TDataEvent::deLayoutChange);
}

// Example: table A,B,C (n=3) with declared C and calculated X: C finds place 2 by the full scan,
// so slot 2 and number 3; X gets slot 3; width_ 4, hasComputed_ true.
void DataSetFields::bind(const TableDef &def, const QString &dataSetName)
{
    const int n = static_cast<int>(def.fields.size());
    bool anyPersistent = false;
    for (TField *f : fields_)
        anyPersistent = anyPersistent || f->persistent();
    // When any field is persistent, the list stays as declared and only binding happens.
    if (!anyPersistent) {
        fields_.clear();
        owned_.clear();
        for (int i = 0; i < n; ++i) {
            const FieldDef &d = def.fields[i];
            // Its definition is applied as it is bound below.
            auto f =
                std::make_unique<TField>(owner_, d.name, fieldTypeOf(d.type), d.size, TFieldKind::fkData);
            fields_.push_back(f.get());
            owned_.push_back(std::move(f));
        }
    }
    int extra = n;
    int next = 0; // declared fields mostly follow the table's order: the field after the last one first
    for (TField *f : fields_) {
        if (f->FieldKind() == TFieldKind::fkData) {
            // Tries the place after the previous match first, then scans the whole definition; a
            // name missing from the table raises an error naming dataset and field.
            int idx = next < n && sameName(def.fields[next].name, f->FieldName()) ? next : -1;
            for (int i = 0; i < n && idx < 0; ++i)
                if (sameName(def.fields[i].name, f->FieldName()))
                    idx = i;
            if (idx < 0)
                databaseError(
                    QStringLiteral("%1: Feld '%2' nicht gefunden").arg(dataSetName, f->FieldName()));
            f->setTypeAndSize(fieldTypeOf(def.fields[idx].type), def.fields[idx].size);
            f->bind(idx, idx + 1);
            f->applyDef(def.fields[idx]);
            next = idx + 1;
        } else {
            f->bind(extra++, 0);
        }
    }
    width_ = extra;
    hasComputed_ = extra > n;
    // Places without a data field stay null, which checkStorable relies on.
    fieldOfSlot_.assign(static_cast<size_t>(n), nullptr);
    for (TField *f : fields_)
        if (f->FieldKind() == TFieldKind::fkData)
            fieldOfSlot_[static_cast<size_t>(f->slot())] = f;
}

void DataSetFields::dropMade()
{
    bool anyPersistent = false;
    for (TField *f : fields_)
        anyPersistent = anyPersistent || f->persistent();
    // If any field is persistent the whole list stays.
    if (!anyPersistent)
        clear();
}

bool DataSetFields::fillComputed(Record &record) const
{
    bool anyCalc = false;
    for (TField *f : fields_) {
        if (f->FieldKind() == TFieldKind::fkLookup) {
            QVariant v;
            TDataSet *ld = f->LookupDataSet();
            if (ld && ld->Active()) {
                QVariantList keys;
                bool blank = true;
                // Key fields unknown to this list read as null; the lookup is asked only when its
                // dataset is active and some key is not blank, else the value is null.
                for (const QString &k : f->KeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    TField *kf = find(k);
                    const QVariant kv = kf ? record.values.value(kf->slot()) : QVariant();
                    blank = blank && isBlank(kv);
                    keys << kv;
                }
                if (!blank)
                    v = ld->Lookup(f->LookupKeyFields(), keys, f->LookupResultField());
            }
            record.values[f->slot()] = v;
        } else if (f->FieldKind() == TFieldKind::fkCalculated) {
            // Calculated values start blank so OnCalcFields fills them from scratch; the result
            // says whether any exist.
            record.values[f->slot()] = QVariant();
            anyCalc = true;
        }
    }
    return anyCalc;
}

void DataSetFields::calculate(Record &record) const
{
    // A row of 3 physical values grows to 4 null-padded values when one calculated field exists.
    if (record.values.size() < width_)
        record.values.resize(width_);
    if (!hasComputed_)
        return;
    const bool anyCalc = fillComputed(record);
    if (anyCalc && owner_->OnCalcFields) {
        TDataSet *self = owner_;
        const TDataSetState saved = self->state_;
        Record *savedOverride = self->override_;
        // State and override point the fields at this record during the handler and are restored
        // on both normal return and exception, which keeps nested overrides intact.
        self->state_ = TDataSetState::dsCalcFields;
        self->override_ = &record;
        try {
            self->OnCalcFields(*self);
        } catch (...) {
            self->state_ = saved;
            self->override_ = savedOverride;
            throw;
        }
        self->state_ = saved;
        self->override_ = savedOverride;
    }
}

void DataSetFields::checkStorable(const Record &row) const
{
    // Needs an open cursor; checks every physical place of its definition.
    const TableDef &def = owner_->cursor()->def();
    for (int i = 0; i < def.fields.size(); ++i)
        checkStorable(def, row, i);
}

void DataSetFields::checkStorable(const Record &row, const std::vector<int> &places) const
{
    for (int i : places)
        checkStorable(owner_->cursor()->def(), row, i);
}

void DataSetFields::checkStorable(const TableDef &def, const Record &row, int slot) const
{
    const FieldDef &fd = def.fields[slot];
    const TField *f = fieldOfSlot_[static_cast<size_t>(slot)];
    const QVariant value = row.values.value(slot);
    // Required comes from the table or the field; AutoInc places are never refused for being
    // blank. The field's own checkValue runs only where a data field exists for that place.
    const bool required = fd.required || (f && f->Required());
    if (required && isBlank(value) && fd.type != FieldType::AutoInc)
        engineError(ErrorCode::RequiredField,
                    QStringLiteral("Feld '%1' muss einen Wert haben").arg(f ? f->DisplayLabel() : fd.name));
    if (f)
        f->checkValue(value);
}

} // namespace dbe
