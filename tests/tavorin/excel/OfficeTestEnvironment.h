#pragma once

#include <string>

// A scratch folder of this test program, removed when the program ends.
const std::string& ScratchFolder();
// A fresh path in the scratch folder ending in suffix.
std::string ScratchPath(const std::string& suffix);

// Whether a process with this id still exists (a zombie counts as gone).
bool ProcessExists(int pid);
