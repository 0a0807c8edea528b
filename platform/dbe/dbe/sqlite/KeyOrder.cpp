#include "dbe/sqlite/KeyOrder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include <sqlite3.h>

#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/SortKeys.h"
#include "dbe/sqlite/SqlFilter.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

int bindAll(sqlite3_stmt *s, const std::vector<Bind> &binds, int first)
{
    int i = first;
    for (const Bind &b : binds)
        bindValue(s, i++, b.value, b.type);
    return i;
}

bool KeyOrder::rebindPoint(const KeyRange &to)
{
    // The condition reads the same when the new range is a point with blank values where the one
    // it was built for had them (blank values say IS NULL, the others bind).
    if (baseEpoch_ != view_.filterEpoch() || pointSize_ < 0 || !to.active || to.lowExclusive ||
        to.highExclusive || to.low.size() != pointSize_ || to.low != to.high)
        return false;
    const int n = std::min<int>(pointSize_, static_cast<int>(keys().size()));
    quint64 blanks = 0;
    for (int i = 0; i < n; ++i)
        if (isBlank(to.low[i]))
            blanks |= quint64(1) << i;
    if (blanks != pointBlanks_)
        return false;
    size_t b = 0;
    for (int i = 0; i < n; ++i)
        if (!(blanks & (quint64(1) << i)))
            baseBinds_[b++].value = to.low[i];
    return true;
}

QString KeyOrder::colName(int keyIndex) const
{
    if (keyIndex >= static_cast<int>(keys().size()))
        return QStringLiteral("rowid");
    return info_.quotedColumns[keys()[keyIndex]];
}

QString KeyOrder::keyName(int keyIndex) const
{
    if (!keyed())
        return colName(keyIndex);
    if (keyIndex >= static_cast<int>(keys().size()))
        return QStringLiteral("o.\"$id\"");
    return QStringLiteral("o.\"$k%1\"").arg(keyIndex);
}

const QString &KeyOrder::from(bool ordered) const
{
    return keyed() && (ordered || whereKeyed_) ? joined_ : info_.sqlName;
}

const QString &KeyOrder::selectList() const
{
    return keyed() ? keyedSelect_ : info_.selectList;
}

const QString &KeyOrder::keyColumnsSelect() const
{
    QString &text = info_.keySelects[keys()];
    if (text.isEmpty()) {
        QStringList columns{QStringLiteral("rowid")};
        for (int f = 0; f < static_cast<int>(info_.quotedColumns.size()); ++f)
            columns << (std::find(keys().begin(), keys().end(), f) != keys().end()
                            ? info_.quotedColumns[f]
                            : QStringLiteral("CASE WHEN %1() THEN %2 END")
                                  .arg(QLatin1String(kWholeRowFunction), info_.quotedColumns[f]));
        text = columns.join(QStringLiteral(", "));
    }
    return text;
}

QString KeyOrder::rowId() const
{
    return keyed() ? info_.sqlName + QStringLiteral(".rowid") : QStringLiteral("rowid");
}

Bind KeyOrder::keyBind(int keyIndex, const QVariant &value) const
{
    if (!keyed() || !isText(keyIndex) || isBlank(value))
        return {value, colType(keyIndex)};
    // Bytes restored as stored (fullKey) are keyed as they are.
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return {sortKeyUtf8(bytes.constData(), static_cast<int>(bytes.size())), FieldType::Blob};
}

bool KeyOrder::isText(int keyIndex) const
{
    const FieldType type = colType(keyIndex);
    return type == FieldType::String || type == FieldType::Memo;
}

// Text in the layer's collation, unless the storage's plain comparison gives the same (see sync),
// so that its index serves.
QString KeyOrder::orderedName(int keyIndex, const QVariant *value) const
{
    if (keyed())
        return keyName(keyIndex);
    if (asStored(keyIndex, value))
        return colName(keyIndex);
    return colName(keyIndex) + QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
}

bool KeyOrder::asStored(int keyIndex, const QVariant *value) const
{
    if (!isText(keyIndex) || keyIndex < fixed_)
        return true;
    const unsigned sets = keyIndex == fixed_ ? leadSets_ : trailSets(keyIndex);
    return sets != 0 && (!value || isBlank(*value) || (plainOrderSets(value->toString()) & sets) != 0);
}

FieldType KeyOrder::colType(int keyIndex) const
{
    if (keyIndex >= static_cast<int>(keys().size()))
        return FieldType::Integer;
    return info_.def.fields[keys()[keyIndex]].type;
}

QString KeyOrder::eqCond(int k, const QVariant &v, std::vector<Bind> &binds) const
{
    if (isBlank(v))
        return keyName(k) + QStringLiteral(" IS NULL");
    binds.push_back(keyBind(k, v));
    return keyName(k) + QStringLiteral(" = ?");
}

