// Failures of the storage itself reach the user in German, naming the table
// and the data directory; a post refused because another workstation writes
// can be retried from the post-error handler.
#include "fixture.h"
#include "read_breaker.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "dbe/sqlite/Database.h"

using namespace dbe;

QT_BEGIN_NAMESPACE
// Readable messages in failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class StorageErrorsTest : public DbeFixture {
protected:
    QString dirPath() const { return QString::fromStdString(dir.str()); }
    std::filesystem::path storageFile() const { return dir / "dbe.sqlite"; }

    // Writes a few rows, then drops the session so that the file is closed.
    void fillAndClose()
    {
        auto t = table(QStringLiteral("Kfz.db"));
        t->Open();
        for (int i = 0; i < 40; ++i)
            addVehicles(*t, {{QStringLiteral("K%1").arg(i), QString(25, QLatin1Char('x'))}});
        t.reset();
        newSession();
    }
    // A session of its own (no connection kept to the storage), with the table Kfz.db.
    void newSession()
    {
        const TableDef kfz = *session->FindTableDef(QStringLiteral("Daten"), QStringLiteral("Kfz.db"));
        session.reset();
        session = std::make_unique<TSession>(QString::fromStdString((dir / "dbe.cfg").string()));
        session->AddStandardAlias(QStringLiteral("Daten"), dirPath());
        session->RegisterTable(kfz);
    }

    // Runs `work`; returns the engine error's message ("" when nothing was raised).
    static QString failure(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const EDBEngineError &e) {
            return e.Message();
        }
        return QString();
    }
};

// Rewrites `length` bytes of the file at `offset` with a pattern.
void damage(const std::filesystem::path &file, std::streamoff offset, std::streamsize length)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    const std::string junk(static_cast<size_t>(length), '\x5a');
    f.write(junk.data(), length);
}

TEST_F(StorageErrorsTest, ADamagedOrUnopenableStorageFileIsNamedInGerman)
{
    const QString directory = dirPath();
    const QString damaged =
        QStringLiteral("Die Datenbank im Datenverzeichnis %1 ist beschädigt").arg(directory);
    const QString unopenable =
        QStringLiteral("Die Datenbank im Datenverzeichnis %1 kann nicht geöffnet werden").arg(directory);
    struct Case {
        const char *name;
        std::function<void(const std::filesystem::path &)> spoil;
        QString expected;
    };
    const std::vector<Case> cases = {
        // Header overwritten: the file is no database at all, found as it opens.
        {"header", [](const std::filesystem::path &f) { damage(f, 0, 100); },
         QStringLiteral(
             "Die Datenbankdatei %1/dbe.sqlite ist beschädigt oder keine Datenbank; sie wird nicht "
             "verändert")
             .arg(directory)},
        // Header intact, every page after the first overwritten.
        {"pages",
         [](const std::filesystem::path &f) {
             damage(f, 4096, static_cast<std::streamsize>(std::filesystem::file_size(f)) - 4096);
         },
         damaged},
        // A directory where the storage file belongs.
        {"directory",
         [](const std::filesystem::path &f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         unopenable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fillAndClose();
        c.spoil(storageFile());
        const QString message = failure([&] {
            auto t = table(QStringLiteral("Kfz.db"));
            t->Open();
            t->Last();
            t->FieldByName(QStringLiteral("KfzNr"))->AsString();
        });
        EXPECT_TRUE(message.endsWith(c.expected)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("database"), Qt::CaseInsensitive))
            << message.toStdString();
        newSession();
        std::filesystem::remove_all(storageFile());
    }
}

std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on the storage file past the layer, as another program would.
void outside(const std::filesystem::path &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Only a directory without a storage file starts afresh: a file there that is empty, no database, or
// another program's database is named with its path, and nothing is created or written into it.
TEST_F(StorageErrorsTest, AnEmptyForeignOrNonDatabaseFileIsNamedAndLeftAsItIs)
{
    newSession();
    const QString file = QString::fromStdString(storageFile().string());
    struct Case {
        const char *name;
        std::function<void()> make;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"empty", [&] { std::ofstream(storageFile(), std::ios::binary); },
         QStringLiteral("Die Datenbankdatei %1 ist leer und damit beschädigt; sie wird nicht verändert")
             .arg(file)},
        {"text", [&] { std::ofstream(storageFile(), std::ios::binary) << std::string(5000, 'T'); },
         QStringLiteral("Die Datenbankdatei %1 ist beschädigt oder keine Datenbank; sie wird nicht verändert")
             .arg(file)},
        {"another program's database",
         [&] { outside(storageFile(), "CREATE TABLE andere (x); INSERT INTO andere VALUES (1)"); },
         QStringLiteral("Die Datei %1 ist keine Datenbank dieses Programms; sie wird nicht verändert")
             .arg(file)},
        {"a database without tables", [&] { outside(storageFile(), "PRAGMA user_version = 7"); },
         QStringLiteral("Die Datei %1 ist keine Datenbank dieses Programms; sie wird nicht verändert")
             .arg(file)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::string before = contents(storageFile());
        EXPECT_EQ(failure([&] { table(QStringLiteral("Kfz.db"))->Open(); }), c.expected);
        EXPECT_EQ(failure([&] { table(QStringLiteral("Kfz.db"))->CreateTable(); }), c.expected);
        EXPECT_EQ(contents(storageFile()), before);
        EXPECT_FALSE(std::filesystem::exists(dir / "dbe.sqlite-journal"));
        newSession();
        std::filesystem::remove(storageFile());
    }
    // No file: the first start creates it.
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}});
    EXPECT_EQ(t->RecordCount(), 1);
}

