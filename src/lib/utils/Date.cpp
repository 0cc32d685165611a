/*
 * Holds a day as the seconds of its midnight in Japan time and converts between that value,
 * calendar fields, text and an archive. Construction from numbers goes through BuildDay, which
 * throws on what it cannot hold; the getters go back through DayNumberOf and answer a fallback
 * instead of throwing, since arithmetic and Serialize store values without a range check. The set
 * functions at the end shorten runs of days or months to ranges with RunText.
 */
#include "Date.h"

#include "Archive.h"
#include "Clock.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace {

using namespace std::chrono;
using TimeValue = Date::TimeValue;

constexpr TimeValue kSecondsPerDay = 86400;
constexpr TimeValue kJapanOffset = 9 * 3600; // Japan time: UTC+9 all year
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 3000;
constexpr std::uint32_t kTimeTag = 0x8000000A;

// Day numbers (days since 1970-01-01) a date may hold: [first, end).
constexpr std::int64_t kFirstDay = sys_days(year{kFirstYear} / January / 1).time_since_epoch().count();
constexpr std::int64_t kEndDay = sys_days(year{kLastYear + 1} / January / 1).time_since_epoch().count();

const char* const kWeekdayKanjiSundayFirst[] = {"日", "月", "火", "水", "木", "金", "土"};

// Plain division rounds toward zero, which would put times before 1970 on the wrong day: -1 /
// 86400 is 0, but the second before the epoch belongs to day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Day 0 gives -32400, since midnight in Japan comes nine hours before midnight UTC.
TimeValue MidnightOf(std::int64_t dayNumber)
{
    return dayNumber * kSecondsPerDay - kJapanOffset;
}

// The Japan-time day number of a time, when a date may hold that day.
bool DayNumberOf(TimeValue time, std::int64_t& dayNumber)
{
    // Checked before the offset is added, so that an extreme time cannot overflow the sum.
    if (time < MidnightOf(kFirstDay) || time >= MidnightOf(kEndDay))
        return false;
    dayNumber = FloorDiv(time + kJapanOffset, kSecondsPerDay);
    return true;
}

bool CivilOf(TimeValue time, year_month_day& civil)
{
    std::int64_t dayNumber;
    if (!DayNumberOf(time, dayNumber))
        return false;
    civil = year_month_day(sys_days(days(dayNumber)));
    return true;
}

std::string DateText(int y, int m, int d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d", y, m, d);
    return text;
}

// The day is counted on from the first of the month, so one past a short month's end runs into the
// next: 2023/2/30 gives 2 March. Only days outside 1 to 31 are refused.
TimeValue BuildDay(int y, int m, int d)
{
    if (y < kFirstYear || m < 1 || m > 12 || d < 1 || d > 31)
        throw DateException(DateException::outOfRange, "no such date: " + DateText(y, m, d));
    if (y > kLastYear)
        throw DateException(DateException::unrepresentable, "date out of range: " + DateText(y, m, d));
    const std::int64_t dayNumber =
        sys_days(year{y} / month{static_cast<unsigned>(m)} / 1).time_since_epoch().count() + (d - 1);
    if (dayNumber >= kEndDay)
        throw DateException(DateException::unrepresentable, "date out of range: " + DateText(y, m, d));
    return MidnightOf(dayNumber);
}

TimeValue Now()
{
    return Clock::WallSeconds();
}

TimeValue AddSaturating(TimeValue a, TimeValue b)
{
    TimeValue sum;
    // A sum can overflow only when both terms have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// Reads up to three decimal ints the way "%d%d%d" does: blanks skipped, an
// optional sign, digits; the first item that is not a number ends the reading
// and leaves the rest 0. Values beyond int are clamped, never overflowed.
void ReadThreeNumbers(const std::string& text, int (&numbers)[3])
{
    std::size_t pos = 0;
    for (int& number : numbers) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        bool negative = false;
        std::size_t digitsAt = pos;
        if (digitsAt < text.size() && (text[digitsAt] == '+' || text[digitsAt] == '-')) {
            negative = text[digitsAt] == '-';
            ++digitsAt;
        }
        if (digitsAt >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digitsAt])))
            return;
        long long value = 0;
        for (pos = digitsAt; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
            // Past INT_MAX the value stops growing but the digits are still consumed, so they are
            // not read as the next number.
            if (value <= INT_MAX)
                value = value * 10 + (text[pos] - '0');
        }
        if (negative)
            value = -value;
        number = static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
    }
}