QString KeyOrder::tupleCond(int n, const QVariantList &vals, Cmp op, std::vector<Bind> &binds,
                            bool hint) const
{
    // The text depends on how each value compares (blank, as stored, in the collation), not on the
    // values: a page read after a row asks the same text again and again.
    const bool up = op == Cmp::Gt || op == Cmp::Ge;
    const QVariant first = n > 0 ? vals.value(0) : QVariant();
    hint = hint && n > 0 && !isBlank(first);
    // A key in another spelling than the column's texts is compared in the collation; a bound in
    // their spelling still lets the index seek near it.
    const QString bound =
        hint && up && !keyed() && fixed_ == 0 && leadSets_ != 0 && !asStored(0, &first)
            ? plainLowerBound(first.toString(), leadSets_ & PlainUpper ? PlainUpper : PlainLower)
            : QString();
    std::vector<int> shape{keyed() ? 1 : 0, n, static_cast<int>(op), hint ? 1 : 0, bound.isEmpty() ? 0 : 1};
    shape.insert(shape.end(), keys().begin(), keys().end());
    for (int i = 0; i < n; ++i) {
        const QVariant v = vals.value(i);
        shape.push_back(isBlank(v) ? 0 : asStored(i, &v) ? 1 : 2);
    }
    // The values bound, in the order of the text's parameters: the hint's, then each term's.
    if (hint) {
        if (!bound.isEmpty())
            binds.push_back({bound, colType(0)});
        binds.push_back(keyBind(0, first));
    }
    for (int i = 0; i < n; ++i) {
        const QVariant v = vals.value(i);
        if (!up && isBlank(v))
            continue; // nothing lies below blank
        for (int j = 0; j < i; ++j)
            if (const QVariant w = vals.value(j); !isBlank(w))
                binds.push_back(keyBind(j, w));
        if (!isBlank(v))
            binds.push_back(keyBind(i, v));
    }
    if (op == Cmp::Ge || op == Cmp::Le)
        for (int j = 0; j < n; ++j)
            if (const QVariant w = vals.value(j); !isBlank(w))
                binds.push_back(keyBind(j, w));
    QString &text = tupleTexts_[shape];
    if (text.isEmpty())
        text = tupleText(n, vals, op, hint, bound);
    return text;
}

QString KeyOrder::tupleText(int n, const QVariantList &vals, Cmp op, bool hint, const QString &bound) const
{
    std::vector<Bind> unused; // tupleCond binds the values
    QStringList terms;
    for (int i = 0; i < n; ++i) {
        QStringList t;
        for (int j = 0; j < i; ++j)
            t << eqCond(j, vals.value(j), unused);
        const QVariant v = vals.value(i);
        if (op == Cmp::Gt || op == Cmp::Ge) {
            if (isBlank(v))
                t << keyName(i) + QStringLiteral(" IS NOT NULL");
            else
                t << orderedName(i, &v) + QStringLiteral(" > ?");
        } else {
            if (isBlank(v))
                continue;
            t << QStringLiteral("(%1 < ? OR %2 IS NULL)").arg(orderedName(i, &v), keyName(i));
        }
        terms << QLatin1Char('(') + t.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    if (op == Cmp::Ge || op == Cmp::Le) {
        QStringList t;
        for (int j = 0; j < n; ++j)
            t << eqCond(j, vals.value(j), unused);
        terms << QLatin1Char('(') + (t.isEmpty() ? QStringLiteral("1") : t.join(QStringLiteral(" AND "))) +
                     QLatin1Char(')');
    }
    QString cond = terms.isEmpty() ? QStringLiteral("0")
                                   : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (hint) {
        const QVariant first = vals.value(0);
        const bool up = op == Cmp::Gt || op == Cmp::Ge;
        cond = orderedName(0, &first) + (up ? QStringLiteral(" >= ? AND ") : QStringLiteral(" <= ? AND ")) +
               cond;
        if (!bound.isEmpty())
            cond = colName(0) + QStringLiteral(" >= ? AND ") + cond;
    }
    return cond;
}

bool mayBeOtherBytes(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString &text = *static_cast<const QString *>(value.constData());
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0x100; });
}

bool restoreStoredBytes(Database &db, const TableInfo &info, qint64 rowId,
                        const std::vector<StoredTextSlot> &texts)
{
    if (texts.empty())
        return false;
    QStringList cols;
    for (const StoredTextSlot &t : texts)
        cols << t.column;
    sqlite3_stmt *s = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1Char(',')), info.sqlName));
    sqlite3_bind_int64(s, 1, rowId);
    bool restored = false;
    if (db.stepRow(s, info.def.name))
        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
            if (sqlite3_column_type(s, i) != SQLITE_TEXT)
                continue;
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            const int n = sqlite3_column_bytes(s, i);
            QVariant &value = *texts[static_cast<size_t>(i)].value;
            const QByteArray bytes(text, n);
            if (value != QVariant(storedText(text, n)) || value.toString().toUtf8() == bytes)
                continue; // another text, or its UTF-8 is what is stored
            value = bytes;
            restored = true;
        }
    sqlite3_reset(s);
    return restored;
}

