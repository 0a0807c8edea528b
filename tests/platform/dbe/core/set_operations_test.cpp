#include "fixture.h"
#include "read_breaker.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <QMap>

#include <sqlite3.h>

#include "base/Abort.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/RowAppender.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"

using namespace dbe;

namespace {

// Costs of three vehicles and one without a number, deleted by key range and added up.
class SetOperationsTest : public DbeFixture {
protected:
    void SetUp() override
    {
        kosten = table(QStringLiteral("Kosten.db"));
        kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Datum"));
        kosten->Open();
        struct Row {
            const char *nr;
            double datum, betrag;
        };
        const Row rows[] = {{"A", 3, 1.00005}, {"B", 1, 2.5},     {"A", 1, 0.1}, {"C", 2, 1000.25},
                            {"B", 2, -0.75},   {"", 1, 7},        {"B", 3, 0.2}, {"A", 2, 0.00004},
                            {"C", 1, 0.3},     {"C", 3, 12345.67}};
        for (const Row &r : rows) {
            kosten->Append();
            kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromLatin1(r.nr));
            kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45000 + r.datum);
            kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.betrag);
            kosten->Post();
        }
        kosten->First();
    }

    // The amounts of each run of one number as a walk over the visible rows adds them up: the
    // reference for SumFieldsBy over "Betrag".
    std::vector<std::pair<QString, TFieldTotals>> betragJeNummer()
    {
        std::vector<std::pair<QString, TFieldTotals>> walked;
        for (kosten->First(); !kosten->Eof(); kosten->Next()) {
            const QString nr = kosten->FieldByName(QStringLiteral("KfzNr"))->AsString();
            if (walked.empty() || walked.back().first != nr) {
                walked.emplace_back(nr, TFieldTotals());
                walked.back().second.sums.assign(1, 0.0);
                walked.back().second.amounts.assign(1, base::Currency());
            }
            TFieldTotals &t = walked.back().second;
            ++t.count;
            t.sums[0] += kosten->FieldByName(QStringLiteral("Betrag"))->AsFloat();
            t.amounts[0] += kosten->FieldByName(QStringLiteral("Betrag"))->AsCurrency();
        }
        return walked;
    }
    static void expectSameTotals(const std::vector<std::pair<QVariant, TFieldTotals>> &by,
                                 const std::vector<std::pair<QString, TFieldTotals>> &walked)
    {
        ASSERT_EQ(by.size(), walked.size());
        for (size_t i = 0; i < by.size(); ++i) {
            SCOPED_TRACE(walked[i].first.toStdString());
            EXPECT_EQ(by[i].first.toString(), walked[i].first);
            EXPECT_EQ(by[i].second.count, walked[i].second.count);
            EXPECT_EQ(by[i].second.sums, walked[i].second.sums);
            EXPECT_EQ(by[i].second.amounts, walked[i].second.amounts);
        }
    }

    // What a loop over the visible rows adds up: the reference for SumFields.
    static TFieldTotals loop(TDataSet &t, const QStringList &fields)
    {
        TFieldTotals out;
        out.sums.assign(fields.size(), 0.0);
        out.amounts.assign(fields.size(), base::Currency());
        t.First();
        while (!t.Eof()) {
            ++out.count;
            for (int i = 0; i < fields.size(); ++i) {
                out.sums[i] += t.FieldByName(fields[i])->AsFloat();
                out.amounts[i] += t.FieldByName(fields[i])->AsCurrency();
            }
            t.Next();
        }
        return out;
    }

    static QString rowText(TDataSet &t)
    {
        return t.FieldByName(QStringLiteral("KfzNr"))->AsString() + QLatin1Char('/') +
               t.FieldByName(QStringLiteral("Datum"))->AsString() + QLatin1Char('/') +
               t.FieldByName(QStringLiteral("Betrag"))->AsString();
    }

    QStringList numbers()
    {
        auto all = table(QStringLiteral("Kosten.db"));
        all->SetIndexFieldNames(QStringLiteral("KfzNr;Datum"));
        all->Open();
        return column(*all, QStringLiteral("KfzNr"));
    }

    // Deletions one after the other, with the vehicle numbers each leaves.
    struct RangeDeletion {
        QVariantList low, high;
        int deleted;
        QStringList left;
    };
    static const std::vector<RangeDeletion> &rangeDeletions()
    {
        static const std::vector<RangeDeletion> deletions = {
            {{"B"}, {"B"}, 3, {"", "A", "A", "A", "C", "C", "C"}},
            {{""}, {""}, 1, {"A", "A", "A", "C", "C", "C"}}, // blank equals blank
            {{"A", 45002.0}, {"C", 45001.0}, 3, {"A", "C", "C"}},
            {{"X"}, {"Z"}, 0, {"A", "C", "C"}},
        };
        return deletions;
    }

    std::unique_ptr<TTable> kosten;
};

TEST_F(SetOperationsTest, DeleteRangeRemovesTheKeyRangeWhateverTheViewShows)
{
    // The table shows only A through a filter and C through a range: neither limits the deletion.
    kosten->SetFilter(QStringLiteral("KfzNr = 'A'"));
    kosten->SetFiltered(true);
    for (const RangeDeletion &c : rangeDeletions()) {
        EXPECT_EQ(kosten->DeleteRange(c.low, c.high), c.deleted);
        EXPECT_EQ(numbers(), c.left);
    }
    // The table stands on a row it still shows.
    EXPECT_EQ(kosten->RecordCount(), 1);
    EXPECT_EQ(kosten->FieldByName(QStringLiteral("KfzNr"))->AsString(), "A");
    EXPECT_EQ(kosten->FieldByName(QStringLiteral("Datum"))->AsFloat(), 45001.0);
}

TEST_F(SetOperationsTest, DeleteRangeIsPartOfTheSessionsTransactionAndRefusedWhenReadOnly)
{
    {
        TTransaction tx(*session, QStringLiteral("Daten"));
        EXPECT_EQ(kosten->DeleteRange({"A"}, {"C"}), 9);
        EXPECT_EQ(numbers(), QStringList({""}));
        tx.Rollback();
    }
    EXPECT_EQ(numbers().size(), 10);
    EXPECT_THROW(kosten->DeleteRange({}, {}), EDBEngineError); // no range: nothing goes
    auto lesend = table(QStringLiteral("Kosten.db"));
    lesend->SetReadOnly(true);
    lesend->SetIndexFieldNames(QStringLiteral("KfzNr"));
    lesend->Open();
    EXPECT_THROW(lesend->DeleteRange({"A"}, {"A"}), EDBEngineError);
    EXPECT_EQ(numbers().size(), 10);
}

// A closed table deletes its key range without being opened: no row of it is read (the rows of
// the range are looked up by identity only), it stays closed, and a view open on the table shows
// what is left at its next read.
TEST_F(SetOperationsTest, DeleteRangeOnAClosedTableReadsNoRowAndOpenViewsFollow)
{
    auto zu = table(QStringLiteral("Kosten.db"));
    zu->SetIndexFieldNames(QStringLiteral("KfzNr;Datum"));
    QStringList statements;
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    const auto traced = [](unsigned, void *list, void *stmt, void *) {
        static_cast<QStringList *>(list)->append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt))));
        return 0;
    };
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &statements);
    for (const RangeDeletion &c : rangeDeletions()) {
        statements.clear();
        EXPECT_EQ(zu->DeleteRange(c.low, c.high), c.deleted);
        EXPECT_FALSE(zu->Active());
        for (const QString &sql : std::as_const(statements))
            EXPECT_FALSE(sql.contains(QLatin1String("\"Betrag\""))) << sql.toStdString();
        EXPECT_EQ(column(*kosten, QStringLiteral("KfzNr")), c.left);
    }
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    EXPECT_EQ(numbers(), QStringList({"A", "C", "C"}));
}

