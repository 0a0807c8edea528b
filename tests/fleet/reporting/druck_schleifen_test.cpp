/*
 * Drives the print loops PrintSelectedRows and PrintCardReport against a fake report engine and
 * checks, call by call, what they ask of it. Each test scripts return codes for engine functions,
 * runs one loop and compares the recorded call sequence with the expected one. ablauf filters that
 * sequence down to the calls that shape the run. Messages the loop raises must match the
 * expectations set on messages_ beforehand. The cases cover a row that does not fit, failures at
 * start, row, page and end, cancelling, an empty list, the user's last page and a row definer that
 * throws.
 */
#include <stdexcept>

#include <QStringList>

#include "DruckSchleifen.h"
#include "Tb6.h"
#include "fake_engine_fixture.h"
#include "reportengine/api/EngineTypes.h"

using reporting::DruckLauf;
using ui::Answer;
using ui::MsgButtons;
using ui::MsgType;

namespace {

class DruckSchleifenTest : public FakeEngineTest {
protected:
    // The page range starts open-ended at page 1, and the engine reports two items per table.
    // Clearing the calls at the end means only the test's own run is recorded.
    void SetUp() override
    {
        FakeEngineTest::SetUp();
        tb_ = std::make_unique<reporting::TTb6_>();
        // The print options below are keyed by this job handle, so it can only be read once tb_
        // exists.
        job_ = tb_->hTbJob();
        fake_->printOptions[{job_, tb::popt::LastPage}] = tb::TB_PAGE_OPEN;
        fake_->printOptions[{job_, tb::popt::FirstPage}] = 1;
        fake_->results[QStringLiteral("TbPrintGetItemsPerTable")] = {2};
        fake_->clearCalls();
    }
    DruckLauf lauf(bool vorschau = false)
    {
        // Preview mode adds TbPreviewSetTempPathA and TbSetOption right after the start call,
        // which is why the preview tests expect them there.
        return DruckLauf{*tb_, QStringLiteral("Touren.lst"), nullptr, vorschau};
    }
    void script(const char *function, std::deque<int> answers)
    {
        // Replaces any answers already set for that function. The tests rely on the fake handing
        // them out one per call, in order. For example, {0, REPEAT, 0, 0} makes the second
        // TbPrintFields report a row that does not fit.
        fake_->results[QString::fromLatin1(function)] = std::move(answers);
    }
    // The loop's calls without the option and box-text traffic, shortened to the function names.
    QStringList ablauf() const
    {
        QStringList out;
        for (const QString &call : fake_->calls) {
            // A call without '(' gives indexOf -1, and left(-1) keeps the whole string.
            const QString name = call.left(call.indexOf(u'('));
            if (name == QLatin1String("TbPrintGetOption") || name == QLatin1String("TbPrintGetCurrentPage") ||
                name == QLatin1String("TbPrintSetBoxTextA") ||
                name == QLatin1String("TbPrintGetItemsPerTable") ||
                name == QLatin1String("TbPrintGetItemsPerPage") ||
                name == QLatin1String("TbPrintGetPrinterInfoA"))
                continue;
            // Field definitions keep their arguments, so the expected lists show which row number
            // was defined, e.g. TbDefineFieldA(job, Nr, 2).
            out << (name == QLatin1String("TbDefineFieldA") ? call : name);
        }
        return out;
    }
    std::function<void(int)> zeilen()
    {
        // The row index i is zero-based, so row 0 defines Nr as 1.
        return [this](int i) { tb_->DefineField(QStringLiteral("Nr"), QString::number(i + 1)); };
    }

