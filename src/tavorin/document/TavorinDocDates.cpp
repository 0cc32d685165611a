/*
 * Keeps the document's date state inside the school year: the current date, the summed span, the
 * teacher schedule range and the term list. Setters return false when nothing changes; otherwise
 * they store the new value, mark the document modified and notify receivers. The summed span also
 * depends on the current date, the period type and the terms, so changing one of those runs
 * UpdateSumPeriod again. The date arithmetic is left to DocDateRules.
 */
#include "TavorinDoc.h"

#include "DocUserSettings.h"

using namespace DocDateRules;

DateRange CTavorinDoc::GetYearRange() const
{
    return DateRange{m_yearSchedule->GetStartDate(), m_yearSchedule->GetEndDate()};
}

bool CTavorinDoc::SetCurrentDate(const Date& date)
{
    if (date == m_currentDate)
        return false;
    m_currentDate = ClampToYear(date, GetYearRange());
    // Must follow the assignment, because the span is worked out from m_currentDate. With false,
    // OnDispRangeChanged goes out only if the span really moved, and then before OnCurDateChanged.
    UpdateSumPeriod(false);
    Send(&CTavorinDocReceiver::OnCurDateChanged, this, m_currentDate);
    SetModifiedFlag();
    return true;
}

bool CTavorinDoc::SetSumPeriodType(int type)
{
    if (type == m_sumPeriodType)
        return false;
    m_sumPeriodType = type;
    SetModifiedFlag();
    // True makes receivers refresh even when the new type yields the same dates as the old one.
    UpdateSumPeriod(true);
    return true;
}

void CTavorinDoc::UpdateSumPeriod(bool notify)
{
    const DateRange before{m_sumStart, m_sumEnd};
    const DateRange year = GetYearRange();
    // Seeded with the old span, so whatever SumPeriodSpan leaves untouched keeps its former value
    // and is merely clamped to the year again.
    DateRange span = before;
    SumPeriodSpan(m_sumPeriodType, m_terms, m_currentDate, year, span);
    m_sumStart = ClampToYear(span.start, year);
    m_sumEnd = ClampToYear(span.end, year);
    if (!(before == DateRange{m_sumStart, m_sumEnd})) {
        SetModifiedFlag();
        Send(&CTavorinDocReceiver::OnDispRangeChanged, this);
    } else if (notify) {
        Send(&CTavorinDocReceiver::OnDispRangeChanged, this);
    }
}

bool CTavorinDoc::SetSumStartDate(const Date& date)
{
    if (date == m_sumStart)
        return false;
    const DateRange year = GetYearRange();
    if (date < year.start || date > year.end)
        m_sumStart = ClampToYear(date, year);
    else
        m_sumStart = date.GetMonday();
    // Moving the start past the end collapses the span to one day instead of inverting it. With 4
    // to 10 March 2024, a start of Wednesday 20 March snaps to Monday 18 March, and the end
    // becomes 18 March too.
    if (m_sumEnd < m_sumStart)
        m_sumEnd = m_sumStart;
    Send(&CTavorinDocReceiver::OnDispRangeChanged, this);
    SetModifiedFlag();
    return true;
}

bool CTavorinDoc::SetSumEndDate(const Date& date)
{
    if (date == m_sumEnd)
        return false;
    m_sumEnd = ClampToYear(date, GetYearRange());
    // Here the end just set wins and the start is pulled back to it, the mirror of
    // SetSumStartDate.
    if (m_sumStart > m_sumEnd)
        m_sumStart = m_sumEnd;
    Send(&CTavorinDocReceiver::OnDispRangeChanged, this);
    SetModifiedFlag();
    return true;
}

bool CTavorinDoc::SetTeacherScheduleDateStart(const Date& date)
{
    if (date == m_scheduleStart)
        return false;
    m_scheduleStart = ClampToYear(date, GetYearRange());
    if (m_scheduleEnd < m_scheduleStart)
        m_scheduleEnd = m_scheduleStart;
    WriteUserSettingString(DocSettingKey::kTeacherScheduleDateEnd, m_scheduleEnd.Format("%04d%02d%02d"));
    Send(&CTavorinDocReceiver::OnPeriodChanged, this);
    SetModifiedFlag();
    return true;
}

