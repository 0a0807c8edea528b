// Which vehicles are free in the dispatch page's visible period, and the
// order of the free-vehicles list.
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "dbe/Field.h"
#include "dbe/Session.h"
#include "dbe/Table.h"
#include "kern_umgebung.h"
#include "logik/DispoFFDaten.h"
#include "regeln/DispoSicht.h"
#include "termin_umgebung.h"

using namespace fleet::dispo;
using base::encodeDate;

namespace {

// Appends one master row; the info text is built from the number, and cost centre, maker code and
// make are the same for all, so rows differ only in number, info and group.
void fahrzeug(termintest::TerminUmgebung &u, const QString &kfz, const QString &gruppe)
{
    kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                            {"KfzNr", "Info", "Gruppe", "Kostenstelle", "KfzHerstellerKz", "KfzMarke"},
                            {kfz, "Info " + kfz, gruppe, "Köln-Süd", "MB", "Sprinter"});
}

// Appends a booking whose date-time columns lie a quarter day after the start date and three
// quarters of a day after the end date.
void buchung(termintest::TerminUmgebung &u, const QString &kfz, base::TDateTime von, base::TDateTime bis)
{
    kerntest::zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzDispo.DB",
                            {"Kfznr", "DatumVon", "DatumBis", "DatumUhrzeitVon", "DatumUhrzeitBis"},
                            {kfz, von, bis, von + 0.25, bis + 0.75});
}

// Keeps only the first column, the vehicle number, of each row.
QStringList kennzeichen(const QList<QStringList> &zeilen)
{
    QStringList k;
    for (const QStringList &z : zeilen)
        k << z.first();
    return k;
}

class FreieFahrzeuge : public ::testing::Test {
protected:
    termintest::TerminUmgebung u;

    void SetUp() override
    {
        // Eight vehicles, two of which differ only in case; the numbers ending in 1 go to one
        // group, which the vehicle-filter test uses. B-FR 5 gets no booking and is free in every
        // view.
        for (const char *kfz : {"B-FR 1", "B-FR 2", "B-FR 3", "B-FR 4", "B-FR 5", "B-FR 6", "AB-1", "ab-1"})
            fahrzeug(u, kfz, QString::fromLatin1(kfz).endsWith('1') ? "Kühlung" : "Stückgut");
        buchung(u, "B-FR 1", encodeDate(2024, 2, 1), encodeDate(2024, 2, 29));  // ends the day before March
        buchung(u, "B-FR 2", encodeDate(2024, 3, 31), encodeDate(2024, 4, 2));  // starts on its last day
        buchung(u, "B-FR 3", encodeDate(2024, 2, 28), encodeDate(2024, 3, 1));  // ends on its first day
        buchung(u, "B-FR 4", encodeDate(2024, 2, 15), encodeDate(2024, 4, 15)); // spans it
        buchung(u, "B-FR 6", encodeDate(2024, 1, 10), encodeDate(2024, 1, 12)); // two, both outside
        buchung(u, "B-FR 6", encodeDate(2024, 4, 5), encodeDate(2024, 4, 6));
        buchung(u, "ab-1", encodeDate(2024, 3, 10), encodeDate(2024, 3, 11)); // not "AB-1"
        // Both tables are refreshed so they show the rows appended directly through the session.
        u.dm().TTblMain.Refresh();
        u.dm().TTblDispo.Refresh();
    }

    // The dispatch table as the page's view leaves it; its master link to the
    // current vehicle stays, the scan must not take it over.
    void sicht(int modus, base::TDateTime von, base::TDateTime bis)
    {
        // Only modus, von and bis vary; year and month are fixed for the month view. Mode 0 leaves
        // the filter off, and any other mode switches the built filter text on.
        fleet::DispoSichtDaten s;
        s.modus = modus;
        s.von = von;
        s.bis = bis;
        s.jahr = "2024";
        s.monat = "März";
        dbe::TTable &dispo = u.dm().TTblDispo;
        dispo.SetFilter(fleet::DispoFilterText(s));
        dispo.SetFiltered(modus != 0);
    }
};

