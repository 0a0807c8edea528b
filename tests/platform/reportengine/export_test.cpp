/*
 * Checks the report engine's file exports by driving it as an export form would and reading the
 * files back. ExportTest::exportRun starts a list run on a saved project, sets the target and its
 * parameters, feeds the three fixed rows of kRows as typed fields and ends the run. Each test then
 * compares the bytes or parses the file with pugixml, a small RTF reader or external tools
 * (pdfinfo, xmllint, Python scripts for workbooks), and skips when a tool is absent. Further tests
 * call the format writers, the workbook, the compound file, replaceOnSuccess and the PDF painter
 * directly on hand-built page models. Shared state: the scripted UI keeps dialog answers and
 * records what it showed, and progressSeen and ExportWarnings::seen collect callback and log
 * output, so tests clear them before use.
 */
#include <cstdlib>
#include <iterator>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine_fixture.h"
#include "reportengine/engine/Engine.h"
#include "reportengine/exports/CompoundFile.h"
#include "reportengine/exports/ExportWriter.h"
#include "reportengine/exports/Exporters.h"
#include "reportengine/exports/XlsWorkbook.h"
#include "reportengine/model/ProjectStore.h"
#include "reportengine/paint/PagePainter.h"
#include "reportengine/windows/ScriptedEngineUi.h"
#include "temp_dir.h"

namespace {

// The workbook reader is Debian's python3-xlrd, installed for the system interpreter.
constexpr const char *kDebianPython = "/usr/bin/python3";

using tb::TB_FIELD_BOOLEAN;
using tb::TB_FIELD_DATE;
using tb::TB_FIELD_NUMBER;
using tb::TB_FIELD_TEXT;

// Builds one table cell definition. The header and footer pass quoted literals such as "\"Nr\"" as
// expressions, and the row passes bare field names, so one helper serves both captions and data.
tb::CellDef cell(const QString &expr, double widthMm, tb::Align align = tb::Align::Left,
                 const QString &format = QString())
{
    tb::CellDef c;
    c.expr = expr;
    c.widthMm = widthMm;
    c.align = align;
    c.format = format;
    return c;
}

// A data export project: a title line, one table with typed columns and a sum footer.
tb::Project exportProject(double tableHeightMm)
{
    // A landscape list project whose single sum SumBetrag adds up the Betrag field.
    // ATableThatDependsOnThePageIsNotStreamed switches that sum to reset per page, which changes
    // how the engine runs the export.
    tb::Project p;
    p.kind = tb::ProjectKind::List;
    p.page.landscape = true;
    p.sums.push_back({QStringLiteral("SumBetrag"), QStringLiteral("Betrag"), false, {}});
    tb::PageObject title;
    title.type = tb::PageObject::Type::Text;
    title.rectMm = QRectF(15, 10, 200, 8);
    tb::Paragraph paragraph;
    // The expression is a quoted literal, so the title is the plain text. Its '&' must come back
    // as the same character after the HTML and XML parsers read it, and the PDF title check
    // expects it too.
    paragraph.expr = QStringLiteral("\"Fahrzeuge & Kosten\"");
    title.paragraphs.push_back(paragraph);
    p.objects.push_back(title);

    tb::PageObject table;
    table.type = tb::PageObject::Type::Table;
    table.name = QStringLiteral("Tabelle");
    // The height decides how many rows fit on a page. At 30 mm the 15 rows of five passes spread
    // over several pages; at the fixture's default of 150 mm the three rows of one pass fit on one
    // page.
    table.rectMm = QRectF(15, 25, 250, tableHeightMm);
    tb::LineDef header;
    header.cells = {cell(QStringLiteral("\"Nr\""), 15),
                    cell(QStringLiteral("\"Name\""), 50),
                    cell(QStringLiteral("\"Datum\""), 25),
                    cell(QStringLiteral("\"Aktiv\""), 15),
                    cell(QStringLiteral("\"Betrag\""), 30, tb::Align::Right),
                    cell(QStringLiteral("\"Leer\""), 20)};
    table.table.header.push_back(header);
    // The data line names the fields that exportRun defines. The Datum and Betrag formats turn the
    // serial day 45000 into 15.03.2023 and 1234,5 into 1.234,50 in the text formats, while XML and
    // XLS carry the typed values.
    tb::LineDef row;
    row.cells = {cell(QStringLiteral("Nr"), 15),
                 cell(QStringLiteral("Name"), 50),
                 cell(QStringLiteral("Datum"), 25, tb::Align::Left, QStringLiteral("dd.MM.yyyy")),
                 cell(QStringLiteral("Aktiv"), 15),
                 cell(QStringLiteral("Betrag"), 30, tb::Align::Right, QStringLiteral("#,##0.00")),
                 cell(QStringLiteral("Leer"), 20)};
    table.table.rows.push_back(row);
    // The blank literal cells keep the footer at six cells, so SumBetrag lands in column index 4
    // under Betrag. Readers check that column in HTML (the fifth td) and XLS (cell 4,4).
    tb::LineDef footer;
    footer.cells = {cell(QStringLiteral("\"Summe\""), 15),
                    cell(QStringLiteral("\"\""), 50),
                    cell(QStringLiteral("\"\""), 25),
                    cell(QStringLiteral("\"\""), 15),
                    cell(QStringLiteral("SumBetrag"), 30, tb::Align::Right, QStringLiteral("#,##0.00")),
                    cell(QStringLiteral("\"\""), 20)};
    table.table.footer.push_back(footer);
    p.objects.push_back(table);
    // Settings keyed by target. TXT uses ';' as its separator, ISO-8859-1 as its encoding and a
    // header line. With XLS page objects off, the workbook read back starts at row 0 with the
    // header and has no title row.
    p.exportSettings = QJsonObject{
        {QStringLiteral("TXT"), QJsonObject{{QStringLiteral("separator"), QStringLiteral(";")},
                                            {QStringLiteral("encoding"), QStringLiteral("ISO-8859-1")},
                                            {QStringLiteral("header"), true}}},
        {QStringLiteral("XLS"), QJsonObject{{QStringLiteral("pageObjects"), false}}}};
    return p;
}

// One record as text, as the engine receives it through TbDefineFieldExtA with a separate type.
// The decimal comma, the "Wahr"/"Falsch"/"1" booleans and "(NULL)" for a missing date are the
// inputs whose conversions the tests check.
struct Row {
    const char *nr, *name, *datum, *aktiv, *betrag;
};
// 45000 = 15.03.2023, 45292 = 01.01.2024.
const Row kRows[] = {
    {"1", "Müller; Sohn", "45000", "Wahr", "1234,5"},
    {"2", "Zeile\nzwei \"B\"", "45292", "Falsch", "-7,25"},
    {"3", "Ohne Datum", "(NULL)", "1", "0"},
};

// Each test gets a fresh engine, scripted UI, job and temporary directory, so files and recorded
// dialogs never carry over from one test to the next.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine takes ownership of the UI. ui_ stays a non-owning pointer that is valid as
        // long as engine_ lives, and tests use it to set answers (script) and read what was shown
        // (record).
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        engine_ = std::make_unique<tb::Engine>(std::move(ui));
        // Fixes the engine's notion of "now" so that runs do not depend on the clock.
        engine_->setNow(45300);
        // One job serves every exportRun of a test. The notification callback and options set on
        // it stay in force for later runs in the same test.
        job_ = engine_->TbJobOpen(-1);
    }

    // Every call saves over Export.lst in the temporary directory. Two runs in one test with
    // different heights therefore use the same project file name, which the XML test relies on for
    // the "project" attribute.
    QString project(double tableHeightMm = 150)
    {
        return enginetest::saveProject(exportProject(tableHeightMm), qpath("Export.lst"));
    }

    // The export form's loop: target and parameters after the start, the rows as typed fields.
    // `lastPage` other than 0 sets the run's last page (a page range); `pagesLaidOut_` tells how many
    // pages the run began.
    int exportRun(const QString &target, const QString &file, const QString &projectFile, int repeat = 1,
                  const QString &quiet = QStringLiteral("1"), const QString &showResult = QStringLiteral("0"),
                  int lastPage = 0)
    {
        tb::Engine &e = *engine_;
        // The start call must come first. A nonzero result (for example from a failing project) is
        // handed back unchanged, and no fields or end call follow.
        const int start = e.TbPrintWithBoxStartA(job_, tb::TB_OBJECT_LIST, projectFile, tb::TB_PRINT_EXPORT,
                                                 tb::TB_BOX_EXPORT, nullptr, QStringLiteral("Exportiere..."));
        if (start != 0)
            return start;
        // The target has to be set before the parameters. Those are keyed by the same target
        // string, so a mismatch would leave the writer without a path.
        e.TbPrintSetOptionStringA(job_, tb::TB_PRNOPTSTR_EXPORT_TARGET, target);
        // The file is split into directory and name because the engine takes them as two
        // parameters. A missing directory is passed through as is, so
        // TargetsThatCannotBeWrittenGiveOutputError can check the output error.
        const QFileInfo info(file);
        e.TbXSetParameterA(job_, 1, target, QStringLiteral("Export.Path"), info.absolutePath());
        e.TbXSetParameterA(job_, 1, target, QStringLiteral("Export.File"), info.fileName());
        e.TbXSetParameterA(job_, 1, target, QStringLiteral("Export.Quiet"), quiet);
        e.TbXSetParameterA(job_, 1, target, QStringLiteral("Export.ShowResult"), showResult);
        // A last page other than 0 gives the run a page range. That makes the engine lay out pages
        // even for data formats, which StreamedExportWritesWhatThePagedRunWrites compares against
        // the streamed run.
        if (lastPage != 0)
            e.TbPrintSetOption(job_, tb::popt::LastPage, lastPage);
        // Begins the first page before any row is printed. Without it, TbPrintFields would have no
        // page to fill.
        e.TbPrint(job_);
        for (int pass = 0; pass < repeat; ++pass) {
            for (const Row &row : kRows) {
                e.TbDefineFieldExtA(job_, QStringLiteral("Nr"), QString::fromUtf8(row.nr), TB_FIELD_NUMBER,
                                    0);
                e.TbDefineFieldExtA(job_, QStringLiteral("Name"), QString::fromUtf8(row.name), TB_FIELD_TEXT,
                                    0);
                e.TbDefineFieldExtA(job_, QStringLiteral("Datum"), QString::fromUtf8(row.datum),
                                    TB_FIELD_DATE, 0);
                e.TbDefineFieldExtA(job_, QStringLiteral("Aktiv"), QString::fromUtf8(row.aktiv),
                                    TB_FIELD_BOOLEAN, 0);
                e.TbDefineFieldExtA(job_, QStringLiteral("Betrag"), QString::fromUtf8(row.betrag),
                                    TB_FIELD_NUMBER, 0);
                e.TbDefineFieldExtA(job_, QStringLiteral("Leer"), QStringLiteral("(NULL)"), TB_FIELD_TEXT, 0);
                // The page-full rule: TB_WRN_REPEAT_DATA means the row did not fit. TbPrint starts
                // the next page and the same fields, still defined, are printed again there. The
                // second result is not checked, so a row that does not fit an empty page is not
                // retried.
                if (e.TbPrintFields(job_) == tb::TB_WRN_REPEAT_DATA) {
                    e.TbPrint(job_);
                    e.TbPrintFields(job_);
                }
            }
        }
        // The footer may also need a fresh page. The end call is repeated for as long as the
        // engine asks for that, with no TbPrint between calls.
        while (e.TbPrintFieldsEnd(job_) == tb::TB_WRN_REPEAT_DATA) {
        }
        // Read before TbPrintEnd closes the job's run. A streamed data export reports 1 here and a
        // laid-out run reports its real page count.
        pagesLaidOut_ = e.TbPrintGetCurrentPage(job_);
        return e.TbPrintEnd(job_, 0);
    }

    // Joins a name to the temporary directory. The same name in two runs means the second run
    // writes over the first file.
    QString qpath(const char *name) const { return QString::fromStdString((dir_ / name).string()); }

    // A missing or unreadable file reads as empty, so comparisons against expected bytes fail
    // instead of throwing.
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Removed with the fixture, which takes every file the test wrote with it.
    testsupport::TempDir dir_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::Engine> engine_;
    int job_ = -1;
    int pagesLaidOut_ = 0;
};

