#pragma once

// When a top-level window is really on the screen. Under a window manager the toolkit holds a window
// it was told to show back until the manager has reported the size of the window's frame, and the
// manager maps it later still: a dialog brought up before then has no window to stand over, so the
// manager may place it anywhere and stack the window over it once that comes.

#include <functional>

class wxTopLevelWindow;
class wxWindow;

// Shown and mapped by the display.
bool IsOnScreen(const wxWindow& window);
// Runs the task from the event loop once the window is on the screen: at the loop's next turn when it
// is already, else once the display has mapped it. Never when the window goes first.
void CallWhenOnScreen(wxTopLevelWindow& window, std::function<void()> task);
