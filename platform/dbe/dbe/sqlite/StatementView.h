#pragma once

#include <vector>

#include <sqlite3.h>

#include "dbe/detail/RecordView.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

// The row a statement stands on, read column by column only as far as a filter asks (column 0 is
// the row identity, field n is column n).
class StatementView : public TableRowView {
public:
    // columns: statement column of each field (index fieldNo - 1), -1 when the statement does not
    // select it; null: field n is column n.
    StatementView(const TableDef &def, sqlite3_stmt *stmt, const std::vector<int> *columns = nullptr)
        : TableRowView(def), stmt_(stmt), columns_(columns)
    {
    }
    QVariant value(int fieldNo) const override
    {
        const int c = column(fieldNo);
        return c < 0 ? QVariant() : rowValue(StatementRow{stmt_}, c, fieldType(fieldNo));
    }
    // Blank as stored: null, or a text of no bytes.
    bool isBlank(int fieldNo) const override
    {
        const int c = column(fieldNo);
        if (c < 0)
            return true;
        const int t = sqlite3_column_type(stmt_, c);
        return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_column_bytes(stmt_, c) == 0);
    }
    // The first field a filter asked for that the statement does not select.
    mutable int missing = 0;

private:
    int column(int fieldNo) const
    {
        if (!columns_)
            return fieldNo;
        if (fieldNo < 1 || fieldNo > static_cast<int>(columns_->size()))
            return -1;
        const int c = (*columns_)[fieldNo - 1];
        if (c < 0 && missing == 0)
            missing = fieldNo;
        return c;
    }

    sqlite3_stmt *stmt_;
    const std::vector<int> *columns_;
};

} // namespace dbe::detail
