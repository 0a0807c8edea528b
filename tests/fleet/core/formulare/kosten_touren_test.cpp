// The cost, tour and memo pages' buttons, the cost page's period view, the
// tour clipboard and the roll-forward of appointments, through the main
// window over a real data module.
#include <memory>
#include <stdexcept>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "AufzeichnendeDienste.h"
#include "base/Abort.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Table.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/KostenSeite.h"
#include "formulare/seiten/MemoSeite.h"
#include "formulare/seiten/StammdatenSeite.h"
#include "formulare/seiten/TourenSeite.h"
#include "kern_umgebung.h"
#include "regeln/NurLeseModus.h"
#include "regeln/TourZwischenablage.h"
#include "ui/Colors.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBMemo.h"
#include "ui/PopupMenu.h"
#include "ui/RadioGroup.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using base::encodeDate;
using fleet::THauptFormular;

namespace {

// The fixed "today" for every test; init pins the fake clock half a day past it, and new cost and
// tour rows are expected to carry exactly this date.
const base::TDateTime kHeute = encodeDate(2005, 6, 10);
// The success message the HU roll-forward shows; it is shared by the direct roll-forward and by
// the one started from a cost receipt.
const QString kHuErfolg = QStringLiteral("HU-Termin erfolgreich fortgeschrieben.");

// Builds the warning a roll-forward gives when the value or the interval is missing; wort is the
// appointment's display name, for example "HU-Termin", or a label's text such as "Ölwechsel" for a
// free appointment.
QString fehlerText(const QString &wort)
{
    return QStringLiteral("Terminfortschreibung nicht möglich - Sie haben entweder keinen ") + wort +
           QStringLiteral(" eingetragen oder kein entsprechendes Terminintervall im Einstellungen-Formular "
                          "definiert.");
}

} // namespace

// Each test gets a fresh environment from init with vehicles A-1 and B-2, seeds any further rows,
// and only then calls starten; a test that needs other seed data resets fenster and dm and calls
// starten again.
class KostenTourenTest : public QObject {
    Q_OBJECT

private:
    // Owns the session that every table in this class opens; cleanup frees it last, after the
    // window and the data module.
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<ui::testing::FakeClock> uhr;
    // Also published through the global fleet::DataModule1 while it lives; cleanup clears that
    // global before freeing it.
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;

    // Appends one row straight to a table under the fleet alias, bypassing the data module; felder
    // and werte are matched by position.
    void zeile(const char *tabelle, const QStringList &felder, const QVariantList &werte)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, tabelle, felder, werte);
    }
    // Edits the record that is current right after Open in the settings table; a data module
    // already running sees the change only after TTblEinstellungenAllgem is refreshed, as the
    // later tests do.
    void einstellung(const QString &feld, const QVariant &wert)
    {
        dbe::TTable t(&umgebung->session());
        t.SetDatabaseName(fleet::kAliasFuhrpkMand);
        t.SetTableName("Kfzsyste.DB");
        t.Open();
        t.Edit();
        t.FieldByName(feld)->SetValue(wert);
        t.Post();
    }
    // The data module is built and made global before the window, so the window and its pages find
    // it when they are created.
    void starten()
    {
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
    }
    fleet::KostenSeite &kosten() { return fenster->Kosten(); }
    fleet::TourenSeite &touren() { return fenster->Touren(); }
    // The data module's cursor on the vehicle's rows of a table, counted afresh.
    int anzahl(const char *tabelle, const QString &kfzNr = {})
    {
        // A separate table, not one of the data module's cursors, so the count shows what is
        // stored, unaffected by page filters or pending inserts.
        dbe::TTable t(&umgebung->session());
        t.SetDatabaseName(fleet::kAliasFuhrpark);
        t.SetTableName(tabelle);
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            n += kfzNr.isEmpty() || t.FieldByName("KfzNr")->AsString() == kfzNr;
        return n;
    }
    // Moving the main cursor makes the pages follow that vehicle; a failed Locate fails the test,
    // but QVERIFY returns only from this helper.
    void fahrzeugWaehlen(const QString &kfzNr) { QVERIFY(dm->TTblMain.Locate("KfzNr", kfzNr)); }
    QStringList notizen()
    {
        // Lists every note as "vehicle/name/value" in table order; tests compare the exact list to
        // prove which single note a roll-forward removed.
        dbe::TTable t(&umgebung->session());
        t.SetDatabaseName(fleet::kAliasFuhrpark);
        t.SetTableName("KfzTerminInfo.db");
        t.Open();
        QStringList n;
        for (t.First(); !t.Eof(); t.Next())
            n << t.FieldByName("Kfznr")->AsString() + "/" + t.FieldByName("TerminName")->AsString() + "/" +
                     t.FieldByName("TerminWert")->AsString();
        return n;
    }
    void notiz(const QString &kfzNr, const QString &name, const QString &wert)
    {
        zeile("KfzTerminInfo.db", {"Kfznr", "TerminName", "TerminWert"}, {kfzNr, name, wert});
    }
    // Reads from the data module's cursor, so an unposted edit is visible; the refused-post check
    // relies on this.
    QVariant stamm(const char *feld) { return dm->TTblMain.FieldByName(feld)->Value(); }
    void tour(const QString &kfzNr, const QString &name, const QVariantList &rest)
    {
        // rest must hold exactly ten values in the order of the field list after KfzNr and Tour,
        // from Datum to Bemerkungen.
        zeile("KfzTour.db",
              {"KfzNr", "Tour", "Datum", "DatumBis", "FahrerName", "Kostenstelle", "AbfahrtKm", "AnkunftKm",
               "GefahrenKm", "PalettenPlus", "PalettenMinus", "Bemerkungen"},
              QVariantList{kfzNr, name} + rest);
    }