TEST_F(ExportTest, TxtIsByteExactInTheProjectsSeparatorAndEncoding)
{
    const QString file = qpath("out.txt");
    ASSERT_EQ(exportRun(QStringLiteral("TXT"), file, project()), 0);
    // Expected bytes in ISO-8859-1 with CRLF line ends. A field that holds the separator, a line
    // break or quotes is quoted and its quotes are doubled. A missing date and the Leer field stay
    // empty, "1" becomes Wahr, and the sum is 1234,50 − 7,25 + 0 = 1.227,25.
    const QByteArray expected = QByteArray("Nr;Name;Datum;Aktiv;Betrag;Leer\r\n") +
                                "1;\"M\xFCller; Sohn\";15.03.2023;Wahr;1.234,50;\r\n" +
                                "2;\"Zeile\nzwei \"\"B\"\"\";01.01.2024;Falsch;-7,25;\r\n" +
                                "3;Ohne Datum;;Wahr;0,00;\r\n" + "Summe;;;;1.227,25;\r\n";
    EXPECT_EQ(read(file), expected);
}

TEST_F(ExportTest, TxtHeaderComesOnceOverSeveralPages)
{
    const QString file = qpath("lang.txt");
    // A table of about four rows per page; 15 rows give several pages.
    ASSERT_EQ(exportRun(QStringLiteral("TXT"), file, project(30), 5), 0);
    // Read as Latin-1 to match the project's encoding; a UTF-8 decode would mangle the ü.
    const QString text = QString::fromLatin1(read(file));
    EXPECT_EQ(text.count(QStringLiteral("Nr;Name")), 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nr;Name")));
    EXPECT_EQ(text.count(QStringLiteral("Ohne Datum")), 5);
    // Five passes of the three rows give 5 × 1227.25 = 6.136,25. The sum therefore spans all
    // pages, and the footer line comes only once, at the end.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Summe;;;;6.136,25;\r\n"))) << text.toStdString();
}

// A data export goes as a stream, line by line from the data without pages; it writes the same file
// as the run laid out in pages (a page range makes the engine lay them out): the header once, every
// row, the footer with its sum, the page texts where the format shows them.
TEST_F(ExportTest, StreamedExportWritesWhatThePagedRunWrites)
{
    // Picture names of an HTML file follow its name: both runs write the same name, one after the other.
    for (const char *target : {"TXT", "XML", "XLS", "HTML", "MHTML", "RTF"}) {
        SCOPED_TRACE(target);
        const QString t = QString::fromLatin1(target);
        // The extension comes from the engine's own mapping for the target, so both runs of one
        // target write the same name.
        const QString file = qpath("vergleich.") + tb::exportExtension(t);
        // Pass 32000 as the last page: the range forces a layout in pages, and the file from that
        // run is kept as the reference.
        ASSERT_EQ(exportRun(t, file, project(30), 5, QStringLiteral("1"), QStringLiteral("0"), 32000), 0);
        EXPECT_GT(pagesLaidOut_, 2) << "laid out in pages";
        const QByteArray paged = read(file);
        // Same arguments without a page range: the engine streams the rows, and the file must
        // match the paged one byte for byte.
        ASSERT_EQ(exportRun(t, file, project(30), 5), 0);
        EXPECT_EQ(pagesLaidOut_, 1) << "streamed";
        EXPECT_EQ(read(file), paged);
        // XML carries the typed value with a decimal point. The text formats show the formatted
        // German number. XLS is binary and MHTML is base64, so neither can be searched for the
        // text.
        if (t == QLatin1String("XML")) { // the sum as a program reads it
            EXPECT_TRUE(read(file).contains("6136.25"));
        } else if (t != QLatin1String("XLS") && t != QLatin1String("MHTML")) { // binary or base64
            EXPECT_TRUE(read(file).contains("6.136,25"));
        }
    }
}

// A table that depends on its page (a sum reset per page) is laid out in pages even for a data file:
// the footer shows the last page's sum, as on paper.
TEST_F(ExportTest, ATableThatDependsOnThePageIsNotStreamed)
{
    tb::Project p = exportProject(30);
    // Resetting the sum per page makes the table depend on its page, so even the TXT target is
    // laid out in pages.
    p.sums.front().resetPerPage = true;
    const QString projectFile = enginetest::saveProject(p, qpath("Seitensumme.lst"));
    const QString file = qpath("seitensumme.txt");
    ASSERT_EQ(exportRun(QStringLiteral("TXT"), file, projectFile, 5), 0);
    EXPECT_GT(pagesLaidOut_, 2);
    // With a sum per page, the footer shows only the last page's rows. The five-pass total must
    // therefore not appear at the end.
    EXPECT_FALSE(QString::fromLatin1(read(file)).endsWith(QStringLiteral("Summe;;;;6.136,25;\r\n")));
}

// The PDF names its report and, where the project shows the client, its author; the file stays whole.
TEST_F(ExportTest, PdfCarriesTitleAndTheClientAsAuthor)
{
    // QProcess::execute returns a negative value when the program cannot be started, which is
    // taken as "not installed". The exit code of -v itself does not matter.
    if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdfinfo is not installed";
    auto info = [](const QString &file) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels); // a damaged file shows its errors
        p.start(QStringLiteral("pdfinfo"), {file});
        // A PDF that pdfinfo cannot finish within 20 seconds gives whatever output arrived, and
        // the checks below then fail on it.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    tb::Project p = exportProject(30);
    // The run with only the title object named Titel must give the PDF a Title entry and no Author
    // entry.
    p.objects.front().name = QStringLiteral("Titel");
    const QString ohne = qpath("ohne.pdf");
    ASSERT_EQ(exportRun(QStringLiteral("PDF"), ohne, enginetest::saveProject(p, qpath("Ohne.lst")), 5), 0);
    EXPECT_TRUE(info(ohne).contains(QStringLiteral("Title:           Fahrzeuge & Kosten")));
    EXPECT_FALSE(info(ohne).contains(QStringLiteral("Author:")));

    // A copy of the title object, renamed to Mandant and moved right, so the second project
    // differs only by that object. That is why both PDFs are expected to have the same number of
    // pages.
    tb::PageObject mandant = p.objects.front();
    mandant.name = QStringLiteral("Mandant");
    mandant.rectMm = QRectF(200, 10, 70, 8);
    mandant.paragraphs.front().expr = QStringLiteral("\"Müller Logistik GmbH\"");
    p.objects.push_back(mandant);
    const QString mit = qpath("mit.pdf");
    ASSERT_EQ(exportRun(QStringLiteral("PDF"), mit, enginetest::saveProject(p, qpath("Mit.lst")), 5), 0);
    const QString shown = info(mit);
    EXPECT_TRUE(shown.contains(QStringLiteral("Title:           Fahrzeuge & Kosten"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Author:          Müller Logistik GmbH")))
        << shown.toStdString();
    // Merged channels put pdfinfo's complaints about a damaged file into this text, so any "error"
    // there fails the test.
    EXPECT_FALSE(shown.contains(QStringLiteral("Error"), Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_EQ(enginetest::pdfPages(mit).size(), enginetest::pdfPages(ohne).size());
    EXPECT_GT(enginetest::pdfPages(mit).size(), 2);
}

// Every output file is made as any new file of the user is: its mode is what the umask leaves.
TEST_F(ExportTest, EveryFormatGivesANewFileTheUsersMode)
{
    // With umask 027, a file created with mode 0666 ends up as 0666 & ~027 = 0640. The guard
    // restores the previous mask even when an assertion returns early.
    const mode_t before = ::umask(027);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    for (const char *target : {"PDF", "XLS", "TXT", "XML", "RTF", "HTML"}) {
        SCOPED_TRACE(target);
        const QString file = qpath("modus.out");
        // All targets share one file name. Removing the file first makes each run create a new
        // file instead of writing over the last one.
        QFile::remove(file);
        ASSERT_EQ(exportRun(QString::fromLatin1(target), file, project()), 0);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        // Only the permission bits are compared; the file type bits in st_mode are masked off.
        EXPECT_EQ(info.st_mode & 0777, mode_t(0640)) << std::oct << (info.st_mode & 0777);
    }
}

// The job's callback hears of the writing (message 37) with the job and the number of table lines.
std::vector<std::pair<int, int>> progressSeen;
// The parameter of a progress message is a pointer to a ProgressNotification. Other messages are
// ignored, and 0 is returned for every message.
intptr_t recordProgress(unsigned message, intptr_t parameter, intptr_t)
{
    if (message == tb::msg::Progress) {
        const auto *p = reinterpret_cast<const tb::ProgressNotification *>(parameter);
        progressSeen.emplace_back(p->current, p->total);
    }
    return 0;
}

// One element per record, each field named by its caption and read back by a plain XML parser into
// the value it was given: numbers as XML decimals, dates in ISO 8601, yes/no as true/false.
TEST_F(ExportTest, XmlHasOneElementPerRecordWithTypedFieldsNamedByTheirCaptions)
{
    // progressSeen is global, so it is emptied before the callback is set on this test's job.
    progressSeen.clear();
    engine_->TbSetNotificationCallback(job_, &recordProgress);
    const QString file = qpath("out.xml");
    ASSERT_EQ(exportRun(QStringLiteral("XML"), file, project()), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toLocal8Bit().constData()));
    const pugi::xml_node report = doc.child("report");
    EXPECT_STREQ(report.attribute("project").value(), "Export.lst");
    // Three records for the three data rows; the header and footer lines do not count as records.
    ASSERT_EQ(std::distance(report.children("record").begin(), report.children("record").end()), 3);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    auto fields = [](pugi::xml_node node) {
        Fields out;
        for (const pugi::xml_node f : node.children())
            out.emplace_back(f.name(), f.child_value());
        return out;
    };
    // Typed values as XML reads them: the serial day as an ISO date, Wahr/"1" as true and Falsch
    // as false, and Betrag with a decimal point and two places. A missing date or "(NULL)" text
    // becomes an empty element, not a missing one.
    const std::vector<Fields> expected = {{{"Nr", "1"},
                                           {"Name", "Müller; Sohn"},
                                           {"Datum", "2023-03-15"},
                                           {"Aktiv", "true"},
                                           {"Betrag", "1234.50"},
                                           {"Leer", ""}},
                                          {{"Nr", "2"},
                                           {"Name", "Zeile\nzwei \"B\""},
                                           {"Datum", "2024-01-01"},
                                           {"Aktiv", "false"},
                                           {"Betrag", "-7.25"},
                                           {"Leer", ""}},
                                          {{"Nr", "3"},
                                           {"Name", "Ohne Datum"},
                                           {"Datum", ""},
                                           {"Aktiv", "true"},
                                           {"Betrag", "0.00"},
                                           {"Leer", ""}}};
    size_t index = 0;
    for (const pugi::xml_node record : report.children("record"))
        EXPECT_EQ(fields(record), expected[index++]);
    // The footer is its own element, outside the records, and holds the raw sum 1234.5 − 7.25 + 0
    // = 1227.25.
    EXPECT_STREQ(report.child("footer").child_value("Betrag"), "1227.25");
    // Without displayText in the project's XML settings, no shown-text attribute is written beside
    // the typed value.
    EXPECT_FALSE(report.child("record").child("Betrag").attribute("text"));
    // Counted in data rows: the header and the footer are no progress.
    EXPECT_EQ(progressSeen, (std::vector<std::pair<int, int>>{{0, 3}, {3, 3}}));
}

// A record of several row lines is still one element; captions that XML cannot take as they are
// become names; a project that asks for text gets the shown text beside each typed value.
TEST_F(ExportTest, XmlRecordsOfSeveralLinesWithTheShownTextWhereAskedFor)
{
    tb::Project p = exportProject(150);
    tb::TableDef &table = p.objects.back().table;
    // Captions that XML cannot use as names as they stand: a leading digit, a space and a dot in
    // "1. Nr", and a symbol in "Betrag (€)".
    table.header[0].cells[4].expr = QStringLiteral("\"Betrag (€)\"");
    table.header[0].cells[0].expr = QStringLiteral("\"1. Nr\"");
    tb::LineDef secondCaption;
    secondCaption.cells = {cell(QStringLiteral("\"Name\""), 50)};
    table.header.push_back(secondCaption);
    tb::LineDef secondLine;
    // A second data line per record that shows Name in upper case. The second header line captions
    // it "Name" as well, so two fields of one record share a caption.
    secondLine.cells = {cell(QStringLiteral("Upper$(Name)"), 50)};
    table.rows.push_back(secondLine);
    p.exportSettings[QStringLiteral("XML")] = QJsonObject{{QStringLiteral("displayText"), true}};
    // Lets the engine print several row lines per record; the test expects the two lines to land
    // in one record element.
    engine_->TbSetOption(job_, tb::opt::MultipleTableLines, 1);
    const QString file = qpath("zwei.xml");
    ASSERT_EQ(exportRun(QStringLiteral("XML"), file, enginetest::saveProject(p, qpath("Zwei.lst"))), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toLocal8Bit().constData()));
    const pugi::xml_node report = doc.child("report");
    ASSERT_EQ(std::distance(report.children("record").begin(), report.children("record").end()), 3);
    const pugi::xml_node first = report.child("record");
    // "1. Nr" becomes the element name "_1._Nr".
    EXPECT_STREQ(first.child_value("_1._Nr"), "1");
    EXPECT_STREQ(first.child_value("Betrag"), "1234.50");
    // With displayText on, the formatted text sits in a "text" attribute beside the typed value.
    EXPECT_STREQ(first.child("Betrag").attribute("text").value(), "1.234,50");
    EXPECT_STREQ(first.child("Datum").attribute("text").value(), "15.03.2023");
    EXPECT_STREQ(first.child_value("Name"), "Müller; Sohn");
    // The repeated caption "Name" becomes "Name_2" for the second line's field.
    EXPECT_STREQ(first.child_value("Name_2"), "MÜLLER; SOHN");
}

TEST_F(ExportTest, HtmlIsWellFormedWithOneTableAndThePageTexts)
{
    const QString file = qpath("out.htm");
    // Five passes at 30 mm give several pages. The HTML must still have one table with a single
    // header row and all 15 data rows.
    ASSERT_EQ(exportRun(QStringLiteral("HTML"), file, project(30), 5), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toLocal8Bit().constData()));
    const pugi::xml_node body = doc.child("html").child("body");
    // The title text object comes out as the first paragraph before the table, with its '&'
    // restored by the parser.
    EXPECT_STREQ(body.child("p").child_value(), "Fahrzeuge & Kosten");
    EXPECT_EQ(std::distance(body.children("table").begin(), body.children("table").end()), 1);
    const pugi::xml_node table = body.child("table");
    EXPECT_EQ(
        std::distance(table.child("thead").children("tr").begin(), table.child("thead").children("tr").end()),
        1);
    EXPECT_EQ(
        std::distance(table.child("tbody").children("tr").begin(), table.child("tbody").children("tr").end()),
        15);
    EXPECT_STREQ(table.child("tbody").child("tr").child("td").next_sibling().child_value(), "Müller; Sohn");
    // The fifth cell of the footer row is the Betrag column. Its class "r" follows the cell's
    // right alignment, and it holds the five-pass total.
    const pugi::xml_node sum = table.child("tfoot")
                                   .child("tr")
                                   .child("td")
                                   .next_sibling("td")
                                   .next_sibling("td")
                                   .next_sibling("td")
                                   .next_sibling("td");
    EXPECT_STREQ(sum.child_value(), "6.136,25");
    EXPECT_STREQ(sum.attribute("class").value(), "r");
}

// A picture on the first page travels with the HTML as a MIME part; the HTML part names it.
TEST_F(ExportTest, PicturesTravelWithMhtmlAndBesideHtml)
{
    tb::Project p = exportProject(150);
    tb::PageObject image;
    image.type = tb::PageObject::Type::Image;
    image.rectMm = QRectF(220, 5, 40, 15);
    // The picture file holds SVG although its name ends in .wmf. The export still has to load it
    // and write it as a PNG.
    image.file = QStringLiteral("Bild~.wmf"); // SVG under the prescribed name
    p.objects.push_back(image);
    testsupport::writeFile(dir_ / "Bild~.wmf",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"15\">"
                           "<rect width=\"40\" height=\"15\" fill=\"#3060c0\"/></svg>");
    const QString projectFile = enginetest::saveProject(p, qpath("Bild.lst"));
    const QString file = qpath("out.mht");
    ASSERT_EQ(exportRun(QStringLiteral("MHTML"), file, projectFile), 0);
    const QByteArray mime = read(file);
    ASSERT_TRUE(mime.startsWith("MIME-Version: 1.0\r\nContent-Type: multipart/related;"));
    // The boundary is compared as these exact bytes, so a change of the boundary string in the
    // writer fails the test.
    const QByteArray boundary = "----=_NextPart_karven_export";
    EXPECT_TRUE(mime.endsWith("--" + boundary + "--\r\n"));
    // The parts' bodies: what follows the blank line after each part's headers.
    QList<QByteArray> bodies;
    // Splitting on '\n' and trimming each line removes the '\r' of CRLF. The body lines are joined
    // without separators so base64 can be decoded afterwards.
    const QList<QByteArray> chunks = mime.split('\n');
    QByteArray current;
    int state = 0; // 0 outside a part, 1 in its headers, 2 in its body
    for (const QByteArray &raw : chunks) {
        const QByteArray line = raw.trimmed();
        // A boundary line, including the closing "--boundary--", ends the part being read and
        // starts the next part's headers. Text before the first boundary is skipped in state 0.
        if (line.startsWith("--" + boundary)) {
            if (state == 2)
                bodies.append(current);
            current.clear();
            state = 1;
        } else if (state == 1 && line.isEmpty()) {
            state = 2;
        } else if (state == 2) {
            current += line;
        }
    }
    ASSERT_EQ(bodies.size(), 2);
    // The first part is the HTML page and the second is the picture; both are base64 encoded.
    const QByteArray html = QByteArray::fromBase64(bodies[0]);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(html.constData(), size_t(html.size())));
    // The first paragraph is the title, and the image sits in the second one. Its src must match
    // the Content-Location of the picture part.
    EXPECT_STREQ(
        doc.child("html").child("body").child("p").next_sibling("p").child("img").attribute("src").value(),
        "bild1.png");
    // Decoded, the picture part must begin with the PNG signature, so the SVG has been converted.
    EXPECT_TRUE(QByteArray::fromBase64(bodies[1]).startsWith("\x89PNG"));
    EXPECT_TRUE(mime.contains("Content-Location: bild1.png"));

    // The HTML export puts the picture beside the file and names it in the page.
    const QString htmlFile = qpath("seite.htm");
    // The HTML export writes the picture as a separate file whose name starts with the page's base
    // name, here seite-bild1.png next to seite.htm.
    ASSERT_EQ(exportRun(QStringLiteral("HTML"), htmlFile, projectFile), 0);
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(htmlFile.toLocal8Bit().constData()));
    EXPECT_STREQ(
        page.child("html").child("body").child("p").next_sibling("p").child("img").attribute("src").value(),
        "seite-bild1.png");
    EXPECT_TRUE(read(qpath("seite-bild1.png")).startsWith("\x89PNG"));
}

