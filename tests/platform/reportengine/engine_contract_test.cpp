// Print runs of the real engine, headless, driven the way the print loops drive it.
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "engine_fixture.h"
#include "printing/PrintModuleEntry.h"
#include "reportengine/layout/Layouter.h"
#include "reportengine/layout/TextFit.h"
#include "reportengine/layout/TextMeasurer.h"
#include "reportengine/pages/PageModel.h"
#include "reportengine/paint/PagePainter.h"
#include "temp_dir.h"
#include "ui/OutputFolder.h"
#include "ui/PrintModule.h"

using namespace enginetest;

namespace {

// Fixture giving each test a fresh engine that owns a scripted UI, one open job, and the PDF
// pseudo printer aimed at out.pdf in a temporary folder. Tests reuse the same job_ for several
// runs, so each run must leave the job ready for the next. The scripted UI's `script` fields
// decide the dialog answers, and its `record` fields collect what the engine asked or showed.
class EngineContract : public ::testing::Test {
protected:
    // The steps run in order: create the UI, hand it to the engine, open a job, point the printer
    // at the PDF, then define a variable. Every later call uses job_, and the ASSERT stops the
    // test if no job could be opened.
    void SetUp() override
    {
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        // The raw pointer is taken before std::move empties the unique_ptr. It stays valid only
        // while engine_, which then owns the UI, is alive.
        ui_ = ui.get();
        engine_ = std::make_unique<tb::Engine>(std::move(ui));
        // Fixing the engine's clock makes every printed date the same in every run, so tests can
        // look for one fixed date text on each page.
        engine_->setNow(45292); // 01.01.2024
        // The test treats a negative result as failure; OptionsJobsAndPrintOptions shows another
        // argument returning TB_ERR_NO_LANGUAGE instead of a handle.
        job_ = engine_->TbJobOpen(-1);
        ASSERT_GE(job_, 0);
        pdf_ = QString::fromStdString((dir_ / "out.pdf").string());
        // With the pseudo printer and a fixed file scripted, printer runs write out.pdf without
        // asking for a file. The first test clears pdfFile to make the engine ask.
        ui_->script.printer = tb::pdfPseudoPrinterName();
        ui_->script.pdfFile = pdf_;
        // Defined once per job as a variable, so it is available to every run of the job;
        // ListToPdf checks that it appears on every page.
        engine_->TbDefineVariableA(job_, QStringLiteral("Firma"), QStringLiteral("Muster GmbH"));
    }

    // Saves the project under the given name in the temporary folder and returns the path from
    // saveProject. The name matters: the PDF proposal is derived from it ("Liste.lst" gives
    // "Liste.pdf"), and card projects are saved as ".crd".
    QString project(const tb::Project &p, const char *name = "Liste.lst")
    {
        return saveProject(p, QString::fromStdString((dir_ / name).string()));
    }

    // Returns the per-row callback the list loop calls before each row. The row index is 0-based
    // and the printed number is 1-based, so row 0 prints "Zeile 1". Betrag is always "1,50", so n
    // rows sum to n × 1,50; for example, 40 rows give 60,00. memo is captured by value, so the
    // closure may outlive the argument.
    std::function<void(int)> rowDefiner(const QString &memo = QString())
    {
        // Capturing this ties the closure to the fixture's engine_ and job_, so it must only be
        // called while the fixture lives.
        return [this, memo](int row) {
            engine_->TbDefineFieldA(job_, QStringLiteral("Nr"), QString::number(row + 1));
            engine_->TbDefineFieldA(job_, QStringLiteral("Name"), QStringLiteral("Zeile %1").arg(row + 1));
            engine_->TbDefineFieldA(job_, QStringLiteral("Betrag"), QStringLiteral("1,50"));
            engine_->TbDefineFieldA(job_, QStringLiteral("Memo"), memo);
        };
    }

    // Counts whole-word matches of a literal text. escape() keeps characters such as '.' literal,
    // and \b keeps "Zeile 1" from matching inside "Zeile 10", because there is no word boundary
    // between "1" and "0".
    static int count(const QString &text, const QString &what)
    {
        return int(
            text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(what)))));
    }

    // Declared first, so it is destroyed last, after engine_ and everything that writes into the
    // folder.
    testsupport::TempDir dir_;
    // Non-owning pointer; the engine owns the UI object it points to.
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::Engine> engine_;
    // Stays -1 until SetUp opens the job.
    int job_ = -1;
    QString pdf_;
};

// Printing to the PDF printer without a file asks for one in the user's output folder, named after
// the project, and the folder chosen is proposed the next time.
TEST_F(EngineContract, ThePdfPrinterProposesItsFileInTheUsersFolderAndRemembersTheChoice)
{
    // The remembered folder is cleared before and after the test, so neither an earlier choice nor
    // this test's choice leaks into other tests.
    ui::forgetOutputFolder();
    const QString proposed = QDir(ui::outputFolder()).filePath(QStringLiteral("Liste.pdf"));
    // Clearing the scripted file makes the engine ask for one. The scripted answer is still pdf_,
    // so the output lands where pdfPageCount reads it.
    ui_->script.pdfFile.clear();
    ui_->script.fileAnswer = pdf_;
    const QString file = project(listProject());
    ASSERT_EQ(runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 3, rowDefiner()).end, 0);
    EXPECT_GE(pdfPageCount(pdf_), 1);
    // Exactly one file question, proposing the project's name with ".pdf" in the user's output
    // folder.
    EXPECT_EQ(ui_->record.fileProposals, QStringList{proposed});
    EXPECT_FALSE(proposed.startsWith(QFileInfo(file).absolutePath())); // not beside the program's projects
    // The folder of the chosen file becomes the remembered output folder for the next proposal.
    EXPECT_EQ(ui::outputFolder(), QFileInfo(pdf_).absolutePath());
    ui::forgetOutputFolder();
}

TEST_F(EngineContract, ListToPdfBreaksPagesAndRepeatsTheRowThatDidNotFit)
{
    // 40 rows, enough for more than one page; the test asserts at least two pages.
    const auto r =
        runListLoop(*engine_, job_, project(listProject(60)), tb::TB_PRINT_PRINTER, 40, rowDefiner());
    ASSERT_EQ(r.start, 0);
    EXPECT_EQ(r.end, 0);
    // Every requested row was handed to the engine, including the ones repeated after a page
    // break.
    EXPECT_EQ(r.rowsPrinted, 40);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_GT(pages.size(), 1);
    EXPECT_EQ(pdfPageCount(pdf_), pages.size());
    // pagesBegun counts page starts in the loop. It must agree with the pages actually found in
    // the PDF.
    EXPECT_EQ(int(pages.size()), r.pagesBegun);
    // Each page break comes from exactly one row that did not fit. With three pages there are two
    // repeated rows.
    ASSERT_EQ(r.repeatedRows.size(), size_t(pages.size() - 1));
    // Every row once, and each row that hit a full page opens the next page.
    const QString all = pages.join(QString());
    // Every row appears once over the whole document: the attempt that did not fit left no trace
    // on the full page.
    for (int row = 1; row <= 40; ++row)
        EXPECT_EQ(count(all, QStringLiteral("Zeile %1").arg(row)), 1) << row;
    // repeatedRows holds 0-based indices, hence the +1. For example, if index 24 is repeated
    // first, "Zeile 25" is missing from page 1 and stands once on page 2.
    for (size_t i = 0; i < r.repeatedRows.size(); ++i) {
        const QString repeated = QStringLiteral("Zeile %1").arg(r.repeatedRows[i] + 1);
        EXPECT_EQ(count(pages[int(i)], repeated), 0);
        EXPECT_EQ(count(pages[int(i) + 1], repeated), 1);
    }
    // Page objects on every page, the footer with the sums on the last.
    for (int i = 0; i < pages.size(); ++i) {
        // Page numbers, the company variable and the fixed date are page objects, drawn on every
        // page and not only the first.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1").arg(i + 1)));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Muster GmbH")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("01.01.2024")));
    }
    // The footer sums over all 40 rows: 40 items and 40 × 1,50 = 60,00. It stands only on the last
    // page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("40 Posten")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("60,00")));
    // The progress box opens and closes once for the whole run, not once per page.
    EXPECT_EQ(ui_->record.progressOpened, 1);
    EXPECT_EQ(ui_->record.progressClosed, 1);
    // The first 11 characters of the first options text are "Drucke", the newline, "Ca." and a
    // space; the estimate that follows is not checked.
    EXPECT_EQ(ui_->record.optionsTexts.value(0).left(11), QStringLiteral("Drucke\nCa. "));
}

