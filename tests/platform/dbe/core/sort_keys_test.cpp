// The German order of a table read through the key table kept beside it: every result as the
// collation gives it, with rows other programs wrote by plain SQL, and where the keys cannot be
// written.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>

#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/SortKeys.h"
#include "fixture.h"

using namespace dbe;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const kNames[] = {"Abel",     "Ährens",    "Köhler",  "Krüger", "Mueller",
                              "Müller",   "ostermann", "Özdemir", "Şahin",  "Schäfer",
                              "Schröder", "Straße",    "Weiss",   "Weiß",   "Zander"};

// A plain connection to the layer's file, as another program has it: no collation, no functions.
struct Plain {
    explicit Plain(const std::string &file)
    {
        sqlite3_open(file.c_str(), &db);
        sqlite3_busy_timeout(db, 2000);
    }
    ~Plain() { sqlite3_close(db); }
    Plain(const Plain &) = delete;
    Plain &operator=(const Plain &) = delete;
    void exec(const std::string &sql)
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    long long number(const std::string &sql)
    {
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        const long long n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }
    // Every row's Info and KfzNr as stored, ordered by an independent sort in the collation (blank
    // Info first), each as "Info|KfzNr" the way the layer shows it.
    QStringList sorted()
    {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT Info, KfzNr FROM kfz", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto text = [&](int c) {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, c))) : std::string();
            };
            rows.emplace_back(text(0), text(1));
        }
        sqlite3_finalize(s);
        const auto cmp = [](const std::string &a, const std::string &b) {
            if (a.empty() || b.empty())
                return a.empty() && !b.empty() ? -1 : (b.empty() && !a.empty() ? 1 : 0);
            return detail::compareTextUtf8(a.data(), static_cast<int>(a.size()), b.data(),
                                           static_cast<int>(b.size()));
        };
        std::sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
            const int c = cmp(a.first, b.first);
            return c != 0 ? c < 0 : cmp(a.second, b.second) < 0;
        });
        QStringList out;
        for (const auto &[info, nr] : rows)
            out << detail::storedText(info.data(), static_cast<int>(info.size())) + u'|' +
                       detail::storedText(nr.data(), static_cast<int>(nr.size()));
        return out;
    }
    sqlite3 *db = nullptr;
};

