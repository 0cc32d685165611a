#pragma once

// Per-user string values kept under a key and a name, as the registry kept them on Windows.
// They live in "Profile.ini" in the per-user folder: each key is a section.

#include <string>

std::string GetProfilePath();

// The value, or an empty text when the key or the value is missing.
std::string ReadRegString(const std::string& subkey, const std::string& name);
// Stores the value (the file is rewritten atomically); true when it was written.
bool WriteRegString(const std::string& subkey, const std::string& name, const std::string& text);
