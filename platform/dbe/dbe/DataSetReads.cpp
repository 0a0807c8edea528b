/*
 * Runs totals and bulk reads through the dataset's cursor by turning field names into physical
 * slots and passing them to cursor calls. totalSlots caches its result per cursor and name list,
 * and forgetCursor clears that cache whenever the cursor is made anew. scanRows works with
 * DataSetFilter::accepts: a row the filter accepted comes back through keepAccepted and is reused
 * if it is the next stored row. distinctValuesUnopened serves a closed dataset either by a full
 * Open and Close or by a cursor that lives only for the read.
 */
#include "dbe/DataSetReads.h"

#include <algorithm>
#include <utility>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/Session.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

std::vector<int> DataSetReads::totalSlots(const QStringList &fields)
{
    const TableDef &def = ds_.cursor_->def();
    // A walk asks for the same list at every record.
    if (totalsCursor_ == ds_.cursor_.get() && fields == totalNames_)
        return totalSlots_;
    std::vector<int> columns;
    for (const QString &name : fields) {
        const int slot = detail::fieldSlot(def, name);
        switch (def.fields[slot].type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Graphic:
        case FieldType::Blob:
            // engineError raises, so a text or blob field never falls through to the default case;
            // other types, whatever they are, are accepted.
            engineError(ErrorCode::General,
                        QStringLiteral("Feld '%1' ist kein Zahlenfeld und kann nicht summiert werden")
                            .arg(def.fields[slot].name));
        default:
            break;
        }
        columns.push_back(slot);
    }
    // The cache is updated only after every field has passed, so a refused list is never kept.
    totalsCursor_ = ds_.cursor_.get();
    totalNames_ = fields;
    totalSlots_ = columns;
    return columns;
}

TFieldTotals DataSetReads::sumFields(const QStringList &fields, bool inOrder)
{
    ds_.checkActive();
    const std::vector<int> columns = totalSlots(fields);
    TFieldTotals totals;
    ds_.cursor_->totals(columns, inOrder, totals);
    return totals;
}

void DataSetReads::scanRows(const std::function<bool()> &onRow)
{
    ds_.checkActive();
    // A row the record filter accepted had its fields calculated for the filter: it is handed on as
    // the filter saw it, not calculated a second time.
    CalculatedRow accepted;
    // The outer value is saved and restored so a nested scan keeps its own slot; without computed
    // fields the slot is null and keepAccepted stores nothing.
    CalculatedRow *const outer =
        std::exchange(scanAccepted_, ds_.fields_.hasComputed() ? &accepted : nullptr);
    // The stored values must be a prefix of the calculated ones, as calculated and lookup places
    // follow the physical ones: with 3 stored and 5 calculated values, the first 3 are compared.
    const auto sameRow = [](const Record &calculated, const Record &stored) {
        if (calculated.rowId != stored.rowId || calculated.values.size() < stored.values.size())
            return false;
        return std::equal(stored.values.cbegin(), stored.values.cend(), calculated.values.cbegin());
    };
    try {
        ds_.cursor_->scan([&](const Record &stored) {
            Record row;
            if (accepted.set && sameRow(accepted.row, stored)) {
                row = std::move(accepted.row);
            } else {
                row = stored;
                ds_.calculateFields(row);
            }
            // Cleared after every row, so an accepted row can match only the stored row that comes
            // right after it.
            accepted.set = false;
            bool more = true;
            ds_.withRecord(row, [&] { more = onRow(); });
            return more;
        });
    } catch (...) {
        // Restored on a throw as well, so keepAccepted never writes into this frame's local after
        // it is gone.
        scanAccepted_ = outer;
        throw;
    }
    scanAccepted_ = outer;
}

std::vector<std::pair<QVariant, TFieldTotals>> DataSetReads::sumFieldsBy(const QString &keyField,
                                                                         const QStringList &fields)
{
    ds_.checkActive();
    const std::vector<int> columns = totalSlots(fields);
    return ds_.cursor_->totalsBy(detail::fieldSlot(ds_.cursor_->def(), keyField), columns);
}

void DataSetReads::readFieldsIf(const QStringList &fields, bool inOrder,
                                const std::function<bool(const QVariant &)> &accept,
                                const std::function<bool(const std::vector<QVariant> &)> &onRow)
{
    ds_.checkActive();
    std::vector<int> columns;
    // Unlike totalSlots, no type is refused here and nothing is cached.
    for (const QString &name : fields)
        columns.push_back(detail::fieldSlot(ds_.cursor_->def(), name));
    ds_.cursor_->readFieldsIf(columns, inOrder, accept, onRow);
}

void DataSetReads::readTextAndNumbers(const QString &textField, const QStringList &numberFields, bool inOrder,
                                      const std::function<bool(const QString &, const double *)> &onRow)
{
    ds_.checkActive();
    // Number fields go through totalSlots, so text and blob fields are refused and the slot cache
    // is shared with the totals.
    const std::vector<int> numbers = totalSlots(numberFields);
    ds_.cursor_->readTextAndNumbers(detail::fieldSlot(ds_.cursor_->def(), textField), numbers, inOrder,
                                    onRow);
}

QVariantList DataSetReads::distinctValues(const QString &field)
{
    ds_.checkActive();
    return ds_.cursor_->distinctValues(detail::fieldSlot(ds_.cursor_->def(), field));
}

QVariantList DataSetReads::distinctValuesUnopened(const QString &field)
{
    if (ds_.Active())
        return distinctValues(field);
    // When rowsFollowOrder holds, the dataset is opened and closed around the read, closed also
    // when the read raises.
    if (ds_.rowsFollowOrder()) {
        ds_.Open();
        QVariantList values;
        try {
            values = distinctValues(field);
        } catch (...) {
            ds_.Close();
            throw;
        }
        ds_.Close();
        return values;
    }
    // The cursor lives only for the read, with the fields and filters Open gives it but no order.
    struct Unopen {
        DataSetReads &reads;
        ~Unopen()
        {
            reads.ds_.releaseCursor();
            reads.forgetCursor();
        }
    };
    if (!ds_.session_)
        ds_.session_ = &TSession::Default();
    Unopen unopen{*this};
    forgetCursor(); // a new cursor may be at the old one's address
    ds_.cursor_ = ds_.openCursor();
    // Fields and filters are set up here as Open would, so the values come from the rows the
    // dataset would show.
    ds_.fields_.bind(ds_.cursor_->def(), ds_.name_);
    ds_.rebuildFilter();
    return ds_.cursor_->distinctValues(detail::fieldSlot(ds_.cursor_->def(), field));
}

void DataSetReads::keepAccepted(Record &row)
{
    // Outside scanRows, or when the dataset has no computed fields, the row is left untouched.
    if (scanAccepted_) {
        scanAccepted_->row = std::move(row);
        scanAccepted_->set = true;
    }
}

} // namespace dbe
