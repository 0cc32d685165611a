#include "Clock.h"

#include <atomic>
#include <chrono>

namespace {

// Read from any thread (a report worker makes cells); a relaxed load costs next to nothing beside
// the clock itself.
std::atomic<Clock::Source> g_wall{nullptr};
std::atomic<Clock::Source> g_steady{nullptr};

} // namespace

namespace Clock {

std::int64_t WallSeconds()
{
    if (const Source source = g_wall.load(std::memory_order_relaxed))
        return source();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SteadyMs()
{
    if (const Source source = g_steady.load(std::memory_order_relaxed))
        return source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Source SetWallSource(Source source)
{
    return g_wall.exchange(source);
}

Source SetSteadySource(Source source)
{
    return g_steady.exchange(source);
}

} // namespace Clock