QVariantList KeyOrder::fullKey(const Record &r) const
{
    QVariantList k = view_.keyOf(r);
    // A condition on the key compares with the bytes stored.
    std::vector<StoredTextSlot> texts;
    for (int i = 0; i < k.size(); ++i)
        if (isText(i) && mayBeOtherBytes(k[i]))
            texts.push_back({colName(i), &k[i]});
    restoreStoredBytes(db_, info_, r.rowId, texts);
    k << r.rowId;
    return k;
}

QString KeyOrder::rangeWhere(const KeyRange &range, std::vector<Bind> &binds) const
{
    QStringList parts;
    if (range.active) {
        const bool point = range.low == range.high && !range.lowExclusive && !range.highExclusive;
        const int nl = std::min<int>(range.low.size(), static_cast<int>(keys().size()));
        const int nh = std::min<int>(range.high.size(), static_cast<int>(keys().size()));
        if (point) {
            for (int i = 0; i < nl; ++i)
                parts << eqCond(i, range.low[i], binds);
        } else {
            if (nl > 0)
                parts << tupleCond(nl, range.low, range.lowExclusive ? Cmp::Gt : Cmp::Ge, binds);
            if (nh > 0)
                parts << tupleCond(nh, range.high, range.highExclusive ? Cmp::Lt : Cmp::Le, binds);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString KeyOrder::collatedRangeWhere(const KeyRange &range, std::vector<Bind> &binds)
{
    const auto view = std::pair(fixed_, leadSets_);
    std::vector<unsigned> trail = std::exchange(trailSets_, {});
    QString keys = std::exchange(keys_, QString());
    fixed_ = 0;
    leadSets_ = 0;
    const QString cond = rangeWhere(range, binds);
    std::tie(fixed_, leadSets_) = view;
    trailSets_ = std::move(trail);
    keys_ = std::move(keys);
    return cond;
}

bool KeyOrder::readOnRange(const KeyRange &range) const
{
    return fixed_ > 0 && readsOn_.size() == fixed_ && range.low.size() >= fixed_ &&
           std::equal(readsOn_.begin(), readsOn_.end(), range.low.begin());
}

void KeyOrder::sync()
{
    const KeyRange &range = view_.range();
    // A master's move keeps the view's shape: where the last sync read no range's texts, what it
    // decided holds while what is known of the texts does (a later column known whole has other
    // writers' commits looked for first, as below).
    if (synced_.epoch == view_.filterEpoch() && baseEpoch_ == synced_.epoch &&
        readOnRange(range) == synced_.later) {
        if (synced_.looked)
            db_.checkExternalChanges();
        if (synced_.texts == db_.plainTextsGeneration() && synced_.version == db_.dataVersion())
            return;
    }
    const std::vector<int> &keyColumns = keys();
    // How the key columns compare in the storage: leading columns a point range holds to one
    // value, and a first free column whose texts the storage's index reads in the layer's
    // order, compare as stored (the index serves the order); the rest in the collation.
    fixed_ = 0;
    if (range.active && range.low == range.high && !range.lowExclusive && !range.highExclusive)
        fixed_ = std::min<int>(range.low.size(), static_cast<int>(keyColumns.size()));
    const int n = static_cast<int>(keyColumns.size());
    const bool leadText = fixed_ < n && isText(fixed_);
    // Under a point range the later text columns count as well: read in the same pass.
    const bool later = readOnRange(range);
    std::vector<int> texts;
    for (int k = fixed_; k < n; ++k)
        if (isText(k) && (k == fixed_ || later))
            texts.push_back(k);
    unsigned leadSets = PlainUpper | PlainLower;
    // Asked at every move of a master: the list of the last sync is reused.
    std::vector<unsigned> &trail = trailScratch_;
    trail.assign(static_cast<size_t>(n), 0);
    if (!texts.empty()) {
        // A later column read as stored cannot have a row of another workstation's spelling found
        // out of place at a page's end (the rows before it are passed): its commits are looked
        // for first.
        if (texts.size() > (leadText ? 1u : 0u))
            db_.checkExternalChanges();
        // Under a point range only the rows it holds are ordered (a vehicle's rows): their texts
        // alone are read, not every text of the table (a month table holds 36 rows a vehicle).
        LeadAsked asked{leadText ? keyColumns[fixed_] : -1, -1, db_.changeCount(), QVariantList(), later};
        // This connection's own writes change a range's texts only where they wrote a text outside
        // the sets they were found in: the rows a cascade deletes leave what was read true.
        const auto ownWrites = [&](unsigned lead, const std::vector<unsigned> &later) {
            quint64 n = 0;
            for (const int k : texts)
                n += db_.textWrites(info_, keyColumns[k], k == fixed_ ? lead : later[static_cast<size_t>(k)]);
            return n;
        };
        if (fixed_ > 0) {
            asked.range = range.low.mid(0, fixed_);
            asked.version = db_.dataVersion();
            asked.change = ownWrites(leadSets_, trailSets_.size() == trail.size() ? trailSets_ : trail);
        }
        if (asked == leadAsked_) {
            leadSets = leadText ? leadSets_ : leadSets;
            trail = trailSets_;
        } else if (fixed_ > 0) {
            // A column whose every text is known to lie in a set has each range of it there too:
            // only the rest is read for the range.
            std::vector<int> unknown;
            for (const int k : texts) {
                const unsigned whole = db_.wholeTextOrder(info_, keyColumns[k]);
                (k == fixed_ ? leadSets : trail[static_cast<size_t>(k)]) = whole;
                if (whole == 0)
                    unknown.push_back(k);
            }
            if (!unknown.empty()) {
                quint64 rows = 0;
                const std::vector<unsigned> sets = rangeTextSets(unknown, rows);
                for (size_t i = 0; i < unknown.size(); ++i) {
                    (unknown[i] == fixed_ ? leadSets : trail[static_cast<size_t>(unknown[i])]) = sets[i];
                    db_.rangeTextsRead(info_, keyColumns[unknown[i]], rows);
                }
            }
            asked.change = ownWrites(leadSets, trail);
        } else {
            leadSets = db_.plainTextOrder(info_, asked.field, true);
        }
        leadAsked_ = asked;
    } else {
        leadAsked_ = {};
    }
    // A range not read on (a master's move reads its first row): its later texts are not read, but
    // a column known whole to lie in a set has the range's texts there too, so that the first row
    // is the index's first, not a run the collation sorts. Where it is known, another connection's
    // commits are looked for first, as for a later column read for the range.
    bool looked = false;
    if (fixed_ > 0 && !later) {
        for (int k = fixed_ + 1; k < n; ++k) {
            if (!isText(k))
                continue;
            unsigned &sets = trail[static_cast<size_t>(k)];
            sets = db_.wholeTextOrder(info_, keyColumns[k]);
            if (sets != 0 && !std::exchange(looked, true)) {
                db_.checkExternalChanges();
                sets = db_.wholeTextOrder(info_, keyColumns[k]);
            }
        }
    }
    // A whole table whose first key column compares in the collation reads through its key table,
    // where one is ready (filled up to now); else in the collation.
    QString keys;
    if (fixed_ == 0 && leadText && leadSets == 0) {
        db_.checkExternalChanges(); // another connection's rows are keyed before they are read
        keys = db_.sortKeys().ready(info_, keyColumns);
    }
    synced_ = {};
    if (texts.empty())
        synced_ = {view_.filterEpoch(), db_.plainTextsGeneration(), db_.dataVersion(), later, looked};
    if (baseEpoch_ == view_.filterEpoch() && leadSets == leadSets_ && trail == trailSets_ && keys == keys_)
        return;
    leadSets_ = leadSets;
    trailSets_.swap(trail);
    keys_ = std::move(keys);
    if (keyed()) {
        joined_ = QStringLiteral("%1 JOIN %2 o ON o.\"$id\" = %1.rowid").arg(info_.sqlName, keys_);
        keyedSelect_ =
            info_.sqlName + QStringLiteral(".rowid, ") + info_.quotedColumns.join(QStringLiteral(", "));
    }
    // How each key column compares decides the lists: spelled out once per table and shape.
    std::vector<int> shape{keyed() ? 1 : 0, fixed_, static_cast<int>(leadSets_), n};
    shape.insert(shape.end(), keyColumns.begin(), keyColumns.end());
    for (const unsigned sets : trailSets_)
        shape.push_back(static_cast<int>(sets));
    std::shared_ptr<const OrderText> &text = info_.orderTexts[shape];
    if (!text)
        text = std::make_shared<const OrderText>(orderText());
    orderAsc_ = text->asc;
    orderDesc_ = text->desc;
    groupKeys_ = text->groupKeys;
    groupAsc_ = text->groupAsc;
    groupDesc_ = text->groupDesc;
    buildWhere();
    baseEpoch_ = view_.filterEpoch();
}

OrderText KeyOrder::orderText() const
{
    const int n = static_cast<int>(keys().size());
    QStringList asc, desc;
    for (int k = 0; k < n; ++k) {
        asc << orderedName(k);
        desc << orderedName(k) + QStringLiteral(" DESC");
    }
    asc << keyName(n);
    desc << keyName(n) + QStringLiteral(" DESC");
    OrderText text;
    text.asc = asc.join(QStringLiteral(", "));
    text.desc = desc.join(QStringLiteral(", "));
    // A text key column in the collation cannot be read from the storage's index: ordered by it,
    // a statement would sort every run of rows equal in the columns before it (mostly one row
    // each). Pages are read in the order of those columns then, and their runs sorted here.
    for (int k = fixed_; !keyed() && k < n; ++k)
        if (orderedName(k) != colName(k)) {
            text.groupKeys = k > fixed_ ? k : 0;
            break;
        }
    text.groupAsc = QStringList(asc.mid(0, text.groupKeys)).join(QStringLiteral(", "));
    text.groupDesc = QStringList(desc.mid(0, text.groupKeys)).join(QStringLiteral(", "));
    return text;
}

QString KeyOrder::orderFixed(quint64 fixed, bool ascending) const
{
    const QString &whole = ascending ? orderAsc_ : orderDesc_;
    // The key table's keys are not the column's texts: its order stays as it is.
    const int n = static_cast<int>(keys().size());
    if (fixed == 0 || keyed() || n > 64)
        return whole;
    const auto isFixed = [fixed](int k) { return (fixed >> k) & 1; };
    bool collated = false;
    for (int k = 0; k < n && !collated; ++k)
        collated = isFixed(k) && orderedName(k) != colName(k);
    if (!collated)
        return whole;
    QStringList terms;
    for (int k = 0; k <= n; ++k)
        if (k == n || !isFixed(k))
            terms << (k == n ? keyName(k) : orderedName(k)) +
                         (ascending ? QString() : QStringLiteral(" DESC"));
    return terms.join(QStringLiteral(", "));
}

// Without a range (whose bounds compare in the order) the condition does not depend on how the key
// texts compare, so that is not decided for it. A view synced whole already stays as sync keeps it.
void KeyOrder::syncWhere()
{
    if (view_.range().active || baseEpoch_ == view_.filterEpoch()) {
        sync();
        return;
    }
    if (whereEpoch_ == view_.filterEpoch())
        return;
    buildWhere();
    whereEpoch_ = view_.filterEpoch();
}

// The range and the filters as the base condition (baseWhere_, baseBinds_, checkInCpp_). What SQL
// cannot say exactly, and a record filter, the rows still pass in C++.
void KeyOrder::buildWhere()
{
    baseBinds_.clear();
    QStringList parts;
    const KeyRange &range = view_.range();
    if (const QString cond = rangeWhere(range, baseBinds_); !cond.isEmpty())
        parts << cond;
    pointSize_ = -1;
    pointBlanks_ = 0;
    if (range.active && range.low == range.high && !range.lowExclusive && !range.highExclusive &&
        range.low.size() <= 64) {
        pointSize_ = static_cast<int>(range.low.size());
        for (int i = 0; i < std::min<int>(pointSize_, static_cast<int>(keys().size())); ++i)
            if (isBlank(range.low[i]))
                pointBlanks_ |= quint64(1) << i;
    }
    filter::SqlCondition filters;
    if (const ValueSet *set = view_.valueSet())
        filters = filter::toSql(*set, info_.quotedColumns[view_.valueSlot()]);
    if (const filter::FilterText *text = view_.filterText())
        filter::conjoin(filters, filter::toSql(*text, info_.def, info_.quotedColumns));
    for (const TreeFilter &t : view_.trees())
        if (t.active)
            filter::conjoin(filters, filter::toSql(t.tree, info_.def, info_.quotedColumns));
    if (!filters.sql.isEmpty()) {
        parts << filters.sql;
        for (const QVariant &v : std::as_const(filters.values))
            baseBinds_.push_back(
                {v, v.typeId() == QMetaType::QString ? FieldType::String : FieldType::Float});
    }
    checkInCpp_ = view_.hasPredicate() || !filters.exact;
    whereKeyed_ = keyed() && view_.range().active;
    filtered_ = !filters.sql.isEmpty();
    baseWhere_ = parts.join(QStringLiteral(" AND "));
}

QString KeyOrder::where(const QString &extra) const
{
    QStringList p;
    if (!baseWhere_.isEmpty())
        p << baseWhere_;
    if (!extra.isEmpty())
        p << extra;
    return p.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.join(QStringLiteral(" AND "));
}

std::vector<unsigned> KeyOrder::rangeTextSets(const std::vector<int> &keyIndexes, quint64 &rows)
{
    std::vector<Bind> binds;
    QStringList parts, columns;
    // On the table alone, whatever the view read through before.
    QString keys = std::exchange(keys_, QString());
    for (int i = 0; i < fixed_; ++i)
        parts << eqCond(i, view_.range().low.value(i), binds);
    keys_ = std::move(keys);
    for (const int k : keyIndexes)
        columns << colName(k);
    sqlite3_stmt *s = db_.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(columns.join(QStringLiteral(", ")), info_.sqlName, parts.join(QStringLiteral(" AND "))));
    bindAll(s, binds, 1);
    std::vector<unsigned> sets(keyIndexes.size(), PlainUpper | PlainLower);
    const int count = static_cast<int>(sets.size());
    int rc = SQLITE_ROW;
    // Read until every column is known to need the collation or the rows are through.
    unsigned any = PlainUpper | PlainLower;
    while (any != 0 && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++rows;
        any = 0;
        for (int c = 0; c < count; ++c) {
            if (sets[c] != 0 && sqlite3_column_type(s, c) != SQLITE_NULL)
                sets[c] &= plainOrderSetsUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                              sqlite3_column_bytes(s, c));
            any |= sets[c];
        }
    }
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db_.raise(info_.def.name);
    return sets;
}

bool KeyOrder::outsideLeadSets(const Record &r) const
{
    if (fixed_ >= static_cast<int>(keys().size()))
        return false;
    const auto outside = [&r, this](int k, unsigned sets) {
        const QVariant v = r.values.value(keys()[k]);
        return sets != 0 && !isBlank(v) && (plainOrderSets(v.toString()) & sets) != sets;
    };
    if (leadAsked_.field >= 0 && isText(fixed_) && outside(fixed_, leadSets_))
        return true;
    for (int k = fixed_ + 1; k < static_cast<int>(trailSets_.size()); ++k)
        if (outside(k, trailSets_[k]))
            return true;
    return false;
}

void KeyOrder::readOn()
{
    const KeyRange &range = view_.range();
    if (range.active && range.low == range.high && !range.lowExclusive && !range.highExclusive)
        readsOn_ = range.low.mid(0, std::min<int>(range.low.size(), static_cast<int>(keys().size())));
}

void KeyOrder::steppedForOrder(quint64 rows)
{
    if (fixed_ == 0 || rows == 0)
        return;
    for (int k = fixed_ + 1; k < static_cast<int>(keys().size()); ++k)
        if (isText(k) && trailSets(k) == 0)
            db_.rangeTextsRead(info_, keys()[k], rows);
}

void KeyOrder::forgetLeadSets()
{
    // A later column's sets taken from what was known of it whole are out of date as well.
    for (int k = fixed_ + 1; k < static_cast<int>(trailSets_.size()); ++k)
        if (trailSets_[k] != 0)
            db_.forgetPlainTextOrder(info_, keys()[k]);
    db_.forgetPlainTextOrder(info_, leadAsked_.field);
    leadAsked_ = {};
    ++leadForgotten_;
}

namespace {

// Whether two values of a run's leading key columns are the same: a text equals only the same text
// in the order (TextCollation.h), so plain equality decides without walking the collation.
bool sameKeyValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return *static_cast<const double *>(a.constData()) == *static_cast<const double *>(b.constData());
    return compareValues(a, b) == 0;
}

} // namespace