class SortKeysTest : public DbeFixture {
protected:
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
        // Names repeated (ties ordered by the vehicle number) and enough rows for several pages.
        std::vector<std::pair<QString, QString>> rows;
        std::mt19937 random(11);
        for (int i = 0; i < 240; ++i) {
            const QString name = u(kNames[random() % std::size(kNames)]) +
                                 (i % 3 == 0 ? QString() : QStringLiteral(", %1").arg(random() % 20));
            rows.emplace_back(QStringLiteral("K-%1").arg(random() % 100000, 5, 10, QLatin1Char('0')) +
                                  QString::number(i),
                              i % 37 == 0 ? QString() : name);
        }
        addVehicles(*t, rows);
        t->SetIndexName(QStringLiteral("ByInfo"));
    }
    void TearDown() override { detail::SortKeys::minRows = kMinRows; }

    std::string file() const { return (dir / "dbe.sqlite").string(); }
    long long keyTables()
    {
        return Plain(file()).number("SELECT count(*) FROM sqlite_master WHERE name = 'kfz$s_info_kfznr'");
    }
    QString row() const
    {
        return t->FieldByName(QStringLiteral("Info"))->AsString() + u'|' +
               t->FieldByName(QStringLiteral("KfzNr"))->AsString();
    }
    QStringList forward()
    {
        QStringList out;
        for (t->First(); !t->Eof(); t->Next())
            out << row();
        return out;
    }
    QStringList backward()
    {
        QStringList out;
        for (t->Last(); !t->Bof(); t->Prior())
            out.prepend(row());
        return out;
    }
    // What a user sees of the order: walks both ways, record numbers, jumps to them, key search,
    // Locate, a range and a filter with their counts, a bookmark.
    QStringList observe()
    {
        QStringList seen = forward();
        seen << QStringLiteral("--back") << backward();
        int n = 0;
        for (t->First(); !t->Eof(); t->Next())
            if (++n % 7 == 1)
                seen << QStringLiteral("recno %1 %2").arg(n).arg(t->RecNo());
        for (const int at : {1, 2, 17, 18, 100, 199, 239, 240, 241}) {
            t->SetRecNo(at);
            seen << QStringLiteral("at %1 ").arg(at) + row();
        }
        for (const char *key : {"", "a", "ährens", "Ahrens", "Mueller, 3", "müller", "O", "ö", "Strasse",
                                "Straße, 1", "Weiß", "weiss", "zz"}) {
            t->FindNearest({u(key)});
            seen << QStringLiteral("nearest %1 ").arg(u(key)) + row();
        }
        for (const char *key : {"Müller", "müller", "Weiß"}) {
            const bool found = t->FindKey({u(key)});
            seen << QStringLiteral("key %1 %2 ").arg(u(key)).arg(found) + row();
        }
        seen << QStringLiteral("locate %1 ").arg(t->Locate(QStringLiteral("Info"), u("Schröder"))) + row();
        const TBookmark mark = (t->FindNearest({u("Ö")}), t->GetBookmark());
        t->Last();
        t->GotoBookmark(mark);
        seen << QStringLiteral("bookmark ") + row();
        t->SetRange({u("köhler")}, {u("Straße, 5")});
        seen << QStringLiteral("range %1").arg(t->RecordCount()) << forward() << backward();
        t->SetRecNo(5);
        seen << QStringLiteral("range at 5 ") + row();
        t->CancelRange();
        t->SetFilter(QStringLiteral("KfzNr > 'K-5'"));
        t->SetFiltered(true);
        seen << QStringLiteral("filter %1").arg(t->RecordCount()) << forward();
        t->SetRecNo(10);
        seen << QStringLiteral("filter at 10 %1 ").arg(t->RecNo()) + row();
        t->SetFiltered(false);
        return seen;
    }

    void checkPlainWrites(bool keysFirst);

    const qint64 kMinRows = detail::SortKeys::minRows;
    std::unique_ptr<TTable> t;
};

TEST_F(SortKeysTest, TheKeyTableGivesEveryResultTheCollationGives)
{
    detail::SortKeys::minRows = std::numeric_limits<qint64>::max();
    const QStringList collated = observe();
    EXPECT_EQ(keyTables(), 0);
    EXPECT_EQ(forward(), Plain(file()).sorted());

    detail::SortKeys::minRows = 0;
    t->Close();
    t->Open();
    const QStringList keyed = observe();
    EXPECT_EQ(keyTables(), 1);
    EXPECT_EQ(keyed, collated);

    // The layer's own writes are in their place at once.
    addVehicles(*t, {{u("K-0"), u("Öhler")}, {u("K-1"), u("abel")}});
    t->First();
    t->Edit();
    t->FieldByName(QStringLiteral("Info"))->SetAsString(u("Zürn"));
    t->Post();
    EXPECT_EQ(Plain(file()).number("SELECT count(*) FROM \"kfz$s_info_kfznr$d\""), 0); // keyed as written
    EXPECT_EQ(forward(), Plain(file()).sorted());
    EXPECT_EQ(backward(), Plain(file()).sorted());
}

