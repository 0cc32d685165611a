/*
 * Turns a selection, a list of positions or a master list into document edits. Each command checks
 * its input first and returns false before any edit exists; after that it makes its changes
 * through one DocEdit and returns what Commit answers. Cells of an unsuitable kind are skipped,
 * not refused, so a mixed selection still changes what it can.
 */
#include "DocOperations.h"

#include "CellPeriod.h"
#include "DocEdit.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"
#include "YearScheduleFiledType.h"

// The selection commands of the dated schedules and the year plan, and the sort of a master list.

bool DocOperations::RevertToPlan()
{
    std::vector<SelCellInfo> selection = m_doc.GetSelection();
    if (selection.empty())
        return false;
    // Only the first record decides here whether the command runs; records from other grids are
    // passed over one by one in the loop.
    if (MatrixBase2* first = selection.front().GetMatrix(); !first || first->IsSharedCells())
        return false;
    // The edit writes the grid's matrix, so only the actual lessons shown there can go back to the plan.
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    if (m_doc.GetCurrentMatrix().get() != actual)
        return false;
    DocEdit edit(m_doc);
    for (SelCellInfo& record : selection) {
        CellPtr cell = record.GetCell();
        if (!cell || record.GetMatrix() != actual)
            continue;
        if (cell->GetCellType() == CellKind::Lesson) {
            edit.RevertCellToPlan(record.GetPos());
        } else if (cell->GetCellType() == CellKind::Hour) {
            // An Hour cell stands for its whole column: each row at its x is reverted, with no
            // check of the cell there.
            const int rows = static_cast<int>(actual->GetRowCount());
            for (int row = 0; row < rows; ++row)
                edit.RevertCellToPlan(CPoint(record.GetPos().x, row));
        }
    }
    return edit.Commit();
}

bool DocOperations::SetStandardHours()
{
    std::vector<SelCellInfo> selection = m_doc.GetSelection();
    if (selection.empty())
        return false;
    YearSchedule& plan = *m_doc.GetYearSchedule();
    DocEdit edit(m_doc);
    for (SelCellInfo& record : selection) {
        CellPtr cell = record.GetCell();
        if (!cell)
            continue;
        if (cell->GetCellType() == CellKind::HourTypeRef) {
            edit.SetStandardHourType(record.GetPos());
        } else if (cell->GetCellType() == CellKind::Date) {
            // A Date cell stands for its row: the fields from FLD_HOUR to the last one are set,
            // each at the column GetFldColIdx gives.
            for (unsigned type = YearScheduleFiledType::FLD_HOUR; type < plan.GetFldCount(); ++type)
                edit.SetStandardHourType(CPoint(plan.GetFldColIdx(static_cast<int>(type)), record.GetPos().y));
        }
    }
    return edit.Commit();
}

bool DocOperations::ApplyDefaultYearHours(const std::vector<CPoint>& positions)
{
    if (positions.empty())
        return false;
    YearSchedule& plan = *m_doc.GetYearSchedule();
    MatrixBase2& standard = *m_doc.GetMatrixYearHour();
    const int periods = m_doc.GetPeriodsPerDay();
    const int days = static_cast<int>(plan.GetDayCount());
    const int grades = static_cast<int>(plan.GetYearNum());
    DocEdit edit(m_doc);
    for (const CPoint& pos : positions) {
        if (!standard.IsValidPos(pos) || !standard.GetCell(pos) ||
            standard.GetCell(pos)->GetCellType() != CellKind::HourTypeRef)
            continue;
        // Every day of the year: the weekday row of the position does not restrict the days.
        for (int g = 0; g < grades; ++g) {
            // Fields run through the periods of one grade before those of the next: with 6 periods
            // a day, g = 1 and pos.x = 2 give FLD_HOUR + 8.
            const int col = plan.GetFldColIdx(YearScheduleFiledType::FLD_HOUR + g * periods + pos.x);
            if (col < 0)
                continue;
            for (int day = 0; day < days; ++day)
                edit.SetStandardHourType(CPoint(col, day));
        }
    }
    return edit.Commit();
}

bool DocOperations::SortHeaderCellList(int kind)
{
    HeaderCellListPtr list = m_doc.GetHeaderCellList(kind);
    if (!list)
        return false;
    DocEdit edit(m_doc);
    if (list->GetCount() >= 2) {
        std::vector<int> keys;
        std::vector<int> places;
        const CellVector cells = list->GetCells();
        for (size_t i = 0; i < cells.size(); ++i) {
            // The value -1 means no key: such cells, and null ones, enter neither array, so no
            // swap touches their places.
            const int key = cells[i] ? cells[i]->GetSortKey() : -1;
            if (key == -1)
                continue;
            keys.push_back(key);
            places.push_back(static_cast<int>(i));
        }
        // The places stay; only the keys move, so equal keys never swap and unkeyed cells stay put.
        const size_t n = keys.size();
        // Bubble sort, with each exchange made in the list too. Keys 3, 1, 2 at places 0, 2, 5
        // swap places 0 and 2, then 2 and 5; the second pass finds 1 and 2 in order.
        for (size_t pass = 1; pass < n; ++pass) {
            for (size_t j = 0; j + pass < n; ++j) {
                if (keys[j + 1] < keys[j]) {
                    std::swap(keys[j], keys[j + 1]);
                    edit.SwapHeaderCell(list.get(), places[j], places[j + 1]);
                }
            }
        }
    }
    return edit.Commit();
}
