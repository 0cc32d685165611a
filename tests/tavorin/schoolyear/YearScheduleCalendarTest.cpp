/*
 * Builds school-year plans through FakeDoc and compares dates, weekday periods, week letters,
 * columns and ranges with values worked out by hand. NewYear or InitCalendar fills the plan first;
 * the tests then read one result by several routes: the day rows, the matrix cells, the document's
 * date list and the column index. Day indexes count from the Monday on which the plan starts, so
 * day / 7 is the week and day % 7 the weekday. The date range and its subscribers are static state
 * that outlives a test, so the test using them clears them at both ends.
 */
#include "YearScheduleTestSupport.h"

#include "DatePickerRange.h"
#include "ThrowException.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

using namespace ystest;

namespace {

// A plan covers whole weeks from Monday to Sunday, so first can lie in March and last in April.
// For 2007, 1 April is a Sunday, so its week starts on 26 March; 31 March 2008 is a Monday, so its
// week runs to 6 April. That makes 54 weeks, or 378 days, where the other years have 53 weeks, or
// 371.
struct CalendarCase {
    int year;
    const char* aprilFirstWeekday; // from a printed calendar
    const char* first;
    const char* last;
    unsigned days;
    const char* probeDate; // a day checked by its weekday and week number
    const char* probeWeekday;
    // The week number is text and counts from the plan's first week, not from January. For 2024
    // the plan starts on 1 April and 28 February 2025 is day 333; 333 / 7 is 47, so the text is
    // "48".
    const char* probeWeekNo;
};

// Written from a real calendar: 2007 (1 April a Sunday, leap day 2008-02-29), 2021 (a Thursday),
// 2023 (a Saturday, leap day 2024-02-29) and 2024 (a Monday).
const CalendarCase kCalendars[] = {
    {2007, "日", "2007/03/26", "2008/04/06", 378, "2008/02/29", "金", "49"},
    {2021, "木", "2021/03/29", "2022/04/03", 371, "2021/04/01", "木", "1"},
    {2023, "土", "2023/03/27", "2024/03/31", 371, "2024/02/29", "木", "49"},
    {2024, "月", "2024/04/01", "2025/04/06", 371, "2025/02/28", "金", "48"},
};

TEST(YearScheduleCalendar, SchoolYearsMatchTheCalendar)
{
    // Each case gets a document of its own, so nothing from one year's plan carries over to the
    // next.
    for (const CalendarCase& c : kCalendars) {
        SCOPED_TRACE(c.year);
        FakeDoc doc;
        ASSERT_TRUE(doc.NewYear(c.year));
        YearSchedule& plan = *doc.plan;
        // This stops the test on a wrong length, because c.days is used as a bound and as an index
        // into the day rows below.
        ASSERT_EQ(plan.GetDayCount(), c.days);
        EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_DATE), c.first);
        EXPECT_EQ(Text(plan, c.days - 1, YearSchedule::FLD_DATE), c.last);
        EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_DAYOFWEEK), "月");
        EXPECT_EQ(Text(plan, c.days - 1, YearSchedule::FLD_DAYOFWEEK), "日");
        const int april = plan.GetDayIdx(Date(c.year, 4, 1).GetTime());
        // A day that is not found comes back as -1, which would turn into a huge index in the cast
        // to unsigned on the next line.
        ASSERT_GE(april, 0);
        EXPECT_EQ(Text(plan, static_cast<unsigned>(april), YearSchedule::FLD_DAYOFWEEK), c.aprilFirstWeekday);
        const int probe = plan.GetDayIdx(Date(std::string(c.probeDate)).GetTime());
        ASSERT_GE(probe, 0);
        EXPECT_EQ(Text(plan, static_cast<unsigned>(probe), YearSchedule::FLD_DAYOFWEEK), c.probeWeekday);
        EXPECT_EQ(Text(plan, static_cast<unsigned>(probe), YearSchedule::FLD_WEEK_NO), c.probeWeekNo);

        // Whole weeks numbered in order, letters alternating from A, one date row per day.
        for (unsigned d = 0; d < c.days; ++d) {
            // Day 8 gives week 1 here, so its texts are "2" and "B". Days 0 to 6 all give "1" and
            // "A".
            const unsigned week = d / 7;
            ASSERT_EQ(Text(plan, d, YearSchedule::FLD_WEEK_NO), std::to_string(week + 1)) << d;
            ASSERT_EQ(Text(plan, d, YearSchedule::FLD_WEEK_AB), week % 2 == 0 ? "A" : "B") << d;
            ASSERT_EQ(static_cast<const CellDate&>(*doc.dateList->GetCells()[d]).GetDate().GetTime(),
                      plan.GetDayList()[d].GetDate().GetTime());
        }
        // The date list and the matrix must have one row per plan day, since all three are read
        // with the same day index.
        EXPECT_EQ(doc.dateList->GetCount(), c.days);
        EXPECT_EQ(plan.GetMatrix()->GetRowCount(), c.days);
    }
}

