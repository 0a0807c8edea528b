// The data export form over the fleet fixture: its decisions, and exports through the real engine.
#include <map>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "ExportEntscheidungen.h"
#include "ExportFormular.h"
#include "StandardProjekte.h"
#include "Tb14.h"
#include "daten/DataModule1.h"
#include "daten/FeldListen.h"
#include "engine_fixture.h"
#include "formulare/HauptFormular.h"
#include "katalog_umgebung.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/leiste/DBVNavigator.h"
#include "temp_dir.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/OutputFolder.h"
#include "ui/RadioGroup.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using namespace enginetest;

// GoogleTest uses this overload to print QString values in failure messages, so a failed EXPECT_EQ
// on two QStrings shows both texts in quotes instead of raw object bytes.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Checks the form's decision functions without building the form: format index to target name,
// data set and target to project file, vehicle number to filter text, and output path to export
// parameters.
TEST(ExportEntscheidungen, DataFormatsTakeTheOneLinePerRecordProjectWhereThereIsOne)
{
    // Indexed by format, in the order of the format combo box indices that ExportZielZu takes.
    const char *const ziele[] = {"PDF", "XLS", "HTML", "MHTML", "RTF", "TXT", "XML"};
    // Rows are data indices and columns follow the formats in ziele. In the rows that have a "Gr"
    // project, XLS, TXT and XML get that project and the other formats get the plain one. The
    // history and damage rows expect one project for all seven formats.
    const char *const erwartet[7][7] = {
        {"ExportDispo.lst", "ExportDispoGr.lst", "ExportDispo.lst", "ExportDispo.lst", "ExportDispo.lst",
         "ExportDispoGr.lst", "ExportDispoGr.lst"},
        {"ExportHisto.lst", "ExportHisto.lst", "ExportHisto.lst", "ExportHisto.lst", "ExportHisto.lst",
         "ExportHisto.lst", "ExportHisto.lst"},
        {"ExportMon_Ueb.lst", "ExportMon_UebGr.lst", "ExportMon_Ueb.lst", "ExportMon_Ueb.lst",
         "ExportMon_Ueb.lst", "ExportMon_UebGr.lst", "ExportMon_UebGr.lst"},
        {"ExportSchadensm.lst", "ExportSchadensm.lst", "ExportSchadensm.lst", "ExportSchadensm.lst",
         "ExportSchadensm.lst", "ExportSchadensm.lst", "ExportSchadensm.lst"},
        {"ExportStammLis.lst", "ExportStammLisGr.lst", "ExportStammLis.lst", "ExportStammLis.lst",
         "ExportStammLis.lst", "ExportStammLisGr.lst", "ExportStammLisGr.lst"},
        {"ExportTouren.lst", "ExportTourenGr.lst", "ExportTouren.lst", "ExportTouren.lst", "ExportTouren.lst",
         "ExportTourenGr.lst", "ExportTourenGr.lst"},
        {"ExportVarkost.lst", "ExportVarkostGr.lst", "ExportVarkost.lst", "ExportVarkost.lst",
         "ExportVarkost.lst", "ExportVarkostGr.lst", "ExportVarkostGr.lst"},
    };
    // All 49 combinations are checked, and the streamed indices name the failing cell.
    for (int daten = 0; daten < 7; ++daten)
        for (int format = 0; format < 7; ++format) {
            EXPECT_EQ(reporting::ExportZielZu(format), QString::fromLatin1(ziele[format]));
            EXPECT_EQ(reporting::ExportProjekt(daten, reporting::ExportZielZu(format)),
                      QString::fromLatin1(erwartet[daten][format]))
                << daten << " " << format;
        }
    // The single quote inside the vehicle number is doubled, so the filter stays one quoted
    // literal and the quote does not end it early.
    EXPECT_EQ(reporting::ExportFahrzeugFilter(QStringLiteral("O'Brien 1")),
              QStringLiteral("KfzNr = 'O''Brien 1'"));
    // The path is split at its last separator into folder and file name, and the flag passed as
    // true is expected to appear as "1" in both still and anzeigen.
    const reporting::ExportParameter p =
        reporting::ExportParameterZu(QStringLiteral("/home/fp/Ausgabe/touren.xls"), true);
    EXPECT_EQ(p.pfad, QStringLiteral("/home/fp/Ausgabe"));
    EXPECT_EQ(p.datei, QStringLiteral("touren.xls"));
    EXPECT_EQ(p.still, QStringLiteral("1"));
    EXPECT_EQ(p.anzeigen, QStringLiteral("1"));
}

