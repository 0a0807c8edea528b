#include "dbe/sqlite/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <unistd.h>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dbe/Errors.h"
#include "dbe/detail/TableDefJson.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Catalogue.h"
#include "dbe/sqlite/EngineSetup.h"
#include "dbe/sqlite/KeyOrder.h"
#include "dbe/sqlite/NewStorageFile.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/SortKeys.h"
#include "dbe/sqlite/SqlCursor.h"
#include "dbe/sqlite/SqlFilter.h"
#include "dbe/sqlite/StorageCheck.h"
#include "dbe/sqlite/StorageErrors.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

namespace {

const char *kFileName = "dbe.sqlite";

bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareTextUtf8(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

// The layer's text order as the collation its statements name.
void registerTextCollation(sqlite3 *db)
{
    if (sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, &collate, nullptr) != SQLITE_OK)
        engineError(ErrorCode::General,
                    QStringLiteral("Die Sortierfolge für Texte kann nicht eingerichtet werden"));
}

} // namespace

QString quoteIdent(const QString &name)
{
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    if (name.contains(QLatin1Char('"')))
        q += QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else
        q += name;
    q += QLatin1Char('"');
    return q;
}

QString tableKeyOf(const QString &tableName)
{
    // Asked at every table look-up: plain string work, no file-system path object.
    QStringView name = QStringView(tableName).mid(tableName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name = name.left(dot);
    // Asked several times at every open: an ASCII name (as table names are) lower-cased in one pass.
    QString key(name.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toString().toLower();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return key;
}

int TableInfo::fieldIndex(const QString &name) const
{
    for (int i = 0; i < def.fields.size(); ++i)
        if (sameName(def.fields[i].name, name))
            return i;
    return -1;
}

Database::Database(const QString &directory, std::function<void(bool over)> checkWaiting)
    : directory_(directory), plainTexts_(std::make_unique<PlainTexts>(*this)),
      catalogue_(std::make_unique<Catalogue>(*this)), sortKeys_(std::make_unique<SortKeys>(*this)),
      checkWaiting_(std::move(checkWaiting))
{
    QDir().mkpath(directory);
    const QString file = QDir(directory).filePath(QString::fromLatin1(kFileName));
    file_ = file;
    const QFileInfo info(file);
    bool exists = info.exists();
    // Only a directory without a storage file gets a new one; an emptied file is no fresh start.
    if (exists && info.isFile() && info.size() == 0)
        engineError(
            ErrorCode::General,
            QStringLiteral("Die Datenbankdatei %1 ist leer und damit beschädigt; sie wird nicht verändert")
                .arg(file));
    // Without write access to the directory neither the journal nor lock files can be made there.
    readOnly_ = !writable(directory) || (exists && !writable(file));
    if (readOnly_ && !exists)
        engineError(ErrorCode::ReadOnly,
                    QStringLiteral("Das Datenverzeichnis %1 ist schreibgeschützt und enthält keine Datenbank")
                        .arg(directory));
    if (!readOnly_) {
        removeUnfinishedStorageFiles(directory);
        if (!exists)
            createStorageFile(file);
        exists = true;
    }
    open(file, readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    try {
        // The storage falls back to reading by itself where the file denies writing.
        readOnly_ = readOnly_ || sqlite3_db_readonly(db_, "main") == 1;
        if (!readOnly_)
            marker_ = std::make_unique<UseMarker>(directory);
        if (exists)
            checkFile(file);
        if (readOnly_) {
            sqlite3_stmt *s = prepare(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '_dbe_tables'"));
            catalogue_->setPresent(stepRow(s, QString()));
            sqlite3_reset(s);
            return;
        }
        // The catalogue table is there: checkFile refuses a file without it, and a new one is made
        // with it.
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::registerFunctions(sqlite3 *db)
{
    filter::registerSqlFunctions(db);
    registerTextCollation(db);
    registerRowFeed(db);
    SortKeys::registerFunction(db);
}

void Database::open(const QString &file, int flags)
{
    setUpEngineOnce();
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        raiseStorageError(code, QString(), directory_);
    }
    sqlite3_busy_handler(db_, &Database::waitForTurn, this);
    registerFunctions(db_);
}

sqlite3 *Database::sideReader()
{
    // Not on a file found damaged: that one is read by this connection alone.
    if (std::exchange(sideTried_, true) || sqlite3_threadsafe() == 0 || !damage_.isEmpty())
        return side_;
    const QString file = QDir(directory_).filePath(QString::fromLatin1(kFileName));
    if (sqlite3_open_v2(file.toUtf8().constData(), &side_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(side_);
        side_ = nullptr;
        return nullptr;
    }
    // The statements it runs are this connection's, with the same functions and collation.
    registerFunctions(side_);
    return side_;
}

unsigned Database::plainTextOrder(const TableInfo &info, int field, bool indexLeads)
{
    return plainTexts_->order(info, field, indexLeads);
}

unsigned Database::plainTextSets(sqlite3_stmt *texts, const QString &table)
{
    return plainTexts_->textSets(texts, table);
}

unsigned Database::wholeTextOrder(const TableInfo &info, int field)
{
    return plainTexts_->wholeSets(info, field);
}

void Database::rangeTextsRead(const TableInfo &info, int field, quint64 rows)
{
    plainTexts_->rangeRead(info, field, rows);
}

int Database::stepRowWrite(const TableInfo &info, sqlite3_stmt *statement, const QVariantList &values)
{
    return plainTexts_->stepRowWrite(info, statement, values);
}

void Database::forgetPlainTextOrder(const TableInfo &info, int field)
{
    plainTexts_->forget(info, field);
}

quint64 Database::textWrites(const TableInfo &info, int field, unsigned sets) const
{
    return plainTexts_->textWrites(info.key, field, sets);
}

quint64 Database::plainTextsGeneration() const
{
    return plainTexts_->generation();
}

std::shared_ptr<TableInfo> Database::table(const QString &tableName)
{
    return catalogue_->table(tableName);
}

void Database::createTable(const TableDef &def, bool ifMissing)
{
    catalogue_->createTable(def, ifMissing);
}

void Database::dropAllRows(const TableInfo &info)
{
    catalogue_->dropAllRows(info);
}

void Database::ensureIndex(const TableInfo &info, const QStringList &columns)
{
    catalogue_->ensureIndex(info, columns);
}

void Database::forgetIndexes(const TableInfo &info)
{
    catalogue_->forgetIndexes(info);
}

void Database::close()
{
    deletionCursors_.clear();
    for (sqlite3_stmt *s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
    for (sqlite3_stmt *&s : controls_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite3_close(side_);
    side_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void Database::checkFile(const QString &file)
{
    // A file that is no database, or one of another program, gets nothing written into it.
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT count(*), count(CASE WHEN name = '_dbe_tables' THEN 1 END) FROM sqlite_master", -1, &s,
        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    // New files are built with their tables (see createStorageFile): one without is another's.
    const bool foreign = rc == SQLITE_ROW && sqlite3_column_int(s, 1) == 0;
    sqlite3_finalize(s);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
        engineError(
            ErrorCode::General,
            QStringLiteral("Die Datenbankdatei %1 ist beschädigt oder keine Datenbank; sie wird nicht "
                           "verändert")
                .arg(file));
    if (foreign)
        engineError(
            ErrorCode::General,
            QStringLiteral("Die Datei %1 ist keine Datenbank dieses Programms; sie wird nicht verändert")
                .arg(file));
    if (rc != SQLITE_ROW)
        raise(QString());
    // Damage inside: nothing more is written into it, what is still readable can be read.
    bool damaged = false;
    if (marker_ && marker_->previousEndedUncleanly()) {
        // A process ended amid a write: the start waits for the full check (the waiting is told).
        CheckBehind full(file, CheckDepth::Full, &Database::registerFunctions, std::chrono::milliseconds(0));
        damaged = waitedDamaged(full);
    } else {
        check_ =
            std::make_unique<CheckBehind>(file, CheckDepth::Quick, &Database::registerFunctions, kCheckDelay);
    }
    if (!damaged)
        return;
    damage_ = QStringLiteral("Die Datenbankdatei %1 ist beschädigt").arg(file);
    if (!readOnly_) {
        close();
        marker_.reset();
        readOnly_ = true;
        open(file, SQLITE_OPEN_READONLY);
    }
}

bool Database::waitedDamaged(CheckBehind &check)
{
    bool told = false;
    const CheckBehind::Verdict verdict = check.wait([&] {
        if (checkWaiting_) {
            told = true;
            checkWaiting_(false);
        }
    });
    if (told)
        checkWaiting_(true);
    return verdict == CheckBehind::Verdict::Damaged;
}

void Database::settleCheck(bool wait)
{
    if (!check_)
        return;
    if (!wait && check_->verdict() == CheckBehind::Verdict::Running)
        return;
    const bool damaged = waitedDamaged(*check_);
    check_.reset();
    marksDue_ = !damaged;
    if (!damaged)
        return;
    // Found behind: the connection is in use, so it stays; every write is refused from now on.
    damage_ = QStringLiteral("Die Datenbankdatei %1 ist beschädigt").arg(file_);
    readOnly_ = true;
    if (damaged_)
        damaged_(damageNotice());
}

void Database::settleBeforeEnd()
{
    if (check_ && !readOnly_ && (plainTexts_->marksDue() || sortKeys_->refusedDue()))
        settleCheck(true);
    checkSettled();
}

bool Database::checkSettled()
{
    if (check_)
        check_->beginNow();
    settleCheck(false);
    // Called from the program's loop, where no statement steps: the marks can be written at once.
    if (!check_ && std::exchange(marksDue_, false) && !readOnly_) {
        plainTexts_->markWhatWasRead();
        sortKeys_->makeRefused();
    }
    return !check_;
}

void Database::awaitCheck()
{
    settleCheck(true);
}

QString Database::damageNotice() const
{
    return damage_.isEmpty()
               ? QString()
               : damage_ + QStringLiteral("; sie wird nur zum Lesen geöffnet, damit nichts mehr "
                                          "hineingeschrieben wird.");
}

// Another workstation writes: wait in short random steps, so that a writer
// releasing and taking the lock again in a loop cannot keep this one out,
// for 30 seconds in all; then the storage reports busy.
int Database::waitForTurn(void *self, int attempt)
{
    auto *db = static_cast<Database *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        db->waitingSince_ = now;
    if (now - db->waitingSince_ >= kWriteWait)
        return 0;
    lock::waitRandomStep();
    return 1;
}

Database::~Database()
{
    endReads();
    if (explicitTx_)
        control(Control::Rollback);
    close();
}

QString Database::readOnlyText(const QString &table) const
{
    if (damage_.isEmpty())
        return readOnlyMessage(table, directory_);
    const QString tabelle = table.isEmpty() ? QString() : QStringLiteral("Tabelle %1: ").arg(table);
    return tabelle + damage_ + QStringLiteral("; es kann nur gelesen werden");
}

void Database::raise(const QString &table) const
{
    raiseStorageError(sqlite3_errcode(db_), table, directory_);
}

bool Database::stepRow(sqlite3_stmt *s, const QString &table) const
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(s);
    raiseStorageError(rc, table, directory_);
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = tryPrepare(sql);
    if (!stmt)
        raise(QString());
    return stmt;
}

sqlite3_stmt *Database::tryPrepare(const QString &sql)
{
    if (auto it = statements_.constFind(sql); it != statements_.constEnd())
        return again(*it);
    if (readDepth_ > 0)
        renewReads();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    statements_.insert(sql, stmt);
    return stmt;
}

sqlite3_stmt *Database::again(sqlite3_stmt *stmt)
{
    if (readDepth_ > 0)
        renewReads();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return stmt;
}

void Database::exec(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        raise(QString());
    }
}

void Database::checkExternalChanges()
{
    // A read transaction held long enough gives way here as at any statement. One that read the
    // version holds the storage's lock, and a write holds its lock from its begin on, so that no
    // other connection commits before either ends. (A failure the storage ended it for leaves it
    // without the lock: asked again.)
    if (readDepth_ > 0)
        renewReads();
    const bool locked = readTx_ || explicitTx_ || writeDepth_ > 0;
    if (locked && versionRead_ && sqlite3_get_autocommit(db_) == 0)
        return;
    sqlite3_stmt *s = prepare(QStringLiteral("PRAGMA data_version"));
    if (stepRow(s, QString())) {
        versionRead_ = locked;
        const int v = sqlite3_column_int(s, 0);
        if (v != dataVersion_) {
            if (dataVersion_ != -1)
                ++changes_;
            dataVersion_ = v;
        }
    }
    sqlite3_reset(s);
}

qint64 Database::externalCommits()
{
    sqlite3_stmt *s = prepare(QStringLiteral("PRAGMA data_version"));
    const int rc = sqlite3_step(s);
    const qint64 v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    if (rc != SQLITE_ROW)
        raise(QString());
    return v;
}

void Database::enterReads()
{
    if (check_)
        settleCheck(false);
    if (readDepth_++ > 0 || explicitTx_ || writeDepth_ > 0)
        return;
    beginReads(std::chrono::steady_clock::now());
}

void Database::leaveReads()
{
    if (readDepth_ > 0 && --readDepth_ == 0)
        endReads();
}

void Database::beginReads(std::chrono::steady_clock::time_point now)
{
    // One whose end failed before is ended first. Deferred: the storage's lock is taken by the first
    // read, not here. No write is under way here, so a transaction still open is a read one that
    // could not be ended: it serves as this one (the next end tries again).
    endReads();
    readTx_ = control(Control::Begin) == SQLITE_OK || sqlite3_get_autocommit(db_) == 0;
    readSince_ = now;
}

void Database::endReads()
{
    if (!std::exchange(readTx_, false))
        return;
    // Left open, it would hold other workstations' commits off and refuse the next BEGIN: when
    // neither COMMIT nor ROLLBACK ends it (a failing drive), the next start or end of reads tries again.
    if (control(Control::Commit) != SQLITE_OK && control(Control::Rollback) != SQLITE_OK)
        readTx_ = sqlite3_get_autocommit(db_) == 0;
}

void Database::renewReads()
{
    if (explicitTx_ || writeDepth_ > 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (readTx_ && now - readSince_ < kReadHold)
        return;
    if (readTx_) {
        // A statement still stepping keeps the lock whatever is committed: ended at a later one.
        if (statementStepping())
            return;
        endReads();
    }
    beginReads(now);
}

void Database::pauseReads()
{
    if (readTx_ && !statementStepping())
        endReads();
}

int Database::control(Control which)
{
    static const char *const texts[] = {"BEGIN", "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
    // A transaction begins or ends here, and every one of them: other writers' commits are asked
    // for anew in the next.
    versionRead_ = false;
    sqlite3_stmt *&s = controls_[static_cast<int>(which)];
    if (!s && sqlite3_prepare_v3(db_, texts[static_cast<int>(which)], -1, SQLITE_PREPARE_PERSISTENT, &s,
                                 nullptr) != SQLITE_OK) {
        s = nullptr;
        return sqlite3_errcode(db_);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s); // the storage's error code stays what the step left
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Database::statementStepping() const
{
    for (sqlite3_stmt *s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

void Database::beginWrite(const QString &table)
{
    awaitCheck();
    if (readOnly_)
        engineError(ErrorCode::ReadOnly, readOnlyText(QString()));
    endReads();
    if (explicitTx_ || writeDepth_++ > 0)
        return;
    if (control(Control::BeginImmediate) != SQLITE_OK) {
        writeDepth_ = 0;
        raise(table);
    }
}

void Database::endWrite(bool commitIt, const QString &table)
{
    if (explicitTx_ || --writeDepth_ > 0)
        return;
    writeDepth_ = 0;
    if (commitIt) {
        if (control(Control::Commit) != SQLITE_OK) {
            // The commit's failure (a disk that fails or is full) is what the user is told,
            // not the rollback's.
            const int code = sqlite3_errcode(db_);
            control(Control::Rollback);
            plainTexts_->clear();
            sortKeys_->forget();
            raiseStorageError(code, table, directory_);
        }
    } else {
        control(Control::Rollback);
        plainTexts_->clear(); // rows a rollback brings back were never looked at
        sortKeys_->forget();
    }
}

bool Database::tryWrite(const std::function<void()> &write)
{
    try {
        return writeAtOnce([&] {
            write();
            return true;
        });
    } catch (const std::exception &) {
        return false;
    }
}

bool Database::writeAtOnce(const std::function<bool()> &write)
{
    if (check_)
        settleCheck(false);
    if (check_ || readOnly_ || statementStepping())
        return false;
    if (explicitTx_ || writeDepth_ > 0) {
        // Inside the write under way, as a part of it that alone is undone when it fails.
        if (!execSavepoint("SAVEPOINT dbe_at_once"))
            return false;
        bool written = false;
        try {
            written = write();
        } catch (...) {
            execSavepoint("ROLLBACK TO dbe_at_once");
            execSavepoint("RELEASE dbe_at_once");
            throw;
        }
        if (!written)
            execSavepoint("ROLLBACK TO dbe_at_once");
        return execSavepoint("RELEASE dbe_at_once") && written;
    }
    endReads();
    // Not waiting for another workstation's write, and only briefly for its reads to end before
    // the commit: the caller does without.
    sqlite3_busy_handler(db_, nullptr, nullptr);
    const int begun = control(Control::BeginImmediate);
    if (begun != SQLITE_OK) {
        sqlite3_busy_handler(db_, &Database::waitForTurn, this);
        return false;
    }
    writeDepth_ = 1;
    bool written = false;
    try {
        written = write();
    } catch (...) {
        writeDepth_ = 0;
        control(Control::Rollback);
        sqlite3_busy_handler(db_, &Database::waitForTurn, this);
        throw;
    }
    writeDepth_ = 0;
    sqlite3_busy_timeout(db_, 100);
    const bool committed = written && control(Control::Commit) == SQLITE_OK;
    if (!committed)
        control(Control::Rollback);
    sqlite3_busy_handler(db_, &Database::waitForTurn, this);
    return committed;
}

bool Database::execSavepoint(const char *sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::shared_ptr<lock::TableLocks> Database::locks()
{
    if (!locks_)
        locks_ = readOnly_ ? lock::TableLocks::forReadOnlyDirectory(directory_, readOnlyText(QString()))
                           : lock::TableLocks::forDirectory(directory_);
    return locks_;
}

Cursor &Database::deletionCursor(const std::shared_ptr<TableInfo> &info, const QString &lockTable,
                                 const QStringList &fields)
{
    DeletionCursor &kept = deletionCursors_[info->key];
    // A table made anew (another layout) gets a cursor of its own.
    if (!kept.cursor || kept.info != info) {
        kept.cursor.reset();
        kept.info = info;
        kept.cursor = makeSqlCursor(*this, info, lockTable);
    }
    kept.cursor->setOrder(fields);
    return *kept.cursor;
}

bool Database::holdsTransactionWrite(const QString &table) const
{
    return txWrites_.count(table) > 0;
}

void Database::keepTransactionWrite(const QString &table, lock::LockHandle handle)
{
    txWrites_[table] = std::move(handle);
}

bool Database::keepForTransaction(lock::LockHandle &handle)
{
    if (!explicitTx_)
        return false;
    txRecords_.push_back(std::move(handle));
    return true;
}

void Database::startTransaction()
{
    if (explicitTx_)
        engineError(ErrorCode::General, QStringLiteral("Transaktion ist bereits aktiv"));
    awaitCheck();
    if (readOnly_)
        engineError(ErrorCode::ReadOnly, readOnlyText(QString()));
    endReads();
    if (control(Control::BeginImmediate) != SQLITE_OK)
        raise(QString());
    explicitTx_ = true;
}

void Database::commit()
{
    if (!explicitTx_)
        return;
    if (control(Control::Commit) != SQLITE_OK)
        raise(QString());
    explicitTx_ = false;
    txWrites_.clear();
    txRecords_.clear();
}

void Database::rollback()
{
    if (!explicitTx_)
        return;
    control(Control::Rollback);
    plainTexts_->clear();
    sortKeys_->forget();
    explicitTx_ = false;
    txWrites_.clear();
    txRecords_.clear();
    noteChange();
}

} // namespace dbe::detail
