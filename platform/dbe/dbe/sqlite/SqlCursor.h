/*
 * Declares the cursor over a stored table and the factory that makes it; most overrides pass the
 * call on in one line to the pager, the writer or the bulk reader. The members are declared so
 * that order_ is built before pager_, writer_ and bulk_, which get it by reference in the
 * constructor. Only remove calls two helpers, the writer and then the pager.
 */
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "dbe/detail/Cursor.h"
#include "dbe/sqlite/BulkReads.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/KeyOrder.h"
#include "dbe/sqlite/RowWriter.h"
#include "dbe/sqlite/SqlPager.h"

namespace dbe::detail {

// The cursor over a stored table: the view's definition (order, range, filters) kept here, its SQL
// by KeyOrder, the moves by SqlPager, the writes by RowWriter and the reads over many rows by
// BulkReads.
class SqlCursor final : public Cursor {
public:
    // Ends by setting an empty order, which builds the base view before the first read.
    SqlCursor(Database &db, std::shared_ptr<TableInfo> info, QString lockTable);

    const TableDef &def() const override;
    // A fixed driver name that every cursor of this kind reports.
    QString driverName() const override { return QStringLiteral("PARADOX"); }
    bool readOnly() const override;
    QString readOnlyText() const override;
    // Looks for other connections' commits first; localVersion then combines changeCount * 1000003
    // with filterEpoch_. Example: change count 2 and epoch 5 give 2000011.
    quint64 version() override;
    quint64 localVersion() const override;
    std::unique_ptr<Cursor> clone() const override;

    void setOrder(const QStringList &fields) override;
    void setRange(const KeyRange &range) override;

    bool first(Record &out) override { return pager_.first(out); }
    bool openFirst(Record &out) override { return pager_.openFirst(out); }
    void prefetchFirst(std::vector<SharedReads *> &held) override { pager_.prefetchFirst(held); }
    bool last(Record &out) override { return pager_.last(out); }
    bool next(const Record &from, Record &out) override { return pager_.next(from, out); }
    bool prior(const Record &from, Record &out) override { return pager_.prior(from, out); }
    bool seek(const QVariantList &key, bool nearest, Record &out) override
    {
        return pager_.seek(key, nearest, out);
    }
    bool fetch(qint64 rowId, Record &out) override { return pager_.fetch(rowId, out); }
    bool visible(const Record &record) override;
    int count() override { return bulk_.count(); }
    int position(const Record &record) override { return bulk_.position(record); }
    void rowsAt(int recNo, int n, std::vector<Record> &out) override { bulk_.rowsAt(recNo, n, out); }
    bool locate(const std::vector<int> &fields, const QVariantList &values,
                const std::function<bool(const Record &)> &compare, Record &out) override
    {
        return bulk_.locate(fields, values, compare, out);
    }

    void insert(Record &record) override { writer_.insert(record); }
    void update(const Record &record) override { writer_.update(record); }
    RowClaim claimRow(qint64 rowId) override { return writer_.claimRow(rowId); }
    void updateClaimed(const Record &record, const Record &readAtClaim, const RowClaim &claim) override
    {
        writer_.updateClaimed(record, readAtClaim, claim);
    }
    void remove(qint64 rowId) override
    {
        // The row is deleted first, and only then is the pager told, so the pager drops the row
        // only once the delete has gone through.
        writer_.remove(rowId);
        pager_.removed(rowId);
    }
    void empty() override { writer_.empty(); }
    int removeRange(const KeyRange &range) override { return writer_.removeRange(range); }

    void totals(const std::vector<int> &fields, bool inOrder, TFieldTotals &out) override
    {
        bulk_.totals(fields, inOrder, out);
    }
    void scan(const std::function<bool(const Record &)> &fn) override { bulk_.scan(fn); }
    // Reads the totals and the last row's identity in one read transaction, unless a record filter
    // is set; when that row has gone meanwhile, the current last row is returned.
    bool totalsToLast(const std::vector<int> &fields, TFieldTotals &out, Record &lastRow) override;
    std::vector<std::pair<QVariant, TFieldTotals>> totalsBy(int keyField,
                                                            const std::vector<int> &fields) override
    {
        return bulk_.totalsBy(keyField, fields);
    }
    void readFields(const std::vector<int> &fields, bool inOrder,
                    const std::function<bool(const std::vector<QVariant> &)> &fn) override
    {
        // With no accept function, every row passes to fn.
        bulk_.readFieldsIf(fields, inOrder, nullptr, fn);
    }
    void readFieldsIf(const std::vector<int> &fields, bool inOrder,
                      const std::function<bool(const QVariant &)> &accept,
                      const std::function<bool(const std::vector<QVariant> &)> &fn) override
    {
        bulk_.readFieldsIf(fields, inOrder, accept, fn);
    }
    void readTextAndNumbers(int textField, const std::vector<int> &numberFields, bool inOrder,
                            const std::function<bool(const QString &, const double *)> &fn) override
    {
        bulk_.readTextAndNumbers(textField, numberFields, inOrder, fn);
    }
    QVariantList distinctValues(int field) override { return bulk_.distinctValues(field); }

private:
    // Appends the primary key fields that are not already order fields to the key columns, and
    // asks the database for an index on all of these fields.
    std::shared_ptr<const TableInfo::Order> buildOrder(const QStringList &fields);
    // The view changed: what was read of it goes.
    void rebuildBase();

    Database &db_;
    std::shared_ptr<TableInfo> info_;
    QString lockTable_;
    // Cleared during a rebuild, so that when buildOrder raises, the next setOrder builds the order
    // again instead of taking the early return.
    bool orderBuilt_ = false;
    QStringList orderAskedFor_; // the fields setOrder was last given
    // Declared before the helpers that take it by reference, since members are built in the order
    // they are declared.
    KeyOrder order_;
    SqlPager pager_;
    RowWriter writer_;
    BulkReads bulk_;
};

std::unique_ptr<Cursor> makeSqlCursor(Database &db, std::shared_ptr<TableInfo> info,
                                      const QString &lockTable);

} // namespace dbe::detail