// Another program writes the file with plain SQL (no collation, no key function): its rows, other
// bytes than UTF-8 among them, take their German place in walks, record numbers and key search.
void SortKeysTest::checkPlainWrites(bool keysFirst)
{
    if (keysFirst) {
        detail::SortKeys::minRows = 0;
        forward();
        ASSERT_EQ(keyTables(), 1);
    }
    {
        Plain plain(file());
        plain.exec("INSERT INTO kfz (KfzNr, Info) VALUES ('P-1', 'Ölmann'), ('P-2', 'mueller'), "
                   "('P-3', CAST(X'4DFC6C6C6572' AS TEXT)), ('P-4', 'Zander'), ('P-5', 'abel');"
                   "UPDATE kfz SET Info = 'Weißmann' WHERE KfzNr = 'P-4';"
                   "UPDATE kfz SET Info = 'Ährens' WHERE rowid IN (SELECT rowid FROM kfz LIMIT 5);"
                   "DELETE FROM kfz WHERE KfzNr = 'P-2' OR rowid % 9 = 0;");
    }
    detail::SortKeys::minRows = 0;
    const QStringList expected = Plain(file()).sorted();
    EXPECT_EQ(forward(), expected);
    EXPECT_EQ(backward(), expected);
    EXPECT_EQ(keyTables(), 1);
    EXPECT_EQ(t->RecordCount(), expected.size());
    for (int at = 1; at <= expected.size(); at += 13) {
        t->SetRecNo(at);
        EXPECT_EQ(row(), expected[at - 1]) << at;
    }
    t->FindNearest({u("ol")});
    EXPECT_EQ(row(), u("Ölmann|P-1"));
    t->FindNearest({u("Weißm")});
    EXPECT_EQ(row(), u("Weißmann|P-4"));
    Plain plain(file());
    EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr\""),
              plain.number("SELECT count(*) FROM kfz"));
    EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr$d\""), 0);
    EXPECT_EQ(plain.number("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
}

TEST_F(SortKeysTest, RowsAPlainConnectionWroteAfterTheKeysExistedSortAndSeekInTheirPlace)
{
    checkPlainWrites(true);
}

TEST_F(SortKeysTest, AFileAPlainConnectionWroteBeforeItHadKeysSortsAndSeeksRight)
{
    checkPlainWrites(false);
}

// Another program builds the table anew (its triggers go with the old one) or drops the key table:
// the next read makes the keys anew from the rows there are, and the program's writes work again.
TEST_F(SortKeysTest, ATableAnotherProgramBuiltAnewOrWhoseKeysItDroppedIsKeyedAnew)
{
    detail::SortKeys::minRows = 0;
    for (const bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild ? "table built anew" : "key table dropped");
        forward();
        ASSERT_EQ(keyTables(), 1);
        {
            Plain plain(file());
            if (rebuild) {
                sqlite3_stmt *s = nullptr;
                sqlite3_prepare_v2(plain.db, "SELECT sql FROM sqlite_master WHERE name = 'kfz'", -1, &s,
                                   nullptr);
                ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
                const std::string create = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
                sqlite3_finalize(s);
                plain.exec("CREATE TEMP TABLE alt AS SELECT * FROM kfz ORDER BY KfzNr DESC; DROP TABLE kfz;");
                plain.exec(create);
                plain.exec("INSERT INTO kfz SELECT * FROM temp.alt; INSERT INTO kfz (KfzNr, Info) VALUES "
                           "('P-9', 'Ärger')");
            } else {
                plain.exec("DROP TABLE \"kfz$s_info_kfznr\"");
            }
        }
        const QStringList expected = Plain(file()).sorted();
        EXPECT_EQ(forward(), expected);
        EXPECT_EQ(backward(), expected);
        Plain plain(file());
        plain.exec("INSERT INTO kfz (KfzNr, Info) VALUES ('P-10', 'Öl')");
        EXPECT_EQ(plain.number("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), 3);
        EXPECT_EQ(forward(), Plain(file()).sorted());
        EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr\""),
                  plain.number("SELECT count(*) FROM kfz"));
    }
}