// First starts killed at moments spread over their run: none leaves a directory the next start
// refuses, and what an interrupted build left is gone after that start. Two workstations starting
// at once on a fresh directory share one file.
TEST_F(StorageErrorsTest, FirstStartsKilledAtAnyMomentLeaveADirectoryTheNextStartOpens)
{
    const QString helper = QStringLiteral(CORE_HELPER_PATH);
    // The program makes its data directories before the storage's first start.
    const auto start = [&](const QString &directory) {
        QDir().mkpath(directory);
        QProcess p;
        p.start(helper, {QStringLiteral("start"), directory, QStringLiteral("Kfz.db")});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // How long a whole first start takes, the process's own start included.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(start(dirPath() + QStringLiteral("/messung")), "ok 0");
    const qint64 run = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    constexpr int kKills = 30;
    int killedWithoutFile = 0;
    for (int i = 0; i < kKills; ++i) {
        const QString directory = dirPath() + QStringLiteral("/start%1").arg(i);
        QDir().mkpath(directory);
        QProcess p;
        p.start(helper, {QStringLiteral("start"), directory, QStringLiteral("Kfz.db")});
        p.waitForStarted(10000);
        ::usleep(static_cast<useconds_t>(run * i / kKills));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        if (!QFileInfo::exists(directory + QStringLiteral("/dbe.sqlite")))
            ++killedWithoutFile;
        EXPECT_EQ(start(directory), "ok 0") << "killed after " << run * i / kKills << " us of " << run;
        EXPECT_EQ(
            QDir(directory).entryList({QStringLiteral(".dbe.sqlite.new-*")}, QDir::Files | QDir::Hidden),
            QStringList())
            << i;
    }
    std::printf(
        "[          ] %d of %d first starts killed before their storage file was named (a run: %lld us)\n",
        killedWithoutFile, kKills, static_cast<long long>(run));
    // The kills fell before, during and after the file's creation.
    EXPECT_GT(killedWithoutFile, 0);
    EXPECT_LT(killedWithoutFile, kKills);

    const QString together = dirPath() + QStringLiteral("/zusammen");
    QDir().mkpath(together);
    QProcess first;
    QProcess second;
    first.start(helper, {QStringLiteral("start"), together, QStringLiteral("Kfz.db")});
    second.start(helper, {QStringLiteral("start"), together, QStringLiteral("Kfz.db")});
    first.waitForFinished(10000);
    second.waitForFinished(10000);
    EXPECT_EQ(QString::fromUtf8(first.readAllStandardOutput()).trimmed(), "ok 0");
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), "ok 0");
    EXPECT_EQ(QDir(together).entryList(QDir::Files | QDir::Hidden), QStringList({"dbe.sqlite"}));
}

