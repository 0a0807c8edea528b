#include "dbe/sqlite/BulkReads.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include <sqlite3.h>

#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/GroupedTotals.h"
#include "dbe/sqlite/KeyOrder.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/SqlPager.h"
#include "dbe/sqlite/StatementView.h"
#include "dbe/sqlite/StorageErrors.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

namespace {

// A text column read row after row, decoded only where its bytes differ from the row before's:
// the rows of one vehicle mostly follow each other.
class RepeatedText {
public:
    // Reads the column's text; false when it is the text of the row before (`text` holds it still).
    bool read(sqlite3_stmt *s, int column)
    {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(s, column));
        if (kept_ && bytes_.size() == size && std::memcmp(bytes_.data(), p, size) == 0)
            return false;
        bytes_.assign(p, size); // kept in place: no allocation a row
        text = storedText(p, static_cast<int>(size));
        kept_ = true;
        return true;
    }
    // The row's value was no text: the next text is decoded whatever it is.
    void forget() { kept_ = false; }

    QString text;

private:
    std::string bytes_;
    bool kept_ = false;
};

} // namespace

bool BulkReads::stepRow(sqlite3_stmt *s) const
{
    return db_.stepRow(s, info_.def.name);
}

int BulkReads::count()
{
    db_.checkExternalChanges();
    if (!order_.checkInCpp()) {
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT count(*) FROM %1%2")
                .arg(order_.keysAlone() && order_.whereKeyed() ? order_.keyTable() : order_.from(false),
                     order_.where(QString())));
        bindAll(s, order_.baseBinds(), 1);
        int n = 0;
        if (stepRow(s))
            n = sqlite3_column_int(s, 0);
        sqlite3_reset(s);
        return n;
    }
    if (!view_.hasPredicate())
        return countSelected();
    int n = 0;
    scanAll(
        [&](sqlite3_stmt *s) {
            if (rowAccepted(s))
                ++n;
            return true;
        },
        false); // counting needs no order: the storage may read the table straight
    return n;
}

// Counting under filter texts and trees reads only the fields they use:
// the fields are learnt as the filters ask for them (a field not read yet
// restarts the count with it), and the storage reads the table straight.
int BulkReads::countSelected()
{
    if (usedFieldsEpoch_ != view_.filterEpoch()) {
        usedFields_.clear();
        usedFieldsEpoch_ = view_.filterEpoch();
    }
    for (;;) {
        QStringList cols{order_.rowId()};
        std::vector<int> columnOf(info_.def.fields.size(), -1);
        for (int f : usedFields_) {
            columnOf[f - 1] = static_cast<int>(cols.size());
            cols << quoteIdent(info_.def.fields[f - 1].name);
        }
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT %1 FROM %2%3")
                .arg(cols.join(QStringLiteral(", ")), order_.from(false), order_.where(QString())));
        bindAll(s, order_.baseBinds(), 1);
        const StatementView view(info_.def, s, &columnOf);
        int n = 0;
        try {
            while (stepRow(s)) {
                const bool ok = view_.acceptsView(view);
                if (view.missing)
                    break;
                n += ok ? 1 : 0;
            }
        } catch (...) {
            sqlite3_reset(s);
            throw;
        }
        sqlite3_reset(s);
        if (!view.missing)
            return n;
        usedFields_.push_back(view.missing);
    }
}

int BulkReads::position(const Record &record)
{
    // The rows below it are counted, not read: another workstation's rows must count in the
    // order as it compares now.
    db_.checkExternalChanges();
    if (!order_.checkInCpp()) {
        std::vector<Bind> binds = order_.baseBinds();
        const QString cond = order_.tupleCond(static_cast<int>(order_.keyColumns().size()) + 1,
                                              order_.fullKey(record), Cmp::Lt, binds);
        // Through the key table the rows below are counted in its index alone.
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT count(*) FROM %1%2")
                .arg(order_.keysAlone() ? order_.keyTable() : order_.from(true), order_.where(cond)));
        bindAll(s, binds, 1);
        int n = 0;
        if (stepRow(s))
            n = sqlite3_column_int(s, 0);
        sqlite3_reset(s);
        return n + 1;
    }
    int n = 0, found = 0;
    scanAll([&](sqlite3_stmt *s) {
        if (rowAccepted(s))
            ++n;
        if (sqlite3_column_int64(s, 0) == record.rowId) {
            found = n;
            return false;
        }
        return true;
    });
    return found;
}

