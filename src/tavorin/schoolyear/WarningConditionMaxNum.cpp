/*
 * Counts lessons per teacher row or per class within a morning, an afternoon, a day or a week, and
 * marks those that reach the threshold. CheckGrid turns the mode into a span, resolves the
 * parameters into filters, and collects the accepted lessons of each span as entries. MarkGroups
 * sorts these into groups by class and subject, and MarkGroup counts the distinct columns of each
 * group. The entries must be emptied between spans, and in teacher mode between rows, or separate
 * counts would run together.
 */
#include "WarningConditionGrid.h"
#include "WarningConditionKinds.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// One counted lesson: its group (class or none, subject or none) and its place.
struct GroupEntry {
    std::pair<const CellBase2*, const CellBase2*> key;
    CPoint pos;
};
using GroupEntries = std::vector<GroupEntry>;

// Consecutive modes mark every maximal run of adjoining columns that reaches the threshold; total modes
// mark the whole group once its columns reach it. Several lessons in one column count as one period.
// The entries of the group are in column order.
void MarkGroup(GroupEntries::const_iterator first, GroupEntries::const_iterator last, bool consecutive, int threshold,
               WarningResult& result)
{
    // With threshold 3, columns 2, 3, 3, 4, 6 in a consecutive mode give a run of 3 columns, whose
    // four lessons are marked, while 6 stands alone and is not. A total mode counts 4 columns and
    // marks all five lessons.
    auto runStart = first;
    int runColumns = 0;
    int lastColumn = 0;
    auto closeRun = [&](GroupEntries::const_iterator runEnd) {
        // The test for a nonzero run keeps an empty group unmarked even when the threshold is 0 or
        // less.
        if (runColumns > 0 && runColumns >= threshold)
            for (auto it = runStart; it != runEnd; ++it)
                result.emplace(it->pos.x, it->pos.y);
    };
    for (auto it = first; it != last; ++it) {
        const int column = it->pos.x;
        // The lesson is not counted again but stays between runStart and the run's end, so it is
        // marked with the rest.
        if (runColumns > 0 && column == lastColumn)
            continue;
        if (runColumns > 0 && consecutive && column != lastColumn + 1) {
            closeRun(it);
            runStart = it;
            runColumns = 0;
        }
        ++runColumns;
        lastColumn = column;
    }
    closeRun(last);
}

// Marks every group of the entries and empties them for the next span.
void MarkGroups(GroupEntries& entries, bool consecutive, int threshold, WarningResult& result)
{
    // Sorting by key makes each group contiguous, and sorting by column within it is what
    // MarkGroup relies on to see repeats and gaps. The order of the groups themselves comes from
    // pointer values and has no bearing on what is marked.
    std::sort(entries.begin(), entries.end(), [](const GroupEntry& a, const GroupEntry& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return a.pos.x != b.pos.x ? a.pos.x < b.pos.x : a.pos.y < b.pos.y;
    });
    for (auto first = entries.cbegin(); first != entries.cend();) {
        auto last = first;
        while (last != entries.cend() && last->key == first->key)
            ++last;
        MarkGroup(first, last, consecutive, threshold, result);
        first = last;
    }
    entries.clear();
}

} // namespace

WarningConditionMaxNum::WarningConditionMaxNum(WarningConditionDocument* doc)
    : WarningConditionBase(doc, "回数警告", {}, {}, RgbColor(255, 0, 128), WARNING_DRAW_CORNER)
{
}

WarningConditionPtr WarningConditionMaxNum::CreateNew(WarningConditionDocument* doc) const
{
    return std::make_shared<WarningConditionMaxNum>(doc);
}

// The cast is unchecked, so the caller must pass a condition of this same kind. Only this kind's
// own parameters are copied here.
void WarningConditionMaxNum::Assign(const WarningConditionBase& other)
{
    const auto& o = static_cast<const WarningConditionMaxNum&>(other);
    m_selector = o.m_selector;
    m_targets = o.m_targets;
    m_subjects = o.m_subjects;
    m_anySubject = o.m_anySubject;
    m_countMode = o.m_countMode;
    m_threshold = o.m_threshold;
}

