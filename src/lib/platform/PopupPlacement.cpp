#include "PopupPlacement.h"

#include <wx/display.h>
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
}

PopupCursorOverride::PopupCursorOverride(wxPoint cursor) : m_previous(CursorSource())
{
    CursorSource() = [cursor] { return cursor; };
}

PopupCursorOverride::~PopupCursorOverride()
{
    CursorSource() = m_previous;
}
