// A table rebuilt in a write batch costs one commit of the storage (one flush), however many rows
// it gets; the rows are kept on every way out of the batch.
#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "dbe/DeferredIndexes.h"
#include "dbe/WriteBatch.h"
#include "dbe/sqlite/Database.h"
#include "fixture.h"

using namespace dbe;

namespace {

class WriteBatchTest : public DbeFixture {
protected:
    void SetUp() override
    {
        kosten = table(QStringLiteral("Kosten.db"));
        kosten->SetExclusive(true);
        kosten->Open();
        addRows(3, QStringLiteral("ALT"));
        sqlite3_commit_hook(session->databaseFor(QStringLiteral("Daten")).handle(), &countCommit, &commits);
    }

    void TearDown() override
    {
        sqlite3_commit_hook(session->databaseFor(QStringLiteral("Daten")).handle(), nullptr, nullptr);
    }

    static int countCommit(void *counter)
    {
        ++*static_cast<int *>(counter);
        return 0; // the commit goes ahead
    }

    void addRows(int n, const QString &art)
    {
        for (int i = 0; i < n; ++i) {
            kosten->Append();
            kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("K%1").arg(i));
            kosten->FieldByName(QStringLiteral("Art"))->SetAsString(art);
            kosten->Post();
        }
    }

    // The rows as another connection to the storage reads them: only what was committed.
    int committedRows(const QString &art)
    {
        sqlite3 *db = nullptr;
        const std::string file = (dir / "dbe.sqlite").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return -1;
        }
        sqlite3_stmt *s = nullptr;
        int n = -1;
        const QByteArray text = art.toUtf8();
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kosten WHERE \"Art\" = ?", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_bind_text(s, 1, text.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }

    std::unique_ptr<TTable> kosten;
    int commits = 0;
};

// Emptied and refilled: one commit in a batch, where each post alone commits on its own.
TEST_F(WriteBatchTest, ARebuildInABatchCommitsOnce)
{
    struct Case {
        bool batch;
        int commits;
    };
    for (const Case c : {Case{false, 1 + 40}, Case{true, 1}}) {
        SCOPED_TRACE(c.batch ? "batch" : "post by post");
        commits = 0;
        {
            std::unique_ptr<TWriteBatch> batch = c.batch ? std::make_unique<TWriteBatch>(*kosten) : nullptr;
            kosten->EmptyTable();
            addRows(40, QStringLiteral("NEU"));
        }
        EXPECT_EQ(commits, c.commits);
        EXPECT_EQ(committedRows(QStringLiteral("NEU")), 40);
        EXPECT_EQ(committedRows(QStringLiteral("ALT")), 0);
        EXPECT_FALSE(session->InTransaction(QStringLiteral("Daten")));
    }
    // After the batch each post commits on its own again.
    commits = 0;
    addRows(2, QStringLiteral("DANN"));
    EXPECT_EQ(commits, 2);
}