bool KeyOrder::sameGroup(const Record &a, const Record &b) const
{
    for (int k = 0; k < groupKeys_; ++k)
        if (!sameKeyValue(a.values.at(keys()[k]), b.values.at(keys()[k])))
            return false;
    return true;
}

bool KeyOrder::sameGroup(const Record &a, sqlite3_stmt *row) const
{
    // The last column first: where runs mostly differ (a month after a month), the earlier ones
    // (the vehicle) are not read.
    for (int k = groupKeys_ - 1; k >= 0; --k) {
        const int f = keys()[k];
        if (!sameKeyValue(a.values.at(f), rowValue(StatementRow{row}, f + 1, info_.def.fields[f].type)))
            return false;
    }
    return true;
}

void KeyOrder::sortGroups(std::vector<Record> &rows, bool ascending) const
{
    const std::vector<int> &keyColumns = keys();
    auto before = [&](const Record &a, const Record &b) {
        for (size_t k = static_cast<size_t>(groupKeys_); k < keyColumns.size(); ++k)
            if (const int c = compareValues(a.values.value(keyColumns[k]), b.values.value(keyColumns[k])))
                return ascending ? c < 0 : c > 0;
        return ascending ? a.rowId < b.rowId : a.rowId > b.rowId;
    };
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && sameGroup(rows[i], rows[end]))
            ++end;
        if (end - i > 1)
            std::sort(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(end), before);
        i = end;
    }
}

