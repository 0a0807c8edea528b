// The Qt side of the engine's dialogs, offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "engine_fixture.h"
#include "reportengine/windows/PreviewWindow.h"
#include "reportengine/windows/PrintOptionsDialog.h"
#include "reportengine/windows/QtEngineUi.h"
#include "temp_dir.h"

using namespace enginetest;

namespace {

tb::PrintOptionsRequest printerRequest()
{
    tb::PrintOptionsRequest request;
    request.text = QStringLiteral("Drucke\nCa. 3 Seite(n)");
    request.printerRun = true;
    request.showRange = true;
    request.printers = {QStringLiteral("Buero"), tb::pdfPseudoPrinterName()};
    request.printer = QStringLiteral("Buero");
    return request;
}

TEST(PrintOptionsDialog, ReturnsTheChosenRangeCopiesAndPrinter)
{
    tb::PrintOptionsDialog dialog(nullptr, printerRequest());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Hinweis"))->text(),
              QStringLiteral("Drucke\nCa. 3 Seite(n)"));
    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("AlleSeiten"));
    ASSERT_TRUE(all->isChecked());
    EXPECT_EQ(dialog.choice().lastPage, tb::TB_PAGE_OPEN);
    all->setChecked(false);
    dialog.findChild<QSpinBox *>(QStringLiteral("VonSeite"))->setValue(2);
    dialog.findChild<QSpinBox *>(QStringLiteral("BisSeite"))->setValue(3);
    dialog.findChild<QSpinBox *>(QStringLiteral("Kopien"))->setValue(2);
    const tb::PrintOptionsRequest r = dialog.choice();
    EXPECT_EQ(r.firstPage, 2);
    EXPECT_EQ(r.lastPage, 3);
    EXPECT_EQ(r.copies, 2);
    EXPECT_EQ(r.printer, QStringLiteral("Buero"));
}

TEST(PrintOptionsDialog, PdfPseudoPrinterNeedsAFile)
{
    tb::PrintOptionsDialog dialog(nullptr, printerRequest());
    dialog.show();
    dialog.findChild<QComboBox *>(QStringLiteral("Drucker"))->setCurrentText(tb::pdfPseudoPrinterName());
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Fehlerhinweis"))->text(),
              QStringLiteral("Bitte eine PDF-Datei angeben."));
    dialog.findChild<QLineEdit *>(QStringLiteral("PdfDatei"))->setText(QStringLiteral("/tmp/x.pdf"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice().pdfFile, QStringLiteral("/tmp/x.pdf"));
}

TEST(QtEngineUi, CancelInTheProgressBoxIsReported)
{
    tb::QtEngineUi ui;
    ui.openProgress(nullptr, QStringLiteral("Drucke..."), tb::TB_BOX_PROGRESS);
    EXPECT_TRUE(ui.updateProgress(QStringLiteral("Drucke auf PDF"), 10));
    auto *box = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
    if (!box)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TbProgressBox"))
                box = qobject_cast<QProgressDialog *>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->labelText(), QStringLiteral("Drucke auf PDF"));
    EXPECT_EQ(box->value(), 10);
    box->cancel();
    EXPECT_FALSE(ui.updateProgress(QStringLiteral("Drucke auf PDF"), 20));
    ui.closeProgress();
}

tb::PreviewWindow *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<tb::PreviewWindow *>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

bool enabled(tb::PreviewWindow &window, const char *button)
{
    auto *b = window.findChild<QToolButton *>(QString::fromLatin1(button));
    return b && b->isEnabled();
}

