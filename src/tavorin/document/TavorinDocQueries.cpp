/*
 * Answers questions about the timetable matrices without changing them, and keeps the document's
 * clipboard text in step with the system's. The comparisons set a cell against the plan or against
 * the other week patterns by kind and name. The two searches accept only the matrices that
 * IsLessonQueryMatrix lets through, and hand back positions through the caller's containers, which
 * they empty first. The clipboard part tells the document's own text from foreign text by the last
 * text it recorded.
 */
#include "TavorinDoc.h"

#include <algorithm>

namespace {

bool SameKindAndName(const CellBase2* a, const CellBase2* b)
{
    // Two missing cells count as the same; a missing one never matches a present one.
    if (!a || !b)
        return !a && !b;
    return a->GetCellType() == b->GetCellType() && a->IsSameName(*b);
}

const CellClass2* LessonOf(const CellBase2* cell)
{
    const auto* lesson = dynamic_cast<const CellClass2*>(cell);
    return lesson && !lesson->IsEmpty() ? lesson : nullptr;
}

} // namespace

bool CTavorinDoc::IsLessonQueryMatrix(MatrixBase2* matrix) const
{
    // Of the week patterns only the current one qualifies. An index out of range falls back to
    // pattern 0, which keeps the array access in bounds.
    return matrix && (matrix == m_matrixTeacherHour.get() || matrix == m_matrixTeacherHourPlan.get() ||
                      matrix == m_matrixTeacherSchedules[static_cast<size_t>(
                                    m_weekPatternIndex >= 0 && m_weekPatternIndex < kWeekPatternCount ? m_weekPatternIndex : 0)]
                                    .get());
}

bool CTavorinDoc::IsSameAsPlan(const CPoint& pos)
{
    return SameKindAndName(m_matrixTeacherHour->GetCell(pos), m_matrixTeacherHourPlan->GetCell(pos));
}

bool CTavorinDoc::IsWeekPatternDifferent(const CPoint& pos)
{
    MatrixBase2& first = *m_matrixTeacherSchedules[0];
    if (first.GetRowCount() == 0 || !first.IsValidPos(pos))
        return false;
    const CellBase2* reference = first.GetCell(pos);
    const int patterns = std::min(GetWeekPatternCount(), static_cast<int>(kWeekPatternCount));
    for (int k = 1; k < patterns; ++k) {
        MatrixBase2& other = *m_matrixTeacherSchedules[static_cast<size_t>(k)];
        // A pattern without this position reads as null, so it differs unless the first pattern's
        // cell is null too.
        const CellBase2* cell = other.IsValidPos(pos) ? other.GetCell(pos) : nullptr;
        if (!SameKindAndName(reference, cell))
            return true;
    }
    return false;
}

// The day starts at col as given, with no rounding to a day's start: with 6 periods, col 12 reads
// columns 12 to 17. Lessons are grouped by name, and the result counts the groups, not the
// lessons.
int CTavorinDoc::GroupSameDayLessons(MatrixBase2* matrix, int col, int row, LessonGroups& groups)
{
    groups.clear();
    if (!IsLessonQueryMatrix(matrix) || col < 0 || row < 0)
        return 0;
    const int periods = GetPeriodsPerDay();
    for (int c = col; c < col + periods; ++c) {
        const CPoint pos(c, row);
        if (!matrix->IsValidPos(pos))
            continue;
        const CellClass2* lesson = LessonOf(matrix->GetCell(pos));
        if (!lesson || !lesson->GetRoom() || !lesson->GetSubject() || !lesson->GetSubject()->m_sameDayCheck)
            continue;
        groups[lesson->GetName()].insert(pos);
    }
    // A name met once is no duplicate. erase returns the next iterator, so the loop header must
    // not advance it again.
    for (auto it = groups.begin(); it != groups.end();)
        it = it->second.size() < 2 ? groups.erase(it) : std::next(it);
    return static_cast<int>(groups.size());
}

int CTavorinDoc::FindSameDayDuplicates(MatrixBase2* matrix, int col, int row, std::vector<CPoint>& positions)
{
    positions.clear();
    LessonGroups groups;
    GroupSameDayLessons(matrix, col, row, groups);
    for (const auto& group : groups)
        positions.insert(positions.end(), group.second.begin(), group.second.end());
    return static_cast<int>(positions.size());
}

