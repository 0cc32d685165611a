/*
 * Holds a range of a sheet as text in memory, so that a report can edit many cells and send them
 * to the office in few calls. Reading fills the grid and collects its placeholders; Replace and
 * Put change the grid and mark text from the document; Finish applies the general replacements and
 * blanks leftovers; Write or WriteAfter sends the result. DeletionMarks gathers rows or columns to
 * delete together and tells where the remaining ones end up. Positions in the block count from its
 * own top left cell.
 */
#include "ReportBlock.h"

#include "ExcelAddress.h"
#include "PackageCells.h"

#include <algorithm>
#include <optional>
#include <utility>

bool ReportBlock::Read(ExcelAccess& excel, const std::string& address)
{
    return Take(address, excel.ReadValues(address), false);
}

bool ReportBlock::ReadStored(ExcelAccess& excel, const std::string& sheet, const std::string& address)
{
    // The office's own reading costs round trips and a cell-by-cell copy of the whole block.
    if (std::optional<TextGrid> stored = ReadStoredTexts(excel.GetPath(), sheet, address))
        return Take(address, std::move(*stored), true);
    return excel.SelectSheet(sheet) && Read(excel, address);
}

namespace {

// The smallest area of the first rows of grid holding every cell with text; nothing without any.
std::optional<ExcelArea> TextArea(const TextGrid& grid, size_t rows)
{
    std::optional<ExcelArea> area;
    for (size_t r = 0; r < rows && r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) {
            if (grid[r][c].empty())
                continue;
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            if (!area) {
                area = ExcelArea{column, row, column, row};
                continue;
            }
            area->left = std::min(area->left, column);
            area->right = std::max(area->right, column);
            area->top = std::min(area->top, row);
            area->bottom = std::max(area->bottom, row);
        }
    }
    return area;
}

} // namespace

bool ReportBlock::Take(const std::string& address, TextGrid grid, bool stored)
{
    // "A3:F14" gives 6 columns, 12 rows, m_left 0 and m_top 2: parsed rows count from 1, parsed
    // columns from 0.
    const ExcelCellRect rect = ParseCellRange(address.c_str());
    m_address = address;
    m_columns = std::max(0, rect.right - rect.left + 1);
    m_rows = std::max(0, rect.bottom - rect.top + 1);
    m_top = std::max(0, rect.top - 1);
    m_left = std::max(0, rect.left);
    m_grid = std::move(grid);
    // An empty grid means that reading failed. The address and size have been replaced by then, so
    // the block is not to be used after a false return.
    if (m_grid.empty())
        return false;
    // The grid is brought to the size of the address, so any position that Contains accepts can be
    // indexed directly.
    m_grid.resize(static_cast<size_t>(m_rows));
    for (TextRow& row : m_grid)
        row.resize(static_cast<size_t>(m_columns));
    m_map.clear();
    CollectPlaceholders(m_grid, m_map);
    m_fromDocument = GridMask();
    m_literal = GridMask();
    m_stored = stored;
    // Remembers where text stood before the edits; Write must also reach the cells that have been
    // blanked since.
    m_storedText = stored ? TextArea(m_grid, m_grid.size()) : std::nullopt;
    return true;
}

// Conversion happens on a copy, so the grid keeps the plain text and the block can be written
// again.
TextRow ReportBlock::WrittenRow(size_t r) const
{
    TextRow row = m_grid[r];
    for (size_t c = 0; c < row.size(); ++c)
        if (m_literal.IsMarked(static_cast<int>(c), static_cast<int>(r)))
            row[c] = LiteralCellText(row[c]);
    return row;
}

// Writes the first rows of the block, or all of them when rows is negative or beyond the end.
bool ReportBlock::Write(ExcelAccess& excel, int rows)
{
    size_t count = m_grid.size();
    if (rows >= 0 && static_cast<size_t>(rows) < count)
        count = static_cast<size_t>(rows);
    if (!m_stored || count == 0) {
        TextGrid out;
        out.reserve(count);
        for (size_t r = 0; r < count; ++r)
            out.push_back(WrittenRow(r));
        return excel.WriteValues(m_address, out);
    }
    // Every cell the office has to take costs it work, empty ones too.
    ExcelArea area = TextArea(m_grid, count).value_or(ExcelArea{});
    if (m_storedText && m_storedText->top < static_cast<int>(count)) {
        // The area joins the present text with the text first read. With text once in rows 2 to 9
        // and now in 4 to 12, rows 2 to 12 are written; otherwise old text in rows 2 and 3 would
        // stay on the sheet.
        area.left = std::min(area.left, m_storedText->left);
        area.right = std::max(area.right, m_storedText->right);
        area.top = std::min(area.top, m_storedText->top);
        area.bottom = std::max(area.bottom, std::min(m_storedText->bottom, static_cast<int>(count) - 1));
    }
    TextGrid out;
    for (int r = area.top; r <= area.bottom; ++r) {
        const TextRow row = WrittenRow(static_cast<size_t>(r));
        // The right edge is inclusive, hence the added 1 for the end iterator.
        out.emplace_back(row.begin() + area.left, row.begin() + area.right + 1);
    }
    bool ok = excel.WriteValues(CellAddress(m_left + area.left, m_top + area.top) + ":" +
                                    CellAddress(m_left + area.right, m_top + area.bottom),
                                out);
    // The office measures the height of every row a write reaches: the rows above and below the text,
    // empty already, are written one cell wide, so that they are measured as writing the whole block
    // would measure them.
    const auto measure = [&](int first, int last) {
        if (first > last)
            return;
        ok = excel.WriteValues(CellAddress(m_left + area.left, m_top + first) + ":" +
                                   CellAddress(m_left + area.left, m_top + last),
                               TextGrid(static_cast<size_t>(last - first + 1), TextRow(1))) &&
             ok;
    };
    measure(0, area.top - 1);
    measure(area.bottom + 1, static_cast<int>(count) - 1);
    return ok;
}

