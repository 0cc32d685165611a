/*
 * Keeps the week numbers and rotating week letters of the plan's day rows in step, copies days in
 * from another plan, and derives the school year's Western and Japanese-era labels. Edits go
 * through SetFldText and SetElem, whose commands are gathered in the caller's list. Copying ends
 * by renumbering the weeks, while lettering is a separate call. The year labels are all worked out
 * from the first day row.
 */
#include "YearSchedule.h"

#include "TextUtils.h"
#include "Wareki.h"

#include <chrono>
#include <ctime>

namespace {

constexpr unsigned kWeek = 7;

int CurrentYear()
{
    return Date().GetYear();
}

} // namespace

// The day rows begin on a Monday, so the blocks of seven day indices are the plan's weeks.

void YearSchedule::RenumberWeekNo(CommandList* list)
{
    if (!list)
        return;
    int counter = 0;
    for (unsigned first = 0; first < m_days.size(); first += kWeek) {
        std::string text;
        // The first day decides for the whole block: a week number of 0 there blanks all seven
        // days and uses up no number, so weeks 1, 0, 5 become 1, blank, 2.
        if (m_days[first].GetWeekNo() != 0)
            text = FormatStr("%d", ++counter);
        for (unsigned d = first; d < first + kWeek && d < m_days.size(); ++d)
            list->Add(SetFldText(d, FLD_WEEK_NO, text));
    }
}

bool YearSchedule::RenumberWeekAB(CommandList* list, unsigned day)
{
    if (!list || day >= m_days.size())
        return false;
    // Steps back to the week's first row: day 17 gives 14.
    const unsigned start = day - day % kWeek;
    const int count = m_weekABNum;
    auto lettered = [this](unsigned first) {
        return m_days[first].GetWeekABIdx() >= 0 && m_days[first].GetWeekNo() != 0;
    };
    // The starting week's own letter; a week without one continues from the last lettered week
    // before it, or starts at A.
    int index = 0;
    if (count > 1) {
        if (m_days[start].GetWeekABIdx() >= 0) {
            // The remainder fits a letter from a larger cycle into this one: index 2 with two
            // kinds becomes 0, A.
            index = m_days[start].GetWeekABIdx() % count;
        } else {
            for (unsigned first = start; first >= kWeek;) {
                first -= kWeek;
                if (lettered(first)) {
                    index = (m_days[first].GetWeekABIdx() + 1) % count;
                    break;
                }
            }
        }
    }
    bool appended = false;
    for (unsigned first = start; first < m_days.size(); first += kWeek) {
        // With one week kind no letter is valid: every letter goes.
        std::string text;
        // A week without a letter or number is blanked and does not advance the cycle, so the next
        // lettered week takes the letter it would have had.
        if (count > 1 && lettered(first)) {
            text = FormatStr("%c", 'A' + index);
            index = (index + 1) % count;
        }
        for (unsigned d = first; d < first + kWeek && d < m_days.size(); ++d)
            if (list->Add(SetFldText(d, FLD_WEEK_AB, text)))
                appended = true;
    }
    return appended;
}

bool YearSchedule::CopyDays(CommandList* list, const YearSchedule& source, unsigned first, unsigned end)
{
    const std::vector<DayInfo>& sourceDays = source.GetDayList();
    const unsigned last = std::min<unsigned>(static_cast<unsigned>(sourceDays.size()), end);
    bool changed = false;
    for (unsigned i = first; i < last; ++i) {
        // Rows meet by their date, not by their position.
        int day = -1;
        try {
            day = GetDayIdx(sourceDays[i].GetDate().GetTime());
        } catch (const DateException&) {
            continue;
        }
        if (day < 0)
            continue;
        CommandPtr command = SetElem(static_cast<unsigned>(day), sourceDays[i]);
        if (command) {
            changed = true;
            // Without a list the change is still reported, but the command is not kept.
            if (list)
                list->Add(command);
        }
    }
    if (changed)
        RenumberWeekNo(list);
    return changed;
}

int YearSchedule::GetYearOfMonth(unsigned month) const
{
    if (m_days.empty())
        return CurrentYear();
    int year = 0;
    try {
        year = m_days.front().GetDate().GetYear();
    } catch (const DateException&) {
        return 0;
    }
    // January to March fall in the calendar year after the first row's.
    return (month >= 1 && month <= 3) ? year + 1 : year;
}

std::string YearSchedule::GetGengoText() const
{
    return Wareki(GetYearOfMonth(4)).GetGengoName();
}

int YearSchedule::GetWarekiNendo() const
{
    if (m_days.empty())
        return 0;
    Date date;
    try {
        date = m_days.front().GetDate();
    } catch (const DateException&) {
        return 0;
    }
    // The first row can fall in late March, as the rows begin on a Monday. Moving from March 30 to
    // April 13 stops the January-to-March test below from taking off a year.
    date.AddTimeSpan(std::chrono::seconds(14 * 86400));
    const int year = date.GetYear();
    const Wareki wareki(year);
    const int month = date.GetMonth();
    return year - Wareki::GetEraOffset(wareki.GetGengoIdx()) - ((month >= 1 && month <= 3) ? 1 : 0);
}

std::string YearSchedule::GetWarekiNendoText() const
{
    const int nendo = GetWarekiNendo();
    // The first year of an era is written 元 rather than 1.
    return nendo == 1 ? std::string("元") : FormatStr("%d", nendo);
}

std::string YearSchedule::GetWarekiNendoFullText() const
{
    return GetGengoText() + GetWarekiNendoText() + "年度";
}
