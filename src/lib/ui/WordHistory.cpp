/*
 * Copies a combo box's entries to and from numbered keys of a settings section and keeps the
 * latest word on top.
 */
#include "WordHistory.h"

#include "IniFile.h"
#include "TextUtils.h"

#include <wx/combobox.h>

#include <algorithm>

void LoadWordHistory(const IniFile& file, const std::string& section, wxComboBox& combo)
{
    const int count = file.GetInt(section, "WordNum", 0);
    for (int i = 0; i < count; ++i) {
        const std::string word = file.GetString(section, FormatStr("Word%03d", i), "");
        if (!word.empty())
            combo.Append(wxString::FromUTF8(word));
    }
    if (combo.GetCount() > 0)
        combo.SetSelection(0);
}

void SaveWordHistory(IniFile& file, const std::string& section, const wxComboBox& combo, int maxWords)
{
    const int count = std::min(static_cast<int>(combo.GetCount()), maxWords);
    file.SetInt(section, "WordNum", count);
    // Words stored earlier under higher numbers are not removed, but loading stops at WordNum.
    for (int i = 0; i < count; ++i) {
        const std::string word = combo.GetString(static_cast<unsigned>(i)).utf8_string();
        if (!word.empty())
            file.SetString(section, FormatStr("Word%03d", i), word);
    }
}

void MoveWordToTop(wxComboBox& combo, const wxString& word)
{
    // Copied first, in case word refers to text that the changes to the list below would alter.
    const wxString text = word;
    // Case matters here: Abc and abc stay two entries.
    const int same = combo.FindString(text, true);
    if (same != wxNOT_FOUND)
        combo.Delete(static_cast<unsigned>(same));
    combo.Insert(text, 0);
    combo.SetSelection(0);
    combo.ChangeValue(text);
}
