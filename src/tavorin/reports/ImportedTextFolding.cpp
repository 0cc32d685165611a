/*
 * Makes imported text storable in code page 932 and remembers which cells lost characters. The
 * grid form of Fold works out each cell's address and calls the single-cell form, which relies on
 * FoldText and records the cell when a character was replaced. One object is meant to live through
 * an import, since MessageLines and AppendTo report what its folds have gathered.
 */
#include "ImportedTextFolding.h"

#include "ExcelAddress.h"
#include "TextCodec.h"

#include <algorithm>

namespace {

const char* const kStandIn = "〓";

// The length of the UTF-8 sequence a lead byte starts; 1 for a stray byte, so it is judged alone.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

} // namespace

std::string ImportedTextFolding::FoldText(const std::string& text, bool* replaced)
{
    if (replaced)
        *replaced = false;
    std::string folded = TextCodec::FoldForCp932(text);
    if (TextCodec::Utf8ToCp932(folded).Ok())
        return folded;
    // Rare: judge character by character, so that only what cannot be stored is lost.
    std::string out;
    for (std::size_t i = 0; i < folded.size();) {
        // The minimum keeps a sequence cut off at the end of the text from reading past it.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(folded[i])), folded.size() - i);
        const std::string_view piece(folded.data() + i, length);
        if (TextCodec::Utf8ToCp932(piece).Ok()) {
            out.append(piece);
        } else {
            out += kStandIn;
            if (replaced)
                *replaced = true;
        }
        i += length;
    }
    return out;
}

std::string ImportedTextFolding::Fold(const std::string& text, const std::string& sheet, int column, int row)
{
    bool replaced = false;
    std::string folded = FoldText(text, &replaced);
    if (replaced) {
        // Without a sheet name the bare address is recorded. A cell folded twice is listed once.
        const std::string cell = sheet.empty() ? CellAddress(column, row) : sheet + "!" + CellAddress(column, row);
        if (std::find(m_cells.begin(), m_cells.end(), cell) == m_cells.end())
            m_cells.push_back(cell);
    }
    return folded;
}

void ImportedTextFolding::Fold(TextGrid& grid, const std::string& rangeAddress)
{
    std::string sheet;
    std::string address;
    if (!SplitSheetPrefix(rangeAddress, sheet, address))
        address = rangeAddress;
    const ExcelCellRect rect = ParseCellRange(address.c_str());
    // Parsed rows count from 1 and columns from 0: "B3:D9" gives left 1 and top 2, so grid[0][0]
    // is reported as B3.
    const int top = std::max(0, static_cast<int>(rect.top) - 1);
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            grid[r][c] = Fold(grid[r][c], sheet, static_cast<int>(rect.left) + static_cast<int>(c),
                              top + static_cast<int>(r));
}

std::string ImportedTextFolding::MessageLines() const
{
    if (m_cells.empty())
        return {};
    std::string lines = kReplacedLine;
    lines += "\r\n";
    // With 23 cells the first 20 are listed, followed by the remaining 3 and the total of 23.
    const std::size_t listed = std::min(m_cells.size(), kListedCells);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            lines += "、";
        lines += m_cells[i];
    }
    if (m_cells.size() > listed)
        lines += " ほか" + std::to_string(m_cells.size() - listed) + "セル（全" + std::to_string(m_cells.size()) + "セル）";
    return lines;
}

std::string ImportedTextFolding::AppendTo(const std::string& message) const
{
    const std::string lines = MessageLines();
    if (lines.empty())
        return message;
    return message.empty() ? lines : message + "\r\n\r\n" + lines;
}
