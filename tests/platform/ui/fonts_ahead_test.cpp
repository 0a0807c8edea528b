// The font list's thread keeps off the processor of the thread that made it, where it may.
#include <sched.h>

#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ui/FontsAhead.h"

namespace {

cpu_set_t allowedHere()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

int firstOf(const cpu_set_t &set)
{
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return -1;
}

TEST(KeepOffProcessor, LeavesTheMakersProcessorWhereAnotherMayRunTheThread)
{
    const cpu_set_t process = allowedHere();
    if (CPU_COUNT(&process) < 2)
        GTEST_SKIP() << "the process may run on one processor only";
    const int maker = firstOf(process);
    cpu_set_t without = process;
    CPU_CLR(maker, &without);
    int ranOn = -1;
    bool moved = false;
    cpu_set_t after;
    std::thread([&] {
        moved = ui::keepOffProcessor(maker);
        ranOn = sched_getcpu();
        after = allowedHere();
    }).join();
    EXPECT_TRUE(moved);
    EXPECT_NE(ranOn, maker);
    EXPECT_TRUE(CPU_EQUAL(&after, &without)); // every other processor stays allowed
}

TEST(KeepOffProcessor, StaysWhereItMayOnlyRun)
{
    const cpu_set_t process = allowedHere();
    const int only = firstOf(process);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(only, &one);
    struct Case {
        const char *name;
        std::function<void()> narrow; // what the thread may run on before
        int cpu;
        cpu_set_t expected;
    };
    // A processor the thread may not run on: another one of the process's, or one past them all.
    cpu_set_t rest = process;
    CPU_CLR(only, &rest);
    const int elsewhere = CPU_COUNT(&rest) > 0 ? firstOf(rest) : CPU_SETSIZE - 1;
    const auto toOne = [&] { sched_setaffinity(0, sizeof one, &one); };
    const std::vector<Case> cases = {
        {"one processor allowed", toOne, only, one},
        {"processor unknown", [] {}, -1, process},
        {"processor not allowed anyway", toOne, elsewhere, one},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool moved = true;
        cpu_set_t after;
        std::thread([&] {
            c.narrow();
            moved = ui::keepOffProcessor(c.cpu);
            after = allowedHere();
        }).join();
        EXPECT_FALSE(moved);
        EXPECT_TRUE(CPU_EQUAL(&after, &c.expected));
    }
}

} // namespace
