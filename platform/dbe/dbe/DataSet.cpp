/*
 * TDataSet's lifecycle, navigation, editing and search on top of a detail::Cursor. Open builds the
 * cursor with openCursor, binds fields_ and the filter, then reads the first row into current_;
 * Close and the destructor release it. Editing moves state_ between dsBrowse, dsEdit, dsInsert and
 * dsSetKey: Edit claims and rereads the row, Post writes through doPost, and Cancel restores
 * saved_. Storage work runs under BusyGuard, which refuses a second operation while one is
 * running, and under checkOperation, whose error handler may fail, abort or retry. Each change is
 * announced through dataEvent and the user's Before/After events.
 */
#include "dbe/DataSet.h"

#include <algorithm>
#include <utility>

#include "base/Abort.h"
#include "dbe/KeySearch.h"
#include "dbe/ReadScope.h"
#include "dbe/Session.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/ValueSet.h"

namespace dbe {

namespace {

// A read-only storage says why (its directory cannot be written); else the dataset's own text.
[[noreturn]] void refuseModify(const detail::Cursor *storage)
{
    // The cursor's own read-only text is used only when a storage is given and cannot write;
    // callers pass null when readOnly_ is set, so the generic text appears.
    engineError(ErrorCode::ReadOnly, storage && !storage->canWrite()
                                         ? storage->readOnlyText()
                                         : QStringLiteral("Datenmenge kann nicht geändert werden"));
}

} // namespace

// Throws before incrementing when busy is already positive, so an event handler that starts
// another storage operation during Edit, Post, Delete, Refresh or Locate fails instead of nesting.
TDataSet::BusyGuard::BusyGuard(int &b, const QString &name) : busy(b)
{
    if (busy > 0)
        databaseError(QStringLiteral("Datenmenge %1 ist gerade in Bearbeitung").arg(name));
    ++busy;
}

// A null session falls back to TSession::Default(), so session_ is set from construction on.
TDataSet::TDataSet(TSession *session)
    : session_(session ? session : &TSession::Default()), fields_(this), filter_(*this), reads_(*this),
      nav_(*this)
{
}

TDataSet::~TDataSet()
{
    sources_.detachAll();
    if (Active()) {
        // The dataset is closed here without Close(): no BeforeClose, AfterClose or dataEvent
        // runs, and any exception is swallowed, since a destructor must not throw.
        try {
            state_ = TDataSetState::dsInactive;
            claim_.reset();
            cursor_.reset();
            closeCursor();
        } catch (...) {
        }
    }
    if (session_)
        session_->unregisterDataSet(this);
}

void TDataSet::SetSession(TSession *session)
{
    // Allowed only while closed; the dataset is unregistered from the old session here and
    // registered with the new one at Open.
    if (Active())
        databaseError(QStringLiteral("Die Sitzung einer geöffneten Datenmenge kann nicht geändert werden"));
    if (session_)
        session_->unregisterDataSet(this);
    session_ = session ? session : &TSession::Default();
}

void TDataSet::checkActive() const
{
    if (!Active())
        databaseError(Msg::DataSetClosed);
}

void TDataSet::runEvent(const Event &event)
{
    if (event)
        event(*this);
}

Record &TDataSet::activeRecord()
{
    // Precedence: a record lent by withRecord first, then the key buffer while in dsSetKey, else
    // current_.
    if (override_)
        return *override_;
    if (state_ == TDataSetState::dsSetKey && stateRecord_)
        return *stateRecord_;
    return current_;
}

const Record &TDataSet::activeRecord() const
{
    return const_cast<TDataSet *>(this)->activeRecord();
}

bool TDataSet::hasCurrentRecord() const
{
    // Also true in dsInsert with hasCurrent_ false, because the new record being inserted lives in
    // current_.
    return override_ || (state_ == TDataSetState::dsSetKey && stateRecord_) || hasCurrent_ ||
           state_ == TDataSetState::dsInsert;
}

int TDataSet::physicalFieldCount() const
{
    // Zero while closed, since there is no cursor.
    return cursor_ ? static_cast<int>(cursor_->def().fields.size()) : 0;
}

void TDataSet::setState(TDataSetState state)
{
    // When the state is unchanged, modified_ is kept and no deUpdateState is raised.
    if (state_ == state)
        return;
    state_ = state;
    modified_ = false;
    dataEvent(TDataEvent::deUpdateState);
}

// ---- fields

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    // The message names the dataset, or says "Datenmenge" when the dataset has no name.
    if (!f)
        databaseError(QStringLiteral("%1: Feld '%2' nicht gefunden")
                          .arg(name_.isEmpty() ? QStringLiteral("Datenmenge") : name_, name));
    return f;
}

