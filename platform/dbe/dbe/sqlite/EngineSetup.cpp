#include "dbe/sqlite/EngineSetup.h"

#include <sqlite3.h>

namespace dbe::detail {

void setUpEngineOnce()
{
    // Nothing here asks the engine for its memory statistics, and keeping them takes one
    // process-wide lock at every allocation, shared by the background file check: a few
    // per cent of every read. Where the engine has already started (a program that opened a
    // connection of its own first), it keeps what it has.
    static const int result = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)result;
}

} // namespace dbe::detail
