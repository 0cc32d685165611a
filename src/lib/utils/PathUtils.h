#pragma once

// Path texts. A path is local (separator "/") or a web address ("http://", "ftp://").
// Texts stored by older Windows versions use "\"; the operations here turn it into "/".

#include <filesystem>
#include <string>

bool IsLocalPath(const std::string& text);
void NormaliseSeparators(std::string& text);
void StripTrailingSeparator(std::string& text);

std::string GetFileName(const std::string& text);
// Position of the extension's ".", or -1 when the last name has none.
int FindExtension(const std::string& text);
std::string GetFileNameNoExt(const std::string& text);
std::string GetParentFolder(const std::string& text);

// "." and ".." resolved without asking the file system.
std::string CanonicalizePath(const std::string& text);
std::string ToAbsolutePath(const std::string& baseFolder, const std::string& path);
std::string GetCurrentFolder();

// The path shortened with "..." in the middle to at most maxWidth columns, keeping its
// start and its file name where they fit; full-width characters take two columns.
std::string CompactPath(const std::string& path, int maxWidth);
int TextColumns(const std::string& text);

// The program file's folder (with a trailing "/") and its name without extension.
std::string GetModuleFolder();
std::string GetModuleTitle();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config) with a trailing "/";
// empty when there is no home to be found.
std::string GetAppDataFolder();
// The program's per-user folder inside it, with a trailing "/"; empty when there is none.
std::string GetPerUserFolder();
// The folder of the program's data (settings, layouts, templates): "../share/tavorin" from the
// program's folder where the program is installed, else the program folder's parent (the build's
// stage, where the data lie beside "bin").
std::filesystem::path GetDataFolderPath();
// The installation's settings folder: the data folder joined with "Setting".
std::filesystem::path GetSettingFolderPath();
// The section of the installation settings file that holds the import ranges.
std::string GetExcelSettingName();
