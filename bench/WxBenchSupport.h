#pragma once

// What the benchmarks of windows share: an application that only starts, and a pump that lets the
// window system handle what is pending (paints included) between the timed steps.

#include <wx/app.h>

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

} // namespace wx_bench
