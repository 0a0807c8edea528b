/*
 * Tests the session: aliases saved to a config file and read back by a new session, table
 * definitions registered per alias, closing or destroying a session and what happens to its
 * datasets, one transaction over two tables, refusal of table names with a directory part, the key
 * derived from a table name, and that opening a table runs its statements inside one read
 * transaction. Most tests use DbeFixture's session, directory and helpers, while the key test
 * calls detail::tableKeyOf directly. The locking test watches the SQLite handle of a second
 * session of its own.
 */
#include "fixture.h"

#include <filesystem>
#include <functional>

#include <QDir>

#include <sqlite3.h>

#include "dbe/sqlite/Database.h"

using namespace dbe;

namespace {

// Adds nothing to DbeFixture; the tests use its session, directory and helpers as they stand.
class SessionTest : public DbeFixture {};

TEST_F(SessionTest, AliasesAreSavedAndReadBackByANewSession)
{
    const QString cfg = QString::fromStdString((dir / "cfg" / "dbe.cfg").string());
    {
        // Scoped so the writing session is destroyed before the reading one is made: only what
        // SaveConfigFile wrote carries the aliases across.
        TSession s(cfg);
        EXPECT_FALSE(s.ConfigFileFound());
        s.AddStandardAlias(QStringLiteral("Fuhrpark"), QStringLiteral("/daten/Datenbk"));
        s.AddStandardAlias(QStringLiteral("FuhrparkPriv"), QStringLiteral("/daten/Priv"));
        s.AddStandardAlias(QStringLiteral("FuhrpkMand"), QStringLiteral("/daten/Mand"));
        // Alias names match regardless of case: "fuhrpark" changes the alias added as "Fuhrpark",
        // and LANGDRIVER lands after its PATH.
        s.ModifyAlias(QStringLiteral("fuhrpark"), {QStringLiteral("LANGDRIVER=ascii")});
        s.SaveConfigFile();
    }
    TSession s(cfg);
    EXPECT_TRUE(s.ConfigFileFound());
    // Names come back as they were spelt when added, not as ModifyAlias spelt them.
    EXPECT_EQ(s.GetAliasNames(), QStringList({"Fuhrpark", "FuhrparkPriv", "FuhrpkMand"}));
    EXPECT_TRUE(s.IsAlias(QStringLiteral("FUHRPARK")));
    EXPECT_FALSE(s.IsAlias(QStringLiteral("Fuhrpark2")));
    EXPECT_EQ(s.GetAliasParams(QStringLiteral("Fuhrpark")),
              QStringList({"PATH=/daten/Datenbk", "LANGDRIVER=ascii"}));
    // Replacing PATH keeps the other parameters, PATH stays first.
    s.ModifyAlias(QStringLiteral("Fuhrpark"), {QStringLiteral("PATH=/daten/Datenbk3")});
    EXPECT_EQ(s.GetAliasParams(QStringLiteral("Fuhrpark")).value(0), "PATH=/daten/Datenbk3");
    // DirectoryOf goes by the alias's PATH parameter, found regardless of case, so it follows the
    // replacement.
    EXPECT_EQ(s.DirectoryOf(QStringLiteral("fuhrpark")), "/daten/Datenbk3");
    // An unknown alias gives an empty list, not an error.
    EXPECT_TRUE(s.GetAliasParams(QStringLiteral("Nix")).isEmpty());
}

TEST_F(SessionTest, ARegisteredTableReplacesTheSameTableUnderTheSameAliasOnly)
{
    TSession s(QString::fromStdString((dir / "cfg" / "dbe.cfg").string()));
    // Each definition has one field whose name tells which registration a lookup found.
    const auto def = [](const char *name, const char *alias, const char *field) {
        TableDef d;
        d.name = QString::fromLatin1(name);
        d.alias = QString::fromLatin1(alias);
        FieldDef f;
        f.name = QString::fromLatin1(field);
        d.fields = {f};
        return d;
    };
    // Kfz.db is registered under two aliases; the cases below show these stay separate entries.
    s.RegisterTables({def("Kfz.db", "Fuhrpark", "Alt"), def("Fahrer.db", "Fuhrpark", "Name"),
                      def("Kfz.db", "FuhrpkMand", "Mandant")});
    // The same table by another spelling of its name and alias: the earlier definition goes.
    s.RegisterTable(def("KFZ", "fuhrpark", "Neu"));
    struct Fall {
        const char *database, *table, *field;
    };
    // "kfz.db" and "Kfz" under "Fuhrpark"/"FUHRPARK" both find the "Neu" definition, so lookup
    // ignores case and the ".db" extension. FuhrpkMand keeps "Mandant" because the replacement was
    // under Fuhrpark only, and Fahrer.db is untouched.
    for (const Fall &f : {Fall{"Fuhrpark", "kfz.db", "Neu"}, Fall{"FUHRPARK", "Kfz", "Neu"},
                          Fall{"FuhrpkMand", "Kfz.db", "Mandant"}, Fall{"Fuhrpark", "Fahrer.db", "Name"}}) {
        const TableDef *found = s.FindTableDef(QString::fromLatin1(f.database), QString::fromLatin1(f.table));
        ASSERT_NE(found, nullptr) << f.database << " " << f.table;
        // Asserted before first(), so an empty field list ends the test instead of being read.
        ASSERT_EQ(found->fields.size(), 1);
        EXPECT_EQ(found->fields.first().name, QString::fromLatin1(f.field)) << f.database << " " << f.table;
    }
    // A table never registered under the alias gives nullptr.
    EXPECT_EQ(s.FindTableDef(QStringLiteral("Fuhrpark"), QStringLiteral("Tour.db")), nullptr);
}

TEST_F(SessionTest, ClosingTheSessionClosesItsDatasetsAndAPathWorksLikeAnAlias)
{
    auto a = table(QStringLiteral("Kfz.db"));
    a->Open();
    addVehicles(*a, {{"A", ""}});
    TTable b(session.get());
    // A plain directory as database name works without an alias; with "KFZ" it reaches the row
    // added through `a`.
    b.SetDatabaseName(QString::fromStdString(dir.str())); // a plain directory
    b.SetTableName(QStringLiteral("KFZ"));
    b.Open();
    EXPECT_EQ(b.RecordCount(), 1);
    // Closing the session deactivates both datasets. Reopening it and `a` reads the stored row
    // again.
    session->Close();
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b.Active());
    session->Open();
    a->Open();
    EXPECT_EQ(a->RecordCount(), 1);
}

