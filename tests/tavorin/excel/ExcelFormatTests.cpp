/*
 * Drives a spreadsheet application through ExcelAccess and checks formatting, paper size, fitting
 * and deletions. The usual path is to write a small workbook to a scratch file, open and change it
 * inside a block, save, and after the block read styles and attributes from the stored XML. Checks
 * on values read back through the open workbook instead. Cell positions and marks count from zero,
 * while sheet numbers in the stored file and rows in addresses count from one.
 */
#include "ExcelAccess.h"
#include "OfficeTestEnvironment.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = XlsxCell::Kind;

// Writes the common test book and returns its path. Row 1 has a different letter in each column,
// so a deletion shows in what remains, and row 3 holds the placeholders. Report is sheet 1 in the
// stored file and Other is sheet 2.
std::string TwoSheetBook()
{
    XlsxBook book;
    book.sheets.push_back({"Report", {{"A1", Kind::Text, "a"}, {"B1", Kind::Text, "b"}, {"C1", Kind::Text, "c"},
                                      {"D1", Kind::Text, "d"}, {"E1", Kind::Text, "e"}, {"F1", Kind::Text, "f"},
                                      {"G1", Kind::Text, "g"}, {"H1", Kind::Text, "h"},
                                      {"A3", Kind::Text, "$nendo"}, {"B3", Kind::Text, "第$KAI回"}}});
    book.sheets.push_back({"Other", {{"A1", Kind::Text, "other"}}});
    const std::string path = ScratchPath(".xlsx");
    WriteXlsx(path, book);
    return path;
}

TEST(ExcelFormat, ListedCellsAreColouredAsListedWhenJoinedIntoAreas)
{
    // Runs along a row, runs over the same columns on following rows, and neighbours that do not
    // make a block: only the listed cells change.
    const std::vector<ExcelCellPos> cells = {{0, 9}, {1, 9}, {2, 9}, {0, 10}, {1, 10}, {2, 10}, {4, 9},
                                             {0, 12}, {1, 12}, {0, 13}, {2, 14}, {2, 15}, {1, 15}};
    const std::string path = TwoSheetBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // The last argument adds the colour to what is there. Over unfilled cells each byte ends
        // one lower, as if 0xFF were added with wrap-around, so 0xCE is stored as 0xCD.
        excel.SetInteriorColorCells(cells, RgbColor(0xCE, 0xCE, 0xCE), true);
        excel.SetFontBoldCells(cells);
        EXPECT_TRUE(excel.Save());
    }
    for (const ExcelCellPos& cell : cells) {
        const XlsxCellStyle style = CellStyleOf(path, 1, CellAddress(cell.column, cell.row));
        EXPECT_EQ(style.fillRgb, "FFCDCDCD") << CellAddress(cell.column, cell.row);
        EXPECT_TRUE(style.bold) << CellAddress(cell.column, cell.row);
    }
    // Unlisted neighbours that a careless join would catch. B14, for one, lies in the rectangle
    // round A13, B13 and A14, and D10 sits between the listed C10 and E10.
    for (const char* ref : {"D10", "D11", "C13", "B14", "C14", "A15", "B15", "A16", "D16"}) {
        EXPECT_EQ(CellStyleOf(path, 1, ref).fillRgb, "") << ref;
        EXPECT_FALSE(CellStyleOf(path, 1, ref).bold) << ref;
    }
}