bool CTavorinDoc::SetTeacherScheduleDateEnd(const Date& date)
{
    if (date == m_scheduleEnd)
        return false;
    m_scheduleEnd = ClampToYear(date, GetYearRange());
    if (m_scheduleStart > m_scheduleEnd)
        m_scheduleStart = m_scheduleEnd;
    WriteUserSettingString(DocSettingKey::kTeacherScheduleDateEnd, m_scheduleEnd.Format("%04d%02d%02d"));
    Send(&CTavorinDocReceiver::OnPeriodChanged, this);
    SetModifiedFlag();
    return true;
}

int CTavorinDoc::CheckTermRangeType(int type) const
{
    return DocDateRules::CheckTermRangeType(type, m_termCount);
}

bool CTavorinDoc::SetTeacherScheduleRangeType(int type)
{
    // Normalised before the comparison, so a type that maps to the current one counts as no
    // change.
    type = CheckTermRangeType(type);
    if (type == m_scheduleRangeType)
        return false;
    m_scheduleRangeType = type;
    Send(&CTavorinDocReceiver::OnPeriodChanged, this);
    SetModifiedFlag();
    return true;
}

DateRange CTavorinDoc::GetTeacherScheduleDateRange() const
{
    // Checked against the terms like any other type: a type kept from an earlier document must not
    // read past the current term list.
    return GetPeriodDateRange(m_scheduleRangeType);
}

DateRange CTavorinDoc::GetPeriodDateRange(int type) const
{
    return RangeTypeSpan(type, m_terms, GetYearRange(), DateRange{m_scheduleStart, m_scheduleEnd});
}

bool CTavorinDoc::SetTerms(int termCount, const std::vector<TermInfo>& terms)
{
    // False covers both an unchanged list and a rejected one; callers cannot tell them apart.
    if (termCount == m_termCount && SameTerms(terms, m_terms))
        return false;
    // The negative test comes first because a cast of -1 to size_t would give a huge count. A
    // count of 3 with two terms is refused before any member is touched.
    if (termCount < 0 || static_cast<size_t>(termCount) != terms.size())
        return false;
    m_termCount = termCount;
    m_terms = terms;
    m_sumSubjectRoomWeek->OnChanged(nullptr); // term totals are counted again
    // Needs the new m_termCount, which CheckTermRangeType reads. OnPeriodChanged is sent only if
    // the type has to change.
    SetTeacherScheduleRangeType(CheckTermRangeType(m_scheduleRangeType));
    Send(&CTavorinDocReceiver::OnTermListChanged, this);
    // The type must fit the new term count before UpdateSumPeriod uses it. Receivers handling
    // OnTermListChanged above still see the old summed span; OnDispRangeChanged follows once it is
    // recalculated.
    m_sumPeriodType = FallbackSumPeriodType(m_sumPeriodType, m_termCount);
    UpdateSumPeriod(true);
    SetModifiedFlag();
    return true;
}

std::optional<TermInfo> CTavorinDoc::FindTerm(const Date& date) const
{
    const int index = DocDateRules::FindTermIndex(m_terms, date);
    if (index < 0)
        return std::nullopt;
    return m_terms[static_cast<size_t>(index)];
}

// Takes a zero-based row in the year's day list; a row out of range gives no term.
std::optional<TermInfo> CTavorinDoc::FindTermOfDay(int dayRow) const
{
    const auto& days = m_yearSchedule->GetDayList();
    if (dayRow < 0 || static_cast<size_t>(dayRow) >= days.size())
        return std::nullopt;
    try {
        return FindTerm(days[static_cast<size_t>(dayRow)].GetDate());
    } catch (const DateException&) {
        // A DateException from the day's date or the lookup is treated as a day without a term, so
        // callers need not catch it.
        return std::nullopt;
    }
}

int CTavorinDoc::FindTermIndex(const Date& date)
{
    return DocDateRules::FindTermIndex(m_terms, date);
}
