#include "dbe/sqlite/GroupedTotals.h"

#include <algorithm>
#include <exception>
#include <thread>

#include <sqlite3.h>

#include <QHash>

#include "dbe/detail/Cursor.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/KeyOrder.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

// A row's place in the order: its key columns, then its identity.
struct GroupedTotals::OrderKey {
    std::vector<StoredValue> values;
    qint64 rowId = 0;
};
int GroupedTotals::compareOrderKeys(const OrderKey &a, const OrderKey &b) const
{
    for (size_t k = 0; k < a.values.size(); ++k)
        if (const int c = StoredValue::compare(a.values[k], b.values[k], order_.isText(static_cast<int>(k))))
            return c;
    return a.rowId < b.rowId ? -1 : a.rowId > b.rowId ? 1 : 0;
}

// One read of the rows as stored through a row feed: `sql` selects the feed's function with the
// view's condition (`where`), its first parameter the feed, the view's values next, then `past`
// where given (a row id bound). The storage's failure is returned, onRow's exception raised.
int GroupedTotals::feedRows(sqlite3 *db, const QString &sql, std::optional<qint64> past,
                            const std::function<void(sqlite3_value **)> &onRow)
{
    RowFeed feed;
    feed.onRow = [&onRow](sqlite3_value **values, int) { onRow(values); };
    // This connection's statements come from its cache; the side reader's are made for the read.
    const bool own = db == db_.handle();
    sqlite3_stmt *s = nullptr;
    if (own) {
        s = db_.prepare(sql);
    } else {
        const QByteArray utf8 = sql.toUtf8();
        if (const int rc =
                sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &s, nullptr);
            rc != SQLITE_OK)
            return rc;
    }
    bindRowFeed(s, 1, &feed);
    const int next = bindAll(s, order_.baseBinds(), 2);
    if (past)
        sqlite3_bind_int64(s, next, *past);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (own)
        sqlite3_reset(s);
    else
        sqlite3_finalize(s);
    if (feed.error)
        std::rethrow_exception(feed.error);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A table of at least Database::splitScanRows row ids read as stored in two halves at once: the rows up
