#pragma once

#include "TextGrid.h"

#include <cstddef>
#include <string>
#include <vector>

// The document file stores code page 932 and refuses anything else, so every text an import takes
// from a workbook is made storable first: folded as typed input is (a wave dash becomes its Windows
// twin), and whatever still has no CP932 form becomes "〓". The cells where that happened are kept,
// by sheet and address, for the message that ends the import.
class ImportedTextFolding {
public:
    // The storable form of one text; replaced tells whether a "〓" had to stand in.
    static std::string FoldText(const std::string& text, bool* replaced = nullptr);

    // Folds one cell read from the sheet at (column, row), both zero-based.
    std::string Fold(const std::string& text, const std::string& sheet, int column, int row);
    // Folds a grid read at "Sheet!B3:D9" in place; the address gives each cell's sheet and place.
    void Fold(TextGrid& grid, const std::string& rangeAddress);

    // Cells replaced so far, as "Sheet!B3", in the order met, each once.
    const std::vector<std::string>& ReplacedCells() const { return m_cells; }
    // The line and cells the ending message gains; empty when nothing was replaced.
    std::string MessageLines() const;
    // The message with those lines after it.
    std::string AppendTo(const std::string& message) const;

    static constexpr const char* kReplacedLine = "次のセルの文字はファイルに保存できないため「〓」に置き換えました。";
    static constexpr std::size_t kListedCells = 20;

private:
    std::vector<std::string> m_cells;
};
