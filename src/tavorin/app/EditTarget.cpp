/*
 * Classifies a window as date picker, combo box, text field or plain document by searching it and
 * its parents. The focus comes from a replaceable finder, or from wxWidgets when none is set.
 */
#include "EditTarget.h"

#include "DateTimeCtrlEx.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

bool IsDatePicker(wxWindow* window)
{
    return dynamic_cast<CDateTimeCtrlEx*>(window) || dynamic_cast<wxDatePickerCtrlBase*>(window);
}

bool IsComboBox(wxWindow* window)
{
    return dynamic_cast<wxComboBox*>(window) || dynamic_cast<wxChoice*>(window) || dynamic_cast<wxComboCtrl*>(window);
}

bool IsTextField(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window) != nullptr;
}

EditTarget::FocusFinder& Finder()
{
    static EditTarget::FocusFinder finder;
    return finder;
}

// The top-level window is itself tested before the walk stops, so a dialog's owner is not reached.
wxWindow* FindUp(wxWindow* start, bool (*test)(wxWindow*))
{
    for (wxWindow* window = start; window; window = window->GetParent()) {
        if (test(window))
            return window;
        if (window->IsTopLevel())
            break;
    }
    return nullptr;
}

} // namespace

EditTarget EditTarget::Of(wxWindow* focus)
{
    if (!focus)
        return {};
    // The order matters: combo boxes are text entries too, and a text field inside a picker or
    // combo must yield the enclosing control.
    if (wxWindow* picker = FindUp(focus, IsDatePicker))
        return {Kind::DatePicker, picker};
    if (wxWindow* combo = FindUp(focus, IsComboBox))
        return {Kind::ComboBox, combo};
    if (wxWindow* text = FindUp(focus, IsTextField))
        return {Kind::TextField, text};
    return {Kind::Document, focus};
}

EditTarget EditTarget::OfFocus()
{
    return Of(Finder() ? Finder()() : wxWindow::FindFocus());
}

void EditTarget::SetFocusFinder(FocusFinder finder)
{
    Finder() = std::move(finder);
}
