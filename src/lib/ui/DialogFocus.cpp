#include "DialogFocus.h"

#include <wx/anybutton.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

bool IsReadOnlyText(const wxWindow& control)
{
    const auto* text = dynamic_cast<const wxTextCtrl*>(&control);
    return text && !text->IsEditable();
}

namespace {

bool IsChangeable(const wxWindow& window)
{
    // Panels and books hold controls; a button starts something rather than holding a value.
    if (dynamic_cast<const wxPanel*>(&window) || dynamic_cast<const wxBookCtrlBase*>(&window) ||
        dynamic_cast<const wxAnyButton*>(&window))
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
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    return true;
}
