#include "dbe/sqlite/RowWriter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <sqlite3.h>

#include "dbe/Errors.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/KeyOrder.h"
#include "dbe/sqlite/SortKeys.h"

namespace dbe::detail {

// A write: the lock between processes, then one storage transaction
// (inside an explicit transaction when one is open), committed at the end.
class RowWriter::WriteScope {
public:
    RowWriter &c;
    lock::LockHandle handle;
    bool ok = false;
    explicit WriteScope(RowWriter &cursor) : c(cursor)
    {
        c.db_.awaitCheck();
        if (c.db_.readOnly())
            engineError(ErrorCode::ReadOnly, c.rows_.readOnlyText());
        if (!c.db_.holdsTransactionWrite(c.lockTable_)) {
            try {
                // Inside an explicit transaction this connection holds the storage's write lock:
                // the table lock's holder could not write until it ends, so waiting is no use.
                handle = c.db_.locks()->beginWrite(c.lockTable_, !c.db_.inTransaction());
            } catch (const lock::LockError &e) {
                engineError(ErrorCode::Locked, e.message());
            }
            if (c.db_.inTransaction())
                c.db_.keepTransactionWrite(c.lockTable_, std::move(handle));
        }
        c.db_.beginWrite(c.info_.def.name);
    }
    void done()
    {
        // The keys of the German order written with the rows, not in a write of their own later.
        c.db_.sortKeys().fillWithin(c.info_);
        c.db_.endWrite(true, c.info_.def.name);
        ok = true;
        c.db_.noteChange();
    }
    ~WriteScope()
    {
        if (!ok) {
            try {
                c.db_.endWrite(false);
            } catch (...) {
            }
        }
    }
};

void RowWriter::insert(Record &record)
{
    WriteScope w(*this);
    for (int i = 0; i < info_.def.fields.size(); ++i) {
        if (info_.def.fields[i].type == FieldType::AutoInc && isBlank(record.values.value(i))) {
            // The next number is the highest plus one: an index makes that a probe, not a scan.
            db_.ensureIndex(info_, {info_.def.fields[i].name});
            sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                              .arg(quoteIdent(info_.def.fields[i].name), info_.sqlName));
            if (db_.stepRow(s, info_.def.name))
                record.values[i] = sqlite3_column_int(s, 0);
            sqlite3_reset(s);
        }
    }
    checkUnique(record, 0);
    sqlite3_stmt *s = insertStatement_;
    if (s) {
        // Only the fields with a value are bound below: the others are null as cleared.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    } else {
        QStringList marks;
        for (int i = 0; i < info_.quotedColumns.size(); ++i)
            marks << QStringLiteral("?");
        s = insertStatement_ =
            db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(info_.sqlName, info_.quotedColumns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))));
    }
    bindInsert(s, record.values);
    if (db_.stepRowWrite(info_, s, record.values) != SQLITE_DONE) {
        sqlite3_reset(s);
        db_.raise(info_.def.name);
    }
    sqlite3_reset(s);
    record.rowId = sqlite3_last_insert_rowid(db_.handle());
    db_.sortKeys().inserted(info_);
    w.done();
}

// The insert's values bound: a text as UTF-8 from a buffer the cursor keeps, which the storage
// reads at the step instead of copying it at the bind (the next insert clears the bindings
// before it changes the buffers); every other value as bindValue binds it.
void RowWriter::bindInsert(sqlite3_stmt *s, const QList<QVariant> &values)
{
    const QList<FieldDef> &defs = std::as_const(info_.def).fields;
    const qsizetype n = std::min(values.size(), defs.size());
    if (insertTexts_.size() < static_cast<size_t>(n))
        insertTexts_.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant &value = values[i];
        if (!value.isValid() || value.isNull())
            continue;
        const FieldType type = defs[i].type;
        if ((type != FieldType::String && type != FieldType::Memo) || value.typeId() != QMetaType::QString) {
            bindValue(s, static_cast<int>(i) + 1, value, type);
            continue;
        }
        std::string &utf8 = insertTexts_[static_cast<size_t>(i)];
        textToUtf8(*static_cast<const QString *>(value.constData()), utf8);
        sqlite3_bind_text(s, static_cast<int>(i) + 1, utf8.data(), static_cast<int>(utf8.size()),
                          SQLITE_STATIC);
    }
}

