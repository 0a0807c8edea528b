/*
 * Writes a data export line by line as the run produces it. forRun() decides whether the job's run
 * qualifies, the run then calls line() for every table line, and finish() writes the file. The
 * target's LineExport is created lazily from the run's page model, so the objects of the first
 * page already stand when it reads them.
 */
#include "reportengine/run/StreamedExport.h"

#include "reportengine/exports/ExportWriter.h"
#include "reportengine/exports/Exporters.h"
#include "reportengine/run/Job.h"

namespace tb {

namespace {

std::function<void(const TableLineRecord &)> &lineTap()
{
    // One tap is shared by every StreamedExport; it is a function-local static.
    static std::function<void(const TableLineRecord &)> tap;
    return tap;
}

} // namespace

void StreamedExport::setLineTap(std::function<void(const TableLineRecord &)> tap)
{
    lineTap() = std::move(tap);
}

std::unique_ptr<StreamedExport> StreamedExport::forRun(Job &job)
{
    // The decision must come before the first page; once the run has started, earlier lines would
    // be missing from the stream.
    if (!job.run || job.run->started() || job.destination != TB_DEST_EXPORT)
        return nullptr;
    const QString target = job.exportTarget();
    if (target == QLatin1String("PDF") || !isKnownExportTarget(target))
        return nullptr;
    const auto first = job.printOptions.find(popt::FirstPage);
    const auto last = job.printOptions.find(popt::LastPage);
    // Only an untouched range qualifies: the first page is unset or at most 1, and the last page
    // is unset or open.
    const bool wholeRun = (first == job.printOptions.end() || first->second <= 1) &&
                          (last == job.printOptions.end() || last->second == TB_PAGE_OPEN);
    const Project &project = job.run->project();
    if (!wholeRun || !project.table() || project.tableDependsOnPage())
        return nullptr;
    // Files without pages (all but RTF) leave out what shows the page number.
    return std::unique_ptr<StreamedExport>(new StreamedExport(
        target, project.exportSettings.value(target).toObject(),
        target == QLatin1String("RTF") ? QStringList() : project.pageOnlyObjects(), job.run->model()));
}

StreamedExport::StreamedExport(QString target, QJsonObject settings, QStringList pageOnly,
                               const PageModel &model)
    : target_(std::move(target)), settings_(std::move(settings)), pageOnly_(std::move(pageOnly)),
      model_(model)
{
}

StreamedExport::~StreamedExport() = default;

LineExport &StreamedExport::writer()
{
    // Made with the first line, when the first page's objects stand.
    if (!writer_)
        writer_ = makeLineExport(target_, ExportSource{model_, settings_, 1, TB_PAGE_OPEN, pageOnly_});
    return *writer_;
}

void StreamedExport::line(const TableLineRecord &line)
{
    // Rows are counted before the tap and the writer see the line.
    rows_ += line.kind == TableLineRecord::Kind::Row;
    if (const auto &tap = lineTap())
        tap(line);
    writer().line(line);
}

bool StreamedExport::finish(const QString &file)
{
    // With no lines passed, writer() still creates the writer here, so finish works on an empty
    // run.
    return finishDataExport(writer(), file);
}

} // namespace tb
