/*
 * Implements the cells that show lesson counts. Each keeps its numbers as fields and formats its
 * name from them when UpdateName is called, so the text is never a source of data. The numbers are
 * not part of the stored record, and loading sets them back to their starting values. Slots 0 and
 * 1 refer to the cells a count belongs to, and selecting a count passes the selection on to them.
 */
#include "CellSum.h"

#include "CellMaster.h"
#include "DocumentServices.h"

#include <cstdio>
#include <limits>

namespace {

void StoreName(std::string& cache, const char* text)
{
    // Writes only on a real change, so repeated refreshes leave the cached string untouched.
    if (cache != text)
        cache = text;
}

void StorePairName(std::string& cache, int a, int b)
{
    // A pair without any lessons shows as blank, but a single zero is printed: 0 and 10 give "  0/
    // 10".
    if (a == 0 && b == 0) {
        StoreName(cache, "");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%3d/%3d", a, b);
    StoreName(cache, text);
}

// Selects the composite classes related to slot 0 (none for a pair), then slot 0, then slot 1.
void SelectSlots(CellBase2& cell, bool select, bool withRelatedRooms)
{
    CellPtr first = cell.GetRefCell(0);
    // Only the search for related classes needs the active document; without one, the two slot
    // cells are still selected below.
    if (withRelatedRooms && first && first->GetCellType() == CellKind::Room)
        if (DocumentServices* doc = GetActiveDocServices())
            for (const CellPtr& related : doc->FindReferringCells(first.get()))
                related->SetSelect(select);
    if (first)
        first->SetSelect(select);
    if (CellPtr second = cell.GetRefCell(1))
        second->SetSelect(select);
}

bool ValidSet(int set) { return set == 0 || set == 1; }

// Row 0 of the table is the base that a difference is taken from. With 4 in row 0 and 6 in row 1,
// kind 1 gives 6, or 2 as a difference; kind 0 as a difference is always 0. A kind or set outside
// 0..1 gives 0 instead of reading past the table.
int OrderNum(const std::int32_t (&table)[2][2], int kind, bool difference, int set)
{
    if (!ValidSet(set) || (kind != 0 && kind != 1))
        return 0;
    return table[kind][set] - (difference ? table[0][set] : 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// CellSumRoomSubject2

CellSumRoomSubject2::CellSumRoomSubject2() { SetRefSlotCount(2); }

CellPtr CellSumRoomSubject2::CreateNew() const { return std::make_shared<CellSumRoomSubject2>(); }

void CellSumRoomSubject2::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellSumRoomSubject2&>(other);
    m_currNum = o.m_currNum;
    m_planNum = o.m_planNum;
    m_weekNum = o.m_weekNum;
    m_currRank = o.m_currRank;
    m_offsetRank = o.m_offsetRank;
    m_weekRank = o.m_weekRank;
}

void CellSumRoomSubject2::CopyFieldsTo(CellBase2& newCell) const
{
    // These cells carry no cells of their own, so a clone takes over its fields just as an
    // assignment does.
    static_cast<CellSumRoomSubject2&>(newCell).CopyFields(*this);
}

bool CellSumRoomSubject2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellSumRoomSubject2&>(other);
    return m_currNum == o.m_currNum && m_planNum == o.m_planNum && m_weekNum == o.m_weekNum;
}

void CellSumRoomSubject2::UpdateName() const { StorePairName(NameCache(), m_currNum, m_planNum); }

double CellSumRoomSubject2::GetRelatedElapsedSec() const
{
    // A change of the subject's corrections highlights its whole column.
    CellPtr subject = GetRefCell(1);
    // Without a subject, the largest double reads as a change that lies as far back as possible.
    return subject ? subject->GetElapsedSec() : std::numeric_limits<double>::max();
}

void CellSumRoomSubject2::PropagateSelect() { SelectSlots(*this, IsSelect(), true); }

void CellSumRoomSubject2::SerializeFields(SerializeArchive& ar)
{
    // Storing adds nothing to the record and loading reads nothing from it; the counts and ranks
    // are taken from a newly made cell and must be counted again.
    if (ar.IsLoading())
        CopyFields(CellSumRoomSubject2());
}

// ---------------------------------------------------------------------------------------------------
// CellSumTeacherSubject

CellSumTeacherSubject::CellSumTeacherSubject() { SetRefSlotCount(2); }

CellPtr CellSumTeacherSubject::CreateNew() const { return std::make_shared<CellSumTeacherSubject>(); }

void CellSumTeacherSubject::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellSumTeacherSubject&>(other);
    m_currNum = o.m_currNum;
    m_planNum = o.m_planNum;
    m_currOffset = o.m_currOffset;
    m_planOffset = o.m_planOffset;
    m_currRank = o.m_currRank;
    m_offsetRank = o.m_offsetRank;
    m_weekNum = o.m_weekNum;
    m_weekRank = o.m_weekRank;
}

void CellSumTeacherSubject::CopyFieldsTo(CellBase2& newCell) const
{
    static_cast<CellSumTeacherSubject&>(newCell).CopyFields(*this);
}

bool CellSumTeacherSubject::IsEqualFields(const CellBase2& other) const
{
    // The ranks are copied by CopyFields but not compared, so cells that differ in rank alone are
    // equal.
    const auto& o = static_cast<const CellSumTeacherSubject&>(other);
    return m_currNum == o.m_currNum && m_planNum == o.m_planNum && m_currOffset == o.m_currOffset &&
           m_planOffset == o.m_planOffset && m_weekNum == o.m_weekNum;
}

void CellSumTeacherSubject::UpdateName() const { StorePairName(NameCache(), m_currNum, m_planNum); }

// Passes the selection to the two slot cells only, without looking for related classes.
void CellSumTeacherSubject::PropagateSelect() { SelectSlots(*this, IsSelect(), false); }

void CellSumTeacherSubject::SerializeFields(SerializeArchive& ar)
{
    if (ar.IsLoading())
        CopyFields(CellSumTeacherSubject());
}

// ---------------------------------------------------------------------------------------------------
// CellSumSubjectRoomWeek

CellSumSubjectRoomWeek::CellSumSubjectRoomWeek() { SetRefSlotCount(2); }

CellPtr CellSumSubjectRoomWeek::CreateNew() const { return std::make_shared<CellSumSubjectRoomWeek>(); }

bool CellSumSubjectRoomWeek::IsEmpty() const
{
    // Corrections and order counts are not looked at, so a cell that has nothing but a correction
    // still counts as empty and gets a blank name.
    const Counts& c = m_counts;
    for (int s = 0; s < 2; ++s)
        if (c.weekNum[s] != 0 || c.yearTotal[s] != 0 || c.termTotal[s] != 0)
            return false;
    return true;
}

void CellSumSubjectRoomWeek::CopyFields(const CellBase2& other)
{
    // The counts travel as one struct, so a number added to it is copied without a change here,
    // whereas IsEqualFields names what it compares and would need one.
    m_counts = static_cast<const CellSumSubjectRoomWeek&>(other).m_counts;
}

void CellSumSubjectRoomWeek::CopyFieldsTo(CellBase2& newCell) const
{
    static_cast<CellSumSubjectRoomWeek&>(newCell).m_counts = m_counts;
}

bool CellSumSubjectRoomWeek::IsEqualFields(const CellBase2& other) const
{
    const Counts& a = m_counts;
    const Counts& b = static_cast<const CellSumSubjectRoomWeek&>(other).m_counts;
    for (int s = 0; s < 2; ++s)
        if (a.weekNum[s] != b.weekNum[s] || a.yearTotal[s] != b.yearTotal[s] || a.termTotal[s] != b.termTotal[s] ||
            a.offset[s] != b.offset[s])
            return false;
    return true;
}

void CellSumSubjectRoomWeek::UpdateName() const
{
    // Shows week count and year total for set 0, then for set 1: 2, 35, 1 and 30 give " 2/ 35  1/
    // 30". The term total is not printed, though it keeps the cell from being blank.
    if (IsEmpty()) {
        StoreName(NameCache(), "");
        return;
    }
    const Counts& c = m_counts;
    char text[64];
    std::snprintf(text, sizeof text, "%2d/%3d %2d/%3d", c.weekNum[0], c.yearTotal[0], c.weekNum[1], c.yearTotal[1]);
    StoreName(NameCache(), text);
}

int CellSumSubjectRoomWeek::GetWeekNum(bool withOffset, bool offsetOnly, int set) const
{
    if (!ValidSet(set))
        return 0;
    // With a count of 20 and a correction of 3, no flag gives 20, withOffset gives 23, and both
    // flags give 3. offsetOnly without withOffset gives 0.
    return (offsetOnly ? 0 : m_counts.weekNum[set]) + (withOffset ? m_counts.offset[set] : 0);
}

int CellSumSubjectRoomWeek::GetYearTotalNum(bool withOffset, bool offsetOnly, int set) const
{
    if (!ValidSet(set))
        return 0;
    // The correction added here is the same one used for the week and the term; there is a single
    // value per set.
    return (offsetOnly ? 0 : m_counts.yearTotal[set]) + (withOffset ? m_counts.offset[set] : 0);
}

int CellSumSubjectRoomWeek::GetTermTotalNum(bool withOffset, bool offsetOnly, int set) const
{
    if (!ValidSet(set))
        return 0;
    return (offsetOnly ? 0 : m_counts.termTotal[set]) + (withOffset ? m_counts.offset[set] : 0);
}

int CellSumSubjectRoomWeek::GetCorrectionNum(int set) const { return ValidSet(set) ? m_counts.offset[set] : 0; }

int CellSumSubjectRoomWeek::GetOrder1Num(int kind, bool difference, int set) const
{
    return OrderNum(m_counts.order1, kind, difference, set);
}

int CellSumSubjectRoomWeek::GetOrder2Num(int kind, bool difference, int set) const
{
    return OrderNum(m_counts.order2, kind, difference, set);
}

int CellSumSubjectRoomWeek::GetOrder3Num(int kind, bool difference, int set) const
{
    return OrderNum(m_counts.order3, kind, difference, set);
}

void CellSumSubjectRoomWeek::PropagateSelect() { SelectSlots(*this, IsSelect(), true); }

void CellSumSubjectRoomWeek::SerializeFields(SerializeArchive& ar)
{
    // Replaces the whole struct, so corrections and order counts are reset together with the
    // lesson counts.
    if (ar.IsLoading())
        m_counts = Counts();
}

// ---------------------------------------------------------------------------------------------------
// CellYearScheduleSum

CellYearScheduleSum::CellYearScheduleSum() { SetRefSlotCount(2); }

CellPtr CellYearScheduleSum::CreateNew() const { return std::make_shared<CellYearScheduleSum>(); }

void CellYearScheduleSum::CopyFields(const CellBase2& other) { m_count = static_cast<const CellYearScheduleSum&>(other).m_count; }

void CellYearScheduleSum::CopyFieldsTo(CellBase2& newCell) const
{
    static_cast<CellYearScheduleSum&>(newCell).m_count = m_count;
}

bool CellYearScheduleSum::IsEqualFields(const CellBase2& other) const
{
    return m_count == static_cast<const CellYearScheduleSum&>(other).m_count;
}

void CellYearScheduleSum::UpdateName() const
{
    char text[16];
    // Unlike the paired counts, zero is printed here, as "  0".
    std::snprintf(text, sizeof text, "%3d", static_cast<int>(m_count));
    StoreName(NameCache(), text);
}

void CellYearScheduleSum::PropagateSelect() { SelectSlots(*this, IsSelect(), false); }

void CellYearScheduleSum::SerializeFields(SerializeArchive& ar)
{
    if (ar.IsLoading())
        m_count = 0;
}
