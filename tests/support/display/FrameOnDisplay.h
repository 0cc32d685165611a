#pragma once

// Where top-level windows stand as the display has them, frames included: for the tests that look at
// where a window came up, with or without a window manager on the display.

#include <functional>

typedef struct _GtkWidget GtkWidget;

struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether a window manager frames, places and focuses the windows on the display; without one the
// keyboard goes to the window under the pointer.
bool WindowManagerOnDisplay();
// Whether the display shows the window, and a manager on the display has framed it: before that the
// toolkit's idea of a shown window is ahead of the display, and its outer rectangle is the bare window's.
bool IsFramedOnDisplay(GtkWidget* window);
// The window's outer rectangle: its frame under a manager, the window itself without one.
FrameRect FrameOnDisplay(GtkWidget* window);
// The work area of the monitor the window stands on.
FrameRect WorkAreaOf(GtkWidget* window);
// Whether a manager shows the window maximised: framed over the whole work area, and maximised as the
// toolkit sees it. The toolkit sees a window maximised as soon as the program asks for it, even before
// the manager has shown it.
bool MaximisedOnDisplay(GtkWidget* window);
// How far the middle of one rectangle is from the other's, the larger distance of the two directions,
// half pixels down: an odd difference in size cannot be centred closer than that.
int OffCentre(const FrameRect& inner, const FrameRect& outer);

// From the event loop (also a dialog's modal one): calls done once ready holds, or once it has not held
// for 30 seconds, which only ends a wait that would never succeed.
void PollFromLoop(std::function<bool()> ready, std::function<void()> done);
