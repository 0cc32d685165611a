#pragma once

#include <string>

// The lock file an office writes beside a workbook it has open, ".~lock.<file name>#", which
// other offices honour by opening that workbook read-only. Our offices write none (a lock left by
// a killed office would block the next export of that file); the program honours the locks of
// others itself.

std::string WorkbookLockPath(const std::string& workbook);

// The profile folder (the office's user installation) a lock file's text names in its last field,
// as a local path; empty when the text names none.
std::string LockOwnerProfile(const std::string& lockText);
