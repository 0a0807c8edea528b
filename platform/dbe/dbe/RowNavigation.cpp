/*
 * Moves a dataset's current row through its cursor and keeps the cached row number and count valid
 * by version stamps. Each move runs in the same order: the browse-mode check, BeforeScroll, the
 * cursor read under a BusyGuard, setting current/bof/eof/recNo, positionChanged, then AfterScroll.
 * recNoVersion_ and countVersion_ hold the cursor version their values were taken at, and a
 * mismatch means the value must be asked of the cursor again. firstRead_ remembers the version and
 * row of the last First, so standsOnFirstRead can tell that nothing moved or changed since.
 */
#include "dbe/RowNavigation.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

void RowNavigation::opened()
{
    // FirstRead() has version 0, so standsOnFirstRead answers false until a First is run.
    firstRead_ = FirstRead();
}

void RowNavigation::numberSet()
{
    recNoVersion_ = ds_.cursor_->localVersion();
}

// Example: First on a view at version 7 reading row 42 stores {7, 42}; after a MoveBy from that
// row bof_ is false, so the answer turns false.
bool RowNavigation::standsOnFirstRead() const
{
    // Any move since leaves another row, position or view version behind (or Bof cleared).
    return firstRead_.version != 0 && firstRead_.version == ds_.cursor_->localVersion() &&
           ds_.state_ == TDataSetState::dsBrowse && ds_.bof_ && recNoVersion_ == firstRead_.version &&
           (ds_.hasCurrent_ ? ds_.recNo_ == 1 && ds_.current_.rowId == firstRead_.rowId
                            : ds_.eof_ && ds_.recNo_ == 0 && firstRead_.rowId == 0);
}

void RowNavigation::moveToEnd(bool last)
{
    ds_.checkBrowseModeForMove();
    ds_.runEvent(ds_.BeforeScroll);
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        Record r;
        ds_.hasCurrent_ = last ? ds_.cursor_->last(r) : ds_.cursor_->first(r);
        if (ds_.hasCurrent_) {
            ds_.current_ = r;
            ds_.calculateFields(ds_.current_);
        }
        // The class library sets Bof after First and Eof after Last.
        ds_.bof_ = !last || !ds_.hasCurrent_;
        ds_.eof_ = last || !ds_.hasCurrent_;
        // Only First knows its number (1); after Last the number stays unknown (0) until number()
        // asks the cursor.
        ds_.recNo_ = ds_.hasCurrent_ && !last ? 1 : 0;
        recNoVersion_ = ds_.cursor_->localVersion();
        // Last clears firstRead_; First stores the version and its row, with row id 0 for an empty
        // view.
        firstRead_ = last ? FirstRead() : FirstRead{recNoVersion_, ds_.hasCurrent_ ? r.rowId : 0};
    }
    ds_.positionChanged(0);
    ds_.runEvent(ds_.AfterScroll);
}

int RowNavigation::moveBy(int distance)
{
    ds_.checkBrowseModeForMove();
    ds_.runEvent(ds_.BeforeScroll);
    int moved = 0;
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        const quint64 version = ds_.cursor_->localVersion();
        // The number can be advanced by the steps taken only if it was known for this very
        // version; otherwise it drops to 0 and is worked out again on demand.
        const bool recKnown = ds_.recNo_ > 0 && recNoVersion_ == version;
        // Without a current row nothing moves and both ends are set.
        if (!ds_.hasCurrent_) {
            ds_.bof_ = ds_.eof_ = true;
        } else {
            ds_.bof_ = ds_.eof_ = false;
            Record r;
            // Steps one row at a time. Example: MoveBy(3) on row 5 with two rows left gives moved
            // 2, Eof set and recNo 7.
            while (moved != distance) {
                const bool ok =
                    distance > 0 ? ds_.cursor_->next(ds_.current_, r) : ds_.cursor_->prior(ds_.current_, r);
                if (!ok) {
                    if (distance > 0)
                        ds_.eof_ = true;
                    else
                        ds_.bof_ = true;
                    break;
                }
                ds_.current_ = std::move(r);
                moved += distance > 0 ? 1 : -1;
            }
            // Calculated fields are worked out once for the row reached, not for each row passed.
            if (moved != 0)
                ds_.calculateFields(ds_.current_);
        }
        if (recKnown) {
            ds_.recNo_ += moved;
            recNoVersion_ = version;
        } else {
            ds_.recNo_ = 0;
        }
    }
    if (moved != 0)
        ds_.positionChanged(moved);
    ds_.runEvent(ds_.AfterScroll);
    return moved;
}