TEST(ExcelFormat, FormatsStayOnTheCurrentSheetWhenASheetBeforeItGoes)
{
    XlsxBook book;
    for (const char* name : {"First", "Second", "Third"})
        book.sheets.push_back({name, {{"A1", Kind::Text, name}}});
    const std::string path = ScratchPath(".xlsx");
    WriteXlsx(path, book);
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // Second is in the middle on purpose: deleting First moves it from sheet 2 to sheet 1,
        // with Third taking its old place.
        ASSERT_TRUE(excel.SelectSheet("Second"));
        // Areas joined by "," are addressed with the sheet's index, which the deletion lowers.
        EXPECT_TRUE(excel.SetInteriorColor("A2,C3", RgbColor(0x11, 0x22, 0x33), false));
        ASSERT_TRUE(excel.DeleteSheet("First"));
        EXPECT_TRUE(excel.SetInteriorColor("B4,D5", RgbColor(0x44, 0x55, 0x66), false));
        EXPECT_TRUE(excel.Save());
    }
    for (const char* ref : {"A2", "C3"})
        EXPECT_EQ(CellStyleOf(path, 1, ref).fillRgb, "FF112233") << ref;
    for (const char* ref : {"B4", "D5"}) {
        EXPECT_EQ(CellStyleOf(path, 1, ref).fillRgb, "FF445566") << ref;
        // With an index kept from before the deletion, the colour would land on Third, which is
        // now sheet 2.
        EXPECT_EQ(CellStyleOf(path, 2, ref).fillRgb, "") << ref;
    }
}

TEST(ExcelFormat, ColoursSwapToTheOfficesByteOrderAndAddOverTheReference)
{
    const std::string path = TwoSheetBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // Three different bytes, so that a swap of red and blue shows in the stored value. The two
        // cells touch only at a corner, and B5 must stay unfilled.
        excel.SetInteriorColorCells({{0, 4}, {1, 5}}, RgbColor(0x11, 0x22, 0x33), false);
        // Red 0xF8 + 0x10 wraps to 0x08; the other bytes add.
        EXPECT_TRUE(excel.SetInteriorColor("C5", RgbColor(0xF8, 0x01, 0x02), false));
        // The reference cell C5 supplies the colour that is added to, while D5 receives the
        // result: 0xF8 + 0x10 gives 0x08, 0x01 + 0x01 gives 0x02 and 0x02 + 0x01 gives 0x03.
        EXPECT_TRUE(excel.SetInteriorColor("D5", RgbColor(0x10, 0x01, 0x01), true, std::string("C5")));
        // Over an unfilled cell each byte comes out one less.
        EXPECT_TRUE(excel.SetInteriorColor("E5", RgbColor(0x01, 0x02, 0x03), true));
        // A malformed address is refused, and E5 keeps the colour from the line above.
        EXPECT_FALSE(excel.SetInteriorColor("E5:", RgbColor(1, 2, 3), false));
        EXPECT_TRUE(excel.Save());
    }
    EXPECT_EQ(CellStyleOf(path, 1, "A5").fillRgb, "FF112233");
    EXPECT_EQ(CellStyleOf(path, 1, "B6").fillRgb, "FF112233");
    EXPECT_EQ(CellStyleOf(path, 1, "B5").fillRgb, "");
    EXPECT_EQ(CellStyleOf(path, 1, "D5").fillRgb, "FF080203");
    EXPECT_EQ(CellStyleOf(path, 1, "E5").fillRgb, "FF000102");
}