bool WarningConditionMaxNum::IsEqual(const WarningConditionBase& other) const
{
    const auto& o = static_cast<const WarningConditionMaxNum&>(other);
    return m_selector == o.m_selector && CellListEqual(m_targets, o.m_targets) &&
           CellListEqual(m_subjects, o.m_subjects) && m_anySubject == o.m_anySubject &&
           m_countMode == o.m_countMode && m_threshold == o.m_threshold;
}

// The order of the fields is the format: ReadParam takes them back in the same sequence, including
// the leading 0, which it reads and drops.
void WarningConditionMaxNum::WriteParam(SerializeArchive& ar) const
{
    ar.WriteUIntText(0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_selector));
    ar.WriteIntText(m_anySubject ? 1 : 0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_countMode));
    ar.WriteUIntText(static_cast<std::uint32_t>(m_threshold));
    WriteCellList(ar, m_targets);
    WriteCellList(ar, m_subjects);
}

bool WarningConditionMaxNum::ReadParam(SerializeArchive& ar, WarningConditionDocument* /*doc*/)
{
    std::uint32_t leading = 0;
    ar.ReadUIntText(leading);
    std::int32_t selector = 0;
    ar.ReadUIntText(selector);
    // Must come before the selector is used as an index into kTargetKind. A refusal leaves the
    // fields of this object as they were, though the archive has already moved on.
    if (selector < SEL_TEACHER || selector > SEL_GRADE)
        return false;
    m_selector = selector;
    ar.ReadBoolText(m_anySubject);
    ar.ReadUIntText(m_countMode);
    ar.ReadUIntText(m_threshold);
    // Indexed by the selector, so the order must follow the Selector values: teacher, class,
    // grade.
    static const int kTargetKind[] = {CellKind::Teacher, CellKind::Room, CellKind::YearType};
    ReadCellList(ar, m_targets, kTargetKind[m_selector]);
    ReadCellList(ar, m_subjects, CellKind::Subject);
    return true;
}