// Emptying a keyed table empties its key table and its noted rows too, and goes the storage's fast
// way: the trigger that drops one row's key runs for no row. The triggers are there as before, so
// another program's rows are keyed and sorted afterwards.
TEST_F(SortKeysTest, EmptyingAKeyedTableEmptiesItsKeysAtOnceAndKeepsTheTriggers)
{
    detail::SortKeys::minRows = 0;
    forward();
    ASSERT_EQ(keyTables(), 1);
    const auto triggers = [this] {
        Plain plain(file());
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(plain.db,
                           "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'trigger' "
                           "ORDER BY name",
                           -1, &s, nullptr);
        QStringList out;
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    };
    const QStringList before = triggers();
    ASSERT_EQ(before.size(), 3);
    Plain(file()).exec("INSERT INTO kfz (KfzNr, Info) VALUES ('P-1', 'Ölmann')"); // a noted row

    QStringList ran;
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    const auto traced = [](unsigned, void *list, void *, void *text) {
        static_cast<QStringList *>(list)->append(QString::fromUtf8(static_cast<const char *>(text)));
        return 0;
    };
    t->Close();
    t->SetExclusive(true);
    t->Open();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &ran);
    t->EmptyTable();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    for (const QString &text : std::as_const(ran))
        EXPECT_FALSE(text.startsWith(QLatin1String("--"))) << text.toStdString(); // a trigger ran
    EXPECT_EQ(t->RecordCount(), 0);
    {
        Plain plain(file());
        EXPECT_EQ(plain.number("SELECT count(*) FROM kfz"), 0);
        EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr\""), 0);
        EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr$d\""), 0);
    }
    EXPECT_EQ(triggers(), before);

    t->Close();
    t->SetExclusive(false);
    t->Open();
    Plain(file()).exec("INSERT INTO kfz (KfzNr, Info) VALUES ('P-1', 'Ölmann'), ('P-2', 'Abel'), "
                       "('P-3', 'Zander'), ('P-4', 'mueller')");
    addVehicles(*t, {{u("K-1"), u("Müller")}, {u("K-2"), u("ostermann")}});
    const QStringList expected = Plain(file()).sorted();
    EXPECT_EQ(expected.size(), 6);
    EXPECT_EQ(forward(), expected);
    EXPECT_EQ(backward(), expected);
    Plain plain(file());
    EXPECT_EQ(plain.number("SELECT count(*) FROM \"kfz$s_info_kfznr\""), 6);
    EXPECT_EQ(plain.number("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'"), 0);
}

// A table below minRows has no key table and is not asked about at every read: this connection's
// edits and deletions leave it small, its inserts bring it to minRows only one by one, and another
// connection's commit may have made it large (or made its key table). Each step's reads are in order.
TEST_F(SortKeysTest, ASmallTableIsLookedAtAgainOnlyWhenItCouldHaveGrown)
{
    detail::SortKeys::minRows = 250; // the fixture's 240 rows are below
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    int looks = 0;
    const auto traced = [](unsigned, void *count, void *statement, void *) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).contains("max(rowid)"))
            ++*static_cast<int *>(count);
        return 0;
    };
    const auto edit = [this](const char *info) {
        t->First();
        t->Edit();
        t->FieldByName(QStringLiteral("Info"))->SetAsString(u(info));
        t->Post();
    };
    const auto append = [this](int from, int n) {
        for (int i = from; i < from + n; ++i)
            addVehicles(*t, {{QStringLiteral("N-%1").arg(i), u("Öl")}});
    };
    struct Step {
        const char *what;
        std::function<void()> step;
        int looks;
        long long keyTables;
    };
    const std::vector<Step> steps = {
        {"first read", [] {}, 1, 0},
        {"own edits",
         [&] {
             edit("Zürn");
             edit("ärger");
         },
         0, 0},
        {"own deletion",
         [&] {
             t->Last();
             t->Delete();
         },
         0, 0},
        {"own inserts below minRows", [&] { append(0, 9); }, 0, 0}, // rows up to 249
        {"another connection's deletion", [&] { Plain(file()).exec("DELETE FROM kfz WHERE rowid = 3"); }, 1,
         0},
        {"own insert up to minRows", [&] { append(9, 1); }, 1, 1}, // row 250
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        looks = 0;
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &looks);
        step.step();
        const QStringList read = forward();
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        EXPECT_EQ(looks, step.looks);
        EXPECT_EQ(keyTables(), step.keyTables);
        EXPECT_EQ(read, Plain(file()).sorted());
    }
}

