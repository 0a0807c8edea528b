#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "dbe/Schema.h"
#include "dbe/filter/RecordAccessor.h"

namespace dbe::detail {

// The rows whose text field holds one of a set of texts (a blank field as the empty text): what a
// record filter testing the field's text against a set accepts, said so that the storage can select
// the rows itself instead of handing every row to the filter. Texts compare exactly (case and all).
class ValueSet {
public:
    ValueSet(QString field, const QStringList &values);

    const QString &fieldName() const { return field_; }
    // The same field and texts.
    bool sameAs(const ValueSet &other) const;
    // The field's place in the table; an engine error when the table has no such field or it is no text.
    int bind(const TableDef &def) const;
    // Whether the text of field fieldNo (1-based) of the row is in the set.
    bool holds(const filter::RecordAccessor &row, int fieldNo) const;
    // The texts but the empty one, as a JSON array (for the storage's json_each).
    const QString &json() const { return json_; }
    // Whether a blank field passes.
    bool blankIn() const { return blankIn_; }

private:
    QString field_;
    QSet<QString> values_;
    QString json_;
    bool blankIn_ = false;
};

} // namespace dbe::detail
