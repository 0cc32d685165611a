/*
 * Edits the master lists, the stored corrections and the standard hour types as steps of an open
 * transaction, and can rebuild the dated teacher matrices outright. The recorded edits share one
 * pattern: the input is checked first, the change is made at once, and the done command goes to
 * Record, whose result tells whether anything changed. Adding a teacher goes on to fill the new
 * row of both dated matrices from the weekly timetables. The rebuild stands apart: it replaces the
 * contents of both matrices without a command and therefore clears the undo history.
 */
#include "DocEdit.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "DocImportExport.h"
#include "DocPlacementRules.h"
#include "DocShell.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "Wareki.h"
#include "YearSchedule.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// The cell's own kind chooses the list. A null cell, a kind without a list or a name already
// listed is refused before anything changes.
bool DocEdit::AddHeaderCell(int index, const CellPtr& cell)
{
    if (!cell)
        return false;
    const HeaderCellListPtr list = m_doc.GetHeaderCellList(cell->GetCellType());
    if (!list || list->IndexOfName(cell->GetName()) >= 0)
        return false;
    // Subjects and hour types may not share a name, so each kind is checked against the other's
    // list. A subject must also bring corrections within bounds.
    if (cell->GetCellType() == CellKind::Subject && (m_doc.FindMasterCell(CellKind::HourType, cell->GetName()) ||
                                                     !static_cast<const CellSubject2&>(*cell).HasCorrectionsInBounds()))
        return false;
    if (cell->GetCellType() == CellKind::HourType && m_doc.FindMasterCell(CellKind::Subject, cell->GetName()))
        return false;
    // No place asked for (-1): the end, as the list's own add does.
    unsigned at = index < 0 ? list->GetCount() : std::min(static_cast<unsigned>(index), list->GetCount());
    // A sort key other than -1 overrides the index asked for: the cell goes before the first item
    // with a greater key, hence after its equals. With keys 10, 20, 20, 30 a new 20 lands at index
    // 3, and without a greater key it goes to the end.
    if (const int key = cell->GetSortKey(); key != -1) {
        at = list->GetCount();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (const CellPtr& item = list->GetCells()[i]; item && item->GetSortKey() > key) {
                at = i;
                break;
            }
    }
    if (!Record(list->AddCell(at, cell)))
        return false;
    // This has to follow the add, because the row is filled by looking the teacher up at its new
    // index. The result is ignored: a teacher without lessons to fill in is still a recorded add.
    if (cell->GetCellType() == CellKind::Teacher)
        FillTeacherRow(static_cast<int>(at));
    return true;
}

