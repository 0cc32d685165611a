#include "WorkbookLock.h"

#include "OfficeProcess.h"
#include "OfficeUrl.h"

#include <filesystem>
#include <fstream>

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

bool IsLockedByAnotherUser(const std::string& workbook)
{
    const std::string lockPath = WorkbookLockPath(workbook);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(lockPath, ec)))
        return false;
    std::ifstream in(lockPath, std::ios::binary);
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (OfficeProcess::Instance().IsOwnProfile(LockOwnerProfile(text))) {
        std::filesystem::remove(lockPath, ec);
        return false;
    }
    return true;
}
