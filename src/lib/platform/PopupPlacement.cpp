#include "PopupPlacement.h"

#include "DialogCentring.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

namespace {

std::function<wxPoint()>& CursorSource()
{
    static std::function<wxPoint()> source;
    return source;
}

} // namespace

wxPoint PlacePopup(const wxPoint& cursor, const wxSize& size, const wxRect& workArea)
{
    int x = std::max(cursor.x, 0);
    int y = std::max(cursor.y, 0);
    const int right = workArea.x + workArea.width;
    const int bottom = workArea.y + workArea.height;
    if (x + size.x >= right)
        x = right - size.x - 1;
    if (y + size.y >= bottom)
        y = bottom - size.y - 1;
    return {x, y};
}

void MovePopupToCursor(wxWindow& window)
{
    const wxPoint cursor = CursorSource() ? CursorSource()() : wxGetMousePosition();
    const wxRect area = wxDisplay(0u).GetClientArea();
    window.Move(PlacePopup(cursor, window.GetSize(), area));
    // Under a window manager the frame counts, known only once the manager has framed the window; and the
    // toolkit asks for no place where the window stands already by its own count (0,0 for one not yet
    // moved), which the manager takes for no place asked for.
    if (auto* popup = dynamic_cast<wxTopLevelWindow*>(&window))
        PlaceAtPoint(*popup, cursor);
}

PopupCursorOverride::PopupCursorOverride(wxPoint cursor) : m_previous(CursorSource())
{
    CursorSource() = [cursor] { return cursor; };
}

PopupCursorOverride::~PopupCursorOverride()
{
    CursorSource() = m_previous;
}
