// The lock calls of a range deletion, counted by wrapping the C library's fcntl for this test
// program: the storage's own locks (F_SETLK) are not counted, the workstations' (F_OFD_*) are.
#include "fixture.h"

#include "dbe/WriteBatch.h"
#include "dbe/sqlite/Database.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

#include <QProcess>

using namespace dbe;

namespace {
std::atomic<long> lockCalls{0};
std::atomic<long> lockFileOpens{0};

int countedOpen(const char *name, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    const size_t n = std::strlen(path);
    if (n > 4 && std::strcmp(path + n - 4, ".lck") == 0)
        ++lockFileOpens;
    using Open = int (*)(const char *, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
    return next(path, flags, mode);
}
} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = countedOpen("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = countedOpen("open64", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int fcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (cmd == F_OFD_SETLK || cmd == F_OFD_GETLK || cmd == F_OFD_SETLKW)
        ++lockCalls;
    using Fcntl = int (*)(int, int, ...);
    static const auto next = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, "fcntl"));
    return next(fd, cmd, arg);
}

namespace {

class CascadeLocksTest : public DbeFixture {
protected:
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
    }
    // Rows V<prefix>0001 ... V<prefix><n>.
    void addRows(const QString &prefix, int n)
    {
        TWriteBatch batch(*t);
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 1; i <= n; ++i)
            rows.emplace_back(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QString());
        addVehicles(*t, rows);
    }
    // The lock calls of deleting the rows of `prefix`, under the table lock or not.
    long deleteCounted(const QString &prefix, bool underTableLock)
    {
        if (underTableLock)
            t->LockTable();
        const long before = lockCalls;
        const int n = t->DeleteRangeUnread({prefix}, {prefix + QStringLiteral("~")});
        const long calls = lockCalls - before;
        if (underTableLock)
            t->UnlockTable();
        EXPECT_GT(n, 0);
        return calls;
    }
    std::unique_ptr<QProcess> editor(const QString &kfzNr)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(CORE_HELPER_PATH), {QStringLiteral("edit"), QString::fromStdString(dir.str()),
                                                    QStringLiteral("Kfz.db"), kfzNr});
        p->waitForReadyRead(10000);
        EXPECT_EQ(QString::fromUtf8(p->readAllStandardOutput()).trimmed(), "editing");
        return p;
    }
    std::unique_ptr<TTable> t;
};

// A deletion's lock calls are as many for 2000 rows as for 20: under its table lock it looks only
// at rows other workstations edit; without it, it claims its rows a run of consecutive ones at a
// time.
TEST_F(CascadeLocksTest, LockCallsOfADeletionDoNotGrowWithItsRows)
{
    for (const bool locked : {true, false}) {
        addRows(QStringLiteral("A"), 20);
        addRows(QStringLiteral("B"), 2000);
        const long few = deleteCounted(QStringLiteral("A"), locked);
        const long many = deleteCounted(QStringLiteral("B"), locked);
        std::printf("[          ] lock calls of a deletion, table lock %d: %ld for 20 rows, %ld for 2000\n",
                    locked, few, many);
        EXPECT_GE(few, 1); // the look for rows other workstations edit, or the claim
        EXPECT_EQ(many, few);
        EXPECT_LT(many, 20);
        EXPECT_EQ(t->RecordCount(), 0);
    }
}

// A table's lock file is opened at its first write (and first claim of rows) only: the writes and
// table locks after them take their locks without opening it again, a table lock that is free at
// once no file for a wait either.
TEST_F(CascadeLocksTest, WritesOfATableOpenItsLockFileOnce)
{
    addRows(QStringLiteral("A"), 2);
    t->DeleteRangeUnread({QStringLiteral("A0001")}, {QStringLiteral("A0001")});
    const long before = lockFileOpens;
    addRows(QStringLiteral("B"), 20);
    t->DeleteRangeUnread({QStringLiteral("B")}, {QStringLiteral("B~")});
    for (int i = 0; i < 3; ++i) {
        t->LockTable();
        t->UnlockTable();
    }
    EXPECT_EQ(lockFileOpens - before, 0);
    EXPECT_EQ(t->RecordCount(), 1);
}

// Another workstation editing a row of the range still refuses the deletion, table lock or not,
// through a table that is not opened for it as well; one editing a row outside it does not.
TEST_F(CascadeLocksTest, ARowInEditElsewhereRefusesTheDeletionUnderTheTableLock)
{
    addRows(QStringLiteral("A"), 50);
    addRows(QStringLiteral("B"), 50);
    auto inRange = editor(QStringLiteral("A0030"));
    auto outside = editor(QStringLiteral("B0007"));
    enum class Way { TableLock, Open, Closed };
    for (const Way way : {Way::TableLock, Way::Open, Way::Closed}) {
        const bool locked = way == Way::TableLock;
        if (locked)
            t->LockTable();
        try {
            if (way == Way::Closed)
                table(QStringLiteral("Kfz.db"))
                    ->DeleteRangeUnread({QStringLiteral("A")}, {QStringLiteral("A~")});
            else
                t->DeleteRangeUnread({QStringLiteral("A")}, {QStringLiteral("A~")});
            ADD_FAILURE() << "deleted under another workstation's edit, way " << static_cast<int>(way);
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.ErrorCode(), ErrorCode::Locked);
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Tabelle Kfz.db: Der Datensatz wird gerade an einem anderen "
                                     "Arbeitsplatz bearbeitet."));
        }
        if (locked)
            t->UnlockTable();
        EXPECT_EQ(t->RecordCount(), 100);
    }
    inRange->kill();
    inRange->waitForFinished(10000);
    t->LockTable();
    EXPECT_EQ(t->DeleteRangeUnread({QStringLiteral("A")}, {QStringLiteral("A~")}), 50);
    t->UnlockTable();
    outside->kill();
    outside->waitForFinished(10000);
    EXPECT_EQ(t->RecordCount(), 50);
}

// Under the table lock the rows other workstations edit are looked up in the range, with a
// statement of their own; with none in edit elsewhere that statement is not even made.
TEST_F(CascadeLocksTest, UnderTheTableLockOnlyRowsInEditElsewhereAreLookedUp)
{
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    const auto lookups = [db] {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            n += QByteArray(sqlite3_sql(s)).contains("AND rowid = ?") ? 1 : 0;
        return n;
    };
    addRows(QStringLiteral("A"), 20);
    addRows(QStringLiteral("B"), 20);
    addRows(QStringLiteral("C"), 1);
    deleteCounted(QStringLiteral("A"), true);
    EXPECT_EQ(lookups(), 0);
    auto outside = editor(QStringLiteral("C0001"));
    deleteCounted(QStringLiteral("B"), true);
    EXPECT_EQ(lookups(), 1);
    outside->kill();
    outside->waitForFinished(10000);
    EXPECT_EQ(t->RecordCount(), 1);
}

} // namespace
