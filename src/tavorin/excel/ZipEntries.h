#pragma once

#include <zip.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Entries of a zip package listed and replaced, for the package fix-ups around the office (which read
// them through XmlStream.h).
namespace zip_entries {

struct Discard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
// An open archive dropped without writing unless released to zip_close.
using Archive = std::unique_ptr<zip_t, Discard>;

// The archive of a regular file, opened for reading only and without waiting (a pipe is never opened);
// empty when it cannot be.
Archive OpenForReading(const std::string& path);
// The names of the archive's entries, in order; nothing when one cannot be had.
std::optional<std::vector<std::string>> Names(zip_t* archive);
// Stored: the entry is written as it is, for a package only the office reads before storing it anew
// (compressing a large part costs more than reading it uncompressed).
enum class Packing { Compressed, Stored };
// Replaces an existing entry's content when the archive is written; false when it is missing.
bool Replace(zip_t* archive, const std::string& name, const std::string& text, Packing packing = Packing::Compressed);
// Writes the archive's changes; false, having written nothing, when that fails.
bool Close(Archive& archive);

} // namespace zip_entries