TEST_F(EngineContract, PageRangeOneToThreeOfFivePagesGivesThreePages)
{
    // First a full run to know the rows that make five pages.
    const QString file = project(listProject(60));
    // A preview run of 200 rows measures how many rows fit on a page without writing the PDF that
    // is checked later.
    const auto full = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 200, rowDefiner());
    ASSERT_EQ(full.start, 0);
    // Rows per page are estimated from the pages that were filled, ignoring the last, partial one;
    // max(1, …) avoids division by zero when everything fit on one page. For example, 9 pages give
    // 200 / 8 = 25 rows per page, and 25 × 4 + 12 = 112 rows, meant to fill four pages and half of
    // a fifth.
    const int perPage = 200 / std::max(1, full.pagesBegun - 1);
    const int rows = perPage * 4 + perPage / 2; // 5 pages
    // Removed so that the page count below can only come from this run.
    QFile::remove(pdf_);
    const auto five = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, rows, rowDefiner());
    // Stops the test if the estimate did not produce exactly five pages, because the range check
    // depends on it.
    ASSERT_EQ(pdfPageCount(pdf_), 5);
    ASSERT_EQ(five.pagesBegun, 5);

    QFile::remove(pdf_);
    // The range the scripted options dialog returns; the run should stop after page 3.
    ui_->script.firstPage = 1;
    ui_->script.lastPage = 3;
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, rows, rowDefiner());
    EXPECT_EQ(r.end, 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Seite 3")));
    // Fewer rows were printed than requested, showing the loop ended early instead of laying out
    // pages 4 and 5 and dropping them.
    EXPECT_LT(r.rowsPrinted, rows); // the loop stopped before page 4
}

TEST_F(EngineContract, PreviewOfAPageRangeHoldsThosePagesWithTheirLines)
{
    const QString file = project(listProject(60));
    tb::PageModel model;
    // The preview file is read inside the callback because it exists only while it is shown (see
    // PreviewRunWritesThePreviewFileTheWindowShows).
    ui_->script.onPreview = [&](const QString &previewFile, const tb::PreviewNotifier &) {
        ASSERT_TRUE(tb::PageModel::readFile(previewFile, model));
    };
    ui_->script.firstPage = 2;
    ui_->script.lastPage = 3;
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 200, rowDefiner());
    EXPECT_EQ(r.end, 0);
    // Only pages 2 and 3 are kept, and they keep their numbers from the whole run instead of being
    // renumbered 1 and 2.
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(model.pages[0].number, 2);
    EXPECT_EQ(model.pages[1].number, 3);
    // Row lines counted per page number; adding the comparison adds 1 for a Row record and 0 for
    // any other kind.
    std::map<int, int> rows; // per page
    for (const auto &line : model.table)
        rows[line.page] += line.kind == tb::TableLineRecord::Kind::Row;
    // No table rows are recorded for pages outside the range.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[2], 0);
    EXPECT_GT(rows[3], 0);
}

TEST_F(EngineContract, EmptyTableGivesOnePageWithTheFooter)
{
    // Zero rows: the table is empty, but the run must still produce a page with its header and
    // footer.
    const auto r = runListLoop(*engine_, job_, project(listProject()), tb::TB_PRINT_PRINTER, 0, rowDefiner());
    // The footer fits at once, so it returns 0 rather than asking for a new page.
    EXPECT_EQ(r.footer, 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 1);
    // The footer shows its sum and "0 Posten"; no row text appears.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Summe")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("0 Posten")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Zeile")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Bemerkung"))); // header
}

TEST_F(EngineContract, CancelAtRowKEndsTheRunWithoutAFile)
{
    // The scripted UI cancels when progress reaches step 5; the test expects four rows printed.
    ui_->script.cancelAtProgress = 5;
    const auto r =
        runListLoop(*engine_, job_, project(listProject(60)), tb::TB_PRINT_PRINTER, 40, rowDefiner());
    EXPECT_EQ(r.rowsPrinted, 4);
    // Once cancelled, the row call reports the abort, and so does the footer call that follows it.
    EXPECT_EQ(r.lastResult, tb::TB_ERR_USER_ABORTED);
    EXPECT_EQ(r.footer, tb::TB_ERR_USER_ABORTED); // sticky until the end of the run
    // A cancelled run writes no PDF at all, not even a partial one.
    EXPECT_FALSE(QFile::exists(pdf_));
    // The progress box is closed even though the run was aborted.
    EXPECT_EQ(ui_->record.progressClosed, 1);
    // The next run starts clean.
    ui_->script.cancelAtProgress = 0;
    const auto again =
        runListLoop(*engine_, job_, project(listProject(60)), tb::TB_PRINT_PRINTER, 3, rowDefiner());
    EXPECT_EQ(again.rowsPrinted, 3);
    EXPECT_EQ(pdfPageCount(pdf_), 1);
}

TEST_F(EngineContract, RowTallerThanThePageTerminatesWithOneRowPerPage)
{
    // 120 memo lines make a single row taller than a whole page.
    QString memo;
    for (int i = 0; i < 120; ++i)
        memo += QStringLiteral("Lange Bemerkung %1\n").arg(i);
    // Such a row can never fit, so the loop must not repeat it forever: each row is forced onto
    // its own page.
    const auto r =
        runListLoop(*engine_, job_, project(listProject(60)), tb::TB_PRINT_PRINTER, 3, rowDefiner(memo));
    EXPECT_EQ(r.rowsPrinted, 3);
    const QStringList pages = pdfPages(pdf_);
    // Three rows on three pages; the footer follows on a fourth.
    ASSERT_EQ(pages.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(count(pages[i], QStringLiteral("Zeile %1").arg(i + 1)), 1);
    // The footer's first attempt reports TB_WRN_REPEAT_DATA (no room) and its retry on the new
    // page returns 0.
    EXPECT_EQ(r.footer, tb::TB_WRN_REPEAT_DATA);
    EXPECT_EQ(r.footerRetry, 0);
    EXPECT_TRUE(pages[3].contains(QStringLiteral("3 Posten")));
}

TEST_F(EngineContract, FooterThatDoesNotFitMovesToTheNextPage)
{
    const QString file = project(listProject(60));
    // Find how many rows fill the first page exactly, then print that many.
    const auto probe = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 100, rowDefiner());
    ASSERT_FALSE(probe.repeatedRows.empty());
    const int perPage = probe.repeatedRows.front();
    QFile::remove(pdf_);
    // Printing exactly that many rows fills page 1 completely, so the footer must move on.
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, perPage, rowDefiner());
    EXPECT_EQ(r.footer, tb::TB_WRN_REPEAT_DATA);
    EXPECT_EQ(r.footerRetry, 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 2);
    // The footer, with its "Posten" text, is only on page 2; page 1 holds rows only.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Posten")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Posten")));
    // The new page starts with the table header before the footer.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Bemerkung"))); // the new page has its header
}

TEST_F(EngineContract, PreviewRunWritesThePreviewFileTheWindowShows)
{
    int shownPages = 0;
    // The callback reads the preview file while the window is showing it and counts its pages.
    ui_->script.onPreview = [&](const QString &file, const tb::PreviewNotifier &) {
        tb::PageModel model;
        ASSERT_TRUE(tb::PageModel::readFile(file, model));
        shownPages = int(model.pages.size());
        EXPECT_FALSE(model.table.empty());
    };
    // The zoom option set on the job is expected to reach the preview window's geometry.
    engine_->TbSetOption(job_, tb::opt::PreviewZoom, 80);
    const QString file = project(listProject(60));
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 30, rowDefiner());
    EXPECT_EQ(r.end, 0);
    ASSERT_EQ(ui_->record.previews.size(), 1);
    EXPECT_EQ(shownPages, r.pagesBegun);
    EXPECT_EQ(ui_->record.lastGeometry.zoomPercent, 80);
    // The preview file is written in the system temp folder, not beside the project.
    EXPECT_TRUE(ui_->record.previews[0].startsWith(QDir::tempPath()));
    // The file is removed once the preview has been displayed.
    EXPECT_FALSE(QFile::exists(ui_->record.previews[0])); // deleted after display
    // With the file gone, displaying the preview of the project again has nothing to show.
    EXPECT_EQ(engine_->TbPreviewDisplayA(job_, file, QString(), nullptr), tb::TB_ERR_NO_PREVIEW);
    QString name, port;
    // Starting a preview run makes the printer info report the preview pseudo printer by name.
    engine_->TbPrintWithBoxStartA(job_, 2, file, tb::TB_PRINT_PREVIEW, 1, nullptr, QString());
    engine_->TbPrintGetPrinterInfoA(job_, name, 256, port, 81);
    EXPECT_EQ(name, QStringLiteral("Vorschau"));
    // An aborted preview run leaves no preview behind.
    ui_->script.cancelAtProgress = 1;
    engine_->TbPrintSetBoxTextA(job_, QStringLiteral("x"), 10);
    engine_->TbPrintEnd(job_, 0);
    EXPECT_EQ(engine_->TbPreviewDisplayA(job_, file, QString(), nullptr), tb::TB_ERR_NO_PREVIEW);
}

