#pragma once

#include "Clock.h"
#include "Date.h"

#include <atomic>
#include <chrono>
#include <cstdint>

// While one lives, the program reads one of its clocks (chosen by Install) from the value it holds.
template <Clock::Source (*Install)(Clock::Source)>
class PinnedClock {
public:
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

protected:
    explicit PinnedClock(std::int64_t value) : m_previousValue(s_value.exchange(value)), m_previous(Install(&Read)) {}
    ~PinnedClock()
    {
        Install(m_previous);
        s_value = m_previousValue;
    }

    static inline std::atomic<std::int64_t> s_value{0};

private:
    static std::int64_t Read() { return s_value; }

    std::int64_t m_previousValue;
    Clock::Source m_previous;
};

// The wall clock ("today", "now"): it stands where the test put it and moves only when the test
// moves it.
class PinnedWallClock : public PinnedClock<&Clock::SetWallSource> {
public:
    explicit PinnedWallClock(std::int64_t seconds) : PinnedClock(seconds) {}
    // That Japan-time day at the time of day.
    PinnedWallClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
        : PinnedClock(At(year, month, day, hour, minute, second))
    {
    }

    static std::int64_t At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
    {
        return Date(year, month, day).GetTime() + hour * 3600 + minute * 60 + second;
    }
    void Set(std::int64_t seconds) { s_value = seconds; }
    void Advance(std::chrono::seconds step) { s_value += step.count(); }
    std::int64_t Seconds() const { return s_value; }
};

// The steady clock of cells' change times: it stands where the clock was when it was made, so that
// cells made before keep their age, and moves only when the test moves it.
class PinnedSteadyClock : public PinnedClock<&Clock::SetSteadySource> {
public:
    PinnedSteadyClock() : PinnedClock(Clock::SteadyMs()) {}

    void Advance(std::chrono::milliseconds step) { s_value += step.count(); }
    std::int64_t Ms() const { return s_value; }
};
