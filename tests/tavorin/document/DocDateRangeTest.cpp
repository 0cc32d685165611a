/*
 * Checks the DocDateRules functions that turn a period or term type into a range of days, given a
 * term list, the school year and a stored range. When terms are missing, SumPeriodSpan returns
 * false and leaves its in-out span alone, and FallbackSumPeriodType names the type to use instead.
 * RangeTypeSpan returns the stored range in that case, and CheckTermRangeType replaces a type the
 * term count cannot serve. Finding a term by date and comparing term lists come last.
 */
#include "DocDateRange.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DocDateRules;

namespace {

const DateRange kYear{Date(2024, 4, 1), Date(2025, 3, 31)};
// Lies inside the year but equals no computed range, so an untouched span can be told from a
// computed one.
const DateRange kStored{Date(2024, 5, 7), Date(2024, 5, 20)};

std::vector<TermInfo> Terms(int count)
{
    return MakeDefaultTermList(2024, count);
}

TEST(DocDateRules, ClampToYear)
{
    EXPECT_EQ(ClampToYear(Date(2024, 3, 1), kYear), kYear.start);
    EXPECT_EQ(ClampToYear(Date(2025, 4, 2), kYear), kYear.end);
    EXPECT_EQ(ClampToYear(Date(2024, 9, 9), kYear), Date(2024, 9, 9));
}

TEST(DocDateRules, SumPeriodSpanByType)
{
    struct Case {
        int type;
        Date start;
        Date end;
    };
    // Type 7 must give 8 to 14 April: weeks begin on Monday, so a Sunday closes its week instead
    // of opening the next.
    const Date current(2024, 4, 14); // a Sunday
    const std::vector<Case> cases = {
        {0, kStored.start, kStored.end},
        {1, Date(2024, 4, 1), Date(2024, 8, 31)},
        {2, Date(2024, 9, 1), Date(2024, 12, 31)},
        {3, Date(2025, 1, 1), Date(2025, 3, 31)},
        {4, Date(2024, 4, 1), Date(2024, 12, 31)},
        {5, Date(2024, 9, 1), Date(2025, 3, 31)},
        {6, kYear.start, kYear.end},
        {7, Date(2024, 4, 8), Date(2024, 4, 14)},
        {8, Date(2024, 4, 1), Date(2024, 4, 30)},
    };
    for (const Case& c : cases) {
        DateRange span = kStored;
        EXPECT_TRUE(SumPeriodSpan(c.type, Terms(3), current, kYear, span)) << c.type;
        EXPECT_EQ(span.start, c.start) << c.type;
        EXPECT_EQ(span.end, c.end) << c.type;
    }
}

TEST(DocDateRules, SumPeriodSpanKeepsTheDatesWhenTermsAreMissing)
{
    for (int count : {0, 1, 2}) {
        for (int type = 1; type <= 5; ++type) {
            DateRange span = kStored;
            // Types 4 and 5 join two terms, so the later one sets the need: 4 runs from term 1 to
            // 2, and 5 from term 2 to 3. With two terms, types 1, 2 and 4 succeed, while 3 and 5
            // fail and fall back to 6, the whole year.
            const bool needsMore = (type == 1 && count < 1) || ((type == 2 || type == 4) && count < 2) ||
                                   ((type == 3 || type == 5) && count < 3);
            EXPECT_EQ(SumPeriodSpan(type, Terms(count), Date(2024, 6, 1), kYear, span), !needsMore)
                << count << " " << type;
            if (needsMore) {
                EXPECT_EQ(span, kStored);
            }
            EXPECT_EQ(FallbackSumPeriodType(type, count), needsMore ? 6 : type) << count << " " << type;
        }
    }
    DateRange span = kStored;
    EXPECT_FALSE(SumPeriodSpan(9, Terms(3), Date(2024, 6, 1), kYear, span));
    EXPECT_EQ(span, kStored);
}

TEST(DocDateRules, CheckTermRangeTypeByTermCount)
{
    // Rows: term count 0..3; columns: types -2, -1, 0, 1, 2, 3, 4, 5, 6, 7.
    const int types[] = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
    // The numbering differs from SumPeriodSpan: here type 3 joins terms 1 and 2, and type 4 is
    // term 3 alone. Two terms are therefore enough for 3, while 4 and 6 turn into -1, the whole
    // year.
    const int expected[4][10] = {
        {-2, -1, 0, -1, -1, -1, -1, 5, -1, 7},
        {-2, -1, 0, 1, -1, -1, -1, 5, -1, 7},
        {-2, -1, 0, 1, 2, 3, -1, 5, -1, 7},
        {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7},
    };
    for (int count = 0; count < 4; ++count)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(CheckTermRangeType(types[i], count), expected[count][i]) << count << " " << types[i];
}

TEST(DocDateRules, RangeTypeSpanNeverReadsPastTheTerms)
{
    struct Case {
        int type;
        DateRange withThree;
    };
    const std::vector<Case> cases = {
        {-1, kYear},
        {0, kStored},
        {1, {Date(2024, 4, 1), Date(2024, 8, 31)}},
        {2, {Date(2024, 9, 1), Date(2024, 12, 31)}},
        {3, {Date(2024, 4, 1), Date(2024, 12, 31)}},
        {4, {Date(2025, 1, 1), Date(2025, 3, 31)}},
        {5, kStored},
        {6, {Date(2024, 9, 1), Date(2025, 3, 31)}},
        {42, kStored},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RangeTypeSpan(c.type, Terms(3), kYear, kStored), c.withThree) << c.type;
        // With no terms every term type falls back to the stored range.
        const DateRange none = RangeTypeSpan(c.type, {}, kYear, kStored);
        EXPECT_EQ(none, c.type == -1 ? kYear : kStored) << c.type;
    }
}

TEST(DocDateRules, FindTermPrefersTheLaterTermWhereMondaysOverlap)
{
    // Term 2 starts on a Thursday: its week reaches back into term 1.
    const std::vector<TermInfo> terms = {TermInfo(1, Date(2024, 4, 1), Date(2024, 8, 31)),
                                         TermInfo(2, Date(2024, 9, 5), Date(2024, 12, 31))};
    // 2 September 2024 is the Monday before term 2's Thursday start, so it already belongs to
    // index 1.
    EXPECT_EQ(FindTermIndex(terms, Date(2024, 9, 2)), 1);
    EXPECT_EQ(FindTermIndex(terms, Date(2024, 8, 30)), 0);
    EXPECT_EQ(FindTermIndex(terms, Date(2025, 1, 1)), -1);
    EXPECT_EQ(FindTermIndex({}, Date(2024, 6, 1)), -1);
}

TEST(DocDateRules, SameTermsComparesEveryField)
{
    std::vector<TermInfo> a = Terms(2);
    std::vector<TermInfo> b = a;
    EXPECT_TRUE(SameTerms(a, b));
    b[1].SetNumber(3);
    EXPECT_FALSE(SameTerms(a, b));
    // Restoring b first leaves the end date as the only difference.
    b = a;
    b[0].SetEnd(Date(2024, 9, 29));
    EXPECT_FALSE(SameTerms(a, b));
    EXPECT_FALSE(SameTerms(a, Terms(3)));
}

} // namespace
