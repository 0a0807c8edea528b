/*
 * Tests the dbe table cursor over SQLite: the Bof and Eof flags, walking forward and back, record
 * numbers and counts, filters, ranges, index orders, bookmarks, where a Delete leaves the cursor,
 * and how one cursor sees changes made through another. Each test gets its tables from the
 * DbeFixture's table helper, fills them with addVehicles or with Append or Insert followed by
 * Post, and compares what the cursor reads with lists built in the test. One test hooks SQLite's
 * statement trace on the session's "Daten" handle to see which SELECT pages a Delete reads.
 */
#include <algorithm>

#include <sqlite3.h>

#include "dbe/sqlite/Database.h"
#include "fixture.h"

using namespace dbe;

namespace {

// Adds nothing to DbeFixture; it gives these TEST_F cases their own group name.
class CursorTest : public DbeFixture {};

// "K00", "K01", ...: vehicle numbers that sort as they count.
QString numbered(int i)
{
    // Two digits padded with '0', so numbered(5) is "K05" and numbered(39) is "K39"; without the
    // padding "K10" would sort before "K2", and text order would no longer match counting order.
    return QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'));
}

TEST_F(CursorTest, BofAndEofFollowTheClassLibrary)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    // Empty set: both after opening.
    EXPECT_TRUE(t->Bof());
    EXPECT_TRUE(t->Eof());
    EXPECT_TRUE(t->IsEmpty());
    // Closing and reopening after the inserts puts the cursor where a fresh Open leaves it, which
    // the first step, "open", checks: row A with Bof set.
    addVehicles(*t, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    t->Close();
    t->Open();

    struct Step {
        const char *what;
        std::function<void()> act;
        const char *nr;
        bool bof, eof;
    };
    // Each step runs act, then expects the row and both flags. A move past either end stays on the
    // end row and sets that end's flag. MoveBy returns the rows actually moved: from C, the third
    // row, -5 can go back only 2, so it returns -2.
    const std::vector<Step> steps = {
        {"open", [] {}, "A", true, false},
        {"next", [&] { t->Next(); }, "B", false, false},
        {"next", [&] { t->Next(); }, "C", false, false},
        {"next at last row", [&] { t->Next(); }, "C", false, true},
        {"prior", [&] { t->Prior(); }, "B", false, false},
        {"first", [&] { t->First(); }, "A", true, false},
        {"prior at first row", [&] { t->Prior(); }, "A", true, false},
        {"last", [&] { t->Last(); }, "C", false, true},
        {"moveby -5", [&] { EXPECT_EQ(t->MoveBy(-5), -2); }, "A", true, false},
        {"moveby 1", [&] { EXPECT_EQ(t->MoveBy(1), 1); }, "B", false, false},
    };
    for (const Step &s : steps) {
        s.act();
        // The trace is set after act, so an EXPECT inside act, the MoveBy checks, is reported
        // without the step name.
        SCOPED_TRACE(s.what);
        EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), QString::fromLatin1(s.nr));
        EXPECT_EQ(t->Bof(), s.bof);
        EXPECT_EQ(t->Eof(), s.eof);
    }
}

