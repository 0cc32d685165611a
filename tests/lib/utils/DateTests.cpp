/*
 * Checks Date, which holds a count of seconds since 1970 in UTC and computes its calendar days in
 * Japan time, nine hours ahead. Dates are built from numbers, texts, the clock or an archive, then
 * compared through their time value or through the text made by Ymd. Building a date refuses what
 * the calendar range cannot hold, while loading accepts whatever time the stream has; DateAtTime
 * uses that to reach values the constructors reject. Further cases cover steps between days, the
 * texts for sets of dates, and independence from the TZ setting.
 */
#include "Archive.h"
#include "Date.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono_literals;

// Zero padding gives each date in the supported range the same width, so the expected texts can be
// compared directly.
std::string Ymd(const Date& date)
{
    return date.Format("%d/%02d/%02d");
}

// A date holding any time value, as one loaded from a file may.
Date DateAtTime(Date::TimeValue time)
{
    CArchive out(CArchive::store);
    // This first word announces a 64-bit time; without it Serialize would take the word itself as
    // an old 32-bit time. Going through the archive avoids the constructor, which throws for times
    // outside the calendar range.
    out << std::uint32_t{0x8000000A} << time;
    CArchive in(CArchive::load, out.GetData());
    Date date(2000, 1, 1);
    date.Serialize(in);
    return date;
}

TEST(Date, StoresTheClassLibraryTimeForm)
{
    Date date(2024, 4, 1);
    CArchive out(CArchive::store);
    date.Serialize(out);
    // Twelve bytes, low byte first: the marker 0x8000000A, then the 64-bit time 0x66097A70. That
    // is 1711897200, or 15:00 UTC on 31 March 2024, which is midnight of 1 April in Japan.
    const std::vector<std::uint8_t> expected{0x0a, 0x00, 0x00, 0x80, 0x70, 0x7a, 0x09, 0x66, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(out.GetData(), expected);

    CArchive in(CArchive::load, out.GetData());
    Date loaded(1999, 1, 1);
    loaded.Serialize(in);
    EXPECT_EQ(loaded, date);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

// A first word other than the marker is itself the time, read as a signed 32-bit number: 70 81 ff
// ff is 0xFFFF8170, or -32400, midnight of 1970/1/1 in Japan. The word 0x0000000A differs from the
// marker only in its top bit and must still read as the time 10.
TEST(Date, LoadsTheOld32BitTimeForm)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        Date::TimeValue time;
    };
    const Case cases[] = {
        {{0x70, 0x7a, 0x09, 0x66, 0xAA}, 0x66097A70},
        {{0x70, 0x81, 0xFF, 0xFF}, -32400},
        {{0x0a, 0x00, 0x00, 0x00}, 10},
    };
    for (const auto& c : cases) {
        CArchive in(CArchive::load, c.bytes);
        Date date(2000, 1, 1);
        date.Serialize(in);
        EXPECT_EQ(date.GetTime(), c.time);
        EXPECT_EQ(in.BytesLeft(), c.bytes.size() - 4); // nothing after the word is read
    }
    // The marker promises eight bytes of time and two follow, so loading has to throw.
    CArchive cut(CArchive::load, {0x0a, 0x00, 0x00, 0x80, 0x70, 0x7a});
    Date date;
    EXPECT_THROW(date.Serialize(cut), CArchiveException);
}

