#pragma once

// Per-user string values kept under a key and a name, as the registry kept them on Windows.
// They live in "Profile.ini" in the per-user folder: each key is a section.

#include <functional>
#include <string>

class IniFile;

std::string GetProfilePath();

// The value, or an empty text when the key or the value is missing.
std::string ReadRegString(const std::string& subkey, const std::string& name);
// Stores the value (the file is rewritten atomically); true when it was written.
bool WriteRegString(const std::string& subkey, const std::string& name, const std::string& text);

// The whole profile read once, for a reader of several values (empty when there is none).
void ReadProfile(const std::function<void(const IniFile& profile)>& read);
// Reads the profile, lets the change work on it and writes it back, all under one lock, so that
// values others wrote in the meantime are kept; true when it was written.
bool UpdateProfile(const std::function<void(IniFile& profile)>& change);
