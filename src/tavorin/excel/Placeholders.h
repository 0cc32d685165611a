#pragma once

#include "ExcelAddress.h"
#include "TextGrid.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Placeholder cells of a template block: the whole cell text, upper-cased, to the cell's
// position within the block. Keys compare byte by byte; several cells may share a key.
using PlaceholderMap = std::multimap<std::string, ExcelCellPos>;

// Adds every non-empty cell of grid holding "$" to map, keyed by its text with the ASCII
// letters upper-cased (multibyte characters stay as they are).
void CollectPlaceholders(const TextGrid& grid, PlaceholderMap& map);

// Replaces key by value (case-sensitive) in every grid cell that map lists under key and that
// lies within the grid; each such cell is counted and appended to hits, even when its text (still
// lower-case, say) held no exact occurrence of key.
int ReplacePlaceholder(const std::string& key, const std::string& value, TextGrid& grid,
                       const PlaceholderMap& map, std::vector<ExcelCellPos>* hits = nullptr);

// Every pair, in order, replaced in every cell.
void ReplaceAllInGrid(const std::vector<std::pair<std::string, std::string>>& pairs, TextGrid& grid);

// Empties every non-empty cell that contains text; an empty text is in every cell.
void ClearCellsContaining(const std::string& text, TextGrid& grid);

// Every occurrence of from in text replaced by to, left to right, never rescanning a replacement.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// The report writers' forms of the two above. A report's grid mixes template text with values from
// the document and the settings (names, notes, titles); only template text may be taken for a
// placeholder, so a note reading "$DAY" or "平成30年度卒業" is written as it stands.

// Cells of a grid that hold values from the document or the settings.
class GridMask {
public:
    void Mark(int column, int row);
    void Mark(const ExcelCellPos& cell) { Mark(cell.column, cell.row); }
    bool IsMarked(int column, int row) const;

private:
    std::vector<std::vector<bool>> m_rows;
};

using ReplacementList = std::vector<std::pair<std::string, std::string>>;

// One left-to-right pass over each unmarked cell: at every position the first pair in list order
// whose text begins there is replaced and the scan goes on behind it, so no inserted value is searched
// again. On template text this gives what ReplaceAllInGrid gives. Cells that changed are marked in
// changed when it is given; pairs with an empty text are skipped.
void ReplaceAllInGridOnce(const ReplacementList& pairs, TextGrid& grid, const GridMask& skip,
                          GridMask* changed = nullptr);

// Empties every unmarked non-empty cell that contains one of texts (empty texts are skipped).
void ClearCellsContainingAny(const std::vector<std::string>& texts, TextGrid& grid, const GridMask& skip);

// The text as WriteValues takes it literally, so a class "101" or a note "3" stays a text; an empty
// text stays empty.
std::string LiteralCellText(const std::string& text);
