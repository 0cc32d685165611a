/*
 * Edits the year schedule and keeps the planned and the actual dated teacher-hour matrices in step
 * with it. An hour-type edit adjusts one column of both matrices directly, while week letters,
 * imports and timetable copies rebuild whole ranges of days through RewriteDaysOfTeacherHours.
 * Both ways may spare places where the actual hours already differ from the plan, so that
 * difference is judged against the plan as it was before the write. Edits addressed by a place in
 * the year table are first turned into a day and a field type, then handed to the setters for
 * text, week or hour fields. Changes pass through Record or go straight into m_list.
 */
#include "DocEdit.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocImportExport.h"
#include "DocPlacementRules.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "ThrowException.h"
#include "YearSchedule.h"

#include <algorithm>
#include <functional>

namespace {

// A null cell or one of another class fails the cast and so covers no grade.
bool RoomCovers(const CellBase2* room, int grade)
{
    const auto* r = dynamic_cast<const CellRoom2*>(room);
    return r && r->HasYearType(grade);
}

// Whether a lesson in a teacher's row counts for the grade: by its class, else by the row's teacher.
bool BelongsToGrade(const CellBase2* cell, const CellTeacher2* teacher, int grade)
{
    const auto* lesson = dynamic_cast<const CellClass2*>(cell);
    if (!lesson || lesson->IsEmpty())
        return false;
    // A lesson with a class is decided by that class alone: if it does not cover the grade, the
    // teacher's home room is not asked.
    if (lesson->GetRoom())
        return RoomCovers(lesson->GetRoom(), grade);
    if (!teacher)
        return false;
    // The home room outranks the teacher's own year type, which counts only when there is no home
    // room.
    const CellPtr home = teacher->GetHomeRoom();
    if (home)
        return RoomCovers(home.get(), grade);
    return teacher->GetYearTypeIndex() == grade;
}

// Writes the columns of the days [first, end) of both dated teacher-hour matrices from a grid that
// fill sets (blank where it sets nothing); the actual one keeps the places where it differs from
// the plan when the settings ask for that.
bool RewriteDaysOfTeacherHours(CTavorinDoc& doc, CommandList* list, int firstDay, int endDay,
                               const std::function<void(CellGrid& grid, int periods)>& fill)
{
    YearSchedule* plan = doc.GetYearSchedule().get();
    MatrixBase2* actual = doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = doc.GetMatrixTeacherHourPlan().get();
    // Only an empty or reversed range is turned away here, so callers must make sure that firstDay
    // is not negative.
    if (!plan || !actual || !planned || endDay <= firstDay)
        return false;
    const int periods = static_cast<int>(plan->GetHourNum());
    const int rows = static_cast<int>(planned->GetRowCount());
    const int cols = static_cast<int>(planned->GetColCount());
    // The grid is as large as the matrix although only some columns are applied, so fill can
    // address cells by their absolute column, day * periods + period.
    CellGrid grid(static_cast<size_t>(rows), CellRow(static_cast<size_t>(cols)));
    fill(grid, periods);
    // With 7 periods, days 2 to 4 (endDay 4) give columns 14 up to but not including 28; both ends
    // are cut at the matrix width.
    const int firstCol = std::min(cols, firstDay * periods);
    const int endCol = std::min(cols, endDay * periods);
    // Holds the plan as it stood before either matrix is written, so that the actual hours are
    // compared with the old plan and not with the new grid.
    const CellGrid plannedCells = planned->GetCells();
    bool changed = actual->ApplyCells(list, grid, firstCol, endCol,
                                      DocRules::KeepsActualWhereItDiffers() ? &plannedCells : nullptr);
    // The call stands left of the || so that the plan is written even when the actual matrix has
    // already changed.
    changed = planned->ApplyCells(list, grid, firstCol, endCol) || changed;
    return changed;
}

} // namespace

