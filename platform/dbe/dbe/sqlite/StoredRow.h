#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "dbe/Schema.h"

namespace dbe::detail {

// The columns of a row as a statement reads them, or as a RowFeed hands them over: the same
// conversions of the storage either way.
struct StatementRow {
    sqlite3_stmt *s;
    int type(int c) const { return sqlite3_column_type(s, c); }
    sqlite3_int64 int64(int c) const { return sqlite3_column_int64(s, c); }
    int integer(int c) const { return sqlite3_column_int(s, c); }
    double number(int c) const { return sqlite3_column_double(s, c); }
    const char *text(int c) const { return reinterpret_cast<const char *>(sqlite3_column_text(s, c)); }
    const void *blob(int c) const { return sqlite3_column_blob(s, c); }
    int bytes(int c) const { return sqlite3_column_bytes(s, c); }
};
struct FedRow {
    sqlite3_value **v;
    int type(int c) const { return sqlite3_value_type(v[c]); }
    sqlite3_int64 int64(int c) const { return sqlite3_value_int64(v[c]); }
    int integer(int c) const { return sqlite3_value_int(v[c]); }
    double number(int c) const { return sqlite3_value_double(v[c]); }
    const char *text(int c) const { return reinterpret_cast<const char *>(sqlite3_value_text(v[c])); }
    const void *blob(int c) const { return sqlite3_value_blob(v[c]); }
    int bytes(int c) const { return sqlite3_value_bytes(v[c]); }
};

// A stored value as the field type reads it: null stays null, texts from UTF-8.
template <class Row> QVariant rowValue(const Row &row, int column, FieldType type)
{
    if (row.type(column) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const char *text = row.text(column);
        return QString::fromUtf8(text, row.bytes(column));
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return row.integer(column);
    case FieldType::Boolean:
        return row.integer(column) != 0;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return row.number(column);
    case FieldType::Graphic:
    case FieldType::Blob: {
        const void *p = row.blob(column);
        return QByteArray(static_cast<const char *>(p), row.bytes(column));
    }
    }
    return QVariant();
}

} // namespace dbe::detail