// Damage inside the file is found before anything is written into it: by the check of every page
// that runs behind the opening (a write waits for it), and after a workstation's unclean end by the
// full check at opening. The user is told with the path, and the file is read-only from then on.
// Two workstations opening a table for the first time at once both find it missing; the one
// that makes it second keeps what the first made instead of failing on the table it finds.
// Making an existing table on purpose still fails.
TEST_F(StorageErrorsTest, ATableTwoWorkstationsMakeAtOnceIsMadeOnce)
{
    auto first = table(QStringLiteral("Kfz.db"));
    first->Open();
    addVehicles(*first, {{"A", "vom ersten Arbeitsplatz"}});
    TSession other(QString::fromStdString((dir / "dbe.cfg").string()));
    other.AddStandardAlias(QStringLiteral("Daten"), dirPath());
    other.RegisterTables({*session->FindTableDef(QStringLiteral("Daten"), QStringLiteral("Kfz.db"))});
    detail::Database &second = other.databaseFor(QStringLiteral("Daten"));
    const TableDef &def = *other.FindTableDef(QStringLiteral("Daten"), QStringLiteral("Kfz.db"));
    // What the second one's open does once it found the table missing.
    EXPECT_NO_THROW(second.createTable(def, true));
    EXPECT_THROW(second.createTable(def), EDBEngineError);
    TTable t(&other);
    t.SetDatabaseName(QStringLiteral("Daten"));
    t.SetTableName(QStringLiteral("Kfz.db"));
    t.Open();
    EXPECT_EQ(column(t, QStringLiteral("Info")), QStringList{QStringLiteral("vom ersten Arbeitsplatz")});
}

TEST_F(StorageErrorsTest, DamageInsideIsFoundBeforeAnyWriteAndTheFileIsReadOnly)
{
    const QString file = QString::fromStdString(storageFile().string());
    const QString notice =
        QStringLiteral("Die Datenbankdatei %1 ist beschädigt; sie wird nur zum Lesen geöffnet, "
                       "damit nichts mehr hineingeschrieben wird.")
            .arg(file);
    const QString refusal =
        QStringLiteral("Tabelle Kfz.db: Die Datenbankdatei %1 ist beschädigt; es kann nur gelesen werden")
            .arg(file);
    enum class Found { AtOpening, ByAWrite, BySettling, Never };
    struct Case {
        const char *name;
        std::function<void()> spoil;
        bool afterUncleanEnd; // a workstation died before: the full check runs at opening
        Found found;
    };
    // The index on KfzNr made to read Info: its entries no longer match the rows. Only the full
    // check compares them.
    const auto indexAgainstRows = [&] {
        outside(storageFile(), "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                               "replace(sql, '\"KfzNr\"', '\"Info\"') WHERE name = 'kfz$pk'");
    };
    const auto lastPage = [&] {
        damage(storageFile(), static_cast<std::streamoff>(std::filesystem::file_size(storageFile())) - 2048,
               1024);
    };
    const std::vector<Case> cases = {
        {"last page, a write at once", lastPage, false, Found::ByAWrite},
        {"last page, the window shown", lastPage, false, Found::BySettling},
        {"index after a clean end", indexAgainstRows, false, Found::Never},
        {"index after an unclean end", indexAgainstRows, true, Found::AtOpening},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fillAndClose();
        c.spoil();
        if (c.afterUncleanEnd) {
            QProcess other;
            other.start(QStringLiteral(CORE_HELPER_PATH),
                        {QStringLiteral("lock"), dirPath(), QStringLiteral("Kfz.db")});
            ASSERT_TRUE(other.waitForReadyRead(10000));
            other.kill();
            other.waitForFinished(10000);
        }
        const std::string before = contents(storageFile());
        QStringList told;
        session->OnStorageDamaged = [&](const QString &m) { told << m; };
        detail::Database &db = session->databaseFor(QStringLiteral("Daten"));
        const auto write = [&] {
            return failure([&] {
                auto t = table(QStringLiteral("Kfz.db"));
                t->Open();
                addVehicles(*t, {{"NEU", ""}});
            });
        };
        const bool damaged = c.found != Found::Never;
        EXPECT_EQ(db.readOnly(), c.found == Found::AtOpening);
        if (c.found == Found::ByAWrite) {
            EXPECT_TRUE(told.isEmpty()); // the check behind has not begun
            EXPECT_EQ(write(), refusal);
        } else {
            while (!session->StorageChecksSettled())
                QThread::msleep(5);
        }
        EXPECT_EQ(db.readOnly(), damaged);
        EXPECT_EQ(told, damaged ? QStringList{notice} : QStringList{});
        if (damaged) {
            EXPECT_EQ(db.readOnlyText(QStringLiteral("Kfz.db")), refusal);
            EXPECT_EQ(write(), refusal);
            EXPECT_TRUE(contents(storageFile()) == before);
        } else {
            EXPECT_EQ(write(), QString());
        }
        newSession();
        std::filesystem::remove_all(storageFile());
    }
}

// The check behind the opening finds a damaged page wherever it lies in a file of many pages, tables
// and indexes, and a write never reaches the file.
TEST_F(StorageErrorsTest, TheCheckBehindFindsADamagedPageAnywhereInTheFile)
{
    for (const double at : {0.12, 0.25, 0.37, 0.5, 0.62, 0.75, 0.87, 0.99}) {
        SCOPED_TRACE(at);
        {
            auto t = table(QStringLiteral("Kfz.db"));
            t->Open();
            for (int i = 0; i < 2000; ++i)
                addVehicles(*t, {{QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("Info %1 ").arg(i).repeated(6)}});
        }
        newSession();
        const auto pages = static_cast<std::streamoff>(std::filesystem::file_size(storageFile()) / 4096);
        // The page's header: whatever kind of page it is, its structure no longer holds.
        damage(storageFile(), static_cast<std::streamoff>(at * pages) * 4096, 16);
        const std::string before = contents(storageFile());
        detail::Database &db = session->databaseFor(QStringLiteral("Daten"));
        db.awaitCheck();
        EXPECT_TRUE(db.readOnly());
        EXPECT_NE(failure([&] {
                      auto t = table(QStringLiteral("Kfz.db"));
                      t->Open();
                      addVehicles(*t, {{"NEU", ""}});
                  }),
                  QString());
        EXPECT_TRUE(contents(storageFile()) == before);
        newSession();
        std::filesystem::remove_all(storageFile());
    }
}

TEST_F(StorageErrorsTest, AFullDiskRefusesThePostWithTableAndDirectoryAndKeepsTheRecord)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}});
    // The storage may not grow by a page more than it has now.
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int pages = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_exec(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pages).toUtf8().constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    const QString message = failure([&] {
        for (int i = 0; i < 200; ++i)
            addVehicles(*t, {{QStringLiteral("N%1").arg(i), QString(30, QChar(0x00e4))}});
    });
    EXPECT_EQ(
        message,
        QStringLiteral("Tabelle Kfz.db: Der Datenträger des Datenverzeichnisses %1 ist voll").arg(dirPath()));
    EXPECT_EQ(t->State(), TDataSetState::dsInsert); // the typed record is still there to be posted later
    t->Cancel();
    const int kept = t->RecordCount();
    EXPECT_GE(kept, 1);

    // Room again: the same post goes through.
    sqlite3_exec(db, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr);
    addVehicles(*t, {{"Z", ""}});
    EXPECT_EQ(t->RecordCount(), kept + 1);
}

