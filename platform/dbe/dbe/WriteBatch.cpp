#include "dbe/WriteBatch.h"

#include <exception>

#include <sqlite3.h>

#include "dbe/Session.h"
#include "dbe/Table.h"
#include "dbe/sqlite/Database.h"

namespace dbe {

namespace {

// The page cache of a batch's connection, as PRAGMA cache_size gives it (negative: kibibytes).
constexpr int kBatchCache = -32768;

} // namespace

TWriteBatch::TWriteBatch(TSession &session, const QString &databaseName)
    : session_(session), databaseName_(databaseName)
{
    if (!session_.InTransaction(databaseName_)) {
        session_.StartTransaction(databaseName_);
        open_ = true;
        try {
            detail::Database &db = session_.databaseFor(databaseName_);
            sqlite3_stmt *s = db.prepare(QStringLiteral("PRAGMA cache_size"));
            const bool read = sqlite3_step(s) == SQLITE_ROW;
            cacheBefore_ = read ? sqlite3_column_int(s, 0) : 0;
            sqlite3_reset(s);
            if (read && cacheBefore_ < 0 && cacheBefore_ > kBatchCache) {
                db.exec(QStringLiteral("PRAGMA cache_size=%1").arg(kBatchCache));
                cacheRaised_ = true;
            }
        } catch (const std::exception &) {
            // The batch runs with the connection's cache as it is.
        }
    }
}

TWriteBatch::TWriteBatch(TTable &table) : TWriteBatch(table.Session(), table.DatabaseName()) {}

TWriteBatch::~TWriteBatch()
{
    // The run's own failure, if any, is what the caller reports; a failed commit's writes are gone.
    try {
        Commit();
    } catch (const std::exception &) {
    }
}

void TWriteBatch::restoreCache()
{
    if (!cacheRaised_)
        return;
    cacheRaised_ = false;
    try {
        session_.databaseFor(databaseName_).exec(QStringLiteral("PRAGMA cache_size=%1").arg(cacheBefore_));
    } catch (const std::exception &) {
        // A larger cache than before until the connection closes.
    }
}

void TWriteBatch::Rollback()
{
    if (!open_)
        return;
    open_ = false;
    restoreCache();
    session_.Rollback(databaseName_);
}

void TWriteBatch::Commit()
{
    if (!open_)
        return;
    open_ = false;
    restoreCache();
    try {
        session_.Commit(databaseName_);
    } catch (const std::exception &) {
        // A commit the storage refused may leave the transaction open: the posts after the batch
        // must not go into it.
        try {
            session_.Rollback(databaseName_);
        } catch (const std::exception &) {
        }
        throw;
    }
}

} // namespace dbe
