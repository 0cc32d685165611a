/*
 * Passes passwords from edits to strings as UTF-8 and overwrites the copies made on the way;
 * SameSecretText builds on TakeSecretText and wipes both results before it returns.
 */
#include "SecretText.h"

#include "DocPassword.h"
#include "TextCodec.h"

#include <wx/textctrl.h>

void WipeText(wxString& text)
{
    // Each character is zeroed first, since clear() alone drops the length and may leave the old
    // characters in memory.
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
        *it = wxUniChar(0);
    text.clear();
}

void TakeSecretText(const wxTextCtrl* edit, std::string& out)
{
    DocPassword::Wipe(out);
    wxString value = edit->GetValue();
    // Room for the longest encoding, so the text never moves and leaves a copy behind.
    out.reserve(value.length() * 4);
    for (wxUniChar c : value)
        TextCodec::AppendUtf8(out, static_cast<char32_t>(c.GetValue()));
    WipeText(value);
}

bool SameSecretText(const wxTextCtrl* first, const wxTextCtrl* second)
{
    std::string a;
    std::string b;
    TakeSecretText(first, a);
    TakeSecretText(second, b);
    const bool same = a == b;
    DocPassword::Wipe(a);
    DocPassword::Wipe(b);
    return same;
}

void ClearSecretText(wxTextCtrl* edit)
{
    edit->ChangeValue(wxString());
}
