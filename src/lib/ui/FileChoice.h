#pragma once

// The workbook and folder pickers of the dialogs.

#include <wx/string.h>

#include <string>

class wxWindow;

// Workbooks (.xlsx, .xls, .xlsm in any letter case), then all files. The first pattern is
// the plain ".xlsx", which the toolkit appends to a saved name typed without extension.
wxString ExcelFileWildcard();
// "*.xlsx" as "*.[xX][lL][sS][xX]": the toolkit's patterns match letter case exactly.
wxString AnyCasePattern(const wxString& pattern);
// The path with the extension appended when its file name has none.
std::string AppendDefaultExtension(const std::string& path, const std::string& extension);

// The title of a chooser whose caller names none, as the system's own choosers are titled: every
// window has one.
wxString FileChooserTitle(const std::string& title, bool open);
wxString FolderChooserTitle(const std::string& title);

// True when the user chose; the path is then the choice, and it is left alone otherwise. The chooser
// opens in the path's folder, or in the user's home when that is no folder.
bool ChooseExcelFile(wxWindow* parent, std::string& path, bool open);
// The folder chooser opens in the given folder, or in the user's home when it names none.
bool ChooseFolder(wxWindow* parent, const std::string& title, std::string& path);