// The export form over the fleet, the projects in the program directory and the real engine
// writing files.
class ExportFormularTest : public ::testing::Test {
protected:
    // The order matters: the engine is swapped in first, then the catalogue environment is built
    // and the projects are copied. Only then does the temporary folder become the current and
    // program directory. The form is built last.
    void SetUp() override
    {
        alt_ = QDir::currentPath();
        // The engine takes ownership of the scripted UI, so ui_ is only a borrowed pointer that
        // stays valid while that engine is installed.
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        // setEngine hands back the engine it replaces, and TearDown reinstalls it from vorher_.
        vorher_ = tb::setEngine(std::make_unique<tb::Engine>(std::move(ui)));
        umgebung_ = std::make_unique<katalogtest::KatalogUmgebung>();
        // StandardProjekteKopieren reports problems as a list, so an empty result means every
        // project was copied into the program directory.
        ASSERT_TRUE(reporting::StandardProjekteKopieren(programm()).isEmpty());
        QDir::setCurrent(programm());
        fleet::ProgrammVerzeichnis = programm();
        // The files of the runs go to the test's folder, as if the user had chosen it.
        ui::rememberOutputFolder(QDir(programm()).filePath(QStringLiteral("gewaehlt")));
        // The form is built after the output folder is remembered, because it derives its first
        // file name when it is constructed. The first test depends on this when it rebuilds the
        // form after forgetting the folder.
        form_ = std::make_unique<reporting::TExportFormular>();
        form_->show();
    }
    // Teardown runs the setup steps in reverse. The form goes first while the engine and data
    // still exist, and the previous engine comes back last, so nothing uses ui_ after its engine
    // is gone.
    void TearDown() override
    {
        form_.reset();
        QDir::setCurrent(alt_);
        fleet::ProgrammVerzeichnis.clear();
        ui::forgetOutputFolder();
        // verifyDone fails the test if a scripted question or message was never shown.
        EXPECT_TRUE(meldungen_.verifyDone());
        umgebung_.reset();
        tb::setEngine(std::move(vorher_));
    }
    QString programm() const { return QString::fromStdString(dir_.path().string()); }
    // After each index is set, its handler is called directly, in the order data, vehicles,
    // format. The table, filter scope and file name are therefore updated before the next choice
    // is applied.
    void waehlen(int daten, int fahrzeuge, int format)
    {
        form_->RadioGrpDaten->setItemIndex(daten);
        form_->RadioGrpDatenClick();
        form_->RadioGrpFahrzeuge->setItemIndex(fahrzeuge);
        form_->RadioGrpFahrzeugeClick();
        form_->CmbBoxFormat->setItemIndex(format);
        form_->CmbBoxFormatChange();
    }
    // Scripts a yes to the confirmation, clicks export and reads the file named in the edit field
    // as UTF-8. If that file cannot be opened, the result is an empty string, so the caller's
    // checks fail rather than this helper.
    QString exportieren()
    {
        meldungen_.expectQuestion(QStringLiteral("Möchten Sie die Daten jetzt exportieren"), true);
        form_->BtnExportieren->click();
        QFile f(form_->EditExportdateiName->text());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // True only when the export table has no filter text, no active filtering and no master
    // source. This shows that a run left behind no vehicle restriction and no link.
    bool ohneEigenenFilter() const
    {
        return form_->TblExport.Filter().isEmpty() && !form_->TblExport.Filtered() &&
               !form_->TblExport.MasterSource();
    }

    // dir_ is declared first, so it is destroyed last, after the form and environment that work on
    // files inside it.
    testsupport::TempDir dir_;
    QString alt_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::IEngine> vorher_;
    // Any unexpected or mismatched message is reported through this callback as a non-fatal
    // failure of the running test.
    ui::testing::ScriptedMessages meldungen_{[](const QString &r) { ADD_FAILURE() << r.toStdString(); }};
    std::unique_ptr<katalogtest::KatalogUmgebung> umgebung_;
    std::unique_ptr<reporting::TExportFormular> form_;
};

TEST_F(ExportFormularTest, StartsOnTheMasterDataOfAllVehiclesAsPdfInTheUsersFolder)
{
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Datenexport"));
    // Data index 4 is the row that maps to the ExportStammLis projects in the first test.
    EXPECT_EQ(form_->RadioGrpDaten->itemIndex(), 4);
    EXPECT_EQ(form_->RadioGrpFahrzeuge->itemIndex(), 1);
    EXPECT_EQ(form_->CmbBoxFormat->currentText(), QStringLiteral("Adobe Reader  (pdf)"));
    // In a later test, the navigator is enabled by choosing vehicles index 2; with index 1 it
    // stays off.
    EXPECT_FALSE(form_->DBVNavExport->isEnabled());
    EXPECT_TRUE(form_->TblExport.Active());
    // Before the user chose a folder: the documents folder, never the hidden program directory.
    ui::forgetOutputFolder();
    form_ = std::make_unique<reporting::TExportFormular>();
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used when it exists; otherwise the home directory is used.
    EXPECT_EQ(
        form_->EditExportdateiName->text(),
        QDir(QDir(dokumente).exists() ? dokumente : QDir::homePath()).filePath(QStringLiteral("export.pdf")));
    EXPECT_FALSE(form_->EditExportdateiName->text().startsWith(programm()));
    // The start table is KfzStamm.db, the vehicle master table.
    EXPECT_EQ(form_->TblExport.TableName(), QStringLiteral("KfzStamm.db"));
}

// The folder chosen once is proposed again, for another format and on the next opening of the form.
TEST_F(ExportFormularTest, AFormatChangeBringsBackTheDefaultFileInTheFolderChosenLast)
{
    const QString anders = QDir(programm()).filePath(QStringLiteral("anders"));
    ASSERT_TRUE(QDir().mkpath(anders));
    ui::testing::FakeDialogs dialoge;
    // FakeDialogs answers the next file dialog with this path, so the click needs no user.
    dialoge.answerFile(anders + QStringLiteral("/touren.xls"));
    form_->BtnFileSelect->click();
    EXPECT_EQ(form_->EditExportdateiName->text(), anders + QStringLiteral("/touren.xls"));
    // The file dialog must not move the current directory, which setup pointed at the program
    // directory.
    EXPECT_EQ(QDir::currentPath(), programm());
    // Index 5 is TXT in the first test's ziele, so the name falls back to export.txt but stays in
    // the folder just chosen.
    form_->CmbBoxFormat->setItemIndex(5);
    form_->CmbBoxFormatChange();
    EXPECT_EQ(form_->EditExportdateiName->text(), anders + QStringLiteral("/export.txt"));
    // A new form proposes the same folder again, which shows that the choice is remembered outside
    // the form instance.
    form_ = std::make_unique<reporting::TExportFormular>();
    EXPECT_EQ(form_->EditExportdateiName->text(), anders + QStringLiteral("/export.pdf"));
}

TEST_F(ExportFormularTest, TextSpreadsheetAndXmlHoldOneRowPerRecord)
{
    // Tours (data 5), all vehicles, TXT. The next line expects a header line plus one line per
    // tour.
    waehlen(5, 1, 5);
    const QStringList zeilen = exportieren().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(zeilen.size(), 7) << zeilen.join(u'\n').toStdString(); // header and six tours
    EXPECT_TRUE(zeilen.join(u'\n').contains(QStringLiteral("Lieferung Großhandel Lübeck")));
    // An all-vehicles run must not leave a filter or master link on the table.
    EXPECT_TRUE(ohneEigenenFilter());

    // The same tours as XML (format 6). Each record element counts once, and feld keeps the name
    // of the last element opened, so its character data can be checked by field.
    waehlen(5, 1, 6);
    const QString xml = exportieren();
    QXmlStreamReader leser(xml);
    int elemente = 0;
    QString feld;
    while (!leser.atEnd()) {
        const auto token = leser.readNext();
        // The record element opens a record and is not a field, so it must not overwrite feld.
        if (token == QXmlStreamReader::StartElement && leser.name() == QLatin1String("record"))
            ++elemente;
        else if (token == QXmlStreamReader::StartElement)
            feld = leser.name().toString();
        else if (token == QXmlStreamReader::Characters && !leser.isWhitespace()) {
            // Dates and numbers as a program reads them, not as German text.
            const QString text = leser.text().toString();
            // Datum_Von must be an ISO date such as 2024-03-01, not a German one such as
            // 01.03.2024.
            if (feld == QLatin1String("Datum_Von")) {
                EXPECT_TRUE(QDate::fromString(text, Qt::ISODate).isValid()) << text.toStdString();
            }
            if (feld == QLatin1String("Gefahren_Km") || feld == QLatin1String("Ertrag")) {
                bool zahl = false;
                (void)text.toDouble(&zahl);
                EXPECT_TRUE(zahl) << text.toStdString();
            }
        }
    }
    EXPECT_FALSE(leser.hasError()) << leser.errorString().toStdString();
    // Six records, matching the six tour lines of the text run.
    EXPECT_EQ(elemente, 6);

    // Spreadsheet (format 1): only a non-empty file is required here.
    waehlen(5, 1, 1);
    exportieren();
    EXPECT_GT(QFileInfo(form_->EditExportdateiName->text()).size(), 0);

    // PDF (format 0): the file must hold at least one page.
    waehlen(5, 1, 0);
    exportieren();
    EXPECT_GE(pdfPageCount(form_->EditExportdateiName->text()), 1);
}

// The progress box follows a run at most ten times a second, not at every record: the tours'
// spreadsheet run shows the first record's progress and the engine's own line of the writing.
TEST_F(ExportFormularTest, TheProgressBoxFollowsTheRunAtMostTenTimesASecond)
{
    waehlen(5, 1, 1);
    // Texts from earlier runs are cleared, so only this run's updates are counted.
    ui_->record.progressTexts.clear();
    QElapsedTimer uhr;
    uhr.start();
    exportieren();
    const qint64 ms = uhr.elapsed();
    EXPECT_GT(QFileInfo(form_->EditExportdateiName->text()).size(), 0);
    // At least two texts: the first record's progress and the engine's own writing line.
    EXPECT_GE(ui_->record.progressTexts.size(), 2);
    // Two fixed texts plus at most one per 100 ms of the run. For example, a 350 ms run may show 2
    // + 350/100 = 5 texts, using integer division.
    EXPECT_LE(ui_->record.progressTexts.size(), 2 + ms / 100)
        << ui_->record.progressTexts.join(u'|').toStdString();
}

TEST_F(ExportFormularTest, CurrentVehicleExportsItsOwnRowOrToursAndLeavesNoFilterBehind)
{
    // A vehicle whose number contains an apostrophe is added to the main table and made current,
    // so the current-vehicle export must rely on the quoting tested above.
    dbe::TTable &main = fleet::DataModule1->TTblMain;
    main.Append();
    main.FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("O'Brien 1"));
    main.FieldByName(QStringLiteral("Info"))->SetAsString(QStringLiteral("Kleinbus Irland"));
    main.Post();
    ASSERT_TRUE(main.Locate(QStringLiteral("KfzNr"), QStringLiteral("O'Brien 1")));
    // Master data (data 4) of the current vehicle only (vehicles 0), as TXT.
    waehlen(4, 0, 5);
    QString text = exportieren();
    EXPECT_TRUE(text.contains(QStringLiteral("Kleinbus Irland"))) << text.toStdString();
    // A vehicle of the fixture must not appear in the export of another vehicle.
    EXPECT_FALSE(text.contains(QStringLiteral("Tankwagen Süd")));
    EXPECT_TRUE(ohneEigenenFilter());

