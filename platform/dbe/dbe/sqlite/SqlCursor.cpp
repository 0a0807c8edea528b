#include "dbe/sqlite/SqlCursor.h"

#include <algorithm>
#include <utility>

#include "dbe/Errors.h"

namespace dbe::detail {

SqlCursor::SqlCursor(Database &db, std::shared_ptr<TableInfo> info, QString lockTable)
    : db_(db), info_(std::move(info)), lockTable_(std::move(lockTable)), order_(db_, *info_, *this),
      pager_(db_, *info_, *this, order_), writer_(db_, *info_, lockTable_, *this, order_),
      bulk_(db_, *info_, *this, order_)
{
    setOrder(QStringList());
}

const TableDef &SqlCursor::def() const
{
    return info_->def;
}

bool SqlCursor::readOnly() const
{
    return db_.readOnly();
}

QString SqlCursor::readOnlyText() const
{
    return db_.readOnlyText(info_->def.name);
}

quint64 SqlCursor::version()
{
    db_.checkExternalChanges();
    return localVersion();
}

quint64 SqlCursor::localVersion() const
{
    return db_.changeCount() * 1000003ULL + filterEpoch_;
}

std::unique_ptr<Cursor> SqlCursor::clone() const
{
    auto c = std::make_unique<SqlCursor>(db_, info_, lockTable_);
    c->setOrder(orderFields_);
    c->setRange(range_);
    c->predicate_ = predicate_;
    c->filterText_ = filterText_;
    c->valueSet_ = valueSet_;
    c->valueSlot_ = valueSlot_;
    c->trees_ = trees_;
    return c;
}

void SqlCursor::setOrder(const QStringList &fields)
{
    // A master move sets the same order again: nothing to rebuild.
    if (orderBuilt_ && fields == orderAskedFor_)
        return;
    if (orderBuilt_ && fields.size() == orderFields_.size()) {
        bool same = true;
        for (int i = 0; i < fields.size() && same; ++i)
            same = fields[i].compare(orderFields_[i], Qt::CaseInsensitive) == 0;
        if (same) {
            orderAskedFor_ = fields;
            return;
        }
    }
    orderBuilt_ = false; // until it is built
    const QString key = fields.join(QLatin1Char(';')).toLower();
    auto built = info_->orders.value(key);
    if (!built)
        built = buildOrder(fields);
    orderFields_ = built->fields;
    keyColumns_ = built->keyColumns;
    info_->orders.insert(key, built);
    orderBuilt_ = true;
    orderAskedFor_ = fields;
    rebuildBase();
}

std::shared_ptr<const TableInfo::Order> SqlCursor::buildOrder(const QStringList &fields)
{
    orderFields_.clear();
    keyColumns_.clear();
    for (const QString &f : fields) {
        const int i = info_->fieldIndex(f);
        if (i < 0)
            engineError(ErrorCode::FieldNotFound, QStringLiteral("Feld '%1' nicht gefunden").arg(f));
        orderFields_ << info_->def.fields[i].name;
        keyColumns_.push_back(i);
    }
    QStringList indexCols = orderFields_;
    for (const QString &p : info_->def.primaryKey) {
        const int i = info_->fieldIndex(p);
        if (i >= 0 && std::find(keyColumns_.begin(), keyColumns_.end(), i) == keyColumns_.end()) {
            keyColumns_.push_back(i);
            indexCols << info_->def.fields[i].name;
        }
    }
    if (!indexCols.isEmpty())
        db_.ensureIndex(*info_, indexCols);
    auto order = std::make_shared<TableInfo::Order>();
    order->fields = orderFields_;
    order->keyColumns = keyColumns_;
    return order;
}

void SqlCursor::setRange(const KeyRange &range)
{
    if (range.active == range_.active && range.low == range_.low && range.high == range_.high &&
        range.lowExclusive == range_.lowExclusive && range.highExclusive == range_.highExclusive)
        return; // the view stays as it is
    // A master move: the same condition with other values, so only the values bound change.
    if (order_.rebindPoint(range)) {
        range_ = range;
        rebuildBase();
        order_.keepSynced();
        return;
    }
    range_ = range;
    rebuildBase();
}

void SqlCursor::rebuildBase()
{
    filtersChanged();
    pager_.clear();
}

bool SqlCursor::visible(const Record &record)
{
    if (range_.active) {
        const QVariantList key = keyOf(record);
        const auto inBound = [&key](const QVariantList &bound, bool exclusive, bool low) {
            const int n = std::min<int>(bound.size(), key.size());
            int c = 0;
            for (int i = 0; i < n && c == 0; ++i)
                c = compareValues(key[i], bound[i]);
            if (low)
                return exclusive ? c > 0 : c >= 0;
            return exclusive ? c < 0 : c <= 0;
        };
        if (!inBound(range_.low, range_.lowExclusive, true) ||
            !inBound(range_.high, range_.highExclusive, false))
            return false;
    }
    return accepts(record);
}

// The totals as totals() reads them, with the identity of the last row, then that row in full.
bool SqlCursor::totalsToLast(const std::vector<int> &fields, TFieldTotals &out, Record &lastRow)
{
    // Both reads in one read transaction, unless a record filter (a caller's code) runs.
    const HeldReads reads(predicate_ ? nullptr : &db_);
    qint64 lastRowId = 0;
    bulk_.totals(fields, true, out, &lastRowId);
    if (out.count == 0)
        return false;
    if (!pager_.fetch(lastRowId, lastRow))
        return pager_.last(lastRow); // gone meanwhile (another workstation): the last row there is now
    // The cursor stands on the last row: nothing after it, the rows before it read when asked.
    pager_.standOnLast(lastRow);
    return true;
}

std::unique_ptr<Cursor> makeSqlCursor(Database &db, std::shared_ptr<TableInfo> info, const QString &lockTable)
{
    return std::make_unique<SqlCursor>(db, std::move(info), lockTable);
}

} // namespace dbe::detail
