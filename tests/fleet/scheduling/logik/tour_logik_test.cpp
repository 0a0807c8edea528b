// The tour dialog's texts and the tour sums, without windows.
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "dbe/Field.h"
#include "dbe/Session.h"
#include "kern_umgebung.h"
#include "logik/TourDialogDaten.h"
#include "logik/TourSummen.h"
#include "termin_umgebung.h"

using base::encodeDate;
using fleet::TourDialogTexte;
using fleet::TTourZwischenablage;

namespace {

TTourZwischenablage kopierteTour()
{
    TTourZwischenablage a;
    a.Kfznr = "M-KV 100";
    a.Datum = encodeDate(2024, 3, 5);
    a.Tour = "Nord";
    a.FahrerName = "meier";
    a.Kostenstelle = "Vertrieb Süd";
    a.AbfahrtKm = 1000;
    a.AnkunftKm = 1250;
    a.GefahrenKm = 250;
    a.PalettenPlus = 4;
    a.PalettenMinus = 2;
    a.Ertrag = "1234,5";
    a.Bemerkungen = "Kühlware";
    return a;
}

// Loading turns the clipboard's numbers into German edit texts: driven km show no decimals when
// whole ("250") and a comma otherwise ("12,5"), and the revenue text "1234,5" comes back with two
// decimals as "1234,50".
TEST(TourDialog, LoadShowsTheClipboardAsTheDialogWantsIt)
{
    TTourZwischenablage a = kopierteTour();
    TourDialogTexte t = fleet::TourZwischenspeicherLaden(a);
    EXPECT_EQ(t.DatumVon, a.Datum);
    EXPECT_EQ(t.DatumBis, a.Datum) << "no end date: the picker shows the date";
    EXPECT_EQ(t.GefahrenKm, "250");
    EXPECT_EQ(t.Ertrag, "1234,50");
    // The copied readings and pallet counts are held in the clipboard but shown as empty edits;
    // the store test shows that empty edits leave those copied values in place.
    EXPECT_TRUE(t.AbfahrtKm.isEmpty() && t.AnkunftKm.isEmpty() && t.PalettenPlus.isEmpty() &&
                t.PalettenMinus.isEmpty());
    EXPECT_EQ(t.FahrerName, "meier");
    EXPECT_EQ(t.Bemerkungen, "Kühlware");

    a.DatumBis = encodeDate(2024, 3, 7);
    a.GefahrenKm = 12.5;
    // A revenue text that is no number loads as an empty edit rather than failing.
    a.Ertrag = "kein Betrag";
    t = fleet::TourZwischenspeicherLaden(a);
    EXPECT_EQ(t.DatumBis, a.DatumBis);
    EXPECT_EQ(t.GefahrenKm, "12,5");
    EXPECT_TRUE(t.Ertrag.isEmpty());
}

// Storing writes an edit's number only when it parses as the field needs: "1,5" is no whole pallet
// count, so PalettenMinus keeps the clipboard's 2. Empty number edits also keep the copied value,
// while the text fields Tour and FahrerName are taken even when cleared.
TEST(TourDialog, StoreTakesOnlyWhatTheEditsHold)
{
    struct Fall {
        const char *name;
        std::function<void(TourDialogTexte &)> eingabe;
        std::function<void(const TTourZwischenablage &)> pruefen;
    };
    const std::vector<Fall> faelle{
        {"pallets 12 stored", [](TourDialogTexte &t) { t.PalettenPlus = "12"; },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.PalettenPlus, 12); }},
        {"pallets 1,5 keep the clipboard's", [](TourDialogTexte &t) { t.PalettenMinus = "1,5"; },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.PalettenMinus, 2); }},
        {"empty driven km keep the copied", [](TourDialogTexte &t) { t.GefahrenKm.clear(); },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.GefahrenKm, 250); }},
        {"typed readings go in",
         [](TourDialogTexte &t) {
             t.AbfahrtKm = "2000";
             t.AnkunftKm = "2100,5";
         },
         [](const TTourZwischenablage &a) {
             EXPECT_EQ(a.AbfahrtKm, 2000);
             EXPECT_EQ(a.AnkunftKm, 2100.5);
         }},
        {"empty readings keep the copied", [](TourDialogTexte &) {},
         [](const TTourZwischenablage &a) {
             EXPECT_EQ(a.AbfahrtKm, 1000);
             EXPECT_EQ(a.AnkunftKm, 1250);
         }},
        {"empty revenue keeps the copied", [](TourDialogTexte &t) { t.Ertrag.clear(); },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.Ertrag, "1234,5"); }},
        {"texts go in also when empty",
         [](TourDialogTexte &t) {
             t.Tour.clear();
             t.FahrerName.clear();
         },
         [](const TTourZwischenablage &a) {
             EXPECT_TRUE(a.Tour.isEmpty());
             EXPECT_TRUE(a.FahrerName.isEmpty());
         }},
        {"the 'bis' date goes in when set", [](TourDialogTexte &t) { t.DatumBis = encodeDate(2024, 3, 9); },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.DatumBis, encodeDate(2024, 3, 9)); }},
        {"no 'bis' date leaves the clipboard's", [](TourDialogTexte &t) { t.DatumBis = 0; },
         [](const TTourZwischenablage &a) { EXPECT_EQ(a.DatumBis, 0); }},
    };
    // Each case starts from a fresh copied tour, so what one case stores cannot change what the
    // next one finds.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        TTourZwischenablage a = kopierteTour();
        TourDialogTexte t = fleet::TourZwischenspeicherLaden(a);
        f.eingabe(t);
        // The store writes back into the same record it loaded from, which is why "keep" means the
        // values set in kopierteTour.
        fleet::TourZwischenspeicherSchreiben(t, a);
        f.pruefen(a);
    }
}

