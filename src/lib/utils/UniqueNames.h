#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The part that tells apart the program's own files beside another (temporaries, copies of a save):
// six letters or digits, as mkstemp makes them.
constexpr std::size_t kUniquePartLength = 6;

std::string RandomUniquePart();
bool IsUniquePart(std::string_view part);

// An absolute path the system reads as it is written: no control character, so no NUL cutting it short.
// A path read from a file anyone may write is believed only as such.
bool IsPlainAbsolutePath(std::string_view path);