// Replaces the entry at index in the list that belongs to the cell's own kind. A name found at the
// same index is the entry's own and passes; found at another index it is a duplicate and the edit
// is refused before anything is recorded.
bool DocEdit::SetHeaderCell(int index, const CellPtr& cell)
{
    if (!cell || index < 0)
        return false;
    const HeaderCellListPtr list = m_doc.GetHeaderCellList(cell->GetCellType());
    if (!list || static_cast<unsigned>(index) >= list->GetCount())
        return false;
    const int same = list->IndexOfName(cell->GetName());
    if (same >= 0 && same != index)
        return false;
    // An hour type may carry a subject's name only if that subject is shared with the hour types.
    if (cell->GetCellType() == CellKind::HourType) {
        const CellPtr subject = m_doc.FindMasterCell(CellKind::Subject, cell->GetName());
        const auto* s = dynamic_cast<const CellSubject2*>(subject.get());
        if (s && !s->m_sharedWithHourTypes)
            return false;
    }
    // A shared subject's hour type takes its name: no other hour type may hold it, nor may it name a
    // weekly slot. Other subjects keep clear of the hour types' names, as an added one does.
    if (cell->GetCellType() == CellKind::Subject) {
        if (!static_cast<const CellSubject2&>(*cell).HasCorrectionsInBounds())
            return false;
        // If the subject's twin is hour type 12, the new name may already stand at 12, but finding
        // it at 5 refuses the edit. Without a twin, a name held by any hour type is refused.
        const int twin = m_doc.SubjectToHourTypeIndex(index);
        const int held = m_doc.GetHourTypeList()->IndexOfName(cell->GetName());
        if (held >= 0 && held != twin)
            return false;
        // Built only to learn whether the new name would give an hour type with a weekday; the
        // object is dropped after the check.
        const CellPtr hourType = twin >= 0 ? CreateHourTypeFromSubject(cell) : nullptr;
        const auto* made = dynamic_cast<const CellHourType*>(hourType.get());
        if (made && made->GetWeekday() != 0)
            return false;
    }
    return Record(list->SetCell(static_cast<unsigned>(index), cell));
}

// The caller picks the list, so both indexes are checked against that list's own count.
bool DocEdit::SwapHeaderCell(HeaderCellListBase* list, int first, int second)
{
    if (!list || first < 0 || second < 0 || static_cast<unsigned>(first) >= list->GetCount() ||
        static_cast<unsigned>(second) >= list->GetCount())
        return false;
    return Record(list->SwapCell(static_cast<unsigned>(first), static_cast<unsigned>(second)));
}

// Takes text fields only. Hour fields have to go through SetHourType, which also replaces the
// lessons in the teacher-hour matrices.
bool DocEdit::SetFldText(int day, int type, const std::string& text)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || day < 0 || type < 0 || !YearSchedule::IsTextFld(static_cast<unsigned>(type)))
        return false;
    return Record(plan->SetFldText(static_cast<unsigned>(day), type, text));
}