// A long list is coloured in chunks of addresses, each added over its own first cell as it is when
// that chunk comes: so also over a cell an earlier chunk coloured (a cell listed twice).
TEST(ExcelFormat, AddedColoursOfALongListGoOverEachChunksFirstCell)
{
    std::vector<ExcelCellPos> apart;
    for (int row = 100; row < 300; row += 2) // no two cells join into an area; every address as long
        apart.push_back({0, row});
    // Repeats the split of the list with ApplyInChunks itself, then cuts each chunk back into
    // addresses, so the test knows which cell heads which chunk without fixing the numbers.
    const auto chunksOf = [](const std::vector<ExcelCellPos>& cells) {
        std::vector<std::string> addresses;
        for (const ExcelCellPos& cell : cells)
            addresses.push_back(CellAddress(cell.column, cell.row));
        std::vector<std::vector<std::string>> chunks;
        ApplyInChunks(addresses, [&](const std::string& chunk) {
            chunks.emplace_back();
            for (size_t at = 0; at <= chunk.size();) {
                // After the last address there is no comma; the minimum turns "not found" into the
                // end of the chunk, and the next start lies beyond it, which ends the loop.
                const size_t comma = std::min(chunk.find(',', at), chunk.size());
                chunks.back().push_back(chunk.substr(at, comma - at));
                at = comma + 1;
            }
        });
        return chunks;
    };
    const std::vector<std::vector<std::string>> chunks = chunksOf(apart);
    ASSERT_GE(chunks.size(), 3u);
    // The number of addresses in the first chunk is also the list index of the second chunk's
    // head. With four characters each, 40 addresses make 199 characters and a 41st is still added,
    // so the index is 41.
    const size_t secondHead = chunks[0].size();
    std::vector<ExcelCellPos> twice = apart;
    // The replacement has the same length as the address it displaces, so the chunks still break
    // at the same places.
    twice[secondHead] = apart[0];

    struct Case {
        const char* name;
        std::vector<ExcelCellPos> cells;
        std::optional<std::string> prefilled; // the second chunk's first cell, filled 0x204060 before
        const char* firstChunk;
        const char* secondChunk;
    };
    // The second chunk takes its base from its first cell: 0x204060 + 0x010203 gives 0x214263.
    // When the head is listed twice, the first chunk has already made it 0x000102, and adding once
    // more gives 0x010305.
    const std::vector<Case> cases = {
        {"filled head", apart, CellAddress(apart[secondHead].column, apart[secondHead].row), "FF000102", "FF214263"},
        {"head listed twice", twice, std::nullopt, "FF000102", "FF010305"},
    };
    for (const Case& c : cases) {
        const std::string path = TwoSheetBook();
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path));
            if (c.prefilled) {
                // One filled cell is enough to shift the colour of the entire second chunk,
                // including its unfilled cells.
                ASSERT_TRUE(excel.SetInteriorColor(*c.prefilled, RgbColor(0x20, 0x40, 0x60), false));
            }
            excel.SetInteriorColorCells(c.cells, RgbColor(0x01, 0x02, 0x03), true);
            EXPECT_TRUE(excel.Save());
        }
        const std::vector<std::vector<std::string>> listed = chunksOf(c.cells);
        for (size_t k = 0; k < listed.size(); ++k) {
            for (const std::string& ref : listed[k]) {
                // The twice-listed cell keeps what the later chunk gave it.
                const bool second = k == 1 || (c.prefilled == std::nullopt && ref == listed[1].front());
                // The third chunk starts on an unfilled cell again, so it is expected to look like
                // the first.
                EXPECT_EQ(CellStyleOf(path, 1, ref).fillRgb, second ? c.secondChunk : c.firstChunk)
                    << c.name << " " << ref;
            }
        }
    }
}

TEST(ExcelFormat, BordersBoldAndChunkedCellLists)
{
    const std::string path = TwoSheetBook();
    std::vector<ExcelCellPos> many;
    for (int row = 10; row < 60; ++row) // more than one chunk of addresses
        many.push_back({row % 3, row});
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        // B7 and D7 leave C7 between them, which shows that separate cells are framed one by one
        // and not as a block.
        EXPECT_TRUE(excel.SetThickBorderCells({{1, 6}, {3, 6}}));
        // The two edge flags come out below as the left and right edges, at medium weight; top
        // must stay empty.
        EXPECT_TRUE(excel.SetBorderWeight("B9:C9", -4138, 1 | 8));
        excel.SetFontBoldCells(many);
        // An empty list is a success that changes nothing.
        EXPECT_TRUE(excel.SetThickBorderCells({}));
        EXPECT_TRUE(excel.Save());
    }
    for (const char* ref : {"B7", "D7"}) {
        const XlsxCellStyle s = CellStyleOf(path, 1, ref);
        EXPECT_EQ(s.left, "thick") << ref;
        EXPECT_EQ(s.top, "thick") << ref;
        EXPECT_EQ(s.bottom, "thick") << ref;
        EXPECT_EQ(s.right, "thick") << ref;
    }
    EXPECT_EQ(CellStyleOf(path, 1, "C7").left, "");
    // Edge borders go round the area, not round each of its cells.
    const XlsxCellStyle b9 = CellStyleOf(path, 1, "B9");
    const XlsxCellStyle c9 = CellStyleOf(path, 1, "C9");
    EXPECT_EQ(b9.left, "medium");
    EXPECT_EQ(b9.right, "");
    EXPECT_EQ(b9.top, "");
    EXPECT_EQ(c9.right, "medium");
    EXPECT_EQ(c9.left, "");
    for (const ExcelCellPos& cell : many)
        EXPECT_TRUE(CellStyleOf(path, 1, CellAddress(cell.column, cell.row)).bold) << cell.row;
    // D is outside the three columns the list cycles through, though its row 11 holds a listed
    // cell.
    EXPECT_FALSE(CellStyleOf(path, 1, "D11").bold);
}