// Closed tables' deletions one after another, by other key orders of the same table and by other
// tables in turn: each deletes its own range and nothing else.
TEST_F(SetOperationsTest, ClosedDeletionsByChangingOrdersAndTablesEachTakeTheirOwnRange)
{
    auto codes = table(QStringLiteral("Codes.db"));
    codes->Open();
    for (const char *code : {"A", "B"}) {
        codes->Append();
        codes->FieldByName(QStringLiteral("Code"))->SetAsString(QString::fromLatin1(code));
        codes->Post();
    }
    codes->Close();
    kosten->Close();
    const struct {
        const char *table, *order;
        QVariant key;
        int deleted;
        QStringList left; // the numbers of Kosten.db left
    } steps[] = {
        {"Kosten.db", "KfzNr", "B", 3, {"", "A", "A", "A", "C", "C", "C"}},
        {"Kosten.db", "Datum", 45001.0, 3, {"A", "A", "C", "C"}},
        {"Codes.db", "Code", "A", 1, {"A", "A", "C", "C"}},
        {"Kosten.db", "KfzNr;Datum", "C", 2, {"A", "A"}},
        {"Kosten.db", "Datum", 45001.0, 0, {"A", "A"}},
    };
    for (const auto &s : steps) {
        auto zu = table(QString::fromLatin1(s.table));
        zu->SetIndexFieldNames(QString::fromLatin1(s.order));
        EXPECT_EQ(zu->DeleteRange({s.key}, {s.key}), s.deleted) << s.table << " " << s.order;
        QStringList left = numbers();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, s.left) << s.table << " " << s.order;
    }
    codes->Open();
    EXPECT_EQ(column(*codes, QStringLiteral("Code")), QStringList({"B"}));
}

// What refuses a deletion on an open table refuses it on a closed one, and nothing goes.
TEST_F(SetOperationsTest, DeleteRangeOnAClosedTableIsRefusedAsOnAnOpenOne)
{
    const auto deleteClosed = [this](const QString &name, bool readOnly) {
        auto zu = table(name);
        zu->SetReadOnly(readOnly);
        zu->SetIndexFieldNames(QStringLiteral("KfzNr"));
        return zu->DeleteRange({"A"}, {"A"});
    };
    EXPECT_THROW(deleteClosed(QStringLiteral("Kosten.db"), true), EDBEngineError);
    EXPECT_THROW(deleteClosed(QStringLiteral("Fehlt.db"), false), EDBEngineError);
    {
        kosten->Close();
        kosten->SetExclusive(true);
        kosten->Open();
        EXPECT_THROW(deleteClosed(QStringLiteral("Kosten.db"), false), EDBEngineError);
        kosten->Close();
        kosten->SetExclusive(false);
    }
    EXPECT_EQ(numbers().size(), 10);
    // A table of the catalogue not made yet has no rows to delete.
    EXPECT_EQ(deleteClosed(QStringLiteral("Kfz.db"), false), 0);
    EXPECT_EQ(deleteClosed(QStringLiteral("Kosten.db"), false), 3);
    EXPECT_EQ(numbers().size(), 7);
}

// Numbers that the reading order puts side by side ("a" beside "A") are still two keys: each gets
// the totals of its own rows, added in the order, however the rows of the two interleave.
TEST_F(SetOperationsTest, SumFieldsByGivesEachStoredKeyItsOwnRows)
{
    for (const double datum : {1.5, 2.5}) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("a"));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45000 + datum);
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(datum / 10);
        kosten->Post();
    }
    const QStringList fields{QStringLiteral("Betrag")};
    QStringList keys;
    QMap<QString, TFieldTotals> expected;
    for (kosten->First(); !kosten->Eof(); kosten->Next()) {
        const QString nr = kosten->FieldByName(QStringLiteral("KfzNr"))->AsString();
        if (!expected.contains(nr)) {
            keys << nr;
            expected[nr].sums.assign(1, 0.0);
            expected[nr].amounts.assign(1, base::Currency());
        }
        TFieldTotals &t = expected[nr];
        ++t.count;
        t.sums[0] += kosten->FieldByName(QStringLiteral("Betrag"))->AsFloat();
        t.amounts[0] += kosten->FieldByName(QStringLiteral("Betrag"))->AsCurrency();
    }
    ASSERT_TRUE(keys.contains(QStringLiteral("a")) && keys.contains(QStringLiteral("A")));
    QStringList distinct;
    for (const QVariant &nr : kosten->DistinctValues(QStringLiteral("KfzNr")))
        distinct << nr.toString();
    distinct.sort();
    QStringList stored = keys;
    stored.sort();
    EXPECT_EQ(distinct, stored);
    const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
    ASSERT_EQ(by.size(), size_t(keys.size()));
    for (size_t i = 0; i < by.size(); ++i) {
        const QString nr = by[i].first.toString();
        SCOPED_TRACE(nr.toStdString());
        EXPECT_EQ(nr, keys[int(i)]);
        EXPECT_EQ(by[i].second.count, expected[nr].count);
        EXPECT_EQ(by[i].second.sums, expected[nr].sums);
        EXPECT_EQ(by[i].second.amounts, expected[nr].amounts);
    }
}

// Rows stored out of the reading order (German order: "ä" before "b", though not by its bytes) are
// still added up in the order, as a walk adds them: 0.1 + 0.2 + 2.3 is not 2.3 + 0.1 + 0.2 in floating point.
// The other key's rows, stored in order between them, keep their own totals.
TEST_F(SetOperationsTest, SumFieldsByAddsInTheReadingOrderHoweverTheRowsAreStored)
{
    struct Row {
        const char *nr, *art;
        double betrag;
    };
    const Row rows[] = {{"D", "b", 0.2}, {"E", "a", 0.7}, {"D", "c", 2.3},
                        {"E", "b", 1.1}, {"D", "ä", 0.1}, {"E", "c", 0.05}};
    for (const Row &r : rows) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromUtf8(r.nr));
        kosten->FieldByName(QStringLiteral("Art"))->SetAsString(QString::fromUtf8(r.art));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45010);
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.betrag);
        kosten->Post();
    }
    kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Art;Datum"));
    kosten->SetFilter(QStringLiteral("KfzNr = 'D' or KfzNr = 'E'"));
    kosten->SetFiltered(true);
    const QStringList fields{QStringLiteral("Betrag")};
    std::vector<std::pair<QString, double>> walked;
    for (kosten->First(); !kosten->Eof(); kosten->Next()) {
        const QString nr = kosten->FieldByName(QStringLiteral("KfzNr"))->AsString();
        if (walked.empty() || walked.back().first != nr)
            walked.emplace_back(nr, 0.0);
        walked.back().second += kosten->FieldByName(QStringLiteral("Betrag"))->AsFloat();
    }
    ASSERT_EQ(walked.size(), size_t(2));
    ASSERT_EQ(walked[0].second, (0.1 + 0.2) + 2.3);
    ASSERT_NE(walked[0].second, (0.2 + 2.3) + 0.1); // as stored, which is also the order of the bytes
    const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
    ASSERT_EQ(by.size(), walked.size());
    for (size_t i = 0; i < by.size(); ++i) {
        EXPECT_EQ(by[i].first.toString(), walked[i].first);
        EXPECT_EQ(by[i].second.count, 3);
        EXPECT_EQ(by[i].second.sums[0], walked[i].second) << walked[i].first.toStdString();
    }
}

