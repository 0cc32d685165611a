#pragma once

#include <cstdint>

// The two clocks the program reads: the wall clock (what "today" and "now" are, the time a backup
// is stamped with) and a steady clock (how long ago a cell changed). Both are read through here so
// that a test can put a clock of its own in place of either and what it checks does not depend on
// when it runs or how busy the machine is.
namespace Clock {

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t WallSeconds();
// Milliseconds of a clock that never goes back (its start is arbitrary).
std::int64_t SteadyMs();

// A replacement for one of the clocks; nullptr is the system's own. Each returns the one it
// replaced. For tests only: the program never sets one.
using Source = std::int64_t (*)();
Source SetWallSource(Source source);
Source SetSteadySource(Source source);

} // namespace Clock