QList<FieldDef> TDataSet::FieldDefs() const
{
    return cursor_ ? cursor_->def().fields : QList<FieldDef>();
}

void TDataSet::withRecord(const Record &record, const std::function<void()> &fn) const
{
    // override_ is restored on both a normal return and an exception, so nested calls unwind in
    // order; the record must outlive fn.
    Record *saved = override_;
    override_ = const_cast<Record *>(&record);
    try {
        fn();
    } catch (...) {
        override_ = saved;
        throw;
    }
    override_ = saved;
}

void TDataSet::fieldChanged(TField *field)
{
    // modified_ is set only while editing or inserting, and computed fields are recalculated only
    // when a data field changed. OnChange and deFieldChange run in any state, with the field
    // pointer passed as the event argument.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        modified_ = true;
        // Lookup and calculated values follow the fields they depend on.
        if (field->FieldKind() == TFieldKind::fkData && fields_.hasComputed())
            calculateFields(current_);
    }
    if (field->OnChange)
        field->OnChange(*field);
    dataEvent(TDataEvent::deFieldChange, reinterpret_cast<long long>(field));
}

// ---- filters

void TDataSet::SetFieldValues(const QString &field, const std::optional<QStringList> &values)
{
    // Without a list a null set is passed; any list, even an empty one, builds a ValueSet for the
    // field.
    SetFieldValues(values ? std::make_shared<const detail::ValueSet>(field, *values) : nullptr);
}

// ---- open / close

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open()
{
    if (Active())
        return;
    runEvent(BeforeOpen);
    if (!session_)
        session_ = &TSession::Default();
    session_->registerDataSet(this);
    reads_.forgetCursor(); // a new cursor may be at the old one's address
    Record r;
    {
        // The storage is locked once for what opening reads, not at each statement.
        const TReadScope reads(storageWhileOpening());
        cursor_ = openCursor();
        // A failed bind or filter drops the cursor before rethrowing; state_ is still inactive, so
        // the dataset stays closed.
        try {
            fields_.bind(cursor_->def(), name_);
            rebuildFilter();
        } catch (...) {
            cursor_.reset();
            closeCursor();
            throw;
        }
        // Browse state is set before nav_.opened and afterCursorOpened, since these may already
        // navigate, as a detail moving to its master's first row does.
        state_ = TDataSetState::dsBrowse;
        nav_.opened();
        afterCursorOpened();
        if (nav_.standsOnFirstRead()) {
            // A detail went to the first of its master's rows (with the events of First) as it
            // opened: that row is the one opening reads, nothing moved or changed since.
            r = current_;
        } else {
            // openFirst fills r with the first row and reports whether there is one.
            hasCurrent_ = cursor_->openFirst(r);
        }
    }
    // The row becomes current and its computed fields are calculated only after the read scope
    // above has ended.
    if (hasCurrent_) {
        current_ = r;
        calculateFields(current_);
    } else {
        current_ = Record();
    }
    // bof_ is always true after opening; an empty result also sets eof_ and leaves recNo_ at 0
    // instead of 1.
    bof_ = true;
    eof_ = !hasCurrent_;
    recNo_ = hasCurrent_ ? 1 : 0;
    nav_.numberSet();
    dataEvent(TDataEvent::deUpdateState);
    runEvent(AfterOpen);
    if (hasCurrent_)
        runEvent(AfterScroll);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // Linked details post their pending rows while this record is still current.
    dataEvent(TDataEvent::deCheckBrowseMode);
    // state_ becomes inactive before the cursor is released, so Active() is already false for
    // anything releaseCursor triggers.
    runEvent(BeforeClose);
    state_ = TDataSetState::dsInactive;
    stateRecord_ = nullptr;
    claim_.reset();
    releaseCursor();
    hasCurrent_ = false;
    current_ = Record();
    saved_ = Record();
    bof_ = eof_ = true;
    window_.clear();
    dataEvent(TDataEvent::deUpdateState);
    runEvent(AfterClose);
}

// ---- navigation

void TDataSet::checkBrowseModeForMove()
{
    checkActive();
    CheckBrowseMode();
}