// A blank number stored both as null and as an empty text is one key, its rows met as stored
// either way and added up in the reading order; a stored run of one number whose later column
// falls back ("b" after "c") is still noticed. Amounts are rounded per row: three rows of 0.00005
// add up to 0, not to the 0.0002 of their double sum.
TEST_F(SetOperationsTest, SumFieldsByTakesBlankKeysStoredEitherWayAsOneAndKeepsTheOrder)
{
    struct Row {
        const char *nr; // nullptr: stored as null
        const char *art;
        double betrag;
    };
    const Row rows[] = {{nullptr, "a", 0.1}, {"", "b", 2.3},      {nullptr, "c", 0.2}, {"G", "c", 0.00005},
                        {"G", "b", 0.00005}, {"G", "d", 0.00005}, {"G", "a", 1.1}};
    {
        // Written straight into the storage: the layer itself stores a blank text as null.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt *s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db, "INSERT INTO kosten (KfzNr, Datum, Betrag, Art) VALUES (?1, 45020, ?2, ?3)", -1, &s,
                      nullptr),
                  SQLITE_OK);
        for (const Row &r : rows) {
            if (r.nr)
                sqlite3_bind_text(s, 1, r.nr, -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, 1);
            sqlite3_bind_double(s, 2, r.betrag);
            sqlite3_bind_text(s, 3, r.art, -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    kosten->Close();
    kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Art;Datum"));
    kosten->SetFilter(QStringLiteral("Art = 'a' or Art = 'b' or Art = 'c' or Art = 'd'"));
    kosten->Open();
    kosten->SetFiltered(true);
    const auto walked = betragJeNummer();
    ASSERT_EQ(walked.size(), size_t(2));
    ASSERT_EQ(walked[0].second.count, 3);
    ASSERT_EQ(walked[1].second.count, 4);
    EXPECT_EQ(walked[1].second.amounts[0], base::Currency::fromDouble(1.1));
    const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), {QStringLiteral("Betrag")});
    expectSameTotals(by, walked);
    EXPECT_TRUE(by[0].first.isNull());
}

// Rows whose places are decided by a later column of the order after ties in the earlier ones:
// each number's rows are added up in the reading order however they are stored, also when a row
// ties with the row before of its number in every column that decided so far, and when a number's
// rows resume after another number's rows. The amounts in reading order (0.1, 0.2, 2.3) add up to
// another double than in the order they are stored.
TEST_F(SetOperationsTest, SumFieldsByPlacesRowsThatTieInTheFirstColumnsOfTheOrder)
{
    struct Row {
        const char *nr, *art;
        double datum, betrag;
    };
    struct Case {
        const char *name;
        std::vector<Row> rows; // as stored
    };
    const Case cases[] = {
        {"decided by the kind, then by the date",
         {{"P", "b", 1, 0.1}, {"P", "c", 9, 2.3}, {"P", "c", 5, 0.2}}},
        {"resumed after another number's ties",
         {{"Q", "b", 1, 0.1},
          {"Q", "c", 9, 2.3},
          {"R", "a", 1, 1},
          {"R", "b", 1, 2},
          {"R", "b", 2, 3},
          {"Q", "c", 5, 0.2}}},
        {"equal in every column, in order",
         {{"S", "a", 1, 0.1},
          {"S", "a", 1, 0.2},
          {"S", "a", 1, 2.3},
          {"T", "a", 2, 0.2},
          {"T", "a", 1, 0.1}}},
        {"later date first, kinds in order",
         {{"U", "a", 3, 0.1}, {"U", "b", 2, 0.2}, {"U", "c", 1, 2.3}, {"U", "c", 0, 5}}},
    };
    kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Art;Datum"));
    const QStringList fields{QStringLiteral("Betrag")};
    // Each case alone in the table but for the row without a number, read without a condition (one
    // that an index of the order serves would hand the rows over in the order).
    kosten->DeleteRange({"A"}, {"C"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kosten->DeleteRange({"P"}, {"Z"});
        for (const Row &r : c.rows) {
            kosten->Append();
            kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromLatin1(r.nr));
            kosten->FieldByName(QStringLiteral("Art"))->SetAsString(QString::fromLatin1(r.art));
            kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45100 + r.datum);
            kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.betrag);
            kosten->Post();
        }
        const auto walked = betragJeNummer();
        expectSameTotals(kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields), walked);
    }
}

// A table read in two halves at once (the threshold lowered so that these few rows split): each
// number's totals are those of the reading order, also for a number whose rows lie on both sides of
// the middle row id, in order or not. (With the row without a number the first case stores rows 6
// to 10 and splits after 8: 0.1 | 0.2, 2.3; the halves' own sums would give 2.6 for 2.5999999999999996.)
// Rows written inside an open transaction are not yet in the storage for another connection: they
// are still added up.
TEST_F(SetOperationsTest, SumFieldsByReadsATableInTwoHalvesAsInOne)
{
    struct SplitFrom {
        qint64 before = detail::Database::splitScanRows;
        SplitFrom() { detail::Database::splitScanRows = 2; }
        ~SplitFrom() { detail::Database::splitScanRows = before; }
    } splitFrom;
    struct Row {
        const char *nr, *art;
        double betrag;
    };
    struct Case {
        const char *name;
        std::vector<Row> rows; // as stored
    };
    const Case cases[] = {
        {"in order across the middle", {{"Q", "a", 1}, {"P", "a", 0.1}, {"P", "b", 0.2}, {"P", "c", 2.3}}},
        {"out of order across the middle",
         {{"P", "c", 2.3}, {"Q", "a", 1}, {"Q", "b", 3}, {"P", "a", 0.1}, {"P", "b", 0.2}, {"R", "a", 5}}},
        {"each number in a half of its own",
         {{"P", "a", 0.1}, {"P", "b", 0.2}, {"Q", "a", 2.3}, {"Q", "b", 1}}},
    };
    kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Art;Datum"));
    const QStringList fields{QStringLiteral("Betrag")};
    const auto append = [&](const Row &r) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromLatin1(r.nr));
        kosten->FieldByName(QStringLiteral("Art"))->SetAsString(QString::fromLatin1(r.art));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45100);
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.betrag);
        kosten->Post();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kosten->DeleteRange({"A"}, {"Z"});
        for (const Row &r : c.rows)
            append(r);
        expectSameTotals(kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields), betragJeNummer());
    }
    TTransaction tx(*session, QStringLiteral("Daten"));
    append({"Q", "c", 0.5});
    const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
    expectSameTotals(by, betragJeNummer());
    ASSERT_EQ(by.size(), size_t(3));
    EXPECT_EQ(by[2].second.count, 3);
    tx.Rollback();
}

