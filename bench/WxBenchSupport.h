#pragma once

// What the benchmarks of windows share: an application that only starts and ends, and a pump that lets
// the window system handle what is pending (paints included) between the timed steps.

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace wx_bench {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

inline void Pump()
{
    for (int round = 0; round < 5; ++round) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

// Starts the application on the display; false, after saying so, when there is none.
inline bool Start(int& argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return false;
    }
    return true;
}

inline void End()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

} // namespace wx_bench
