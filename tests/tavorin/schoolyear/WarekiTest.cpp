/*
 * Checks the conversion between Western years and Japanese era years in both directions, the era
 * table behind it, and the parsing of one-kanji weekday names. The conversion depends on a
 * program-wide flag, so the tests that convert years set it through a guard that restores the old
 * value.
 */
#include "Wareki.h"

#include <gtest/gtest.h>

namespace {

// The flag is program-wide: every test that sets it must put it back.
class PrevGengoGuard {
public:
    // The old value is saved before the new one is set. Restoring in the destructor also covers a
    // test that returns early.
    explicit PrevGengoGuard(bool value) : m_old(Wareki::UsePrevGengo) { Wareki::UsePrevGengo = value; }
    ~PrevGengoGuard() { Wareki::UsePrevGengo = m_old; }

private:
    bool m_old;
};

struct EraCase {
    int year;
    bool usePrev;
    unsigned idx;
    const char* name;
    int gengoYear;
};

class WarekiEraTest : public ::testing::TestWithParam<EraCase> {};

TEST_P(WarekiEraTest, ConvertsWesternYear)
{
    const EraCase& c = GetParam();
    PrevGengoGuard guard(c.usePrev);
    Wareki w(c.year);
    EXPECT_EQ(w.GetGengoIdx(), c.idx);
    EXPECT_EQ(w.GetGengoName(), c.name);
    EXPECT_EQ(w.GetGengoYear(), c.gengoYear);
}

// Eras change with the whole calendar year, so 1989 is 平成 1 from January. With the flag set, 2019
// counts on in the era before: 2019 - 1988 = 31.
INSTANTIATE_TEST_SUITE_P(Years, WarekiEraTest,
    ::testing::Values(
        EraCase{1926, false, 0, "西暦", 1926},
        EraCase{1927, false, 1, "昭和", 2},
        EraCase{1988, false, 1, "昭和", 63},
        EraCase{1989, false, 2, "平成", 1},
        EraCase{2018, false, 2, "平成", 30},
        EraCase{2019, false, 3, "令和", 1},
        EraCase{2024, false, 3, "令和", 6},
        EraCase{0, false, 0, "西暦", 0},
        EraCase{-5, false, 0, "西暦", -5},
        // The previous era's name is kept: one step back, never below the Western count.
        EraCase{2019, true, 2, "平成", 31},
        EraCase{2020, true, 2, "平成", 32},
        EraCase{1989, true, 1, "昭和", 64},
        EraCase{1927, true, 0, "西暦", 1927},
        EraCase{1926, true, 0, "西暦", 1926}));

TEST(WarekiTest, SetGengoYearFromEraName)
{
    PrevGengoGuard guard(false);
    Wareki w;
    // The year is the era's offset plus the number, with no check against the era's end: 1988 + 31
    // = 2019. An unknown name takes the offset 2018, so 2 gives 2020.
    w.SetGengoYear("平成", 31);
    EXPECT_EQ(w.GetYear(), 2019);
    w.SetGengoYear("昭和", 64);
    EXPECT_EQ(w.GetYear(), 1989);
    w.SetGengoYear("西暦", 2001);
    EXPECT_EQ(w.GetYear(), 2001);
    // An unknown name counts in the newest era.
    w.SetGengoYear("大正", 2);
    EXPECT_EQ(w.GetYear(), 2020);
    w.SetGengoYear("", 1);
    EXPECT_EQ(w.GetYear(), 2019);
}

TEST(WarekiTest, EraTableOutOfRangeIsEmpty)
{
    EXPECT_EQ(Wareki::GetEraCount(), 4u);
    EXPECT_EQ(Wareki::GetEraName(3), "令和");
    EXPECT_EQ(Wareki::GetEraStartYear(3), 2019);
    // The offset is one less than the first year, so that 1989 counts as 1.
    EXPECT_EQ(Wareki::GetEraOffset(2), 1988);
    EXPECT_EQ(Wareki::GetEraName(4), "");
    EXPECT_EQ(Wareki::GetEraOffset(4), 0);
    EXPECT_EQ(Wareki::GetEraStartYear(99), 0);
}

TEST(ParseDayOfWeekTest, Texts)
{
    // Only a text that is exactly one weekday kanji matches; blanks are not trimmed and longer
    // names are not shortened.
    const struct {
        const char* text;
        DayOf expected;
    } cases[] = {
        {"", DAYOF_NULL},
        {"月", DAYOF_MON},
        {"火", DAYOF_TUE},
        {"水", DAYOF_WED},
        {"木", DAYOF_THU},
        {"金", DAYOF_FRI},
        {"土", DAYOF_SAT},
        {"日", DAYOF_SUN},
        {"日曜", DAYOF_NULL},
        {"月月", DAYOF_NULL},
        {" 月", DAYOF_NULL},
        {"MON", DAYOF_NULL},
        {"\xE6", DAYOF_NULL},  // a cut-off first byte of a kanji
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDayOfWeek(c.text), c.expected) << c.text;
}

}  // namespace
