#pragma once

#include <wx/gdicmn.h>

#include <vector>

class wxTopLevelWindow;

// Moves the window, without resizing it, back onto the monitor nearest to it; true when it
// moved. A window larger than its monitor ends up at the monitor's top-left corner.
bool FitRectToMonitor(wxTopLevelWindow* window);

// The rectangle moved, without resizing it, onto the monitor nearest to it, as FitRectToMonitor moves a
// window.
wxRect RectOnMonitor(const wxRect& rect);

// Puts the window wholly on the work area (the display less its panels) of the display nearest to
// it: made smaller where it is larger than the work area, then moved inside it; true when it changed.
bool FitRectToWorkArea(wxTopLevelWindow* window);

// The rectangle made no larger than the area, then shifted inside it.
wxRect FitRectWithin(const wxRect& rect, const wxRect& area);
// The rectangle shifted inside the monitor: first off the right and bottom edges, then
// off the left and top ones, which therefore win.
wxRect FitRectInside(const wxRect& rect, const wxRect& monitor);
// The monitor that shares the most area with the rectangle, or the closest one when none
// does; an empty rectangle when there are no monitors.
wxRect NearestMonitor(const wxRect& rect, const std::vector<wxRect>& monitors);