// A run that breaks off keeps the rows it wrote, as post-by-post commits would have; Commit ends
// the batch early, and the end then commits nothing more.
TEST_F(WriteBatchTest, RowsAreKeptOnEveryWayOut)
{
    try {
        TWriteBatch batch(*kosten);
        addRows(5, QStringLiteral("NEU"));
        throw std::runtime_error("Abbruch");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(committedRows(QStringLiteral("NEU")), 5);

    commits = 0;
    {
        TWriteBatch batch(*kosten);
        addRows(4, QStringLiteral("VOR"));
        batch.Commit();
        EXPECT_EQ(committedRows(QStringLiteral("VOR")), 4);
        addRows(1, QStringLiteral("NACH"));
    }
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(committedRows(QStringLiteral("NACH")), 1);
}

// While a batch is open its connection keeps more pages in memory (a rebuilt table with several
// indexes is not written out and read back as its rows go in); a connection given a larger cache, or
// one counted in pages, keeps its own. Afterwards, also when the run breaks off, the size is the
// connection's own again.
TEST_F(WriteBatchTest, TheConnectionsCacheGrowsForTheBatchOnly)
{
    detail::Database &db = session->databaseFor(QStringLiteral("Daten"));
    const auto cache = [&db] {
        sqlite3_stmt *s = db.prepare(QStringLiteral("PRAGMA cache_size"));
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
        sqlite3_reset(s);
        return n;
    };
    struct Case {
        int own, during;
    };
    for (const Case c : {Case{-2000, -32768}, Case{-65536, -65536}, Case{500, 500}}) {
        SCOPED_TRACE(c.own);
        db.exec(QStringLiteral("PRAGMA cache_size=%1").arg(c.own));
        try {
            TWriteBatch batch(*kosten);
            EXPECT_EQ(cache(), c.during);
            addRows(3, QStringLiteral("NEU"));
            throw std::runtime_error("Abbruch");
        } catch (const std::runtime_error &) {
        }
        EXPECT_EQ(cache(), c.own);
        EXPECT_EQ(committedRows(QStringLiteral("NEU")), 3);
        kosten->EmptyTable();
    }
}

// Inside the caller's transaction the batch is part of it: the caller commits, or rolls back all.
TEST_F(WriteBatchTest, InsideATransactionTheCallerDecides)
{
    {
        TTransaction outer(*session, QStringLiteral("Daten"));
        {
            TWriteBatch batch(*kosten);
            addRows(3, QStringLiteral("NEU"));
            batch.Commit();
        }
        EXPECT_EQ(commits, 0);
        EXPECT_TRUE(session->InTransaction(QStringLiteral("Daten")));
        outer.Rollback();
    }
    EXPECT_EQ(committedRows(QStringLiteral("NEU")), 0);
    {
        TTransaction outer(*session, QStringLiteral("Daten"));
        {
            TWriteBatch batch(*kosten);
            addRows(3, QStringLiteral("NEU"));
        }
        outer.Commit();
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(committedRows(QStringLiteral("NEU")), 3);
}

// A list refilled in a batch with its indexes deferred: the key's, the unique one and the one the
// table is read by stay and still serve; the others go with the batch's commit, not before (another
// connection sees them all until then), and an order needing one builds it again from the rows.
class DeferredIndexesTest : public DbeFixture {
protected:
    DeferredIndexesTest()
    {
        TableDef liste;
        liste.name = QStringLiteral("Liste.db");
        liste.fields = {fd("KfzNr", FieldType::String, 10), fd("Info", FieldType::String, 30),
                        fd("Km", FieldType::Float), fd("Datum", FieldType::Date)};
        liste.primaryKey = {QStringLiteral("KfzNr")};
        liste.indexes = {{QStringLiteral("ByInfo"), {QStringLiteral("Info")}, 0},
                         {QStringLiteral("ByKm"), {QStringLiteral("Km")}, 0},
                         {QStringLiteral("ByDatum"), {QStringLiteral("Datum")}, ixUnique}};
        session->RegisterTable(liste);
    }

    // The first column of each index of the list as another connection reads the storage.
    std::multiset<std::string> indexColumns()
    {
        std::multiset<std::string> out;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2((dir / "dbe.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT i.name FROM sqlite_master m, pragma_index_info(m.name) i "
                                   "WHERE m.type = 'index' AND m.tbl_name = 'liste' AND i.seqno = 0",
                                   -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    out.insert(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }

    void addRow(TTable &t, const QString &nr, const QString &info, double km, double datum)
    {
        t.Append();
        t.FieldByName(QStringLiteral("KfzNr"))->SetAsString(nr);
        t.FieldByName(QStringLiteral("Info"))->SetAsString(info);
        t.FieldByName(QStringLiteral("Km"))->SetAsFloat(km);
        t.FieldByName(QStringLiteral("Datum"))->SetAsFloat(datum);
        t.Post();
    }
};

TEST_F(DeferredIndexesTest, SetAsideUntilAnOrderNeedsThem)
{
    const std::multiset<std::string> alle{"Datum", "Info", "KfzNr", "Km"};
    auto liste = table(QStringLiteral("Liste.db"));
    liste->SetIndexName(QStringLiteral("ByKm"));
    liste->SetExclusive(true);
    liste->Open();
    addRow(*liste, QStringLiteral("A"), QStringLiteral("z"), 30, 45000);
    ASSERT_EQ(indexColumns(), alle);

    // Outside a transaction nothing is set aside.
    EXPECT_EQ(DeferIndexes(*liste), 0);
    EXPECT_EQ(indexColumns(), alle);

    {
        TWriteBatch batch(*liste);
        liste->EmptyTable();
        EXPECT_EQ(DeferIndexes(*liste), 1);
        addRow(*liste, QStringLiteral("B"), QStringLiteral("y"), 20, 45001);
        addRow(*liste, QStringLiteral("C"), QStringLiteral("x"), 10, 45002);
        // The key checks still hold: a second row with the same key or the same unique date is refused.
        EXPECT_THROW(addRow(*liste, QStringLiteral("B"), QStringLiteral("w"), 5, 45003), EDatabaseError);
        liste->Cancel();
        EXPECT_THROW(addRow(*liste, QStringLiteral("D"), QStringLiteral("w"), 5, 45001), EDatabaseError);
        liste->Cancel();
        EXPECT_EQ(column(*liste, QStringLiteral("KfzNr")),
                  QStringList({QStringLiteral("C"), QStringLiteral("B")}));
        // Until the commit another connection reads the table as it was, with every index.
        EXPECT_EQ(indexColumns(), alle);
    }
    EXPECT_EQ(indexColumns(), (std::multiset<std::string>{"Datum", "KfzNr", "Km"}));
    liste->Close();

    // Read in the order of an index set aside: the order holds, and its index is there again.
    auto gelesen = table(QStringLiteral("Liste.db"));
    gelesen->SetIndexName(QStringLiteral("ByInfo"));
    gelesen->Open();
    EXPECT_EQ(column(*gelesen, QStringLiteral("KfzNr")),
              QStringList({QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(indexColumns(), alle);

    // A second refill sets it aside again, and the order asked for then builds it again.
    gelesen->Close();
    liste->Open();
    {
        TWriteBatch batch(*liste);
        liste->EmptyTable();
        EXPECT_EQ(DeferIndexes(*liste), 1);
        addRow(*liste, QStringLiteral("E"), QStringLiteral("b"), 1, 45004);
        addRow(*liste, QStringLiteral("F"), QStringLiteral("a"), 2, 45005);
    }
    liste->Close();
    gelesen->Open();
    EXPECT_EQ(column(*gelesen, QStringLiteral("KfzNr")),
              QStringList({QStringLiteral("F"), QStringLiteral("E")}));
    EXPECT_EQ(indexColumns(), alle);
}

} // namespace
