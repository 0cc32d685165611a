#pragma once

#include "DocLockFile.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The lock files of DocLockFile, one at a time: taking one (its lock, or on a file system that takes no
// locks its presence, always with its holder's record), asking after one this user may not write, and
// letting one go. DocLockFile's header tells the rules; the record-lock call goes through its test seam.
namespace lock_files {

// No following a link planted in a lock's place, no waiting on a pipe, no terminal taken.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// Who may lock a document's lock files: its group where that may write the document, everyone where
// everyone may; the lock file's maker always.
struct Access {
    bool fromDocument = false;
    gid_t group = 0;
    mode_t othersWrite = 0; // S_IWGRP and S_IWOTH as the document has them
};
Access AccessFor(const std::string& docPath);

// How taking one lock file went.
struct Outcome {
    DocLockFile::Result result = DocLockFile::Result::Locked;
    int error = 0;          // the system's cause of a CannotCreate
    std::string holderHost; // another computer whose program holds it by presence
    bool holderUnknown = false; // held where nobody can tell by whom (an empty lock file, no locks to ask)
    std::string path;       // the name refused, where it is not the lock file's own
    std::string askOwner;   // the user to ask to delete a lock file nobody holds that stands in the way
    bool retry = false;     // the lock file went away meanwhile: look again
};

// Takes the lock file at lockPath into held.
Outcome Take(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held);
// Deletes the held lock files that are this program's, while each is still the one under its name, and
// closes them.
void Release(DocLockFile::HeldFile& held, const std::string& lockPath);
// Whether the file held open is the one under the name.
bool NamesHeldFile(int fd, const std::string& lockPath);

// The lock file taken where the lock file is one nobody holds and that cannot be deleted.
std::string SecondPathFor(const std::string& lockPath);
// The file that one deleting a lock file nobody holds keeps while it does so.
std::string BreakerPathFor(const std::string& lockPath);

bool SameFile(const struct stat& a, const struct stat& b);
// The record-lock call on the byte range (open-file-description locks); errno set on failure.
bool SetLock(int fd, short type, off_t start, off_t length);
// The lock that stands in the way of one of `type` over the range (l_type F_UNLCK when none); false, with
// errno, when the file system cannot say.
bool FindLock(int fd, short type, off_t start, off_t length, struct flock& found);
DocLockFile::RecordLockCall ReplaceRecordLockCall(DocLockFile::RecordLockCall call);

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

} // namespace lock_files