TEST_F(SessionTest, ADatasetOutlivingItsSessionIsClosed)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    // Destroying the session while the table is open must leave the table inactive. The later
    // reset then destroys a table whose session is already gone.
    session.reset();
    EXPECT_FALSE(t->Active());
    t.reset(); // no use of the session that is gone
}

TEST_F(SessionTest, ExplicitTransactionsCommitOrRollBackTogether)
{
    auto a = table(QStringLiteral("Kfz.db"));
    auto c = table(QStringLiteral("Codes.db"));
    a->Open();
    c->Open();
    {
        // Both tables take part in one transaction on alias Daten; leaving the block without
        // Commit rolls back the vehicle row and the code row.
        TTransaction tx(*session, QStringLiteral("Daten"));
        addVehicles(*a, {{"A", ""}});
        c->Append();
        c->FieldByName(QStringLiteral("Code"))->SetAsString(QStringLiteral("X"));
        c->Post();
    } // rolled back
    // Refresh rereads the storage, so IsEmpty reflects the rollback rather than rows the datasets
    // held.
    a->Refresh();
    c->Refresh();
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_TRUE(c->IsEmpty());
    TTransaction tx(*session, QStringLiteral("Daten"));
    addVehicles(*a, {{"B", ""}});
    tx.Commit();
    // A fresh table sees exactly one row: B was committed, A was rolled back.
    auto again = table(QStringLiteral("Kfz.db"));
    again->Open();
    EXPECT_EQ(again->RecordCount(), 1);
}

TEST_F(SessionTest, TableNamesWithADirectoryPartAreRefused)
{
    // A text table beside the data directory that a name must not reach.
    const auto outside = dir / "outside";
    // outside lies beside daten under dir, so "../outside/EXT.TXT" from the alias directory would
    // reach this text table if such names were taken.
    std::filesystem::create_directories(outside);
    testsupport::writeFile(outside / "EXT.SCH", "[EXT]\nFILETYPE = FIXED\nField1 = A,CHAR,2,00,00\n");
    testsupport::writeFile(outside / "EXT.TXT", "ab\n");
    const auto data = dir / "daten";
    std::filesystem::create_directories(data);
    session->AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(data.string()));
    // Parent steps, an absolute path, subdirectories, a backslash separator, and bare "." and
    // "..".
    const char *refused[] = {"../../Kfz.db", "/etc/Kfz.db", "sub/dir/Kfz.db",    "..\\Kfz.db",
                             "..",           ".",           "../outside/EXT.TXT"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        auto t = table(QString::fromUtf8(name));
        const QString message =
            QStringLiteral("Ungültiger Tabellenname '%1': ein Tabellenname darf keine Pfadangabe enthalten")
                .arg(QString::fromUtf8(name));
        // Every operation, including Exists, must throw the same message for the name.
        for (const auto &use :
             std::vector<std::function<void()>>{[&] { t->Open(); }, [&] { t->Exists(); },
                                                [&] { t->CreateTable(); }, [&] { t->EmptyTable(); }}) {
            try {
                use();
                ADD_FAILURE() << "taken";
            } catch (const EDBEngineError &e) {
                EXPECT_EQ(e.Message(), message);
            }
        }
        EXPECT_FALSE(t->Active());
    }
    // Nothing was created on the way; the plain name is the table of the directory.
    auto plain = table(QStringLiteral("Kfz.db"));
    // After all the refusals the plain name opens the alias directory's own Kfz.db, still empty,
    // and no "sub" directory was made for "sub/dir/Kfz.db".
    plain->Open();
    EXPECT_TRUE(plain->IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(data / "sub"));
    // A text table named plainly in its own directory reads as before.
    auto text = table(QString::fromStdString((outside / "EXT.TXT").string()));
    // The table is made with the full path, then given its directory as database name and the
    // plain file name as table name; only that plain form is opened.
    text->SetDatabaseName(QString::fromStdString(outside.string()));
    text->SetTableName(QStringLiteral("EXT.TXT"));
    text->Open();
    EXPECT_EQ(text->Fields(0)->AsString(), "ab");
}

