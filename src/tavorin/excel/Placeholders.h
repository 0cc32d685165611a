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
