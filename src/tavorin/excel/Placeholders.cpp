/*
 * Fills and clears placeholder texts in a grid of cell strings. CollectPlaceholders indexes the
 * cells holding "$" once, and ReplacePlaceholder then goes straight to the positions listed under
 * a key. The other functions scan the whole grid instead. Of these, the ones taking a GridMask
 * pass over marked cells, and the mask ReplaceAllInGridOnce fills through changed can be the skip
 * of a later call, which keeps inserted values from being taken for template text.
 */
#include "Placeholders.h"

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty text is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Stepping over the inserted text lets "A" be replaced by "AA" without matching its own
        // result again.
        pos += to.size();
    }
}

void CollectPlaceholders(const TextGrid& grid, PlaceholderMap& map)
{
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const std::string& text = grid[r][c];
            if (text.empty() || text.find('$') == std::string::npos)
                continue;
            // The whole cell is the key: "$day" is listed under "$DAY", but "Date $day" under
            // "DATE $DAY", where a lookup of "$DAY" does not find it.
            std::string key = text;
            for (char& ch : key) {
                if (ch >= 'a' && ch <= 'z')
                    ch = static_cast<char>(ch - 'a' + 'A');
            }
            map.emplace(std::move(key), ExcelCellPos{static_cast<int>(c), static_cast<int>(r)});
        }
    }
}

int ReplacePlaceholder(const std::string& key, const std::string& value, TextGrid& grid,
                       const PlaceholderMap& map, std::vector<ExcelCellPos>* hits)
{
    if (grid.empty())
        return 0;
    if (hits != nullptr)
        hits->clear();
    int count = 0;
    // The lookup compares exactly, so key has to be upper-case to meet the collected ones. Cells
    // sharing a key come in the order they were collected, row by row for one grid.
    const auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const ExcelCellPos& pos = it->second;
        // The map stores bare positions, which may lie outside a grid other than the one collected
        // from, or one that has shrunk since.
        if (pos.row < 0 || pos.column < 0 || static_cast<size_t>(pos.row) >= grid.size())
            continue;
        TextRow& row = grid[static_cast<size_t>(pos.row)];
        if (static_cast<size_t>(pos.column) >= row.size())
            continue;
        ReplaceAll(row[static_cast<size_t>(pos.column)], key, value);
        if (hits != nullptr)
            hits->push_back(pos);
        ++count;
    }
    return count;
}

void ReplaceAllInGrid(const std::vector<std::pair<std::string, std::string>>& pairs, TextGrid& grid)
{
    for (TextRow& row : grid) {
        for (std::string& cell : row) {
            // Later pairs also see what earlier ones inserted: with A to B followed by B to C, a
            // cell "A" ends as "C".
            for (const auto& [from, to] : pairs)
                ReplaceAll(cell, from, to);
        }
    }
}

void ClearCellsContaining(const std::string& text, TextGrid& grid)
{
    for (TextRow& row : grid) {
        for (std::string& cell : row) {
            if (!cell.empty() && cell.find(text) != std::string::npos)
                cell.clear();
        }
    }
}

void GridMask::Mark(int column, int row)
{
    if (column < 0 || row < 0)
        return;
    // Rows grow only as far as their marks reach, so they differ in length; IsMarked takes
    // whatever lies beyond as unmarked, and an empty mask skips nothing.
    if (m_rows.size() <= static_cast<size_t>(row))
        m_rows.resize(static_cast<size_t>(row) + 1);
    std::vector<bool>& cells = m_rows[static_cast<size_t>(row)];
    if (cells.size() <= static_cast<size_t>(column))
        cells.resize(static_cast<size_t>(column) + 1, false);
    cells[static_cast<size_t>(column)] = true;
}

bool GridMask::IsMarked(int column, int row) const
{
    if (column < 0 || row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return false;
    const std::vector<bool>& cells = m_rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() && cells[static_cast<size_t>(column)];
}

namespace {

// The cell with every pair replaced in one pass; false when nothing matched.
bool ReplaceOnce(const ReplacementList& pairs, std::string& cell)
{
    if (cell.empty())
        return false;
    std::string out;
    bool changed = false;
    size_t pos = 0;
    while (pos < cell.size()) {
        const std::pair<std::string, std::string>* hit = nullptr;
        // The first match wins, so a longer text must come before its own beginning: with "$DAY"
        // listed ahead of "$DAY2", a cell "$DAY2" becomes the value of "$DAY" followed by "2".
        for (const auto& pair : pairs) {
            if (!pair.first.empty() && cell.compare(pos, pair.first.size(), pair.first) == 0) {
                hit = &pair;
                break;
            }
        }
        if (hit == nullptr) {
            out += cell[pos++];
            continue;
        }
        out += hit->second;
        pos += hit->first.size();
        changed = true;
    }
    // A replacement by the same text also counts as a change, so the cell gets marked all the
    // same.
    if (changed)
        cell = std::move(out);
    return changed;
}

} // namespace

void ReplaceAllInGridOnce(const ReplacementList& pairs, TextGrid& grid, const GridMask& skip, GridMask* changed)
{
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) {
            if (skip.IsMarked(static_cast<int>(c), static_cast<int>(r)))
                continue;
            // A cell is marked only after its single visit, so changed may point to the same mask
            // as skip.
            if (ReplaceOnce(pairs, grid[r][c]) && changed != nullptr)
                changed->Mark(static_cast<int>(c), static_cast<int>(r));
        }
    }
}

void ClearCellsContainingAny(const std::vector<std::string>& texts, TextGrid& grid, const GridMask& skip)
{
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) {
            std::string& cell = grid[r][c];
            if (cell.empty() || skip.IsMarked(static_cast<int>(c), static_cast<int>(r)))
                continue;
            for (const std::string& text : texts) {
                if (!text.empty() && cell.find(text) != std::string::npos) {
                    cell.clear();
                    break;
                }
            }
        }
    }
}

std::string LiteralCellText(const std::string& text)
{
    return text.empty() ? text : "'" + text;
}
