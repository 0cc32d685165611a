#include "PackageRows.h"

#include "CellText.h"
#include "PackageXml.h"
#include "TextCodec.h"
#include "WorkbookPackage.h"
#include "ZipEntries.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace {

using namespace package_xml;

const std::string kWorkbook = "xl/workbook.xml";

// Every element a sheet may hold for its rows to be left out: plain cells (no formula), their rich
// text, columns, views without panes, page setup and merged cells. Anything else could refer to a row.
const std::set<std::string, std::less<>>& SheetElements()
{
    static const std::set<std::string, std::less<>> names = {
        "worksheet", "sheetPr", "tabColor", "outlinePr", "pageSetUpPr", "dimension", "sheetViews", "sheetView",
        "selection", "sheetFormatPr", "cols", "col", "sheetData", "row", "c", "v", "is", "t", "r", "rPr", "rFont",
        "b", "i", "strike", "condense", "extend", "outline", "shadow", "u", "vertAlign", "sz", "color", "family",
        "scheme", "charset", "rPh", "phoneticPr", "printOptions", "pageMargins", "pageSetup", "headerFooter",
        "oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter", "mergeCells", "mergeCell"};
    return names;
}

bool OnlyKnownElements(const std::string& xml)
{
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (at + 1 >= xml.size() || xml[at + 1] == '/' || xml[at + 1] == '?' || xml[at + 1] == '!')
            continue;
        size_t end = at + 1;
        while (end < xml.size() && !IsSpace(xml[end]) && xml[end] != '>' && xml[end] != '/')
            ++end;
        if (SheetElements().count(std::string_view(xml).substr(at + 1, end - at - 1)) == 0)
            return false;
    }
    return true;
}

bool HasFormula(const std::string& xml)
{
    return StartTag(xml, "f", 0).begin != std::string::npos;
}

// Character data with the XML entities resolved; nothing for an escape this does not follow (the
// spreadsheet's own "_xHHHH_" among them).
std::optional<std::string> XmlText(const std::string& raw)
{
    if (raw.find("_x") != std::string::npos)
        return std::nullopt;
    std::string text;
    for (size_t at = 0; at < raw.size();) {
        if (raw[at] != '&') {
            text += raw[at++];
            continue;
        }
        const size_t semicolon = raw.find(';', at);
        if (semicolon == std::string::npos)
            return std::nullopt;
        const std::string name = raw.substr(at + 1, semicolon - at - 1);
        static const std::pair<const char*, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        const auto found = std::find_if(std::begin(named), std::end(named), [&](const auto& n) { return name == n.first; });
        if (found != std::end(named)) {
            text += found->second;
        } else if (name.size() > 1 && name[0] == '#') {
            unsigned long code = 0;
            try {
                code = name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16) : std::stoul(name.substr(1));
            } catch (...) {
                return std::nullopt;
            }
            if (code == 0 || code > 0x10FFFF)
                return std::nullopt;
            TextCodec::AppendUtf8(text, static_cast<char32_t>(code));
        } else {
            return std::nullopt;
        }
        at = semicolon + 1;
    }
    return text;
}

// The text of a string item (a shared string or an inline one): its text runs in order, phonetic
// runs left out, as the office shows it.
std::optional<std::string> ItemText(const std::string& item)
{
    std::string runs = item;
    std::vector<Span> phonetic;
    for (Span tag = StartTag(runs, "rPh", 0); tag.begin != std::string::npos; tag = StartTag(runs, "rPh", tag.end)) {
        phonetic.push_back(Element(runs, "rPh", tag));
        if (phonetic.back().begin == std::string::npos)
            return std::nullopt;
        tag.end = phonetic.back().end;
    }
    runs = WithoutSpans(runs, phonetic);
    std::string text;
    for (Span tag = StartTag(runs, "t", 0); tag.begin != std::string::npos; tag = StartTag(runs, "t", tag.end)) {
        if (SelfClosing(runs, tag))
            continue;
        const size_t end = runs.find("</t>", tag.end);
        if (end == std::string::npos)
            return std::nullopt;
        const std::optional<std::string> part = XmlText(runs.substr(tag.end, end - tag.end));
        if (!part)
            return std::nullopt;
        text += *part;
        tag.end = end;
    }
    return text;
}