    // A vehicle without tours: nothing to export, and the link goes with the run.
    waehlen(5, 0, 5);
    // Both messages are scripted and no file is read. An empty result must end with an information
    // message, not an error.
    meldungen_.expectQuestion(QStringLiteral("Möchten Sie die Daten jetzt exportieren"), true);
    meldungen_.expectInformation(
        QStringLiteral("Mit diesen Einstellungen sind zur Zeit keine Daten zu exportieren.."));
    form_->BtnExportieren->click();
    // Even the run that exported nothing removes its vehicle restriction.
    EXPECT_TRUE(ohneEigenenFilter());
    // Back to all vehicles, the header and six tours return, so the restriction of the empty run
    // did not remain.
    waehlen(5, 1, 5);
    EXPECT_EQ(exportieren().split(u'\n', Qt::SkipEmptyParts).size(), 7);

    // A fixture vehicle that has tours: three lines are expected, the header and two tours.
    ASSERT_TRUE(main.Locate(QStringLiteral("KfzNr"), QStringLiteral("HH-KA 100")));
    waehlen(5, 0, 5);
    text = exportieren();
    EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts).size(), 3) << text.toStdString();
    EXPECT_TRUE(ohneEigenenFilter());
}

TEST_F(ExportFormularTest, AFailedExportIsToldAndTheDesignerOpensOnAnEmptyTable)
{
    // A folder under /proc cannot be created, so the engine fails to write the file.
    waehlen(5, 1, 5);
    form_->EditExportdateiName->setText(QStringLiteral("/proc/kein/ort/export.txt"));
    meldungen_.expectQuestion(QStringLiteral("Möchten Sie die Daten jetzt exportieren"), true);
    // The failure must be reported as an error, and the filter must still be cleared afterwards.
    meldungen_.expectError(QStringLiteral("Datenexport nicht erfolgreich, Fehler im Report.."));
    form_->BtnExportieren->click();
    EXPECT_TRUE(ohneEigenenFilter());

    // Answered with no, the click must do nothing more; any further message would fail through
    // meldungen_.
    meldungen_.expectQuestion(QStringLiteral("Möchten Sie die Daten jetzt exportieren"), false);
    form_->BtnExportieren->click();
}

