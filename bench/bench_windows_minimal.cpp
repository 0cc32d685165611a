// bench-deps: tavorin_platform
//
// The floor of bench_windows: a minimal wx program that shows one window and, once the window has been
// painted, writes "ready" on its standard output and ends. bench_windows starts it beside the program's
// own start and compares the two.

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>

namespace {

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(1200, 900));
        auto* window = new wxWindow(frame, wxID_ANY);
        window->Bind(wxEVT_PAINT, [window](wxPaintEvent&) {
            wxPaintDC dc(window);
            dc.DrawText("minimal", 10, 10);
            std::printf("ready\n");
            std::fflush(stdout);
            std::_Exit(0);
        });
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(MinimalApp);