std::optional<std::vector<std::string>> SharedStrings(zip_t* archive)
{
    std::vector<std::string> strings;
    std::string xml;
    if (zip_name_locate(archive, "xl/sharedStrings.xml", 0) < 0)
        return strings;
    if (!zip_entries::Read(archive, "xl/sharedStrings.xml", xml))
        return std::nullopt;
    for (Span tag = StartTag(xml, "si", 0); tag.begin != std::string::npos; tag = StartTag(xml, "si", tag.end)) {
        const Span item = Element(xml, "si", tag);
        if (item.begin == std::string::npos)
            return std::nullopt;
        const std::optional<std::string> text = ItemText(xml.substr(item.begin, item.end - item.begin));
        if (!text)
            return std::nullopt;
        strings.push_back(*text);
        tag.end = item.end;
    }
    return strings;
}

// "AB12": column 27, row 12 (as written); false for anything else.
bool CellReference(const std::string& ref, int& column, int& row)
{
    size_t at = 0;
    column = 0;
    while (at < ref.size() && ref[at] >= 'A' && ref[at] <= 'Z' && at < 3)
        column = column * 26 + (ref[at++] - 'A' + 1);
    if (at == 0 || at == ref.size() || ref.size() - at > 7)
        return false;
    row = 0;
    for (; at < ref.size(); ++at) {
        if (ref[at] < '0' || ref[at] > '9')
            return false;
        row = row * 10 + (ref[at] - '0');
    }
    --column;
    return row > 0;
}

// Every number written in text lies above row (as written): a reference that cannot reach it.
bool NumbersAbove(const std::string& text, int row)
{
    for (size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        long long number = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            number = std::min<long long>(number * 10 + (text[at] - '0'), 1LL << 40);
        if (number >= row)
            return false;
    }
    return true;
}

struct SheetPart {
    std::string part;
    int index = -1;
};

// The part of the sheet named name and its index among the workbook's sheets; no part when the
// workbook does not name it plainly.
SheetPart PartOfSheet(zip_t* archive, const std::string& workbook, const std::string& name)
{
    std::string rels;
    if (name.empty() || name.find_first_of("&<>\"'") != std::string::npos ||
        !zip_entries::Read(archive, "xl/_rels/workbook.xml.rels", rels))
        return {};
    const Span sheets = StartTag(workbook, "sheets", 0);
    if (sheets.begin == std::string::npos)
        return {};
    const size_t sheetsEnd = workbook.find("</sheets>", sheets.end);
    int index = 0;
    for (Span tag = StartTag(workbook, "sheet", sheets.end); tag.begin != std::string::npos && tag.begin < sheetsEnd;
         tag = StartTag(workbook, "sheet", tag.end), ++index) {
        const std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
        if (Attribute(text, "name") != name)
            continue;
        const std::string id = Attribute(text, "r:id");
        for (const Relationship& rel : Relationships(rels))
            if (!id.empty() && rel.id == id && !rel.external && EndsWith(rel.type, "/worksheet"))
                return {PartOfTarget("xl", rel.target), index};
        return {};
    }
    return {};
}

// Nothing else in the package can refer to the sheet's cells: no formulas, no parts that point into
// cells, and names of the sheet only above row (as written).
bool NothingRefersAtOrBelow(zip_t* archive, const std::string& workbook, const std::string& sheet, const SheetPart& part,
                            int row)
{
    for (const char* kept : {"<externalReferences", "<pivotCaches"})
        if (workbook.find(kept) != std::string::npos)
            return false;
    const std::optional<std::vector<std::string>> entries = zip_entries::Names(archive);
    if (!entries)
        return false;
    for (const std::string& name : *entries) {
        for (const char* pointing : {"calcChain", "pivot", "externalLink", "vbaProject", "drawings/", "charts/",
                                     "tables/", "queryTables/", "comments", "threadedComments", "slicer", "timeline",
                                     "connections"})
            if (name.find(pointing) != std::string::npos)
                return false;
        // The sheet itself is looked through element by element when its rows go.
        std::string text;
        if (name.rfind("xl/worksheets/", 0) == 0 && EndsWith(name, ".xml") && name != part.part &&
            (!zip_entries::Read(archive, name, text) || HasFormula(text)))
            return false;
    }
    for (Span tag = StartTag(workbook, "definedName", 0); tag.begin != std::string::npos;
         tag = StartTag(workbook, "definedName", tag.end)) {
        const Span element = Element(workbook, "definedName", tag);
        if (element.begin == std::string::npos)
            return false;
        std::string refers = workbook.substr(tag.end, element.end - tag.end);
        const bool local = Attribute(workbook.substr(tag.begin, tag.end - tag.begin), "localSheetId") == std::to_string(part.index);
        if (refers.find(sheet) == std::string::npos) {
            if (local)
                return false;
            continue;
        }
        for (size_t at = refers.find(sheet); at != std::string::npos; at = refers.find(sheet, at))
            refers.erase(at, sheet.size());
        if (!NumbersAbove(refers, row))
            return false;
    }
    return true;
}

