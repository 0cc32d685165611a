#pragma once

#include <atomic>
#include <string>

// Weekdays as the whole program numbers them: Monday first, 0 for "no weekday".
enum DayOf {
    DAYOF_NULL = 0,
    DAYOF_MON = 1,
    DAYOF_TUE = 2,
    DAYOF_WED = 3,
    DAYOF_THU = 4,
    DAYOF_FRI = 5,
    DAYOF_SAT = 6,
    DAYOF_SUN = 7,
};

// "月" .. "日" give DAYOF_MON .. DAYOF_SUN; the empty text and anything else give DAYOF_NULL.
DayOf ParseDayOfWeek(const std::string& text);

// A Western year seen through the Japanese era table (index 0 is the Western count itself).
// The table is a compile-time constant, so the report worker may read it while the
// user-interface thread does too.
class Wareki {
public:
    // Keeps the previous era's name for the years right after an era change. Set on the
    // user-interface thread before a report job starts and read by its worker.
    static std::atomic<bool> UsePrevGengo;

    explicit Wareki(int year = 0) : m_year(year) {}
    virtual ~Wareki() = default;

    int GetYear() const { return m_year; }
    void SetYear(int year) { m_year = year; }

    unsigned GetGengoIdx() const;
    std::string GetGengoName() const;
    int GetGengoYear() const;
    // An unknown era name is taken as the newest era.
    void SetGengoYear(const std::string& gengoName, int gengoYear);

    // The era table, for dialogs and reports that show an era of their own choosing.
    // An index beyond the table gives the empty name and 0.
    static unsigned GetEraCount();
    static std::string GetEraName(unsigned idx);
    static int GetEraOffset(unsigned idx);
    static int GetEraStartYear(unsigned idx);

private:
    int m_year;
};