void RowWriter::update(const Record &record)
{
    WriteScope w(*this);
    writeUpdate(record);
    w.done();
}

RowClaim RowWriter::claimRow(qint64 rowId)
{
    if (db_.readOnly())
        return {};
    RowClaim claim;
    claim.lock = lockRow(rowId);
    // Asked after the lock is had: a commit from then on shows, one before it is in what Edit reads.
    claim.externalCommits = db_.externalCommits();
    claim.changes = db_.changeCount();
    claim.claimed = true;
    return claim;
}

void RowWriter::updateClaimed(const Record &record, const Record &readAtClaim, const RowClaim &claim)
{
    if (!claim.claimed) {
        update(record);
        return;
    }
    WriteScope w(*this);
    // Only another workstation can have changed the row behind the claim (this process's own
    // cursors share it): when none has committed since, nothing needs comparing.
    const bool othersWrote = db_.externalCommits() != claim.externalCommits;
    if (othersWrote) {
        Record stored;
        if (!rows_.fetch(record.rowId, stored))
            engineError(ErrorCode::RecordNotFound,
                        QStringLiteral("Tabelle %1: Der Datensatz wurde inzwischen an einem anderen "
                                       "Arbeitsplatz gelöscht. Ihre Eingaben sind nicht gespeichert; mit "
                                       "Abbrechen werden sie verworfen.")
                            .arg(info_.def.name));
        for (int i = 0; i < info_.def.fields.size(); ++i)
            if (stored.values.value(i) != readAtClaim.values.value(i))
                engineError(ErrorCode::RecordChanged,
                            QStringLiteral("Tabelle %1: Der Datensatz wurde inzwischen an einem anderen "
                                           "Arbeitsplatz geändert. Ihre Eingaben sind nicht gespeichert; mit "
                                           "Abbrechen wird der gespeicherte Stand neu gelesen.")
                                .arg(info_.def.name));
    }
    // Nothing written since the claim: the row is stored as read then, and no row came beside it.
    writeUpdate(record, othersWrote || db_.changeCount() != claim.changes ? nullptr : &readAtClaim);
    w.done();
}

void RowWriter::remove(qint64 rowId)
{
    lock::LockHandle claim = lockRow(rowId);
    WriteScope w(*this);
    sqlite3_stmt *s = db_.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(info_.sqlName));
    sqlite3_bind_int64(s, 1, rowId);
    if (sqlite3_step(s) != SQLITE_DONE) {
        sqlite3_reset(s);
        db_.raise(info_.def.name);
    }
    sqlite3_reset(s);
    w.done();
    db_.keepForTransaction(claim);
}

void RowWriter::empty()
{
    WriteScope w(*this);
    db_.sortKeys().emptyTable(info_);
    w.done();
}

namespace {

[[noreturn]] void lockRefused(const lock::LockError &e)
{
    engineError(e.reason() == lock::LockError::Reason::ReadOnly   ? ErrorCode::ReadOnly
                : e.reason() == lock::LockError::Reason::LockFile ? ErrorCode::General
                                                                  : ErrorCode::Locked,
                e.message());
}

} // namespace

// The record lock of a row, or the refusal naming the table.
lock::LockHandle RowWriter::lockRow(qint64 rowId)
{
    try {
        return db_.locks()->lockRecord(info_.def.name, rowId);
    } catch (const lock::LockError &e) {
        lockRefused(e);
    }
}

lock::LockHandle RowWriter::lockRows(std::vector<qint64> rowIds)
{
    try {
        return db_.locks()->lockRecords(info_.def.name, std::move(rowIds));
    } catch (const lock::LockError &e) {
        lockRefused(e);
    }
}

