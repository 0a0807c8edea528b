#pragma once

#include <vector>

#include "dbe/DataSource.h"

namespace dbe {

// The data sources a dataset tells of its changes. While controls are disabled, the data events
// they show are held back and told as one change when the last disabling ends.
class DataSetSources {
public:
    const std::vector<TDataSource *> &sources() const { return sources_; }
    void add(TDataSource *source) { sources_.push_back(source); }
    void remove(TDataSource *source);
    // Every source lets go of the dataset (it goes away).
    void detachAll();
    void send(TDataEvent event, long long info = 0);
    void disable() { ++disableCount_; }
    void enable();
    bool disabled() const { return disableCount_ > 0; }

private:
    std::vector<TDataSource *> sources_;
    int disableCount_ = 0;
    bool pendingChange_ = false;
};

} // namespace dbe
