#pragma once

// A combo box's list as a history of the words typed into it, most recent first, kept in a
// dialog's settings file as "WordNum" and "Word000", "Word001", ... of a section.

#include <string>

class IniFile;
class wxComboBox;
class wxString;

// Appends the stored words in order (empty ones are left out) and selects the first.
void LoadWordHistory(const IniFile& file, const std::string& section, wxComboBox& combo);
// Writes at most maxWords entries from the top.
void SaveWordHistory(IniFile& file, const std::string& section, const wxComboBox& combo, int maxWords);
// The word goes to the top, an equal entry further down leaves; the edit field keeps the word.
void MoveWordToTop(wxComboBox& combo, const wxString& word);