// The UPDATE of a stored row, inside a write scope; `stored`: the row as stored, when known.
void RowWriter::writeUpdate(const Record &edited, const Record *stored)
{
    // A text another program wrote in other bytes is written back as it was unless it was changed.
    const std::unique_ptr<Record> kept = keepStoredTexts(edited);
    const Record &record = kept ? *kept : edited;
    // A key the edit left as stored stays the row's own: it makes no duplicate.
    checkUnique(record, record.rowId, &edited, stored);
    if (updateSql_.isEmpty()) {
        QStringList sets;
        for (const QString &c : std::as_const(info_.quotedColumns))
            sets << c + QStringLiteral(" = ?");
        updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                         .arg(info_.sqlName, sets.join(QStringLiteral(", ")));
    }
    sqlite3_stmt *s = db_.prepare(updateSql_);
    int i = 0;
    for (; i < info_.def.fields.size(); ++i)
        bindValue(s, i + 1, record.values.value(i), info_.def.fields[i].type);
    sqlite3_bind_int64(s, i + 1, record.rowId);
    if (db_.stepRowWrite(info_, s, record.values) != SQLITE_DONE) {
        sqlite3_reset(s);
        db_.raise(info_.def.name);
    }
    const bool changed = sqlite3_changes(db_.handle()) > 0;
    sqlite3_reset(s);
    if (!changed)
        engineError(ErrorCode::RecordNotFound, Msg::RecordNotFound);
}

int RowWriter::removeRange(const KeyRange &range)
{
    // The range's own condition, in the collation throughout: the view's range and what its
    // order may compare as stored play no part in it.
    std::vector<Bind> binds;
    const QString cond = order_.collatedRangeWhere(range, binds);
    if (cond.isEmpty())
        engineError(ErrorCode::General,
                    QStringLiteral("Tabelle %1: kein Bereich zum Löschen angegeben").arg(info_.def.name));
    WriteScope w(*this);
    // None of the rows another workstation edits goes. Under this process's table lock no
    // other can write meanwhile, so only the rows locked elsewhere are looked at; else every
    // row that goes is claimed first, all with one handle.
    std::optional<std::vector<qint64>> lockedElsewhere;
    try {
        lockedElsewhere = db_.locks()->rowsLockedElsewhereUnderTableLock(info_.def.name);
    } catch (const lock::LockError &e) {
        engineError(ErrorCode::General, e.message());
    }
    const bool tableLocked = lockedElsewhere.has_value();
    std::vector<qint64> going;
    const auto readRows = [&](sqlite3_stmt *s) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            going.push_back(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            db_.raise(info_.def.name);
    };
    // The statements of the last condition are kept: a cascade deletes by the same one each time.
    if (cond != ranged_.cond)
        ranged_ = {cond};
    const auto kept = [this](sqlite3_stmt *&s, const char *text) {
        if (s)
            return db_.again(s);
        return s = db_.prepare(QString::fromLatin1(text).arg(info_.sqlName, ranged_.cond));
    };
    if (!tableLocked) {
        sqlite3_stmt *rows = kept(ranged_.rows, "SELECT rowid FROM %1 WHERE %2");
        bindAll(rows, binds, 1);
        readRows(rows);
    } else if (!lockedElsewhere->empty()) {
        // Only the rows locked elsewhere are looked up: with none, as a rule, no statement is made.
        sqlite3_stmt *rows = kept(ranged_.rowsById, "SELECT rowid FROM %1 WHERE (%2) AND rowid = ?");
        const int rowIdMark = bindAll(rows, binds, 1);
        for (const qint64 rowId : *lockedElsewhere) {
            sqlite3_bind_int64(rows, rowIdMark, rowId);
            readRows(rows);
        }
    }
    lock::LockHandle claim;
    if (!going.empty())
        claim = lockRows(std::move(going));
    sqlite3_stmt *s = kept(ranged_.remove, "DELETE FROM %1 WHERE %2");
    bindAll(s, binds, 1);
    if (sqlite3_step(s) != SQLITE_DONE) {
        sqlite3_reset(s);
        db_.raise(info_.def.name);
    }
    sqlite3_reset(s);
    const int n = sqlite3_changes(db_.handle());
    w.done();
    if (claim.isHeld())
        db_.keepForTransaction(claim);
    return n;
}

