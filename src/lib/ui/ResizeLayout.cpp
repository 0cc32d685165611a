/*
 * Moves and stretches a dialog's controls as its size changes. Measure must run first: it records
 * each control's rectangle in the dialog's client area, and MoveControls shifts the edges that
 * follow by the change since the previous call. The rectangles are carried on here, not read back
 * from the controls.
 */
#include "ResizeLayout.h"

#include <wx/window.h>

std::map<int, WindowPlacement> ResizeLayout::s_lastPlacements;

namespace {

// Where the control's parent's client area starts in the dialog's client area. Walking the
// parents needs no screen position, which the display may not have given yet.
wxPoint ParentOffset(const wxWindow* dialog, const wxWindow* control)
{
    wxPoint offset(0, 0);
    for (const wxWindow* parent = control->GetParent(); parent && parent != dialog;
         parent = parent->GetParent())
        offset += parent->GetPosition() + parent->GetClientAreaOrigin();
    return offset;
}

} // namespace

void ResizeLayout::Measure(wxWindow* dialog, std::vector<CtrlLayout> layouts)
{
    m_layouts = std::move(layouts);
    for (CtrlLayout& layout : m_layouts) {
        layout.current = layout.start = wxRect();
        const wxWindow* control = dialog->FindWindow(layout.id);
        if (!control || control == dialog)
            continue;
        wxRect rect = control->GetRect();
        rect.Offset(ParentOffset(dialog, control));
        layout.current = layout.start = rect;
    }
}

void ResizeLayout::MoveControls(wxWindow* dialog, int dx, int dy)
{
    for (CtrlLayout& layout : m_layouts) {
        wxWindow* control = dialog->FindWindow(layout.id);
        if (!control || control == dialog)
            continue;
        wxRect& rect = layout.current;
        int left = rect.GetLeft(), top = rect.GetTop();
        // With left 10, width 100 and dx 20, followRight alone gives left 10 and width 120; with
        // followLeft too, left 30 and width 100.
        int right = rect.GetLeft() + rect.GetWidth(), bottom = rect.GetTop() + rect.GetHeight();
        if (layout.followTop)
            top += dy;
        if (layout.followBottom)
            bottom += dy;
        if (layout.followLeft)
            left += dx;
        if (layout.followRight)
            right += dx;
        rect = wxRect(left, top, right - left, bottom - top);
        wxRect placed = rect;
        // The parent's position is read now, so a listed parent has to come before the controls
        // inside it.
        placed.Offset(-ParentOffset(dialog, control));
        // Without the flag a coordinate of -1 would mean keeping the present one.
        control->SetSize(placed, wxSIZE_ALLOW_MINUS_ONE);
        control->Refresh();
    }
}
