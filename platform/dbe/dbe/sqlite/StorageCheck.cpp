/*
 * Marks this process's use of a data directory with a locked marker file and detects markers left
 * by processes that ended without removing theirs. It also runs the storage's own quick or full
 * check, either directly or behind the caller on a detached thread. CheckBehind and its thread
 * share one State through a shared_ptr: the begin and stop flags wake the thread, the verdict
 * moves once from Running to Sound or Damaged, and db is published only while a check runs so that
 * the destructor can interrupt it.
 */
#include "dbe/sqlite/StorageCheck.h"

#include <sqlite3.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/DirectoryNames.h"

namespace dbe::detail {

namespace {

const QString kInUse = QStringLiteral("in-use-");

} // namespace

UseMarker::UseMarker(const QString &directory)
{
    const QString dir = directory + QStringLiteral("/.locks");
    if (!QDir().mkpath(dir))
        return; // without markers every start counts as after a clean end
    // Markers nobody holds any more: their processes ended without closing.
    const QStringList found = namesStartingWith(dir, kInUse, true);
    for (const QString &name : found) {
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd == -1)
            continue;
        // A marker whose byte lock this process can take is held by no running start, so its owner
        // ended without the destructor's unlink: the earlier end counts as unclean and the stale
        // file is removed.
        if (lock::lockByteExclusive(fd, 0)) {
            unclean_ = true;
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    // Made under a name no start looks at, locked, then named: never seen unlocked.
    const QString unique = uniqueNamePart();
    const QByteArray pending = QFile::encodeName(dir + QStringLiteral("/pending-") + unique);
    const QString path = dir + QLatin1Char('/') + kInUse + unique;
    // O_EXCL makes creation fail rather than reuse a pending file that already exists under this
    // name.
    fd_ = ::open(pending.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ == -1)
        return;
    // On a failed lock or rename the pending file goes and fd_ is set back to -1, so the
    // destructor does nothing and no marker is left behind.
    if (!lock::lockByteExclusive(fd_, 0) ||
        ::rename(pending.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(pending.constData());
        ::close(fd_);
        fd_ = -1;
        return;
    }
    path_ = path;
}

UseMarker::~UseMarker()
{
    if (fd_ == -1)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

bool storageDamaged(sqlite3 *db, CheckDepth depth)
{
    sqlite3_stmt *s = nullptr;
    // The argument 1 limits the report to a single row, and that row reads "ok" when nothing is
    // found.
    const char *sql = depth == CheckDepth::Full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    bool ok = true;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        // ok stays true when no row came back (a busy or interrupted step), and also when prepare
        // failed; in both cases rc still carries the failing code for the test below.
        ok =
            rc != SQLITE_ROW || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") == 0;
    }
    sqlite3_finalize(s);
    // The low byte of an extended result code is its primary code, so SQLITE_CORRUPT_INDEX masked
    // gives SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return !ok || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct CheckBehind::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool begin = false;
    bool stop = false;
    Verdict verdict = Verdict::Running;
    sqlite3 *db = nullptr; // while the check runs, for an interruption
};

CheckBehind::CheckBehind(const QString &file, CheckDepth depth, void (*prepare)(sqlite3 *),
                         std::chrono::milliseconds delay)
    : state_(std::make_shared<State>())
{
    // The thread holds the state as long as it runs: the owner may be gone before.
    std::thread([state = state_, path = file.toUtf8(), depth, prepare, delay] {
        std::unique_lock<std::mutex> lock(state->mutex);
        // Waits at most `delay`; beginNow, wait or the destructor end the wait early. A stop
        // before the start yields Sound without ever opening the file.
        state->changed.wait_for(lock, delay, [&] { return state->begin || state->stop; });
        if (state->stop) {
            state->verdict = Verdict::Sound;
            state->changed.notify_all();
            return;
        }
        sqlite3 *db = nullptr;
        // Opening and checking run unlocked so that verdict() and beginNow never wait on the check
        // itself.
        lock.unlock();
        const int opened =
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        bool damaged = false;
        bool prepared = false;
        try {
            // The comma expression calls prepare and then yields true; if prepare throws, prepared
            // stays false, no check runs, and the verdict comes out Sound.
            prepared = opened == SQLITE_OK && (prepare(db), true);
        } catch (...) {
            // Without the layer's collation the indexes cannot be checked: the check finds nothing.
        }
        if (prepared) {
            // Another workstation's commit is waited for as long as a write of this one would.
            sqlite3_busy_timeout(db, 30000);
            lock.lock();
            // db is published and stop is read under one lock, so a stop already set skips the
            // check and a later stop can interrupt it. db is cleared again before sqlite3_close,
            // so the destructor never interrupts a closed handle.
            state->db = db;
            const bool stopped = state->stop;
            lock.unlock();
            damaged = !stopped && storageDamaged(db, depth);
            lock.lock();
            state->db = nullptr;
            lock.unlock();
        } else if (opened != SQLITE_OK) {
            const int primary = opened & 0xff;
            damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        }
        sqlite3_close(db);
        lock.lock();
        state->verdict = damaged ? Verdict::Damaged : Verdict::Sound;
        state->changed.notify_all();
    }).detach();
}

CheckBehind::~CheckBehind()
{
    const std::lock_guard<std::mutex> lock(state_->mutex);
    // The thread holds its own reference to the state, so setting stop here is enough and the
    // owner need not wait for the thread to end.
    state_->stop = true;
    if (state_->db)
        sqlite3_interrupt(state_->db);
    state_->changed.notify_all();
}

CheckBehind::Verdict CheckBehind::verdict() const
{
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->verdict;
}

void CheckBehind::beginNow()
{
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->begin = true;
    state_->changed.notify_all();
}

CheckBehind::Verdict CheckBehind::wait(const std::function<void()> &waiting, std::chrono::milliseconds step)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Setting begin here makes a check that is still inside its delay start at once.
    state_->begin = true;
    state_->changed.notify_all();
    // wait_for returns false only on a timeout while the verdict is still Running. `waiting` runs
    // with the lock released, so the thread can post its verdict in the meantime.
    while (!state_->changed.wait_for(lock, step, [&] { return state_->verdict != Verdict::Running; })) {
        if (waiting) {
            lock.unlock();
            waiting();
            lock.lock();
        }
    }
    return state_->verdict;
}

} // namespace dbe::detail