// to the middle row id by this connection, the rest by the side reader on a thread of its own. Both read
// the same state of the storage: this connection holds its read lock from before the side reader begins
// until both are done, and no workstation commits under a read lock. Where the side reader fails (another
// workstation is about to commit, say), this connection reads its half after its own, under the same
// lock. onRow(half, values) gets every row; false when nothing was read (a smaller table, a write of this
// connection's own under way, which the side reader would not see, or one processor only): the caller
// reads the table in one.
template <class OnRow> bool GroupedTotals::feedHalvesAtOnce(const QString &feedSql, const OnRow &onRow)
{
    sqlite3 *db = db_.handle();
    if (std::thread::hardware_concurrency() < 2 || sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
        return false;
    sqlite3_stmt *hold = db_.prepare(
        QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)").arg(info_.sqlName));
    struct Release {
        sqlite3_stmt *s;
        ~Release() { sqlite3_reset(s); }
    } release{hold};
    if (sqlite3_step(hold) != SQLITE_ROW || sqlite3_column_type(hold, 0) != SQLITE_INTEGER)
        return false;
    const qint64 low = sqlite3_column_int64(hold, 0), high = sqlite3_column_int64(hold, 1);
    sqlite3 *side = high - low + 1 >= Database::splitScanRows ? db_.sideReader() : nullptr;
    if (!side)
        return false;
    const qint64 middle = low + (high - low) / 2;
    const QString firstHalf = feedSql + order_.where(QStringLiteral("rowid <= ?"));
    const QString secondHalf = feedSql + order_.where(QStringLiteral("rowid > ?"));
    int sideRc = SQLITE_OK;
    std::exception_ptr sideError;
    {
        std::thread reader([&] {
            try {
                sideRc = feedRows(side, secondHalf, middle, [&](sqlite3_value **v) { onRow(1, v); });
            } catch (...) {
                sideError = std::current_exception();
            }
        });
        struct Join {
            std::thread &t;
            ~Join() { t.join(); }
        } join{reader};
        if (feedRows(db, firstHalf, middle, [&](sqlite3_value **v) { onRow(0, v); }) != SQLITE_OK)
            db_.raise(info_.def.name);
    }
    if (sideError)
        std::rethrow_exception(sideError);
    if (sideRc != SQLITE_OK) {
        onRow(1, nullptr); // what the side reader found is dropped
        if (feedRows(db, secondHalf, middle, [&](sqlite3_value **v) { onRow(1, v); }) != SQLITE_OK)
            db_.raise(info_.def.name);
    }
    return true;
}

// totalsBy read as the rows are stored, with one statement and no sorting: each row's place in
// the order is compared with the last row met of its key value, so that the rows of a value
// met in the order are added as the ordered read adds them; a value whose rows are stored out
// of the order is added up again by a read of its own rows in the order. The values are then
// put in the order of their first rows. Nothing (the caller reads in order) when the rows of
// such a value cannot be read again exactly.
std::optional<std::vector<std::pair<QVariant, TFieldTotals>>>
GroupedTotals::read(int keyField, const std::vector<int> &fields)
{
    // A range compared through the key table is no condition on the table as stored.
    if (order_.whereKeyed())
        return std::nullopt;
    const int keys = static_cast<int>(order_.keyColumns().size());
    const QList<FieldDef> &defs = std::as_const(info_.def).fields;
    // The key is read once when the order begins with it (the usual case: rows grouped by it).
    const bool keyLeads = keys > 0 && order_.keyColumns()[0] == keyField;
    QStringList cols{QStringLiteral("rowid")};
    if (!keyLeads)
        cols << quoteIdent(defs[keyField].name);
    const int orderColumn = static_cast<int>(cols.size()), fieldColumn = orderColumn + keys;
    const int keyColumn = keyLeads ? orderColumn : 1;
    std::vector<char> textKey; // isText of each key column, asked once
    for (int k = 0; k < keys; ++k) {
        cols << order_.colName(k);
        textKey.push_back(order_.isText(k));
    }
    for (int f : fields)
        cols << quoteIdent(defs[f].name);
    const FieldType keyType = defs[keyField].type;
    std::vector<FieldType> types;
    bool allReal = true; // every field is read as a double (no integer or yes/no column)
    for (int f : fields) {
        const FieldType t = defs[f].type;
        types.push_back(t);
        allReal = allReal && readsAsDouble(t);
    }
    // addRow with the fields' types looked up once and the running totals at hand.
    const auto addValue = [](double v, double &sum, base::Currency &amount) {
        sum += v;
        amount += v;
    };
    const auto add = [&types, allReal, &addValue](TFieldTotals &out, const auto &row, int column) {
        ++out.count;
        double *sums = out.sums.data();
        base::Currency *amounts = out.amounts.data();
        const size_t n = types.size();
        if (allReal) {
            for (size_t i = 0; i < n; ++i)
                addValue(row.number(column + static_cast<int>(i)), sums[i], amounts[i]);
            return;
        }
        const FieldType *type = types.data();
        for (size_t i = 0; i < n; ++i)
            addValue(numberAt(row, column + static_cast<int>(i), type[i]), sums[i], amounts[i]);
    };

    struct Run {
        QVariant key;
        QString name;       // the key as storedKey spells it
        StoredValue stored; // the key as stored, for reading the run again
        TFieldTotals totals;
        OrderKey first, last;
        bool outOfOrder = false;
        bool lastKeyStored = true; // last's leading value is `stored` (keyLeads)
        int known = 0;             // last's values held: its first `known` order columns
    };
    // What one read of rows as stored found: its runs in the order met.
    struct Part {
        std::vector<Run> runs;
        QHash<QString, size_t> index;
        size_t current = 0; // the run of the row before, while the next has the same stored key
        int depth = 0;      // order columns kept of each row (see onRow)
    };
    auto readKey = [&](const auto &row, OrderKey &k) {
        k.values.resize(static_cast<size_t>(keys));
        for (int i = 0; i < keys; ++i)
            k.values[static_cast<size_t>(i)].read(row, orderColumn + i);
        k.rowId = row.int64(0);
    };
    const auto onRow = [&](Part &part, const auto &row) {
        std::vector<Run> &runs = part.runs;
        size_t &current = part.current;
        int &depth = part.depth;
        const bool sameStored = !runs.empty() && runs[current].stored.sameAs(row, keyColumn);
        if (!sameStored) {
            const QVariant key = blankAsNull(rowValue(row, keyColumn, keyType));
            QString name = storedKey(key);
            const auto it = part.index.constFind(name);
            if (it != part.index.cend()) {
                current = *it;
            } else {
                current = runs.size();
                part.index.insert(name, current);
                Run r;
                r.key = key;
                r.name = std::move(name);
                r.stored.read(row, keyColumn);
                r.totals.sums.assign(fields.size(), 0.0);
                r.totals.amounts.assign(fields.size(), base::Currency());
                readKey(row, r.first);
                r.last = r.first;
                r.known = keys;
                runs.push_back(std::move(r));
                add(runs.back().totals, row, fieldColumn);
                return;
            }
        }
        Run &r = runs[current];
        if (!r.outOfOrder) {
            // The row's place against the run's last row, its key read where it differs only.
            // A leading key stored as the last row's is equal without a look. Of a row's order
            // columns only the first `depth` are kept: a row equal to the run's last in all it
            // holds cannot be placed, and its run is read again in the order (depth grows).
            int c = 0, k = keyLeads && sameStored && r.lastKeyStored ? 1 : 0;
            for (; k < keys && c == 0; ++k) {
                if (k == r.known)
                    break;
                c = r.last.values[static_cast<size_t>(k)].compareWith(row, orderColumn + k,
                                                                      textKey[static_cast<size_t>(k)] != 0);
            }
            if (c == 0 && k < keys) {
                r.outOfOrder = true;
                depth = std::max(depth, k + 1);
            } else {
                const qint64 rowId = row.int64(0);
                if (c == 0)
                    c = r.last.rowId < rowId ? -1 : r.last.rowId > rowId ? 1 : 0;
                if (c > 0)
                    r.outOfOrder = true;
                k = std::max(0, k - 1);
                if (k == 0)
                    r.lastKeyStored = sameStored;
                // Columns before k are the last row's already; k decided.
                r.known = std::min(keys, std::max(depth, k + 1));
                for (; k < r.known; ++k)
                    r.last.values[static_cast<size_t>(k)].read(row, orderColumn + k);
                r.last.rowId = rowId;
            }
        }
        add(r.totals, row, fieldColumn);
    };
    // The rows are handed over from inside the storage's loop (one call for the read, not a step
    // and a column call per value). A large table is read in two halves of its row ids at once,
    // the second by a connection of its own on another thread.
    const QString feedSql =
        QStringLiteral("SELECT %1(?, %2) FROM %3")
            .arg(QLatin1String(kRowFeedFunction), cols.join(QStringLiteral(", ")), info_.sqlName);
    const auto newPart = [&] {
        Part p;
        p.depth = std::min(keys, 1);
        return p;
    };
    std::vector<Part> parts(2, newPart());
    const bool halves = feedHalvesAtOnce(feedSql, [&](int half, sqlite3_value **values) {
        Part &p = parts[static_cast<size_t>(half)];
        if (values)
            onRow(p, FedRow{values});
        else
            p = newPart();
    });
    if (!halves) {
        parts.resize(1);
        if (feedRows(db_.handle(), feedSql + order_.where(QString()), std::nullopt,
                     [&](sqlite3_value **values) { onRow(parts[0], FedRow{values}); }) != SQLITE_OK)
            db_.raise(info_.def.name);
    }
    // The halves joined: a value met in both is read again in the order, as one out of order.
    std::vector<Run> runs = std::move(parts[0].runs);
    for (size_t h = 1; h < parts.size(); ++h) {
        for (Run &r : parts[h].runs) {
            const auto it = parts[0].index.constFind(r.name);
            if (it == parts[0].index.cend()) {
                runs.push_back(std::move(r));
                continue;
            }
            Run &met = runs[*it];
            met.outOfOrder = true;
            met.totals.count += r.totals.count;
        }
    }
    int rc;
    // Values whose rows are stored out of the order: their rows again, in the order.
    sqlite3_stmt *again = nullptr;
    for (Run &r : runs) {
        if (!r.outOfOrder)
            continue;
        if (!again) {
            QStringList ordered{order_.rowId()};
            for (int k = 0; k < keys; ++k)
                ordered << order_.colName(k);
            for (int f : fields)
                ordered << quoteIdent(info_.def.fields[f].name);
            again = db_.prepare(
                QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                    .arg(ordered.join(QStringLiteral(", ")), order_.from(true),
                         order_.where(quoteIdent(info_.def.fields[keyField].name) + QStringLiteral(" IS ?")),
                         order_.orderAsc()));
        }
        const int count = r.totals.count;
        r.totals.count = 0;
        r.totals.sums.assign(fields.size(), 0.0);
        r.totals.amounts.assign(fields.size(), base::Currency());
        r.stored.bind(again, bindAll(again, order_.baseBinds(), 1));
        while ((rc = sqlite3_step(again)) == SQLITE_ROW) {
            if (r.totals.count == 0) {
                // The statement's columns shift by one against the first read (no key column).
                r.first.rowId = sqlite3_column_int64(again, 0);
                r.first.values.resize(static_cast<size_t>(keys));
                for (int i = 0; i < keys; ++i)
                    r.first.values[static_cast<size_t>(i)].read(again, 1 + i);
            }
            add(r.totals, StatementRow{again}, 1 + keys);
        }
        sqlite3_reset(again);
        if (rc != SQLITE_DONE)
            db_.raise(info_.def.name);
        if (r.totals.count != count)
            return std::nullopt; // the value's rows are not the rows read as stored
    }

    // In the order of their first rows.
    const auto before = [this](const Run &a, const Run &b) { return compareOrderKeys(a.first, b.first) < 0; };
    if (!std::is_sorted(runs.begin(), runs.end(), before))
        std::sort(runs.begin(), runs.end(), before);
    std::vector<std::pair<QVariant, TFieldTotals>> out;
    out.reserve(runs.size());
    for (Run &r : runs)
        out.emplace_back(std::move(r.key), std::move(r.totals));
    return out;
}

} // namespace dbe::detail