int PlainTexts::stepRowWrite(const TableInfo &info, sqlite3_stmt *statement, const QVariantList &values)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        return rc;
    for (int f = 0; f < info.def.fields.size(); ++f) {
        const FieldType type = info.def.fields[f].type;
        const QVariant v = values.value(f);
        if ((type == FieldType::String || type == FieldType::Memo) && v.isValid() && !v.isNull() &&
            plainOrderSets(v.toString()) != (PlainUpper | PlainLower)) {
            const unsigned sets = plainOrderSets(v.toString());
            std::array<quint64, 2> &writes = textWrites_[{info.key, f}];
            writes[0] += (sets & PlainUpper) ? 0 : 1;
            writes[1] += (sets & PlainLower) ? 0 : 1;
        }
    }
    if (known_.empty())
        return rc;
    for (auto it = known_.lower_bound({info.key, 0}); it != known_.end() && it->first.first == info.key;
         ++it) {
        const QVariant v = values.value(it->first.second);
        if (it->second.sets != 0 && v.isValid() && !v.isNull()) {
            const unsigned was =
                std::exchange(it->second.sets, it->second.sets & plainOrderSets(v.toString()));
            generation_ += was != it->second.sets ? 1 : 0;
        }
    }
    return rc;
}

void PlainTexts::forget(const TableInfo &info, int field)
{
    known_.erase({info.key, field});
    ++generation_;
}