// The texts of a page, in the order they are drawn.
QStringList pageTexts(const tb::Page &page)
{
    // Collects only Text primitives, in draw order; rectangles and images are left out, so page
    // contents can be compared by their texts.
    QStringList texts;
    for (const tb::Primitive &p : page.items)
        if (p.kind == tb::Primitive::Kind::Text)
            texts << p.text;
    return texts;
}

TEST_F(EngineContract, PreviewFollowingTheRunShowsEachPageAsItIsLaidOut)
{
    const QString file = project(listProject(60));
    // 80 rows give at least four pages, which is asserted after the first run.
    constexpr int kRows = 80;
    // The same run shown only at its end, for comparison.
    std::vector<QStringList> whole;
    // Keeps the texts of the finished preview file. It is cleared on each call, so it always holds
    // the latest run.
    ui_->script.onPreview = [&](const QString &previewFile, const tb::PreviewNotifier &) {
        tb::PageModel model;
        ASSERT_TRUE(tb::PageModel::readFile(previewFile, model));
        whole.clear();
        for (const tb::Page &page : model.pages)
            whole.push_back(pageTexts(page));
    };
    // The script is ready to show a running preview, but PreviewWhileRunning is still off. This
    // run must show nothing while it runs, because the job option decides.
    ui_->script.runningPreview = true; // the option decides
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, kRows, rowDefiner());
    ASSERT_GE(whole.size(), 4u);
    // No running preview page was shown, since the option was off.
    EXPECT_TRUE(ui_->record.runningPreviewPages.isEmpty());
    const std::vector<QStringList> atEnd = whole;

    // Each page read from the window's pages the moment it came, while the rows went on.
    engine_->TbSetOption(job_, tb::opt::PreviewWhileRunning, 1);
    int rowsDefined = 0;
    std::vector<int> rowsWhenShown;
    std::vector<QStringList> asTheyCame;
    // Records how many rows had been defined when a new page arrived, and the texts of that newest
    // page.
    ui_->script.onRunningPreview = [&](tb::PreviewPages &pages) {
        rowsWhenShown.push_back(rowsDefined);
        // count() - 1 is the newest page; it must exist when the window is told a page came.
        const tb::Page *newest = pages.page(pages.count() - 1);
        ASSERT_NE(newest, nullptr);
        asTheyCame.push_back(pageTexts(*newest));
    };
    const auto define = rowDefiner();
    // The wrapper stores row + 1 before defining the row, so rowsDefined counts rows handed over
    // so far.
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, kRows, [&](int row) {
        rowsDefined = row + 1;
        define(row);
    });
    EXPECT_EQ(r.end, 0);
    ASSERT_FALSE(rowsWhenShown.empty());
    // Page 1 arrived while fewer than half of the 80 rows had been defined. The pages are shown
    // during the run, not after it.
    EXPECT_LT(rowsWhenShown.front(), kRows / 2); // page 1 showed with most rows still to come
    QList<int> counts;
    for (int i = 1; i <= int(atEnd.size()); ++i)
        counts << i;
    // The window saw page counts 1, 2, … n, growing by one page per notice, with as many notices
    // as pages in the finished run.
    EXPECT_EQ(ui_->record.runningPreviewPages, counts);
    // Pages shown during the run are text for text the pages of the finished run without the
    // option.
    EXPECT_TRUE(asTheyCame == atEnd);
    EXPECT_TRUE(whole == atEnd); // the finished file is the same too
    // The running preview stays open and is shown once at the end; none was dropped.
    EXPECT_EQ(ui_->record.runningPreviewsShownAtEnd, 1);
    EXPECT_EQ(ui_->record.runningPreviewsDropped, 0);
    // One preview per run: the earlier run and this one.
    EXPECT_EQ(ui_->record.previews.size(), 2);
}

TEST_F(EngineContract, ClosingThePreviewThatFollowsTheRunCancelsItAndLeavesNoFile)
{
    const QString file = project(listProject(60));
    // The preview and the file it is written into beside it, until it takes its place.
    const QString preview = QFileInfo(tb::Engine::previewFileName(file, QString())).fileName();
    // Lists temp files named like the preview or starting with that name, so a file written beside
    // it is caught as well.
    const auto written = [&] {
        return QDir(QDir::tempPath()).entryList({preview + QLatin1Char('*')}, QDir::Files);
    };
    // Nothing must be there before the run, or the final check would prove nothing.
    ASSERT_TRUE(written().isEmpty());
    engine_->TbSetOption(job_, tb::opt::PreviewWhileRunning, 1);
    ui_->script.runningPreview = true;
    // The script closes the running preview window when page 2 is shown, which cancels the run.
    ui_->script.closeRunningPreviewAt = 2;
    bool writtenWhileRunning = false;
    // While the window is open, the preview is already being written into the temp folder.
    ui_->script.onRunningPreview = [&](tb::PreviewPages &) { writtenWhileRunning = !written().isEmpty(); };
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 200, rowDefiner());
    EXPECT_TRUE(writtenWhileRunning);
    // The abort reaches the row call, the footer and the end of the run.
    EXPECT_EQ(r.lastResult, tb::TB_ERR_USER_ABORTED);
    EXPECT_EQ(r.footer, tb::TB_ERR_USER_ABORTED);
    EXPECT_EQ(r.end, tb::TB_ERR_USER_ABORTED);
    EXPECT_LT(r.rowsPrinted, 200);
    // Pages 1 and 2 were shown before the window closed.
    EXPECT_EQ(ui_->record.runningPreviewPages, QList<int>({1, 2}));
    EXPECT_EQ(ui_->record.runningPreviewsDropped, 1);
    // A run cancelled by closing its window shows no preview at the end.
    EXPECT_TRUE(ui_->record.previews.isEmpty()); // nothing to show
    // Neither the preview nor any file written beside it is left in the temp folder.
    EXPECT_TRUE(written().isEmpty()) << "nothing half-written stays";

    // The next run of the job goes to its end.
    ui_->script.closeRunningPreviewAt = 0;
    // The same job, with closing switched off, runs to its end and shows its preview once.
    const auto again = runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 30, rowDefiner());
    EXPECT_EQ(again.end, 0);
    EXPECT_EQ(ui_->record.runningPreviewsShownAtEnd, 1);
}

// The options dialog cancelled: the caller ends the run and shows nothing, so nothing may be
// written, neither a preview file nobody deletes nor an empty PDF over an earlier one.
TEST_F(EngineContract, CancelledOptionsDialogEndsTheRunWithoutOutput)
{
    // The preview file name is taken from the project, to check later that no preview was written.
    const QString file = project(listProject(5));
    const QString preview = tb::Engine::previewFileName(file, QString());
    // A file with non-PDF content stands where the PDF would go; it must survive the cancelled
    // runs unchanged.
    QFile earlier(pdf_);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("frueher");
    earlier.close();
    // The scripted options dialog answers Cancel.
    ui_->script.acceptOptions = false;
    // Both the preview destination and the printer destination are tried in turn, each a full
    // start–dialog–end cycle on the same job.
    for (const int destination : {tb::TB_PRINT_PREVIEW, tb::TB_PRINT_PRINTER}) {
        ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, tb::TB_OBJECT_LIST, file, destination,
                                                tb::TB_BOX_PROGRESS, nullptr, QString()),
                  0);
        EXPECT_EQ(engine_->TbPrintOptionsDialogA(job_, nullptr, QString()), tb::TB_ERR_USER_ABORTED);
        // Ending a run whose options were cancelled is itself no error.
        EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
        EXPECT_FALSE(QFile::exists(preview)) << destination;
        // The earlier file still holds exactly the bytes written above; no empty PDF replaced it.
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("frueher")) << destination;
        earlier.close();
    }
    // The job's next run, confirmed, writes its output.
    ui_->script.acceptOptions = true;
    // With the dialog confirmed, the same job writes the PDF over the earlier file.
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 5, rowDefiner());
    EXPECT_EQ(r.end, 0);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(earlier.readAll().startsWith("%PDF"));
}

