/*
 * Checks how gathered month sums are laid out on the sum sheet: which pairs appear, in which block
 * and slot, and with what text and emphasis for each week. Inputs are made by hand with Pair and
 * Input, so no document is needed, and LayOutSumSheet is called with a sheet form and, for each
 * week, the number of blocks that carry its heading. The two-row form obeys the display flags,
 * display type and emphasis, while the one-row form follows rules of its own. Most cases therefore
 * name the form they hold for.
 */
#include "MonthSumInput.h"

#include <gtest/gtest.h>

namespace {

// A pair of the subject with the given week counts (actual and planned alike) in every week.
SumPairInput Pair(const std::string& name, int subject, std::vector<int> weekCounts, bool teacher = true,
                  bool room = true)
{
    SumPairInput pair;
    pair.name = name;
    pair.subject = subject;
    pair.hasTeacher = teacher;
    pair.hasRoom = room;
    pair.alwaysShown = true;
    int year = 0;
    for (int count : weekCounts) {
        SumWeekCounts c;
        // Term and year totals are the running sum of the week counts: {0, 2} gives totals 0 and
        // 2, {1, 1} gives 1 and 2.
        year += count;
        c.week = {count, count};
        c.term = {year, year};
        c.year = {year, year};
        pair.weeks.push_back(c);
    }
    return pair;
}

// Sets both flags that say the weeks were found, so that a test starts from a usable input and
// changes only what it is about. The pairs of one input should have equally many weeks, because
// the headings are sized from the first pair alone.
MonthSumInput Input(std::vector<SumPairInput> pairs)
{
    MonthSumInput in;
    in.firstMondayInPlan = true;
    in.weekColumnFound = true;
    // Has to stand before the move below, which leaves the pairs empty.
    in.weekHeadings.assign(pairs.empty() ? 1 : pairs.front().weeks.size(), "heading");
    in.pairs = std::move(pairs);
    return in;
}

// Block and slot both count from 1, in the order the pairs were placed.
std::vector<std::pair<int, int>> Slots(const SumSheetLayout& layout)
{
    std::vector<std::pair<int, int>> slots;
    for (const PlacedSumPair& p : layout.placed)
        slots.emplace_back(p.block, p.slot);
    return slots;
}

// Two weeks, each with its heading in 20 blocks, so no value is dropped for want of a heading.
const std::vector<int> kEveryBlock(2, 20);

// The two-row form needs a revision that is a whole number of at least 13. Anything that does not
// parse completely, such as "13a" or an empty text, falls back to the one-row form.
TEST(MonthSumLayout, RevisionChoosesTheForm)
{
    const struct {
        const char* revision;
        SumSheetForm form;
    } cases[] = {{"", SumSheetForm::OneRow},    {"12", SumSheetForm::OneRow},  {"13", SumSheetForm::TwoRow},
                 {"100", SumSheetForm::TwoRow}, {"abc", SumSheetForm::OneRow}, {"13a", SumSheetForm::OneRow},
                 {"-20", SumSheetForm::OneRow}};
    for (const auto& c : cases)
        EXPECT_EQ(SumSheetFormOfRevision(c.revision), c.form) << c.revision;
}

// Pairs a and b share subject 0 and take slots 1 and 2. Slot 3 stays free before c, and slot 5
// before d.
TEST(MonthSumLayout, ASubjectChangeLeavesOneSlotFree)
{
    const SumSheetLayout layout = LayOutSumSheet(
        Input({Pair("a", 0, {1, 1}), Pair("b", 0, {1, 1}), Pair("c", 1, {1, 1}), Pair("d", 2, {1, 1})}),
        SumSheetForm::TwoRow, kEveryBlock);
    EXPECT_EQ(Slots(layout), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 4}, {1, 6}}));
    EXPECT_EQ(layout.blocksStarted, 1);
}

