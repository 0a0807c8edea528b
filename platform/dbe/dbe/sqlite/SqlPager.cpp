#include "dbe/sqlite/SqlPager.h"

#include <algorithm>
#include <utility>

#include <sqlite3.h>

#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

// A read from either end or from a key asks several statements (whether another workstation wrote,
// how the key texts compare, the page): one read transaction for them all, unless a record filter
// (a caller's code) runs meanwhile.
SharedReads *SqlPager::startReads()
{
    return view_.hasPredicate() ? nullptr : &db_;
}

bool SqlPager::first(Record &out)
{
    // The page a master's move read ahead (in a read transaction of its own) mostly stands.
    const bool prefetched = std::exchange(prefetched_, false);
    const HeldReads reads(prefetched ? nullptr : startReads());
    noticeOtherWriters();
    if (prefetched && pageChange_ == db_.changeCount() && pageEpoch_ == view_.filterEpoch()) {
        if (page_.empty())
            return false;
        hint_ = 0;
        out = page_[0];
        return true;
    }
    return fillPage(true, nullptr, QString(), {}, out, firstRows());
}

int SqlPager::firstRows()
{
    return std::exchange(walked_, false) ? kPage : 1;
}

void SqlPager::prefetchFirst(std::vector<SharedReads *> &held)
{
    if (std::find(held.begin(), held.end(), &db_) == held.end()) {
        db_.enterReads();
        held.push_back(&db_);
    }
    // A detail nobody walked past its first row since the last move reads only that row; the
    // page a walk needs follows at its first step.
    Record r;
    fillPage(true, nullptr, QString(), {}, r, firstRows());
    prefetched_ = true;
}

bool SqlPager::last(Record &out)
{
    const HeldReads reads(startReads());
    noticeOtherWriters();
    return fillPage(false, nullptr, QString(), {}, out);
}

// A walk from either end asks whether another workstation wrote since: a text in another spelling
// may need the collation. (The rows of one master record are asked at every move of the master;
// whatever they read is checked, see fillPage.)
void SqlPager::noticeOtherWriters()
{
    if (order_.watchesOtherWriters())
        db_.checkExternalChanges();
}

bool SqlPager::next(const Record &from, Record &out)
{
    walked_ = true;
    const int i = pageIndex(from);
    if (i >= 0 && i + 1 < static_cast<int>(page_.size())) {
        hint_ = i + 1;
        out = page_[hint_];
        return true;
    }
    if (i >= 0 && i + 1 == static_cast<int>(page_.size()) && pageAtEnd_ && pageForward_)
        return false;
    // The step from the row just deleted reads the row that takes its place alone: a walk on reads
    // its page at its next step.
    const bool fromRemoved = std::exchange(removed_, std::nullopt) == from.rowId;
    return fillPage(true, &from, QString(), {}, out, fromRemoved ? 1 : kPage);
}

bool SqlPager::prior(const Record &from, Record &out)
{
    const int i = pageIndex(from);
    if (i > 0) {
        hint_ = i - 1;
        out = page_[hint_];
        return true;
    }
    if (i == 0 && pageAtEnd_ && !pageForward_)
        return false;
    return fillPage(false, &from, QString(), {}, out);
}

bool SqlPager::seek(const QVariantList &key, bool nearest, Record &out)
{
    // The rows from a key on in the order as it compares with other workstations' texts: the
    // row a nearest key finds need not be among those read after it.
    const HeldReads reads(startReads());
    if (nearest)
        db_.checkExternalChanges();
    const int rows = firstRows();
    for (int attempt = 0;; ++attempt) {
        order_.sync(); // the key's condition compares as the view's order does
        QString cond;
        std::vector<Bind> binds;
        const int n = std::min<int>(key.size(), static_cast<int>(view_.orderFields().size()));
        quint64 fixed = 0; // the key columns an exact key holds to one stored value
        if (nearest) {
            cond = order_.tupleCond(n, key, Cmp::Ge, binds, true);
        } else {
            QStringList parts;
            for (int i = 0; i < n; ++i)
                parts << order_.eqCond(i, key[i], binds);
            cond = parts.join(QStringLiteral(" AND "));
            fixed = n >= 64 ? 0 : (quint64(1) << n) - 1;
        }
        const quint64 forgotten = order_.leadForgotten();
        const bool found = fillPage(true, nullptr, cond, binds, out, rows, fixed);
        if (forgotten == order_.leadForgotten() || attempt > 0)
            return found;
    }
}

bool SqlPager::fetch(qint64 rowId, Record &out)
{
    if (fetchSql_.isEmpty())
        fetchSql_ = fetchSql(info_);
    return fetchRow(db_, info_.def, fetchSql_, rowId, out);
}

bool SqlPager::fetchSameKey(Record &row)
{
    Record whole;
    if (!fetch(row.rowId, whole))
        return false;
    for (const int f : view_.keyColumns())
        if (whole.values.value(f) != row.values.value(f))
            return false;
    row = std::move(whole);
    return true;
}