// Control words stripped, \uN? decoded, \cell and \row as separators: what a reader of the RTF sees.
QString rtfText(const QByteArray &rtf, int *rows, int *depthError)
{
    // Plain text as a reader sees it, built character by character. Group depth is counted to
    // check balance and to hide the contents of the font table and pictures.
    QString out;
    int depth = 0;
    // The large value means that no group is being skipped. skipFrom takes the depth of the first
    // fonttbl or pict group and is reset once a '}' drops below that depth.
    int skipFrom = 1 << 20; // depth of a group whose text is not shown (font table, picture)
    *rows = 0;
    *depthError = 0;
    // Walks the bytes once. Each branch sets i to the last byte it consumed, and the loop's ++i
    // moves past it.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // A '}' without a matching '{' is noted at once. An unbalanced total is caught again
            // after the loop.
            if (--depth < 0)
                *depthError = 1;
            if (depth < skipFrom)
                skipFrom = 1 << 20;
        } else if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : 0;
            // Escaped braces and backslashes are literal characters, not control words.
            if (next == '\\' || next == '{' || next == '}') {
                out += QChar(next);
                ++i;
                continue;
            }
            // A control word is a run of letters followed by an optional signed number. One space
            // after it is a delimiter and belongs to the word; for example "\\cellx1200 " has the
            // word cellx and the number 1200 and eats the space.
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(uchar(rtf[k])))
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            // The skipping starts at this word's depth. The word and everything after it up to the
            // closing brace of that group produce no text.
            if (word == "fonttbl" || word == "pict")
                skipFrom = std::min(skipFrom, depth);
            if (depth >= skipFrom) {
                i = k - 1;
                continue;
            }
            if (word == "u") {
                out += QChar(ushort(qint16(number)));
                ++k; // the replacement character
            } else if (word == "cell") {
                out += u'|';
            } else if (word == "row") {
                out += u'\n';
                ++*rows;
            } else if (word == "line") {
                out += u'/';
            } else if (word == "par") {
                out += u'\n';
            }
            i = k - 1;
        } else if (c != '\n' && c != '\r' && depth < skipFrom) {
            out += QChar(c);
        }
    }
    if (depth != 0)
        *depthError = 1;
    return out;
}

