#include "PackageRows.h"

#include "PackageCells.h"
#include "PackageXml.h"
#include "WorkbookPackage.h"
#include "ZipEntries.h"

#include <algorithm>
#include <limits>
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

// Every column named in text (a run of capitals) lies left of column (from 1, as written), and nothing
// else in it is written in letters: a reference that cannot reach the column.
bool ColumnsLeftOf(const std::string& text, int column)
{
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80 || (c >= 'a' && c <= 'z'))
            return false;
        if (c < 'A' || c > 'Z') {
            ++at;
            continue;
        }
        int named = 0;
        size_t letters = 0;
        for (; at < text.size() && text[at] >= 'A' && text[at] <= 'Z'; ++at, ++letters)
            named = named * 26 + (text[at] - 'A' + 1);
        if (letters > 3 || named >= column)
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
// cells, and names of the sheet only above row and left of column (as written; column is checked only
// when columns are removed).
bool NothingRefersToRemoved(PackageLook& look, const std::string& sheet, const package_cells_text::SheetPart& part, int row,
                            std::optional<int> column)
{
    if (!look.NothingPointsIn(part.part))
        return false;
    const std::string& workbook = look.Workbook();
    for (Span tag = StartTag(workbook, "definedName", 0); tag.begin != std::string::npos;
         tag = StartTag(workbook, "definedName", tag.end)) {
        const Span element = Element(workbook, "definedName", tag);
        if (element.begin == std::string::npos)
            return false;
        // Its text, without the end tag.
        std::string refers = SelfClosing(workbook, tag) ? std::string()
                                                        : workbook.substr(tag.end, element.end - tag.end - std::string("</definedName>").size());
        const bool local = Attribute(workbook.substr(tag.begin, tag.end - tag.begin), "localSheetId") == std::to_string(part.index);
        if (refers.find(sheet) == std::string::npos) {
            if (local)
                return false;
            continue;
        }
        for (size_t at = refers.find(sheet); at != std::string::npos; at = refers.find(sheet, at))
            refers.erase(at, sheet.size());
        if (!NumbersAbove(refers, row) || (column && !ColumnsLeftOf(refers, *column)))
            return false;
    }
    return true;
}

// The rows (or columns) removed before one, as written (from 1); -1 for a removed one itself.
class Removed {
public:
    explicit Removed(const std::vector<RowRun>& runs)
    {
        for (const RowRun& run : runs)
            for (int r = run.first; r < run.first + run.count; ++r)
                m_rows.insert(r + 1);
    }
    bool Empty() const { return m_rows.empty(); }
    // Past any sheet when none is removed.
    int First() const { return m_rows.empty() ? std::numeric_limits<int>::max() : *m_rows.begin(); }
    // Where one that stays lies after the removal.
    int Moved(int index) const { return index - Before(index); }
    int Before(int row) const
    {
        if (m_rows.count(row) != 0)
            return -1;
        return static_cast<int>(std::distance(m_rows.begin(), m_rows.lower_bound(row)));
    }

private:
    std::set<int> m_rows;
};

// The row's start tag with its "r" reference moved from row; false when it is not a reference to row.
bool MovedRowTag(std::string& tag, int row, int moved)
{
    bool found = false;
    if (Attribute(tag, "r", &found) != std::to_string(row) || !found)
        return false;
    if (moved != row)
        tag = WithAttributeInXml(tag, "row", "r", std::to_string(moved));
    return true;
}

