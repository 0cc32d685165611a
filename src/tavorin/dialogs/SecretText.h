#pragma once

// Passwords taken out of masked edits. The copies the toolkit hands out are overwritten before they
// are freed, and an emptied entry overwrites what it held, so a password lingers in as few places
// as the toolkit allows.

#include <string>

class wxString;
class wxTextCtrl;

void WipeText(wxString& text);
// The edit's text as UTF-8 into out, which is wiped first.
void TakeSecretText(const wxTextCtrl* edit, std::string& out);
// Whether the two edits hold the same text, byte for byte.
bool SameSecretText(const wxTextCtrl* first, const wxTextCtrl* second);
void ClearSecretText(wxTextCtrl* edit);
