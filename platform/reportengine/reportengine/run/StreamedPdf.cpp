/*
 * Paints the run's PDF page by page into a spool. forRun decides before the run starts whether the
 * job's output is a PDF and whether a spool could be opened. page() then takes the title and
 * author from the first page, drops pages outside the range, and paints the rest through a writer
 * and page sequence made on the first page in range. finish() ends the sequence, copies the spool
 * to the target file and writes the document info. The notifier passes each painted page to the
 * progress box, and a Cancel there aborts the job.
 */
#include "reportengine/run/StreamedPdf.h"

#include <QFile>
#include <QPdfWriter>

#include "reportengine/run/EngineUi.h"
#include "reportengine/run/Job.h"

namespace tb {

std::unique_ptr<StreamedPdf> StreamedPdf::forRun(Job &job, EngineUi &ui)
{
    // Only a run that has not started can stream, because the sink must see every page from the
    // first.
    if (!job.run || job.run->started())
        return nullptr;
    const bool exportToPdf = job.destination == TB_DEST_EXPORT && job.exportTarget() == QLatin1String("PDF");
    // Copies below 1 count as 1. More than one copy returns null, so the PDF is painted whole at
    // the end.
    const bool pdfPrinter = job.destination == TB_DEST_PRINTER && job.printer == pdfPseudoPrinterName() &&
                            std::max(1, job.printOptions[popt::Copies]) == 1;
    if (!exportToPdf && !pdfPrinter)
        return nullptr;
    std::unique_ptr<StreamedPdf> pdf(new StreamedPdf(job, ui, job.run->model().projectFile));
    if (!pdf->spool_.ok())
        return nullptr; // painted at the end as a whole then
    return pdf;
}

StreamedPdf::StreamedPdf(Job &job, EngineUi &ui, QString projectFile)
    : job_(job), projectFile_(std::move(projectFile)), notifier_(paintNotifier(job))
{
    // The box keeps what the loop shows in it; after each page Cancel is heard.
    notifier_.pagePainted = [&job, &ui](int painted, int) {
        const QString text = job.progressText.isEmpty()
                                 ? QStringLiteral("Seite %1 wird ausgegeben").arg(painted)
                                 : job.progressText;
        if (ui.updateProgress(text, job.progressPercent))
            return true;
        // The false goes back through the notifier to the painting, and the flag records the
        // cancel on the job itself.
        job.aborted = true;
        return false;
    };
}

StreamedPdf::~StreamedPdf() = default;

int StreamedPdf::pages() const
{
    // This stays zero until a page in range has created the sequence.
    return sequence_ ? sequence_->painted() : 0;
}

bool StreamedPdf::failed() const
{
    // A run whose pages all fall outside the range does not count as failed here, although
    // finish() still returns false for it.
    return inRange_ && (!sequence_ || sequence_->failed() || !spool_.ok());
}

void StreamedPdf::page(const Page &page)
{
    if (!titled_) {
        // The document's title and author come from the run's first page, painted or not.
        titled_ = true;
        title_ = PagePainter::documentTitle(&page, projectFile_);
        author_ = PagePainter::documentAuthor(&page);
    }
    const int firstOption = job_.printOptions[popt::FirstPage];
    // An unset first page means 1, and anything below 1 is raised to 1: FirstPage 0 gives 1, and 5
    // stays 5.
    const int first = firstOption == TB_PAGE_UNSET ? 1 : std::max(1, firstOption);
    if (page.number < first || page.number > job_.printOptions[popt::LastPage])
        return;
    // This is set before the spool check, so a broken spool with a page in range shows in
    // failed().
    inRange_ = true;
    if (!spool_.ok())
        return;
    // The writer is made on the first page in range, so a run with none leaves sequence_ null and
    // finish() returns false.
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(&spool_.device());
        writer_->setResolution(1200);
        writer_->setCreator(QStringLiteral("karvenfp"));
        writer_->setTitle(title_);
        sequence_ = std::make_unique<PageSequence>(*writer_, &notifier_);
    }
    sequence_->add(page);
}

bool StreamedPdf::finish(const QString &file)
{
    if (!sequence_ || !sequence_->finish() || !spool_.ok())
        return false;
    return replaceOnSuccess(file, [&](const QString &neu) {
        QFile out(neu);
        // close() comes before finishPdfInfo so the copied bytes are in the file when its info is
        // written. The comma operator keeps it in the && chain, so a failed open, copy or flush
        // skips both.
        return out.open(QIODevice::WriteOnly) && spool_.copyTo(out) && out.flush() &&
               (out.close(), PagePainter::finishPdfInfo(title_, author_, neu));
    });
}

} // namespace tb
