#pragma once

#include <deque>
#include <memory>
#include <optional>

#include <QStringList>

#include "reportengine/run/EngineUi.h"

namespace tb {

class DesignerWindow;

// The engine's dialogs answered by a script, for tests: the options dialog takes preset values or
// is cancelled, Cancel is pressed in the progress box at the k-th update, file dialogs answer a file.
// Everything shown is recorded.
class ScriptedEngineUi : public EngineUi {
public:
    struct Script {
        bool acceptOptions = true;
        std::optional<QString> printer; // else the engine's choice stays
        QString pdfFile;
        std::optional<int> copies, firstPage, lastPage;
        int cancelAtProgress = 0;          // press Cancel at this update (1-based), 0 = never
        std::optional<QString> fileAnswer; // nothing = the file dialog is cancelled
        // Called while the preview "window" is open, with the file it shows.
        std::function<void(const QString &file, const PreviewNotifier &notify)> onPreview;
        // Whether a preview run's window follows the run from its first page; the user closes it
        // once it holds this many pages (0 = never). `onRunningPreview` sees its pages each time
        // they grew.
        bool runningPreview = false;
        int closeRunningPreviewAt = 0;
        std::function<void(PreviewPages &pages)> onRunningPreview;
        // Called while the designer is open (offscreen); the window is closed after it without
        // saving when the script left it open.
        std::function<void(DesignerWindow &window)> onDesigner;
        // Answers to "Änderungen … speichern?" in turn: 0 Ja, 1 Nein, 2 Abbrechen (none left: Nein).
        std::deque<int> saveAnswers;
    };

    struct Record {
        int progressOpened = 0;
        int progressClosed = 0;
        QStringList progressTexts;
        QList<int> percents;
        QStringList optionsTexts;
        PrintOptionsRequest lastOptions;
        QStringList previews;
        QList<int> runningPreviewPages; // its page count when shown and each time it grew
        int runningPreviewsDropped = 0;
        int runningPreviewsShownAtEnd = 0; // previews shown in the window that followed the run
        PreviewGeometry lastGeometry;
        QStringList messages;
        QStringList fileDialogs;   // filters
        QStringList fileProposals; // the file each dialog opened on
        QStringList opened;
        QStringList designerCaptions;
        QStringList designerQuestions;
        QStringList designerErrors;
        bool designerLeftOpen = false; // the script did not close the designer
    };

    Script script;
    Record record;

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
    int updates_ = 0;
    std::unique_ptr<PreviewPages> running_;
    bool runningClosed_ = false;
};

} // namespace tb