TEST(ExcelFormat, PaperSizeChangesTheCurrentSheetOnly)
{
    const std::string path = TwoSheetBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        ASSERT_TRUE(excel.SelectSheet("Report"));
        EXPECT_TRUE(excel.SetPaperSize(true));
        ASSERT_TRUE(excel.SelectSheet("Other"));
        EXPECT_TRUE(excel.SetPaperSize(false));
        EXPECT_FALSE(excel.SelectSheet("Missing"));
        // After a failed selection there is no current sheet to fall back on: the call fails, and
        // the sizes set before stay as they were.
        EXPECT_FALSE(excel.SetPaperSize(true));
        EXPECT_TRUE(excel.Save());
    }
    EXPECT_EQ(AttributeOf(SheetXml(path, 1), "pageSetup", "paperSize"), "8");
    EXPECT_EQ(AttributeOf(SheetXml(path, 2), "pageSetup", "paperSize"), "9");
}

TEST(ExcelFormat, PaperSizeKeepsTheOrientation)
{
    struct Case {
        bool landscape;
        bool large;
        const char* paper;
    };
    // The large size is stored as 8 and the other as 9. Both landscape cases matter, since setting
    // a size could put the page back to portrait.
    for (const Case c : {Case{true, true, "8"}, Case{true, false, "9"}, Case{false, true, "8"}}) {
        XlsxBook book;
        book.sheets.push_back({"Report", {{"A1", Kind::Text, "a"}}, c.landscape});
        const std::string path = ScratchPath(".xlsx");
        WriteXlsx(path, book);
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path));
            EXPECT_TRUE(excel.SetPaperSize(c.large));
            EXPECT_TRUE(excel.Save());
        }
        const std::string sheet = SheetXml(path, 1);
        EXPECT_EQ(AttributeOf(sheet, "pageSetup", "paperSize"), c.paper) << c.landscape << c.large;
        EXPECT_EQ(AttributeOf(sheet, "pageSetup", "orientation"), c.landscape ? "landscape" : "portrait")
            << c.landscape << c.large;
    }
}

TEST(ExcelFormat, AutoFitWidensAColumnToItsText)
{
    const std::string path = TwoSheetBook();
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_TRUE(excel.WriteValues("C2:C2", {{"とても長い見出しの文字列がここに入ります"}}));
        // Takes the first column and a count, so this fits column C alone; the stored XML calls it
        // 3.
        EXPECT_TRUE(excel.AutoFitColumns(2, 1));
        EXPECT_TRUE(excel.AutoFitRows(0, 3));
        EXPECT_TRUE(excel.Save());
    }
    const std::string sheet = SheetXml(path, 1);
    // Tries the full form of the tag first and then any tag with this minimum, so a different set
    // of attributes doesn't fail the test.
    const size_t col = sheet.find("<col collapsed=\"false\" customWidth=\"true\" hidden=\"false\" outlineLevel=\"0\" max=\"3\" min=\"3\"");
    const size_t anyCol = col != std::string::npos ? col : sheet.find("min=\"3\"");
    ASSERT_NE(anyCol, std::string::npos) << sheet.substr(0, 2000);
    // Goes back to the start of the tag that was found, so that the width is read from this column
    // and not from an earlier one.
    const size_t tagStart = sheet.rfind("<col ", anyCol);
    const std::string tag = sheet.substr(tagStart, sheet.find('>', tagStart) - tagStart + 1);
    EXPECT_GT(std::atof(AttributeOf(tag, "col", "width").c_str()), 30.0) << tag;
}