// Sets the hour type of one grade in one period of a day, then replaces that grade's lessons in
// the matching column of both teacher-hour matrices with those the timetable holds for the new
// hour type. If the plan records no change, the matrices stay untouched and the result is false.
// Once the plan has changed the result is true, even if no timetable could be followed. A null
// hour type only removes lessons.
bool DocEdit::SetHourType(int day, int grade, int period, CellBase2* hourType)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || day < 0 || grade < 0 || period < 0 || static_cast<unsigned>(day) >= plan->GetDayCount())
        return false;
    if (!Record(plan->SetHourType(static_cast<unsigned>(day), static_cast<unsigned>(grade),
                                  static_cast<unsigned>(period), hourType)))
        return false;
    const int periods = static_cast<int>(plan->GetHourNum());
    const int weekKinds = plan->GetWeekABNum();
    // With a single week kind every day follows timetable 0 and the day's own index is not read.
    // With two kinds, 0 and 1 are valid; a day with any other index follows no timetable, so only
    // the plan changes.
    const int pattern = weekKinds == 1 ? 0 : plan->GetDayList()[static_cast<size_t>(day)].GetWeekABIdx();
    if (pattern < 0 || pattern >= weekKinds)
        return true;
    const TeacherSchedule* timetable = m_doc.GetTeacherSchedule(pattern).get();
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = m_doc.GetMatrixTeacherHourPlan().get();
    if (!timetable || !actual || !planned)
        return true;
    // Indexed by teacher row in the loop below; a null hour type leaves it empty, so rows are
    // cleared and not refilled.
    const CellVector lessons = hourType ? timetable->GetHourTypeCells(grade, hourType) : CellVector();
    const bool guard = DocRules::KeepsActualWhereItDiffers();
    // With 7 periods, period 2 of day 3 is column 23.
    const int col = day * periods + period;
    const int rows = static_cast<int>(actual->GetRowCount());
    for (int t = 0; t < rows; ++t) {
        const CPoint pos(col, t);
        if (!actual->IsValidPos(pos) || !planned->IsValidPos(pos))
            continue;
        const CellPtr teacherCell = m_doc.GetMasterCell(CellKind::Teacher, t);
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teacherCell.get());
        // Taken before either cell is cleared, because clearing one of them would change the
        // answer.
        const bool same = DocRules::SameOrBothBlank(actual->GetCell(pos), planned->GetCell(pos));
        // Lessons of other grades in the same column are left alone, since a teacher's row may
        // hold a lesson of any grade.
        if ((!guard || same) && BelongsToGrade(actual->GetCell(pos), teacher, grade))
            Record(actual->SetCell(pos, nullptr));
        if (BelongsToGrade(planned->GetCell(pos), teacher, grade))
            Record(planned->SetCell(pos, nullptr));
        const CellPtr lesson = static_cast<size_t>(t) < lessons.size() ? lessons[static_cast<size_t>(t)] : CellPtr();
        if (lesson && !lesson->IsEmpty()) {
            // Compared anew because the clearing above may have blanked both places, which then
            // take the new lesson together.
            if (!guard || DocRules::SameOrBothBlank(actual->GetCell(pos), planned->GetCell(pos)))
                Record(actual->SetCell(pos, lesson));
            Record(planned->SetCell(pos, lesson));
        }
    }
    return true;
}

// The target column's field type decides how the source cell is read: as its name for text, as its
// hour type for an hour. The target row is the day. A source outside the table or without a cell
// clears the target.
bool DocEdit::CopyYearScheduleCell(const CPoint& source, const CPoint& target)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    MatrixBase2* matrix = m_doc.GetMatrixYearSchedule().get();
    if (!plan || !matrix || target.y < 0)
        return false;
    const int type = plan->GetColFldType(target.x);
    if (type < 0)
        return false;
    const CellPtr cell = matrix->IsValidPos(source) ? matrix->GetCellPtr(source) : CellPtr();
    if (YearSchedule::IsTextFld(static_cast<unsigned>(type)))
        return SetFldText(target.y, type, cell ? cell->GetName() : std::string());
    if (plan->IsHourFld(static_cast<unsigned>(type))) {
        CellPtr hourType;
        // Any other kind of cell leaves hourType null, which clears the target hour.
        if (cell && cell->GetCellType() == CellKind::HourTypeRef)
            hourType = static_cast<const CellHourTypeRef&>(*cell).GetHourType();
        const int periods = static_cast<int>(plan->GetHourNum());
        // Hour fields count from 30, grade by grade. With 7 periods, type 46 gives 16, which is
        // grade 2 and period 2.
        return SetHourType(target.y, (type - 30) / periods, (type - 30) % periods, hourType.get());
    }
    return false;
}

bool DocEdit::ClearYearScheduleCell(int day, int type)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || type < 0)
        return false;
    // Tested before the general text case, because clearing a week field may concern the whole
    // week and the dated hours too. Passing false keeps the week letters from being renumbered
    // afterwards.
    if (type == YearScheduleFiledType::FLD_WEEK_NO || type == YearScheduleFiledType::FLD_WEEK_AB)
        return SetWeekNoAB(day, type, std::string(), false);
    if (YearSchedule::IsTextFld(static_cast<unsigned>(type)))
        return SetFldText(day, type, std::string());
    if (plan->IsHourFld(static_cast<unsigned>(type))) {
        const int periods = static_cast<int>(plan->GetHourNum());
        // Splits the field type as CopyYearScheduleCell does; the null hour type also takes the
        // grade's lessons out of the teacher hours.
        return SetHourType(day, (type - 30) / periods, (type - 30) % periods, nullptr);
    }
    return false;
}

