#include "reportengine/windows/QtEngineUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include "reportengine/designer/DesignerWindow.h"
#include "reportengine/windows/PreviewWindow.h"
#include "reportengine/windows/PrintOptionsDialog.h"

namespace tb {

QtEngineUi::QtEngineUi() = default;

QtEngineUi::~QtEngineUi()
{
    delete running_.data();
    delete progress_.data();
}

void QtEngineUi::openProgress(QWidget *parent, const QString &title, int)
{
    closeProgress();
    dropRunningPreview(); // one that was never shown at the end
    progress_ = new QProgressDialog(title, QStringLiteral("Abbrechen"), 0, 100, parent);
    progress_->setObjectName(QStringLiteral("TbProgressBox"));
    progress_->setWindowTitle(title);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    progress_->show();
    progressShown_.invalidate();
}

bool QtEngineUi::updateProgress(const QString &text, int percent)
{
    if (!progress_)
        return true;
    // A run tells its progress for every record; drawing the box and asking it for Cancel cost more
    // than a record, so the box gets the news at most ten times a second.
    constexpr qint64 kIntervalMs = 100;
    if (running_) {
        // The preview stands in for the box: it shows the pages as they come, and closing it cancels.
        if (!progressShown_.isValid() || progressShown_.elapsed() >= kIntervalMs) {
            progressShown_.start();
            running_->setRunProgress(percent);
            QApplication::processEvents();
        }
        return !runningPreviewClosed();
    }
    if (progressShown_.isValid() && progressShown_.elapsed() < kIntervalMs)
        return !progress_->wasCanceled();
    progressShown_.start();
    progress_->setLabelText(text);
    progress_->setValue(percent);
    QApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtEngineUi::closeProgress()
{
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

bool QtEngineUi::printOptions(QWidget *parent, PrintOptionsRequest &request)
{
    PrintOptionsDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request = dialog.choice();
    return true;
}

void QtEngineUi::showPreview(QWidget *parent, const QString &previewFile, const PreviewGeometry &geometry,
                             const PreviewNotifier &notify)
{
    if (running_ && !runningClosed_) {
        // The window that followed the run shows the finished preview; its own pages, read as they
        // were written, serve when the file cannot be opened.
        std::unique_ptr<PreviewWindow> window(running_.data());
        running_ = nullptr;
        window->finishRun(PreviewPages::open(previewFile));
        window->exec();
        return;
    }
    dropRunningPreview();
    // The window reads the pages it shows; a long preview opens on its first page at once.
    std::unique_ptr<PreviewPages> pages = PreviewPages::open(previewFile);
    if (!pages) {
        message(parent, QStringLiteral("Vorschau"),
                QStringLiteral("Die Vorschau kann nicht gelesen werden."));
        return;
    }
    PreviewWindow window(parent, std::move(pages), geometry, notify);
    window.exec();
}

bool QtEngineUi::showRunningPreview(QWidget *parent, std::unique_ptr<PreviewPages> pages,
                                    const PreviewGeometry &geometry, const PreviewNotifier &notify)
{
    dropRunningPreview();
    auto *window = new PreviewWindow(parent, std::move(pages), geometry, notify);
    window->setRunning(true);
    running_ = window;
    runningClosed_ = false;
    // Escape, the close button and the window's own close all end in finished().
    QObject::connect(window, &QDialog::finished, window, [this] { runningClosed_ = true; });
    if (progress_)
        progress_->hide();
    window->show();
    // The first page shows now, not with the run's next progress.
    QApplication::processEvents();
    progressShown_.start();
    return true;
}

void QtEngineUi::runningPreviewGrew()
{
    if (running_)
        running_->pagesGrew();
}

bool QtEngineUi::runningPreviewClosed() const
{
    return !running_ || runningClosed_;
}

void QtEngineUi::dropRunningPreview()
{
    if (!running_)
        return;
    running_->hide();
    running_->deleteLater();
    running_ = nullptr;
    runningClosed_ = false;
}

bool QtEngineUi::selectFile(QWidget *parent, const QString &title, const QString &filter, bool save,
                            QString &file)
{
    const QString chosen = save ? QFileDialog::getSaveFileName(parent, title, file, filter)
                                : QFileDialog::getOpenFileName(parent, title, file, filter);
    if (chosen.isEmpty())
        return false;
    file = chosen;
    return true;
}

void QtEngineUi::message(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {

class QtDesignerPrompts : public DesignerPrompts {
public:
    Answer askSave(QWidget *parent, const QString &question) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Layout-Designer"), question,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Layout-Designer"), text, QMessageBox::Ok,
                        parent);
        box.exec();
    }
};

} // namespace

void QtEngineUi::runDesigner(QWidget *parent, DesignerSession &session)
{
    QtDesignerPrompts prompts;
    DesignerWindow window(session, prompts, parent);
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&window, &DesignerWindow::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
}

void QtEngineUi::openDocument(const QString &file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace tb