TEST_F(SetOperationsTest, SumFieldsGivesWhatALoopOverTheVisibleRowsGives)
{
    const QStringList fields{QStringLiteral("Betrag"), QStringLiteral("Datum")};
    auto master = table(QStringLiteral("Kfz.db"));
    master->Open();
    addVehicles(*master, {{"A", ""}, {"B", ""}, {"C", ""}});
    TDataSource src(master.get());
    struct View {
        const char *name;
        std::function<void()> apply;
    };
    const View views[] = {
        {"all", [] {}},
        {"range", [&] { kosten->SetRange({"A"}, {"B"}); }},
        {"filter text",
         [&] {
             kosten->CancelRange();
             kosten->SetFilter(QStringLiteral("Betrag > 0.2 or KfzNr = ''"));
             kosten->SetFiltered(true);
         }},
        {"record filter",
         [&] {
             kosten->OnFilterRecord = [](TDataSet &d, bool &accept) {
                 accept = d.FieldByName(QStringLiteral("Datum"))->AsFloat() < 45003;
             };
             kosten->Refresh();
         }},
        {"master link",
         [&] {
             kosten->SetFiltered(false);
             kosten->SetMasterSource(&src);
             kosten->SetMasterFields(QStringLiteral("KfzNr"));
             master->Last();
         }},
    };
    for (const View &v : views) {
        v.apply();
        QStringList rows;
        for (kosten->First(); !kosten->Eof(); kosten->Next())
            rows << rowText(*kosten);
        // Scanned in the storage's order: the same rows, the fields reading each, no move, no
        // scroll; and a scan stops where its handler says.
        {
            kosten->First();
            kosten->Next();
            const QString standing = rowText(*kosten);
            int scrolled = 0;
            kosten->AfterScroll = [&](TDataSet &) { ++scrolled; };
            QStringList scanned;
            kosten->ScanRows([&] {
                scanned << rowText(*kosten);
                return true;
            });
            int seen = 0;
            kosten->ScanRows([&] { return ++seen < 2; });
            kosten->AfterScroll = nullptr;
            QStringList inOrder = rows;
            inOrder.sort();
            scanned.sort();
            EXPECT_EQ(scanned, inOrder) << v.name;
            EXPECT_EQ(seen, std::min<int>(2, rows.size())) << v.name;
            EXPECT_EQ(rowText(*kosten), standing) << v.name;
            EXPECT_EQ(scrolled, 0) << v.name;
        }
        // Read field by field: in order the rows the loop shows, a blank number as null; without the
        // order the same rows; a handler's false stops the read; the table neither moves nor scrolls.
        {
            const QStringList read{QStringLiteral("KfzNr"), QStringLiteral("Datum"),
                                   QStringLiteral("Betrag")};
            const auto text = [](const QVariant &nr, double datum, double betrag) {
                return (nr.isNull() ? QStringLiteral("null") : nr.toString()) + QLatin1Char('/') +
                       QString::number(datum) + QLatin1Char('/') + QString::number(betrag);
            };
            QStringList looped;
            for (kosten->First(); !kosten->Eof(); kosten->Next()) {
                TField *nr = kosten->FieldByName(QStringLiteral("KfzNr"));
                looped << text(nr->AsString().isEmpty() ? QVariant() : QVariant(nr->AsString()),
                               kosten->FieldByName(QStringLiteral("Datum"))->AsFloat(),
                               kosten->FieldByName(QStringLiteral("Betrag"))->AsFloat());
            }
            kosten->First();
            kosten->Next();
            const QString standing = rowText(*kosten);
            int scrolled = 0;
            kosten->AfterScroll = [&](TDataSet &) { ++scrolled; };
            for (bool inOrder : {true, false}) {
                QStringList got;
                kosten->ReadFields(read, inOrder, [&](const std::vector<QVariant> &v) {
                    got << text(v[0], v[1].toDouble(), v[2].toDouble());
                    return true;
                });
                QStringList expected = looped;
                if (!inOrder) {
                    expected.sort();
                    got.sort();
                }
                EXPECT_EQ(got, expected) << v.name << " inOrder " << inOrder;
                int seen = 0;
                kosten->ReadFields(read, inOrder, [&](const std::vector<QVariant> &) { return ++seen < 2; });
                EXPECT_EQ(seen, std::min<int>(2, looped.size())) << v.name;
                // A handler that throws (Escape) leaves the storage ready for the next read.
                EXPECT_THROW(kosten->ReadFields(
                                 read, inOrder,
                                 [](const std::vector<QVariant> &) -> bool { throw base::SilentAbort(); }),
                             base::SilentAbort)
                    << v.name;
                int again = 0;
                kosten->ReadFields(read, inOrder, [&](const std::vector<QVariant> &) { return ++again > 0; });
                EXPECT_EQ(again, looped.size()) << v.name;
                // Rows chosen by their first field: accept sees it in every row (blank as null),
                // onRow gets the rows it takes, whole; a text that follows refused rows is that row's
                // own, not the last one handed on (B/45002 after A/45003 and the refused B/45001).
                const struct {
                    bool byDate;   // the date first, then the number; else the number first
                    QString drops; // the first field's text in the rows refused
                } choices[] = {{false, QStringLiteral("B")}, {true, QStringLiteral("45001")}};
                for (const auto &c : choices) {
                    const QStringList fields = c.byDate ? QStringList{read[1], read[0], read[2]} : read;
                    const int nr = c.byDate ? 1 : 0;           // where the number stands in fields
                    const int firstSection = c.byDate ? 1 : 0; // the first field's place in the row text
                    QStringList asked, kept, expectedAsked, expectedKept;
                    kosten->ReadFieldsIf(
                        fields, inOrder,
                        [&](const QVariant &first) {
                            asked << (c.byDate ? QString::number(first.toDouble())
                                               : text(first, 0, 0).section(QLatin1Char('/'), 0, 0));
                            return asked.back() != c.drops;
                        },
                        [&](const std::vector<QVariant> &v) {
                            kept << text(v[nr], v[1 - nr].toDouble(), v[2].toDouble());
                            return true;
                        });
                    for (const QString &row : std::as_const(looped)) {
                        expectedAsked << row.section(QLatin1Char('/'), firstSection, firstSection);
                        if (expectedAsked.back() != c.drops)
                            expectedKept << row;
                    }
                    if (!inOrder)
                        for (QStringList *l : {&asked, &kept, &expectedAsked, &expectedKept})
                            l->sort();
                    EXPECT_EQ(asked.join(u' '), expectedAsked.join(u' ')) << v.name << " inOrder " << inOrder;
                    EXPECT_EQ(kept.join(u' '), expectedKept.join(u' ')) << v.name << " inOrder " << inOrder;
                }
                // The number as text and the others as numbers: the same rows, the blank number as
                // empty text; stopped where the handler says.
                QStringList asNumbers;
                int read2 = 0;
                kosten->ReadTextAndNumbers(
                    read[0], read.mid(1), inOrder, [&](const QString &nr, const double *z) {
                        asNumbers << text(nr.isEmpty() ? QVariant() : QVariant(nr), z[0], z[1]);
                        return true;
                    });
                kosten->ReadTextAndNumbers(read[0], read.mid(1), inOrder,
                                           [&](const QString &, const double *) { return ++read2 < 2; });
                if (!inOrder)
                    asNumbers.sort();
                EXPECT_EQ(asNumbers, expected) << v.name << " inOrder " << inOrder;
                EXPECT_EQ(read2, std::min<int>(2, looped.size())) << v.name;
            }
            // Each number the rows show once (the blank one as null), the table still not moved.
            QStringList distinct;
            for (const QVariant &nr : kosten->DistinctValues(QStringLiteral("KfzNr")))
                distinct << (nr.isNull() ? QStringLiteral("null") : nr.toString());
            QStringList shown;
            for (const QString &row : std::as_const(looped))
                shown << row.section(QLatin1Char('/'), 0, 0);
            shown.removeDuplicates();
            shown.sort();
            distinct.sort();
            EXPECT_EQ(distinct, shown) << v.name;
            kosten->AfterScroll = nullptr;
            EXPECT_EQ(rowText(*kosten), standing) << v.name;
            EXPECT_EQ(scrolled, 0) << v.name;
        }
        const TFieldTotals expected = loop(*kosten, fields);
        for (bool inOrder : {true, false}) {
            const TFieldTotals got = kosten->SumFields(fields, inOrder);
            EXPECT_EQ(got.count, expected.count) << v.name;
            EXPECT_EQ(got.amounts, expected.amounts) << v.name;
            if (inOrder)
                EXPECT_EQ(got.sums, expected.sums) << v.name; // the same additions in the same order
            else
                EXPECT_NEAR(got.sums[0], expected.sums[0], 1e-9) << v.name;
        }
        // Vehicle by vehicle (their rows follow each other here): what the loop adds up for each.
        std::vector<std::pair<QString, TFieldTotals>> runs;
        kosten->First();
        while (!kosten->Eof()) {
            const QString nr = kosten->FieldByName(QStringLiteral("KfzNr"))->AsString();
            TFieldTotals run;
            run.sums.assign(fields.size(), 0.0);
            run.amounts.assign(fields.size(), base::Currency());
            while (!kosten->Eof() && kosten->FieldByName(QStringLiteral("KfzNr"))->AsString() == nr) {
                ++run.count;
                for (int i = 0; i < fields.size(); ++i) {
                    run.sums[i] += kosten->FieldByName(fields[i])->AsFloat();
                    run.amounts[i] += kosten->FieldByName(fields[i])->AsCurrency();
                }
                kosten->Next();
            }
            runs.emplace_back(nr, run);
        }
        const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
        ASSERT_EQ(by.size(), runs.size()) << v.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(by[i].first.toString(), runs[i].first) << v.name;
            EXPECT_EQ(by[i].second.count, runs[i].second.count) << v.name;
            EXPECT_EQ(by[i].second.amounts, runs[i].second.amounts) << v.name;
            EXPECT_EQ(by[i].second.sums, runs[i].second.sums) << v.name;
        }
        // Added up and moved to the last row at once: the same totals, the row Last shows, and the
        // rows before it one Prior away.
        kosten->First();
        int scrolled = 0;
        kosten->AfterScroll = [&](TDataSet &) { ++scrolled; };
        const TFieldTotals toLast = kosten->SumFieldsToLast(fields);
        kosten->AfterScroll = nullptr;
        EXPECT_EQ(toLast.count, expected.count) << v.name;
        EXPECT_EQ(toLast.amounts, expected.amounts) << v.name;
        EXPECT_EQ(toLast.sums, expected.sums) << v.name;
        ASSERT_FALSE(rows.isEmpty()) << v.name;
        EXPECT_EQ(rowText(*kosten), rows.last()) << v.name;
        EXPECT_EQ(scrolled, 1) << v.name;
        EXPECT_TRUE(kosten->Eof()) << v.name;
        kosten->Next();
        EXPECT_EQ(rowText(*kosten), rows.last()) << v.name;
        if (rows.size() > 1) {
            kosten->Prior();
            EXPECT_EQ(rowText(*kosten), rows[rows.size() - 2]) << v.name;
        }
    }
    // No rows: nothing to move to, no scroll.
    kosten->SetFilter(QStringLiteral("KfzNr = 'X'"));
    kosten->SetFiltered(true);
    int scrolled = 0;
    kosten->AfterScroll = [&](TDataSet &) { ++scrolled; };
    EXPECT_EQ(kosten->SumFieldsToLast(fields).count, 0);
    EXPECT_EQ(scrolled, 0);
    EXPECT_TRUE(kosten->IsEmpty());
    kosten->AfterScroll = nullptr;
    kosten->SetFiltered(false);
    EXPECT_EQ(kosten->SumFields(fields).amounts[0], base::Currency::fromDouble(12345.67 + 1000.25 + 0.3));
    EXPECT_THROW(kosten->SumFields({QStringLiteral("Art")}), EDBEngineError);
    EXPECT_THROW(kosten->ReadTextAndNumbers(QStringLiteral("KfzNr"), {QStringLiteral("Art")}, false,
                                            [](const QString &, const double *) { return true; }),
                 EDBEngineError);
    EXPECT_THROW(kosten->SumFields({QStringLiteral("Gibtsnicht")}), EDBEngineError);
}