// A table just opened stands on its first row; walking on from there, without First, and back shows
// every visible row in order, whatever the size of the table and with a record filter too.
TEST_F(CursorTest, AnOpenedTableWalksOnFromItsFirstRow)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    QStringList all;
    for (int i = 0; i < 40; ++i) {
        const QString nr = numbered(i);
        all << nr;
        addVehicles(*t, {{nr, QString::number(i % 3)}});
        for (const bool filtered : {false, true}) {
            // Only the sizes 1, 2, 16, 17 and 40 rows are checked; the other passes just add their
            // row.
            if (!(i == 0 || i == 1 || i == 15 || i == 16 || i == 39))
                continue;
            SCOPED_TRACE(QStringLiteral("%1 rows, filtered %2").arg(i + 1).arg(filtered).toStdString());
            // The filter handler and the Filtered flag are changed only while the table is closed,
            // and Open then applies them.
            t->Close();
            // Hides rows whose Info is "1", that is rows with i % 3 == 1, the same rule the
            // expected list below uses. With 16 rows, rows 1, 4, 7, 10 and 13 are hidden and 11
            // stay.
            t->OnFilterRecord = [](TDataSet &d, bool &accept) {
                accept = d.FieldByName(QStringLiteral("Info"))->AsString() != QLatin1String("1");
            };
            t->SetFiltered(filtered);
            QStringList expected;
            for (int k = 0; k <= i; ++k)
                if (!filtered || k % 3 != 1)
                    expected << all[k];
            t->Open();
            // No First call: a freshly opened table already stands on its first visible row, with
            // Bof set and RecNo 1.
            EXPECT_TRUE(t->Bof());
            EXPECT_EQ(t->RecNo(), 1);
            QStringList forward, backward;
            while (!t->Eof()) {
                forward << t->FieldByName(QStringLiteral("KfzNr"))->AsString();
                t->Next();
            }
            EXPECT_EQ(forward, expected);
            while (!t->Bof()) {
                backward.prepend(t->FieldByName(QStringLiteral("KfzNr"))->AsString());
                t->Prior();
            }
            EXPECT_EQ(backward, expected);
            t->Close();
            t->Open();
            // Prior on the first row does not move; it only sets Bof.
            t->Prior();
            EXPECT_TRUE(t->Bof());
            EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), expected.first());
            // MoveBy stops at the last row and returns the rows moved. With 40 rows unfiltered
            // that is 39; filtered, 13 rows are hidden, 27 stay, and it returns 26.
            EXPECT_EQ(t->MoveBy(100), static_cast<int>(expected.size()) - 1);
            EXPECT_TRUE(t->Eof());
            EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), expected.last());
            EXPECT_EQ(t->RecordCount(), expected.size());
            // Reset so the next pass and the next table size start unfiltered and without a
            // handler.
            t->SetFiltered(false);
            t->OnFilterRecord = nullptr;
        }
    }
}

TEST_F(CursorTest, OrderBreaksTiesByPrimaryKeyAndPutsBlanksFirst)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    // Without an index name the rows come back in KfzNr order, which the next line checks.
    addVehicles(*t, {{"D", "b"}, {"C", "a"}, {"B", ""}, {"A", "b"}, {"E", "B"}, {"F", ""}});
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"A", "B", "C", "D", "E", "F"}));
    t->SetIndexName(QStringLiteral("ByInfo"));
    // Blank first, then case ignored ("a" before "B"; "B" before "b" as they differ in case only),
    // ties by KfzNr.
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"B", "F", "C", "E", "A", "D"}));
    // Naming Info and KfzNr explicitly gives the same order as the ByInfo index.
    t->SetIndexFieldNames(QStringLiteral("Info;KfzNr"));
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"B", "F", "C", "E", "A", "D"}));
    // Walking backwards gives the same order reversed.
    QStringList back;
    // Walks from the last row back to Bof, collecting the rows front to back.
    t->Last();
    while (!t->Bof()) {
        back.prepend(t->FieldByName(QStringLiteral("KfzNr"))->AsString());
        t->Prior();
    }
    EXPECT_EQ(back, QStringList({"B", "F", "C", "E", "A", "D"}));
}

// An order naming an unknown field is refused each time it is asked for; the table keeps reading
// in the order it had, and the orders asked for before still apply.
TEST_F(CursorTest, AnUnknownOrderFieldIsRefusedEachTimeAndTheOrderStays)
{
    auto t = table(QStringLiteral("Kfz.db"));
    // The order is set before Open and takes effect when the table opens.
    t->SetIndexFieldNames(QStringLiteral("Info"));
    t->Open();
    addVehicles(*t, {{"A", "c"}, {"B", "a"}, {"C", "b"}});
    const QStringList byInfo{"B", "C", "A"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each of the two attempts throws EDatabaseError, and IndexFieldNames still reports "Info"
        // afterwards.
        EXPECT_THROW(t->SetIndexFieldNames(QStringLiteral("Gibtsnicht")), EDatabaseError) << attempt;
        EXPECT_EQ(t->IndexFieldNames(), "Info");
        EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), byInfo) << attempt;
    }
    // An empty field list goes back to the primary key order, A, B, C.
    t->SetIndexFieldNames(QString());
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"A", "B", "C"}));
    t->SetIndexFieldNames(QStringLiteral("Info"));
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), byInfo);
}