// Per the case table: 0 is a valid clipboard, 1 a missing date, 2 zero driven km, and 3 both at
// once; the check returns true only where the code is 0.
TEST(TourDialog, ClipboardCheckCodes)
{
    // The clipboard is a shared global, so it is saved here and restored after the loop for the
    // other tests.
    const TTourZwischenablage vorher = fleet::TourZwischenablage;
    struct Fall {
        base::TDateTime datum;
        double km;
        int code;
    } faelle[] = {{encodeDate(2024, 1, 2), 10, 0}, {0, 10, 1}, {encodeDate(2024, 1, 2), 0, 2}, {0, 0, 3}};
    for (const Fall &f : faelle) {
        fleet::TourZwischenablage.Datum = f.datum;
        fleet::TourZwischenablage.GefahrenKm = f.km;
        // The code starts at -1 so that a call which does not set it fails the comparison.
        int code = -1;
        EXPECT_EQ(fleet::TourZwischenablagePruefen(code), f.code == 0);
        EXPECT_EQ(code, f.code);
    }
    fleet::TourZwischenablage = vorher;
}

// The list begins with an empty entry and sorts the names, with "Özdemir" before "Schulz", which
// is not the order of their UTF-8 bytes.
TEST(TourDialog, DriverListFromTheDriverTable)
{
    termintest::TerminUmgebung u;
    for (const char *name : {"Schulz", "Meier", "Özdemir"})
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzFahrer.DB", {"Name"},
                                {QString::fromUtf8(name)});
    const QStringList liste = fleet::TourFahrerListe(&u.session());
    EXPECT_EQ(liste, QStringList({"", "Meier", "Özdemir", "Schulz"}));
    // The index lookup matches "meier" to "Meier" regardless of case and gives -1 for a name not
    // in the list.
    EXPECT_EQ(fleet::TourFahrerIndex(liste, "meier"), 1);
    EXPECT_EQ(fleet::TourFahrerIndex(liste, "Weber"), -1);
    // Building the list leaves the TTblVar table closed.
    EXPECT_FALSE(u.dm().TTblVar.Active());
}