int RowNavigation::number()
{
    ds_.checkActive();
    // In insert state the answer is -1; with no current row it is 0.
    if (!ds_.hasCurrent_ || ds_.state_ == TDataSetState::dsInsert)
        return ds_.state_ == TDataSetState::dsInsert ? -1 : 0;
    const quint64 version = ds_.cursor_->version();
    // The cached number answers only while it is stamped with the cursor's current version;
    // otherwise the cursor's position() works it out.
    if (ds_.recNo_ > 0 && recNoVersion_ == version)
        return ds_.recNo_;
    ds_.recNo_ = ds_.cursor_->position(ds_.current_);
    recNoVersion_ = version;
    return ds_.recNo_;
}

void RowNavigation::setNumber(int recNo)
{
    ds_.checkActive();
    const int current = number();
    if (recNo < 1 || recNo == current)
        return;
    // Jumps of at most 64 rows step with moveBy, which keeps the number exact; farther ones read
    // the row at that number directly. Example: from 10 to 70 steps 60 rows, from 10 to 80 reads
    // row 80.
    if (current > 0 && std::abs(recNo - current) <= 64) {
        moveBy(recNo - current);
        return;
    }
    ds_.CheckBrowseMode();
    ds_.runEvent(ds_.BeforeScroll);
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        std::vector<Record> rows;
        ds_.cursor_->rowsAt(recNo, 1, rows);
        // When rowsAt yields no row the current row stays as it was, while the scroll events still
        // run.
        if (!rows.empty()) {
            ds_.current_ = rows.front();
            ds_.calculateFields(ds_.current_);
            ds_.hasCurrent_ = true;
            ds_.bof_ = ds_.eof_ = false;
            ds_.recNo_ = recNo;
            recNoVersion_ = ds_.cursor_->localVersion();
        }
    }
    ds_.positionChanged(0);
    ds_.runEvent(ds_.AfterScroll);
}

int RowNavigation::recordCount()
{
    ds_.checkActive();
    const quint64 version = ds_.cursor_->version();
    // A count_ below 0 means unknown; resync and leaveRemoved set it so.
    if (ds_.count_ >= 0 && countVersion_ == version)
        return ds_.count_;
    ds_.count_ = ds_.cursor_->count();
    countVersion_ = version;
    return ds_.count_;
}

TFieldTotals RowNavigation::sumFieldsToLast(const QStringList &fields)
{
    ds_.checkActive();
    const std::vector<int> columns = ds_.reads_.totalSlots(fields);
    ds_.checkBrowseModeForMove();
    // A handler before the move may change rows: then the sums and the move one after the other.
    if (ds_.BeforeScroll) {
        TFieldTotals totals = ds_.SumFields(fields);
        // Last is only called when there were rows to total.
        if (totals.count > 0)
            ds_.Last();
        return totals;
    }
    TFieldTotals totals;
    Record r;
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        // One cursor pass sums the columns and reads the last row; false means no row, and the
        // dataset then neither moves nor runs AfterScroll.
        if (!ds_.cursor_->totalsToLast(columns, totals, r))
            return totals;
        ds_.current_ = std::move(r);
        ds_.calculateFields(ds_.current_);
        ds_.hasCurrent_ = true;
        ds_.bof_ = false;
        ds_.eof_ = true;
        // As after Last, the number is left unknown.
        ds_.recNo_ = 0;
        recNoVersion_ = ds_.cursor_->localVersion();
    }
    ds_.positionChanged(0);
    ds_.runEvent(ds_.AfterScroll);
    return totals;
}