TEST(ExcelFormat, MarkedColumnsAndRowsAreDeletedFromTheLastRunDown)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(TwoSheetBook()));
    {
        ExcelAccess::RangeInfo columns(excel, ExcelAccess::RangeInfo::Columns);
        // Marks are a start and a count: C to E here and H below, four columns together. Row 1
        // then keeps a, b, f and g.
        columns.Mark(2, 3);
        columns.Mark(7, 1);
        EXPECT_EQ(columns.Apply(), 4);
        // Applying uses up the marks, so a second call, or the end of the scope, doesn't delete
        // again.
        EXPECT_EQ(columns.Apply(), 0);
    }
    EXPECT_EQ(excel.ReadValues("A1:E1"), (TextGrid{{"a", "b", "f", "g", ""}}));

    // Digits written as text are stored as numbers, which is why they read back with six decimals.
    EXPECT_TRUE(excel.WriteValues("A10:A15", {{"10"}, {"11"}, {"12"}, {"13"}, {"14"}, {"15"}}));
    {
        ExcelAccess::RangeInfo rows(excel, ExcelAccess::RangeInfo::Rows);
        // Positions refer to the sheet before any deletion. Taking rows 11 and 12 out first would
        // move row 14 up to 12, so the later run has to go first.
        rows.Mark(10, 2); // rows 11 and 12
        rows.Mark(13, 1); // row 14
    } // applied when it goes
    EXPECT_EQ(excel.ReadValues("A10:A12"), (TextGrid{{"10.000000"}, {"13.000000"}, {"15.000000"}}));

    EXPECT_TRUE(excel.DeleteColumns(0, 1));
    EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"b", "f"}}));
    EXPECT_TRUE(excel.InvokeRows("1:1", "Delete"));
    // Row 2 was empty and has moved up into row 1.
    EXPECT_TRUE(excel.ReadValues("A1:B1").front().front().empty());
}

// The start tags of the sheet's rows as stored: their heights and whether they were measured.
std::vector<std::string> RowTags(const std::string& sheetXml)
{
    // Tags are kept whole, so comparing two lists covers the heights and the other row attributes
    // at once.
    std::vector<std::string> tags;
    for (size_t at = sheetXml.find("<row "); at != std::string::npos; at = sheetXml.find("<row ", at + 1))
        tags.push_back(sheetXml.substr(at, sheetXml.find('>', at) - at + 1));
    return tags;
}

TEST(ExcelFormat, ColumnRunsDeletedTogetherLeaveTheRowsAsHighAsDeletedOneByOne)
{
    // Row 3's tallest text stands in a deleted column, so the row must be measured after the deletions;
    // row 9 is written after them, so it must be measured too.
    const auto fill = [](ExcelAccess& excel) {
        // Columns B, D, E and G will be deleted. That takes the four-line text from row 3 and
        // leaves it one line high, while row 2 keeps the three lines in A.
        EXPECT_TRUE(excel.WriteValues("A2:H3", {{"一\n二\n三", "", "x", "", "", "上\n下", "", ""},
                                                {"a", "", "", "1\n2\n3\n4", "", "", "b", ""}}));
    };
    const auto runs = [](ExcelAccess& excel) {
        ExcelAccess::RangeInfo columns(excel, ExcelAccess::RangeInfo::Columns);
        columns.Mark(1, 1);
        columns.Mark(3, 2);
        columns.Mark(6, 1);
        EXPECT_EQ(columns.Apply(), 4);
    };
    const auto oneByOne = [](ExcelAccess& excel) {
        // Single deletions run from right to left, so the column numbers are still those of the
        // original sheet.
        EXPECT_TRUE(excel.DeleteColumns(6, 1));
        EXPECT_TRUE(excel.DeleteColumns(3, 2));
        EXPECT_TRUE(excel.DeleteColumns(1, 1));
    };
    std::vector<std::vector<std::string>> rows;
    // The two lambdas have different types; std::function gives them a common one for the loop.
    for (const auto& remove : {std::function<void(ExcelAccess&)>(runs), std::function<void(ExcelAccess&)>(oneByOne)}) {
        const std::string path = TwoSheetBook();
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path));
            fill(excel);
            remove(excel);
            EXPECT_TRUE(excel.WriteValues("A9:A9", {{"1\n2\n3\n4\n5"}}));
            EXPECT_TRUE(excel.Save());
        }
        rows.push_back(RowTags(SheetXml(path, 1)));
    }
    // Entry 0 comes from the joined deletion and entry 1 from the single ones, on fresh books with
    // the same contents.
    EXPECT_EQ(rows[0], rows[1]);
    const auto heightOf = [&](const std::string& row) {
        for (const std::string& tag : rows[0])
            if (AttributeOf(tag, "row", "r") == row)
                return std::atof(AttributeOf(tag, "row", "ht").c_str());
        return 0.0;
    };
    // Comparing heights with each other avoids fixed numbers that depend on fonts: row 9 has five
    // lines and row 3 one.
    EXPECT_GT(heightOf("9"), 2 * heightOf("3"));
    EXPECT_GT(heightOf("2"), heightOf("3"));
}