TEST_F(EngineContract, CardProjectPrintsOnePagePerPrintCall)
{
    // Card projects are saved as ".crd"; StartFailuresAndStateErrors shows that a card file
    // started as a list is rejected.
    const QString file = project(cardProject(), "Karte.crd");
    // A field of the same name, left by a list printed before in this job, does not hide the card's
    // variable.
    engine_->TbDefineFieldA(job_, QStringLiteral("KfzNr"), QStringLiteral("M-XY 99"));
    engine_->TbDefineVariableA(job_, QStringLiteral("KfzNr"), QStringLiteral("HH-AB 123"));
    // CRLF in the value must break the text into two lines, not be joined with a space (checked
    // below).
    engine_->TbDefineVariableA(job_, QStringLiteral("Memo"), QStringLiteral("Erste Zeile\r\nZweite Zeile"));
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, tb::TB_OBJECT_CARD, file, tb::TB_PRINT_PRINTER, 1, nullptr,
                                            QStringLiteral("Drucke...")),
              0);
    // The options dialog is needed before printing, just as in the list runs.
    ASSERT_EQ(engine_->TbPrintOptionsDialogA(job_, nullptr, QStringLiteral("Drucke\nCa. 1 Seite(n)")), 0);
    // For a card, each TbPrint call prints one page.
    EXPECT_EQ(engine_->TbPrint(job_), 0);
    // After the single TbPrint the job reports page 1 as the current page.
    EXPECT_EQ(engine_->TbPrintGetCurrentPage(job_), 1);
    EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Kennzeichen: HH-AB 123")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Erste Zeile")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zweite Zeile")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Erste Zeile Zweite")));
}

TEST_F(EngineContract, ExportToPdfWritesTheNamedFile)
{
    const QString file = project(listProject());
    // The export parameters set the folder, the file name, no dialog, and showing the result. The
    // file must end up as dir_/x.pdf.
    engine_->TbXSetParameterA(job_, 1, QStringLiteral("PDF"), QStringLiteral("Export.Path"),
                              QString::fromStdString(dir_.str()));
    engine_->TbXSetParameterA(job_, 1, QStringLiteral("PDF"), QStringLiteral("Export.File"),
                              QStringLiteral("x.pdf"));
    engine_->TbXSetParameterA(job_, 1, QStringLiteral("PDF"), QStringLiteral("Export.Quiet"),
                              QStringLiteral("1"));
    engine_->TbXSetParameterA(job_, 1, QStringLiteral("PDF"), QStringLiteral("Export.ShowResult"),
                              QStringLiteral("1"));
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, tb::TB_PRINT_EXPORT, tb::TB_BOX_EXPORT, nullptr,
                                            QStringLiteral("Exportiere...")),
              0);
    // The export target is chosen after the start but before the first row.
    EXPECT_EQ(engine_->TbPrintSetOptionStringA(job_, tb::TB_PRNOPTSTR_EXPORT_TARGET, QStringLiteral("PDF")),
              0);
    rowDefiner()(0);
    // No TbPrint is called first; the first row begins page 1 itself.
    EXPECT_EQ(engine_->TbPrintFields(job_), 0); // begins page 1 itself
    // Once a page has begun, the target can no longer be changed.
    EXPECT_EQ(engine_->TbPrintSetOptionStringA(job_, tb::TB_PRNOPTSTR_EXPORT_TARGET, QStringLiteral("XLS")),
              tb::TB_ERR_BUSY);
    EXPECT_EQ(engine_->TbPrintFieldsEnd(job_), 0);
    EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
    const QString out = QString::fromStdString((dir_ / "x.pdf").string());
    EXPECT_EQ(pdfPageCount(out), 1);
    // ShowResult makes the UI open the written file, which is recorded once.
    EXPECT_EQ(ui_->record.opened, QStringList{out});
}

TEST_F(EngineContract, StartFailuresAndStateErrors)
{
    const QString list = project(listProject());
    const QString card = project(cardProject(), "Karte.crd");
    // Each case starts a run with an object type and a file and expects a result code.
    struct Case {
        const char *what;
        int objectType;
        QString file;
        int expected;
    };
    tb::Project noTable = listProject();
    // The last object of listProject is its table (TextCutByItsCell asserts this), so popping it
    // leaves a list without a table.
    noTable.objects.pop_back();
    tb::Project badExpr = listProject();
    // An expression cut off after "=" must make the start fail like a bad project.
    badExpr.filter = QStringLiteral("Nr = ");
    const std::vector<Case> cases = {
        {"missing file", 2, QString::fromStdString((dir_ / "fehlt.lst").string()), tb::TB_ERR_BAD_PROJECT},
        {"card as list", 2, card, tb::TB_ERR_BAD_PROJECT},
        {"list as card", 3, list, tb::TB_ERR_BAD_PROJECT},
        {"list without table", 2, project(noTable, "OhneTabelle.lst"), tb::TB_ERR_BAD_PROJECT},
        {"syntax error", 2, project(badExpr, "Fehler.lst"), tb::TB_ERR_BAD_PROJECT},
        {"good list", 2, list, tb::TB_OK},
    };
    // Each failing start leaves no run open, so the next case can start. "good list" is last
    // because after it succeeds, a run stays open and any further start would report busy.
    for (const auto &c : cases) {
        EXPECT_EQ(engine_->TbPrintWithBoxStartA(job_, c.objectType, c.file, tb::TB_PRINT_PRINTER, 1, nullptr,
                                                QString()),
                  c.expected)
            << c.what;
    }
    // A run is in progress now.
    EXPECT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, list, tb::TB_PRINT_PRINTER, 1, nullptr, QString()),
              tb::TB_ERR_BUSY);
    // While a run is open, neither a second start nor a layout call on the same job is accepted.
    EXPECT_EQ(engine_->TbDefineLayoutA(job_, nullptr, QString(), 2, list), tb::TB_ERR_BUSY);
    engine_->TbPrintEnd(job_, 0);
    // After TbPrintEnd there is no run, and the test expects TbPrintFields to answer TB_ERR_BUSY.
    EXPECT_EQ(engine_->TbPrintFields(job_), tb::TB_ERR_BUSY);
    // Option 33 allows a list without a table.
    engine_->TbSetOption(job_, tb::opt::NoTableAllowed, 1);
    EXPECT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, project(noTable, "OhneTabelle.lst"), 256, 1, nullptr,
                                            QString()),
              0);
    // A list without a table reports zero items per page.
    EXPECT_EQ(engine_->TbPrintGetItemsPerPage(job_), 0);
    engine_->TbPrintEnd(job_, 0);
    // Bad handles never crash.
    for (int handle : {-1, -2, 999}) {
        EXPECT_EQ(engine_->TbPrint(handle), tb::TB_ERR_BAD_JOB);
        EXPECT_EQ(engine_->TbDefineFieldA(handle, QStringLiteral("a"), QStringLiteral("b")),
                  tb::TB_ERR_BAD_JOB);
        EXPECT_EQ(engine_->TbPrintEnd(handle, 0), tb::TB_ERR_BAD_JOB);
    }
}

TEST_F(EngineContract, FilterSkipsRowsAndReportsThem)
{
    tb::Project p = listProject();
    // Rows whose Nr is "2" (row index 1) are filtered out.
    p.filter = QStringLiteral("Val(Nr) <> 2");
    const QString file = project(p);
    // The callback has no captures, so the counter is a static; it is reset because a static keeps
    // its value between repeated runs of this test.
    static int failsFilter = 0;
    failsFilter = 0;
    // Counts FailsFilter notices; other messages are answered with 0.
    engine_->TbSetNotificationCallback(job_, [](unsigned message, intptr_t, intptr_t) -> intptr_t {
        if (message == tb::msg::FailsFilter)
            ++failsFilter;
        return 0;
    });
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, 256, 1, nullptr, QString()), 0);
    ASSERT_EQ(engine_->TbPrintOptionsDialogA(job_, nullptr, QString()), 0);
    int matched = 0;
    for (int row = 0; row < 3; ++row) {
        rowDefiner()(row);
        EXPECT_EQ(engine_->TbPrintFields(job_), 0);
        // DidMatchFilter answers 1 or 0 for the last row, so the sum counts rows that passed.
        matched += engine_->TbPrintDidMatchFilter(job_);
    }
    // Three rows, one filtered out: two matched and one notice.
    EXPECT_EQ(matched, 2);
    EXPECT_EQ(failsFilter, 1);
    EXPECT_EQ(engine_->TbPrintFieldsEnd(job_), 0);
    EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Zeile 2")));
    // The footer counts only rows that passed the filter.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2 Posten")));
}

