#include "GridScrollMath.h"

#include <gtest/gtest.h>

namespace {

TEST(GridScrollMath, UnitGrowsAtTheThresholds)
{
    const struct {
        int extent;
        int unit;
    } cases[] = {{0, 1}, {31999, 1}, {32000, 2}, {59999, 2}, {60000, 4}, {200000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(ScrollUnitForExtent(c.extent), c.unit) << c.extent;
}

TEST(GridScrollMath, RangeCountsUnitsAndClampsToTheLastPage)
{
    const GridScrollRange r = MakeScrollRange(60001, 1000, 4);
    EXPECT_EQ(r.nMax, 15000);
    EXPECT_EQ(r.nPage, 250);
    EXPECT_EQ(r.Clamp(-3), 0);
    EXPECT_EQ(r.Clamp(14800), 14750);
    EXPECT_EQ(r.Clamp(100), 100);
    EXPECT_TRUE(r.IsScrollable());
    // Content that fits has nothing to scroll and every position clamps to 0.
    const GridScrollRange fits = MakeScrollRange(500, 800, 1);
    EXPECT_FALSE(fits.IsScrollable());
    EXPECT_EQ(fits.Clamp(50), 0);
}

struct LineStepCase {
    int top, bottom;
    bool firstRow;
    int above, pos, unit;
    bool down;
    int expected;
};

TEST(GridScrollMath, RowLineStep)
{
    // Rows of 16 pixels: the cell rectangle of a row starting at boundary b is (b + 1, b + 16).
    const LineStepCase cases[] = {
        {1, 16, true, 0, 0, 1, true, 15},     // from the very top
        {1, 16, true, 0, 15, 1, true, 2},     // one pixel of row 0 left in view
        {17, 32, false, 16, 17, 1, true, 16}, // a row whose top sits at the edge
        {17, 32, false, 16, 17, 1, false, -16},
        {17, 32, false, 16, 20, 1, false, -19}, // partly scrolled: the hidden part plus the row above
        {1, 16, true, 0, 0, 1, false, 0},       // nothing above the first row
        {33, 48, false, 16, 9, 4, true, 3},     // unit 4: pixels divided, rounded down
    };
    for (const LineStepCase& c : cases)
        EXPECT_EQ(RowLineStepUnits(c.top, c.bottom, c.firstRow, c.above, c.pos, c.unit, c.down), c.expected)
            << c.top << "/" << c.pos << "/" << c.down;
}

TEST(GridScrollMath, ColumnWheelDistance)
{
    // Leftmost column (41, 80) with the view at 50: 9 pixels of it are hidden.
    EXPECT_EQ(ColumnWheelDistancePx(41, 80, false, 40, 50, 1, true), 39 - 9 + 1);
    EXPECT_EQ(ColumnWheelDistancePx(41, 80, false, 40, 50, 1, false), 9 + 40);
    EXPECT_EQ(ColumnWheelDistancePx(1, 40, true, 0, 0, 1, false), 1);
}

TEST(GridScrollMath, WheelAccumulatorHandsOnWholeNotches)
{
    WheelAccumulator acc;
    EXPECT_EQ(acc.Add(40), 0);
    EXPECT_EQ(acc.Add(40), 0);
    EXPECT_EQ(acc.Add(50), 120);
    EXPECT_EQ(acc.Pending(), 10);
    EXPECT_EQ(acc.Add(240), 240);
    EXPECT_EQ(acc.Pending(), 10);
    // Turning the other way drops what was gathered the first way.
    EXPECT_EQ(acc.Add(-100), 0);
    EXPECT_EQ(acc.Pending(), -100);
    EXPECT_EQ(acc.Add(-30), -120);
    EXPECT_EQ(acc.Pending(), -10);
}

TEST(GridScrollMath, ThumbGuardIgnoresSnapBackAfterThePointerWandered)
{
    ThumbDragGuard guard;
    EXPECT_FALSE(guard.ShouldIgnore(10, 10, 500));
    guard.Begin(100, 10);
    guard.Begin(300, 99); // only the first thumb message records
    EXPECT_EQ(guard.StartPos(), 10);
    EXPECT_FALSE(guard.ShouldIgnore(10, 40, 104)); // within 4 pixels
    EXPECT_TRUE(guard.ShouldIgnore(10, 40, 105));
    EXPECT_TRUE(guard.ShouldIgnore(55, 10, 90));
    EXPECT_FALSE(guard.ShouldIgnore(55, 40, 300));
    guard.End();
    EXPECT_FALSE(guard.ShouldIgnore(10, 10, 500));
}

} // namespace