TEST(YearScheduleCalendar, WeekdaysFollowTheStandardPatternAndWeekendsStayEmpty)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    YearSchedule& plan = *doc.plan;
    // Hour fields lie grade by grade: grade g and period p, both from 0, are at FLD_HOUR + g * P +
    // p. With six periods, the fourth period of the second grade is FLD_HOUR + 9.
    const unsigned P = plan.GetHourNum();
    EXPECT_EQ(plan.GetYearNum(), 3u);
    for (unsigned g = 0; g < 3; ++g) {
        EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR + g * P), "月１");
        EXPECT_EQ(Text(plan, 4, YearSchedule::FLD_HOUR + g * P + 5), "金６");
        // Days 5 and 6 are the Saturday and Sunday of the first week. They have rows like other
        // days, but their hour texts are empty.
        EXPECT_EQ(Text(plan, 5, YearSchedule::FLD_HOUR + g * P), "");
        EXPECT_EQ(Text(plan, 6, YearSchedule::FLD_HOUR + g * P + 3), "");
        EXPECT_EQ(CellName(plan, 2, static_cast<int>(YearSchedule::FLD_HOUR + g * P + 1)), "水２");
        // The matrix cell refers to the hour type itself.
        EXPECT_EQ(plan.GetDayList()[0].GetHourTypeSp(g, 0, false), doc.hourTypeList->GetCellByName("月１"));
    }
    // A slot past the grades gives the weekday's standard slot, on a day any grade has a lesson.
    EXPECT_EQ(plan.GetDayList()[8].GetHourTypeSp(5, 2, true), doc.hourTypeList->GetCells()[1 * P + 2]);
    // Day 8 is the second Tuesday, and entry 1 * 6 + 2 of the hour types is its third period.
    // Without the standard flag a grade slot past the three grades finds nothing, and on Saturday,
    // day 5, the flag does not help either, as no grade has a lesson.
    EXPECT_EQ(plan.GetDayList()[8].GetHourTypeSp(5, 2, false), nullptr);
    EXPECT_EQ(plan.GetDayList()[5].GetHourTypeSp(5, 2, true), nullptr);
    // P is one past the last period index, so the result is null even for a grade that exists.
    EXPECT_EQ(plan.GetDayList()[0].GetHourTypeSp(0, P, false), nullptr);
}