// Tours and vehicles in a fresh home; the tour table detached from the
// current vehicle as the evaluation sees it.
class TourSummenTest : public ::testing::Test {
protected:
    termintest::TerminUmgebung u;

    // Clearing both the master source and the master fields lets each Refresh in alle read the
    // tours of every vehicle.
    void SetUp() override
    {
        u.dm().TTblTouren.SetMasterSource(nullptr);
        u.dm().TTblTouren.SetMasterFields({});
    }
    // The vehicle's km rate is stored in FreifeldWae1.
    void fahrzeug(const QString &nr, double satz)
    {
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "FreifeldWae1"},
                                {nr, satz});
    }
    // Each tour is named "T" plus its day of March 2024, which the Locate calls below depend on; a
    // tour given no revenue stores a null Ertrag.
    void tour(const QString &nr, int tag, double km, const QVariant &ertrag = QVariant())
    {
        kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzTour.db",
                                {"KfzNr", "Datum", "Tour", "GefahrenKm", "Ertrag"},
                                {nr, encodeDate(2024, 3, tag), QStringLiteral("T%1").arg(tag), km, ertrag});
    }
    // The refresh makes rows appended through the session visible to the table before summing; no
    // step callback is passed.
    fleet::TourSummen alle(fleet::KmSatzQuelle *saetze)
    {
        dbe::TTable &t = u.dm().TTblTouren;
        t.Refresh();
        fleet::TourSummierer s(saetze);
        fleet::TourSummenAlle(t, s, {});
        return s.Summen();
    }
};

// Counts the rate look-ups and fails for one vehicle.
class ZaehlendeSaetze : public fleet::KmSatzQuelle {
public:
    // Wraps a real rate source: gelesen records every look-up in order, and a look-up for the
    // number in fehlerBei throws instead of answering.
    explicit ZaehlendeSaetze(fleet::KmSatzQuelle &echt) : echt_(echt) {}
    QStringList gelesen;
    QString fehlerBei;
    std::optional<double> KmSatz(const QString &kfz) override
    {
        gelesen << kfz;
        if (kfz == fehlerBei)
            throw std::runtime_error("Lesefehler");
        return echt_.KmSatz(kfz);
    }

private:
    fleet::KmSatzQuelle &echt_;
};

// Costs are km times rate per vehicle: A-1 drives 100+200 km at 0.35, which is 105, and B-2 drives
// 10 km at 1.5, which is 15. B-2's null revenue adds nothing to 1000.5+250. A-1 is read once
// although its tours come before and after B-2's.
TEST_F(TourSummenTest, SumsAllToursWithOneRateLookUpPerVehicle)
{
    fahrzeug("A-1", 0.35);
    fahrzeug("B-2", 1.5);
    // Stored as entered, the vehicles' tours interleave.
    tour("A-1", 1, 100, 1000.5);
    tour("B-2", 3, 10);
    tour("A-1", 2, 200, 250);
    fleet::KfzStammKmSaetze stamm(&u.session());
    ZaehlendeSaetze saetze(stamm);
    const fleet::TourSummen s = alle(&saetze);
    EXPECT_EQ(s.Anzahl, 3);
    EXPECT_DOUBLE_EQ(s.Km, 310);
    EXPECT_DOUBLE_EQ(s.Ertrag, 1250.5);
    EXPECT_NEAR(s.Kosten, 105 + 15, 1e-9);
    EXPECT_FALSE(s.KostenNichtVerfuegbar);
    EXPECT_EQ(saetze.gelesen, QStringList({"A-1", "B-2"}));
}