// A block of the two-row form has 40 slots. The free slot at a subject change is left out when the
// pair opens a new block: with 38 pairs, x takes slot 40 and y starts block 2 at slot 1 directly.
// With 39 or 40 pairs x itself opens block 2, so y follows at slot 3 after a free slot 2.
TEST(MonthSumLayout, BlockEndsAndTheLastBlock)
{
    const struct {
        int sameSubject;  // pairs of subject 0 before one of subject 1 and one of subject 2
        std::vector<std::pair<int, int>> tail;
    } cases[] = {
        {38, {{1, 40}, {2, 1}}},  // the free slot 39; after slot 40 no free slot is left
        {39, {{2, 1}, {2, 3}}},   // the free slot would be 40: the next block begins
        {40, {{2, 1}, {2, 3}}},
    };
    for (const auto& c : cases) {
        std::vector<SumPairInput> pairs;
        for (int i = 0; i < c.sameSubject; ++i)
            pairs.push_back(Pair("p" + std::to_string(i), 0, {1}));
        pairs.push_back(Pair("x", 1, {1}));
        pairs.push_back(Pair("y", 2, {1}));
        const std::vector<std::pair<int, int>> slots =
            Slots(LayOutSumSheet(Input(pairs), SumSheetForm::TwoRow, {20}));
        const std::vector<std::pair<int, int>> tail(slots.end() - 2, slots.end());
        EXPECT_EQ(tail, c.tail) << c.sameSubject;
    }

    std::vector<SumPairInput> full;
    // Two pairs more than the 20 blocks of 40 slots can hold. The surplus is not dropped silently:
    // the names of the last two, p800 and p801, are reported in leftOut.
    for (int i = 0; i < 20 * 40 + 2; ++i)
        full.push_back(Pair("p" + std::to_string(i), 0, {1}));
    const SumSheetLayout layout = LayOutSumSheet(Input(full), SumSheetForm::TwoRow, {20});
    EXPECT_EQ(layout.placed.size(), 800u);
    EXPECT_EQ(layout.blocksStarted, 20);
    EXPECT_EQ(layout.leftOut, (std::vector<std::string>{"p800", "p801"}));
    // The one-row form has a smaller limit and takes 500 of the same 802 pairs.
    EXPECT_EQ(LayOutSumSheet(Input(full), SumSheetForm::OneRow, {5}).placed.size(), 500u);
}

// In the two-row form a pair whose counts are zero throughout gets no slot, and a shown pair stays
// blank until its year total leaves zero. "late" is therefore blank in week 1 and shows 2 in week
// 2, both as the actual week count and as the planned year total.
TEST(MonthSumLayout, EmptyRowsAndLeadingEmptyWeeks)
{
    MonthSumInput in = Input({Pair("late", 0, {0, 2}), Pair("none", 0, {0, 0})});
    SumSheetLayout layout = LayOutSumSheet(in, SumSheetForm::TwoRow, kEveryBlock);
    ASSERT_EQ(layout.placed.size(), 1u);
    const PlacedSumPair& late = layout.placed[0];
    EXPECT_EQ(late.weeks[0].value()[0][0].text, ""); // no lesson in the year yet
    EXPECT_EQ(late.weeks[1].value()[0][0].text, "2");
    EXPECT_EQ(late.weeks[1].value()[1][2].text, "2");

    // With showAll the zero pair gets its slot too, but its values remain blank instead of "0".
    in.showAll = true;
    layout = LayOutSumSheet(in, SumSheetForm::TwoRow, kEveryBlock);
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_EQ(layout.placed[1].weeks[1].value()[0][0].text, "");
    // The one-row form shows a pair once any of its values is not zero, leading zeros too.
    layout = LayOutSumSheet(in, SumSheetForm::OneRow, kEveryBlock);
    // showAll is still set here, yet "none" is left out: the one-row form does not go by that
    // flag.
    ASSERT_EQ(layout.placed.size(), 1u);
    EXPECT_EQ(layout.placed[0].weeks[0].value()[0][0].text, "0");
}

TEST(MonthSumLayout, WhichPairsEachFormShows)
{
    // Each pair has its own subject, and the last has none (-1). That one must be missing from
    // every case below, whatever the flags or the form.
    const std::vector<SumPairInput> pairs = {Pair("teacher+class", 0, {1}), Pair("teacher", 1, {1}, true, false),
                                             Pair("class", 2, {1}, false, true), Pair("no subject", -1, {1})};
    const struct {
        bool teacherRoom, teacher, room;
        SumSheetForm form;
        std::vector<std::string> shown;
    } cases[] = {
        {true, true, true, SumSheetForm::TwoRow, {"teacher+class", "teacher", "class"}},
        {false, true, false, SumSheetForm::TwoRow, {"teacher"}},
        {true, false, true, SumSheetForm::TwoRow, {"teacher+class", "class"}},
        // The one-row form ignores the display flags and needs a teacher.
        {false, false, false, SumSheetForm::OneRow, {"teacher+class", "teacher"}},
    };
    for (const auto& c : cases) {
        MonthSumInput in = Input(pairs);
        in.showTeacherRoom = c.teacherRoom;
        in.showTeacher = c.teacher;
        in.showRoom = c.room;
        std::vector<std::string> shown;
        for (const PlacedSumPair& p : LayOutSumSheet(in, c.form, {20}).placed)
            shown.push_back(in.pairs[p.pair].name);
        EXPECT_EQ(shown, c.shown);
    }
    // A pair that is not always shown stays out even though it has a lesson, as long as showAll is
    // off.
    MonthSumInput hidden = Input({Pair("hidden", 0, {1})});
    hidden.pairs[0].alwaysShown = false;
    EXPECT_TRUE(LayOutSumSheet(hidden, SumSheetForm::TwoRow, {20}).placed.empty());
}