// The rows removed before a row (as written); -1 for a removed row itself.
class RemovedRows {
public:
    explicit RemovedRows(const std::vector<RowRun>& runs)
    {
        for (const RowRun& run : runs)
            for (int r = run.first; r < run.first + run.count; ++r)
                m_rows.insert(r + 1);
    }
    bool Empty() const { return m_rows.empty(); }
    int First() const { return *m_rows.begin(); }
    int Before(int row) const
    {
        if (m_rows.count(row) != 0)
            return -1;
        return static_cast<int>(std::distance(m_rows.begin(), m_rows.lower_bound(row)));
    }

private:
    std::set<int> m_rows;
};

// The start tag with its "r" reference moved from row to the row moved; false when it is not
// a reference to row.
bool MovedReference(std::string& tag, int row, int moved, bool cell)
{
    bool found = false;
    const std::string ref = Attribute(tag, "r", &found);
    if (!found)
        return cell; // a cell without a reference takes its place in the row
    int column = 0;
    int at = 0;
    if (cell) {
        if (!CellReference(ref, column, at) || at != row)
            return false;
        tag = WithAttributeInXml(tag, "c", "r", ColumnLetters(column) + std::to_string(moved));
        return true;
    }
    if (ref != std::to_string(row))
        return false;
    tag = WithAttributeInXml(tag, "row", "r", std::to_string(moved));
    return true;
}

// The sheet's XML with the rows gone and the rows below moved up; empty when it holds anything that
// the removal does not follow.
std::string SheetWithout(const std::string& xml, const RemovedRows& removed)
{
    const int first = removed.First();
    // A formula is no known element either.
    if (!OnlyKnownElements(xml))
        return std::string();
    for (const char* element : {"sheetView", "selection", "mergeCell"}) {
        for (Span tag = StartTag(xml, element, 0); tag.begin != std::string::npos; tag = StartTag(xml, element, tag.end)) {
            const std::string text = xml.substr(tag.begin, tag.end - tag.begin);
            for (const char* attribute : {"topLeftCell", "activeCell", "sqref", "ref"})
                if (!NumbersAbove(Attribute(text, attribute), first))
                    return std::string();
        }
    }
    const Span data = StartTag(xml, "sheetData", 0);
    if (data.begin == std::string::npos)
        return std::string();
    std::vector<Edit> edits;
    const Span dimension = StartTag(xml, "dimension", 0);
    if (dimension.begin != std::string::npos) {
        const std::string tag = xml.substr(dimension.begin, dimension.end - dimension.begin);
        const std::string ref = Attribute(tag, "ref");
        const size_t colon = ref.find(':');
        int column = 0;
        int top = 0;
        int bottom = 0;
        if (colon == std::string::npos || !CellReference(ref.substr(0, colon), column, top) || top >= first ||
            !CellReference(ref.substr(colon + 1), column, bottom))
            return std::string();
        int moved = bottom;
        while (moved >= first && removed.Before(moved) < 0)
            --moved;
        moved -= std::max(0, removed.Before(moved));
        edits.push_back({dimension, WithAttributeInXml(tag, "dimension", "ref", ref.substr(0, colon + 1) + ColumnLetters(column) +
                                                                 std::to_string(std::max(moved, top)))});
    }
    if (SelfClosing(xml, data))
        return Edited(xml, edits);
    const size_t dataEnd = xml.find("</sheetData>", data.end);
    if (dataEnd == std::string::npos)
        return std::string();
    int last = 0;
    for (Span tag = StartTag(xml, "row", data.end); tag.begin != std::string::npos && tag.begin < dataEnd;
         tag = StartTag(xml, "row", tag.end)) {
        const Span element = Element(xml, "row", tag);
        if (element.begin == std::string::npos || element.end > dataEnd)
            return std::string();
        bool found = false;
        int row = 0;
        try {
            row = std::stoi(Attribute(xml.substr(tag.begin, tag.end - tag.begin), "r", &found));
        } catch (...) {
            return std::string();
        }
        if (!found || row <= last)
            return std::string();
        last = row;
        const int before = removed.Before(row);
        if (before < 0) {
            edits.push_back({element, std::string()});
        } else if (before > 0) {
            std::string moved = xml.substr(element.begin, element.end - element.begin);
            std::string rowTag = xml.substr(tag.begin, tag.end - tag.begin);
            if (!MovedReference(rowTag, row, row - before, false))
                return std::string();
            std::vector<Edit> cells = {{{0, tag.end - tag.begin}, rowTag}};
            for (Span cell = StartTag(moved, "c", 0); cell.begin != std::string::npos; cell = StartTag(moved, "c", cell.end)) {
                std::string cellTag = moved.substr(cell.begin, cell.end - cell.begin);
                if (!MovedReference(cellTag, row, row - before, true))
                    return std::string();
                cells.push_back({cell, cellTag});
            }
            edits.push_back({element, Edited(moved, cells)});
        }
        tag.end = element.end;
    }
    return Edited(xml, edits);
}