QString fetchSql(const TableInfo &info)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(info.selectList, info.sqlName);
}

bool fetchRow(Database &db, const TableDef &def, const QString &sql, qint64 rowId, Record &out)
{
    sqlite3_stmt *s = db.prepare(sql);
    sqlite3_bind_int64(s, 1, rowId);
    const bool found = db.stepRow(s, def.name);
    if (found)
        readRecord(s, def, out);
    sqlite3_reset(s);
    return found;
}

void SqlPager::standOnLast(const Record &lastRow)
{
    page_.assign(1, lastRow);
    prefetched_ = false;
    pageForward_ = true;
    pageAtEnd_ = true;
    pageChange_ = db_.changeCount();
    pageEpoch_ = view_.filterEpoch();
    hint_ = 0;
}

// The rows of the view from its start or its end, a page at a time: asked at every move of a
// master, so the text is kept while the view's condition and order stay.
sqlite3_stmt *SqlPager::endStatement(bool forward, const QString &order, bool keysPast)
{
    EndSql &kept = keysPast ? firstRowSql_ : forward ? firstSql_ : lastSql_;
    if (kept.stmt && kept.where == order_.baseWhere() && kept.order == order)
        return db_.again(kept.stmt);
    kept = {order_.baseWhere(), order, nullptr};
    const QString &select = keysPast ? order_.keyColumnsSelect() : order_.selectList();
    sqlite3_stmt *&stmt = info_.endStatements[{select, order_.from(true), kept.where, order}];
    if (stmt) {
        kept.stmt = db_.again(stmt);
        return kept.stmt;
    }
    stmt = db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                           .arg(select, order_.from(true), order_.where(QString()), order));
    kept.stmt = stmt;
    return kept.stmt;
}

int SqlPager::pageIndex(const Record &from)
{
    if (page_.empty() || pageChange_ != db_.changeCount() || pageEpoch_ != view_.filterEpoch())
        return -1;
    if (hint_ >= 0 && hint_ < static_cast<int>(page_.size()) && page_[hint_].rowId == from.rowId)
        return hint_;
    for (int i = 0; i < static_cast<int>(page_.size()); ++i)
        if (page_[i].rowId == from.rowId)
            return i;
    return -1;
}

// Reads the next page of visible rows after (forward) or before `from` (or from the start/end),
// with an extra condition on the first query. A row that shows the order's plain comparison
// out of date has the page read again in the collation (with an extra condition, the caller
// builds it anew).
bool SqlPager::fillPage(bool forward, const Record *from, const QString &extra, std::vector<Bind> extraBinds,
                        Record &out, int firstPage, quint64 fixed)
{
    if (from)
        order_.readOn();
    if (from && order_.outsideLeadSets(*from))
        order_.forgetLeadSets();
    const bool found = readPage(forward, from, extra, extraBinds, out, firstPage, fixed);
    for (const Record &r : page_)
        if (order_.outsideLeadSets(r)) {
            order_.forgetLeadSets();
            return extra.isEmpty() ? readPage(forward, from, extra, extraBinds, out, firstPage, fixed)
                                   : found;
        }
    return found;
}