void TDataSet::setCurrentRecord(const Record &record)
{
    // The found row's number is not known here, so recNo_ is reset to 0.
    current_ = record;
    calculateFields(current_);
    hasCurrent_ = true;
    bof_ = eof_ = false;
    recNo_ = 0;
}

void TDataSet::positionChanged(int distance)
{
    // The grid window is dropped in both cases; a zero distance is reported as a whole change, any
    // other distance as a scroll by that many rows.
    window_.clear();
    if (distance == 0)
        dataEvent(TDataEvent::deDataSetChange);
    else
        dataEvent(TDataEvent::deDataSetScroll, distance);
}

bool TDataSet::IsEmpty() const
{
    checkActive();
    // A record being inserted counts as content, even into an empty table.
    return !hasCurrent_ && state_ != TDataSetState::dsInsert;
}

void TDataSet::releaseCursor()
{
    cursor_.reset();
    closeCursor();
    filter_.release();
    count_ = -1;
    fields_.dropMade();
}

// ---- editing

bool TDataSet::CanModify() const
{
    // All four conditions are needed: open, not marked read-only, a cursor present, and storage
    // that accepts writes.
    return Active() && !readOnly_ && cursor_ && cursor_->canWrite();
}

void TDataSet::SetReadOnly(bool readOnly)
{
    if (Active())
        databaseError(
            QStringLiteral("Diese Eigenschaft kann nur bei geschlossener Datenmenge geändert werden"));
    readOnly_ = readOnly;
}

void TDataSet::UpdateRecord()
{
    // Refused in browse state; otherwise deUpdateRecord is broadcast to the dataset's listeners.
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert &&
        state_ != TDataSetState::dsSetKey)
        databaseError(QStringLiteral("Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus"));
    dataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::CheckBrowseMode()
{
    checkActive();
    dataEvent(TDataEvent::deCheckBrowseMode);
    switch (state_) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
        UpdateRecord();
        // An Edit with no field changed ends through Cancel, so nothing is written; dsSetKey ends
        // through Post, which only returns to browse.
        if (modified_)
            Post();
        else
            Cancel();
        break;
    case TDataSetState::dsSetKey:
        Post();
        break;
    default:
        break;
    }
}

// Runs a storage operation; on a database error the handler decides: fail
// (the error goes on), abort (silently) or retry.
void TDataSet::checkOperation(const std::function<void()> &operation, const ErrorEvent &handler)
{
    // Only EDatabaseError reaches the handler, and other exceptions pass through. Any action other
    // than fail or abort repeats the operation, for as long as the handler keeps asking.
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError &e) {
            TDataAction action = TDataAction::daFail;
            if (handler)
                handler(*this, e, action);
            if (action == TDataAction::daFail)
                throw;
            if (action == TDataAction::daAbort)
                base::abortSilently();
        }
    }
}

void TDataSet::Insert()
{
    checkActive();
    CheckBrowseMode();
    if (!CanModify())
        refuseModify(readOnly_ ? nullptr : cursor_.get());
    runEvent(BeforeInsert);
    runEvent(BeforeScroll);
    // current_ and hasCurrent_ are kept in saved_ so that Cancel, or a failure below, can restore
    // the row shown before the insert.
    saved_ = current_;
    savedHasCurrent_ = hasCurrent_;
    current_ = Record();
    current_.values.resize(fields_.width());
    for (TField *f : fields_) {
        if (f->FieldKind() != TFieldKind::fkData)
            continue;
        const QList<FieldDef> &defs = cursor_->def().fields;
        const QVariant d =
            f->slot() >= 0 && f->slot() < defs.size() ? defs[f->slot()].defaultValue : QVariant();
        if (d.isValid())
            current_.values[f->slot()] = f->Normalize(d);
    }
    state_ = TDataSetState::dsInsert;
    // If initNewRecord, the calculation or OnNewRecord throws, the previous row and browse state
    // come back. BeforeInsert and BeforeScroll have already run by then.
    try {
        initNewRecord();
        calculateFields(current_);
        runEvent(OnNewRecord);
    } catch (...) {
        current_ = saved_;
        hasCurrent_ = savedHasCurrent_;
        state_ = TDataSetState::dsBrowse;
        throw;
    }
    modified_ = false;
    window_.clear();
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    runEvent(AfterInsert);
    runEvent(AfterScroll);
}

void TDataSet::Append()
{
    // The flag is cleared again by Post and Cancel.
    insertAppend_ = true;
    Insert();
}

