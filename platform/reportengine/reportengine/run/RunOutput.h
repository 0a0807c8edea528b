#pragma once

namespace tb {

class EngineUi;
class StreamingJob;

// Writes what a finished print run produced: the printer's pages, the preview file or the export.
// Returns the engine's code for TbPrintEnd.
int writeRunOutput(StreamingJob &job, EngineUi &ui);

} // namespace tb