// Rows that tie in the leading columns of the order, told apart by a text that sorts otherwise as
// bytes (capitals, small letters, umlauts): the totals in order add them up in the order the view
// shows, and the move to the last row ends on the row the view shows last. Amounts chosen so that
// another order gives other sums.
TEST_F(SetOperationsTest, SumFieldsInOrderAddsTiedRowsInTheViewsGermanOrder)
{
    struct Row {
        const char *nr;
        double datum;
        const char *art;
        double betrag;
    };
    const Row rows[] = {{"Zander", 10, "Zand", 8e14},  {"abel", 10, "abel", 0.03},
                        {"Özdemir", 10, "Özd", -8e14}, {"ähren", 10, "ähr", 0.04},
                        {"M", 20, "Zand", 8e14},       {"M", 20, "abel", 0.03},
                        {"M", 20, "Özd", -8e14},       {"M", 20, "ähr", 0.04}};
    for (const Row &r : rows) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromUtf8(r.nr));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45000 + r.datum);
        kosten->FieldByName(QStringLiteral("Art"))->SetAsString(QString::fromUtf8(r.art));
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.betrag);
        kosten->Post();
    }
    const QStringList fields{QStringLiteral("Betrag")};
    const struct {
        const char *index;
        QVariantList range; // a point range on the first column, or none
        const char *last;   // the type of the row the view shows last
    } views[] = {{"Datum;KfzNr", {}, "/ähr"}, {"KfzNr;Datum;Art", {"M"}, "/Zand"}};
    for (const auto &v : views) {
        SCOPED_TRACE(v.index);
        kosten->CancelRange();
        kosten->SetIndexFieldNames(QString::fromLatin1(v.index));
        if (!v.range.isEmpty())
            kosten->SetRange(v.range, v.range);
        const TFieldTotals expected = loop(*kosten, fields);
        kosten->Last();
        const QString lastShown =
            rowText(*kosten) + QLatin1Char('/') + kosten->FieldByName(QStringLiteral("Art"))->AsString();
        kosten->First();
        const TFieldTotals got = kosten->SumFieldsToLast(fields);
        EXPECT_EQ(got.count, expected.count);
        EXPECT_EQ(got.sums, expected.sums);
        EXPECT_EQ(got.amounts, expected.amounts);
        EXPECT_EQ(rowText(*kosten) + QLatin1Char('/') +
                      kosten->FieldByName(QStringLiteral("Art"))->AsString(),
                  lastShown);
        EXPECT_TRUE(lastShown.endsWith(QString::fromUtf8(v.last))) << lastShown.toStdString();
    }
}

// Rows another program wrote, added up in the order vehicle, day, kind: mostly one row a vehicle and
// day, but some days hold several kinds whose stored bytes order them otherwise than German
// (capitals before small letters, an umlaut after z), one day a kind twice, and a vehicle's day
// follows the same day of another vehicle (and holds several kinds itself). Each day's rows count
// in German order: a large amount and its negation around two small ones leave the small ones out of
// the double sum only in that order, and the table ends on the row German order puts last.
TEST_F(SetOperationsTest, SumFieldsInOrderAddsTheRowsOfADayAnotherProgramWroteInGermanOrder)
{
    constexpr double big = 562949953421312; // 2^49: a sum near it keeps no fraction below 1/16
    struct Row {
        const char *nr;
        int day;
        const char *art;
        double betrag;
    };
    const Row rows[] = {
        {"M", 2, "Zoll", -big}, {"M", 1, "Zoll", 1},    {"M", 2, "Ost", 0.05}, {"M", 2, "ähr", big},
        {"M", 3, "Öl", 2.5},    {"M", 2, "Maut", 0.05}, {"M", 4, "Maut", 2},   {"M", 4, "Maut", 1},
        {"N", 6, "abel", 4},    {"M", 5, "abel", 0.5},  {"N", 5, "Öl", 0.25},  {"N", 6, "Zand", 3},
        {"P", 6, "Bus", 1},     {"N", 5, "Zoll", -big}, {"N", 5, "abel", big}, {"N", 5, "Maut", 0.0625}};
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 10000);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM kosten", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO kosten (KfzNr, Datum, Art, Betrag) VALUES (?1, ?2, ?3, ?4)",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        for (const Row &r : rows) {
            sqlite3_bind_text(s, 1, r.nr, -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 2, 45000 + r.day);
            sqlite3_bind_text(s, 3, r.art, -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 4, r.betrag);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // The rows of a view in an order (ties in the order of writing), added up.
    const auto added = [&rows](const char *nr, bool german) {
        std::vector<const Row *> in;
        for (const Row &r : rows)
            if (!*nr || qstrcmp(r.nr, nr) == 0)
                in.push_back(&r);
        std::stable_sort(in.begin(), in.end(), [german](const Row *a, const Row *b) {
            if (const int c = qstrcmp(a->nr, b->nr))
                return c < 0;
            if (a->day != b->day)
                return a->day < b->day;
            return german ? detail::compareText(QString::fromUtf8(a->art), QString::fromUtf8(b->art)) < 0
                          : qstrcmp(a->art, b->art) < 0;
        });
        double sum = 0;
        for (const Row *r : in)
            sum += r->betrag;
        return std::pair(sum, QString::fromUtf8(in.back()->art));
    };
    kosten->Close();
    kosten->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    kosten->Open();
    const QStringList fields{QStringLiteral("Betrag")};
    // The same where the storage reads rows no order asks for backwards (as a plan of its own may
    // read them otherwise than the index of the order).
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    for (const char *reads :
         {"PRAGMA reverse_unordered_selects = 0", "PRAGMA reverse_unordered_selects = 1"}) {
        SCOPED_TRACE(reads);
        ASSERT_EQ(sqlite3_exec(handle, reads, nullptr, nullptr, nullptr), SQLITE_OK);
        for (const char *nr : {"M", "N", ""}) {
            SCOPED_TRACE(nr);
            kosten->CancelRange();
            if (*nr)
                kosten->SetRange({QString::fromLatin1(nr)}, {QString::fromLatin1(nr)});
            const auto [sum, last] = added(nr, true);
            const TFieldTotals got = kosten->SumFieldsToLast(fields);
            EXPECT_EQ(got.count, kosten->RecordCount());
            EXPECT_EQ(got.sums[0], sum);
            EXPECT_EQ(kosten->FieldByName(QStringLiteral("Art"))->AsString(), last);
            // The rows tell the orders apart: in stored order they add up or end otherwise.
            EXPECT_NE(added(nr, false), std::pair(sum, last));
        }
    }
    sqlite3_exec(handle, "PRAGMA reverse_unordered_selects = 0", nullptr, nullptr, nullptr);
}

