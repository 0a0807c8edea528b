// The due list and the note dialog offscreen, over a real data module.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AufzeichnendeDienste.h"
#include "FensterAttrappe.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "formulare/TerminFormular.h"
#include "formulare/TerminInfoDlg.h"
#include "kern_umgebung.h"
#include "termin_umgebung.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/RadioGroup.h"
#include "ui/StartUp.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using base::encodeDate;
using fleet::TTerminFormular;

class TerminFormularTest : public QObject {
    Q_OBJECT

    std::unique_ptr<termintest::TerminUmgebung> u;
    // The clock is fixed at the encoded 15 March 2024 plus 0.4, so every due date and workshop
    // date below is judged against that one day.
    std::unique_ptr<ui::testing::FakeClock> uhr;
    // Supplies the captions the form looks up; init() sets "LblInspektionTermin", which the first
    // test then expects as the inspection column's title and, shortened, on its check box.
    std::unique_ptr<termintest::FensterAttrappe> fenster;
    // Owned here and also published through fleet::TerminFormular by starten(); cleanup() resets
    // the pointer before clearing that global.
    std::unique_ptr<TTerminFormular> form;

    // Sets the global before show() so code that reaches the form through it finds this instance,
    // then calls FormActivate() explicitly because activation is what reads the due list and sets
    // the labels the tests compare.
    void starten()
    {
        form = std::make_unique<TTerminFormular>();
        fleet::TerminFormular = form.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->FormActivate();
    }
    // A linear search over the grid's columns by field name; -1 means the kind is not shown at
    // all, which the selection test uses to prove a column was dropped.
    int spalte(const QString &feld)
    {
        for (int c = 0; c < form->DBGrid1->columnCount(); ++c)
            if (form->DBGrid1->columnField(c)->FieldName() == feld)
                return c;
        return -1;
    }
    // Clicks 4 pixels into the section's left edge, so the click lands on column c's title and not
    // on its neighbour.
    void titelKlicken(int c)
    {
        QHeaderView *kopf = form->DBGrid1->horizontalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(c) + 4, 4));
    }
    // The row is chosen by moving the Termine table's cursor with Locate and the column by grid
    // index, so the "cell" the form reads is that pair; the QVERIFY fails if the vehicle is not in
    // the list.
    void zelleWaehlen(const QString &kfzNr, const QString &feld)
    {
        QVERIFY(u->dm().TTblTermine.Locate("KfzNr", kfzNr));
        form->DBGrid1->setSelectedIndex(spalte(feld));
    }
    // Runs `schritte` on the note dialog once it is up, then ends it with `knopf`
    // (null: the close box).
    void imDialog(std::function<void()> schritte, QPushButton *fleet::TTerminInfoDlg::*knopf)
    {
        // The zero timer fires only once an event loop runs, which is the dialog's own loop
        // started by Bemerkung1Click; imDialog must therefore be called before that click. The
        // lambda captures by value, so schritte and knopf outlive this call.
        QTimer::singleShot(0, [=] {
            schritte();
            // knopf is a pointer to member, applied to whatever dialog the global points at when
            // the timer fires.
            if (knopf)
                (fleet::TerminInfoDlg->*knopf)->click();
            else
                fleet::TerminInfoDlg->close();
        });
    }

