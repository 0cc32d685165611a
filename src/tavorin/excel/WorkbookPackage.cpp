#include "WorkbookPackage.h"

#include "PackageXml.h"
#include "ZipEntries.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr const char* kCoreXml = "docProps/core.xml";

struct ElementSpan {
    size_t begin = 0;        // '<' of the start tag
    size_t contentBegin = 0; // after the start tag's '>'
    size_t contentEnd = 0;   // '<' of the end tag
    size_t end = 0;          // after the end tag's '>'
};

bool FindRevisionElement(const std::string& xml, ElementSpan& span)
{
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        size_t nameEnd = pos + 1;
        while (nameEnd < xml.size() && xml[nameEnd] != '>' && xml[nameEnd] != '/' && xml[nameEnd] != ' ' &&
               xml[nameEnd] != '\t' && xml[nameEnd] != '\r' && xml[nameEnd] != '\n')
            ++nameEnd;
        const std::string name = xml.substr(pos + 1, nameEnd - pos - 1);
        const size_t colon = name.rfind(':');
        const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
        const size_t close = xml.find('>', nameEnd);
        if (close == std::string::npos)
            return false;
        if (local == "revision") {
            span.begin = pos;
            if (xml[close - 1] == '/') {
                span.contentBegin = span.contentEnd = close + 1;
                span.end = close + 1;
                return true;
            }
            span.contentBegin = close + 1;
            const std::string endTag = "</" + name;
            const size_t endPos = xml.find(endTag, span.contentBegin);
            if (endPos == std::string::npos)
                return false;
            const size_t endClose = xml.find('>', endPos);
            if (endClose == std::string::npos)
                return false;
            span.contentEnd = endPos;
            span.end = endClose + 1;
            return true;
        }
        pos = close + 1;
    }
    return false;
}

