// The fleet evaluations over the data module's tables, without windows.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "base/GermanFormat.h"
#include "daten/Aliase.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Session.h"
#include "dbe/lock/TableLocks.h"
#include "kern_umgebung.h"
#include "logik/Fahrzeugvergleich.h"
#include "logik/FuhrparkKosten.h"
#include "logik/MonatsauswertungAlle.h"
#include "regeln/MonatsSummen.h"
#include "regeln/Monatsauswertung.h"
#include "regeln/fenster_attrappe.h"
#include "termin_umgebung.h"

namespace {

// A small fleet: vehicles with monthly evaluation rows.
class AuswertungTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so every test starts from this environment's own session and
    // data module, and all helpers below write through it.
    termintest::TerminUmgebung u;

    // Adds one vehicle master row with a fixed manufacturer code and make, so tests only choose
    // the number and the optional Info text.
    void fahrzeug(const QString &nr, const QString &info = QString())
    {
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "Info", "KfzHerstellerKz", "KfzMarke"},
                                {nr, info, "MB", "Sprinter"});
        // The row goes in through a separate append, so the vehicle table the evaluations walk is
        // refreshed to see the new vehicle; monthly rows get no such refresh here, and tests that
        // need it refresh TTblMonatKosten themselves.
        u.dm().TTblMain.Refresh();
    }
    // Adds one monthly evaluation row; the month text comes from base::de::monthName, so month 3
    // matches the 'März' used in the month filters below.
    void monat(const QString &nr, const QString &jahr, int monat, double km, double kosten, double liter)
    {
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzMonat.DB",
                                {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "GefKilometer",
                                 "GesamtKosten", "VerbrauchLiter"},
                                {nr, jahr, monat, base::de::monthName(monat), km, kosten, liter});
    }
    // Every field of every row of a result table, as text.
    static QStringList alleFelder(dbe::TTable &t)
    {
        // Walks the table from First to Eof and leaves the cursor at Eof, so callers that need a
        // position must set it again.
        QStringList zeilen;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList z;
            for (int i = 0; i < t.FieldCount(); ++i) {
                const QVariant v = t.Fields(i)->Value();
                // Doubles are written with 17 significant digits so two results that differ only
                // in the last bit compare unequal; every other type uses its plain text form.
                z << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                      : v.toString());
            }
            // Fields are joined with ';', so each string is one row in field order and two dumps
            // compare field by field.
            zeilen << z.join(";");
        }
        return zeilen;
    }
    // One "KfzNr:km:cost:litres per 100 km" string per comparison row, in the table's current
    // index order; AsString uses the German decimal comma.
    QStringList vergleichsZeilen()
    {
        QStringList z;
        dbe::TTable &t = u.dm().TTblAlleFahrzeuge;
        for (t.First(); !t.Eof(); t.Next())
            z << t.FieldByName("KfzNr")->AsString() + ":" + t.FieldByName("DGefKilometer")->AsString() + ":" +
                     t.FieldByName("DGesamtKosten")->AsString() + ":" +
                     t.FieldByName("DVerbrauchLiterPro100Km")->AsString();
        return z;
    }
};

// B-2 has two monthly rows, so its averages are (1000+500)/2 = 750 km and (900+600)/2 = 750 cost.
// Its litres per 100 km come from 125 litres over 1500 km, which is 8.333…. A-1 has no rows and
// reads as zeros.
TEST_F(AuswertungTest, ComparisonAveragesPerMonthlyRowAndZerosWithoutRows)
{
    fahrzeug("A-1");
    fahrzeug("B-2");
    fahrzeug("C-3");
    monat("B-2", "2024", 1, 1000, 900, 80);
    monat("B-2", "2024", 2, 500, 600, 45);
    monat("C-3", "2024", 1, 100, 2000, 10);
    // Puts the vehicle cursor on C-3 before the run, so the last check can show that the run
    // returns the cursor to the vehicle it found.
    u.dm().TTblMain.Locate("KfzNr", "C-3");
    ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm()));
    const QStringList z = vergleichsZeilen();
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[0], "A-1:0:0:0");
    // Only the prefix is compared because the litre figure carries more digits than the three
    // shown.
    EXPECT_TRUE(z[1].startsWith("B-2:750:750:8,333")) << z[1].toStdString();
    EXPECT_EQ(u.dm().TTblMain.FieldByName("KfzNr")->AsString(), "C-3") << "back on its vehicle";

    // Sorted by the average total cost, smallest first; the next run keeps the order.
    u.dm().TTblAlleFahrzeuge.SetIndexFieldNames(fleet::VergleichSortierungen()[2].indexFelder);
    ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm()));
    QStringList reihenfolge;
    for (const QString &zeile : vergleichsZeilen())
        reihenfolge << zeile.section(':', 0, 0);
    EXPECT_EQ(reihenfolge, QStringList({"A-1", "B-2", "C-3"}));
    // The caption of the fourth sorting is compared character for character, as it stands.
    EXPECT_EQ(fleet::VergleichSortierungen()[3].text, "Gesamtkostem/Km.");
}

// Both filters apply together. The year filter drops A-1's 2023 row, and the Info filter drops
// B-2, so A-1's single 2024 row gives 100 km, 100 cost and 10 litres × 100 / 100 km = 10.
TEST_F(AuswertungTest, ComparisonFollowsTheMonthlyTablesFilterAndTheVehicleFilter)
{
    fahrzeug("A-1", "Kühlung");
    fahrzeug("B-2", "Pritsche");
    monat("A-1", "2023", 1, 300, 100, 30);
    monat("A-1", "2024", 1, 100, 100, 10);
    monat("B-2", "2024", 1, 200, 100, 20);
    u.dm().TTblMonatKosten.SetFilter("AuswJahr = '2024'");
    u.dm().TTblMonatKosten.SetFiltered(true);
    u.dm().TTblMain.SetFilter("Info = 'Kühlung'");
    u.dm().TTblMain.SetFiltered(true);
    ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm()));
    EXPECT_EQ(vergleichsZeilen(), QStringList({"A-1:100:100:10"}));
}

