/*
 * Finds lessons of two subject filters that stand in neighbouring periods of one day for
 * overlapping class groups, and marks both lessons. CheckGrid resolves each filter once with
 * Prepare, then walks the grid day by day, keeping a subject-to-rows index for the current column
 * and the one before it. CheckAdjoinPair joins the two indexes for one direction and is called
 * with the filters swapped for the other. The remaining methods copy, compare and store the
 * parameters, and their field order is the record's format.
 */
#include "WarningConditionGrid.h"
#include "WarningConditionKinds.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Rows of one column by subject, for the subjects the filters name: each lesson's row under its subject
// and under each of the subject's members, as (subject, row) pairs in order.
using SubjectRows = std::vector<std::pair<const CellBase2*, int>>;
using RowRange = std::pair<SubjectRows::const_iterator, SubjectRows::const_iterator>;

// wanted must be sorted, because add looks subjects up by binary search. out is cleared but keeps
// its capacity, so the caller can reuse it for column after column.
void BuildSubjectRows(const WarningConditionGrid& grid, int column, const std::vector<const CellBase2*>& wanted,
                      SubjectRows& out)
{
    out.clear();
    auto add = [&](const CellBase2* subject, int row) {
        if (std::binary_search(wanted.begin(), wanted.end(), subject))
            out.emplace_back(subject, row);
    };
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        const WarningLesson* lesson = grid.LessonAt(column, r);
        const CellSubject2* subject = lesson ? lesson->subject : nullptr;
        if (!subject)
            continue;
        add(subject, r);
        // Listing the row under the members too lets a filter that names only a member find a
        // lesson of the combined subject. Members whose cell no longer exists are skipped.
        for (const CellWeakRef& member : subject->GetMemberList())
            if (CellPtr m = member.Lock())
                add(m.get(), r);
    }
    // RowsOf depends on this order. Removing equal pairs keeps a row from being listed twice under
    // one subject, as when a member list repeats a cell.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Needs rows sorted by subject, as BuildSubjectRows leaves them. A subject that is absent gives an
// empty range. The iterators point into rows and are invalid once it is rebuilt.
RowRange RowsOf(const SubjectRows& rows, const CellBase2* subject)
{
    auto bySubject = [](const std::pair<const CellBase2*, int>& entry, const CellBase2* s) { return entry.first < s; };
    auto first = std::lower_bound(rows.begin(), rows.end(), subject, bySubject);
    auto last = first;
    while (last != rows.end() && last->first == subject)
        ++last;
    return {first, last};
}