// The return value counts only the overAll positions; a caller that needs the grade limits must
// look at perGrade itself.
int CTavorinDoc::FindMaxPerHourOver(MatrixBase2* matrix, int col, std::vector<CPoint>& overAll,
                                    std::vector<CPoint>& perGrade)
{
    overAll.clear();
    perGrade.clear();
    if (!IsLessonQueryMatrix(matrix) || col < 0)
        return 0;

    // Per subject, in the order the rows first name it: its lessons' positions and classes.
    struct Hits {
        const CellSubject2* subject = nullptr;
        std::vector<CPoint> positions;
        std::vector<const CellRoom2*> rooms;
    };
    // At least one grade, so that the fallback to the last grade below has a valid index even when
    // the year type list is empty.
    const int gradeCount = std::max(1, static_cast<int>(m_yearTypeList->GetCount()));
    std::vector<Hits> all;
    std::vector<std::vector<Hits>> byGrade(static_cast<size_t>(gradeCount));
    auto record = [](std::vector<Hits>& list, const CellSubject2* subject, const CPoint& pos, const CellRoom2* room) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Hits& h) { return h.subject == subject; });
        if (it == list.end())
            it = list.insert(list.end(), Hits{subject, {}, {}});
        it->positions.push_back(pos);
        it->rooms.push_back(room);
    };

    const unsigned rows = matrix->GetRowCount();
    for (unsigned row = 0; row < rows; ++row) {
        const CPoint pos(col, static_cast<int>(row));
        if (!matrix->IsValidPos(pos))
            continue;
        const CellClass2* lesson = LessonOf(matrix->GetCell(pos));
        const CellSubject2* subject = lesson ? lesson->GetSubject() : nullptr;
        if (!subject || (subject->m_maxOverall == 0 && subject->m_maxPerGrade == 0))
            continue;
        const CellRoom2* room = lesson->GetRoom();
        int grade = room ? room->GetYearTypeIndex() : -1;
        // A lesson with no class, or whose class has no listed grade, is counted in the last
        // grade: with 3 grades, -1 becomes 2.
        if (grade < 0 || grade >= gradeCount)
            grade = gradeCount - 1;
        record(all, subject, pos, room);
        record(byGrade[static_cast<size_t>(grade)], subject, pos, room);
    }

    // The limits count classes, not lessons: one class taught by two teachers counts once.
    auto over = [](const Hits& hits, unsigned limit) {
        // Zero means no limit. Distinct classes cannot outnumber positions, so the set is built
        // only when the limit could be passed.
        if (limit == 0 || limit >= hits.positions.size())
            return false;
        std::set<const CellRoom2*> rooms(hits.rooms.begin(), hits.rooms.end());
        // Lessons without a class don't count towards the limit, yet their positions are reported
        // with the rest. With limit 2, classes A, A, B give 2 and pass; A, B, C give 3 and all
        // three positions are reported.
        rooms.erase(nullptr);
        return limit < rooms.size();
    };
    for (const Hits& hits : all)
        if (over(hits, hits.subject->m_maxOverall))
            overAll.insert(overAll.end(), hits.positions.begin(), hits.positions.end());
    for (const std::vector<Hits>& grade : byGrade)
        for (const Hits& hits : grade)
            if (over(hits, hits.subject->m_maxPerGrade))
                perGrade.insert(perGrade.end(), hits.positions.begin(), hits.positions.end());
    return static_cast<int>(overAll.size());
}

// ---------------------------------------------------------------------------------------------------
// The clipboard listener

void CTavorinDoc::OnClipboardUpdate(const std::optional<std::string>& systemText)
{
    if (!systemText) {
        m_clipboardText.clear();
        return;
    }
    // Our own copy still on the clipboard: the internal copy stays in force.
    if (*systemText == m_lastPutText)
        return;
    // Foreign text takes over, and the copied selection is dropped because it no longer matches
    // the clipboard.
    m_clipboardText = *systemText;
    m_copiedSelection.clear();
}

void CTavorinDoc::SetClipboardText(const std::string& text)
{
    m_clipboardText = text;
    // Remembered so that OnClipboardUpdate recognises this text when it is reported back and keeps
    // the copied selection.
    m_lastPutText = text;
}

void CTavorinDoc::ClearInternalClipboard()
{
    m_copiedSelection.clear();
    m_clipboardText.clear();
}
