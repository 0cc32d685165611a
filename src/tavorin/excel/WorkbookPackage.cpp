#include "WorkbookPackage.h"

#include "PackageXml.h"
#include "ZipEntries.h"

#include <algorithm>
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
