#pragma once

#include "SerializeArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tagged sections at the end of the document file: a tag text, then that section's payload.
// Sections carry no length, so a reader that meets a tag it does not know takes the tag alone and
// reads what follows as the next tag; a newer writer therefore adds tags only where their payload is
// empty or itself reads as plausible tags.
namespace DocFileTags {

// Longest tag this reader takes for one; every known tag is far shorter.
constexpr std::size_t kMaxTagBytes = 64;

enum class TagRead {
    Tag,         // a tag was read
    End,         // the file ended before or inside a plausible tag: the sections are over
    Implausible, // not a tag: unknown payload of a newer writer, or damage; nothing was consumed
};

// Reads the next tag, checking its stored bytes first: 1 to kMaxTagBytes printable CP932 bytes.
TagRead ReadTag(SerializeArchive& ar, std::string& tag);

// Whether stored bytes could be a tag: printable single bytes (ASCII, half-width katakana) and
// complete double-byte characters, at least one byte, at most kMaxTagBytes.
bool IsPlausibleTagBytes(std::string_view bytes);

// The load warning of a file whose remaining sections cannot be read.
std::string UnreadablePartWarning();

// A section's record in the form a reader that does not know its tag keeps: a count (as a text number),
// then that many texts of at most kMaxTagBytes hexadecimal digits, which such a reader takes for tags
// and writes back in order.
void WriteRecordAsTags(SerializeArchive& ar, const std::vector<std::uint8_t>& record);
// The record read back, all its texts taken; nothing when one is not of the writer's digits.
std::optional<std::vector<std::uint8_t>> ReadRecordAsTags(SerializeArchive& ar);

} // namespace DocFileTags