unsigned PlainTexts::order(const TableInfo &info, int field, bool indexLeads)
{
    // Another connection's commits count as far as this one has looked (checkExternalChanges), as
    // for every row the cursors read ahead.
    if (db_.dataVersion() == -1)
        db_.checkExternalChanges();
    const qint64 version = db_.dataVersion();
    if (const auto it = known_.find({info.key, field});
        it != known_.end() && current(it->second, info, field, version))
        return it->second.sets;
    // The marks are read before the texts: a text written in between is read, or counted, or both.
    // Where they say the column was read whole with no count moved since, that read holds (a
    // connection opened later, as at the next start, does not read the column again).
    std::optional<TextMarks::Counts> marks = marks_.read(info, field);
    if (marks && marks->held != 0) {
        known_[{info.key, field}] = {marks->held, version, marks};
        ++generation_;
        return marks->held;
    }
    const quint64 readBefore = textsRead_;
    const QString column = quoteIdent(info.def.fields[field].name);
    unsigned sets = PlainUpper | PlainLower;
    if (!indexLeads || !sought(info, column, sets)) {
        // Every stored text as the storage hands them out (of an index holding the column, where
        // one does): cheaper than having it keep each text once in a table of its own.
        sets = textSets(
            db_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, info.sqlName)),
            info.def.name);
    }
    // A column whose texts lie in a set gets marks (or, marked already, the counts it was read whole
    // at) when reading it again would cost more than they do (a trigger at every write, a change of
    // the file's schema every connection prepares its statements anew for). Made after the texts
    // were read, they count for what was read only while no other connection commits.
    bool marksDue = false;
    if (sets != 0 && textsRead_ - readBefore >= kMarkedFrom) {
        if (std::optional<TextMarks::Counts> made = marks_.make(info, field, sets, version))
            marks = made;
        else
            marksDue = !marks;
    }
    known_[{info.key, field}] = {sets, version, sets != 0 ? marks : std::nullopt, marksDue};
    ++generation_;
    return sets;
}

