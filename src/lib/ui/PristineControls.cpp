/*
 * Records the state of the controls below a window and writes it back later. Take walks the
 * window's tree and keeps one record per control with a weak reference to it. Restore runs over
 * those records, not over the tree, so controls added since are left as they are and destroyed
 * ones are skipped.
 */
#include "PristineControls.h"

#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/ctrlsub.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Visits parents before their children; a child that is a top-level window, such as a dialog, is
// passed over with all it holds.
void Walk(wxWindow& window, const std::function<void(wxWindow&)>& visit)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        visit(*child);
        Walk(*child, visit);
    }
}

// A combined control's parts are its own business: its value is set through it.
bool IsPartOfCombo(const wxWindow& window)
{
    for (const wxWindow* parent = window.GetParent(); parent && !parent->IsTopLevel(); parent = parent->GetParent())
        if (dynamic_cast<const wxComboCtrl*>(parent))
            return true;
    return false;
}

} // namespace

void PristineControls::Take(wxWindow& top)
{
    m_top = &top;
    m_controls.clear();
    Walk(top, [this](wxWindow& window) {
        if (IsPartOfCombo(window))
            return;
        Control control;
        control.window = &window;
        // The control's own flag: IsEnabled would also be false under a disabled parent, and
        // Restore would then disable the control itself.
        control.enabled = window.IsThisEnabled();
        control.shown = window.IsShown();
        if (auto* check = dynamic_cast<wxCheckBox*>(&window))
            control.checked = check->GetValue();
        // A check box reaches the last branch too, so its label is kept as well as its tick.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(&window)) {
            control.text = edit->GetValue();
        } else if (auto* list = dynamic_cast<wxItemContainer*>(&window)) {
            control.entries.assign(list->GetStrings().begin(), list->GetStrings().end());
            control.selection = list->GetSelection();
        } else if (!dynamic_cast<wxComboCtrl*>(&window)) {
            control.label = window.GetLabel();
        }
        m_controls.push_back(std::move(control));
    });
}

void PristineControls::Restore() const
{
    if (!m_top)
        return;
    for (const Control& control : m_controls) {
        wxWindow* window = control.window.get();
        if (!window)
            continue;
        if (auto* check = dynamic_cast<wxCheckBox*>(window))
            check->SetValue(control.checked);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
            // Without a change event: nothing of the dialog is to hear it.
            edit->ChangeValue(control.text);
        } else if (auto* list = dynamic_cast<wxItemContainer*>(window)) {
            const wxArrayString entries = list->GetStrings();
            // Entries with client data are refilled even when the texts match, since appending the
            // text alone leaves them without data.
            if (list->HasClientData() || std::vector<wxString>(entries.begin(), entries.end()) != control.entries) {
                list->Clear();
                for (const wxString& entry : control.entries)
                    list->Append(entry);
            }
            // Comes after the refill, since Clear drops the selection.
            list->SetSelection(control.selection);
        } else if (!dynamic_cast<wxComboCtrl*>(window) && window->GetLabel() != control.label) {
            window->SetLabel(control.label);
        }
        window->Enable(control.enabled);
        window->Show(control.shown);
    }
}
