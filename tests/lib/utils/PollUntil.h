#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Runs pump until the condition holds; the condition's last value. The bound only ends a wait that
// would never succeed: on a busy machine the display server's answers can take seconds.
inline bool PollUntil(const std::function<bool()>& condition, const std::function<void()>& pump,
                      std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
