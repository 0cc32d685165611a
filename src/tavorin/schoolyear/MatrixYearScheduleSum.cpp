/*
 * Keeps a grid of counts, hour types by grades, in step with a year-plan matrix by registering as
 * its receiver. OnChanged zeroes the grid and recounts it from the plan's day list, while
 * OnCellChanged turns one replaced cell into a decrement and an increment. Both find their target
 * through HourTypeRow and CountCell. The matrix supplies the events and the plan tells what a
 * column or day means, so neither handler counts until Bind has set both.
 */
#include "MatrixYearScheduleSum.h"

#include "CellPeriod.h"
#include "YearSchedule.h"

#include <algorithm>

MatrixYearScheduleSum::MatrixYearScheduleSum() : MatrixSumBase(false)
{
}

MatrixYearScheduleSum::~MatrixYearScheduleSum()
{
    Unbind();
    // Unbind deregisters only when a plan was set, so a source bound without one is removed here,
    // before the pointer it holds to this object dangles.
    if (m_source)
        m_source->RemoveReceiver(this);
    m_source.reset();
}

void MatrixYearScheduleSum::Bind(const MatrixPtr& source, YearSchedule* plan)
{
    if (m_source)
        m_source->RemoveReceiver(this);
    // Source and plan are both in place before AddReceiver, so a notification can never meet the
    // new source with the old plan.
    m_source = source;
    m_plan = plan;
    if (m_source)
        m_source->AddReceiver(this);
}

void MatrixYearScheduleSum::Unbind()
{
    if (m_plan && m_source)
        m_source->RemoveReceiver(this);
    // A null plan makes both change handlers return at once; m_source stays set until the next
    // Bind or the destructor.
    m_plan = nullptr;
    UnbindLists();
}

void MatrixYearScheduleSum::CopyParamsTo(const std::shared_ptr<MatrixBase2>& other)
{
    auto* to = dynamic_cast<MatrixYearScheduleSum*>(other.get());
    if (!to)
        return;
    to->m_source = m_source;
    to->m_plan = m_plan;
    to->SetDirty(false);
}

int MatrixYearScheduleSum::HourTypeRow(const CellBase2* hourType) const
{
    YearSchedule::HourTypeList* list = m_plan ? m_plan->GetHourTypeList() : nullptr;
    if (!list || !hourType)
        return -1;
    const int index = list->IndexOf(hourType);
    // The same object is looked for first, then one of the same name, so an hour type that is not
    // the list's own instance still finds its row.
    return index >= 0 ? index : list->IndexOfName(hourType->GetName());
}

CellYearScheduleSum* MatrixYearScheduleSum::CountCell(unsigned grade, int hourType)
{
    CellGrid& grid = MutableCells();
    if (hourType < 0 || static_cast<size_t>(hourType) >= grid.size())
        return nullptr;
    CellRow& row = grid[static_cast<size_t>(hourType)];
    // The kind is checked before the static_cast, so header or empty places give null.
    if (grade >= row.size() || !row[grade] || row[grade]->GetCellType() != CellKind::YearScheduleSum)
        return nullptr;
    return static_cast<CellYearScheduleSum*>(row[grade].get());
}

void MatrixYearScheduleSum::OnChanged(MatrixBase2* /*matrix*/)
{
    if (!m_plan)
        return;
    // Zeroing comes before the header check below, so a source without headers leaves zeros, not
    // stale counts.
    for (CellRow& row : MutableCells())
        for (CellPtr& cell : row)
            if (cell && cell->GetCellType() == CellKind::YearScheduleSum)
                static_cast<CellYearScheduleSum&>(*cell).m_count = 0;
    SendChanged();
    if (!m_source || !m_source->GetRowHeaderList() || !m_source->GetColHeaderList())
        return;

    const unsigned grades = m_plan->GetGradeList() ? m_plan->GetGradeList()->GetCount() : 0;
    const int hourTypes = m_plan->GetHourTypeList() ? static_cast<int>(m_plan->GetHourTypeList()->GetCount()) : 0;
    const unsigned periods = m_plan->GetHourNum();
    const std::vector<YearSchedule::DayInfo>& days = m_plan->GetDayList();
    // With 365 days but 360 matrix rows, only the first 360 days are counted.
    const size_t dayCount = std::min<size_t>(days.size(), m_source->GetRowCount());
    for (size_t d = 0; d < dayCount; ++d)
        for (unsigned g = 0; g < grades; ++g)
            for (unsigned p = 0; p < periods; ++p) {
                const CellPtr hourType = days[d].GetHourTypeSp(g, p, false);
                const int row = HourTypeRow(hourType.get());
                if (row < 0 || row >= hourTypes)
                    continue;
                if (CellYearScheduleSum* cell = CountCell(g, row))
                    ++cell->m_count;
            }
    SendChanged();
}

void MatrixYearScheduleSum::OnCellChanged(MatrixBase2* /*matrix*/, const CPoint* pos, CellBase2* oldCell,
                                          CellBase2* newCell)
{
    if (!m_plan || !m_source || !pos || !m_source->GetRowHeaderList() || !m_source->GetColHeaderList())
        return;
    if (!MutableRowList() || !MutableColList())
        return;
    const int type = m_plan->GetColFldType(pos->x);
    if (type < 0 || !m_plan->IsHourFld(static_cast<unsigned>(type)))
        return;
    // Both cells are checked before either count moves, so a foreign kind cannot leave half a move
    // behind, and the cast in move holds. Null cells pass.
    for (const CellBase2* cell : {oldCell, newCell})
        if (cell && cell->GetCellType() != CellKind::HourTypeRef)
            return;
    if (pos->y < 0 || static_cast<unsigned>(pos->y) >= m_source->GetRowCount())
        return;
    const unsigned grade = m_plan->GetHourFldYearIdx(static_cast<unsigned>(type));
    // Replacing type row 2 by row 5 in grade 1 takes one from cell (2, 1) and adds one to (5, 1).
    // Filling an empty period only adds, clearing one only subtracts.
    auto move = [&](const CellBase2* ref, int delta) {
        if (!ref)
            return;
        const CellPtr hourType = static_cast<const CellHourTypeRef*>(ref)->GetHourType();
        if (CellYearScheduleSum* cell = CountCell(grade, HourTypeRow(hourType.get()))) {
            cell->m_count += delta;
            cell->Touch();
        }
    };
    move(oldCell, -1);
    move(newCell, 1);
    SendChanged();
}
