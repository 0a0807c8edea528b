/*
 * Keeps a dataset's filter settings and puts them into its open cursor. Each setter stores the new
 * value; on an open dataset, applyChange settles edits, rebuilds the cursor's filters and goes to
 * the first row. If rebuilding raises, an undo closure restores the old setting, the filters are
 * rebuilt from it and the error is passed on. The record filter reaches the cursor as a predicate
 * that calls accepts, which runs OnFilterRecord on a calculated copy of the row in dsFilter state.
 */
#include "dbe/DataSetFilter.h"

#include <utility>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/RecordView.h"
#include "dbe/detail/ValueSet.h"
#include "dbe/filter/FilterError.h"
#include "dbe/filter/FilterText.h"

namespace dbe {

DataSetFilter::DataSetFilter(TDataSet &dataSet) : ds_(dataSet) {}
DataSetFilter::~DataSetFilter() = default;

void DataSetFilter::setText(const QString &text)
{
    // An unchanged text is still compiled again when filters apply and no program exists for it.
    if (text == text_ && (program_ || text.trimmed().isEmpty() || !filtered_))
        return;
    const QString old = text_;
    text_ = text;
    program_.reset();
    if (filtered_)
        applyChange([&] { text_ = old; }); // a text that does not parse leaves the filter as it was
}

void DataSetFilter::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    filtered_ = filtered;
    // The undo leaves filters off whichever way the change went, so a text that fails to compile
    // is never left switched on.
    applyChange([&] { filtered_ = false; });
}

void DataSetFilter::setValueSet(std::shared_ptr<const detail::ValueSet> set)
{
    // An equal set, by pointer or by sameAs, causes no rebuild and no move to the first row.
    if (set == valueSet_ || (set && valueSet_ && set->sameAs(*valueSet_)))
        return;
    auto old = std::exchange(valueSet_, std::move(set));
    if (filtered_)
        applyChange([&] { valueSet_ = old; });
}

void DataSetFilter::applyChange(const std::function<void()> &undo)
{
    if (!ds_.Active())
        return;
    // Edits are settled first, since the visible rows are about to change.
    ds_.CheckBrowseMode();
    try {
        rebuild();
    } catch (...) {
        undo();
        // The catch in rebuild cleared the cursor's filters; rebuilding from the restored settings
        // gives them back before the error goes on.
        rebuild();
        throw;
    }
    ds_.First();
}

void DataSetFilter::rebuild()
{
    detail::Cursor *cursor = ds_.cursor();
    if (!cursor)
        return;
    program_.reset();
    if (filtered_ && !text_.trimmed().isEmpty()) {
        try {
            auto program = std::make_shared<filter::FilterText>(filter::FilterText::parse(text_));
            detail::RecordView fields(cursor->def());
            program->bind(fields);
            program_ = program;
        } catch (const filter::FilterError &e) {
            cursor->setFilterText(nullptr);
            cursor->setPredicate(nullptr);
            engineError(ErrorCode::InvalidFilter, e.message());
        }
    }
    cursor->setFilterText(program_);
    cursor->setValueSet(filtered_ ? valueSet_ : nullptr);
    if (filtered_ && ds_.OnFilterRecord)
        cursor->setPredicate([this](const Record &r) { return accepts(r); });
    else
        cursor->setPredicate(nullptr);
    // The cached count and record number no longer hold for the new row set.
    ds_.count_ = -1;
    ds_.recNo_ = 0;
}

bool DataSetFilter::accepts(const Record &record) const
{
    if (!filtered_ || !ds_.OnFilterRecord)
        return true;
    bool accept = true;
    // A copy gets the calculated fields, so the cursor's record stays as stored.
    Record full = record;
    ds_.calculateFields(full);
    const TDataSetState saved = ds_.state_;
    ds_.state_ = TDataSetState::dsFilter;
    try {
        ds_.withRecord(full, [&] { ds_.OnFilterRecord(ds_, accept); });
    } catch (...) {
        ds_.state_ = saved;
        throw;
    }
    ds_.state_ = saved;
    if (accept)
        ds_.reads_.keepAccepted(full);
    return accept;
}

} // namespace dbe