// The display type picks the number shown. With a count of 4 and corrections of 1 (actual) and -2
// (planned), type 0 shows the bare 4 and 4, type 1 the corrected 5 and 2, and type 2 the
// corrections 1 and -2 alone.
TEST(MonthSumLayout, ValuesByDisplayTypeAndEmphasis)
{
    SumPairInput pair = Pair("p", 0, {4});
    SumWeekCounts& c = *pair.weeks[0];
    c.correction = {1, -2};
    // The indexes of order are the total (0 week, 2 year), without or with corrections, and actual
    // or planned. The emphasis must come from the entry matching the number shown: the actual week
    // gives 1 for type 1 but -1 for type 0, and type 2 has no emphasis. Switching off high or low
    // turns only that mark into 0.
    c.order[0][1][0] = 1;   // week count with corrections, actual: highest of its group
    c.order[0][0][0] = -1;  // the same without corrections: lowest
    c.order[2][1][1] = -1;  // year total with corrections, planned: lowest
    const struct {
        int displayType;
        bool high, low;
        std::string actualWeek, plannedYear;
        int weekEmphasis, yearEmphasis;
    } cases[] = {
        {1, true, true, "5", "2", 1, -1},  {0, true, true, "4", "4", -1, 0}, {2, true, true, "1", "-2", 0, 0},
        {1, false, true, "5", "2", 0, -1}, {1, true, false, "5", "2", 1, 0},
    };
    for (const auto& t : cases) {
        MonthSumInput in = Input({pair});
        in.displayType = t.displayType;
        in.emphasisHigh = t.high;
        in.emphasisLow = t.low;
        const SumSheetLayout layout = LayOutSumSheet(in, SumSheetForm::TwoRow, {20});
        ASSERT_EQ(layout.placed.size(), 1u);
        // The first index is the row, actual then planned; the second is the column, with the week
        // count at 0 and the year total at 2.
        const auto& values = layout.placed[0].weeks[0].value();
        EXPECT_EQ(values[0][0].text, t.actualWeek) << t.displayType;
        EXPECT_EQ(values[1][2].text, t.plannedYear) << t.displayType;
        EXPECT_EQ(values[0][0].emphasis, t.weekEmphasis) << t.displayType << t.high << t.low;
        EXPECT_EQ(values[1][2].emphasis, t.yearEmphasis) << t.displayType << t.high << t.low;
    }
    // The one-row form: actual counts with the correction, no emphasis.
    const SumSheetLayout old = LayOutSumSheet(Input({pair}), SumSheetForm::OneRow, {5});
    EXPECT_EQ(old.placed[0].weeks[0].value()[0][0].text, "5");
    EXPECT_EQ(old.placed[0].weeks[0].value()[0][0].emphasis, 0);
    EXPECT_EQ(old.placed[0].currCorrection, "");
}

TEST(MonthSumLayout, AWeekABlockHasNoHeadingForGetsNoValues)
{
    std::vector<SumPairInput> pairs;
    for (int i = 0; i < 42; ++i)
        pairs.push_back(Pair("p" + std::to_string(i), 0, {1, 1}));
    // Week 2's heading stands in block 1 only. A pair's values are taken for the block in progress.
    const SumSheetLayout layout = LayOutSumSheet(Input(pairs), SumSheetForm::TwoRow, {2, 1});
    // With 40 slots to a block, the pairs at indexes 40 and 41 stand in block 2, where only week 1
    // has a heading. The pair at 41 keeps its week 1 values and gets none for week 2; the one at
    // 40, which opens the block, is checked for its position only.
    ASSERT_EQ(layout.placed.size(), 42u);
    EXPECT_TRUE(layout.placed[39].weeks[1].has_value());
    EXPECT_EQ(layout.placed[40].block, 2);
    EXPECT_FALSE(layout.placed[41].weeks[1].has_value());
    EXPECT_TRUE(layout.placed[41].weeks[0].has_value());
}

} // namespace