// A read the storage breaks off (here interrupted at one of its steps, as a damaged page or a drive
// gone breaks it off) fails with the storage's error wherever it is broken off: a count, a sum or a
// set of values cut short never passes for the whole. The next read gives the whole again.
TEST_F(SetOperationsTest, AReadTheStorageBreaksOffFailsInsteadOfGivingPartOfTheRows)
{
    for (const char *art : {"Zoll", "abel", "Öl"}) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("C"));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45003);
        kosten->FieldByName(QStringLiteral("Art"))->SetAsString(QString::fromUtf8(art));
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(1);
        kosten->Post();
    }
    const QStringList fields{QStringLiteral("Betrag")};
    const auto text = [](const TFieldTotals &t) {
        return QStringLiteral("%1/%2").arg(t.count).arg(t.sums[0]);
    };
    const struct {
        const char *name;
        const char *index;
        std::function<QString()> read;
    } reads[] = {
        {"count", "KfzNr;Datum",
         [&] {
             // A range of its own each time: the count is not kept from the time before.
             kosten->SetRange({QStringLiteral("C")}, {QStringLiteral("C")});
             const int n = kosten->RecordCount();
             kosten->CancelRange();
             return QString::number(n);
         }},
        {"sum", "KfzNr;Datum", [&] { return text(kosten->SumFields(fields, false)); }},
        {"sum in order", "KfzNr;Datum", [&] { return text(kosten->SumFields(fields)); }},
        {"sum in German order of a later key", "KfzNr;Datum;Art",
         [&] { return text(kosten->SumFieldsToLast(fields)); }},
        {"sum in German order of a later key over a vehicle's rows", "KfzNr;Datum;Art",
         [&] {
             kosten->SetRange({QStringLiteral("C")}, {QStringLiteral("C")});
             const QString sum = text(kosten->SumFieldsToLast(fields));
             kosten->CancelRange();
             return sum;
         }},
        {"distinct values", "KfzNr;Datum",
         [&] {
             QStringList values;
             for (const QVariant &v : kosten->DistinctValues(QStringLiteral("KfzNr")))
                 values << v.toString();
             return values.join(QLatin1Char(','));
         }},
    };
    ReadBreaker breaker(session->databaseFor(QStringLiteral("Daten")).handle());
    for (const auto &r : reads) {
        SCOPED_TRACE(r.name);
        kosten->SetIndexFieldNames(QString::fromLatin1(r.index));
        breaker.expectFailsOrWhole(r.read);
    }
}

// A closed table's distinct values, read without opening it, are those the opened table gives under
// each way of limiting its rows: a filter SQL says, one only C++ can check (a text SQL cannot
// compare), a record filter, a range (the table opens for that one and closes again). The table stays closed
// and no open event runs where no order is needed; another workstation's rows count at the next read.
TEST_F(SetOperationsTest, DistinctValuesOfAClosedTableAreThoseTheOpenTableShows)
{
    kosten->Append();
    kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("a"));
    kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45004);
    kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(0.5);
    kosten->Post();
    auto zu = table(QStringLiteral("Kosten.db"));
    zu->SetIndexFieldNames(QStringLiteral("KfzNr;Datum"));
    int opened = 0;
    zu->BeforeOpen = [&](TDataSet &) { ++opened; };
    const auto sorted = [](const QVariantList &values) {
        QStringList texts;
        for (const QVariant &v : values)
            texts << (v.isNull() ? QStringLiteral("null") : v.toString());
        texts.sort();
        return texts;
    };
    struct View {
        const char *name;
        std::function<void(TTable &)> apply;
        QStringList expected;
        bool opens;
    };
    const View views[] = {
        {"all", [](TTable &) {}, {"A", "B", "C", "a", "null"}, false},
        {"filter in SQL",
         [](TTable &t) {
             t.SetFilter(QStringLiteral("Betrag > 2"));
             t.SetFiltered(true);
         },
         {"B", "C", "null"},
         false},
        {"filter only C++ checks",
         [](TTable &t) { t.SetFilter(QStringLiteral("KfzNr = 'a' or KfzNr = '\U0001F600'")); },
         {"a"},
         false},
        {"record filter",
         [](TTable &t) {
             t.OnFilterRecord = [](TDataSet &d, bool &accept) {
                 accept = d.FieldByName(QStringLiteral("Betrag"))->AsFloat() < 1;
             };
             t.SetFilter(QString());
         },
         {"A", "B", "C", "a"},
         false},
        {"range kept from before closing",
         [](TTable &t) {
             t.SetFiltered(false);
             const bool closed = !t.Active();
             t.Open();
             t.SetRange({"A"}, {"B"});
             if (closed)
                 t.Close();
         },
         {"A", "B", "a"},
         true},
    };
    for (const View &v : views) {
        SCOPED_TRACE(v.name);
        v.apply(*kosten);
        v.apply(*zu);
        opened = 0;
        EXPECT_EQ(sorted(kosten->DistinctValues(QStringLiteral("KfzNr"))), v.expected);
        EXPECT_EQ(sorted(zu->DistinctValuesUnopened(QStringLiteral("KfzNr"))), v.expected);
        EXPECT_FALSE(zu->Active());
        EXPECT_EQ(opened, v.opens ? 1 : 0);
    }

    zu->Open();
    zu->CancelRange();
    zu->Close();
    ASSERT_EQ(sorted(zu->DistinctValuesUnopened(QStringLiteral("KfzNr"))),
              QStringList({"A", "B", "C", "a", "null"}));
    TSession other(QString::fromStdString((dir / "other.cfg").string()));
    other.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
    TTable dort(&other);
    dort.SetDatabaseName(QStringLiteral("Daten"));
    dort.SetTableName(QStringLiteral("Kosten.db"));
    dort.Open();
    dort.Append();
    dort.FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("D"));
    dort.FieldByName(QStringLiteral("Betrag"))->SetAsFloat(0.25);
    dort.Post();
    EXPECT_EQ(sorted(zu->DistinctValuesUnopened(QStringLiteral("KfzNr"))),
              QStringList({"A", "B", "C", "D", "a", "null"}));
    EXPECT_FALSE(zu->Active());
}

