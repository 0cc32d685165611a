/*
 * Builds the tooltip text for a position in the class timetable grid. The position is first
 * resolved to a cell of the column header, the row header or the body, and the kind of that cell
 * then decides the text. Teacher and hour cells list what belongs to them and return early, while
 * lesson cells go on to a chain of checks that compare the lesson with other timetables and look
 * the position up in the findings held in m_found. The file-local helpers absorb null lists, null
 * cells and positions outside the matrix.
 */
#include "GridCtrlEditClass2.h"

#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

// The range check lets callers pass pos.x or pos.y untested: -1 or an index equal to the count
// gives null. The caller does not own the returned cell; the list's element holds it.
CellBase2* HeaderAt(const HeaderCellListPtr& list, int index)
{
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return nullptr;
    return list->GetCells()[static_cast<size_t>(index)].get();
}

// A new line of the tip: CR LF first unless the tip is still empty.
void AddLine(std::string& tip, const std::string& line)
{
    if (!tip.empty())
        tip += "\r\n";
    tip += line;
}

// A null matrix, a position outside it and a null cell all give an empty name, which the tip then
// shows as empty brackets.
std::string NameAt(MatrixBase2* matrix, const CPoint& pos)
{
    if (!matrix || !matrix->IsValidPos(pos))
        return std::string();
    const CellBase2* cell = matrix->GetCell(pos);
    return cell ? cell->GetName() : std::string();
}

bool Contains(const CellVector& cells, const CellBase2* cell)
{
    return std::any_of(cells.begin(), cells.end(), [&](const CellPtr& c) { return c.get() == cell; });
}

// The lines of an hour or hour-type header about its classes without a lesson and with clashes.
void AddPeriodListLines(std::string& tip, CellBase2* header)
{
    // A null entry still gets its line, with empty brackets. The names can be added with a bare CR
    // LF because the heading has already made the tip non-empty.
    const CellVector missing = header->GetRefCellsB();
    if (!missing.empty()) {
        AddLine(tip, "未設定クラスがあります。");
        for (const CellPtr& room : missing)
            tip += "\r\n  [" + (room ? room->GetName() : std::string()) + "]";
    }
    const CellVector duplicates = header->GetRefCellsA();
    if (!duplicates.empty()) {
        AddLine(tip, "重複クラスがあります。");
        for (const CellPtr& room : duplicates)
            tip += "\r\n　[" + (room ? room->GetName() : std::string()) + "]";
    }
}

} // namespace