// One direction: lessons matching first in column c followed, in column c + 1, by lessons of the same
// class group matching next.
void CheckAdjoinPair(const AdjoinFilter::Prepared& first, const AdjoinFilter::Prepared& next,
                     const SubjectRows& previous, int c, const SubjectRows& current,
                     const WarningConditionGrid& grid, WarningResult& result)
{
    // Both vectors are declared outside the loops so that their storage is reused; each is cleared
    // before it is filled.
    std::vector<int> candidates;
    std::vector<int> paired;
    for (const CellBase2* f : first.subjects) {
        const RowRange rows = RowsOf(previous, f);
        if (rows.first == rows.second)
            continue;
        // A subject never pairs with itself (nor with one that counts as it).
        candidates.clear();
        for (const CellBase2* g : next.subjects) {
            if (g->GetCellType() == f->GetCellType() && f->IsSameCell(*g))
                continue;
            const RowRange found = RowsOf(current, g);
            for (auto it = found.first; it != found.second; ++it)
                candidates.push_back(it->second);
        }
        if (candidates.empty())
            continue;
        // One lesson can be found under several subjects of next, for example under its own
        // subject and under a member. Reducing the rows to one entry each avoids testing the same
        // lesson again.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (auto row = rows.first; row != rows.second; ++row) {
            const int m = row->second;
            const WarningLesson* lesson1 = grid.LessonAt(c, m);
            const CellRoom2* class1 = lesson1 ? lesson1->room : nullptr;
            // Without a class there is nothing to compare with the following lesson, so the lesson
            // cannot open a pair.
            if (!class1)
                continue;
            const CellTeacher2* teacher1 = lesson1->teacher;
            if (!first.classes.AcceptsExact(class1))
                continue;
            if (teacher1 && !first.teachers.AcceptsExact(teacher1))
                continue;
            paired.clear();
            for (int h : candidates) {
                const WarningLesson* lesson2 = grid.LessonAt(c + 1, h);
                if (!lesson2)
                    continue;
                const CellRoom2* class2 = lesson2->room;
                if (IsRoomOverlap(class1, class2) && next.classes.AcceptsExact(class2) &&
                    next.teachers.AcceptsExact(lesson2->teacher))
                    paired.push_back(h);
            }
            if (paired.empty())
                continue;
            // The first lesson is marked only once a partner is known, and then all its partners
            // are marked with it. result is a set, so a lesson that belongs to several pairs is
            // still held once.
            result.emplace(c, m);
            for (int h : paired)
                result.emplace(c + 1, h);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// AdjoinFilter

AdjoinFilter::Prepared AdjoinFilter::Prepare() const
{
    // Resolves the stored references against the document as it is now, so the outcome is meant
    // for one check. The subjects are raw pointers into the document's master lists and stay valid
    // only while those cells live.
    Prepared prepared;
    for (const CellPtr& subject : ResolveWarningCellList(m_doc, m_subjects))
        prepared.subjects.push_back(subject.get());
    prepared.classes = ExactWarningCellList(m_doc, m_targets);
    if (m_targetKind == 1 && m_doc && !prepared.classes.cells.empty()) {
        // Grades stand for their classes.
        if (HeaderCellListPtr rooms = m_doc->GetHeaderCellList(CellKind::Room)) {
            // Adds each class whose grade is among the targets to the same set, next to the grades
            // themselves, so that the later test on a lesson's class can match it. The loop walks
            // the document's class list, not the set it inserts into.
            for (const CellPtr& cell : rooms->GetCells()) {
                const auto* room = dynamic_cast<const CellRoom2*>(cell.get());
                if (room && prepared.classes.Contains(GradeOfRoom(room)))
                    prepared.classes.cells.insert(room);
            }
        }
    }
    prepared.teachers = ExactWarningCellList(m_doc, m_teachers);
    return prepared;
}

// The document pointer is copied along with the parameters, so the filter afterwards resolves its
// names against the other filter's document.
void AdjoinFilter::Assign(const AdjoinFilter& other)
{
    m_doc = other.m_doc;
    m_targetKind = other.m_targetKind;
    m_subjects = other.m_subjects;
    m_targets = other.m_targets;
    m_teachers = other.m_teachers;
}

bool AdjoinFilter::IsEqual(const AdjoinFilter& other) const
{
    return m_doc == other.m_doc && m_targetKind == other.m_targetKind && CellListEqual(m_subjects, other.m_subjects) &&
           CellListEqual(m_targets, other.m_targets) && CellListEqual(m_teachers, other.m_teachers);
}

void AdjoinFilter::Write(SerializeArchive& ar) const
{
    // Read takes this leading number and ignores its value, but it must still be written to keep
    // the following fields in place.
    ar.WriteUIntText(0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_targetKind));
    WriteCellList(ar, m_subjects);
    WriteCellList(ar, m_targets);
    WriteCellList(ar, m_teachers);
}

bool AdjoinFilter::Read(SerializeArchive& ar)
{
    std::uint32_t leading = 0;
    ar.ReadUIntText(leading);
    std::int32_t targetKind = 0;
    ar.ReadUIntText(targetKind);
    // Checked before anything is stored, so an unknown value leaves the filter's kind and lists as
    // they were.
    if (targetKind != 0 && targetKind != 1)
        return false;
    m_targetKind = targetKind;
    ReadCellList(ar, m_subjects, CellKind::Subject);
    // The record holds only names, so the target kind read above decides whether they are looked
    // up as grades or as classes. It therefore has to come before the lists.
    ReadCellList(ar, m_targets, m_targetKind == 1 ? CellKind::YearType : CellKind::Room);
    ReadCellList(ar, m_teachers, CellKind::Teacher);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// WarningConditionAdjoin

WarningConditionAdjoin::WarningConditionAdjoin(WarningConditionDocument* doc)
    : WarningConditionBase(doc, "隣接警告", {}, {}, RgbColor(200, 0, 200), WARNING_DRAW_UNDERLINE), m_filter1(doc),
      m_filter2(doc)
{
}

WarningConditionPtr WarningConditionAdjoin::CreateNew(WarningConditionDocument* doc) const
{
    return std::make_shared<WarningConditionAdjoin>(doc);
}

void WarningConditionAdjoin::Assign(const WarningConditionBase& other)
{
    // The cast is unchecked: other must be of this kind. CopyWarningCondition ensures that by
    // making the copy with CreateNew.
    const auto& o = static_cast<const WarningConditionAdjoin&>(other);
    m_direction = o.m_direction;
    m_filter1.Assign(o.m_filter1);
    m_filter2.Assign(o.m_filter2);
}

bool WarningConditionAdjoin::IsEqual(const WarningConditionBase& other) const
{
    // Relies on the caller having compared the kinds; IsSameCondition tests GetType before it
    // calls this.
    const auto& o = static_cast<const WarningConditionAdjoin&>(other);
    return m_direction == o.m_direction && m_filter1.IsEqual(o.m_filter1) && m_filter2.IsEqual(o.m_filter2);
}

void WarningConditionAdjoin::WriteParam(SerializeArchive& ar) const
{
    ar.WriteIntText(m_direction);
    m_filter1.Write(ar);
    m_filter2.Write(ar);
}

bool WarningConditionAdjoin::ReadParam(SerializeArchive& ar, WarningConditionDocument* doc)
{
    ar.ReadNumberText(m_direction);
    m_filter1.m_doc = doc;
    m_filter2.m_doc = doc;
    // When the first filter fails, the second is not read, because the position in the record is
    // no longer known.
    return m_filter1.Read(ar) && m_filter2.Read(ar);
}

int WarningConditionAdjoin::CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                                      WarningResult& result) const
{
    const int periods = PeriodsPerDay();
    const AdjoinFilter::Prepared filter1 = m_filter1.Prepare();
    const AdjoinFilter::Prepared filter2 = m_filter2.Prepare();
    // A pair needs a subject from each filter, so one empty list means there is nothing to find.
    // The size returned includes positions that were in result before the call.
    if (periods < 1 || filter1.subjects.empty() || filter2.subjects.empty() || to.x <= from.x)
        return static_cast<int>(result.size());

    // Both filters' subjects go into one sorted list, so one index per column serves both
    // directions. A subject named by both appears twice, which does not disturb the binary search.
    std::vector<const CellBase2*> wanted(filter1.subjects);
    wanted.insert(wanted.end(), filter2.subjects.begin(), filter2.subjects.end());
    std::sort(wanted.begin(), wanted.end());
    SubjectRows previous;
    SubjectRows current;
    const int cols = grid.GetColCount();
    // Whole days: a pair may start left of the painted columns and end inside them.
    const int start = std::max(from.x, 0) / periods * periods;
    // Rounds up to a day boundary. With 6 periods, from.x = 8 and to.x = 15, start is 8 / 6 * 6 =
    // 6 and end is 20 / 6 * 6 = 18, so columns 6 to 17 are examined.
    const int end = (to.x + periods - 1) / periods * periods;
    for (int a = start; a < end && a < cols; a += periods) {
        // Column a is the first period of its day, so its weekday decides for the whole day.
        if (!PassesDayTest(grid.Weekday(a)))
            continue;
        BuildSubjectRows(grid, a, wanted, current);
        // Stops one short of the day's last period, so a pair never crosses into the next day: 6
        // periods give the 5 pairs starting at i = 0 to 4.
        for (int i = 0; i + 1 < periods && a + i + 1 < cols; ++i) {
            // The swap and rebuild must come before the mask test. If a masked-out period skipped
            // them, previous would no longer describe column a + i on the next turn. Swapping also
            // avoids indexing a column twice.
            std::swap(previous, current);
            BuildSubjectRows(grid, a + i + 1, wanted, current);
            // Bit i stands for the first period of the pair. The limit of 32 keeps the shift
            // within the width of the mask.
            if (i >= 32 || !(GetMask() & (1u << i)))
                continue;
            // The two direction bits are tested separately, so with both set the pair of columns
            // is checked once in each order.
            if (m_direction & DIRECTION_2_AFTER_1)
                CheckAdjoinPair(filter1, filter2, previous, a + i, current, grid, result);
            if (m_direction & DIRECTION_1_AFTER_2)
                CheckAdjoinPair(filter2, filter1, previous, a + i, current, grid, result);
        }
    }
    return static_cast<int>(result.size());
}
