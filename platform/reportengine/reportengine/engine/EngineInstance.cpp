/*
 * Holds the process-wide IEngine: engine() builds a default Engine with a Qt UI on first use, and
 * setEngine() swaps in another and returns the previous one, so swapping in null makes the next
 * engine() call build afresh.
 */
#include "reportengine/api/IEngine.h"

#include "reportengine/engine/Engine.h"
#include "reportengine/windows/QtEngineUi.h"

namespace tb {

namespace {
std::unique_ptr<IEngine> &instance()
{
    static std::unique_ptr<IEngine> engine;
    return engine;
}
} // namespace

IEngine &engine()
{
    auto &current = instance();
    if (!current)
        current = std::make_unique<Engine>(std::make_unique<QtEngineUi>());
    return *current;
}

std::unique_ptr<IEngine> setEngine(std::unique_ptr<IEngine> engine)
{
    std::unique_ptr<IEngine> previous = std::move(instance());
    instance() = std::move(engine);
    return previous;
}

} // namespace tb
