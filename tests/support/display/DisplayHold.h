#pragma once

// A connection of the test program's own to the display it runs on, opened before the toolkit
// connects. A virtual display server resets itself whenever its last client leaves, and a
// client that connects during the reset is turned away: with test programs coming and going
// side by side on one display that happens now and then, and more often the busier the
// machine is. The hold tries again until the server answers, and while it is open the server
// cannot reset, so the toolkit's own connection meets a server that is up.

#include <chrono>

struct _XDisplay;

class DisplayHold {
public:
    // Tries until a connection stands or the patience runs out; no display named in the
    // environment is not waited for.
    explicit DisplayHold(std::chrono::seconds patience = std::chrono::seconds(60));
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

private:
    _XDisplay* m_display = nullptr;
};