std::string XmlUnescape(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                const std::string e = entity;
                if (text.compare(i, e.size(), e) == 0) {
                    out += c;
                    i += e.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The core properties of the package; false when it has none.
bool ReadCoreXml(zip_t* archive, std::string& xml)
{
    return zip_entries::Read(archive, kCoreXml, xml);
}

} // namespace

std::string RevisionOfCoreXml(const std::string& xml, bool* found)
{
    ElementSpan span;
    const bool has = FindRevisionElement(xml, span);
    if (found != nullptr)
        *found = has;
    if (!has)
        return std::string();
    return XmlUnescape(xml.substr(span.contentBegin, span.contentEnd - span.contentBegin));
}

std::string WithRevisionInCoreXml(const std::string& xml, const std::string& revision)
{
    ElementSpan span;
    if (FindRevisionElement(xml, span)) {
        if (revision.empty())
            return xml.substr(0, span.begin) + xml.substr(span.end);
        if (span.contentBegin == span.end) // self-closing: write it out in full
            return xml.substr(0, span.begin) + "<cp:revision>" + XmlEscape(revision) + "</cp:revision>" +
                   xml.substr(span.end);
        return xml.substr(0, span.contentBegin) + XmlEscape(revision) + xml.substr(span.contentEnd);
    }
    if (revision.empty())
        return xml;
    const size_t rootEnd = xml.rfind("</");
    if (rootEnd == std::string::npos || xml.find("xmlns:cp=") == std::string::npos)
        return xml;
    return xml.substr(0, rootEnd) + "<cp:revision>" + XmlEscape(revision) + "</cp:revision>" + xml.substr(rootEnd);
}

std::string ReadWorkbookRevision(const std::string& path)
{
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return std::string();
    std::string xml;
    if (!ReadCoreXml(archive.get(), xml))
        return std::string();
    return RevisionOfCoreXml(xml);
}

namespace {
// Named apart: the package readers beside this one share a build unit and names of their own.
namespace text_formats {

using namespace package_xml;

// The values of every attribute called name in xml, whatever element holds it and however it is
// quoted; nothing when one is written in a way this does not follow.
std::optional<std::vector<std::string>> AttributeValues(const std::string& xml, const std::string& name)
{
    std::vector<std::string> values;
    for (size_t at = xml.find(name); at != std::string::npos; at = xml.find(name, at + 1)) {
        size_t i = at + name.size();
        while (i < xml.size() && IsSpace(xml[i]))
            ++i;
        if (i >= xml.size() || xml[i] != '=')
            return std::nullopt;
        for (++i; i < xml.size() && IsSpace(xml[i]);)
            ++i;
        if (i >= xml.size() || (xml[i] != '"' && xml[i] != '\''))
            return std::nullopt;
        const size_t close = xml.find(xml[i], i + 1);
        if (close == std::string::npos)
            return std::nullopt;
        values.push_back(xml.substr(i + 1, close - i - 1));
    }
    return values;
}

// Whether a numFmtId value may name the built-in text format "@" (49); anything but a number may.
bool MayBeTextFormatId(const std::string& value)
{
    const size_t first = value.find_first_not_of(" \t\r\n");
    const size_t last = value.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return true;
    const std::string digits = value.substr(first, last - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return true;
    const size_t significant = digits.find_first_not_of('0');
    return significant != std::string::npos && digits.substr(significant) == "49";
}

// The target of the one relationship of rels whose type ends with tail, empty when there is none;
// nothing when there are several, or one leaves the package or has no target.
std::optional<std::string> OnlyTarget(const std::string& rels, const std::string& tail)
{
    std::optional<std::string> target = std::string();
    for (const Relationship& rel : Relationships(rels)) {
        if (!EndsWith(rel.type, tail))
            continue;
        if (!target->empty() || rel.external || rel.target.empty())
            return std::nullopt;
        target = rel.target;
    }
    // A relationship written in a way the reading above misses is no proof that there is none.
    if (target->empty() && rels.find(tail) != std::string::npos)
        return std::nullopt;
    return target;
}

} // namespace text_formats
} // namespace

bool MayHoldTextFormat(const std::string& path)
{
    using namespace text_formats;
    int error = 0;
    const zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    std::string packageRels;
    if (!archive || !zip_entries::Read(archive.get(), "_rels/.rels", packageRels))
        return true;
    const std::optional<std::string> document = OnlyTarget(packageRels, "/officeDocument");
    const std::string workbook = document ? PartOfTarget("", *document) : std::string();
    std::string workbookRels;
    if (workbook.empty() || zip_name_locate(archive.get(), workbook.c_str(), 0) < 0 ||
        !zip_entries::Read(archive.get(), RelsOf(workbook), workbookRels))
        return true;
    const std::optional<std::string> styles = OnlyTarget(workbookRels, "/styles");
    if (!styles)
        return true;
    if (styles->empty())
        return false; // no styles part: every cell has the general format
    const std::string part = PartOfTarget(FolderOf(workbook), *styles);
    std::string xml;
    if (part.empty() || !zip_entries::Read(archive.get(), part, xml) || xml.find("styleSheet") == std::string::npos)
        return true;
    const std::optional<std::vector<std::string>> ids = AttributeValues(xml, "numFmtId");
    const std::optional<std::vector<std::string>> codes = AttributeValues(xml, "formatCode");
    if (!ids || !codes)
        return true;
    // Conservative: an "@" in any section or within quotes, or a character reference that could be one.
    return std::any_of(ids->begin(), ids->end(), MayBeTextFormatId) ||
           std::any_of(codes->begin(), codes->end(), [](const std::string& code) {
               return code.find('@') != std::string::npos || code.find("&#") != std::string::npos;
           });
}

namespace {

// The sheet parts in workbook order ("xl/worksheets/sheet1.xml", ...).
std::vector<std::string> SheetParts(zip_t* archive, const std::string& workbook)
{
    std::string rels;
    std::vector<std::string> parts;
    if (!zip_entries::Read(archive, "xl/_rels/workbook.xml.rels", rels))
        return parts;
    size_t pos = workbook.find("<sheets");
    while ((pos = workbook.find("<sheet ", pos)) != std::string::npos) {
        const std::string tag = workbook.substr(pos, workbook.find('>', pos) - pos);
        pos += 7;
        const size_t id = tag.find(":id=\"");
        if (id == std::string::npos)
            continue;
        const std::string rid = tag.substr(id + 5, tag.find('"', id + 5) - id - 5);
        const size_t rel = rels.find("Id=\"" + rid + "\"");
        if (rel == std::string::npos)
            continue;
        const size_t relStart = rels.rfind('<', rel);
        const std::string relTag = rels.substr(relStart, rels.find('>', rel) - relStart);
        const size_t target = relTag.find("Target=\"");
        if (target == std::string::npos)
            continue;
        std::string path = relTag.substr(target + 8, relTag.find('"', target + 8) - target - 8);
        parts.push_back(path.front() == '/' ? path.substr(1) : "xl/" + path);
    }
    return parts;
}

} // namespace

std::string WithAttributeInXml(const std::string& xml, const std::string& element, const std::string& attribute,
                               const std::string& value)
{
    const package_xml::Span tag = package_xml::StartTag(xml, element, 0);
    if (tag.begin == std::string::npos)
        return xml;
    const size_t tagEnd = package_xml::SelfClosing(xml, tag) ? tag.end - 2 : tag.end - 1;
    const size_t at = package_xml::AttributeValueAt(xml.substr(tag.begin, tagEnd - tag.begin), attribute);
    if (at == std::string::npos)
        return xml.substr(0, tagEnd) + " " + attribute + "=\"" + value + "\"" + xml.substr(tagEnd);
    const size_t valueStart = tag.begin + at;
    return xml.substr(0, valueStart) + value + xml.substr(xml.find('"', valueStart));
}

bool FinishStoredWorkbook(const std::string& path, const std::string& revision)
{
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    if (!archive)
        return true;
    bool changed = false;
    std::string core;
    if (ReadCoreXml(archive.get(), core)) {
        const std::string updated = WithRevisionInCoreXml(core, revision);
        if (updated != core) {
            if (!zip_entries::Replace(archive.get(), kCoreXml, updated))
                return false;
            changed = true;
        }
    }
    std::string workbook;
    if (zip_entries::Read(archive.get(), "xl/workbook.xml", workbook)) {
        const std::string updated = WithAttributeInXml(workbook, "workbookView", "activeTab", "0");
        if (updated != workbook) {
            if (!zip_entries::Replace(archive.get(), "xl/workbook.xml", updated))
                return false;
            changed = true;
        }
        const std::vector<std::string> sheets = SheetParts(archive.get(), workbook);
        for (size_t i = 0; i < sheets.size(); ++i) {
            std::string sheet;
            if (!zip_entries::Read(archive.get(), sheets[i], sheet))
                continue;
            std::string selected = WithAttributeInXml(sheet, "sheetView", "tabSelected", i == 0 ? "true" : "false");
            if (i == 0 && selected.find("<selection") != std::string::npos) {
                selected = WithAttributeInXml(selected, "selection", "activeCell", "A1");
                selected = WithAttributeInXml(selected, "selection", "sqref", "A1");
            }
            if (selected != sheet) {
                if (!zip_entries::Replace(archive.get(), sheets[i], selected))
                    return false;
                changed = true;
            }
        }
    }
    if (!changed)
        return true;
    return zip_entries::Close(archive);
}
