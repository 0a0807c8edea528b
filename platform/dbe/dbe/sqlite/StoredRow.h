#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "dbe/Record.h"
#include "dbe/Schema.h"
#include "dbe/detail/TextCollation.h"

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

// A stored value as the field type reads it: null stays null, texts as the collation reads them.
template <class Row> QVariant rowValue(const Row &row, int column, FieldType type)
{
    if (row.type(column) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const char *text = row.text(column);
        return storedText(text, row.bytes(column));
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

// A stored row in full as the statement reads it (column 0 the row identity, field n column n).
inline void readRecord(sqlite3_stmt *s, const TableDef &def, Record &r)
{
    const int n = static_cast<int>(def.fields.size());
    r.rowId = sqlite3_column_int64(s, 0);
    r.values.resize(n);
    for (int i = 0; i < n; ++i)
        r.values[i] = rowValue(StatementRow{s}, i + 1, def.fields[i].type);
}

// Whether numberAt reads the field type's value as the stored double (no integer or yes/no column).
inline bool readsAsDouble(FieldType type)
{
    return type != FieldType::SmallInt && type != FieldType::Integer && type != FieldType::AutoInc &&
           type != FieldType::Boolean;
}

// A field's value as a total counts it, read straight from the row (totalValue of rowValue without
// the variant): the storage reads blank as 0.
template <class Row> double numberAt(const Row &row, int column, FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return row.integer(column);
    case FieldType::Boolean:
        return row.integer(column) != 0 ? 1.0 : 0.0;
    default:
        return row.number(column);
    }
}
inline double numberAt(sqlite3_stmt *s, int column, FieldType type)
{
    return numberAt(StatementRow{s}, column, type);
}

// One stored value of an order column, compared as the order's statement compares it: blank
// first, then numbers, texts (in the layer's collation when the field is a text), blobs.
struct StoredValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double number = 0;
    std::string bytes;

    void read(sqlite3_stmt *s, int column) { read(StatementRow{s}, column); }
    template <class Row> void read(const Row &row, int column) { assign(raw(row, column)); }
    // The same stored value as the row's column (type and bytes).
    template <class Row> bool sameAs(const Row &row, int column) const { return equals(raw(row, column)); }
    // Reads the row's column in place of this value: false when it is the same stored value.
    template <class Row> bool take(const Row &row, int column)
    {
        const Raw v = raw(row, column);
        if (equals(v))
            return false;
        assign(v);
        return true;
    }
    // Takes the row's column in place of this value where it is not the same stored value and tells
    // where it stands in the storage's order (no collation): 0 the same, 1 after this value, -1
    // before it or equal in order without being the same value (1 and 1.0).
    template <class Row> int takeNext(const Row &row, int column)
    {
        const Raw v = raw(row, column);
        if (equals(v))
            return 0;
        const int c = compareRaw(type, integer, number, bytes.data(), bytes.size(), v.type, v.integer,
                                 v.number, v.bytes, v.size, false);
        assign(v);
        return c < 0 ? 1 : -1;
    }
    bool sameAs(const StoredValue &other) const
    {
        return equals({other.type, other.integer, other.number, other.bytes.data(), other.bytes.size()});
    }
    void bind(sqlite3_stmt *s, int index) const
    {
        if (type == SQLITE_INTEGER)
            sqlite3_bind_int64(s, index, integer);
        else if (type == SQLITE_FLOAT)
            sqlite3_bind_double(s, index, number);
        else if (type == SQLITE_TEXT)
            sqlite3_bind_text(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else if (type == SQLITE_BLOB)
            sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(s, index);
    }
    static int rank(int type)
    {
        switch (type) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
        }
    }
    // Three-way comparison of two stored values (type, number, bytes).
    static int compareRaw(int ta, sqlite3_int64 ia, double na, const char *pa, size_t la, int tb,
                          sqlite3_int64 ib, double nb, const char *pb, size_t lb, bool collated)
    {
        const int ra = rank(ta), rb = rank(tb);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        if (ra == 1) {
            if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
                return ia < ib ? -1 : ia > ib ? 1 : 0;
            return na < nb ? -1 : na > nb ? 1 : 0;
        }
        if (ra < 2)
            return 0;
        // Equal only as the same bytes, in the collation too.
        if (la == lb && (la == 0 || std::memcmp(pa, pb, la) == 0))
            return 0;
        if (ra == 2 && collated)
            return compareTextUtf8(pa, static_cast<int>(la), pb, static_cast<int>(lb));
        const int c = std::memcmp(pa, pb, std::min(la, lb));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return la < lb ? -1 : 1;
    }
    static int compare(const StoredValue &a, const StoredValue &b, bool collated)
    {
        return compareRaw(a.type, a.integer, a.number, a.bytes.data(), a.bytes.size(), b.type, b.integer,
                          b.number, b.bytes.data(), b.bytes.size(), collated);
    }
    // This value against the row's column, read in place.
    template <class Row> int compareWith(const Row &row, int column, bool collated) const
    {
        const Raw v = raw(row, column);
        return compareRaw(type, integer, number, bytes.data(), bytes.size(), v.type, v.integer, v.number,
                          v.bytes, v.size, collated);
    }

private:
    // A row's column as stored, its bytes the row's (valid while the row stands).
    struct Raw {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double number = 0;
        const char *bytes = nullptr;
        size_t size = 0;
    };
    template <class Row> static Raw raw(const Row &row, int column)
    {
        Raw v;
        v.type = row.type(column);
        if (v.type == SQLITE_INTEGER) {
            v.integer = row.int64(column);
            v.number = static_cast<double>(v.integer);
        } else if (v.type == SQLITE_FLOAT) {
            v.number = row.number(column);
        } else if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
            v.bytes = v.type == SQLITE_TEXT ? row.text(column) : static_cast<const char *>(row.blob(column));
            v.size = static_cast<size_t>(row.bytes(column));
        }
        return v;
    }
    bool equals(const Raw &v) const
    {
        if (v.type != type)
            return false;
        if (type == SQLITE_INTEGER)
            return v.integer == integer;
        if (type == SQLITE_FLOAT)
            return v.number == number;
        return type == SQLITE_NULL ||
               (v.size == bytes.size() && (v.size == 0 || std::memcmp(v.bytes, bytes.data(), v.size) == 0));
    }
    void assign(const Raw &v)
    {
        type = v.type;
        integer = v.integer;
        number = v.number;
        if (type == SQLITE_TEXT || type == SQLITE_BLOB)
            bytes.assign(v.bytes, v.size);
    }
};

} // namespace dbe::detail
