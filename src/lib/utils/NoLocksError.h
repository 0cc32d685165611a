#pragma once

#include <cerrno>

// Whether a lock call's error says that the file system takes no locks at all (an NFS mount without its
// lock service), rather than that another holder stands in the way.
inline bool IsNoLocksError(int error)
{
    return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP;
}
