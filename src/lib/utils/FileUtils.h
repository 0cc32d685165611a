#pragma once

// Files and folders. Every write goes to a temporary file beside the target that is then
// renamed over it, so a failure never leaves a cut or mixed file behind.

#include "PathEntry.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <vector>

// Writes the bytes as the whole new content of the file; false when that failed, in which
// case the old file is untouched and no temporary file remains.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Why a file was not read.
struct FileReadFailure {
    enum class Cause { None, Missing, NotRegular, TooLarge, NoAccess, ReadError, NoMemory };
    Cause cause = Cause::None;
    PathEntry found;            // what lies at the path (NotRegular)
    std::uintmax_t size = 0;    // of a file too large
    std::uintmax_t maxSize = 0; // the bound it passed
    int error = 0;              // the system's code (NoAccess, ReadError)

    // The reason in one or two sentences, in the user's words; empty for None.
    std::string Describe() const;
};

// The whole content of a regular file of at most maxBytes, links followed. Whatever else lies at the
// path (a folder, a pipe, a device) is refused without being opened, and what is opened is opened
// without waiting and read no further than the bound: false, with the cause in failure. Without
// followLinks a symbolic link is refused as no regular file.
bool ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     FileReadFailure& failure, bool followLinks = true);
bool ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                     FileReadFailure& failure);

// At most the first maxBytes of a regular file, links followed, opened as ReadBoundedFile opens one;
// false when it cannot be read or is no regular file.
bool ReadFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);

// Opens a regular file (flags and mode as open takes them: O_CREAT makes one where nothing is) without
// waiting: whatever else lies there (a pipe, a device, a folder) is refused, -1, before it is opened or,
// when it was swapped in meanwhile, right after. The descriptor does not wait either.
int OpenRegularFile(const std::filesystem::path& file, int flags, mode_t mode);

// The whole content of a regular file; false when it cannot be read or is no regular file.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);
// Whether a regular file holds exactly bytes, read through a fixed buffer: a check of what was written
// holds no second copy of it.
bool FileHoldsBytes(const std::filesystem::path& file, std::string_view bytes);
// The same for a file that is never larger than maxBytes and is no symbolic link: false for a
// larger file or a link, read no further than that.
bool ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);

// True when the folder exists or was created with all its missing parents, and for a web
// address; false for a path that names an existing file.
bool MakeSureFolderExists(const std::string& path);

// Deletes a file or a folder with everything in it. A "*" or "?" in the last name deletes
// every match in its folder ("*.*" matches every name). Symbolic links are deleted, never
// followed. True when something was there and all of it was deleted. The root folder and
// patterns in it are refused.
bool DeleteFileOrFolder(const std::string& path);

// The lock file an office keeps beside a workbook it has open: ".~lock.<file name>#". A report
// refuses to replace a workbook that has one (another office would save over the new report).
std::string WorkbookLockPath(const std::string& workbook);

// Copies the file over the target. Raises ThrowException: type 3 for a missing source,
// 12 for a target that is a folder, 13 when the copy fails (the old target stays as it was),
// also when the source is no regular file, or the target leads to no regular file (said so).
void CopyFileReplace(const std::filesystem::path& source, const std::filesystem::path& target);

// Copies each source to the target of the same index (a folder with everything in it);
// an existing folder as target receives the source inside it. One target may take several
// sources. True when every copy succeeded.
bool ShellCopyFiles(const std::vector<std::string>& sources, const std::vector<std::string>& targets);
