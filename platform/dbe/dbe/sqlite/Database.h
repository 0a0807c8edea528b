#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "dbe/Schema.h"
#include "dbe/detail/SharedReads.h"
#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/StorageErrors.h"
#include "dbe/sqlite/ValueCodec.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dbe::detail {

struct OrderText;
class Cursor;

// The layout of one stored table: its definition and the names used in SQL.
struct TableInfo {
    TableDef def;
    QString sqlName;                           // quoted table name in the storage
    QString key;                               // lower-case name without extension
    QString selectList;                        // "rowid, \"A\", \"B\", ..."
    QStringList quotedColumns;                 // the quoted column of each field
    int fieldIndex(const QString &name) const; // 0-based, any case; -1 when none

    // A reading order as cursors use it: the fields asked for with the primary key's remaining
    // fields after them. Built once per layout and order (the storage index it needs then exists);
    // a new layout is a new TableInfo.
    struct Order {
        QStringList fields;          // the fields asked for, as the definition spells them
        std::vector<int> keyColumns; // 0-based fields of the full key
    };
    mutable QHash<QString, std::shared_ptr<const Order>> orders; // by the fields asked for, lower case
    // The ORDER BY lists of an order as its key columns compare (KeyOrder::sync), kept per shape of
    // the comparison: every cursor opened on the table would otherwise spell them out anew.
    mutable std::map<std::vector<int>, std::shared_ptr<const OrderText>> orderTexts;
    mutable std::map<std::vector<int>, QString> sortKeyNames; // the key tables' by key columns (SortKeys)
    mutable std::map<std::vector<int>, QString> keySelects;   // KeyOrder::keyColumnsSelect by key columns
    // The statements reading a view from either end (SqlPager), by the parts of their text (select
    // list, tables, condition, order): a cursor opened on the table again neither spells its text
    // out nor looks it up. The connection's statements, kept while it lives.
    mutable std::map<std::array<QString, 4>, sqlite3_stmt *> endStatements;
};

class UseMarker;
class CheckBehind;
class PlainTexts;
class Catalogue;
class SortKeys;

// Canonical table key: lower-case file name without directory and extension.
QString tableKeyOf(const QString &tableName);

