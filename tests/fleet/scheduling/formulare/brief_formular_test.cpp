// The letter editor offscreen, over a fresh first-start database: files and
// the save question, find, toolbar, ruler, and the database panel with its
// value items and the placeholder replacement.
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "daten/Aliase.h"
#include "formulare/HauptFormular.h"
#include "formulare/HilfeFormular.h"
#include "formulare/KARVENTextFormular.h"
#include "kern_umgebung.h"
#include "logik/BriefFelder.h"
#include "logik/BriefLineal.h"
#include "ui/Application.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FindDialog.h"
#include "ui/OutputFolder.h"
#include "ui/ParagraphIndents.h"
#include "ui/RtfWriter.h"
#include "ui/StartUp.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::TKARVENTextFormular;
using ui::testing::ScriptedMessages;

namespace {

const QString kFrage = QStringLiteral("Möchten Sie die Änderungen speichern: %1?");
const QString kNichtGefunden = QStringLiteral("Der Suchbegriff konnte nicht (mehr) gefunden werden..");

// Selects the row whose text matches exactly, as a user would; refreshList runs first so rows
// added to the table since the box was last filled can be found. If QVERIFY2 fails it returns only
// from this helper, and the calling test is marked failed but keeps running.
void waehlen(ui::DBLookupComboBox *box, const QString &text)
{
    box->refreshList();
    const int zeile = box->findText(text, Qt::MatchExactly);
    QVERIFY2(zeile >= 0, qPrintable(text));
    box->setCurrentIndex(zeile);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the form
    // react to the choice as it would to a click.
    emit box->activated(zeile);
}

} // namespace