// Walks the dated columns of row t, finds each period's hour type for the teacher's grade, and
// copies the lesson the weekly timetable has under that hour type into both matrices.
bool DocEdit::FillTeacherRow(int t)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = m_doc.GetMatrixTeacherHourPlan().get();
    const CellPtr teacherCell = m_doc.GetMasterCell(CellKind::Teacher, t);
    const auto* teacher = dynamic_cast<const CellTeacher2*>(teacherCell.get());
    if (!plan || !actual || !planned || !teacher)
        return false;
    const int weekKinds = plan->GetWeekABNum();
    // The teacher's row is read once per week kind rather than for each dated column. A week kind
    // without a timetable keeps an empty row, which the size check below skips.
    std::vector<CellVector> rows(static_cast<size_t>(std::max(weekKinds, 0)));
    for (int w = 0; w < weekKinds; ++w)
        if (const auto& timetable = m_doc.GetTeacherSchedule(w))
            rows[static_cast<size_t>(w)] = timetable->GetTeacherCells(t);
    const int grade = teacher->GetYearTypeIndex();
    const int periods = static_cast<int>(plan->GetHourNum());
    const bool guard = DocRules::KeepsActualWhereItDiffers();
    bool recorded = false;
    const int cols = static_cast<int>(actual->GetColCount());
    // A column is day * periods + period: with 7 periods, column 16 is day 2, period 2, both
    // counted from 0. A teacher without a grade (negative index) gets nothing.
    for (int c = 0; c < cols && grade >= 0 && periods > 0; ++c) {
        const int d = c / periods;
        if (static_cast<unsigned>(d) >= plan->GetDayCount())
            break;
        const YearSchedule::DayInfo& day = plan->GetDayList()[static_cast<size_t>(d)];
        // With a single week kind every day uses timetable 0; otherwise the day's own week index
        // chooses, and a day whose index is out of range is skipped.
        const int w = weekKinds == 1 ? 0 : day.GetWeekABIdx();
        const CellBase2* hourType = day.GetHourType(static_cast<unsigned>(grade), static_cast<unsigned>(c % periods), false);
        if (!hourType || w < 0 || w >= weekKinds)
            continue;
        // The position of the hour type in the master list is also the index into the weekly row.
        const int l = m_doc.GetHourTypeList()->IndexOfName(hourType->GetName());
        const CellVector& row = rows[static_cast<size_t>(w)];
        if (l < 0 || static_cast<size_t>(l) >= row.size() || !row[static_cast<size_t>(l)] ||
            row[static_cast<size_t>(l)]->IsEmpty())
            continue;
        const CPoint pos(c, t);
        // The comparison must come before the planned matrix is written, since that write would
        // make the two differ. With the guard on, an actual place that already departs from the
        // plan is kept.
        if (!guard || DocRules::SameOrBothBlank(actual->GetCell(pos), planned->GetCell(pos)))
            recorded = Record(actual->SetCell(pos, row[static_cast<size_t>(l)])) || recorded;
        // Record stands left of the || so that it runs even when an earlier place was already
        // recorded.
        recorded = Record(planned->SetCell(pos, row[static_cast<size_t>(l)])) || recorded;
    }
    return recorded;
}

// The command is run here and recorded only if Do changed something, so a value equal to the
// present one leaves no undo step.
bool DocEdit::SetCorrection(const CorrectionPlace& place, const CorrectionValues& values)
{
    // Changes the store of corrections, never a summary's places or the pair list: those are rebuilt
    // and show what the store holds then.
    class CommandSetCorrection : public CommandBase {
    public:
        CommandSetCorrection(CTavorinDoc& doc, const CorrectionPlace& place, const CorrectionValues& values)
            : m_doc(doc), m_pair(place.pair), m_teacher(place.teacher), m_room(place.room), m_subject(place.subject),
              m_new(values)
        {
        }
        // Reads the previous entry on each run, so a redo after an undo remembers afresh what to
        // put back.
        bool Do() override
        {
            const std::optional<CorrectionPlace> place = Lock();
            if (!place || m_doc.GetCorrections().Of(*place) == m_new)
                return false;
            // Of gives the value in effect, while FindOwn gives only the place's own entry.
            // Keeping the latter lets Undo restore the absence of an entry instead of writing a
            // borrowed value as its own.
            m_before = m_doc.GetCorrections().FindOwn(*place);
            m_doc.PutCorrection(*place, m_new);
            return true;
        }
        bool Undo() override
        {
            const std::optional<CorrectionPlace> place = Lock();
            if (!place)
                return false;
            m_doc.PutCorrection(*place, m_before);
            return true;
        }
        std::string Describe() override
        {
            return FormatStr("SetCorrection [%s-%s-%s]->%d/%d", m_subject.GetName().c_str(), m_room.GetName().c_str(),
                             m_teacher.GetName().c_str(), m_new.curr, m_new.plan);
        }

    private:
        // The place's items as listed now (an item an undo put back is the very object); none when one
        // of them is gone.
        std::optional<CorrectionPlace> Lock() const
        {
            CellPtr teacher = m_teacher.Lock();
            CellPtr room = m_room.Lock();
            CellPtr subject = m_subject.Lock();
            // A reference that was never made from a cell means the place has no such item, which
            // is allowed. One that was made from a cell but no longer resolves means the item is
            // gone, and the command then does nothing.
            if (!subject || (!teacher && m_teacher.IsMadeFromCell()) || (!room && m_room.IsMadeFromCell()))
                return std::nullopt;
            return m_pair ? CorrectionPlace::OfPair(std::move(teacher), std::move(room), std::move(subject))
                          : CorrectionPlace::OfClass(std::move(room), std::move(subject));
        }

        CTavorinDoc& m_doc;
        bool m_pair;
        CellWeakRef m_teacher;
        CellWeakRef m_room;
        CellWeakRef m_subject;
        CorrectionValues m_new;
        // The place's own entry before, none when it had none (it may have shown another's by a name).
        std::optional<CorrectionValues> m_before;
    };
    // A subject is always required. A class place also needs its room, whereas a pair may lack its
    // teacher or room.
    if (!place.subject || (!place.pair && !place.room) || !IsCorrectionInBounds(values.curr) ||
        !IsCorrectionInBounds(values.plan))
        return false;
    auto command = std::make_shared<CommandSetCorrection>(m_doc, place, values);
    return command->Do() && Record(command);
}