TEST_F(AuswertungTest, ComparisonWritesNothingWhenTheOldRowsCannotBeRemoved)
{
    fahrzeug("A-1");
    ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm()));
    fahrzeug("B-2");
    u.dm().TTblAlleFahrzeuge.Close();
    kerntest::ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "KfzVergl.db");
    ASSERT_TRUE(anderer.bereit());
    EXPECT_FALSE(fleet::FahrzeugvergleichBerechnen(u.dm()));
    // The failed run leaves the comparison table closed, as it was before the run.
    EXPECT_FALSE(u.dm().TTblAlleFahrzeuge.Active());
    // Counting from the other workstation still finds only the one row from the first run, so B-2
    // was never written after the clearing failed.
    EXPECT_EQ(
        kerntest::ZweiterArbeitsplatz::einmal("zaehlen", fleet::kAliasFuhrparkPriv, "KfzVergl.db").trimmed(),
        "1");
}

// Another program instance on this workstation's directory keeps the fleet costs' result table open:
// the run waits for it as a post waits, then says who has it.
TEST_F(AuswertungTest, FleetCostsSayWhenAnotherInstanceKeepsTheResultTable)
{
    fahrzeug("A-1");
    monat("A-1", "2005", 3, 100, 100, 10);
    fleet::TFuhrparkSummen s;
    u.dm().TTblFuhrparkKosten.Close();
    QElapsedTimer zeit;
    QString meldung;
    {
        // The other instance holds the table only inside this block; it lets go when the block
        // ends, before the second half of the test.
        kerntest::ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "KfzFuKst.db");
        ASSERT_TRUE(anderer.bereit());
        // Shortens the lock wait to 400 ms so the failing run ends quickly; the elapsed-time check
        // below shows the run really waited that long.
        dbe::lock::TableLocks::writeWait = std::chrono::milliseconds(400);
        zeit.start();
        try {
            fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2005", s);
        } catch (const dbe::EDatabaseError &e) {
            meldung = e.Message();
        }
        // Restores the default wait before leaving the block, so later runs and tests wait as
        // usual.
        dbe::lock::TableLocks::writeWait = dbe::lock::TableLocks::kTableLockWait;
    }
    EXPECT_EQ(meldung,
              "Die Tabelle KfzFuKst.db konnte nicht geleert werden: Eine andere Instanz des Programms "
              "verwendet die Auswertungstabellen dieses Arbeitsplatzes.");
    EXPECT_GE(zeit.elapsed(), 400);
    // After the failure, the result table is open again for the caller.
    EXPECT_TRUE(u.dm().TTblFuhrparkKosten.Active());

    // A user of the table that lets it go within the wait: the run waits for it and goes through.
    dbe::TTable andere(&u.session());
    andere.SetDatabaseName(fleet::kAliasFuhrparkPriv);
    andere.SetTableName("KfzFuKst.db");
    andere.Open();
    u.dm().TTblFuhrparkKosten.Close();
    int versuche = 0;
    // Counts only the exclusive open attempts and releases the other user on the third one. The
    // run therefore has to retry at least three times and then succeed within the wait.
    u.dm().TTblFuhrparkKosten.BeforeOpen = [&](dbe::TDataSet &t) {
        if (static_cast<dbe::TTable &>(t).Exclusive() && ++versuche == 3)
            andere.Close();
    };
    fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2005", s);
    // The hook captures locals by reference, so it is removed before they go out of scope.
    u.dm().TTblFuhrparkKosten.BeforeOpen = nullptr;
    EXPECT_EQ(versuche, 3);
    // One result row for A-1 shows that the retried run completed.
    EXPECT_EQ(u.dm().TTblFuhrparkKosten.RecordCount(), 1);
}

// The pollutant is what its text with three decimals reads back as: halves go away from zero
// (also those a double keeps a hair below the half), a negative zero is a zero, no number is 0.
TEST(Schadstoff, RoundsAsItsThreeDecimalTextReadsBack)
{
    // Reference result: g × km / 1000 written with three decimals and parsed back. Text that does
    // not parse counts as 0.0, which covers NaN and infinities.
    const auto ueberText = [](double g, double km) {
        const auto v = base::de::parseValueFloat(base::de::formatFixed(g * km / 1000.0, 3));
        return v ? *v : 0.0;
    };
    // Bit patterns are compared because EXPECT_EQ on doubles treats −0.0 and +0.0 as equal and NaN
    // as unequal to itself.
    const auto bits = [](double v) { return std::bit_cast<quint64>(v); };
    const double inf = std::numeric_limits<double>::infinity();
    const struct Fall {
        double g, km, kg;
    } faelle[] = {
        {150, 1234, 185.1},
        {150, 0, 0},
        {0, -5, 0},
        {-1, 0.4, 0},
        {1, 0.5, 0.001},
        {-1, 0.5, -0.001},
        {1000.5, 1, 1.001},
        {-1000.5, 1, -1.001},
        {1.2345, 1000, 1.235},
        {1, 0.4999, 0},
        {1e9, 1e6, 1e12},
        {1e9 + 0.123456, 1e6, 1000000000123.456},
        {-3e9, 7e6, -2.1e13},
        {1e300, 1e300, 0},
        {std::nan(""), 5, 0},
        {inf, 1, 0},
        {123.456, 98765.4, 12193.181},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.g << " g/km * " << f.km << " km");
        // Each case is checked both against the literal kilograms and against the three-decimal
        // text round trip.
        EXPECT_EQ(bits(fleet::SchadstoffKg(f.g, f.km)), bits(f.kg));
        EXPECT_EQ(bits(fleet::SchadstoffKg(f.g, f.km)), bits(ueberText(f.g, f.km)));
    }
    // Across the magnitudes, both sides of 1e12 kg and the halves of a thousandth.
    std::mt19937_64 zufall(7);
    for (int i = 0; i < 20000; ++i) {
        const bool haelfte = i % 3 == 0; // g * km a whole number and a half: kg on a half thousandth
        // Otherwise km is a random value below one million, scaled by a power of two from 2^0 to
        // 2^39 and divided by 64. This spreads the products over many magnitudes, across the 1e12
        // kg border.
        const double km = haelfte ? 1 : std::ldexp(double(zufall() % 1000000), int(zufall() % 40)) / 64;
        // Halves are a whole number plus 0.5 g at 1 km, such as 1234.5 / 1000 = 1.2345 kg. Other
        // grams are random values divided by 7, and odd i flips the sign.
        const double g = (haelfte ? double(zufall() % 2000000000) + 0.5 : double(zufall() % 500000) / 7) *
                         (i % 2 ? -1 : 1);
        // ASSERT stops at the first mismatch and shows its inputs, so one bad case does not flood
        // the output.
        ASSERT_EQ(bits(fleet::SchadstoffKg(g, km)), bits(ueberText(g, km))) << g << " g/km * " << km << " km";
    }
}