// Modes 1, 2 and 3 are period, month and day, as the case names say, and 0 takes all bookings. In
// the month, a booking touching its first or last day or spanning it counts. In the period only
// ab-1 and the spanning booking fall inside. With all bookings only the two vehicles without any
// booking stay free. A booking for "ab-1" never makes "AB-1" busy.
TEST_F(FreieFahrzeuge, ABookingInTheVisiblePeriodMakesItsVehicleBusy)
{
    struct Fall {
        const char *name;
        int modus;
        base::TDateTime von, bis;
        QStringList frei;
    };
    const Fall faelle[] = {
        {"month: edges and spanning count", 2, 0, 0, {"AB-1", "B-FR 1", "B-FR 5", "B-FR 6"}},
        {"period",
         1,
         encodeDate(2024, 3, 10),
         encodeDate(2024, 3, 20),
         {"AB-1", "B-FR 1", "B-FR 2", "B-FR 3", "B-FR 5", "B-FR 6"}},
        {"day", 3, encodeDate(2024, 3, 1), 0, {"AB-1", "ab-1", "B-FR 1", "B-FR 2", "B-FR 5", "B-FR 6"}},
        {"all bookings", 0, 0, 0, {"AB-1", "B-FR 5"}},
    };
    dbe::TTable &main = u.dm().TTblMain;
    // The current vehicle is moved off the first row, so the last check can see that the scan puts
    // the cursor back.
    main.Locate("KfzNr", QString("B-FR 4"));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        sicht(f.modus, f.von, f.bis);
        int anfang = -1, schritte = 0;
        // The first callback gets the number of vehicles before the scan, and the second fires
        // once per vehicle; both come to 8 here.
        const FFErmittlung e = FahrzeugeErmitteln(main, u.dm().TTblDispo, u.dm().TTblVar1, kFFFreie,
                                                  {[&](int n) { anfang = n; }, [&] { ++schritte; }});
        EXPECT_EQ(e.stand, FFStand::Fertig);
        EXPECT_EQ(kennzeichen(e.zeilen), f.frei);
        EXPECT_EQ(anfang, 8);
        EXPECT_EQ(schritte, 8);
        // Afterwards the scratch table is closed and unfiltered again.
        EXPECT_FALSE(u.dm().TTblVar1.Active());
        EXPECT_FALSE(u.dm().TTblVar1.Filtered());
        EXPECT_EQ(main.FieldByName("KfzNr")->AsString(), "B-FR 4");
    }
}

// Bookings that name as many numbers as there are vehicles (some of them no vehicle of the table):
// the free ones are still listed whole, each vehicle stepped once; with every vehicle booked the list
// is empty.
TEST_F(FreieFahrzeuge, BookingsNamingAsManyNumbersAsVehiclesLeaveTheOthersFree)
{
    struct Fall {
        const char *name;
        QStringList mehrGebucht;
        QList<QStringList> frei;
    };
    const Fall faelle[] = {
        {"numbers of no vehicle among them",
         {"X-1", "X-2", "X-3"},
         {{"AB-1", "Info AB-1", "Kühlung", "Köln-Süd", "MB", "Sprinter"},
          {"B-FR 5", "Info B-FR 5", "Stückgut", "Köln-Süd", "MB", "Sprinter"}}},
        {"every vehicle booked", {"AB-1", "B-FR 5"}, {}},
    };
    sicht(0, 0, 0);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases share one fixture, so the second case's bookings come on top of the first's;
        // with those, all eight vehicles are booked.
        for (const QString &kfz : f.mehrGebucht)
            buchung(u, kfz, encodeDate(2024, 5, 1), encodeDate(2024, 5, 2));
        u.dm().TTblDispo.Refresh();
        int schritte = 0;
        const FFErmittlung e = FahrzeugeErmitteln(u.dm().TTblMain, u.dm().TTblDispo, u.dm().TTblVar1,
                                                  kFFFreie, {nullptr, [&] { ++schritte; }});
        EXPECT_EQ(e.stand, FFStand::Fertig);
        // Free rows carry all six master columns in the order fahrzeug appends them.
        EXPECT_EQ(e.zeilen, f.frei);
        // Each vehicle is stepped once, however many bookings name it, and bookings naming no
        // vehicle add no steps.
        EXPECT_EQ(schritte, 8);
    }
}

TEST_F(FreieFahrzeuge, AllVehiclesModeMarksTheFreeOnesAndTheVehicleFilterLimitsTheList)
{
    sicht(2, 0, 0);
    dbe::TTable &main = u.dm().TTblMain;
    // kFFAlle lists every vehicle with a seventh column, "X" for free and a blank for busy.
    FFErmittlung e = FahrzeugeErmitteln(main, u.dm().TTblDispo, u.dm().TTblVar1, kFFAlle);
    ASSERT_EQ(e.zeilen.size(), 8);
    EXPECT_EQ(e.zeilen[0], QStringList({"AB-1", "Info AB-1", "Kühlung", "Köln-Süd", "MB", "Sprinter", "X"}));
    QStringList frei;
    for (const QStringList &z : e.zeilen)
        frei << z.first() + "=" + z[6];
    EXPECT_EQ(frei, QStringList({"AB-1=X", "ab-1= ", "B-FR 1=X",
                                 "B-FR 2= ", "B-FR 3= ", "B-FR 4= ", "B-FR 5=X", "B-FR 6=X"}));

    // The vehicle filter: only the vehicles that pass it are listed.
    main.SetFilter("Gruppe = 'Kühlung'");
    main.SetFiltered(true);
    // With the vehicle filter on, only its vehicles are scanned: the free ones are AB-1 and B-FR
    // 1, and kFFAlle lists all three of the group.
    e = FahrzeugeErmitteln(main, u.dm().TTblDispo, u.dm().TTblVar1, kFFFreie);
    EXPECT_EQ(kennzeichen(e.zeilen), QStringList({"AB-1", "B-FR 1"}));
    e = FahrzeugeErmitteln(main, u.dm().TTblDispo, u.dm().TTblVar1, kFFAlle);
    EXPECT_EQ(kennzeichen(e.zeilen), QStringList({"AB-1", "ab-1", "B-FR 1"}));
}

