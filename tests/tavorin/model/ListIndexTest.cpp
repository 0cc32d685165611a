#include "ListIndex.h"

#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mtest;

namespace {

std::vector<CellPtr> Subjects(size_t count)
{
    std::vector<CellPtr> cells;
    for (size_t i = 0; i < count; ++i)
        cells.push_back(Subject("s" + std::to_string(i)));
    return cells;
}

} // namespace

// A list is refilled many times over its life (the pair list on every edit that adds a pair): the
// slots of an earlier fill must never answer for a later one, also where a fill is smaller.
TEST(ListIndex, ARefillAfterAClearFindsOnlyItsOwnEntries)
{
    const std::vector<CellPtr> first = Subjects(3000);
    ListIndex index;
    index.Reserve(first.size());
    for (size_t i = 0; i < first.size(); ++i)
        index.Add("s" + std::to_string(i), first[i].get(), static_cast<int>(i));
    ASSERT_EQ(index.FindName("s2999"), 2999);

    index.Clear();
    EXPECT_TRUE(index.Empty());
    EXPECT_EQ(index.FindName("s5"), -1);
    EXPECT_EQ(index.FindCell(first[5].get()), -1);

    const std::vector<CellPtr> second = Subjects(4);
    index.Reserve(second.size());
    for (size_t i = 0; i < second.size(); ++i)
        index.Add("t" + std::to_string(i), second[i].get(), static_cast<int>(i) + 10);
    EXPECT_FALSE(index.Empty());
    EXPECT_EQ(index.FindName("t3"), 13);
    EXPECT_EQ(index.FindCell(second[0].get()), 10);
    for (const char* gone : {"s0", "s4", "s2999"})
        EXPECT_EQ(index.FindName(gone), -1) << gone;
    EXPECT_EQ(index.FindCell(first[0].get()), -1);
    EXPECT_EQ(index.FindCell(first[2999].get()), -1);
}

// Past what was reserved the tables grow; every name keeps its first index and every cell its own,
// also a cell added under a name already held.
TEST(ListIndex, GrowingKeepsTheFirstIndexOfEachNameAndFindsEveryCell)
{
    const size_t kNames = 2500;
    const std::vector<CellPtr> cells = Subjects(2 * kNames);
    ListIndex index;
    index.Reserve(2);
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool added = index.Add("n" + std::to_string(i % kNames), cells[i].get(), static_cast<int>(i));
        EXPECT_EQ(added, i < kNames) << i;
    }
    // The same cell again under a new name: the name is held, the cell keeps its first index.
    index.Add("extra", cells[7].get(), 99999);
    for (size_t i = 0; i < kNames; ++i)
        ASSERT_EQ(index.FindName("n" + std::to_string(i)), static_cast<int>(i)) << i;
    for (size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(index.FindCell(cells[i].get()), static_cast<int>(i)) << i;
    EXPECT_EQ(index.FindName("extra"), 99999);
    EXPECT_EQ(index.FindName("n"), -1);
    EXPECT_EQ(index.FindName(""), -1);
    EXPECT_EQ(index.FindCell(nullptr), -1);
}

// The index holds copies: a name is found by the text it had when added, whatever happens to the
// string it was read from.
TEST(ListIndex, NamesAreFoundByTheTextTheyHadWhenAdded)
{
    const std::vector<CellPtr> cells = Subjects(2);
    ListIndex index;
    std::string name = "国語";
    index.Add(name, cells[0].get(), 0);
    name = "数学";
    index.Add(name, cells[1].get(), 1);
    name.assign(100, 'x');
    EXPECT_EQ(index.FindName("国語"), 0);
    EXPECT_EQ(index.FindName("数学"), 1);
    EXPECT_EQ(index.FindName(name), -1);
}

// Copies of names fill several blocks, some longer than a block, with names held already between
// them: every copy keeps its text through the fills that follow, also after a clear reuses the blocks.
TEST(ListIndex, LongAndRepeatedNamesKeepTheirTextAcrossBlocks)
{
    const std::vector<CellPtr> cells = Subjects(400);
    auto nameOf = [](size_t i) { return std::string(i % 7 == 0 ? 70000 : 500, static_cast<char>('a' + i % 26)) + std::to_string(i); };
    ListIndex index;
    for (int fill = 0; fill < 2; ++fill) {
        SCOPED_TRACE(fill);
        index.Clear();
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(index.Add(nameOf(i), cells[i].get(), static_cast<int>(i) + fill));
            EXPECT_FALSE(index.Add(nameOf(i / 2), cells[i].get(), 9999));
        }
        for (size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ(index.FindName(nameOf(i)), static_cast<int>(i) + fill) << i;
    }
}
