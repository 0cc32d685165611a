#include "SubjectRoomWatch.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "ItemChange.h"
#include "MatrixSumHost.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>

namespace {

// A row's lessons that point straight at the same listed subject and class, summed so that their
// combination is looked up once. A row repeats a few dozen lessons all year (a pasted block brings as
// many again); past kMax combinations the caller follows each lesson itself.
struct RowComboSums {
    struct Sum {
        const CellBase2* subject;
        const CellBase2* room;
        int delta;
        std::uint16_t slot; // its entry in `at`
    };
    static constexpr size_t kSlots = 512;
    static constexpr size_t kMax = kSlots / 4;
    Sum sums[kMax];
    size_t count = 0;
    // An open table kept at most a quarter full: 1 + the index in sums of the combination kept at
    // this place, 0 for none.
    std::uint16_t at[kSlots] = {};

    // False when the caller must follow the lesson itself: a combination not listed or one too many.
    template <class Listed>
    bool Add(const CellBase2* subject, const CellBase2* room, int delta, Listed listed)
    {
        const auto a = reinterpret_cast<std::uintptr_t>(subject);
        const auto b = reinterpret_cast<std::uintptr_t>(room);
        size_t slot = static_cast<size_t>(((a >> 4) * 0x9E3779B97F4A7C15ull ^ (b >> 4) * 0xC2B2AE3D27D4EB4Full) >> 40) &
                      (kSlots - 1);
        for (; at[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
            Sum& sum = sums[at[slot] - 1];
            if (sum.subject == subject && sum.room == room) {
                sum.delta += delta;
                return true;
            }
        }
        if (count < kMax && listed(subject, room)) {
            sums[count] = {subject, room, delta, static_cast<std::uint16_t>(slot)};
            at[slot] = static_cast<std::uint16_t>(++count);
            return true;
        }
        return false;
    }
    void Clear()
    {
        for (size_t i = 0; i < count; ++i)
            at[sums[i].slot] = 0;
        count = 0;
    }
};

} // namespace

void SubjectRoomWatch::Watch(MatrixBase2* actual, MatrixBase2* plan, HeaderCellListBase* teachers,
                             HeaderCellListBase* rooms, HeaderCellListBase* subjects)
{
    for (MatrixBase2* matrix : {m_actual, m_plan})
        if (matrix)
            matrix->RemoveReceiver(this);
    for (const HeaderCellListBase* list : m_lists)
        if (list)
            const_cast<HeaderCellListBase*>(list)->RemoveReceiver(this);
    m_actual = actual;
    m_plan = plan;
    m_lists[0] = teachers;
    m_lists[1] = rooms;
    m_lists[2] = subjects;
    m_countedAt[0] = m_countedAt[1] = kNotCounted;
    for (MatrixBase2* matrix : {m_actual, m_plan})
        if (matrix)
            matrix->AddReceiver(this);
    for (HeaderCellListBase* list : {teachers, rooms, subjects})
        if (list)
            list->AddReceiver(this);
    m_stale = true;
    m_byName.Follow(actual, plan, teachers, rooms, subjects);
}

bool SubjectRoomWatch::Apply(const CellBase2* cell, int row, int delta)
{
    if (!cell || cell->GetCellType() != CellKind::Lesson)
        return true;
    const CellBase2* subject = m_subjects.ItemOfRef(*cell, 2);
    if (!subject)
        return true;
    NoteMoved(*cell, row, delta);
    return ApplyItems(subject, m_rooms.ItemOfRef(*cell, 1), row, delta);
}

int SubjectRoomWatch::OtherTeacherRow(const CellBase2& cell, int row) const
{
    const CellBase2* own = cell.PeekRefCell(0);
    if (!own || !m_lists[0] || row < 0)
        return -1;
    const CellVector& teachers = m_lists[0]->GetCells();
    // Nearly every lesson names its row's teacher object: settled by one comparison.
    if (static_cast<size_t>(row) < teachers.size() && own == teachers[static_cast<size_t>(row)].get())
        return -1;
    const int listed = m_teachers.IndexOfRef(cell, 0, own);
    return listed != row ? listed : -1;
}

void SubjectRoomWatch::NoteMoved(const CellBase2& cell, int row, int delta)
{
    const int teacherRow = OtherTeacherRow(cell, row);
    if (teacherRow < 0)
        return;
    const CellBase2* subject = m_subjects.ItemOfRef(cell, 2);
    if (!subject)
        return;
    ++m_movedRevision;
    const MovedKey key(subject, m_rooms.ItemOfRef(cell, 1), row, teacherRow);
    auto it = m_moved.find(key);
    if (delta > 0) {
        if (it == m_moved.end())
            m_moved.emplace(key, delta);
        else
            it->second += delta;
        return;
    }
    // A lesson that was never counted: the next use counts afresh.
    if (it == m_moved.end() || it->second + delta < 0) {
        m_stale = true;
        return;
    }
    it->second += delta;
    if (it->second == 0)
        m_moved.erase(it);
}

bool SubjectRoomWatch::ApplyItems(const CellBase2* subject, const CellBase2* room, int row, int delta)
{
    if (!subject)
        return true;
    bool same = true;
    auto count = [&](const CellBase2* member) {
        auto it = m_counts.find(Key(subject, member, row));
        if (delta > 0) {
            if (it == m_counts.end()) {
                m_counts.emplace(Key(subject, member, row), delta);
                same = same && TeacherGivesPair(subject, member, row);
            } else {
                it->second += delta;
            }
            return;
        }
        if (it == m_counts.end() || it->second + delta < 0) {
            same = false;
            m_stale = true;
            return;
        }
        it->second += delta;
        if (it->second == 0) {
            m_counts.erase(it);
            same = same && TeacherGivesPair(subject, member, row);
        }
    };
    count(nullptr);
    if (room) {
        // A class named twice among the members counts once, as the pair-by-week summary counts it.
        const auto& members = static_cast<const CellRoom2*>(room)->GetMemberRooms();
        for (auto it = members.begin(); it != members.end(); ++it)
            if (m_rooms.IndexOf(*it) >= 0 && std::find(members.begin(), it, *it) == it)
                count(*it);
    }
    return same;
}

bool SubjectRoomWatch::TeacherGivesPair(const CellBase2* subject, const CellBase2* room, int row) const
{
    // A teacher's subjects make a pair with every listed class whatever the lessons name; class-less
    // pairs come from lessons alone.
    if (!room || !m_lists[0] || row < 0 || static_cast<size_t>(row) >= m_lists[0]->GetCells().size())
        return false;
    const auto* teacher = dynamic_cast<const CellTeacher2*>(m_lists[0]->GetCells()[static_cast<size_t>(row)].get());
    return teacher && teacher->TeachesSubject(subject);
}

void SubjectRoomWatch::CountRow(const CellRow& cells, int row)
{
    const auto listed = [this](const CellBase2* s, const CellBase2* r) { return Listed(s, r); };
    RowComboSums seen;
    for (const CellPtr& cell : cells) {
        if (!cell || cell->GetCellType() != CellKind::Lesson)
            continue;
        const CellBase2* subject = cell->PeekRefCell(2);
        if (!subject)
            continue;
        // Not listed (it stands for the listed item of its name, if any) or too many to keep apart.
        if (!seen.Add(subject, cell->PeekRefCell(1), 1, listed))
            Apply(cell.get(), row, 1);
        else
            NoteMoved(*cell, row, 1);
    }
    for (size_t i = 0; i < seen.count; ++i)
        ApplyItems(seen.sums[i].subject, seen.sums[i].room, row, seen.sums[i].delta);
}

bool SubjectRoomWatch::Recount()
{
    Counts before;
    before.swap(m_counts);
    m_counts.reserve(before.size());
    m_stale = false;
    m_rooms.Assign(m_lists[1] ? m_lists[1]->GetCells() : CellVector());
    m_subjects.Assign(m_lists[2] ? m_lists[2]->GetCells() : CellVector());
    m_teachers.Assign(m_lists[0] ? m_lists[0]->GetCells() : CellVector());
    if (!m_moved.empty()) {
        m_moved.clear();
        ++m_movedRevision;
    }
    for (MatrixBase2* matrix : {m_actual, m_plan}) {
        if (!matrix)
            continue;
        const CellGrid& grid = matrix->GetCells();
        for (size_t t = 0; t < grid.size(); ++t)
            CountRow(grid[t], static_cast<int>(t));
        m_countedAt[matrix == m_actual ? 0 : 1] =
            matrix->UntoldChanges().empty() ? matrix->GetStoreRevision() : kNotCounted;
    }
    // A source still to tell its muted run (the other one's told first) is counted as it was before
    // the run: its places come as changes next.
    for (MatrixBase2* matrix : {m_actual, m_plan}) {
        if (!matrix || matrix->UntoldChanges().empty())
            continue;
        std::set<std::pair<int, int>> seen;
        for (const MutedChange& change : matrix->UntoldChanges())
            if (seen.emplace(change.pos.y, change.pos.x).second) {
                Apply(matrix->GetCell(change.pos), change.pos.y, -1);
                Apply(change.before.get(), change.pos.y, 1);
            }
    }
    if (before.size() != m_counts.size())
        return true;
    for (const auto& [key, count] : m_counts)
        if (before.count(key) == 0)
            return true;
    return false;
}

bool SubjectRoomWatch::CollectCombinations(std::vector<LessonCombination>& out) const
{
    if (m_stale || m_deferred > 0)
        return false;
    for (const MatrixBase2* matrix : {m_actual, m_plan})
        if (matrix && (matrix->IsMuted() || !matrix->UntoldChanges().empty()))
            return false;
    out.clear();
    out.reserve(m_counts.size());
    for (const auto& entry : m_counts)
        out.push_back(entry.first);
    return true;
}

bool SubjectRoomWatch::CountsPair(const CellBase2* subject, const CellBase2* room, int row) const
{
    int counted = CountOf(subject, room, row);
    if (m_moved.empty())
        return counted > 0;
    // The combinations name a lesson for its row; the pair-by-week summary counts it for its own teacher,
    // once that teacher's pair of its subject and class is listed.
    const auto inGroup = [&](const CellBase2* group, const CellBase2* member) {
        if (!group || !member)
            return group == member;
        for (const CellRoom2* r : static_cast<const CellRoom2*>(group)->GetMemberRooms())
            if (r == member && m_rooms.IndexOf(r) >= 0)
                return true;
        return false;
    };
    const auto listedPair = [&](const CellBase2* r) {
        return CountOf(subject, r, row) > 0 || TeacherGivesPair(subject, r, row);
    };
    for (const auto& [key, count] : m_moved) {
        const auto& [movedSubject, movedRoom, movedRow, teacherRow] = key;
        // The pairs of a lesson: its class's, the class-less one and those of its class's members.
        if (movedSubject != subject || (room && !inGroup(movedRoom, room)))
            continue;
        if (movedRow == row)
            counted -= count;
        // For its own teacher, only once its own pair is listed, and then for those of them listed.
        if (teacherRow == row && listedPair(movedRoom) && (room == movedRoom || listedPair(room)))
            return true;
    }
    return counted > 0;
}

void SubjectRoomWatch::BringUpToDate()
{
    // Stale after a list changed, the pair list was let go already; while a file is read, the count at
    // the end of the reading must still find what changed since the pairs were built.
    if (m_stale && m_deferred == 0)
        Recount();
}

void SubjectRoomWatch::OnChanged(MatrixBase2* matrix)
{
    if (!IsSource(matrix))
        return;
    if (m_deferred > 0) {
        m_changedWhileDeferred = true;
        m_stale = true;
        return;
    }
    if (Recount())
        m_host.ResetSubjectRoomList();
}

SubjectRoomWatch::DeferScope::DeferScope(SubjectRoomWatch& watch) : m_watch(watch)
{
    ++m_watch.m_deferred;
}

void SubjectRoomWatch::DeferScope::End()
{
    if (m_ended)
        return;
    m_ended = true;
    if (--m_watch.m_deferred > 0 || !m_watch.m_changedWhileDeferred)
        return;
    m_watch.m_changedWhileDeferred = false;
    // Not in the destructor: a destructor may not let the failure out, and the work must fail by it.
    try {
        if (m_watch.Recount())
            m_watch.m_host.ResetSubjectRoomList();
    } catch (...) {
        m_watch.m_stale = true;
        throw;
    }
}

SubjectRoomWatch::DeferScope::~DeferScope()
{
    if (m_ended)
        return;
    // The changes made the counts stale already.
    if (--m_watch.m_deferred == 0)
        m_watch.m_changedWhileDeferred = false;
}

void SubjectRoomWatch::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell)
{
    if (!IsSource(matrix) || !pos)
        return;
    if (m_stale) {
        if (Recount())
            m_host.ResetSubjectRoomList();
        return;
    }
    if (CountedAsItStands(matrix))
        return;
    const bool keptOld = Apply(oldCell, pos->y, -1);
    const bool keptNew = Apply(newCell, pos->y, 1);
    // A lesson that was never counted: count afresh (the list is rebuilt in any case).
    if (m_stale)
        Recount();
    if (!keptOld || !keptNew)
        m_host.ResetSubjectRoomList();
}

