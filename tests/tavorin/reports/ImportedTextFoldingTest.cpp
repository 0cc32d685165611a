/*
 * Checks how imported text is made storable in code page 932: characters with a close equivalent
 * are converted silently, others become 〓 and are reported. The parameterised cases cover single
 * strings; the later tests fold grids and cells through one ImportedTextFolding object, which
 * gathers the replaced addresses for the message shown after an import.
 */
#include "ImportedTextFolding.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

namespace {

struct FoldCase {
    const char* text;
    const char* stored;
    bool replaced;
};

class FoldText : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldText, GivesAStorableTextAndSaysWhenAStandInWasNeeded)
{
    const FoldCase& c = GetParam();
    // Starts as the opposite of the expected value, so the test passes only if FoldText sets the
    // flag in both cases.
    bool replaced = !c.replaced;
    const std::string stored = ImportedTextFolding::FoldText(c.text, &replaced);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_TRUE(TextCodec::Utf8ToCp932(stored).Ok());
}

// A character gives one 〓 however many bytes it takes. The last literal is split because "b" is a
// hex digit and would otherwise be read as part of the \xff escape.
INSTANTIATE_TEST_SUITE_P(Cases, FoldText,
                         ::testing::Values(FoldCase{"始業式", "始業式", false},
                                           FoldCase{"", "", false},
                                           // The wave dash of Linux input becomes the full-width tilde.
                                           FoldCase{"4/8〜4/10", "4/8～4/10", false},
                                           FoldCase{"−5", "－5", false},
                                           // Outside the code page: only the character itself is lost.
                                           FoldCase{"𠮷野家", "〓野家", true},
                                           FoldCase{"a😀b😀", "a〓b〓", true},
                                           FoldCase{"〜𠮷\r\n二行目", "～〓\r\n二行目", true},
                                           FoldCase{"bad\xff" "byte", "bad〓byte", true}));

TEST(ImportedTextFolding, AGridIsFoldedInPlaceAndItsReplacedCellsNamedBySheetAndAddress)
{
    ImportedTextFolding folding;
    TextGrid grid = {{"2024/04/08", "月", "𠮷"}, {"2024/04/09", "〜", ""}, {"😀", "x", "y"}};
    folding.Fold(grid, "年間計画表!E3:G400");
    EXPECT_EQ(grid[0][2], "〓");
    EXPECT_EQ(grid[1][1], "～");
    EXPECT_EQ(grid[2][0], "〓");
    // Addresses count from the range's first cell, E3: row 0, column 2 is G3, and row 2, column 0
    // is E5. The converted wave dash in F4 is not listed.
    EXPECT_EQ(folding.ReplacedCells(), (std::vector<std::string>{"年間計画表!G3", "年間計画表!E5"}));
    // A second read of the same cell is listed once.
    folding.Fold("𠮷", "年間計画表", 6, 2);
    // Column 6 and row 2 count from zero, so this is G3 again.
    EXPECT_EQ(folding.ReplacedCells().size(), 2u);
    EXPECT_EQ(folding.AppendTo("取り込み完了しました！"),
              "取り込み完了しました！\r\n\r\n次のセルの文字はファイルに保存できないため「〓」に置き換えました。\r\n"
              "年間計画表!G3、年間計画表!E5");
}

TEST(ImportedTextFolding, TheMessageListsTwentyCellsThenTheirCountAndNothingWhenNoneWasReplaced)
{
    ImportedTextFolding folding;
    EXPECT_EQ(folding.MessageLines(), "");
    EXPECT_EQ(folding.AppendTo("変更箇所はありませんでした。"), "変更箇所はありませんでした。");
    for (int row = 0; row < 23; ++row)
        folding.Fold("𠮷", "時間割", 1, row);
    // Rows 0 to 22 of column 1 are B1 to B23: the first 20 are listed, and the other 3 appear only
    // as a count.
    const std::string lines = folding.MessageLines();
    EXPECT_NE(lines.find("時間割!B20"), std::string::npos);
    EXPECT_EQ(lines.find("時間割!B21"), std::string::npos);
    EXPECT_NE(lines.find("ほか3セル（全23セル）"), std::string::npos) << lines;
}

} // namespace
