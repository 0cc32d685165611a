#pragma once

#include "FileUtils.h"

#include <string>

// The lock file an office writes beside a workbook it has open (WorkbookLockPath), which other
// offices honour by opening that workbook read-only. Our offices write none (a lock left by a killed
// office would block the next export of that file); the program honours the locks of others itself.

// The profile folder (the office's user installation) a lock file's text names in its last field,
// as a local path; empty when the text names none.
std::string LockOwnerProfile(const std::string& lockText);

// Whether another user has the workbook open, by the lock file an office of theirs keeps beside it, or
// beside the file its symbolic links lead to.
// A lock one of our own offices left (a build that still wrote them, killed before it could remove
// it) is removed instead.
bool IsLockedByAnotherUser(const std::string& workbook);
