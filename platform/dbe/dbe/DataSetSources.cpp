/*
 * Keeps the data sources of a dataset and tells each of them its events. disable and enable nest
 * by count; while any disabling lasts, events other than deUpdateRecord and deCheckBrowseMode are
 * dropped and only remembered, and the last enable sends deUpdateState and deDataSetChange once.
 */
#include "dbe/DataSetSources.h"

#include <algorithm>

namespace dbe {

void DataSetSources::remove(TDataSource *source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void DataSetSources::detachAll()
{
    // Iterating a copy keeps the loop valid when a source removes itself from the list.
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->SetDataSet(nullptr);
}

void DataSetSources::send(TDataEvent event, long long info)
{
    if (disableCount_ > 0 && event != TDataEvent::deUpdateRecord && event != TDataEvent::deCheckBrowseMode) {
        pendingChange_ = true;
        return;
    }
    for (TDataSource *s : std::vector<TDataSource *>(sources_))
        s->dataEvent(event, info);
}

void DataSetSources::enable()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        send(TDataEvent::deUpdateState);
        send(TDataEvent::deDataSetChange);
    }
}

} // namespace dbe