TEST_F(EngineContract, FieldUseAndNameTranslation)
{
    tb::Project p = listProject();
    // The first object's paragraph uses a bracketed name with a space and an underscored name,
    // besides Firma.
    p.objects[0].paragraphs[0].expr = QStringLiteral("Firma + [Datum von] + KfzKW_PS");
    const QString file = project(p);
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, 256, 1, nullptr, QString()), 0);
    struct Case {
        const char *name;
        int used;
    };
    // Name, Betrag and SumBetrag come from the list itself. "Datum von" counts as used under both
    // its bracketed and its underscored spelling, and "KfzKW/PS" under "KfzKW_PS". With case
    // sensitivity on by default, "name" is not "Name".
    for (const auto &c : std::vector<Case>{{"Name", 1},
                                           {"Betrag", 1},
                                           {"SumBetrag", 1},
                                           {"Firma", 1},
                                           {"Datum von", 1},
                                           {"Datum_von", 1},
                                           {"KfzKW/PS", 1},
                                           {"name", 0},
                                           {"Unbenutzt", 0}})
        EXPECT_EQ(engine_->TbPrintIsFieldUsedA(job_, QString::fromUtf8(c.name)), c.used) << c.name;
    engine_->TbPrintEnd(job_, 0);
    // Without case sensitivity "name" is "Name".
    engine_->TbSetOption(job_, tb::opt::VarsCaseSensitive, 0);
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, 256, 1, nullptr, QString()), 0);
    EXPECT_EQ(engine_->TbPrintIsFieldUsedA(job_, QStringLiteral("name")), 1);
    EXPECT_EQ(engine_->TbPrintIsFieldUsedA(job_, QStringLiteral("Firma")), 1);
    engine_->TbPrintEnd(job_, 0);
    // Answers kept from one project are not those of the next.
    p.objects[0].paragraphs[0].expr = QStringLiteral("KfzKW_PS");
    const QString other = project(p, "Anders.lst");
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, other, 256, 1, nullptr, QString()), 0);
    EXPECT_EQ(engine_->TbPrintIsFieldUsedA(job_, QStringLiteral("Firma")), 0);
    // The case option is still off for the job, so "name" still matches.
    EXPECT_EQ(engine_->TbPrintIsFieldUsedA(job_, QStringLiteral("name")), 1);
    engine_->TbPrintEnd(job_, 0);
}

TEST_F(EngineContract, OptionsJobsAndPrintOptions)
{
    // Defaults equal the components' creation values; anything set reads back exactly.
    EXPECT_EQ(engine_->TbGetOption(job_, tb::opt::VarsCaseSensitive), 1);
    // An option number the engine does not know reads 0 and keeps any value written to it, even a
    // negative one.
    EXPECT_EQ(engine_->TbGetOption(job_, 999), 0);
    engine_->TbSetOption(job_, 999, -7);
    EXPECT_EQ(engine_->TbGetOption(job_, 999), -7);
    // Options can be set and read through handle -1 as well as through an open job.
    engine_->TbSetOption(-1, 44, 1025);
    EXPECT_EQ(engine_->TbGetOption(-1, 44), 1025);
    // This argument to TbJobOpen returns an error code instead of a job handle.
    EXPECT_EQ(engine_->TbJobOpen(42), tb::TB_ERR_NO_LANGUAGE);

    engine_->TbDefineFieldA(job_, QStringLiteral("A"), QStringLiteral("1"));
    // The copy starts with the original job's options, including the -7 set above.
    const int copy = engine_->TbJobOpenCopy(job_);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(engine_->TbGetOption(copy, 999), -7);
    engine_->TbSetOption(copy, 999, 3);
    // After copying, setting an option on the copy leaves the original unchanged.
    EXPECT_EQ(engine_->TbGetOption(job_, 999), -7); // independent afterwards
    EXPECT_EQ(engine_->TbJobClose(copy), 0);
    // A closed handle is invalid; closing it twice reports TB_ERR_BAD_JOB.
    EXPECT_EQ(engine_->TbJobClose(copy), tb::TB_ERR_BAD_JOB);

    const QString file = project(listProject());
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, tb::TB_PRINT_PRINTER, 1, nullptr, QString()), 0);
    // The print options after a start, before the dialog: one copy, pages 1 to 32767, printer
    // destination, current page 0.
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::Copies), 1);
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::FirstPage), 1);
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::LastPage), 32767);
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::Destination), tb::TB_DEST_PRINTER);
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::EngineCopies), 1);
    EXPECT_EQ(engine_->TbPrintGetOption(job_, tb::popt::CurrentPage), 0);
    EXPECT_GE(engine_->TbPrintGetItemsPerPage(job_), 1);
    // Cancel in the options dialog.
    ui_->script.acceptOptions = false;
    // Cancel in the options dialog; the printers offered in it include the PDF pseudo printer.
    EXPECT_EQ(engine_->TbPrintOptionsDialogA(job_, nullptr, QStringLiteral("Drucke")),
              tb::TB_ERR_USER_ABORTED);
    EXPECT_TRUE(ui_->record.lastOptions.printers.contains(tb::pdfPseudoPrinterName()));
    EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
    // A cancelled dialog leaves no PDF behind.
    EXPECT_FALSE(QFile::exists(pdf_));
}

} // namespace

namespace {

TEST_F(EngineContract, PaintNotificationsFollowTheMask)
{
    // Records each notice as message plus text; static because the callback has no captures, and
    // cleared because it outlives the test.
    static std::vector<std::pair<unsigned, QString>> seen;
    seen.clear();
    // For objects the text is the name with '+' before and '-' after drawing; for pages and the
    // project it is only the sign.
    engine_->TbSetNotificationCallback(job_, [](unsigned message, intptr_t parameter, intptr_t) -> intptr_t {
        if (message == tb::msg::Object) {
            // The parameter carries a pointer to the notification record.
            const auto *record = reinterpret_cast<const tb::ObjectNotification *>(parameter);
            seen.emplace_back(message, record->name + (record->preDraw ? u'+' : u'-'));
            // Returning 1 on the pre-draw notice of "Titel" makes the engine skip that object; any
            // other answer is 0.
            return record->name == QLatin1String("Titel") && record->preDraw ? 1 : 0; // skip the title
        }
        if (message == tb::msg::Page || message == tb::msg::Project) {
            const auto *record = reinterpret_cast<const tb::PageNotification *>(parameter);
            seen.emplace_back(message, record->preDraw ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return 0;
    });
    tb::Project p = listProject();
    // Object 1 is renamed so the callback can skip it; the page check below shows it is the object
    // that prints "Testliste".
    p.objects[1].name = QStringLiteral("Titel");
    const QString file = project(p);
    // Only the masked kinds are raised; the second run below clears the mask.
    engine_->TbSetOption(job_, tb::opt::CallbackMask,
                         tb::TB_MASK_OBJECT | tb::TB_MASK_PAGE | tb::TB_MASK_PROJECT);
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 2, rowDefiner());
    EXPECT_EQ(r.end, 0);
    ASSERT_FALSE(seen.empty());
    // Order: project start first, then the first page start; project end last.
    EXPECT_EQ(seen.front(), std::make_pair(tb::msg::Project, QStringLiteral("+")));
    EXPECT_EQ(seen[1], std::make_pair(tb::msg::Page, QStringLiteral("+")));
    EXPECT_EQ(seen.back(), std::make_pair(tb::msg::Project, QStringLiteral("-")));
    const auto has = [](unsigned m, const QString &t) {
        return std::find(seen.begin(), seen.end(), std::make_pair(m, t)) != seen.end();
    };
    EXPECT_TRUE(has(tb::msg::Object, QStringLiteral("Tabelle+")));
    EXPECT_TRUE(has(tb::msg::Object, QStringLiteral("Tabelle-")));
    // A skipped object gets no post-draw notice, and its text is missing from the page.
    EXPECT_FALSE(has(tb::msg::Object, QStringLiteral("Titel-"))); // skipped objects get no post-draw
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Testliste")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Zeile 2")));

    // Without the mask bits nothing is raised.
    seen.clear();
    // With the mask at 0 the callback is never called, so the title is drawn again.
    engine_->TbSetOption(job_, tb::opt::CallbackMask, 0);
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 2, rowDefiner());
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(pdfPages(pdf_).value(0).contains(QStringLiteral("Testliste")));
}

TEST_F(EngineContract, DelayedHeaderWaitsForTheFirstTableLine)
{
    const QString file = project(listProject());
    // The same run twice: header drawn at once, then held back until the first table line.
    for (int delayed : {0, 1}) {
        engine_->TbSetOption(job_, tb::opt::DelayTableHeader, delayed);
        ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, 2, file, 256, 1, nullptr, QString()), 0);
        ASSERT_EQ(engine_->TbPrintOptionsDialogA(job_, nullptr, QString()), 0);
        // Two TbPrint calls before any row; the PDF ends up with two pages.
        EXPECT_EQ(engine_->TbPrint(job_), 0);
        EXPECT_EQ(engine_->TbPrint(job_), 0);
        rowDefiner()(0);
        EXPECT_EQ(engine_->TbPrintFields(job_), 0);
        EXPECT_EQ(engine_->TbPrintEnd(job_, 0), 0);
        const QStringList pages = pdfPages(pdf_);
        ASSERT_EQ(pages.size(), 2);
        // Without the delay the header stands on the empty page 1. With it, page 1 has no header.
        EXPECT_EQ(pages[0].contains(QStringLiteral("Bemerkung")), delayed == 0) << delayed;
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Bemerkung"))) << delayed;
        // On page 2 the header comes before the first row in the text.
        EXPECT_LT(pages[1].indexOf(QStringLiteral("Bemerkung")), pages[1].indexOf(QStringLiteral("Zeile 1")));
    }
}