TEST_F(ExportTest, RtfIsOneTableWithEveryLine)
{
    const QString file = qpath("out.rtf");
    ASSERT_EQ(exportRun(QStringLiteral("RTF"), file, project()), 0);
    const QByteArray rtf = read(file);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    int rows = 0, depthError = 0;
    const QString text = rtfText(rtf, &rows, &depthError);
    EXPECT_EQ(depthError, 0);
    // One RTF row per table line: header, three data rows and the footer.
    EXPECT_EQ(rows, 5); // header, three rows, footer
    // The project's landscape page must reach the RTF page setup.
    EXPECT_TRUE(rtf.contains("\\landscape"));
    EXPECT_TRUE(text.contains(QStringLiteral("Fahrzeuge & Kosten\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1|Müller; Sohn|15.03.2023|Wahr|1.234,50||\n")))
        << text.toStdString();
    // The name's line break comes out as \line, which rtfText shows as '/', and its quotes stay as
    // they are.
    EXPECT_TRUE(text.contains(QStringLiteral("2|Zeile/zwei \"B\"|01.01.2024|Falsch|-7,25||\n")));
    // Six cells per row, each with a \cellx boundary, over 5 rows gives 30.
    EXPECT_EQ(rtf.count("\\cellx"), 5 * 6);
}