TEST_F(CursorTest, RowsWithoutPrimaryKeyKeepInsertionOrderWithinAnIndexField)
{
    auto t = table(QStringLiteral("Kosten.db"));
    t->SetIndexFieldNames(QStringLiteral("KfzNr"));
    t->Open();
    // With the order on KfzNr, the blank row (4) comes first, then A in insertion order (2, 5),
    // then B (1, 3).
    const std::vector<std::pair<QString, double>> rows = {{"B", 1}, {"A", 2}, {"B", 3}, {"", 4}, {"A", 5}};
    for (const auto &[nr, betrag] : rows) {
        t->Insert();
        t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(nr);
        t->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(betrag);
        t->Post();
    }
    EXPECT_EQ(column(*t, QStringLiteral("Betrag")), QStringList({"4", "2", "5", "1", "3"}));
}

TEST_F(CursorTest, RecNoAndRecordCountCountVisibleRows)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", "x"}, {"B", "y"}, {"C", "x"}, {"D", "y"}, {"E", "x"}});
    EXPECT_EQ(t->RecordCount(), 5);
    t->First();
    // From the first row, MoveBy(3) lands on D, which is record number 4; record numbers start at
    // 1.
    t->MoveBy(3);
    EXPECT_EQ(t->RecNo(), 4);
    t->SetRecNo(2);
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "B");
    // The filter text keeps A, C and E, so RecordCount, Last and RecNo count only those three.
    t->SetFilter(QStringLiteral("Info = 'x'"));
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 3);
    t->Last();
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "E");
    QVariantList values;
    // ReadRecord(2) fills values from the second visible row, C, without moving the cursor; index
    // 0 holds KfzNr. Record 4 lies past the three visible rows, so it returns false.
    ASSERT_TRUE(t->ReadRecord(2, values));
    EXPECT_EQ(values.value(0).toString(), "C");
    EXPECT_FALSE(t->ReadRecord(4, values));
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "E"); // did not move
}

TEST_F(CursorTest, TableAndFieldNamesMatchInAnyCase)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", "x"}});
    t->Close();
    // Upper case, lower case and no extension all reach the same table.
    for (const QString &name : {QStringLiteral("KFZ.DB"), QStringLiteral("kfz"), QStringLiteral("Kfz.Db")}) {
        auto u = table(name);
        u->Open();
        EXPECT_EQ(u->RecordCount(), 1) << name.toStdString();
        EXPECT_EQ(u->FieldByName(QStringLiteral("kfznr"))->AsString(), "A");
        // A field matched in any case reports the spelling it was defined with.
        EXPECT_EQ(u->FieldByName(QStringLiteral("INFO"))->FieldName(), "Info");
    }
    EXPECT_EQ(t->FindField(QStringLiteral("Missing")), nullptr);
}

TEST_F(CursorTest, BookmarksReturnAndFailForRowsGoneOrHidden)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", "x"}, {"B", "y"}, {"C", "x"}});
    t->First();
    t->Next();
    // The bookmark is taken on B, the second row.
    const TBookmark b = t->GetBookmark();
    t->Last();
    t->GotoBookmark(b);
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "B");
    EXPECT_TRUE(t->BookmarkValid(b));
    // B's Info is "y", so this filter hides it: the bookmark becomes invalid and going to it
    // throws with the text checked below.
    t->SetFilter(QStringLiteral("Info = 'x'"));
    t->SetFiltered(true);
    EXPECT_FALSE(t->BookmarkValid(b));
    try {
        t->GotoBookmark(b);
        FAIL() << "no error";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.Message(), "Datensatz nicht gefunden");
    }
    t->SetFiltered(false);
    t->GotoBookmark(b);
    // After B is deleted the cursor stands on C, and the bookmark of the deleted row throws again.
    t->Delete();
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "C");
    EXPECT_THROW(t->GotoBookmark(b), EDBEngineError);
}