TEST_F(AuswertungTest, FleetCostPeriodsFilterTheMonthlyRows)
{
    using fleet::FuhrparkZeitraum;
    // "Alle" gives an empty filter, "Jahr" compares the year unquoted, and "Monat" compares quoted
    // year and month text.
    EXPECT_EQ(fleet::FuhrparkZeitraumFilter(FuhrparkZeitraum::Alle, "2005", "März"), "");
    EXPECT_EQ(fleet::FuhrparkZeitraumFilter(FuhrparkZeitraum::Jahr, "2005", "März"), "AuswJahr = 2005");
    EXPECT_EQ(fleet::FuhrparkZeitraumFilter(FuhrparkZeitraum::Monat, "2005", "März"),
              "(AuswJahr = '2005') and (AuswMonatText = 'März')");
    EXPECT_EQ(fleet::AuswertungszeitraumText("", ""), "Auswertungszeitraum: Alle Daten");
    EXPECT_EQ(fleet::AuswertungszeitraumText("", "2005"), "Auswertungszeitraum: Jahr 2005");
    EXPECT_EQ(fleet::AuswertungszeitraumText("März", "2005"), "Auswertungszeitraum: Monat März 2005");
    // 150 g/km over 1234 km is 185.1 kg.
    EXPECT_DOUBLE_EQ(fleet::SchadstoffKg(150, 1234), 185.1);

    fahrzeug("A-1");
    fahrzeug("B-2");
    // A-1's rows: March 2004, March 2005 and April 2005. B-2 has none.
    monat("A-1", "2004", 3, 5000, 5000, 500);
    monat("A-1", "2005", 3, 1234, 1500.5, 100);
    monat("A-1", "2005", 4, 1000, 1000, 90);
    {
        // Writes the pollutant rate through a separate table and then refreshes the vehicle table,
        // so the evaluation reads 150 g/km for A-1.
        dbe::TTable t(&u.session());
        t.SetDatabaseName(fleet::kAliasFuhrpark);
        t.SetTableName("KfzStamm.db");
        t.Open();
        ASSERT_TRUE(t.Locate("KfzNr", "A-1"));
        t.Edit();
        t.FieldByName("Schadstoff")->SetAsFloat(150);
        t.Post();
        u.dm().TTblMain.Refresh();
    }
    struct Fall {
        FuhrparkZeitraum zeitraum;
        const char *km;
        const char *kosten;
    } faelle[] = {{FuhrparkZeitraum::Alle, "7234", "7500,5"},
                  {FuhrparkZeitraum::Jahr, "2234", "2500,5"},
                  {FuhrparkZeitraum::Monat, "1234", "1500,5"}};
    for (const Fall &f : faelle) {
        fleet::TFuhrparkSummen s;
        fleet::FuhrparkKostenBerechnen(u.dm(), fleet::FuhrparkZeitraumFilter(f.zeitraum, "2005", "März"), s);
        EXPECT_EQ(base::de::formatGeneral(s.Km.toDouble()), f.km);
        EXPECT_EQ(base::de::formatGeneral(s.Gesamt.toDouble()), f.kosten);
        EXPECT_EQ(s.Fix, s.Gesamt) << "no variable costs in these rows";
    }
    // The result table holds the last run of the loop, the March one. It has one row per vehicle,
    // including B-2 with zeros, and A-1's pollutant is 150 × 1234 / 1000 = 185.1.
    dbe::TTable &e = u.dm().TTblFuhrparkKosten;
    ASSERT_EQ(e.RecordCount(), 2);
    e.First();
    EXPECT_EQ(e.FieldByName("KfzNr")->AsString(), "A-1");
    EXPECT_DOUBLE_EQ(e.FieldByName("Schadstoff")->AsFloat(), 185.1);
    e.Next();
    EXPECT_EQ(e.FieldByName("KfzNr")->AsString(), "B-2");
    EXPECT_EQ(e.FieldByName("GesamtKosten")->AsFloat(), 0.0);
    EXPECT_EQ(e.FieldByName("GefKilometer")->AsFloat(), 0.0);
}