// The plain read of a period's hour type answers what the shared read answers, for every grade, the
// standard slot past the grades and a period past the day, also after the hour types were made anew
// under the same names (the plan's references then find them by name); a whole day's read the same.
TEST(YearScheduleCalendar, APlainHourTypeReadFindsWhatTheSharedReadFinds)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    YearSchedule& plan = *doc.plan;
    const unsigned P = plan.GetHourNum();
    // Fourteen days take in an A week, a B week and two weekends. The grade and period loops run
    // one step past their ends on purpose, to compare the null and standard-slot answers too.
    auto expectSame = [&] {
        for (unsigned d = 0; d < 14; ++d)
            for (unsigned g = 0; g <= plan.GetYearNum(); ++g)
                for (unsigned p = 0; p <= P; ++p)
                    for (bool standard : {false, true}) {
                        const YearSchedule::DayInfo& day = plan.GetDayList()[d];
                        // The plain read returns a raw pointer, so it is compared with get() of
                        // the shared one: both must point to the same cell, not just to cells of
                        // equal name.
                        ASSERT_EQ(day.GetHourType(g, p, standard), day.GetHourTypeSp(g, p, standard).get())
                            << d << " " << g << " " << p << " " << standard;
                    }
    };
    expectSame();
    // A whole day read at once answers as one read per place, for the plan's own grade count and for a
    // count below and above it (the standard slot then falls on another entry).
    std::vector<CellBase2*> dayTypes;
    // The result lists period by period, with grades + 1 entries for each and the standard slot
    // last. With three grades and six periods that is 24 entries, and period 2 of grade 1 is entry
    // 2 * 4 + 1 = 9. A caller using another grade count has to use the same count in its own
    // index.
    for (unsigned grades : {plan.GetYearNum() - 1, plan.GetYearNum(), plan.GetYearNum() + 1})
        for (unsigned d : {0u, 5u, 8u}) {
            const YearSchedule::DayInfo& day = plan.GetDayList()[d];
            day.GetHourTypes(grades, P, dayTypes);
            // One vector is reused for all the calls, so its size has to follow each grade count:
            // 18, 24 and then 30 entries.
            ASSERT_EQ(dayTypes.size(), static_cast<size_t>(grades + 1) * P);
            for (unsigned p = 0; p < P; ++p)
                for (unsigned g = 0; g <= grades; ++g)
                    EXPECT_EQ(dayTypes[p * (grades + 1) + g], day.GetHourType(g, p, g == grades))
                        << grades << " " << d << " " << p << " " << g;
        }
    // The new cells have the old names and order but are other objects, so a plan that went on
    // answering with the former cells would fail the checks after SetCells.
    CellVector renewed;
    for (const CellPtr& type : doc.hourTypeList->GetCells())
        renewed.push_back(std::make_shared<CellHourType>(type->GetName()));
    doc.hourTypeList->SetCells(renewed, true);
    expectSame();
    // The comparison inside expectSame would also hold if both reads gave the same outdated cell.
    // These two lines tie the answer to the cells now in the list.
    EXPECT_EQ(plan.GetDayList()[0].GetHourType(1, 0, false), doc.hourTypeList->GetCellByName("月１").get());
    EXPECT_EQ(plan.GetDayList()[8].GetHourType(3, 2, true), doc.hourTypeList->GetCells()[1 * P + 2].get());
}

// The standard hours of the document, when given, decide each weekday's periods.
TEST(YearScheduleCalendar, StandardHoursGiveTheWeekdayPattern)
{
    // One grade is enough here, so the hour fields are FLD_HOUR to FLD_HOUR + 5.
    FakeDoc doc({"1年"});
    auto weekdays = std::make_shared<HeaderCellListT<CellSimpleDayOfWeek>>();
    auto periods = std::make_shared<HeaderCellListT<CellSimpleHour>>();
    CellVector rows;
    CellVector cols;
    for (const char* name : {"月", "火", "水", "木", "金"}) {
        rows.push_back(std::make_shared<CellSimpleDayOfWeek>());
        rows.back()->SetName(name);
    }
    for (const char* name : {"1", "2", "3", "4", "5", "6"}) {
        cols.push_back(std::make_shared<CellSimpleHour>());
        cols.back()->SetName(name);
    }
    weekdays->SetCells(rows, true);
    periods->SetCells(cols, true);
    // Rows are the weekdays from Monday to Friday and columns the six periods, matching the two
    // headers passed to Init.
    CellGrid grid(5, CellRow(6));
    for (int w = 0; w < 5; ++w)
        for (int p = 0; p < 6; ++p)
            grid[w][p] = std::make_shared<CellHourTypeRef>(doc.hourTypeList->GetCellByName(DayHourText(w + 1, p)));
    // These three cells depart from the usual pattern: another hour type for Monday's first
    // period, a cell that is no reference for Tuesday's second, and a reference to nothing for
    // Wednesday's third. The last two must leave their periods empty instead of failing.
    grid[0][0] = std::make_shared<CellHourTypeRef>(doc.hourTypeList->GetCellByName("行事"));
    grid[1][1] = std::make_shared<CellText>("not a reference", 0);
    grid[2][2] = std::make_shared<CellHourTypeRef>();
    auto stdHours = std::make_shared<MatrixYearHour>();
    stdHours->Init(periods, weekdays, grid, nullptr);

    // InitCalendar is called directly so that the standard hours can be handed over. The number of
    // week kinds is set beforehand.
    doc.plan->SetWeekABNum(1);
    ASSERT_TRUE(doc.plan->InitCalendar(doc.matrix, 2024, 1, stdHours));
    YearSchedule& plan = *doc.plan;
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR), "行事");
    // Day 7 is the second Monday: the pattern is applied to each week, not just to the first.
    EXPECT_EQ(Text(plan, 7, YearSchedule::FLD_HOUR), "行事");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR + 1), "月２");
    EXPECT_EQ(Text(plan, 1, YearSchedule::FLD_HOUR + 1), "");
    EXPECT_EQ(Text(plan, 2, YearSchedule::FLD_HOUR + 2), "");
    EXPECT_EQ(Text(plan, 4, YearSchedule::FLD_HOUR + 5), "金６");
    EXPECT_EQ(Text(plan, 5, YearSchedule::FLD_HOUR), "");
}

