#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

class CArchive;

// A date that cannot be built: a year before 1970, a month outside 1 to 12 or
// a day outside 1 to 31 (outOfRange), or a day past the last one the stored
// time value may hold, 3000-12-31 (unrepresentable). A malformed date text
// ("2024/4", "2024-4-1") ends here too. Code that builds dates from texts it did
// not make itself catches it: the year plan's rebuild from its date texts (file
// load, workbook import) and the dialogs that take typed dates; elsewhere dates
// come from valid values and it propagates as a programming error.
class DateException : public std::exception {
public:
    enum Reason { outOfRange, unrepresentable };

    DateException(Reason reason, std::string what);
    Reason GetReason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Reason m_reason;
    std::string m_what;
};

// A calendar day: the time value (seconds since 1970-01-01 00:00 UTC) of its
// midnight in Japan time. Days are Japan-time days whatever the machine's zone
// is, because the stored time values must name the same days everywhere; the
// fixed zone has no daylight saving, so every day is exactly 86400 seconds and
// day steps are calendar steps. Weeks run Monday (1) to Sunday (7).
class Date {
public:
    using TimeValue = std::int64_t;

    // Today at 00:00.
    Date();
    // That day at 00:00; a day past the end of its month rolls over
    // (2023/2/30 is 2023/3/2). Throws DateException.
    Date(int year, int month, int day);
    // The day of the given time at 00:00. Throws DateException outside the days
    // a date may hold.
    explicit Date(TimeValue time);
    // Year, month and day separated by "/" (or blanks); text after the day is
    // ignored. An empty text is the current time, time of day kept. Throws
    // DateException.
    explicit Date(const std::string& text);
    virtual ~Date() = default;
    Date(const Date&) = default;
    Date& operator=(const Date&) = default;

    bool operator==(const Date& other) const { return m_time == other.m_time; }
    bool operator<(const Date& other) const { return m_time < other.m_time; }
    bool operator>(const Date& other) const { return m_time > other.m_time; }

    // (this minus other) in whole days, truncated toward zero.
    int DiffDays(const Date& other) const;
    TimeValue GetTime() const { return m_time; }
    // 1 = Monday .. 7 = Sunday; -1 for a time outside the days a date may hold.
    int GetDayOfWeek() const;
    // 0 for a time outside the days a date may hold.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;

    // Each moves the date and returns it.
    Date& AddTimeSpan(std::chrono::seconds span); // whole days of the span, toward zero
    Date& ToMonday();
    Date& NextWeek();       // Monday of the following week
    Date& PrevWeekMonday(); // Monday of the previous week
    Date& ToFirstOfMonth();
    Date& ToFirstOfNextMonth();
    Date& ToLastOfMonth();

    Date GetMonday() const;
    // pattern takes year, month, day as ints ("%4d%02d%02d"); a literal of the caller.
    std::string Format(const char* pattern) const;
    // pattern takes month, day as ints ("%d/%d").
    std::string FormatMonthDay(const char* pattern) const;
    // prefix + weekday kanji + suffix; null pointers count as empty.
    std::string GetWeekdayText(const char* prefix, const char* suffix) const;

    // The 12-byte form: 0x8000000A, then the time as signed 64 bits. On loading
    // any other first word is itself the time (32 bits, sign-extended).
    void Serialize(CArchive& ar);

private:
    TimeValue m_time = 0;
};

// prefix + the kanji of the time's weekday ("日" .. "土") + suffix.
std::string WeekdayKanji(Date::TimeValue time, const std::string& prefix, const std::string& suffix);
// "MON" .. "SUN" and "月" .. "日", Monday first.
std::vector<std::string> WeekdayNamesEn();
std::vector<std::string> WeekdayNamesJa();

// "4/1,3-5,5/10": the days of a set, runs of following days joined by "-", the
// month written only when it changes.
std::string DateSetToText(const std::set<Date>& dates);
// "4,6-7,9月": the months of a set (the year plays no part).
std::string MonthSetToText(const std::set<Date>& dates);
