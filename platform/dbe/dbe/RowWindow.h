#pragma once

#include <vector>

#include <QtGlobal>

#include "dbe/Record.h"

namespace dbe {

class TDataSet;

// The rows a grid reads around the row it asks for, their fields calculated, kept while this
// process changes nothing of the dataset's view.
class RowWindow {
public:
    void clear() { rows_.clear(); }
    // The recNo-th visible row of the open dataset; null when there is none.
    const Record *row(const TDataSet &dataSet, int recNo);

private:
    std::vector<Record> rows_;
    int start_ = 0;
    quint64 version_ = 0;
};

} // namespace dbe