// With n kinds the letters repeat every n weeks, so three kinds give A, B, C and A again in week
// 4. A single kind has nothing to tell apart: the texts stay empty and the column is left out.
TEST(YearScheduleCalendar, WeekKindsGiveTheirLettersAndColumn)
{
    struct Case {
        int kinds;
        std::vector<std::string> letters; // of weeks 1 to 4
        bool column;
    };
    const Case cases[] = {
        {1, {"", "", "", ""}, false},
        {2, {"A", "B", "A", "B"}, true},
        {3, {"A", "B", "C", "A"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        FakeDoc doc;
        ASSERT_TRUE(doc.NewYear(2024, c.kinds));
        for (unsigned w = 0; w < 4; ++w)
            for (unsigned d = 0; d < 7; ++d)
                EXPECT_EQ(Text(*doc.plan, w * 7 + d, YearSchedule::FLD_WEEK_AB), c.letters[w]);
        // A negative column index means that the column is not shown.
        EXPECT_EQ(doc.plan->GetWeekABColIdx() >= 0, c.column);
    }
}

// The fixed columns come first, followed by six hour columns for each grade. The titles, the
// column types and the index from field to column describe the same order and must change
// together.
TEST(YearScheduleCalendar, DefaultColumnsInTheirOrder)
{
    FakeDoc doc({"1年", "2年"});
    ASSERT_TRUE(doc.NewYear(2024));
    YearSchedule& plan = *doc.plan;
    const std::vector<std::string> expected = {
        "祝日", "校内行事", "校外行事", "週案行事", "備考", "日直", "週\r\n№", "AB\r\n週", "月報\r\n備考",
        "週報\r\n備考", "週日課\r\nヘッダ", "週日課\r\n備考", "1年\r\n１", "1年\r\n２", "1年\r\n３", "1年\r\n４",
        "1年\r\n５", "1年\r\n６", "2年\r\n１", "2年\r\n２", "2年\r\n３", "2年\r\n４", "2年\r\n５", "2年\r\n６"};
    EXPECT_EQ(StateOf(plan).titles, expected);
    EXPECT_EQ(plan.GetColTypes(), (std::vector<int>{7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 30, 31, 32, 33, 34, 35,
                                                     36, 37, 38, 39, 40, 41}));
    // The index has an entry for each field, shown or not: 30 before the hours and 2 * 6 hour
    // fields, 42 in all. Only 24 of them have a column.
    EXPECT_EQ(plan.GetColIndex().size(), 30u + 2 * 6);
    // Twelve columns stand before the hours, so grade 0, period 0 is column 12 and grade 1, period
    // 5 is column 12 + 6 + 5 = 23.
    EXPECT_EQ(plan.GetTableValue(0, 0), 12);
    EXPECT_EQ(plan.GetTableValue(1, 5), 23);
    EXPECT_EQ(plan.GetFldColIdx(YearSchedule::FLD_CUSTOM1), -1);
    EXPECT_EQ(plan.GetFldColIdx(-1), -1);
    // The columns are 0 to 23, so 24 is the first index without a field type.
    EXPECT_EQ(plan.GetColFldType(24), -1);
    // The answer keeps one entry for each requested field, with an empty text for the hidden one,
    // so callers can pair names and fields by position.
    EXPECT_EQ(plan.GetFldNameList({YearSchedule::FLD_SCHOOL_EVENT, YearSchedule::FLD_OUTSIDE_EVENT,
                                   YearSchedule::FLD_WEEK_PLAN_EVENT, YearSchedule::FLD_NOTE, YearSchedule::FLD_DUTY,
                                   YearSchedule::FLD_CUSTOM1}),
              (std::vector<std::string>{"校内行事", "校外行事", "週案行事", "備考", "日直", ""}));
    // These are the fields 10 to 29, so the cell of field t is entry t - 10.
    ASSERT_EQ(plan.GetCustomFldCells().size(), 20u);
    const CellFldName* custom3 = plan.GetCustomFldCell(YearSchedule::FLD_CUSTOM3 + 1);
    ASSERT_NE(custom3, nullptr);
    // The name keeps the placeholder and the expanded name carries the grade's name. The number in
    // $YEAR1 counts from 0, so it stands for the second grade, 2年.
    EXPECT_EQ(custom3->GetName(), "任意３\r\n$YEAR1");
    EXPECT_EQ(custom3->GetExpandedName(), "任意３\r\n2年");
    EXPECT_EQ(custom3->m_gradeSlot, 1);
    EXPECT_FALSE(custom3->IsShow());
    // 9 and 30 are the neighbours on either side of the custom range.
    EXPECT_EQ(plan.GetCustomFldCell(9), nullptr);
    EXPECT_EQ(plan.GetCustomFldCell(30), nullptr);
}

// A per-grade column of a grade that is gone keeps its place in the column types, as -1.
TEST(YearScheduleCalendar, ColumnIndexKeepsOneEntryPerColumn)
{
    FakeDoc doc({"1年", "2年"});
    YearSchedule& plan = *doc.plan;
    plan.SetYearNum(2);
    // A negative slot makes an ordinary column, and a slot from 0 up makes one that belongs to
    // that grade.
    auto column = [](int type, int slot) {
        auto cell = std::make_shared<CellFldName>("t" + std::to_string(type), type, 1, 1, 1);
        cell->m_extended = slot >= 0;
        cell->m_gradeSlot = slot;
        return cell;
    };
    // With two grades the slots 0 and 1 exist, so the column in slot 3 has lost its grade. Its -1
    // holds position 2; if it were dropped, field 30 would be found at 2 instead of 3 and later
    // columns would be read one place off.
    plan.RebuildColIndex({column(7, -1), column(16, 1), column(18, 3), column(30, -1), column(31, -1)});
    EXPECT_EQ(plan.GetColTypes(), (std::vector<int>{7, 17 - 1, -1, 30, 31}));
    EXPECT_EQ(plan.GetFldColIdx(30), 3);
    EXPECT_EQ(plan.GetFldColIdx(18), -1);
    EXPECT_EQ(plan.GetColFldType(2), -1);
    // A type past the plan's fields is not indexed either.
    plan.RebuildColIndex({column(99, -1)});
    EXPECT_EQ(plan.GetFldColIdx(30), 3); // both vectors were filled: nothing changed
    // Rebuilding does nothing while the index is filled, so it has to be cleared before a new set
    // of columns can take effect.
    plan.ClearColIndex();
    plan.RebuildColIndex({column(99, -1)});
    EXPECT_EQ(plan.GetColTypes(), std::vector<int>{99});
    EXPECT_EQ(plan.GetColIndex().size(), 30u + 2 * 6);
    // The field index has 42 entries, so type 99 has no place in it, although the column types
    // still list it.
    EXPECT_EQ(plan.GetFldColIdx(99), -1);
}

TEST(YearScheduleCalendar, MissingHourTypeNamesTheDayAndTheName)
{
    std::vector<std::string> names = StandardHourNames();
    // Entry 2 is Monday's third period. The first day of the 2024 plan is a Monday, so the error
    // names that very day.
    names.erase(names.begin() + 2); // 月３
    FakeDoc doc({"1年"}, names);
    try {
        doc.NewYear(2024);
        // Reached only when NewYear returns without throwing.
        FAIL() << "no error";
    } catch (const ThrowException& e) {
        EXPECT_EQ(MessageOf(e), "未登録のコマ名があります日付:[2024/04/01] コマ名:[月３]");
    }
}

TEST(YearScheduleCalendar, RebuildPublishesTheDateRangeUnlessDetached)
{
    DatePickerRange::Clear();
    int heard = 0;
    // The subscription is taken before the plan is built, so that the build itself is counted.
    DatePickerRange::Subscription sub = DatePickerRange::Subscribe([&heard] { ++heard; });
    {
        FakeDoc doc;
        ASSERT_TRUE(doc.NewYear(2021));
        Date::TimeValue lo = 0;
        Date::TimeValue hi = 0;
        ASSERT_TRUE(DatePickerRange::GetRange(lo, hi));
        EXPECT_EQ(lo, Date(2021, 3, 29).GetTime());
        EXPECT_EQ(hi, Date(2022, 4, 3).GetTime());
        // The document is told the same range as the date picker, as its own fields show.
        EXPECT_EQ(doc.rangeStart, lo);
        EXPECT_EQ(doc.rangeEnd, hi);
        EXPECT_EQ(heard, 1);

        // An import's temporary plan: its own lists and matrix, nothing of the document changes.
        auto dates = std::make_shared<YearSchedule::DateList>();
        // The temporary plan shares the hour types and grades with the document but has its own
        // date list, so filling it leaves the document's dates alone.
        YearSchedule temp(doc.hourTypeList, doc.gradeList, dates);
        // This must come before InitCalendar, which is the call that would publish the range.
        temp.SetDetached(true);
        std::shared_ptr<MatrixYearSchedule> holder = std::make_shared<MatrixYearSchedule>();
        // Zero is no result of the 2021 build, so any new report to the document would show up in
        // this field.
        doc.rangeStart = 0;
        ASSERT_TRUE(temp.InitCalendar(holder, 2024, 3, nullptr));
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(doc.rangeStart, 0);
        EXPECT_EQ(dates->GetCount(), 371u);
        EXPECT_EQ(doc.dateList->GetCount(), 371u);
        EXPECT_EQ(doc.plan->GetStartDate().GetTime(), Date(2021, 3, 29).GetTime());
    }
    DatePickerRange::SetRangeAll(10, 5);
    // A start above the end counts as no range, so GetRange answers false.
    Date::TimeValue lo = 1;
    Date::TimeValue hi = 1;
    EXPECT_FALSE(DatePickerRange::GetRange(lo, hi));
    // Ending the subscription first keeps the closing Clear out of the count, which stands at one
    // for the 2021 build and one more since.
    sub.Reset();
    DatePickerRange::Clear();
    EXPECT_EQ(heard, 2);
}

// Ranges are half-open: the first day and the day after the last. A month is cut off at the plan's
// edges, so March 2021 has just days 0 to 2 and April 2022 the last three days, 368 to 370.
TEST(YearScheduleCalendar, RangesOfWeeksAndMonths)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2021));
    YearSchedule& plan = *doc.plan;
    using Range = std::pair<unsigned, unsigned>;
    EXPECT_EQ(plan.GetWeekRange(2), Range(0, 7));
    EXPECT_EQ(plan.GetMonthRange(0), Range(0, 3));  // 29 to 31 March only
    EXPECT_EQ(plan.GetMonthRange(3), Range(3, 33)); // April
    EXPECT_EQ(plan.GetWeekRange(plan.GetDayCount() - 1), Range(plan.GetDayCount() - 7, plan.GetDayCount()));
    EXPECT_EQ(plan.GetMonthRange(plan.GetDayCount() - 1), Range(plan.GetDayCount() - 3, plan.GetDayCount()));
    // A day index past the plan gives the empty range (0, 0), so a loop over it does nothing.
    EXPECT_EQ(plan.GetWeekRange(plan.GetDayCount()), Range(0, 0));
}