TEST_F(FreieFahrzeuge, TheCopyTakesNeitherTheRecordFilterNorTheMasterLink)
{
    sicht(2, 0, 0);
    dbe::TTable &dispo = u.dm().TTblDispo;
    // The bookings table is linked to the vehicle table, which the checks below rely on.
    ASSERT_NE(dispo.MasterSource(), nullptr);
    // A record filter rejecting every row would hide all bookings; the result below equals the
    // unfiltered month, so the scan read the bookings without this filter and without the master
    // link.
    dispo.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = false; };
    dispo.Refresh();
    const FFErmittlung e = FahrzeugeErmitteln(u.dm().TTblMain, dispo, u.dm().TTblVar1, kFFFreie);
    EXPECT_EQ(kennzeichen(e.zeilen), QStringList({"AB-1", "B-FR 1", "B-FR 5", "B-FR 6"}));
    // The scratch table does not inherit the record filter callback either.
    EXPECT_FALSE(u.dm().TTblVar1.OnFilterRecord);
}

TEST_F(FreieFahrzeuge, ABusyScratchTableIsLeftAloneAndAFailedOpenGivesNoRows)
{
    dbe::TTable &kopie = u.dm().TTblVar1;
    kopie.SetTableName("KfzStamm.db");
    kopie.Open();
    // An already open scratch table counts as in use: the scan stops with Belegt, gives no rows
    // and leaves it open.
    FFErmittlung e = FahrzeugeErmitteln(u.dm().TTblMain, u.dm().TTblDispo, kopie, kFFFreie);
    EXPECT_EQ(e.stand, FFStand::Belegt);
    EXPECT_TRUE(e.zeilen.isEmpty());
    EXPECT_TRUE(kopie.Active());
    // Closed here so the second half starts with an inactive scratch table.
    kopie.Close();

    // Bookings the copy cannot open.
    dbe::TTable fehlt(&u.session());
    fehlt.SetDatabaseName(fleet::kAliasFuhrpark);
    fehlt.SetTableName("KfzDispoFehlt.DB");
    // A bookings table whose file cannot be opened gives NichtGeoeffnet with an error text, and
    // the scratch table ends closed and unfiltered.
    e = FahrzeugeErmitteln(u.dm().TTblMain, fehlt, kopie, kFFAlle);
    EXPECT_EQ(e.stand, FFStand::NichtGeoeffnet);
    EXPECT_FALSE(e.fehler.isEmpty());
    EXPECT_TRUE(e.zeilen.isEmpty());
    EXPECT_FALSE(kopie.Active());
    EXPECT_FALSE(kopie.Filtered());
}

// FFSortieren orders rows by the given column, comparing without case and with umlauts beside
// their base letters, so "Ölwechsel" comes before "Zentrale"; rows equal in that column fall back
// on the whole row.
TEST(FreieFahrzeugeListe, SortsCaseInsensitivelyUnderGermanRulesWithTiesByTheWholeRow)
{
    const QList<QStringList> zeilen{
        {"M-3", "", "kühlung"}, {"M-1", "", "Kühlung"},  {"M-2", "", "Ausflug"},
        {"m-0", "", "KÜHLUNG"}, {"Ä-9", "", "Zentrale"}, {"A-8", "", "Ölwechsel"},
    };
    struct Fall {
        int spalte;
        QStringList reihenfolge;
    };
    const Fall faelle[] = {
        {2, {"M-2", "m-0", "M-1", "M-3", "A-8", "Ä-9"}},
        {0, {"A-8", "Ä-9", "m-0", "M-1", "M-2", "M-3"}},
        {1, {"A-8", "Ä-9", "m-0", "M-1", "M-2", "M-3"}}, // all equal: by the whole row
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.spalte);
        QList<QStringList> z = zeilen;
        // For column 2 the three spellings of one group tie and are ordered by their numbers: m-0,
        // M-1, M-3.
        FFSortieren(z, f.spalte);
        EXPECT_EQ(kennzeichen(z), f.reihenfolge);
    }
    // Rows a reader sees as equal throughout stand as the data layer's tables put them: capitals first.
    QList<QStringList> gleich{{"ab-1", "Nord"}, {"AB-1", "Nord"}, {"Ab-1", "nord"}};
    // Column 1 ties too, since "Nord" and "nord" match without case, and the whole rows also match
    // without case.
    FFSortieren(gleich, 1);
    EXPECT_EQ(kennzeichen(gleich), QStringList({"AB-1", "Ab-1", "ab-1"}));
}

} // namespace