TEST_F(ExportFormularTest, LeavingTheFilterScopeSwitchesTheUsersFilterOffAndTheNavigatorToo)
{
    // Vehicles index 2 is the scope in which the user's own filter and the navigator are
    // available.
    waehlen(4, 2, 5);
    EXPECT_TRUE(form_->DBVNavExport->isEnabled());
    // On the first opening of the form already, the user's filter commands work.
    QCoreApplication::processEvents(); // the bar sets its buttons as the event loop turns
    // Both the filter button and the table view button must work without any earlier interaction.
    for (const nav::TDBVNavigateBtn b : {nav::nbTblFilter, nav::nbTableView})
        EXPECT_TRUE(form_->DBVNavExport->Button(b)->isEnabled()) << nav::navigateBtnName(b).toStdString();
    // One filter row, KfzNr equal to one fixture vehicle, applied as a single row, narrows the
    // table to one record.
    nav::TFilterDefinition def;
    def[0] = nav::TFilterZeile{QStringLiteral("KfzNr"), nav::opEq, QStringLiteral("M-ÖL 77"), 0};
    form_->DBVexdExport->ApplyTableFilterDef(&form_->TblExport, def, 1, true);
    EXPECT_EQ(form_->TblExport.RecordCount(), 1);
    // Leaving the filter scope disables the navigator and also drops the user's filter, so the
    // table shows all three records of the fixture again.
    form_->RadioGrpFahrzeuge->setItemIndex(1);
    form_->RadioGrpFahrzeugeClick();
    EXPECT_FALSE(form_->DBVNavExport->isEnabled());
    EXPECT_EQ(form_->TblExport.RecordCount(), 3);
}

