/*
 * Keeps the values that link a detail table to its master. read and stillAt share a cache of the
 * master's fields, which is valid while the master and its fields epoch are the same. typed brings
 * the values into the types of the detail's index fields, using a second cache keyed by the index
 * field names. normalizeFor gives the storage form for a physical field, even one that has no data
 * field in the dataset.
 */
#include "dbe/MasterLink.h"

#include <utility>

#include "dbe/Field.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

void MasterValues::read(const TDataSet &master, const QStringList &names, QVariantList &values)
{
    Found &found = found_;
    // The cached fields are looked up again when the master is a different dataset or its
    // fieldsEpoch has changed, because the cached pointers may then no longer belong to the
    // master.
    if (found.master != &master || found.epoch != master.fieldsEpoch()) {
        std::vector<TField *> fields;
        for (const QString &f : names)
            fields.push_back(master.FieldByName(f));
        found = {&master, master.fieldsEpoch(), std::move(fields)};
    }
    values.clear();
    values.reserve(static_cast<qsizetype>(found.fields.size()));
    for (const TField *f : found.fields)
        values << f->Value();
}

bool MasterValues::typed(const TDataSet &detail, const detail::Cursor &cursor, const QStringList &idx,
                         QVariantList &values)
{
    // The index must have at least as many fields as there are values; a longer index is fine.
    if (idx.size() < values.size())
        return false;
    if (typing_.names != idx) {
        typing_.names = idx;
        typing_.fields.clear();
        for (const QString &name : idx) {
            TField *f = detail.FindField(name);
            // A name with no data field is cached as null, and its values are normalized through
            // the cursor's definition instead.
            typing_.fields.push_back(f && f->FieldKind() == TFieldKind::fkData ? f : nullptr);
        }
    }
    // In place, and only where the type changes a value: asked at every move of a master, whose
    // values mostly have the detail's types already, so the list stays shared with the caller's.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &was = values.at(i);
        TField *f = typing_.fields[static_cast<size_t>(i)];
        QVariant v = f ? f->Normalize(was) : normalizeFor(detail, cursor, idx[i], was);
        // The type is compared as well as the value, because values of different types can compare
        // equal, and the change of type must still be written.
        if (v.typeId() != was.typeId() || v != was)
            values[i] = std::move(v);
    }
    return true;
}

bool MasterValues::stillAt(const TDataSet &master, const QVariantList &values) const
{
    const Found &found = found_;
    // Any change in the master, its fields epoch or the number of values means the cache cannot
    // vouch for the values, so the answer is false.
    if (found.master != &master || found.epoch != master.fieldsEpoch() ||
        found.fields.size() != static_cast<size_t>(values.size()))
        return false;
    for (size_t i = 0; i < found.fields.size(); ++i) {
        const QVariant v = found.fields[i]->Value();
        const QVariant &w = values[static_cast<qsizetype>(i)];
        // An equal value of a different type counts as a change, just as in typed.
        if (v.typeId() != w.typeId() || v != w)
            return false;
    }
    return true;
}

QVariant normalizeFor(const TDataSet &ds, const detail::Cursor &c, const QString &name, const QVariant &value)
{
    // A data field of the dataset normalizes with its own settings.
    if (TField *f = ds.FindField(name); f && f->FieldKind() == TFieldKind::fkData)
        return f->Normalize(value);
    // Otherwise a temporary data field is built from the physical field definition in the cursor,
    // so the value gets that field's type and size.
    const FieldDef &d = c.def().fields[detail::fieldSlot(c.def(), name)];
    TField temp(const_cast<TDataSet *>(&ds), d.name, fieldTypeOf(d.type), d.size, TFieldKind::fkData);
    return temp.Normalize(value);
}

} // namespace dbe
