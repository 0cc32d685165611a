/*
 * Marks lessons by subject, by class or grade, and by teacher; a target or teacher set without
 * restriction is not tested. ReadParam and WriteParam carry the selector and the three lists in
 * one fixed order, the selector ahead of the target list because it decides what the target names
 * stand for. CheckGrid expands the lists into cell sets, walks the requested part of the grid and
 * adds the position of each match to the caller's result. Assign and IsEqual deal with the same
 * four fields.
 */
#include "WarningConditionGrid.h"
#include "WarningConditionKinds.h"

#include <algorithm>

WarningConditionPinpoint::WarningConditionPinpoint(WarningConditionDocument* doc)
    : WarningConditionBase(doc, "特定コマ警告", {}, {}, RgbColor(0, 128, 64), WARNING_DRAW_BACKGROUND)
{
}

WarningConditionPtr WarningConditionPinpoint::CreateNew(WarningConditionDocument* doc) const
{
    return std::make_shared<WarningConditionPinpoint>(doc);
}

void WarningConditionPinpoint::Assign(const WarningConditionBase& other)
{
    // The cast is unchecked, so other must be a WarningConditionPinpoint. The common fields of the
    // base are not copied here.
    const auto& o = static_cast<const WarningConditionPinpoint&>(other);
    m_selector = o.m_selector;
    m_subjects = o.m_subjects;
    m_targets = o.m_targets;
    m_teachers = o.m_teachers;
}

bool WarningConditionPinpoint::IsEqual(const WarningConditionBase& other) const
{
    const auto& o = static_cast<const WarningConditionPinpoint&>(other);
    return m_selector == o.m_selector && CellListEqual(m_subjects, o.m_subjects) &&
           CellListEqual(m_targets, o.m_targets) && CellListEqual(m_teachers, o.m_teachers);
}

void WarningConditionPinpoint::WriteParam(SerializeArchive& ar) const
{
    ar.WriteUIntText(0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_selector));
    WriteCellList(ar, m_subjects);
    WriteCellList(ar, m_targets);
    WriteCellList(ar, m_teachers);
}

bool WarningConditionPinpoint::ReadParam(SerializeArchive& ar, WarningConditionDocument* /*doc*/)
{
    std::uint32_t leading = 0;
    ar.ReadUIntText(leading);
    std::int32_t selector = 0;
    ar.ReadUIntText(selector);
    // Tested before the lists are read, since the selector picks the cell kind given to the target
    // names; a refusal leaves m_selector as it was.
    if (selector != SEL_CLASS && selector != SEL_GRADE)
        return false;
    m_selector = selector;
    ReadCellList(ar, m_subjects, CellKind::Subject);
    ReadCellList(ar, m_targets, m_selector == SEL_GRADE ? CellKind::YearType : CellKind::Room);
    ReadCellList(ar, m_teachers, CellKind::Teacher);
    return true;
}

int WarningConditionPinpoint::CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                                        WarningResult& result) const
{
    const int periods = PeriodsPerDay();
    WarningConditionDocument* doc = GetDocument();
    const WarningCellSet subjects = ExpandWarningCellList(doc, m_subjects);
    WarningCellSet targets;
    if (m_selector == SEL_CLASS || m_selector == SEL_GRADE)
        targets = ExpandWarningCellList(doc, m_targets);
    const WarningCellSet teachers = ExpandWarningCellList(doc, m_teachers);
    // With no restriction in any of the three sets nothing is added, rather than every lesson
    // being marked.
    if (periods < 1 || (!subjects.restricted && !targets.restricted && !teachers.restricted))
        return static_cast<int>(result.size());

    // The ends are exclusive and clipped to the grid: from.x -2 and to.x 12 on a grid of 10
    // columns visit columns 0 to 9.
    const int endCol = std::min(to.x, grid.GetColCount());
    const int endRow = std::min(to.y, grid.GetRowCount());
    for (int c = std::max(from.x, 0); c < endCol; ++c) {
        if (!PassesDayTest(grid.Weekday(c)) || !PassesPeriodTest(c, periods))
            continue;
        for (int r = std::max(from.y, 0); r < endRow; ++r) {
            const WarningLesson* lesson = grid.LessonAt(c, r);
            const CellSubject2* subject = lesson ? lesson->subject : nullptr;
            if (!subject || !subjects.AcceptsExpanded(subject))
                continue;
            const CellRoom2* room = lesson->room;
            const CellBase2* target = m_selector == SEL_GRADE ? GradeOfRoom(room) : room;
            if (targets.restricted && !targets.Matches(target))
                continue;
            if (teachers.restricted && !teachers.Matches(lesson->teacher))
                continue;
            result.emplace(c, r);
        }
    }
    // Includes the positions that result held before this call.
    return static_cast<int>(result.size());
}