// The filter of the export data lists the fields as the grids name them, without the spare fields
// no grid shows; the vehicle is the "Kennzeichen" there too.
TEST_F(ExportFormularTest, TheFilterListsTheFieldsByTheirCaptions)
{
    // The filter is offered only the visible fields, so visibility decides what the user can
    // filter on.
    EXPECT_FALSE(form_->DBVexdExport->UseNonVisFields);
    waehlen(5, 2, 5);
    QStringList sichtbar;
    for (int i = 0; i < form_->TblExport.FieldCount(); ++i)
        if (const dbe::TField *f = form_->TblExport.Fields(i); f->Visible())
            sichtbar << f->DisplayLabel();
    // Grid captions must be shown, while raw field names and spare fields must not appear among
    // the visible labels.
    for (const char *beschriftung :
         {"Kennzeichen", "Abfahrt/Km", "Gefahren/Km", "Paletten/Plus", "Rech.Betrag"})
        EXPECT_TRUE(sichtbar.contains(QString::fromUtf8(beschriftung))) << beschriftung;
    for (const char *name : {"KfzNr", "GefahrenKm", "Reserve1", "Reserve3", "Reserve8"})
        EXPECT_FALSE(sichtbar.contains(QString::fromUtf8(name))) << name;
    // The filter finds a field by its label: within a table no two fields share one.
    for (int daten = 0; daten < reporting::kExportTabellen; ++daten) {
        waehlen(daten, 2, 5);
        QStringList labels;
        for (int i = 0; i < form_->TblExport.FieldCount(); ++i)
            if (const dbe::TField *f = form_->TblExport.Fields(i); f->Visible())
                labels << f->DisplayLabel();
        // removeDuplicates returns how many entries it removed, so zero means every visible label
        // is unique.
        EXPECT_EQ(labels.removeDuplicates(), 0) << form_->TblExport.TableName().toStdString();
    }
    // The labels stay with the table when the choice of data changes.
    waehlen(1, 2, 5);
    EXPECT_EQ(form_->TblExport.FieldByName(QStringLiteral("Reserve4"))->DisplayLabel(),
              QStringLiteral("Km.Stand"));
}