// A day up to 31 is accepted in each month and the excess runs into the next one: 2023/2/30 is two
// days past the 28th and becomes 3/2. Weekdays count from 1 for Monday to 7 for Sunday. The year
// 2100 is no leap year, so its 2/29 becomes 3/1.
TEST(Date, BuildsCalendarDaysWithRollOver)
{
    struct Case {
        int y, m, d;
        const char* ymd;
        int dayOfWeek;
    };
    const Case cases[] = {
        {2024, 4, 1, "2024/04/01", 1},  {2023, 2, 30, "2023/03/02", 4}, {2024, 2, 30, "2024/03/01", 5},
        {2024, 2, 29, "2024/02/29", 4}, {2023, 12, 31, "2023/12/31", 7}, {2024, 4, 31, "2024/05/01", 3},
        {1970, 1, 1, "1970/01/01", 4},  {3000, 12, 31, "3000/12/31", 3}, {2100, 2, 29, "2100/03/01", 1},
    };
    for (const auto& c : cases) {
        const Date date(c.y, c.m, c.d);
        EXPECT_EQ(Ymd(date), c.ymd);
        EXPECT_EQ(date.GetDayOfWeek(), c.dayOfWeek) << c.ymd;
        EXPECT_EQ(Date(date.GetTime()), date) << c.ymd;
    }
    // Japan's midnight comes nine hours before UTC's, so the first supported day starts at a
    // negative time. Negative values are therefore not errors in themselves.
    EXPECT_EQ(Date(1970, 1, 1).GetTime(), -9 * 3600); // midnight in Japan time
}

// Months outside 1 to 12, days outside 1 to 31 and years before 1970 are out of range, whereas a
// year after 3000 has its own reason. INT_MAX checks that a huge year is refused too and does not
// wrap into a valid one.
TEST(Date, RefusesImpossibleDays)
{
    struct Case {
        int y, m, d;
        DateException::Reason reason;
    };
    const Case cases[] = {
        {1969, 12, 31, DateException::outOfRange},   {2024, 0, 1, DateException::outOfRange},
        {2024, 13, 1, DateException::outOfRange},    {2024, 1, 0, DateException::outOfRange},
        {2024, 1, 32, DateException::outOfRange},    {2024, -4, 1, DateException::outOfRange},
        {3001, 1, 1, DateException::unrepresentable}, {INT_MAX, 1, 1, DateException::unrepresentable},
    };
    for (const auto& c : cases) {
        try {
            Date date(c.y, c.m, c.d);
            ADD_FAILURE() << c.y << "/" << c.m << "/" << c.d << " built as " << Ymd(date);
        } catch (const DateException& e) {
            EXPECT_EQ(e.GetReason(), c.reason) << e.what();
        }
    }
}

// Slashes and spaces separate the numbers, and what follows the third number is ignored, so
// "2024/4/1/9" is still 1 April. A minus sign is no separator, an empty middle part is refused,
// and a day past the month's end rolls over as it does for numbers.
TEST(Date, ReadsYearMonthDayTexts)
{
    struct Case {
        const char* text;
        const char* ymd; // null: the text is refused
    };
    const Case cases[] = {
        {"2024/4/1", "2024/04/01"},     {"2024 4 1", "2024/04/01"},   {" 2024/04/01 (月)", "2024/04/01"},
        {"2024/4/1/9", "2024/04/01"},   {"2023/2/29", "2023/03/01"},  {"+2024/+4/+1", "2024/04/01"},
        {"2024/4", nullptr},            {"2024-4-1", nullptr},        {"abc", nullptr},
        {"/", nullptr},                 {"99999999999/1/1", nullptr}, {"2024/4/-1", nullptr},
        {"2024/ /1", nullptr},
    };
    for (const auto& c : cases) {
        if (c.ymd != nullptr)
            EXPECT_EQ(Ymd(Date(std::string(c.text))), c.ymd) << c.text;
        else
            EXPECT_THROW(Date(std::string(c.text)), DateException) << c.text;
    }
}

TEST(Date, EmptyTextIsNowWithItsTimeOfDay)
{
    const auto systemSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The real clock moves on during the test, so the date is only required to lie between two
    // readings taken around it.
    const auto before = systemSeconds();
    // The braces matter: with parentheses around std::string() this line would declare a function
    // instead of a date.
    const Date systemNow{std::string()};
    const auto after = systemSeconds();
    EXPECT_GE(systemNow.GetTime(), before);
    EXPECT_LE(systemNow.GetTime(), after);

    // The last second of a Japan-time year: the day is still the old one, then the new one begins.
    PinnedWallClock clock(2026, 12, 31, 23, 59, 59);
    // A default date is midnight of the current day, whereas an empty text keeps the time of day.
    // At 23:59:59 the two are 86399 seconds apart.
    const Date today;
    const Date now{std::string()};
    EXPECT_EQ(now.GetTime(), clock.Seconds());
    EXPECT_GE(now.GetTime(), today.GetTime());
    EXPECT_EQ(now.GetTime() - today.GetTime(), 86400 - 1);
    // Adding nine hours turns a Japanese midnight into a whole number of 86400-second days.
    EXPECT_EQ((today.GetTime() + 9 * 3600) % 86400, 0);
    EXPECT_EQ(Ymd(today), "2026/12/31");
    clock.Advance(1s);
    EXPECT_EQ(Ymd(Date()), "2027/01/01");
    // One second later it is exactly midnight, the moment at which both ways of asking for the
    // present give the same value.
    EXPECT_EQ(Date(std::string()).GetTime(), Date().GetTime());
}

