#include "WorkbookLock.h"

#include "OfficeProcess.h"
#include "OfficeUrl.h"

#include "FileUtils.h"

#include <filesystem>

std::string LockOwnerProfile(const std::string& lockText)
{
    // One entry "name,system user,host,time,profile URL;" whose fields escape "," ";" and "\"
    // with a backslash.
    std::string field;
    std::string last;
    for (std::size_t i = 0; i < lockText.size(); ++i) {
        const char c = lockText[i];
        if (c == '\\' && i + 1 < lockText.size()) {
            field += lockText[++i];
        } else if (c == ',') {
            field.clear();
        } else if (c == ';') {
            last = field;
            break;
        } else {
            field += c;
        }
    }
    std::string path = PathFromFileUrl(last);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

namespace {

// One lock path: whether another user's office holds it; a lock of our own offices goes.
bool LockIsAnotherUsers(const std::string& lockPath)
{
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(lockPath, ec)))
        return false;
    // A lock file is a short line; what is no regular file (a pipe would hold the export up) reads as
    // nobody's, so the report is refused.
    std::string text;
    ReadFileStart(lockPath, 4096, text);
    if (OfficeProcess::Instance().IsOwnProfile(LockOwnerProfile(text))) {
        std::filesystem::remove(lockPath, ec);
        return false;
    }
    return true;
}

} // namespace

bool IsLockedByAnotherUser(const std::string& workbook)
{
    if (LockIsAnotherUsers(WorkbookLockPath(workbook)))
        return true;
    // An office that opened the workbook through a symbolic link keeps its lock beside the file the link
    // leads to.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(workbook, ec);
    if (ec)
        return false;
    const std::string realLock = WorkbookLockPath(real.string());
    return realLock != WorkbookLockPath(workbook) && LockIsAnotherUsers(realLock);
}
