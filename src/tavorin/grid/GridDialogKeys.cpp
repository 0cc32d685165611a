/*
 * Moves the keyboard focus between a dialog's controls on Ctrl+Tab and Shift+Ctrl+Tab. A handler
 * on the dialog sees the key before the focused control does, gathers the reachable controls
 * afresh, so hidden or disabled ones drop out, and focuses the neighbour.
 */
#include "GridDialogKeys.h"

#include "GridCtrlBase2.h"
#include "GridMatrixBase2.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <algorithm>
#include <vector>

namespace {

// The controls the keyboard reaches, in their order, the grid counting as one.
void CollectTabStops(wxWindow& parent, const wxWindow* grid, std::vector<wxWindow*>& stops)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled())
            continue;
        if (child == grid) {
            stops.push_back(child);
            continue;
        }
        const std::size_t before = stops.size();
        CollectTabStops(*child, grid, stops);
        // A container counts as a stop itself only if nothing inside it was taken.
        if (stops.size() == before && child->CanAcceptFocusFromKeyboard())
            stops.push_back(child);
    }
}

} // namespace

void PassCtrlTabAround(CGridCtrlBase2& grid)
{
    auto* dialog = wxDynamicCast(wxGetTopLevelParent(&grid), wxDialog);
    if (!dialog)
        return;
    // The handler belongs to the dialog and may outlive the grid, hence the weak reference.
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog, held = wxWeakRef<CGridCtrlBase2>(&grid)](wxKeyEvent& event) {
        event.Skip();
        auto* typedIn = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!held || !typedIn || event.GetKeyCode() != WXK_TAB || !event.ControlDown() || event.AltDown())
            return;
        std::vector<wxWindow*> stops;
        CollectTabStops(*dialog, held.get(), stops);
        // The key may come from a window inside a stop, such as a pane of the grid.
        const auto at = std::find_if(stops.begin(), stops.end(),
                                     [&](wxWindow* stop) { return stop == typedIn || stop->IsDescendant(typedIn); });
        if (at == stops.end() || stops.size() < 2)
            return;
        const std::size_t count = stops.size();
        const std::size_t from = static_cast<std::size_t>(at - stops.begin());
        // Wraps both ways: of four stops, forward from 3 gives 0 and back from 0 gives 3.
        wxWindow* next = stops[(from + (event.ShiftDown() ? count - 1 : 1)) % count];
        event.Skip(false);
        if (next == held.get())
            held->GetBody()->SetFocus();
        else
            next->SetFocus();
    });
}
