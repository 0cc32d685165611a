#pragma once

// The small editing popups open with their top-left corner at the mouse cursor, moved so that they
// stay on the primary display's work area.

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

// Where a popup of the size opens for the cursor: negative coordinates become 0, and a popup that
// would reach the work area's right or bottom edge moves left or up to end one pixel inside it.
wxPoint PlacePopup(const wxPoint& cursor, const wxSize& size, const wxRect& workArea);

// Moves the window there for the current cursor and the primary display's work area. Under Wayland
// the toolkit places windows itself and this changes nothing visible.
void MovePopupToCursor(wxWindow& window);

// The cursor position MovePopupToCursor uses while it lives; a test stands in for the pointer.
class PopupCursorOverride {
public:
    explicit PopupCursorOverride(wxPoint cursor);
    ~PopupCursorOverride();
    PopupCursorOverride(const PopupCursorOverride&) = delete;
    PopupCursorOverride& operator=(const PopupCursorOverride&) = delete;

private:
    std::function<wxPoint()> m_previous;
};
