#include "WriteAccess.h"

#include "FileErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WriteAccess WriteAccess::Of(const std::string& path)
{
    WriteAccess access;
    access.user = ::geteuid();
    struct stat st = {};
    // Nothing there, or nothing that can be looked at: the writer itself says what it finds.
    if (::stat(path.c_str(), &st) != 0)
        return access;
    access.mode = st.st_mode & 07777;
    access.owner = st.st_uid;
    // The effective ids, which decide what an open for writing would be allowed.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        access.error = errno;
    return access;
}

std::string WriteAccess::Reason() const
{
    if (MayWrite())
        return std::string();
    // A refused access is said of the file itself, which the system's cause alone does not name.
    if (error == EACCES || error == EPERM) {
        if ((mode & 0222) == 0)
            return "読み取り専用のファイルです。";
        if (owner != user)
            return "ほかのユーザーのファイルで、書き込む権限がありません。";
    }
    return FileErrorText(error, FileAct::Write);
}
