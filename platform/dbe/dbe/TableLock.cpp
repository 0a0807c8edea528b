/*
 * Wraps one table's lock-layer open and whole-table write lock, turning every refused lock into
 * the engine's error through lockFailed. The constructor takes the open, and lockTable and
 * unlockTable take and drop the write lock on top of it.
 */
#include "dbe/TableLock.h"

#include <utility>

#include "dbe/Errors.h"

namespace dbe {

namespace {

[[noreturn]] void lockFailed(const lock::LockError &e)
{
    // TableLocked becomes Locked, ReadOnly stays ReadOnly, and any other reason becomes
    // TableInUse.
    const int code = e.reason() == lock::LockError::Reason::TableLocked ? ErrorCode::Locked
                     : e.reason() == lock::LockError::Reason::ReadOnly  ? ErrorCode::ReadOnly
                                                                        : ErrorCode::TableInUse;
    engineError(code, e.message());
}

} // namespace

TableLock::TableLock(std::shared_ptr<lock::TableLocks> locks, const QString &table, bool exclusive)
    : locks_(std::move(locks)), table_(table)
{
    try {
        open_ = exclusive ? locks_->openExclusive(table_) : locks_->openShared(table_);
    } catch (const lock::LockError &e) {
        lockFailed(e);
    }
}

void TableLock::lockTable()
{
    // A repeated lockTable while the write lock is held asks the layer for nothing.
    if (write_.isHeld())
        return;
    try {
        write_ = locks_->lockTable(table_);
    } catch (const lock::LockError &e) {
        lockFailed(e);
    }
}

void TableLock::unlockTable()
{
    write_.release();
}

lock::LockHandle TableLock::openExclusive(lock::TableLocks &locks, const QString &table)
{
    try {
        return locks.openExclusive(table);
    } catch (const lock::LockError &e) {
        // lockFailed is noreturn, so this path needs no return value.
        lockFailed(e);
    }
}

} // namespace dbe