TEST_F(AuswertungTest, FleetCostsLeaveTheMonthlyFilterAsItWasAlsoOnFailure)
{
    fahrzeug("A-1");
    fahrzeug("B-2");
    fahrzeug("C-3");
    monat("A-1", "2005", 3, 100, 100, 10);
    monat("C-3", "2005", 3, 100, 100, 10);
    dbe::TTable &monate = u.dm().TTblMonatKosten;
    // The caller's own monthly filter for 2004 must come back unchanged after the run applies its
    // 2005 filter.
    monate.SetFilter("AuswJahr = '2004'");
    monate.SetFiltered(true);
    u.dm().TTblMain.Locate("KfzNr", "C-3");
    fleet::TFuhrparkSummen s;
    fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2005", s);
    EXPECT_EQ(monate.Filter(), "AuswJahr = '2004'");
    EXPECT_TRUE(monate.Filtered());

    // B-2 is the second vehicle, so A-1's row is posted and counted before the write fails, and
    // C-3 is never reached.
    u.dm().TTblFuhrparkKosten.BeforePost = [](dbe::TDataSet &t) {
        if (t.FieldByName("KfzNr")->AsString() == "B-2")
            throw dbe::EDatabaseError("Schreibfehler");
    };
    // Turns filtering off before the failing run, to show the run restores the state it found and
    // not simply "filtered".
    monate.SetFiltered(false);
    EXPECT_THROW(fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2005", s), dbe::EDatabaseError);
    u.dm().TTblFuhrparkKosten.BeforePost = nullptr;
    EXPECT_EQ(monate.Filter(), "AuswJahr = '2004'");
    EXPECT_FALSE(monate.Filtered());
    // 100 km is A-1's month alone, the totals reached before B-2 failed.
    EXPECT_EQ(s.Km.toDouble(), 100) << "the totals reached before the failure";
    EXPECT_EQ(u.dm().TTblMain.FieldByName("KfzNr")->AsString(), "C-3");
    EXPECT_TRUE(u.dm().TTblFuhrparkKosten.Active());
}

// The fleet costs and the comparison read every vehicle's monthly rows at once
// where the monthly table has no record filter; the figures are those of the
// walk over each vehicle's rows, field by field, for every period.
TEST_F(AuswertungTest, FleetCostsAndComparisonReadAtOnceGiveWhatTheWalkGives)
{
    // Four vehicles each get an Info text, so the comparison rows can be told apart by their
    // second field.
    for (const char *nr : {"A-1", "B-2", "C-3", "D-4"})
        fahrzeug(nr, QStringLiteral("Info ") + nr);
    // Sums whose order and rounding matter: thirds, a cent split, large and small.
    monat("A-1", "2004", 3, 5000.125, 1000.0 / 3, 500.5);
    monat("A-1", "2005", 3, 1234.5, 1500.555, 100.25);
    monat("A-1", "2005", 4, 0.1, 0.0001, 0.3);
    monat("A-1", "2005", 5, 0.2, 2000.0 / 3, 0.7);
    monat("C-3", "2005", 3, 333.333, 0.005, 12.345);
    monat("C-3", "2005", 12, 1e6, 99999.99, 0.01);
    monat("D-4", "2006", 3, 10, 10, 1);
    // X-9 has a monthly row but no vehicle row, so neither path may count it.
    monat("X-9", "2005", 3, 777, 777, 77); // no such vehicle: counts nowhere
    // E-5 fills group, cost centre, pollutant, repair, care and revenue, fields the others leave
    // empty, so every sum column has a value to compare.
    kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                            {"KfzNr", "Info", "Gruppe", "Kostenstelle", "Schadstoff"},
                            {"E-5", "Info E-5", "Gruppe 1", "4711", 151.5});
    kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzMonat.DB",
                            {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "GefKilometer",
                             "ReparaturKosten", "PflegeKosten", "Ertrag"},
                            {"E-5", "2005", 3, "März", 1234.5, 0.015, 12.5, 300.333});
    u.dm().TTblMain.Refresh();
    u.dm().TTblMain.Locate("KfzNr", "B-2");
    // Monthly rows were appended directly, so the monthly table is refreshed before both paths
    // read it.
    u.dm().TTblMonatKosten.Refresh();

    dbe::TTable &monate = u.dm().TTblMonatKosten;
    // Runs the evaluation twice, first unfiltered and then with an accept-all record filter, and
    // returns both result dumps for comparison.
    const auto einmalUndGewandert = [&](const std::function<void()> &lauf, dbe::TTable &ergebnis) {
        monate.SetFiltered(false);
        lauf();
        const QStringList aufEinmal = alleFelder(ergebnis);
        // A record filter letting every row through cannot be read by a statement: the walk.
        monate.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = true; };
        monate.SetFiltered(true);
        lauf();
        // Filtering and the record filter are removed again, so the next case starts on the
        // unfiltered path.
        monate.SetFiltered(false);
        monate.OnFilterRecord = nullptr;
        return std::make_pair(aufEinmal, alleFelder(ergebnis));
    };
    using fleet::FuhrparkZeitraum;
    for (const auto &[zeitraum, jahr, monatText] :
         std::vector<std::tuple<FuhrparkZeitraum, QString, QString>>{
             {FuhrparkZeitraum::Alle, "", ""},
             {FuhrparkZeitraum::Jahr, "2005", ""},
             {FuhrparkZeitraum::Monat, "2005", "März"},
             {FuhrparkZeitraum::Jahr, "1999", ""}}) {
        fleet::TFuhrparkSummen einmal, gewandert;
        // The first run's totals go to einmal and the second's to gewandert, so both sets of
        // totals can be compared.
        bool erster = true;
        const auto [aufEinmal, walk] = einmalUndGewandert(
            [&] {
                fleet::FuhrparkKostenBerechnen(u.dm(),
                                               fleet::FuhrparkZeitraumFilter(zeitraum, jahr, monatText),
                                               erster ? einmal : gewandert);
                erster = false;
            },
            u.dm().TTblFuhrparkKosten);
        const QString fall = fleet::FuhrparkZeitraumFilter(zeitraum, jahr, monatText);
        // Five rows, one per vehicle from A-1 to E-5, even for the 1999 year that matches nothing;
        // X-9 gets no row.
        ASSERT_EQ(aufEinmal.size(), 5) << fall.toStdString();
        EXPECT_EQ(aufEinmal, walk) << fall.toStdString();
        const auto summen = [](const fleet::TFuhrparkSummen &s) {
            return std::vector<double>{
                s.Gesamt.toDouble(), s.Var.toDouble(), s.Fix.toDouble(),    s.Reparatur.toDouble(),
                s.Pflege.toDouble(), s.Km.toDouble(),  s.Ertrag.toDouble(), s.Liter,
                s.Schadstoff};
        };
        EXPECT_EQ(summen(einmal), summen(gewandert)) << fall.toStdString();
        if (zeitraum == FuhrparkZeitraum::Monat) {
            // March 2005: 1234.5 + 333.333 + 1234.5 = 2802.333 km.
            EXPECT_DOUBLE_EQ(einmal.Km.toDouble(), 2802.333) << "X-9 and other months left out";
            // 151.5 × 1234.5 / 1000 = 187.02675, which is 187.027 with three decimals.
            EXPECT_DOUBLE_EQ(einmal.Schadstoff, 187.027) << "151.5 g/km over E-5's 1234.5 km";
        }
    }
    // After every period and both paths, the vehicle cursor is back on B-2.
    EXPECT_EQ(u.dm().TTblMain.FieldByName("KfzNr")->AsString(), "B-2");

    const auto [aufEinmal, walk] = einmalUndGewandert(
        [&] { ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm())); }, u.dm().TTblAlleFahrzeuge);
    ASSERT_EQ(aufEinmal.size(), 5);
    EXPECT_EQ(aufEinmal, walk);
    // The comparison row starts with the vehicle number and then its Info text.
    EXPECT_TRUE(aufEinmal[0].startsWith("A-1;Info A-1;")) << aufEinmal[0].toStdString();
    EXPECT_EQ(u.dm().TTblMain.FieldByName("KfzNr")->AsString(), "B-2");
}

