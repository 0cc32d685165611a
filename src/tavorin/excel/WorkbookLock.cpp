#include "WorkbookLock.h"

#include "OfficeUrl.h"

#include <filesystem>

std::string WorkbookLockPath(const std::string& workbook)
{
    const std::filesystem::path file(workbook);
    return (file.parent_path() / (".~lock." + file.filename().string() + "#")).string();
}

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