// One storage connection per directory: a SQLite database with a rollback
// journal (the directory may be shared by several workstations), a fair wait
// for other workstations' writes, cached statements, and a change counter that tells cursors of this
// process when to drop what they read ahead.
class Database final : public SharedReads {
public:
    // `checkWaiting(false)` is called about every 50 ms while a check of the file keeps a caller
    // waiting (the check after an unclean end at opening, a first write waiting for the check
    // behind), `checkWaiting(true)` once when such a wait is over.
    explicit Database(const QString &directory, std::function<void(bool over)> checkWaiting = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &directory() const { return directory_; }
    sqlite3 *handle() const { return db_; }
    // A directory on a read-only mount, or a database file that cannot be written: opened for
    // reading only (no journal, no lock files); every write is refused in German.
    bool readOnly() const { return readOnly_; }
    // The German refusal of a write to `table` (may be empty) of a read-only directory.
    QString readOnlyText(const QString &table) const;
    // What the user is told when the storage file was found damaged at opening and opened for
    // reading only; empty when it was not.
    QString damageNotice() const;
    // The file check. Opening reads only the file's first page; after a clean end of the processes
    // before, the storage's check of every page runs behind on a connection of its own, begun
    // kCheckDelay after opening or by checkSettled, whichever comes first. Nothing is written before
    // its verdict: a write waits for it. After an unclean end the full check (also every index
    // against its table) runs at opening and is waited for.
    static constexpr std::chrono::milliseconds kCheckDelay{2000};
    // Begins the check behind now; true once its verdict is in and taken (the storage found damaged
    // is then read-only and `damaged` was told). The first call after a sound verdict writes the
    // text marks of the columns read before it (see PlainTexts::markWhatWasRead) and the key tables
    // of the German orders read before it (see SortKeys::makeRefused).
    bool checkSettled();
    // At a clean end: where columns or orders were read whole before the check's verdict and their
    // marks or key tables wait for it, the verdict is awaited and they are written, so that a session
    // shorter than the check does not leave every later start to read them whole again. Otherwise
    // as checkSettled, without waiting.
    void settleBeforeEnd();
    // Waits for the check behind; a write calls it first.
    void awaitCheck();
    // Told, once, when the check behind finds damage.
    void onDamage(std::function<void(const QString &notice)> damaged) { damaged_ = std::move(damaged); }

    // Table layout from the storage's catalogue; null when the table does not exist.
    std::shared_ptr<TableInfo> table(const QString &tableName);
    void createTable(const TableDef &def, bool ifMissing = false);
    void dropAllRows(const TableInfo &info);
    // An index over the given columns (created once when missing) so that an
    // order by those columns reads in index order.
    void ensureIndex(const TableInfo &info, const QStringList &columns);
    // The table's indexes were dropped: the orders built on them, and the indexes ensureIndex made,
    // are looked up anew (the next cursor reading in such an order builds its index again).
    void forgetIndexes(const TableInfo &info);

    // A prepared statement from the cache, reset and with cleared bindings.
    sqlite3_stmt *prepare(const QString &sql);
    // The same, null when the storage refuses the statement (a table another program dropped).
    sqlite3_stmt *tryPrepare(const QString &sql);
    // A statement prepare gave before, made ready the same way without looking its text up (for
    // statements a cursor runs at every move of a master).
    sqlite3_stmt *again(sqlite3_stmt *stmt);
    void exec(const QString &sql);

    // The German-order shortcut's knowledge of this connection's stored texts (see PlainTexts).
    unsigned plainTextOrder(const TableInfo &info, int field, bool indexLeads);
    unsigned plainTextSets(sqlite3_stmt *texts, const QString &table);
    unsigned wholeTextOrder(const TableInfo &info, int field);
    void rangeTextsRead(const TableInfo &info, int field, quint64 rows);
    int stepRowWrite(const TableInfo &info, sqlite3_stmt *statement, const QVariantList &values);
    void forgetPlainTextOrder(const TableInfo &info, int field);
    quint64 textWrites(const TableInfo &info, int field, unsigned sets) const;
    quint64 plainTextsGeneration() const;
    // The key tables that serve the German order of large tables (see SortKeys).
    SortKeys &sortKeys() { return *sortKeys_; }
    // writeAtOnce for a write that fails by throwing: false when it could not run or failed.
    bool tryWrite(const std::function<void()> &write);

    // A second connection to the same storage for a read beside this connection's own, made from
    // another thread (a large table's scan split in two). It only reads, and it never waits for
    // other workstations: a storage they hold busy refuses it at once, and the caller reads that
    // part itself. Opened at the first call and kept until this connection closes; null where the
    // storage library cannot serve two threads or the file does not open so.
    sqlite3 *sideReader();
    // From how many row ids on a table's scan may be split in two for the side reader (tests lower it
    // to split small tables).
    static inline qint64 splitScanRows = 100000;

    quint64 changeCount() const { return changes_; }
    // The storage's data version as checkExternalChanges last read it (-1: not yet).
    int dataVersion() const { return dataVersion_; }
    // A number that changes whenever another connection (another workstation) commits to the
    // storage; asked of the storage each time.
    qint64 externalCommits();
    void noteChange() { ++changes_; }
    // Another process may have changed the storage since the last look.
    void checkExternalChanges();

    // Write scope: a post outside an explicit transaction commits at its end.
    // A failing start or commit is raised naming `table`.
    void beginWrite(const QString &table = QString());
    void endWrite(bool commit, const QString &table = QString());
    // Runs `write` when this connection can write at once: the check behind's verdict in, the file
    // writable, no statement stepping, and either a write under way (it becomes part of it) or no
    // other workstation writing (a write transaction of its own, committed at once). Kept when
    // `write` returns true; false when it could not run or returned false (nothing of it is kept).
    bool writeAtOnce(const std::function<bool()> &write);
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return explicitTx_; }
    // Reads between enterReads and leaveReads share one read transaction (one lock of the storage
    // instead of one per statement). Other workstations' commits wait for it, so it is held at most
    // kReadHold: the first statement after that ends it and begins a new one (unless a statement is
    // still stepping). A write in between ends it first; the reads after the write begin a new one.
    void enterReads() override;
    void leaveReads() override;
    static constexpr std::chrono::milliseconds kReadHold{25};
    // Ends the shared read transaction now (the process waits for input, say), unless a statement
    // is still stepping; the next statement inside enterReads/leaveReads begins a new one.
    void pauseReads();