void BulkReads::rowsAt(int recNo, int n, std::vector<Record> &out)
{
    out.clear();
    if (recNo < 1 || n <= 0)
        return;
    // The rows before recNo are passed unread: the order must know other workstations' texts.
    db_.checkExternalChanges();
    // A row that shows the order's plain comparison out of date has the rows read again.
    for (int attempt = 0; !order_.checkInCpp(); ++attempt) {
        if (order_.keysAlone()) {
            rowsAtByKey(recNo, n, out);
            return;
        }
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                .arg(order_.selectList(), order_.from(true), order_.where(QString()), order_.orderAsc()));
        int i = bindAll(s, order_.baseBinds(), 1);
        sqlite3_bind_int(s, i++, n);
        sqlite3_bind_int(s, i, recNo - 1);
        bool outside = false;
        while (stepRow(s)) {
            out.emplace_back();
            readRecord(s, info_.def, out.back());
            outside = outside || order_.outsideLeadSets(out.back());
        }
        sqlite3_reset(s);
        if (!outside || attempt > 0)
            return;
        order_.forgetLeadSets();
        out.clear();
    }
    int k = 0;
    Record r;
    scanAll([&](sqlite3_stmt *s) {
        bool wasRead = false;
        if (!rowAccepted(s, r, wasRead))
            return true;
        if (++k >= recNo) {
            if (!wasRead)
                readRecord(s, info_.def, r);
            out.push_back(std::move(r));
        }
        return static_cast<int>(out.size()) < n;
    });
}

// The rows passed are counted in the key table's index alone (no row of the table is looked up
// for them); the rows from the one found on are read by their key.
void BulkReads::rowsAtByKey(int recNo, int n, std::vector<Record> &out)
{
    sqlite3_stmt *at = db_.prepare(QStringLiteral("SELECT o.\"$id\" FROM %1%2 ORDER BY %3 LIMIT 1 OFFSET ?")
                                       .arg(order_.keyTable(), order_.where(QString()), order_.orderAsc()));
    sqlite3_bind_int(at, bindAll(at, order_.baseBinds(), 1), recNo - 1);
    const bool found = stepRow(at);
    const qint64 rowId = found ? sqlite3_column_int64(at, 0) : 0;
    sqlite3_reset(at);
    Record first;
    if (!found || !fetchRow(db_, info_.def, fetchSql(info_), rowId, first))
        return;
    std::vector<Bind> binds = order_.baseBinds();
    const QString cond = order_.tupleCond(static_cast<int>(order_.keyColumns().size()) + 1,
                                          order_.fullKey(first), Cmp::Ge, binds, true);
    sqlite3_stmt *s =
        db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                        .arg(order_.selectList(), order_.from(true), order_.where(cond), order_.orderAsc()));
    sqlite3_bind_int(s, bindAll(s, binds, 1), n);
    while (stepRow(s)) {
        out.emplace_back();
        readRecord(s, info_.def, out.back());
    }
    sqlite3_reset(s);
}

