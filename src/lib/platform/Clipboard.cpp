/*
 * Puts plain text on the system clipboard and reads it back through wx, each function closing the
 * clipboard it opened before it returns.
 */
#include "Clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool SetClipboardText(const std::string& text)
{
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || !clipboard->Open())
        return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    const bool set = clipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.data(), text.size())));
    clipboard->Close();
    // Without this GTK drops what we own when the program ends.
    if (set)
        clipboard->Flush();
    return set;
}

std::optional<std::string> GetClipboardText()
{
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || !clipboard->Open())
        return std::nullopt;
    // Stays empty unless text was read; an empty text is still a value.
    std::optional<std::string> text;
    if (clipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject data;
        if (clipboard->GetData(data))
            text = data.GetText().utf8_string();
    }
    clipboard->Close();
    return text;
}
