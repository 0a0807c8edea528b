#pragma once

#include <memory>

#include "reportengine/run/Job.h"
#include "reportengine/run/StreamedExport.h"
#include "reportengine/run/StreamedPdf.h"
#include "reportengine/run/StreamedPreview.h"

namespace tb {

class EngineUi;

// A job as the engine holds it: with the data export, PDF or preview its run writes into when that
// goes as a stream (the run writes into it, so it outlives the run). The streams see the job, the
// job sees none of them.
class StreamingJob : public Job {
public:
    using Job::Job;

    std::unique_ptr<StreamedExport> stream;
    std::unique_ptr<StreamedPdf> pdf;
    std::unique_ptr<StreamedPreview> preview;

    // Before the run's first page: a data export whose lines can go straight to the file does so, a
    // PDF is painted and a preview written page by page as the run goes.
    void chooseStreaming(EngineUi &ui);
};

} // namespace tb
