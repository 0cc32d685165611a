#pragma once

#include "XmlStream.h"

#include <zip.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Plain text search over the XML parts of an .xlsx package, for the fix-ups the program makes to a
// package itself: the parts are written by offices in one known shape, and whatever does not match it
// ends the fix-up.
namespace package_xml {

struct Span {
    size_t begin = std::string::npos;
    size_t end = std::string::npos; // after the element's last '>'
};

bool IsSpace(char c);
// The start tag "<name ...>" or "<name .../>" at or after from, exactly that element name, its name
// written before limit (a loop over an element's children passes the element's end, or it reads on to
// the end of the part each time).
Span StartTag(const std::string& xml, const std::string& name, size_t from, size_t limit = std::string::npos);
bool SelfClosing(const std::string& xml, const Span& tag);
// Where a double-quoted attribute's value begins in a start tag (after any XML whitespace and the
// name); npos when the tag lacks it or its closing quote.
size_t AttributeValueAt(std::string_view tag, std::string_view name);
// A double-quoted attribute of a start tag; found tells whether it was there.
std::string Attribute(std::string_view tag, std::string_view name, bool* found = nullptr);
// The whole element whose start tag is tag: up to its end tag unless it closes itself.
Span Element(const std::string& xml, const std::string& name, const Span& tag);

// A part name from a relationship's target, seen from the folder of the part that holds it ("xl");
// empty when it leaves the package or is written in a way this does not follow.
std::string PartOfTarget(const std::string& folder, const std::string& target);
std::string FolderOf(const std::string& part);
std::string RelsOf(const std::string& part);
bool EndsWith(const std::string& text, const std::string& tail);

struct Relationship {
    Span element;
    std::string id, type, target;
    bool external = false;
};
std::vector<Relationship> Relationships(const std::string& rels);

// A package whose parts the office would read otherwise than they are written: a part that is not
// well-formed XML, or a part a sheet needs missing. Raised by the package readers, which leave such
// a package as it was; the report names the template it was copied from.
class BrokenPackage : public std::runtime_error {
public:
    // sheet: the sheet the part belongs to, when it is one; where: its line and column, or 0.
    BrokenPackage(std::string part, std::string sheet, int line, int column, std::string problem);
    // The message for the user, naming the workbook file the package came from.
    std::string Message(const std::string& file) const;

private:
    std::string m_part, m_sheet, m_problem;
    int m_line = 0, m_column = 0;
};
// Raises BrokenPackage for a broken reading of part.
void ThrowIfBroken(const xml_stream::PartReading& reading, const std::string& part, const std::string& sheet = {});

// A relationship of a part, read through the XML parser.
struct PartRelationship {
    std::string id, type, target;
    bool external = false;
    // The part it names, from the folder of the part holding it; empty when it leaves the package or
    // is written in a way PartOfTarget does not follow.
    std::string part;
};
// The relationships of part (none when it has no relationships part); nothing when they cannot be
// read for sure. Raises BrokenPackage when they are not well-formed.
std::optional<std::vector<PartRelationship>> ReadRelationships(zip_t* archive, const std::string& part);

using Edit = std::pair<Span, std::string>;
// The text with each span (none overlapping) replaced by its new text.
std::string Edited(const std::string& text, std::vector<Edit> edits);
std::string WithoutSpans(const std::string& text, const std::vector<Span>& spans);

} // namespace package_xml
