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

} // namespace
