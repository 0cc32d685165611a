/*
 * Works out two class lists for one column of a timetable and stores them in the column's header
 * cell. It first marks which rooms of the document's room list are expected to have a lesson, then
 * collects the distinct subjects each of them has in the column, and sorts the rooms by that
 * count. The arrays in between share the room list's index. The header's flag admits the work and
 * is lowered at the end.
 */
#include "GridPeriodLists.h"

#include "TavorinDoc.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the set already holds the subject or one linked with it as counting the same.
bool HoldsSubject(const std::vector<const CellSubject2*>& set, const CellSubject2* subject)
{
    // The link is looked at from both sides, since either subject may be the one that points to
    // the other.
    return std::any_of(set.begin(), set.end(), [&](const CellSubject2* held) {
        return held == subject || held->GetSameSubject().get() == subject || subject->GetSameSubject().get() == held;
    });
}

} // namespace

PeriodListUpdate UpdatePeriodLists(CTavorinDoc& doc, MatrixBase2& matrix, int col)
{
    const HeaderCellListPtr& colList = matrix.GetColHeaderList();
    if (!colList || col < 0 || static_cast<unsigned>(col) >= colList->GetCount())
        return PeriodListUpdate::Unchanged;
    CellBase2* header = colList->GetCells()[static_cast<size_t>(col)].get();
    if (!header || !header->GetRefListA() || !header->GetRefListB() || !header->GetListFlag())
        return PeriodListUpdate::Unchanged;

    // Stays null for a header that is not a dated hour; each class with its check on is then
    // expected.
    const YearSchedule::DayInfo* day = nullptr;
    int period = -1;
    if (header->GetCellType() == CellKind::Hour) {
        const int periods = std::max(1, doc.GetPeriodsPerDay());
        const YearSchedule* plan = doc.GetYearSchedule().get();
        // With 8 periods a day, column 19 is day 2, period 3. A day past the plan returns before
        // the flag is touched, so a later call tries again.
        const size_t dayIndex = static_cast<size_t>(col / periods);
        if (!plan || dayIndex >= plan->GetDayList().size())
            return PeriodListUpdate::BeyondPlan;
        day = &plan->GetDayList()[dayIndex];
        period = col % periods;
    }

    const std::shared_ptr<CTavorinDoc::RoomList>& roomList = doc.GetRoomList();
    const CellVector& rooms = roomList->GetCells();
    std::vector<char> expected(rooms.size(), 0);
    for (size_t i = 0; i < rooms.size(); ++i) {
        const auto* room = static_cast<const CellRoom2*>(rooms[i].get());
        if (!room || !room->m_lessonCheck)
            continue;
        if (!day) {
            expected[i] = 1;
            continue;
        }
        // A grade name missing from the list gives a negative index, which has to be ruled out
        // before the cast to unsigned.
        const int grade = doc.GetYearTypeList()->IndexOfName(room->GetYearTypeRef().GetName());
        expected[i] = grade >= 0 && day->GetHourType(static_cast<unsigned>(grade), static_cast<unsigned>(period), false);
    }

    std::vector<std::vector<const CellSubject2*>> subjects(rooms.size());
    const unsigned rows = matrix.GetRowCount();
    for (unsigned row = 0; row < rows; ++row) {
        const auto* lesson = dynamic_cast<const CellClass2*>(matrix.GetCell(CPoint(col, static_cast<int>(row))));
        const CellSubject2* subject = lesson ? lesson->GetSubject() : nullptr;
        const CellRoom2* room = lesson ? lesson->GetRoom() : nullptr;
        if (!subject || !room)
            continue;
        const CellSubject2* counted = subject->GetSameSubjectOrSelf();
        CellVector members = room->GetMemberCells();
        std::vector<const CellBase2*> concerned;
        for (const CellPtr& member : members)
            concerned.push_back(member.get());
        // A room without members stands for itself.
        if (concerned.empty())
            concerned.push_back(room);
        for (const CellBase2* cls : concerned) {
            // Lessons of classes that are not expected are passed over, so such a class gets into
            // neither list.
            const int index = roomList->IndexOf(cls);
            if (index < 0 || !expected[static_cast<size_t>(index)])
                continue;
            std::vector<const CellSubject2*>& set = subjects[static_cast<size_t>(index)];
            if (!HoldsSubject(set, counted))
                set.push_back(counted);
        }
    }

    CellVector duplicates;
    CellVector missing;
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (!expected[i])
            continue;
        // Two lessons of one subject leave a single entry, which puts the class in neither list.
        if (subjects[i].empty())
            missing.push_back(rooms[i]);
        else if (subjects[i].size() >= 2)
            duplicates.push_back(rooms[i]);
    }
    bool changed = header->SetRefListA(duplicates);
    // The setter stands left of the || so that it runs even when something has changed already;
    // the other way round, the flag could stay raised.
    changed = header->SetRefListB(missing) || changed;
    changed = header->SetListFlag(false) || changed;
    return changed ? PeriodListUpdate::Changed : PeriodListUpdate::Unchanged;
}
