// The chart module's code linked into the test binary itself: its charts are
// made without the module file, which lies beside the program, not the tests.
#include "DiagrammModul.h"

namespace {

[[maybe_unused]] const bool kDiagrammeDirekt = (fleet::DiagrammeVerwenden(&karvenfp_diagramme_v1), true);

} // namespace
