/*
 * Decides whether a cell may go to a place in the main grid or the year plan, and words the
 * refusal when it may not. Placeable holds the grid's rules; CanPlaceCell asks it with the user's
 * move limits and CanPlaceCellWithoutLimits without them, so a caller can tell a firm refusal from
 * one the user may set aside. WhyCellCannotGo builds on the second of these. FindConflictingCells
 * looks for lessons in the same column that clash with a cell at a given place.
 */
#include "DocPlacementRules.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

namespace {

bool Option(unsigned index)
{
    return SettingInfo::Instance().GetBool(index);
}

bool IsRowTeacher(const CellBase2* teacher, const CellBase2* rowHeader)
{
    // The name comparison is needed because the lesson may refer to another object for the same
    // teacher than the row header does.
    return teacher == rowHeader || (rowHeader && rowHeader->IsSameTypeAndName(teacher));
}

bool TeacherTeaches(const CellTeacher2& teacher, const CellSubject2& subject)
{
    for (const CellPtr& own : teacher.GetSubjects())
        if (own && own->GetCellType() == subject.GetCellType() && IsSameSubject(own.get(), &subject))
            return true;
    return false;
}

// Five weekdays of periods head the week pattern's timetable; the hour types without a weekday follow.
int WeekdaySlots(CTavorinDoc& doc)
{
    const YearSchedule* plan = doc.GetYearSchedule().get();
    // With 6 periods this is 30, so columns 0 to 29 belong to weekdays and those from 30 on do
    // not. Without a plan it is 0 and no column counts as a weekday's.
    return 5 * static_cast<int>(plan ? plan->GetHourNum() : 0);
}

bool Placeable(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell, bool limits)
{
    if (!cell)
        return false;
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    if (!main)
        return false;
    const int headerKind = doc.GetViewMatrixType() == 1 ? CellKind::HourType : CellKind::Hour;
    // A whole column is accepted only in the view that shows its kind: view type 1 takes HourType
    // columns, the others Hour columns. Its row is not looked at, as a column's target is a
    // header.
    if (cell->GetCellType() == headerKind) {
        if (!main->GetColHeaderList() || pos.x < 0 || static_cast<unsigned>(pos.x) >= main->GetColCount())
            return false;
        if (headerKind == CellKind::Hour)
            return true;
        const int weekday = static_cast<const CellHourType*>(cell)->GetWeekday();
        // Keeps the two parts of the week pattern apart: a column with a weekday stays below the
        // boundary and one without stays at or beyond it.
        return weekday != 0 ? pos.x < WeekdaySlots(doc) : pos.x >= WeekdaySlots(doc);
    }
    const CellPtr rowHeader = main->GetRowHeaderCell(pos);
    if (!rowHeader)
        return false;
    // Compares the objects, not their names: a cell cannot be put where it already is, but an
    // equal lesson can.
    if (main->IsValidPos(pos) && main->GetCell(pos) == cell)
        return false;
    if (cell->GetCellType() != CellKind::Lesson)
        return false;
    // The rules up to here are firm; what follows is the user's choice and is skipped during a
    // suspension. The cast below relies on the test for Lesson above.
    if (!limits || doc.IsMoveLimitSuspended() || !Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT))
        return true;
    const auto* lesson = static_cast<const CellClass2*>(cell);
    // A lesson without a teacher passes this limit in any row.
    if (Option(SettingInfo::BOOL_LIMIT_SAME_TEACHER) && lesson->GetTeacher() &&
        !IsRowTeacher(lesson->GetTeacher(), rowHeader.get()))
        return false;
    if (Option(SettingInfo::BOOL_LIMIT_SAME_TEACHERS_SUBJECT)) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(rowHeader.get());
        const CellSubject2* subject = lesson->GetSubject();
        // The limit needs something to compare with: a row whose teacher has no subjects listed
        // takes any lesson, and so does a lesson whose subject is missing or not a standard one.
        if (teacher && subject && subject->IsStdSubject() && !teacher->GetSubjects().empty() &&
            !TeacherTeaches(*teacher, *subject))
            return false;
    }
    return true;
}

} // namespace

namespace DocRules {

bool CanPlaceCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell)
{
    return Placeable(doc, pos, cell, true);
}

bool CanPlaceCellWithoutLimits(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell)
{
    return Placeable(doc, pos, cell, false);
}

std::string WhyCellCannotGo(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell, Putting putting)
{
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    const int kind = cell ? cell->GetCellType() : CellKind::None;
    const bool column = kind == CellKind::Hour || kind == CellKind::HourType;
    // A column needs only its x inside the grid, because its target is a header with a negative y
    // that IsValidPos is not asked about.
    const bool inside = main && (column ? pos.x >= 0 && static_cast<unsigned>(pos.x) < main->GetColCount()
                                        : main->IsValidPos(pos));
    // An empty answer means that the cell can go once the move limits are left out of account;
    // whether they stand in the way is for CanPlaceCell to say.
    if (inside && CanPlaceCellWithoutLimits(doc, pos, cell))
        return {};
    const bool back = putting == Putting::Back;
    const std::string cannot = back ? "には戻せません。" : "には貼り付けできません。";
    const std::string name = cell ? "「" + ShortTextForMessage(cell->GetName()) + "」" : std::string();
    const bool weekView = doc.GetViewMatrixType() == 1;
    // The wrong view is named before the position is judged, since another place in the same view
    // would not help.
    if (kind == CellKind::HourType && !weekView)
        return "時間割の列" + name + "は、先生日課表" + cannot + (back ? "時間割に戻してください。" : "時間割に貼り付けてください。");
    if (kind == CellKind::Hour && weekView)
        return "先生日課表の列" + name + "は、時間割" + cannot +
               (back ? "先生日課表に戻してください。" : "先生日課表に貼り付けてください。");
    if (!inside)
        return back ? "戻す先が表の外にあるため、戻せません。" : "貼り付け先が表の外にあるため、貼り付けできません。";
    // The view and the position are right here, so the column was refused for being on the wrong
    // side of the weekday boundary.
    if (kind == CellKind::HourType)
        return static_cast<const CellHourType*>(cell)->GetWeekday() != 0
                   ? "曜日と時限の列" + name + "は、曜日と時限の列にだけ" + (back ? "戻せます。" : "貼り付けできます。")
                   : "曜日と時限のない列" + name + "は、曜日と時限の列" + cannot;
    if (back)
        return (name.empty() ? std::string("退避場所のコマ") : "退避場所の" + name) + "は、ここには戻せません。";
    return (name.empty() ? std::string("コピーしたもの") : "コピーした" + name) + "は、ここには貼り付けできません。";
}

