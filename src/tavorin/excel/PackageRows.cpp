#include "PackageRows.h"

#include "PackageCells.h"
#include "PackageXml.h"
#include "WorkbookPackage.h"
#include "ZipEntries.h"

#include <algorithm>
#include <map>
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

// What every sheet's removal looks at of the package as a whole, read once for all of them.
class PackageLook {
public:
    PackageLook(zip_t* archive, std::string workbook) : m_archive(archive), m_workbook(std::move(workbook)) {}

    const std::string& Workbook() const { return m_workbook; }

    // No part that may point into cells, and no formula in any worksheet but part.
    bool NothingPointsIn(const std::string& part)
    {
        if (!m_looked)
            Look();
        return m_sure && (m_withFormula.empty() || (m_withFormula.size() == 1 && *m_withFormula.begin() == part));
    }

private:
    void Look()
    {
        m_looked = true;
        for (const char* kept : {"<externalReferences", "<pivotCaches"})
            if (m_workbook.find(kept) != std::string::npos)
                return;
        const std::optional<std::vector<std::string>> entries = zip_entries::Names(m_archive);
        if (!entries)
            return;
        for (const std::string& name : *entries) {
            for (const char* pointing : {"calcChain", "pivot", "externalLink", "vbaProject", "drawings/", "charts/",
                                         "tables/", "queryTables/", "comments", "threadedComments", "slicer",
                                         "timeline", "connections"})
                if (name.find(pointing) != std::string::npos)
                    return;
            // A sheet whose rows go is looked through element by element then.
            std::string text;
            if (name.rfind("xl/worksheets/", 0) == 0 && EndsWith(name, ".xml") &&
                (!zip_entries::Read(m_archive, name, text) || HasFormula(text)))
                m_withFormula.insert(name);
        }
        m_sure = true;
    }

    zip_t* m_archive;
    std::string m_workbook;
    bool m_looked = false;
    bool m_sure = false;
    std::set<std::string> m_withFormula;
};

// Nothing else in the package can refer to the sheet's cells: no formulas, no parts that point into
// cells, and names of the sheet only above row (as written).
bool NothingRefersAtOrBelow(PackageLook& look, const std::string& sheet, const package_cells::SheetPart& part, int row)
{
    if (!look.NothingPointsIn(part.part))
        return false;
    const std::string& workbook = look.Workbook();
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
    if (cell) {
        ExcelCellPos at;
        if (!package_cells::ParseCellRef(ref, at) || at.row + 1 != row)
            return false;
        tag = WithAttributeInXml(tag, "c", "r", ColumnLetters(at.column) + std::to_string(moved));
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
        ExcelCellPos topLeft;
        ExcelCellPos bottomRight;
        if (colon == std::string::npos || !package_cells::ParseCellRef(ref.substr(0, colon), topLeft) ||
            !package_cells::ParseCellRef(ref.substr(colon + 1), bottomRight))
            return std::string();
        // Rows as written from here.
        const int top = topLeft.row + 1;
        if (top >= first)
            return std::string();
        int moved = bottomRight.row + 1;
        while (moved >= first && removed.Before(moved) < 0)
            --moved;
        moved -= std::max(0, removed.Before(moved));
        edits.push_back({dimension, WithAttributeInXml(tag, "dimension", "ref", ref.substr(0, colon + 1) + ColumnLetters(bottomRight.column) +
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

// The sheet's part and its XML without the planned rows in shorter (left empty when the plan picks
// none); false when its rows stay.
bool PlannedSheet(zip_t* archive, PackageLook& look, const SheetRows& rows, std::string& part, std::string& shorter)
{
    const std::string& sheet = rows.sheet;
    const ExcelCellRect& block = rows.block;
    // A name written with escapes could not be found plainly among the workbook's names.
    if (sheet.empty() || sheet.find_first_of("&<>\"'") != std::string::npos)
        return false;
    const package_cells::SheetPart found = package_cells::FindSheetPart(archive, look.Workbook(), sheet);
    std::string xml;
    if (found.part.empty() || !zip_entries::Read(archive, found.part, xml))
        return false;
    const std::optional<TextGrid> texts = package_cells::BlockTexts(
        archive, found.workbookRels, xml, {block.left, block.top - 1, block.right, block.bottom - 1});
    if (!texts)
        return false;
    part = found.part;
    const RemovedRows removed(rows.plan(*texts));
    if (removed.Empty())
        return true;
    // The sheet's own relationships may only be its printer settings.
    std::string own;
    if (zip_name_locate(archive, RelsOf(part).c_str(), 0) >= 0) {
        if (!zip_entries::Read(archive, RelsOf(part), own))
            return false;
        for (const Relationship& rel : Relationships(own))
            if (!rel.external && !EndsWith(rel.type, "/printerSettings"))
                return false;
    }
    if (!NothingRefersAtOrBelow(look, sheet, found, removed.First()))
        return false;
    shorter = SheetWithout(xml, removed);
    return !shorter.empty();
}

} // namespace

std::vector<bool> LeaveRowsOutOfPackage(const std::string& path, const std::vector<SheetRows>& sheets)
{
    std::vector<bool> left(sheets.size(), false);
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    std::string workbook;
    if (!archive || !zip_entries::Read(archive.get(), kWorkbook, workbook))
        return left;
    PackageLook look(archive.get(), std::move(workbook));
    std::map<size_t, std::pair<std::string, std::string>> shorter; // sheet: its part and new XML
    std::set<std::string> parts;
    for (size_t i = 0; i < sheets.size(); ++i) {
        std::string part;
        std::string xml;
        // A sheet named twice would have its second cut made from the first's original.
        left[i] = PlannedSheet(archive.get(), look, sheets[i], part, xml) && parts.insert(part).second;
        if (left[i] && !xml.empty())
            shorter[i] = {part, std::move(xml)};
    }
    // Only now: an entry replaced cannot be read again before the archive is written.
    std::vector<size_t> changed;
    for (auto& [i, sheet] : shorter) {
        if (zip_entries::Replace(archive.get(), sheet.first, sheet.second, zip_entries::Packing::Stored))
            changed.push_back(i);
        else
            left[i] = false;
    }
    if (!changed.empty() && !zip_entries::Close(archive))
        for (const size_t i : changed)
            left[i] = false;
    return left;
}

bool LeaveRowsOutOfPackage(const std::string& path, const std::string& sheet, const ExcelCellRect& block,
                           const RowPlan& plan)
{
    return LeaveRowsOutOfPackage(path, {SheetRows{sheet, block, plan}}).front();
}
