/*
 * Checks the translation between cell positions and spreadsheet addresses, both ways, and the
 * splitting of long address lists. Positions are zero-based with the column first, while addresses
 * count rows from 1. There are two parsers with different contracts: ParseCellRange accepts almost
 * anything and keeps the row numbers as written, whereas ParseAreaList rejects malformed text and
 * gives zero-based rows.
 */
#include "ExcelAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ExcelAddress, ColumnLettersRunOnPastTwoLetters)
{
    // The letters have no zero digit: 26 single letters and 676 pairs fill columns 0 to 701, so
    // 702 is the first with three.
    const std::pair<int, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [column, letters] : cases)
        EXPECT_EQ(ColumnLetters(column), letters) << column;
}

TEST(ExcelAddress, CellAddressesAndJoins)
{
    EXPECT_EQ(CellAddress(1, 2), "B3");
    EXPECT_EQ(RowNumberText(0), "1");
    EXPECT_EQ(JoinAddresses({{0, 0}, {27, 9}, {2, 4}}), "A1,AB10,C5");
    EXPECT_EQ(JoinAddresses({}), "");
}

TEST(ExcelAddress, ParseCellRangeIsLenient)
{
    // The rectangle is left, top, right, bottom, sorted whatever order the corners come in.
    // Columns are zero-based but rows stay as written, so a missing row can be told by 0.
    struct Case {
        const char* text;
        ExcelCellRect rect;
    };
    const Case cases[] = {
        {"Sheet1!B2:A10", {0, 2, 1, 10}},
        {"c5", {2, 5, 2, 5}},
        {"A100", {0, 100, 0, 100}},
        {"AB", {27, 0, 27, 0}},
        {"AAA1", {702, 1, 702, 1}},
        {"D4:B2 trailing", {1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCellRange(c.text), c.rect) << c.text;
    EXPECT_EQ(ParseCellRange(nullptr), (ExcelCellRect{0, 0, 0, 0}));
}

TEST(ExcelAddress, ChunksAreSentOnceTheyReachTwoHundredCharacters)
{
    // 30 addresses of seven characters: after 25 the chunk holds 199 characters, below 200, so a
    // 26th is appended (207 characters) and the last 4 follow in a second chunk.
    std::vector<std::string> addresses;
    for (int i = 0; i < 30; ++i)
        addresses.push_back("AB" + std::to_string(10000 + i));
    std::vector<std::string> chunks;
    ApplyInChunks(addresses, [&](const std::string& chunk) { chunks.push_back(chunk); });
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 207u);
    EXPECT_EQ(chunks[0].substr(0, 16), "AB10000,AB10001,");
    EXPECT_EQ(chunks[1], "AB10026,AB10027,AB10028,AB10029");

    chunks.clear();
    // An empty list makes no call at all, not one with an empty text.
    ApplyInChunks({}, [&](const std::string& chunk) { chunks.push_back(chunk); });
    EXPECT_TRUE(chunks.empty());
}

TEST(ExcelAddress, AreaListsParseStrictly)
{
    std::vector<ExcelArea> areas;
    ASSERT_TRUE(ParseAreaList("$B$2:a10, C3", areas));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], (ExcelArea{0, 1, 1, 9, false, false}));
    EXPECT_EQ(areas[1], (ExcelArea{2, 2, 2, 2, false, false}));

    ASSERT_TRUE(ParseAreaList("E:C", areas));
    // Whole columns set the first flag and leave the rows at 0; whole rows, as below, do the
    // reverse. "5:2" gives the zero-based rows 1 to 4.
    EXPECT_EQ(areas[0], (ExcelArea{2, 0, 4, 0, true, false}));
    ASSERT_TRUE(ParseAreaList("5:2", areas));
    EXPECT_EQ(areas[0], (ExcelArea{0, 1, 0, 4, false, true}));

    // Among the refused: a missing row or column, row 0, an open or mixed range, four letters, an
    // empty entry in the list, a wrong separator and a sheet prefix.
    for (const char* bad : {"", "A", "5", "A0", "A1:", "A1:B", "1A", "ABCD1", "A1,,B2", "A1;B2", "Sheet!A1", "A-1"})
        EXPECT_FALSE(ParseAreaList(bad, areas)) << bad;
}

TEST(ExcelAddress, SheetPrefixSplitsAtTheFirstBang)
{
    std::string sheet, address;
    EXPECT_TRUE(SplitSheetPrefix("年間!A1:B2", sheet, address));
    EXPECT_EQ(sheet, "年間");
    EXPECT_EQ(address, "A1:B2");
    // Without a prefix the result is false, yet the address is still filled, so a caller can use
    // it either way.
    EXPECT_FALSE(SplitSheetPrefix("A1", sheet, address));
    EXPECT_EQ(address, "A1");
}

} // namespace
