/*
 * Tests the fleet table routines in a scratch environment: emptying and write-locking a table
 * while a second workstation (ZweiterArbeitsplatz) holds it, resetting the borrowed scratch tables
 * TTblVar and TTblVar1, deleting one appointment note, filtering bookings by the vehicle table's
 * filter, and checking numeric input. Each test builds its own Umgebung, and the reset and note
 * tests point the global fleet::DataModule1 at a local TDataModule1 and clear it at the end. While
 * it lives, FleetSpur collects karvenfp.fleet warnings through a swapped Qt message handler.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Table.h"
#include "kern_umgebung.h"
#include "regeln/FahrzeugFilter.h"
#include "regeln/NumerischePruefung.h"
#include "regeln/TerminNotizen.h"

namespace {

using fleet::TDataModule1;
using kerntest::Umgebung;
using kerntest::zeileAnfuegen;
using kerntest::ZweiterArbeitsplatz;

// Adds one row to TImport.db under kAliasFuhrparkPriv, filling only Kennzeichen.
void importZeile(Umgebung &u, const QString &kennzeichen)
{
    zeileAnfuegen(u.session(), fleet::kAliasFuhrparkPriv, "TImport.db", {"Kennzeichen"}, {kennzeichen});
}

TEST(TabelleLeeren, EmptiesTheTableAndLeavesItOpenForUse)
{
    Umgebung u;
    importZeile(u, "A");
    importZeile(u, "B");
    dbe::TTable t(&u.session());
    t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
    t.SetTableName("TImport.db");
    t.Open();
    // ASSERT stops the test unless both rows are there, so the emptying below starts from a known
    // count.
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_TRUE(fleet::TabelleLeeren(t));
    // After emptying, the table is open again and shared, not left closed or held exclusively.
    EXPECT_TRUE(t.Active());
    EXPECT_FALSE(t.Exclusive());
    EXPECT_EQ(t.RecordCount(), 0);
    // The count read through the second workstation must be "0" as well, not only the count on
    // this handle.
    EXPECT_EQ(ZweiterArbeitsplatz::einmal("zaehlen", fleet::kAliasFuhrparkPriv, "TImport.db"), "0");
}

TEST(TabelleLeeren, RefusedWhileAnotherWorkstationHasTheTableOpen)
{
    Umgebung u;
    importZeile(u, "A");
    dbe::TTable t(&u.session());
    t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
    t.SetTableName("TImport.db");
    t.Open();
    {
        // While this scope lives, the other workstation holds the table open, and that must make
        // the emptying fail.
        ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "TImport.db");
        // Unless the other workstation is ready, the refusal below would prove nothing, so the
        // test stops.
        ASSERT_TRUE(anderer.bereit());
        EXPECT_FALSE(fleet::TabelleLeeren(t));
        // Reopened for the caller, not exclusively, with its rows.
        EXPECT_TRUE(t.Active());
        EXPECT_FALSE(t.Exclusive());
        EXPECT_EQ(t.RecordCount(), 1);
    }
    // Once the other workstation's scope has ended, the same call succeeds on the same handle.
    EXPECT_TRUE(fleet::TabelleLeeren(t));
    EXPECT_EQ(t.RecordCount(), 0);
}

// What the fleet trace logs while it lives.
class FleetSpur {
public:
    // The handler is a capture-free lambda, since qInstallMessageHandler takes a plain function
    // pointer. It reaches this instance's list only through the static zeilen_.
    FleetSpur()
    {
        zeilen_ = &zeilen;
        vorher_ =
            qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext &ort, const QString &text) {
                // Only warnings in the karvenfp.fleet category are collected; other messages are
                // dropped, not passed to the previous handler.
                if (typ == QtWarningMsg && qstrcmp(ort.category, "karvenfp.fleet") == 0)
                    *zeilen_ << text;
            });
    }
    ~FleetSpur()
    {
        // Puts back the handler that was installed before this one and detaches the shared list
        // pointer.
        qInstallMessageHandler(vorher_);
        zeilen_ = nullptr;
    }
    QStringList zeilen;

private:
    static inline QStringList *zeilen_ = nullptr;
    QtMessageHandler vorher_;
};

TEST(TabelleSperren, WriteLockIsSharedBetweenWorkstations)
{
    Umgebung u;
    dbe::TTable t(&u.session());
    t.SetDatabaseName(fleet::kAliasFuhrpark);
    t.SetTableName("KfzVar.db");
    t.Open();
    {
        ZweiterArbeitsplatz anderer("sperren", fleet::kAliasFuhrpark, "KfzVar.db");
        ASSERT_TRUE(anderer.bereit());
        FleetSpur spur;
        // While the other workstation holds the write lock, locking here must fail and log exactly
        // one warning.
        EXPECT_FALSE(fleet::TabelleSperren(t));
        // The refusal is the answer, and it leaves a trace naming the routine.
        ASSERT_EQ(spur.zeilen.size(), 1);
        // On failure, the logged line is printed alongside the expectation.
        EXPECT_TRUE(spur.zeilen[0].contains("TabelleSperren")) << spur.zeilen[0].toStdString();
    }
    // After the other workstation is gone, this table takes the lock. A lock attempt from another
    // workstation then answers "nein", and "ja" once the lock is released.
    ASSERT_TRUE(fleet::TabelleSperren(t));
    EXPECT_EQ(ZweiterArbeitsplatz::einmal("sperrversuch", fleet::kAliasFuhrpark, "KfzVar.db"), "nein");
    EXPECT_TRUE(fleet::TabelleEntsperren(t));
    EXPECT_EQ(ZweiterArbeitsplatz::einmal("sperrversuch", fleet::kAliasFuhrpark, "KfzVar.db"), "ja");
}

// A master for borrowed scratch tables: the stored column order itself.
struct Meister {
    // tabelle is declared before quelle, so it is constructed before quelle is given its address.
    explicit Meister(Umgebung &u) : tabelle(&u.session()), quelle(&tabelle)
    {
        tabelle.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        tabelle.SetTableName("FeldPos.db");
        tabelle.Open();
    }
    dbe::TTable tabelle;
    dbe::TDataSource quelle;
};

// Lends a scratch table as a borrower would: table, index, master link, filter.
void ausleihen(dbe::TTable &t, Meister &m)
{
    // Sets every property that inRuhe checks, so a reset that misses any one of them fails that
    // check.
    t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
    t.SetTableName("FeldPos.db");
    t.SetIndexFieldNames("TabKz");
    t.SetMasterSource(&m.quelle);
    t.SetMasterFields("TabKz");
    t.SetFilter("TabKz = 'Main'");
    t.SetFiltered(true);
    t.OnFilterRecord = [](dbe::TDataSet &, bool &accept) { accept = true; };
    t.SetFieldValues("TabKz", QStringList{"Main"});
    t.Open();
}

bool inRuhe(const dbe::TTable &t)
{
    // At rest means closed, back on kAliasFuhrpark, and with no index, master link, filter, record
    // filter or field values. The table name is not part of it.
    return !t.Active() && t.DatabaseName() == fleet::kAliasFuhrpark && t.IndexFieldNames().isEmpty() &&
           t.IndexName().isEmpty() && t.MasterSource() == nullptr && t.MasterFields().isEmpty() &&
           t.Filter().isEmpty() && !t.Filtered() && !t.OnFilterRecord && !t.FieldValues();
}

TEST(Hilfstabellen, EveryResetLeavesItsScratchTablesAtRest)
{
    Umgebung u;
    TDataModule1 dm(&u.session());
    fleet::DataModule1 = &dm;
    // Each case names a reset routine and which of the two scratch tables it must bring to rest.
    struct Fall {
        const char *name;
        void (*reset)();
        bool var, var1;
    };
    const Fall faelle[] = {
        {"both", fleet::HilfstabellenZuruecksetzen, true, true},
        {"TTblVar", fleet::HilfstabelleZuruecksetzen, true, false},
        {"TTblVar1", fleet::Hilfstabelle1Zuruecksetzen, false, true},
    };
    Meister m(u);
    // Both tables are lent again before each case and fully reset after it, so one case's
    // leftovers do not carry into the next.
    for (const Fall &f : faelle) {
        ausleihen(dm.TTblVar, m);
        ausleihen(dm.TTblVar1, m);
        f.reset();
        // The table a routine does not reset must stay as lent, for example TTblVar1 after
        // HilfstabelleZuruecksetzen.
        EXPECT_EQ(inRuhe(dm.TTblVar), f.var) << f.name;
        EXPECT_EQ(inRuhe(dm.TTblVar1), f.var1) << f.name;
        EXPECT_EQ(dm.TTblVar.TableName(), "FeldPos.db") << f.name; // kept for the next borrower
        fleet::HilfstabellenZuruecksetzen();
    }
    fleet::DataModule1 = nullptr;
}

TEST(Hilfstabellen, FailureWithOneScratchTableStillResetsTheOther)
{
    Umgebung u;
    TDataModule1 dm(&u.session());
    fleet::DataModule1 = &dm;
    Meister m(u);
    ausleihen(dm.TTblVar, m);
    ausleihen(dm.TTblVar1, m);
    // BeforeClose throws an EDatabaseError, so closing TTblVar fails inside the combined reset.
    dm.TTblVar.BeforeClose = [](dbe::TDataSet &) { throw dbe::EDatabaseError("kann nicht schließen"); };
    EXPECT_NO_THROW(fleet::HilfstabellenZuruecksetzen());
    EXPECT_TRUE(inRuhe(dm.TTblVar1));
    // Although its close failed, TTblVar's filter flag is still cleared.
    EXPECT_FALSE(dm.TTblVar.Filtered());
    // With the throwing handler removed, a second reset brings TTblVar to rest too.
    dm.TTblVar.BeforeClose = nullptr;
    fleet::HilfstabellenZuruecksetzen();
    EXPECT_TRUE(inRuhe(dm.TTblVar));
    fleet::DataModule1 = nullptr;
}

// Adds one appointment note row to KfzTerminInfo.db: vehicle, appointment name and value.
void notiz(Umgebung &u, const QString &kfz, const QString &name, const QString &wert)
{
    zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzTerminInfo.db",
                  {"Kfznr", "TerminName", "TerminWert"}, {kfz, name, wert});
}

TEST(TerminInfoLoeschen, DeletesExactlyTheNoteOfTheOccurrence)
{
    Umgebung u;
    // Each of the three notes after the first differs from it in one field: value, appointment
    // name or vehicle.
    notiz(u, "B-AA 1", "TTblTermineTUEVTermin", "01.03.2025");
    notiz(u, "B-AA 1", "TTblTermineTUEVTermin", "01.03.2027");
    notiz(u, "B-AA 1", "TTblTermineASUTermin", "01.03.2025");
    notiz(u, "B-BB 2", "TTblTermineTUEVTermin", "01.03.2025");
    TDataModule1 dm(&u.session());
    fleet::DataModule1 = &dm;
    // A borrower holds TTblVar meanwhile; the note routine must not touch it.
    dm.TTblVar.SetTableName("KfzStamm.db");
    dm.TTblVar.Open();

    EXPECT_TRUE(fleet::TerminInfoLoeschen("B-AA 1", "TTblTermineTUEVTermin", "01.03.2025", &u.session()));
    // A second delete of the same note finds nothing and returns false.
    EXPECT_FALSE(fleet::TerminInfoLoeschen("B-AA 1", "TTblTermineTUEVTermin", "01.03.2025", &u.session()));
    // The ASU note exists under "B-AA 1", but the lower-case vehicle number does not find it, so
    // the match is case-sensitive.
    EXPECT_FALSE(fleet::TerminInfoLoeschen("b-aa 1", "TTblTermineASUTermin", "01.03.2025", &u.session()));
    EXPECT_TRUE(dm.TTblVar.Active());
    EXPECT_EQ(dm.TTblVar.TableName(), "KfzStamm.db");

    dbe::TTable rest(&u.session());
    rest.SetDatabaseName(fleet::kAliasFuhrpark);
    rest.SetTableName("KfzTerminInfo.db");
    rest.Open();
    // Four notes minus the one deleted leaves three, and the exact triple is gone.
    EXPECT_EQ(rest.RecordCount(), 3);
    EXPECT_FALSE(
        rest.Locate("Kfznr;TerminName;TerminWert", {"B-AA 1", "TTblTermineTUEVTermin", "01.03.2025"}));
    fleet::DataModule1 = nullptr;
}

TEST(FahrzeugFilterRecord, TestsMembershipWithoutMovingTheVehicleTable)
{
    Umgebung u;
    for (const auto &[kfz, gruppe] :
         {std::pair{"A-1", "Pkw"}, {"A-2", "Lkw"}, {"A-3", "Pkw"}, {"A-4", "Lkw"}})
        zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"}, {kfz, gruppe});
    // Bookings exist for every vehicle and for X-9, which has no row in KfzStamm.db yet.
    for (const char *kfz : {"A-1", "A-2", "A-3", "A-4", "X-9"})
        zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon"},
                      {kfz, base::encodeDate(2024, 6, 1)});
    TDataModule1 dm(&u.session());
    int scrolls = 0;
    // Counts scrolls of the vehicle table, so any move of its cursor by the filter routine shows.
    dm.TTblMainAfterScroll = [&scrolls](dbe::TDataSet &) { ++scrolls; };
    dm.TTblMain.SetFilter("Gruppe = 'Pkw'");
    dm.TTblMain.SetFiltered(true);
    // Filtered to Pkw, the last row is A-3, and the cursor must still be there at the end.
    dm.TTblMain.Last();
    ASSERT_EQ(dm.TTblMain.FieldByName("KfzNr")->AsString(), "A-3");
    // Scrolls from the setup are discarded, so only those during filtering count.
    scrolls = 0;

    dbe::TTable buchungen(&u.session());
    buchungen.SetDatabaseName(fleet::kAliasFuhrpark);
    buchungen.SetTableName("KfzDispo.DB");
    buchungen.Open();
    // Selections 0 and 1 accept every booking, X-9 included. Selection 2 accepts only vehicles
    // among TTblMain's filtered rows, here the Pkw A-1 and A-3.
    for (int auswahl : {0, 1, 2}) {
        QStringList angenommen;
        for (buchungen.First(); !buchungen.Eof(); buchungen.Next()) {
            bool accept = false;
            fleet::FahrzeugFilterRecord(buchungen, accept, auswahl, dm.Fahrzeugfilter());
            if (accept)
                angenommen << buchungen.FieldByName("Kfznr")->AsString();
        }
        const QStringList erwartet =
            auswahl == 2 ? QStringList{"A-1", "A-3"} : QStringList{"A-1", "A-2", "A-3", "A-4", "X-9"};
        EXPECT_EQ(angenommen, erwartet) << auswahl;
    }
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(dm.TTblMain.FieldByName("KfzNr")->AsString(), "A-3");

    const auto annehmen = [&](const QString &kfz) {
        EXPECT_TRUE(buchungen.Locate("Kfznr", kfz)) << kfz.toStdString();
        bool accept = false;
        fleet::FahrzeugFilterRecord(buchungen, accept, 2, dm.Fahrzeugfilter());
        return accept;
    };
    // A changed filter is taken at the next test.
    dm.TTblMain.SetFilter("Gruppe = 'Lkw'");
    // Under Lkw, A-1, a Pkw, is refused and A-2 is accepted, without reopening TTblMain.
    EXPECT_FALSE(annehmen("A-1"));
    EXPECT_TRUE(annehmen("A-2"));
    // So is a vehicle that joins the filtered rows later.
    zeileAnfuegen(u.session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"}, {"X-9", "Lkw"});
    // X-9 had a booking but no vehicle row; once its Lkw row is added, it passes.
    EXPECT_TRUE(annehmen("X-9"));
    // And a record filter in place of the filter text.
    dm.TTblMain.SetFiltered(false);
    dm.TTblMain.SetFilter(QString());
    // Accepts vehicle numbers ending in 4, so A-4 passes and A-2 no longer does.
    dm.TTblMain.OnFilterRecord = [](dbe::TDataSet &d, bool &accept) {
        accept = d.FieldByName("KfzNr")->AsString().endsWith("4");
    };
    dm.TTblMain.SetFiltered(true);
    EXPECT_TRUE(annehmen("A-4"));
    EXPECT_FALSE(annehmen("A-2"));
}

TEST(PruefeNumerisch, AcceptsNumbersAndComplainsOtherwise)
{
    struct Fall {
        const char *text;
        bool numerisch;
    };
    // A dot separates thousands, as fields read typed numbers.
    const Fall faelle[] = {{"12,5", true}, {"12.5", false},   {" 7 ", true},
                           {"-3", true},   {"1E3", true},     {"zwölf", false},
                           {"", false},    {"12,5,1", false}, {"1.000,5", true}};
    for (const Fall &f : faelle) {
        // A fresh recorder per case, so each case's messages are checked on their own.
        kerntest::MeldungsRekorder meldungen;
        EXPECT_EQ(fleet::PruefeNumerisch(QString::fromUtf8(f.text)), f.numerisch) << f.text;
        // Each refused text gives exactly one message, and an accepted one gives none.
        const QStringList erwartet =
            f.numerisch ? QStringList() : QStringList{"Bitte geben Sie einen numerischen Wert ein"};
        EXPECT_EQ(meldungen.texte, erwartet) << f.text;
    }
}

} // namespace