private slots:
    void init()
    {
        // The globals below outlive a test, so they are reset here before anything is built.
        umgebung = std::make_unique<kerntest::Umgebung>();
        uhr = std::make_unique<ui::testing::FakeClock>(kHeute + 0.5);
        fleet::NurLesen = false;
        fleet::TourenModus = true;
        fleet::TourZwischenablage = {};
        // A-1 has an HU date of 15.03.2005 and a small-inspection value of 45000, while B-2 has
        // only its key; the tests expect A-1 to be current after starten.
        zeile("KfzStamm.db", {"KfzNr", "KfzTUEVTermin", "KfzKlInspektionTermin"},
              {"A-1", encodeDate(2005, 3, 15), 45000.0});
        zeile("KfzStamm.db", {"KfzNr"}, {"B-2"});
    }
    void cleanup()
    {
        // Teardown runs in reverse order of construction: window, global pointer, data module,
        // clock, environment. The two read-only flags are reset because some tests set them; tests
        // that switch TerminMeldungZeigen off switch it back themselves.
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        uhr.reset();
        umgebung.reset();
        fleet::LeseModus = false;
        fleet::NurLesen = false;
    }

    // ---- cost and tour pages

    void aNewCostRecordIsDatedLikeTheLastReceipt()
    {
        // With no receipts at all, a new cost row gets today's date and the current vehicle's
        // number.
        starten();
        ui::testing::ScriptedMessages meldungen;
        kosten().TBtnVarKostenNeu->click();
        QCOMPARE(dm->TTblVarKosten.State(), dbe::TDataSetState::dsInsert);
        QCOMPARE(dm->TTblVarKosten.FieldByName("BelegDatum")->AsDateTime(), kHeute);
        QCOMPARE(dm->TTblVarKosten.FieldByName("KfzNr")->AsString(), QStringLiteral("A-1"));
        // "&Löschen" while entering drops the row without a question.
        kosten().TBtnVarKostenLoeschen->click();
        QCOMPARE(dm->TTblVarKosten.State(), dbe::TDataSetState::dsBrowse);
        QCOMPARE(anzahl("KfzVar.db"), 0);
        // The window and module are torn down so that the next starten sees the receipts added
        // below.
        fenster.reset();
        dm.reset();

        // Inserted out of date order; B-2's later receipt does not count for A-1.
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer"}, {"A-1", encodeDate(2005, 3, 31), "R-1"});
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer"}, {"A-1", encodeDate(2005, 1, 15), "R-2"});
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer"}, {"B-2", encodeDate(2005, 5, 1), "R-3"});
        starten();
        dm->TTblVar.SetTableName("irgendwas.db"); // left by an earlier borrower
        kosten().TBtnVarKostenNeu->click();
        // A-1's receipts are 31.03 and 15.01; the later one wins even though it was inserted
        // first, and B-2's 01.05 is ignored.
        QCOMPARE(dm->TTblVarKosten.FieldByName("BelegDatum")->AsDateTime(), encodeDate(2005, 3, 31));
        // The grid's selected column is the date column, ready for input.
        QCOMPARE(kosten().Raster()->columnField(kosten().Raster()->selectedIndex())->FieldName(),
                 QStringLiteral("BelegDatum"));
        // Whatever table name the scratch table had, afterwards it is closed and unlinked from any
        // master.
        QVERIFY(!dm->TTblVar.Active());
        QVERIFY(dm->TTblVar.MasterSource() == nullptr);
        // Saved through the cost rules: an amount is still missing.
        meldungen.expectError("Bitte geben Sie noch die Kosten in die entsprechende Spalte ein.");
        kosten().TBtnVarKostenSpeichern->click();
        // The refused save leaves the row in insert, so the amount can still be entered.
        QCOMPARE(dm->TTblVarKosten.State(), dbe::TDataSetState::dsInsert);
        dm->TTblVarKosten.FieldByName("ReparaturKosten")->SetAsFloat(1234.5);
        kosten().TBtnVarKostenSpeichern->click();
        QCOMPARE(dm->TTblVarKosten.State(), dbe::TDataSetState::dsBrowse);
        // Three rows: R-1, R-2 and the one just saved.
        QCOMPARE(anzahl("KfzVar.db", "A-1"), 3);
        QVERIFY(meldungen.verifyDone());
    }

    void aNewTourStartsWhereTheLastArrived()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // With no tours, a new tour starts at 0 km and is dated today.
        touren().BtnTourenNeu->click();
        QCOMPARE(dm->TTblTouren.FieldByName("AbfahrtKm")->AsFloat(), 0.0);
        QCOMPARE(dm->TTblTouren.FieldByName("Datum")->AsDateTime(), kHeute);
        // Deleting while inserting discards the new row.
        touren().TBtnTourenLoeschen->click();
        fenster.reset();
        dm.reset();

        // The later tour "Süd" arrived at 12345 km, and that reading and its date should be taken
        // over.
        tour("A-1", "Nord",
             {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 12000.0, 12200.0, 200.0, 0, 0, ""});
        tour("A-1", "Süd",
             {encodeDate(2005, 3, 1), QVariant(), "Meier", "K1", 12200.0, 12345.0, 145.0, 0, 0, ""});
        starten();
        touren().BtnTourenNeu->click();
        // The start reading comes from the latest tour's arrival and the date from that tour, not
        // from today.
        QCOMPARE(dm->TTblTouren.FieldByName("AbfahrtKm")->AsFloat(), 12345.0);
        QCOMPARE(dm->TTblTouren.FieldByName("Datum")->AsDateTime(), encodeDate(2005, 3, 1));
        QCOMPARE(touren().Raster()->columnField(touren().Raster()->selectedIndex())->FieldName(),
                 QStringLiteral("Datum"));
        touren().TBtnTourenLoeschen->click();
        QVERIFY(meldungen.verifyDone());
    }

    // A tour the rules refuse on "Speichern" is told to the user and stays
    // in edit; the refusal is no fault to trace, a failure of the storage is.
    void aRefusedSaveIsToldNotTraced()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Collects trace lines in the static Spur::zeilen for the checks below.
        kerntest::Spur spur;
        touren().BtnTourenNeu->click();
        meldungen.expectError(QStringLiteral(
            "Bitte geben Sie einen Abfahrts- und Ankunftskilometerstand ein, oder geben Sie die gefahrenen "
            "Kilometer direkt ein, da sonst für die Auswertung keine Tourenkilometer zugeordnet werden "
            "können"));
        touren().BtnTourenSpeichern->click();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(dm->TTblTouren.State(), dbe::TDataSetState::dsInsert);
        // The refusal shown to the user left no trace line.
        QVERIFY2(kerntest::Spur::zeilen.isEmpty(), qPrintable(kerntest::Spur::zeilen.join('\n')));

        // A throwing BeforePost hook plays the storage failure; the save handler records it in the
        // trace with the prefix "übergangen:".
        dm->TTblTourenBeforePost = [](dbe::TDataSet &) { throw std::runtime_error("Platte voll"); };
        touren().BtnTourenSpeichern->click();
        QVERIFY2(kerntest::Spur::zeilen.join('\n').contains(QStringLiteral("übergangen: Platte voll")),
                 qPrintable(kerntest::Spur::zeilen.join('\n')));
        touren().TBtnTourenLoeschen->click();
    }

    void deletingAsksAndReportsAFailure()
    {
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "ReparaturKosten"},
              {"A-1", encodeDate(2005, 3, 31), "R-1", 10.0});
        tour("A-1", "Nord", {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 0.0, 0.0, 200.0, 0, 0, ""});
        starten();
        ui::testing::ScriptedMessages meldungen;
        const QString kostenFrage = "Möchten Sie den markierten Kostendatensatz wirklich löschen";
        const QString tourFrage = "Möchten Sie den markierten Tourendatensatz wirklich löschen";
        // ScriptedMessages answers the questions in order; false declines both deletions.
        meldungen.expectQuestion(kostenFrage, false).expectQuestion(tourFrage, false);
        kosten().TBtnVarKostenLoeschen->click();
        touren().TBtnTourenLoeschen->click();
        // Declining kept both rows: 1 cost row plus 1 tour.
        QCOMPARE(anzahl("KfzVar.db") + anzahl("KfzTour.db"), 2);
        meldungen.expectQuestion(kostenFrage, true).expectQuestion(tourFrage, true);
        kosten().TBtnVarKostenLoeschen->click();
        touren().TBtnTourenLoeschen->click();
        // Confirming removed both.
        QCOMPARE(anzahl("KfzVar.db") + anzahl("KfzTour.db"), 0);
        // Nothing left to delete: the engine refuses.
        meldungen.expectQuestion(kostenFrage, true)
            .expectError("Löschen des Kostendatensatzes nicht möglich");
        meldungen.expectQuestion(tourFrage, true).expectError("Löschen des Tourendatensatzes nicht möglich");
        kosten().TBtnVarKostenLoeschen->click();
        touren().TBtnTourenLoeschen->click();
        QVERIFY(meldungen.verifyDone());
    }

    void theCostPeriodViewFiltersByYearOrMonth()
    {
        // R-3 is dated 2004, and R-2 is dated March although its Monat field reads April, so the
        // filters below go by the Jahr and Monat fields, not by the receipt date.
        for (auto [nummer, jahr, monat] :
             {std::tuple{"R-1", "2005", "März"}, {"R-2", "2005", "April"}, {"R-3", "2004", "März"}})
            zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "Jahr", "Monat"},
                  {"A-1", encodeDate(QString(jahr).toInt(), 3, 1), nummer, jahr, QString::fromUtf8(monat)});
        starten();
        dbe::TTable &k = dm->TTblVarKosten;
        kosten().CmbBoxKostenJahr->setCurrentText("2005");
        kosten().CmbBoxKostenMonat->setCurrentText("März");

        kosten().RadioGrpKostenSicht->setItemIndex(2); // runs the click
        // Index 2 is the year view: a numeric filter on Jahr gives R-1 and R-2, so 2 rows; only
        // the year box stays enabled.
        QCOMPARE(k.Filter(), QStringLiteral("Jahr = 2005"));
        QVERIFY(k.Filtered());
        QCOMPARE(k.RecordCount(), 2);
        QVERIFY(kosten().CmbBoxKostenJahr->isEnabled());
        QVERIFY(!kosten().CmbBoxKostenMonat->isEnabled());
        // A month picked under "Jahr" changes nothing.
        kosten().CmbBoxKostenMonat->setCurrentText("April");
        kosten().CmbBoxKostenMonatChange();
        QCOMPARE(k.Filter(), QStringLiteral("Jahr = 2005"));

        kosten().CmbBoxKostenMonat->setCurrentText("März");
        // Index 1 filters on year and month as quoted strings, which leaves only R-1.
        kosten().RadioGrpKostenSicht->setItemIndex(1);
        QCOMPARE(k.Filter(), QStringLiteral("(Jahr = '2005') and (Monat = 'März')"));
        QCOMPARE(k.RecordCount(), 1);
        // Changing the year under the month view filters again: 2004 with "März" finds R-3.
        kosten().CmbBoxKostenJahr->setCurrentText("2004");
        kosten().CmbBoxKostenJahrChange();
        QCOMPARE(k.Filter(), QStringLiteral("(Jahr = '2004') and (Monat = 'März')"));
        QCOMPARE(k.FieldByName("BelegNummer")->AsString(), QStringLiteral("R-3"));
        // Run again (as the rules do by setting the group): the same state.
        kosten().RadioGrpKostenSichtClick();
        QCOMPARE(k.RecordCount(), 1);

        // Index 0 shows every row: the filter is cleared, all 3 rows are visible and the year box
        // is disabled, so a year change there filters nothing.
        kosten().RadioGrpKostenSicht->setItemIndex(0);
        QVERIFY(k.Filter().isEmpty());
        QVERIFY(!k.Filtered());
        QCOMPARE(k.RecordCount(), 3);
        QVERIFY(!kosten().CmbBoxKostenJahr->isEnabled());
        kosten().CmbBoxKostenJahrChange();
        QVERIFY(!k.Filtered());
    }

    void theMemoIndicatorFollowsTheText()
    {
        // A third vehicle whose stored memo is not empty.
        zeile("KfzStamm.db", {"KfzNr", "Memo"}, {"C-3", "Zahnriemen prüfen"});
        starten();
        fleet::MemoSeite &memo = fenster->Memo();
        // Reads the indicator panel's background, which is red when the memo has text and the
        // button-face colour when it is empty.
        const auto farbe = [this] { return fenster->TPanMemoLED->palette().color(QPalette::Window); };
        const QColor rot = ui::toQColor(ui::color::Red), grau = ui::toQColor(ui::color::BtnFace);
        // Shown with the vehicle.
        fahrzeugWaehlen("C-3");
        QCOMPARE(farbe(), rot);
        fahrzeugWaehlen("A-1");
        QCOMPARE(farbe(), grau);
        // Typed and emptied.
        dm->TTblMain.Edit();
        // A lone line break already counts as text.
        memo.EditDBMemo->setPlainText("\n");
        QCOMPARE(farbe(), rot);
        memo.EditDBMemo->clear();
        QCOMPARE(farbe(), grau);

        // "&Speichern" posts the memo.
        memo.EditDBMemo->setPlainText("Öl nachfüllen");
        memo.BtnMemoSpeichern->click();
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsBrowse);
        // The refresh reads the value back from storage, proving the post reached it.
        dm->TTblMain.Refresh();
        QCOMPARE(dm->TTblMain.FieldByName("Memo")->AsString(), QStringLiteral("Öl nachfüllen"));
    }

    void readOnlyDisablesTheSixButtonsButNotTheMemosSave()
    {
        starten();
        // Read-only disables the three buttons on each of the two pages, but the memo's save stays
        // enabled.
        fleet::NurLeseModusSetzen(true);
        for (QPushButton *k :
             {kosten().TBtnVarKostenNeu, kosten().TBtnVarKostenSpeichern, kosten().TBtnVarKostenLoeschen,
              touren().BtnTourenNeu, touren().BtnTourenSpeichern, touren().TBtnTourenLoeschen})
            QVERIFY2(!k->isEnabled(), qPrintable(k->objectName()));
        QVERIFY(fenster->Memo().BtnMemoSpeichern->isEnabled());
        fleet::NurLeseModusSetzen(false);
        // Leaving read-only enables the buttons again.
        QVERIFY(touren().BtnTourenNeu->isEnabled());
    }

    // ---- the tour clipboard

    void copyingAnIncompleteTourOpensTheEditDialog()
    {
        // The driven kilometres are null and both readings are 0, so the tour is incomplete.
        tour("A-1", "Nord",
             {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 0.0, 0.0, QVariant(), 0, 0, ""});
        starten();
        // Records each call to the appointment services instead of opening dialogs.
        fleet::testing::AufzeichnendeTerminDienste dienste;
        ui::testing::ScriptedMessages meldungen;
        // Before anything is copied, paste and Tourndern1 are disabled.
        QVERIFY(!touren().Toureinfgen1->isEnabled());
        QVERIFY(!touren().Tourndern1->isEnabled());
        touren().Tourkopieren1->trigger();
        // Copying an incomplete tour opens the edit dialog with argument 2, enables Tourndern1 and
        // leaves paste disabled.
        QCOMPARE(dienste.aufrufe, QStringList{"TourBearbeiten(2)"});
        QVERIFY(!touren().Toureinfgen1->isEnabled());
        QVERIFY(touren().Tourndern1->isEnabled());

        // A vehicle without tours has nothing to copy or move.
        fahrzeugWaehlen("B-2");
        meldungen.expectInformation(
            "Es ist bei diesem Fahrzeug noch keine Tour gespeichert, die Sie kopieren könnten");
        meldungen.expectInformation(
            "Es ist bei diesem Fahrzeug noch keine Tour gespeichert, die Sie verschieben könnten");
        touren().Tourkopieren1->trigger();
        touren().Tourverschieben1->trigger();
        QVERIFY(meldungen.verifyDone());
    }

    void aCopyIsRefusedForTheSameKeyAndInsertedOnceChanged()
    {
        tour("A-1", "Nord",
             {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 12000.0, 12200.0, 200.0, 7, 3, "Ladung"});
        tour("B-2", "Nord",
             {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 500.0, 600.0, 100.0, 0, 0, ""});
        starten();
        fleet::testing::AufzeichnendeTerminDienste dienste;
        ui::testing::ScriptedMessages meldungen;
        // A complete tour is copied without a dialog, its pallets go to the clipboard and paste is
        // enabled.
        touren().Tourkopieren1->trigger();
        QVERIFY(dienste.aufrufe.isEmpty());
        QVERIFY(touren().Toureinfgen1->isEnabled());
        QCOMPARE(fleet::TourZwischenablage.PalettenPlus, 7.0);

        // B-2 already has a tour with the same date, name, driver and cost centre, so the paste
        // below is refused, nothing is added and the clipboard stays usable.
        fahrzeugWaehlen("B-2");
        meldungen.expectWarning(
            "Das Einfügen der Tour ist nicht möglich - die zu kopierende Tour ist bei diesem Fahrzeug schon "
            "vorhanden\r\rTIP:\rWenn das Speichern der Tour zu diesem Fahrzeug sinnvoll ist, ändern Sie "
            "mindestens eines der folgenden Datenfelder \"Datum/Von\",\"Datum/Bis\",\"Tour\",\"FahrerName\" "
            "oder \"Kostenstelle\", um die Tour bei diesem Fahrzeug zu speichern.");
        touren().Toureinfgen1->trigger();
        QCOMPARE(anzahl("KfzTour.db", "B-2"), 1);
        QVERIFY(touren().Toureinfgen1->isEnabled());

        // Renaming the copied tour makes its key differ, so the paste goes through.
        fleet::TourZwischenablage.Tour = "Nord-2";
        meldungen.expectInformation("Bitte tragen Sie jetzt die Kilometerstände nach, wenn gewünscht");
        touren().Toureinfgen1->trigger();
        QVERIFY(meldungen.verifyDone());
        // Copying adds the tour to B-2 and leaves A-1's tour in place.
        QCOMPARE(anzahl("KfzTour.db", "B-2"), 2);
        QCOMPARE(anzahl("KfzTour.db", "A-1"), 1);
        dbe::TTable &t = dm->TTblTouren;
        QCOMPARE(t.FieldByName("Tour")->AsString(), QStringLiteral("Nord-2")); // positioned on it
        QCOMPARE(t.FieldByName("KfzNr")->AsString(), QStringLiteral("B-2"));
        // The readings are reset to 0 while the driven kilometres, the pallets and the remarks are
        // carried over.
        QCOMPARE(t.FieldByName("AbfahrtKm")->AsFloat(), 0.0);
        QCOMPARE(t.FieldByName("AnkunftKm")->AsFloat(), 0.0);
        QCOMPARE(t.FieldByName("GefahrenKm")->AsFloat(), 200.0);
        QVERIFY(t.FieldByName("DatumBis")->IsNull());
        QCOMPARE(t.FieldByName("PalettenPlus")->AsFloat(), 7.0);
        QCOMPARE(t.FieldByName("PalettenMinus")->AsFloat(), 3.0);
        QCOMPARE(t.FieldByName("Bemerkungen")->AsString(), QStringLiteral("Ladung"));
        // After a paste both menu entries are disabled and the scratch table is closed.
        QVERIFY(!touren().Toureinfgen1->isEnabled());
        QVERIFY(!touren().Tourndern1->isEnabled());
        QVERIFY(!dm->TTblVar.Active());
    }

    void aMoveHandsTheTourToAnotherVehicle()
    {
        tour("A-1", "Nord",
             {encodeDate(2005, 2, 1), encodeDate(2005, 2, 3), "Meier", "K1", 12000.0, 12200.0, 200.0, 7, 3,
              "x"});
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Moving enables paste but not Tourndern1.
        touren().Tourverschieben1->trigger();
        QVERIFY(touren().Toureinfgen1->isEnabled());
        QVERIFY(!touren().Tourndern1->isEnabled());
        meldungen.expectInformation("Sie können eine Tour nur zu einem anderen Fahrzeug verschieben");
        // Pasting onto the same vehicle is refused and the tour stays with A-1.
        touren().Toureinfgen1->trigger();
        QCOMPARE(anzahl("KfzTour.db", "A-1"), 1);

        fahrzeugWaehlen("B-2");
        // On another vehicle the paste moves the tour: A-1 goes from 1 to 0 tours and B-2 from 0
        // to 1.
        touren().Toureinfgen1->trigger();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(anzahl("KfzTour.db", "A-1"), 0);
        QCOMPARE(anzahl("KfzTour.db", "B-2"), 1);
        dbe::TTable &t = dm->TTblTouren;
        QCOMPARE(t.FieldByName("KfzNr")->AsString(), QStringLiteral("B-2"));
        QCOMPARE(t.FieldByName("AbfahrtKm")->AsFloat(), 0.0);
        QCOMPARE(t.FieldByName("AnkunftKm")->AsFloat(), 0.0);
        QCOMPARE(t.FieldByName("GefahrenKm")->AsFloat(), 200.0);
        // The end date is kept by the move, while the readings are zeroed as with a copy.
        QCOMPARE(t.FieldByName("DatumBis")->AsDateTime(), encodeDate(2005, 2, 3));
        QCOMPARE(t.FieldByName("PalettenPlus")->AsFloat(), 7.0);
        QVERIFY(!touren().Toureinfgen1->isEnabled());
    }

    void anEngineErrorDuringAPasteStillCleansUp()
    {
        tour("A-1", "Nord", {encodeDate(2005, 2, 1), QVariant(), "Meier", "K1", 0.0, 0.0, 200.0, 0, 0, ""});
        starten();
        ui::testing::ScriptedMessages meldungen;
        touren().Tourkopieren1->trigger();
        fahrzeugWaehlen("B-2");
        // The scratch table found open elsewhere: pointing it at the tours fails.
        dm->TTblVar.SetTableName("KfzStamm.db");
        dm->TTblVar.Open();
        // Called directly, the database error propagates, yet the scratch table is closed, the
        // tour cursor's controls are enabled again and no row was written.
        QVERIFY_THROWS_EXCEPTION(dbe::EDatabaseError, fleet::TourZwischenablageEinfuegen());
        QVERIFY(!dm->TTblVar.Active());
        QVERIFY(!dm->TTblTouren.ControlsDisabled());
        QCOMPARE(anzahl("KfzTour.db", "B-2"), 0);
        // Through the menu the error reaches the error display.
        dm->TTblVar.SetTableName("KfzStamm.db");
        dm->TTblVar.Open();
        // Through the menu the same error is shown to the user, and the clipboard is kept, so
        // paste stays enabled.
        meldungen.expectError("Diese Operation ist bei einer geöffneten Datenmenge nicht zulässig");
        touren().Toureinfgen1->trigger();
        QVERIFY(meldungen.verifyDone());
        QVERIFY(touren().Toureinfgen1->isEnabled());
    }

    // ---- appointment roll-forward

    void aRollForwardMovesTheDateAndDeletesExactlyTheOldNote()
    {
        // HU interval of 24 months.
        einstellung("TUEVTIntervall", 24.0);
        // Three notes; only A-1's HU note matches the appointment being rolled forward.
        notiz("A-1", "TTblTermineTUEVTermin", "15.03.2005");
        notiz("A-1", "TTblTermineASUTermin", "15.03.2005");
        notiz("B-2", "TTblTermineTUEVTermin", "15.03.2005");
        starten();
        ui::testing::ScriptedMessages meldungen;
        meldungen.expectInformation(kHuErfolg);
        fenster->TerminFortschreiben("EditTUEVTermin");
        QVERIFY(meldungen.verifyDone());
        // 15.03.2005 plus 24 months gives 15.03.2007.
        QCOMPARE(stamm("KfzTUEVTermin").toDouble(), encodeDate(2007, 3, 15));
        // The note for A-1's other appointment and B-2's note with the same name both survive.
        QCOMPARE(notizen(), (QStringList{"A-1/TTblTermineASUTermin/15.03.2005",
                                         "B-2/TTblTermineTUEVTermin/15.03.2005"}));
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsBrowse);
    }

    void kilometreKindsAddTheirIntervalAndRefuseAnOverflow()
    {
        // 45000 plus 15000 gives 60000, and the matching note is deleted.
        einstellung("KlInspektionTIntervall", 15000.0);
        notiz("A-1", "TTblTermineKlInspektionTermin", "45000");
        starten();
        ui::testing::ScriptedMessages meldungen;
        meldungen.expectInformation("Kl. Inspektionstermin erfolgreich fortgeschrieben.");
        fenster->TerminFortschreiben("EditKlInspektionTermin");
        QCOMPARE(stamm("KfzKlInspektionTermin").toDouble(), 60000.0);
        QVERIFY(notizen().isEmpty());

        dm->TTblMain.Edit();
        // 2147480000 plus 10000 is 2147490000, past the largest 32-bit int of 2147483647, so this
        // roll-forward must fail.
        dm->TTblMain.FieldByName("KfzKlInspektionTermin")->SetAsFloat(2147480000.0);
        dm->TTblMain.Post();
        notiz("A-1", "TTblTermineKlInspektionTermin", "2147480000");
        einstellung("KlInspektionTIntervall", 10000.0);
        // The running module re-reads the settings to pick up the new interval.
        dm->TTblEinstellungenAllgem.Refresh();
        meldungen.expectError("Integer-Überlauf");
        fenster->TerminFortschreiben("EditKlInspektionTermin");
        QVERIFY(meldungen.verifyDone());
        // The value is unchanged and the note is kept after the overflow.
        QCOMPARE(stamm("KfzKlInspektionTermin").toDouble(), 2147480000.0);
        QCOMPARE(notizen().size(), 1);
    }

    void aMissingValueOrIntervalWarnsAndKeepsTheNote()
    {
        // No HU interval is set in this test, so this HU note must survive.
        notiz("A-1", "TTblTermineTUEVTermin", "15.03.2005");
        // Free appointment 6 has an interval, but A-1 has no value for it.
        einstellung("FrTermin6TIntervall", 12.0);
        starten();
        ui::testing::ScriptedMessages meldungen;
        // The label's text supplies the name used in that warning.
        fenster->Stammdaten().findChild<QLabel *>("LblFreierTermin6")->setText("Ölwechsel");
        meldungen.expectWarning(fehlerText("HU-Termin")); // no interval
        meldungen.expectWarning(fehlerText("Ölwechsel")); // no due date
        // The AU appointment has neither a value nor an interval.
        meldungen.expectWarning(fehlerText("AU-Termin"));
        fenster->TerminFortschreiben("EditTUEVTermin");
        fenster->TerminFortschreiben("EditFreierTermin6");
        fleet::TerminMeldungZeigen = false; // warnings still come
        fenster->TerminFortschreiben("EditASUTermin");
        fleet::TerminMeldungZeigen = true;
        QVERIFY(meldungen.verifyDone());
        // Only the one HU note existed and it is kept; the HU date is unchanged.
        QCOMPARE(notizen().size(), 1);
        QCOMPARE(stamm("KfzTUEVTermin").toDouble(), encodeDate(2005, 3, 15));
        // Not one of the appointment edits: nothing happens.
        fenster->TerminFortschreiben("EditKfzNr");
    }

    void readOnlyAndSilentModesAndARefusedPost()
    {
        einstellung("TUEVTIntervall", 0.0); // "0" counts as set
        notiz("A-1", "TTblTermineTUEVTermin", "15.03.2005");
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Each of the two flags alone blocks the roll-forward with a notice and leaves the note
        // alone.
        for (bool *schalter : {&fleet::NurLesen, &fleet::LeseModus}) {
            *schalter = true;
            meldungen.expectInformation("Sie haben nur Leserechte!");
            fenster->TerminFortschreiben("EditTUEVTermin");
            *schalter = false;
        }
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(notizen().size(), 1);

        // In silent mode no message is expected; the note is deleted, and the interval of 0 leaves
        // the date at 15.03.2005 plus 0 months.
        fleet::TerminMeldungZeigen = false;
        fenster->TerminFortschreiben("EditTUEVTermin");
        fleet::TerminMeldungZeigen = true;
        QVERIFY(notizen().isEmpty());
        QCOMPARE(stamm("KfzTUEVTermin").toDouble(), encodeDate(2005, 3, 15));

        // A rule refuses the post: no success, the vehicle stays in edit with the new date.
        einstellung("TUEVTIntervall", 1.0);
        dm->TTblEinstellungenAllgem.Refresh();
        // The hook aborts the post silently, which leaves the vehicle in edit with the new date;
        // Cancel then drops that change.
        dm->TTblMainBeforePost = [](dbe::TDataSet &) { base::abortSilently(); };
        fenster->TerminFortschreiben("EditTUEVTermin");
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsEdit);
        QCOMPARE(stamm("KfzTUEVTermin").toDouble(), encodeDate(2005, 4, 15));
        dm->TTblMain.Cancel();
    }

    void aCostReceiptForTheInspectionRollsItForward()
    {
        einstellung("TUEVTIntervall", 24.0);
        starten();
        ui::testing::ScriptedMessages meldungen;
        dbe::TTable &k = dm->TTblVarKosten;
        // A receipt with inspection costs and the mark "TUV" offers the HU roll-forward when
        // posted.
        k.Append();
        k.FieldByName("BelegDatum")->SetAsDateTime(encodeDate(2005, 3, 14));
        k.FieldByName("UntersuchungKosten")->SetAsFloat(1250.0);
        k.FieldByName("TerminKz")->SetAsString("TUV");
        meldungen.expectQuestion("Möchten Sie den HU-Termin fortschreiben", true)
            .expectInformation(kHuErfolg);
        k.Post();
        QVERIFY(meldungen.verifyDone());
        // The new date counts from the stored 15.03.2005, not from the receipt's 14.03, giving
        // 15.03.2007.
        QCOMPARE(stamm("KfzTUEVTermin").toDouble(), encodeDate(2007, 3, 15));
    }

    void thePopupSitsOnEveryAppointmentEdit()
    {
        starten();
        fleet::StammdatenSeite &s = fenster->Stammdaten();
        // The appointment popup has two entries, and the one checked here is the roll-forward
        // entry.
        QCOMPARE(s.TPopupMenuTermin->actions().size(), 2);
        QCOMPARE(s.NchstenTermin1->text(), QStringLiteral("Termin fortschreiben"));
        QStringList ohne;
        // The seven named appointment edits and the 14 free ones must all use a custom context
        // menu; those that do not are collected so the failure message names them.
        for (const char *e :
             {"EditTUEVTermin", "EditASUTermin", "EditInspektionTermin", "EditKlInspektionTermin",
              "EditGrInspektionTermin", "EditVignetteTermin1", "EditVignetteTermin2"})
            if (s.findChild<QWidget *>(e)->contextMenuPolicy() != Qt::CustomContextMenu)
                ohne << e;
        for (int i = 1; i <= 14; ++i)
            if (s.findChild<QWidget *>(QStringLiteral("EditFreierTermin%1").arg(i))->contextMenuPolicy() !=
                Qt::CustomContextMenu)
                ohne << QString::number(i);
        QVERIFY2(ohne.isEmpty(), qPrintable(ohne.join(',')));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(KostenTourenTest)
#include "kosten_touren_test.moc"