bool SqlPager::readPage(bool forward, const Record *from, const QString &extra,
                        const std::vector<Bind> &extraBinds, Record &out, int firstPage, quint64 fixed)
{
    prefetched_ = false;
    const bool inCpp = order_.checkInCpp();
    const bool sameRun = from && pageForward_ == forward && pageIndex(*from) >= 0;
    pageSize_ = sameRun ? std::clamp(pageSize_ * 2, kPage, 512) : firstPage;
    // In the buffer of the page before last: a master's move reads a page at every move.
    std::vector<Record> rows = std::move(spare_);
    rows.reserve(static_cast<size_t>(pageSize_));
    Record cursorKey;
    bool haveKey = false;
    if (from) {
        cursorKey = *from;
        haveKey = true;
    }
    bool atEnd = false;
    bool groupTooLarge = false;
    // Takes a row read into the page when the filters accept it; true when the page is full. A
    // full page ends on its last row: the rows read past it belong to the next page, and they
    // say nothing of the end.
    auto take = [&](Record &r) {
        cursorKey = r;
        haveKey = true;
        if (!inCpp || view_.accepts(r))
            rows.push_back(std::move(r));
        return static_cast<int>(rows.size()) >= pageSize_;
    };
    const bool nullPhaseNeeded = !forward;
    bool nullPhase = false;
    while (static_cast<int>(rows.size()) < pageSize_) {
        std::vector<Bind> binds; // after the view's own
        QStringList conds;
        if (!extra.isEmpty()) {
            conds << extra;
            binds.insert(binds.end(), extraBinds.begin(), extraBinds.end());
        }
        if (haveKey) {
            const QVariantList key = order_.fullKey(cursorKey);
            const int n = static_cast<int>(key.size());
            if (forward)
                conds << order_.tupleCond(n, key, Cmp::Gt, binds, !view_.keyColumns().empty());
            else if (!nullPhase)
                conds << order_.tupleCond(n, key, Cmp::Lt, binds, !view_.keyColumns().empty());
            else
                conds << order_.keyName(0) + QStringLiteral(" IS NULL")
                      << order_.tupleCond(n, key, Cmp::Lt, binds);
        }
        const int want = pageSize_ - static_cast<int>(rows.size());
        const int limit = inCpp ? std::max(want, 64) : want;
        const bool grouped = order_.groupKeys() > 0 && !groupTooLarge;
        // A read of one row (a master's move, a search) steps on to see whether the row ends its run:
        // the rows past the first are read from the index alone, the run's German first fetched
        // whole where it is another row.
        const bool keysPast = grouped && limit == 1;
        const QString order =
            grouped ? (forward ? order_.groupAsc() : order_.groupDesc()) : order_.orderFixed(fixed, forward);
        sqlite3_stmt *s =
            conds.isEmpty() ? endStatement(forward, order, keysPast)
                            : db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                                              .arg(keysPast ? order_.keyColumnsSelect() : order_.selectList(),
                                                   order_.from(true),
                                                   order_.where(conds.join(QStringLiteral(" AND "))), order));
        const int li = bindAll(s, binds, bindAll(s, order_.baseBinds(), 1));
        sqlite3_bind_int(s, li, grouped ? -1 : limit);
        bool more = false; // the statement had rows after those taken
        std::vector<Record> batch;
        if (grouped)
            batch.reserve(static_cast<size_t>(limit) + 1); // a run's second row mostly ends it
        try {
            if (grouped) {
                // At least `limit` rows, then the rest of the last run (a run larger than
                // kGroupRows is left to the statement's own sort).
                const auto step = [&] {
                    const KeyColumnsOnly only(keysPast && !batch.empty());
                    return db_.stepRow(s, info_.def.name);
                };
                while (step()) {
                    // The row after a full batch is read only as far as it tells whether it ends
                    // the last run.
                    if (static_cast<int>(batch.size()) >= limit && !order_.sameGroup(batch.back(), s)) {
                        more = true;
                        break;
                    }
                    if (static_cast<int>(batch.size()) >= limit + kGroupRows) {
                        groupTooLarge = true;
                        break;
                    }
                    Record r;
                    readRecord(s, info_.def, r);
                    batch.push_back(std::move(r));
                }
            } else {
                int got = 0;
                while (db_.stepRow(s, info_.def.name)) {
                    Record r; // a row of its own: the page keeps it, the next is read anew
                    readRecord(s, info_.def, r);
                    ++got;
                    if (take(r))
                        break;
                }
                more = got >= limit;
            }
        } catch (...) {
            sqlite3_reset(s);
            throw;
        }
        sqlite3_reset(s);
        if (groupTooLarge && grouped)
            continue; // read again in the full order
        if (grouped) {
            // The rows stepped past those asked for: what the collated later column costs.
            const auto stepped = static_cast<int>(batch.size()) + (more ? 1 : 0);
            order_.steppedForOrder(static_cast<quint64>(std::max(stepped - limit, 0)));
            const qint64 readWhole = batch.empty() ? 0 : batch.front().rowId;
            order_.sortGroups(batch, forward);
            // The run's first in the order read in its key columns alone: read whole. Gone or
            // moved meanwhile (a read transaction renewed in between), the full order reads the page.
            if (keysPast && !batch.empty() && batch.front().rowId != readWhole &&
                !fetchSameKey(batch.front())) {
                groupTooLarge = true;
                continue;
            }
            for (Record &r : batch)
                if (take(r))
                    break;
        }
        if (static_cast<int>(rows.size()) >= pageSize_)
            break;
        if (!more) {
            const bool canNullPhase = nullPhaseNeeded && !nullPhase && haveKey &&
                                      !view_.keyColumns().empty() &&
                                      !isBlank(order_.fullKey(cursorKey).value(0));
            if (canNullPhase) {
                nullPhase = true;
                continue;
            }
            atEnd = true;
            break;
        }
    }
    if (!forward)
        std::reverse(rows.begin(), rows.end());
    page_.swap(rows);
    rows.clear();
    spare_ = std::move(rows);
    pageForward_ = forward;
    // A page read under an extra condition (a key search) ran dry where the condition ends: the
    // view goes on after it.
    pageAtEnd_ = atEnd && extra.isEmpty();
    pageChange_ = db_.changeCount();
    pageEpoch_ = view_.filterEpoch();
    if (page_.empty())
        return false;
    hint_ = forward ? 0 : static_cast<int>(page_.size()) - 1;
    out = page_[hint_];
    return true;
}

} // namespace dbe::detail
