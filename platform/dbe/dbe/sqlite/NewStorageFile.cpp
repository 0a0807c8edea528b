#include "dbe/sqlite/NewStorageFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dbe/Errors.h"
#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/DirectoryNames.h"
#include "dbe/sqlite/EngineSetup.h"

namespace dbe::detail {

namespace {

// Hidden, so that a listing of the directory's tables does not show it; the storage's journal of
// the file under construction is its name plus "-journal".
const QString kPrefix = QStringLiteral(".dbe.sqlite.new-");
const QString kJournal = QStringLiteral("-journal");

[[noreturn]] void cannotCreate(const QString &file)
{
    engineError(ErrorCode::General,
                QStringLiteral("Die Datenbankdatei %1 kann nicht angelegt werden").arg(file));
}

// Names `from` as `to` unless `to` exists; false when it does.
bool renameNoReplace(const QByteArray &from, const QByteArray &to, const QString &file)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without that rename: a second name, then the first one removed.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    cannotCreate(file);
}

// The built file with its tables: what the storage needs of a directory before its first table.
bool buildTables(const QByteArray &path)
{
    setUpEngineOnce();
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
              SQLITE_OK;
    ok =
        ok && sqlite3_exec(db,
                           "PRAGMA journal_mode=DELETE;"
                           "CREATE TABLE IF NOT EXISTS _dbe_tables (key TEXT PRIMARY KEY, def TEXT NOT NULL)",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// Makes the directory's entries (a new name) last through a sudden stop of the machine.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool createStorageFile(const QString &file)
{
    const QString directory = QFileInfo(file).absolutePath();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString name = kPrefix + uniqueNamePart();
        const QByteArray path = QFile::encodeName(QDir(directory).filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd == -1)
            cannotCreate(file);
        // Locked on byte 0 (the storage's own locks are on bytes far above) while it is built.
        // Another start's clean-up may have taken the file between its making and its lock.
        struct stat opened = {};
        struct stat named = {};
        if (!lock::lockByteExclusive(fd, 0) || ::fstat(fd, &opened) != 0 ||
            ::stat(path.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // Closed only after the storage's own connection: closing a descriptor of the file would
        // end the locks the storage holds on it.
        const bool built = buildTables(path);
        bool named_ = false;
        try {
            named_ = built && renameNoReplace(path, QFile::encodeName(file), file);
        } catch (...) {
            ::unlink(path.constData());
            ::close(fd);
            throw;
        }
        if (!named_) {
            ::unlink(path.constData());
            ::unlink((path + kJournal.toLatin1()).constData());
        }
        ::close(fd);
        if (!built)
            cannotCreate(file);
        syncDirectory(directory);
        return named_;
    }
    cannotCreate(file);
}

void removeUnfinishedStorageFiles(const QString &directory)
{
    const QDir dir(directory);
    const QStringList found = namesStartingWith(directory, kPrefix, false);
    for (const QString &name : found) {
        if (name.endsWith(kJournal))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd == -1)
            continue;
        if (lock::lockByteExclusive(fd, 0)) {
            ::unlink(path.constData());
            ::unlink((path + kJournal.toLatin1()).constData());
        }
        ::close(fd);
    }
    // A journal whose file is gone belongs to nothing.
    for (const QString &name : found) {
        if (name.endsWith(kJournal) && !dir.exists(name.chopped(kJournal.size())))
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
    }
}

} // namespace dbe::detail
