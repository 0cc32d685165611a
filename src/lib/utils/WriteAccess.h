#pragma once

#include <string>
#include <sys/types.h>

// Whether this program may write a file it is about to replace. A save renames a new file over the
// old one, which needs only the folder's permission: without this look, a file made read-only, or
// another user's file in a folder the user may write, would be replaced and become the user's.
struct WriteAccess {
    int error = 0;   // of the system's check with the program's effective ids; 0: it may be written
    mode_t mode = 0; // the file's permission bits
    uid_t owner = 0; // the file's owner
    uid_t user = 0;  // the program's effective user

    // Of the file at path, its links followed; where nothing can be looked at, it may be written (a new
    // file; the writer names any other failure).
    static WriteAccess Of(const std::string& path);

    bool MayWrite() const { return error == 0; }
    // Why the file may not be written, in the user's words; empty when it may.
    std::string Reason() const;
};
