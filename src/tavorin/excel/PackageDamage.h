#pragma once

#include <cstdint>
#include <string>

// A template refused before the office or the package readers see it: one the office would read otherwise
// than it is written, or at a cost no template has.
namespace package_damage {

// What the parts of one template may inflate to together, whatever its size. The shipped templates
// inflate to 4 MB at most, the same stored by the office or written by other programs to 3 MB; eight
// times that leaves room for many more sheets and pictures. What the office takes grows with it: up to
// 1.5 GB for 32 MB of cells (formulas; 0.4 GB for one long text), 3.5 GB and a minute for a text of 256 MB.
inline constexpr std::uint64_t kPackageLimit = std::uint64_t{32} << 20;
// What they may inflate to against the template's own size. The shipped templates, and the same stored
// by the office, inflate to 14 times their file at most, 80 with their rows and cells written without
// references (a writer may leave them out); deflate reaches 1,000. Past it a package is mostly filler,
// which the office would take seconds and gigabytes to read.
inline constexpr std::uint64_t kInflationRatio = 400;

} // namespace package_damage

// Raises package_xml::BrokenPackage where the file at path is empty or no zip package (a template is an
// .xlsx file); a zip package that is cut short or whose directory cannot be read; that holds two entries
// of one part name, or of names differing in case alone with other bytes (the office reads the one a
// relationship names, other programs either); whose entries inflate to another size than the directory
// states (the office reads the stated bytes alone) or fail their checksum; whose entries state more than
// limit bytes together, or more than kInflationRatio times the file's size; one of whose parts the office
// reads declares entities in a document type, or refers to one that the document type leaves to an
// external subset (the office stops reading the part at the first); one of whose XML parts the office
// reads is not well-formed (it loses what follows the fault: every style of a broken styles part), the
// sheets being read so by ThrowIfSheetsBroken; or where a part the workbook names is missing
// (package_xml::ThrowIfNamedPartsMissing). The office reads the parts the package's relationships reach,
// by the names they give or with the last segment in lower case, but not the calculation chain.
// A missing file is left to the copy that follows.
void ThrowIfPackageDamaged(const std::string& path, std::uint64_t limit = package_damage::kPackageLimit);
