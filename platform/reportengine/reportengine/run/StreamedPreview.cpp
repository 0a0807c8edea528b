/*
 * Writes the run's preview file page by page. forRun makes one only for a preview job that has not
 * started and whose writer opened. page() and tableLine() then pass on only what falls in the
 * print range. When the job's option asks for it, the running preview window is tried once, after
 * the first page in range. Once the window is shown, each later page only tells it that it grew.
 */
#include "reportengine/run/StreamedPreview.h"

#include "reportengine/run/EngineUi.h"
#include "reportengine/run/Job.h"

namespace tb {

std::unique_ptr<StreamedPreview> StreamedPreview::forRun(Job &job, EngineUi &ui)
{
    if (!job.run || job.run->started() || job.destination != TB_DEST_PREVIEW)
        return nullptr;
    const QString projectFile = job.run->model().projectFile;
    std::unique_ptr<StreamedPreview> preview(
        new StreamedPreview(job, ui, previewFilePath(projectFile, job.previewPath), projectFile));
    if (!preview->writer_.ok())
        return nullptr; // written whole at the end then
    return preview;
}

StreamedPreview::StreamedPreview(Job &job, EngineUi &ui, const QString &file, const QString &projectFile)
    : job_(job), ui_(ui), writer_(file, projectFile)
{
}

bool StreamedPreview::inRange(int page) const
{
    // The preview shows the chosen range only.
    const int firstOption = job_.printOptions[popt::FirstPage];
    const int first = firstOption == TB_PAGE_UNSET ? 1 : std::max(1, firstOption);
    return page >= first && page <= job_.printOptions[popt::LastPage];
}

void StreamedPreview::page(const Page &page)
{
    if (!inRange(page.number))
        return;
    writer_.page(page);
    if (shown_) {
        ui_.runningPreviewGrew();
        return;
    }
    // asked_ limits the attempt to one, even when showRunningPreview declined.
    if (asked_ || job_.option(opt::PreviewWhileRunning) == 0)
        return;
    // The first page of the preview is there: the user need not wait for the others.
    asked_ = true;
    // When pagesSoFar gives null, no window opens and the run goes on without one.
    if (std::unique_ptr<PreviewPages> pages = writer_.pagesSoFar())
        shown_ = ui_.showRunningPreview(job_.boxParent, std::move(pages), job_.previewGeometry(),
                                        job_.previewNotifier);
}

void StreamedPreview::tableLine(const TableLineRecord &line)
{
    // Lines use the same range as pages, so the file holds no lines for dropped pages.
    if (inRange(line.page))
        writer_.tableLine(line);
}

bool StreamedPreview::finish()
{
    return writer_.finish();
}

} // namespace tb
