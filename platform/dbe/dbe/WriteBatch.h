#pragma once

#include <QString>

namespace dbe {

class TSession;
class TTable;

// The writes of a run to one database (alias or directory) as one storage transaction: one commit,
// and so one flush to disk, whatever the number of posts, instead of one per post. Meant for tables
// a run rebuilds (an evaluation's result table, a workstation's scratch table): open the batch
// before the table is emptied, and the emptying and every row after it share that commit. The
// writes are committed when the batch ends in any way, an exception included, as each post's own
// commit would have kept them; a failing commit at the end rolls back quietly, so that the run's
// own failure is what is reported. Inside a transaction the caller opened, the batch starts and
// commits nothing. While the batch is open, its connection keeps up to 32 MB of pages in memory
// (a rebuilt table with several indexes is otherwise written out and read back as its rows go in);
// the connection's own size comes back at the end.
class TWriteBatch {
public:
    TWriteBatch(TSession &session, const QString &databaseName);
    // The batch of the table's session and database.
    explicit TWriteBatch(TTable &table);
    ~TWriteBatch();
    TWriteBatch(const TWriteBatch &) = delete;
    TWriteBatch &operator=(const TWriteBatch &) = delete;

    // Commits now; a failure is raised to the caller.
    void Commit();
    // Ends the batch without its writes (a run the user ended): the tables are as before it began.
    // Inside a transaction the caller opened, nothing is rolled back; that is the caller's to end.
    void Rollback();

private:
    void restoreCache();

    TSession &session_;
    QString databaseName_;
    bool open_ = false;
    int cacheBefore_ = 0; // the connection's page cache size (PRAGMA cache_size) before the batch
    bool cacheRaised_ = false;
};

} // namespace dbe
