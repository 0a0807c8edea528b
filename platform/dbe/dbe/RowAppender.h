#pragma once

#include <vector>

#include <QList>
#include <QStringList>
#include <QVariant>

#include "dbe/Record.h"

namespace dbe {

class TField;
class TTable;

// Appends rows to an open table through its storage's prepared insert, for a table a run rebuilds
// and whose rows nobody watches one at a time (an evaluation's result table). Each row is stored
// as Append, the fields' setters and Post store it: the fields' defaults, each value in its field's
// storage form (texts cut to the field's size, blank as null), the fields' checks and required
// fields, the table's write lock and unique keys. But the table neither changes state nor moves, no
// event runs and no control hears of a row. The table shows the new rows from its next move on
// (First, Refresh). The fields' checks (required, limits) are those the fields have when the
// appender is made. A table whose rows are watched (a handler of inserting, posting or moving, or a
// change handler of a field given) or that follows a master gets them through Append and Post, as
// before.
class TRowAppender {
public:
    // The fields the rows give values for, in the order of Append's values. Refused, as Insert
    // refuses, when the table cannot be changed.
    TRowAppender(TTable &table, const QStringList &fields);

    // One row: a value per field named (a missing value is blank).
    void Append(const QVariantList &values);

private:
    TTable &table_;
    std::vector<TField *> given_; // the fields named, in order
    std::vector<int> givenSlots_; // their places in a stored row
    QList<QVariant> defaults_;    // a stored row before its values are given
    Record row_;                  // the row handed to the storage, kept from one row to the next
    std::vector<int> checked_;    // places whose field is required or has limits
    std::vector<int> numbered_;   // places of numbered fields not given (the storage numbers them)
    bool watched_ = false;        // rows go through Append and Post
};

} // namespace dbe
