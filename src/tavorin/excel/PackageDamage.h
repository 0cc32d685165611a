#pragma once

#include <cstdint>
#include <string>

// A template refused before the office or the package readers see it: one the office would read otherwise
// than it is written, or at a cost no template has.
namespace package_damage {

// What the parts of one template may inflate to together. The shipped templates hold at most 4 MB; a
// larger part is still left to the office (xml_stream::kPartLimit), a package past this is a zip bomb,
// which the office would take seconds and gigabytes to read.
inline constexpr std::uint64_t kPackageLimit = std::uint64_t{256} << 20;

} // namespace package_damage

// Raises package_xml::BrokenPackage where the .xlsx file at path is a zip package that is cut short or
// whose directory cannot be read; whose entries inflate to another size than the directory states (the
// office reads the stated bytes alone) or fail their checksum; whose entries state more than
// kPackageLimit bytes together; or one of whose XML parts declares entities in a document type (the
// office stops reading the part at the first). A file that is no zip package at all is left to the office.
void ThrowIfPackageDamaged(const std::string& path, std::uint64_t limit = package_damage::kPackageLimit);