int WarningConditionMaxNum::CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                                      WarningResult& result) const
{
    const int periods = PeriodsPerDay();
    // Early exits return the size of the result, so marks the caller already had in it are counted
    // too.
    if (periods < 1 || m_countMode < MODE_MORNING_RUN || m_countMode > MODE_WEEK_SUM || to.x <= from.x)
        return static_cast<int>(result.size());
    if (m_selector < SEL_TEACHER || m_selector > SEL_GRADE)
        return static_cast<int>(result.size());

    // The span within each day (or week) that the mode counts.
    int unit = periods;
    int offset = 0;
    int length = periods;
    // Modes 0 to 2 and 3 to 5 share their spans through the remainder; the week, 6, also leaves
    // remainder 0 and is moved to 3 to reach the default. With 6 periods a day, the morning is
    // offset 0 and length 4, the afternoon offset 4 and length 2, and the week 42 columns.
    switch (m_countMode % 3 + (m_countMode == MODE_WEEK_SUM ? 3 : 0)) {
    case 0: length = std::min(4, periods); break;
    case 1: offset = 4; length = periods - 4; break;
    case 2: break;
    default: unit = 7 * periods; length = unit; break;
    }
    // A day of 4 periods or fewer has no afternoon to count.
    if (length <= 0)
        return static_cast<int>(result.size());
    const bool consecutive = m_countMode <= MODE_DAY_RUN;

    const int cols = grid.GetColCount();
    // to.x is exclusive, so this is the last requested column that exists.
    const int lastColumn = std::min(to.x, cols) - 1;
    if (lastColumn < 0)
        return static_cast<int>(result.size());

    WarningConditionDocument* doc = GetDocument();
    const WarningCellSet subjects = ExpandWarningCellList(doc, m_subjects);
    WarningCellSet classes;
    std::set<std::string> teacherNames;
    bool teachersRestricted = false;
    if (m_selector == SEL_CLASS) {
        classes = ExpandWarningCellList(doc, m_targets);
    } else if (m_selector == SEL_GRADE) {
        // Grades are matched exactly, then replaced by the classes that refer to them, so both
        // selectors share the class test below. The restriction is carried over: if no class has a
        // listed grade, nothing is accepted.
        const WarningCellSet grades = ExactWarningCellList(doc, m_targets);
        classes.restricted = grades.restricted;
        if (grades.restricted && doc)
            if (HeaderCellListPtr rooms = doc->GetHeaderCellList(CellKind::Room))
                for (const CellPtr& cell : rooms->GetCells())
                    if (const auto* room = dynamic_cast<const CellRoom2*>(cell.get()))
                        if (grades.Contains(GradeOfRoom(room)))
                            classes.cells.insert(room);
    } else {
        for (const WarningCellRef& ref : m_targets) {
            if (ref.IsEmpty())
                continue;
            teachersRestricted = true;
            const CellPtr teacher = ref.Resolve(doc);
            // Teachers are compared by name rather than by cell; a reference that does not resolve
            // still counts through its stored name.
            teacherNames.insert(teacher ? teacher->GetName() : ref.GetName());
        }
    }

    // Rows whose teacher the condition counts.
    std::vector<bool> countedRows(static_cast<size_t>(grid.GetRowCount()), true);
    if (m_selector == SEL_TEACHER && teachersRestricted)
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            const CellBase2* teacher = grid.RowHeader(r);
            // Under a restriction, a row without a header is left out.
            countedRows[static_cast<size_t>(r)] = teacher && teacherNames.count(teacher->GetName()) != 0;
        }

    GroupEntries entries;
    // Spans are counted whole even if the request covers part of them, so a run crossing its edge
    // is not cut short. With 6 periods, a request for column 8 alone gives u = 1 and, in a day
    // mode, reads columns 6 to 11; marks can therefore fall outside the requested columns.
    for (int u = std::max(from.x, 0) / unit; u <= lastColumn / unit; ++u) {
        const int first = u * unit + offset;
        const int end = std::min(first + length, cols);
        // The last day may stop before the span begins: with 15 columns and 6 periods, the
        // afternoon of day 2 would start at 16.
        if (first >= end)
            continue;
        if (m_selector == SEL_TEACHER) {
            for (int r = 0; r < grid.GetRowCount(); ++r) {
                if (!countedRows[static_cast<size_t>(r)])
                    continue;
                for (int c = first; c < end; ++c) {
                    if (!PassesDayTest(grid.Weekday(c)))
                        continue;
                    const WarningLesson* lesson = grid.LessonAt(c, r);
                    const CellSubject2* subject = lesson ? lesson->subject : nullptr;
                    if (!subject || !subjects.AcceptsExpanded(subject) || !lesson->room)
                        continue;
                    // The row already separates the teachers, so the class part of the key stays
                    // null; a null subject makes all accepted subjects count together.
                    entries.push_back({{nullptr, m_anySubject ? nullptr : subject}, CPoint(c, r)});
                }
                MarkGroups(entries, consecutive, m_threshold, result);
            }
            continue;
        }
        // A class's lessons can lie in different rows, so the whole span is collected before
        // grouping.
        for (int c = first; c < end; ++c) {
            if (!PassesDayTest(grid.Weekday(c)))
                continue;
            for (int r = 0; r < grid.GetRowCount(); ++r) {
                const WarningLesson* lesson = grid.LessonAt(c, r);
                const CellRoom2* room = lesson ? lesson->room : nullptr;
                if (!room || !classes.AcceptsExpanded(room))
                    continue;
                const CellSubject2* subject = lesson->subject;
                if (!subject || !subjects.AcceptsExpanded(subject))
                    continue;
                // The key is the lesson's own class cell: a class accepted through a member forms
                // its own group and does not add to that member's count.
                entries.push_back({{room, m_anySubject ? nullptr : subject}, CPoint(c, r)});
            }
        }
        MarkGroups(entries, consecutive, m_threshold, result);
    }
    return static_cast<int>(result.size());
}