TEST_F(ExportFormularTest, TheTableViewAloneGetsItsOwnNavigatorButtons)
{
    // The special form handler rewrites the button sets only for the table view; a memo form keeps
    // the values it came with, here all 1.
    for (const nav::TSpecialFormType art : {nav::sfTableView, nav::sfMemo}) {
        nav::TFormEventRec rec;
        rec.FormType = art;
        rec.VisBtnsSearch = 1;
        rec.VisBtnsMove = 1;
        rec.VisBtnsExtend = 1;
        form_->DBVexdExportSpecialForm(*form_->DBVexdExport, rec);
        const bool tabelle = art == nav::sfTableView;
        EXPECT_EQ(rec.VisBtnsSearch, tabelle ? 5 : 1);
        EXPECT_EQ(rec.VisBtnsMove, tabelle ? 45 : 1);
        EXPECT_EQ(rec.VisBtnsExtend, tabelle ? 2 : 1);
    }
}

// The records of an XML export as a parser reads them: each record's fields by element name.
std::vector<std::map<QString, QString>> xmlRecords(const QString &xml)
{
    // Depth 1 is the root, depth 2 starts a new record and depth 3 is a field element of that
    // record.
    std::vector<std::map<QString, QString>> records;
    QXmlStreamReader reader(xml);
    int depth = 0;
    QString field;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2)
                records.emplace_back();
            else if (depth == 3)
                records.back()[field = reader.name().toString()];
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 3) {
            // Text is appended, because the reader may deliver a field's characters in more than
            // one piece.
            records.back()[field] += reader.text().toString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return records;
}

// The first sheet of a workbook as the spreadsheet reader sees it: row -> column -> value.
std::map<int, std::map<int, QJsonValue>> xlsCells(const QString &file)
{
    // Runs the reader script named by KARVEN_READ_XLS and parses its JSON output. Each entry of
    // "cells" is an array, from which row, column and the value at position 3 are taken.
    std::map<int, std::map<int, QJsonValue>> cells;
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KARVEN_READ_XLS), file});
    // A 20-second limit, so a hanging reader fails the test instead of blocking it.
    EXPECT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject sheet = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonArray cell = v.toArray();
        // A later entry for the same row and column overwrites an earlier one.
        cells[cell[0].toInt()][cell[1].toInt()] = cell[3];
    }
    return cells;
}

