#include "PackageCells.h"

#include "CellText.h"
#include "ExcelAddress.h"
#include "TextCodec.h"
#include "ZipEntries.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
// Named apart: the package readers beside this one share a build unit and names of their own.
namespace stored_cells {

// The package parts are read by plain text search, as the office writes them; whatever does not
// match that shape makes the reading unsure.

bool IsNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// The start tag "<name ...>" (exactly that element) beginning in [from, limit); npos when there is none.
size_t FindStartTag(const std::string& xml, const std::string& name, size_t from, size_t limit = std::string::npos)
{
    const std::string open = "<" + name;
    const std::string_view text = std::string_view(xml).substr(0, std::min(limit, xml.size()));
    for (size_t at = text.find(open, from); at != std::string::npos; at = text.find(open, at + 1))
        if (at + open.size() < xml.size() && IsNameEnd(xml[at + open.size()]))
            return at;
    return std::string::npos;
}

// A double-quoted attribute of the tag text; found tells whether it was there.
std::string AttributeOf(const std::string& tag, const std::string& name, bool& found)
{
    const std::string key = name + "=\"";
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' && tag[at - 1] != '\r'))
            continue;
        const size_t value = at + key.size();
        const size_t quote = tag.find('"', value);
        if (quote == std::string::npos)
            break;
        found = true;
        return tag.substr(value, quote - value);
    }
    found = false;
    return std::string();
}

// XML character data as text; false for what the office could read otherwise: a carriage return
// (XML turns it into a line feed), a character reference to one or to nothing printable, the
// package's own "_xHHHH_" escapes, an unknown entity.
bool DecodeXmlText(const std::string& xml, size_t begin, size_t end, std::string& out)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (size_t i = begin; i < end;) {
        const char c = xml[i];
        if (c == '\r' || (c == '_' && xml.compare(i, 2, "_x") == 0))
            return false;
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const size_t semicolon = xml.find(';', i);
        if (semicolon == std::string::npos || semicolon >= end)
            return false;
        if (xml[i + 1] == '#') {
            const bool hex = xml[i + 2] == 'x';
            const std::string digits = xml.substr(i + (hex ? 3 : 2), semicolon - i - (hex ? 3 : 2));
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            if (digits.empty() || *stop != '\0' || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            TextCodec::AppendUtf8(out, static_cast<char32_t>(code));
        } else {
            bool known = false;
            for (const auto& [name, replacement] : kEntities) {
                if (xml.compare(i + 1, semicolon - i, name) == 0) {
                    out += replacement;
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        i = semicolon + 1;
    }
    return true;
}

// The text of a string item (<is> or <si>) from begin to end: its <t> elements joined. False with
// phonetic runs, which the office keeps apart.
bool ItemText(const std::string& xml, size_t begin, size_t end, std::string& text)
{
    if (FindStartTag(xml, "rPh", begin, end) != std::string::npos)
        return false;
    for (size_t at = FindStartTag(xml, "t", begin, end); at != std::string::npos; at = FindStartTag(xml, "t", at + 1, end)) {
        const size_t close = xml.find('>', at);
        if (close == std::string::npos || close >= end)
            return false;
        if (xml[close - 1] == '/')
            continue;
        const size_t stop = xml.find("</t>", close);
        if (stop == std::string::npos || stop > end || !DecodeXmlText(xml, close + 1, stop, text))
            return false;
        at = stop;
    }
    return true;
}

// The relationship target of the workbook relationships text whose attribute (Id or Type) matches:
// Id exactly, Type by its ending. The part's name in the package; empty when none.
std::string RelationshipTarget(const std::string& rels, const std::string& attribute, const std::string& value)
{
    for (size_t at = FindStartTag(rels, "Relationship", 0); at != std::string::npos;
         at = FindStartTag(rels, "Relationship", at + 1)) {
        const std::string tag = rels.substr(at, rels.find('>', at) - at);
        bool found = false;
        const std::string own = AttributeOf(tag, attribute, found);
        const bool matches = attribute == "Type" ? own.size() >= value.size() &&
                                                       own.compare(own.size() - value.size(), value.size(), value) == 0
                                                 : own == value;
        if (!found || !matches)
            continue;
        const std::string target = AttributeOf(tag, "Target", found);
        if (!found || target.empty() || target.find("..") != std::string::npos)
            return std::string();
        return target.front() == '/' ? target.substr(1) : "xl/" + target;
    }
    return std::string();
}

// The part of the sheet called name; empty when the workbook has no such sheet.
std::string SheetPart(zip_t* archive, const std::string& name, std::string& rels)
{
    std::string workbook;
    if (!zip_entries::Read(archive, "xl/workbook.xml", workbook) ||
        !zip_entries::Read(archive, "xl/_rels/workbook.xml.rels", rels))
        return std::string();
    for (size_t at = FindStartTag(workbook, "sheet", 0); at != std::string::npos;
         at = FindStartTag(workbook, "sheet", at + 1)) {
        const std::string tag = workbook.substr(at, workbook.find('>', at) - at);
        bool found = false;
        const std::string written = AttributeOf(tag, "name", found);
        std::string own;
        if (!found || !DecodeXmlText(written, 0, written.size(), own) || own != name)
            continue;
        const std::string id = AttributeOf(tag, "r:id", found);
        return found ? RelationshipTarget(rels, "Id", id) : std::string();
    }
    return std::string();
}

// The shared string table; false when it cannot be read whole.
bool ReadSharedStrings(zip_t* archive, const std::string& rels, std::vector<std::string>& strings)
{
    const std::string part = RelationshipTarget(rels, "Type", "/sharedStrings");
    std::string xml;
    if (part.empty() || !zip_entries::Read(archive, part, xml))
        return false;
    for (size_t at = FindStartTag(xml, "si", 0); at != std::string::npos; at = FindStartTag(xml, "si", at + 1)) {
        const size_t close = xml.find('>', at);
        if (close == std::string::npos)
            return false;
        std::string text;
        if (xml[close - 1] != '/') {
            const size_t end = xml.find("</si>", close);
            if (end == std::string::npos || !ItemText(xml, close + 1, end, text))
                return false;
            at = end;
        }
        strings.push_back(std::move(text));
    }
    return true;
}

// A cell reference as written ("B12"), zero-based; false for anything else.
bool ParseCellRef(const std::string& ref, ExcelCellPos& pos)
{
    size_t i = 0;
    int column = 0;
    while (i < ref.size() && i < 3 && ref[i] >= 'A' && ref[i] <= 'Z')
        column = column * 26 + (ref[i++] - 'A' + 1);
    const size_t digits = i;
    long row = 0;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000)
        row = row * 10 + (ref[i++] - '0');
    if (digits == 0 || i == digits || i != ref.size() || row < 1)
        return false;
    pos = {column - 1, static_cast<int>(row - 1)};
    return true;
}

} // namespace stored_cells
} // namespace