TEST_F(ExportTest, XlsReadsBackTypedWithAnIndependentReader)
{
    // The check runs the interpreter with "import xlrd" and treats a nonzero exit code as the
    // reader being unavailable.
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    const QString file = qpath("out.xls");
    ASSERT_EQ(exportRun(QStringLiteral("XLS"), file, project()), 0);
    QProcess reader;
    // The reader script path comes from a build definition. It prints the first sheet as JSON with
    // its name, cells and column widths.
    reader.start(QString::fromLatin1(kDebianPython), {QStringLiteral(KARVEN_READ_XLS), file});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QByteArray output = reader.readAllStandardOutput();
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject sheet = QJsonDocument::fromJson(output).object();
    EXPECT_EQ(sheet.value(QStringLiteral("sheet")).toString(), QStringLiteral("Export"));
    QStringList cells;
    for (const QJsonValue &c : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonArray a = c.toArray();
        // Each cell arrives as [row, column, type, value, bold, …]. Booleans are written as 1/0
        // and numbers with 15 significant digits, so 1234.5 stays 1234.5.
        const QJsonValue v = a[3];
        const QString value = v.isString() ? v.toString()
                              : v.isBool() ? QString::number(v.toBool())
                                           : QString::number(v.toDouble(), 'g', 15);
        cells << QStringLiteral("%1,%2 %3 %4%5")
                     .arg(a[0].toInt())
                     .arg(a[1].toInt())
                     .arg(a[2].toString(), value, a[4].toBool() ? QStringLiteral(" B") : QString());
    }
    // Row 0 is the bold header because page objects are off. Empty values, such as the Leer column
    // and row 3's missing date, produce no cell at all. The footer row 4 holds "Summe" and the
    // bold sum 1227.25.
    const QStringList expected = {"0,0 text Nr B",
                                  "0,1 text Name B",
                                  "0,2 text Datum B",
                                  "0,3 text Aktiv B",
                                  "0,4 text Betrag B",
                                  "0,5 text Leer B",
                                  "1,0 number 1",
                                  "1,1 text Müller; Sohn",
                                  "1,2 date 2023-03-15",
                                  "1,3 bool 1",
                                  "1,4 number 1234.5",
                                  "2,0 number 2",
                                  "2,1 text Zeile\nzwei \"B\"",
                                  "2,2 date 2024-01-01",
                                  "2,3 bool 0",
                                  "2,4 number -7.25",
                                  "3,0 number 3",
                                  "3,1 text Ohne Datum",
                                  "3,3 bool 1",
                                  "3,4 number 0",
                                  "4,0 text Summe B",
                                  "4,4 number 1227.25 B"};
    EXPECT_EQ(cells, expected);
    // Widths are given in 1/256 of a character width, hence the division by 256. Column "1" is
    // Name and column "2" is Datum.
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    // Each column as wide as its header and its widest value, whatever the print layout says:
    // "Müller; Sohn" (12 characters), a date of 10, the bold header "Betrag" over short numbers.
    EXPECT_NEAR(widths.value(QStringLiteral("1")).toDouble() / 256, 13.5, 0.1);
    EXPECT_GE(widths.value(QStringLiteral("2")).toDouble() / 256, 11);
    EXPECT_GE(widths.value(QStringLiteral("4")).toDouble() / 256, 7);
    for (const QJsonValue &width : widths)
        EXPECT_LE(width.toDouble() / 256, 60);
}