// Every evaluation walks the vehicles with only the details it reads following;
// the others stay put during the walk and follow the vehicle again afterwards,
// also when the walk fails. The result rows are committed when the run ends,
// those posted before a failure as well.
TEST_F(AuswertungTest, DetailsNotReadStayPutDuringTheWalkAndFollowAgain)
{
    // Eight vehicles, each with one tyre row and one March 2024 monthly row, so a walk that moved
    // the tyre detail per vehicle would scroll it at least eight times.
    for (const char *nr : {"A-1", "B-2", "C-3", "D-4", "E-5", "F-6", "G-7", "H-8"}) {
        fahrzeug(nr);
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzReif.db", {"KfzNr"}, {nr});
        monat(nr, "2024", 3, 100, 100, 10);
    }
    // The tyre table follows the vehicle table through TDataSrcMain. While the cursor is on C-3,
    // it shows C-3's single row.
    dbe::TTable &reifen = u.dm().TTblReifen;
    reifen.Refresh();
    u.dm().TTblMain.Locate("KfzNr", "C-3");
    int bewegt = 0;
    // Counts every scroll of the tyre table during a run.
    reifen.AfterScroll = [&bewegt](dbe::TDataSet &) { ++bewegt; };
    dbe::TTable monatErgebnis(&u.session());
    monatErgebnis.SetDatabaseName(fleet::kAliasFuhrparkPriv);
    monatErgebnis.SetTableName("MoAusPrv.DB");
    fleet::TFuhrparkSummen s;
    const struct {
        const char *name;
        std::function<void()> lauf;
    } laeufe[] = {
        {"Vergleich", [&] { ASSERT_TRUE(fleet::FahrzeugvergleichBerechnen(u.dm())); }},
        {"Fuhrparkkosten", [&] { fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2024", s); }},
        {"Monat alle",
         [&] { ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), monatErgebnis, 2024, 3, "März")); }},
    };
    for (const auto &l : laeufe) {
        bewegt = 0;
        l.lauf();
        EXPECT_LE(bewegt, 2) << l.name << ": unlinked and linked again, no move per vehicle";
        // After each run, the tyre table is linked to the vehicle source again, its controls are
        // enabled, and it shows C-3's single row.
        EXPECT_EQ(reifen.MasterSource(), &u.dm().TDataSrcMain) << l.name;
        EXPECT_FALSE(reifen.ControlsDisabled()) << l.name;
        EXPECT_EQ(reifen.RecordCount(), 1) << l.name;
        EXPECT_EQ(reifen.FieldByName("KfzNr")->AsString(), "C-3") << l.name;
    }
    EXPECT_EQ(u.dm().TTblAlleFahrzeuge.RecordCount(), 8);
    EXPECT_EQ(u.dm().TTblFuhrparkKosten.RecordCount(), 8);
    EXPECT_EQ(monatErgebnis.RecordCount(), 8);
    // Eight vehicles at 100 km each give 800.
    EXPECT_EQ(s.Km.toDouble(), 800);

    // E-5 is the fifth vehicle, so A-1 to D-4 are posted before the write fails.
    u.dm().TTblFuhrparkKosten.BeforePost = [](dbe::TDataSet &t) {
        if (t.FieldByName("KfzNr")->AsString() == "E-5")
            throw dbe::EDatabaseError("Schreibfehler");
    };
    EXPECT_THROW(fleet::FuhrparkKostenBerechnen(u.dm(), "AuswJahr = 2024", s), dbe::EDatabaseError);
    u.dm().TTblFuhrparkKosten.BeforePost = nullptr;
    EXPECT_EQ(reifen.MasterSource(), &u.dm().TDataSrcMain);
    EXPECT_FALSE(reifen.ControlsDisabled());
    EXPECT_EQ(reifen.FieldByName("KfzNr")->AsString(), "C-3");
    // No transaction is left open on the private alias after the failure.
    EXPECT_FALSE(u.session().InTransaction(fleet::kAliasFuhrparkPriv));
    EXPECT_EQ(
        kerntest::ZweiterArbeitsplatz::einmal("zaehlen", fleet::kAliasFuhrparkPriv, "KfzFuKst.db").trimmed(),
        "4")
        << "the rows before the failure, seen by another workstation";
}