std::string CGridCtrlEditClass2::GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !matrix || matrix->GetRowCount() == 0 || matrix->GetColCount() == 0)
        return std::string();
    CellBase2* cell = nullptr;
    if (paneKind == GRID_PANE_COL_HEADER)
        cell = HeaderAt(matrix->GetColHeaderList(), pos.x);
    else if (paneKind == GRID_PANE_ROW_HEADER)
        cell = HeaderAt(matrix->GetRowHeaderList(), pos.y);
    else if (matrix->IsValidPos(pos))
        cell = matrix->GetCell(pos);
    const int view = doc->GetViewMatrixType();
    if (!cell) {
        // Below the last teacher: the band of the day's weekly timetable.
        if (paneKind == GRID_PANE_BODY && view == 2 && pos.x >= 0)
            return WeekScheduleTextOfColumn(*doc, pos.x);
        return std::string();
    }

    std::string tip;
    switch (cell->GetCellType()) {
    case CellKind::Teacher: {
        const CellVector subjects = static_cast<CellTeacher2*>(cell)->GetSubjects();
        if (!subjects.empty()) {
            tip = "担当教科";
            for (const CellPtr& subject : subjects)
                tip += "\r\n　[" + (subject ? subject->GetName() : std::string()) + "]";
        }
        return tip;
    }
    case CellKind::Hour: {
        // The lower bound of 1 keeps the division and the remainder below from dividing by zero.
        // Columns run through all periods of a day before the next day starts: with 6 periods,
        // pos.x 14 is day 14 / 6 = 2 and period 14 % 6 = 2, both counted from 0.
        const int periods = std::max(1, doc->GetPeriodsPerDay());
        const YearSchedule* plan = doc->GetYearSchedule().get();
        const size_t day = static_cast<size_t>(pos.x / periods);
        const CellVector& grades = doc->GetYearTypeListPtr()->GetCells();
        if (plan && day < plan->GetDayList().size() && !grades.empty())
            for (size_t g = 0; g < grades.size(); ++g) {
                const CellBase2* hourType = plan->GetDayList()[day].GetHourType(
                    static_cast<unsigned>(g), static_cast<unsigned>(pos.x % periods), false);
                AddLine(tip, grades[g]->GetName() + ":" + (hourType ? hourType->GetName() : std::string()));
            }
        AddPeriodListLines(tip, cell);
        return tip;
    }
    case CellKind::HourType:
        AddPeriodListLines(tip, cell);
        return tip;
    case CellKind::Lesson:
        break;
    default:
        return std::string();
    }

    auto* lesson = static_cast<CellClass2*>(cell);
    if (view == 2 && !doc->IsSameAsPlan(pos)) {
        AddLine(tip, FormatStr("計画と異なります。 \r\n計画コマ：[%s]",
                               NameAt(doc->GetMatrixTeacherHourPlan().get(), pos).c_str()));
    } else if (view == 3 && !doc->IsSameAsPlan(pos)) {
        AddLine(tip, FormatStr("実績と異なります。 \r\n実績コマ：[%s]",
                               NameAt(doc->GetMatrixTeacherHour().get(), pos).c_str()));
    } else if (view == 1 && doc->IsWeekPatternDifferent(pos)) {
        // The clamp keeps k below the constant kWeekPatternCount. With a count of 2 the AB text is
        // chosen and two bracketed names follow, for k 0 and 1.
        const int patterns = std::min(doc->GetWeekPatternCount(), static_cast<int>(CTavorinDoc::kWeekPatternCount));
        AddLine(tip, patterns >= 3 ? "ABC週で異なるコマです。" : "AB週で異なるコマです。 ");
        for (int k = 0; k < patterns; ++k)
            tip += "\r\n[" + NameAt(doc->GetTeacherScheduleMatrix(k).get(), pos) + "]";
    }

    CellBase2* header = HeaderAt(matrix->GetColHeaderList(), pos.x);
    const CellRoom2* room = lesson->GetRoom();
    // The column may hold clashes of other rooms, so this lesson's own room has to be in the
    // duplicate list too.
    if (header && header->GetRefListA() && room && Contains(header->GetRefCellsA(), room)) {
        tip = "クラスが重複しています。";
        const int rows = static_cast<int>(matrix->GetRowCount());
        // The scan covers the whole column and so lists the pointed-at lesson as well. The cast
        // gives null for null cells and cells of another type, which are skipped.
        for (int row = 0; row < rows; ++row) {
            const auto* other = dynamic_cast<const CellClass2*>(matrix->GetCell(CPoint(pos.x, row)));
            if (other && other->GetRoom() == room)
                tip += "\r\n　[" + other->GetName() + "]";
        }
    }
    // These lookups are independent of each other, so a position found in several lists gets a
    // line for each.
    if (std::find(m_found.sameDay.begin(), m_found.sameDay.end(), pos) != m_found.sameDay.end())
        AddLine(tip, "同じ日に同じクラス＆同じ教科のコマが複数あります。 ");
    if (std::find(m_found.maxPerGrade.begin(), m_found.maxPerGrade.end(), pos) != m_found.maxPerGrade.end())
        AddLine(tip, "最大同時間数/学年を超えています。");
    if (std::find(m_found.maxOverall.begin(), m_found.maxOverall.end(), pos) != m_found.maxOverall.end())
        AddLine(tip, "最大同時間数/全体を超えています。");
    const auto names = m_found.warningNames.find(pos);
    if (names != m_found.warningNames.end())
        for (const std::string& name : names->second)
            AddLine(tip, name);
    return tip;
}