// A long shared-string table crosses record boundaries; the reader must still see every text whole.
TEST_F(ExportTest, XlsLongTextsSurviveRecordContinuation)
{
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    tb::XlsWorkbook book(QStringLiteral("Lang"));
    QStringList texts;
    // Forty texts of 300 to 573 characters, about 17,500 in all, with an ä and the index to make
    // each one unique. That is far more than one record holds, so the shared-string table must
    // continue across records.
    for (int i = 0; i < 40; ++i) {
        texts << QString(300 + i * 7, QChar(u'a' + i % 26)) + QStringLiteral("ä%1").arg(i);
        // Text goes into column 0 of rows 0 to 39, so cells[i] is expected to be texts[i] in
        // reading order.
        book.setText(i, 0, texts.last());
    }
    const QString file = qpath("lang.xls");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The workbook's bytes are written out unchanged, with no engine run, so only the workbook and
    // its container are under test.
    out.write(book.bytes());
    out.close();
    QProcess reader;
    reader.start(QString::fromLatin1(kDebianPython), {QStringLiteral(KARVEN_READ_XLS), file});
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray cells = QJsonDocument::fromJson(reader.readAllStandardOutput())
                                 .object()
                                 .value(QStringLiteral("cells"))
                                 .toArray();
    ASSERT_EQ(cells.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(cells[i].toArray()[3].toString(), texts[i]) << i;
}

TEST_F(ExportTest, TargetsThatCannotBeWrittenGiveOutputError)
{
    struct Case {
        const char *what;
        QString target;
        QString file;
        QJsonObject txtSettings;
    };
    // Each case must fail with TB_ERR_OUTPUT and leave no file: an unknown target, a directory
    // that does not exist, and a TXT encoding name that no codec knows.
    const Case cases[] = {
        {"unknown target", QStringLiteral("DOC"), qpath("x.doc"), {}},
        {"missing directory", QStringLiteral("XML"), qpath("fehlt/x.xml"), {}},
        {"unknown encoding", QStringLiteral("TXT"), qpath("x.txt"),
         QJsonObject{{QStringLiteral("encoding"), QStringLiteral("keine-kodierung")}}},
    };
    for (const Case &c : cases) {
        tb::Project p = exportProject(150);
        // Only the encoding case replaces the TXT settings, which drops the separator and header
        // settings for that run.
        if (!c.txtSettings.isEmpty())
            p.exportSettings[QStringLiteral("TXT")] = c.txtSettings;
        const QString projectFile = enginetest::saveProject(p, qpath("Fehler.lst"));
        EXPECT_EQ(exportRun(c.target, c.file, projectFile), tb::TB_ERR_OUTPUT) << c.what;
        EXPECT_FALSE(QFile::exists(c.file)) << c.what;
    }
}

// Page texts come in the order a reader takes them in: a big title before a small date set level
// with it further right; the page number belongs to paper and is left out of files without pages
// (HTML), while the RTF, which has pages, keeps it.
TEST_F(ExportTest, PageTextsInReadingOrderAndThePageNumberOnlyWherePagesAre)
{
    tb::Project p = exportProject(150);
    // A 20 pt title and 7 pt texts, so the reading order has to come from position and size, not
    // from the object list.
    p.objects.front().font.sizePt = 20;
    auto text = [](const QString &name, const QRectF &rectMm, const QString &expr, double sizePt) {
        tb::PageObject object;
        object.type = tb::PageObject::Type::Text;
        object.name = name;
        object.rectMm = rectMm;
        object.font.sizePt = sizePt;
        tb::Paragraph paragraph;
        paragraph.expr = expr;
        object.paragraphs.push_back(paragraph);
        return object;
    };
    // The date and page number are inserted ahead of the title, so the object order disagrees with
    // the expected reading order. The date is level with the title and further right; the page
    // number sits near the foot of the page.
    p.objects.insert(p.objects.begin(), {text(QStringLiteral("Datum"), QRectF(230, 10, 40, 8),
                                              QStringLiteral("\"02.01.2024\""), 7),
                                         text(QStringLiteral("Seitenzahl"), QRectF(230, 190, 40, 8),
                                              QStringLiteral("\"Seite \" + Str$(Page())"), 7)});
    const QString projectFile = enginetest::saveProject(p, qpath("Reihenfolge.lst"));

    const QString html = qpath("reihenfolge.htm");
    ASSERT_EQ(exportRun(QStringLiteral("HTML"), html, projectFile), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(html.toLocal8Bit().constData()));
    std::vector<std::string> paragraphs;
    for (const pugi::xml_node node : doc.child("html").child("body").children("p"))
        paragraphs.emplace_back(node.child_value());
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"Fahrzeuge & Kosten", "02.01.2024"}));
    // The HTML has no pages, so the page number object is left out completely, not just its
    // number.
    EXPECT_FALSE(read(html).contains("Seite"));

    const QString rtf = qpath("reihenfolge.rtf");
    ASSERT_EQ(exportRun(QStringLiteral("RTF"), rtf, projectFile), 0);
    const QByteArray bytes = read(rtf);
    // The RTF has pages and keeps the page number text. The title still comes before the date in
    // the byte order.
    EXPECT_TRUE(bytes.contains("Seite "));
    EXPECT_LT(bytes.indexOf("Fahrzeuge"), bytes.indexOf("02.01.2024"));
}

// The progress box follows the writing to its last page; Cancel there ends the run as cancelled and
// leaves no file, neither partial nor whole.
TEST_F(ExportTest, ProgressGoesOnWhileWritingAndCancelLeavesNoFile)
{
    const QString whole = qpath("ganz.pdf");
    // First, a whole PDF run of several pages. The scripted UI records each progress text and
    // percentage.
    ASSERT_EQ(exportRun(QStringLiteral("PDF"), whole, project(30), 5), 0);
    ASSERT_FALSE(ui_->record.progressTexts.isEmpty());
    const QString last = ui_->record.progressTexts.last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Seite "))) << last.toStdString();
    // The last progress text reads "Seite N … M". Word 1 is the page being written and word 3 the
    // total, and they must be equal at the end.
    const QStringList words = last.split(u' ');
    ASSERT_GE(words.size(), 4);
    EXPECT_GT(words[3].toInt(), 2) << "several pages";
    EXPECT_EQ(words[1], words[3]) << "to the last page";
    EXPECT_EQ(ui_->record.percents.last(), 100);

    struct Case {
        const char *target;
        int cancelAt; // the progress update at which Cancel is pressed
    };
    // cancelAtProgress counts progress updates. PDF cancels at its second update and the data
    // formats at their first, each while writing.
    for (const Case &c : {Case{"PDF", 2}, Case{"XLS", 1}, Case{"TXT", 1}, Case{"XML", 1}}) {
        SCOPED_TRACE(c.target);
        const QString file = qpath("abbruch.") + QString::fromLatin1(c.target).toLower();
        ui_->script.cancelAtProgress = c.cancelAt;
        // A cancelled run must return TB_ERR_USER_ABORTED, leave neither a partial nor a whole
        // file, and close every progress box it opened.
        EXPECT_EQ(exportRun(QString::fromLatin1(c.target), file, project(30), 5), tb::TB_ERR_USER_ABORTED);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(ui_->record.progressClosed, ui_->record.progressOpened) << "the box is closed";
    }
    // A PDF of one page paints it at the end of the run: Cancel there ends the run as cancelled too.
    const QString one = qpath("abbruch-eine-seite.pdf");
    // A single page of PDF is painted only when the run ends. Cancel at the first update still has
    // to abort the run even though the page was laid out (pagesLaidOut_ is 1).
    ui_->script.cancelAtProgress = 1;
    EXPECT_EQ(exportRun(QStringLiteral("PDF"), one, project(), 1), tb::TB_ERR_USER_ABORTED);
    EXPECT_EQ(pagesLaidOut_, 1);
    EXPECT_FALSE(QFile::exists(one));
    // The name pattern also catches temporary or partial files the writers might leave beside the
    // output.
    const QStringList left = QDir(QString::fromStdString(dir_.str())).entryList({QStringLiteral("abbruch*")});
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

// Not quiet: the save dialog, preset with path and file, decides; shown afterwards when asked.
TEST_F(ExportTest, SaveDialogAndShowingTheResult)
{
    const QString preset = qpath("vorgabe.xml");
    const QString chosen = qpath("gewaehlt.xml");
    // Quiet "0" shows the save dialog. The scripted answer replaces the preset name, so only the
    // chosen file may exist afterwards.
    ui_->script.fileAnswer = chosen;
    ASSERT_EQ(
        exportRun(QStringLiteral("XML"), preset, project(), 1, QStringLiteral("0"), QStringLiteral("1")), 0);
    // The dialog gets one filter, built from the target's label and its extension.
    EXPECT_EQ(ui_->record.fileDialogs, QStringList{QStringLiteral("XML-Dateien (*.xml)")});
    EXPECT_FALSE(QFile::exists(preset));
    EXPECT_TRUE(QFile::exists(chosen));
    // ShowResult "1" opens the written file, and the scripted UI records the chosen path instead
    // of opening it.
    EXPECT_EQ(ui_->record.opened, QStringList{chosen});

    // With no answer scripted, the dialog counts as cancelled. The run aborts, writes nothing and
    // opens nothing more, so the opened list still has one entry.
    ui_->script.fileAnswer.reset();
    const QString cancelled = qpath("abgebrochen.rtf");
    EXPECT_EQ(exportRun(QStringLiteral("RTF"), cancelled, project(), 1, QStringLiteral("0")),
              tb::TB_ERR_USER_ABORTED);
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(ui_->record.opened.size(), 1);
}

// Beyond 109 pages of the sector table (about 7 MB) the table continues in extension blocks; an
// independent reader must still find the stream whole.
TEST(CompoundFile, LargeStreamsUseExtensionBlocks)
{
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the container cannot be read back";
    // 9 MiB of 512-byte sectors is 18,432 sectors. At 128 entries per sector-table sector, that
    // needs 144 table sectors, more than the 109 the header lists, so the container needs one
    // extension block.
    QByteArray stream(9 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < stream.size(); ++i)
        stream[i] = char((i * 7 + i / 4096) & 0xFF);
    const QByteArray file = tb::compoundFileWithStream(QStringLiteral("Workbook"), stream);
    // In the compound file header, the 32-bit little-endian value at offset 72 counts the
    // extension blocks of the sector table.
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 72), 1u); // one extension block
    testsupport::TempDir dir;
    const auto path = dir / "gross.xls";
    QFile out(QString::fromStdString(path.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    QProcess reader;
    reader.start(QString::fromLatin1(kDebianPython),
                 {QStringLiteral(KARVEN_READ_COMPOUND), QString::fromStdString(path.string())});
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The reader script prints the stream's length and its SHA-1 in hex, and both must match the
    // input.
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(),
              QByteArray::number(stream.size()) + ' ' +
                  QCryptographicHash::hash(stream, QCryptographicHash::Sha1).toHex());
}

