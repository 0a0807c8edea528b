/*
 * Declares the Qt-widget version of the engine's dialogs: a progress box, the print options
 * dialog, a finished or running preview window, file dialogs, messages, opening a document and the
 * designer. The progress box and the running preview are held only through guarded pointers, so
 * either can be destroyed outside this class without leaving a dangling member.
 */
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include "reportengine/run/EngineUi.h"

class QProgressDialog;

namespace tb {

class PreviewWindow;

// The engine's dialogs as Qt widgets.
class QtEngineUi : public EngineUi {
public:
    QtEngineUi();
    ~QtEngineUi() override;

    void openProgress(QWidget *parent, const QString &title, int boxType) override;
    bool updateProgress(const QString &text, int percent) override;
    void closeProgress() override;
    bool printOptions(QWidget *parent, PrintOptionsRequest &request) override;
    void showPreview(QWidget *parent, const QString &previewFile, const PreviewGeometry &geometry,
                     const PreviewNotifier &notify) override;
    bool showRunningPreview(QWidget *parent, std::unique_ptr<PreviewPages> pages,
                            const PreviewGeometry &geometry, const PreviewNotifier &notify) override;
    void runningPreviewGrew() override;
    bool runningPreviewClosed() const override;
    void dropRunningPreview() override;
    bool selectFile(QWidget *parent, const QString &title, const QString &filter, bool save,
                    QString &file) override;
    void message(QWidget *parent, const QString &title, const QString &text) override;
    void openDocument(const QString &file) override;
    void runDesigner(QWidget *parent, DesignerSession &session) override;

private:
    // QPointer turns this null when the dialog is deleted, however that deletion comes about.
    QPointer<QProgressDialog> progress_;
    QElapsedTimer progressShown_; // when the progress box last got its text
    // The preview that follows the run, and whether the user closed it.
    QPointer<PreviewWindow> running_;
    // Separate from running_, since the window can be reported closed while this object still has
    // a record of it.
    bool runningClosed_ = false;
};

} // namespace tb