// Each private slot is a QTest test function; init and cleanup wrap every test, while initTestCase
// and cleanupTestCase run once around all of them.
class BriefFormularTest : public QObject {
    Q_OBJECT

private slots:
    // Builds one environment shared by all tests and fills it with two vehicles and two drivers,
    // which the database panel test later picks by KfzNr and Name.
    void initTestCase()
    {
        umgebung_ = std::make_unique<kerntest::Umgebung>();
        // Tests build their file paths from this directory, so files they save, open or print stay
        // inside the test environment.
        fleet::ProgrammVerzeichnis = QString::fromStdString(umgebung_->verzeichnis().str());
        auto &s = umgebung_->session();
        const QStringList fz{"KfzNr", "Info", "Gruppe", "KfzHubraum", "KfzZulassung", "Anschaffungswert"};
        kerntest::zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzStamm.db", fz,
                                {"AB-CD12", "Transporter", "Vertrieb", 1998, QDate(2021, 3, 15), 34567.5});
        // ZZ-XY99 is the vehicle chosen in datenbankPanelWerteUndErsetzen; its 1598, 2023-07-01
        // and 28990.0 come back there as "1598 ccm", "01.07.2023" and "28990 €".
        kerntest::zeileAnfuegen(
            s, fleet::kAliasFuhrpark, "KfzStamm.db", fz,
            {"ZZ-XY99", "Kombi Außendienst", "Technik", 1598, QDate(2023, 7, 1), 28990.0});
        const QStringList fa{"Name", "Vorname", "Strasse", "Plz", "Ort", "Freifeld11", "Freifeld31"};
        // Meier's Freifeld11 and true Freifeld31 show up in the replacement test as "Abteilung
        // Süd" and "Wahr".
        kerntest::zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzFahrer.DB", fa,
                                {"Meier", "Max", "Hauptstraße 1", "50667", "Köln", "Abteilung Süd", true});
        // The second driver has an empty Freifeld11 and a false Freifeld31, and its non-ASCII name
        // checks that lookup and replacement keep such characters.
        kerntest::zeileAnfuegen(s, fleet::kAliasFuhrpark, "KfzFahrer.DB", fa,
                                {"Özdemir", "Ayşe", "Ringstraße 7", "80331", "München", "", false});
    }

    // Every test gets fresh fakes and a new form, so no answers, clipboard text or editor state
    // leak from one test into the next; the fakes exist before the form is built.
    void init()
    {
        // No test may meet a real message box.
        wache_ = std::make_unique<ScriptedMessages>();
        dialoge_ = std::make_unique<ui::testing::FakeDialogs>();
        ablage_ = std::make_unique<ui::testing::FakeClipboard>();
        formular_ = std::make_unique<TKARVENTextFormular>(&umgebung_->session());
    }

    // The form goes first, while the fakes it may still call during destruction are alive; the
    // message guard goes last.
    void cleanup()
    {
        formular_.reset();
        dialoge_.reset();
        ablage_.reset();
        wache_.reset();
    }

    void cleanupTestCase() { umgebung_.reset(); }

    // A new text is titled "Neu"; saving it without a name asks for one through the file dialog
    // and writes RTF even though a .TXT name was chosen.
    void neuerTextFragtNachDemNamenUndSpeichertImmerRichText()
    {
        QCOMPARE(formular_->windowTitle(), QStringLiteral("KARVEN Text - Neu"));
        formular_->REditText->insertPlainText(QStringLiteral("Sehr geehrter Herr Müller,"));
        QCOMPARE(formular_->StatusPanels[1]->text(), QStringLiteral("Geändert"));
        // ... and the whole word shows in its panel.
        QLabel *geaendert = formular_->StatusPanels[1];
        // Checks that the label is at least as wide as the rendered word, so "Geändert" is not
        // clipped.
        QVERIFY(geaendert->contentsRect().width() >=
                geaendert->fontMetrics().horizontalAdvance(QStringLiteral("Geändert")));
        QVERIFY(formular_->UndoButton->isEnabled());
        const QString datei = QDir(fleet::ProgrammVerzeichnis).filePath(QStringLiteral("brief.TXT"));
        // Queues the path that the fake file dialog returns on its next request.
        dialoge_->answerFile(datei);
        // A letter is proposed in the user's documents, not in the hidden program directory.
        ui::forgetOutputFolder();
        const QString dokumente = ui::outputFolder();
        formular_->SaveButton->trigger();

        QCOMPARE(dialoge_->fileRequests.size(), 1);
        const ui::FileDialogOptions &optionen = dialoge_->fileRequests.first();
        // The filter is written as description|pattern pairs, RTF first, which matches the rtf
        // default extension.
        QCOMPARE(optionen.filter, QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"));
        QCOMPARE(optionen.defaultExtension, QStringLiteral("rtf"));
        QCOMPARE(optionen.initialDirectory, dokumente);
        QVERIFY(optionen.initialDirectory != fleet::ProgrammVerzeichnis);
        // The dialog's own overwrite prompt is off because the form asks itself, as the second
        // half of this test shows.
        QVERIFY(!optionen.overwritePrompt);
        QFile gespeichert(datei);
        QVERIFY(gespeichert.open(QIODevice::ReadOnly));
        const QByteArray inhalt = gespeichert.readAll();
        // The file starts with an RTF header declaring code page 1252, and "ü" is stored as the
        // \'fc escape rather than as raw bytes.
        QVERIFY(inhalt.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY(inhalt.contains("M\\'fcller"));
        QCOMPARE(formular_->FileName, datei);
        QCOMPARE(formular_->windowTitle(), QStringLiteral("KARVEN Text - brief.TXT"));
        // After a successful save the title takes the file name and the changed marker is cleared.
        QCOMPARE(formular_->StatusPanels[1]->text(), QString());

        // "Speichern unter" onto an existing letter: only Yes overwrites.
        formular_->REditText->insertPlainText(QStringLiteral(" neu"));
        dialoge_->answerFile(datei);
        ScriptedMessages boxen;
        // The confirmation names the file by its absolute path; answering No must leave the file
        // on disk untouched.
        boxen.expect(
            ui::MsgType::Confirmation,
            QStringLiteral("Text %1 ist schon vorhanden - möchten Sie den vorhandenen Text überschreiben")
                .arg(QFileInfo(datei).absoluteFilePath()),
            ui::MsgButtons::YesNoCancel, ui::Answer::No);
        formular_->FileSaveAsItem->trigger();
        QVERIFY(boxen.verifyDone());
        // The folder chosen last is proposed again.
        QCOMPARE(dialoge_->fileRequests.last().initialDirectory, QFileInfo(datei).absolutePath());
        // Forgets that folder again so it does not carry into later tests.
        ui::forgetOutputFolder();
        // The file still holds the first save, and the editor is still modified because nothing
        // was written.
        gespeichert.seek(0);
        QCOMPARE(gespeichert.readAll(), inhalt);
        QVERIFY(formular_->REditText->document()->isModified());
    }

    // Closing with unsaved changes asks to save; only No discards, while Cancel or a cancelled
    // name dialog keep the text and the window.
    void schliessenMitAbbrechenOderAbgebrochenemSpeichernBehaeltDenText()
    {
        // Shown so that isVisible tells whether close really hid the form.
        formular_->show();
        formular_->REditText->insertPlainText(QStringLiteral("Wichtiger Entwurf"));
        ScriptedMessages boxen;
        boxen.expect(ui::MsgType::Confirmation, kFrage.arg("Neu"), ui::MsgButtons::YesNoCancel,
                     ui::Answer::Cancel);
        // Cancel makes close return false and leaves the form open.
        QVERIFY(!formular_->close());
        QVERIFY(formular_->isVisible());

        // Yes, then the name dialog cancelled: nothing was stored, so nothing is lost.
        boxen.expect(ui::MsgType::Confirmation, kFrage.arg("Neu"), ui::MsgButtons::YesNoCancel,
                     ui::Answer::Yes);
        // An empty optional stands for a file dialog that the user cancelled.
        dialoge_->answerFile(std::nullopt);
        QVERIFY(!formular_->close());
        QVERIFY(formular_->isVisible());
        QCOMPARE(formular_->REditText->toPlainText(), QStringLiteral("Wichtiger Entwurf"));

        // No closes; the form is reset to an empty new text and an inactive panel.
        boxen.expect(ui::MsgType::Confirmation, kFrage.arg("Neu"), ui::MsgButtons::YesNoCancel,
                     ui::Answer::No);
        // No lets the close go through; the form is then hidden and reset, ready to be shown
        // again.
        QVERIFY(formular_->close());
        QVERIFY(boxen.verifyDone());
        QVERIFY(!formular_->isVisible());
        QCOMPARE(formular_->REditText->toPlainText(), QString());
        QCOMPARE(formular_->FileName, QStringLiteral("Neu"));
        QCOMPARE(formular_->BtnDatenbank->text(), QStringLiteral("Datenbank akt."));
    }

    // Text "Termin am Montag. Termin am Dienstag. termin": although the cursor is at 20, the first
    // search starts at the beginning and selects 0, the next finds 18, and the lowercase "termin"
    // at 38 is skipped because matching is case-sensitive.
    void suchenVomAnfangGrossKleinGenauUndWeiter()
    {
        formular_->REditText->setPlainText(QStringLiteral("Termin am Montag. Termin am Dienstag. termin"));
        QTextCursor cursor = formular_->REditText->textCursor();
        cursor.setPosition(20);
        formular_->REditText->setTextCursor(cursor);
        formular_->Suchen1->trigger();
        QVERIFY(formular_->FindDialogText->isVisible());
        formular_->FindDialogText->setFindText(QStringLiteral("Termin"));
        formular_->FindDialogText->findButton()->click();
        QCOMPARE(formular_->REditText->textCursor().selectionStart(), 0);
        QCOMPARE(formular_->REditText->textCursor().selectedText(), QStringLiteral("Termin"));
        formular_->FindDialogText->findButton()->click();
        QCOMPARE(formular_->REditText->textCursor().selectionStart(), 18);
        ScriptedMessages boxen;
        boxen.expectInformation(kNichtGefunden);
        // With no further match an information box appears and the selection stays at 18.
        formular_->FindDialogText->findButton()->click();
        QVERIFY(boxen.verifyDone());
        QCOMPARE(formular_->REditText->textCursor().selectionStart(), 18);
    }

    // Font size is applied only from a positive whole number; anything else in the field leaves
    // the current size alone.
    void schriftgroesseNurAusGanzerZahl()
    {
        formular_->REditText->setPlainText(QStringLiteral("Zwölf Punkt"));
        formular_->REditText->selectAll();
        formular_->FontSize->setText(QStringLiteral("12"));
        // Reads the format at position 3, inside the selected text; QTextCursor reports the format
        // of the character before its position.
        const auto groesse = [this] {
            QTextCursor c(formular_->REditText->document());
            c.setPosition(3);
            return c.charFormat().fontPointSize();
        };
        QCOMPARE(groesse(), 12.0);
        // Empty text, letters, a bare minus, zero and a space are each ignored, so the size stays
        // 12.
        for (const char *text : {"", "1a", "-", "0", " "}) {
            formular_->FontSize->setText(QString::fromLatin1(text));
            QCOMPARE(groesse(), 12.0);
        }
        // "1" and then "18" mimic typing digit by digit; only the final 18 is checked.
        formular_->FontSize->setText(QStringLiteral("1"));
        formular_->FontSize->setText(QStringLiteral("18"));
        QCOMPARE(groesse(), 18.0);
        // With nothing selected the text's default attributes change.
        QTextCursor ohne = formular_->REditText->textCursor();
        ohne.clearSelection();
        formular_->REditText->setTextCursor(ohne);
        // With no selection the size goes to the document's default font rather than to a range of
        // characters.
        formular_->FontSize->setText(QStringLiteral("20"));
        QCOMPARE(formular_->REditText->document()->defaultFont().pointSize(), 20);
    }

    // A file opened read-only makes the editor read-only and unmodified; File New must make it
    // writable and empty again.
    void neuNachSchreibgeschuetztemOeffnenIstBeschreibbar()
    {
        QTextDocument vorlage;
        vorlage.setPlainText(QStringLiteral("Vorlage für <Fahrer/Name>"));
        const QString datei = QDir(fleet::ProgrammVerzeichnis).filePath(QStringLiteral("vorlage.rtf"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The template is written with the program's own RTF writer so that the open path reads it
        // back.
        f.write(ui::writeRtf(vorlage));
        f.close();
        // Queues the path together with the read-only choice from the open dialog.
        dialoge_->answerFileReadOnly(datei);
        formular_->OpenButton->trigger();
        QCOMPARE(formular_->REditText->toPlainText(), QStringLiteral("Vorlage für <Fahrer/Name>"));
        QVERIFY(formular_->REditText->isReadOnly());
        QCOMPARE(formular_->windowTitle(), QStringLiteral("KARVEN Text - vorlage.rtf"));
        QVERIFY(!formular_->REditText->document()->isModified());
        formular_->FileNewItem->trigger();
        QVERIFY(!formular_->REditText->isReadOnly());
        QCOMPARE(formular_->REditText->toPlainText(), QString());
    }

    // The ruler markers set the paragraph's first, left and right indents; each indent is computed
    // from the marker position with the same helper functions the form uses.
    void linealSetztDieEinzuegeDesAbsatzes()
    {
        // Resized and shown so that the ruler has a real width for the right-hand marker.
        formular_->resize(800, 600);
        formular_->show();
        formular_->REditText->setPlainText(QStringLiteral("Ein Absatz mit Einzügen"));
        const auto einzuege = [this] {
            return ui::indentsOf(formular_->REditText->textCursor().blockFormat());
        };
        const int breite = formular_->Ruler->contentsRect().width();

        formular_->RulerItemMouseDown(formular_->FirstInd, 60);
        formular_->RulerItemMouseMove(formular_->FirstInd, 70);
        // While dragging, the marker follows the mouse minus the grab offset recorded at
        // mouse-down: 70 - DragOffset.
        QCOMPARE(formular_->FirstInd->x(), 70 - formular_->DragOffset);
        formular_->FirstIndMouseUp();
        const int erster =
            fleet::brief::ErsterEinzugAusMarke(70 - formular_->DragOffset, formular_->DragOffset);
        QCOMPARE(einzuege().first, double(erster));
        // Releasing the mouse ends the drag.
        QVERIFY(!formular_->Dragging);

        formular_->RulerItemMouseDown(formular_->LeftInd, 130);
        formular_->LeftIndMouseUp();
        // For the left marker the expected value uses an offset of 4 (mouse 130, marker 126) and
        // depends on the first indent just set.
        QCOMPARE(einzuege().left, double(fleet::brief::LinkerEinzugAusMarke(130 - 4, 4, erster)));

        formular_->RulerItemMouseDown(formular_->RightInd, breite - 60);
        formular_->RightIndMouseUp();
        // The right marker is pressed 60 from the ruler's right edge, so its position is breite -
        // 64; the indent is derived from the ruler width.
        QCOMPARE(einzuege().right, double(fleet::brief::RechterEinzugAusMarke(breite - 64, 4, breite)));
        // The markers now stand where the paragraph's indents place them.
        const auto marken = fleet::brief::MarkenPlatzieren(einzuege(), breite);
        QCOMPARE(formular_->FirstInd->x(), marken.ersterEinzug);
        QCOMPARE(formular_->LeftInd->x(), marken.linkerEinzug);
        QCOMPARE(formular_->RightInd->x(), marken.rechterEinzug);
    }

    // The variable list holds all driver placeholders and then all vehicle placeholders, in the
    // field-list order, compared without regard to case.
    void variablenlisteInFeldlistenFolge()
    {
        QListWidget *liste = formular_->ListBoxVariable;
        const QStringList fahrer = fleet::brief::FahrerFelder();
        const QStringList fahrzeug = fleet::brief::FahrzeugFelder();
        QCOMPARE(liste->count(), int(fahrer.size() + fahrzeug.size()));
        QCOMPARE(liste->currentRow(), 0);
        for (int i = 0; i < fahrer.size(); ++i)
            QCOMPARE(liste->item(i)->text().toLower(), ("<Fahrer/" + fahrer[i] + ">").toLower());
        for (int i = 0; i < fahrzeug.size(); ++i)
            QCOMPARE(liste->item(int(fahrer.size()) + i)->text().toLower(),
                     ("<Fahrzeug/" + fahrzeug[i] + ">").toLower());
        // Row 3 is the fourth driver entry; inserting it puts its placeholder text at the cursor.
        liste->setCurrentRow(3);
        formular_->Variable1->trigger();
        QCOMPARE(formular_->REditText->toPlainText(), QStringLiteral("<Fahrer/Vorname>"));
        // Inserting a placeholder does not open the driver table.
        QVERIFY(!formular_->TblFahrer.Active());
    }

    void datenbankPanelWerteUndErsetzen()
    {
        QTextEdit *text = formular_->REditText;
        // The value items are found by object name; Name1 is shown to the user as "Name".
        QAction *name = formular_->findChild<QAction *>(QStringLiteral("Name1"));
        QAction *kennzeichen = formular_->findChild<QAction *>(QStringLiteral("Kennzeichen2"));
        QVERIFY(name && kennzeichen);
        QCOMPARE(name->text(), QStringLiteral("Name"));
        // Inactive: the value items do nothing.
        name->trigger();
        QCOMPARE(text->toPlainText(), QString());
        QVERIFY(!formular_->BtnErsetzen->isEnabled());
        QCOMPARE(formular_->BtnDatenbank->text(), QStringLiteral("Datenbank aktiv."));

        // Activating opens the tables; the label switches to "deaktiv.", and the vehicle box shows
        // the vehicle table's current KfzNr.
        formular_->BtnDatenbank->click();
        QCOMPARE(formular_->BtnDatenbank->text(), QStringLiteral("Datenbank deaktiv."));
        QVERIFY(formular_->BtnErsetzen->isEnabled());
        QVERIFY(formular_->DBLkpCmbBoxFahrzeug->isEnabled());
        QCOMPARE(formular_->DBLkpCmbBoxFahrzeug->currentText(),
                 formular_->TblFahrzeug.FieldByName("KfzNr")->AsString());

        waehlen(formular_->DBLkpCmbBoxFahrzeug, QStringLiteral("ZZ-XY99"));
        waehlen(formular_->DBLkpCmbBoxFahrer, QStringLiteral("Meier"));
        // Choosing in the box moves the vehicle table to that record.
        QCOMPARE(formular_->TblFahrzeug.FieldByName("KfzNr")->AsString(), QStringLiteral("ZZ-XY99"));
        kennzeichen->trigger();
        text->insertPlainText(QStringLiteral(" / "));
        name->trigger();
        formular_->findChild<QAction *>(QStringLiteral("Freifeld11"))->trigger();
        // Value items insert at the cursor with no separator of their own, so Name and Freifeld11
        // run together.
        QCOMPARE(text->toPlainText(), QStringLiteral("ZZ-XY99 / MeierAbteilung Süd"));

        // Eight placeholders: seven name real fields and are replaced, while KfzFarbe is not a
        // vehicle field and stays as it is.
        text->setPlainText(
            QStringLiteral("Sehr geehrter Herr <Fahrer/Vorname> <Fahrer/Name>,\nIhr <Fahrzeug/KfzNr> "
                           "(<Fahrzeug/KfzHubraum> ccm, zugelassen <Fahrzeug/KfzZulassung>, "
                           "<Fahrzeug/Anschaffungswert> €) <Fahrzeug/KfzFarbe> <Fahrer/Freifeld31>."));
        // The unknown placeholder is named with the vehicle table's own field names.
        QStringList fahrzeugFelder;
        for (int i = 0; i < formular_->TblFahrzeug.FieldCount(); ++i)
            fahrzeugFelder << formular_->TblFahrzeug.Fields(i)->FieldName();
        QVERIFY(fahrzeugFelder.contains(QStringLiteral("KfzNr")));
        ScriptedMessages boxen;
        // The report lines are separated by \r; it lists the placeholder that was not replaced
        // and, after it, the vehicle table's field names joined by ", ".
        boxen.expectInformation(
            QStringLiteral(
                "7 Variable wurden erfolgreich ersetzt\r1 fehlerhafte Variable konnten nicht ersetzt "
                "werden\r\rNicht ersetzt: <Fahrzeug/KfzFarbe>\r\rFeldnamen für <Fahrzeug/…>: ") +
            fahrzeugFelder.join(QStringLiteral(", ")));
        formular_->BtnErsetzen->click();
        QVERIFY(boxen.verifyDone());
        // Dates come out as dd.MM.yyyy, 28990.0 without decimals, and the true boolean as "Wahr".
        QCOMPARE(text->toPlainText(),
                 QStringLiteral("Sehr geehrter Herr Max Meier,\nIhr ZZ-XY99 (1598 ccm, zugelassen "
                                "01.07.2023, 28990 €) <Fahrzeug/KfzFarbe> Wahr."));

        // A driver whose name holds his own placeholder is replaced once.
        waehlen(formular_->DBLkpCmbBoxFahrer, QStringLiteral("Özdemir"));
        // With one placeholder and no failure the report has just the two count lines.
        text->setPlainText(QStringLiteral("Liebe <Fahrer/Vorname>"));
        boxen.expectInformation(QStringLiteral(
            "1 Variable wurden erfolgreich ersetzt\r0 fehlerhafte Variable konnten nicht ersetzt werden"));
        formular_->BtnErsetzen->click();
        QCOMPARE(text->toPlainText(), QStringLiteral("Liebe Ayşe"));

        // A "<" with no closing ">" stops processing with an error box instead of a report.
        boxen.expectError(
            QStringLiteral("Fehlerhafte Variable ohne abschließendes \">\" - Verarbeitung wird abgebrochen"));
        text->setPlainText(QStringLiteral("a < b"));
        formular_->BtnErsetzen->click();
        QVERIFY(boxen.verifyDone());

        // Deactivating restores the label, disables replacement and the lookup boxes, and closes
        // the vehicle table.
        formular_->BtnDatenbank->click();
        QCOMPARE(formular_->BtnDatenbank->text(), QStringLiteral("Datenbank aktiv."));
        QVERIFY(!formular_->BtnErsetzen->isEnabled());
        QVERIFY(!formular_->DBLkpCmbBoxFahrer->isEnabled());
        QVERIFY(!formular_->TblFahrzeug.Active());
    }

    // Edit menu state follows the clipboard and the selection, and cut, copy and paste carry rich
    // formatting through the fake clipboard.
    void zwischenablageUndMenues()
    {
        QTextEdit *text = formular_->REditText;
        formular_->show();
        text->setFocus();
        text->setPlainText(QStringLiteral("Kopier mich"));
        text->selectAll();
        // EditMenuClick recomputes which edit items are enabled, as opening the menu would.
        formular_->EditMenuClick();
        QVERIFY(formular_->EditCopyItem->isEnabled());
        QVERIFY(!formular_->EditPasteItem->isEnabled()); // the clipboard is empty
        formular_->CopyButton->trigger();
        QCOMPARE(ablage_->text(), QStringLiteral("Kopier mich"));
        formular_->EditMenuClick();
        QVERIFY(formular_->PasteButton->isEnabled());
        QTextCursor ende = text->textCursor();
        ende.movePosition(QTextCursor::End);
        text->setTextCursor(ende);
        formular_->EditPasteItem->trigger();
        QCOMPARE(text->toPlainText(), QStringLiteral("Kopier michKopier mich"));
        // Undo reverses only the paste and leaves the original text.
        formular_->UndoButton->trigger();
        QCOMPARE(text->toPlainText(), QStringLiteral("Kopier mich"));

        // Bold, font and alignment go along through the menu as with Ctrl+C.
        text->setHtml(QStringLiteral("<p>Links</p><p align=\"center\"><b style=\"font-family:'Liberation "
                                     "Serif'\">Mitte</b></p>"));
        text->selectAll();
        formular_->EditCutItem->trigger();
        QVERIFY(text->toPlainText().isEmpty());
        QCOMPARE(ablage_->text(), QStringLiteral("Links\nMitte"));
        formular_->EditPasteItem->trigger();
        QCOMPARE(text->toPlainText(), QStringLiteral("Links\nMitte"));
        QTextCursor mitte(text->document()->lastBlock());
        // Moves one character in so that the format read is that of "M", not of the block start.
        mitte.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(mitte.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(mitte.charFormat().fontFamilies().toStringList().value(0),
                 QStringLiteral("Liberation Serif"));
        QCOMPARE(mitte.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Printing sends one job named after the current file name, "Neu" for an unsaved text, and
    // produces a non-empty output file.
    void druckenMitDemDateinamenAlsAuftrag()
    {
        ui::testing::FakePrinter drucker(fleet::ProgrammVerzeichnis);
        formular_->REditText->setPlainText(QStringLiteral("Druckprobe"));
        formular_->PrintButton->trigger();
        QCOMPARE(drucker.jobNames, QStringList{QStringLiteral("Neu")});
        QCOMPARE(drucker.files.size(), 1);
        QVERIFY(QFileInfo(drucker.files.first()).size() > 0);
    }

    void ersteSchritteUndMenuepunktKARVENText()
    {
        // The "Erste Schritte" item sets the help topic from 1 to 2.
        fleet::HilfeThema = 1;
        formular_->ErsteSchritte1->trigger();
        QCOMPARE(fleet::HilfeThema, 2);

        // The test's own form is dropped so that only the global instance from TextFormularZeigen
        // exists.
        formular_.reset();
        fleet::TextFormularErzeugt = false;
        fleet::TextFormularZeigen();
        QVERIFY(fleet::TextFormularErzeugt);
        TKARVENTextFormular *erstes = fleet::KARVENTextFormular;
        QVERIFY(erstes && erstes->isVisible());
        erstes->hide();
        // A second call reuses the same instance and shows it again rather than creating another.
        fleet::TextFormularZeigen();
        QCOMPARE(fleet::KARVENTextFormular, erstes);
        QVERIFY(erstes->isVisible());
        erstes->hide();
        // Deleting the form clears the global pointer; the created flag is reset by hand so later
        // runs start clean.
        delete erstes;
        QVERIFY(!fleet::KARVENTextFormular);
        fleet::TextFormularErzeugt = false;
    }

private:
    std::unique_ptr<kerntest::Umgebung> umgebung_;
    // Held from init to cleanup, so every message box in a test is scripted, whether or not the
    // test sets up its own expectations.
    std::unique_ptr<ScriptedMessages> wache_;
    std::unique_ptr<ui::testing::FakeDialogs> dialoge_;
    std::unique_ptr<ui::testing::FakeClipboard> ablage_;
    std::unique_ptr<TKARVENTextFormular> formular_;
};

// The program's own Application and German startup are used because every asserted text is German.
int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    ui::startGerman();
    BriefFormularTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "brief_formular_test.moc"
