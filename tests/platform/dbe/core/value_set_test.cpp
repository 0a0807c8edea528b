#include "fixture.h"

#include <QSet>

#include "base/DateTime.h"
#include "dbe/Errors.h"

using namespace dbe;

namespace {

// A value set on a field against the record filter that tests the field's text against the same
// set: both must show the same rows in the same order, with the same counts, row numbers, rows on
// demand, searches and totals, however the view is ordered, ranged or filtered otherwise.
class ValueSetTest : public DbeFixture {
protected:
    void SetUp() override
    {
        auto t = table(QStringLiteral("Kosten.db"));
        t->Open();
        TTransaction transaktion(*session, QStringLiteral("Daten"));
        // Vehicles interleaved in storage order, so that no range of them is one run of rows; some
        // rows with a blank vehicle; more rows than a page holds.
        for (int i = 0; i < 1500; ++i) {
            t->Append();
            if (i % 97 != 5)
                t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("K-%1").arg(i * 7 % 40));
            t->FieldByName(QStringLiteral("Datum"))->SetAsFloat(base::encodeDate(2024, 1, 1) + i % 300);
            t->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(i % 13 + 0.25);
            t->FieldByName(QStringLiteral("Art"))
                ->SetAsString(i % 3 ? QStringLiteral("A") : QStringLiteral("B"));
            t->Post();
        }
        transaktion.Commit();
    }

    // The two views over the table, filtered on, in the given order.
    void open(const QStringList &values, const QString &order)
    {
        const QSet<QString> set(values.cbegin(), values.cend());
        for (auto *t : {&byValues, &byFilter}) {
            *t = table(QStringLiteral("Kosten.db"));
            (*t)->SetIndexFieldNames(order);
            (*t)->SetFiltered(true);
        }
        byValues->SetFieldValues(QStringLiteral("KfzNr"), values);
        byFilter->OnFilterRecord = [set](TDataSet &d, bool &accept) {
            accept = set.contains(d.FieldByName(QStringLiteral("KfzNr"))->AsString());
        };
        byValues->Open();
        byFilter->Open();
    }

    static QStringList rows(TTable &t, bool backward = false)
    {
        QStringList out;
        const auto row = [&] {
            out << t.FieldByName(QStringLiteral("KfzNr"))->AsString() + '|' +
                       t.FieldByName(QStringLiteral("Datum"))->AsString() + '|' +
                       t.FieldByName(QStringLiteral("Betrag"))->AsString() + '|' +
                       t.FieldByName(QStringLiteral("Art"))->AsString();
        };
        if (backward)
            for (t.Last(); !t.Bof(); t.Prior())
                row();
        else
            for (t.First(); !t.Eof(); t.Next())
                row();
        return out;
    }

    // Everything the two views show alike; the number of rows.
    int expectSame(const std::string &what)
    {
        const QStringList expected = rows(*byFilter);
        EXPECT_EQ(rows(*byValues), expected) << what;
        EXPECT_EQ(rows(*byValues, true), rows(*byFilter, true)) << what;
        const int n = byFilter->RecordCount();
        EXPECT_EQ(byValues->RecordCount(), n) << what;
        EXPECT_EQ(n, expected.size()) << what;
        // Row numbers and rows on demand, across page boundaries.
        for (int recNo : {1, 2, 63, 64, 65, 200, 257, n / 2, n - 1, n}) {
            if (recNo < 1 || recNo > n)
                continue;
            byValues->SetRecNo(recNo);
            EXPECT_EQ(byValues->RecNo(), recNo) << what;
            byFilter->SetRecNo(recNo);
            EXPECT_EQ(byValues->GetBookmark(), byFilter->GetBookmark()) << what << " " << recNo;
            QVariantList a, b;
            EXPECT_TRUE(byValues->ReadRecord(recNo, a)) << what;
            EXPECT_TRUE(byFilter->ReadRecord(recNo, b)) << what;
            EXPECT_EQ(a, b) << what << " " << recNo;
        }
        // A search and totals.
        for (const char *kfz : {"K-3", "K-4", "K-39"}) {
            const bool found = byFilter->Locate(QStringLiteral("KfzNr"), QString::fromLatin1(kfz));
            EXPECT_EQ(byValues->Locate(QStringLiteral("KfzNr"), QString::fromLatin1(kfz)), found) << what;
            if (found) {
                EXPECT_EQ(byValues->RecNo(), byFilter->RecNo()) << what << " " << kfz;
            }
        }
        const QStringList sums{QStringLiteral("Betrag")};
        const TFieldTotals a = byValues->SumFields(sums), b = byFilter->SumFields(sums);
        EXPECT_EQ(a.count, n) << what;
        EXPECT_EQ(a.count, b.count) << what;
        EXPECT_EQ(a.amounts, b.amounts) << what;
        return n;
    }