TEST(Date, DiffDaysCountsWholeDaysTowardZero)
{
    const Date first(2024, 4, 1);
    const Date second(2024, 4, 2);
    const Date noon = DateAtTime(first.GetTime() + 12 * 3600);
    EXPECT_EQ(second.DiffDays(first), 1);
    EXPECT_EQ(first.DiffDays(second), -1);
    // Half a day is 0 in both directions. Rounding down instead of toward zero would make the
    // second one -1.
    EXPECT_EQ(noon.DiffDays(first), 0);
    EXPECT_EQ(first.DiffDays(noon), 0);
    EXPECT_EQ(Date(2025, 4, 1).DiffDays(first), 365);
    // This difference does not fit in 64 bits, nor its days in an int; the result has to stop at
    // INT_MAX instead of wrapping.
    EXPECT_EQ(DateAtTime(INT64_MAX).DiffDays(DateAtTime(INT64_MIN)), INT_MAX);
}

TEST(Date, WeekAndMonthSteps)
{
    struct Case {
        const char* name;
        Date date;
        Date& (Date::*step)();
        const char* ymd;
    };
    // Not const, because the steps are non-const members that are called on the date stored in
    // each case. Weeks begin on Monday, so Sunday 4/7 goes back six days to 4/1, while its next
    // week begins the very next day.
    Case cases[] = {
        {"Sunday to Monday", Date(2024, 4, 7), &Date::ToMonday, "2024/04/01"},
        {"Monday stays", Date(2024, 4, 1), &Date::ToMonday, "2024/04/01"},
        {"Saturday to Monday", Date(2024, 4, 6), &Date::ToMonday, "2024/04/01"},
        {"over a month", Date(2024, 5, 2), &Date::ToMonday, "2024/04/29"},
        {"next week", Date(2024, 4, 3), &Date::NextWeek, "2024/04/08"},
        {"next week from Sunday", Date(2024, 4, 7), &Date::NextWeek, "2024/04/08"},
        {"previous week", Date(2024, 4, 3), &Date::PrevWeekMonday, "2024/03/25"},
        {"first of month", Date(2024, 3, 31), &Date::ToFirstOfMonth, "2024/03/01"},
        {"first of next month", Date(2023, 12, 5), &Date::ToFirstOfNextMonth, "2024/01/01"},
        {"last of February", Date(2024, 2, 10), &Date::ToLastOfMonth, "2024/02/29"},
        {"last of December", Date(2023, 12, 5), &Date::ToLastOfMonth, "2023/12/31"},
        {"last of April", Date(2024, 4, 30), &Date::ToLastOfMonth, "2024/04/30"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Ymd((c.date.*c.step)()), c.ymd) << c.name;
    EXPECT_EQ(Ymd(Date(2024, 4, 7).GetMonday()), "2024/04/01");
    // The result would be 3001/1/1, past the last supported year, so stepping is held to the same
    // limit as building.
    EXPECT_THROW(Date(3000, 12, 1).ToFirstOfNextMonth(), DateException);
}

// A part of a day is dropped toward zero, so 86399 seconds in either direction leave the date as
// it was. From 2024/4/1, 365 days lead to 2025/4/1 and 366 to 4/2.
TEST(Date, AddTimeSpanTakesWholeDays)
{
    struct Case {
        std::chrono::seconds span;
        const char* ymd;
    };
    const Case cases[] = {
        {std::chrono::days(6), "2024/04/07"},  {std::chrono::days(13), "2024/04/14"},
        {std::chrono::days(-1), "2024/03/31"}, {86399s, "2024/04/01"},
        {-86399s, "2024/04/01"},               {std::chrono::days(366), "2025/04/02"},
    };
    for (const auto& c : cases) {
        Date date(2024, 4, 1);
        EXPECT_EQ(Ymd(date.AddTimeSpan(c.span)), c.ymd) << c.span.count();
    }
    Date noon = DateAtTime(Date(2024, 4, 1).GetTime() + 12 * 3600);
    // Only whole days are added and the time of day is kept: noon stays noon.
    EXPECT_EQ(noon.AddTimeSpan(std::chrono::days(1)).GetTime(), Date(2024, 4, 2).GetTime() + 12 * 3600);
}

TEST(Date, WeekdayTexts)
{
    const Date sunday(2024, 4, 7);
    EXPECT_EQ(WeekdayKanji(sunday.GetTime(), "(", ")"), "(日)");
    // A null prefix or suffix counts as empty text.
    EXPECT_EQ(sunday.GetWeekdayText(nullptr, nullptr), "日");
    EXPECT_EQ(Date(2024, 4, 6).GetWeekdayText("[", "]"), "[土]");
    EXPECT_EQ(Date(2024, 4, 1).FormatMonthDay("%d/%d"), "4/1");
    EXPECT_EQ(Date(2024, 4, 1).Format("%4d%02d%02d"), "20240401");
    EXPECT_EQ(WeekdayNamesEn(), (std::vector<std::string>{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}));
    EXPECT_EQ(WeekdayNamesJa(), (std::vector<std::string>{"月", "火", "水", "木", "金", "土", "日"}));
}

// Time values from a damaged file: the texts answer 0 and -1, nothing overflows.
TEST(Date, TimesNoDateCanHold)
{
    // The two middle values lie just outside the range: -32400 is the first second of 1970/1/1 in
    // Japan, and 32535183600 is midnight of 3001/1/1. The 64-bit extremes are where careless
    // arithmetic would overflow.
    for (const Date::TimeValue time : {INT64_MIN, Date::TimeValue{-32401}, Date::TimeValue{32535183600}, INT64_MAX}) {
        Date date = DateAtTime(time);
        EXPECT_EQ(date.GetDayOfWeek(), -1) << time;
        EXPECT_EQ(date.Format("%d/%d/%d"), "0/0/0") << time;
        EXPECT_EQ(WeekdayKanji(time, "(", ")"), "()");
        // A time without a calendar day has no Monday, so the step leaves it unchanged instead of
        // throwing.
        EXPECT_EQ(date.ToMonday().GetTime(), time);
        EXPECT_THROW(Date{time}, DateException);
        // Near the 64-bit limits a plain addition would be signed overflow, which is undefined.
        // These calls just have to return; their results are not compared.
        date.AddTimeSpan(std::chrono::days(7));
        date.AddTimeSpan(-std::chrono::days(7));
    }
    EXPECT_EQ(Ymd(DateAtTime(32535183599)), "3000/12/31");
}

// Gives the days one common year; cases that cross a year list their dates in full. The set sorts
// them, so the order of the pairs does not matter.
std::set<Date> Dates(std::initializer_list<std::pair<int, int>> monthDays, int year = 2024)
{
    std::set<Date> dates;
    for (const auto& [month, day] : monthDays)
        dates.insert(Date(year, month, day));
    return dates;
}

// Consecutive days join into a range, and the month is written again only when needed: 4/1, 4/3 to
// 4/5 and 5/10 give "4/1,3-5,5/10". After a range that ends in another month the next entry
// repeats the month, as in "4/29-5/1,5/3". Years are not shown, so 2024/4/1 and 2025/4/2 read as
// "4/1,2".
TEST(Date, DateSetToText)
{
    struct Case {
        std::set<Date> dates;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {Dates({{4, 1}}), "4/1"},
        {Dates({{3, 31}, {4, 1}}), "3/31-4/1"},
        {Dates({{4, 1}, {4, 3}, {4, 4}, {4, 5}, {5, 10}}), "4/1,3-5,5/10"},
        {Dates({{4, 29}, {4, 30}, {5, 1}, {5, 3}}), "4/29-5/1,5/3"},
        {Dates({{4, 30}, {5, 1}, {5, 5}}), "4/30-5/1,5/5"},
        {Dates({{4, 1}, {4, 2}, {4, 3}, {4, 10}}), "4/1-3,10"},
        {{Date(2024, 12, 31), Date(2025, 1, 1), Date(2025, 1, 3)}, "12/31-1/1,1/3"},
        {{Date(2024, 4, 1), Date(2025, 4, 2)}, "4/1,2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSetToText(c.dates), c.text);
}

// Only month numbers count, in rising order and without regard to the year. December 2024 and
// January 2025 thus give "1,12月" and form no range across the new year.
TEST(Date, MonthSetToText)
{
    struct Case {
        std::set<Date> dates;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {Dates({{4, 1}, {4, 20}}), "4月"},
        {Dates({{4, 1}, {5, 1}, {6, 30}}), "4-6月"},
        {Dates({{1, 1}, {2, 1}, {3, 1}}, 2025), "1-3月"},
        {{Date(2024, 12, 1), Date(2025, 1, 10)}, "1,12月"},
        {Dates({{4, 1}, {6, 1}, {7, 1}, {9, 1}}), "4,6-7,9月"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthSetToText(c.dates), c.text);
    std::set<Date> wholeYear;
    // April to December fall in 2024 and January to March in 2025. The set therefore starts with
    // April, yet the text has to start with 1.
    for (int month = 1; month <= 12; ++month)
        wholeYear.insert(Date(month >= 4 ? 2024 : 2025, month, 1));
    EXPECT_EQ(MonthSetToText(wholeYear), "1-12月");
}

// Everything a date computes, over a school year that crosses both daylight
// saving changes of New York.
std::string DayWalk()
{
    std::string walk = std::to_string(Date(2024, 4, 1).GetTime()) + ";" + Ymd(Date(std::string("2024/11/3")));
    Date date(2024, 1, 1);
    // 400 days from 2024/1/1 reach 2025/2/3, past a leap day, a year's end and both clock changes
    // of 2024.
    for (int i = 0; i < 400; ++i) {
        const Date next = Date(date).AddTimeSpan(std::chrono::days(1));
        // DiffDays must give 1 on each step, also where a local day has 23 or 25 hours, and 86399
        // seconds after midnight must still be the same day. ToLastOfMonth works on a copy because
        // it changes its object.
        walk += Ymd(date) + date.GetWeekdayText("", "") + std::to_string(next.DiffDays(date)) +
                Ymd(date.GetMonday()) + Ymd(Date(date).ToLastOfMonth()) + Ymd(Date(date.GetTime() + 86399)) + ",";
        date = next;
    }
    return walk;
}

TEST(Date, SameDaysInEveryTimeZone)
{
    const char* saved = std::getenv("TZ");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv.
    const std::string savedTz = saved ? saved : "";
    std::string first;
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        const std::string walk = DayWalk();
        // The walk under the first zone becomes the reference for the others, which range from
        // fourteen hours ahead of UTC to twelve behind; Etc/GMT+12 has its sign reversed.
        if (first.empty())
            first = walk;
        EXPECT_EQ(walk, first) << zone;
        EXPECT_EQ(Date(2024, 4, 1).GetTime(), 1711897200) << zone;
        if (std::string(zone) == "America/New_York") { // the zone data is really there (tzdata)
            // A moment in early July 2024, when New York is on daylight time, four hours behind
            // UTC. An unknown zone name would usually act like UTC, and the comparison of walks
            // would then prove nothing.
            const std::time_t july = 1720000000;
            std::tm local {};
            ASSERT_NE(localtime_r(&july, &local), nullptr);
            EXPECT_EQ(local.tm_gmtoff, -4 * 3600);
        }
    }
    // A variable that was not set is removed again and not left as an empty one, because the C
    // library treats the two differently.
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
