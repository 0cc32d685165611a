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
    return teacher == rowHeader || (rowHeader && rowHeader->IsSameTypeAndName(teacher));
}

bool TeacherTeaches(const CellTeacher2& teacher, const CellSubject2& subject)
{
    for (const CellPtr& own : teacher.GetSubjects())
        if (own && own->GetCellType() == subject.GetCellType() && IsSameSubject(own.get(), &subject))
            return true;
    return false;
}

constexpr const char* kNoTeacher = "退避場所の列のコマ「%s」に先生がないため、この列は戻せません。";
constexpr const char* kTeacherNotListed =
    "退避場所の列のコマ「%s」の先生「%s」が先生の一覧にないため、この列は戻せません。";
constexpr const char* kTwoOfOneTeacher = "退避場所の列に先生「%s」のコマが2つあるため、この列は戻せません。";

// The name of the teacher a lesson was given, also when it has left the list since.
std::string GivenTeacherName(const CellBase2& lesson)
{
    if (lesson.PeekRefStorageCount() == 0)
        return {};
    const CellWeakRef& ref = lesson.PeekRefStorage()[0];
    const CellPtr given = ref.LockDirect();
    return given ? given->GetName() : ref.GetName();
}

} // namespace

namespace DocRules {

bool CanPlaceCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell)
{
    if (!cell)
        return false;
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    if (!main)
        return false;
    const int headerKind = doc.GetViewMatrixType() == 1 ? CellKind::HourType : CellKind::Hour;
    if (cell->GetCellType() == headerKind) {
        if (!main->GetColHeaderList() || pos.x < 0 || static_cast<unsigned>(pos.x) >= main->GetColCount())
            return false;
        if (headerKind == CellKind::Hour)
            return true;
        const YearSchedule* plan = doc.GetYearSchedule().get();
        const int weekSlots = 5 * static_cast<int>(plan ? plan->GetHourNum() : 0);
        const int weekday = static_cast<const CellHourType*>(cell)->GetWeekday();
        return weekday != 0 ? pos.x < weekSlots : pos.x >= weekSlots;
    }
    const CellPtr rowHeader = main->GetRowHeaderCell(pos);
    if (!rowHeader)
        return false;
    if (main->IsValidPos(pos) && main->GetCell(pos) == cell)
        return false;
    if (cell->GetCellType() != CellKind::Lesson)
        return false;
    if (doc.IsMoveLimitSuspended() || !Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT))
        return true;
    const auto* lesson = static_cast<const CellClass2*>(cell);
    if (Option(SettingInfo::BOOL_LIMIT_SAME_TEACHER) && lesson->GetTeacher() &&
        !IsRowTeacher(lesson->GetTeacher(), rowHeader.get()))
        return false;
    if (Option(SettingInfo::BOOL_LIMIT_SAME_TEACHERS_SUBJECT)) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(rowHeader.get());
        const CellSubject2* subject = lesson->GetSubject();
        if (teacher && subject && subject->IsStdSubject() && !teacher->GetSubjects().empty() &&
            !TeacherTeaches(*teacher, *subject))
            return false;
    }
    return true;
}

HeldColumnReturn ReturnOfHeldColumn(CTavorinDoc& doc, CellBase2& held)
{
    HeldColumnReturn back;
    const CellVector* carried = held.GetCellList();
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    if (!carried || !main)
        return back;
    const HeaderCellListPtr& teachers = main->GetRowHeaderList();
    std::vector<char> taken(main->GetRowCount(), 0);
    for (const CellPtr& cell : *carried) {
        if (!cell || cell->IsEmpty())
            continue;
        const bool isLesson = cell->GetCellType() == CellKind::Lesson;
        const CellTeacher2* teacher = isLesson ? static_cast<const CellClass2&>(*cell).GetTeacher() : nullptr;
        const int row = teacher && teachers ? teachers->IndexOf(teacher) : -1;
        if (row < 0 || static_cast<size_t>(row) >= taken.size()) {
            const std::string given = isLesson ? GivenTeacherName(*cell) : std::string();
            const std::string lesson = cell->GetName();
            back.refusal = given.empty() ? FormatStr(kNoTeacher, lesson.c_str())
                                         : FormatStr(kTeacherNotListed, lesson.c_str(), given.c_str());
            return back;
        }
        if (taken[static_cast<size_t>(row)]) {
            back.refusal = FormatStr(kTwoOfOneTeacher, teacher->GetName().c_str());
            return back;
        }
        taken[static_cast<size_t>(row)] = 1;
        back.rows.emplace_back(row, cell);
    }
    return back;
}

bool CanPlaceYearScheduleCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell)
{
    MatrixBase2* matrix = doc.GetMatrixYearSchedule().get();
    YearSchedule* plan = doc.GetYearSchedule().get();
    if (!cell || !matrix || !plan)
        return false;
    if (pos.y < 0 || static_cast<unsigned>(pos.y) >= matrix->GetRowCount())
        return false;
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
        const CPoint at(pos.x, r);
        if (!main->IsValidPos(at))
            continue;
        const CellPtr& found = main->GetCellPtr(at);
        if (!found || found->IsEmpty())
            continue;
        bool clash = false;
        if (r == pos.y) {
            clash = !found->IsSameTypeAndName(cell);
        } else if (const auto* other = dynamic_cast<const CellClass2*>(found.get())) {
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
    if (actualBlank || plannedBlank)
        return actualBlank == plannedBlank;
    return actual->GetCellType() == planned->GetCellType() && actual->IsSameName(*planned);
}

} // namespace DocRules
