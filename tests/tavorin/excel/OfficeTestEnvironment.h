#pragma once

#include <string>

// A scratch folder of this test program, removed when the program ends.
const std::string& ScratchFolder();
// The reused office profile of this test program (never the real per-user one).
const std::string& TestOfficeProfileFolder();
// A fresh path in the scratch folder ending in suffix.
std::string ScratchPath(const std::string& suffix);

// Whether a process with this id still exists (a zombie counts as gone).
bool ProcessExists(int pid);
// Waits until the process is gone; false if it is still there after a minute. A killed office
// takes its time to go on a busy machine.
bool WaitUntilGone(int pid);

// The environment variable that hands a second copy of the test program the reused office
// profile of the first.
extern const char* const kSharedProfileVariable;