void TDataSet::Edit()
{
    // Reset first, and set only if a physical field of the reread row differs from the row shown.
    editFoundRowChanged_ = false;
    checkActive();
    // Already editing or inserting: nothing happens. Without a current row, Edit becomes Insert.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (!hasCurrent_) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        refuseModify(readOnly_ ? nullptr : cursor_.get());
    runEvent(BeforeEdit);
    {
        BusyGuard g(busy_, name_);
        checkOperation(
            [this] {
                // Claimed before it is read: what Edit reads is what the Post compares.
                auto claim = std::make_unique<detail::RowClaim>(cursor_->claimRow(current_.rowId));
                // The claim moves into claim_ only after the fetch succeeds, so a failed fetch
                // releases it when the local unique_ptr is destroyed.
                Record r;
                // A row that is gone raises RecordNotFound, which OnEditError sees like any other
                // storage error.
                if (!cursor_->fetch(current_.rowId, r))
                    engineError(ErrorCode::RecordNotFound, Msg::RecordNotFound);
                for (int i = 0; i < cursor_->def().fields.size() && !editFoundRowChanged_; ++i)
                    editFoundRowChanged_ = r.values.value(i) != current_.values.value(i);
                current_ = r;
                calculateFields(current_);
                claim_ = std::move(claim);
            },
            OnEditError);
        // saved_ holds the freshly read row, which Cancel restores and updateClaimed compares
        // against.
        saved_ = current_;
        rereadOnCancel_ = false;
        state_ = TDataSetState::dsEdit;
        modified_ = false;
    }
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deRecordChange);
    runEvent(AfterEdit);
}

void TDataSet::doPost()
{
    const TableDef &def = cursor_->def();
    Record rec;
    rec.rowId = current_.rowId;
    // Only the physical fields are stored: computed slots beyond def.fields are cut off, and
    // missing ones padded.
    rec.values = current_.values.mid(0, static_cast<int>(def.fields.size()));
    rec.values.resize(def.fields.size());
    CheckStorable(rec);
    // Three paths: an insert copies back the row id and values left in rec; an update with the
    // claim from Edit is checked against saved_; a plain update is used when no claim is held.
    if (state_ == TDataSetState::dsInsert) {
        cursor_->insert(rec);
        current_.rowId = rec.rowId;
        for (int i = 0; i < def.fields.size(); ++i)
            current_.values[i] = rec.values[i];
    } else if (claim_) {
        try {
            cursor_->updateClaimed(rec, saved_, *claim_);
        } catch (const EDBEngineError &e) {
            // A changed or deleted row marks rereadOnCancel_, so a later Cancel shows what is
            // stored now.
            if (e.ErrorCode() == ErrorCode::RecordChanged || e.ErrorCode() == ErrorCode::RecordNotFound)
                rereadOnCancel_ = true;
            throw;
        }
    } else {
        cursor_->update(rec);
    }
}