TEST(YearScheduleCalendar, EmptyPlanAnswersItsDefaults)
{
    // An empty plan answers with today's date, so the clock is pinned. It stands one second before
    // midnight to show that today is read afresh at each call and not kept from the first.
    PinnedWallClock clock(2026, 12, 31, 23, 59, 59);
    FakeDoc doc;
    YearSchedule& plan = *doc.plan;
    EXPECT_EQ(plan.GetStartDate().GetTime(), Date(2026, 12, 31).GetTime());
    EXPECT_EQ(plan.GetEndDate().GetTime(), Date(2026, 12, 31).GetTime());
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(plan.GetStartDate().GetTime(), Date(2027, 1, 1).GetTime());
    EXPECT_EQ(plan.GetDayIdx(Date(2024, 4, 1).GetTime()), -1);
    EXPECT_EQ(plan.GetWeekRange(0), (std::pair<unsigned, unsigned>(0, 0)));
    // Two kinds are set because a single kind also gives an empty text. Here the empty answer must
    // come from the missing days, and it has no brackets either.
    plan.SetWeekABNum(2);
    EXPECT_EQ(plan.GetWeekABText(Date(2024, 4, 1).GetTime(), 7, "(", ")", "-"), "");
    EXPECT_EQ(plan.GetFldNameList({YearSchedule::FLD_NOTE}), std::vector<std::string>());
}