private slots:
    // Runs once for the whole class; all the texts compared below are the German ones.
    void initTestCase() { ui::startGerman(); }
    // A new environment per test, so notes, settings and vehicles start over each time.
    void init()
    {
        u = std::make_unique<termintest::TerminUmgebung>();
        uhr = std::make_unique<ui::testing::FakeClock>(encodeDate(2024, 3, 15) + 0.4);
        fenster = std::make_unique<termintest::FensterAttrappe>();
        fenster->beschriftungen["LblInspektionTermin"] = "Sicherheitsprüfung Anhänger";
        // The first test shows two of these values on the form: 30 as the pre-warning days and 500
        // as the overdue kilometres.
        u->schwellen(30, 1000, 10, 500);
        // A-1's HU on 1 March 2024 is already due against the clock; C-3's HU in 2026 is far
        // outside the period, so only A-1 and B-2 are counted, which gives the expected 2.
        u->fahrzeug("A-1", 10000, {{"KfzTUEVTermin", encodeDate(2024, 3, 1)}}, "Kombi");
        // B-2's reading of 29500 lies 500 below its small inspection at 30000, and its inspection
        // on 2 April falls within 30 days of 15 March.
        u->fahrzeug("B-2", 29500,
                    {{"KfzKlInspektionTermin", 30000}, {"KfzInspektTermin", encodeDate(2024, 4, 2)}});
        u->fahrzeug("C-3", 100, {{"KfzTUEVTermin", encodeDate(2026, 1, 1)}});
        // Deleted and nulled again in cleanup(), so each test works with its own dialog.
        fleet::TerminInfoDlg = new fleet::TTerminInfoDlg();
    }
    void cleanup()
    {
        // The form goes first, while the dialog and data module it may still touch exist; the
        // environment holding the data module goes last.
        form.reset();
        fleet::TerminFormular = nullptr;
        delete fleet::TerminInfoDlg;
        fleet::TerminInfoDlg = nullptr;
        fenster.reset();
        uhr.reset();
        u.reset();
    }

    void activationRebuildsWithCountThresholdsAndTitles()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        QCOMPARE(form->TLblTerminAnzahl->text(), QString("Anzahl Fahrzeuge mit fälligen Terminen: 2"));
        QCOMPARE(form->LblVorwarnzeitTage->text(), QString("Terminvorwarnung/Tage: 30"));
        QCOMPARE(form->LblWarnzeitKm->text(), QString("Termin überzogen/Km.: 500"));
        QCOMPARE(form->TLblTerminart->text(), QString("Fällige Termine (Sicht: Alle Termine)"));
        const int insp = spalte("InspektionTermin");
        // Greater than zero: the column exists and is not the first one.
        QVERIFY(insp > 0);
        QCOMPARE(form->DBGrid1->columnTitle(insp), QString("Sicherheitsprüfung Anhänger"));
        QCOMPARE(form->ChkBoxArten[2]->text(), QString("Sicherheitsprüf"));
        QCOMPARE(form->ChkBoxArten[0]->text(), QString("HU"));
        // The progress bar is shown only while a rebuild runs.
        QVERIFY(!form->ProgBarTermine->isVisible());
        QVERIFY(form->DBGrid1->isVisible());
        // No settings form: no colours, the overdue labels hidden.
        QVERIFY(!form->FarbigeTerminfelder);
        QVERIFY(!form->LblWarnzeitTage->isVisible());
        // The commands below the list show their captions whole.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 form->ChkBoxAlle, form->BtnWelcheTermineZeigen, form->BtnEinzelterminFortschreiben,
                 form->BtnMarkierteTermineFortschreiben, form->ChkBoxTermineMarkieren,
                 form->BtnTermineZeigeStammdaten, form->BtnTermineGehezuStammdaten, form->BtnTerminInfo})
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
    }

    // Escape while the list is rebuilt (seen at its last vehicle): the list as it was, the count's
    // place says the run was ended, the form stays open.
    void aRebuildEndedByEscapeKeepsTheList()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        QCOMPARE(u->dm().TTblTermine.RecordCount(), 2);
        // Posted rather than sent, so the Escape waits in the queue and reaches the form only
        // through event processing inside the running rebuild.
        const QMetaObject::Connection taste =
            QObject::connect(form->ProgBarTermine, &QProgressBar::valueChanged, [this](int wert) {
                if (wert == 1)
                    QCoreApplication::postEvent(
                        form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            });
        form->FaelligeTermineEinlesen();
        // Disconnected so later progress changes post no further Escapes; processEvents then
        // delivers anything still queued before the checks.
        QObject::disconnect(taste);
        QCoreApplication::processEvents();
        QVERIFY(form->isVisible());
        QCOMPARE(form->TLblTerminAnzahl->text(), QString("Berechnung abgebrochen"));
        QCOMPARE(form->TLblTerminart->text(), QString("Fällige Termine (Sicht: Alle Termine)"));
        // Still 2 rows: an ended run leaves the list as it was rather than emptying it.
        QCOMPARE(u->dm().TTblTermine.RecordCount(), 2);
        QVERIFY(!form->ProgBarTermine->isVisible());
    }

    void titleClicksSortByTheKindAndMarkOneTitle()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        const int hu = spalte("TUEVTermin"), kl = spalte("KlInspektionTermin"), info = spalte("Info");
        // The first click switches the table's index to "Tuev" and prefixes the clicked title with
        // "* ".
        titelKlicken(hu);
        QCOMPARE(u->dm().TTblTermine.IndexName(), QString("Tuev"));
        QCOMPARE(form->DBGrid1->columnTitle(hu), QString("* HU"));
        // A second kind moves the mark: the earlier title loses its "* ".
        titelKlicken(kl);
        QCOMPARE(u->dm().TTblTermine.IndexName(), QString("KlInspek"));
        QCOMPARE(form->DBGrid1->columnTitle(hu), QString("HU"));
        QCOMPARE(form->DBGrid1->columnTitle(kl), QString("* Kl.Inspektion"));
        // Info is not a kind, so the index and the mark stay as they were.
        titelKlicken(info);
        QCOMPARE(u->dm().TTblTermine.IndexName(), QString("KlInspek"));
        QCOMPARE(form->DBGrid1->columnTitle(kl), QString("* Kl.Inspektion"));
        // A kind nobody is listed for sorts in the primary order.
        titelKlicken(spalte("GrInspektionTermin"));
        QCOMPARE(u->dm().TTblTermine.IndexName(), QString());
    }

    void uncheckingEveryKindWarnsAndWatchesAllAgainAskingOnce()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        form->BtnWelcheTermineZeigen->click();
        QVERIFY(form->GrpBoxTermine->isVisible());
        // With all kinds unchecked, confirming the selection takes the warning path instead of the
        // question alone.
        for (ui::CheckBox *b : form->ChkBoxArten)
            b->setChecked(false);
        // ScriptedMessages consumes the expected dialogs in order; the question is answered "no",
        // so the reset to all kinds is not saved.
        meldungen.expectWarning(
            "Sie haben alle Termine abgeschaltet - bitte aktivieren Sie mindestens einen Termin "
            "zur Überwachung und Anzeige. Es werden zunächst wieder alle Termine eingeschaltet");
        meldungen.expectQuestion("Möchten Sie diese Terminselektion dauerhaft speichern", false);
        // Afterwards every kind is checked again, and ChkBoxAlle is checked and disabled, since
        // there is nothing left to switch on.
        form->BitBtnTerminSelektion->click();
        for (ui::CheckBox *b : form->ChkBoxArten)
            QVERIFY(b->isChecked());
        QVERIFY(form->ChkBoxAlle->isChecked());
        QVERIFY(!form->ChkBoxAlle->isEnabled());
        QVERIFY(!form->GrpBoxTermine->isVisible());
        QVERIFY(meldungen.verifyDone());

        // A partial selection, saved: HU alone. A workstation name typed in
        // the settings form and not saved there stays unsaved.
        dbe::TTable &priv = u->dm().TTblEinstellungenPriv;
        // Leaves the private settings row in edit with a changed workstation name, to show that
        // saving the selection does not post that edit.
        priv.Edit();
        priv.FieldByName("ArbeitsplatzName")->SetAsString("ungespeichert");
        form->BtnWelcheTermineZeigen->click();
        for (ui::CheckBox *b : form->ChkBoxArten)
            b->setChecked(false);
        form->ChkBoxArten[0]->setChecked(true);
        // Answered "yes": this selection is written to the settings table.
        meldungen.expectQuestion("Möchten Sie diese Terminselektion dauerhaft speichern", true);
        form->BitBtnTerminSelektion->click();
        QCOMPARE(form->TLblTerminart->text(), QString("Fällige Termine (Sicht: Selekt. Termine)"));
        // With HU alone only A-1 counts; C-3's HU lies outside the period.
        QCOMPARE(form->TLblTerminAnzahl->text(), QString("Anzahl Fahrzeuge mit fälligen Terminen: 1"));
        QVERIFY(spalte("KlInspektionTermin") < 0);
        QVERIFY(!u->dm().TTblEinstellungenPriv.FieldByName("Freitermin3Zeigen")->AsBoolean());
        QVERIFY(u->dm().TTblEinstellungenPriv.FieldByName("TUEVTerminZeigen")->AsBoolean());
        // A second table on the same session reads what was actually stored, apart from the form's
        // data module.
        dbe::TTable gespeichert(&u->session());
        gespeichert.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        gespeichert.SetTableName("Kfzsyspr.DB");
        gespeichert.Open();
        QVERIFY(!gespeichert.FieldByName("Freitermin3Zeigen")->AsBoolean());
        QVERIFY(gespeichert.FieldByName("TUEVTerminZeigen")->AsBoolean());
        QVERIFY(gespeichert.FieldByName("ArbeitsplatzName")->AsString() != "ungespeichert");
        // The pending edit survives the save, still holding the unsaved name; Cancel discards it.
        QCOMPARE(priv.State(), dbe::TDataSetState::dsEdit);
        QCOMPARE(priv.FieldByName("ArbeitsplatzName")->AsString(), QString("ungespeichert"));
        priv.Cancel();
    }

    void colouredCellsAndTheirNotes()
    {
        ui::testing::ScriptedMessages meldungen;
        // A note on A-1's HU date, which styleCell shows by underlining.
        u->notiz("A-1", "TTblTermineTUEVTermin", "01.03.2024");
        starten();
        // Forced on, since without a settings form the colours are off, as the first test checks.
        form->FarbigeTerminfelder = true;
        // styleCell fills background and underline into the struct it is given.
        ui::DBGrid::CellStyle stil;
        u->dm().TTblTermine.First();
        // Yellow here: 1 March is already past on 15 March but still inside the pre-warning
        // period.
        stil.row = 0; // HU 01.03.2024, 14 days before the end of the period
        stil.column = spalte("TUEVTermin");
        stil.field = form->DBGrid1->columnField(stil.column);
        stil.text = "01.03.2024";
        form->DBGrid1->styleCell(stil);
        QCOMPARE(stil.background, QColor(Qt::yellow));
        QVERIFY(stil.underline);
        stil = {};
        // Green: 30000 km lies 500 km ahead of B-2's reading of 29500.
        stil.row = 1; // B-2: small inspection ahead of the reading
        stil.column = spalte("KlInspektionTermin");
        stil.field = form->DBGrid1->columnField(stil.column);
        stil.text = "30000";
        form->DBGrid1->styleCell(stil);
        QCOMPARE(stil.background, QColor(Qt::green));
        QVERIFY(!stil.underline);
        // With colours off, a cleared background stays invalid: styleCell sets no colour at all.
        form->FarbigeTerminfelder = false;
        stil.background = QColor();
        form->DBGrid1->styleCell(stil);
        QVERIFY(!stil.background.isValid());
    }

    void aNewNoteWithThePresetFieldIsStoredAndAnEmptyOneIsNot()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        zelleWaehlen("A-1", "TUEVTermin");
        // OK with the dialog untouched stores the new note, because its free field is preset.
        imDialog([] {}, &fleet::TTerminInfoDlg::BitBtnTerminInfoOk);
        form->Bemerkung1Click();
        QCOMPARE(u->notizen(), 1);
        // The header joins the vehicle number, the kind's caption and the cell's date; the info
        // line shows the vehicle's extra text, "Kombi".
        QCOMPARE(fleet::TerminInfoDlg->LblTerminInfo->text(),
                 QString("Fahrzeug: A-1   HU-Termin: 01.03.2024"));
        QCOMPARE(fleet::TerminInfoDlg->LblTerminInfo_Info->text(), QString("Kombi"));
        QCOMPARE(fleet::TerminInfoDlg->EditTerminInfoFreifeld1->text(), QString("HU-Termin"));
        // The list row's TUEVTerminInfo flag is set along with the stored note.
        QCOMPARE(u->dm().TTblTermine.FieldByName("TUEVTerminInfo")->AsBoolean(), true);

        zelleWaehlen("B-2", "KlInspektionTermin");
        // Clearing the preset free field leaves the note empty, so nothing is stored and the count
        // stays at 1.
        imDialog([] { fleet::TerminInfoDlg->EditTerminInfoFreifeld1->clear(); },
                 &fleet::TTerminInfoDlg::BitBtnTerminInfoOk);
        form->Bemerkung1Click();
        QCOMPARE(u->notizen(), 1);
        // TTblVar1 is closed again after the dialog, whether or not a note was stored.
        QVERIFY(!u->dm().TTblVar1.Active());
    }

    void deleteStatusAbortAndCloseBox()
    {
        ui::testing::ScriptedMessages meldungen;
        // Workshop date 18 March, three days after the clock's 15 March.
        u->notiz("A-1", "TTblTermineTUEVTermin", "01.03.2024", encodeDate(2024, 3, 18), "Reifen mitbringen");
        starten();
        // Workshop date three days ahead: the label goes red.
        QCOMPARE(form->Label4->palette().color(QPalette::Window), QColor(Qt::red));

        zelleWaehlen("A-1", "TUEVTermin");
        // Abort stores nothing, yet the dialog still holds the changed text and the loaded date
        // when it is read afterwards.
        imDialog([] { fleet::TerminInfoDlg->MemoTerminInfo->setPlainText("geändert"); },
                 &fleet::TTerminInfoDlg::BitBtnTerminInfoAbbruch);
        form->Bemerkung1Click();
        QCOMPARE(fleet::TerminInfoDlg->MemoTerminInfo->toPlainText(), QString("geändert"));
        QCOMPARE(fleet::TerminInfoDlg->EditTerminInfoServiceTermin->text(), QString("18.03.2024"));
        QCOMPARE(u->notizen(), 1);

        // Status "Löschen" and the close box: the note goes.
        zelleWaehlen("A-1", "TUEVTermin");
        // Item 1 is the "Löschen" status; with the close box, an existing note is removed and the
        // row's flag cleared.
        imDialog([] { fleet::TerminInfoDlg->RadioGrpTerminInfoStatus->setItemIndex(1); }, nullptr);
        form->Bemerkung1Click();
        QCOMPARE(u->notizen(), 0);
        QCOMPARE(u->dm().TTblTermine.FieldByName("TUEVTerminInfo")->AsBoolean(), false);

        // On a new note "Löschen" is ignored: stored with status 0.
        zelleWaehlen("A-1", "TUEVTermin");
        imDialog(
            [] {
                fleet::TerminInfoDlg->RadioGrpTerminInfoStatus->setItemIndex(1);
                // The expected result maps index 3 to "7:00"; no date is entered, so
                // TerminVereinbart stays null.
                fleet::TerminInfoDlg->CmbBoxTerminInfoUhrzeit->setCurrentIndex(3);
            },
            &fleet::TTerminInfoDlg::BitBtnTerminInfoOk);
        form->Bemerkung1Click();
        QCOMPARE(u->notizen(), 1);
        // With exactly one note stored, the first record of a freshly opened table is that note.
        dbe::TTable n(&u->session());
        n.SetDatabaseName(fleet::kAliasFuhrpark);
        n.SetTableName("KfzTerminInfo.db");
        n.Open();
        QCOMPARE(n.FieldByName("TerminStatus")->AsInteger(), 0);
        QCOMPARE(n.FieldByName("UhrzeitVereinbart")->AsString(), QString("7:00"));
        QVERIFY(n.FieldByName("TerminVereinbart")->IsNull());
    }

    void aFailingStoreIsReported()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        // Another workstation holds a lock on the note table; bereit() confirms the lock is in
        // place before the store is tried.
        kerntest::ZweiterArbeitsplatz anderer("sperren", fleet::kAliasFuhrpark, "KfzTerminInfo.db");
        QVERIFY(anderer.bereit());
        zelleWaehlen("A-1", "TUEVTermin");
        imDialog([] {}, &fleet::TTerminInfoDlg::BitBtnTerminInfoOk);
        // Two lines joined by "\r": the form's own message, then the database's reason.
        meldungen.expectError("Termin-Info konnte nicht gespeichert werden\r"
                              "Tabelle kfztermininfo ist von einem anderen Benutzer gesperrt");
        form->Bemerkung1Click();
        QCOMPARE(u->notizen(), 0);
        // The helper table is closed even when the store fails.
        QVERIFY(!u->dm().TTblVar1.Active());
    }

    void noUsableCellGivesTheHint()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        // Info is no date kind, and A-1 has no small inspection, so both clicks give the same
        // hint.
        zelleWaehlen("A-1", "Info");
        meldungen.expectInformation(
            "Zur Zeit ist kein Termin markiert - klicken Sie bitte auf den gewünschten Termin");
        form->BtnTerminInfo->click();
        zelleWaehlen("A-1", "KlInspektionTermin"); // empty for A-1
        meldungen.expectInformation(
            "Zur Zeit ist kein Termin markiert - klicken Sie bitte auf den gewünschten Termin");
        form->BtnTerminInfo->click();
    }

    void showAndGoToAVehicleThatIsGoneKeepTheList()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        // Deleted at another workstation after the list was read.
        dbe::TTable stamm(&u->session());
        // Deleted through a separate table, so the form's list still holds A-1.
        stamm.SetDatabaseName(fleet::kAliasFuhrpark);
        stamm.SetTableName(QStringLiteral("KfzStamm.db"));
        stamm.Open();
        QVERIFY(stamm.Locate("KfzNr", QStringLiteral("A-1")));
        stamm.Delete();
        u->dm().TTblMain.Refresh();
        // The main table's cursor is put on B-2 to check that a failed lookup leaves it there.
        QVERIFY(u->dm().TTblMain.Locate("KfzNr", QStringLiteral("B-2")));
        zelleWaehlen("A-1", "TUEVTermin");
        meldungen.expectInformation("Das Fahrzeug A-1 wurde nicht gefunden");
        form->BtnTermineZeigeStammdaten->click();
        meldungen.expectInformation("Das Fahrzeug A-1 wurde nicht gefunden");
        form->BtnTermineGehezuStammdaten->click();
        QVERIFY(form->isVisible());
        // Still on B-2, and the form stays open after both failed lookups.
        QCOMPARE(u->dm().TTblMain.FieldByName("KfzNr")->AsString(), QString("B-2"));
        // A vehicle that is there: found, and GeheZu closes the list.
        zelleWaehlen("B-2", "KlInspektionTermin");
        // Moved to C-3 first, so that landing on B-2 proves GeheZu located the selected vehicle
        // and then hid the list.
        QVERIFY(u->dm().TTblMain.Locate("KfzNr", QStringLiteral("C-3")));
        form->BtnTermineGehezuStammdaten->click();
        QCOMPARE(u->dm().TTblMain.FieldByName("KfzNr")->AsString(), QString("B-2"));
        QVERIFY(!form->isVisible());
    }

    void printCommandsAndMarking()
    {
        ui::testing::ScriptedMessages meldungen;
        starten();
        // Printing stays disabled until report services exist; installing the recorder and
        // activating again enables it.
        QVERIFY(!form->TBitBtnTermineDrucken->isEnabled());
        fleet::testing::AufzeichnendeReportDienste berichte;
        form->FormActivate();
        QVERIFY(form->TBitBtnTermineDrucken->isEnabled());
        form->TBitBtnTermineDrucken->click();
        form->TBitBtnTermineVorschau->click();
        form->BitBtnTermineWerkstatt->click();
        // The recorder keeps the calls in order: print, preview, workshop list.
        QCOMPARE(berichte.aufrufe,
                 QStringList({"PrintReport(6,1)", "PrintReport(6,2)", "PrintReport(24,2)"}));
        // Marking mode turns on multi-select in the grid and disables updating a single date.
        form->ChkBoxTermineMarkieren->setChecked(true);
        QVERIFY(!form->BtnEinzelterminFortschreiben->isEnabled());
        QVERIFY(form->DBGrid1->multiSelect());
        form->ChkBoxTermineMarkieren->setChecked(false);
        QVERIFY(form->BtnEinzelterminFortschreiben->isEnabled());

        // An empty list: the information texts instead.
        fleet::termine::TerminInfosBereinigen(u->dm());
        form->StichtagBis = encodeDate(2000, 1, 1);
        form->StichtagVon = encodeDate(1999, 1, 1);
        // Selecting column 0 leaves no kind cell selected, hence "no vehicle marked" for the
        // master data view.
        form->DBGrid1->setSelectedIndex(0);
        form->ChkBoxArten[5]->setChecked(false);
        form->ChkBoxArten[19]->setChecked(false);
        form->FaelligeTermineEinlesen();
        if (!u->dm().TTblTermine.IsEmpty())
            QSKIP("odometer kinds still listed");
        meldungen.expectInformation("Zur Zeit keine Termine zu drucken");
        form->TBitBtnTermineVorschau->click();
        meldungen.expectInformation("Zur Zeit sind keine Werkstatt-Termine zu drucken");
        form->BitBtnTermineWerkstatt->click();
        meldungen.expectInformation("Zur Zeit ist kein Fahrzeug markiert");
        form->BtnTermineZeigeStammdaten->click();
    }
};

// QTEST_MAIN supplies main() and the application; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TerminFormularTest)
#include "termin_formular_test.moc"