// Measures first, then writes into a buffer with room for the terminator, which the resize drops
// again. The pattern may take fewer ints than are passed, but no more, and only as ints.
template <class... Ints>
std::string FormatInts(const char* pattern, Ints... values)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    const int length = std::snprintf(nullptr, 0, pattern, values...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, values...);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The compact run text of the day and month sets: an item that follows on from
// the previous one only becomes the pending end of a range.
class RunText {
public:
    // True when the item was written (it did not follow on).
    bool Add(const std::string& item, bool followsPrevious)
    {
        // Each following item replaces the pending end, so 4/1, 2, 3 and then 5 leave "4/1-3,5".
        if (followsPrevious) {
            m_rangeEnd = item;
            return false;
        }
        if (!m_rangeEnd.empty()) {
            m_text += "-" + m_rangeEnd;
            m_rangeEnd.clear();
        }
        if (!m_text.empty())
            m_text += ",";
        m_text += item;
        return true;
    }
    bool IsEmpty() const { return m_text.empty(); }
    // Call it once, after the last Add: the pending end is appended but not cleared.
    std::string Finish()
    {
        if (!m_rangeEnd.empty())
            m_text += "-" + m_rangeEnd;
        return m_text;
    }

private:
    std::string m_text;
    std::string m_rangeEnd;
};

} // namespace

DateException::DateException(Reason reason, std::string what) : m_reason(reason), m_what(std::move(what))
{
}

// Rounded down to the Japanese day, which from 15:00 UTC on is already the next one.
Date::Date() : m_time(MidnightOf(FloorDiv(Now() + kJapanOffset, kSecondsPerDay)))
{
}

Date::Date(int year, int month, int day) : m_time(BuildDay(year, month, day))
{
}

Date::Date(TimeValue time)
{
    std::int64_t dayNumber;
    if (!DayNumberOf(time, dayNumber))
        throw DateException(DateException::unrepresentable, "time value out of range: " + std::to_string(time));
    m_time = MidnightOf(dayNumber);
}

Date::Date(const std::string& text)
{
    if (text.empty()) {
        // Keeps the time of day, unlike the default constructor, so this value is normally not a
        // midnight.
        m_time = Now();
        return;
    }
    std::string blanks = text;
    for (char& c : blanks) {
        if (c == '/')
            c = ' ';
    }
    int numbers[3] = {0, 0, 0};
    // Missing numbers stay 0 and are refused by BuildDay. So is "2024-5-6", whose dashes are read
    // as signs, giving month -5.
    ReadThreeNumbers(blanks, numbers);
    m_time = BuildDay(numbers[0], numbers[1], numbers[2]);
}

int Date::DiffDays(const Date& other) const
{
    // Widened because the difference of two extreme times may overflow. The division drops part
    // days: 36 hours apart counts as 1.
    const __int128 days = (static_cast<__int128>(m_time) - other.m_time) / kSecondsPerDay;
    return static_cast<int>(days > INT_MAX ? INT_MAX : days < INT_MIN ? INT_MIN : days);
}

// Monday is 1 and Sunday 7; -1 when the time is outside the range a date may hold.
int Date::GetDayOfWeek() const
{
    std::int64_t dayNumber;
    if (!DayNumberOf(m_time, dayNumber))
        return -1;
    return static_cast<int>(weekday(sys_days(days(dayNumber))).iso_encoding());
}

int Date::GetYear() const
{
    year_month_day civil;
    return CivilOf(m_time, civil) ? static_cast<int>(civil.year()) : 0;
}

int Date::GetMonth() const
{
    year_month_day civil;
    return CivilOf(m_time, civil) ? static_cast<int>(static_cast<unsigned>(civil.month())) : 0;
}

int Date::GetDay() const
{
    year_month_day civil;
    return CivilOf(m_time, civil) ? static_cast<int>(static_cast<unsigned>(civil.day())) : 0;
}

Date& Date::AddTimeSpan(std::chrono::seconds span)
{
    // Only whole days of the span count, rounded toward zero: 36 hours adds one day, and any time
    // of day stays as it was.
    m_time = AddSaturating(m_time, span.count() / kSecondsPerDay * kSecondsPerDay);
    return *this;
}

