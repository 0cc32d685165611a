/*
 * Holds what the warning kinds share: references to master cells, the day and period mask, the
 * common fields, and the factory and copy functions. Check builds a grid view of the matrix and
 * passes it to the virtual CheckGrid, where a kind applies its rule with the help of the day and
 * period tests. SetDays and SetPeriods each rebuild the mask from both lists, so the lists and the
 * mask stay in step when changed through them. Cell references are looked up anew at each use and
 * cache what they found.
 */
#include "WarningConditionBase.h"

#include "WarningConditionGrid.h"
#include "WarningConditionKinds.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// Parameter cells

WarningCellRef::WarningCellRef(const CellPtr& cell)
{
    // A null cell leaves the entry empty, with kind 0 and no name.
    if (!cell)
        return;
    m_cell = cell;
    m_kind = cell->GetCellType();
    m_name = cell->GetName();
}

WarningCellRef::WarningCellRef(int kind, std::string name) : m_name(std::move(name))
{
    // Without a name the kind stays 0, because IsEmpty requires both to be unset.
    if (!m_name.empty())
        m_kind = kind;
}

CellPtr WarningCellRef::Resolve(WarningConditionDocument* doc) const
{
    if (IsEmpty() || !doc)
        return {};
    HeaderCellListPtr list = doc->GetHeaderCellList(m_kind);
    if (!list)
        return {};
    // The object itself while the list still holds it, so a rename is followed.
    if (CellPtr cell = m_cell.lock()) {
        // A cell can still be alive after it has left the master list, so being able to lock the
        // pointer is not enough.
        if (list->IndexOf(cell.get()) >= 0) {
            // Remembers the current name, so that if this object goes away later, the lookup by
            // name uses the latest one and not the name from before a rename.
            m_name = cell->GetName();
            return cell;
        }
    }
    CellPtr found = list->GetCellByName(m_name);
    // Caches the match for the next call. If nothing was found, this clears the pointer but m_name
    // stays, so a later call can still find a cell of that name.
    m_cell = found;
    return found;
}

std::string WarningCellRef::GetName() const
{
    // Unlike Resolve, this does not ask whether the document's list still holds the cell.
    if (CellPtr cell = m_cell.lock())
        return cell->GetName();
    return m_name;
}

WarningCellList MakeWarningCellList(const CellVector& cells)
{
    WarningCellList list;
    list.reserve(cells.size());
    for (const CellPtr& cell : cells)
        list.emplace_back(cell);
    return list;
}

CellVector ResolveWarningCellList(WarningConditionDocument* doc, const WarningCellList& list)
{
    CellVector cells;
    for (const WarningCellRef& ref : list)
        if (CellPtr cell = ref.Resolve(doc))
            cells.push_back(std::move(cell));
    return cells;
}

bool CellListEqual(const WarningCellList& a, const WarningCellList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].IsEmpty() || b[i].IsEmpty()) {
            if (a[i].IsEmpty() != b[i].IsEmpty())
                return false;
            continue;
        }
        if (a[i].GetKind() != b[i].GetKind() || a[i].GetName() != b[i].GetName())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Mask

std::uint32_t ComputeConditionMask(const std::vector<std::int32_t>& days, const std::vector<std::int32_t>& periods)
{
    // Days {1, 3} and periods {0, 2} give day bits 0xA and period bits 0x5, so the mask is
    // 0x000A0005. Day values outside 0 to 15 are ignored.
    std::uint32_t dayBits = 0;
    for (std::int32_t d : days)
        if (d >= 0 && d < 16)
            dayBits |= 1u << d;
    std::uint32_t periodBits = 0;
    for (std::int32_t p : periods)
        if (p >= 0 && p < 32)
            periodBits |= 1u << p;
    // Tests the list, not the bits: a list that holds only out-of-range values leaves its half at
    // zero instead of selecting everything.
    if (days.empty())
        dayBits = 0xFFFF;
    if (periods.empty())
        periodBits = 0xFFFF;
    return (dayBits << 16) | periodBits;
}

