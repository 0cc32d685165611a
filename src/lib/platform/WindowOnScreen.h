#pragma once

// When a top-level window is really on the screen. Under a window manager the toolkit holds a window
// it was told to show back until the manager has reported the size of the window's frame, and the
// manager maps it later still: a dialog brought up before then has no window to stand over, so the
// manager may place it anywhere and stack the window over it once that comes.

#include <chrono>
#include <functional>

typedef struct _GtkWidget GtkWidget;
class wxRect;
class wxTopLevelWindow;
class wxWindow;

// Shown and mapped by the display.
bool IsOnScreen(const wxWindow& window);

// How long a task waits at most for a manager that neither maps its window nor minimises it.
inline constexpr std::chrono::milliseconds kOnScreenWaitBound{10000};

// Runs the task from the event loop once the window is on the screen: at the loop's next turn when it
// is already, else once the display has mapped it. A manager may start the window minimised (a rule of
// the user's), which maps nothing: then the task runs once the window is minimised, or at the latest
// after the bound. Never when the window goes first.
void CallWhenOnScreen(wxTopLevelWindow& window, std::function<void()> task,
                      std::chrono::milliseconds bound = kOnScreenWaitBound);

// Lets a hidden window be shown again. A window hidden while the display was still mapping it is
// taken for shown when the display's late report of the mapping comes, though it stays hidden, and
// showing it then does nothing: such a window is marked hidden again.
void ForgetLateMapping(wxTopLevelWindow& window);

// Shows the window with the place and size it was given. The first window the toolkit holds back that
// way it maps at the screen's corner at a size of nothing, losing its place: its own area is given
// the place and size while it is held. A window whose place was left to the manager keeps that.
bool ShowAsPlaced(wxTopLevelWindow& window);

// The frame a window shown by ShowAsPlaced comes back with from minimised (or from the start, started
// minimised): the one it was given, or where it last stood on the screen. False for a window not shown
// so, or one that comes back filling the screen.
bool FrameToComeBack(GtkWidget* window, wxRect& frame);
