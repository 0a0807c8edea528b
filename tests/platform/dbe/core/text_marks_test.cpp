// The marks other connections' texts leave (TextMarks): their triggers' conditions against the
// plain-order sets, and what a read learns from them after another program wrote.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/TextMarks.h"
#include "fixture.h"

using namespace dbe;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The triggers run on whatever SQLite another program uses: no function or collation of the layer.
// Their condition must call a text outside a set wherever the layer does, and (but for a text
// holding a NUL, which the pattern match does not see past) nowhere else.
TEST(TextMarks, TriggerConditionsAgreeWithThePlainOrderSets)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const QByteArray sql = QStringLiteral("SELECT %1, %2")
                               .arg(detail::TextMarks::outside(QStringLiteral("?1"), detail::PlainUpper),
                                    detail::TextMarks::outside(QStringLiteral("?1"), detail::PlainLower))
                               .toUtf8();
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);

    std::vector<std::string> texts = {
        "",
        "K-00001",
        "B-FR 10",
        "ab-1",
        "2024/7",
        "x[1]",
        "X{1}",
        "A_B",
        "Müller",
        "ÄB",
        "straße",
        "Şahin",
        "a\xe4",
        "A\xfc",
        "\xe4",
        "A\x80",
        "A\xc0",
        "\xff",
        "A\xf0\x9f\x9a\x97",
        "\x01Z\x7f",
        "[",
        "\\",
        "]",
        "^",
        "_",
        "`",
        "@",
        "{",
        "~",
        "Z",
        "a",
        "z",
        std::string("\0", 1),
        std::string("A\0b", 3),
        std::string("a\0B", 3),
        std::string("A\0\xe4", 3),
        std::string("K\0", 2),
    };
    // Every byte alone and after a capital and a small letter.
    for (int b = 1; b < 256; ++b)
        for (const char *before : {"", "A", "a"})
            texts.push_back(before + std::string(1, static_cast<char>(b)));

    for (const std::string &text : texts) {
        SCOPED_TRACE(QByteArray::fromStdString(text).toHex().toStdString());
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        const unsigned sets = detail::plainOrderSetsUtf8(text.data(), static_cast<int>(text.size()));
        const bool nul = text.find('\0') != std::string::npos;
        EXPECT_EQ(sqlite3_column_int(s, 0) != 0, nul || !(sets & detail::PlainUpper));
        EXPECT_EQ(sqlite3_column_int(s, 1) != 0, nul || !(sets & detail::PlainLower));
    }
    // Values of other kinds as the layer reads them: as their text.
    for (const double number : {12.0, -3.5, 1e300}) {
        SCOPED_TRACE(number);
        sqlite3_reset(s);
        sqlite3_bind_double(s, 1, number);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        sqlite3_stmt *asText = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT CAST(?1 AS TEXT)", -1, &asText, nullptr), SQLITE_OK);
        sqlite3_bind_double(asText, 1, number);
        ASSERT_EQ(sqlite3_step(asText), SQLITE_ROW);
        const unsigned sets = detail::plainOrderSetsUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(asText, 0)), sqlite3_column_bytes(asText, 0));
        sqlite3_finalize(asText);
        EXPECT_EQ(sqlite3_column_int(s, 0) != 0, !(sets & detail::PlainUpper));
        EXPECT_EQ(sqlite3_column_int(s, 1) != 0, !(sets & detail::PlainLower));
    }
    sqlite3_reset(s);
    sqlite3_bind_null(s, 1);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(s, 0), SQLITE_NULL); // no text: the trigger does not fire
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// Vehicle numbers in capitals, read through the storage's index; another program (plain SQLite)
// writes to the table between the reads.
class TextMarksTest : public DbeFixture {
protected:
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
        layer = session->databaseFor(QStringLiteral("Daten")).handle();
        sqlite3_trace_v2(layer, SQLITE_TRACE_STMT, &TextMarksTest::traced, this);
        ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        // More rows than a grid reads at once, and than are read again rather than marked.
        std::string rows = "BEGIN;";
        for (const char *plate : {"AB-1", "B-FR 1", "B-FR 10", "K-00001", "M-X 7", "ZZ-9"})
            rows += std::string("INSERT INTO kfz (KfzNr, Info) VALUES ('") + plate + "', 'x');";
        for (int i = 1; i <= 120; ++i)
            rows += "INSERT INTO kfz (KfzNr, Info) VALUES ('P-" + std::to_string(1000 + i) + "', 'x');";
        otherWrites((rows + "COMMIT").c_str());
    }
    void TearDown() override
    {
        sqlite3_trace_v2(layer, 0, nullptr, nullptr);
        sqlite3_close(other);
    }

    static int traced(unsigned, void *self, void *statement, void *)
    {
        // The reads of the whole column (each distinct text, or every text).
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
                .startsWith(R"(SELECT "KfzNr" FROM "kfz" WHERE "KfzNr")"))
            ++static_cast<TextMarksTest *>(self)->columnReads;
        return 0;
    }
    void otherWrites(const char *sql)
    {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // A key search for a number another program wrote finds it (the search seeks in the order the
    // table was last read in, without walking past the row), and the table shows every number in
    // German order either way.
    void expectGermanOrder(const char *newcomer = nullptr)
    {
        t->Refresh();
        if (newcomer) {
            t->FindNearest({u(newcomer)});
            EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), u(newcomer));
        }
        const QStringList shown = column(*t, QStringLiteral("KfzNr"));
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
        EXPECT_EQ(shown, expected);
        QStringList back;
        for (t->Last(); !t->Bof(); t->Prior())
            back.prepend(t->FieldByName(QStringLiteral("KfzNr"))->AsString());
        EXPECT_EQ(back, expected);
    }

    // A start reads the vehicles' numbers whole before the file check's verdict is in: nothing is
    // written then. The statements are traced until the caller stops it.
    detail::Database &readBeforeTheVerdict(TSession &start, TTable &vehicles)
    {
        start.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
        detail::Database &db = start.databaseFor(QStringLiteral("Daten"));
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &TextMarksTest::traced, this);
        vehicles.SetDatabaseName(QStringLiteral("Daten"));
        vehicles.SetTableName(QStringLiteral("Kfz.db"));
        vehicles.Open();
        EXPECT_EQ(column(vehicles, QStringLiteral("KfzNr")).size(), 126);
        EXPECT_EQ(columnReads, 1);
        EXPECT_EQ(triggers(), 0);
        return db;
    }

    // A later connection (the next start) seeks a number and shows the table: how often it reads the
    // whole column.
    int laterReads(const char *newcomer)
    {
        TSession next(QString::fromStdString((dir / "dbe.cfg").string()));
        next.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
        detail::Database &db = next.databaseFor(QStringLiteral("Daten"));
        db.awaitCheck(); // the check behind through: the marks may be written
        sqlite3 *handle = db.handle();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &TextMarksTest::traced, this);
        columnReads = 0;
        TTable theirs(&next);
        theirs.SetDatabaseName(QStringLiteral("Daten"));
        theirs.SetTableName(QStringLiteral("Kfz.db"));
        theirs.Open();
        theirs.FindNearest({u(newcomer)});
        EXPECT_EQ(theirs.FieldByName(QStringLiteral("KfzNr"))->AsString(), u(newcomer));
        const QStringList shown = column(theirs, QStringLiteral("KfzNr"));
        QStringList expected = shown;
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
        EXPECT_EQ(shown, expected);
        theirs.Close();
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return columnReads;
    }
    int triggers()
    {
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", -1,
                                     &s, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }

    std::unique_ptr<TTable> t;
    sqlite3 *layer = nullptr;
    sqlite3 *other = nullptr;
    int columnReads = 0;
};