TEST(ExcelFormat, RowRunsDeletedTogetherMeasureNoRowAsDeletedOneByOne)
{
    // Row 2 holds a three-line text the office has not measured: no row deletion measures it.
    std::vector<std::vector<std::string>> rows;
    for (const bool together : {true, false}) {
        const std::string path = TwoSheetBook();
        {
            ExcelAccess excel;
            ASSERT_TRUE(excel.Open(path));
            EXPECT_TRUE(excel.WriteValues("A4:A9", {{"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}}));
            {
                // While this object lives, writing does not measure the row. It ends before the
                // deletions, so they alone could still cause row 2 to be measured.
                const ExcelAccess::RowHeightsHeld held(excel);
                EXPECT_TRUE(excel.WriteValues("A2:A2", {{"一\n二\n三"}}));
            }
            if (together) {
                ExcelAccess::RangeInfo marks(excel, ExcelAccess::RangeInfo::Rows);
                marks.Mark(4, 2); // rows 5 and 6
                marks.Mark(7, 1); // row 8
                EXPECT_EQ(marks.Apply(), 3);
                EXPECT_FALSE(marks.HasFailed());
            } else {
                // The lower row goes first, so that "5:6" still names the intended rows.
                EXPECT_TRUE(excel.InvokeRows("8:8", "Delete"));
                EXPECT_TRUE(excel.InvokeRows("5:6", "Delete"));
            }
            EXPECT_EQ(excel.ReadValues("A4:A6"), (TextGrid{{"4.000000"}, {"7.000000"}, {"9.000000"}}));
            EXPECT_TRUE(excel.Save());
        }
        rows.push_back(RowTags(SheetXml(path, 1)));
    }
    // Row 2's tag is part of the comparison, so a measurement in just one of the two ways would
    // show as a different height.
    EXPECT_EQ(rows[0], rows[1]);
}

TEST(ExcelFormat, PlaceholdersAreFoundInATemplateBlock)
{
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(TwoSheetBook()));
    PlaceholderMap map;
    EXPECT_EQ(excel.FindPlaceholders("Report!A3:C3", map), 2u);
    // The key is in capitals although the cell says "$nendo", so lookups must use the capital
    // form.
    ASSERT_EQ(map.count("$NENDO"), 1u);
    // Positions are relative to the block, not the sheet: A3 is {0, 0} because the block starts
    // there.
    EXPECT_EQ(map.find("$NENDO")->second, (ExcelCellPos{0, 0}));
    EXPECT_EQ(map.find("第$KAI回")->second, (ExcelCellPos{1, 0}));
    // The result is the size of the map after the call, not the number found in this block, which
    // is empty.
    EXPECT_EQ(excel.FindPlaceholders("Report!A5:C6", map), 2u); // adds nothing, empties nothing
}

} // namespace