TEST(XlsWorkbook, CellsBeyondTheFormatGiveNoWorkbook)
{
    tb::XlsWorkbook book(QStringLiteral("Zu gross"));
    // The last cell the format can address, row 65535 and column 255 (0-based), still gives a
    // workbook.
    book.setNumber(65535, 255, 1);
    EXPECT_FALSE(book.bytes().isEmpty());
    // One row beyond the format's limit makes the whole workbook empty; the data is not cut short
    // silently.
    book.setNumber(65536, 0, 1);
    EXPECT_TRUE(book.bytes().isEmpty());
}

TEST(CompoundFile, LargeStreamsChainThroughSeveralSectorTablePages)
{
    // 200 kB need 400 sectors, more than one page of the sector table holds.
    QByteArray stream(200 * 1024, 'x');
    // 200 × 1024 / 512 = 400 data sectors. At 128 entries per table sector, 400 entries need four
    // sectors (three would hold only 384), and the directory and table sectors push the count no
    // higher.
    const QByteArray file = tb::compoundFileWithStream(QStringLiteral("Workbook"), stream);
    ASSERT_FALSE(file.isEmpty());
    // The header field at offset 44 counts the sector-table sectors.
    const quint32 fatSectors = qFromLittleEndian<quint32>(file.constData() + 44);
    EXPECT_EQ(fatSectors, 4u);
    EXPECT_EQ(file.size() % 512, 0);
    // The stream starts in the first sector after the 512-byte header and comes back unchanged.
    // The file is a whole number of sectors long.
    EXPECT_EQ(file.mid(512, stream.size()), stream);
}

} // namespace

// More rows than one sheet holds: the workbook goes on in further sheets that repeat the header,
// and a reader finds every row.
TEST_F(ExportTest, XlsBeyondOneSheetContinuesWithTheHeaderAndLosesNoRow)
{
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    tb::PageModel model;
    model.projectFile = QStringLiteral("Touren.lst");
    tb::TableLineRecord header;
    // A header line with two captions. Without it, the sheets would have no header to repeat.
    header.kind = tb::TableLineRecord::Kind::Header;
    header.page = 1;
    auto cell = [](const QString &text, tb::Value::Kind type = tb::Value::Kind::Text, double number = 0) {
        tb::TableCellRecord c;
        c.text = text;
        c.type = type;
        c.number = number;
        return c;
    };
    header.cells = {cell(QStringLiteral("Nr")), cell(QStringLiteral("Datum"))};
    model.table.push_back(header);
    // 70,000 rows are more than one sheet holds, so the writer has to open a second sheet.
    const int rows = 70000;
    for (int i = 0; i < rows; ++i) {
        tb::TableLineRecord line;
        line.page = 1;
        line.cells = {cell(QString::number(i + 1), tb::Value::Kind::Number, double(i + 1)),
                      cell(QStringLiteral("02.01.2024"), tb::Value::Kind::Date, 45293)};
        model.table.push_back(std::move(line));
    }
    // The page range 1 to 32767 takes in every line; all of them are on page 1.
    const QByteArray bytes = tb::exportXls(tb::ExportSource{model, {}, 1, 32767, {}});
    ASSERT_FALSE(bytes.isEmpty());
    const QString file = qpath("viele.xls");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QProcess reader;
    reader.start(QString::fromLatin1(kDebianPython),
                 {QStringLiteral(KARVEN_READ_XLS), QStringLiteral("--counts"), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("sheets"))
                                  .toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toArray()[0].toString(), QStringLiteral("Touren"));
    // The second sheet takes the first sheet's name with " (2)" added, and the first is filled to
    // kMaxRows, header included.
    EXPECT_EQ(sheets[1].toArray()[0].toString(), QStringLiteral("Touren (2)"));
    EXPECT_EQ(sheets[0].toArray()[1].toInt(), tb::XlsWorkbook::kMaxRows);
    // Every data row once, plus the header on each sheet.
    EXPECT_EQ(sheets[0].toArray()[1].toInt() + sheets[1].toArray()[1].toInt(), rows + 2);
}

