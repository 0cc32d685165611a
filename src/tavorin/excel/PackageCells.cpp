#include "PackageCells.h"

#include "CellText.h"
#include "PackageXml.h"
#include "TextCodec.h"
#include "ZipEntries.h"

#include <cstdlib>
#include <vector>

namespace {
// Named apart: the package readers beside this one share a build unit and names of their own.
namespace stored_cells {

using namespace package_xml;

// The package parts are read by plain text search, as the office writes them; whatever does not
// match that shape makes the reading unsure.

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
    if (StartTag(xml, "rPh", begin, end).begin != std::string::npos)
        return false;
    for (Span tag = StartTag(xml, "t", begin, end); tag.begin != std::string::npos; tag = StartTag(xml, "t", tag.end, end)) {
        if (tag.end > end)
            return false;
        if (SelfClosing(xml, tag))
            continue;
        const size_t stop = xml.find("</t>", tag.end);
        if (stop == std::string::npos || stop > end || !DecodeXmlText(xml, tag.end, stop, text))
            return false;
        tag.end = stop;
    }
    return true;
}

// The part a relationship of the workbook names, when it is one inside the package written plainly.
std::string WorkbookPart(const Relationship& rel)
{
    if (rel.external || rel.target.find("..") != std::string::npos)
        return std::string();
    return PartOfTarget("xl", rel.target);
}

// The shared string table; false when it cannot be read whole.
bool ReadSharedStrings(zip_t* archive, const std::string& rels, std::vector<std::string>& strings)
{
    std::string part;
    for (const Relationship& rel : Relationships(rels))
        if (EndsWith(rel.type, "/sharedStrings"))
            part = WorkbookPart(rel);
    std::string xml;
    if (part.empty() || !zip_entries::Read(archive, part, xml))
        return false;
    for (Span tag = StartTag(xml, "si", 0); tag.begin != std::string::npos; tag = StartTag(xml, "si", tag.end)) {
        std::string text;
        if (!SelfClosing(xml, tag)) {
            const size_t end = xml.find("</si>", tag.end);
            if (end == std::string::npos || !ItemText(xml, tag.end, end, text))
                return false;
            tag.end = end;
        }
        strings.push_back(std::move(text));
    }
    return true;
}

} // namespace stored_cells
} // namespace

namespace package_cells {

SheetPart FindSheetPart(zip_t* archive, const std::string& workbook, const std::string& name)
{
    using namespace stored_cells;
    SheetPart found;
    const Span sheets = StartTag(workbook, "sheets", 0);
    if (sheets.begin == std::string::npos || !zip_entries::Read(archive, "xl/_rels/workbook.xml.rels", found.workbookRels))
        return found;
    const size_t sheetsEnd = workbook.find("</sheets>", sheets.end);
    int index = 0;
    for (Span tag = StartTag(workbook, "sheet", sheets.end, sheetsEnd); tag.begin != std::string::npos;
         tag = StartTag(workbook, "sheet", tag.end, sheetsEnd), ++index) {
        const std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
        bool named = false;
        const std::string written = Attribute(text, "name", &named);
        std::string own;
        if (!named || !DecodeXmlText(written, 0, written.size(), own) || own != name)
            continue;
        const std::string id = Attribute(text, "r:id");
        for (const Relationship& rel : Relationships(found.workbookRels))
            if (!id.empty() && rel.id == id && EndsWith(rel.type, "/worksheet"))
                found.part = WorkbookPart(rel);
        found.index = index;
        return found;
    }
    return found;
}

std::optional<TextGrid> BlockTexts(zip_t* archive, const std::string& workbookRels, const std::string& xml,
                                   const ExcelArea& block)
{
    using namespace stored_cells;
    const Span data = StartTag(xml, "sheetData", 0);
    if (data.begin == std::string::npos || block.left < 0 || block.top < 0 || block.right < block.left ||
        block.bottom < block.top)
        return std::nullopt;
    TextGrid grid(static_cast<size_t>(block.bottom - block.top + 1),
                  TextRow(static_cast<size_t>(block.right - block.left + 1)));
    if (SelfClosing(xml, data))
        return grid;
    const size_t dataEnd = xml.find("</sheetData>", data.end);
    if (dataEnd == std::string::npos)
        return std::nullopt;
    std::vector<std::string> shared;
    bool sharedRead = false;
    // Names made once: this loop runs for every cell of sheets with tens of thousands.
    static const std::string kCell = "c", kFormula = "f", kValue = "v";
    const std::string_view sheet(xml);
    for (Span tag = StartTag(xml, kCell, data.end, dataEnd); tag.begin != std::string::npos;
         tag = StartTag(xml, kCell, tag.end, dataEnd)) {
        if (tag.end > dataEnd)
            return std::nullopt;
        const std::string_view text(xml.data() + tag.begin, tag.end - tag.begin);
        bool found = false;
        ExcelCellPos pos;
        if (!ParseCellRef(Attribute(text, "r", &found), pos))
            return std::nullopt;
        const bool empty = SelfClosing(xml, tag);
        const size_t content = tag.end;
        const size_t end = empty ? content : sheet.find("</c>", content);
        if (end == std::string::npos || end > dataEnd)
            return std::nullopt;
        tag.end = end;
        if (pos.column < block.left || pos.column > block.right || pos.row < block.top || pos.row > block.bottom)
            continue;
        // An empty element holds neither formula nor value.
        if (content != end && StartTag(xml, kFormula, content, end).begin != std::string::npos)
            return std::nullopt;
        const std::string type = Attribute(text, "t", &found);
        std::string value;
        if (!found || type == "n") {
            // A cell without a value is empty; a number needs its cell's format.
            if (content != end && StartTag(xml, kValue, content, end).begin != std::string::npos)
                return std::nullopt;
        } else if (type == "inlineStr") {
            if (!empty && !ItemText(xml, content, end, value))
                return std::nullopt;
        } else if (type == "s") {
            const size_t v = xml.find("<v>", content);
            if (v == std::string::npos || v > end)
                return std::nullopt;
            char* stop = nullptr;
            const unsigned long index = std::strtoul(xml.c_str() + v + 3, &stop, 10);
            if (*stop != '<')
                return std::nullopt;
            if (!sharedRead && !ReadSharedStrings(archive, workbookRels, shared))
                return std::nullopt;
            sharedRead = true;
            if (index >= shared.size())
                return std::nullopt;
            value = shared[index];
        } else {
            return std::nullopt;
        }
        grid[static_cast<size_t>(pos.row - block.top)][static_cast<size_t>(pos.column - block.left)] =
            TrimCellText(value);
    }
    return grid;
}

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

} // namespace package_cells

std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address)
{
    std::vector<ExcelArea> areas;
    if (!ParseAreaList(address, areas) || areas.size() != 1 || areas.front().wholeColumns || areas.front().wholeRows)
        return std::nullopt;
    int error = 0;
    const zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    std::string workbook;
    if (!archive || !zip_entries::Read(archive.get(), "xl/workbook.xml", workbook))
        return std::nullopt;
    const package_cells::SheetPart part = package_cells::FindSheetPart(archive.get(), workbook, sheet);
    std::string xml;
    if (part.part.empty() || !zip_entries::Read(archive.get(), part.part, xml))
        return std::nullopt;
    if (package_xml::StartTag(xml, "legacyDrawing", 0).begin != std::string::npos ||
        xml.find("sparklineGroup") != std::string::npos)
        return std::nullopt;
    return package_cells::BlockTexts(archive.get(), part.workbookRels, xml, areas.front());
}