// The first vehicles are searched by key, the later ones come from one read of every rate: both
// give each stored number its own rate ("ab-1" is not "AB-1"), a blank rate as 0 and none for a
// vehicle not in the master.
TEST_F(TourSummenTest, RatesAreTheSameSearchedByKeyAndReadAllAtOnce)
{
    std::vector<std::pair<QString, std::optional<double>>> faelle{{"ab-1", 1.5}};
    // Making kEinzelSuchen+8 vehicles carries the look-ups past the key searches into the read-all
    // path. For i%5: 3 leaves the vehicle out, 4 stores a null rate, and the rest store 0.25*i, so
    // for example K-2 gets 0.5.
    for (int i = 0; i < fleet::KfzStammKmSaetze::kEinzelSuchen + 8; ++i) {
        const QString nr = QStringLiteral("K-%1").arg(i);
        if (i % 5 == 3) {
            faelle.emplace_back(nr, std::nullopt); // not in the master
        } else if (i % 5 == 4) {
            kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                    {"KfzNr", "FreifeldWae1"}, {nr, QVariant()});
            faelle.emplace_back(nr, 0.0);
        } else {
            fahrzeug(nr, 0.25 * i);
            faelle.emplace_back(nr, 0.25 * i);
        }
    }
    // AB-1 is asked last, past the key searches, while ab-1 is asked first by key; each must still
    // get its own rate.
    faelle.emplace_back("AB-1", 2.5);
    fahrzeug("ab-1", 1.5);
    fahrzeug("AB-1", 2.5);
    fleet::KfzStammKmSaetze stamm(&u.session());
    // The second round asks every number again, so answers given after the first round must match
    // as well.
    for (int runde = 0; runde < 2; ++runde)
        for (const auto &[nr, satz] : faelle) {
            SCOPED_TRACE(nr.toStdString() + " round " + std::to_string(runde));
            EXPECT_EQ(stamm.KmSatz(nr), satz);
        }
}

// B-2's 1000 km are counted in Km (100+500+500+10=1110) but cost nothing, so Kosten is only
// 100*0.35 + 10*2.
TEST_F(TourSummenTest, ATourOfADeletedVehicleCostsNothingAndKeepsTheOthers)
{
    fahrzeug("A-1", 0.35);
    fahrzeug("C-3", 2);
    tour("A-1", 1, 100);
    tour("B-2", 2, 500); // vehicle gone from the master
    tour("B-2", 3, 500);
    tour("C-3", 4, 10);
    fleet::KfzStammKmSaetze stamm(&u.session());
    const fleet::TourSummen s = alle(&stamm);
    EXPECT_EQ(s.Anzahl, 4);
    EXPECT_DOUBLE_EQ(s.Km, 1110);
    EXPECT_NEAR(s.Kosten, 35 + 20, 1e-9);
}

// A look-up that throws for one vehicle sets KostenNichtVerfuegbar while the count, km and revenue
// still sum over both tours.
TEST_F(TourSummenTest, UnreadableRatesGiveNotAvailableAndTheOtherSums)
{
    fahrzeug("A-1", 0.35);
    fahrzeug("B-2", 1);
    tour("A-1", 1, 100, 10);
    tour("B-2", 2, 200, 20);
    fleet::KfzStammKmSaetze stamm(&u.session());
    ZaehlendeSaetze saetze(stamm);
    saetze.fehlerBei = "B-2";
    fleet::TourSummen s = alle(&saetze);
    EXPECT_TRUE(s.KostenNichtVerfuegbar);
    EXPECT_EQ(s.Anzahl, 2);
    EXPECT_DOUBLE_EQ(s.Km, 300);
    EXPECT_DOUBLE_EQ(s.Ertrag, 30);

    s = alle(nullptr); // the master could not be opened
    EXPECT_TRUE(s.KostenNichtVerfuegbar);
    EXPECT_DOUBLE_EQ(s.Km, 300);
}