// An edit's recalculation, its undo and its redo tell their places at the end: each one is followed
// as a single change, so that an edit does not count every lesson again.
void SubjectRoomWatch::OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes)
{
    if (!IsSource(matrix))
        return;
    if (m_stale) {
        if (Recount())
            m_host.ResetSubjectRoomList();
        return;
    }
    if (CountedAsItStands(matrix))
        return;
    // The changes come by row, and a large edit replaces a row's few lessons many times over: lessons
    // that point straight at listed items are netted per row and combination and applied once. A
    // combination that leaves and comes back within the run is there before and after, so the pair
    // list stays as it is.
    const auto listed = [this](const CellBase2* s, const CellBase2* r) { return Listed(s, r); };
    RowComboSums net;
    bool kept = true;
    auto flush = [&](int row) {
        for (size_t i = 0; i < net.count && !m_stale; ++i)
            if (net.sums[i].delta != 0)
                kept = ApplyItems(net.sums[i].subject, net.sums[i].room, row, net.sums[i].delta) && kept;
        net.Clear();
    };
    auto add = [&](const CellBase2* cell, int row, int delta) {
        if (!cell || cell->GetCellType() != CellKind::Lesson)
            return;
        const CellBase2* subject = cell->PeekRefCell(2);
        // Not listed (it stands for the listed item of its name, if any), or too many to keep apart.
        if (!subject || !net.Add(subject, cell->PeekRefCell(1), delta, listed))
            kept = Apply(cell, row, delta) && kept;
        else
            NoteMoved(*cell, row, delta);
    };
    for (size_t c = 0; c < changes.size() && !m_stale; ++c) {
        const MutedChange& change = changes[c];
        add(change.before.get(), change.pos.y, -1);
        add(matrix->GetCell(change.pos), change.pos.y, 1);
        if (c + 1 == changes.size() || changes[c + 1].pos.y != change.pos.y)
            flush(change.pos.y);
    }
    if (m_stale)
        Recount();
    if (!kept)
        m_host.ResetSubjectRoomList();
}