TEST_F(CursorTest, DeleteMovesToTheNextRowOrThePriorAtTheEnd)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{"A", ""}, {"B", ""}, {"C", ""}});
    t->First();
    t->Next();
    // Deleting B, a middle row, moves to the next row, C. Deleting C, now the last row, moves to
    // the prior row, A. Deleting A leaves the table empty, with Bof and Eof both set.
    t->Delete();
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "C");
    t->Delete();
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "A");
    t->Delete();
    EXPECT_TRUE(t->IsEmpty());
    EXPECT_TRUE(t->Bof() && t->Eof());
}

// The row that takes a deleted one's place is read alone; walking on from it both ways, across
// pages, still shows every row left in order.
TEST_F(CursorTest, TheRowAfterADeletionIsReadAloneAndTheWalkGoesOn)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    QStringList rest;
    for (int i = 0; i < 40; ++i) {
        addVehicles(*t, {{numbered(i), QString()}});
        if (i != 5)
            rest << numbered(i);
    }
    t->First();
    t->MoveBy(5);
    ASSERT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), "K05");
    QStringList limits; // of the pages read
    // For each statement that runs, takes the SQL with its parameters filled in, frees that copy
    // with sqlite3_free, and keeps the text from the last " LIMIT " on for SELECTs. It captures
    // nothing, so it converts to the plain function pointer sqlite3_trace_v2 takes.
    const auto traced = [](unsigned, void *list, void *stmt, void *) {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
        const QString text = QString::fromUtf8(sql);
        sqlite3_free(sql);
        const int limit = text.lastIndexOf(QLatin1String(" LIMIT "));
        if (text.startsWith(QLatin1String("SELECT")) && limit > 0)
            static_cast<QStringList *>(list)->append(text.mid(limit + 1));
        return 0;
    };
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &limits);
    t->Delete();
    // Tracing is turned off before the walk below, so only the Delete's statements are counted.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    // During the Delete exactly one SELECT with a LIMIT ran, and it read a single row.
    EXPECT_EQ(limits.join(QLatin1Char('|')).toStdString(), "LIMIT 1");
    QStringList forward{t->FieldByName(QStringLiteral("KfzNr"))->AsString()};
    for (t->Next(); !t->Eof(); t->Next())
        forward << t->FieldByName(QStringLiteral("KfzNr"))->AsString();
    // rest has no K05, so mid(5) is K06 to K39, the rows from the new current row on.
    EXPECT_EQ(forward, rest.mid(5));
    QStringList backward;
    for (; !t->Bof(); t->Prior())
        backward.prepend(t->FieldByName(QStringLiteral("KfzNr"))->AsString());
    EXPECT_EQ(backward, rest);
}

TEST_F(CursorTest, EditRereadsTheRowAndRefreshFollowsChangesOfOtherCursors)
{
    auto a = table(QStringLiteral("Kfz.db"));
    auto b = table(QStringLiteral("Kfz.db"));
    a->Open();
    addVehicles(*a, {{"A", "alt"}, {"B", "alt"}, {"C", "alt"}});
    b->Open();
    a->FindKey({"B"});
    b->FindKey({"B"});
    b->Edit();
    b->FieldByName(QStringLiteral("Info"))->SetAsString(QStringLiteral("neu"));
    b->Post();
    // a keeps the values it read before b's Post.
    EXPECT_EQ(a->FieldByName(QStringLiteral("Info"))->AsString(), "alt"); // not read again yet
    // Edit reads the row again, so a now shows b's change; Cancel drops the edit without writing.
    a->Edit();
    EXPECT_EQ(a->FieldByName(QStringLiteral("Info"))->AsString(), "neu");
    a->Cancel();
    b->Delete();
    // After b deleted B, a's Refresh puts a on C, the row that followed B, and the count drops to
    // 2.
    a->Refresh();
    EXPECT_EQ(a->FieldByName(QStringLiteral("KfzNr"))->AsString(), "C");
    EXPECT_EQ(a->RecordCount(), 2);
    // Far jumps by record number and back.
    addVehicles(*a, {{"D", ""}, {"E", ""}});
    // The rows are now A, C, D and E, so record number 4 is E.
    a->SetRecNo(4);
    EXPECT_EQ(a->FieldByName(QStringLiteral("KfzNr"))->AsString(), "E");
    a->SetRecNo(1);
    EXPECT_EQ(a->FieldByName(QStringLiteral("KfzNr"))->AsString(), "A");
}