bool BulkReads::locate(const std::vector<int> &fields, const QVariantList &values,
                       const std::function<bool(const Record &)> &compare, Record &out)
{
    // The first match in the order as it compares with other workstations' texts.
    db_.checkExternalChanges();
    const bool inCpp = order_.checkInCpp();
    QString cond;
    std::vector<Bind> binds = order_.baseBinds();
    quint64 fixed = 0; // the key columns the condition holds to one stored value
    if (!compare) {
        QStringList parts;
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef &f = info_.def.fields[fields[i]];
            if (isBlank(values.value(static_cast<int>(i)))) {
                parts << quoteIdent(f.name) + QStringLiteral(" IS NULL");
            } else {
                parts << quoteIdent(f.name) + QStringLiteral(" = ?");
                binds.push_back({values.value(static_cast<int>(i)), f.type});
            }
            const std::vector<int> &keys = view_.keyColumns();
            const auto k = std::find(keys.begin(), keys.end(), fields[i]) - keys.begin();
            if (k < static_cast<long>(keys.size()) && k < 64)
                fixed |= quint64(1) << k;
        }
        cond = parts.join(QStringLiteral(" AND "));
    }
    sqlite3_stmt *s = db_.prepare(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
            .arg(order_.selectList(), order_.from(true), order_.where(cond), order_.orderFixed(fixed, true)));
    bindAll(s, binds, 1);
    bool found = false;
    Record r;
    while (stepRow(s)) {
        readRecord(s, info_.def, r);
        if ((!compare || compare(r)) && (!inCpp || view_.accepts(r))) {
            out = r;
            found = true;
            break;
        }
    }
    sqlite3_reset(s);
    return found;
}

// Adds up the fields over the visible rows, reading only them (and the row identity, when
// lastRowId asks for the last row's) unless the filters must see the rows in C++.
void BulkReads::totals(const std::vector<int> &fields, bool inOrder, TFieldTotals &out, qint64 *lastRowId)
{
    out = TFieldTotals();
    out.sums.assign(fields.size(), 0.0);
    out.amounts.assign(fields.size(), base::Currency());
    auto add = [&](sqlite3_stmt *s, int column, bool byField) {
        addRow(out, s, fields, column, byField);
        if (lastRowId)
            *lastRowId = sqlite3_column_int64(s, 0);
    };
    db_.checkExternalChanges();
    if (order_.checkInCpp()) {
        scanAll(
            [&](sqlite3_stmt *s) {
                if (rowAccepted(s))
                    add(s, 1, true);
                return true;
            },
            inOrder);
        return;
    }
    if (inOrder && order_.groupKeys() > 0) {
        totalsByRuns(fields, out, lastRowId);
        return;
    }
    // Only the fields asked for leave the storage. A walk asks the same at every record: the
    // statement's text is kept while the view stays.
    TotalsSql &kept = totalsSql_;
    if (kept.sql.isEmpty() || kept.where != order_.baseWhere() || kept.order != order_.orderAsc() ||
        kept.fields != fields || kept.inOrder != inOrder || kept.rowId != (lastRowId != nullptr)) {
        QStringList cols;
        if (lastRowId)
            cols << order_.rowId();
        for (int f : fields)
            cols << quoteIdent(info_.def.fields[f].name);
        if (cols.isEmpty())
            cols << QStringLiteral("1");
        kept = {order_.baseWhere(),
                order_.orderAsc(),
                fields,
                inOrder,
                lastRowId != nullptr,
                QStringLiteral("SELECT %1 FROM %2%3%4")
                    .arg(cols.join(QStringLiteral(", ")), order_.from(inOrder), order_.where(QString()),
                         inOrder ? QStringLiteral(" ORDER BY ") + order_.orderAsc() : QString()),
                nullptr};
    }
    sqlite3_stmt *s = db_.prepare(kept.sql);
    bindAll(s, order_.baseBinds(), 1);
    while (stepRow(s))
        add(s, lastRowId ? 1 : 0, false);
    sqlite3_reset(s);
}

