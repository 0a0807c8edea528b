/*
 * Presents a stored table, or a text file with a schema beside it, as a dataset. Opening goes
 * through openCursor, which picks a text cursor or a storage cursor, creates a catalogue table on
 * first use and holds a TableLock until closeCursor. afterCursorOpened then applies the order and
 * follows the master. IndexFields resolves the active order: IndexFieldNames first, then
 * IndexName, then the unnamed primary key. applyOrder pushes that order to the cursor together
 * with one key range, either the master's values or the SetRange bounds. Master moves may be read
 * ahead by prefetchForMaster into readAhead_, which masterChanged takes up while the cursor's view
 * is unchanged; key search and ranges use key buffers 0 (key), 1 (range start) and 2 (range end).
 */
#include "dbe/Table.h"

#include <QDir>

#include "dbe/EngineCursor.h"
#include "dbe/KeyBuffers.h"
#include "dbe/MasterLink.h"
#include "dbe/Session.h"
#include "dbe/TableLock.h"
#include "dbe/detail/Cursor.h"
#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/SqlCursor.h"
#include "dbe/textfile/TextTable.h"

namespace dbe {

namespace {

// Used by initNewRecord to find where a field's value sits in the current record, going by the
// cursor's own definition rather than the dataset's field list.
int physicalSlot(const detail::Cursor &c, const QString &name)
{
    return detail::fieldSlot(c.def(), name);
}

// A table lies in the directory of its database (alias or path): a name with
// a directory part of its own is refused.
void checkTableName(const QString &name)
{
    // Both separator kinds are refused, as are "." and "..", and an embedded NUL, so a name like
    // "sub/T.db" fails here before any storage or schema file is looked up.
    const bool pathPart = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                          name == QLatin1String(".") || name == QLatin1String("..") ||
                          name.contains(QChar(0));
    if (pathPart)
        engineError(
            ErrorCode::General,
            QStringLiteral("Ungültiger Tabellenname '%1': ein Tabellenname darf keine Pfadangabe enthalten")
                .arg(name));
}

// The values of a key on the cursor's order `fields` in the storage form.
QVariantList storedKey(const TTable &table, const detail::Cursor &cursor, const QStringList &fields,
                       const QVariantList &values)
{
    // Fewer values than fields give a shorter key, which matches the leading part; for example,
    // fields [A,B] and values [1] give a one-value key normalized for A.
    if (values.size() > fields.size())
        databaseError(QStringLiteral("%1: mehr Werte als Indexfelder").arg(table.Name()));
    QVariantList key;
    for (int i = 0; i < values.size(); ++i)
        key << normalizeFor(table, cursor, fields[i], values[i]);
    return key;
}

// Both bounds go through storedKey with the same fields; the exclusive flags are not set here.
detail::KeyRange deletionRange(const TTable &table, const detail::Cursor &cursor, const QStringList &fields,
                               const QVariantList &low, const QVariantList &high)
{
    detail::KeyRange r;
    r.active = true;
    r.low = storedKey(table, cursor, fields, low);
    r.high = storedKey(table, cursor, fields, high);
    return r;
}

} // namespace

// Both helpers are created once and live as long as the table; their types are only
// forward-declared in the header.
TTable::TTable(TSession *session)
    : TDataSet(session), masterValuesFound_(std::make_unique<MasterValues>()),
      keyBuffers_(std::make_unique<KeyBuffers>())
{
}

TTable::~TTable()
{
    // The master link is dropped before Close, so the table is already detached from its source
    // while it closes.
    masterLink_.reset();
    // A destructor must not throw, so any failure of Close is swallowed.
    try {
        Close();
    } catch (...) {
    }
}

void TTable::SetDatabaseName(const QString &name)
{
    // Database and table name choose the storage at open, so they can only change while the table
    // is closed.
    if (Active())
        databaseError(QStringLiteral("Diese Operation ist bei einer geöffneten Datenmenge nicht zulässig"));
    databaseName_ = name;
}

void TTable::SetTableName(const QString &name)
{
    if (Active())
        databaseError(QStringLiteral("Diese Operation ist bei einer geöffneten Datenmenge nicht zulässig"));
    tableName_ = name;
}

QString TTable::tableKey() const
{
    return detail::tableKeyOf(tableName_);
}

bool TTable::isTextTable() const
{
    // This throws for a name with a path part, so every open, create and lock of such a name fails
    // here.
    checkTableName(tableName_);
    // Asked at every open: the name's suffix by plain string work (it has no directory part).
    if (tableName_.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return false;
    // Any name without ".db" is a text table only when a schema file for it is found in the
    // database's directory; otherwise it is a stored table.
    return !textfile::TextTable::findSchemaFile(Session().DirectoryOf(databaseName_), tableName_).isEmpty();
}

bool TTable::Exists() const
{
    // A text table counts as existing at once, without the storage being touched.
    if (isTextTable())
        return true;
    try {
        auto &db = Session().databaseFor(databaseName_);
        return db.table(tableName_) != nullptr;
    } catch (const EDatabaseError &) {
        // A failure to reach the storage, for example an unusable directory, yields false instead
        // of an error.
        return false;
    }
}

void TTable::CreateTable(const TableDef *def)
{
    checkTableName(tableName_);
    if (!def)
        def = Session().FindTableDef(databaseName_, tableName_);
    if (!def)
        engineError(ErrorCode::TableNotFound,
                    QStringLiteral("Keine Tabellendefinition für %1").arg(tableName_));
    // The definition is copied, so the catalogue entry keeps its own name; an empty TableName
    // falls back to the definition's name.
    TableDef d = *def;
    d.name = tableName_.isEmpty() ? def->name : tableName_;
    Session().databaseFor(databaseName_).createTable(d);
}

std::unique_ptr<detail::Cursor> TTable::openCursor()
{
    if (tableName_.isEmpty())
        databaseError(QStringLiteral("Kein Tabellenname angegeben"));
    // Text tables get no TableLock, so lockHolder_ stays null for them, and LockTable reports
    // that.
    if (isTextTable())
        return detail::makeTextCursor(Session().DirectoryOf(databaseName_), tableName_);
    auto &db = Session().databaseFor(databaseName_);
    auto info = db.table(tableName_);
    // A table missing from the storage is created only when the catalogue knows it; otherwise the
    // error names the full path.
    if (!info) {
        const TableDef *def = Session().FindTableDef(databaseName_, tableName_);
        if (!def)
            engineError(ErrorCode::TableNotFound,
                        QStringLiteral("Tabelle nicht gefunden: %1")
                            .arg(QDir(Session().DirectoryOf(databaseName_)).filePath(tableName_)));
        db.createTable(*def, true);
        info = db.table(tableName_);
    }
    const QString key = tableKey();
    // The lock is taken with the current Exclusive setting and is held until closeCursor resets
    // it.
    lockHolder_ = std::make_unique<TableLock>(db.locks(), key, exclusive_);
    return detail::makeSqlCursor(db, info, key);
}

detail::Database *TTable::storageWhileOpening()
{
    // What openCursor refuses it refuses itself, in its order.
    if (tableName_.isEmpty() || isTextTable())
        return nullptr;
    return &Session().databaseFor(databaseName_);
}

void TTable::afterCursorOpened()
{
    // The new cursor may type fields differently, so cached conversions and any read-ahead from
    // the last open are dropped.
    masterValuesFound_->forgetTyping();
    readAhead_ = {};
    applyOrder();
    // Clearing this makes masterChanged(true) read the master's values again and set the range
    // anew.
    masterValuesSet_ = false;
    if (masterSource_ && masterSource_->DataSet() && masterSource_->DataSet()->Active())
        masterChanged(true);
    // A new engine cursor is made per open, so a pointer from Handle is stale after a reopen.
    engineCursor_ = std::make_unique<TEngineCursor>(this);
}

void TTable::closeCursor()
{
    // The engine cursor goes before the lock, and LockTable's flag is cleared with it.
    engineCursor_.reset();
    lockHolder_.reset();
    masterValuesFound_->forgetTyping();
    readAhead_ = {};
    locked_ = false;
}

QList<IndexDef> TTable::IndexDefs() const
{
    QList<IndexDef> out;
    TableDef def;
    // An open table answers from its cursor; a closed one from the storage, then from the
    // catalogue; a storage error gives an empty list.
    if (cursor_) {
        def = cursor_->def();
    } else {
        try {
            auto info = Session().databaseFor(databaseName_).table(tableName_);
            if (info)
                def = info->def;
            else if (const TableDef *d = Session().FindTableDef(databaseName_, tableName_))
                def = *d;
        } catch (const EDatabaseError &) {
            return out;
        }
    }
    if (!def.primaryKey.isEmpty())
        out << IndexDef{QString(), def.primaryKey, ixPrimary | ixUnique};
    out << def.indexes;
    return out;
}

QStringList TTable::GetIndexNames() const
{
    QStringList names;
    for (const IndexDef &ix : IndexDefs())
        if (!ix.name.isEmpty())
            names << ix.name;
    return names;
}

// The names of a list "A;B" trimmed; asked at every move of a master, so split once per text.
const QStringList &TTable::FieldList::of(const QString &text) const
{
    // The list is split again only when the text differs from the last one; for example, "A; B;;"
    // gives ["A","B"] and blank false. The returned reference is valid only until the next call
    // with different text.
    if (text != from) {
        names.clear();
        for (const QString &f : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            names << f.trimmed();
        blank = text.trimmed().isEmpty();
        from = text;
    }
    return names;
}

QStringList TTable::IndexFields() const
{
    // IndexFieldNames wins whenever it names a field; a blank or ";"-only text falls through to
    // IndexName.
    if (const QStringList &named = indexFieldList_.of(indexFieldNames_); !indexFieldList_.blank)
        return named;
    const QList<IndexDef> defs = IndexDefs();
    if (!indexName_.isEmpty()) {
        for (const IndexDef &ix : defs)
            if (ix.name.compare(indexName_, Qt::CaseInsensitive) == 0)
                return ix.fields;
        // An unknown IndexName is an error; matching ignores case.
        engineError(ErrorCode::IndexNotFound, QStringLiteral("Index nicht gefunden: %1").arg(indexName_));
    }
    // Without a name, the primary key is the order; a table without a primary key has an empty
    // order.
    if (!defs.isEmpty() && defs.first().name.isEmpty())
        return defs.first().fields;
    return {};
}

void TTable::applyOrder()
{
    // Only the storage cursor ("PARADOX") takes an order and range; text cursors keep their own
    // order.
    if (!cursor_ || cursor_->driverName() != QLatin1String("PARADOX"))
        return;
    cursor_->setOrder(IndexFields());
    detail::KeyRange r;
    // A master link takes precedence over SetRange: the range is an exact match on the leading
    // fields, with both ends inclusive.
    if (masterSource_ && masterValuesSet_) {
        r.active = true;
        r.low = r.high = masterValues_;
    } else if (rangeActive_) {
        r.active = true;
        r.low = rangeStart_;
        r.high = rangeEnd_;
        // KeyExclusive applies to both ends at once.
        r.lowExclusive = r.highExclusive = keyExclusive_;
    }
    // When neither applies, the range stays inactive, which removes an earlier one.
    cursor_->setRange(r);
}

void TTable::changeOrder(const std::function<void()> &change)
{
    if (Active())
        CheckBrowseMode();
    // Both settings are saved because each setter clears the other; on failure both are restored
    // and applied again before the error is passed on.
    const QString oldName = indexName_, oldFields = indexFieldNames_;
    change();
    if (Active()) {
        try {
            applyOrder();
        } catch (...) {
            indexName_ = oldName;
            indexFieldNames_ = oldFields;
            applyOrder();
            throw;
        }
        // The current row is read again under the new order only when the change succeeded.
        Resync();
    }
}

void TTable::SetIndexName(const QString &name)
{
    changeOrder([&] {
        indexName_ = name;
        // The field list is cleared so that the name takes effect; IndexFieldNames would otherwise
        // win.
        indexFieldNames_.clear();
    });
}

void TTable::SetIndexFieldNames(const QString &names)
{
    changeOrder([&] {
        indexFieldNames_ = names;
        // Only a non-empty list clears the name, so setting "" falls back to the earlier
        // IndexName.
        if (!names.isEmpty())
            indexName_.clear();
    });
}

// ---- master-detail

void TTable::SetMasterSource(TDataSource *source)
{
    // A dataset cannot be its own master.
    if (source && source->DataSet() == this)
        databaseError(QStringLiteral("Zirkuläre Datenverbindungen sind nicht erlaubt"));
    masterSource_ = source;
    masterLink_.reset();
    masterValuesSet_ = false;
    masterValuesFound_->forgetFields();
    readAhead_ = {};
    // A link exists only with both a source and MasterFields; clearing either one drops the link
    // and its range.
    if (source && !masterFields_.isEmpty()) {
        masterLink_ = std::make_unique<MasterLink>(this);
        masterLink_->SetDataSource(source);
    }
    if (Active()) {
        // Without a link, the master's range is removed and the table returns to the first row.
        if (!masterLink_) {
            applyOrder();
            First();
        } else if (!masterValuesSet_) {
            // Linking may already have followed the master, setting masterValuesSet_; otherwise
            // the master is read now.
            masterChanged(true); // unless linking already followed the master
        }
    }
}

void TTable::SetMasterFields(const QString &fields)
{
    masterFields_ = fields;
    // The link is built again with the new fields through the same path as a change of source.
    SetMasterSource(masterSource_);
}

std::vector<TTable *> TTable::DetailsOf(const TDataSet &master)
{
    std::vector<TTable *> out;
    // This finds details by walking every link of every data source and keeping those that are
    // MasterLinks.
    for (const TDataSource *source : master.dataSources())
        for (TDataLink *link : source->links())
            if (auto *m = dynamic_cast<MasterLink *>(link))
                out.push_back(m->detail());
    return out;
}

// Puts the cursor on the master's new record and reads its first page ahead, unless the detail
// is editing or a record filter (a caller's code) has to see the rows.
void TTable::prefetchForMaster(std::vector<detail::SharedReads *> &held)
{
    readAhead_.set = false;
    // Read-ahead is skipped while editing, when an OnFilterRecord filter must see the rows, or for
    // non-storage cursors; readAhead_.set stays false, so masterChanged reads the master itself.
    if (state_ != TDataSetState::dsBrowse || !masterSource_ || masterFields_.isEmpty() ||
        (Filtered() && OnFilterRecord) || !cursor_ || cursor_->driverName() != QLatin1String("PARADOX"))
        return;
    TDataSet *master = masterSource_->DataSet();
    if (!master || !master->Active() || master->State() != TDataSetState::dsBrowse)
        return;
    QVariantList from, values;
    masterValuesFound_->read(*masterSource_->DataSet(), masterFieldList_.of(masterFields_), from);
    values = from;
    const QStringList index = IndexFields();
    // It stops when the master's values cannot take this table's key types, or when they equal the
    // values already shown.
    if (!masterValuesFound_->typed(*this, *cursor_, index, values) ||
        (masterValuesSet_ && values == masterValues_))
        return;
    cursor_->setOrder(index);
    detail::KeyRange r;
    r.active = true;
    r.low = r.high = values;
    cursor_->setRange(r);
    // held collects the shared reads the prefetch keeps, for the caller to hold.
    cursor_->prefetchFirst(held);
    // The cursor's version is recorded so that masterChanged can tell whether the order or range
    // changed since.
    readAhead_ = {true, from, values, cursor_->localVersion()};
}

void TTable::masterChanged(bool force)
{
    if (!Active() || !masterSource_ || masterFields_.isEmpty())
        return;
    TDataSet *master = masterSource_->DataSet();
    if (!master || !master->Active())
        return;
    // The detail's key fields take the master's values in their own types: the read-ahead of this
    // move did so already and set the cursor's view for them, unless the master's values or that
    // view changed since.
    const ReadAhead ahead = std::exchange(readAhead_, {});
    const bool readAhead = ahead.set && cursor_->localVersion() == ahead.version &&
                           masterValuesFound_->stillAt(*master, ahead.from);
    QVariantList values;
    if (readAhead) {
        // force (used at open and at linking) skips the "unchanged master" shortcut.
        if (!force && masterValuesSet_ && ahead.from == masterValues_)
            return;
        values = ahead.typed;
    } else {
        masterValuesFound_->read(*master, masterFieldList_.of(masterFields_), values);
        if (!force && masterValuesSet_ && values == masterValues_)
            return;
        // Values that cannot be converted to the index fields' types are an error here, unlike the
        // read-ahead, which just gives up.
        if (!masterValuesFound_->typed(*this, *cursor_, IndexFields(), values))
            databaseError(QStringLiteral("%1: MasterFields passen nicht zum Index").arg(Name()));
    }
    CheckBrowseMode();
    masterValues_ = values;
    masterValuesSet_ = true;
    // The read-ahead has already set the order and range for these values, so applyOrder runs only
    // without it.
    if (!readAhead)
        applyOrder();
    First();
}

void TTable::initNewRecord()
{
    if (!masterSource_ || !masterValuesSet_)
        return;
    const QStringList idx = IndexFields();
    // The new record's leading index fields take the master's values, as many as both lists have;
    // for example, master [7] and index [KfzNr, Datum] set only KfzNr.
    for (int i = 0; i < masterValues_.size() && i < idx.size(); ++i)
        current_.values[physicalSlot(*cursor_, idx[i])] = masterValues_[i];
}

// ---- key search

bool TTable::seekKey(const QVariantList &values, bool nearest, int fieldCount)
{
    CheckBrowseMode();
    const QStringList idx = IndexFields();
    QVariantList key;
    for (int i = 0; i < fieldCount && i < idx.size(); ++i)
        key << normalizeFor(*this, *cursor_, idx[i], values.value(i));
    runEvent(BeforeScroll);
    Record r;
    const bool found = cursor_->seek(key, nearest, r);
    if (found) {
        setCurrentRecord(r);
        positionChanged(0);
    } else if (nearest && cursor_->last(r)) {
        // Nothing at or after the key: the cursor goes to the last row.
        setCurrentRecord(r);
        eof_ = true;
        positionChanged(0);
    }
    runEvent(AfterScroll);
    return found;
}

bool TTable::FindKey(const QVariantList &values)
{
    checkActive();
    // Every given value is a key field here; KeyFieldCount applies only to GotoKey and
    // GotoNearest.
    return seekKey(values, false, static_cast<int>(values.size()));
}

void TTable::FindNearest(const QVariantList &values)
{
    checkActive();
    seekKey(values, true, static_cast<int>(values.size()));
}

void TTable::setKeyState(int which, bool clear)
{
    checkActive();
    CheckBrowseMode();
    // Buffer 0 is the search key, 1 the range start and 2 the range end; clear empties it, while
    // the Edit variants keep the earlier values. Field writes go to stateRecord_ while the state
    // is dsSetKey.
    stateRecord_ = &keyBuffers_->edit(which, clear, fields_.width());
    state_ = TDataSetState::dsSetKey;
    dataEvent(TDataEvent::deUpdateState);
}

void TTable::SetKey()
{
    setKeyState(0, true);
}
void TTable::EditKey()
{
    setKeyState(0, false);
}
void TTable::SetRangeStart()
{
    setKeyState(1, true);
}
void TTable::SetRangeEnd()
{
    setKeyState(2, true);
}
void TTable::EditRangeStart()
{
    setKeyState(1, false);
}
void TTable::EditRangeEnd()
{
    setKeyState(2, false);
}

bool TTable::GotoKey()
{
    return gotoKeyBuffer(false);
}

void TTable::GotoNearest()
{
    gotoKeyBuffer(true);
}

bool TTable::gotoKeyBuffer(bool nearest)
{
    checkActive();
    // For example, with KeyFieldCount 0 and two fields assigned, n is 2; with none assigned it is
    // 1.
    const int n = keyFieldCount_ > 0 ? keyFieldCount_ : std::max(1, keyBuffers_->assigned(*this, 0));
    const QVariantList key = keyBuffers_->values(*this, 0, n);
    // The set-key state is left before the search, because seekKey calls CheckBrowseMode.
    if (state_ == TDataSetState::dsSetKey) {
        stateRecord_ = nullptr;
        setState(TDataSetState::dsBrowse);
    }
    return seekKey(key, nearest, n);
}

void TTable::ApplyRange()
{
    checkActive();
    CheckBrowseMode();
    // Each bound uses as many leading fields as were assigned in its own buffer, so the two bounds
    // may differ in length.
    rangeStart_ = keyBuffers_->values(*this, 1, keyBuffers_->assigned(*this, 1));
    rangeEnd_ = keyBuffers_->values(*this, 2, keyBuffers_->assigned(*this, 2));
    rangeActive_ = true;
    applyOrder();
    First();
}

void TTable::CancelRange()
{
    checkActive();
    CheckBrowseMode();
    rangeActive_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    applyOrder();
    First();
}

void TTable::SetRange(const QVariantList &startValues, const QVariantList &endValues)
{
    checkActive();
    CheckBrowseMode();
    // The buffers are filled as well, so a later EditRangeStart or EditRangeEnd starts from these
    // values.
    keyBuffers_->fill(*this, 1, fields_.width(), startValues);
    keyBuffers_->fill(*this, 2, fields_.width(), endValues);
    rangeStart_ = keyBuffers_->values(*this, 1, static_cast<int>(startValues.size()));
    rangeEnd_ = keyBuffers_->values(*this, 2, static_cast<int>(endValues.size()));
    rangeActive_ = true;
    applyOrder();
    First();
}

int TTable::DeleteRange(const QVariantList &low, const QVariantList &high)
{
    if (!Active())
        return deleteRangeClosed(low, high);
    const int n = DeleteRangeUnread(low, high);
    // A view held to one key (a master's rows) that the deletion took whole has nothing to read.
    const QVariantList *shown = masterSource_ && masterValuesSet_                            ? &masterValues_
                                : rangeActive_ && !keyExclusive_ && rangeStart_ == rangeEnd_ ? &rangeStart_
                                                                                             : nullptr;
    // This is true only when the view is held to exactly the deleted key; for example, with master
    // values [7] and DeleteRange([7],[7]) nothing remains to read.
    resyncView(shown && !shown->isEmpty() && low == high &&
               storedKey(*this, *cursor_, IndexFields(), low) == *shown);
    return n;
}

int TTable::DeleteRangeUnread(const QVariantList &low, const QVariantList &high)
{
    if (!Active())
        return deleteRangeClosed(low, high);
    CheckBrowseMode();
    // A writable cursor on an unmodifiable dataset gets the general text; otherwise the cursor's
    // own reason is shown.
    if (!CanModify())
        engineError(ErrorCode::ReadOnly, cursor_->canWrite()
                                             ? QStringLiteral("Datenmenge kann nicht geändert werden")
                                             : cursor_->readOnlyText());
    return cursor_->removeRange(deletionRange(*this, *cursor_, IndexFields(), low, high));
}

// Opening would read the first rows of the order (and sort them in the German order) only for
// them to go: a cursor of the storage, which reads nothing until asked, deletes instead.
int TTable::deleteRangeClosed(const QVariantList &low, const QVariantList &high)
{
    if (tableName_.isEmpty())
        databaseError(QStringLiteral("Kein Tabellenname angegeben"));
    if (isTextTable())
        engineError(ErrorCode::ReadOnly, QStringLiteral("Textdateien können nur gelesen werden"));
    if (ReadOnly())
        engineError(ErrorCode::ReadOnly, QStringLiteral("Datenmenge kann nicht geändert werden"));
    auto &db = Session().databaseFor(databaseName_);
    auto info = db.table(tableName_);
    if (!info) {
        // A table of the catalogue not made yet has no rows; an open would make it.
        if (Session().FindTableDef(databaseName_, tableName_))
            return 0;
        engineError(ErrorCode::TableNotFound,
                    QStringLiteral("Tabelle nicht gefunden: %1")
                        .arg(QDir(Session().DirectoryOf(databaseName_)).filePath(tableName_)));
    }
    // Held as an open holds it: an exclusive open elsewhere refuses the deletion.
    const QString key = tableKey();
    // The lock lives only until this function returns.
    const TableLock open(db.locks(), key, exclusive_);
    const QStringList fields = IndexFields();
    // The storage supplies a cursor ordered on the same IndexFields an open would use.
    detail::Cursor &cursor = db.deletionCursor(info, key, fields);
    return cursor.removeRange(deletionRange(*this, cursor, fields, low, high));
}

void TTable::GotoCurrent(TTable &other)
{
    checkActive();
    other.CheckBrowseMode();
    CheckBrowseMode();
    // Both tables must name the same table key in the same directory, whatever alias each uses.
    if (detail::tableKeyOf(other.tableName_) != tableKey() ||
        Session().DirectoryOf(other.databaseName_) != Session().DirectoryOf(databaseName_))
        databaseError(QStringLiteral("Tabellen stimmen nicht überein"));
    runEvent(BeforeScroll);
    Record r;
    // The other table's row is fetched by its row id and must also be visible in this table's
    // range and filters.
    if (!other.hasCurrent_ || !cursor_->fetch(other.current_.rowId, r) || !cursor_->visible(r))
        databaseError(Msg::RecordNotFound);
    setCurrentRecord(r);
    positionChanged(0);
    runEvent(AfterScroll);
}

// ---- locks

void TTable::LockTable()
{
    checkActive();
    // A null holder means a text table, since openCursor gives text tables no lock.
    if (!lockHolder_)
        engineError(ErrorCode::NotSupported, QStringLiteral("Textdateien können nicht gesperrt werden"));
    lockHolder_->lockTable();
    locked_ = true;
}

void TTable::UnlockTable()
{
    checkActive();
    // Unlocking works even without a holder, and always clears the flag.
    if (lockHolder_)
        lockHolder_->unlockTable();
    locked_ = false;
}

std::unique_ptr<TableLock> TTable::LockClosedTable()
{
    if (tableName_.isEmpty())
        databaseError(QStringLiteral("Kein Tabellenname angegeben"));
    if (isTextTable())
        engineError(ErrorCode::NotSupported, QStringLiteral("Textdateien können nicht gesperrt werden"));
    // The caller owns the holder; the lock is held as long as it lives.
    auto holder =
        std::make_unique<TableLock>(Session().databaseFor(databaseName_).locks(), tableKey(), exclusive_);
    holder->lockTable();
    return holder;
}

void TTable::SetExclusive(bool exclusive)
{
    if (Active())
        databaseError(QStringLiteral("Diese Operation ist bei einer geöffneten Datenmenge nicht zulässig"));
    exclusive_ = exclusive;
}

void TTable::EmptyTable()
{
    if (isTextTable())
        engineError(ErrorCode::ReadOnly, QStringLiteral("Textdateien können nur gelesen werden"));
    if (Active()) {
        // An open table can be emptied only when it was opened exclusively.
        if (!exclusive_)
            engineError(ErrorCode::TableInUse,
                        QStringLiteral("Tabelle %1 ist nicht exklusiv geöffnet").arg(tableName_));
        CheckBrowseMode();
        cursor_->empty();
        Resync();
        return;
    }
    auto &db = Session().databaseFor(databaseName_);
    auto info = db.table(tableName_);
    if (!info)
        engineError(ErrorCode::TableNotFound, QStringLiteral("Tabelle nicht gefunden: %1").arg(tableName_));
    // A closed table is emptied under an exclusive hold that lasts until return, through a
    // temporary cursor.
    const lock::LockHandle excl = TableLock::openExclusive(*db.locks(), tableKey());
    auto cursor = detail::makeSqlCursor(db, info, tableKey());
    cursor->empty();
}

} // namespace dbe
