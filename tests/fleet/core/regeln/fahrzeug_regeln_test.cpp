/*
 * Tests the rules the vehicle data module runs on the master table. They cover deleting a changed
 * appointment's old note after a save, refusing a save without a registration number, growing the
 * lookup tables, writing the client's vehicle count, refreshing the window's displays on scroll,
 * and deleting a vehicle together with its detail rows. Each test builds a TDataModule1 on the
 * session of its own kerntest environment, publishes it through fleet::DataModule1, and lets a
 * FensterAttrappe record the window calls the rules make. Messages are scripted, so any message
 * not expected fails the test, and some tests trace SQLite statements to count reads and writes.
 * Kaskade adds rows in every detail table and makes deletions fail part way through a second
 * workstation, a full disk or a failing hook, to check that nothing of the vehicle is lost.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "base/Abort.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "dbe/Table.h"
#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/Database.h"
#include "fenster_attrappe.h"
#include "full_disk_vfs.h"
#include "kern_umgebung.h"
#include "regeln/DispoRegeln.h"
#include "regeln/FahrzeugRegeln.h"
#include "regeln/MonatsSummen.h"
#include "ui/testing/ScriptedMessages.h"

namespace {

using fleet::kAliasFuhrpark;
using fleet::Nachschlagfeld;
using kerntest::zeileAnfuegen;

// Every connection of this test opens through a disk that can be made full.
const bool kVollerDatentraeger = (testsupport::FullDisk::install(), true);

// Both messages are compared character for character with the text the rules show, so they must
// stay exactly as written here.
const QString kLeereKfzNr = QStringLiteral("Bitte geben Sie unbedingt eine Kfz.-Nr (Kennzeichen) für das "
                                           "Fahrzeug ein oder brechen Sie die Eingabe ab "
                                           "(X-Symboltaste)");
const QString kSperrMeldung = QStringLiteral("Kann eine oder mehrere Tabellen für diesen Löschvorgang nicht "
                                             "sperren. Warscheinlich werden diese Tabellen gerade "
                                             "von einem anderen Anwender genutzt.Versuchen Sie es gleich "
                                             "noch einmal oder beenden Sie das Programm und starten "
                                             "es erneut und versuchen es dann noch einmal.");

// Rows of a table whose vehicle field holds kfzNr.
int zeilenVon(dbe::TSession &s, const QString &tabelle, const QString &kfzNr,
              const QString &alias = kAliasFuhrpark)
{
    // Counts by walking every row and comparing the vehicle field's text exactly, so neighbouring
    // numbers such as A-10 or a-1 are not counted. The alias defaults to the fleet data.
    dbe::TTable t(&s);
    t.SetDatabaseName(alias);
    t.SetTableName(tabelle);
    t.Open();
    dbe::TField *feld = t.FieldByName(QStringLiteral("KfzNr"));
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        n += feld->AsString() == kfzNr ? 1 : 0;
    return n;
}

// Counts all rows of the table, whichever vehicle they belong to.
int zeilen(dbe::TSession &s, const QString &alias, const QString &tabelle)
{
    dbe::TTable t(&s);
    t.SetDatabaseName(alias);
    t.SetTableName(tabelle);
    t.Open();
    return t.RecordCount();
}

void notiz(dbe::TSession &s, const QString &kfzNr, const QString &name, const QString &wert)
{
    // Adds one appointment note; the notes table spells its vehicle field Kfznr.
    zeileAnfuegen(s, kAliasFuhrpark, "KfzTerminInfo.db", {"Kfznr", "TerminName", "TerminWert"},
                  {kfzNr, name, wert});
}

// Gives each note as vehicle|name|value in the table's order; tests that compare whole lists
// depend on that order.
QStringList notizen(dbe::TSession &s)
{
    dbe::TTable t(&s);
    t.SetDatabaseName(kAliasFuhrpark);
    t.SetTableName("KfzTerminInfo.db");
    t.Open();
    QStringList n;
    for (t.First(); !t.Eof(); t.Next())
        n << t.FieldByName("Kfznr")->AsString() + "|" + t.FieldByName("TerminName")->AsString() + "|" +
                 t.FieldByName("TerminWert")->AsString();
    return n;
}

// A client's data module with the vehicle rules bound and a recording window.
class Fahrzeugregeln : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A-1 has an inspection date and a TÜV date, while B-2 has no appointments. Both rows
        // exist before the data module opens its tables.
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "KfzInspektTermin", "KfzTUEVTermin"},
                      {"A-1", base::encodeDate(2024, 5, 1), base::encodeDate(2025, 1, 31)});
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"B-2"});
        starten();
    }
    void TearDown() override
    {
        // The global is cleared before the module is destroyed, so it never points at a freed
        // module.
        fleet::DataModule1 = nullptr;
        dm.reset();
    }
    void starten()
    {
        // Publishes the module globally, stands on the first vehicle and empties the recorded
        // window calls, so each test sees only the calls its own steps cause.
        dm = std::make_unique<fleet::TDataModule1>(&s());
        fleet::DataModule1 = dm.get();
        dm->TTblMain.First();
        fenster.aufrufe.clear();
    }
    dbe::TSession &s() { return umgebung.session(); }
    dbe::TTable &haupt() { return dm->TTblMain; }
    // Reads the stored count through a table of its own instead of the module's TblMandanten, so
    // tests can also check that the module leaves that table closed.
    int anzahlFahrzeugeMandant1()
    {
        dbe::TTable t(&s());
        t.SetDatabaseName(fleet::kAliasFuhrpkMand);
        t.SetTableName("Mandant.db");
        t.Open();
        EXPECT_TRUE(t.Locate("Mandant", QStringLiteral("Mandant1")));
        return t.FieldByName("AnzahlFahrzeuge")->AsInteger();
    }

    kerntest::Umgebung umgebung;
    fleettest::FensterAttrappe fenster;
    std::unique_ptr<fleet::TDataModule1> dm;
};

// Only the A-1 note that names the inspection and holds the old inspection date goes. A note with
// another value, a note of another appointment and a note of another vehicle stay, and the Info
// change plays no part.
TEST_F(Fahrzeugregeln, ChangingOneAppointmentDeletesExactlyTheNoteOfItsOldValueAfterTheSave)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    const QString altInspektion = haupt().FieldByName("KfzInspektTermin")->AsString();
    const QString tuev = haupt().FieldByName("KfzTUEVTermin")->AsString();
    ASSERT_FALSE(altInspektion.isEmpty());
    notiz(s(), "A-1", "TTblTermineInspektionTermin", altInspektion);
    notiz(s(), "A-1", "TTblTermineInspektionTermin", "01.01.2020");
    notiz(s(), "A-1", "TTblTermineTUEVTermin", tuev);
    notiz(s(), "B-2", "TTblTermineInspektionTermin", altInspektion);

    haupt().Edit();
    haupt().FieldByName("KfzInspektTermin")->SetAsDateTime(base::encodeDate(2025, 5, 1));
    haupt().FieldByName("Info")->SetAsString("nur Info");
    haupt().Post();

    EXPECT_EQ(notizen(s()),
              QStringList({"A-1|TTblTermineInspektionTermin|01.01.2020", "A-1|TTblTermineTUEVTermin|" + tuev,
                           "B-2|TTblTermineInspektionTermin|" + altInspektion}));

    // The saved value is what the next change is compared with.
    const QString neu = haupt().FieldByName("KfzInspektTermin")->AsString();
    // A note with the saved value: the next change must delete it and leave the three notes from
    // before, 4 - 1 = 3.
    notiz(s(), "A-1", "TTblTermineInspektionTermin", neu);
    haupt().Edit();
    haupt().FieldByName("KfzInspektTermin")->SetAsDateTime(base::encodeDate(2026, 5, 1));
    haupt().Post();
    EXPECT_FALSE(notizen(s()).contains("A-1|TTblTermineInspektionTermin|" + neu));
    EXPECT_EQ(notizen(s()).size(), 3);
}

// A new vehicle has no old values to compare with, so no note goes, although both C-3's and A-1's
// notes hold A-1's old inspection date.
TEST_F(Fahrzeugregeln, ANewVehicleAndAFailingSaveDeleteNoNote)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    const QString altInspektion = haupt().FieldByName("KfzInspektTermin")->AsString();
    // Notes that a rule comparing with the previous vehicle's values would hit.
    notiz(s(), "C-3", "TTblTermineInspektionTermin", altInspektion);
    notiz(s(), "A-1", "TTblTermineInspektionTermin", altInspektion);
    const QStringList vorher = notizen(s());

    haupt().Append();
    haupt().FieldByName("KfzNr")->SetAsString("C-3");
    haupt().FieldByName("KfzInspektTermin")->SetAsDateTime(base::encodeDate(2030, 1, 1));
    haupt().Post();
    EXPECT_EQ(notizen(s()), vorher);

    // A-1 changed, but its save fails on the engine's key check (B-2 exists).
    ASSERT_TRUE(haupt().Locate("KfzNr", QStringLiteral("A-1")));
    haupt().Edit();
    haupt().FieldByName("KfzInspektTermin")->SetAsDateTime(base::encodeDate(2030, 2, 2));
    haupt().FieldByName("KfzNr")->SetAsString("B-2");
    // The engine rejects the duplicate key. A note goes only after a save that succeeds, and
    // Cancel deletes none either.
    EXPECT_THROW(haupt().Post(), dbe::EDatabaseError);
    EXPECT_EQ(notizen(s()), vorher);
    haupt().Cancel();
    EXPECT_EQ(notizen(s()), vorher);
}

TEST_F(Fahrzeugregeln, EmptyRegistrationNumberIsRefusedOnTheMasterPageAndStaysInEdit)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    meldungen.expectError(kLeereKfzNr);
    // Append unlocks the number input. Saving with an empty number then shows the error, aborts
    // silently and leaves the record in insert with the input shown again, so nothing is written
    // and the table still has two rows.
    haupt().Append();
    EXPECT_EQ(fenster.aufrufe.first(), "KfzNrEingabeFreigeben(1)");
    haupt().FieldByName("Info")->SetAsString("ohne Kennzeichen");
    fenster.aufrufe.clear();
    EXPECT_THROW(haupt().Post(), base::SilentAbort);
    EXPECT_TRUE(meldungen.verifyDone());
    EXPECT_EQ(haupt().State(), dbe::TDataSetState::dsInsert);
    EXPECT_EQ(fenster.aufrufe, QStringList({"KfzNrEingabeZeigen"}));
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzStamm.db"), 2);

    // Cancel locks the number input again.
    haupt().Cancel();
    EXPECT_EQ(fenster.aufrufe.last(), "KfzNrEingabeFreigeben(0)");
}

TEST_F(Fahrzeugregeln, LookupTablesGrowFromNewTextsOnly)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzGruppe.db", {"Gruppe"}, {"PKW"});
    const int gruppen = zeilen(s(), kAliasFuhrpark, "KfzGruppe.db");
    const int fahrer = zeilen(s(), kAliasFuhrpark, "KfzFahrer.DB");

    // Lookup texts come from the window's fields. A text already in its table adds no row and a
    // new text adds one, and a save without any field change still runs the lookups.
    fenster.texte[Nachschlagfeld::Gruppe] = "PKW";
    fenster.texte[Nachschlagfeld::Leasinggesellschaft] = "Leasing AG";
    fenster.texte[Nachschlagfeld::Fahrer] = "Huber";
    haupt().Edit();
    haupt().Post();
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzGruppe.db"), gruppen);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "LeasGes.db"), 1);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzFahrer.DB"), fahrer + 1);

    // A new group grows by one row; a failing location insert is ignored and
    // the vehicle is saved all the same.
    fenster.texte[Nachschlagfeld::Gruppe] = "Transporter";
    fenster.texte[Nachschlagfeld::Standort] = "Halle 2";
    // Every location insert fails through this hook. The failure is swallowed, so the vehicle's
    // own save and the new group still go through.
    dm->TTblStandort.BeforePost = [](dbe::TDataSet &) { dbe::databaseError("Standort gesperrt"); };
    haupt().Edit();
    haupt().FieldByName("Info")->SetAsString("gespeichert");
    haupt().Post();
    EXPECT_EQ(haupt().State(), dbe::TDataSetState::dsBrowse);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzGruppe.db"), gruppen + 1);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzStort.db"), 0);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "LeasGes.db"), 1);
    EXPECT_EQ(zeilen(s(), kAliasFuhrpark, "KfzFahrer.DB"), fahrer + 1);
    // Re-reads from the database to prove that the Info text was really stored and is not only
    // held in the buffer.
    dm->TTblMain.Refresh();
    ASSERT_TRUE(haupt().Locate("KfzNr", QStringLiteral("A-1")));
    EXPECT_EQ(haupt().FieldByName("Info")->AsString(), "gespeichert");
}

// The count comes from all rows of the vehicle table, not from the filtered view: with one vehicle
// shown, three are counted. The module's client table is closed again after each write.
TEST_F(Fahrzeugregeln, TheClientCountsAllVehiclesAlsoUnderAFilter)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"C-3"});
    haupt().Refresh();
    haupt().SetFilter("KfzNr = 'A-1'");
    haupt().SetFiltered(true);
    ASSERT_EQ(haupt().RecordCount(), 1);
    haupt().Edit();
    haupt().Post();
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 3);
    EXPECT_FALSE(dm->TblMandanten.Active());
    // Deleting the only vehicle the filter shows.
    haupt().Delete();
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 2);
    EXPECT_FALSE(dm->TblMandanten.Active());
}

// Writing the count after a save or deletion reads the clients' table once (opening stands on its
// first row) and counts with a statement kept from the write before, as a deletion does each time.
TEST_F(Fahrzeugregeln, TheCountIsWrittenWithOneReadOfTheClientsAndAKeptStatement)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"C-3"});
    haupt().Refresh();
    // A first save writes the count, so its count statement is prepared and kept before tracing
    // starts.
    haupt().Edit();
    haupt().Post();
    struct Gesehen {
        int mandantenSeiten = 0; // reads of the clients' rows from the first on
        int zaehlungen = 0;
        int frischGezaehlt = 0; // counts by a statement run for the first time
    } gesehen;
    // Counts reads of the client rows without a condition, judged from each statement's SQL as it
    // starts.
    const auto mandanten = [](unsigned, void *g, void *statement, void *) {
        const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (sql.startsWith("SELECT rowid") && sql.contains("FROM \"mandant\"") && !sql.contains("WHERE"))
            ++static_cast<Gesehen *>(g)->mandantenSeiten;
        return 0;
    };
    // A count statement whose run counter is zero at its start was prepared for this run. A kept
    // statement has been run and reset before and reports at least one.
    const auto fahrzeuge = [](unsigned, void *g, void *statement, void *) {
        auto *s = static_cast<sqlite3_stmt *>(statement);
        if (QByteArray(sqlite3_sql(s)).startsWith("SELECT count(*)")) {
            ++static_cast<Gesehen *>(g)->zaehlungen;
            if (sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0) == 0)
                ++static_cast<Gesehen *>(g)->frischGezaehlt;
        }
        return 0;
    };
    sqlite3 *f = s().databaseFor(kAliasFuhrpark).handle();
    sqlite3 *m = s().databaseFor(fleet::kAliasFuhrpkMand).handle();
    // Both connections are traced only around the deletion; the zero mask switches tracing off
    // again before the checks.
    sqlite3_trace_v2(f, SQLITE_TRACE_STMT, fahrzeuge, &gesehen);
    sqlite3_trace_v2(m, SQLITE_TRACE_STMT, mandanten, &gesehen);
    haupt().Delete();
    sqlite3_trace_v2(f, 0, nullptr, nullptr);
    sqlite3_trace_v2(m, 0, nullptr, nullptr);
    EXPECT_EQ(gesehen.mandantenSeiten, 1);
    EXPECT_EQ(gesehen.zaehlungen, 1);
    EXPECT_EQ(gesehen.frischGezaehlt, 0);
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 2);
}

// A count that cannot be written (another workstation edits the client's row, or holds the clients'
// table locked) is reported, the vehicle stays deleted and the clients' table closed; once the
// other workstation lets go, the next save writes the count.
TEST_F(Fahrzeugregeln, ACountThatCannotBeWrittenIsReportedAndTheVehicleStaysDeleted)
{
    // The write waits this long for the other workstation's table lock.
    struct KurzesWarten {
        // Shortens the wait for the other workstation's lock to 300 ms and restores the standard
        // wait when the scope ends, also when an assertion returns early.
        KurzesWarten() { dbe::lock::TableLocks::writeWait = std::chrono::milliseconds(300); }
        ~KurzesWarten() { dbe::lock::TableLocks::writeWait = dbe::lock::TableLocks::kTableLockWait; }
    } kurz;
    // Each pass first saves with C-3 added, so the stored count is 3 before the other workstation
    // takes hold of the client table, once by editing its row and once by locking the table.
    for (const char *modus : {"bearbeiten", "sperren"}) {
        SCOPED_TRACE(modus);
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"C-3"});
        haupt().Refresh();
        ASSERT_TRUE(haupt().Locate(QStringLiteral("KfzNr"), QStringLiteral("C-3")));
        {
            ui::testing::ScriptedMessages meldungen(
                [](const QString &r) { ADD_FAILURE() << r.toStdString(); });
            haupt().Edit();
            haupt().Post();
            ASSERT_EQ(anzahlFahrzeugeMandant1(), 3);
        }
        {
            // The other workstation holds the client table only inside this block; leaving the
            // block lets it go.
            kerntest::ZweiterArbeitsplatz anderer(QString::fromLatin1(modus), fleet::kAliasFuhrpkMand,
                                                  QStringLiteral("Mandant.db"));
            ASSERT_TRUE(anderer.bereit());
            ui::testing::ScriptedMessages meldungen(
                [](const QString &r) { ADD_FAILURE() << r.toStdString(); });
            meldungen.expectError(QStringLiteral("Fehler beim Schreiben der Anzahl der Mandantenfahrzeuge"));
            // The vehicle goes but the count write fails. The error is the only message shown, and
            // the stored count stays at 3 although two vehicles remain.
            haupt().Delete();
            EXPECT_TRUE(meldungen.verifyDone());
            EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "C-3"), 0);
            EXPECT_FALSE(dm->TblMandanten.Active());
            EXPECT_EQ(anzahlFahrzeugeMandant1(), 3);
        }
        ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
        // With the other workstation gone, a plain save writes the count of 2; the next pass adds
        // C-3 again.
        haupt().Edit();
        haupt().Post();
        EXPECT_EQ(anzahlFahrzeugeMandant1(), 2);
    }
}

TEST_F(Fahrzeugregeln, ASaveThatLeavesTheCountWritesNothingToTheClients)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    sqlite3 *m = s().databaseFor(fleet::kAliasFuhrpkMand).handle();
    // Once the count is in place, a save that leaves it unchanged must not alter SQLite's total of
    // changed rows on the client connection.
    haupt().Edit();
    haupt().Post();
    ASSERT_EQ(anzahlFahrzeugeMandant1(), 2);
    const int geschrieben = sqlite3_total_changes(m);
    haupt().Edit();
    haupt().FieldByName("Info")->SetAsString(QStringLiteral("geändert"));
    haupt().Post();
    EXPECT_EQ(sqlite3_total_changes(m), geschrieben);
    // A vehicle more is counted at its save.
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"C-3"});
    haupt().Refresh();
    haupt().Edit();
    haupt().Post();
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 3);
}

TEST_F(Fahrzeugregeln, NewVehiclesSwitchTheFilterOffFirst)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // With the window's filter on, the rule shows an information, switches the filter off through
    // the window and only then unlocks the number input. The saved vehicle makes three.
    meldungen.expectInformation("Der Filter wird vor der Neueingabe von Fahrzeugen ausgeschaltet.");
    fenster.filterAktiv = true;
    haupt().Append();
    ASSERT_GE(fenster.aufrufe.size(), 2);
    EXPECT_EQ(fenster.aufrufe.mid(0, 2), QStringList({"Filtereinaus1Click", "KfzNrEingabeFreigeben(1)"}));
    haupt().FieldByName("KfzNr")->SetAsString("N-1");
    haupt().Post();
    EXPECT_EQ(fenster.aufrufe.last(), "KfzNrEingabeFreigeben(0)");
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 3);
}

TEST_F(Fahrzeugregeln, ScrollingRefreshesTheVehicleDisplays)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzMonat.DB", {"KfzNr", "AuswJahr", "AuswMonatNum", "GefKilometer"},
                  {"B-2", "2024", 1.0, 1200.0});
    fleet::AktuellesBild = "/tmp/bild.jpg";
    fenster.reifen = 1;
    // With the window reporting tyre choice 1, moving to B-2 makes the window calls in exactly
    // this order. The current picture path is emptied, and the month sums total B-2's 1200 km.
    haupt().Next(); // B-2
    EXPECT_EQ(fenster.aufrufe,
              QStringList({"ReifenSeiteZeigen(1)", "ReifenLaufleistungLoeschen", "ReifenLaufleistungAnzeigen",
                           "BildLeeren", "SchadenFilterAusschalten", "LeasingPrognoseAnzeigen(n.v.)"}));
    EXPECT_TRUE(fleet::AktuellesBild.isEmpty());
    EXPECT_EQ(fleet::MonatsSummen.SummeGefKilometer, base::Currency::fromInt(1200));

    // On the dispatch page the utilisation is shown; no tyre choice, no tab change.
    fenster.aufrufe.clear();
    fenster.reifen = -1;
    fenster.dispoAktiv = true;
    haupt().First();
    EXPECT_EQ(fenster.aufrufe, QStringList({"ReifenLaufleistungLoeschen", "ReifenLaufleistungAnzeigen",
                                            "DispoAuslastungAnzeigen", "BildLeeren",
                                            "SchadenFilterAusschalten", "LeasingPrognoseAnzeigen(n.v.)"}));
    // A-1 has no month rows, so the sum is back to an empty amount.
    EXPECT_EQ(fleet::MonatsSummen.SummeGefKilometer, base::Currency());
}

// The appointments are remembered by field name, also after the table's fields were moved between
// two scrolls.
TEST_F(Fahrzeugregeln, AppointmentsAreRememberedByNameWhereverTheFieldsStand)
{
    const QList<fleet::TerminFeld> &felder = fleet::TerminFelder();
    fleet::TermineMerken(haupt());
    // Moves the last appointment field to the front and the fourth to the end, so field positions
    // no longer follow the list order.
    haupt().FieldByName(felder.last().feld)->SetIndex(0);
    haupt().FieldByName(felder[3].feld)->SetIndex(haupt().FieldCount() - 1);
    haupt().Edit();
    QStringList erwartet;
    for (int i = 0; i < felder.size(); ++i) {
        dbe::TField *f = haupt().FieldByName(felder[i].feld);
        // Distinct dates one day apart make a swap of any two fields show.
        f->SetAsDateTime(base::encodeDate(2030, 1, 1 + i));
        erwartet << f->AsString();
    }
    // The remembered texts follow the order of TerminFelder, wherever the fields stand.
    fleet::TermineMerken(haupt());
    EXPECT_EQ(fleet::TermineBeimScrollen, erwartet);
    // Throws away the edit, so the row keeps its dates.
    haupt().Cancel();
}

TEST_F(Fahrzeugregeln, TheSkippedScrollAfterAClientSwitchStillRemembersTheAppointments)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    const QString inspektionA = haupt().FieldByName("KfzInspektTermin")->AsString();
    haupt().Next(); // B-2 has no appointments
    // A scroll marked to be skipped makes no window call and clears the mark. It still remembers
    // all 21 appointments of the row it lands on, with A-1's inspection at index 2.
    fleet::AfterScrollUeberspringen = true;
    fenster.aufrufe.clear();
    haupt().First();
    EXPECT_TRUE(fenster.aufrufe.isEmpty());
    EXPECT_FALSE(fleet::AfterScrollUeberspringen);
    ASSERT_EQ(fleet::TermineBeimScrollen.size(), 21);
    EXPECT_EQ(fleet::TermineBeimScrollen[2], inspektionA);

    // Hence changing A-1's inspection deletes the note of its own old value.
    notiz(s(), "A-1", "TTblTermineInspektionTermin", inspektionA);
    // The notes table was empty until now, so only this note can go, and it does, because the
    // remembered value is A-1's own.
    haupt().Edit();
    haupt().FieldByName("KfzInspektTermin")->SetAsDateTime(base::encodeDate(2031, 1, 1));
    haupt().Post();
    EXPECT_TRUE(notizen(s()).isEmpty());
}

// A vehicle with a row in every detail table, and a second vehicle beside it.
class Kaskade : public Fahrzeugregeln {
protected:
    void SetUp() override
    {
        // Each vehicle gets two tours, two costs in different years and two bookings, plus one row
        // in each other detail table, all before the module opens its tables.
        for (const QString kfz : {"A-1", "B-2"}) {
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzTour.db", {"KfzNr", "Datum", "Tour", "GefahrenKm"},
                          {kfz, base::encodeDate(2024, 3, 1), "T1", 10.0});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzTour.db", {"KfzNr", "Datum", "Tour", "GefahrenKm"},
                          {kfz, base::encodeDate(2024, 3, 2), "T2", 10.0});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "Jahr"},
                          {kfz, base::encodeDate(2024, 3, 1), "B1", "2024"});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "Jahr"},
                          {kfz, base::encodeDate(2023, 3, 1), "B2", "2023"});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzMonat.DB", {"KfzNr", "AuswJahr", "AuswMonatNum"},
                          {kfz, "2024", 3.0});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzReif.db", {"KfzNr"}, {kfz});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzHisto.db", {"KfzNr", "Datum", "Info"},
                          {kfz, base::encodeDate(2024, 3, 1), "Ölwechsel"});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzSchad.db", {"KfzNr", "Datum", "Bearbeitungsnummer"},
                          {kfz, base::encodeDate(2024, 3, 1), "S-7"});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzBild.DB", {"Kfznr", "Reihenfolge", "Bildpfad"},
                          {kfz, 1, "/tmp/a.jpg"});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis"},
                          {kfz, base::encodeDate(2024, 3, 1), base::encodeDate(2024, 3, 2)});
            zeileAnfuegen(s(), kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis"},
                          {kfz, base::encodeDate(2024, 4, 1), base::encodeDate(2024, 4, 2)});
            notiz(s(), kfz, "TTblTermineTUEVTermin", "31.01.2025");
        }
        Fahrzeugregeln::SetUp();
        // The cost page shows one year only: the cascade must not miss the others.
        dm->TTblVarKosten.SetFilter("Jahr = '2024'");
        dm->TTblVarKosten.SetFiltered(true);
    }
    QStringList zeilenJeTabelle(const QString &kfz)
    {
        // Gives one "table:count" entry per detail table, in a fixed order, for comparing with
        // voll.
        QStringList z;
        for (const char *t : {"KfzTour.db", "KfzVar.db", "KfzMonat.DB", "KfzReif.db", "KfzHisto.db",
                              "KfzSchad.db", "KfzBild.DB", "KfzDispo.DB", "KfzTerminInfo.db"})
            z << QStringLiteral("%1:%2").arg(QString::fromLatin1(t)).arg(zeilenVon(s(), t, kfz));
        return z;
    }
    // The counts that SetUp gives each vehicle.
    const QStringList voll{"KfzTour.db:2", "KfzVar.db:2",   "KfzMonat.DB:1",
                           "KfzReif.db:1", "KfzHisto.db:1", "KfzSchad.db:1",
                           "KfzBild.DB:1", "KfzDispo.DB:2", "KfzTerminInfo.db:1"};
};

TEST_F(Kaskade, DeletingAVehicleLeavesNoRowOfItAndCountsTheRest)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    ASSERT_EQ(zeilenJeTabelle("A-1"), voll);
    // Deleting A-1 empties every detail table for A-1 only, lowers the count to 1 and moves the
    // window's detail tables to B-2. The first window call is
    // DispoAufAktuellesFahrzeugAlleZeitraeume.
    haupt().Delete();
    const QStringList leer{"KfzTour.db:0", "KfzVar.db:0",   "KfzMonat.DB:0",
                           "KfzReif.db:0", "KfzHisto.db:0", "KfzSchad.db:0",
                           "KfzBild.DB:0", "KfzDispo.DB:0", "KfzTerminInfo.db:0"};
    EXPECT_EQ(zeilenJeTabelle("A-1"), leer);
    EXPECT_EQ(zeilenJeTabelle("B-2"), voll);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 0);
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 1);
    EXPECT_EQ(fenster.aufrufe.first(), "DispoAufAktuellesFahrzeugAlleZeitraeume");
    // Locks are released and the picture table closed again.
    EXPECT_FALSE(dm->TblBild.Active());
    // A lock attempt from another workstation answering "ja" shows that the deletion's locks were
    // released.
    EXPECT_EQ(kerntest::ZweiterArbeitsplatz::einmal("sperrversuch", kAliasFuhrpark, "KfzHisto.db"), "ja");
    EXPECT_EQ(dm->TTblTouren.RecordCount(), 2); // now B-2's
    for (dbe::TTable *t : {&dm->TTblTouren, &dm->TTblVarKosten, &dm->TTblHistorie, &dm->TTblDispo})
        EXPECT_EQ(t->FieldByName("KfzNr")->AsString(), "B-2") << t->Name().toStdString();

    // The last vehicle going leaves the window's details empty.
    haupt().Delete();
    EXPECT_EQ(anzahlFahrzeugeMandant1(), 0);
    for (dbe::TTable *t : {&dm->TTblTouren, &dm->TTblVarKosten, &dm->TTblHistorie, &dm->TTblDispo})
        EXPECT_TRUE(t->IsEmpty()) << t->Name().toStdString();
}

TEST_F(Kaskade, ATableLockedByAnotherWorkstationKeepsEverything)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // A lock held elsewhere on one detail table refuses the whole deletion before any row goes.
    // The message is shown, the delete aborts silently, A-1 stays current and the picture table
    // ends closed.
    kerntest::ZweiterArbeitsplatz anderer("sperren", kAliasFuhrpark, "KfzHisto.db");
    ASSERT_TRUE(anderer.bereit());
    meldungen.expectError(kSperrMeldung);
    EXPECT_THROW(haupt().Delete(), base::SilentAbort);
    EXPECT_TRUE(meldungen.verifyDone());
    EXPECT_EQ(zeilenJeTabelle("A-1"), voll);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 1);
    EXPECT_EQ(haupt().FieldByName("KfzNr")->AsString(), "A-1");
    EXPECT_FALSE(dm->TblBild.Active());
}

// The picture table the window has not opened is locked as it is, closed, for the deletion, and
// given back after it.
TEST_F(Kaskade, ThePicturesTheWindowHasNotOpenedAreLockedClosed)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // The own-bookings rule makes the booking table's delete hook run for each booking;
    // std::exchange keeps the earlier value so it can be restored.
    const bool nurEigene = std::exchange(fleet::DispoNurEigene, true);
    const auto locks = s().databaseFor(kAliasFuhrpark).locks();
    QStringList waehrend; // at each booking the rule is asked about
    // At each booking the hook records whether this process holds the picture table's lock and
    // whether the table is open.
    dm->TTblDispo.BeforeDelete = [&](dbe::TDataSet &) {
        waehrend << QStringLiteral("gesperrt %1, offen %2")
                        .arg(locks->isLockedByThisProcess("KfzBild.DB"))
                        .arg(dm->TblBild.Active());
    };
    haupt().Delete();
    dm->TTblDispo.BeforeDelete = nullptr;
    fleet::DispoNurEigene = nurEigene;
    // Two bookings are seen, each with the picture table locked but closed. Afterwards its rows
    // are gone, the lock is released and another workstation can take it.
    EXPECT_EQ(waehrend, QStringList({"gesperrt 1, offen 0", "gesperrt 1, offen 0"}));
    EXPECT_EQ(zeilenVon(s(), "KfzBild.DB", "A-1"), 0);
    EXPECT_FALSE(locks->isLockedByThisProcess("KfzBild.DB"));
    EXPECT_FALSE(dm->TblBild.Active());
    EXPECT_EQ(kerntest::ZweiterArbeitsplatz::einmal("sperrversuch", kAliasFuhrpark, "KfzBild.DB"), "ja");
}

// Beside its deletions a deletion reads the bookings only where their rule can refuse one, the
// pictures the window has not opened not at all, and of the vehicle that takes the deleted one's
// place the row alone.
TEST_F(Kaskade, ReadsNoRowsOnlyToCheckOrDeleteThem)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // C-3 is added so that deleting B-2 still leaves a vehicle to stand on.
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {"C-3"});
    haupt().Refresh();
    struct Gelesen {
        QStringList anweisungen;
    } gelesen;
    // Records each statement's SQL with its bound values filled in; the expanded text belongs to
    // the caller and is freed with sqlite3_free.
    const auto mitschreiben = [](unsigned, void *g, void *statement, void *) {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        static_cast<Gelesen *>(g)->anweisungen << QString::fromUtf8(sql);
        sqlite3_free(sql);
        return 0;
    };
    // Counts the SELECTs that read a table before its first DELETE; table names appear in
    // lowercase in the statements.
    const auto vorDerLoeschung = [&gelesen](const QString &tabelle) {
        int n = 0;
        for (const QString &a : gelesen.anweisungen) {
            if (a.startsWith("DELETE FROM \"" + tabelle + "\""))
                break;
            n += a.startsWith("SELECT") && a.contains("FROM \"" + tabelle + "\"") ? 1 : 0;
        }
        return n;
    };
    // Collects the LIMIT clause of each row page read from the table after its first DELETE.
    // Without any DELETE, indexOf gives -1 and the whole log is searched.
    const auto danach = [&gelesen](const QString &tabelle) {
        const int geloescht =
            gelesen.anweisungen.indexOf(QRegularExpression("^DELETE FROM \"" + tabelle + "\".*"));
        QStringList seiten;
        for (const QString &a : gelesen.anweisungen.mid(geloescht + 1))
            if (a.startsWith("SELECT rowid,") && a.contains("FROM \"" + tabelle + "\""))
                seiten << a.mid(a.lastIndexOf(" LIMIT ") + 1);
        return seiten.join('|');
    };
    const bool nurEigene = fleet::DispoNurEigene;
    sqlite3 *f = s().databaseFor(kAliasFuhrpark).handle();
    struct Fall {
        const char *kfz;
        bool nurEigene;
        int buchungenGelesen;
        const char *danach;
    };
    // A-1 is deleted with the booking rule off and must read no booking beforehand. B-2 is deleted
    // with the rule on and reads them once. In both cases the pictures are never read, and the
    // vehicle taking the deleted one's place is read as a single page of one row.
    for (const Fall &fall : {Fall{"A-1", false, 0, "B-2"}, Fall{"B-2", true, 1, "C-3"}}) {
        SCOPED_TRACE(fall.kfz);
        ASSERT_EQ(haupt().FieldByName("KfzNr")->AsString(), fall.kfz);
        fleet::DispoNurEigene = fall.nurEigene;
        gelesen.anweisungen.clear();
        sqlite3_trace_v2(f, SQLITE_TRACE_STMT, mitschreiben, &gelesen);
        haupt().Delete();
        sqlite3_trace_v2(f, 0, nullptr, nullptr);
        EXPECT_EQ(vorDerLoeschung("kfzdispo"), fall.buchungenGelesen);
        EXPECT_EQ(vorDerLoeschung("kfzbild"), 0);
        EXPECT_EQ(danach("kfzbild").toStdString(), "");
        EXPECT_EQ(danach("kfzstamm").toStdString(), "LIMIT 1");
        // All nine detail counts of the deleted vehicle must be zero.
        EXPECT_EQ(zeilenJeTabelle(fall.kfz).join(' ').count(":0"), voll.size());
        EXPECT_EQ(haupt().FieldByName("KfzNr")->AsString(), fall.danach);
    }
    fleet::DispoNurEigene = nurEigene;
}

// A disk that fills while the rows go: the message names the cause beside the table's text, and
// nothing is deleted.
TEST_F(Kaskade, AFullDiskIsNamedBesideTheTablesMessageAndKeepsEverything)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // The message names the canonical directory path, so the expected text is built from it.
    const QString verzeichnis = QFileInfo(s().DirectoryOf(kAliasFuhrpark)).canonicalFilePath();
    meldungen.expectError(
        QStringLiteral("Kann zugehörige Tourendatensätze nicht löschen!\rTabelle KfzTour.db: "
                       "Der Datenträger des Datenverzeichnisses %1 ist voll")
            .arg(verzeichnis));
    // The disk is full only for the deletion and is emptied again before the checks.
    testsupport::FullDisk::fill();
    EXPECT_THROW(haupt().Delete(), base::SilentAbort);
    testsupport::FullDisk::empty();
    EXPECT_TRUE(meldungen.verifyDone());
    EXPECT_EQ(zeilenJeTabelle("A-1"), voll);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 1);
    // Room again: the deletion goes through.
    haupt().Delete();
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 0);
    EXPECT_EQ(zeilenVon(s(), "KfzTour.db", "A-1"), 0);
}

TEST_F(Kaskade, AFailureInTheMiddleKeepsEverything)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // The bookings' rule, in force, fails at the second booking.
    const bool nurEigene = std::exchange(fleet::DispoNurEigene, true);
    int buchungen = 0;
    // The first booking's check passes and the second fails, so the deletion stops after one
    // booking was already accepted.
    dm->TTblDispo.BeforeDelete = [&buchungen](dbe::TDataSet &) {
        if (++buchungen == 2)
            dbe::databaseError("Buchung gesperrt");
    };
    meldungen.expectError("Kann zugehörige Dispositionsdatensätze nicht löschen!");
    EXPECT_THROW(haupt().Delete(), base::SilentAbort);
    EXPECT_TRUE(meldungen.verifyDone());
    // The first booking is back too, the window still shows two bookings, and the tour table's
    // lock is free again.
    EXPECT_EQ(zeilenJeTabelle("A-1"), voll);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 1);
    EXPECT_EQ(dm->TTblDispo.RecordCount(), 2);
    EXPECT_EQ(kerntest::ZweiterArbeitsplatz::einmal("sperrversuch", kAliasFuhrpark, "KfzTour.db"), "ja");

    // The next deletion starts afresh and succeeds.
    dm->TTblDispo.BeforeDelete = nullptr;
    fleet::DispoNurEigene = nurEigene;
    haupt().Delete();
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 0);
    EXPECT_EQ(zeilenVon(s(), "KfzTour.db", "A-1"), 0);
}

// The details are gone when the vehicle row itself cannot go: they come back,
// and the window's detail tables show them again.
TEST_F(Kaskade, AVehicleRowThatCannotGoBringsBackTheDetailsTheWindowShows)
{
    // Messages are recorded instead of scripted, and the test requires that none is shown.
    kerntest::MeldungsRekorder meldungen;
    // The vehicle table itself is locked elsewhere, so the vehicle row cannot go; any
    // std::exception is taken as the refusal.
    kerntest::ZweiterArbeitsplatz anderer("sperren", kAliasFuhrpark, "KfzStamm.db");
    ASSERT_TRUE(anderer.bereit());
    try {
        haupt().Delete();
        ADD_FAILURE() << "the vehicle row went";
    } catch (const std::exception &) {
    }
    EXPECT_EQ(zeilenJeTabelle("A-1"), voll);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 1);
    EXPECT_EQ(haupt().FieldByName("KfzNr")->AsString(), "A-1");
    // The window's detail tables show the restored rows again, not only the database.
    EXPECT_EQ(dm->TTblTouren.FieldByName("Tour")->AsString(), "T1");
    EXPECT_EQ(dm->TTblHistorie.FieldByName("Info")->AsString(), "Ölwechsel");
    EXPECT_EQ(dm->TblSchadensmanagement.FieldByName("Bearbeitungsnummer")->AsString(), "S-7");
    EXPECT_EQ(dm->TTblDispo.RecordCount(), 2);
    EXPECT_EQ(meldungen.texte.join("|").toStdString(), "");
}

TEST_F(Kaskade, OnlyTheDeletedVehicleLosesRowsAlsoBesideNeighbouringNumbers)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    // Detail rows of numbers that sort next to A-1 or share its beginning.
    const QStringList nachbarn{"A-10", "A-1 X", "a-1"};
    // Each neighbour gets one tour, one booking and one note, while A-1 already has two tours, two
    // bookings and one note.
    for (const QString &kfz : nachbarn) {
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzTour.db", {"KfzNr", "Datum", "Tour"},
                      {kfz, base::encodeDate(2024, 3, 1), "T9"});
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis"},
                      {kfz, base::encodeDate(2024, 5, 1), base::encodeDate(2024, 5, 2)});
        notiz(s(), kfz, "TTblTermineTUEVTermin", "31.01.2025");
    }
    haupt().Delete();
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 0);
    // Only the exact number A-1 ends at zero everywhere; each neighbour keeps its one row per
    // table.
    for (const QString &kfz : QStringList{"A-1"} + nachbarn)
        EXPECT_EQ(QStringList({QString::number(zeilenVon(s(), "KfzTour.db", kfz)),
                               QString::number(zeilenVon(s(), "KfzDispo.DB", kfz)),
                               QString::number(zeilenVon(s(), "KfzTerminInfo.db", kfz))})
                      .join(' '),
                  kfz == "A-1" ? "0 0 0" : "1 1 1")
            << kfz.toStdString();
}

// Vehicle numbers with characters that a statement's text quotes: the rule
// sees their bookings, and the vehicle goes only when it allows.
TEST_F(Kaskade, TheBookingsOfANumberWithQuotesAreSeenByTheRule)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    const bool nurEigene = fleet::DispoNurEigene;
    const QString platz = fleet::AktuellerArbeitsplatz;
    fleet::DispoNurEigene = true;
    fleet::AktuellerArbeitsplatz = "PC1";
    // Both numbers contain single quotes, and the second a backslash too. The booking is made by
    // PC2, and the rule lets a workstation delete only its own bookings.
    for (const QString kfz : {"O'B 1", "X'' \\"}) {
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzStamm.db", {"KfzNr"}, {kfz});
        zeileAnfuegen(s(), kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis", "AngelegtVon"},
                      {kfz, base::encodeDate(2025, 6, 1), base::encodeDate(2025, 6, 2), "PC2"});
        haupt().Refresh();
        ASSERT_TRUE(haupt().Locate("KfzNr", kfz));
        // As PC1 the rule sees the booking and refuses with a warning, and the vehicle stays.
        meldungen.expectWarning("Sie haben nicht das Recht, diese Disposition zu löschen !");
        EXPECT_THROW(haupt().Delete(), base::SilentAbort) << kfz.toStdString();
        EXPECT_TRUE(meldungen.verifyDone());
        EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", kfz), 1);
        // As PC2 the deletion removes the vehicle and its booking.
        fleet::AktuellerArbeitsplatz = "PC2";
        haupt().Delete();
        EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", kfz), 0);
        EXPECT_EQ(zeilenVon(s(), "KfzDispo.DB", kfz), 0);
        fleet::AktuellerArbeitsplatz = "PC1";
    }
    // Neither deletion touches A-1.
    EXPECT_EQ(zeilenJeTabelle("A-1"), voll);
    fleet::DispoNurEigene = nurEigene;
    fleet::AktuellerArbeitsplatz = platz;
}

// The bookings' own delete rule sees every booking of the vehicle, also one
// the window does not show, before any row of the vehicle goes.
TEST_F(Kaskade, ABookingOfAnotherWorkstationKeepsTheVehicleAndAllItsRows)
{
    ui::testing::ScriptedMessages meldungen([](const QString &r) { ADD_FAILURE() << r.toStdString(); });
    zeileAnfuegen(s(), kAliasFuhrpark, "KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis", "AngelegtVon"},
                  {"A-1", base::encodeDate(2025, 6, 1), base::encodeDate(2025, 6, 2), "PC2"});
    // The third booking, made by PC2, lies outside the booking table's filter, so the window shows
    // only two.
    dm->TTblDispo.SetFilter("DatumVon < '01.01.2025'");
    dm->TTblDispo.SetFiltered(true);
    dm->TTblDispo.Refresh();
    ASSERT_EQ(dm->TTblDispo.RecordCount(), 2);
    const bool nurEigene = fleet::DispoNurEigene;
    const QString platz = fleet::AktuellerArbeitsplatz;
    fleet::DispoNurEigene = true;
    fleet::AktuellerArbeitsplatz = "PC1";
    // The rule still sees the hidden booking and refuses. Every row stays, the picture table is
    // closed and the bookings' lock is free again.
    meldungen.expectWarning("Sie haben nicht das Recht, diese Disposition zu löschen !");
    EXPECT_THROW(haupt().Delete(), base::SilentAbort);
    EXPECT_TRUE(meldungen.verifyDone());
    QStringList mitDritter = voll;
    mitDritter.replace(mitDritter.indexOf("KfzDispo.DB:2"), "KfzDispo.DB:3");
    EXPECT_EQ(zeilenJeTabelle("A-1"), mitDritter);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 1);
    EXPECT_FALSE(dm->TblBild.Active());
    EXPECT_EQ(kerntest::ZweiterArbeitsplatz::einmal("sperrversuch", kAliasFuhrpark, "KfzDispo.DB"), "ja");

    // The workstation that made it deletes the vehicle with all three bookings.
    fleet::AktuellerArbeitsplatz = "PC2";
    // PC2 removes all three bookings, the one the filter hides included.
    haupt().Delete();
    EXPECT_EQ(zeilenVon(s(), "KfzDispo.DB", "A-1"), 0);
    EXPECT_EQ(zeilenVon(s(), "KfzStamm.db", "A-1"), 0);
    fleet::DispoNurEigene = nurEigene;
    fleet::AktuellerArbeitsplatz = platz;
}

} // namespace
