#include "DisplayHold.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <thread>

DisplayHold::DisplayHold(std::chrono::seconds patience)
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return;
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        m_display = XOpenDisplay(nullptr);
        if (m_display != nullptr || std::chrono::steady_clock::now() >= end)
            return;
        // Xlib has no way to wait for a server to come back; ask again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

DisplayHold::~DisplayHold()
{
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}
