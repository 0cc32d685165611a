#include "Placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(Placeholders, CollectedUnderTheirUpperCasedWholeText)
{
    const TextGrid grid = {{"$nendo", "plain", ""}, {"", "第$Kai回", "$NENDO"}};
    PlaceholderMap map;
    map.emplace("$OLD", ExcelCellPos{9, 9}); // collecting adds; it never empties the map
    CollectPlaceholders(grid, map);
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(map.count("$NENDO"), 2u);
    EXPECT_EQ(map.count("第$KAI回"), 1u);
}

TEST(Placeholders, ReplaceCountsEveryListedCellInsideTheGrid)
{
    TextGrid grid = {{"$nendo", "x"}, {"y", "$NENDO"}};
    PlaceholderMap map;
    CollectPlaceholders(grid, map);
    map.emplace("$NENDO", ExcelCellPos{5, 0}); // beyond the row's end: not counted
    std::vector<ExcelCellPos> hits = {{7, 7}};
    // The lower-case cell is counted but keeps its text: the map holds the upper-cased key only.
    EXPECT_EQ(ReplacePlaceholder("$NENDO", "令和6年度", grid, map, &hits), 2);
    EXPECT_EQ(grid[0][0], "$nendo");
    EXPECT_EQ(grid[1][1], "令和6年度");
    EXPECT_EQ(hits, (std::vector<ExcelCellPos>{{0, 0}, {1, 1}}));

    TextGrid empty;
    EXPECT_EQ(ReplacePlaceholder("$NENDO", "v", empty, map, &hits), 0);
    EXPECT_EQ(hits.size(), 2u); // an empty grid returns before the hits are cleared
}

TEST(Placeholders, ReplaceAllAndClear)
{
    TextGrid grid = {{"$A-$B", "$A$A"}, {"keep", "drop me"}};
    ReplaceAllInGrid({{"$A", "$B"}, {"$B", "x"}}, grid);
    EXPECT_EQ(grid[0][0], "x-x"); // pairs apply in order, each to the result of the one before
    EXPECT_EQ(grid[0][1], "xx");
    ClearCellsContaining("drop", grid);
    EXPECT_EQ(grid[1], (TextRow{"keep", ""}));
    ClearCellsContaining("", grid);
    EXPECT_EQ(grid, (TextGrid{{"", ""}, {"", ""}}));
}

TEST(Placeholders, OnePassGivesTheStepwiseResultOnTemplateText)
{
    // The monthly report's list in its order: prefixes ("$YEAR" of "$YEAR_TYPE06"), tokens run together
    // and the literal era name behave as the pair-after-pair replacement has them.
    const ReplacementList pairs = {{"$SCHOOL_NAME", "第一中"}, {"$YEAR", "2024"}, {"$WAREKI_YEAR", "6"},
                                   {"$NENDO", "6"}, {"$MONTH", "4"}, {"$WAREKI_NENDO", "6"},
                                   {"平成", "令和"}, {"$GENGO", "令和"}};
    const TextGrid templateText = {{"$GENGO$NENDO年度　$MONTH月　月報　　$SCHOOL_NAME", "$YEAR_TYPE06"},
                                   {"平成$WAREKI_YEAR年", "$CUSTOM_YEAR_TYPE07"},
                                   {"", "固定"}};
    TextGrid stepwise = templateText;
    ReplaceAllInGrid(pairs, stepwise);
    TextGrid once = templateText;
    GridMask changed;
    ReplaceAllInGridOnce(pairs, once, GridMask(), &changed);
    EXPECT_EQ(once, stepwise);
    EXPECT_EQ(once[0][1], "2024_TYPE06");
    EXPECT_EQ(once[1][1], "$CUSTOM_YEAR_TYPE07"); // left for the leftover clearing
    EXPECT_TRUE(changed.IsMarked(0, 0));
    EXPECT_TRUE(changed.IsMarked(1, 0));
    EXPECT_TRUE(changed.IsMarked(0, 1));
    EXPECT_FALSE(changed.IsMarked(1, 1));
    EXPECT_FALSE(changed.IsMarked(1, 2)); // the fixed text
}

TEST(Placeholders, OnePassNeverSearchesAnInsertedValue)
{
    // A school name or era text that itself holds a token, and the first pair in list order winning
    // where two begin at one position.
    TextGrid grid = {{"$A-$B", "$AB"}};
    ReplaceAllInGridOnce({{"$A", "$B"}, {"$B", "x"}, {"$AB", "never"}, {"", "empty keys are skipped"}}, grid,
                         GridMask());
    EXPECT_EQ(grid[0][0], "$B-x");
    EXPECT_EQ(grid[0][1], "$BB");
}

TEST(Placeholders, MaskedCellsAreNeitherReplacedNorCleared)
{
    // Row 1 holds what the document gave: a note naming an era and one holding a marker text.
    TextGrid grid = {{"$GENGO年度", "$DAY05", "$HOUR"}, {"平成30年度卒業", "$DAY の集合", "1-1"}};
    GridMask fromDocument;
    fromDocument.Mark(0, 1);
    fromDocument.Mark(ExcelCellPos{1, 1});
    GridMask changed;
    ReplaceAllInGridOnce({{"平成", "令和"}, {"$GENGO", "令和"}}, grid, fromDocument, &changed);
    ClearCellsContainingAny({"$DAY", "", "$HOUR"}, grid, fromDocument);
    EXPECT_EQ(grid, (TextGrid{{"令和年度", "", ""}, {"平成30年度卒業", "$DAY の集合", "1-1"}}));
    EXPECT_FALSE(changed.IsMarked(0, 1));
    EXPECT_FALSE(fromDocument.IsMarked(-1, 0));
    EXPECT_FALSE(fromDocument.IsMarked(5, 7));
}

TEST(Placeholders, LiteralTextKeepsEmptyCellsEmpty)
{
    EXPECT_EQ(LiteralCellText("101"), "'101");
    EXPECT_EQ(LiteralCellText("'a"), "''a");
    EXPECT_EQ(LiteralCellText(""), "");
}

} // namespace