// The texts of the text cells of block in the sheet's XML; nothing when a cell is written in a way
// this does not follow.
std::optional<TextGrid> BlockTexts(const std::string& xml, const std::vector<std::string>& strings,
                                   const ExcelCellRect& block)
{
    const int rows = std::max(0, block.bottom - block.top + 1);
    const int columns = std::max(0, block.right - block.left + 1);
    TextGrid grid(static_cast<size_t>(rows), TextRow(static_cast<size_t>(columns)));
    for (Span tag = StartTag(xml, "c", 0); tag.begin != std::string::npos; tag = StartTag(xml, "c", tag.end)) {
        const std::string text = xml.substr(tag.begin, tag.end - tag.begin);
        int column = 0;
        int row = 0;
        if (!CellReference(Attribute(text, "r"), column, row))
            return std::nullopt;
        const Span element = Element(xml, "c", tag);
        if (element.begin == std::string::npos)
            return std::nullopt;
        const std::string content = xml.substr(tag.end, element.end - tag.end);
        tag.end = element.end;
        const std::string type = Attribute(text, "t");
        if (type != "s" && type != "inlineStr")
            continue;
        if (column < block.left || column > block.right || row < block.top || row > block.bottom)
            continue;
        std::optional<std::string> value;
        if (type == "inlineStr") {
            value = ItemText(content);
        } else {
            const Span v = StartTag(content, "v", 0);
            const size_t vEnd = v.begin == std::string::npos ? std::string::npos : content.find("</v>", v.end);
            if (vEnd == std::string::npos)
                return std::nullopt;
            size_t index = 0;
            try {
                index = std::stoul(content.substr(v.end, vEnd - v.end));
            } catch (...) {
                return std::nullopt;
            }
            if (index >= strings.size())
                return std::nullopt;
            value = strings[index];
        }
        if (!value)
            return std::nullopt;
        grid[static_cast<size_t>(row - block.top)][static_cast<size_t>(column - block.left)] = TrimCellText(*value);
    }
    return grid;
}

bool LeaveRowsOut(zip_t* archive, const std::string& sheet, const ExcelCellRect& block, const RowPlan& plan)
{
    std::string workbook;
    if (!zip_entries::Read(archive, kWorkbook, workbook))
        return false;
    const SheetPart part = PartOfSheet(archive, workbook, sheet);
    std::string xml;
    if (part.part.empty() || !zip_entries::Read(archive, part.part, xml))
        return false;
    const std::optional<std::vector<std::string>> strings = SharedStrings(archive);
    if (!strings)
        return false;
    const std::optional<TextGrid> texts = BlockTexts(xml, *strings, block);
    if (!texts)
        return false;
    const RemovedRows removed(plan(*texts));
    if (removed.Empty())
        return true;
    // The sheet's own relationships may only be its printer settings.
    std::string own;
    if (zip_name_locate(archive, RelsOf(part.part).c_str(), 0) >= 0) {
        if (!zip_entries::Read(archive, RelsOf(part.part), own))
            return false;
        for (const Relationship& rel : Relationships(own))
            if (!rel.external && !EndsWith(rel.type, "/printerSettings"))
                return false;
    }
    if (!NothingRefersAtOrBelow(archive, workbook, sheet, part, removed.First()))
        return false;
    const std::string shorter = SheetWithout(xml, removed);
    return !shorter.empty() && zip_entries::Replace(archive, part.part, shorter, zip_entries::Packing::Stored);
}

} // namespace

bool LeaveRowsOutOfPackage(const std::string& path, const std::string& sheet, const ExcelCellRect& block,
                           const RowPlan& plan)
{
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    if (!archive || !LeaveRowsOut(archive.get(), sheet, block, plan))
        return false;
    return zip_entries::Close(archive);
}
