/*
 * Finds a row by the values of named fields without using an index. The constructor maps each name
 * to the field's slot and brings each value into that field's storage form. find then passes these
 * to the cursor, together with a comparison of its own only when the options ask for
 * case-insensitive or partial matching.
 */
#include "dbe/KeySearch.h"

#include <functional>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

KeySearch::KeySearch(const TDataSet &dataSet, const QString &keyFields, const QVariantList &values,
                     bool dataOnly)
{
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        TField *f = dataSet.FieldByName(names[i].trimmed());
        // With dataOnly, a field that is not a data field, such as a calculated or lookup field,
        // is refused.
        if (dataOnly && f->FieldKind() != TFieldKind::fkData)
            databaseError(QStringLiteral("Feld '%1' kann nicht gesucht werden").arg(f->FieldName()));
        columns_.push_back(f->slot());
        // When fewer values than names are given, values.value gives an invalid QVariant for each
        // remaining field.
        values_ << f->Normalize(values.value(i));
    }
}

bool KeySearch::find(detail::Cursor &cursor, unsigned options, Record &row) const
{
    std::function<bool(const Record &)> compare;
    // Left empty for an exact, case-sensitive search, so cursor.locate gets no predicate;
    // otherwise each row is checked by matches.
    if (options & (loCaseInsensitive | loPartialKey))
        compare = [this, options](const Record &r) { return matches(r, options); };
    return cursor.locate(columns_, values_, compare, row);
}

bool KeySearch::matches(const Record &row, unsigned options) const
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QVariant v = row.values.value(columns_[i]);
        const QVariant want = values_.value(static_cast<int>(i));
        // Fields with text on either side are compared as strings; with loPartialKey the row only
        // has to start with the value, so "Mül" matches "Müller".
        if (v.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString) {
            const QString a = v.toString(), b = want.toString();
            const Qt::CaseSensitivity cs =
                options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options & loPartialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
        } else if (detail::compareValues(v, want) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace dbe