void BulkReads::totalsByRuns(const std::vector<int> &fields, TFieldTotals &out, qint64 *lastRowId)
{
    const int keyCount = static_cast<int>(view_.keyColumns().size());
    const int groupKeys = order_.groupKeys();
    // Columns a point range holds to one value tell no runs apart and are not read.
    const int fixed = std::min(order_.fixedKeys(), groupKeys);
    TotalsSql &kept = runsSql_;
    if (kept.sql.isEmpty() || kept.where != order_.baseWhere() || kept.order != order_.groupAsc() ||
        kept.fields != fields) {
        QStringList keys;
        for (int k = fixed; k < keyCount; ++k)
            keys << order_.colName(k);
        // The leading key columns are read with every row (in the order's statement the last one
        // alone); the rest of a key is looked up on a tie.
        const auto list = [&](int from) {
            QStringList cols{order_.rowId()};
            for (int k = from; k < groupKeys; ++k)
                cols << order_.colName(k);
            for (int f : fields)
                cols << quoteIdent(info_.def.fields[f].name);
            return cols.join(QStringLiteral(", "));
        };
        kept = {order_.baseWhere(),
                order_.groupAsc(),
                fields,
                true,
                true,
                QStringLiteral("SELECT %1(?, %2) FROM %3%4")
                    .arg(QLatin1String(kRowFeedFunction), list(fixed), order_.from(true),
                         order_.where(QString())),
                nullptr};
        runsSteppedSql_ =
            QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                .arg(list(groupKeys - 1), order_.from(true), order_.where(QString()), order_.groupAsc());
        runKeysSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                          .arg(keys.join(QStringLiteral(", ")), info_.sqlName);
        runsFeedUnordered_ = false;
    }
    // Row columns: the row identity, the leading key columns from readFrom on, the fields. Handed
    // over, the rows come with every leading column the range does not fix; stepped through in the
    // order's statement, with the last one alone, and a tie there compares the columns before it in
    // the keys looked up.
    int readFrom = fixed, read = 0;
    const size_t n = fields.size();
    std::vector<FieldType> types;
    bool allReal = true;
    for (int f : fields) {
        types.push_back(info_.def.fields[f].type);
        allReal = allReal && readsAsDouble(types.back());
    }
    // One run of rows equal in the leading key columns: mostly a single row, whose order needs no
    // sort and whose key is then never read but for those columns. When a row ties with the run,
    // its key and the run's first row's are looked up. The slots are kept for the next run and the
    // next read, so that a run costs no allocation.
    RunSlots &run = runSlots_;
    size_t runSize = 0;
    // A read begins with the leading columns it reads from `from` on; out comes sized and zero (see
    // totals), a read begun anew sets it so again.
    double *const sums = out.sums.data();
    base::Currency *const amounts = out.amounts.data();
    const auto restart = [&](int from) {
        readFrom = from;
        read = groupKeys - from;
        run.last.resize(static_cast<size_t>(read));
        out.count = 0;
        std::fill(out.sums.begin(), out.sums.end(), 0.0);
        std::fill(out.amounts.begin(), out.amounts.end(), base::Currency());
        runSize = 0;
    };
    const auto add = [&](size_t r) {
        const double *v = run.values.data() + r * n;
        for (size_t i = 0; i < n; ++i) {
            sums[i] += v[i];
            amounts[i] += v[i];
        }
        if (lastRowId)
            *lastRowId = run.ids[r];
    };
    const auto flush = [&] {
        out.count += static_cast<int>(runSize);
        if (runSize == 1) {
            add(0);
        } else if (runSize > 1) {
            std::vector<size_t> &order = run.order;
            order.resize(runSize);
            for (size_t r = 0; r < runSize; ++r)
                order[r] = r;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                for (int k = groupKeys; k < keyCount; ++k)
                    if (const int c = StoredValue::compare(run.keys[a][k - fixed], run.keys[b][k - fixed],
                                                           order_.isText(k)))
                        return c < 0;
                return run.ids[a] < run.ids[b];
            });
            for (const size_t r : order)
                add(r);
        }
        runSize = 0;
    };
    // The key of a row being read, looked up by its identity in the same read, so that the row is
    // there still.
    const auto lookUpKey = [&](size_t r) {
        sqlite3_stmt *k = db_.prepare(runKeysSql_);
        sqlite3_bind_int64(k, 1, run.ids[r]);
        const int rc = sqlite3_step(k);
        if (rc == SQLITE_ROW) {
            run.keys[r].resize(static_cast<size_t>(keyCount - fixed));
            for (int c = fixed; c < keyCount; ++c)
                run.keys[r][c - fixed].read(k, c - fixed);
            run.keyRead[r] = 1;
        }
        sqlite3_reset(k);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raiseStorageError(rc, info_.def.name, db_.directory());
        return rc == SQLITE_ROW;
    };
    // One row in the read's order. checked: the order is the storage's own reading order, which must
    // follow the leading columns as the view's order does (false when a row comes before the run's).
    const auto onRow = [&](const auto &row, bool checked) {
        if (runSize == run.ids.size()) {
            run.ids.push_back(0);
            run.values.resize(run.values.size() + n);
            run.keys.emplace_back();
            run.keyRead.push_back(0);
        }
        // The slot after the run's last row: the row's own, whether it joins the run or begins the
        // next one.
        const size_t at = runSize;
        run.ids[at] = row.int64(0);
        run.keyRead[at] = 0;
        // The first leading column whose stored value is not the run's decides; it and the columns
        // after it are the next run's.
        int k = 0, next = 1;
        if (runSize > 0)
            while (k < read && (next = run.last[static_cast<size_t>(k)].takeNext(row, 1 + k)) == 0)
                ++k;
        // A row before the run, or equal to it in order without being the same (1 and 1.0, whose
        // order only the view's own order decides), is not the leading columns' order.
        if (checked && next < 0)
            return false;
        for (int j = runSize > 0 ? k + 1 : 0; j < read; ++j)
            run.last[static_cast<size_t>(j)].read(row, 1 + j);
        bool joins = runSize > 0 && k == read;
        // A tie: the rest of both keys tells whether the row joins the run and the run's order.
        if (joins) {
            joins = (run.keyRead[0] || lookUpKey(0)) && lookUpKey(at);
            for (int c = fixed; c < readFrom && joins; ++c)
                joins = run.keys[0][static_cast<size_t>(c - fixed)].sameAs(
                    run.keys[at][static_cast<size_t>(c - fixed)]);
        }
        if (!joins && at != 0) {
            flush();
            // The row begins the next run.
            std::swap(run.keys[0], run.keys[at]);
            run.keyRead[0] = run.keyRead[at];
            run.ids[0] = run.ids[at];
        }
        const int firstField = 1 + read;
        double *v = run.values.data() + runSize * n;
        if (allReal) {
            for (size_t i = 0; i < n; ++i)
                v[i] = row.number(firstField + static_cast<int>(i));
        } else {
            for (size_t i = 0; i < n; ++i)
                v[i] = numberAt(row, firstField + static_cast<int>(i), types[i]);
        }
        ++runSize;
        return true;
    };
    // The rows of a point range (a vehicle's) are handed over from inside the storage's loop in the
    // order it reads them (one call for the read, not a step and a column call per value): the
    // leading columns' index, unless its plan reads otherwise; then the rows are read again in the
    // view's order, and so is every range of the view after it. A whole table is read in order.
    if (fixed > 0 && !runsFeedUnordered_) {
        restart(fixed);
        RowFeed feed;
        bool ordered = true;
        feed.onRow = [&](sqlite3_value **values, int) {
            if (ordered)
                ordered = onRow(FedRow{values}, true);
        };
        sqlite3_stmt *s = kept.stmt ? db_.again(kept.stmt) : (kept.stmt = db_.prepare(kept.sql));
        bindRowFeed(s, 1, &feed);
        bindAll(s, order_.baseBinds(), 2);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (feed.error)
            std::rethrow_exception(feed.error);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            raiseStorageError(rc, info_.def.name, db_.directory());
        if (ordered) {
            flush();
            return;
        }
        runsFeedUnordered_ = true;
    }
    restart(groupKeys - 1);
    sqlite3_stmt *s = db_.prepare(runsSteppedSql_);
    bindAll(s, order_.baseBinds(), 1);
    try {
        while (stepRow(s))
            onRow(StatementRow{s}, false);
        flush();
    } catch (...) {
        sqlite3_reset(s);
        throw;
    }
    sqlite3_reset(s);
}

