/*
 * Implements copying, comparing and storing for the day and week cells. The copy and compare
 * methods cast the other cell without a check, so callers must pass a cell of the same class.
 * CreateNew makes a blank cell for the copy methods to fill.
 */
#include "CellDate.h"

#include "Archive.h"

CellDate::CellDate(const Date& date, const std::string& holidayText)
    : CellBase2(date.Format("%4d%02d%02d"), 0), m_holidayText(holidayText), m_date(date)
{
}

CellPtr CellDate::CreateNew() const { return std::make_shared<CellDate>(); }

void CellDate::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellDate&>(other);
    m_date = o.m_date;
    m_holidayText = o.m_holidayText;
    // Copies the list but not the cells, so both dates then refer to the same carried cells;
    // CopyFieldsTo clones them instead.
    m_carried = o.m_carried;
}

void CellDate::CopyFieldsTo(CellBase2& newCell) const
{
    auto& to = static_cast<CellDate&>(newCell);
    to.m_date = m_date;
    to.m_holidayText = m_holidayText;
    to.m_carried.cells = m_carried.Cloned();
}

bool CellDate::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellDate&>(other);
    // Carried cells do not count: two dates with different ones can still be equal.
    return m_date == o.m_date && m_holidayText == o.m_holidayText;
}

bool CellDate::IsSameName(const CellBase2& other) const
{
    return m_date == static_cast<const CellDate&>(other).m_date;
}

void CellDate::SerializeFields(SerializeArchive& ar)
{
    m_date.Serialize(*ar.archive);
    // Older data ends after the date, so reading a flag here would take bytes that belong to
    // whatever follows.
    if (ar.version < 12)
        return;
    // The holiday text comes from the year plan; the flag is kept for older readers only.
    if (ar.IsStoring()) {
        ar.WriteBool(false);
    } else if (ar.ReadBool()) {
        m_holidayText = "祝日";
    }
}

CellPtr CellWeek::CreateNew() const { return std::make_shared<CellWeek>(); }

void CellWeek::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellWeek&>(other);
    m_date = o.m_date;
    m_weekNumber = o.m_weekNumber;
}

// A week carries no cells, so there is nothing to clone and both directions copy alike.
void CellWeek::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellWeek&>(newCell).CopyFields(*this); }

bool CellWeek::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellWeek&>(other);
    return m_date == o.m_date && m_weekNumber == o.m_weekNumber;
}

bool CellWeek::IsSameName(const CellBase2& other) const
{
    return m_weekNumber == static_cast<const CellWeek&>(other).m_weekNumber;
}