    std::unique_ptr<reporting::TTb6_> tb_;
    int job_ = -1;
};

TEST_F(DruckSchleifenTest, RowThatDoesNotFitIsPrintedAgainOnTheNextPage)
{
    // The second answer says row 2 did not fit. The loop then begins a new page with TbPrint and
    // defines and prints row 2 again before row 3.
    script("TbPrintFields", {0, tb::TB_WRN_REPEAT_DATA, 0, 0});
    reporting::PrintSelectedRows(lauf(), 3, zeilen());
    const QStringList erwartet = {"TbPrintWithBoxStartA",
                                  "TbPrintOptionsDialogA",
                                  "TbPrint",
                                  QStringLiteral("TbDefineFieldA(%1, Nr, 1)").arg(job_),
                                  "TbPrintFields",
                                  QStringLiteral("TbDefineFieldA(%1, Nr, 2)").arg(job_),
                                  "TbPrintFields",
                                  "TbPrint",
                                  QStringLiteral("TbDefineFieldA(%1, Nr, 2)").arg(job_),
                                  "TbPrintFields",
                                  QStringLiteral("TbDefineFieldA(%1, Nr, 3)").arg(job_),
                                  "TbPrintFields",
                                  "TbPrintFieldsEnd",
                                  "TbPrintEnd"};
    EXPECT_EQ(ablauf(), erwartet);
    EXPECT_EQ(fake_->callsStartingWith("TbPrintWithBoxStartA").value(0),
              QStringLiteral("TbPrintWithBoxStartA(%1, 2, Touren.lst, 256, 1, Drucke...)").arg(job_));
    // No page estimate for a list: the engine's rows per page hold for one-line rows only.
    EXPECT_EQ(fake_->callsStartingWith("TbPrintOptionsDialogA").value(0),
              QStringLiteral("TbPrintOptionsDialogA(%1, Drucke)").arg(job_));
    EXPECT_EQ(fake_->callsStartingWith("TbPrintSetBoxTextA").value(3),
              QStringLiteral("TbPrintSetBoxTextA(%1, Drucke auf Fake, 100)").arg(job_));
}

TEST_F(DruckSchleifenTest, StartFailureEndsTheRunWithItsMessage)
{
    const struct {
        int code;
        const char *meldung;
    } faelle[] = {{tb::TB_ERR_BAD_PROJECT, "Fehlerhafter Report"},
                  {tb::TB_ERR_NO_PRINTER, "Fehler beim drucken..."},
                  {tb::TB_ERR_BAD_JOB, "Fehler beim drucken..."}};
    // Each code fails the start. The loop shows the matching message, never opens the options
    // dialog and still calls TbPrintEnd. The preview setup calls still follow the failed start.
    for (const auto &fall : faelle) {
        fake_->clearCalls();
        script("TbPrintWithBoxStartA", {fall.code});
        messages_.expect(MsgType::Error, QString::fromUtf8(fall.meldung), MsgButtons::Ok, Answer::Ok);
        reporting::PrintSelectedRows(lauf(true), 3, zeilen());
        EXPECT_EQ(ablauf(),
                  (QStringList{"TbPrintWithBoxStartA", "TbPreviewSetTempPathA", "TbSetOption", "TbPrintEnd"}))
            << fall.code;
    }
}

TEST_F(DruckSchleifenTest, CancelledOptionsDialogEndsSilentlyWithoutPreview)
{
    // No message is expected, so a cancelled dialog must end with TbPrintEnd alone and show no
    // preview.
    script("TbPrintOptionsDialogA", {tb::TB_ERR_USER_ABORTED});
    reporting::PrintSelectedRows(lauf(true), 3, zeilen());
    EXPECT_EQ(ablauf(), (QStringList{"TbPrintWithBoxStartA", "TbPreviewSetTempPathA", "TbSetOption",
                                     "TbPrintOptionsDialogA", "TbPrintEnd"}));
}

TEST_F(DruckSchleifenTest, EmptyListPrintsTheFooterAndShowsThePreview)
{
    // Zero rows produce no TbPrint and no TbPrintFields call. The footer is still printed, the
    // preview shown and its files deleted.
    reporting::PrintSelectedRows(lauf(true), 0, zeilen());
    EXPECT_EQ(ablauf(), (QStringList{"TbPrintWithBoxStartA", "TbPreviewSetTempPathA", "TbSetOption",
                                     "TbPrintOptionsDialogA", "TbPrintFieldsEnd", "TbPrintEnd",
                                     "TbPreviewDisplayA", "TbPreviewDeleteFilesA"}));
    EXPECT_EQ(
        fake_->callsStartingWith("TbPrintOptionsDialogA").value(0),
        QStringLiteral("TbPrintOptionsDialogA(%1, Drucke in Vorschau)")
            .arg(job_)); // The preview is shown after the run: the engine may show it from its first page on.
    EXPECT_EQ(fake_->callsStartingWith("TbSetOption").value(0),
              QStringLiteral("TbSetOption(%1, %2, 1)").arg(job_).arg(tb::opt::PreviewWhileRunning));
}

TEST_F(DruckSchleifenTest, FooterThatFitsNowhereIsReportedAndTheRunStillEnds)
{
    // The footer does not fit twice, so TbPrintFieldsEnd is called exactly twice and the warning
    // shown once. The run still finishes with the preview.
    script("TbPrintFieldsEnd", {tb::TB_WRN_REPEAT_DATA, tb::TB_WRN_REPEAT_DATA});
    messages_.expect(MsgType::Warning, QStringLiteral("Error because table is too small for footer!"),
                     MsgButtons::Ok, Answer::Ok);
    reporting::PrintSelectedRows(lauf(true), 1, zeilen());
    const QStringList a = ablauf();
    EXPECT_EQ(a.count(QStringLiteral("TbPrintFieldsEnd")), 2);
    EXPECT_TRUE(a.endsWith(QStringLiteral("TbPreviewDeleteFilesA")));
    EXPECT_EQ(messages_.titles(), QStringList{QStringLiteral("Tabulon Sample App")});
}

TEST_F(DruckSchleifenTest, AFailedRowOrEndIsReportedAndNotPreviewed)
{
    const struct {
        const char *funktion;
        int code;
    } faelle[] = {{"TbPrintFields", -5}, {"TbPrint", -5}, {"TbPrintFieldsEnd", -5}, {"TbPrintEnd", -5}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.funktion);
        fake_->clearCalls();
        // Clearing all answers drops the previous case's failing script, so the items per table
        // must be set again.
        fake_->results.clear();
        fake_->results[QStringLiteral("TbPrintGetItemsPerTable")] = {2};
        script(fall.funktion, {fall.code});
        messages_.expectError(QStringLiteral("Fehler beim drucken..."));
        reporting::PrintSelectedRows(lauf(true), 3, zeilen());
        const QStringList a = ablauf();
        // Whichever call fails, TbPrintEnd runs exactly once, and a failed run is never previewed.
        EXPECT_EQ(a.count(QStringLiteral("TbPrintEnd")), 1);
        EXPECT_FALSE(a.contains(QStringLiteral("TbPreviewDisplayA")));
    }
}