// One row of a statement into the totals. column: the statement column of the first field;
// byField: field n is column n + 1.
void BulkReads::addRow(TFieldTotals &out, sqlite3_stmt *s, const std::vector<int> &fields, int column,
                       bool byField) const
{
    ++out.count;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int c = byField ? fields[i] + 1 : column + static_cast<int>(i);
        const double v = numberAt(s, c, info_.def.fields[fields[i]].type);
        out.sums[i] += v;
        out.amounts[i] += v;
    }
}

// One statement over the table as it is stored: no index walk, no page restarts.
void BulkReads::scan(const std::function<bool(const Record &)> &fn)
{
    db_.checkExternalChanges();
    const bool inCpp = order_.checkInCpp();
    Record r;
    scanAll(
        [&](sqlite3_stmt *s) {
            bool wasRead = false;
            if (inCpp && !rowAccepted(s, r, wasRead))
                return true;
            if (!wasRead)
                readRecord(s, info_.def, r);
            return fn(r);
        },
        false);
}

// The totals as totals() reads them, run by run of the key's value; only the key and the fields
// asked for leave the storage.
std::vector<std::pair<QVariant, TFieldTotals>> BulkReads::totalsBy(int keyField,
                                                                   const std::vector<int> &fields)
{
    KeyedTotals keyed(fields.size());
    const FieldType keyType = info_.def.fields[keyField].type;
    // keyColumn: the statement column of the key.
    auto add = [&](sqlite3_stmt *s, int keyColumn, int column, bool byField) {
        addRow(keyed.of(columnValue(s, keyColumn, keyType)), s, fields, column, byField);
    };
    db_.checkExternalChanges();
    if (order_.checkInCpp()) {
        scanAll([&](sqlite3_stmt *s) {
            if (rowAccepted(s))
                add(s, keyField + 1, 1, true);
            return true;
        });
        return keyed.take();
    }
    if (auto stored = GroupedTotals(db_, info_, order_).read(keyField, fields))
        return std::move(*stored);
    QStringList cols{quoteIdent(info_.def.fields[keyField].name)};
    for (int f : fields)
        cols << quoteIdent(info_.def.fields[f].name);
    sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                                      .arg(cols.join(QStringLiteral(", ")), order_.from(true),
                                           order_.where(QString()), order_.orderAsc()));
    bindAll(s, order_.baseBinds(), 1);
    while (stepRow(s))
        add(s, 0, 1, false);
    sqlite3_reset(s);
    return keyed.take();
}