// Pairs the two lists by position and stops at the shorter one. One refused cell does not hold
// back the rest, and the result is true if at least one was recorded.
bool DocEdit::SetHeaderCells(const std::vector<int>& indices, const CellVector& cells)
{
    bool recorded = false;
    for (size_t i = 0; i < std::min(indices.size(), cells.size()); ++i)
        recorded = SetHeaderCell(indices[i], cells[i]) || recorded;
    return recorded;
}

bool DocEdit::DelHeaderCells(HeaderCellListBase* list, std::vector<int> indices)
{
    if (!list)
        return false;
    // Sorting through reverse iterators gives descending order, so a deletion never shifts an
    // index still to come, and equal indices end up adjacent for unique: {1, 4, 4, 2} becomes 4,
    // 2, 1.
    std::sort(indices.rbegin(), indices.rend());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // The deleted items stay alive until every deletion has been told to the receivers.
    CellVector deleted;
    bool recorded = false;
    for (int index : indices) {
        if (index < 0 || static_cast<unsigned>(index) >= list->GetCount())
            continue;
        // Held by value, not by reference, because the list's own entry goes away with the
        // deletion.
        const CellPtr item = list->GetCells()[static_cast<size_t>(index)];
        if (!item || item->IsEmpty())
            continue;
        deleted.push_back(item);
        recorded = Record(list->DelCell(static_cast<unsigned>(index))) || recorded;
    }
    return recorded;
}

// Looks up the standard hour type for the weekday and period of a year plan field and passes it to
// SetHourType, which makes the change.
bool DocEdit::SetStandardHourType(const CPoint& pos)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    MatrixBase2* standard = m_doc.GetMatrixYearHour().get();
    if (!plan || !standard || pos.y < 0 || static_cast<unsigned>(pos.y) >= plan->GetDayCount())
        return false;
    const int type = plan->GetColFldType(pos.x);
    if (type < 0 || !plan->IsHourFld(static_cast<unsigned>(type)))
        return false;
    const int periods = static_cast<int>(plan->GetHourNum());
    // Hour fields start at 30 and run through all periods of one grade before the next: with 7
    // periods, type 45 gives 15, thus grade 2 and period 1, both counted from 0.
    const int grade = (type - 30) / periods;
    const int period = (type - 30) % periods;
    int weekday = 0;
    // A date that cannot give its weekday throws, and the edit is then refused.
    try {
        weekday = plan->GetDayList()[static_cast<size_t>(pos.y)].GetDate().GetDayOfWeek() - 1;
    } catch (...) {
        return false;
    }
    const CPoint at(period, weekday);
    // Stays null when the standard matrix has no hour type reference at that place, and null is
    // what is then passed on.
    CellPtr hourType;
    if (standard->IsValidPos(at))
        if (const CellPtr& ref = standard->GetCellPtr(at); ref && ref->GetCellType() == CellKind::HourTypeRef)
            hourType = static_cast<const CellHourTypeRef&>(*ref).GetHourType();
    return SetHourType(pos.y, grade, period, hourType.get());
}