TEST_F(DruckSchleifenTest, ARowDefinerThatThrowsStillEndsTheRun)
{
    // The throw at i == 1 comes before the second row's TbPrintFields, so only row 1 is printed.
    // The exception leaves PrintSelectedRows, yet TbPrintEnd is still called once.
    EXPECT_THROW(reporting::PrintSelectedRows(lauf(), 3,
                                              [](int i) {
                                                  if (i == 1)
                                                      throw std::runtime_error("Feld nicht lesbar");
                                              }),
                 std::runtime_error);
    EXPECT_EQ(ablauf().count(QStringLiteral("TbPrintEnd")), 1);
    EXPECT_EQ(ablauf().count(QStringLiteral("TbPrintFields")), 1);
}

TEST_F(DruckSchleifenTest, StopsAfterTheLastPageTheUserChose)
{
    // The dialog narrows the range to page 1 alone, so with two items per page the progress total
    // is 2 rows.
    fake_->onPrintOptionsDialog = [this](int job) { fake_->printOptions[{job, tb::popt::LastPage}] = 1; };
    fake_->results[QStringLiteral("TbPrintGetItemsPerPage")] = {2};
    // Every second row fills the page.
    script("TbPrintFields",
           {0, tb::TB_WRN_REPEAT_DATA, 0, tb::TB_WRN_REPEAT_DATA, 0, tb::TB_WRN_REPEAT_DATA});
    reporting::PrintSelectedRows(lauf(), 10, zeilen());
    const QStringList a = ablauf();
    // Page 2 is begun (the engine leaves it out of the output), but no row is printed on it.
    EXPECT_EQ(a.count(QStringLiteral("TbPrint")), 2);
    EXPECT_EQ(a.count(QStringLiteral("TbPrintFields")), 2);
    EXPECT_TRUE(a.endsWith(QStringLiteral("TbPrintEnd")));
    // Total for the percentage: (last 1 − first 1 + 1) × 2 rows per page.
    EXPECT_EQ(fake_->callsStartingWith("TbPrintSetBoxTextA").value(1),
              QStringLiteral("TbPrintSetBoxTextA(%1, Drucke auf Fake, 100)").arg(job_));
}

