// The extender's table definitions, one per data set: the table-level
// operations through them, what they report, and the navigator bars that
// show it.
#include "navigation/erweiterung/DBVexarion.h"

#include <QLabel>

#include "navigation/daten/DataSetHelpers.h"
#include "navigation/erweiterung/SelectFoundText.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/leiste/DBVNavigator.h"
#include "navigation/leiste/NavHints.h"

namespace nav {

// ------------------------------------------------------------ table list

TTableDefsSettings TDBVexarion::TableDefsSettings() const
{
    // A snapshot of the extender's options. It is passed by value, so later option changes do not
    // reach it.
    TTableDefsSettings settings;
    settings.BMKeepOnlyIndex = BMKeepOnlyIndex;
    settings.UseNonVisFields = UseNonVisFields;
    settings.AllowUserAbort = AllowUserAbort;
    settings.AllowMasterMove = AllowMasterMove;
    settings.ShowSearchClock = ShowSearchClock;
    settings.ExactBOF_EOF = ExactBOF_EOF;
    settings.IndexNamesAs = IndexNamesAs;
    return settings;
}

TTableDefs *TDBVexarion::TableDefsOf(dbe::TDataSet *dataSet)
{
    if (!dataSet)
        return nullptr;
    // Linear search by data set. A miss appends an entry bound to the data set with no source, so
    // a non-null data set never yields null.
    for (auto &defs : tables_)
        if (defs->DataSet() == dataSet)
            return defs.get();
    tables_.push_back(std::make_unique<TTableDefs>(this, nullptr, dataSet));
    return tables_.back().get();
}

std::uint8_t TDBVexarion::TableFilterState(const dbe::TDataSet *dataSet) const
{
    // Unlike TableDefsOf, this never creates an entry: an unknown or null data set reports
    // kFilterNone.
    for (const auto &defs : tables_)
        if (dataSet && defs->DataSet() == dataSet)
            return defs->FilterState();
    return kFilterNone;
}

TTableDefs *TDBVexarion::TableDefsOf(dbe::TDataSource *source)
{
    if (!source)
        return nullptr;
    // An entry is matched by its source first. Failing that, an entry for the source's data set
    // adopts the source. Only when neither exists is a new entry appended with the source and no
    // data set.
    for (auto &defs : tables_)
        if (defs->DataSource() == source)
            return defs.get();
    // Binding the new source reports to the host, which may register further
    // tables and so move the list: the found entry is held by its own pointer.
    if (source->DataSet())
        for (auto &defs : tables_)
            if (defs->DataSet() == source->DataSet()) {
                TTableDefs *found = defs.get();
                found->SetSource(source);
                return found;
            }
    tables_.push_back(std::make_unique<TTableDefs>(this, source, nullptr));
    return tables_.back().get();
}

void TDBVexarion::registerSource(dbe::TDataSource *source)
{
    // Called only for the side effect of making sure the source has an entry.
    TableDefsOf(source);
}

void TDBVexarion::SetTableIndex(dbe::TDataSet *dataSet, const QString &indexName)
{
    if (!dataSet)
        return;
    TableDefsOf(dataSet)->SetIndex(indexName);
    // The handler runs after the index has been set, so it sees the new one.
    if (OnTblIndexChanged)
        OnTblIndexChanged(*this, dataSet);
}

void TDBVexarion::SetTableFilterActive(dbe::TDataSet *table, int on)
{
    // Only a value of exactly 1 activates the filter; 0, 2 or any other value deactivates it.
    if (table)
        TableDefsOf(table)->SetFilterActive(on == 1);
}

void TDBVexarion::GetTableFilterDef(dbe::TDataSet *table, TFilterDefinition &definition, int &count)
{
    // count is zeroed first, so a null table reports an empty definition count.
    count = 0;
    if (table)
        TableDefsOf(table)->ReadFilterDef(definition, count);
}

void TDBVexarion::ApplyTableFilterDef(dbe::TDataSet *table, const TFilterDefinition &definition, int count,
                                      bool activate)
{
    if (table)
        TableDefsOf(table)->InstallFilterDef(definition, count, activate);
}

void TDBVexarion::SaveTableFilter(dbe::TDataSet *dataSet, const QString &fileName)
{
    if (dataSet)
        TableDefsOf(dataSet)->SaveFilterToFile(fileName);
}

void TDBVexarion::LoadTableFilter(dbe::TDataSet *dataSet, const QString &fileName)
{
    if (dataSet)
        TableDefsOf(dataSet)->LoadFilterFromFile(fileName);
}

void TDBVexarion::ClearTableFilter(dbe::TDataSet *dataSet)
{
    if (dataSet)
        TableDefsOf(dataSet)->ClearFilter();
}

void TDBVexarion::GetTableCaption(dbe::TDataSet *dataSet, QString &caption) const
{
    // Cleared first, so a null data set yields an empty caption. GetTblDescription receives the
    // same string as its input and its output.
    caption.clear();
    if (!dataSet)
        return;
    caption = DataSetCaption(dataSet);
    if (GetTblDescription)
        GetTblDescription(caption, caption);
}

void TDBVexarion::GetIndexCaption(dbe::TTable &table, const QString &indexName, const QString &defaultCaption,
                                  QString &caption, bool &show) const
{
    // The defaults are the given caption and shown, and the handler may replace either.
    caption = defaultCaption;
    show = true;
    if (GetIdxDescription)
        GetIdxDescription(table, indexName, caption, show);
}

// ------------------------------------------------------------ navigators

void TDBVexarion::AddNavigator(TDBVNavigator *navigator)
{
    // Null and already-listed navigators are ignored. A new one takes over the extender's current
    // button settings before it redraws.
    if (!navigator || navigators_.contains(navigator))
        return;
    navigators_.append(navigator);
    navigator->SetUseNISBtn(useTextIncSrchBtn_);
    navigator->SetFlat(flatNavBtns_);
    navigator->RefreshButtons();
}

void TDBVexarion::RemoveNavigator(TDBVNavigator *navigator)
{
    // removeAll returns how many entries were removed, so a navigator not in the list is left
    // alone and is not told to forget the extender.
    if (!navigators_.removeAll(navigator))
        return;
    navigator->ForgetExtender();
    navigator->RefreshButtons();
}

void TDBVexarion::refreshNavigators()
{
    // Null entries in the list are skipped here and in every loop below.
    for (auto &nav : navigators_)
        if (nav)
            nav->RefreshButtons();
}

void TDBVexarion::updateNavigatorHints()
{
    for (auto &nav : navigators_)
        if (nav)
            nav->UpdateHints();
}

// ------------------------------------------------------------ notifications

void TDBVexarion::TableActiveChanged(dbe::TDataSource *source)
{
    // Order: navigators first, then the handler, then the status display.
    for (auto &nav : navigators_)
        if (nav)
            nav->UpdateAllButtons(source);
    if (OnActiveChanged)
        OnActiveChanged(*this, source);
    ShowStatus(source);
}

void TDBVexarion::dataSetChangedFanOut(dbe::TDataSource *source)
{
    // Shared by data changes, filter changes and replaced definitions. Possibilities are
    // recomputed before any navigator updates its move, search and record buttons.
    ClearMessage();
    CheckPossibilities();
    for (auto &nav : navigators_)
        if (nav) {
            nav->UpdateMoveAndSearchButtons(source);
            nav->UpdateRecordButtons(source);
        }
    if (OnDataSetChanged)
        OnDataSetChanged(*this, source);
    ShowStatus(source);
}

void TDBVexarion::TableDataSetChanged(dbe::TDataSource *source)
{
    dataSetChangedFanOut(source);
}

// A scroll updates only the move and search buttons, and the distance is not used.
void TDBVexarion::TableDataSetScrolled(dbe::TDataSource *source, int /*distance*/)
{
    ClearMessage();
    CheckPossibilities();
    for (auto &nav : navigators_)
        if (nav)
            nav->UpdateMoveAndSearchButtons(source);
    if (OnDataSetScrolled)
        OnDataSetScrolled(*this, source);
    ShowStatus(source);
}

void TDBVexarion::TableEditingChanged(dbe::TDataSource *source)
{
    CheckPossibilities();
    for (auto &nav : navigators_)
        if (nav)
            nav->UpdateRecordButtons(source);
    // Runs after CheckPossibilities above, so the lookup hint follows the state that was just
    // computed.
    showLookUpHint();
    if (OnEditingChanged)
        OnEditingChanged(*this, source);
    ShowStatus(source);
}

void TDBVexarion::TableFilterChanged(TTableDefs &defs, dbe::TDataSource *source)
{
    // Notifications arriving while the extender is being destroyed are ignored, as in the next two
    // handlers.
    if (destroying_)
        return;
    // The extender's own filter state follows only the current source, or any change that comes
    // without a source.
    if (!source || source == currentSource_)
        filterState_ = defs.FilterState();
    if (OnFilterChanged)
        OnFilterChanged(*this, defs.DataSet());
    dataSetChangedFanOut(source);
}

void TDBVexarion::TableDefsReplaced(TTableDefs &old, dbe::TDataSource *source)
{
    if (destroying_ || !source || !source->DataSet())
        return;
    TTableDefs *entry = TableDefsOf(source->DataSet());
    // TableDefsOf may return old itself, and then there is no state to take over.
    if (entry != &old)
        entry->TakeOverState(old);
    dataSetChangedFanOut(source);
}

void TDBVexarion::TableFilterProgress(TTableDefs &defs, std::uint8_t kind)
{
    // Only progress of kind 4 produces a message; every other kind is ignored.
    if (destroying_ || kind != 4)
        return;
    QString text;
    // With ssTblName set, the message is prefixed with the table caption. For example, caption
    // "Kunden" gives "[Kunden] Aktiviere Filter...".
    if (showStatusOptions_ & ssTblName) {
        QString caption;
        GetTableCaption(defs.DataSet(), caption);
        text = QStringLiteral("[%1] ").arg(caption);
    }
    DisplayMessage(text + QStringLiteral("Aktiviere Filter..."), ui::MsgType::Information);
    // repaint paints the panel at once instead of waiting for the event loop.
    if (MessagePanel)
        MessagePanel->repaint();
}

void TDBVexarion::SelectFoundTextInActiveControl(const QString &text, bool caseSensitive)
{
    // Nothing is selected when MatchSelect is off, when the extender is being destroyed, or when
    // there is no active control.
    if (!MatchSelect || destroying_)
        return;
    if (QWidget *control = activeControl())
        SelectFoundText(control, text, caseSensitive);
}

void TDBVexarion::showLookUpHint()
{
    // While a lookup is possible, the message shows its shortcut; otherwise any message is
    // cleared.
    if (possible_[nbLookUp])
        DisplayMessage(
            QStringLiteral("Nachschlagen mittels %1").arg(shortCutToText(shortCuts_.ShortCut(nbLookUp))),
            ui::MsgType::Information);
    else
        ClearMessage();
}

} // namespace nav
