#pragma once

#include <QStringList>
#include <QtGlobal>

#include "dbe/FieldTotals.h"

namespace dbe {

class TDataSet;
struct TBookmark;

// Where a dataset stands among its visible rows and how it moves: First/Last, MoveBy, RecNo,
// RecordCount, bookmarks, and where it stands again after the rows changed. Moves the dataset's
// current row with the dataset's events; keeps what it knows of the row's number and the count.
class RowNavigation {
public:
    explicit RowNavigation(TDataSet &dataSet) : ds_(dataSet) {}
    RowNavigation(const RowNavigation &) = delete;
    RowNavigation &operator=(const RowNavigation &) = delete;

    void moveToEnd(bool last);
    int moveBy(int distance);
    // RecNo: the 1-based number of the current row among the visible rows.
    int number();
    void setNumber(int recNo);
    int recordCount();
    TFieldTotals sumFieldsToLast(const QStringList &fields);
    // The current row read again, or its nearest neighbour when it is no longer visible; with
    // `noRowsLeft` (the caller knows the view has none) nothing is read.
    void resync(bool noRowsLeft = false);
    // The current row was removed: its next row, else its prior one, else none becomes current.
    void leaveRemoved();

    TBookmark bookmark() const;
    bool bookmarkValid(const TBookmark &bookmark) const;
    void gotoBookmark(const TBookmark &bookmark);
    void syncToRow(qint64 rowId);
    int compareBookmarks(const TBookmark &a, const TBookmark &b) const;

    // The cursor was opened and stands on its first row (or none): no First read it yet.
    void opened();
    // The dataset's row number was set for the cursor's view as it stands.
    void numberSet();
    // Whether the dataset still stands where its last First left it (the first row of the view
    // then, or no row), nothing moved or written since.
    bool standsOnFirstRead() const;

private:
    TDataSet &ds_;
    struct FirstRead {
        quint64 version = 0; // the view's version then; 0 when the last move to an end was no First
        qint64 rowId = 0;    // the row First made current; 0 when there was none
    } firstRead_;
    quint64 recNoVersion_ = 0; // the cursor's version the dataset's row number holds for
    quint64 countVersion_ = 0; // the cursor's version the dataset's row count holds for
};

} // namespace dbe
