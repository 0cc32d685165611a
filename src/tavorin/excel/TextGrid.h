#pragma once

#include <string>
#include <vector>

// A block of cell texts (UTF-8): row r, entry c is the cell r rows below and c columns right of
// the block's top-left cell. Rows may differ in length.
using TextRow = std::vector<std::string>;
using TextGrid = std::vector<TextRow>;