TEST_F(StorageErrorsTest, AWriteErrorOfTheDiskIsAGermanInputOutputError)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}});
    // No file of this process may grow past its present size: the next page
    // written past the end of the storage fails like a failing disk.
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(storageFile()));
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = size;
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
    const QString message = failure([&] {
        for (int i = 0; i < 200; ++i)
            addVehicles(*t, {{QStringLiteral("N%1").arg(i), QString(30, QLatin1Char('y'))}});
    });
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(
        message,
        QStringLiteral("Tabelle Kfz.db: Lese- oder Schreibfehler im Datenverzeichnis %1").arg(dirPath()));
    t->Cancel();
    addVehicles(*t, {{"Z", ""}});
    EXPECT_TRUE(t->FindKey({"Z"}));
    EXPECT_TRUE(t->FindKey({"A"}));
}

TEST_F(StorageErrorsTest, APostRefusedByAnotherWorkstationsLockIsRetriedByItsHandler)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}});
    const ShortWriteWait shortWait;
    // The other workstation holds the table's write lock until it ends.
    QProcess other;
    other.start(QStringLiteral(CORE_HELPER_PATH),
                {QStringLiteral("lock"), dirPath(), QStringLiteral("Kfz.db")});
    ASSERT_TRUE(other.waitForReadyRead(10000));
    ASSERT_EQ(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QStringLiteral("locked"));

    QStringList seen;
    t->OnPostError = [&](TDataSet &, EDatabaseError &e, TDataAction &action) {
        auto *engine = dynamic_cast<EDBEngineError *>(&e);
        seen << QString::number(engine ? engine->ErrorCode() : 0);
        other.kill(); // the other workstation is done
        other.waitForFinished(10000);
        action = TDataAction::daRetry;
    };
    t->Append();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("B"));
    t->Post();
    EXPECT_EQ(seen, QStringList({QString::number(ErrorCode::Locked)}));
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_TRUE(t->FindKey({"B"}));
}

