/*
 * Backs the template tests: a workbook is opened through ExcelAccess, one sheet is read into a
 * SheetBlock, and the Expect functions compare that block with a PositionTable the test has
 * filled. ReadBlock reads its texts from A1, so a grid index is also the cell's position on the
 * sheet, zero-based in both directions. Problems are reported as non-fatal gtest failures, so a
 * test runs on after one and the helpers must return something usable even then.
 */
#include "TemplateLayout.h"

#include "CellText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Text returns a reference, so a cell outside the grid needs an object that outlives the call.
const std::string kEmpty;

// Rows of ParseCellRange are one-based; the grids here are zero-based.
struct Area {
    int left, top, right, bottom;
};

Area AreaOf(const std::string& address)
{
    // Only rows are shifted, since columns are zero-based already: "B3:H74" becomes left 1, top 2,
    // right 7, bottom 73.
    const ExcelCellRect r = ParseCellRange(address.c_str());
    return {r.left, r.top - 1, r.right, r.bottom - 1};
}

bool IsWordChar(char c)
{
    // Only ASCII counts, so Japanese text may follow a token directly.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

void PrintTo(const ExcelCellPos& pos, std::ostream* os)
{
    *os << CellAddress(pos.column, pos.row);
}

std::string Numbered(const char* format, int n)
{
    char text[64];
    // The format must take exactly one int; a result longer than 63 characters is cut, not
    // overrun.
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string TemplatePath(const std::string& fileName)
{
    return std::string(TAVORIN_TEMPLATE_DIR) + "/" + fileName;
}

std::string FixturePath(const std::string& fileName)
{
    return std::string(TAVORIN_TEMPLATE_FIXTURE_DIR) + "/" + fileName;
}

std::string KeptRevision(const std::string& dumpName)
{
    std::ifstream in(std::string(TAVORIN_TEST_DATA_DIR) + "/templates/" + dumpName);
    std::string word;
    std::string revision;
    in >> word >> revision;
    // A dump that cannot be opened leaves word empty and so gives an empty revision, without a
    // failure here.
    return word == "revision" ? revision : std::string();
}

std::unique_ptr<ExcelAccess> OpenWorkbook(const std::string& path)
{
    auto excel = std::make_unique<ExcelAccess>();
    if (!excel->Open(path))
        ADD_FAILURE() << "cannot open " << path;
    // The object is returned even when opening failed, so callers can use the pointer without a
    // null check.
    return excel;
}

const std::string& SheetBlock::Text(int col, int row) const
{
    // Covers the (-1, -1) that Single returns on failure. The column is checked against its own
    // row below, as rows may differ in length.
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= texts.size())
        return kEmpty;
    const TextRow& cells = texts[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : kEmpty;
}

const std::string& SheetBlock::Text(const std::string& address) const
{
    const Area a = AreaOf(address);
    return Text(a.left, a.top);
}

std::vector<ExcelCellPos> SheetBlock::Positions(const std::string& key) const
{
    std::vector<ExcelCellPos> out;
    const auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

ExcelCellPos SheetBlock::Single(const std::string& key) const
{
    const std::vector<ExcelCellPos> found = Positions(key);
    // The check does not stop the test; the caller goes on with (-1, -1), for which Text gives an
    // empty string.
    EXPECT_EQ(found.size(), 1u) << key;
    return found.size() == 1 ? found[0] : ExcelCellPos{-1, -1};
}

SheetBlock ReadBlock(ExcelAccess& excel, const std::string& sheet, const std::string& block, int marginColumns,
                     int marginRows)
{
    SheetBlock out;
    // Without this early return, the sheet that happened to be active would be read under the
    // wrong name.
    if (!sheet.empty() && !excel.SelectSheet(sheet)) {
        ADD_FAILURE() << "no sheet " << sheet;
        return out;
    }
    excel.FindPlaceholders(block, out.map);
    const Area a = AreaOf(block);
    // The margin widens only the texts, not the placeholder search. With the default margins,
    // "A1:O20" is read as A1:AI80.
    out.texts = excel.ReadValues("A1:" + CellAddress(a.right + marginColumns, a.bottom + marginRows));
    EXPECT_FALSE(out.texts.empty()) << sheet << " " << block;
    return out;
}

void PositionTable::Add(const std::string& key, int col, int row)
{
    // Adding a key again keeps the earlier cells: a placeholder that stands in several cells is
    // added once for each.
    m_map.emplace(key, ExcelCellPos{col, row});
}

void PositionTable::Add(const std::string& key, const std::string& address)
{
    const Area a = AreaOf(address);
    Add(key, a.left, a.top);
}

bool PositionTable::Has(const std::string& key) const
{
    return m_map.count(key) != 0;
}

bool IsMadeOfTokens(const std::string& text, const std::vector<std::string>& tokens)
{
    // Text between tokens is skipped, and a text without "$" passes. The search goes on behind
    // each matched token.
    for (size_t i = text.find('$'); i != std::string::npos; i = text.find('$', i)) {
        // The longest match must win: with both "$WEEK" and "$WEEK_NO" in the list, stopping at
        // the shorter one would refuse "$WEEK_NO" because "_" follows it.
        size_t longest = 0;
        for (const std::string& token : tokens)
            if (token.size() > longest && text.compare(i, token.size(), token) == 0)
                longest = token.size();
        if (longest == 0)
            return false;
        // A token followed by more of a name ("$YEAR" in "$YEAR_TYPE08") is some other placeholder.
        if (i + longest < text.size() && IsWordChar(text[i + longest]))
            return false;
        i += longest;
    }
    return true;
}

void ExpectPlaceholders(const SheetBlock& block, const PositionTable& positions, const PlaceholderRules& rules)
{
    // The loop has no step of its own: the inner loop moves the iterator past all cells of one
    // key, which relies on equal keys lying together in the map.
    for (auto it = positions.Map().begin(); it != positions.Map().end();) {
        const std::string& key = it->first;
        std::vector<ExcelCellPos> expected;
        for (; it != positions.Map().end() && it->first == key; ++it)
            expected.push_back(it->second);
        std::vector<ExcelCellPos> found = block.Positions(key);
        auto byCell = [](const ExcelCellPos& a, const ExcelCellPos& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        };
        // Vectors compare element by element, so both sides are put in the same order, by row and
        // then by column.
        std::sort(expected.begin(), expected.end(), byCell);
        std::sort(found.begin(), found.end(), byCell);
        EXPECT_EQ(found, expected) << key << " first expected at "
                                   << (expected.empty() ? "" : CellAddress(expected[0].column, expected[0].row));
    }
    // The second pass goes from the sheet to the table and catches placeholders the table does not
    // know.
    for (const auto& [key, pos] : block.map) {
        if (positions.Has(key))
            continue;
        EXPECT_TRUE(IsMadeOfTokens(key, rules.freeTokens))
            << CellAddress(pos.column, pos.row) << " holds an unknown placeholder: " << key;
        // An alone token has to be listed among the free tokens too, or the check above already
        // fails for it.
        for (const std::string& token : rules.aloneTokens)
            if (key.find(token) != std::string::npos) {
                EXPECT_EQ(key, token) << CellAddress(pos.column, pos.row) << " must hold " << token << " alone";
            }
    }
}

void ExpectTextsStayTexts(const SheetBlock& block)
{
    for (size_t r = 0; r < block.texts.size(); ++r)
        for (size_t c = 0; c < block.texts[r].size(); ++c) {
            const std::string& text = block.texts[r][c];
            // A cell with a "$" does not have its final text yet, so its type says nothing here.
            if (text.empty() || text.find('$') != std::string::npos)
                continue;
            EXPECT_TRUE(InterpretTypedText(text).kind == TypedCell::Kind::Text)
                << CellAddress(static_cast<int>(c), static_cast<int>(r)) << " reads back as no text: " << text;
        }
}

void ExpectNothingOutside(const SheetBlock& block, const std::string& area)
{
    const Area a = AreaOf(area);
    // The search reaches only as far as ReadBlock read: a block "A1:Z100" with default margins is
    // checked up to AT160.
    for (size_t r = 0; r < block.texts.size(); ++r)
        for (size_t c = 0; c < block.texts[r].size(); ++c) {
            const bool inside = static_cast<int>(c) >= a.left && static_cast<int>(c) <= a.right &&
                                static_cast<int>(r) >= a.top && static_cast<int>(r) <= a.bottom;
            if (!inside) {
                EXPECT_EQ(block.texts[r][c], "")
                    << CellAddress(static_cast<int>(c), static_cast<int>(r)) << " lies outside " << area;
            }
        }
}

void ExpectEmptyArea(const SheetBlock& block, const std::string& area)
{
    // Cells that were not read count as empty, so the area should lie within the block and its
    // margins.
    const Area a = AreaOf(area);
    for (int r = a.top; r <= a.bottom; ++r)
        for (int c = a.left; c <= a.right; ++c)
            EXPECT_EQ(block.Text(c, r), "") << CellAddress(c, r) << " in " << area;
}
