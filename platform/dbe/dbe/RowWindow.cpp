#include "dbe/RowWindow.h"

#include <algorithm>

#include "dbe/DataSet.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

const Record *RowWindow::row(const TDataSet &dataSet, int recNo)
{
    detail::Cursor &cursor = *dataSet.cursor();
    // Per cell a grid asks only this process's change count; other processes'
    // rows show after the next refresh or move.
    const quint64 version = cursor.localVersion();
    if (version_ != version || recNo < start_ || recNo >= start_ + static_cast<int>(rows_.size())) {
        const int start = std::max(1, recNo - 16);
        cursor.rowsAt(start, 64, rows_);
        start_ = start;
        version_ = version;
        for (Record &r : rows_)
            dataSet.calculateFields(r);
    }
    const int i = recNo - start_;
    if (i < 0 || i >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<size_t>(i)];
}

} // namespace dbe