namespace {

std::vector<std::int32_t> SortedUnique(std::vector<std::int32_t> values)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// WarningConditionBase

WarningConditionBase::WarningConditionBase(WarningConditionDocument* doc, std::string name,
                                           const std::vector<std::int32_t>& days,
                                           const std::vector<std::int32_t>& periods, ColorRef color,
                                           std::int32_t drawType)
    : m_doc(doc), m_name(std::move(name)), m_drawType(drawType), m_color(color)
{
    // Runs while the object is still a plain base: the default periods are every period, for each kind.
    SetDays(days);
    // SetDays computed the mask while m_periods was still empty; this call fills the periods and
    // computes the final one.
    SetPeriods(periods);
}

int WarningConditionBase::CheckGrid(const WarningConditionGrid& /*grid*/, const CPoint& /*from*/,
                                    const CPoint& /*to*/, WarningResult& /*result*/) const
{
    return 0;
}

int WarningConditionBase::Check(MatrixBase2& matrix, const CPoint& from, const CPoint& to, WarningResult& result) const
{
    const WarningConditionGrid grid(matrix);
    return CheckGrid(grid, from, to, result);
}

void WarningConditionBase::Assign(const WarningConditionBase& /*other*/)
{
}

bool WarningConditionBase::IsEqual(const WarningConditionBase& /*other*/) const
{
    return true;
}

void WarningConditionBase::WriteParam(SerializeArchive& /*ar*/) const
{
}

bool WarningConditionBase::ReadParam(SerializeArchive& /*ar*/, WarningConditionDocument* /*doc*/)
{
    return true;
}

bool WarningConditionBase::UsesNextPeriod() const
{
    return false;
}

bool WarningConditionBase::SetName(const std::string& name)
{
    if (name == m_name)
        return false;
    m_name = name;
    return true;
}

bool WarningConditionBase::SetDays(const std::vector<std::int32_t>& days)
{
    m_days = SortedUnique(days);
    if (m_days.empty())
        m_days = {1, 2, 3, 4, 5, 6, 7};
    m_mask = ComputeConditionMask(m_days, m_periods);
    return true;
}

bool WarningConditionBase::SetPeriods(const std::vector<std::int32_t>& periods)
{
    m_periods = SortedUnique(periods);
    if (m_periods.empty()) {
        // With 6 periods a day the default is 0 to 5, or 0 to 4 for a kind that uses the next
        // period. Without a document the count is 0 at most, so the list stays empty and the mask
        // gets all its period bits.
        const int count = PeriodsPerDay() - (UsesNextPeriod() ? 1 : 0);
        for (int p = 0; p < count; ++p)
            m_periods.push_back(p);
    }
    m_mask = ComputeConditionMask(m_days, m_periods);
    return true;
}

bool WarningConditionBase::IsSameCondition(const WarningConditionBase* other) const
{
    if (!other)
        return false;
    // GetType has to be compared before IsEqual, since a kind's IsEqual may cast other to its own
    // class without checking. The base does not compare the document pointers.
    return GetType() == other->GetType() && m_name == other->m_name && m_mask == other->m_mask &&
           m_days == other->m_days && m_periods == other->m_periods && m_show == other->m_show &&
           m_drawType == other->m_drawType && m_color == other->m_color && IsEqual(*other);
}

void WarningConditionBase::CopyCommon(const WarningConditionBase& from)
{
    m_name = from.m_name;
    // Copied, not recomputed, because a condition read from an archive keeps its mask as stored.
    // The document pointer is not part of the copy.
    m_mask = from.m_mask;
    m_days = from.m_days;
    m_periods = from.m_periods;
    m_show = from.m_show;
    m_drawType = from.m_drawType;
    m_color = from.m_color;
}

int WarningConditionBase::PeriodsPerDay() const
{
    return m_doc ? m_doc->GetPeriodsPerDay() : 0;
}

bool WarningConditionBase::PassesDayTest(int weekday) const
{
    // Wednesday, 3, tests bit 19. The range check also turns away 0, the value for no weekday.
    return weekday >= 1 && weekday <= 7 && (m_mask & (1u << (16 + weekday))) != 0;
}

bool WarningConditionBase::PassesPeriodTest(int column, int periodsPerDay) const
{
    if (periodsPerDay < 1 || column < 0)
        return false;
    // Columns run through the days period by period: with 6 periods a day, column 14 is period 2.
    const int period = column % periodsPerDay;
    return period < 32 && (m_mask & (1u << period)) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Factory and copies

WarningConditionPtr CreateWarningCondition(WarningConditionDocument* doc, int kind)
{
    switch (kind) {
    case WARNING_KIND_ADJOIN: return std::make_shared<WarningConditionAdjoin>(doc);
    case WARNING_KIND_MAX_NUM: return std::make_shared<WarningConditionMaxNum>(doc);
    case WARNING_KIND_SAME_HOUR: return std::make_shared<WarningConditionSameHour>(doc);
    case WARNING_KIND_PINPOINT: return std::make_shared<WarningConditionPinpoint>(doc);
    default: return {};
    }
}

WarningConditionPtr CopyWarningCondition(const WarningConditionPtr& condition)
{
    if (!condition)
        return {};
    // CreateNew is virtual, so the copy has the same class as the source, as Assign requires. The
    // defaults set by its constructor are then overwritten by CopyCommon and Assign.
    WarningConditionPtr copy = condition->CreateNew(condition->GetDocument());
    copy->CopyCommon(*condition);
    copy->Assign(*condition);
    return copy;
}