// The row's element with its cells moved from row to the row moved and left of the removed columns,
// the cells of those columns gone; empty when a cell is not where its row says or cannot be followed.
std::string MovedRow(const std::string& element, const Span& rowTag, int row, int moved, const Removed& columns)
{
    std::string tag = element.substr(0, rowTag.end - rowTag.begin);
    // The spans of a row name its columns.
    if (!MovedRowTag(tag, row, moved) || (!columns.Empty() && AttributeValueAt(tag, "spans") != std::string::npos))
        return std::string();
    std::vector<Edit> edits = {{{0, rowTag.end - rowTag.begin}, tag}};
    for (Span cell = StartTag(element, "c", edits.front().first.end); cell.begin != std::string::npos;
         cell = StartTag(element, "c", cell.end)) {
        std::string cellTag = element.substr(cell.begin, cell.end - cell.begin);
        bool found = false;
        const std::string ref = Attribute(cellTag, "r", &found);
        ExcelCellPos at;
        if (!found) {
            // A cell without a reference takes its place in the row, which a removed column changes.
            if (!columns.Empty())
                return std::string();
            continue;
        }
        if (!package_cells::ParseCellRef(ref, at) || at.row + 1 != row)
            return std::string();
        const int column = at.column + 1;
        if (columns.Before(column) < 0) {
            const Span whole = Element(element, "c", cell);
            if (whole.begin == std::string::npos)
                return std::string();
            edits.push_back({whole, std::string()});
            cell.end = whole.end;
            continue;
        }
        if (moved == row && columns.Moved(column) == column)
            continue;
        edits.push_back({cell, WithAttributeInXml(cellTag, "c", "r", ColumnLetters(columns.Moved(column) - 1) + std::to_string(moved))});
    }
    return Edited(element, edits);
}

// The merged cell's start tag moved left of the removed columns; empty when one of them lies in it.
std::string MovedMerge(const std::string& tag, const Removed& columns)
{
    const std::string ref = Attribute(tag, "ref");
    const size_t colon = ref.find(':');
    ExcelCellPos from;
    ExcelCellPos to;
    if (colon == std::string::npos || !package_cells::ParseCellRef(ref.substr(0, colon), from) ||
        !package_cells::ParseCellRef(ref.substr(colon + 1), to) || to.column < from.column)
        return std::string();
    for (int column = from.column + 1; column <= to.column + 1; ++column)
        if (columns.Before(column) < 0)
            return std::string();
    const int shift = columns.Before(from.column + 1);
    return WithAttributeInXml(tag, "mergeCell", "ref",
                              CellAddress(from.column - shift, from.row) + ":" + CellAddress(to.column - shift, to.row));
}

// The column's start tag over the columns of it that stay, moved left; empty to drop it, nothing when it
// cannot be read.
std::optional<std::string> MovedColumns(const std::string& tag, const Removed& columns)
{
    int min = 0;
    int max = 0;
    try {
        min = std::stoi(Attribute(tag, "min"));
        max = std::stoi(Attribute(tag, "max"));
    } catch (...) {
        return std::nullopt;
    }
    if (min < 1 || max < min || max > kSheetColumns)
        return std::nullopt;
    int first = 0;
    int kept = 0;
    for (int column = min; column <= max; ++column) {
        if (columns.Before(column) < 0)
            continue;
        if (kept++ == 0)
            first = columns.Moved(column);
    }
    if (kept == 0)
        return std::string();
    return WithAttributeInXml(WithAttributeInXml(tag, "col", "min", std::to_string(first)), "col", "max",
                              std::to_string(first + kept - 1));
}

// The sheet's XML with the rows gone and the rows below moved up, then the columns gone and the columns
// right of them moved left; empty when it holds anything that the removal does not follow.
std::string SheetWithout(const std::string& xml, const Removed& removed, const Removed& columns)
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
            if (columns.Empty() || std::string_view(element) == "mergeCell")
                continue;
            for (const char* attribute : {"topLeftCell", "activeCell", "sqref"})
                if (!ColumnsLeftOf(Attribute(text, attribute), columns.First()))
                    return std::string();
        }
    }
    const Span data = StartTag(xml, "sheetData", 0);
    if (data.begin == std::string::npos)
        return std::string();
    std::vector<Edit> edits;
    if (!columns.Empty()) {
        for (Span tag = StartTag(xml, "mergeCell", 0); tag.begin != std::string::npos; tag = StartTag(xml, "mergeCell", tag.end)) {
            const std::string moved = MovedMerge(xml.substr(tag.begin, tag.end - tag.begin), columns);
            if (moved.empty())
                return std::string();
            edits.push_back({tag, moved});
        }
        for (Span tag = StartTag(xml, "col", 0); tag.begin != std::string::npos; tag = StartTag(xml, "col", tag.end)) {
            const std::optional<std::string> moved = MovedColumns(xml.substr(tag.begin, tag.end - tag.begin), columns);
            if (!moved || !SelfClosing(xml, tag))
                return std::string();
            edits.push_back({tag, *moved});
        }
    }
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
        // Rows and columns as written from here.
        const int top = topLeft.row + 1;
        const int left = topLeft.column + 1;
        if (top >= first || left >= columns.First())
            return std::string();
        int moved = bottomRight.row + 1;
        while (moved >= first && removed.Before(moved) < 0)
            --moved;
        moved -= std::max(0, removed.Before(moved));
        int right = bottomRight.column + 1;
        while (right >= columns.First() && columns.Before(right) < 0)
            --right;
        right = columns.Moved(right);
        edits.push_back({dimension, WithAttributeInXml(tag, "dimension", "ref", ref.substr(0, colon + 1) + ColumnLetters(std::max(right, left) - 1) +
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
        } else if (before > 0 || !columns.Empty()) {
            const std::string moved = MovedRow(xml.substr(element.begin, element.end - element.begin), tag, row, row - before, columns);
            if (moved.empty())
                return std::string();
            edits.push_back({element, moved});
        }
        tag.end = element.end;
    }
    return Edited(xml, edits);
}

