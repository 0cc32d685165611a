/*
 * Marks lessons held in the same column when the number of different classes among them reaches
 * m_limit. CheckGrid gathers the matching lessons of one column at a time, sorts them so that
 * equal groups and equal classes lie side by side, counts the classes of each group in a single
 * pass and adds all lessons of a group that reaches the limit. The two ignore flags widen the
 * groups by leaving the subject or the target out of the key. ReadParam must take the settings in
 * the order in which WriteParam stores them.
 */
#include "WarningConditionGrid.h"
#include "WarningConditionKinds.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

WarningConditionSameHour::WarningConditionSameHour(WarningConditionDocument* doc)
    : WarningConditionBase(doc, "同時コマ数警告", {}, {}, RgbColor(215, 215, 0), WARNING_DRAW_UNDERLINE)
{
}

WarningConditionPtr WarningConditionSameHour::CreateNew(WarningConditionDocument* doc) const
{
    return std::make_shared<WarningConditionSameHour>(doc);
}

void WarningConditionSameHour::Assign(const WarningConditionBase& other)
{
    // Unchecked cast: other must be of this same class.
    const auto& o = static_cast<const WarningConditionSameHour&>(other);
    m_subjects = o.m_subjects;
    m_selector = o.m_selector;
    m_targets = o.m_targets;
    m_ignoreSubject = o.m_ignoreSubject;
    m_ignoreClass = o.m_ignoreClass;
    m_limit = o.m_limit;
}

bool WarningConditionSameHour::IsEqual(const WarningConditionBase& other) const
{
    const auto& o = static_cast<const WarningConditionSameHour&>(other);
    return CellListEqual(m_subjects, o.m_subjects) && m_selector == o.m_selector &&
           CellListEqual(m_targets, o.m_targets) && m_ignoreSubject == o.m_ignoreSubject &&
           m_ignoreClass == o.m_ignoreClass && m_limit == o.m_limit;
}

void WarningConditionSameHour::WriteParam(SerializeArchive& ar) const
{
    // m_ignoreSubject travels as the bit of value 2 in a number; ReadParam looks at that bit and
    // disregards the others.
    ar.WriteUIntText(m_ignoreSubject ? 2 : 0);
    ar.WriteIntText(m_ignoreClass ? 1 : 0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_selector));
    ar.WriteUIntText(static_cast<std::uint32_t>(m_limit));
    WriteCellList(ar, m_subjects);
    WriteCellList(ar, m_targets);
}

bool WarningConditionSameHour::ReadParam(SerializeArchive& ar, WarningConditionDocument* /*doc*/)
{
    std::uint32_t flags = 0;
    ar.ReadUIntText(flags);
    m_ignoreSubject = (flags & 2) != 0;
    ar.ReadBoolText(m_ignoreClass);
    std::int32_t selector = 0;
    ar.ReadUIntText(selector);
    // Refused before m_selector is set and before the target list, whose cell kind depends on it.
    if (selector != SEL_CLASS && selector != SEL_GRADE)
        return false;
    m_selector = selector;
    ar.ReadUIntText(m_limit);
    ReadCellList(ar, m_subjects, CellKind::Subject);
    ReadCellList(ar, m_targets, m_selector == SEL_GRADE ? CellKind::YearType : CellKind::Room);
    return true;
}

int WarningConditionSameHour::CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                                        WarningResult& result) const
{
    const int periods = PeriodsPerDay();
    // At least one non-empty subject is required; a list holding nothing but empty entries counts
    // as no subjects, and the check then adds nothing.
    bool hasSubjects = false;
    for (const WarningCellRef& ref : m_subjects)
        hasSubjects = hasSubjects || !ref.IsEmpty();
    if (periods < 1 || !hasSubjects)
        return static_cast<int>(result.size());

    WarningConditionDocument* doc = GetDocument();
    const WarningCellSet subjects = ExpandWarningCellList(doc, m_subjects);
    WarningCellSet targets;
    if (m_selector == SEL_CLASS || m_selector == SEL_GRADE)
        targets = ExpandWarningCellList(doc, m_targets);

    // One counted lesson of the column: its group (subject or none, class or grade or none), its class.
    struct Entry {
        std::pair<const CellBase2*, const CellBase2*> key;
        const CellBase2* room;
        int row;
        // Rooms must be ordered within a group, since the count below tells classes apart by
        // comparing neighbours. The row comes last and settles the order within one class.
        bool operator<(const Entry& o) const
        {
            if (key != o.key)
                return key < o.key;
            return room != o.room ? room < o.room : row < o.row;
        }
    };
    std::vector<Entry> entries;
    const int end = std::min(to.x, grid.GetColCount());
    for (int c = std::max(from.x, 0); c < end; ++c) {
        if (!PassesDayTest(grid.Weekday(c)) || !PassesPeriodTest(c, periods))
            continue;
        entries.clear();
        // Covers every row, not just from.y to to.y, because the count needs the whole column.
        // Rows outside the requested range can therefore be added as well.
        for (int r = 0; r < grid.GetRowCount(); ++r) {
            const WarningLesson* lesson = grid.LessonAt(c, r);
            const CellSubject2* subject = lesson ? lesson->subject : nullptr;
            if (!subject || !subjects.Matches(subject))
                continue;
            const CellRoom2* room = lesson->room;
            const CellBase2* target = room;
            if (m_selector == SEL_GRADE) {
                // In grade mode a lesson without a grade belongs to no group and is left out.
                target = GradeOfRoom(room);
                if (!target)
                    continue;
            }
            if (targets.restricted && !targets.Matches(target))
                continue;
            // A null in the key merges what it would have separated. Take m_limit 3, m_ignoreClass
            // set, subject X in rooms 1 and 2, subject Y in rooms 2 and 3: each subject has 2
            // classes and nothing is marked. With m_ignoreSubject set as well, the one group has
            // rooms 1, 2, 2, 3, which is 3 classes, and all four lessons are marked.
            entries.push_back({{m_ignoreSubject ? nullptr : subject, m_ignoreClass ? nullptr : target}, room, r});
        }
        std::sort(entries.begin(), entries.end());
        for (auto first = entries.cbegin(); first != entries.cend();) {
            auto last = first;
            std::int64_t classes = 0;
            // A class is counted at its first entry in the group, so two lessons of one room count
            // once. The test for first also keeps last - 1 inside the group.
            for (; last != entries.cend() && last->key == first->key; ++last)
                if (last == first || last->room != (last - 1)->room)
                    ++classes;
            if (classes >= m_limit)
                for (auto it = first; it != last; ++it)
                    result.emplace(c, it->row);
            first = last;
        }
    }
    return static_cast<int>(result.size());
}
