#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QVariant>

#include "dbe/FieldTotals.h"

struct sqlite3;
struct sqlite3_value;

namespace dbe::detail {

class Database;
class KeyOrder;
struct TableInfo;

// A cursor's totals per key value (Cursor::totalsBy) read as the rows are stored, with one
// statement and no sorting; a large table in two halves at once, the second by the connection's
// side reader on a thread of its own, both under the one read lock this connection holds.
class GroupedTotals {
public:
    GroupedTotals(Database &db, const TableInfo &info, KeyOrder &order) : db_(db), info_(info), order_(order)
    {
    }

    // Nothing (the caller reads in order) when the rows of a value stored out of the order cannot
    // be read again exactly. The view's condition must be synced (KeyOrder::sync).
    std::optional<std::vector<std::pair<QVariant, TFieldTotals>>> read(int keyField,
                                                                       const std::vector<int> &fields);

private:
    struct OrderKey;
    int compareOrderKeys(const OrderKey &a, const OrderKey &b) const;
    int feedRows(sqlite3 *db, const QString &sql, std::optional<qint64> past,
                 const std::function<void(sqlite3_value **)> &onRow);
    template <class OnRow> bool feedHalvesAtOnce(const QString &feedSql, const OnRow &onRow);

    Database &db_;
    const TableInfo &info_;
    KeyOrder &order_;
};

} // namespace dbe::detail