    // Raises the storage's last failure as an engine error in German, naming
    // the table (when given) and the data directory.
    [[noreturn]] void raise(const QString &table) const;
    // Steps a read: true on a row, false past the last one. A failure of the storage (a damaged page,
    // a drive gone, another workstation holding the file past the wait) resets the statement and is
    // raised naming the table: rows cut short must not pass for all of them.
    bool stepRow(sqlite3_stmt *s, const QString &table) const;
    // How long a write waits for another workstation's write to end.
    static constexpr std::chrono::seconds kWriteWait{30};

    // A cursor that deletes ranges of a table no dataset has open, in the order of `fields`: kept
    // for the connection's life (per table, while the catalogue gives the same layout), so that
    // its statements and order are made once, not at every deletion. It reads nothing itself.
    Cursor &deletionCursor(const std::shared_ptr<TableInfo> &info, const QString &lockTable,
                           const QStringList &fields);

    // The locks between processes of this directory.
    std::shared_ptr<lock::TableLocks> locks();
    // Inside an explicit transaction a table's write lock is taken once and
    // held until the transaction ends (other processes wait for the commit anyway).
    bool holdsTransactionWrite(const QString &table) const;
    void keepTransactionWrite(const QString &table, lock::LockHandle handle);
    // A record lock taken for a deletion: held to the end of the explicit transaction, if one is
    // open, so that no other workstation edits the row a rollback brings back.
    bool keepForTransaction(lock::LockHandle &handle);

private:
    void open(const QString &file, int flags);
    // The layer's SQL functions, text collation and row feed, which its statements use.
    static void registerFunctions(sqlite3 *db);
    void close();
    // An existing storage file: refused when it is no database of this program; opened for
    // reading only when the storage's check finds damage in it.
    void checkFile(const QString &file);
    // Takes the check behind's verdict when it is in (`wait`: waits for it).
    void settleCheck(bool wait);
    static int waitForTurn(void *self, int attempt);
    void beginReads(std::chrono::steady_clock::time_point now);
    void endReads();
    // Inside enterReads/leaveReads: a read transaction again after a write, a new one once the
    // current is older than kReadHold.
    void renewReads();
    bool statementStepping() const;
    // BEGIN, COMMIT and the like, each prepared once per connection: a master's move ends a read
    // transaction and begins one. Returns SQLITE_OK or the storage's failure.
    enum class Control { Begin, BeginImmediate, Commit, Rollback };
    int control(Control which);
    bool execSavepoint(const char *sql);

    QString directory_;
    std::chrono::steady_clock::time_point waitingSince_;
    sqlite3 *db_ = nullptr;
    sqlite3 *side_ = nullptr;
    bool sideTried_ = false;
    QHash<QString, sqlite3_stmt *> statements_;
    sqlite3_stmt *controls_[4] = {};
    std::unique_ptr<PlainTexts> plainTexts_;
    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<SortKeys> sortKeys_;
    quint64 changes_ = 1;
    int dataVersion_ = -1;
    bool explicitTx_ = false;
    bool readTx_ = false;
    bool versionRead_ = false; // checkExternalChanges read it in the read or write transaction open now
    int readDepth_ = 0;
    std::chrono::steady_clock::time_point readSince_;
    bool readOnly_ = false;
    QString damage_; // the storage file was found damaged
    QString file_;
    std::unique_ptr<CheckBehind> check_; // the check behind while its verdict is not taken
    bool marksDue_ = false;              // its verdict taken, the columns read before it not yet marked
    std::function<void(bool over)> checkWaiting_;
    // Waits for a check's verdict, telling checkWaiting_.
    bool waitedDamaged(CheckBehind &check);
    std::function<void(const QString &)> damaged_;
    std::unique_ptr<UseMarker> marker_;
    std::shared_ptr<lock::TableLocks> locks_;
    std::map<QString, lock::LockHandle> txWrites_;
    std::vector<lock::LockHandle> txRecords_;
    int writeDepth_ = 0;
    struct DeletionCursor {
        std::shared_ptr<TableInfo> info;
        std::unique_ptr<Cursor> cursor;
    };
    std::map<QString, DeletionCursor> deletionCursors_; // by table key
};

QString quoteIdent(const QString &name);

} // namespace dbe::detail
