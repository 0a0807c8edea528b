/*
 * Keeps one data set's companion state and routes events through it. A private data link (Link)
 * forwards the data source's events to the host and rebinds the data set when its active state
 * changes. Every rebind passes through bindDataSet: it re-reads index captions and table lookups,
 * clears the last search and rebinds the filter when the data set or its cursor changed. The value
 * search picks an exact key seek, an indexed nearest seek or a record scan, and afterSearch
 * reports the result to the host. Bookmarks and filter are held through shared pointers so that
 * ShareWith and TakeOverState can pass them between entries; shared_ marks an entry that must not
 * unbind a filter it does not own.
 */
#include "navigation/erweiterung/TableDefs.h"

#include "dbe/EngineCursor.h"
#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "navigation/daten/DataSetHelpers.h"
#include "navigation/daten/EngineRecordValues.h"
#include "navigation/gemeinsam/NavExceptions.h"
#include "navigation/gemeinsam/UserFeedback.h"
#include "navigation/suche/RecordSearch.h"
#include "navigation/suche/SearchClock.h"

namespace nav {

namespace {

// A search text holding this pair is no plain key: exactSeek is skipped for it, and indexedSeek
// accepts it only at the end, seeking the part before it.
const QString kWildcard = QStringLiteral("..");

// Tables on ASCIIDRV skip both indexed seeks and the cloned-cursor search and are always scanned.
bool isTextDriver(const dbe::TDataSet &dataSet)
{
    return EngineCursorText(dataSet, CursorText::DriverName) == QLatin1String("ASCIIDRV");
}

// 0 means no open engine cursor: not a table, inactive, or without handle. bindDataSet compares
// this number with the stored one to notice a reopened table.
quint32 handleOf(const dbe::TDataSet *dataSet)
{
    const auto *table = dynamic_cast<const dbe::TTable *>(dataSet);
    return table && table->Active() && table->Handle() ? table->Handle()->HandleId() : 0;
}

// Used by SearchValue: when the character just before ".." is one of these, the indexed seek is
// not used and the search scans instead.
bool isUmlaut(QChar c)
{
    return QStringView(u"ÄÖÜäöüß").contains(c);
}

// Field types the indexed seek handles without "..": the numbers an index
// orders as the text would.
bool isSeekableNumber(dbe::TFieldType type)
{
    switch (type) {
    case dbe::TFieldType::ftSmallint:
    case dbe::TFieldType::ftInteger:
    case dbe::TFieldType::ftWord:
    case dbe::TFieldType::ftFloat:
    case dbe::TFieldType::ftCurrency:
    case dbe::TFieldType::ftAutoInc:
        return true;
    default:
        return false;
    }
}

// Whether the indexed seek finds what the pattern would: the index orders
// text by code point and case-sensitively, so a seek that ignores case can
// only be trusted when the text holds no letter.
bool seekFitsCase(const QString &seekText, bool ignoreCase)
{
    if (!ignoreCase)
        return true;
    for (QChar c : seekText)
        if (c.isLetter())
            return false;
    return true;
}

// The text a search compares: a memo's first 64000 bytes, else the field's text.
QString searchText(const dbe::TField &field)
{
    if (field.DataType() == dbe::TFieldType::ftMemo)
        return BlobSearchText(field.AsString());
    return field.AsString();
}

} // namespace

// Forwards data-link events to the host. All of them are dropped while creating_ or ignoreEvents_
// is set, so neither the constructor's first bind nor an index switch in SetIndex reaches the host
// through here.
class TTableDefs::Link : public dbe::TDataLink {
public:
    explicit Link(TTableDefs &owner) : owner_(owner) {}

protected:
    void ActiveChanged() override
    {
        if (ignored())
            return;
        // notifyActive_ is false only while SetSource switches to a source of the same data set;
        // the data set is still rebound then, and only TableActiveChanged is skipped.
        const bool notify = owner_.notifyActive_;
        // Also when the source or its data set goes away: nothing dangles.
        owner_.bindDataSet(DataSet());
        if (owner_.host_ && notify)
            owner_.host_->TableActiveChanged(DataSource());
    }
    void DataSetChanged() override
    {
        if (!ignored() && owner_.host_)
            owner_.host_->TableDataSetChanged(DataSource());
    }
    void DataSetScrolled(int distance) override
    {
        if (!ignored() && owner_.host_)
            owner_.host_->TableDataSetScrolled(DataSource(), distance);
    }
    void EditingChanged() override
    {
        if (!ignored() && owner_.host_)
            owner_.host_->TableEditingChanged(DataSource());
    }

private:
    bool ignored() const { return owner_.creating_ || owner_.ignoreEvents_; }
    TTableDefs &owner_;
};

// Settings are read before anything is bound so the bookmark manager gets its options. With a
// source, the data set comes from it and the dataSet argument is not used. creating_ stays true
// until the end, so the link ignores events and reportFilter stays silent during the first bind.
TTableDefs::TTableDefs(TableDefsHost *host, dbe::TDataSource *source, dbe::TDataSet *dataSet)
    : host_(host), link_(std::make_unique<Link>(*this))
{
    const TTableDefsSettings given = settings();
    bookmarks_ = std::make_shared<TBMManager>(nullptr, given.AllowUserAbort, given.AllowMasterMove,
                                              given.UseNonVisFields, given.BMKeepOnlyIndex);
    filter_ = std::make_shared<TDBVFilter>();
    bindFilterEvents();
    if (source) {
        link_->SetDataSource(source);
        bindDataSet(source->DataSet());
    } else {
        bindDataSet(dataSet);
    }
    creating_ = false;
}

// host_ is cleared first so freeing the views and unlinking the source reach no host callback. The
// filter is unbound only when this entry owns it; a sharing entry leaves the owner's binding
// alone.
TTableDefs::~TTableDefs()
{
    host_ = nullptr;
    FreeView(tableView_);
    FreeView(singleRecView_);
    link_->SetDataSource(nullptr);
    if (!shared_) {
        filter_->OnStatus = nullptr;
        filter_->BindFilterDataSet(static_cast<dbe::TDataSet *>(nullptr));
    }
}

TTableDefsSettings TTableDefs::settings() const
{
    return host_ ? host_->TableDefsSettings() : TTableDefsSettings();
}

dbe::TDataSource *TTableDefs::DataSource() const
{
    return link_->DataSource();
}

void TTableDefs::bindFilterEvents()
{
    // The callback points at this entry. It is cleared or rebound wherever the filter changes
    // hands: ShareWith, TakeOverState and the destructor.
    filter_->OnStatus = [this](TDBVFilter &, std::uint8_t kind) {
        if (host_)
            host_->TableFilterProgress(*this, kind);
    };
}

void TTableDefs::SetSource(dbe::TDataSource *source)
{
    const bool saved = notifyActive_;
    // Lowered only when the new source shows the data set already bound; it is restored even when
    // SetDataSource throws.
    notifyActive_ = !(source && source->DataSet() && source->DataSet() == dataSet_);
    try {
        link_->SetDataSource(source);
    } catch (...) {
        notifyActive_ = saved;
        throw;
    }
    notifyActive_ = saved;
    // Covers a source change that produced no ActiveChanged. When the link already rebound,
    // dataSet_ matches and nothing repeats.
    if (source && source->DataSet() != dataSet_)
        bindDataSet(source->DataSet());
}

// Only the first call counts, and sharing with itself does nothing. The own filter is unbound
// before it is dropped; filter events are not rebound, so they keep going to other.
void TTableDefs::ShareWith(TTableDefs &other)
{
    if (shared_ || &other == this)
        return;
    filter_->OnStatus = nullptr;
    filter_->BindFilterDataSet(static_cast<dbe::TDataSet *>(nullptr));
    bookmarks_ = other.bookmarks_;
    filter_ = other.filter_;
    shared_ = true;
}

void TTableDefs::TakeOverState(TTableDefs &old)
{
    if (&old == this)
        return;
    // Only an owned filter is unbound; a shared one still belongs to another entry.
    if (!shared_) {
        filter_->OnStatus = nullptr;
        filter_->BindFilterDataSet(static_cast<dbe::TDataSet *>(nullptr));
    }
    bookmarks_ = old.bookmarks_;
    filter_ = old.filter_;
    shared_ = old.shared_;
    // An owned filter now reports its status here; a shared one keeps reporting to its owner.
    if (!shared_)
        bindFilterEvents();
    old.shared_ = true; // the state lives on here
    searchField_ = old.searchField_;
    pattern_ = old.pattern_;
    searchDown_ = old.searchDown_;
}

void TTableDefs::bindDataSet(dbe::TDataSet *dataSet)
{
    const bool same = dataSet == dataSet_;
    // A closed or reopened table has lost the filter installed on its old
    // cursor; an index change keeps the cursor and so the filter.
    const quint32 handle = handleOf(dataSet);
    // Example: the same table closed and reopened gets a new HandleId, or 0 when it is now
    // inactive, so reopened is true and the filter is bound anew.
    const bool reopened = same && handle != cursorHandle_;
    dataSet_ = dataSet;
    cursorHandle_ = handle;
    // The bookmark manager moves only to a different data set; a reopened one keeps it.
    if (!same)
        bookmarks_->SetDataSet(dataSet);
    ReadDefinitions();
    ClearSearch();
    // Unbinding first makes the filter drop its old cursor even when the same data set is bound
    // again. A shared filter is left to its owner.
    if ((!same || reopened) && !shared_) {
        filter_->BindFilterDataSet(static_cast<dbe::TDataSet *>(nullptr));
        filter_->BindFilterDataSet(dataSet);
    }
    reportFilter();
    // A single-record view on the data set itself rebuilds its controls for the new fields.
    if (auto *view = dynamic_cast<TTableDefsView *>(SingleRecView()))
        view->DataSetRebound();
}

void TTableDefs::reportFilter()
{
    if (host_ && !creating_)
        host_->TableFilterChanged(*this, DataSource());
}

bool TTableDefs::ExactAtBegin() const
{
    // No data set, an inactive one or an empty one counts as both at the beginning and at the end.
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return true;
    return dataSet_->RecNo() <= 1;
}

bool TTableDefs::ExactAtEnd() const
{
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        return true;
    const int recNo = dataSet_->RecNo();
    // recNo >= 1 keeps a position of 0 or less from counting as the end. Example: RecNo 5 with
    // RecordCount 5 is the end.
    return recNo >= 1 && recNo >= dataSet_->RecordCount();
}

void TTableDefs::ReadDefinitions()
{
    // Cleared first, so a table that is gone, unnamed, inactive or on ASCIIDRV leaves all three
    // lists empty.
    indexCaptions_.clear();
    indexNames_.clear();
    lookupDefs_.clear();
    auto *table = dynamic_cast<dbe::TTable *>(dataSet_);
    if (!table || table->TableName().isEmpty() || !table->Active())
        return;
    const QString driver = EngineCursorText(*table, CursorText::DriverName);
    if (driver == QLatin1String("ASCIIDRV"))
        return;
    const TDefaultIndexLabels labels = settings().IndexNamesAs;
    // The host may rename or hide each entry, and an empty caption hides it too. Captions and
    // names are appended together, so equal positions stay paired.
    auto offer = [&](const QString &indexName, const QString &caption) {
        QString text = caption;
        bool show = true;
        if (host_)
            host_->GetIndexCaption(*table, indexName, caption, text, show);
        if (show && !text.isEmpty()) {
            indexCaptions_ << text;
            indexNames_ << indexName;
        }
    };
    // Non-PARADOX drivers get a first entry with the empty index name. PARADOX gets the empty-name
    // entry only under dilIdxName labels.
    if (driver != QLatin1String("PARADOX"))
        offer(QString(), QStringLiteral("Kein Index"));
    else if (labels == TDefaultIndexLabels::dilIdxName)
        offer(QString(), QStringLiteral("*Primär"));
    QList<dbe::IndexDef> defs;
    // A failing index read leaves just the entry above instead of aborting the bind.
    try {
        defs = table->IndexDefs();
    } catch (const std::exception &) {
        defs.clear();
    }
    for (const auto &def : defs) {
        QString caption;
        switch (labels) {
        case TDefaultIndexLabels::dilIdxName:
            caption = def.name;
            break;
        case TDefaultIndexLabels::dilFldNames:
            caption = def.fields.join(QLatin1Char(';'));
            break;
        case TDefaultIndexLabels::dilFldDisplayLabels: {
            QStringList shown;
            FillDisplayLabels(*table, def.fields, shown);
            caption = shown.join(QLatin1Char(';'));
            break;
        }
        }
        offer(def.name, caption);
    }
    if (driver != QLatin1String("PARADOX") || !table->Handle())
        return;
    // The engine lists the fields with validity checks until it reports an error.
    for (int ordinal = 1;; ++ordinal) {
        dbe::TValidityCheck check;
        try {
            check = table->Handle()->ValidityCheck(ordinal);
        } catch (const dbe::EDBEngineError &) {
            break;
        }
        if (check.lookupType != 0)
            lookupDefs_.prepend({check.fieldNo, check.lookupType, check.lookupTable});
    }
}

bool TTableDefs::LookupDef(int fieldNo, int &type, QString &tableName) const
{
    // Outputs are reset first, so a miss returns false with type 0 and an empty table name.
    type = 0;
    tableName.clear();
    for (const TLookupDefEntry &entry : lookupDefs_)
        if (entry.fieldNo == fieldNo) {
            type = entry.type;
            tableName = entry.tableName;
            return true;
        }
    return false;
}

int TTableDefs::CurrentIndexEntry() const
{
    auto *table = dynamic_cast<dbe::TTable *>(dataSet_);
    if (!table)
        return -1;
    // -1 when the current index name is not among the listed names, for example one the host hid.
    return static_cast<int>(indexNames_.indexOf(table->IndexName()));
}

// Link events are dropped during the switch. Afterwards, on success or failure, the cursor handle
// is re-read, the bookmark manager is rebound and the host hears one data set change. Unlike
// bindDataSet, definitions, search and filter are not redone.
void TTableDefs::SetIndex(const QString &indexName)
{
    auto *table = dynamic_cast<dbe::TTable *>(dataSet_);
    if (!table)
        return;
    auto afterwards = [&] {
        ignoreEvents_ = false;
        cursorHandle_ = handleOf(table);
        bookmarks_->SetDataSet(table);
        if (host_)
            host_->TableDataSetChanged(DataSource());
    };
    ignoreEvents_ = true;
    try {
        table->SetIndexName(indexName);
    } catch (...) {
        afterwards();
        throw;
    }
    afterwards();
}

void TTableDefs::ClearSearch()
{
    searchField_.clear();
    pattern_ = SearchPattern();
}

bool TTableDefs::SearchValue(const QString &fieldName, const QString &text, bool skipCurrent, bool fromStart,
                             bool incremental, bool down, bool ignoreCase)
{
    // Stored before the active check so SearchNext can repeat the search even when this call
    // cannot run.
    searchField_ = fieldName;
    searchDown_ = down;
    pattern_ = SearchPattern(text, ignoreCase);
    if (!dataSet_ || !dataSet_->Active())
        return false;
    const qsizetype wildcard = text.indexOf(kWildcard);
    auto *table = dynamic_cast<dbe::TTable *>(dataSet_);
    const dbe::TField *field = dataSet_->FindField(fieldName);
    // A seek may replace the scan only for a table not on ASCIIDRV, a known field, and a field for
    // which StartsWithIndexFields holds.
    const bool leads = table && field && !isTextDriver(*table) && StartsWithIndexFields(*table, fieldName);

    // Exact seek example: "Meier", downward, from start, case-sensitive, not incremental →
    // FindKey("Meier"). An empty text goes to the first record.
    if (leads && down && fromStart && (text.isEmpty() || (!ignoreCase && !incremental && wildcard < 0))) {
        const bool found = exactSeek(*table, text);
        afterSearch(found);
        return found;
    }
    if (leads && down && (fromStart || incremental)) {
        // Example: "Mei.." seeks "Mei". With ignoreCase, "Mei" holds letters, so seekFitsCase
        // fails and the search scans.
        const QString seek = text.endsWith(kWildcard) ? text.chopped(2) : text;
        const bool onePiece = pattern_.pieceCount() == 1 && !text.startsWith(kWildcard);
        // wildcard 0 (text starts with "..") and -1 (none) pass; otherwise the character before
        // ".." must not be an umlaut or ß.
        const bool noUmlaut = wildcard <= 0 || !isUmlaut(text.at(wildcard - 1));
        // Number fields qualify only without a wildcard, that is, for the whole value.
        const bool fieldFits = field->DataType() == dbe::TFieldType::ftString ||
                               (isSeekableNumber(field->DataType()) && wildcard < 0);
        // A bare ".." seeks with an empty text, which goes to the first record.
        if (text == kWildcard || (onePiece && noUmlaut && fieldFits && seekFitsCase(seek, ignoreCase))) {
            const bool found = indexedSeek(*table, *field, text == kWildcard ? QString() : seek);
            afterSearch(found);
            return found;
        }
    }
    // Everything else scans: upward searches, non-leading fields, and texts the seeks reject.
    return scanForValue(fromStart, skipCurrent);
}

// An empty text goes to the first record and always reports found; otherwise FindKey runs on the
// current index with the text as the only key value.
bool TTableDefs::exactSeek(dbe::TTable &table, const QString &text)
{
    PostOrCancelEdit(table);
    if (text.isEmpty()) {
        table.First();
        return true;
    }
    return table.FindKey({text});
}

// FindNearest lands on the nearest key at or after the text, so the row is checked against the
// whole pattern, and a miss returns to the start bookmark. BeforeScroll is invoked before the
// move; AfterScroll only when a row is accepted.
bool TTableDefs::indexedSeek(dbe::TTable &table, const dbe::TField &field, QString text)
{
    PostOrCancelEdit(table);
    if (table.BeforeScroll)
        table.BeforeScroll(table);
    if (text.isEmpty()) {
        table.First();
        if (table.AfterScroll)
            table.AfterScroll(table);
        return true;
    }
    const dbe::TBookmark mark = table.GetBookmark();
    // Controls stay frozen while the cursor moves and possibly returns. They are released on every
    // path.
    table.DisableControls();
    bool found = false;
    try {
        table.FindNearest({text});
        found = !table.IsEmpty() && pattern_.matches(field.AsString());
        if (!found && !mark.IsNull())
            table.GotoBookmark(mark);
        else if (found && table.AfterScroll)
            table.AfterScroll(table);
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
    return found;
}

// Repeats the last search as a scan that skips the current row, even when the first hit came from
// a seek. It returns false when no field is set, which ClearSearch and every rebind cause.
bool TTableDefs::SearchNext()
{
    if (searchField_.isEmpty())
        return false;
    return scanForValue(false, true);
}

bool TTableDefs::SearchNextReverse(bool down)
{
    const bool saved = searchDown_;
    searchDown_ = down;
    bool found = false;
    try {
        // searchDown_ is restored on exceptions too, including EUserAbort from the scan.
        found = SearchNext();
    } catch (...) {
        searchDown_ = saved;
        throw;
    }
    searchDown_ = saved;
    return found;
}

bool TTableDefs::scanForValue(bool fromStart, bool skipCurrent)
{
    if (!dataSet_ || !dataSet_->Active())
        return false;
    PostOrCancelEdit(*dataSet_);
    // The field is looked up by name each time, since a rebind may change the fields. A missing or
    // non-searchable field gives false without moving.
    const dbe::TField *field = dataSet_->FindField(searchField_);
    if (!field || !IsSearchableFieldType(field->DataType()))
        return false;

    const TTableDefsSettings given = settings();
    const bool allowAbort = given.AllowUserAbort;
    const bool showClock = given.ShowSearchClock;
    auto *table = dynamic_cast<dbe::TTable *>(dataSet_);
    const bool exact = given.ExactBOF_EOF;
    // The cloned-cursor search runs only on data fields of an engine table not on ASCIIDRV, with
    // ExactBOF_EOF set. Any other std::exception from it falls through to the data set walk.
    if (field->FieldKind() == dbe::TFieldKind::fkData && exact && table && table->Handle() &&
        !isTextDriver(*table)) {
        // A clone that cannot be made is an engine error and raises.
        std::unique_ptr<dbe::TEngineCursor> clone = table->Handle()->Clone();
        const SearchPattern pattern = pattern_;
        const SearchMatcher matcher{pattern.text(),
                                    [&pattern](const QString &t) { return pattern.matches(t); }};
        try {
            const bool found = SearchRecords(*dataSet_, *clone, allowAbort, showClock, skipCurrent, fromStart,
                                             !searchDown_, matcher, searchField_);
            afterSearch(found);
            return found;
        } catch (const EUserAbort &) {
            afterSearch(false);
            return false;
        } catch (const std::exception &) {
            // The data set's own walk below.
        }
    }
    const bool found = scanDataSet(*field, fromStart, skipCurrent);
    afterSearch(found);
    return found;
}

bool TTableDefs::scanDataSet(const dbe::TField &field, bool fromStart, bool skipCurrent)
{
    const TTableDefsSettings given = settings();
    const bool allowAbort = given.AllowUserAbort;
    const bool showClock = given.ShowSearchClock;
    // With total 0 the clock cursor is never drawn.
    const int total = showClock ? EngineRecordTotal(dataSet_) : 0;
    const bool down = searchDown_;
    // An empty data set has no start bookmark, so a miss there moves nowhere.
    const dbe::TBookmark start = dataSet_->IsEmpty() ? dbe::TBookmark() : dataSet_->GetBookmark();
    PushHourglass();
    dataSet_->DisableControls();
    auto restore = [&] {
        dataSet_->EnableControls();
        PopHourglass();
    };
    bool found = false;
    try {
        auto atEnd = [&] { return down ? dataSet_->Eof() : dataSet_->Bof(); };
        auto step = [&] { down ? dataSet_->Next() : dataSet_->Prior(); };
        // fromStart begins at First (down) or Last (up) and tests that row. Otherwise skipCurrent
        // steps once past the current row. Example: down, skipCurrent, on row 4 → testing starts
        // at row 5.
        if (fromStart)
            down ? dataSet_->First() : dataSet_->Last();
        else if (!atEnd() && skipCurrent)
            step();
        int visited = 0;
        int shownPhase = -1;
        while (!atEnd()) {
            if (total > 0) {
                const int phase = DataSetClockPhase(EngineRecordNumber(dataSet_), visited, total);
                // The clock cursor is redrawn only when the phase changes, not on every row.
                if (phase != shownPhase) {
                    shownPhase = phase;
                    ShowClockCursor(phase);
                }
            }
            ++visited;
            if (pattern_.matches(searchText(field))) {
                found = true;
                break;
            }
            step();
            // Checked after stepping, so an abort leaves the cursor on the next, untested row.
            if (allowAbort)
                CheckUserAbort();
        }
        // A miss returns to where the search began; an abort stays where it stopped.
        if (!found && !start.IsNull())
            dataSet_->GotoBookmark(start);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return found;
}

void TTableDefs::afterSearch(bool found)
{
    if (!host_)
        return;
    // Sent after every search, hit or miss. On a hit, the host also gets the pattern text and
    // whether case matters, to select the match.
    host_->TableDataSetScrolled(DataSource(), 0);
    if (found)
        host_->SelectFoundTextInActiveControl(pattern_.text(), !pattern_.ignoreCase());
}

void TTableDefs::SetFilterActive(bool active)
{
    filter_->SetActive(active);
    // Resync makes the active data set re-read its rows under the new filter state before the host
    // hears of it.
    if (dataSet_ && dataSet_->Active())
        dataSet_->Resync();
    reportFilter();
}

void TTableDefs::ClearFilter()
{
    // Does nothing and reports nothing when no filter is added.
    if (!filter_->Added())
        return;
    filter_->SetAdded(false);
    if (dataSet_ && dataSet_->Active())
        dataSet_->Resync();
    reportFilter();
}

void TTableDefs::ReadFilterDef(TFilterDefinition &rows, int &count) const
{
    // count is reset before the filter fills rows and count.
    count = 0;
    filter_->GetFilterDefinition(&rows, count);
}

void TTableDefs::InstallFilterDef(const TFilterDefinition &rows, int count, bool activate)
{
    filter_->ApplyFilterDef(&rows, count, activate);
    reportFilter();
}

void TTableDefs::SaveFilterToFile(const QString &name) const
{
    filter_->SaveToFile(name);
}

void TTableDefs::LoadFilterFromFile(const QString &name)
{
    try {
        filter_->LoadFromFile(name);
    } catch (...) {
        // The host is told on failure too, before the exception goes on.
        reportFilter();
        throw;
    }
    reportFilter();
}

void TTableDefs::PostIfEditing()
{
    // Only dsEdit and dsInsert are posted; any other state is left alone.
    if (dataSet_ && (dataSet_->State() == dbe::TDataSetState::dsEdit ||
                     dataSet_->State() == dbe::TDataSetState::dsInsert))
        dataSet_->Post();
}

void TTableDefs::SetBookmarkOptions(bool keepOnlyIndex, bool useNonVisFields, bool allowMasterMove,
                                    bool allowUserAbort)
{
    // With shared bookmarks, these options reach every entry sharing the manager.
    bookmarks_->SetKeepOnlyIndex(keepOnlyIndex);
    bookmarks_->SetUseNonVisFields(useNonVisFields);
    bookmarks_->AllowMasterMove = allowMasterMove;
    bookmarks_->AllowUserAbort = allowUserAbort;
}

} // namespace nav
