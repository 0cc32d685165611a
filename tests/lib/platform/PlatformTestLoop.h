#pragma once

// The platform tests' turns of the event loop: their program starts a bare application, without the GUI
// harness.

#include "../utils/PollUntil.h"

#include <wx/app.h>

#include <chrono>
#include <functional>

// Handles what is pending, several rounds, so that follow-up events get their turn too.
inline void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Pumps until the condition holds; the bound only ends a wait that would never succeed.
inline bool WaitFor(const std::function<bool()>& condition)
{
    return PollUntil(condition, Pump, std::chrono::seconds(30));
}
