#pragma once

#include <memory>

#include <QString>

#include "dbe/lock/TableLocks.h"

namespace dbe {

// The locks an open table holds between workstations: its open (shared, or exclusive) for as long
// as it is open, and the whole-table write lock LockTable takes until UnlockTable. A refused lock
// raises the layer's error (locked, read-only or in use).
class TableLock {
public:
    // Takes the open at once.
    TableLock(std::shared_ptr<lock::TableLocks> locks, const QString &table, bool exclusive);

    void lockTable(); // nothing when held already
    void unlockTable();

    // An exclusive open of a closed table, for as long as the handle lives.
    static lock::LockHandle openExclusive(lock::TableLocks &locks, const QString &table);

private:
    std::shared_ptr<lock::TableLocks> locks_;
    QString table_;
    lock::LockHandle open_;
    lock::LockHandle write_;
};

} // namespace dbe