bool PlainTexts::current(Known &known, const TableInfo &info, int field, qint64 version)
{
    // What another connection wrote since: no set left to lose (another connection's deletions
    // leave what is known true), or the sets whose marks moved lost.
    if (known.version != version)
        ++generation_;
    if (known.version != version && known.sets == 0)
        known.version = version;
    if (known.version != version && known.marks) {
        if (const std::optional<TextMarks::Counts> marks = marks_.read(info, field)) {
            if (marks->upper != known.marks->upper || marks->upper < 0)
                known.sets &= ~unsigned(PlainUpper);
            if (marks->lower != known.marks->lower || marks->lower < 0)
                known.sets &= ~unsigned(PlainLower);
            known.marks = marks;
            known.version = version;
        }
    }
    return known.version == version;
}

unsigned PlainTexts::wholeSets(const TableInfo &info, int field)
{
    if (db_.dataVersion() == -1)
        db_.checkExternalChanges();
    const std::pair<QString, int> key{info.key, field};
    if (const auto it = known_.find(key);
        it != known_.end() && current(it->second, info, field, db_.dataVersion()))
        return it->second.sets;
    Ranges &ranges = ranges_[key];
    if (ranges.due == 0) {
        // Marks that held when the column was last read whole (by an earlier start) tell it at once.
        if (const std::optional<TextMarks::Counts> marks = marks_.read(info, field);
            marks && marks->held != 0)
            return order(info, field, false);
        // A share of the table's rows: its largest row identity is one seek away.
        sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT max(rowid) FROM %1").arg(info.sqlName));
        const qint64 last = db_.stepRow(s, info.def.name) ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        ranges.due =
            std::max<quint64>(kMarkedFrom, static_cast<quint64>(std::max<qint64>(last, 0)) / kRangeShare);
    }
    if (ranges.rows < ranges.due)
        return 0;
    ranges.rows = 0;
    return order(info, field, false);
}