TEST_F(EngineContract, TypedFieldsReachTheTableStream)
{
    tb::Project p = listProject();
    auto &row = p.objects.back().table.rows[0];
    // Cells 2 and 3 get expressions and formats of their own. A fifth cell, a copy of cell 0,
    // shows a boolean as "ja" or "nein".
    row.cells[2].expr = QStringLiteral("Datum");
    row.cells[2].format = QStringLiteral("dd.MM.yyyy");
    row.cells[3].expr = QStringLiteral("Menge");
    row.cells[3].format = QStringLiteral("#,##0.00");
    row.cells.push_back(row.cells[0]);
    row.cells.back().expr = QStringLiteral("If(Gebucht, \"ja\", \"nein\")");
    const QString file = project(p);
    tb::PageModel model;
    ui_->script.onPreview = [&](const QString &previewFile, const tb::PreviewNotifier &) {
        ASSERT_TRUE(tb::PageModel::readFile(previewFile, model));
    };
    // The fields are defined with types, and each row uses a different input spelling.
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 2, [this](int row) {
        engine_->TbDefineFieldExtA(job_, QStringLiteral("Nr"), QString::number(row + 1), tb::TB_FIELD_NUMBER,
                                   0);
        engine_->TbDefineFieldExtA(job_, QStringLiteral("Name"),
                                   row ? QStringLiteral("(NULL)") : QStringLiteral("A"), tb::TB_FIELD_TEXT,
                                   0);
        engine_->TbDefineFieldExtA(job_, QStringLiteral("Datum"), QStringLiteral("45292.5"),
                                   tb::TB_FIELD_DATE, 0);
        engine_->TbDefineFieldExtA(job_, QStringLiteral("Menge"),
                                   row ? QStringLiteral("1234.5") : QStringLiteral("2,25"),
                                   tb::TB_FIELD_NUMBER, 0);
        engine_->TbDefineFieldExtA(job_, QStringLiteral("Gebucht"),
                                   row ? QStringLiteral("Wahr") : QStringLiteral("0"), tb::TB_FIELD_BOOLEAN,
                                   0);
    });
    // Only Row records are kept; header and footer lines are skipped.
    std::vector<tb::TableLineRecord> rows;
    for (const auto &line : model.table)
        if (line.kind == tb::TableLineRecord::Kind::Row)
            rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0].type, tb::Value::Kind::Number);
    EXPECT_EQ(rows[0].cells[1].text, QStringLiteral("A"));
    EXPECT_EQ(rows[1].cells[1].type, tb::Value::Kind::Null);
    EXPECT_EQ(rows[1].cells[1].text, QString());
    EXPECT_EQ(rows[0].cells[2].type, tb::Value::Kind::Date);
    // The date field, formatted as dd.MM.yyyy, comes out as the expected date text.
    EXPECT_EQ(rows[0].cells[2].text, QStringLiteral("01.01.2024"));
    EXPECT_EQ(rows[0].cells[3].text, QStringLiteral("2,25"));
    EXPECT_EQ(rows[1].cells[3].text, QStringLiteral("1.234,50"));
    // The numeric value travels with the formatted text.
    EXPECT_DOUBLE_EQ(rows[1].cells[3].number, 1234.5);
    EXPECT_EQ(rows[0].cells[4].text, QStringLiteral("nein"));
    EXPECT_EQ(rows[1].cells[4].text, QStringLiteral("ja"));
}

} // namespace

namespace {

TEST_F(EngineContract, PageObjectsFollowLayersConditionsAndPictureContents)
{
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                           "height=\"20\"><rect width=\"40\" height=\"20\" fill=\"#4a7ab5\"/></svg>";
    // The picture files all end in ".wmf" but hold SVG, non-picture text, or JPEG, so the kind
    // must come from the content, not from the name.
    testsupport::writeFile(dir_ / "Chart~.wmf", svg.toStdString());
    testsupport::writeFile(dir_ / "Kaputt~.wmf", "EMF kein Bild");
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(QString::fromStdString((dir_ / "Foto~.wmf").string()), "JPEG"));
    tb::Project p = listProject(60);
    // Every picture object gets the same rectangle; only name, file and layer differ.
    auto image = [](const char *name, const char *file, tb::Layer layer) {
        tb::PageObject o;
        o.type = tb::PageObject::Type::Image;
        o.name = QString::fromLatin1(name);
        o.rectMm = QRectF(15, 200, 40, 20);
        o.file = QString::fromLatin1(file);
        o.layer = layer;
        return o;
    };
    // "Diagramm" is on the first page only; "Fehlt" names a file that was never written.
    p.objects.push_back(image("Diagramm", "Chart~.wmf", tb::Layer::First));
    p.objects.push_back(image("Kaputt", "Kaputt~.wmf", tb::Layer::All));
    p.objects.push_back(image("Fehlt", "Fehlt~.wmf", tb::Layer::All));
    p.objects.push_back(image("Foto", "Foto~.wmf", tb::Layer::All));
    // Copies object 1, which has a paragraph, to build text objects for the following pages.
    tb::PageObject later = p.objects[1];
    later.name = QStringLiteral("Folgeseiten");
    later.layer = tb::Layer::Following;
    later.paragraphs[0].expr = QStringLiteral("\"Fortsetzung\"");
    p.objects.push_back(later);
    tb::PageObject hidden = later;
    hidden.name = QStringLiteral("Versteckt");
    hidden.layer = tb::Layer::All;
    // This condition is false on page 1, so "Versteckt" must not be drawn there.
    hidden.condition = QStringLiteral("Page() > 5");
    p.objects.push_back(hidden);
    tb::PageObject block = later;
    block.name = QStringLiteral("Block");
    block.layer = tb::Layer::All;
    block.rectMm = QRectF(100, 200, 80, 30);
    // Three paragraphs: a text, an empty variable that suppressIfEmpty may hide, and a text.
    block.paragraphs = {later.paragraphs[0], later.paragraphs[0], later.paragraphs[0]};
    block.paragraphs[0].expr = QStringLiteral("\"Oben\"");
    block.paragraphs[1].expr = QStringLiteral("Leer");
    block.paragraphs[1].suppressIfEmpty = true;
    block.paragraphs[2].expr = QStringLiteral("\"Unten\"");
    p.objects.push_back(block);
    const QString file = project(p);

    double lineGap = 0;
    // The optimised run goes first, so its line gap is known when the plain run compares against
    // it.
    for (int optimise : {1, 0}) {
        engine_->TbSetOption(job_, tb::opt::SpaceOptimization, optimise);
        // Leer is defined empty before each run.
        engine_->TbDefineVariableA(job_, QStringLiteral("Leer"), QString());
        tb::PageModel model;
        ui_->script.onPreview = [&](const QString &previewFile, const tb::PreviewNotifier &) {
            ASSERT_TRUE(tb::PageModel::readFile(previewFile, model));
        };
        runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 40, rowDefiner());
        ASSERT_GE(model.pages.size(), 2u);
        // Collects the primitives a named object drew on one page, in draw order.
        auto items = [&](size_t page, const char *object) {
            std::vector<tb::Primitive> found;
            for (const auto &item : model.pages[page].items)
                if (item.object == QLatin1String(object))
                    found.push_back(item);
            return found;
        };
        const auto chart = items(0, "Diagramm");
        ASSERT_EQ(chart.size(), 1u);
        EXPECT_EQ(chart[0].kind, tb::Primitive::Kind::Image);
        // The SVG bytes are passed through unchanged as the image.
        EXPECT_EQ(chart[0].image, svg);
        EXPECT_TRUE(items(1, "Diagramm").empty());
        // A picture that cannot be read: a thin frame with the file name, no picture; one that is
        // missing: the frame with a note.
        for (const auto &[object, name] :
             {std::pair{"Kaputt", "Kaputt~.wmf"}, std::pair{"Fehlt", "Keine Grafik vorhanden"}}) {
            const auto found = items(0, object);
            ASSERT_EQ(found.size(), 2u) << object;
            EXPECT_EQ(found[0].kind, tb::Primitive::Kind::Rect);
            EXPECT_GT(found[0].penWidth, 0);
            EXPECT_EQ(found[1].kind, tb::Primitive::Kind::Text);
            EXPECT_EQ(found[1].text, QLatin1String(name));
            EXPECT_LT(found[1].font.sizePt, 9);
        }
        ASSERT_EQ(items(0, "Foto").size(), 1u);
        // The JPEG saved under a ".wmf" name is recognised as JPEG by its content.
        EXPECT_EQ(tb::sniffImage(items(0, "Foto")[0].image), QStringLiteral("jpeg"));
        EXPECT_TRUE(items(0, "Folgeseiten").empty());
        EXPECT_EQ(items(1, "Folgeseiten").size(), 1u);
        // The condition hides the object on page 1.
        EXPECT_TRUE(items(0, "Versteckt").empty());
        const auto lines = items(0, "Block");
        // The empty paragraph draws nothing, so only "Oben" and "Unten" appear.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].text, QStringLiteral("Unten"));
        // With space optimisation the empty paragraph takes no room; without, one line.
        const double gap = lines[1].origin.y() - lines[0].origin.y();
        if (optimise)
            lineGap = gap;
        else
            EXPECT_NEAR(gap, 2 * lineGap, 0.01);
    }
}