void SubjectRoomWatch::ListChanged(const HeaderCellListBase* list)
{
    for (const HeaderCellListBase* watched : m_lists)
        if (list && list == watched) {
            m_stale = true;
            m_host.ResetSubjectRoomList();
            return;
        }
}

void SubjectRoomWatch::OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list)
{
    if (std::find(std::begin(m_lists), std::end(m_lists), list) == std::end(m_lists))
        OnChanged(matrix);
}

void SubjectRoomWatch::OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
                             CommandList*)
{
    if (!list || std::find(std::begin(m_lists), std::end(m_lists), list) == std::end(m_lists))
        return;
    const CellBase2* listed = ListedItemOfSet(*list, index, newCell);
    switch (ItemChangeOf(oldCopy, listed)) {
    case ItemChange::Nothing:
        return;
    case ItemChange::Name:
        if (FollowRename(*list, listed->GetCellType(), oldCopy->GetName(), listed->GetName()))
            return;
        break;
    case ItemChange::More:
        break;
    }
    ListChanged(list);
}

bool SubjectRoomWatch::FollowRename(const HeaderCellListBase& list, int kind, const std::string& was,
                                    const std::string& now)
{
    // A muted run's places are not known yet, nor, while a file is read, what the lessons name.
    if (m_deferred > 0)
        return false;
    for (MatrixBase2* matrix : {m_actual, m_plan})
        if (matrix && (matrix->IsMuted() || !matrix->UntoldChanges().empty()))
            return false;
    if (!m_byName.Follows(m_actual, m_plan))
        return false;
    for (int set = 0; set < 2; ++set)
        if (!m_byName.Naming(set, kind, was, now).empty())
            return false;
    // A teacher's subjects and a combined class's members make pairs and combinations.
    for (const HeaderCellListBase* watched : m_lists)
        if (watched && ListNamesByName(*watched, kind, was, now))
            return false;
    // A rebuild binds every pair to its items themselves, but a pair that stood by name would now
    // stand for another item or none.
    if (m_host.PairsNameByName(kind, was, now))
        return false;
    ListedItems* listed = &list == m_lists[0] ? &m_teachers : &list == m_lists[1] ? &m_rooms : &m_subjects;
    // Lessons are found by the new name from now on (a recount to come takes the lists afresh anyway).
    listed->Assign(list.GetCells());
    return true;
}

void SubjectRoomWatch::OnAfterDelete(HeaderCellListBase* list, int, CellBase2*, CommandList*) { ListChanged(list); }
void SubjectRoomWatch::OnAfterInsert(HeaderCellListBase* list, int, CellBase2*, CommandList*) { ListChanged(list); }
void SubjectRoomWatch::OnSwap(HeaderCellListBase* list, int, int) { ListChanged(list); }
void SubjectRoomWatch::OnClear(HeaderCellListBase* list) { ListChanged(list); }
void SubjectRoomWatch::OnReset(HeaderCellListBase* list) { ListChanged(list); }