// A caption as an XML element name: what a name may not hold becomes one "_".
QString xmlName(const QString &caption)
{
    QString name = caption;
    // Each run of characters that are not word characters, dots or hyphens becomes a single "_".
    // For example, "Abfahrt/Km" becomes "Abfahrt_Km", while "Rech.Betrag" stays as it is.
    name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
    return name;
}

// The spreadsheet, text and XML exports head each field with the caption the program shows for it,
// and a spreadsheet and an XML reader find the amounts that were stored, to the cent, in the millions.
TEST_F(ExportFormularTest, DataExportsUseTheProgramsCaptionsAndHoldTheStoredAmounts)
{
    // Skips the test when python3 cannot import xlrd, because the workbook could not be read back.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    // The cost table (data 6), all vehicles, XML. A record with large amounts is appended directly
    // to the export table.
    waehlen(6, 1, 6);
    dbe::TTable &kosten = form_->TblExport;
    kosten.Append();
    // Amounts from a whole number up to more than a hundred million with cents, so any rounding,
    // lost cents or exponent notation would show.
    const std::pair<const char *, double> betraege[] = {{"Mwst", 1234000},
                                                        {"Benzin/Liter", 1234.56},
                                                        {"Benzin/Preis", 99999999.99},
                                                        {"ReparaturKosten", 1234567.89},
                                                        {"SonstigeKosten", 112345702.55},
                                                        {"PflegeKosten", 12345678.9}};
    kosten.FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("M-ÖL 77"));
    for (const auto &[feld, betrag] : betraege)
        kosten.FieldByName(QString::fromLatin1(feld))->SetAsFloat(betrag);
    kosten.Post();

    // The captions of the cost list, by field.
    const QList<fleet::feldlisten::Feld> liste = fleet::feldlisten::VarKosten();
    std::map<QString, QString> beschriftung;
    QStringList erwartet;
    for (const fleet::feldlisten::Feld &f : liste) {
        if (f.name.endsWith(QLatin1String("Dummy")))
            continue;
        beschriftung[f.name] = fleet::feldlisten::beschriftung(liste, f.name);
        erwartet << beschriftung[f.name];
    }
    EXPECT_EQ(beschriftung[QStringLiteral("KfzNr")], QStringLiteral("Kennzeichen"));
    EXPECT_EQ(beschriftung[QStringLiteral("Mwst")], QStringLiteral("Km.Stand"));

    const auto records = xmlRecords(exportieren());
    // Seven records, with the one appended here as the last.
    ASSERT_EQ(records.size(), 7u);
    QStringList namen;
    for (const auto &[name, wert] : records.back())
        namen << name;
    QStringList xmlErwartet;
    for (const QString &b : erwartet)
        xmlErwartet << xmlName(b);
    // Both lists are sorted, because the map gives names in key order rather than column order.
    namen.sort();
    xmlErwartet.sort();
    EXPECT_EQ(namen, xmlErwartet);
    const auto &xml = records.back();
    EXPECT_EQ(xml.at(QStringLiteral("Kennzeichen")), QStringLiteral("M-ÖL 77"));
    EXPECT_EQ(xml.at(QStringLiteral("Km.Stand")), QStringLiteral("1234000"));
    EXPECT_EQ(xml.at(QStringLiteral("Verbrauch_Liter")), QStringLiteral("1234.56"));
    EXPECT_EQ(xml.at(QStringLiteral("Verbrauch")), QStringLiteral("99999999.99"));
    EXPECT_EQ(xml.at(QStringLiteral("Reparatur")), QStringLiteral("1234567.89"));
    EXPECT_EQ(xml.at(QStringLiteral("Sonstige")), QStringLiteral("112345702.55"));
    // 12345678.9 is expected with two decimals, as 12345678.90.
    EXPECT_EQ(xml.at(QStringLiteral("Pflege")), QStringLiteral("12345678.90"));
    // Each amount is also compared as a number under its caption's element name.
    for (const auto &[feld, betrag] : betraege)
        EXPECT_EQ(xml.at(xmlName(beschriftung[QString::fromLatin1(feld)])).toDouble(), betrag) << feld;

    waehlen(6, 1, 1);
    exportieren();
    const auto zellen = xlsCells(form_->EditExportdateiName->text());
    ASSERT_EQ(zellen.size(), 8u); // header and seven records
    QStringList kopf;
    // The header row (row 0) is compared in order, so the columns must follow the field list.
    for (const auto &[spalte, wert] : zellen.at(0))
        kopf << wert.toString();
    EXPECT_EQ(kopf, erwartet);
    const auto &zeile = zellen.at(7);
    for (const auto &[feld, betrag] : betraege) {
        // The column of an amount is found from the position of its caption in erwartet.
        const int spalte = int(erwartet.indexOf(beschriftung[QString::fromLatin1(feld)]));
        EXPECT_EQ(zeile.at(spalte).toDouble(), betrag) << feld;
    }

    waehlen(6, 1, 5);
    // TXT: the first CRLF-terminated line, split at tabs, must be the captions in field list
    // order.
    EXPECT_EQ(exportieren().section(QStringLiteral("\r\n"), 0, 0).split(u'\t'), erwartet);
}

