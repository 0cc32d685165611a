/*
 * Runs the modal workbook and folder choosers and turns each answer into a UTF-8 path. Both start
 * in the caller's folder when it exists and in the user's home otherwise, and write the caller's
 * path only once a choice is certain. The workbook chooser also builds a filter that matches any
 * letter case and completes names that lack an extension, while the folder chooser normalises
 * separators instead.
 */
#include "FileChoice.h"

#include "DialogCentring.h"
#include "PathUtils.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include <filesystem>

// Only ASCII letters become a two-letter set; dots, stars, digits and non-ASCII characters are
// copied, so "*.xls" gives "*.[xX][lL][sS]".
wxString AnyCasePattern(const wxString& pattern)
{
    wxString result;
    for (wxUniChar c : pattern) {
        if (c.IsAscii() && wxIsalpha(c))
            result << '[' << wxString(c).Lower() << wxString(c).Upper() << ']';
        else
            result << c;
    }
    return result;
}

wxString ExcelFileWildcard()
{
    return "*.xlsx,*.xls,*.xlsm|*.xlsx;" + AnyCasePattern("*.xlsx") + ";" + AnyCasePattern("*.xls") +
           ";" + AnyCasePattern("*.xlsm") + "|*.*|*";
}

// An empty path, or one without a file name, comes back unchanged, so a bare folder never turns
// into a file called ".xlsx".
std::string AppendDefaultExtension(const std::string& path, const std::string& extension)
{
    if (path.empty() || FindExtension(path) >= 0 || GetFileName(path).empty())
        return path;
    return path + extension;
}

wxString FileChooserTitle(const std::string& title, bool open)
{
    return wxString::FromUTF8(!title.empty() ? title.c_str() : open ? "ファイルを開く" : "名前を付けて保存");
}

wxString FolderChooserTitle(const std::string& title)
{
    return wxString::FromUTF8(!title.empty() ? title.c_str() : "フォルダーの参照");
}

bool ChooseExcelFile(wxWindow* parent, std::string& path, bool open)
{
    const std::filesystem::path start(path);
    const long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
    // As the folder chooser: never the folder the program happened to be started in.
    std::error_code ec;
    // An empty path has an empty parent, which is no directory, so it leads to the home folder.
    // The error code overload makes an unreadable folder count as absent instead of throwing.
    const wxString folder = std::filesystem::is_directory(start.parent_path(), ec)
                                ? wxString::FromUTF8(start.parent_path().string())
                                : wxGetHomeDir();
    wxFileDialog dialog(parent, FileChooserTitle({}, open), folder, wxString::FromUTF8(start.filename().string()),
                        ExcelFileWildcard(), style);
    CentreOverParent(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::string chosen = dialog.GetPath().utf8_string();
    if (chosen.empty())
        return false;
    // An existing file is taken as it is; a name typed without extension means a workbook.
    const std::string withExtension = AppendDefaultExtension(chosen, ".xlsx");
    // Saving always takes the completed name: "book" becomes "book.xlsx". When opening, an
    // existing file named just "book" keeps its name, and only a name that matches no file is
    // completed.
    if (!open || !std::filesystem::exists(chosen))
        chosen = withExtension;
    path = chosen;
    return true;
}

bool ChooseFolder(wxWindow* parent, const std::string& title, std::string& path)
{
    // Without a folder to start in, the chooser would open on its recent files, where a typed path
    // chooses nothing.
    std::error_code ec;
    const wxString start =
        !path.empty() && std::filesystem::is_directory(path, ec) ? wxString::FromUTF8(path) : wxGetHomeDir();
    wxDirDialog dialog(parent, FolderChooserTitle(title), start, wxDD_DEFAULT_STYLE);
    CentreOverParent(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    std::string chosen = dialog.GetPath().utf8_string();
    if (chosen.empty())
        return false;
    NormaliseSeparators(chosen);
    path = chosen;
    return true;
}