void DocEdit::RebuildTeacherHourMatrices(const Date& start, const Date& end)
{
    DocBusyCursor busy;
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan)
        return;
    const int periods = static_cast<int>(plan->GetHourNum());
    // The dated columns come from the hour list, so it is filled from the plan's days when still
    // empty. The periods in its cells count from 1, unlike column offsets.
    if (m_doc.GetHourList()->GetCount() == 0) {
        CellVector hours;
        for (const YearSchedule::DayInfo& day : plan->GetDayList()) {
            if (static_cast<int>(ParseDayOfWeek(day.GetFldText(YearScheduleFiledType::FLD_DAYOFWEEK))) == 0)
                continue;
            for (int p = 1; p <= periods; ++p)
                hours.push_back(std::make_shared<CellHour2>(day.GetDate(), p));
        }
        m_doc.GetHourList()->SetCells(hours, true);
    }
    const int first = plan->GetDayIdx(start.GetTime());
    const int endDay = plan->GetDayIdx(end.GetTime()) + 1;
    CellGrid filled;
    DocImportExport(m_doc).SetImportedHoursForDays(filled, first, endDay);
    MatrixBase2& actual = *m_doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *m_doc.GetMatrixTeacherHourPlan();
    const size_t rows = m_doc.GetTeacherList()->GetCount();
    const size_t cols = m_doc.GetHourList()->GetCount();
    // The end date is inclusive: with 7 periods, days 10 to 11 give endDay 12 and columns 70 up to
    // but not including 84. A start or end date outside the plan (index -1) leaves the range
    // empty, so every existing lesson is kept.
    const int firstCol = std::max(first, 0) * periods;
    const int endCol = first < 0 ? 0 : endDay * periods;
    // Both grids are completed before either Init, because places outside the range are still read
    // from the old matrices. Each place gets its own clone, so the actual and planned matrices
    // share no lesson object.
    CellGrid newActual(rows, CellRow(cols));
    CellGrid newPlanned(rows, CellRow(cols));
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < cols; ++x) {
            const CPoint pos(static_cast<int>(x), static_cast<int>(y));
            if (static_cast<int>(x) >= firstCol && static_cast<int>(x) < endCol) {
                const CellPtr& lesson = y < filled.size() && x < filled[y].size() ? filled[y][x] : CellBase2::EmptyCell();
                newActual[y][x] = lesson ? lesson->Clone() : CellPtr();
                newPlanned[y][x] = lesson ? lesson->Clone() : CellPtr();
            } else {
                const CellPtr& a = actual.IsValidPos(pos) ? actual.GetCellPtr(pos) : CellBase2::EmptyCell();
                const CellPtr& p = planned.IsValidPos(pos) ? planned.GetCellPtr(pos) : CellBase2::EmptyCell();
                newActual[y][x] = a ? a->Clone() : CellPtr();
                newPlanned[y][x] = p ? p->Clone() : CellPtr();
            }
        }
    actual.Init(m_doc.GetHourList(), m_doc.GetTeacherList(), newActual, std::make_shared<CellClass2>());
    planned.Init(m_doc.GetHourList(), m_doc.GetTeacherList(), newPlanned, std::make_shared<CellClass2>());
    m_doc.SetCurrentDate(plan->GetStartDate());
    m_doc.SetSumStartDate(plan->GetStartDate());
    m_doc.SetSumEndDate(plan->GetEndDate());
    m_doc.InvalidateHourCells(-1);
    m_doc.InvalidateHourTypeCells(-1);
    // The cells were replaced without commands, so earlier steps no longer fit the matrices. The
    // reset is announced last, once the derived headers are rebuilt.
    m_doc.GetCommandManager().Clear();
    m_doc.RebuildDerivedHeaders();
    m_doc.SetModifiedFlag(true);
    m_doc.NotifyDocumentReset();
}