TEST(YearScheduleCalendar, WeekLetterTexts)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    YearSchedule& plan = *doc.plan;
    const Date::TimeValue monday = Date(2024, 4, 8).GetTime(); // a B week
    EXPECT_EQ(plan.GetWeekABText(monday, 7, "(", ")", "-"), "(B)");
    // From Thursday 4 April seven days take in four of the A week and three of the B week, so each
    // day's letter is written out. Seven days of one week share a letter and shrink to a single
    // one, as above.
    EXPECT_EQ(plan.GetWeekABText(Date(2024, 4, 4).GetTime(), 7, "(", ")", "-"), "(AAAABBB)");
    EXPECT_EQ(plan.GetWeekABText(monday, 0, "(", ")", "-"), "()");
    // Day 7 is Monday 8 April. Its letter is blanked, so the placeholder stands for it and Tuesday
    // follows with B.
    plan.GetDayList()[7].SetWeekNoAB("2", "");
    EXPECT_EQ(plan.GetWeekABText(monday, 2, "", "", "-"), "-B");
    plan.SetWeekABNum(1);
    EXPECT_EQ(plan.GetWeekABText(monday, 7, "(", ")", "-"), "");
}

// A letter is valid in either case if it is one half-width character within the number of kinds: C
// fails with two kinds and c passes with three. An empty text passes with one kind and with three,
// while four kinds are refused even for a.
TEST(YearScheduleCalendar, WeekLetterValidity)
{
    struct Case {
        int kinds;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {2, "b", true}, {2, "B", true},   {2, "C", false}, {3, "c", true},    {1, "A", false},
        {1, "", true},  {3, "", true},    {2, "AB", false}, {2, "Ａ", false}, {4, "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YearSchedule::IsValidWeekAB(c.kinds, c.text), c.valid) << c.kinds << " " << c.text;
}

TEST(YearScheduleCalendar, DayRowReaders)
{
    FakeDoc doc;
    YearSchedule& plan = *doc.plan;
    YearSchedule::DayInfo day(&plan);
    // This row was not made by a calendar build, so its texts are first given one entry per field,
    // which includes the week number and letter set next.
    day.GetTexts().assign(plan.GetFldCount(), "");
    day.SetWeekNoAB("3", "b");
    // The number is padded to two digits and a lower-case letter counts like a capital one. Text
    // that is no number gives the caller's placeholder, and an empty letter gives -1.
    EXPECT_EQ(day.GetWeekNoText("--"), "03");
    EXPECT_EQ(day.GetWeekABIdx(), 1);
    day.SetWeekNoAB("x", "");
    EXPECT_EQ(day.GetWeekNoText("--"), "--");
    EXPECT_EQ(day.GetWeekABIdx(), -1);
    // The field count is the first index past the texts. Reading there, or far beyond, gives an
    // empty text.
    EXPECT_EQ(day.GetFldText(plan.GetFldCount()), "");
    EXPECT_EQ(day.GetFldText(1000), "");

    // Assignment copies texts and row, never the owner.
    YearSchedule::DayInfo other(nullptr);
    other = day;
    EXPECT_EQ(other.GetOwner(), nullptr);
    EXPECT_EQ(other.GetTexts(), day.GetTexts());
}

// The period index counts from 0 and the title from 1, so index 9 becomes 10. Both digits are
// full-width, like the single ones.
TEST(YearScheduleCalendar, HourTitlesPastTheNinthPeriod)
{
    EXPECT_EQ(YearSchedule::MakeHourColTitle("1年", 0), "1年\r\n１");
    EXPECT_EQ(YearSchedule::MakeHourColTitle("1年", 8), "1年\r\n９");
    EXPECT_EQ(YearSchedule::MakeHourColTitle("1年", 9), "1年\r\n１０");
    EXPECT_EQ(YearSchedule::MakeHourColTitle("1年", 11), "1年\r\n１２");
}

} // namespace