// Cost records with odometer readings: February 10.000 km, March 10.500 and
// 11.200 km with a repair; B-2 has none.
class MonatAlleTest : public AuswertungTest {
protected:
    // The base fixture's members are built first, so u's session exists when this table is
    // created.
    dbe::TTable ergebnis{&u.session()};

    void SetUp() override
    {
        fahrzeug("A-1");
        fahrzeug("B-2");
        fahrzeug("C-3");
        // A-1 reads 10000 km in February and 11200 km as its last March reading, so March gives
        // 11200 − 10000 = 1200 km with 250.75 repair. C-3 has a March repair of 99 at reading 0.
        kosten("A-1", base::encodeDate(2024, 2, 15), 10000, 0);
        kosten("A-1", base::encodeDate(2024, 3, 10), 10500, 250.75);
        kosten("A-1", base::encodeDate(2024, 3, 20), 11200, 0);
        kosten("C-3", base::encodeDate(2024, 3, 5), 0, 99);
        // Cost rows were appended directly, so the cost table is refreshed before the evaluations
        // read it.
        u.dm().TTblVarKosten.Refresh();
        ergebnis.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        ergebnis.SetTableName("MoAusPrv.DB");
    }
    // Adds one cost receipt. The km value goes into the field Mwst, and the date and receipt
    // number order the rows.
    void kosten(const QString &nr, base::TDateTime datum, double km, double reparatur)
    {
        // The counter is shared by all calls in the process and never reset, so receipt numbers
        // stay unique across tests.
        static int beleg = 0;
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzVar.db",
                                {"KfzNr", "BelegDatum", "BelegNummer", "Mwst", "ReparaturKosten"},
                                {nr, datum, QString::number(++beleg), km, reparatur});
    }
    QStringList ergebnisZeilen() { return alleFelder(ergebnis); }
    // Reads the stored monthly table through its own table as "KfzNr:month text:km", separate from
    // the tables the save uses.
    QStringList gespeichert()
    {
        dbe::TTable t(&u.session());
        t.SetDatabaseName(fleet::kAliasFuhrpark);
        t.SetTableName("KfzMonat.DB");
        t.Open();
        QStringList z;
        for (t.First(); !t.Eof(); t.Next())
            z << t.FieldByName("KfzNr")->AsString() + ":" + t.FieldByName("AuswMonatText")->AsString() + ":" +
                     t.FieldByName("GefKilometer")->AsString();
        return z;
    }
};

TEST_F(MonatAlleTest, OneRowPerVehicleWithTotalsAndTheRowsWithoutValues)
{
    // B-2 is current before the run, so the check after it shows the cursor is restored.
    u.dm().TTblMain.Locate("KfzNr", "B-2");
    ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
    ASSERT_EQ(ergebnis.RecordCount(), 3);
    EXPECT_EQ(u.dm().TTblMain.FieldByName("KfzNr")->AsString(), "B-2");
    // Each vehicle's run overwrites the shared result, so after a run over three vehicles it holds
    // C-3, the last one.
    EXPECT_EQ(fleet::MonatsauswertungErgebnis.KfzNr, "C-3") << "the last run is the shared result";
    ergebnis.First();
    EXPECT_EQ(ergebnis.FieldByName("KfzNr")->AsString(), "A-1");
    EXPECT_EQ(ergebnis.FieldByName("AuswJahr")->AsString(), "2024");
    EXPECT_EQ(ergebnis.FieldByName("AuswMonatText")->AsString(), "März");
    EXPECT_EQ(ergebnis.FieldByName("GefKilometer")->AsFloat(), 1200);
    EXPECT_EQ(ergebnis.FieldByName("GesamtVarKosten")->AsFloat(), 250.75);
    const fleet::TMonatsAlleSummen s = fleet::MonatsAlleSummenBerechnen(ergebnis);
    // Only A-1 has km: B-2 has no receipts, and C-3's single reading gives 0. Variable costs add
    // A-1's 250.75 and C-3's 99.
    EXPECT_EQ(s.Km, 1200);
    EXPECT_EQ(s.Var.toDouble(), 250.75 + 99);
    EXPECT_EQ(ergebnis.FieldByName("KfzNr")->AsString(), "A-1") << "the totals end on the first row";

    EXPECT_FALSE(fleet::MonatsZeileOhneWerte(1200, base::Currency::fromDouble(250.75)));
    // 0.4 km with costs still counts as a row without values, and so does 1200 km with a zero
    // amount.
    EXPECT_TRUE(fleet::MonatsZeileOhneWerte(0.4, base::Currency::fromDouble(250.75)));
    EXPECT_TRUE(fleet::MonatsZeileOhneWerte(1200, base::Currency()));
}

