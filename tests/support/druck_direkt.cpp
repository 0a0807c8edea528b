// The print module's code linked into the test binary itself: printing and
// SVG pictures work without the module file, which lies beside the program,
// not the tests.
#include "printing/PrintModuleEntry.h"

namespace {

[[maybe_unused]] const bool kDruckDirekt = (ui::usePrintModule(&karvenfp_druck_v1), true);

} // namespace