// A scan over rows with a calculated field: the handler reads each row's calculated value, and each
// row handed on is calculated once, also when a record filter (which reads the calculated field
// too) accepted it before.
TEST_F(SetOperationsTest, AScanCalculatesEachRowItHandsOnOnce)
{
    auto k = table(QStringLiteral("Kosten.db"));
    for (const char *name : {"KfzNr", "Datum", "Betrag", "Art"})
        k->AddField(QString::fromLatin1(name));
    TField *doppelt = k->AddCalculatedField(QStringLiteral("Doppelt"), TFieldType::ftFloat);
    TField *betrag = k->FieldByName(QStringLiteral("Betrag"));
    int calculated = 0;
    k->OnCalcFields = [&](TDataSet &) {
        ++calculated;
        doppelt->SetAsFloat(betrag->AsFloat() * 2);
    };
    int asked = 0; // rows the record filter was asked about
    const auto overOne = [&](TDataSet &, bool &accept) {
        ++asked;
        accept = doppelt->AsFloat() > 1;
    };
    k->Open();
    struct View {
        const char *name;
        std::function<void()> apply;
        int rows; // the rows a scan hands on
    };
    const View views[] = {
        {"all", [] {}, 10},
        {"filter text",
         [&] {
             k->SetFilter(QStringLiteral("Betrag > 0.2"));
             k->SetFiltered(true);
         },
         6},
        {"record filter",
         [&] {
             k->SetFilter(QString());
             k->OnFilterRecord = overOne;
             k->Refresh();
         },
         5},
        {"filter text and record filter",
         [&] {
             k->SetFilter(QStringLiteral("KfzNr = 'A' or KfzNr = 'C'"));
             k->Refresh();
         },
         3},
    };
    for (const View &v : views) {
        v.apply();
        calculated = asked = 0;
        int handed = 0;
        bool right = true;
        k->ScanRows([&] {
            ++handed;
            right = right && doppelt->AsFloat() == betrag->AsFloat() * 2;
            return true;
        });
        EXPECT_EQ(handed, v.rows) << v.name;
        EXPECT_TRUE(right) << v.name;
        // Calculated for the filter's question or, without a record filter, for the handler.
        EXPECT_EQ(calculated, k->OnFilterRecord ? asked : handed) << v.name;
        if (k->OnFilterRecord) {
            EXPECT_GT(asked, handed) << v.name;
        }
    }
}

// Amounts each within the range whose total is not: the totals fail in German instead of wrapping
// to a large negative amount.
TEST_F(SetOperationsTest, SumFieldsFailsWhenTheTotalAmountLeavesTheRange)
{
    for (double betrag : {9e14, 9e14}) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("D"));
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(betrag);
        kosten->Post();
    }
    for (bool inOrder : {true, false}) {
        try {
            const TFieldTotals got = kosten->SumFields({QStringLiteral("Betrag")}, inOrder);
            ADD_FAILURE() << "total " << got.amounts[0].toString().toStdString();
        } catch (const base::CurrencyRangeError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                QStringLiteral("Der Betrag liegt außerhalb des erlaubten Bereichs")));
        }
    }
    kosten->SetRange({"D"}, {"D"});
    EXPECT_THROW(kosten->SumFieldsToLast({QStringLiteral("Betrag")}), base::CurrencyRangeError);
}

// The totals per key are added up while the storage reads (inside its own loop): a total that
// leaves the range fails there with the same German error, the read ends cleanly, and the next
// read on the table gives the other keys' totals.
TEST_F(SetOperationsTest, SumFieldsByFailsWhenAKeysTotalLeavesTheRangeAndTheTableReadsOn)
{
    for (double betrag : {9e14, 9e14}) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("D"));
        kosten->FieldByName(QStringLiteral("Datum"))->SetAsFloat(45000);
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(betrag);
        kosten->Post();
    }
    const QStringList fields{QStringLiteral("Betrag")};
    try {
        const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
        ADD_FAILURE() << by.size() << " keys added up";
    } catch (const base::CurrencyRangeError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Der Betrag liegt außerhalb des erlaubten Bereichs")));
    }
    kosten->SetRange({"D"}, {"D"});
    kosten->First();
    kosten->Delete();
    kosten->CancelRange();
    const auto by = kosten->SumFieldsBy(QStringLiteral("KfzNr"), fields);
    QStringList keys;
    for (const auto &[nr, totale] : by)
        keys << nr.toString();
    EXPECT_EQ(keys, (QStringList{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")}));
    ASSERT_EQ(by.size(), size_t(5));
    EXPECT_EQ(by[4].second.count, 1);
    EXPECT_EQ(by[4].second.amounts[0], base::Currency::fromDouble(9e14));
    EXPECT_EQ(by[1].second.amounts[0], base::Currency::fromDouble(1.00005) + base::Currency::fromDouble(0.1) +
                                           base::Currency::fromDouble(0.00004));
}

// A statement made of a table file name, field names and texts with quotes reads exactly those rows.
TEST_F(SetOperationsTest, QuotedNamesAndTextsReadTheRowsTheyName)
{
    for (const char *nr : {"O'Neil", "O''Neil", "O"}) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromLatin1(nr));
        kosten->Post();
    }
    TQuery q(session.get());
    q.SetDatabaseName(QStringLiteral("Daten"));
    for (const char *nr : {"O'Neil", "O''Neil", "A", "'"}) {
        q.Close();
        q.SetSQL({QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                      .arg(QuotedTableName(QStringLiteral("Kosten.db")), QuotedName(QStringLiteral("KfzNr")),
                           QuotedText(QString::fromLatin1(nr)))});
        q.Open();
        EXPECT_EQ(q.Fields(0)->AsInteger(), QByteArray(nr) == "A" ? 3 : QByteArray(nr) == "'" ? 0 : 1) << nr;
    }
}

