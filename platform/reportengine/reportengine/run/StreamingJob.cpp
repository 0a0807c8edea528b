/*
 * Gives the run, before it starts, at most one page sink, in this order: PDF, else preview. Either
 * is only chosen when no streamed data export was.
 */
#include "reportengine/run/StreamingJob.h"

namespace tb {

void StreamingJob::chooseStreaming(EngineUi &ui)
{
    if (!run || run->started())
        return;
    stream = StreamedExport::forRun(*this);
    run->streamLinesTo(stream.get());
    pdf = stream ? nullptr : StreamedPdf::forRun(*this, ui);
    preview = stream || pdf ? nullptr : StreamedPreview::forRun(*this, ui);
    run->streamPagesTo(pdf ? static_cast<PageSink *>(pdf.get()) : preview.get());
}

} // namespace tb