// A table's key, under which the storage and the locks know it: its name without directory and
// extension, in small letters, also where the name has letters beyond ASCII.
TEST(TableKey, IsTheNameWithoutDirectoryAndExtensionInSmallLetters)
{
    // The extension goes only when it is ".db" in any case ("a.b.DB" gives "a.b", "ÄNDERUNG_2024"
    // keeps everything). A name that is only ".db" stays whole, a directory part is dropped, and
    // lowering reaches non-ASCII letters ("Ü" to "ü"). Other signs are kept and empty gives empty.
    const std::pair<const char *, const char *> cases[] = {{"KfzVar.db", "kfzvar"},
                                                           {"KFZSTAMM.DB", "kfzstamm"},
                                                           {"daten/Kosten.db", "kosten"},
                                                           {"Kfz", "kfz"},
                                                           {"a.b.DB", "a.b"},
                                                           {".db", ".db"},
                                                           {"Übersicht.DB", "übersicht"},
                                                           {"ÄNDERUNG_2024", "änderung_2024"},
                                                           {"Straße.db", "straße"},
                                                           {"Kfz@Zone-9.db", "kfz@zone-9"},
                                                           {"[Kfz].db", "[kfz]"},
                                                           {"", ""}};
    for (const auto &[name, key] : cases)
        EXPECT_EQ(detail::tableKeyOf(QString::fromUtf8(name)), QString::fromUtf8(key)) << name;
}

// Opening a table reads its layout, looks for its order's index and reads its first rows in one
// read transaction of the storage, not locking the file anew for each statement; none is left
// open after it, where it would hold other workstations' commits off.
TEST_F(SessionTest, OpeningATableLocksTheStorageOnce)
{
    {
        // Creates both tables with rows through the fixture's session, all closed at the end of
        // the block.
        auto t = table(QStringLiteral("Kfz.db"));
        t->Open();
        addVehicles(*t, {{"A", "x"}, {"B", "y"}});
        table(QStringLiteral("Kosten.db"))->Open();
    }
    // A second session on the same directory, so only its own connection's statements are counted.
    TSession next(QString::fromStdString((dir / "next.cfg").string()));
    next.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
    sqlite3 *handle = next.databaseFor(QStringLiteral("Daten")).handle();
    struct Counts {
        int alone = 0; // statements run outside a transaction, each locking the file itself
        int held = 0;
    } counts;
    // SQLITE_TRACE_STMT calls back as each statement starts. sqlite3_get_autocommit is nonzero
    // outside an explicit transaction, so a statement then counts as alone and otherwise as held.
    // BEGIN is skipped because it starts while autocommit is still on and would count as alone.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void *c, void *stmt, void *) {
            auto *s = static_cast<sqlite3_stmt *>(stmt);
            if (qstrncmp(sqlite3_sql(s), "BEGIN", 5) == 0)
                return 0;
            ++(sqlite3_get_autocommit(sqlite3_db_handle(s)) ? static_cast<Counts *>(c)->alone
                                                            : static_cast<Counts *>(c)->held);
            return 0;
        },
        &counts);
    for (const auto &[name, order] : {std::pair{"Kfz.db", "Info"}, std::pair{"Kosten.db", "KfzNr;Datum"}}) {
        SCOPED_TRACE(name);
        // Counts reset per table, so each Open is judged by itself.
        counts = Counts();
        TTable t(&next);
        t.SetDatabaseName(QStringLiteral("Daten"));
        t.SetTableName(QString::fromLatin1(name));
        t.SetIndexFieldNames(QString::fromLatin1(order));
        t.Open();
        EXPECT_EQ(counts.alone, 0);
        EXPECT_GT(counts.held, 0);
        // Autocommit back at 1 after Open means the read transaction was ended, not left holding
        // the file.
        EXPECT_EQ(sqlite3_get_autocommit(handle), 1);
    }
    // The trace is removed before counts goes out of scope, since the callback holds its address.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

} // namespace
