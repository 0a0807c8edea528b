#pragma once

#include <memory>

#include "reportengine/pages/PreviewFileWriter.h"
#include "reportengine/run/PrintRun.h"

namespace tb {

class Job;

class EngineUi;

// A preview file written while the run goes on: each page of the chosen range as soon as it is
// finished, with its table lines, so that the run holds one page at a time and the preview can
// read its first page without the others. Where the caller shows the preview after the run
// (option PreviewWhileRunning), the window opens with the first page and follows the run.
class StreamedPreview : public PageSink {
public:
    // The preview of the job's run, or null when the job does not go to the preview. Call before
    // the run's first page.
    static std::unique_ptr<StreamedPreview> forRun(Job &job, EngineUi &ui);

    void page(const Page &page) override;
    void tableLine(const TableLineRecord &line) override;
    // Puts the preview file in place; false when it could not be written.
    bool finish();
    // Whether the window follows the run.
    bool shownWhileRunning() const { return shown_; }

private:
    StreamedPreview(Job &job, EngineUi &ui, const QString &file, const QString &projectFile);
    bool inRange(int page) const;

    Job &job_;
    EngineUi &ui_;
    PreviewFileWriter writer_;
    bool asked_ = false;
    bool shown_ = false;
};

} // namespace tb