// While another connection holds the file's write lock the keys of its committed rows cannot be
// written: the order is read in the collation, right and without waiting; once it is free the keys
// are filled.
TEST_F(SortKeysTest, AConnectionThatCannotWriteTheKeysStillReadsInOrder)
{
    detail::SortKeys::minRows = 0;
    forward();
    ASSERT_EQ(keyTables(), 1);
    Plain other(file());
    other.exec("INSERT INTO kfz (KfzNr, Info) VALUES ('P-1', 'Ölmann'), ('P-2', 'aal')");
    const QStringList committed = Plain(file()).sorted();
    other.exec("BEGIN IMMEDIATE; INSERT INTO kfz (KfzNr, Info) VALUES ('P-3', 'Nichtgesehen')");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(forward(), committed);
    EXPECT_EQ(backward(), committed);
    t->SetRecNo(3);
    EXPECT_EQ(row(), committed[2]);
    t->FindNearest({u("ol")});
    EXPECT_EQ(row(), u("Ölmann|P-1"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Plain(file()).number("SELECT count(*) FROM \"kfz$s_info_kfznr$d\""), 2); // still noted
    other.exec("ROLLBACK");
    EXPECT_EQ(forward(), committed);
    EXPECT_EQ(Plain(file()).number("SELECT count(*) FROM \"kfz$s_info_kfznr$d\""), 0);
}

// A start reads a large table in German order before the file check's verdict is in, when the key
// table may not be made (it reads in the collation): the key table is made once the verdict is, so
// that the next start reads through its index.
TEST_F(SortKeysTest, AKeyTableRefusedBeforeTheChecksVerdictIsMadeOnceItIsIn)
{
    detail::SortKeys::minRows = 0;
    const QStringList expected = Plain(file()).sorted();
    const auto connection = [](TSession &session) {
        auto theirs = std::make_unique<TTable>(&session);
        theirs->SetDatabaseName(QStringLiteral("Daten"));
        theirs->SetTableName(QStringLiteral("Kfz.db"));
        theirs->SetIndexName(QStringLiteral("ByInfo"));
        theirs->Open();
        return theirs;
    };
    const auto walk = [](TTable &theirs) {
        QStringList out;
        for (theirs.First(); !theirs.Eof(); theirs.Next())
            out << theirs.FieldByName(QStringLiteral("Info"))->AsString() + u'|' +
                       theirs.FieldByName(QStringLiteral("KfzNr"))->AsString();
        return out;
    };
    TSession start(QString::fromStdString((dir / "dbe.cfg").string()));
    start.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
    std::unique_ptr<TTable> first = connection(start);
    detail::Database &db = start.databaseFor(QStringLiteral("Daten"));
    EXPECT_EQ(walk(*first), expected);
    EXPECT_EQ(keyTables(), 0); // the verdict is not in: nothing written
    for (int i = 0; i < 500 && !db.checkSettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(db.checkSettled());
    EXPECT_EQ(keyTables(), 1);
    EXPECT_EQ(walk(*first), expected);
    first->Close();

    TSession next(QString::fromStdString((dir / "dbe.cfg").string()));
    next.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
    detail::Database &later = next.databaseFor(QStringLiteral("Daten"));
    int seen = 0;
    sqlite3_trace_v2(
        later.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *statement, void *) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).contains("kfz$s_info_kfznr"))
                ++*static_cast<int *>(context);
            return 0;
        },
        &seen);
    std::unique_ptr<TTable> second = connection(next);
    EXPECT_EQ(walk(*second), expected);
    EXPECT_GT(seen, 0);
    second->Close();
    sqlite3_trace_v2(later.handle(), 0, nullptr, nullptr);
}

} // namespace
