#include "PackageXml.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace package_xml {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

Span StartTag(const std::string& xml, const std::string& name, size_t from, size_t limit)
{
    // Called per cell of large sheets: no allocation, one scan for '<'.
    const size_t end = std::min(limit, xml.size());
    const char* const data = xml.data();
    for (size_t at = from; at < end;) {
        const void* found = std::memchr(data + at, '<', end - at);
        if (found == nullptr)
            return {};
        at = static_cast<size_t>(static_cast<const char*>(found) - data);
        const size_t after = at + 1 + name.size();
        if (after > end)
            return {};
        if (xml.compare(at + 1, name.size(), name) == 0 && after < xml.size() &&
            (IsSpace(xml[after]) || xml[after] == '>' || xml[after] == '/')) {
            const size_t close = xml.find('>', after);
            if (close == std::string::npos)
                return {};
            return {at, close + 1};
        }
        ++at;
    }
    return {};
}

bool SelfClosing(const std::string& xml, const Span& tag)
{
    return tag.end >= 2 && xml[tag.end - 2] == '/';
}

size_t AttributeValueAt(std::string_view tag, std::string_view name)
{
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const size_t equals = at + name.size();
        if (at == 0 || !IsSpace(tag[at - 1]) || tag.substr(equals, 2) != "=\"")
            continue;
        const size_t value = equals + 2;
        return tag.find('"', value) == std::string_view::npos ? std::string::npos : value;
    }
    return std::string::npos;
}

std::string Attribute(std::string_view tag, std::string_view name, bool* found)
{
    const size_t value = AttributeValueAt(tag, name);
    if (found != nullptr)
        *found = value != std::string::npos;
    if (value == std::string::npos)
        return std::string();
    return std::string(tag.substr(value, tag.find('"', value) - value));
}

Span Element(const std::string& xml, const std::string& name, const Span& tag)
{
    if (SelfClosing(xml, tag))
        return tag;
    const size_t endTag = xml.find("</" + name + ">", tag.end);
    if (endTag == std::string::npos)
        return {};
    return {tag.begin, endTag + name.size() + 3};
}

std::string PartOfTarget(const std::string& folder, const std::string& target)
{
    if (target.empty() || target.find_first_of("%\\?#") != std::string::npos)
        return std::string();
    std::vector<std::string> parts;
    std::string path = target.front() == '/' ? target.substr(1) : folder + "/" + target;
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
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "_rels/" + part + ".rels"
                                      : part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Relationship> Relationships(const std::string& rels)
{
    std::vector<Relationship> found;
    for (Span tag = StartTag(rels, "Relationship", 0); tag.begin != std::string::npos;
         tag = StartTag(rels, "Relationship", tag.end)) {
        const std::string text = rels.substr(tag.begin, tag.end - tag.begin);
        Relationship rel;
        rel.element = Element(rels, "Relationship", tag);
        rel.id = Attribute(text, "Id");
        rel.type = Attribute(text, "Type");
        rel.target = Attribute(text, "Target");
        rel.external = Attribute(text, "TargetMode") == "External";
        found.push_back(rel);
    }
    return found;
}

std::string Edited(const std::string& text, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.first.begin < b.first.begin; });
    std::string out;
    size_t from = 0;
    for (const auto& [span, replacement] : edits) {
        out.append(text, from, span.begin - from);
        out += replacement;
        from = span.end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string WithoutSpans(const std::string& text, const std::vector<Span>& spans)
{
    std::vector<Edit> edits;
    for (const Span& span : spans)
        edits.push_back({span, std::string()});
    return Edited(text, edits);
}

BrokenPackage::BrokenPackage(std::string part, std::string sheet, int line, int column, std::string problem)
    : std::runtime_error(part + ": " + problem), m_part(std::move(part)), m_sheet(std::move(sheet)),
      m_problem(std::move(problem)), m_line(line), m_column(column)
{
}

std::string BrokenPackage::Message(const std::string& file) const
{
    std::string text = "[" + file + "]ひな形ファイルが壊れています。\r\n";
    text += m_sheet.empty() ? m_part : "シート「" + m_sheet + "」(" + m_part + ")";
    if (m_line > 0)
        text += "の" + std::to_string(m_line) + "行目" + std::to_string(m_column) + "文字目";
    return text + ": " + m_problem;
}

void ThrowIfBroken(const xml_stream::PartReading& reading, const std::string& part, const std::string& sheet)
{
    if (reading.outcome == xml_stream::Outcome::Broken)
        throw BrokenPackage(part, sheet, reading.line, reading.column, reading.problem);
}

namespace {

class RelationshipReader : public xml_stream::XmlHandler {
public:
    explicit RelationshipReader(std::string folder) : m_folder(std::move(folder)) {}

    void Start(const xml_stream::XmlElement& element) override
    {
        ++m_depth;
        if (m_depth == 1) {
            if (!element.Is("Relationships", xml_stream::kPackageRelNs))
                Unsure();
            return;
        }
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
        if (!rel.external)
            rel.part = PartOfTarget(m_folder, rel.target);
        found.push_back(std::move(rel));
    }
    void End(const xml_stream::XmlElement&) override { --m_depth; }

    std::vector<PartRelationship> found;

private:
    std::string m_folder;
    int m_depth = 0;
};

} // namespace

std::optional<std::vector<PartRelationship>> ReadRelationships(zip_t* archive, const std::string& part)
{
    const std::string rels = RelsOf(part);
    RelationshipReader reader(FolderOf(part));
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, rels, reader);
    ThrowIfBroken(reading, rels);
    if (reading.outcome == xml_stream::Outcome::Missing)
        return std::vector<PartRelationship>();
    if (!reading.Read())
        return std::nullopt;
    return std::move(reader.found);
}

} // namespace package_xml