// Many rows, duplicates and blanks across page boundaries: walking both ways,
// record numbers and counts agree with the order computed here.
TEST_F(CursorTest, LongWalksAgreeWithTheExpectedOrder)
{
    auto t = table(QStringLiteral("Kosten.db"));
    t->SetIndexFieldNames(QStringLiteral("Art;KfzNr"));
    t->Open();
    struct Row {
        QString art, nr;
        int id;
    };
    std::vector<Row> rows;
    {
        // All 700 posts run inside one transaction, committed when the block ends.
        TTransaction tx(*session, QStringLiteral("Daten"));
        for (int i = 0; i < 700; ++i) {
            // Art is blank when i % 7 == 0, otherwise the digit i % 5; KfzNr is blank when i % 11
            // == 0, otherwise "K" followed by i % 13. Row 0 has both blank; row 14 has a blank Art
            // and KfzNr "K1".
            const QString art = i % 7 == 0 ? QString() : QString::number(i % 5);
            const QString nr = i % 11 == 0 ? QString() : QStringLiteral("K%1").arg(i % 13);
            t->Append();
            t->FieldByName(QStringLiteral("Art"))->SetAsString(art);
            t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(nr);
            t->FieldByName(QStringLiteral("Betrag"))->SetAsInteger(i);
            t->Post();
            rows.push_back({art, nr, i});
        }
        tx.Commit();
    }
    // Blank first, code-point order, then insertion order (no primary key).
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.art != b.art)
            return a.art < b.art;
        return a.nr < b.nr;
    });
    auto expected = [&](const std::function<bool(const Row &)> &keep) {
        QStringList ids;
        for (const Row &r : rows)
            if (keep(r))
                ids << QString::number(r.id);
        return ids;
    };
    auto backwards = [&] {
        QStringList ids;
        t->Last();
        while (!t->Bof()) {
            ids.prepend(t->FieldByName(QStringLiteral("Betrag"))->AsString());
            t->Prior();
        }
        return ids;
    };
    const QStringList all = expected([](const Row &) { return true; });
    EXPECT_EQ(column(*t, QStringLiteral("Betrag")), all);
    EXPECT_EQ(backwards(), all);
    // Record numbers start at 1, so RecNo 350 is all[349], and moving back 200 rows gives RecNo
    // 150.
    t->SetRecNo(350);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Betrag"))->AsString(), all[349]);
    t->MoveBy(-200);
    EXPECT_EQ(t->RecNo(), 150);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Betrag"))->AsString(), all[149]);

    t->SetFilter(QStringLiteral("Betrag >= 100"));
    t->SetFiltered(true);
    const QStringList filtered = expected([](const Row &r) { return r.id >= 100; });
    EXPECT_EQ(column(*t, QStringLiteral("Betrag")), filtered);
    EXPECT_EQ(backwards(), filtered);
    EXPECT_EQ(t->RecordCount(), filtered.size());
    t->SetFiltered(false);

    // The range covers the first index field, Art; both ends are included, so rows with Art "2"
    // and "3" are shown.
    t->SetRange({"2"}, {"3"});
    const QStringList ranged = expected([](const Row &r) { return r.art == "2" || r.art == "3"; });
    EXPECT_EQ(column(*t, QStringLiteral("Betrag")), ranged);
    EXPECT_EQ(backwards(), ranged);
    // RecNo counts within the range, so the last row's number equals the number of rows in the
    // range.
    t->Last();
    EXPECT_EQ(t->RecNo(), ranged.size());
}

TEST_F(CursorTest, ClosedDatasetRefusesWithTheClassLibraryText)
{
    auto t = table(QStringLiteral("Kfz.db"));
    // First on a table that was never opened throws EDatabaseError with the German text checked
    // below.
    try {
        t->First();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "Operation bei geschlossener Datenmenge nicht ausführbar");
    }
    auto missing = table(QStringLiteral("Nirgends.db"));
    // Opening a table that is not in the database throws EDBEngineError.
    EXPECT_THROW(missing->Open(), EDBEngineError);
}

} // namespace