// After a write of another program that kept every number in capitals, what the layer read of the
// column holds: it is not read again (its marks are). One in another spelling, inserted or
// updated, takes its German place.
TEST_F(TextMarksTest, AnotherProgramsWritesAreKnownWithoutReadingTheColumnAgain)
{
    expectGermanOrder(); // the column read, and its marks made
    columnReads = 0;
    struct Case {
        const char *sql;
        const char *newcomer;
    };
    const Case cases[] = {
        {"INSERT INTO kfz (KfzNr, Info) VALUES ('Q-01', 'x')", "Q-01"},
        {"UPDATE kfz SET Info = 'y' WHERE KfzNr = 'Q-01'", "Q-01"},
        {"UPDATE kfz SET KfzNr = 'Öl' WHERE KfzNr = 'M-X 7'", "Öl"},
        {"INSERT INTO kfz (KfzNr, Info) VALUES ('aa-1', 'x')", "aa-1"},
        {"INSERT INTO kfz (KfzNr, Info) VALUES ('m-x 1', 'x')", "m-x 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        otherWrites(c.sql);
        expectGermanOrder(c.newcomer);
        EXPECT_EQ(columnReads, 0);
    }
}

// Marks whose triggers are gone (another program dropped them, a rollback took them back) are not
// trusted: the column is read again and the triggers made anew.
TEST_F(TextMarksTest, MarksWithoutTheirTriggersAreNotTrusted)
{
    expectGermanOrder();
    columnReads = 0;
    otherWrites(R"(DROP TRIGGER "_dbe_textmark$kfz$kfznr$i")");
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('aa-1', 'x')");
    expectGermanOrder("aa-1");
    EXPECT_EQ(columnReads, 1);
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('Öl', 'x')");
    expectGermanOrder("Öl");

    // Made inside a transaction that is rolled back.
    otherWrites(R"(DELETE FROM kfz WHERE KfzNr IN ('aa-1', 'Öl'); DROP TRIGGER "_dbe_textmark$kfz$kfznr$u";
                   DROP TABLE _dbe_textmarks)");
    {
        TTransaction tx(*session, QStringLiteral("Daten"));
        addVehicles(*t, {{u("Q-02"), u("x")}});
        expectGermanOrder("Q-02");
        tx.Rollback();
    }
    expectGermanOrder();
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('ab-2', 'x')");
    expectGermanOrder("ab-2");
}

// What another workstation of the layer writes is counted, so that this one learns of a number in
// another spelling without reading the column again.
TEST_F(TextMarksTest, AnotherWorkstationOfTheLayerCountsWhatItWrites)
{
    expectGermanOrder();
    columnReads = 0;
    TSession second(QString::fromStdString((dir / "dbe.cfg").string()));
    second.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
    TTable theirs(&second);
    theirs.SetDatabaseName(QStringLiteral("Daten"));
    theirs.SetTableName(QStringLiteral("Kfz.db"));
    theirs.Open();
    addVehicles(theirs, {{u("Q-01"), u("x")}});
    expectGermanOrder("Q-01");
    addVehicles(theirs, {{u("öl-1"), u("x")}});
    expectGermanOrder("öl-1");
    EXPECT_EQ(columnReads, 0);
}

// A connection opened later (the next start) knows the column from its marks while no text
// outside its set was written since it was last read whole; after one was, it reads it again, and
// shows the German order either way.
TEST_F(TextMarksTest, ALaterConnectionKnowsTheColumnFromItsMarks)
{
    expectGermanOrder(); // read whole, and marked
    EXPECT_EQ(laterReads("AB-1"), 0);
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('Q-01', 'x')");
    EXPECT_EQ(laterReads("Q-01"), 0);
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('aa-1', 'x')");
    EXPECT_EQ(laterReads("aa-1"), 1);
    // Gone again: read whole once more and found in capitals, the marks say so from then on.
    otherWrites("DELETE FROM kfz WHERE KfzNr = 'aa-1'");
    EXPECT_EQ(laterReads("Q-01"), 1);
    EXPECT_EQ(laterReads("Q-01"), 0);
}

// While another workstation writes, the marks are not made (nor waited for): the column is read
// again after the next commit of another, and marked then.
TEST_F(TextMarksTest, MarksAreNotWaitedForWhileAnotherWorkstationWrites)
{
    otherWrites("BEGIN IMMEDIATE; INSERT INTO kfz (KfzNr, Info) VALUES ('Q-01', 'x')");
    expectGermanOrder();
    otherWrites("COMMIT");
    EXPECT_EQ(triggers(), 0);
    EXPECT_EQ(columnReads, 1);
    expectGermanOrder("Q-01");
    EXPECT_EQ(columnReads, 2);
    EXPECT_EQ(triggers(), 2);
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('Q-02', 'x')");
    expectGermanOrder("Q-02");
    EXPECT_EQ(columnReads, 2);
}

// A session that ends before the check's verdict (a start closed again at once) waits for it at its
// clean end and marks what it read: the next start does not read the column again.
TEST_F(TextMarksTest, ASessionEndedBeforeTheChecksVerdictMarksWhatItReadAtItsEnd)
{
    {
        TSession start(QString::fromStdString((dir / "dbe.cfg").string()));
        TTable vehicles(&start);
        detail::Database &db = readBeforeTheVerdict(start, vehicles);
        sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
        vehicles.Close();
        start.SettleStorageChecksBeforeEnd();
        EXPECT_EQ(triggers(), 2);
    }
    EXPECT_EQ(laterReads("K-00001"), 0);
}

// A start reads the column before the file check's verdict is in, when nothing may be written: its
// marks are made once the verdict is, so that the next start does not read the column again.
TEST_F(TextMarksTest, AColumnReadBeforeTheChecksVerdictIsMarkedOnceItIsIn)
{
    TSession start(QString::fromStdString((dir / "dbe.cfg").string()));
    TTable vehicles(&start);
    detail::Database &db = readBeforeTheVerdict(start, vehicles);
    for (int i = 0; i < 500 && !db.checkSettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(db.checkSettled());
    EXPECT_EQ(triggers(), 2);
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(laterReads("K-00001"), 0);
    // Still in order for the connection that marked it, after another program wrote.
    otherWrites("INSERT INTO kfz (KfzNr, Info) VALUES ('aa-1', 'x')");
    vehicles.Refresh();
    const QStringList shown = column(vehicles, QStringLiteral("KfzNr"));
    QStringList expected = shown;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(shown.contains(QStringLiteral("aa-1")));
    vehicles.Close();
}

} // namespace
