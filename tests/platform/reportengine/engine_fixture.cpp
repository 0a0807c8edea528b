/*
 * Shared helpers for the report engine tests: a global environment that makes sure a QApplication
 * exists, builders for an in-memory list project and card project, a saver that writes them as
 * JSON project files, readers that get a generated PDF back as text or positioned words through
 * the pdftotext tool, and a driver for one list print. A test builds a project, passes it to
 * saveProject, and hands the returned path to the engine. The PDF readers then inspect the output.
 * runListLoop calls the entry points in a fixed order: start, options dialog, page and row loop,
 * footer, end, and, for previews, display and cleanup.
 */
#include "engine_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "reportengine/model/ProjectStore.h"

namespace enginetest {

namespace {
// Every test binary with this fixture gets its application object.
::testing::Environment *const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace

void QtEnvironment::SetUp()
{
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "reportengine_test";
    static char *argv[] = {name, nullptr};
    // Creates the application only once, so a binary that already has one keeps it.
    if (!QApplication::instance())
        app_ = new QApplication(argc, argv);
}

namespace {

// Text in quotes inside expr is literal text; a bare name such as Nr is a field that is filled in
// per row.
tb::CellDef cell(const QString &expr, double widthMm = 0, tb::Align align = tb::Align::Left)
{
    tb::CellDef c;
    c.expr = expr;
    c.widthMm = widthMm;
    c.align = align;
    return c;
}

// Builds a text object with exactly one paragraph whose font size, weight and alignment are given
// by the caller.
tb::PageObject text(const QRectF &rectMm, const QString &expr, double sizePt, bool bold, tb::Align align)
{
    tb::PageObject o;
    o.type = tb::PageObject::Type::Text;
    o.rectMm = rectMm;
    tb::Paragraph p;
    p.expr = expr;
    p.font.sizePt = sizePt;
    p.font.bold = bold;
    p.align = align;
    o.paragraphs.push_back(p);
    return o;
}

} // namespace

// tableHeightMm sets the height of the table frame, which decides how many rows fit on a page.
tb::Project listProject(double tableHeightMm)
{
    tb::Project p;
    p.kind = tb::ProjectKind::List;
    p.page.landscape = false;
    p.font.family = QStringLiteral("Liberation Sans");
    p.font.sizePt = 9;
    // SumBetrag adds Val(Betrag) for each row, and Anzahl adds 1 per row, so it counts rows; the
    // footer prints both.
    p.sums.push_back({QStringLiteral("SumBetrag"), QStringLiteral("Val(Betrag)"), false, {}});
    p.sums.push_back({QStringLiteral("Anzahl"), QStringLiteral("1"), false, {}});
    p.objects.push_back(text(QRectF(15, 12, 120, 6), QStringLiteral("Firma"), 9, false, tb::Align::Left));
    p.objects.push_back(
        text(QRectF(15, 18, 180, 8), QStringLiteral("\"Testliste\""), 14, true, tb::Align::Left));
    // Prints today's date and, on a second line, the page number from Page().
    p.objects.push_back(text(QRectF(135, 12, 60, 10),
                             QStringLiteral("Date$(Today()) + \"\n\" + \"Seite \" + Str$(Page(), 0)"), 9,
                             false, tb::Align::Right));
    tb::PageObject rule;
    rule.type = tb::PageObject::Type::Line;
    rule.rectMm = QRectF(15, 28, 180, 0);
    rule.lineWidthPt = 0.8;
    p.objects.push_back(rule);

    tb::PageObject table;
    table.type = tb::PageObject::Type::Table;
    table.name = QStringLiteral("Tabelle");
    table.rectMm = QRectF(15, 32, 180, tableHeightMm);
    table.table.zebra = QColor(0xF2, 0xF2, 0xF2);
    tb::LineDef header;
    header.font.bold = true;
    header.ruleBelowPt = 0.8;
    header.cells = {cell(QStringLiteral("\"Nr.\""), 15), cell(QStringLiteral("\"Name\""), 60),
                    cell(QStringLiteral("\"Bemerkung\"")),
                    cell(QStringLiteral("\"Betrag\""), 30, tb::Align::Right)};
    table.table.header.push_back(header);
    tb::LineDef row;
    row.cells = {cell(QStringLiteral("Nr"), 15), cell(QStringLiteral("Name"), 60),
                 cell(QStringLiteral("Memo")),
                 cell(QStringLiteral("FStr$(Val(Betrag), \"#,##0.00\")"), 30, tb::Align::Right)};
    table.table.rows.push_back(row);
    tb::LineDef footer;
    footer.font.bold = true;
    footer.ruleAbovePt = 0.8;
    footer.cells = {cell(QStringLiteral("\"Summe\""), 15),
                    cell(QStringLiteral("Str$(Anzahl, 0) + \" Posten\""), 60), cell(QStringLiteral("\"\"")),
                    cell(QStringLiteral("FStr$(SumBetrag, \"#,##0.00\")"), 30, tb::Align::Right)};
    table.table.footer.push_back(footer);
    p.objects.push_back(table);
    return p;
}

// Card project with a title, a line built from the KfzNr field, and a 30 mm block for the Memo
// field.
tb::Project cardProject()
{
    tb::Project p;
    p.kind = tb::ProjectKind::Card;
    p.objects.push_back(
        text(QRectF(15, 15, 180, 10), QStringLiteral("\"Fahrzeug-Stammdaten\""), 14, true, tb::Align::Left));
    p.objects.push_back(text(QRectF(15, 30, 180, 10), QStringLiteral("\"Kennzeichen: \" + KfzNr"), 10, false,
                             tb::Align::Left));
    tb::PageObject memo = text(QRectF(15, 45, 180, 30), QStringLiteral("Memo"), 10, false, tb::Align::Left);
    p.objects.push_back(memo);
    return p;
}

// Returns the path even when saving fails; the failure is recorded as a test error together with
// the store's message, so callers can still use the call inline.
QString saveProject(const tb::Project &project, const QString &file)
{
    QString error;
    EXPECT_TRUE(tb::JsonProjectStore().save(file, project, &error)) << error.toStdString();
    return file;
}

// Returns one string per page of layout text, or an empty list when the file is missing.
QStringList pdfPages(const QString &file)
{
    if (!QFile::exists(file))
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(10000);
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // page, which the next lines drop.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Reads the -bbox HTML output of one page and returns each word with its xMin, yMin, xMax and yMax
// coordinates.
std::vector<PdfWord> pdfWords(const QString &file, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                   QString::number(page), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // &amp; is replaced last, so the text "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// Counts page objects in the raw file; it returns 0 when the file cannot be opened.
int pdfPageCount(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    // The lookahead skips "/Type /Pages", the page tree node, so only single pages are counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 maps each byte to one character, so binary streams cannot break the count.
    return int(QString::fromLatin1(in.readAll()).count(page));
}

// Runs a list print and records each entry point's return value in LoopResult. When start or the
// options dialog fails, it ends the job and returns early.
LoopResult runListLoop(tb::IEngine &engine, int job, const QString &project, int flags, int rows,
                       const std::function<void(int row)> &defineRow)
{
    LoopResult r;
    const bool preview = flags & tb::TB_PRINT_PREVIEW;
    r.start = engine.TbPrintWithBoxStartA(
        job, tb::TB_OBJECT_LIST, project, flags, tb::TB_BOX_PROGRESS, nullptr,
        preview ? QStringLiteral("Drucke in Vorschau...") : QStringLiteral("Drucke..."));
    // An empty temp path is passed on to the engine as it is.
    if (preview)
        engine.TbPreviewSetTempPathA(job, QString());
    if (r.start != 0) {
        engine.TbPrintEnd(job, 0);
        return r;
    }
    const int perTable = engine.TbPrintGetItemsPerTable(job);
    // For example, 60 rows with 25 items per table give 60 / 25 + 1 = 3, so the dialog shows "Ca.
    // 3 Seite(n)". When the engine reports no items per table, the estimate is 1.
    const int estimate = (perTable > 0 ? rows / perTable : 0) + 1;
    r.options =
        engine.TbPrintOptionsDialogA(job, nullptr, QStringLiteral("Drucke\nCa. %1 Seite(n)").arg(estimate));
    if (r.options != 0) {
        r.end = engine.TbPrintEnd(job, 0);
        return r;
    }
    int row = 0;
    int result = 0;
    // Each pass of the outer loop begins a page with TbPrint. It stops when the rows run out, on
    // any result other than 0 or repeat, or when the current page goes past the LastPage option.
    while (row < rows && (result == 0 || result == tb::TB_WRN_REPEAT_DATA) &&
           engine.TbPrintGetOption(job, tb::popt::LastPage) >= engine.TbPrintGetCurrentPage(job)) {
        result = engine.TbPrint(job);
        ++r.pagesBegun;
        while (row < rows && result == 0 &&
               engine.TbPrintGetOption(job, tb::popt::LastPage) >= engine.TbPrintGetCurrentPage(job)) {
            engine.TbPrintSetBoxTextA(job, QStringLiteral("Drucke auf PDF"),
                                      (row + 1) * 100 / std::max(1, rows));
            defineRow(row);
            result = engine.TbPrintFields(job);
            // On TB_WRN_REPEAT_DATA the row did not fit. It is recorded and not advanced, the
            // inner loop ends, and the outer loop starts a new page and sends the same row again.
            if (result == 0) {
                ++row;
                ++r.rowsPrinted;
            } else if (result == tb::TB_WRN_REPEAT_DATA) {
                r.repeatedRows.push_back(row);
            }
        }
    }
    r.lastResult = result;
    r.footer = engine.TbPrintFieldsEnd(job);
    // The footer gets one more try after it reports that it did not fit.
    if (r.footer == tb::TB_WRN_REPEAT_DATA)
        r.footerRetry = engine.TbPrintFieldsEnd(job);
    r.end = engine.TbPrintEnd(job, 0);
    // Preview output is shown and then its files are deleted, after TbPrintEnd.
    if (preview) {
        engine.TbPreviewDisplayA(job, project, QString(), nullptr);
        engine.TbPreviewDeleteFilesA(job, project, QString());
    }
    return r;
}

} // namespace enginetest
