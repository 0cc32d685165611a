#pragma once

#include "XmlStream.h"

#include <zip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the package fix-ups around the office share: where parts lie, and how a package they find broken
// is told. The parts themselves are read through the XML parser (XmlStream.h).
namespace package_xml {

// A part name from a relationship's target, seen from the folder of the part that holds it ("xl");
// empty when it leaves the package or is written in a way this does not follow.
std::string PartOfTarget(const std::string& folder, const std::string& target);
std::string FolderOf(const std::string& part);
std::string RelsOf(const std::string& part);
bool EndsWith(const std::string& text, const std::string& tail);
// Part names compare in any case of their ASCII letters: the name so, and whether it ends in tail (lower case).
std::string LowerAscii(std::string text);
bool EndsWithInAnyCase(const std::string& text, const std::string& tail);
// The entry the office opens for a part a relationship names: the part itself, or where the package
// lacks it, the same name with its last segment in lower case (the office looks once more so, never
// changing a folder's name); the part itself where the package lacks both.
std::string OfficeEntry(zip_t* archive, const std::string& part);

// A package whose parts the office would read otherwise than they are written: a part that is not
// well-formed XML or declares entities, a part a sheet needs missing, a part name held twice, a zip entry
// that does not inflate as its directory states, parts inflating past what a template holds, or a file
// that is no zip package at all. Raised by the package
// readers, which leave such a package as it was; the report names the template it was copied from.
class BrokenPackage : public std::runtime_error {
public:
    // part: empty for the zip package as a whole. sheet: the sheet the part belongs to, when it is one;
    // where: its line and column, or 0.
    BrokenPackage(std::string part, std::string sheet, int line, int column, std::string problem);
    // The message for the user, naming the workbook file the package came from.
    std::string Message(const std::string& file) const;

private:
    std::string m_part, m_sheet, m_problem;
    int m_line = 0, m_column = 0;
};
// Raises BrokenPackage for a broken reading of part, or one that found entities declared.
void ThrowIfBroken(const xml_stream::PartReading& reading, const std::string& part, const std::string& sheet = {});

// A relationship of a part, read through the XML parser.
struct PartRelationship {
    std::string id, type, target;
    bool external = false;
    // The entry of the part it names (OfficeEntry), from the folder of the part holding it; empty when it
    // leaves the package or is written in a way PartOfTarget does not follow.
    std::string part;
    // The entry of that part's own relationships, which the office finds from the name the target gives
    // the part, as it finds the part.
    std::string rels;
};
// The relationships of part, read from the entry rels (by default the part's own relationships part,
// found as the office finds it); none when there is no such entry, nothing when they cannot be read for
// sure. Raises BrokenPackage when they are not well-formed.
std::optional<std::vector<PartRelationship>> ReadRelationships(zip_t* archive, const std::string& part,
                                                               const std::string& rels = {});

} // namespace package_xml
