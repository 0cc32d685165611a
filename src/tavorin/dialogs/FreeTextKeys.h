#pragma once

// The rules every free-text dialog of the year plan shares. The document keeps line breaks as CR LF
// while the toolkit's text controls use LF; text typed on the grid to open a dialog replaces the text
// and the typing goes on after it; Enter confirms from any control, Alt+Enter or Shift+Enter breaks the
// line in a multi-line edit, Escape cancels.

#include <string>

class wxDialog;
class wxKeyEvent;
class wxTextCtrl;

// CR LF as LF, for a text control; nothing else changes.
std::string ToControlText(const std::string& stored);
// LF as CR LF, for the document; a CR LF already there stays as it is.
std::string ToStoredText(const std::string& shown);
// Focuses the edit: after typed text (the edit's whole text) the caret stands at its end, otherwise the
// whole text is selected; the caret is scrolled into view.
void SelectForEditing(wxTextCtrl& edit, bool typed);
// The dialog's char hook: Enter confirms (as its OK button), Alt/Shift+Enter inserts one line break into
// the multi-line edit it was typed in and nothing elsewhere, Escape cancels; other keys go on.
void HandleFreeTextKey(wxDialog& dialog, wxKeyEvent& event);
// The first character of the text the file cannot hold, as the message that refuses it; empty when
// the file can keep the whole text.
std::string UnstorableTextMessage(const std::string& text);