TEST_F(EngineContract, SecondRowDefinitionOnlyWithMultipleTableLines)
{
    tb::Project p = listProject();
    // A second line definition, copied from the first, is printed only for the row with Nr 2 and
    // adds "Zusatz " to the name.
    tb::LineDef second = p.objects.back().table.rows[0];
    second.condition = QStringLiteral("Val(Nr) = 2");
    second.cells[1].expr = QStringLiteral("\"Zusatz \" + Name");
    p.objects.back().table.rows.push_back(second);
    const QString file = project(p);
    for (int multiple : {0, 1}) {
        // The option decides whether more than one line definition is used.
        engine_->TbSetOption(job_, tb::opt::MultipleTableLines, multiple);
        runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 3, rowDefiner());
        const QString page = pdfPages(pdf_).value(0);
        // "Zusatz Zeile 2" appears only with the option; "Zusatz Zeile 1" never appears, because
        // of the condition.
        EXPECT_EQ(page.contains(QStringLiteral("Zusatz Zeile 2")), multiple == 1);
        EXPECT_FALSE(page.contains(QStringLiteral("Zusatz Zeile 1")));
    }
}

} // namespace

namespace {

TEST_F(EngineContract, UserDefinedColouringAnnouncesLinesAndCells)
{
    // Static because the callback has no captures; cleared at the start.
    static std::vector<tb::TableLineNotification> lines;
    static std::vector<tb::TableFieldNotification> fields;
    lines.clear();
    fields.clear();
    engine_->TbSetNotificationCallback(job_, [](unsigned message, intptr_t parameter, intptr_t) -> intptr_t {
        if (message == tb::msg::TableLine) {
            const auto *line = reinterpret_cast<const tb::TableLineNotification *>(parameter);
            EXPECT_NE(line->painter, nullptr);
            // Fills the line's rectangle before the line is drawn; the row text must still be
            // readable afterwards (checked at the end).
            line->painter->fillRect(line->rect, QColor(0xFF, 0xEE, 0xCC)); // paints under the line
            lines.push_back(*line);
        }
        if (message == tb::msg::TableField)
            fields.push_back(*reinterpret_cast<const tb::TableFieldNotification *>(parameter));
        return 0;
    });
    const QString file = project(listProject());
    // Without the TableColoring option no line notices come at all.
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 3, rowDefiner());
    EXPECT_TRUE(lines.empty()); // normal colouring

    engine_->TbSetOption(job_, tb::opt::TableColoring, 1);
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 3, rowDefiner());
    EXPECT_EQ(r.end, 0);
    // Header, three rows, footer; four cells each.
    ASSERT_EQ(lines.size(), 5u);
    // lineType 0 is the header, 1 a row, 2 the footer. Zebra starts off on the first row and
    // alternates.
    EXPECT_EQ(lines[0].lineType, 0);
    EXPECT_EQ(lines[1].lineType, 1);
    EXPECT_FALSE(lines[1].zebra);
    EXPECT_TRUE(lines[2].zebra);
    EXPECT_EQ(lines[4].lineType, 2);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].pageLine, int(i));
    // The header's rectangle ends where the first row's begins, within 0.01.
    EXPECT_LT(lines[0].rect.bottom(), lines[1].rect.top() + 0.01);
    ASSERT_EQ(fields.size(), 20u);
    // Fields 0 to 3 belong to the header and 4 to 7 to the first row, so fields[5] is the row's
    // second cell (index 1).
    EXPECT_EQ(fields[5].index, 1);
    EXPECT_EQ(fields[5].fieldType, 1);
    EXPECT_TRUE(pdfPages(pdf_).value(0).contains(QStringLiteral("Zeile 3")));
}

} // namespace

namespace {

TEST_F(EngineContract, PreviewAndPdfBreakPagesAlike)
{
    const QString file = project(listProject(60));
    // Every fourth row (0, 4, 8, …) has a long memo that wraps to several lines, so rows differ in
    // height.
    auto definer = [this](int row) {
        rowDefiner(row % 4 == 0
                       ? QStringLiteral("Eine längere Bemerkung, die in der Spalte umbricht und zwei "
                                        "oder drei Zeilen braucht, je nach Breite.")
                       : QString())(row);
    };
    tb::PageModel model;
    ui_->script.onPreview = [&](const QString &previewFile, const tb::PreviewNotifier &) {
        ASSERT_TRUE(tb::PageModel::readFile(previewFile, model));
    };
    // The same rows go to the preview first and then to the PDF, on the same job.
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PREVIEW, 30, definer);
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 30, definer);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_EQ(int(model.pages.size()), int(pages.size()));
    // Each row stands on the same page in both.
    int row = 0;
    // line.page is 1-based, hence the -1. Each row found in the preview's table must stand once on
    // the PDF page of the same number.
    for (const auto &line : model.table) {
        if (line.kind != tb::TableLineRecord::Kind::Row)
            continue;
        ++row;
        EXPECT_EQ(count(pages[line.page - 1], QStringLiteral("Zeile %1").arg(row)), 1) << row;
    }
    EXPECT_EQ(row, 30);
}

} // namespace

namespace {

TEST_F(EngineContract, TextPaintedFromItsKeptLayoutStandsWhereDrawnTextStands)
{
    // A page whose texts repeat, in several fonts: painted by the engine (each distinct text laid out
    // once) and by plain drawText, the words of both files stand in the same places.
    tb::Page page;
    page.number = 1;
    page.sizePt = QSizeF(595, 842);
    // Three fonts, including a bold size and an italic-underlined serif, so the comparison covers
    // different metrics.
    const tb::RunFont fonts[] = {{QStringLiteral("Liberation Sans"), 9, false, false, false},
                                 {QStringLiteral("Liberation Sans"), 14, true, false, false},
                                 {QStringLiteral("Liberation Serif"), 11, false, true, true}};
    const QString texts[] = {QStringLiteral("Größe 205/55 R16"), QStringLiteral("1.234.567,89"),
                             QStringLiteral("Müßig Jürgen")};
    // Fonts cycle with row % 3 and texts with (row / 3) % 3. Rows 0–2 and 9–11 use the first text,
    // 3–5 the second and 6–8 the third, so every text repeats in several fonts.
    for (int row = 0; row < 12; ++row) {
        tb::Primitive p;
        p.kind = tb::Primitive::Kind::Text;
        p.font = fonts[row % 3];
        p.text = texts[(row / 3) % 3];
        // Positions in points; x steps by 30 over four columns and y by 40 per row.
        p.origin = QPointF(40 + 30 * (row % 4), 60 + 40 * row);
        page.items.push_back(p);
    }
    tb::PageModel model;
    model.pages.push_back(page);
    const QString engine = QString::fromStdString((dir_ / "engine.pdf").string());
    // The engine's own painter writes the page model to engine.pdf.
    ASSERT_TRUE(tb::PagePainter::writePdf(model, engine, 1, 1));

    const QString plain = QString::fromStdString((dir_ / "plain.pdf").string());
    {
        QPdfWriter writer(plain);
        // Painting in device units at 1200 dpi, as the engine does.
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(page.sizePt, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // In device units, as the engine sets its texts.
        const double scale = 1200 / 72.0;
        for (const auto &p : page.items) {
            tb::RunFont font = p.font;
            // The font size is rescaled by scale × 72 / logicalDpiY, so the device-unit text has
            // the size given in points.
            font.sizePt *= scale * 72.0 / writer.logicalDpiY();
            painter.setFont(tb::TextMeasurer::qfont(font));
            painter.drawText(p.origin * scale, p.text);
        }
    }
    // The word boxes of both files are compared one by one.
    const auto ours = pdfWords(engine), theirs = pdfWords(plain);
    ASSERT_EQ(ours.size(), theirs.size());
    // The first text has three words and stands 2 × 3 = 6 times (18 words). The second has one
    // word ×3 and the third two words ×3, which gives 27.
    ASSERT_EQ(ours.size(), size_t(2 * 3 * 3 + 3 * 1 + 3 * 2)); // the words of the twelve texts
    // Texts equal and every box edge within 0.01 pt.
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].text, theirs[i].text) << i;
        EXPECT_NEAR(ours[i].xMin, theirs[i].xMin, 0.01) << i;
        EXPECT_NEAR(ours[i].yMin, theirs[i].yMin, 0.01) << i;
        EXPECT_NEAR(ours[i].xMax, theirs[i].xMax, 0.01) << i;
        EXPECT_NEAR(ours[i].yMax, theirs[i].yMax, 0.01) << i;
    }
}

