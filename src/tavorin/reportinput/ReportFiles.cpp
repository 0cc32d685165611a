/*
 * Helpers for the names and folders of report workbooks. They work on plain strings with "/" as
 * the separator; MakeReportFolder is the one that touches the disk, and it reports failure by
 * raising an error.
 */
#include "ReportFiles.h"

#include "FileUtils.h"
#include "PathUtils.h"
#include "ThrowException.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string SafeFileNamePart(const std::string& text)
{
    if (text.empty() || text == "." || text == "..")
        return "_";
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        // Without the cast, bytes of multi-byte characters could be negative where char is signed
        // and would be taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/')
            safe += "／";
        else if (byte < 0x20 || byte == 0x7F)
            safe += '_';
        else
            safe += c;
    }
    return safe;
}

void MakeReportFolder(const std::string& folder)
{
    if (MakeSureFolderExists(folder))
        return;
    // Ask once more for the reason the first attempt did not give.
    std::error_code error;
    // The error_code overload does not throw for a file system error, so the failure is raised
    // below with the folder's name in it.
    fs::create_directories(folder, error);
    std::string reason = error ? error.message() : std::make_error_code(std::errc::not_a_directory).message();
    THROW_ERROR(ERRTYPE_FILE_SYSTEM, (folder + " : " + reason).c_str());
}

std::string ReportDateStamp(const Date& date)
{
    return date.Format("%d%02d%02d");
}

std::string TemplateExtension(const std::string& templatePath)
{
    const int dot = FindExtension(templatePath);
    return dot < 0 ? std::string() : templatePath.substr(static_cast<size_t>(dot));
}

std::string JoinReportPath(const std::string& folder, const std::string& name)
{
    // Tested first because back() needs a non-empty string; it also keeps a bare name from turning
    // into a path from the root.
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}
