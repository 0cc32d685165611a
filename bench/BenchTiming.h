#pragma once

// Timing helpers of the benchmark programs: medians of wall-clock milliseconds.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double Millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median of several runs, each prepared afresh by setup (untimed).
inline double Median(int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        setup();
        times.push_back(Millis(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
