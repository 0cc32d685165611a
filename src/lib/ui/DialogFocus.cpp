/*
 * Picks the control that should hold the keyboard by run-time type and current state, and can
 * stand in for a click on Cancel. The search goes depth first through the window tree and passes
 * over hidden or disabled branches whole. It uses the same two type tests that the dialog base
 * applies to the focused control.
 */
#include "DialogFocus.h"

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

bool IsReadOnlyText(const wxWindow& control)
{
    const auto* text = dynamic_cast<const wxTextCtrl*>(&control);
    return text && !text->IsEditable();
}

bool IsButton(const wxWindow& control)
{
    return dynamic_cast<const wxAnyButton*>(&control) != nullptr;
}

namespace {

bool IsChangeable(const wxWindow& window)
{
    // Panels, books and frames hold or group controls; a list the program draws is a panel too, but
    // takes the keys itself.
    const bool drawnList = dynamic_cast<const wxVListBox*>(&window) != nullptr;
    if ((dynamic_cast<const wxPanel*>(&window) && !drawnList) || dynamic_cast<const wxBookCtrlBase*>(&window) ||
        dynamic_cast<const wxStaticBox*>(&window) || IsButton(window))
        return false;
    return window.CanAcceptFocus() && !IsReadOnlyText(window);
}

} // namespace

wxWindow* FirstChangeableControl(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled())
            continue;
        if (IsChangeable(*child))
            return child;
        // A child refused above may still hold a control that qualifies, so its own children come
        // before its next sibling.
        if (wxWindow* inner = FirstChangeableControl(*child))
            return inner;
    }
    return nullptr;
}

bool PressCancelButton(wxDialog& dialog)
{
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    if (!cancel || !cancel->IsShown() || !cancel->IsEnabled())
        return false;
    // ProcessEvent runs the handlers before it returns, so the dialog may already be closing when
    // the caller gets true.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    return true;
}