    std::unique_ptr<TTable> byValues, byFilter;
};

TEST_F(ValueSetTest, ShowsWhatTheEquivalentRecordFilterShows)
{
    const QStringList some{"K-3", "K-4", "K-17", "K-30", "K-39", "K-99"};
    struct Fall {
        const char *name;
        QStringList values;
        QString order;
        int rows;
    } faelle[] = {
        {"some, by vehicle", some, "KfzNr;Datum", 0},
        {"some, by date", some, "Datum", 0},
        {"storage order", some, "", 0},
        {"blank vehicles too", some + QStringList{""}, "Datum;KfzNr", 0},
        {"none", {}, "Datum", 0},
        {"only blank", {""}, "KfzNr", 16},
    };
    int einige = 0;
    for (Fall &f : faelle) {
        open(f.values, f.order);
        const int n = expectSame(f.name);
        if (f.values == some && einige == 0)
            einige = n;
        if (f.rows)
            EXPECT_EQ(n, f.rows) << f.name;
        else if (!f.values.isEmpty())
            EXPECT_GT(n, 100) << f.name;
        else
            EXPECT_EQ(n, 0) << f.name;
    }

    // With a filter text and a range on the order.
    open(some, "KfzNr;Datum");
    for (auto *t : {&byValues, &byFilter})
        (*t)->SetFilter(QStringLiteral("Art = 'B'"));
    const int mitText = expectSame("filter text");
    EXPECT_GT(mitText, 0);
    for (auto *t : {&byValues, &byFilter}) {
        (*t)->SetRangeStart();
        (*t)->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("K-30"));
        (*t)->SetRangeEnd();
        (*t)->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("K-4"));
        (*t)->ApplyRange();
    }
    const int imBereich = expectSame("range");
    EXPECT_GT(imBereich, 0);
    EXPECT_LT(imBereich, mitText);

    // A filter text the storage cannot say (a character beyond U+FFFF): the rows go through the
    // evaluator, and the set with them.
    for (auto *t : {&byValues, &byFilter}) {
        (*t)->CancelRange();
        (*t)->SetFilter(QStringLiteral("Art <> '\U0001D11E'"));
    }
    EXPECT_EQ(expectSame("evaluator"), einige);
}

// The set follows its setter while the table is open, applies only while the table is filtered, and
// a copy of the view takes it along.
TEST_F(ValueSetTest, FollowsTheSetterAndTheFilteredSwitch)
{
    open({"K-1"}, "Datum");
    const int eins = byValues->RecordCount();
    ASSERT_GT(eins, 0);
    byValues->SetFieldValues(QStringLiteral("KfzNr"), QStringList{"K-1", "K-2"});
    const int zwei = byValues->RecordCount();
    EXPECT_GT(zwei, eins);
    byValues->SetFiltered(false);
    EXPECT_EQ(byValues->RecordCount(), 1500);
    byValues->SetFiltered(true);
    EXPECT_EQ(byValues->RecordCount(), zwei);

    auto kopie = table(QStringLiteral("Kosten.db"));
    kopie->SetFieldValues(byValues->FieldValues());
    kopie->SetFiltered(true);
    kopie->Open();
    EXPECT_EQ(kopie->RecordCount(), zwei);

    byValues->SetFieldValues(QStringLiteral("KfzNr"), std::nullopt);
    EXPECT_EQ(byValues->RecordCount(), 1500);
    // Only a text field takes a set.
    EXPECT_THROW(byValues->SetFieldValues(QStringLiteral("Betrag"), QStringList{"1"}), EDatabaseError);
    EXPECT_EQ(byValues->RecordCount(), 1500);
}

} // namespace