// The sheet's part and its XML without the planned rows in shorter (left empty when the plan picks
// none); false when its rows stay.
bool PlannedSheet(zip_t* archive, PackageLook& look, const SheetCuts& rows, std::string& part, std::string& shorter)
{
    const std::string& sheet = rows.sheet;
    const ExcelCellRect& block = rows.block;
    // A name written with escapes could not be found plainly among the workbook's names.
    if (sheet.empty() || sheet.find_first_of("&<>\"'") != std::string::npos)
        return false;
    const package_cells_text::SheetPart found = package_cells_text::FindSheetPart(archive, look.Workbook(), sheet);
    std::string xml;
    if (found.part.empty() || !zip_entries::Read(archive, found.part, xml))
        return false;
    const std::optional<TextGrid> texts = package_cells_text::BlockTextsInXml(
        archive, found.workbookRels, xml, {block.left, block.top - 1, block.right, block.bottom - 1});
    if (!texts)
        return false;
    part = found.part;
    const SheetCut cut = rows.plan(*texts);
    const Removed removed(cut.rows);
    const Removed columns(cut.columns);
    if (removed.Empty() && columns.Empty())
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
    if (!NothingRefersToRemoved(look, sheet, found, removed.First(),
                                columns.Empty() ? std::nullopt : std::optional<int>(columns.First())))
        return false;
    shorter = SheetWithout(xml, removed, columns);
    return !shorter.empty();
}

} // namespace

int IndexAfterRuns(int index, const std::vector<RowRun>& runs)
{
    if (index < 0)
        return -1;
    std::vector<RowRun> sorted = runs;
    std::sort(sorted.begin(), sorted.end(), [](const RowRun& a, const RowRun& b) { return a.first < b.first; });
    int below = 0;
    int covered = std::numeric_limits<int>::min();  // the end of the runs taken so far
    for (const RowRun& run : sorted) {
        const int first = std::max(run.first, covered);
        const int end = run.first + run.count;
        if (end <= first)
            continue;
        if (index >= first && index < end)
            return -1;
        if (first < index)
            below += std::min(end, index) - first;
        covered = end;
    }
    return index - below;
}

std::vector<bool> LeaveCutsOutOfPackage(const std::string& path, const std::vector<SheetCuts>& sheets)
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

std::vector<bool> LeaveRowsOutOfPackage(const std::string& path, const std::vector<SheetRows>& sheets)
{
    std::vector<SheetCuts> cuts;
    for (const SheetRows& rows : sheets)
        cuts.push_back({rows.sheet, rows.block, [plan = rows.plan](const TextGrid& texts) { return SheetCut{plan(texts), {}}; }});
    return LeaveCutsOutOfPackage(path, cuts);
}

bool LeaveRowsOutOfPackage(const std::string& path, const std::string& sheet, const ExcelCellRect& block,
                           const RowPlan& plan)
{
    return LeaveRowsOutOfPackage(path, {SheetRows{sheet, block, plan}}).front();
}