Date& Date::ToMonday()
{
    const int dayOfWeek = GetDayOfWeek();
    // A Thursday (4) goes back three days and a Sunday (7) six; a date without a weekday stays
    // unmoved.
    if (dayOfWeek > 0)
        m_time -= (dayOfWeek - 1) * kSecondsPerDay;
    return *this;
}

Date& Date::NextWeek()
{
    ToMonday();
    return AddTimeSpan(days(7));
}

Date& Date::PrevWeekMonday()
{
    ToMonday();
    return AddTimeSpan(-days(7));
}

// Goes through BuildDay, so the time of day is dropped, and a date whose getters answer 0 throws.
Date& Date::ToFirstOfMonth()
{
    m_time = BuildDay(GetYear(), GetMonth(), 1);
    return *this;
}

Date& Date::ToFirstOfNextMonth()
{
    const int month = GetMonth();
    // December 3000 throws here, as the next year is beyond kLastYear.
    m_time = month == 12 ? BuildDay(GetYear() + 1, 1, 1) : BuildDay(GetYear(), month + 1, 1);
    return *this;
}

Date& Date::ToLastOfMonth()
{
    // Stepping back from the next month's first day needs no table of month lengths: February 2024
    // goes to 1 March and back to the 29th.
    ToFirstOfNextMonth();
    return AddTimeSpan(-days(1));
}

Date Date::GetMonday() const
{
    Date monday(*this);
    return monday.ToMonday();
}

std::string Date::Format(const char* pattern) const
{
    return FormatInts(pattern, GetYear(), GetMonth(), GetDay());
}

std::string Date::FormatMonthDay(const char* pattern) const
{
    return FormatInts(pattern, GetMonth(), GetDay());
}

std::string Date::GetWeekdayText(const char* prefix, const char* suffix) const
{
    return WeekdayKanji(m_time, prefix != nullptr ? prefix : "", suffix != nullptr ? suffix : "");
}

void Date::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kTimeTag << m_time;
        return;
    }
    // The first word is either the tag, with the full time after it, or the time itself in 32
    // bits. The latter is read as signed, so that 0xFFFF8170 is -32400 and not a time far in the
    // future.
    std::uint32_t first;
    ar >> first;
    if (first == kTimeTag)
        ar >> m_time;
    else
        m_time = static_cast<std::int32_t>(first);
}

std::string WeekdayKanji(Date::TimeValue time, const std::string& prefix, const std::string& suffix)
{
    std::int64_t dayNumber;
    if (!DayNumberOf(time, dayNumber))
        return prefix + suffix;
    // c_encoding counts from Sunday as 0, matching the table's order; WeekdayNamesJa starts with
    // Monday and would not fit this index.
    return prefix + kWeekdayKanjiSundayFirst[weekday(sys_days(days(dayNumber))).c_encoding()] + suffix;
}

std::vector<std::string> WeekdayNamesEn()
{
    return {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
}

std::vector<std::string> WeekdayNamesJa()
{
    return {"月", "火", "水", "木", "金", "土", "日"};
}

std::string DateSetToText(const std::set<Date>& dates)
{
    RunText runs;
    int lastWrittenMonth = -1; // a range end keeps the month of the item that opened it
    const Date* previous = nullptr;
    for (const Date& date : dates) {
        const std::string item = !runs.IsEmpty() && date.GetMonth() == lastWrittenMonth
                                     ? std::to_string(date.GetDay())
                                     : date.FormatMonthDay("%d/%d");
        // The month is noted only for a written item. In 4/30, 5/1, 5/2 the last written month
        // stays 4, so the end keeps its own: "4/30-5/2".
        if (runs.Add(item, previous != nullptr && date.DiffDays(*previous) == 1))
            lastWrittenMonth = date.GetMonth();
        previous = &date;
    }
    return runs.Finish();
}

std::string MonthSetToText(const std::set<Date>& dates)
{
    if (dates.empty())
        return {};
    // Months are gathered without their year and sorted, so the same month of two years appears
    // once, and December and January do not join: they give "1,12月".
    std::set<int> months;
    for (const Date& date : dates)
        months.insert(date.GetMonth());
    RunText runs;
    int previous = -1;
    for (int month : months) {
        runs.Add(std::to_string(month), previous != -1 && month == previous + 1);
        previous = month;
    }
    return runs.Finish() + "月";
}
