#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "dbe/DataSource.h"
#include "dbe/Table.h"

namespace dbe {

namespace detail {
class Cursor;
}

// Follows the master's current record. Before the master moves, refreshes,
// changes its view or closes, the detail posts (or cancels) its pending
// record while the master still stands on the record it belongs to; a failed
// post stops the master.
class MasterLink : public TDataLink {
public:
    explicit MasterLink(TTable *detail) : detail_(detail) {}
    TTable *detail() const { return detail_; }

protected:
    void CheckBrowseMode() override
    {
        // A detail rule touching the master while the detail posts needs no second post.
        if (detail_->Active() && detail_->busy_ == 0)
            detail_->CheckBrowseMode();
    }
    void ActiveChanged() override
    {
        if (Active())
            detail_->masterChanged(false);
    }
    void DataSetChanged() override { detail_->masterChanged(false); }
    void prefetch(std::vector<detail::SharedReads *> &held) override
    {
        if (Active())
            detail_->prefetchForMaster(held);
    }
    void DataSetScrolled(int) override { detail_->masterChanged(false); }
    void RecordChanged(TField *field) override
    {
        if (field)
            detail_->masterChanged(false);
    }

private:
    TTable *detail_;
};

// The master's values a detail table follows: the master's fields its MasterFields name (found
// once while the master's fields stay the same), and those values in the detail's key types (the
// key fields that give them found once per open cursor and order).
class MasterValues {
public:
    // The values of the master's fields named, as they stand.
    void read(const TDataSet &master, const QStringList &names, QVariantList &values);
    // Whether the master's fields (as found last) still hold these values, of the same types.
    bool stillAt(const TDataSet &master, const QVariantList &values) const;
    // The values in the types of the detail's key fields idx; false when the index has fewer fields.
    bool typed(const TDataSet &detail, const detail::Cursor &cursor, const QStringList &idx,
               QVariantList &values);
    void forgetFields() { found_ = {}; }
    void forgetTyping() { typing_ = {}; }

private:
    struct Found {
        const TDataSet *master = nullptr;
        quint64 epoch = 0;
        std::vector<TField *> fields;
    } found_;
    // names: the index fields they were found for; null: not declared.
    struct Typing {
        QStringList names;
        std::vector<TField *> fields;
    } typing_;
};

// A value in the storage form of the named physical field.
QVariant normalizeFor(const TDataSet &ds, const detail::Cursor &c, const QString &name,
                      const QVariant &value);

} // namespace dbe