// A write transaction of another connection that does not end: the post waits
// its 30 seconds, then the lock error goes to the handler, which retries once
// the other side has committed. Runs only on request (it takes 30 s):
//   KARVENFP_LANGE_TESTS=1 ctest -R dbe_core_storage_errors
TEST_F(StorageErrorsTest, APostWaitingInVainForTheStorageIsRetriedByItsHandler)
{
    if (!qEnvironmentVariableIsSet("KARVENFP_LANGE_TESTS"))
        GTEST_SKIP() << "waits 30 s; set KARVENFP_LANGE_TESTS=1";
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}});
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(storageFile().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    QStringList seen;
    t->OnPostError = [&](TDataSet &, EDatabaseError &e, TDataAction &action) {
        auto *engine = dynamic_cast<EDBEngineError *>(&e);
        seen << QString::number(engine ? engine->ErrorCode() : 0) + QLatin1Char(' ') + e.Message();
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        action = TDataAction::daRetry;
    };
    t->Append();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("B"));
    t->Post();
    sqlite3_close(writer);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(
        seen.first().startsWith(QString::number(ErrorCode::Locked) + QStringLiteral(" Tabelle Kfz.db: ")))
        << seen.first().toStdString();
    EXPECT_TRUE(seen.first().contains(dirPath()));
    EXPECT_TRUE(t->FindKey({"B"}));
}

// A walk, a key search or a look at a bookmark the storage breaks off fails with its error: a walk
// that ends early or a record "not found" never passes for the rows. The next read works.
TEST_F(StorageErrorsTest, AWalkOrSearchTheStorageBreaksOffFailsInsteadOfEndingEarly)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    for (int i = 0; i < 40; ++i)
        addVehicles(*t,
                    {{QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("I%1").arg(i)}});
    const auto nr = [&] { return t->FieldByName(QStringLiteral("KfzNr"))->AsString(); };
    ASSERT_TRUE(t->FindKey({QStringLiteral("K20")}));
    const TBookmark mark = t->GetBookmark();
    const struct {
        const char *name;
        std::function<QString()> read;
    } reads[] = {
        // 40 rows: the walks read pages of growing size.
        {"walk forward", [&] { return column(*t, QStringLiteral("KfzNr")).join(QLatin1Char(',')); }},
        {"walk backward",
         [&] {
             QStringList seen;
             for (t->Last(); !t->Bof(); t->Prior())
                 seen << nr();
             return seen.join(QLatin1Char(','));
         }},
        {"key search", [&] { return t->FindKey({QStringLiteral("K33")}) ? nr() : QStringLiteral("-"); }},
        {"nearest key",
         [&] {
             t->FindNearest({QStringLiteral("K335")});
             return nr();
         }},
        {"locate",
         [&] {
             return t->Locate(QStringLiteral("Info"), QStringLiteral("I27")) ? nr() : QStringLiteral("-");
         }},
        {"bookmark", [&] { return t->BookmarkValid(mark) ? QStringLiteral("gültig") : QStringLiteral("-"); }},
    };
    ReadBreaker breaker(session->databaseFor(QStringLiteral("Daten")).handle());
    for (const auto &r : reads) {
        SCOPED_TRACE(r.name);
        breaker.expectFailsOrWhole(r.read);
    }
}

// A read transaction whose end the storage breaks off (a failing drive, here an interrupt) leaves
// the connection usable: the reads and writes after it work, and nothing of it stays open past
// them to hold other workstations' commits off.
TEST_F(StorageErrorsTest, AReadTransactionWhoseEndFailsLeavesTheConnectionUsable)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", "x"}, {"B", "y"}, {"C", "z"}});
    QStringList rows{"A", "B", "C"};
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    for (const char *broken : {"COMMIT", "COMMIT ROLLBACK"}) {
        SCOPED_TRACE(broken);
        // Interrupts every step of the statements named while they run.
        struct Stop {
            sqlite3 *db;
            QByteArrayList names;
            int stopped = 0;
        } stop{db, QByteArray(broken).split(' ')};
        sqlite3_progress_handler(
            db, 1,
            [](void *p) {
                auto *s = static_cast<Stop *>(p);
                for (sqlite3_stmt *q = sqlite3_next_stmt(s->db, nullptr); q; q = sqlite3_next_stmt(s->db, q))
                    if (sqlite3_stmt_busy(q) && s->names.contains(QByteArray(sqlite3_sql(q)))) {
                        ++s->stopped;
                        return 1;
                    }
                return 0;
            },
            &stop);
        t->Last();
        t->First();
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        EXPECT_GT(stop.stopped, 0);
        // A write begins its own transaction.
        rows << QStringLiteral("X%1").arg(rows.size());
        addVehicles(*t, {{rows.back(), ""}});
        EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), rows);
        EXPECT_EQ(t->RecordCount(), rows.size());
        EXPECT_TRUE(t->FindKey({QStringLiteral("C")}));
        // Ended at the latest by the next read's start or end.
        EXPECT_EQ(sqlite3_get_autocommit(db), 1) << "a transaction left open";
    }
}

} // namespace
