#pragma once

// Menu items whose key text names more than the one key the toolkit can bind ("Ctrl+X,Del"). The
// toolkit reads the text after the tab as one accelerator and drops (and complains about) what it
// cannot parse; here the first key stays the item's accelerator and the whole text is shown.

#include <wx/defs.h>

#include <string>

class wxMenu;
class wxMenuItem;

// Appends the item with the label "text\tkeys"; keys separated by "," show as written, the first of
// them being the accelerator. A label without a tab or a comma is appended as it is.
wxMenuItem* AppendWithKeys(wxMenu* menu, int id, const std::string& label, const std::string& help = std::string(),
                           wxItemKind kind = wxITEM_NORMAL);

// The key text an item shows beside its label when AppendWithKeys gave it one; empty otherwise.
std::string ShownMenuKeys(const wxMenuItem* item);

// The tip the item shows while the pointer rests on it; ShownMenuTip reads it back.
void SetMenuItemTip(wxMenuItem* item, const std::string& tip);
std::string ShownMenuTip(const wxMenuItem* item);