// To be called once the marked rows are gone from the sheet. Kept rows are packed from the block's
// top: 338 rows with 40 deleted are written as 298. This holds only when no row above the block
// was deleted.
bool ReportBlock::WriteAfter(ExcelAccess& excel, const DeletionMarks& rows)
{
    TextGrid out;
    for (size_t r = 0; r < m_grid.size(); ++r) {
        if (rows.Moved(m_top + static_cast<int>(r)) < 0)
            continue;
        out.push_back(WrittenRow(r));
    }
    if (out.empty())
        return true;
    const int bottom = m_top + static_cast<int>(out.size()) - 1;
    return excel.WriteValues(CellAddress(m_left, m_top) + ":" + CellAddress(m_left + m_columns - 1, bottom), out);
}

bool ReportBlock::Contains(int column, int row) const
{
    return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
}

// Gives every collected position of the key, or an empty list when the template does not have it.
std::vector<ExcelCellPos> ReportBlock::Find(const std::string& key) const
{
    std::vector<ExcelCellPos> positions;
    const auto [first, last] = m_map.equal_range(key);
    for (auto it = first; it != last; ++it)
        positions.push_back(it->second);
    return positions;
}

std::vector<ExcelCellPos> ReportBlock::Replace(const std::string& key, const std::string& value, bool fromDocument)
{
    std::vector<ExcelCellPos> hits;
    ReplacePlaceholder(key, value, m_grid, m_map, &hits);
    if (fromDocument) {
        for (const ExcelCellPos& pos : hits) {
            // Two marks with separate uses: the first is handed to both steps of Finish, the
            // second makes WrittenRow pass the text through LiteralCellText.
            m_fromDocument.Mark(pos);
            m_literal.Mark(pos);
        }
    }
    return hits;
}

// Returns false and changes nothing outside the block, so callers can try a position without
// checking it first.
bool ReportBlock::Put(int column, int row, const std::string& text, bool fromDocument)
{
    if (!Contains(column, row))
        return false;
    m_grid[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    if (fromDocument) {
        m_fromDocument.Mark(column, row);
        m_literal.Mark(column, row);
    }
    return true;
}

void ReportBlock::Finish(const ReplacementList& replacements, const std::vector<std::string>& leftovers)
{
    // Template text the list changed now holds settings texts (the school name, say): literal too.
    ReplaceAllInGridOnce(replacements, m_grid, m_fromDocument, &m_literal);
    ClearCellsContainingAny(leftovers, m_grid, m_fromDocument);
}

// A negative start or an empty count is ignored, so callers may pass positions that fell off the
// sheet. The marks are also kept here because Moved needs them; overlapping marks count once.
void DeletionMarks::Mark(int first, int count)
{
    if (first < 0 || count <= 0)
        return;
    m_range.Mark(first, count);
    const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
    if (m_marks.size() < end)
        m_marks.resize(end, false);
    std::fill(m_marks.begin() + first, m_marks.begin() + static_cast<std::ptrdiff_t>(end), true);
}

bool DeletionMarks::Apply()
{
    m_range.Apply();
    return !m_range.HasFailed();
}

// Subtracts the marked indexes in front: with 5 and 6 marked, 4 stays 4, 9 becomes 7, and 6 gives
// -1 because it is deleted itself.
int DeletionMarks::Moved(int index) const
{
    if (index < 0)
        return -1;
    if (static_cast<size_t>(index) < m_marks.size() && m_marks[static_cast<size_t>(index)])
        return -1;
    // An index beyond the last mark would run past the vector, so counting stops at its end.
    const auto end = m_marks.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(m_marks.size()));
    return index - static_cast<int>(std::count(m_marks.begin(), end, true));
}