// The vehicle table's rules (the main window's monthly sums and pages) do not
// run for the vehicles evaluated, with the costs read for all vehicles at once
// or, under a filter of the cost view, walked vehicle by vehicle; afterwards
// the monthly sums are the current vehicle's.
TEST_F(MonatAlleTest, TheMainWindowsMonthlySumsStayUnrunDuringTheRunAndAreRightAfter)
{
    // B-2's monthly rows give 200 + 250 = 450 km and 300 + 350 = 650 cost, the figures expected
    // once the rules run for B-2.
    monat("A-1", "2024", 1, 1000, 900, 80);
    monat("B-2", "2024", 1, 200, 300, 20);
    monat("B-2", "2024", 2, 250, 350, 25);
    monat("C-3", "2024", 2, 7000, 5000, 600);
    dbe::TTable &main = u.dm().TTblMain;
    main.Locate("KfzNr", "B-2");
    dbe::TTable &var = u.dm().TTblVarKosten;
    // Read at once, the vehicle table does not move and the sums stay the
    // current vehicle's; walked, the rules run once at the end, for it.
    const struct {
        const char *fall;
        bool gefiltert;
        double kmDanach;
    } faelle[] = {{"costs read at once", false, -1}, {"filtered cost view", true, 450}};
    for (const auto &f : faelle) {
        // The accept-all record filter is installed in both cases, but it is active only when
        // gefiltert turns filtering on.
        var.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = true; };
        var.SetFiltered(f.gefiltert);
        fleettest::FensterAttrappe fenster;
        fleet::MonatsSummen = fleet::TMonatsSummen();
        fleet::MonatsSummen.SummeGefKilometer = base::Currency::fromDouble(-1); // a mark no run leaves
        int schritte = 0;
        bool gelaufen = false;
        // The callback runs once per vehicle step. It marks gelaufen if the window recorded a call
        // or the monthly sums lost the −1 mark.
        ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März", [&] {
            ++schritte;
            gelaufen = gelaufen || !fenster.aufrufe.isEmpty() ||
                       fleet::MonatsSummen.SummeGefKilometer != base::Currency::fromDouble(-1);
        })) << f.fall;
        // Three vehicles give three steps.
        EXPECT_EQ(schritte, 3) << f.fall;
        EXPECT_FALSE(gelaufen) << f.fall << ": the main window's rules ran for a vehicle passed";
        EXPECT_EQ(main.FieldByName("KfzNr")->AsString(), "B-2") << f.fall;
        // Read at once, the sums keep the −1 mark. In the walk, the rules run once at the end for
        // B-2, giving 450 km.
        EXPECT_EQ(fleet::MonatsSummen.SummeGefKilometer.toDouble(), f.kmDanach) << f.fall;
        if (f.gefiltert) {
            EXPECT_EQ(fleet::MonatsSummen.SummeGesamtKosten.toDouble(), 650) << f.fall;
        }
        EXPECT_EQ(u.dm().TTblMonatKosten.RecordCount(), 2) << f.fall << ": B-2's monthly rows follow again";
        EXPECT_EQ(ergebnis.RecordCount(), 3) << f.fall;
    }
    // The cost table's filter state is reset so later tests read it unfiltered.
    var.SetFiltered(false);
    var.OnFilterRecord = nullptr;
}

// The month's rows read for all vehicles at once give what the walk over each
// vehicle's cost rows gives, field by field: readings before the month (a blank
// date among them, one higher than the month's), rows after it, two receipts of
// one day, a vehicle without rows, a month of another year; in tours mode the
// tours' km and revenue.
TEST_F(MonatAlleTest, TheMonthReadAtOnceGivesWhatTheWalkOverEveryVehicleGives)
{
    fahrzeug("D-4");
    fahrzeug("E-5");
    // Receipts after March and March of 2023 must not count; E-5's January reading of 50000 is
    // above its March readings.
    kosten("A-1", base::encodeDate(2024, 4, 2), 99000, 10);   // after the month: ignored
    kosten("A-1", base::encodeDate(2023, 3, 9), 9000, 77.77); // March of another year
    kosten("E-5", base::encodeDate(2024, 1, 9), 50000, 0);    // before, higher than in the month
    kosten("D-4", 0, 300, 0);                                 // blank date: before the month
    kosten("D-4", base::encodeDate(2024, 3, 31), 900, 12.5);
    // Two D-4 receipts on March 31; the receipt order decides between 900 and 650.
    kosten("D-4", base::encodeDate(2024, 3, 31), 650, 0.01); // same day, the next receipt
    kosten("E-5", base::encodeDate(2024, 3, 1), 4000.5, 0.1);
    kosten("E-5", base::encodeDate(2024, 3, 15), 4500.5, 0.2);
    // Tour rows for March 2024 give A-1, C-3 and E-5 tour km and revenue. A-1's second tour has 0
    // km.
    for (const auto &[nr, tag, km, ertrag] : std::vector<std::tuple<QString, int, double, double>>{
             {"A-1", 3, 120.5, 99.99}, {"A-1", 20, 0, 10}, {"C-3", 31, 300, 0.05}, {"E-5", 28, 45, 1}})
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzTour.db",
                                {"KfzNr", "Datum", "Tour", "GefahrenKm", "Ertrag"},
                                {nr, base::encodeDate(2024, 3, tag), QString::number(tag), km, ertrag});
    // F-6 has only tax and AFA values and no receipts, so it is the vehicle without rows. Six
    // vehicles give six result rows.
    kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Steuer", "AFA"},
                            {"F-6", 1200, 600.06});
    u.dm().TTblMain.Refresh();
    u.dm().TTblVarKosten.Refresh();
    u.dm().TTblTouren.Refresh();
    dbe::TTable &var = u.dm().TTblVarKosten;
    for (const bool touren : {false, true}) {
        // The shared tours flag selects tours mode for both runs of the pair.
        fleet::TourenModus = touren;
        var.SetFiltered(false);
        ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
        const QStringList aufEinmal = ergebnisZeilen();
        var.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = true; };
        var.SetFiltered(true);
        ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
        var.SetFiltered(false);
        var.OnFilterRecord = nullptr;
        EXPECT_EQ(aufEinmal, ergebnisZeilen()) << "tours mode " << touren;
        ASSERT_EQ(aufEinmal.size(), 6);
        if (!touren) {
            ergebnis.First();
            // Rows come in vehicle order, so three moves from the first row reach the fourth row,
            // D-4.
            ergebnis.MoveBy(3);
            EXPECT_EQ(ergebnis.FieldByName("KfzNr")->AsString(), "D-4");
            EXPECT_EQ(ergebnis.FieldByName("GefKilometer")->AsFloat(), 600) << "900 - 300 of the blank date";
            ergebnis.Next();
            EXPECT_EQ(ergebnis.FieldByName("GefKilometer")->AsFloat(), 0) << "E-5: below the reading before";
        }
    }
    // Clears the shared flag, so later tests run outside tours mode.
    fleet::TourenModus = false;
}