// The tours' and the monthly overview's exports in every data format carry the grid's captions.
TEST_F(ExportFormularTest, ToursAndMonthlyExportsUseTheGridsCaptions)
{
    // Monthly overview (data 2) and tours (data 5), each checked against its own field list.
    for (const int daten : {2, 5}) {
        SCOPED_TRACE(daten);
        QStringList erwartet;
        const QList<fleet::feldlisten::Feld> liste =
            daten == 5 ? fleet::feldlisten::Touren() : fleet::feldlisten::MonatKosten();
        for (const fleet::feldlisten::Feld &f : liste)
            if (!f.name.endsWith(QLatin1String("Dummy")))
                erwartet << fleet::feldlisten::beschriftung(liste, f.name);
        waehlen(daten, 1, 5);
        // Sorted before comparing, so only the set of captions matters here and not their order.
        QStringList kopf = exportieren().section(QStringLiteral("\r\n"), 0, 0).split(u'\t');
        kopf.sort();
        erwartet.sort();
        EXPECT_EQ(kopf, erwartet);
        waehlen(daten, 1, 6);
        const auto records = xmlRecords(exportieren());
        ASSERT_FALSE(records.empty());
        for (const QString &b : erwartet)
            EXPECT_TRUE(records.front().count(xmlName(b))) << b.toStdString();
    }
}

TEST_F(ExportFormularTest, ScreenshotOfTheForm)
{
    form_->adjustSize();
    // The image is saved only when KARVENFP_BILD names a file; the width check runs in any case.
    const QString ziel = qEnvironmentVariable("KARVENFP_BILD");
    if (!ziel.isEmpty())
        form_->grab().save(ziel);
    EXPECT_GT(form_->width(), 400);
}

// Every table's page layout to PDF: the records readable, each field under its own caption.
TEST_F(ExportFormularTest, EveryTablesPageLayoutPrintsItsRecords)
{
    // One value per export table, indexed by data number, that the table's PDF must contain.
    const char *const werte[reporting::kExportTabellen] = {
        "B-XY 2024",     "Übergabe an Fahrer 1", "Januar", "S-100",
        "Tankwagen Süd", "Lieferung Großhandel", "R-4711"};
    const QString ziel = qEnvironmentVariable("KARVENFP_REPORT_AUSGABE");
    for (int daten = 0; daten < reporting::kExportTabellen; ++daten) {
        SCOPED_TRACE(daten);
        waehlen(daten, 1, 0);
        // When KARVENFP_REPORT_AUSGABE names a folder, the PDFs are written there so they can be
        // inspected.
        if (!ziel.isEmpty())
            form_->EditExportdateiName->setText(
                QDir(ziel).filePath(QStringLiteral("export%1.pdf").arg(daten)));
        exportieren();
        // The pages are joined, so a value is found whichever page it is printed on.
        const QString text = pdfPages(form_->EditExportdateiName->text()).join(u'\n');
        EXPECT_TRUE(text.contains(QString::fromUtf8(werte[daten]))) << text.toStdString();
    }
}

} // namespace