// A row accept refuses leaves its other fields undecoded (and the texts kept from the rows before
// as they were).
void BulkReads::readFieldsIf(const std::vector<int> &fields, bool inOrder,
                             const std::function<bool(const QVariant &)> &accept,
                             const std::function<bool(const std::vector<QVariant> &)> &fn)
{
    std::vector<QVariant> values(fields.size());
    std::vector<RepeatedText> texts(fields.size());
    const auto pick = [&](sqlite3_stmt *s, int column, bool byField) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const int c = byField ? fields[i] + 1 : column + static_cast<int>(i);
            const FieldType type = info_.def.fields[fields[i]].type;
            if ((type == FieldType::String || type == FieldType::Memo) &&
                sqlite3_column_type(s, c) == SQLITE_TEXT) {
                if (texts[i].read(s, c))
                    values[i] = blankAsNull(texts[i].text);
            } else {
                texts[i].forget();
                values[i] = blankAsNull(columnValue(s, c, type));
            }
            if (i == 0 && accept && !accept(values[0]))
                return true;
        }
        return fn(values);
    };
    readColumns(fields, inOrder, pick);
}

void BulkReads::readTextAndNumbers(int textField, const std::vector<int> &numberFields, bool inOrder,
                                   const std::function<bool(const QString &, const double *)> &fn)
{
    std::vector<int> fields{textField};
    fields.insert(fields.end(), numberFields.begin(), numberFields.end());
    std::vector<FieldType> types;
    for (int f : numberFields)
        types.push_back(info_.def.fields[f].type);
    std::vector<double> numbers(numberFields.size());
    const FieldType textType = info_.def.fields[textField].type;
    const bool storedAsText = textType == FieldType::String || textType == FieldType::Memo;
    RepeatedText repeated;
    QString text;
    readColumns(fields, inOrder, [&](sqlite3_stmt *s, int column, bool byField) {
        const int c = byField ? textField + 1 : column;
        if (storedAsText && sqlite3_column_type(s, c) == SQLITE_TEXT) {
            if (repeated.read(s, c))
                text = repeated.text;
        } else {
            repeated.forget();
            text = blankAsNull(columnValue(s, c, textType)).toString();
        }
        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i] =
                numberAt(s, byField ? numberFields[i] + 1 : column + 1 + static_cast<int>(i), types[i]);
        return fn(text, numbers.data());
    });
}