void RowNavigation::resync(bool noRowsLeft)
{
    Record r;
    // Tries in order: the same row read again if still visible, its next row, its prior row, then
    // the first row of the view.
    if (noRowsLeft) {
        ds_.hasCurrent_ = false;
        ds_.current_ = Record();
        ds_.bof_ = ds_.eof_ = true;
    } else if (ds_.hasCurrent_ && ds_.cursor_->fetch(ds_.current_.rowId, r) && ds_.cursor_->visible(r)) {
        ds_.current_ = r;
    } else if (ds_.hasCurrent_ && ds_.cursor_->next(ds_.current_, r)) {
        ds_.current_ = r;
    } else if (ds_.hasCurrent_ && ds_.cursor_->prior(ds_.current_, r)) {
        ds_.current_ = r;
    } else {
        ds_.hasCurrent_ = ds_.cursor_->first(r);
        ds_.current_ = ds_.hasCurrent_ ? r : Record();
        ds_.bof_ = true;
        ds_.eof_ = !ds_.hasCurrent_;
    }
    if (ds_.hasCurrent_)
        ds_.calculateFields(ds_.current_);
    // Number, count and the grid's row window are all dropped because the rows changed.
    ds_.recNo_ = 0;
    ds_.count_ = -1;
    ds_.window_.clear();
}

void RowNavigation::leaveRemoved()
{
    const Record gone = ds_.current_;
    Record r;
    if (ds_.cursor_->next(gone, r)) {
        ds_.current_ = r;
        ds_.bof_ = ds_.eof_ = false;
    } else if (ds_.cursor_->prior(gone, r)) {
        ds_.current_ = r;
        ds_.bof_ = false;
        ds_.eof_ = true;
    } else {
        ds_.hasCurrent_ = false;
        ds_.current_ = Record();
        ds_.bof_ = ds_.eof_ = true;
    }
    if (ds_.hasCurrent_)
        ds_.calculateFields(ds_.current_);
    ds_.recNo_ = 0;
    ds_.count_ = -1;
    ds_.window_.clear();
}

TBookmark RowNavigation::bookmark() const
{
    // A row being inserted has no stored identity, so it gives no bookmark.
    if (!ds_.Active() || !ds_.hasCurrent_ || ds_.state_ == TDataSetState::dsInsert)
        return TBookmark();
    return TBookmark{ds_.current_.rowId};
}

bool RowNavigation::bookmarkValid(const TBookmark &bookmark) const
{
    if (!ds_.Active() || bookmark.IsNull())
        return false;
    Record r;
    // A fetch alone can find a row the view leaves out; visible rejects it.
    return ds_.cursor_->fetch(bookmark.rowId, r) && ds_.cursor_->visible(r);
}

void RowNavigation::gotoBookmark(const TBookmark &bookmark)
{
    ds_.checkBrowseModeForMove();
    ds_.runEvent(ds_.BeforeScroll);
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        Record r;
        if (bookmark.IsNull() || !ds_.cursor_->fetch(bookmark.rowId, r) || !ds_.cursor_->visible(r))
            engineError(ErrorCode::RecordNotFound, Msg::RecordNotFound);
        ds_.setCurrentRecord(r);
    }
    ds_.positionChanged(0);
    ds_.runEvent(ds_.AfterScroll);
}

// Like gotoBookmark, but without the scroll events.
void RowNavigation::syncToRow(qint64 rowId)
{
    ds_.checkBrowseModeForMove();
    {
        TDataSet::BusyGuard g(ds_.busy_, ds_.name_);
        Record r;
        if (!ds_.cursor_->fetch(rowId, r) || !ds_.cursor_->visible(r))
            engineError(ErrorCode::RecordNotFound, Msg::RecordNotFound);
        ds_.setCurrentRecord(r);
    }
    ds_.positionChanged(0);
}

// Orders by the cursor's key values, with ties and unreadable rows ordered by row id; a null
// bookmark sorts before any other. Example: equal keys with ids 3 and 8 give -1.
int RowNavigation::compareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    if (a.rowId == b.rowId)
        return 0;
    if (a.IsNull())
        return -1;
    if (b.IsNull())
        return 1;
    Record ra, rb;
    if (!ds_.cursor_->fetch(a.rowId, ra) || !ds_.cursor_->fetch(b.rowId, rb))
        return a.rowId < b.rowId ? -1 : 1;
    const QVariantList ka = ds_.cursor_->keyOf(ra), kb = ds_.cursor_->keyOf(rb);
    for (int i = 0; i < ka.size(); ++i) {
        const int c = detail::compareValues(ka[i], kb[i]);
        if (c != 0)
            return c;
    }
    return a.rowId < b.rowId ? -1 : 1;
}

} // namespace dbe
