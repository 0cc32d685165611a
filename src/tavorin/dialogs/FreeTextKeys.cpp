#include "FreeTextKeys.h"

#include "FileTextCheck.h"
#include "TextCodec.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

std::string ToControlText(const std::string& stored)
{
    std::string shown;
    shown.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        shown += stored[i];
    }
    return shown;
}

std::string ToStoredText(const std::string& shown)
{
    std::string stored;
    stored.reserve(shown.size() + 8);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n' && (i == 0 || shown[i - 1] != '\r'))
            stored += '\r';
        stored += shown[i];
    }
    return stored;
}

void SelectForEditing(wxTextCtrl& edit, bool typed)
{
    edit.SetFocus();
    if (typed)
        edit.SetInsertionPointEnd();
    else
        edit.SelectAll();
    edit.ShowPosition(edit.GetInsertionPoint());
}

void HandleFreeTextKey(wxDialog& dialog, wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    if (event.AltDown() || event.ShiftDown()) {
        // Inserted here and the key kept from the control, so that the toolkit adds no second break. The
        // control is the one the key was typed in, which the key tells: the display's keyboard focus may
        // have moved to another program's window by the time the key is handled.
        auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
        if (edit && edit->IsMultiLine() && edit->IsEditable())
            edit->WriteText("\n");
        return;
    }
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(ok);
}

std::string UnstorableTextMessage(const std::string& text)
{
    const TextCodec::Conversion conversion = TextCodec::Utf8ToCp932(text);
    return conversion.unencodable.empty() ? std::string() : UnstorableCharMessage(conversion.unencodable.front());
}