void PlainTexts::rangeRead(const TableInfo &info, int field, quint64 rows)
{
    Ranges &ranges = ranges_[{info.key, field}];
    // Read far enough, the column is read whole when next asked.
    if (ranges.rows < ranges.due && ranges.rows + rows >= ranges.due)
        ++generation_;
    ranges.rows += rows;
}

bool PlainTexts::marksDue() const
{
    return std::any_of(known_.begin(), known_.end(), [](const auto &entry) {
        const Known &known = entry.second;
        return known.marksDue && known.sets != 0 && !known.marks;
    });
}

void PlainTexts::markWhatWasRead()
{
    std::vector<std::pair<QString, int>> due;
    for (auto &[key, known] : known_)
        if (std::exchange(known.marksDue, false) && known.sets != 0 && !known.marks)
            due.push_back(key);
    for (const auto &[table, field] : due) {
        // What this connection wrote since is in the sets already; after another's commit the marks
        // leave the read counts out, and the column is read again when next asked.
        try {
            const std::shared_ptr<TableInfo> info = db_.table(table);
            const auto read = known_.find({table, field});
            if (!info || field >= info->def.fields.size() || read == known_.end())
                continue;
            const Known was = read->second;
            const std::optional<TextMarks::Counts> made = marks_.make(*info, field, was.sets, was.version);
            if (const auto it = known_.find({table, field}); it != known_.end() && made)
                it->second.marks = made;
        } catch (const std::exception &) {
            // Only what the next start reads is at stake.
        }
    }
}

unsigned PlainTexts::textSets(sqlite3_stmt *texts, const QString &table)
{
    unsigned sets = PlainUpper | PlainLower;
    int rc = SQLITE_ROW;
    while (sets != 0 && (rc = sqlite3_step(texts)) == SQLITE_ROW) {
        ++textsRead_;
        sets &= plainOrderSetsUtf8(reinterpret_cast<const char *>(sqlite3_column_text(texts, 0)),
                                   sqlite3_column_bytes(texts, 0));
    }
    sqlite3_reset(texts);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db_.raise(table);
    return sets;
}

bool PlainTexts::sought(const TableInfo &info, const QString &column, unsigned &sets)
{
    // The texts in the order of an index the column leads: a text met twice in a row is passed
    // by seeking beyond it, so a column holding each text many times (a tour table's vehicle
    // numbers) costs a seek per text, one of distinct texts a step each. The statements are made
    // the legacy way: made the usual way, the storage would make a range statement anew at every
    // binding. Whatever goes wrong here, the plain way reads the column.
    struct Statement {
        sqlite3_stmt *s = nullptr;
        ~Statement() { sqlite3_finalize(s); }
    } all, past;
    const QByteArray allSql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                                  .arg(column, info.sqlName)
                                  .toUtf8();
    const QByteArray pastSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ?1 ORDER BY %1").arg(column, info.sqlName).toUtf8();
    if (sqlite3_prepare(db_.handle(), allSql.constData(), -1, &all.s, nullptr) != SQLITE_OK ||
        sqlite3_prepare(db_.handle(), pastSql.constData(), -1, &past.s, nullptr) != SQLITE_OK)
        return false;
    const unsigned before = sets;
    sqlite3_stmt *s = all.s;
    std::string last;
    bool lastIsText = false, fresh = true;
    int rc = SQLITE_ROW;
    while (sets != 0 && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++textsRead_;
        // Without such an index the storage sorted the whole column.
        if (fresh && sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 0) > 0)
            break;
        fresh = false;
        const bool isText = sqlite3_column_type(s, 0) == SQLITE_TEXT;
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        const int size = sqlite3_column_bytes(s, 0);
        if (isText && lastIsText && static_cast<size_t>(size) == last.size() &&
            std::memcmp(text, last.data(), last.size()) == 0) {
            // The first statement stays under way: its read lasts through the seeks, so that each
            // does not begin a read of its own.
            if (s == past.s)
                sqlite3_reset(s);
            s = past.s;
            sqlite3_bind_text(s, 1, last.data(), static_cast<int>(last.size()), SQLITE_TRANSIENT);
            fresh = true;
            continue;
        }
        sets &= plainOrderSetsUtf8(text, size);
        last.assign(text ? text : "", static_cast<size_t>(size));
        lastIsText = isText;
    }
    if ((rc == SQLITE_ROW && sets != 0) || (rc != SQLITE_ROW && rc != SQLITE_DONE)) {
        sets = before;
        return false;
    }
    return true;
}

} // namespace dbe::detail
