/*
 * Works out where the parts of an .xlsx package lie and reads the relationships that link them.
 * ReadRelationships streams a relationships entry through RelationshipReader, which resolves
 * internal targets with PartOfTarget against the folder of the holding part and then lets
 * OfficeEntry settle which zip entry stands for the name. XML that is broken or declares entities
 * leaves as a BrokenPackage exception. A missing entry gives an empty list, while a doubtful
 * reading gives nothing at all, so callers have to tell these two apart.
 */
#include "PackageXml.h"

#include <algorithm>

namespace package_xml {

std::string PartOfTarget(const std::string& folder, const std::string& target)
{
    // Targets with escapes, backslashes, a query or a fragment are refused instead of being
    // resolved to a name that may be wrong.
    if (target.empty() || target.find_first_of("%\\?#") != std::string::npos)
        return std::string();
    std::vector<std::string> parts;
    std::string path = target.front() == '/' ? target.substr(1) : folder + "/" + target;
    // Running on while begin equals the size takes in a last segment that no slash ends. From the
    // folder "xl", "../docProps/app.xml" pushes xl, drops it again at ".." and gives
    // "docProps/app.xml". An empty folder only adds an empty segment, which is skipped.
    for (size_t begin = 0; begin <= path.size();) {
        const size_t slash = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, slash - begin);
        if (segment == "..") {
            if (parts.empty())
                return std::string();
            parts.pop_back();
        } else if (!segment.empty() && segment != ".") {
            parts.push_back(segment);
        }
        begin = slash + 1;
    }
    std::string part;
    for (const std::string& segment : parts)
        part += (part.empty() ? "" : "/") + segment;
    return part;
}

std::string FolderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

std::string RelsOf(const std::string& part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part gives "_rels/.rels", the
    // relationships of the package itself.
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "_rels/" + part + ".rels"
                                      : part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The sizes are compared first because the unsigned subtraction would wrap for a text shorter
    // than tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool EndsWithInAnyCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && LowerAscii(text.substr(text.size() - tail.size())) == tail;
}

std::string OfficeEntry(zip_t* archive, const std::string& part)
{
    if (part.empty() || zip_name_locate(archive, part.c_str(), 0) >= 0)
        return part;
    const size_t slash = part.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::string lower = part.substr(0, name) + LowerAscii(part.substr(name));
    return lower != part && zip_name_locate(archive, lower.c_str(), 0) >= 0 ? lower : part;
}

// The base class is built before the members, so its message copies part and problem while they
// still hold their text; the moves must stay in the member initializers.
BrokenPackage::BrokenPackage(std::string part, std::string sheet, int line, int column, std::string problem)
    : std::runtime_error(part + ": " + problem), m_part(std::move(part)), m_sheet(std::move(sheet)),
      m_problem(std::move(problem)), m_line(line), m_column(column)
{
}

std::string BrokenPackage::Message(const std::string& file) const
{
    std::string text = "[" + file + "]ひな形ファイルが壊れています。\r\n";
    // A fault of the zip package as a whole names no part.
    if (m_part.empty())
        return text + m_problem;
    text += m_sheet.empty() ? m_part : "シート「" + m_sheet + "」(" + m_part + ")";
    if (m_line > 0)
        text += "の" + std::to_string(m_line) + "行目" + std::to_string(m_column) + "文字目";
    return text + ": " + m_problem;
}

void ThrowIfBroken(const xml_stream::PartReading& reading, const std::string& part, const std::string& sheet)
{
    // Other outcomes, a missing entry among them, pass through and are left to the caller.
    if (reading.outcome == xml_stream::Outcome::Broken || reading.outcome == xml_stream::Outcome::Entities)
        throw BrokenPackage(part, sheet, reading.line, reading.column, reading.problem);
}

namespace {

class RelationshipReader : public xml_stream::XmlHandler {
public:
    RelationshipReader(zip_t* archive, std::string folder) : m_archive(archive), m_folder(std::move(folder)) {}

    void Start(const xml_stream::XmlElement& element) override
    {
        ++m_depth;
        if (m_depth == 1) {
            if (!element.Is("Relationships", xml_stream::kPackageRelNs))
                Unsure();
            return;
        }
        // Deeper elements are ignored but still counted by Start and End, so that depth 2 keeps
        // meaning a direct child of the root.
        if (m_depth != 2 || !element.Is("Relationship", xml_stream::kPackageRelNs))
            return;
        PartRelationship rel;
        rel.id = element.Value("Id");
        rel.type = element.Value("Type");
        rel.target = element.Value("Target");
        const std::string_view mode = element.Value("TargetMode");
        rel.external = mode == "External";
        if (rel.id.empty() || (!mode.empty() && mode != "External" && mode != "Internal"))
            Unsure();
        // A relationship without TargetMode counts as internal. An external one keeps its target
        // text but gets no part.
        const std::string named = rel.external ? std::string() : PartOfTarget(m_folder, rel.target);
        if (!named.empty()) {
            rel.part = OfficeEntry(m_archive, named);
            // Looked up from the name the target gives, not from rel.part: where Sheet1.xml was
            // found as sheet1.xml, Sheet1.xml.rels is still tried before sheet1.xml.rels.
            rel.rels = OfficeEntry(m_archive, RelsOf(named));
        }
        found.push_back(std::move(rel));
    }
    void End(const xml_stream::XmlElement&) override { --m_depth; }

    std::vector<PartRelationship> found;

private:
    zip_t* m_archive;
    std::string m_folder;
    int m_depth = 0;
};

} // namespace

std::optional<std::vector<PartRelationship>> ReadRelationships(zip_t* archive, const std::string& part,
                                                               const std::string& rels)
{
    const std::string entry = rels.empty() ? OfficeEntry(archive, RelsOf(part)) : rels;
    // Targets are relative to the folder of the part itself, not to the _rels folder the entry
    // lies in.
    RelationshipReader reader(archive, FolderOf(part));
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, entry, reader);
    ThrowIfBroken(reading, entry);
    if (reading.outcome == xml_stream::Outcome::Missing)
        return std::vector<PartRelationship>();
    if (!reading.Read())
        return std::nullopt;
    return std::move(reader.found);
}

} // namespace package_xml
