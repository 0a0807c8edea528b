/*
 * A set of texts that a record field is tested against. The constructor turns empty strings into a
 * "blank matches" flag, drops duplicates, and keeps the distinct values also as a compact JSON
 * array text in first-seen order. bind checks the field against a table definition, and holds
 * tests one row's value against the set.
 */
#include "dbe/detail/ValueSet.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"

namespace dbe::detail {

ValueSet::ValueSet(QString field, const QStringList &values) : field_(std::move(field))
{
    QJsonArray texts;
    for (const QString &v : values) {
        // Empty texts go only to the flag and never into values_ or the JSON array.
        if (v.isEmpty()) {
            blankIn_ = true;
            continue;
        }
        if (!values_.contains(v)) {
            values_.insert(v);
            texts.append(v);
        }
    }
    json_ = QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

bool ValueSet::sameAs(const ValueSet &other) const
{
    return sameName(field_, other.field_) && blankIn_ == other.blankIn_ && values_ == other.values_;
}

int ValueSet::bind(const TableDef &def) const
{
    const int slot = fieldSlot(def, field_);
    if (def.fields[slot].type != FieldType::String)
        engineError(ErrorCode::InvalidFilter,
                    QStringLiteral("Feld '%1' ist kein Textfeld").arg(def.fields[slot].name));
    return slot;
}

bool ValueSet::holds(const filter::RecordAccessor &row, int fieldNo) const
{
    // A blank field matches only when an empty text was given. Non-blank values are compared by
    // their string form.
    if (row.isBlank(fieldNo))
        return blankIn_;
    return values_.contains(row.value(fieldNo).toString());
}

} // namespace dbe::detail