// Every visible row with the fields asked for, in one statement that reads only them unless the
// filters must see the rows in C++: pick gets the statement and where the fields stand (from
// `column` on, or field n as column n + 1 when byField); it returns false to stop.
template <class Pick>
void BulkReads::readColumns(const std::vector<int> &fields, bool inOrder, const Pick &pick)
{
    db_.checkExternalChanges();
    if (order_.checkInCpp()) {
        scanAll([&](sqlite3_stmt *s) { return !rowAccepted(s) || pick(s, 1, true); }, inOrder);
        return;
    }
    QStringList cols;
    for (int f : fields)
        cols << quoteIdent(info_.def.fields[f].name);
    if (cols.isEmpty())
        cols << QStringLiteral("1");
    sqlite3_stmt *s =
        db_.prepare(QStringLiteral("SELECT %1 FROM %2%3%4")
                        .arg(cols.join(QStringLiteral(", ")), order_.from(inOrder), order_.where(QString()),
                             inOrder ? QStringLiteral(" ORDER BY ") + order_.orderAsc() : QString()));
    bindAll(s, order_.baseBinds(), 1);
    try {
        while (stepRow(s))
            if (!pick(s, 0, false))
                break;
    } catch (...) {
        sqlite3_reset(s);
        throw;
    }
    sqlite3_reset(s);
}

// The storage keeps each value once, unless the filters must see the rows in C++.
QVariantList BulkReads::distinctValues(int field)
{
    DistinctValues distinct;
    const FieldType type = info_.def.fields[field].type;
    db_.checkExternalChanges();
    order_.syncWhere(); // a set needs no order
    if (order_.inCpp()) {
        scanAll(
            [&](sqlite3_stmt *s) {
                if (rowAccepted(s))
                    distinct.add(columnValue(s, field + 1, type));
                return true;
            },
            false);
        return distinct.take();
    }
    sqlite3_stmt *s = db_.prepare(
        QStringLiteral("SELECT DISTINCT %1 FROM %2%3")
            .arg(quoteIdent(info_.def.fields[field].name), order_.from(false), order_.where(QString())));
    bindAll(s, order_.baseBinds(), 1);
    while (stepRow(s))
        distinct.add(columnValue(s, 0, type));
    sqlite3_reset(s);
    return distinct.take();
}

// Whether the statement's row passes every filter; the row is read in
// full only when a record filter has to see it.
bool BulkReads::rowAccepted(sqlite3_stmt *s)
{
    bool wasRead = false;
    return rowAccepted(s, scratch_, wasRead);
}
// The same, the row read into `row` when the record filter saw it (wasRead tells): a caller that
// hands the accepted row on reads it no second time.
bool BulkReads::rowAccepted(sqlite3_stmt *s, Record &row, bool &wasRead)
{
    wasRead = false;
    const StatementView view(info_.def, s);
    if (!view_.acceptsView(view))
        return false;
    if (!view_.hasPredicate())
        return true;
    readRecord(s, info_.def, row);
    wasRead = true;
    return view_.predicate()(row);
}

void BulkReads::scanAll(const std::function<bool(sqlite3_stmt *)> &fn, bool ordered)
{
    if (ordered)
        order_.sync();
    else
        order_.syncWhere();
    sqlite3_stmt *s =
        db_.prepare(QStringLiteral("SELECT %1 FROM %2%3%4")
                        .arg(order_.selectList(), order_.from(ordered), order_.where(QString()),
                             ordered ? QStringLiteral(" ORDER BY ") + order_.orderAsc() : QString()));
    bindAll(s, order_.baseBinds(), 1);
    try {
        while (stepRow(s)) {
            if (!fn(s))
                break;
        }
    } catch (...) {
        sqlite3_reset(s);
        throw;
    }
    sqlite3_reset(s);
}

} // namespace dbe::detail