TEST_F(DruckSchleifenTest, CancelInTheProgressBoxEndsTheRun)
{
    // The abort answers the second TbPrintFields. No further page is begun and no message is
    // expected.
    script("TbPrintFields", {0, tb::TB_ERR_USER_ABORTED});
    reporting::PrintSelectedRows(lauf(), 5, zeilen());
    const QStringList a = ablauf();
    EXPECT_EQ(a.count(QStringLiteral("TbPrintFields")), 2);
    EXPECT_EQ(a.count(QStringLiteral("TbPrint")), 1);
    EXPECT_TRUE(a.endsWith(QStringLiteral("TbPrintEnd")));
}

TEST_F(DruckSchleifenTest, CardDefinesItsVariablesBeforeThePageAndPreviewsOnlyASuccessfulRun)
{
    int definiert = 0;
    // The definer runs once, after the options dialog and before TbPrint, so the card's variables
    // are set before its page is printed.
    reporting::PrintCardReport(DruckLauf{*tb_, QStringLiteral("Mandant.crd"), nullptr, true}, [&] {
        ++definiert;
        tb_->DefineVariable(QStringLiteral("Mandant"), QStringLiteral("M01"));
    });
    EXPECT_EQ(definiert, 1);
    EXPECT_EQ(ablauf(), (QStringList{"TbPrintWithBoxStartA", "TbPreviewSetTempPathA", "TbSetOption",
                                     "TbPrintOptionsDialogA", "TbDefineVariableA", "TbPrint", "TbPrintEnd",
                                     "TbPreviewDisplayA", "TbPreviewDeleteFilesA"}));
    EXPECT_EQ(
        fake_->callsStartingWith("TbPrintWithBoxStartA").value(0),
        QStringLiteral("TbPrintWithBoxStartA(%1, 3, Mandant.crd, 512, 1, Drucke in Vorschau...)").arg(job_));

    fake_->clearCalls();
    // Second run, with an empty definer and a failing TbPrint. The error is reported, and the
    // preview is neither displayed nor are its files deleted.
    script("TbPrint", {tb::TB_ERR_NO_PRINTER});
    messages_.expectError(QStringLiteral("Fehler beim drucken..."));
    reporting::PrintCardReport(DruckLauf{*tb_, QStringLiteral("Mandant.crd"), nullptr, true}, {});
    EXPECT_EQ(ablauf(), (QStringList{"TbPrintWithBoxStartA", "TbPreviewSetTempPathA", "TbSetOption",
                                     "TbPrintOptionsDialogA", "TbPrint", "TbPrintEnd"}));
}

} // namespace