// Through the engine as a stream: beyond one sheet the workbook goes on with the header, every row
// read back, the footer at the end.
TEST_F(ExportTest, StreamedXlsBeyondOneSheetKeepsEveryRow)
{
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    const QString file = qpath("strom.xls");
    // 23,334 passes of three rows make 70,002 rows, enough to overflow one sheet in the streamed
    // run.
    const int passes = 23334; // three rows each: 70,002 rows
    ASSERT_EQ(exportRun(QStringLiteral("XLS"), file, project(), passes), 0);
    // A data export without page-dependent tables is streamed, so only one page is begun even for
    // this many rows.
    EXPECT_EQ(pagesLaidOut_, 1);
    QProcess reader;
    reader.start(QString::fromLatin1(kDebianPython),
                 {QStringLiteral(KARVEN_READ_XLS), QStringLiteral("--counts"), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("sheets"))
                                  .toArray();
    ASSERT_EQ(sheets.size(), 2);
    // A streamed workbook takes its sheet name from the export, so the second sheet is "Export
    // (2)".
    EXPECT_EQ(sheets[1].toArray()[0].toString(), QStringLiteral("Export (2)"));
    EXPECT_EQ(sheets[0].toArray()[1].toInt(), tb::XlsWorkbook::kMaxRows);
    // Every row once, the header on each sheet, the footer once.
    EXPECT_EQ(sheets[0].toArray()[1].toInt() + sheets[1].toArray()[1].toInt(), 3 * passes + 2 + 1);
}

namespace {

// A table of one text column, the given rows under a header.
tb::PageModel textTable(const QStringList &rows)
{
    tb::PageModel model;
    model.projectFile = QStringLiteral("Touren.lst");
    auto line = [](tb::TableLineRecord::Kind kind, const QString &text) {
        tb::TableLineRecord l;
        // Every line is on page 1, so any page range starting at 1 takes them all in.
        l.kind = kind;
        l.page = 1;
        tb::TableCellRecord c;
        c.text = text;
        l.cells = {c};
        return l;
    };
    model.table.push_back(line(tb::TableLineRecord::Kind::Header, QStringLiteral("Fahrer")));
    for (const QString &r : rows)
        model.table.push_back(line(tb::TableLineRecord::Kind::Row, r));
    return model;
}

// The warnings of the export category while it lives.
class ExportWarnings {
public:
    // Installs the handler for the object's lifetime and puts the previous one back afterwards.
    // Messages of other categories are dropped in between, not passed on.
    ExportWarnings() { previous_ = qInstallMessageHandler(&ExportWarnings::handle); }
    ~ExportWarnings() { qInstallMessageHandler(previous_); }
    // Static, so handle can fill it without an instance. Tests clear it before they create the
    // guard.
    static inline QStringList seen;

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Only messages logged under the category "tb.export" are kept; messages without a
        // category are ignored.
        if (context.category && QByteArray(context.category) == "tb.export")
            seen << text;
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace

TEST(DataExports, TxtWritesWhatTheEncodingCannotHoldAsQuestionMarkAndTracesIt)
{
    // "Jürgen" and "€" exist in windows-1252 (as FC and 80). The ł and Ł in "Paweł Łukasz" do not,
    // so each becomes '?'.
    const tb::PageModel model = textTable({QStringLiteral("Jürgen 5 €"), QStringLiteral("Paweł Łukasz")});
    ExportWarnings::seen.clear();
    ExportWarnings warnings;
    bool ok = false;
    const QByteArray bytes = tb::exportTxt(
        tb::ExportSource{model, QJsonObject{{QStringLiteral("encoding"), QStringLiteral("windows-1252")}}, 1,
                         32767},
        &ok);
    // Characters that cannot be written do not make the export fail; ok stays true.
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes, QByteArray("Fahrer\r\nJ\xFCrgen 5 \x80\r\nPawe? ?ukasz\r\n"));
    // The run logs exactly one warning, and its text must contain the number 2. Two characters
    // were replaced, both in one row.
    ASSERT_EQ(ExportWarnings::seen.size(), 1);
    EXPECT_TRUE(ExportWarnings::seen[0].contains(QStringLiteral(" 2 ")))
        << ExportWarnings::seen[0].toStdString();
}

TEST(DataExports, XmlReplacesForbiddenCharactersAndStaysWellFormed)
{
    // U+0001 is not allowed in XML 1.0, while tab and line feed are. The first row must change and
    // the second must pass through unchanged.
    const tb::PageModel model =
        textTable({QStringLiteral("Anh\u00e4nger") + QChar(0x0001) + QStringLiteral("Nord"),
                   QStringLiteral("Tab\tLF\nok")});
    ExportWarnings::seen.clear();
    ExportWarnings warnings;
    const QByteArray bytes = tb::exportXml(tb::ExportSource{model, {}, 1, 32767});
    const QString text = QString::fromUtf8(bytes);
    // The forbidden character becomes U+FFFD, and the single warning logged below reports the
    // replacement.
    EXPECT_TRUE(text.contains(QStringLiteral("Anh\u00e4nger\uFFFDNord"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tab\tLF\nok")));
    ASSERT_EQ(ExportWarnings::seen.size(), 1);
    testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.str()) + "/daten.xml";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // The well-formedness check runs only when xmllint can be started. The replacement and warning
    // checks above run in any case.
    if (QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--version")}) < 0)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);
}

// Amounts in the millions as an XML reader takes them: the digits written read back as the stored
// double, and a reader that cuts to cents finds the cents that were stored; money keeps two decimals.
TEST(DataExports, XmlNumbersReadBackAsTheStoredValues)
{
    // Each value with its number format and the exact text expected. The written digits must be
    // enough for strtod to give back the same double, and at least as many decimals as the format
    // shows: 12345678.9 under "#,##0.00" becomes "12345678.90", 0.125 under "0.00" keeps its third
    // decimal, and 0.1 + 0.2 without a format shows all 17 significant digits.
    struct Case {
        double value;
        const char *format, *text;
    } cases[] = {
        {1234567.89, "#,##0.00", "1234567.89"},
        {99999999.99, "#,##0.00", "99999999.99"},
        {112345702.55, "#,##0.00", "112345702.55"},
        {12345678.9, "#,##0.00", "12345678.90"},
        {-0.5, "#,##0.00", "-0.50"},
        {0, "#,##0.00", "0.00"},
        {0.125, "0.00", "0.125"},
        {1234567, "#,##0", "1234567"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1e21, "", "1000000000000000000000"},
    };
    tb::PageModel model;
    model.projectFile = QStringLiteral("Kosten.lst");
    tb::TableLineRecord header;
    header.kind = tb::TableLineRecord::Kind::Header;
    header.page = 1;
    header.cells.resize(1);
    header.cells[0].text = QStringLiteral("Betrag");
    model.table.push_back(header);
    for (const Case &c : cases) {
        tb::TableLineRecord row;
        row.page = 1;
        // Each row starts its own record, so each case becomes one record element, in order.
        row.startsRecord = true;
        tb::TableCellRecord cell;
        cell.type = tb::Value::Kind::Number;
        cell.number = c.value;
        cell.format = QString::fromLatin1(c.format);
        row.cells = {cell};
        model.table.push_back(row);
    }
    const QByteArray bytes = tb::exportXml(tb::ExportSource{model, {}, 1, 32767});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    size_t index = 0;
    for (const pugi::xml_node record : doc.child("report").children("record")) {
        ASSERT_LT(index, std::size(cases));
        const Case &c = cases[index++];
        const std::string text = record.child_value("Betrag");
        EXPECT_EQ(text, c.text);
        // The text must equal the expected digits and read back as exactly the stored double; a
        // comparison with a tolerance would hide lost digits.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    }
    EXPECT_EQ(index, std::size(cases));
}

// A run that fails while painting leaves the earlier file of its name; a good one replaces it.
TEST(DataExports, AFailedWriteLeavesTheEarlierFileByteForByte)
{
    testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.str()) + "/export.pdf";
    QFile alt(file);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    // An earlier file that the failed runs below must leave byte for byte.
    alt.write("%PDF-1.4 frühere Ausgabe");
    alt.close();
    const auto inhalt = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray vorher = inhalt();
    // Builds a writer for replaceOnSuccess. It writes the bytes to the path it is given and
    // reports success only if gelingt is true, so a complete write can still count as failed.
    const auto schreibt = [](const QByteArray &bytes, bool gelingt) {
        return [bytes, gelingt](const QString &neu) {
            QFile f(neu);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && gelingt;
        };
    };
    // A writer that reports failure leaves the earlier file; the half-written bytes never replace
    // it.
    EXPECT_FALSE(tb::replaceOnSuccess(file, schreibt("halb", false)));
    EXPECT_EQ(inhalt(), vorher);
    // A writer that throws leaves the file as well. The exception passes through replaceOnSuccess
    // to the caller.
    EXPECT_THROW(
        tb::replaceOnSuccess(file, [](const QString &) -> bool { throw std::runtime_error("Abbruch"); }),
        std::runtime_error);
    EXPECT_EQ(inhalt(), vorher);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(dir.str())).entryList(QDir::Files), QStringList{"export.pdf"});

    // The PDF writer: a run that cannot paint (no page in its range) keeps the file, a whole run
    // replaces it.
    tb::PageModel model;
    model.projectFile = QStringLiteral("Touren.lst");
    // One empty A4 page (595 × 842 points) numbered 1. The range 5 to 5 contains no page, and 1 to
    // 1 contains it.
    model.pages.emplace_back();
    model.pages.back().number = 1;
    model.pages.back().sizePt = QSizeF(595, 842);
    // With no page in the range, writePdf reports failure and does not touch the earlier file.
    EXPECT_FALSE(tb::PagePainter::writePdf(model, file, 5, 5));
    EXPECT_EQ(inhalt(), vorher);
    // A successful run replaces the file with a real PDF and leaves nothing else in the directory.
    ASSERT_TRUE(tb::PagePainter::writePdf(model, file, 1, 1));
    EXPECT_TRUE(inhalt().startsWith("%PDF"));
    EXPECT_NE(inhalt(), vorher);
    EXPECT_EQ(QDir(QString::fromStdString(dir.str())).entryList(QDir::Files), QStringList{"export.pdf"});
}

// Dates before 1 March 1900 go in as text (the spreadsheet counts a 29 February 1900); a date
// with a time of day shows the time.
TEST(DataExports, XlsDatesBeforeMarch1900AreTextAndTimesAreShown)
{
    if (QProcess::execute(QString::fromLatin1(kDebianPython),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    tb::PageModel model;
    model.projectFile = QStringLiteral("Historie.lst");
    // Serial day 47 falls before 1 March 1900 and must become the text 15.02.1900. Day 61 is 1
    // March 1900 and the first real date. 45292.5 is noon on 1 January 2024, so its date format
    // has to include the time.
    for (const double tag : {47.0, 61.0, 45292.5}) {
        tb::TableLineRecord line;
        line.page = 1;
        tb::TableCellRecord c;
        c.type = tb::Value::Kind::Date;
        c.number = tag;
        line.cells = {c};
        model.table.push_back(line);
    }
    testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.str()) + "/daten.xls";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tb::exportXls(tb::ExportSource{model, {}, 1, 32767}));
    out.close();
    QProcess reader;
    reader.start(QString::fromLatin1(kDebianPython), {QStringLiteral(KARVEN_READ_XLS), file});
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList cells;
    for (const QJsonValue &c : QJsonDocument::fromJson(reader.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("cells"))
                                   .toArray()) {
        const QJsonArray a = c.toArray();
        // For dates the number format is added from field 5, which shows whether a time of day is
        // displayed.
        cells << a[2].toString() + u' ' + a[3].toString() +
                     (a[2].toString() == "date" ? u' ' + a[5].toString() : QString());
    }
    EXPECT_EQ(cells, QStringList({"text 15.02.1900", "date 1900-03-01 DD.MM.YYYY",
                                  "date 2024-01-01 DD.MM.YYYY hh:mm:ss"}));
}