// Unique keys where blank equals blank (the storage's own unique indexes
// would let blanks repeat): one query per key, its text kept per pattern
// of blank key fields.
void RowWriter::buildUniqueKeys()
{
    if (!uniqueKeysBuilt_) {
        QList<QStringList> keys;
        if (!info_.def.primaryKey.isEmpty())
            keys << info_.def.primaryKey;
        for (const IndexDef &ix : info_.def.indexes)
            if (ix.options & (ixUnique | ixPrimary))
                keys << ix.fields;
        for (const QStringList &k : keys) {
            std::vector<int> cols;
            for (const QString &f : k)
                if (const int i = info_.fieldIndex(f); i >= 0)
                    cols.push_back(i);
            if (!cols.empty() && cols.size() <= 32)
                uniqueKeys_.push_back(std::move(cols));
        }
        uniqueKeysBuilt_ = true;
    }
}

static quint64 blankMask(const Record &record, const std::vector<int> &cols)
{
    quint64 blanks = 0;
    for (size_t j = 0; j < cols.size(); ++j)
        if (isBlank(record.values.value(cols[j])))
            blanks |= 1ULL << j;
    return blanks;
}

std::unique_ptr<Record> RowWriter::keepStoredTexts(const Record &record)
{
    std::unique_ptr<Record> kept;
    std::vector<StoredTextSlot> texts;
    for (int i = 0; i < std::min<int>(record.values.size(), info_.def.fields.size()); ++i) {
        const FieldType type = info_.def.fields[i].type;
        if ((type == FieldType::String || type == FieldType::Memo) && mayBeOtherBytes(record.values[i])) {
            if (!kept)
                kept = std::make_unique<Record>(record);
            texts.push_back({info_.quotedColumns[i], &kept->values[i]});
        }
    }
    if (!restoreStoredBytes(db_, info_, record.rowId, texts))
        return nullptr;
    return kept;
}

void RowWriter::checkUnique(const Record &record, qint64 self, const Record *edited, const Record *stored)
{
    buildUniqueKeys();
    for (size_t k = 0; k < uniqueKeys_.size(); ++k) {
        const std::vector<int> &cols = uniqueKeys_[k];
        if (edited && stored && std::all_of(cols.begin(), cols.end(), [&](int c) {
                return edited->values.value(c) == stored->values.value(c);
            }))
            continue;
        const quint64 blanks = blankMask(record, cols);
        // Every parameter is bound below: a reset is all a kept statement needs.
        sqlite3_stmt *&s = uniqueStatements_[(static_cast<quint64>(k) << 32) | blanks];
        if (s) {
            sqlite3_reset(s);
        } else {
            QStringList parts;
            for (size_t j = 0; j < cols.size(); ++j)
                parts << quoteIdent(info_.def.fields[cols[j]].name) +
                             (blanks & (1ULL << j) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
            s = db_.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid <> ? LIMIT 1")
                                .arg(info_.sqlName, parts.join(QStringLiteral(" AND "))));
        }
        int n = 1;
        for (size_t j = 0; j < cols.size(); ++j)
            if (!(blanks & (1ULL << j)))
                bindValue(s, n++, record.values.value(cols[j]), info_.def.fields[cols[j]].type);
        sqlite3_bind_int64(s, n, self);
        const bool dup = db_.stepRow(s, info_.def.name);
        sqlite3_reset(s);
        if (dup)
            engineError(ErrorCode::KeyViolation, Msg::KeyViolation);
    }
}

} // namespace dbe::detail