void TDataSet::Post()
{
    checkActive();
    // Posting the key buffer only leaves dsSetKey; nothing is written.
    if (state_ == TDataSetState::dsSetKey) {
        stateRecord_ = nullptr;
        setState(TDataSetState::dsBrowse);
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    UpdateRecord();
    {
        BusyGuard g(busy_, name_);
        runEvent(BeforePost);
        // If doPost throws, the state stays edit or insert and the claim is kept, so the user can
        // correct the row or cancel.
        checkOperation([this] { doPost(); }, OnPostError);
        claim_.reset();
        state_ = TDataSetState::dsBrowse;
        hasCurrent_ = true;
        modified_ = false;
        insertAppend_ = false;
        calculateFields(current_);
        // The posted row's position is no longer tracked: recNo_, count_ and the grid window are
        // reset.
        recNo_ = 0;
        count_ = -1;
        window_.clear();
    }
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    runEvent(AfterPost);
}

void TDataSet::Cancel()
{
    checkActive();
    if (state_ == TDataSetState::dsSetKey) {
        stateRecord_ = nullptr;
        setState(TDataSetState::dsBrowse);
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    runEvent(BeforeCancel);
    // Only an insert restores hasCurrent_; both edit and insert put saved_ back as the current
    // row.
    if (state_ == TDataSetState::dsInsert)
        hasCurrent_ = savedHasCurrent_;
    current_ = saved_;
    state_ = TDataSetState::dsBrowse;
    claim_.reset();
    modified_ = false;
    insertAppend_ = false;
    // A post refused as another workstation changed or deleted the row: show what is stored now.
    if (std::exchange(rereadOnCancel_, false))
        resyncAfterChange();
    window_.clear();
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    runEvent(AfterCancel);
}

void TDataSet::Delete()
{
    checkActive();
    // In insert or set-key state Delete only cancels; an empty dataset throws.
    if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    if (!hasCurrent_)
        databaseError(QStringLiteral("Operation bei leerer Datenmenge nicht möglich"));
    if (!CanModify())
        refuseModify(readOnly_ ? nullptr : cursor_.get());
    // Only deCheckBrowseMode is raised, not CheckBrowseMode itself, so an Edit in progress on this
    // dataset is not posted; the state simply becomes browse after the removal.
    dataEvent(TDataEvent::deCheckBrowseMode);
    {
        BusyGuard g(busy_, name_);
        runEvent(BeforeDelete);
        runEvent(BeforeScroll);
        checkOperation([this] { cursor_->remove(current_.rowId); }, OnDeleteError);
        state_ = TDataSetState::dsBrowse;
        claim_.reset();
        nav_.leaveRemoved();
    }
    dataEvent(TDataEvent::deUpdateState);
    dataEvent(TDataEvent::deDataSetChange);
    runEvent(AfterDelete);
    runEvent(AfterScroll);
}

void TDataSet::Refresh()
{
    checkActive();
    runEvent(BeforeRefresh);
    // A pending edit is posted or cancelled first; then the filter is rebuilt and the position
    // resynced under the busy guard.
    CheckBrowseMode();
    {
        BusyGuard g(busy_, name_);
        rebuildFilter();
        resyncAfterChange();
    }
    dataEvent(TDataEvent::deDataSetChange);
    runEvent(AfterRefresh);
}

void TDataSet::Resync()
{
    resyncView(false);
}

void TDataSet::resyncView(bool noRowsLeft)
{
    checkActive();
    {
        BusyGuard g(busy_, name_);
        // noRowsLeft is handed to the navigator; Resync passes false.
        nav_.resync(noRowsLeft);
    }
    dataEvent(TDataEvent::deDataSetChange);
}

// ---- search

bool TDataSet::Locate(const QString &keyFields, const QVariantList &values, unsigned options)
{
    // Pending edits are posted or cancelled first. When nothing is found, the current row, the
    // events and the position all stay unchanged.
    checkBrowseModeForMove();
    const KeySearch search(*this, keyFields, values, true);
    Record r;
    bool found;
    {
        BusyGuard g(busy_, name_);
        found = search.find(*cursor_, options, r);
    }
    if (found) {
        runEvent(BeforeScroll);
        setCurrentRecord(r);
        positionChanged(0);
        runEvent(AfterScroll);
    }
    return found;
}

QVariant TDataSet::Lookup(const QString &keyFields, const QVariantList &values,
                          const QString &resultFields) const
{
    checkActive();
    Record r;
    // Lookup never moves the dataset. Computed fields of the found row are calculated so they can
    // be returned too.
    if (!KeySearch(*this, keyFields, values, false).find(*cursor_, 0, r))
        return QVariant();
    calculateFields(r);
    // "Name;Ort" gives a list of two values in that order; a single name gives a plain value, and
    // an unknown name throws through FieldByName.
    const QStringList results = resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (results.size() == 1)
        return r.values.value(FieldByName(results[0].trimmed())->slot());
    QVariantList out;
    for (const QString &n : results)
        out << r.values.value(FieldByName(n.trimmed())->slot());
    return out;
}

// ---- rows for grids

bool TDataSet::ReadRecord(int recNo, QVariantList &values) const
{
    values.clear();
    // recNo counts from 1. The values follow fields_ order, and the result is false when closed,
    // when recNo is below 1 or when the window has no such row.
    if (!Active() || recNo < 1)
        return false;
    const Record *r = window_.row(*this, recNo);
    if (!r)
        return false;
    for (TField *f : fields_)
        values << r->values.value(f->slot());
    return true;
}

QVariant TDataSet::RecordValue(int recNo, const TField *field) const
{
    QVariantList values;
    if (!ReadRecord(recNo, values))
        return QVariant();
    // A field that is not one of this dataset's fields gives an invalid QVariant.
    for (int i = 0; i < FieldCount(); ++i)
        if (fields_[i] == field)
            return values.value(i);
    return QVariant();
}

} // namespace dbe
