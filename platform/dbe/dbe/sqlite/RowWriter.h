#pragma once

#include <memory>

#include <string>
#include <vector>

#include <QHash>
#include <QString>

#include "dbe/Record.h"
#include "dbe/detail/Cursor.h"
#include "dbe/lock/TableLocks.h"

struct sqlite3_stmt;

namespace dbe::detail {

class Database;
class KeyOrder;
struct TableInfo;

// A cursor's writes: inserts, updates (of a claimed row: refused when another workstation changed
// it since), deletions, each under the lock between processes and in one storage transaction, with
// unique keys checked where blank equals blank.
class RowWriter {
public:
    // rows: the cursor the writer belongs to (its rows read back by identity, its refusal texts).
    RowWriter(Database &db, const TableInfo &info, const QString &lockTable, Cursor &rows, KeyOrder &order)
        : db_(db), info_(info), lockTable_(lockTable), rows_(rows), order_(order)
    {
    }

    void insert(Record &record);
    void update(const Record &record);
    RowClaim claimRow(qint64 rowId);
    void updateClaimed(const Record &record, const Record &readAtClaim, const RowClaim &claim);
    void remove(qint64 rowId);
    void empty();
    int removeRange(const KeyRange &range);

private:
    class WriteScope;
    lock::LockHandle lockRow(qint64 rowId);
    lock::LockHandle lockRows(std::vector<qint64> rowIds);
    void writeUpdate(const Record &record, const Record *stored = nullptr);
    void bindInsert(sqlite3_stmt *s, const QList<QVariant> &values);
    void buildUniqueKeys();
    // A unique key whose values the edit left as they were stored (`edited` against `stored`, when
    // given) is not looked up.
    void checkUnique(const Record &record, qint64 self, const Record *edited = nullptr,
                     const Record *stored = nullptr);
    // The record with each unchanged text that was read from bytes other than its UTF-8 (another
    // program's, see storedText) as those bytes; nullptr when it has none.
    std::unique_ptr<Record> keepStoredTexts(const Record &record);

    Database &db_;
    const TableInfo &info_;
    const QString &lockTable_;
    Cursor &rows_;
    KeyOrder &order_;
    // Statements of the connection (it keeps them while it lives, as long as the cursor).
    sqlite3_stmt *insertStatement_ = nullptr;
    std::vector<std::string> insertTexts_; // the texts bound by the last insert (bindInsert)
    QString updateSql_;
    bool uniqueKeysBuilt_ = false;
    std::vector<std::vector<int>> uniqueKeys_;
    QHash<quint64, sqlite3_stmt *> uniqueStatements_; // by unique key and its blank fields
    // The statements of removeRange's last condition.
    struct RangedStatements {
        QString cond;
        sqlite3_stmt *rows = nullptr;     // the rows that go
        sqlite3_stmt *rowsById = nullptr; // one of them, by identity
        sqlite3_stmt *remove = nullptr;
    } ranged_;
};

} // namespace dbe::detail