TEST(QtEngineUi, PreviewOpensWithItsFirstPageFollowsTheRunAndClosingItCancels)
{
    testsupport::TempDir dir;
    const QString project =
        saveProject(listProject(60), QString::fromStdString((dir / "Liste.lst").string()));
    const QString path = QString::fromStdString((dir / "vorschau").string());
    ASSERT_TRUE(QDir().mkpath(path));
    tb::Engine engine(std::make_unique<tb::QtEngineUi>());
    const int job = engine.TbJobOpen(-1);
    engine.TbSetOption(job, tb::opt::PreviewWhileRunning, 1);
    engine.TbDefineVariableA(job, QStringLiteral("Firma"), QStringLiteral("Muster GmbH"));

    struct Seen {
        tb::PreviewWindow *window = nullptr;
        int rowWhenShown = -1;
        QString label;
        bool print = true, pdf = true, last = true, next = false, bar = false;
        int end = 0;
    };
    // One run of `rows` rows; the user closes the preview once it holds `closeAt` pages (0 = never).
    const auto run = [&](int rows, int closeAt) {
        Seen seen;
        EXPECT_EQ(engine.TbPrintWithBoxStartA(job, 2, project, tb::TB_PRINT_PREVIEW, 1, nullptr, QString()),
                  0);
        engine.TbPreviewSetTempPathA(job, path);
        int result = 0;
        for (int row = 0; row < rows && result != tb::TB_ERR_USER_ABORTED; ++row) {
            engine.TbPrintSetBoxTextA(job, QStringLiteral("Drucke"), row * 100 / rows);
            engine.TbDefineFieldA(job, QStringLiteral("Nr"), QString::number(row + 1));
            engine.TbDefineFieldA(job, QStringLiteral("Name"), QStringLiteral("Zeile %1").arg(row + 1));
            engine.TbDefineFieldA(job, QStringLiteral("Betrag"), QStringLiteral("2"));
            result = engine.TbPrintFields(job);
            if (result == tb::TB_WRN_REPEAT_DATA) {
                engine.TbPrint(job);
                result = engine.TbPrintFields(job);
            }
            tb::PreviewWindow *window = shownPreview();
            if (window && !seen.window) {
                seen.window = window;
                seen.rowWhenShown = row;
                seen.label = window->findChild<QLabel *>(QStringLiteral("SeitenAnzeige"))->text();
                seen.print = enabled(*window, "Drucken");
                seen.pdf = enabled(*window, "AlsPdfSpeichern");
                seen.last = enabled(*window, "LetzteSeite");
                auto *bar = window->findChild<QProgressBar *>(QStringLiteral("Aufbereitung"));
                seen.bar = bar && bar->isVisible();
            }
            if (window && window->pageCount() == 2)
                seen.next = enabled(*window, "NaechsteSeite");
            if (window && closeAt > 0 && window->pageCount() >= closeAt)
                window->reject(); // Escape
        }
        while (result != tb::TB_ERR_USER_ABORTED && engine.TbPrintFieldsEnd(job) == tb::TB_WRN_REPEAT_DATA) {
        }
        seen.end = engine.TbPrintEnd(job, 0);
        return seen;
    };

    const Seen cancelled = run(200, 2);
    ASSERT_NE(cancelled.window, nullptr);
    EXPECT_LT(cancelled.rowWhenShown, 40);
    EXPECT_EQ(cancelled.label.toStdString(), "Seite 1 von 1 (weitere folgen)");
    EXPECT_FALSE(cancelled.print);
    EXPECT_FALSE(cancelled.pdf);
    EXPECT_FALSE(cancelled.last);
    EXPECT_TRUE(cancelled.next);
    EXPECT_TRUE(cancelled.bar);
    EXPECT_EQ(cancelled.end, tb::TB_ERR_USER_ABORTED);
    EXPECT_TRUE(QDir(path).entryList(QDir::Files).isEmpty()) << "nothing half-written stays";
    EXPECT_EQ(engine.TbPreviewDisplayA(job, project, QString(), nullptr), tb::TB_ERR_NO_PREVIEW);

    const Seen whole = run(80, 0);
    ASSERT_NE(whole.window, nullptr);
    EXPECT_EQ(whole.end, 0);
    // At the end the same window shows the finished preview and waits for the user.
    QPointer<tb::PreviewWindow> shownAtEnd;
    const tb::PreviewWindow *sameWindow = nullptr;
    QString labelAtEnd;
    bool printAtEnd = false;
    QTimer::singleShot(0, [&] {
        shownAtEnd = shownPreview();
        sameWindow = shownAtEnd.data();
        if (!shownAtEnd)
            return;
        labelAtEnd = shownAtEnd->findChild<QLabel *>(QStringLiteral("SeitenAnzeige"))->text();
        printAtEnd = enabled(*shownAtEnd, "Drucken") && enabled(*shownAtEnd, "LetzteSeite") &&
                     !shownAtEnd->findChild<QProgressBar *>(QStringLiteral("Aufbereitung"))->isVisible();
        shownAtEnd->accept();
    });
    EXPECT_EQ(engine.TbPreviewDisplayA(job, project, QString(), nullptr), 0);
    EXPECT_EQ(sameWindow, whole.window);
    EXPECT_TRUE(labelAtEnd.startsWith(QStringLiteral("Seite 1 von "))) << labelAtEnd.toStdString();
    EXPECT_FALSE(labelAtEnd.contains(QStringLiteral("weitere")));
    EXPECT_TRUE(printAtEnd);
    EXPECT_TRUE(shownAtEnd.isNull()); // gone with the display
}

class EngineEntryPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        engine_ = std::make_unique<tb::Engine>(std::move(ui));
        job_ = engine_->TbJobOpen(-1);
    }
    testsupport::TempDir dir_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::Engine> engine_;
    int job_ = -1;
};

TEST_F(EngineEntryPoints, DesignerSaysWhatItCannotDo)
{
    const QString good = saveProject(listProject(), QString::fromStdString((dir_ / "Liste.lst").string()));
    const QString faulty =
        QString::fromStdString(testsupport::writeFile(dir_ / "Kaputt.lst", "{ kaputt").string());
    const QString missing = QString::fromStdString((dir_ / "Neu.lst").string());
    struct Case {
        const char *what;
        QString file;
        int type;
        int expected;
        const char *message;
    };
    const Case cases[] = {
        {"faulty", faulty, 2, tb::TB_ERR_BAD_PROJECT, "Fehlerhaftes Projekt"},
        {"wrong kind", good, 3, tb::TB_ERR_BAD_PROJECT, "Fehlerhaftes Projekt"},
        {"missing, not new", missing, 2, tb::TB_ERR_BAD_PROJECT, "nicht gefunden"},
    };
    for (const auto &c : cases) {
        ui_->record.messages.clear();
        EXPECT_EQ(engine_->TbDefineLayoutA(job_, nullptr, QStringLiteral("Design"), c.type, c.file),
                  c.expected)
            << c.what;
        ASSERT_EQ(ui_->record.messages.size(), 1) << c.what;
        EXPECT_TRUE(ui_->record.messages[0].contains(QString::fromUtf8(c.message))) << c.what;
    }
}

TEST_F(EngineEntryPoints, FileSelection)
{
    QString file = QStringLiteral("Touren.lst");
    EXPECT_EQ(engine_->TbSelectFileDlgTitleExA(job_, nullptr, QString(), 2, file, 1023, 0),
              tb::TB_ERR_USER_ABORTED);
    EXPECT_EQ(file, QStringLiteral("Touren.lst"));
    ui_->script.fileAnswer = QStringLiteral("/daten/Karte.crd");
    EXPECT_EQ(engine_->TbSelectFileDlgTitleExA(job_, nullptr, QString(), 3 | 0x8000, file, 1023, 0), 0);
    EXPECT_EQ(file, QStringLiteral("/daten/Karte.crd"));
    EXPECT_EQ(engine_->TbSelectFileDlgTitleExA(job_, nullptr, QString(), 3, file, 5, 0), 0);
    EXPECT_EQ(file, QStringLiteral("/date"));
    EXPECT_EQ(ui_->record.fileDialogs.value(0), QStringLiteral("Listen-Projekte (*.lst)"));
    EXPECT_EQ(ui_->record.fileDialogs.value(1), QStringLiteral("Karten-Projekte (*.crd)"));
}

} // namespace
