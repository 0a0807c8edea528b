/*
 * Answers each engine dialog from the public script and appends what the engine showed to the
 * public record, so a test fills script before a run and reads record after it. The progress count
 * restarts at each openProgress, so cancelAtProgress counts updates within one box. A running
 * preview is owned here as its pages: runningPreviewGrew records their count and may mark them
 * closed, and showPreview or dropRunningPreview release them. runDesigner builds a real designer
 * window whose save questions are answered from saveAnswers.
 */
#include "reportengine/windows/ScriptedEngineUi.h"

#include "reportengine/designer/DesignerWindow.h"
#include "reportengine/pages/PreviewPages.h"

namespace tb {

void ScriptedEngineUi::openProgress(QWidget *, const QString &, int)
{
    ++record.progressOpened;
    updates_ = 0;
}

bool ScriptedEngineUi::updateProgress(const QString &text, int percent)
{
    ++updates_;
    record.progressTexts.append(text);
    record.percents.append(percent);
    // With cancelAtProgress 3, updates one and two return true and the third and every later one
    // return false; 0 never cancels.
    return !(script.cancelAtProgress > 0 && updates_ >= script.cancelAtProgress);
}

void ScriptedEngineUi::closeProgress()
{
    ++record.progressClosed;
}

bool ScriptedEngineUi::printOptions(QWidget *, PrintOptionsRequest &request)
{
    record.optionsTexts.append(request.text);
    // Stored before the script's values are written into request, so the record holds what the
    // engine asked for rather than the answer.
    record.lastOptions = request;
    if (!script.acceptOptions)
        return false;
    // pdfFile is taken only together with a printer, so a script that leaves printer empty keeps
    // both the engine's printer and file.
    if (script.printer) {
        request.printer = *script.printer;
        request.pdfFile = script.pdfFile;
    }
    if (script.copies)
        request.copies = *script.copies;
    if (script.firstPage)
        request.firstPage = *script.firstPage;
    if (script.lastPage)
        request.lastPage = *script.lastPage;
    return true;
}

void ScriptedEngineUi::showPreview(QWidget *, const QString &previewFile, const PreviewGeometry &geometry,
                                   const PreviewNotifier &notify)
{
    // A running preview still open when the final preview arrives counts as the window that showed
    // the result; open or not, it is released here.
    if (running_ && !runningClosed_)
        ++record.runningPreviewsShownAtEnd;
    running_.reset();
    record.previews.append(previewFile);
    record.lastGeometry = geometry;
    if (script.onPreview)
        script.onPreview(previewFile, notify);
}

bool ScriptedEngineUi::showRunningPreview(QWidget *, std::unique_ptr<PreviewPages> pages,
                                          const PreviewGeometry &, const PreviewNotifier &)
{
    if (!script.runningPreview)
        return false;
    running_ = std::move(pages);
    runningClosed_ = false;
    // Records the first page count at once, and marks the preview closed at once if that count
    // already reaches closeRunningPreviewAt.
    runningPreviewGrew();
    return true;
}

void ScriptedEngineUi::runningPreviewGrew()
{
    if (!running_ || runningClosed_)
        return;
    record.runningPreviewPages.append(running_->count());
    if (script.onRunningPreview)
        script.onRunningPreview(*running_);
    // With closeRunningPreviewAt 5 and counts 2, 4, 6, all three are recorded and the preview
    // closes after 6; later growth is not recorded.
    if (script.closeRunningPreviewAt > 0 && running_->count() >= script.closeRunningPreviewAt)
        runningClosed_ = true;
}

bool ScriptedEngineUi::runningPreviewClosed() const
{
    // Having no preview reads as closed, so a run with none shown or one already dropped sees it
    // as closed.
    return !running_ || runningClosed_;
}

void ScriptedEngineUi::dropRunningPreview()
{
    if (running_)
        ++record.runningPreviewsDropped;
    running_.reset();
    runningClosed_ = false;
}

bool ScriptedEngineUi::selectFile(QWidget *, const QString &, const QString &filter, bool, QString &file)
{
    record.fileDialogs.append(filter);
    // The file as the engine proposed it, recorded before a scripted answer overwrites it.
    record.fileProposals.append(file);
    if (!script.fileAnswer)
        return false;
    file = *script.fileAnswer;
    return true;
}

void ScriptedEngineUi::message(QWidget *, const QString &, const QString &text)
{
    record.messages.append(text);
}

void ScriptedEngineUi::openDocument(const QString &file)
{
    record.opened.append(file);
}

namespace {

class ScriptedPrompts : public DesignerPrompts {
public:
    ScriptedPrompts(ScriptedEngineUi::Script &script, ScriptedEngineUi::Record &record)
        : script_(script), record_(record)
    {
    }
    Answer askSave(QWidget *, const QString &question) override
    {
        record_.designerQuestions.append(question);
        if (script_.saveAnswers.empty())
            return Answer::No;
        const int answer = script_.saveAnswers.front();
        script_.saveAnswers.pop_front();
        // Each answer is used once; any value other than 0 or 1 means Cancel, and an empty queue
        // answers No.
        return answer == 0 ? Answer::Yes : answer == 1 ? Answer::No : Answer::Cancel;
    }
    void error(QWidget *, const QString &text) override { record_.designerErrors.append(text); }

private:
    ScriptedEngineUi::Script &script_;
    ScriptedEngineUi::Record &record_;
};

} // namespace

void ScriptedEngineUi::runDesigner(QWidget *parent, DesignerSession &session)
{
    record.designerCaptions.append(session.caption);
    ScriptedPrompts prompts(script, record);
    DesignerWindow window(session, prompts, parent);
    window.resize(1280, 860);
    if (script.onDesigner)
        script.onDesigner(window);
    if (!window.isFinished()) {
        record.designerLeftOpen = true;
        // Emptied so that any save question raised by the close request gets No from the empty
        // queue.
        script.saveAnswers.clear();
        window.requestClose();
    }
}

} // namespace tb