// Writes a week number or letter to a day or its whole week, then updates what hangs on it. The
// result tells only whether one of these texts was recorded; later rewriting and renumbering do
// not count in it.
bool DocEdit::SetWeekNoAB(int day, int type, const std::string& text, bool reletter)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || (type != YearScheduleFiledType::FLD_WEEK_NO && type != YearScheduleFiledType::FLD_WEEK_AB))
        return false;
    const int days = static_cast<int>(plan->GetDayCount());
    if (day < 0 || day >= days)
        return false;
    // A week number applies to the whole week in every case, a week letter only when the setting
    // asks for it.
    const bool wholeWeek = type == YearScheduleFiledType::FLD_WEEK_NO ||
                           SettingInfo::Instance().GetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK);
    // Weeks are blocks of seven rows from the plan's first day: day 17 gives 14 up to but not
    // including 21, and the last block ends with the plan.
    const int first = wholeWeek ? day / 7 * 7 : day;
    const int end = std::min(days, wholeWeek ? first + 7 : day + 1);
    bool recorded = false;
    for (int d = first; d < end; ++d)
        recorded = Record(plan->SetFldText(static_cast<unsigned>(d), type, text)) || recorded;
    if (type == YearScheduleFiledType::FLD_WEEK_AB && recorded && plan->GetWeekABNum() != 1) {
        // The letter decides which timetable the days follow: re-apply the timetables to those days.
        static int doubleAnswer = -1;
        // Both answers are static, so what one call leaves in them is still there at the next
        // letter edit; CopyTeacherSchedule starts each copy from -1 instead.
        static int overwriteAnswer = -1;
        // Days without a letter have no timetable to follow, so their teacher hours are blanked,
        // still subject to the guard for differing actual places.
        if (text.empty()) {
            ClearDaysOfTeacherHours(first, end);
        } else {
            ReapplyTimetables(first, end, doubleAnswer, overwriteAnswer);
        }
    }
    // Runs even if no text was recorded, and writes to m_list directly.
    if (type == YearScheduleFiledType::FLD_WEEK_NO)
        plan->RenumberWeekNo(m_list);
    // Renumbering starts at the first day of the edited week, so it has to follow the writing of
    // the new letter.
    if (type == YearScheduleFiledType::FLD_WEEK_AB &&
        SettingInfo::Instance().GetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK) && reletter)
        plan->RenumberWeekAB(m_list, static_cast<unsigned>(first));
    return recorded;
}

// Rebuilds the teacher hours of the days from firstDay up to but not including endDay. One
// importer and one pair of answers serve the whole range, so a value set in an answer during one
// hour is seen by the following hours.
bool DocEdit::ReapplyTimetables(int firstDay, int endDay, int& doubleAnswer, int& overwriteAnswer)
{
    return RewriteDaysOfTeacherHours(m_doc, m_list, firstDay, endDay, [&](CellGrid& grid, int periods) {
        DocImportExport io(m_doc);
        for (int d = firstDay; d < endDay; ++d)
            for (int p = 0; p < periods; ++p)
                io.SetImportedHours(d, p, grid, d * periods + p, doubleAnswer, overwriteAnswer);
    });
}

// Copies the source rows whose dates fall in the range, then rebuilds the teacher hours of those
// days. The plan goes first because the rebuild works on the document, which must hold the
// imported rows by then.
bool DocEdit::ImportYearScheduleDays(const YearSchedule& source, int firstDay, int endDay)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || firstDay < 0 || endDay <= firstDay)
        return false;
    endDay = std::min(endDay, static_cast<int>(plan->GetDayCount()));
    // The imported rows need not start on the plan's first day: they meet the plan's by date.
    const std::vector<YearSchedule::DayInfo>& days = source.GetDayList();
    const Date::TimeValue first = plan->GetDayList()[static_cast<size_t>(firstDay)].GetDate().GetTime();
    const Date::TimeValue last = plan->GetDayList()[static_cast<size_t>(endDay - 1)].GetDate().GetTime();
    // Both scans rely on the source days being in ascending order of date. For a range of one week
    // and a source that starts a week earlier without gaps, they stop at 7 and 14; a source that
    // does not reach the range gives an empty span.
    unsigned sourceFirst = 0;
    while (sourceFirst < days.size() && days[sourceFirst].GetDate().GetTime() < first)
        ++sourceFirst;
    unsigned sourceEnd = sourceFirst;
    while (sourceEnd < days.size() && days[sourceEnd].GetDate().GetTime() <= last)
        ++sourceEnd;
    bool changed = plan->CopyDays(m_list, source, sourceFirst, sourceEnd);
    changed = RewriteDaysOfTeacherHours(m_doc, m_list, firstDay, endDay, [&](CellGrid& grid, int) {
                  DocImportExport(m_doc).SetImportedHoursForDays(grid, firstDay, endDay);
              }) || changed;
    return changed;
}

