#include "ui/FontsAhead.h"

#include <pthread.h>
#include <sched.h>

#include <QCoreApplication>
#include <QFontDatabase>

namespace ui {

FontsAhead::FontsAhead()
{
    // Qt's font database is made by the platform's integration, which the application object
    // brings; without one there is no list to make.
    if (QCoreApplication::instance())
        reader_ = std::thread([start = sched_getcpu()] {
            keepOffProcessor(start);
            QFontDatabase::families();
        });
}

FontsAhead::~FontsAhead()
{
    finish();
}

void FontsAhead::finish()
{
    if (!reader_.joinable())
        return;
    // The waiting maker's processor is free now: the list may be finished there too.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        pthread_setaffinity_np(reader_.native_handle(), sizeof allowed, &allowed);
    reader_.join();
}

bool keepOffProcessor(int cpu)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2)
        return false;
    CPU_CLR(cpu, &allowed);
    return sched_setaffinity(0, sizeof allowed, &allowed) == 0;
}

} // namespace ui