std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address)
{
    using namespace stored_cells;
    std::vector<ExcelArea> areas;
    if (!ParseAreaList(address, areas) || areas.size() != 1 || areas.front().wholeColumns || areas.front().wholeRows)
        return std::nullopt;
    const ExcelArea block = areas.front();
    int error = 0;
    const zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    std::string rels;
    const std::string part = SheetPart(archive.get(), sheet, rels);
    std::string xml;
    if (part.empty() || !zip_entries::Read(archive.get(), part, xml))
        return std::nullopt;
    const size_t dataBegin = FindStartTag(xml, "sheetData", 0);
    if (dataBegin == std::string::npos || FindStartTag(xml, "legacyDrawing", 0) != std::string::npos ||
        xml.find("sparklineGroup") != std::string::npos)
        return std::nullopt;
    const size_t dataEnd = xml.find("</sheetData>", dataBegin);

    TextGrid grid(static_cast<size_t>(block.bottom - block.top + 1),
                  TextRow(static_cast<size_t>(block.right - block.left + 1)));
    std::vector<std::string> shared;
    bool sharedRead = false;
    for (size_t at = FindStartTag(xml, "c", dataBegin, dataEnd); at != std::string::npos;
         at = FindStartTag(xml, "c", at + 1, dataEnd)) {
        const size_t close = xml.find('>', at);
        if (close == std::string::npos || close > dataEnd)
            return std::nullopt;
        const std::string tag = xml.substr(at, close - at);
        bool found = false;
        ExcelCellPos pos;
        if (!ParseCellRef(AttributeOf(tag, "r", found), pos))
            return std::nullopt;
        const bool empty = xml[close - 1] == '/';
        const size_t end = empty ? close : xml.find("</c>", close);
        if (end == std::string::npos || end > dataEnd)
            return std::nullopt;
        at = end;
        if (pos.column < block.left || pos.column > block.right || pos.row < block.top || pos.row > block.bottom)
            continue;
        if (FindStartTag(xml, "f", close, end) != std::string::npos)
            return std::nullopt;
        const std::string type = AttributeOf(tag, "t", found);
        std::string text;
        if (!found || type == "n") {
            // A cell without a value is empty; a number needs its cell's format.
            if (FindStartTag(xml, "v", close, end) != std::string::npos)
                return std::nullopt;
        } else if (type == "inlineStr") {
            if (!empty && !ItemText(xml, close + 1, end, text))
                return std::nullopt;
        } else if (type == "s") {
            const size_t v = xml.find("<v>", close);
            if (v == std::string::npos || v > end)
                return std::nullopt;
            char* stop = nullptr;
            const unsigned long index = std::strtoul(xml.c_str() + v + 3, &stop, 10);
            if (*stop != '<')
                return std::nullopt;
            if (!sharedRead && !ReadSharedStrings(archive.get(), rels, shared))
                return std::nullopt;
            sharedRead = true;
            if (index >= shared.size())
                return std::nullopt;
            text = shared[index];
        } else {
            return std::nullopt;
        }
        grid[static_cast<size_t>(pos.row - block.top)][static_cast<size_t>(pos.column - block.left)] =
            TrimCellText(text);
    }
    return grid;
}
