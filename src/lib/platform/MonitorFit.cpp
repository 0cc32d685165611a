/*
 * Picks the monitor a rectangle belongs to by shared area, or by the smallest gap when it overlaps
 * none, and shifts the rectangle inside it. The rectangle functions are plain arithmetic; the
 * window functions read the displays anew on each call and touch the window only when the fitted
 * rectangle differs from its current one. They return false for a null window, when there are no
 * monitors and when nothing changes.
 */
#include "MonitorFit.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <climits>

namespace {

long long OverlapArea(const wxRect& a, const wxRect& b)
{
    const wxRect overlap = a.Intersect(b);
    // Widened before the multiplication, so that the product is computed in 64 bits.
    return overlap.IsEmpty() ? 0 : static_cast<long long>(overlap.width) * overlap.height;
}

// Squared gap between two rectangles that do not overlap.
long long GapSquared(const wxRect& a, const wxRect& b)
{
    // Zero where the spans overlap on this axis; for x 0 to 100 against 150 to 250 it is 50.
    const long long dx = std::max({0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const long long dy = std::max({0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return dx * dx + dy * dy;
}

} // namespace

wxRect FitRectInside(const wxRect& rect, const wxRect& monitor)
{
    wxRect fitted = rect;
    if (fitted.x + fitted.width > monitor.x + monitor.width)
        fitted.x = monitor.x + monitor.width - fitted.width;
    // A rectangle 1200 wide on a monitor 1000 wide at x 0 was just moved to -200; this brings it
    // back to 0.
    if (fitted.x < monitor.x)
        fitted.x = monitor.x;
    if (fitted.y + fitted.height > monitor.y + monitor.height)
        fitted.y = monitor.y + monitor.height - fitted.height;
    if (fitted.y < monitor.y)
        fitted.y = monitor.y;
    return fitted;
}

wxRect FitRectWithin(const wxRect& rect, const wxRect& area)
{
    // Shrunk before it is shifted, since FitRectInside can keep both opposite edges inside only
    // when the size fits.
    wxRect smaller = rect;
    smaller.width = std::min(smaller.width, area.width);
    smaller.height = std::min(smaller.height, area.height);
    return FitRectInside(smaller, area);
}

wxRect NearestMonitor(const wxRect& rect, const std::vector<wxRect>& monitors)
{
    wxRect best;
    long long bestArea = 0;
    long long bestGap = LLONG_MAX;
    for (const wxRect& monitor : monitors) {
        const long long area = OverlapArea(rect, monitor);
        if (area > bestArea) {
            best = monitor;
            bestArea = area;
        } else if (bestArea == 0 && area == 0) {
            // Gaps count only until some monitor overlaps the rectangle; after that bestArea is
            // above 0 and decides alone. Ties keep the earlier monitor.
            const long long gap = GapSquared(rect, monitor);
            if (gap < bestGap) {
                best = monitor;
                bestGap = gap;
            }
        }
    }
    return best;
}

wxRect RectOnMonitor(const wxRect& rect)
{
    std::vector<wxRect> monitors;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        monitors.push_back(wxDisplay(i).GetGeometry());
    const wxRect monitor = NearestMonitor(rect, monitors);
    return monitor.IsEmpty() ? rect : FitRectInside(rect, monitor);
}

bool FitRectToMonitor(wxTopLevelWindow* window)
{
    if (window == nullptr)
        return false;
    const wxRect rect = window->GetRect();
    const wxRect fitted = RectOnMonitor(rect);
    if (fitted == rect)
        return false;
    window->SetSize(fitted);
    return true;
}

bool FitRectToWorkArea(wxTopLevelWindow* window)
{
    if (window == nullptr)
        return false;
    std::vector<wxRect> monitors;
    std::vector<wxRect> workAreas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        monitors.push_back(display.GetGeometry());
        workAreas.push_back(display.GetClientArea());
    }
    const wxRect rect = window->GetRect();
    const wxRect monitor = NearestMonitor(rect, monitors);
    if (monitor.IsEmpty())
        return false;
    // The monitor is a copy of one of the list's entries, so it is found; both lists were filled
    // in the same order, so its index also picks its work area.
    const auto at = std::find(monitors.begin(), monitors.end(), monitor);
    const wxRect fitted = FitRectWithin(rect, workAreas[static_cast<size_t>(at - monitors.begin())]);
    if (fitted == rect)
        return false;
    window->SetSize(fitted);
    return true;
}