TEST_F(TourSummenTest, AVehicleMasterHeldExclusivelyElsewhereCannotGiveRates)
{
    u.dm().TTblMain.Close();
    // The second workstation must be ready before the rate source is built, which is why this is
    // an ASSERT.
    kerntest::ZweiterArbeitsplatz anderer("exklusiv", fleet::kAliasFuhrpark, "KfzStamm.db");
    ASSERT_TRUE(anderer.bereit());
    EXPECT_ANY_THROW(fleet::KfzStammKmSaetze{&u.session()});
}

// The sums read the tours the table shows (its filter) without moving it:
// neither its scroll events nor its lookup fields run for each tour.
TEST_F(TourSummenTest, AllToursAreTheFilteredOnesAndTheTableStaysWhereItIs)
{
    fahrzeug("A-1", 0.35);
    fahrzeug("B-2", 2);
    tour("A-1", 1, 100, 10);
    tour("A-1", 2, 200, 20);
    tour("B-2", 3, 50, 5);
    dbe::TTable &t = u.dm().TTblTouren;
    // With the filter only A-1's two tours count: 300 km, revenue 30 and cost 300*0.35=105.
    t.SetFilter(QStringLiteral("KfzNr = 'A-1'"));
    t.SetFiltered(true);
    t.Refresh();
    // The current row is moved to the last tour so that any move made by the walk would show in
    // the Tour field.
    t.Last();
    const QString vorher = t.FieldByName("Tour")->AsString();
    int bewegt = 0;
    t.AfterScroll = [&bewegt](dbe::TDataSet &) { ++bewegt; };
    fleet::KfzStammKmSaetze stamm(&u.session());
    fleet::TourSummierer s(&stamm);
    int schritte = 0;
    fleet::TourSummenAlle(t, s, [&schritte] { ++schritte; });
    // The handler is cleared before the checks because it captures the local counter.
    t.AfterScroll = nullptr;
    EXPECT_EQ(s.Summen().Anzahl, 2);
    EXPECT_EQ(schritte, 2);
    EXPECT_DOUBLE_EQ(s.Summen().Km, 300);
    EXPECT_DOUBLE_EQ(s.Summen().Ertrag, 30);
    EXPECT_NEAR(s.Summen().Kosten, 105, 1e-9);
    EXPECT_EQ(bewegt, 0);
    EXPECT_EQ(t.FieldByName("Tour")->AsString(), vorher);
}

// With a rate of 1, T2 and T4 cost 20+40=60. The whole walk puts the table back on T3; the marked
// walk counts the two marks it reaches, calls the step callback for all three, and leaves the
// table on T4.
TEST_F(TourSummenTest, TheWalkReturnsToTheCurrentTourAndTheMarkedWalkStopsAtAGoneMark)
{
    fahrzeug("A-1", 1);
    for (int tag = 1; tag <= 4; ++tag)
        tour("A-1", tag, tag * 10);
    dbe::TTable &t = u.dm().TTblTouren;
    t.Refresh();
    t.Locate("Tour", "T3");
    fleet::KfzStammKmSaetze stamm(&u.session());
    fleet::TourSummierer alle(&stamm);
    fleet::TourSummenAlle(t, alle, {});
    EXPECT_EQ(t.FieldByName("Tour")->AsString(), "T3");

    // Marks on T2 and T4, then a third that is gone.
    fleet::TourSummierer markiert(&stamm);
    int schritte = 0;
    fleet::TourSummenMarkiert(
        t, 3,
        [&t](int i) {
            if (i == 2)
                throw std::runtime_error("Datensatz nicht gefunden");
            t.Locate("Tour", i == 0 ? "T2" : "T4");
        },
        markiert, [&schritte] { ++schritte; });
    EXPECT_EQ(markiert.Summen().Anzahl, 2);
    EXPECT_DOUBLE_EQ(markiert.Summen().Kosten, 60);
    EXPECT_EQ(schritte, 3);
    EXPECT_EQ(t.FieldByName("Tour")->AsString(), "T4");
}

} // namespace
