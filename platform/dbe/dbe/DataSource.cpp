/*
 * Connects datasets, data sources and data links. A source registers with its dataset in
 * SetDataSet and a link with its source in SetDataSource, and each destructor detaches. An event
 * from the dataset enters TDataSource::dataEvent, which fires the form handlers, has linked
 * details read ahead on scrolls and row changes, then tells each link. TDataLink::dataEvent
 * re-derives its active and editing flags on deUpdateState and otherwise calls the virtual
 * notifications only while active.
 */
#include "dbe/DataSource.h"

#include "dbe/detail/SharedReads.h"

#include <algorithm>

#include "dbe/DataSet.h"

namespace dbe {

TDataLink::~TDataLink()
{
    // Called from the base destructor, any virtual call made by updateState reaches the base
    // version, not an override of the destroyed derived class.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource *source)
{
    if (source == dataSource_)
        return;
    if (dataSource_)
        dataSource_->removeLink(this);
    dataSource_ = source;
    if (dataSource_)
        dataSource_->addLink(this);
    // The flags are derived again from the new source's dataset, which fires ActiveChanged when
    // the dataset's activity differs.
    updateState();
}

TDataSet *TDataLink::DataSet() const
{
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    updateState();
}

bool TDataLink::Edit()
{
    if (dataSource_ && !readOnly_)
        dataSource_->Edit();
    return editing_;
}

void TDataLink::updateState()
{
    TDataSet *ds = DataSet();
    // ds is non-null only when dataSource_ is, so the Enabled call is on a valid source.
    const bool active = ds && dataSource_->Enabled() && ds->Active();
    const bool editing = active &&
                         (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) &&
                         !readOnly_;
    // When activity changes, both flags are set but only ActiveChanged fires; EditingChanged is
    // not sent for the same update.
    if (active != active_) {
        active_ = active;
        editing_ = editing;
        ActiveChanged();
        return;
    }
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::dataEvent(TDataEvent event, long long info)
{
    if (event == TDataEvent::deUpdateState) {
        updateState();
        return;
    }
    // Inactive links ignore every event but the state update.
    if (!active_)
        return;
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        // info carries the field pointer cast to an integer; a deRecordChange may bring null.
        RecordChanged(reinterpret_cast<TField *>(info));
        break;
    case TDataEvent::deDataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        DataSetScrolled(static_cast<int>(info));
        break;
    case TDataEvent::deLayoutChange:
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case TDataEvent::deUpdateState:
        break;
    }
}

TDataSource::TDataSource(TDataSet *dataSet)
{
    SetDataSet(dataSet);
}

TDataSource::~TDataSource()
{
    // A copy is iterated because SetDataSource(nullptr) calls removeLink, which erases from
    // links_.
    for (TDataLink *l : std::vector<TDataLink *>(links_))
        l->SetDataSource(nullptr);
    SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->removeDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addDataSource(this);
    // Fires OnStateChange and has every link re-derive its flags for the new dataset.
    dataEvent(TDataEvent::deUpdateState, 0);
}

void TDataSource::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    dataEvent(TDataEvent::deUpdateState, 0);
}

TDataSetState TDataSource::State() const
{
    return dataSet_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit()
{
    // Only a browsing dataset is put into edit state; in insert or edit state nothing happens.
    if (autoEdit_ && dataSet_ && dataSet_->State() == TDataSetState::dsBrowse)
        dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet *dataSet) const
{
    return dataSet_ == dataSet;
}

void TDataSource::addLink(TDataLink *link)
{
    links_.push_back(link);
}

void TDataSource::removeLink(TDataLink *link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

// Linked details read their first rows for the new master record ahead, all in one read
// transaction of their storage, before any of them is told (and runs its events).
void TDataSource::prefetch()
{
    std::vector<detail::SharedReads *> held;
    for (TDataLink *l : links_) {
        try {
            // Each link adds to held the read transactions it entered; all are left only after
            // every link has read ahead.
            l->prefetch(held);
        } catch (...) {
            // Reading ahead is only a head start: the detail reads again when told, and fails there.
        }
    }
    for (detail::SharedReads *db : held)
        db->leaveReads();
}

void TDataSource::dataEvent(TDataEvent event, long long info)
{
    if (event == TDataEvent::deUpdateState) {
        if (OnStateChange)
            OnStateChange(*this);
    } else if (event == TDataEvent::deFieldChange || event == TDataEvent::deRecordChange ||
               event == TDataEvent::deDataSetChange || event == TDataEvent::deDataSetScroll) {
        if (OnDataChange)
            OnDataChange(*this,
                         event == TDataEvent::deFieldChange ? reinterpret_cast<TField *>(info) : nullptr);
    } else if (event == TDataEvent::deUpdateRecord && OnUpdateData) {
        OnUpdateData(*this, nullptr);
    }
    // Reading ahead comes after the form handlers and before any link is told.
    if (event == TDataEvent::deDataSetChange || event == TDataEvent::deDataSetScroll)
        prefetch();
    for (TDataLink *l : std::vector<TDataLink *>(links_))
        if (std::find(links_.begin(), links_.end(), l) != links_.end())
            l->dataEvent(event, info);
}

} // namespace dbe