// Rows appended through the prepared insert are stored as Append, the fields' setters and Post store
// them (texts cut at the field's size, blank texts as null, dates and amounts as their fields keep
// them), with no move of the table; a table that cannot be changed and a required
// field left blank are refused with nothing stored.
TEST_F(SetOperationsTest, RowAppenderStoresWhatPostStores)
{
    struct Row {
        QString nr, art;
        QVariant datum, betrag;
    };
    const Row rows[] = {
        {QStringLiteral("LANGEKFZNUMMER"), QStringLiteral("Öl"), 45100.75, 12.34565},
        {QString(), QString(), QVariant(), -0.5},
        {QStringLiteral("X"), QStringLiteral("Reifenwechsel"), QStringLiteral("01.02.2024"),
         QStringLiteral("7,25")},
    };
    const QStringList fields{QStringLiteral("KfzNr"), QStringLiteral("Art"), QStringLiteral("Datum"),
                             QStringLiteral("Betrag")};
    const auto stored = [&] {
        QStringList out;
        for (kosten->First(); !kosten->Eof(); kosten->Next()) {
            QString line;
            for (const QString &f : fields) {
                const TField *field = kosten->FieldByName(f);
                line += (field->IsNull() ? QStringLiteral("<null>") : field->AsString()) + QLatin1Char('|');
            }
            out << line;
        }
        return out;
    };
    const auto leeren = [&] {
        kosten->Close();
        kosten->EmptyTable();
        kosten->Open();
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("S"));
        kosten->Post();
    };
    kosten->SetIndexFieldNames(QStringLiteral("Art;KfzNr"));
    leeren();
    for (const Row &r : rows) {
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(r.nr);
        kosten->FieldByName(QStringLiteral("Art"))->SetAsString(r.art);
        kosten->FieldByName(QStringLiteral("Datum"))->SetValue(r.datum);
        kosten->FieldByName(QStringLiteral("Betrag"))->SetValue(r.betrag);
        kosten->Post();
    }
    const QStringList posted = stored();
    ASSERT_EQ(posted.size(), 4);

    // The same rows through the appender: the table stays on its row.
    leeren();
    {
        TRowAppender appender(*kosten, fields);
        for (const Row &r : rows)
            appender.Append({r.nr, r.art, r.datum, r.betrag});
    }
    EXPECT_EQ(kosten->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(kosten->FieldByName(QStringLiteral("KfzNr"))->AsString(), QStringLiteral("S"));
    EXPECT_EQ(stored(), posted);
    EXPECT_EQ(kosten->RecordCount(), posted.size());

    // A table whose rows a handler watches gets them through Post.
    QStringList seen;
    kosten->BeforePost = [&](TDataSet &t) { seen << t.FieldByName(QStringLiteral("KfzNr"))->AsString(); };
    TRowAppender(*kosten, fields).Append({QStringLiteral("W"), QStringLiteral("a"), 45000.0, 1.5});
    kosten->BeforePost = nullptr;
    EXPECT_EQ(seen, QStringList({QStringLiteral("W")}));
    EXPECT_EQ(kosten->RecordCount(), posted.size() + 1);

    // Refused: a table that cannot be changed, a required field left blank.
    auto lesend = table(QStringLiteral("Kosten.db"));
    lesend->SetReadOnly(true);
    lesend->Open();
    EXPECT_THROW(TRowAppender(*lesend, fields), EDBEngineError);
    kosten->FieldByName(QStringLiteral("Betrag"))->SetRequired(true);
    TRowAppender appender(*kosten, fields);
    EXPECT_THROW(appender.Append({QStringLiteral("Y"), QStringLiteral("a"), 45000.0, QVariant()}),
                 EDBEngineError);
    EXPECT_EQ(kosten->RecordCount(), posted.size() + 1);

    // A detail table's rows take its master's key, as Append gives it.
    {
        auto master = table(QStringLiteral("Kfz.db"));
        master->Open();
        addVehicles(*master, {{"M-1", ""}});
        TDataSource src(master.get());
        auto detail = table(QStringLiteral("Kosten.db"));
        detail->SetIndexFieldNames(QStringLiteral("KfzNr"));
        detail->SetMasterSource(&src);
        detail->SetMasterFields(QStringLiteral("KfzNr"));
        detail->Open();
        TRowAppender(*detail, {QStringLiteral("Art"), QStringLiteral("Betrag")})
            .Append({QStringLiteral("d"), 2.0});
        detail->First();
        ASSERT_EQ(detail->RecordCount(), 1);
        EXPECT_EQ(detail->FieldByName(QStringLiteral("KfzNr"))->AsString(), QStringLiteral("M-1"));
        detail->SetMasterSource(nullptr);
        detail->Close();
    }
}

// The appender keeps one row from call to call: a value, a number the storage gave or a refused
// row must not show in the rows after it. Each row is stored as Post stores it into a twin table.
TEST_F(SetOperationsTest, RowAppenderRowsCarryNothingIntoTheNext)
{
    TableDef def;
    def.fields = {fd("Nr", FieldType::AutoInc),     fd("Art", FieldType::String, 8),
                  fd("Text", FieldType::String, 5), fd("Zahl", FieldType::Float),
                  fd("Ja", FieldType::Boolean),     fd("Tag", FieldType::Date)};
    def.fields[1].defaultValue = QStringLiteral("Std");
    def.fields[3].minValue = 1;
    def.fields[3].maxValue = 10;
    for (const char *name : {"Folge.db", "FolgePost.db"}) {
        def.name = QString::fromLatin1(name);
        session->RegisterTable(def);
    }
    const QStringList given{QStringLiteral("Text"), QStringLiteral("Zahl"), QStringLiteral("Ja"),
                            QStringLiteral("Tag")};
    struct Case {
        QVariantList values;
        bool refused;
    };
    const Case cases[] = {
        {{QStringLiteral("Lang-Text"), 2.5, true, 45000.0}, false},
        {{QVariant(), QVariant(), QVariant(), QVariant()}, false},
        {{QString(), 10.0, false, QStringLiteral("")}, false},
        {{QStringLiteral("über"), 10.5, true, 45001.0}, true},
        {{QStringLiteral("unter"), 0.5, true, 45001.0}, true},
        {{QStringLiteral("y")}, false},
        {{QStringLiteral("z"), QStringLiteral("7,5"), QStringLiteral("falsch"), QStringLiteral("2.1.2024")},
         false},
    };
    auto appended = table(QStringLiteral("Folge.db"));
    auto posted = table(QStringLiteral("FolgePost.db"));
    appended->Open();
    posted->Open();
    {
        TRowAppender appender(*appended, given);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.values.value(0).toString().toStdString());
            posted->Append();
            try {
                for (int i = 0; i < given.size(); ++i)
                    posted->FieldByName(given[i])->SetValue(c.values.value(i));
                posted->Post();
                EXPECT_FALSE(c.refused);
            } catch (const EDBEngineError &) {
                posted->Cancel();
                EXPECT_TRUE(c.refused);
            }
            if (c.refused)
                EXPECT_THROW(appender.Append(c.values), EDBEngineError);
            else
                appender.Append(c.values);
        }
    }
    const auto rows = [&](TTable &t) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            QString line;
            for (int i = 0; i < t.FieldCount(); ++i)
                line += (t.Fields(i)->IsNull() ? QStringLiteral("<null>") : t.Fields(i)->AsString()) +
                        QLatin1Char('|');
            out << line;
        }
        return out;
    };
    const QStringList expected = rows(*posted);
    ASSERT_EQ(expected.size(), 5);
    EXPECT_EQ(expected[1], QStringLiteral("2|Std|<null>|<null>|<null>|<null>|"));
    EXPECT_EQ(rows(*appended), expected);
    // Blank is null in the storage too, not an empty text or a zero.
    QStringList blanks;
    for (const char *name : {"folge", "folgepost"}) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir / "dbe.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        const std::string sql = std::string("SELECT group_concat(typeof(\"Text\") || typeof(\"Zahl\") || "
                                            "typeof(\"Ja\") || typeof(\"Tag\"), ',') FROM ") +
                                name;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        blanks << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    EXPECT_EQ(blanks[0], blanks[1]);
    EXPECT_TRUE(blanks[0].contains(QStringLiteral("nullnullnullnull"))) << blanks[0].toStdString();
}

// Texts go into the storage by one way when short and plain ASCII, another way else: each reads
// back exactly as given, on either side of the length and character limits.
TEST_F(SetOperationsTest, RowAppenderTextsReadBackExactly)
{
    TableDef def;
    def.name = QStringLiteral("Texte.db");
    def.fields = {fd("Nr", FieldType::Integer), fd("Text", FieldType::Memo)};
    session->RegisterTable(def);
    const QString a128(128, QLatin1Char('a'));
    const QStringList texts{QStringLiteral("KFZ-1"),
                            a128,
                            a128 + QLatin1Char('b'),
                            QStringLiteral("Öl"),
                            a128.left(127) + QChar(0x00e4),
                            QStringLiteral("tab\tund\x7f") + QChar(0x20ac),
                            QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
    auto t = table(QStringLiteral("Texte.db"));
    t->Open();
    {
        TRowAppender appender(*t, {QStringLiteral("Nr"), QStringLiteral("Text")});
        for (int i = 0; i < texts.size(); ++i)
            appender.Append({i, texts[i]});
    }
    QStringList read(texts.size());
    for (t->First(); !t->Eof(); t->Next())
        read[t->FieldByName(QStringLiteral("Nr"))->AsInteger()] =
            t->FieldByName(QStringLiteral("Text"))->AsString();
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i], texts[i]);
    }
}

} // namespace
