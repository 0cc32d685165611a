/*
 * Turns a Western year into an era name and era year and back, using one table ordered by start
 * year. GetGengoIdx chooses the era, and both the name and the era year go through it, so the
 * UsePrevGengo switch affects them alike.
 */
#include "Wareki.h"

#include <array>
#include <string_view>

namespace {

struct Era {
    std::string_view name;
    int offset;     // era year = Western year - offset
    int startYear;  // first Western year counted in this era
};

// Year-based: an era counts from 1 January of its start year.
constexpr std::array<Era, 4> kEras{{
    {"西暦", 0, 0},
    {"昭和", 1925, 1927},
    {"平成", 1988, 1989},
    {"令和", 2018, 2019},
}};

constexpr std::array<std::string_view, 7> kDayOfTexts{"月", "火", "水", "木", "金", "土", "日"};

}  // namespace

std::atomic<bool> Wareki::UsePrevGengo{false};

DayOf ParseDayOfWeek(const std::string& text)
{
    for (std::size_t i = 0; i < kDayOfTexts.size(); ++i) {
        // The table order matches DayOf: "水" is at index 2 and gives 1 + 2 = DAYOF_WED.
        if (text == kDayOfTexts[i])
            return static_cast<DayOf>(DAYOF_MON + i);
    }
    return DAYOF_NULL;
}

unsigned Wareki::GetGengoIdx() const
{
    // Scans from the newest era down, so the first start year not after m_year wins. 2019 gives
    // index 3 and era year 1; with UsePrevGengo it gives index 2 and era year 2019 - 1988 = 31.
    for (std::size_t i = kEras.size(); i-- > 0;) {
        if (kEras[i].startYear <= m_year) {
            if (UsePrevGengo && i != 0)
                return static_cast<unsigned>(i - 1);
            return static_cast<unsigned>(i);
        }
    }
    return 0;
}

std::string Wareki::GetGengoName() const
{
    return GetEraName(GetGengoIdx());
}

int Wareki::GetGengoYear() const
{
    return m_year - GetEraOffset(GetGengoIdx());
}

void Wareki::SetGengoYear(const std::string& gengoName, int gengoYear)
{
    std::size_t idx = kEras.size() - 1;
    for (std::size_t i = 0; i < kEras.size(); ++i) {
        if (kEras[i].name == gengoName) {
            idx = i;
            break;
        }
    }
    // 平成 31 gives 31 + 1988 = 2019.
    m_year = gengoYear + kEras[idx].offset;
}

unsigned Wareki::GetEraCount()
{
    return static_cast<unsigned>(kEras.size());
}

std::string Wareki::GetEraName(unsigned idx)
{
    return idx < kEras.size() ? std::string(kEras[idx].name) : std::string();
}

int Wareki::GetEraOffset(unsigned idx)
{
    return idx < kEras.size() ? kEras[idx].offset : 0;
}

int Wareki::GetEraStartYear(unsigned idx)
{
    return idx < kEras.size() ? kEras[idx].startYear : 0;
}
