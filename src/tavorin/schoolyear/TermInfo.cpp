/*
 * Builds, reads, writes and re-dates the terms of a school year. ReadTermList takes the entry
 * count, makes that many empty terms and lets each fill itself through TermInfo::Serialize, which
 * handles both directions. MakeDefaultTermList and ShiftTermListToYear place January to March in
 * the calendar year after the school year's own.
 */
#include "TermInfo.h"

#include "Archive.h"

void TermInfo::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_number);
        m_start.Serialize(*ar.archive);
        m_end.Serialize(*ar.archive);
    } else {
        // Reads in the order the storing branch writes: number, start, end. The fields carry no
        // tags, so both branches must change together.
        m_number = ar.ReadInt32();
        m_start.Serialize(*ar.archive);
        m_end.Serialize(*ar.archive);
    }
}

std::vector<TermInfo> MakeDefaultTermList(int year, int termCount)
{
    switch (termCount) {
    case 1:
        return {TermInfo(1, Date(year, 4, 1), Date(year + 1, 3, 31))};
    case 2:
        return {TermInfo(1, Date(year, 4, 1), Date(year, 9, 30)),
                TermInfo(2, Date(year, 10, 1), Date(year + 1, 3, 31))};
    case 3:
        return {TermInfo(1, Date(year, 4, 1), Date(year, 8, 31)),
                TermInfo(2, Date(year, 9, 1), Date(year, 12, 31)),
                TermInfo(3, Date(year + 1, 1, 1), Date(year + 1, 3, 31))};
    default:
        return {};
    }
}

int ShiftTermListToYear(int year, std::vector<TermInfo>& terms)
{
    auto inNextCalendarYear = [](int month) { return month >= 1 && month <= 3; };
    for (std::size_t i = 0; i < terms.size(); ++i) {
        TermInfo& term = terms[i];
        const Date& start = term.GetStart();
        const Date& end = term.GetEnd();
        // With year 2025, a third term starting 1 January moves to 2026. Index 0 is exempt, so a
        // first term starting in March stays in 2025. This relies on the list being in term order.
        const int startYear = (i > 0 && inNextCalendarYear(start.GetMonth())) ? year + 1 : year;
        const int endYear = inNextCalendarYear(end.GetMonth()) ? year + 1 : year;
        const Date newStart(startYear, start.GetMonth(), start.GetDay());
        const Date newEnd(endYear, end.GetMonth(), end.GetDay());
        term.SetStart(newStart);
        term.SetEnd(newEnd);
    }
    return static_cast<int>(terms.size());
}

std::vector<TermInfo> ReadTermList(SerializeArchive& ar)
{
    // Its number and two stored dates of 12 bytes.
    constexpr std::size_t kTermRecordBytes = 4 + 12 + 12;
    const std::uint32_t n = ar.ReadUInt32();
    ar.CheckCount(n, kTermRecordBytes);
    std::vector<TermInfo> terms(n);
    for (TermInfo& term : terms)
        term.Serialize(ar);
    return terms;
}