TEST_F(EngineContract, TextCutByItsCellIsCutInTheTextLayerToo)
{
    // Letters of a fixed pitch (six tenths of the size), so the text layer's boxes tell which letters
    // stand in the cell: those that show at least in part, and no other.
    // The text is too long for its cell even at the smallest size: it is set at that size, then cut
    // where the cell does not wrap.
    constexpr double kSize = 10;
    // The cut text is set at the smallest fit size, so each letter advances 0.6 of that size.
    constexpr double kAdvance = 0.6 * tb::kMinFitPt;
    tb::FontSpec mono;
    mono.family = QStringLiteral("Liberation Mono");
    mono.sizePt = kSize;
    // Each cell is 30 mm wide in the fixed-pitch font; only alignment and wrapping differ.
    auto cellOf = [&](const char *field, tb::Align align, bool wrap) {
        tb::CellDef c;
        c.expr = QString::fromLatin1(field);
        c.widthMm = 30;
        c.align = align;
        c.wrap = wrap;
        c.font = mono;
        return c;
    };
    tb::Project p = listProject();
    tb::PageObject &table = p.objects.back();
    ASSERT_EQ(table.type, tb::PageObject::Type::Table);
    // Three cells side by side: left-aligned cut, right-aligned cut, and left-aligned wrapping.
    table.table.rows.front().cells = {cellOf("Links", tb::Align::Left, false),
                                      cellOf("Rechts", tb::Align::Right, false),
                                      cellOf("Umbruch", tb::Align::Left, true)};
    tb::PageObject free;
    free.type = tb::PageObject::Type::Text;
    // A free text object of the same width as a cell, at the same left edge, without padding.
    free.rectMm = QRectF(15, 250, 30, 8);
    tb::Paragraph paragraph;
    paragraph.expr = QStringLiteral("Frei");
    paragraph.wrap = false;
    paragraph.font = mono;
    free.paragraphs.push_back(paragraph);
    p.objects.push_back(free);

    const QString tail = QStringLiteral("ennzeichenverwaltungsvorgangsnummer");
    const QString file = project(p);
    engine_->TbDefineVariableA(job_, QStringLiteral("Frei"), QStringLiteral("F") + tail);
    // Each field gets its own initial followed by the long tail, too long for 30 mm even at the
    // smallest size.
    runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 1, [&](int) {
        for (const char *field : {"Links", "Rechts", "Umbruch"})
            engine_->TbDefineFieldA(job_, QString::fromLatin1(field), QChar::fromLatin1(field[0]) + tail);
    });
    const auto words = pdfWords(pdf_);
    ASSERT_FALSE(words.empty());
    // Cell edges in points; the first cell starts at 15 mm like the free text.
    const double cellLeft = tb::mmToPt(15);
    const double cellWidth = tb::mmToPt(30);
    struct Case {
        QChar initial;
        double textLeft, clipRight; // where the text starts and where it is clipped
    } cases[] = {
        {u'L', cellLeft + 2.5, cellLeft + cellWidth - 0.5},
        {u'R', cellLeft + cellWidth + 2.5, cellLeft + 2 * cellWidth - 0.5}, // a cut line starts left
        {u'F', cellLeft, cellLeft + cellWidth},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.initial).toStdString());
        const QString full = c.initial + tail;
        const auto word = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
            // The word is found by its initial and the first four letters of the tail, because its
            // end is cut off.
            return w.text.startsWith(c.initial + tail.left(4));
        });
        ASSERT_NE(word, words.end());
        // What the text layer holds is a prefix of the full text and shorter than it.
        EXPECT_TRUE(full.startsWith(word->text)) << word->text.toStdString();
        EXPECT_LT(word->text.size(), full.size());
        EXPECT_NEAR(word->xMin, c.textLeft, 0.2);
        // A fixed pitch means width divided by the advance gives the number of letters; for
        // example, 20 letters span 20 × kAdvance.
        EXPECT_NEAR((word->xMax - word->xMin) / kAdvance, double(word->text.size()), 0.1);
        // The last letter reaches the edge, and it begins before it.
        EXPECT_GE(word->xMax, c.clipRight - 0.01);
        EXPECT_LT(word->xMax - kAdvance, c.clipRight);
    }
    // A cell that wraps lets the word go on in its next lines instead, every letter inside it.
    QString wrapped;
    // Words starting at the third cell's text left edge are the lines of the wrapping cell; each
    // ends inside the cell.
    for (const PdfWord &w : words)
        if (std::abs(w.xMin - (cellLeft + 2 * cellWidth + 2.5)) < 0.2) {
            EXPECT_LE(w.xMax, cellLeft + 3 * cellWidth - 0.5 + 0.01) << w.text.toStdString();
            wrapped += w.text;
        }
    // Joined, the wrapped lines give the whole text with no letter lost.
    EXPECT_EQ(wrapped, u'U' + tail);
    // What lies beyond the edges of the others is nowhere in the text layer.
    EXPECT_EQ(std::count_if(words.begin(), words.end(),
                            [&](const PdfWord &w) { return w.text.contains(tail.right(6)); }),
              1);
}

} // namespace

namespace {

// One copy is painted as the run goes, more are painted from the kept pages at its end: the copies
// read as the single one, one after the other.
TEST_F(EngineContract, PdfPrinterGivesEveryCopyOfTheRun)
{
    const QString file = project(listProject(60));
    std::vector<QStringList> runs;
    // Two runs of the same job, first with one copy and then with two; the PDF is removed before
    // each.
    for (int copies : {1, 2}) {
        ui_->script.copies = copies;
        QFile::remove(pdf_);
        const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 20, rowDefiner());
        EXPECT_EQ(r.end, 0) << copies;
        runs.push_back(pdfPages(pdf_));
    }
    ASSERT_GT(runs[0].size(), 1);
    // With two copies the PDF holds all pages of the single run twice, one copy after the other.
    EXPECT_EQ(runs[1], runs[0] + runs[0]);
}

// Without the print module a print that needs it (here the copies painted at the end) says why and
// writes nothing; the PDF painted as the run goes needs no module.
TEST_F(EngineContract, WithoutThePrintModuleOnlyThePdfPaintedAsTheRunGoesIsWritten)
{
    const QString missing = QString::fromStdString((dir_ / "libkarvenfp_druck.so").string());
    // Points the print module at a file that does not exist.
    ui::setPrintModulePath(missing);
    struct Back {
        // The destructor puts the module back when the test leaves its scope, even when an ASSERT
        // returns early, so later tests have it.
        ~Back() { ui::usePrintModule(&karvenfp_druck_v1); }
    } back;
    const QString file = project(listProject(60));
    // Two copies are tried first: they need the module, which now fails to load.
    for (int copies : {2, 1}) {
        ui_->script.copies = copies;
        ui_->record.messages.clear();
        QFile::remove(pdf_);
        const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 20, rowDefiner());
        // One copy is painted as the run goes and needs no module; two copies fail without writing
        // a file.
        const bool painted = copies == 1;
        EXPECT_EQ(r.end == 0, painted) << copies;
        EXPECT_EQ(QFile::exists(pdf_), painted) << copies;
        // The failing run shows one message naming the path; the successful run shows none.
        EXPECT_EQ(ui_->record.messages,
                  painted ? QStringList()
                          : QStringList{QStringLiteral("Die Druckfunktion ist nicht verfügbar: %1 konnte "
                                                       "nicht geladen werden.")
                                            .arg(missing)})
            << copies;
    }
}

} // namespace

namespace {

// Where no spool file can be made, the PDF is painted whole at the end of the run, as before.
TEST_F(EngineContract, PdfWithoutRoomForItsSpoolIsPaintedAtTheEnd)
{
    const QString file = project(listProject(60));
    // A file where the temporary folder should be: nothing can be made in it.
    const QString notAFolder = QString::fromStdString((dir_ / "kein-ordner").string());
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // isNull tells an unset variable from an empty one, so the old state is restored exactly.
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 20, rowDefiner());
    // The environment is restored before any check that could end the test early.
    if (temp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temp);
    EXPECT_EQ(r.end, 0);
    const QStringList pages = pdfPages(pdf_);
    ASSERT_GT(pages.size(), 1);
    // The PDF painted at the end still has several pages and the full footer for the 20 rows.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("20 Posten")));
}

} // namespace
