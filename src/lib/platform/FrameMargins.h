#pragma once

// What a window manager puts around a top-level window's own area (its frame), as the manager tells it.

#include <optional>

typedef struct _GdkWindow GdkWindow;

struct FrameMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The margins the manager framed the window with, or says it will; none while a manager that tells them
// has not done so yet. Without such a manager a window has no frame.
std::optional<FrameMargins> ToldFrameMargins(GdkWindow* window);