std::string ReadOnlyRefusal(const CTavorinDoc& doc)
{
    if (doc.GetViewMatrixType() == 3)
        return "現在計画表を表示中です。計画表は直接編集出来ません。\r\n年間計画、時間割を編集するか、\r\n"
               "「計画表示」のチェックを外し実績表を編集後、メニュー＞設定＞計画時数の更新を実行してください。";
    return "現在編集ロック中です。編集する場合は、ロック解除して下さい。";
}

bool CanPlaceYearScheduleCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell)
{
    MatrixBase2* matrix = doc.GetMatrixYearSchedule().get();
    YearSchedule* plan = doc.GetYearSchedule().get();
    if (!cell || !matrix || !plan)
        return false;
    if (pos.y < 0 || static_cast<unsigned>(pos.y) >= matrix->GetRowCount())
        return false;
    // A date stands for a whole row, so any existing row will do and the column is deliberately
    // not tested before this.
    if (cell->GetCellType() == CellKind::Date)
        return true;
    if (pos.x < 0 || static_cast<unsigned>(pos.x) >= matrix->GetColCount())
        return false;
    const int type = plan->GetColFldType(pos.x);
    bool acceptable = false;
    if (type >= 0 && YearSchedule::IsTextFld(static_cast<unsigned>(type))) {
        acceptable = true;
    } else if (type == YearScheduleFiledType::FLD_WEEK_NO || type == YearScheduleFiledType::FLD_WEEK_AB) {
        return false;
    } else if (type >= 0 && plan->IsHourFld(static_cast<unsigned>(type))) {
        const std::string& name = cell->GetName();
        // An hour field takes an empty name or one that the plan's own hour types know.
        acceptable = name.empty() || (plan->GetHourTypeList() && plan->GetHourTypeList()->GetCellByName(name));
    }
    return acceptable && matrix->GetCell(pos) != cell;
}

void FindConflictingCells(CTavorinDoc& doc, const CellBase2* cell, const CPoint& pos, std::vector<CellAtPos>& out)
{
    if (!cell || !Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT))
        return;
    if (cell->GetCellType() == CellKind::Hour || cell->GetCellType() == CellKind::HourType)
        return;
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    if (!main || !main->IsValidPos(pos) || pos.x < 0 || pos.y < 0 || cell->IsEmpty() || main->GetRowCount() == 0)
        return;
    const auto* lesson = dynamic_cast<const CellClass2*>(cell);
    const CellBase2* room = lesson ? lesson->GetRoom() : nullptr;
    const CellBase2* subject = lesson ? lesson->GetSubject() : nullptr;
    const int rows = static_cast<int>(main->GetRowCount());
    for (int r = 0; r < rows; ++r) {
        // Only the column of pos is searched, so each cell compared shares its period. Matches are
        // added to out, which is not cleared first.
        const CPoint at(pos.x, r);
        if (!main->IsValidPos(at))
            continue;
        const CellPtr& found = main->GetCellPtr(at);
        if (!found || found->IsEmpty())
            continue;
        bool clash = false;
        // In the target row itself, the occupant clashes unless it has the same type and name as
        // the cell.
        if (r == pos.y) {
            clash = !found->IsSameTypeAndName(cell);
        } else if (const auto* other = dynamic_cast<const CellClass2*>(found.get())) {
            // In the other rows the clash is over rooms. Two lessons whose rooms overlap are let
            // pass when their subject is the same; a lesson without a room clashes with none of
            // them.
            clash = room && other->GetRoom() && IsRoomOverlap(other->GetRoom(), room) &&
                    !IsSameSubject(other->GetSubject(), subject);
        }
        if (clash)
            out.push_back(CellAtPos{pos.x, r, found});
    }
}

bool KeepsActualWhereItDiffers()
{
    return Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) && Option(SettingInfo::BOOL_LIMIT_DIFF_TEACHER_SCHEDULE);
}

bool SameOrBothBlank(const CellBase2* actual, const CellBase2* planned)
{
    const bool actualBlank = !actual || actual->IsEmpty();
    const bool plannedBlank = !planned || planned->IsEmpty();
    // Null and empty both count as blank: two blanks are the same, and one blank against a filled
    // cell is a difference. After this return both pointers can be used.
    if (actualBlank || plannedBlank)
        return actualBlank == plannedBlank;
    return actual->GetCellType() == planned->GetCellType() && actual->IsSameName(*planned);
}

} // namespace DocRules