// Two receipts on the first day of the month of a vehicle without a reading
// before it: the first one in the cost table's order gives the reading the
// month starts from. Their numbers differ in capitals or marks, where German
// order and the stored bytes disagree; the month read at once takes them in
// the order the walk over the vehicle's rows does.
TEST_F(MonatAlleTest, ReceiptsOfOneDayComeInTheOrderOfTheCostTable)
{
    struct Fall {
        QString kfzNr, erster, zweiter; // receipts in German order
    };
    const Fall faelle[] = {{"G-7", "a-7", "B-8"}, {"H-8", "Ä-1", "B-2"}, {"J-9", "ab", "AC"}};
    for (const Fall &f : faelle) {
        fahrzeug(f.kfzNr);
        // Each vehicle's second receipt is inserted first, so insertion order and German order
        // disagree.
        const std::pair<QString, double> belege[] = {{f.zweiter, 1200}, {f.erster, 1000}};
        for (const auto &[beleg, km] : belege)
            kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzVar.db",
                                    {"KfzNr", "BelegDatum", "BelegNummer", "Mwst", "ReparaturKosten"},
                                    {f.kfzNr, base::encodeDate(2024, 3, 4), beleg, km, 1.0});
        // A March 25 reading of 1500 ends the month, so the first receipt's 1000 gives 1500 − 1000
        // = 500. The 1200 receipt would give 300.
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzVar.db",
                                {"KfzNr", "BelegDatum", "BelegNummer", "Mwst", "ReparaturKosten"},
                                {f.kfzNr, base::encodeDate(2024, 3, 25), QString("Z"), 1500.0, 1.0});
    }
    u.dm().TTblMain.Refresh();
    u.dm().TTblVarKosten.Refresh();
    dbe::TTable &var = u.dm().TTblVarKosten;
    ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
    const QStringList aufEinmal = ergebnisZeilen();
    for (const Fall &f : faelle) {
        ASSERT_TRUE(ergebnis.Locate("KfzNr", f.kfzNr));
        // Every vehicle shows 500, so the first receipt in German order gave the start reading.
        EXPECT_EQ(ergebnis.FieldByName("GefKilometer")->AsFloat(), 500)
            << qPrintable(f.erster) << " before " << qPrintable(f.zweiter);
    }
    // The accept-all record filter forces the walk over each vehicle's receipts, and its result
    // must match the one read at once.
    var.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = true; };
    var.SetFiltered(true);
    ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
    var.SetFiltered(false);
    var.OnFilterRecord = nullptr;
    EXPECT_EQ(aufEinmal, ergebnisZeilen());
}

TEST_F(MonatAlleTest, WarningsByTheTotalsAsTheLabelsShowThem)
{
    // Both labels zero give the warning that names both km and variable costs.
    const QString beide = fleet::MonatsAlleWarnung("0", "0,00");
    EXPECT_TRUE(beide.contains("gefahrene Kilometer noch var. Kosten"));
    // A cost text of "0,004" gives the same warning as "0,00".
    EXPECT_EQ(fleet::MonatsAlleWarnung("0", "0,004"), beide);
    EXPECT_TRUE(fleet::MonatsAlleWarnung("1200", "0,00")
                    .startsWith("Für diesen Monat konnten bei keinem Fahrzeug var. Kosten ermittelt werden"));
    EXPECT_TRUE(
        fleet::MonatsAlleWarnung("0", "349,75")
            .startsWith("Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer ermittelt"));
    EXPECT_TRUE(fleet::MonatsAlleWarnung("1200", "349,75").isEmpty());
    // The cost jump filter uses the fields Jahr and Monat, both quoted.
    EXPECT_EQ(fleet::KostenSprungFilter("2005", "März"), "(Jahr = '2005') and (Monat = 'März')");
}

TEST_F(MonatAlleTest, SaveReplacesExactlyTheStoredRowsAllOrNone)
{
    // B-2's stored March row must be replaced by the new result, and its February row must
    // survive.
    monat("B-2", "2024", 3, 777, 1, 1); // stored before: replaced
    monat("B-2", "2024", 2, 555, 1, 1); // another month: kept
    ASSERT_TRUE(fleet::MonatsauswertungAlleBerechnen(u.dm(), ergebnis, 2024, 3, "März"));
    dbe::TTable &ziel = u.dm().TTblVar1;
    ziel.SetTableName("KfzMonat.db");
    ziel.Open();
    // One result row, B-2's March, is already stored.
    EXPECT_EQ(fleet::GespeicherteMonate(ziel, ergebnis), 1);

    // A failure after the stored row was deleted leaves the table as it was.
    const QStringList vorher = gespeichert();
    // A-1 is written before B-2's post fails, after the stored March row was deleted. The check
    // below shows none of it stays.
    ziel.BeforePost = [](dbe::TDataSet &t) {
        if (t.FieldByName("KfzNr")->AsString() == "B-2")
            throw dbe::EDatabaseError("Schreibfehler");
    };
    EXPECT_THROW(fleet::MonateSpeichern(ziel, ergebnis), dbe::EDatabaseError);
    // The failed post leaves an insert pending, which is cancelled before the table is closed.
    ziel.Cancel();
    ziel.BeforePost = nullptr;
    ziel.Close();
    EXPECT_EQ(gespeichert(), vorher);

    ziel.Open();
    fleet::MonateSpeichern(ziel, ergebnis);
    ziel.Close();
    // B-2's old March 777 km becomes 0, February's 555 stays, and A-1 and C-3 are added.
    EXPECT_EQ(gespeichert(), QStringList({"A-1:März:1200", "B-2:Februar:555", "B-2:März:0", "C-3:März:0"}));
}

} // namespace