// A fill that sets nothing leaves the grid blank, and applying a blank grid clears the columns.
bool DocEdit::ClearDaysOfTeacherHours(int firstDay, int endDay)
{
    return RewriteDaysOfTeacherHours(m_doc, m_list, firstDay, endDay, [](CellGrid&, int) {});
}

// Copies the timetable of one week kind onto another and re-applies the timetables to the days of
// their date range. With keep, lessons already in the target stay and only its blank places are
// filled; without it, blank source places blank the target as well.
bool DocEdit::CopyTeacherSchedule(int source, int target, bool keep)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || source == target || source < 0 || target < 0)
        return false;
    const int weekKinds = plan->GetWeekABNum();
    if (source >= weekKinds || target >= weekKinds)
        return false;
    MatrixBase2* from = m_doc.GetTeacherScheduleMatrix(source).get();
    MatrixBase2* to = m_doc.GetTeacherScheduleMatrix(target).get();
    if (!from || !to || from->GetRowCount() != to->GetRowCount() || from->GetColCount() != to->GetColCount())
        return false;
    // The range is checked before any change: a refused copy leaves the document as it was.
    const DateRange range = m_doc.GetTeacherScheduleDateRange();
    const int firstDay = plan->GetDayIdx(range.start.GetTime());
    const int lastDay = plan->GetDayIdx(range.end.GetTime());
    if (firstDay < 0)
        THROW_ERROR(19, "指定した日付範囲にデータがありませんでした。");
    const CellGrid& fromCells = from->GetCells();
    const CellGrid& toCells = to->GetCells();
    const int rows = static_cast<int>(to->GetRowCount());
    const int cols = static_cast<int>(to->GetColCount());
    CellGrid grid(static_cast<size_t>(rows), CellRow(static_cast<size_t>(cols)));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const CellPtr& own = toCells[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const CellPtr& other = fromCells[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Cells from the source are cloned so that the two timetables do not share objects;
            // the target's own cells are kept as they are.
            grid[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                keep && own && !own->IsEmpty() ? own : (other ? other->Clone() : CellPtr());
        }
    // When the target does not change, the dated hours need no rebuilding either.
    if (!to->ApplyCells(m_list, grid, 0, cols))
        return false;
    // An end date outside the plan is no error: the timetable stays copied, but no dated hours are
    // rewritten. The + 1 turns the inclusive last day into an exclusive end.
    if (lastDay >= 0) {
        int doubleAnswer = -1;
        int overwriteAnswer = -1;
        ReapplyTimetables(firstDay, lastDay + 1, doubleAnswer, overwriteAnswer);
    }
    return true;
}

// A null or empty hour type is accepted and stored as a reference to nothing, which is how a
// default is cleared. A filled cell must be an hour type.
bool DocEdit::SetDefaultHourType(const CPoint& pos, const CellPtr& hourType)
{
    MatrixBase2* standard = m_doc.GetMatrixYearHour().get();
    if (!standard || (hourType && !hourType->IsEmpty() && hourType->GetCellType() != CellKind::HourType))
        return false;
    return Record(standard->SetCell(pos, std::make_shared<CellHourTypeRef>(hourType)));
}

// Only the headers of this table can be set: the column is the index in the subject list, the row
// the index in the room list.
bool DocEdit::SetSumCell(const CPoint& pos, const CellPtr& cell)
{
    if (!cell)
        return false;
    switch (cell->GetCellType()) {
    case CellKind::Subject: return SetHeaderCell(pos.x, cell);
    case CellKind::Room: return SetHeaderCell(pos.y, cell);
    default: return false;
    }
}
