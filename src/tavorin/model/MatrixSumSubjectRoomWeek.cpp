#include "MatrixSumSubjectRoomWeek.h"

#include "CellDate.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "MatrixSumHost.h"
#include "Corrections.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

namespace {

// Recounting more changed lessons than this week by week costs more than a full recount.
constexpr size_t kMaxChangedCols = 256;

// A key's rows repeat one another (the last is always one of the first two): each distinct row once.
template <class Hit>
void ForEachHitRow(const std::array<int, 4>& rows, Hit hit)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] >= 0 && std::find(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i), rows[i]) ==
                                rows.begin() + static_cast<std::ptrdiff_t>(i))
            hit(rows[i]);
}

} // namespace

bool MatrixSumSubjectRoomWeek::CellTrio::operator<(const CellTrio& o) const
{
    return std::tie(m_subject, m_room, m_teacher) < std::tie(o.m_subject, o.m_room, o.m_teacher);
}

size_t MatrixSumSubjectRoomWeek::CellTrio::Hash() const
{
    const std::hash<const void*> h;
    size_t seed = h(m_subject);
    seed ^= h(m_room) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    seed ^= h(m_teacher) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    return seed;
}

MatrixSumSubjectRoomWeek::MatrixSumSubjectRoomWeek() : MatrixSumBase(false)
{
}

MatrixSumSubjectRoomWeek::~MatrixSumSubjectRoomWeek()
{
    Unbind();
}

// ---- binding ----

void MatrixSumSubjectRoomWeek::Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week,
                                    HeaderCellListBase* teachers, HeaderCellListBase* rooms,
                                    HeaderCellListBase* subjects)
{
    for (const MatrixPtr* source : {&m_actual, &m_plan, &m_week})
        if (*source)
            (*source)->RemoveReceiver(this);
    for (HeaderCellListBase* list : {m_teachers, m_rooms, m_subjects})
        if (IsListeningTo(list))
            list->RemoveReceiver(this);
    m_actual = actual;
    m_plan = plan;
    m_week = week;
    m_teachers = teachers;
    m_rooms = rooms;
    m_subjects = subjects;
    m_cache[0].valid = m_cache[1].valid = false;
    ForgetPlaceKeys(0);
    ForgetPlaceKeys(1);
    for (const MatrixPtr* source : {&m_actual, &m_plan, &m_week})
        if (*source)
            (*source)->AddReceiver(this);
    for (HeaderCellListBase* list : {m_teachers, m_rooms, m_subjects})
        if (list)
            list->AddReceiver(this);
    OnChanged(nullptr);
}

void MatrixSumSubjectRoomWeek::Unbind()
{
    for (const MatrixPtr* source : {&m_actual, &m_plan, &m_week})
        if (*source)
            (*source)->RemoveReceiver(this);
    for (HeaderCellListBase* list : {m_teachers, m_rooms, m_subjects})
        if (IsListeningTo(list))
            list->RemoveReceiver(this);
    m_actual.reset();
    m_plan.reset();
    m_week.reset();
    m_teachers = m_rooms = m_subjects = nullptr;
    UnbindLists();
    DropCells();
    m_rankLog.clear();
    ForgetRankEnds();
    m_marksFromEnds.clear();
    m_places.Clear();
    m_rowOffsets[0].clear();
    m_rowOffsets[1].clear();
    m_placeRows = m_placeCols = 0;
    m_countedPairs.clear();
    m_countedRevision = 0;
    m_memberRows.clear();
    m_groupEnds.clear();
    m_rowIndex.clear();
    ForgetHits();
    m_hitsCover[0] = m_hitsCover[1] = false;
    ForgetPlaceKeys(0);
    ForgetPlaceKeys(1);
    m_indexedKeys.clear();
    m_indexedMembers.clear();
    m_cache[0] = SetCache();
    m_cache[1] = SetCache();
}

void MatrixSumSubjectRoomWeek::SetCorrections(Corrections* corrections)
{
    // The rows take them at the next read (onUpdate compares their revision).
    FollowCorrections(*this, m_corrections, corrections);
    m_correctionsSeen = 0;
}

void MatrixSumSubjectRoomWeek::OnCorrectionsChanged(Corrections* /*corrections*/)
{
    if (!MutableRowList() || !MutableColList() || !m_teachers || !m_rooms || !m_subjects)
        return;
    SetDirty();
}

void MatrixSumSubjectRoomWeek::CopyParamsTo(const std::shared_ptr<MatrixBase2>& other)
{
    auto* to = dynamic_cast<MatrixSumSubjectRoomWeek*>(other.get());
    if (!to)
        return;
    to->m_actual = m_actual;
    to->m_plan = m_plan;
    to->m_week = m_week;
    to->m_corrections = m_corrections;
    to->SetDirty(false);
    to->m_rowIndex.clear();
    to->ForgetHits();
    to->m_hitsCover[0] = to->m_hitsCover[1] = false;
    to->m_cellsMade = true;
}

void MatrixSumSubjectRoomWeek::OnCellReplaced(const CPoint& pos, CellBase2* /*oldCopy*/, CellBase2* newCell)
{
    // The counts of a replaced cell are not those counted last: the next recount starts afresh, from
    // what the cell holds now.
    DropCells();
    m_cellsMade = true;
    if (!newCell || newCell->GetCellType() != CellKind::SumSubjectRoomWeek || !PlacesFitGrid())
        return;
    const size_t y = static_cast<size_t>(pos.y);
    const size_t x = static_cast<size_t>(pos.x);
    if (y >= m_placeRows || x >= m_placeCols)
        return;
    const CellSumSubjectRoomWeek::Counts& c = static_cast<const CellSumSubjectRoomWeek*>(newCell)->m_counts;
    ForgetRankEnds();
    // The other places of the group-week keep the marks they show.
    StoreMarks(static_cast<size_t>(GroupOf(y)), x);
    m_totalsExact[0] = m_totalsExact[1] = false;
    PlaceCounts& p = m_places.MutableAt(y, x);
    for (int set = 0; set < 2; ++set) {
        p.weekNum[set] = c.weekNum[set];
        p.yearTotal[set] = c.yearTotal[set];
        p.termTotal[set] = c.termTotal[set];
        for (int kind = 0; kind < 2; ++kind) {
            p.order[0][kind][set] = static_cast<std::int8_t>(c.order1[kind][set]);
            p.order[1][kind][set] = static_cast<std::int8_t>(c.order2[kind][set]);
            p.order[2][kind][set] = static_cast<std::int8_t>(c.order3[kind][set]);
        }
    }
}

// ---- marking dirty ----

void MatrixSumSubjectRoomWeek::MarkDirty(MatrixBase2* matrix)
{
    // A source's whole change tells no places: the lessons read at them may all be others now. The
    // other whole changes (pairs, weeks, lists, terms) leave the sources' places as they were.
    bool any = false;
    if (!matrix) {
        m_actualDirty = m_planDirty = true;
        any = true;
    }
    if (matrix && matrix == m_plan.get()) {
        m_planDirty = true;
        ForgetPlaceKeys(1);
        any = true;
    }
    if (matrix && matrix == m_actual.get()) {
        m_actualDirty = true;
        ForgetPlaceKeys(0);
        any = true;
    }
    if (any)
        SetDirty();
}

void MatrixSumSubjectRoomWeek::OnChanged(MatrixBase2* matrix)
{
    if (!MutableRowList() || !MutableColList() || !m_teachers || !m_rooms || !m_subjects)
        return;
    MarkDirty(matrix);
}

void MatrixSumSubjectRoomWeek::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* /*oldCell*/,
                                             CellBase2* newCell)
{
    if (!m_actual || !m_plan || !matrix || !pos)
        return;
    if (!CanFollowPlaces())
        return;
    if (matrix != m_actual.get() && matrix != m_plan.get() && matrix != m_week.get())
        return;

    for (int set = 0; set < 2; ++set)
        if (matrix == (set == 0 ? m_actual : m_plan).get())
            NoteChangedPlace(set, *pos);
    // The weekly timetable is counted by neither set: its lessons change the counts through the dated
    // periods they rewrite, and only one that asks for new pairs below recounts.
    if (matrix != m_week.get())
        SetDirty();

    CellPtr rowTeacher;
    const bool asked = AskForMissingPair(newCell, [&] {
        rowTeacher = matrix->GetRowHeaderCell(*pos);
        return rowTeacher.get();
    });
    // Neither set counts the weekly timetable: the rebuilt pairs' rows are carried over, or counted
    // afresh when that cannot be done.
    if (asked && matrix == m_week.get())
        SetDirty();
}

bool MatrixSumSubjectRoomWeek::CanFollowPlaces()
{
    m_actual->Update();
    if (!m_actual->GetRowHeaderList() || !m_actual->GetColHeaderList())
        return false;
    return MutableRowList() && MutableColList() && m_teachers && m_rooms && m_subjects;
}

void MatrixSumSubjectRoomWeek::NoteChangedPlace(int set, const CPoint& pos)
{
    const bool dirty = set == 0 ? m_actualDirty : m_planDirty;
    if (pos.x >= 0 && pos.y >= 0 && m_placeKeyRows[set] != 0 && static_cast<size_t>(pos.y) < m_placeKeyRows[set]) {
        const size_t at = static_cast<size_t>(pos.x) * m_placeKeyRows[set] + static_cast<size_t>(pos.y);
        if (at < m_placeKeys[set].size()) {
            std::uint32_t& key = m_placeKeys[set][at];
            // The key the place was counted with, kept until its period is counted again. Past a few
            // hundred places a change set reads its periods whole anyway.
            constexpr size_t kMaxFollowedPlaces = 1024;
            if (key != kPlaceUnread && !dirty && !m_followOff[set]) {
                if (m_toldPlaces[set].size() < kMaxFollowedPlaces && at <= 0xffffffffu)
                    m_toldPlaces[set].push_back({static_cast<std::uint32_t>(at), key});
                else
                    m_followOff[set] = true;
            }
            key = kPlaceUnread;
        }
    }
    if (!dirty)
        NoteChangedPeriod(set, pos.x);
}

// A lesson without a subject never has a pair and is never counted, so it asks for nothing. Without an
// index (cleared, or never built) nothing is found: the lesson's pair is not looked up.
template <class RowTeacher>
bool MatrixSumSubjectRoomWeek::AskForMissingPair(const CellBase2* lesson, RowTeacher rowTeacher)
{
    if (!lesson || lesson->GetCellType() != CellKind::Lesson)
        return false;
    const CellBase2* subject = lesson->PeekRefCell(2);
    if (!subject)
        return false;
    if (!m_memberRows.empty()) {
        const CellBase2* teacher = lesson->PeekRefCell(0);
        if (!teacher)
            teacher = rowTeacher();
        if (m_rowIndex.find(CellTrio(subject, lesson->PeekRefCell(1), teacher)) >= 0)
            return false;
    }
    if (MatrixSumHost* host = GetMatrixSumHost())
        host->ResetSubjectRoomList();
    m_memberRows.clear();
    return true;
}

// An edit's recalculation, its undo and its redo tell thousands of dated places at once: what does not
// depend on the place is asked once, and each place is followed as OnCellChanged follows it.
void MatrixSumSubjectRoomWeek::OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes)
{
    if (!matrix || !m_actual || !m_plan || (matrix != m_actual.get() && matrix != m_plan.get())) {
        MatrixSumBase::OnCellsChanged(matrix, changes);
        return;
    }
    if (changes.empty())
        return;
    if (!CanFollowPlaces())
        return;
    const HeaderCellListPtr& teacherList = matrix->GetRowHeaderList();
    // Once one place has had the pair list reset, another place's ask would only reset the empty list
    // again (and find the document through a dynamic cast each time).
    bool pairsReset = false;
    // Until then each place's new lesson is read.
    for (size_t c = 0; c < changes.size(); ++c) {
        const MutedChange& change = changes[c];
        const CPoint& pos = change.pos;
        for (int set = 0; set < 2; ++set)
            if (matrix == (set == 0 ? m_actual : m_plan).get())
                NoteChangedPlace(set, pos);
        SetDirty();
        if (pairsReset)
            continue;
        pairsReset = AskForMissingPair(matrix->GetCell(pos), [&]() -> const CellBase2* {
            if (teacherList && static_cast<size_t>(pos.y) < teacherList->GetCount())
                return teacherList->GetCells()[static_cast<size_t>(pos.y)].get();
            return nullptr;
        });
    }
}

void MatrixSumSubjectRoomWeek::NoteChangedPeriod(int set, int col)
{
    // A large edit tells many places of each period it writes: the periods are kept distinct, and only
    // when nearly every period changed is a full recount cheaper than counting them again alone.
    std::vector<int>& changed = m_changedCols[set];
    changed.push_back(col);
    if (changed.size() <= std::max(kMaxChangedCols, m_changedBound[set]))
        return;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    MatrixBase2* source = set == 0 ? m_actual.get() : m_plan.get();
    const size_t periods = source && source->GetColHeaderList() ? source->GetColHeaderList()->GetCount() : 0;
    if (changed.size() > std::max(kMaxChangedCols, periods / 16 * 15)) {
        (set == 0 ? m_actualDirty : m_planDirty) = true;
        changed.clear();
        m_changedBound[set] = 0;
        return;
    }
    m_changedBound[set] = 2 * changed.size();
}

void MatrixSumSubjectRoomWeek::ListsChanged()
{
    if (MatrixSumHost* host = GetMatrixSumHost())
        host->ResetSubjectRoomList();
    m_memberRows.clear();
    OnChanged(nullptr);
}

void MatrixSumSubjectRoomWeek::OnSet(HeaderCellListBase* list, int /*index*/, CellBase2* oldCopy,
                                     CellBase2* newCell, CommandList* /*followers*/)
{
    if (!list)
        return;
    if (list == MutableRowList().get()) {
        OnChanged(nullptr);
    } else if (list == m_teachers || list == m_rooms || list == m_subjects) {
        // A renamed item keeps its object: the places read as naming nothing (a deleted item of its new
        // name) are read again.
        if (!oldCopy || !newCell || oldCopy->GetName() != newCell->GetName()) {
            ForgetPlaceKeys(0);
            ForgetPlaceKeys(1);
        }
        ListsChanged();
    }
}

void MatrixSumSubjectRoomWeek::OnSwap(HeaderCellListBase* list, int /*first*/, int /*second*/)
{
    if (list && (list == MutableRowList().get() || list == m_teachers || list == m_rooms || list == m_subjects))
        ListsChanged();
}

void MatrixSumSubjectRoomWeek::OnAfterDelete(HeaderCellListBase* list, int /*index*/, CellBase2* /*cell*/,
                                             CommandList* /*followers*/)
{
    if (list && (list == MutableRowList().get() || list == m_teachers || list == m_rooms || list == m_subjects))
        ListsChanged();
}

void MatrixSumSubjectRoomWeek::OnAfterInsert(HeaderCellListBase* list, int /*index*/, CellBase2* /*cell*/,
                                             CommandList* /*followers*/)
{
    if (list && (list == MutableRowList().get() || list == m_teachers || list == m_rooms || list == m_subjects))
        ListsChanged();
}

// ---- rows ----

void MatrixSumSubjectRoomWeek::BuildRowIndex()
{
    if (!m_memberRows.empty() || !MutableRowList() || !MutableColList())
        return;
    if (MatrixSumHost* host = GetMatrixSumHost())
        host->BuildSubjectRoomList();
    const HeaderCellListPtr& rowList = MutableRowList();
    if (!rowList)
        return;
    const CellVector& rows = rowList->GetCells();
    const size_t rowCount = rows.size();
    // Logged changes name rows of the groups about to go.
    FlushRankLog();
    ForgetRankEnds();
    // Marks that follow the ends of groups about to go are ranked again.
    if (std::find(m_marksFromEnds.begin(), m_marksFromEnds.end(), 1) != m_marksFromEnds.end())
        MarkPending(0, {}, true);
    m_marksFromEnds.clear();
    // The lists name rows by number.
    ForgetLiveRows();
    m_memberRows.assign(rowCount, {});
    m_rowIndex.clear();
    ForgetHits();
    m_hitsCover[0] = m_hitsCover[1] = false;
    m_indexedKeys.clear();
    m_indexedMembers.clear();
    m_groupEnds.clear();
    // The rows a key hits and a row's members may be others now: changed periods are read whole.
    m_followOff[0] = m_followOff[1] = true;
    if (!m_rooms)
        return;
    // A list that went (the document before the summary) names nothing.
    auto cellsOf = [&](HeaderCellListBase* list) { return IsListeningTo(list) ? list->GetCells() : CellVector(); };
    m_listedTeachers.Assign(cellsOf(m_teachers));
    m_listedRooms.Assign(cellsOf(m_rooms));
    m_listedSubjects.Assign(cellsOf(m_subjects));
    ++m_listedEpoch;

    struct RowKey {
        CellSubject2* subject = nullptr;
        CellRoom2* room = nullptr;
        CellTeacher2* teacher = nullptr;
    };
    std::vector<RowKey> keys(rowCount);
    m_rowIndex.reserve(2 * rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
        // The pair is the only cell of its kind: the kind tells it without a cast per row.
        if (!rows[r] || rows[r]->GetCellType() != CellKind::SubjectRoom)
            continue;
        const auto* pair = static_cast<const CellSubjectRoom*>(rows[r].get());
        keys[r] = {pair->GetSubject(), pair->GetRoom(), pair->GetTeacher()};
        if (!keys[r].subject)
            continue;
        m_rowIndex.emplace(CellTrio(keys[r].subject, keys[r].room, keys[r].teacher), static_cast<int>(r));
        // The first row of each subject.
        m_rowIndex.emplace(CellTrio(keys[r].subject, nullptr, nullptr), static_cast<int>(r));
    }
    for (size_t r = 0; r < rowCount; ++r) {
        const RowKey& k = keys[r];
        if (!k.subject || !k.room)
            continue;
        // Each member once (GetMemberCells), so a class named twice has one period of each lesson.
        std::vector<int>& members = m_memberRows[r];
        for (const CellPtr& member : k.room->GetMemberCells()) {
            const int row = m_rowIndex.find(CellTrio(k.subject, member.get(), k.teacher));
            if (row >= 0 && static_cast<size_t>(row) < rowCount)
                members.push_back(row);
        }
    }
    for (size_t i = 1; i < rowCount; ++i) {
        const RowKey& a = keys[i - 1];
        const RowKey& b = keys[i];
        bool same = false;
        if (a.subject == b.subject) {
            if (a.room && b.room)
                same = a.room->GetYearTypeRef().GetName() == b.room->GetYearTypeRef().GetName();
            else if (!a.room && !b.room && a.teacher && b.teacher)
                same = a.teacher->GetYearTypeIndex() == b.teacher->GetYearTypeIndex();
        }
        if (!same)
            m_groupEnds.push_back(static_cast<int>(i));
    }
    m_groupEnds.push_back(static_cast<int>(rowCount));
    m_indexedRows.clear();
    for (const CellPtr& cell : rows)
        m_indexedRows.push_back(cell.get());
    m_indexedKeys.resize(rowCount);
    for (size_t r = 0; r < rowCount; ++r)
        m_indexedKeys[r] = CellTrio(keys[r].subject, keys[r].room, keys[r].teacher);
    m_indexedMembers = m_memberRows;
}

int MatrixSumSubjectRoomWeek::FindRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher)
{
    if (!m_rooms)
        return -1;
    BuildRowIndex();
    return m_rowIndex.find(CellTrio(subject, room, teacher));
}

bool MatrixSumSubjectRoomWeek::IsWeekPending(int week) const
{
    return week >= 0 && static_cast<size_t>(week) < m_pendingWeeks.size() && m_pendingWeeks[static_cast<size_t>(week)];
}

// ---- counting ----

std::vector<int> MatrixSumSubjectRoomWeek::RowCorrections(int set)
{
    const HeaderCellListPtr& rowList = MutableRowList();
    std::vector<int> out(rowList ? rowList->GetCount() : 0u, 0);
    if (!rowList)
        return out;
    const CellVector& rows = rowList->GetCells();
    if (m_corrections) {
        m_correctionsSeen = m_corrections->GetRevision();
        return m_corrections->RowTotalsOf(rows, set);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        // The pair is the only cell of its kind; its slots are teacher, class, subject.
        const CellBase2* pair = rows[r].get();
        const CellBase2* subject = pair && pair->GetCellType() == CellKind::SubjectRoom ? pair->PeekRefCell(2) : nullptr;
        const CorrectionValues own = Corrections::OfSubject(subject);
        out[r] = set == 0 ? own.curr : own.plan;
    }
    return out;
}

void MatrixSumSubjectRoomWeek::DropCells()
{
    m_cache[0].valid = m_cache[1].valid = false;
    m_allMade = false;
}

void MatrixSumSubjectRoomWeek::OnInit()
{
    DropCells();
    NoteAllRenamed();
}

void MatrixSumSubjectRoomWeek::OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    DropCells();
    MatrixSumBase::OnInsert(list, index, cell, followers);
}

void MatrixSumSubjectRoomWeek::OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    DropCells();
    MatrixSumBase::OnDelete(list, index, cell, followers);
}

// ---- places ----

void MatrixSumSubjectRoomWeek::FitRows()
{
    const HeaderCellListPtr& rows = MutableRowList();
    const HeaderCellListPtr& cols = MutableColList();
    if (!rows || !cols)
        return;
    CellGrid& grid = MutableCells();
    if (grid.size() < rows->GetCount())
        m_allMade = false;
    FitGridRowCount();
    for (CellRow& row : grid)
        if (row.size() < cols->GetCount()) {
            row.resize(cols->GetCount());
            m_allMade = false;
        }
}

bool MatrixSumSubjectRoomWeek::PlacesFitGrid()
{
    const size_t rows = MutableRowList() ? MutableRowList()->GetCount() : 0;
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    return m_placeRows == rows && m_placeCols == cols && m_places.Fits(rows, cols);
}

bool MatrixSumSubjectRoomWeek::FitPlaces()
{
    if (PlacesFitGrid())
        return true;
    m_placeRows = MutableRowList() ? MutableRowList()->GetCount() : 0;
    m_placeCols = MutableColList() ? MutableColList()->GetCount() : 0;
    ForgetRankEnds();
    m_places.Assign(m_placeRows, m_placeCols);
    for (std::vector<std::int32_t>& offsets : m_rowOffsets)
        offsets.assign(m_placeRows, 0);
    return false;
}

void MatrixSumSubjectRoomWeek::ExpandCounts(size_t y, size_t x, CellSumSubjectRoomWeek::Counts& out) const
{
    out = CellSumSubjectRoomWeek::Counts();
    if (y >= m_placeRows || x >= m_placeCols || !m_places.Fits(m_placeRows, m_placeCols))
        return;
    const PlaceCounts& p = m_places.At(y, x);
    for (int set = 0; set < 2; ++set) {
        out.weekNum[set] = p.weekNum[set];
        out.yearTotal[set] = p.yearTotal[set];
        out.termTotal[set] = p.termTotal[set];
        out.offset[set] = y < m_rowOffsets[set].size() ? m_rowOffsets[set][y] : 0;
    }
    MarksOf(y, x, out.order1, out.order2, out.order3);
}

CellSumSubjectRoomWeek* MatrixSumSubjectRoomWeek::MadeCell(size_t y, size_t x)
{
    const CellGrid& grid = MutableCells();
    if (y >= grid.size() || x >= grid[y].size())
        return nullptr;
    CellBase2* cell = grid[y][x].get();
    return cell && cell->GetCellType() == CellKind::SumSubjectRoomWeek ? static_cast<CellSumSubjectRoomWeek*>(cell)
                                                                         : nullptr;
}

void MatrixSumSubjectRoomWeek::SyncRow(size_t y, size_t fromWeek, int set, bool touchWeek, bool touchOffset)
{
    const CellGrid& grid = MutableCells();
    // A grid whose places were never read holds no cell: its rows are not walked.
    if (y >= grid.size() || !m_cellsMade)
        return;
    const size_t end = std::min(grid[y].size(), m_placeCols);
    for (size_t x = fromWeek; x < end; ++x) {
        CellSumSubjectRoomWeek* cell = MadeCell(y, x);
        if (!cell)
            continue;
        CellSumSubjectRoomWeek::Counts now;
        ExpandCounts(y, x, now);
        if (set == 0 || set == 1) {
            const CellSumSubjectRoomWeek::Counts& was = cell->m_counts;
            if ((touchWeek && now.weekNum[set] != was.weekNum[set]) ||
                (touchOffset && now.weekNum[set] + now.offset[set] != was.weekNum[set] + was.offset[set]))
                cell->Touch();
        }
        cell->m_counts = now;
    }
}

void MatrixSumSubjectRoomWeek::MakePlace(const CPoint& pos)
{
    const HeaderCellListPtr& rows = MutableRowList();
    const HeaderCellListPtr& cols = MutableColList();
    CellGrid& grid = MutableCells();
    const size_t y = static_cast<size_t>(pos.y);
    const size_t x = static_cast<size_t>(pos.x);
    if (!rows || !cols || !GetTemplate() || pos.x < 0 || pos.y < 0 || y >= grid.size() || x >= grid[y].size() ||
        grid[y][x])
        return;
    CellPtr cell;
    {
        // Made for a reader, not changed: it does not show as just changed.
        const CellBase2::CreationTimeScope longAgo(0);
        cell = MakeTemplateCopy();
    }
    if (y < rows->GetCount() && rows->GetCells()[y])
        cell->SetRefCell(0, rows->GetCells()[y], CellKind::SubjectRoom);
    if (x < cols->GetCount() && cols->GetCells()[x])
        cell->SetRefCell(1, cols->GetCells()[x], CellKind::Week);
    if (cell->GetCellType() == CellKind::SumSubjectRoomWeek)
        ExpandCounts(y, x, static_cast<CellSumSubjectRoomWeek&>(*cell).m_counts);
    if (!IsSharedCells())
        AttachCell(cell.get());
    grid[y][x] = std::move(cell);
    m_cellsMade = true;
    NoteRenamed(pos);
}

void MatrixSumSubjectRoomWeek::MakeEveryPlace()
{
    if (m_allMade)
        return;
    const CellGrid& grid = MutableCells();
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size() && x < cols; ++x)
            if (!grid[y][x])
                MakePlace(CPoint(static_cast<int>(x), static_cast<int>(y)));
    m_allMade = true;
}

bool MatrixSumSubjectRoomWeek::GetCounts(int row, int week, CellSumSubjectRoomWeek::Counts& out)
{
    Update();
    out = CellSumSubjectRoomWeek::Counts();
    if (row < 0 || week < 0 || !IsValidPos(CPoint(week, row)))
        return false;
    ExpandCounts(static_cast<size_t>(row), static_cast<size_t>(week), out);
    return true;
}

bool MatrixSumSubjectRoomWeek::CountsSomeWeek(int row) const
{
    if (row < 0 || m_placeCols == 0 || static_cast<size_t>(row) >= m_placeRows ||
        !m_places.Fits(m_placeRows, m_placeCols))
        return false;
    const PlaceCounts& last = m_places.At(static_cast<size_t>(row), m_placeCols - 1);
    return last.yearTotal[0] > 0 || last.yearTotal[1] > 0;
}

void MatrixSumSubjectRoomWeek::PeriodRows(MatrixBase2& source, int col, std::vector<int>& out, std::uint32_t& hits,
                                          std::vector<int>& more)
{
    out.clear();
    more.clear();
    if (++m_seenMark == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        m_seenMark = 1;
    }
    const CellGrid& grid = source.GetCells();
    const HeaderCellListPtr& teachers = source.GetRowHeaderList();
    m_hits.clear();
    auto hit = [&](int row) {
        if (row < 0 || static_cast<size_t>(row) >= m_seen.size())
            return;
        if (m_seen[static_cast<size_t>(row)] != m_seenMark) {
            m_seen[static_cast<size_t>(row)] = m_seenMark;
            m_hits.push_back(row);
        } else {
            more.push_back(row);
        }
    };
    auto hitRows = [&](const std::array<int, 4>& rows) { ForEachHitRow(rows, hit); };
    // The keys read at this period's places before: a place not told as changed since holds the same
    // lesson, which is not read again.
    const int set = m_countingSet;
    std::uint32_t* placeKeys = nullptr;
    if (m_placeKeyRows[set] == grid.size() && !grid.empty() &&
        (static_cast<size_t>(col) + 1) * grid.size() <= m_placeKeys[set].size())
        placeKeys = m_placeKeys[set].data() + static_cast<size_t>(col) * grid.size();
    auto countKey = [&](KeyHits& entry) {
        hitRows(entry.rows);
        entry.AddPeriod(set, col);
    };
    for (size_t t = 0; t < grid.size(); ++t) {
        if (placeKeys && placeKeys[t] != kPlaceUnread) {
            if (placeKeys[t] == kPlaceCountsNothing)
                continue;
            const size_t k = placeKeys[t] - 1;
            if (m_keyHitsOf.size() <= k)
                m_keyHitsOf.resize(m_placeKeyList.size(), nullptr);
            KeyHits*& entry = m_keyHitsOf[k];
            bool fresh = false;
            if (!entry) {
                const std::pair<CellTrio, bool>& known = m_placeKeyList[k];
                HitNode* cached = FindHit(known);
                if (!cached) {
                    // The row index was rebuilt since: the key's rows are looked up again.
                    cached = AddHit(known);
                    cached->second.rows = KeyRows(known.first, known.second);
                    fresh = true;
                }
                entry = &cached->second;
            }
            // The key took this period when the place was read; while the hits cover the set, it
            // still holds it (a full recount takes every period afresh).
            if (fresh || !m_hitsCover[set])
                countKey(*entry);
            else
                hitRows(entry->rows);
            continue;
        }
        const CellBase2* cell = static_cast<size_t>(col) < grid[t].size() ? grid[t][static_cast<size_t>(col)].get() : nullptr;
        if (!cell || cell->GetCellType() != CellKind::Lesson || !cell->PeekRefCell(2)) {
            // Nothing here (an empty place, no lesson, no subject) counts.
            if (placeKeys)
                placeKeys[t] = kPlaceCountsNothing;
            continue;
        }
        const CellBase2* rowTeacher = teachers && t < teachers->GetCount() ? teachers->GetCells()[t].get() : nullptr;
        std::array<int, 4> rows;
        if (HitNode* entry = LessonHits(*cell, rowTeacher, rows)) {
            countKey(entry->second);
            if (placeKeys)
                placeKeys[t] = PlaceKeyOf(*entry);
        } else {
            hitRows(rows);
            m_uncachedLessons[m_countingSet] = true;
        }
    }
    out.assign(m_hits.begin(), m_hits.end());
    hits = static_cast<std::uint32_t>(m_hits.size());
    for (int row : m_hits)
        for (int member : m_memberRows[static_cast<size_t>(row)])
            out.push_back(member);
}

MatrixSumSubjectRoomWeek::HitNode* MatrixSumSubjectRoomWeek::LessonHits(const CellBase2& lesson,
                                                                      const CellBase2* rowTeacher,
                                                                      std::array<int, 4>& rows)
{
    const CellBase2* subject = lesson.PeekRefCell(2);
    const CellBase2* room = lesson.PeekRefCell(1);
    const CellBase2* own = lesson.PeekRefCell(0);
    // The rows a lesson hits depend on its subject, class and teacher alone: looked up once.
    const CellTrio key(subject, room, own ? own : rowTeacher);
    if (HitNode* cached = FindHit(std::make_pair(key, own != nullptr)))
        return cached;
    // An item that left its list counts as the listed one of its name, or as none.
    auto listed = [&](const ListedItems& items, unsigned slot, const CellBase2* item) -> const CellBase2* {
        const int index = items.IndexOfRef(lesson, slot, item);
        return index < 0 ? nullptr : items.Items()[static_cast<size_t>(index)];
    };
    const CellBase2* s = listed(m_listedSubjects, 2, subject);
    const CellBase2* r = listed(m_listedRooms, 1, room);
    const CellBase2* o = listed(m_listedTeachers, 0, own);
    rows = KeyRows(CellTrio(s, r, o ? o : rowTeacher), o != nullptr);
    // Only what the lists hold is the same for every lesson of the key.
    if (s != subject || r != room || o != own)
        return nullptr;
    HitNode* entry = AddHit(std::make_pair(key, own != nullptr));
    entry->second.rows = rows;
    return entry;
}

MatrixSumSubjectRoomWeek::HitNode* MatrixSumSubjectRoomWeek::FindHit(const std::pair<CellTrio, bool>& key)
{
    const int at = m_hitRows.front.find(key);
    if (at >= 0)
        return m_hitRows.nodes[static_cast<size_t>(at)];
    // Every entry is put in front when made: only one the map kept while the front was emptied is not.
    auto found = m_hitRows.map.find(key);
    if (found == m_hitRows.map.end())
        return nullptr;
    HitNode* node = &*found;
    m_hitRows.PutInFront(key, node);
    return node;
}

MatrixSumSubjectRoomWeek::HitNode* MatrixSumSubjectRoomWeek::AddHit(const std::pair<CellTrio, bool>& key)
{
    HitNode* node = &*m_hitRows.map.try_emplace(key).first;
    m_hitRows.PutInFront(key, node);
    return node;
}

void MatrixSumSubjectRoomWeek::ForgetHits()
{
    m_hitRows.map.clear();
    m_hitRows.front.clear();
    m_hitRows.nodes.clear();
    m_keyHitsOf.clear();
}

std::uint32_t MatrixSumSubjectRoomWeek::PlaceKeyOf(const std::pair<CellTrio, bool>& key)
{
    auto it = m_placeKeyIndex.find(key);
    if (it == m_placeKeyIndex.end()) {
        m_placeKeyList.push_back(key);
        it = m_placeKeyIndex.emplace(key, static_cast<std::uint32_t>(m_placeKeyList.size())).first;
    }
    return it->second;
}

std::uint32_t MatrixSumSubjectRoomWeek::PlaceKeyOf(std::pair<const std::pair<CellTrio, bool>, KeyHits>& hit)
{
    KeyHits& entry = hit.second;
    if (entry.placeKey == 0 || entry.placeKeyEpoch != m_placeKeyEpoch) {
        entry.placeKey = PlaceKeyOf(hit.first);
        entry.placeKeyEpoch = m_placeKeyEpoch;
    }
    return entry.placeKey;
}

void MatrixSumSubjectRoomWeek::ForgetPlaceKeys(int set)
{
    m_placeKeys[set].clear();
    m_placeKeyRows[set] = 0;
    m_placeKeyTeachers[set].clear();
    m_placeKeyTeachersRevision[set] = 0;
    m_keysComplete[set] = false;
    m_toldPlaces[set].clear();
}

void MatrixSumSubjectRoomWeek::CheckPlaceKeys(int set, MatrixBase2& source)
{
    // Keys name listed items, and a lesson without a teacher of its own is keyed by its row's teacher.
    // Both lists are compared only when they may have changed: a single lesson's update must not
    // walk every teacher.
    if (m_placeKeyItemsEpoch != m_listedEpoch) {
        const std::vector<const CellBase2*>* listed[3] = {&m_listedTeachers.Items(), &m_listedRooms.Items(),
                                                          &m_listedSubjects.Items()};
        bool sameItems = true;
        for (int i = 0; i < 3; ++i)
            sameItems = sameItems && m_placeKeyItems[i] == *listed[i];
        if (!sameItems) {
            ForgetPlaceKeys(0);
            ForgetPlaceKeys(1);
            m_placeKeyList.clear();
            m_placeKeyIndex.clear();
            ++m_placeKeyEpoch;
            m_keyHitsOf.clear();
            for (int i = 0; i < 3; ++i)
                m_placeKeyItems[i] = *listed[i];
        }
        m_placeKeyItemsEpoch = m_listedEpoch;
    }
    const CellGrid& grid = source.GetCells();
    const size_t rows = grid.size();
    const size_t cols = source.GetColHeaderList() ? source.GetColHeaderList()->GetCount() : 0;
    const HeaderCellListPtr& rowList = source.GetRowHeaderList();
    const std::uint64_t revision = rowList ? rowList->GetRevision() : 0;
    bool sameTeachers = revision != 0 && revision == m_placeKeyTeachersRevision[set];
    if (!sameTeachers) {
        std::vector<const CellBase2*> teachers;
        if (rowList)
            for (const CellPtr& teacher : rowList->GetCells())
                teachers.push_back(teacher.get());
        sameTeachers = m_placeKeyTeachers[set] == teachers;
        m_placeKeyTeachers[set] = std::move(teachers);
    }
    if (m_placeKeyRows[set] != rows || m_placeKeys[set].size() != rows * cols || !sameTeachers) {
        m_keysComplete[set] = false;
        m_toldPlaces[set].clear();
        m_placeKeys[set].assign(rows * cols, kPlaceUnread);
        m_placeKeyRows[set] = rows;
    }
    m_placeKeyTeachersRevision[set] = revision;
}

std::array<int, 4> MatrixSumSubjectRoomWeek::KeyRows(const CellTrio& key, bool ownTeacher) const
{
    auto find = [&](const CellBase2* subject, const CellBase2* room, const CellBase2* teacher) {
        return m_rowIndex.find(CellTrio(subject, room, teacher));
    };
    const CellBase2* s = key.m_subject;
    const CellBase2* r = key.m_room;
    std::array<int, 4> rows{-1, -1, -1, -1};
    rows[0] = find(s, r, key.m_teacher);
    if (rows[0] >= 0) {
        rows[1] = r ? find(s, r, nullptr) : -1;
        rows[2] = find(s, nullptr, key.m_teacher);
        rows[3] = find(s, r, ownTeacher ? key.m_teacher : nullptr);
    }
    return rows;
}

bool MatrixSumSubjectRoomWeek::IsEmptyPlace(const PlaceCounts& c)
{
    for (int set = 0; set < 2; ++set)
        if (c.weekNum[set] != 0 || c.yearTotal[set] != 0 || c.termTotal[set] != 0)
            return false;
    for (const auto& measure : c.order)
        for (const auto& kind : measure)
            if (kind[0] != 0 || kind[1] != 0)
                return false;
    return true;
}

void MatrixSumSubjectRoomWeek::CountRows(const std::vector<int>& rows, int week, int set, int delta)
{
    const size_t w = static_cast<size_t>(week);
    for (int row : rows)
        m_places.MutableAt(static_cast<size_t>(row), w).weekNum[set] += delta;
}

void MatrixSumSubjectRoomWeek::TotalsOfRow(int set, size_t row, size_t fromWeek)
{
    const std::vector<int>& termOfWeek = m_cache[set].termOfWeek;
    const size_t cols = m_placeCols;
    // A row without places counts nothing in any week: its totals are nothing too.
    if (!m_places.HasRow(row))
        return;
    PlaceCounts* places = m_places.MutableRow(row);
    int year = 0;
    int term = 0;
    if (fromWeek > 0) {
        year = places[fromWeek - 1].yearTotal[set];
        term = places[fromWeek - 1].termTotal[set];
    }
    for (size_t w = fromWeek; w < cols; ++w) {
        const int count = places[w].weekNum[set];
        if (w == 0 || termOfWeek[w] != termOfWeek[w - 1])
            term = 0;
        year += count;
        term += count;
        places[w].yearTotal[set] = year;
        places[w].termTotal[set] = term;
    }
}

void MatrixSumSubjectRoomWeek::Recount(int set)
{
    MatrixBase2* source = set == 0 ? m_actual.get() : m_plan.get();
    m_cache[set].valid = false;
    // Every place of the set is read below or left for the next full recount: none is followed.
    m_keysComplete[set] = false;
    m_toldPlaces[set].clear();
    ForgetRankEnds();
    NoteAllRenamed();
    if (!source || !source->GetRowHeaderList() || !source->GetColHeaderList())
        return;
    ClearPending();
    m_pendingWeeks.clear();
    // The index is rebuilt unless the other set's recount just built it from the very same pairs.
    bool sameRows = !m_memberRows.empty() && MutableRowList() && m_indexedRows.size() == MutableRowList()->GetCount();
    for (size_t i = 0; sameRows && i < m_indexedRows.size(); ++i)
        sameRows = m_indexedRows[i] == MutableRowList()->GetCells()[i].get();
    if (!sameRows || !m_indexFresh) {
        m_memberRows.clear();
        m_rowIndex.clear();
    }
    m_indexFresh = false;
    BuildRowIndex();
    if (!MutableRowList() || !MutableColList())
        return;
    m_countingSet = set;
    CheckPlaceKeys(set, *source);
    m_uncachedLessons[set] = false;
    // The keys' periods are taken again below: none is known to be there until the pass is done.
    m_hitsCover[set] = false;
    for (auto& [key, entry] : m_hitRows.map) {
        entry.periods[set].clear();
        entry.lastPeriod[set] = -1;
        entry.distinct[set] = 0;
    }

    FitRows();
    CellGrid& grid = MutableCells();
    if (grid.empty())
        return;
    // A new size leaves the other set without counts too.
    if (!FitPlaces())
        (set == 0 ? m_planDirty : m_actualDirty) = true;
    // A rebuilt pair list brings new pair cells: the rows' cells follow them.
    const CellVector& pairs = MutableRowList()->GetCells();
    for (size_t y = 0; y < grid.size() && y < pairs.size(); ++y)
        for (const CellPtr& cell : grid[y])
            if (cell && pairs[y] && cell->GetRefCount() > 0 && cell->GetRefList()[0].LockDirect() != pairs[y])
                cell->SetRefCell(0, pairs[y], CellKind::SubjectRoom);
    m_countedPairs.assign(pairs.begin(), pairs.end());
    m_countedRevision = MutableRowList()->GetRevision();

    const size_t cols = m_placeCols;
    const size_t rows = m_placeRows;
    // The sums before, for the change highlight, and the reset, in one pass.
    std::vector<int> corrections = RowCorrections(set);
    long long sumWeek = 0;
    long long sumWithOffset = 0;
    for (size_t y = 0; y < rows; ++y) {
        const int offset = m_rowOffsets[set][y];
        sumWithOffset += static_cast<long long>(offset) * static_cast<long long>(cols);
        if (m_places.HasRow(y)) {
            PlaceCounts* row = m_places.MutableRow(y);
            for (size_t x = 0; x < cols; ++x) {
                PlaceCounts& c = row[x];
                sumWeek += c.weekNum[set];
                sumWithOffset += c.weekNum[set];
                c.weekNum[set] = c.yearTotal[set] = c.termTotal[set] = 0;
                for (auto& measure : c.order)
                    measure[0][set] = measure[1][set] = 0;
            }
        }
        m_rowOffsets[set][y] = y < corrections.size() ? corrections[y] : 0;
    }
    ClearPending();
    SendChanged();

    SetCache& cache = m_cache[set];
    // The per-period row lists keep their storage: the next recount fills about as many again.
    std::vector<std::vector<int>> rowsOfCol = std::move(cache.rowsOfCol);
    std::vector<std::vector<int>> moreHitsOfCol = std::move(cache.moreHitsOfCol);
    cache = SetCache();
    cache.rowCorrections = std::move(corrections);
    const CellGrid& sourceGrid = source->GetCells();
    cache.sourceRows = sourceGrid.size();
    cache.sourceWidth = sourceGrid.empty() ? 0 : sourceGrid[0].size();
    for (const CellPtr& cell : MutableRowList()->GetCells())
        cache.rowCells.push_back(cell.get());
    cache.rowRevision = MutableRowList()->GetRevision();
    std::unordered_map<std::string, int> weekByName;
    const CellVector& weeks = MutableColList()->GetCells();
    cache.termOfWeek.assign(cols, -1);
    MatrixSumHost* host = GetMatrixSumHost();
    for (size_t w = 0; w < cols; ++w) {
        cache.colCells.push_back(weeks[w].get());
        if (!weeks[w])
            continue;
        weekByName.emplace(weeks[w]->GetName(), static_cast<int>(w));
        if (host && weeks[w]->GetCellType() == CellKind::Week)
            cache.termOfWeek[w] = host->FindTermIndex(static_cast<const CellWeek*>(weeks[w].get())->GetDate());
    }
    cache.colsOfWeek.assign(cols, {});
    const CellVector& periods = source->GetColHeaderList()->GetCells();
    cache.weekOfCol.assign(periods.size(), -1);
    Date::TimeValue lastDay = 0;
    int lastWeek = -1;
    bool haveLast = false;
    for (size_t p = 0; p < periods.size(); ++p) {
        const CellBase2* cell = periods[p].get();
        if (!cell || cell->GetCellType() != CellKind::Hour)
            continue;
        const Date& date = static_cast<const CellHour2*>(cell)->GetDate();
        if (!haveLast || date.GetTime() != lastDay) {
            auto it = weekByName.find(date.GetMonday().FormatMonthDay("%d/%d"));
            lastWeek = it == weekByName.end() ? -1 : it->second;
            lastDay = date.GetTime();
            haveLast = true;
        }
        cache.weekOfCol[p] = lastWeek;
        if (lastWeek >= 0)
            cache.colsOfWeek[static_cast<size_t>(lastWeek)].push_back(static_cast<int>(p));
    }

    m_seen.assign(rows, 0u);
    m_seenMark = 0;
    rowsOfCol.resize(periods.size());
    moreHitsOfCol.resize(periods.size());
    cache.hitsOfCol.assign(periods.size(), 0);
    std::vector<int>& found = m_periodScratch;
    for (size_t p = 0; p < periods.size(); ++p) {
        std::vector<int>& counted = rowsOfCol[p];
        counted.clear();
        moreHitsOfCol[p].clear();
        if (cache.weekOfCol[p] < 0)
            continue;
        PeriodRows(*source, static_cast<int>(p), found, cache.hitsOfCol[p], moreHitsOfCol[p]);
        counted.assign(found.begin(), found.end());
        CountRows(counted, cache.weekOfCol[p], set, 1);
    }
    cache.rowsOfCol = std::move(rowsOfCol);
    cache.moreHitsOfCol = std::move(moreHitsOfCol);
    long long newWeek = 0;
    long long newWithOffset = 0;
    for (size_t y = 0; y < rows; ++y) {
        TotalsOfRow(set, y, 0);
        const int offset = m_rowOffsets[set][y];
        newWithOffset += static_cast<long long>(offset) * static_cast<long long>(cols);
        if (const PlaceCounts* row = m_places.Row(y)) {
            bool counts = false;
            for (size_t x = 0; x < cols; ++x) {
                newWeek += row[x].weekNum[set];
                newWithOffset += row[x].weekNum[set];
                counts = counts || !IsEmptyPlace(row[x]);
            }
            // A row that counts nothing in either set any more gives its places back.
            if (!counts)
                m_places.DropRow(y);
        }
        SyncRow(y, 0, set, !m_touchless && sumWeek != 0, !m_touchless && sumWithOffset != 0);
    }
    MarkPending(0, {}, true);
    m_totalsExact[set] = true;
    cache.weekSum = newWeek;
    cache.weekOffsetSum = newWithOffset;
    cache.valid = true;
    m_hitsCover[set] = true;
    m_keysComplete[set] = !m_uncachedLessons[set] && m_placeKeyRows[set] == sourceGrid.size();
    m_followOff[set] = false;
    SendChanged();
}

bool MatrixSumSubjectRoomWeek::RecountChanged(int set, std::vector<int>& changedCols, bool corrections)
{
    SetCache& cache = m_cache[set];
    MatrixBase2* source = set == 0 ? m_actual.get() : m_plan.get();
    if (!cache.valid || !source || !source->GetRowHeaderList() || !source->GetColHeaderList())
        return false;
    const HeaderCellListPtr& rowList = MutableRowList();
    const HeaderCellListPtr& colList = MutableColList();
    const CellGrid& grid = MutableCells();
    if (!rowList || !colList || m_memberRows.empty() || grid.size() != rowList->GetCount() ||
        cache.rowCells.size() != rowList->GetCount() || cache.colCells.size() != colList->GetCount() ||
        !PlacesFitGrid())
        return false;
    if (cache.rowRevision != rowList->GetRevision()) {
        for (size_t i = 0; i < cache.rowCells.size(); ++i)
            if (cache.rowCells[i] != rowList->GetCells()[i].get())
                return false;
        cache.rowRevision = rowList->GetRevision();
    }
    for (size_t i = 0; i < cache.colCells.size(); ++i)
        if (cache.colCells[i] != colList->GetCells()[i].get())
            return false;
    const CellGrid& sourceGrid = source->GetCells();
    if (sourceGrid.size() != cache.sourceRows || (sourceGrid.empty() ? 0 : sourceGrid[0].size()) != cache.sourceWidth ||
        source->GetColHeaderList()->GetCount() != cache.weekOfCol.size())
        return false;
    MatrixSumHost* host = GetMatrixSumHost();
    const CellVector& weeks = colList->GetCells();
    for (size_t w = 0; w < weeks.size(); ++w) {
        int term = -1;
        if (host && weeks[w] && weeks[w]->GetCellType() == CellKind::Week)
            term = host->FindTermIndex(static_cast<const CellWeek*>(weeks[w].get())->GetDate());
        if (term != cache.termOfWeek[w])
            return false;
    }

    const size_t cols = m_placeCols;
    const size_t rows = m_placeRows;
    std::vector<std::int32_t>& offsets = m_rowOffsets[set];

    // The periods whose lessons changed, and the rows whose correction changed.
    std::vector<int>& periods = m_recount.periods;
    periods.clear();
    if (changedCols.size() <= 64) {
        for (int x : changedCols)
            if (x >= 0 && static_cast<size_t>(x) < cache.weekOfCol.size() && cache.weekOfCol[static_cast<size_t>(x)] >= 0)
                periods.push_back(x);
        std::sort(periods.begin(), periods.end());
        periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    } else {
        // A large edit tells each period many times over: marked, not sorted.
        std::vector<char>& told = m_recount.told;
        told.assign(cache.weekOfCol.size(), 0);
        for (int x : changedCols)
            if (x >= 0 && static_cast<size_t>(x) < told.size())
                told[static_cast<size_t>(x)] = 1;
        for (size_t x = 0; x < told.size(); ++x)
            if (told[x] && cache.weekOfCol[x] >= 0)
                periods.push_back(static_cast<int>(x));
    }
    std::vector<int> newCorrections;
    std::vector<size_t> rowsCorrected;
    if (corrections) {
        newCorrections = RowCorrections(set);
        for (size_t y = 0; y < newCorrections.size() && y < rows; ++y)
            if (newCorrections[y] != cache.rowCorrections[y])
                rowsCorrected.push_back(y);
    }

    // A changed period counts again only in the rows it no longer counts in and those it counts in
    // now: a moved lesson leaves the other lessons of its period alone.
    if (m_seen.size() != rows) {
        m_seen.assign(rows, 0u);
        m_seenMark = 0;
    }
    m_countingSet = set;
    CheckPlaceKeys(set, *source);
    // What a period counts is a multiset of rows (a combined class's member row again): the rows it
    // counts more or less often now are tallied, not sorted. Per period, its rows counted less often
    // (-1 each) and more often (+1) now, one after another in delta.
    std::vector<std::int32_t>& tally = m_rowTally;
    std::vector<std::uint32_t>& firstOf = m_rowFirstWeek;
    if (tally.size() != rows) {
        tally.assign(rows, 0);
        firstOf.assign(rows, 0);
    }
    std::vector<std::pair<int, int>>& delta = m_rowDelta; // (row, -1 or +1)
    delta.clear();
    std::vector<size_t>& deltaEnd = m_recount.deltaEnd;
    deltaEnd.assign(periods.size(), 0);
    // Per week, the rows touched in it, repeated.
    std::vector<std::vector<int>>& rowsOfWeek = m_recount.rowsOfWeek;
    rowsOfWeek.resize(cols);
    for (std::vector<int>& rowsTouched : rowsOfWeek)
        rowsTouched.clear();
    std::vector<int>& now = m_periodScratch;
    // Where every other place of a period holds the lesson it was counted with, its few told places
    // are followed from the keys they were counted with instead of reading the whole period, whose
    // places grow with the number of teachers.
    const size_t height = sourceGrid.size();
    const bool follow = m_keysComplete[set] && !m_followOff[set] && !m_uncachedLessons[set] &&
                        m_placeKeyRows[set] == height && height != 0 && cache.hitsOfCol.size() == cache.rowsOfCol.size() &&
                        cache.moreHitsOfCol.size() == cache.rowsOfCol.size();
    std::vector<ToldPlace>& told = m_toldPlaces[set];
    if (follow)
        std::sort(told.begin(), told.end(), [](const ToldPlace& a, const ToldPlace& b) { return a.at < b.at; });
    size_t nextTold = 0;
    for (size_t i = 0; i < periods.size(); ++i) {
        const size_t p = static_cast<size_t>(periods[i]);
        const size_t w = static_cast<size_t>(cache.weekOfCol[p]);
        if (follow) {
            while (nextTold < told.size() && told[nextTold].at / height < p)
                ++nextTold;
            size_t last = nextTold;
            while (last < told.size() && told[last].at / height == p)
                ++last;
            const size_t first = nextTold;
            nextTold = last;
            // Past a quarter of the period's places reading it whole costs less; a period of a few
            // dozen places costs little either way.
            if (first != last && (last - first) * 4 <= std::max<size_t>(height, 32) &&
                FollowPlaces(set, periods[i], told.data() + first, told.data() + last, delta, rowsOfWeek[w])) {
                deltaEnd[i] = delta.size();
                continue;
            }
        }
        PeriodRows(*source, periods[i], now, cache.hitsOfCol[p], cache.moreHitsOfCol[p]);
        std::vector<int>& was = cache.rowsOfCol[p];
        for (int y : was)
            ++tally[static_cast<size_t>(y)];
        for (int y : now)
            --tally[static_cast<size_t>(y)];
        const std::vector<int>* lists[] = {&was, &now};
        for (const std::vector<int>* list : lists)
            for (int y : *list) {
                std::int32_t& t = tally[static_cast<size_t>(y)];
                if (t == 0)
                    continue;
                for (int k = 0; k < (t > 0 ? t : -t); ++k)
                    delta.emplace_back(y, t > 0 ? -1 : 1);
                t = 0;
                rowsOfWeek[w].push_back(y);
            }
        deltaEnd[i] = delta.size();
        was.assign(now.begin(), now.end());
    }
    told.clear();
    m_followOff[set] = false;
    // A lesson keyed by the listed items of its names is read again in every pass over its period.
    if (m_uncachedLessons[set])
        m_keysComplete[set] = false;
    // The touched places, and each row's first touched week; the tally, all 0 again, marks a row
    // seen in the week (week + 1).
    std::vector<std::pair<size_t, size_t>>& touched = m_recount.touched;
    std::vector<std::pair<size_t, size_t>>& firstWeeks = m_recount.firstWeeks;
    touched.clear();
    firstWeeks.clear();
    for (size_t w = 0; w < cols; ++w) {
        for (int y : rowsOfWeek[w]) {
            const size_t row = static_cast<size_t>(y);
            if (tally[row] == static_cast<std::int32_t>(w + 1))
                continue;
            tally[row] = static_cast<std::int32_t>(w + 1);
            touched.emplace_back(row, w);
            if (firstOf[row] == 0) {
                firstOf[row] = static_cast<std::uint32_t>(w + 1);
                firstWeeks.emplace_back(row, w);
            }
        }
    }
    for (const auto& first : firstWeeks) {
        tally[first.first] = 0;
        firstOf[first.first] = 0;
    }

    std::vector<Before>& before = m_before;
    before.clear();
    auto remember = [&](size_t y, size_t x) {
        const int week = m_places.At(y, x).weekNum[set];
        before.push_back({y, x, week, week + offsets[y]});
    };
    for (size_t y : rowsCorrected)
        for (size_t x = 0; x < cols; ++x)
            remember(y, x);
    for (const auto& [y, w] : touched)
        remember(y, w);
    // The rankings learn each place's values before they change, a row's from its first touched week.
    for (size_t y : rowsCorrected)
        LogRankChanges(set, y, 0);
    for (const auto& [y, from] : firstWeeks)
        if (!std::binary_search(rowsCorrected.begin(), rowsCorrected.end(), y))
            LogRankChanges(set, y, from);

    for (size_t y : rowsCorrected)
        offsets[y] = newCorrections[y];
    if (corrections)
        cache.rowCorrections = std::move(newCorrections);
    SendChanged();

    for (size_t i = 0, at = 0; i < periods.size(); ++i) {
        const size_t w = static_cast<size_t>(cache.weekOfCol[static_cast<size_t>(periods[i])]);
        for (; at < deltaEnd[i]; ++at)
            m_places.MutableAt(static_cast<size_t>(delta[at].first), w).weekNum[set] += delta[at].second;
    }
    // The totals follow from the first week whose count changed, in the rows where one did.
    std::vector<std::pair<size_t, size_t>>& rowsCounted = m_recount.rowsCounted;
    rowsCounted.clear();
    for (const Before& b : before)
        if (m_places.At(b.y, b.x).weekNum[set] != b.week) {
            std::uint32_t& first = firstOf[b.y];
            if (first == 0)
                rowsCounted.emplace_back(b.y, 0);
            if (first == 0 || b.x + 1 < first)
                first = static_cast<std::uint32_t>(b.x + 1);
        }
    for (auto& [y, from] : rowsCounted) {
        from = firstOf[y] - 1;
        firstOf[y] = 0;
    }
    std::sort(rowsCounted.begin(), rowsCounted.end());
    for (const auto& [y, from] : rowsCounted) {
        TotalsOfRow(set, y, from);
        for (size_t w = from; w < cols; ++w)
            NoteRenamed(CPoint(static_cast<int>(w), static_cast<int>(y)));
    }

    // The made cells of the rows that changed follow, touched where a week's value changed.
    std::vector<std::pair<size_t, size_t>>& synced = m_recount.synced;
    synced.assign(rowsCounted.begin(), rowsCounted.end());
    for (size_t y : rowsCorrected)
        synced.emplace_back(y, 0);
    std::sort(synced.begin(), synced.end());
    synced.erase(std::unique(synced.begin(), synced.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 synced.end());
    for (const auto& [y, from] : synced)
        SyncRow(y, from, set, !m_touchless && cache.weekSum != 0, !m_touchless && cache.weekOffsetSum != 0);

    // Each place counts once in the sums, however often it was remembered: a row whose correction
    // changed was remembered whole, its place in a changed week once more.
    if (!rowsCorrected.empty() && !touched.empty()) {
        std::sort(before.begin(), before.end(), [](const Before& a, const Before& b) {
            return std::tie(a.y, a.x) < std::tie(b.y, b.x);
        });
        before.erase(std::unique(before.begin(), before.end(),
                                 [](const Before& a, const Before& b) { return a.y == b.y && a.x == b.x; }),
                     before.end());
    }
    for (const Before& b : before) {
        const int week = m_places.At(b.y, b.x).weekNum[set];
        cache.weekSum += week - b.week;
        cache.weekOffsetSum += week + offsets[b.y] - b.weekWithOffset;
    }
    SendChanged();
    return true;
}

bool MatrixSumSubjectRoomWeek::FollowPlaces(int set, int col, const ToldPlace* begin, const ToldPlace* end,
                                            std::vector<std::pair<int, int>>& delta, std::vector<int>& touched)
{
    MatrixBase2& source = set == 0 ? *m_actual : *m_plan;
    const CellGrid& grid = source.GetCells();
    const HeaderCellListPtr& teachers = source.GetRowHeaderList();
    const size_t height = grid.size();
    const size_t p = static_cast<size_t>(col);
    const size_t rows = m_placeRows;
    SetCache& cache = m_cache[set];
    std::vector<std::uint32_t>& unmatched = m_rowFirstWeek;
    if (p >= cache.rowsOfCol.size() || unmatched.size() != rows ||
        (p + 1) * height > m_placeKeys[set].size())
        return false;
    std::vector<int>& counted = cache.rowsOfCol[p];
    const size_t hits = cache.hitsOfCol[p];
    std::vector<int>& more = cache.moreHitsOfCol[p];
    if (hits > counted.size())
        return false;

    // The rows each told place hit with its old key and hits with its lesson now, each row with the
    // change of the number of places that hit it. Nothing is changed until all of them are known.
    std::vector<std::pair<int, int>>& change = m_followRows;
    change.clear();
    auto add = [&](int row, int by) {
        if (static_cast<size_t>(row) >= rows)
            return;
        for (auto& known : change)
            if (known.first == row) {
                known.second += by;
                return;
            }
        change.emplace_back(row, by);
    };
    std::vector<HitNode*>& nodes = m_followNodes;
    nodes.clear();
    for (const ToldPlace* place = begin; place != end; ++place) {
        if (place->key == kPlaceUnread)
            return false;
        if (place->key != kPlaceCountsNothing) {
            const size_t k = place->key - 1;
            if (k >= m_placeKeyList.size())
                return false;
            KeyHits* was = k < m_keyHitsOf.size() ? m_keyHitsOf[k] : nullptr;
            if (!was) {
                HitNode* found = FindHit(m_placeKeyList[k]);
                if (!found)
                    return false;
                was = &found->second;
            }
            ForEachHitRow(was->rows, [&](int row) { add(row, -1); });
        }
        const size_t t = place->at % height;
        const CellBase2* cell = p < grid[t].size() ? grid[t][p].get() : nullptr;
        HitNode* now = nullptr;
        if (cell && cell->GetCellType() == CellKind::Lesson && cell->PeekRefCell(2)) {
            const CellBase2* rowTeacher =
                teachers && t < teachers->GetCount() ? teachers->GetCells()[t].get() : nullptr;
            std::array<int, 4> unlisted;
            now = LessonHits(*cell, rowTeacher, unlisted);
            // A lesson naming an item that left its list is read with its period whole.
            if (!now)
                return false;
            ForEachHitRow(now->second.rows, [&](int row) { add(row, 1); });
        }
        nodes.push_back(now);
    }

    // How many places hit each of those rows before: its hit once, and once more per further place.
    // The period's rows are read in order and sifted by a mask of the few rows looked for: reading
    // a per-row array at each of them instead misses the cache hundreds of times in a large school.
    auto bitOf = [](int row) { return std::uint64_t{1} << (static_cast<unsigned>(row) & 63u); };
    std::uint64_t sought = 0;
    for (const auto& known : change)
        sought |= bitOf(known.first);
    auto indexOf = [&](int row) -> size_t {
        if (!(sought & bitOf(row)))
            return change.size();
        size_t j = 0;
        while (j < change.size() && change[j].first != row)
            ++j;
        return j;
    };
    std::vector<int>& before = m_followScratch;
    before.assign(change.size(), 0);
    // Where each row looked for stands among the period's rows (hits: not there).
    std::vector<size_t>& where = m_followAt;
    where.assign(change.size(), hits);
    for (size_t i = 0; i < hits; ++i)
        if (const size_t j = indexOf(counted[i]); j < change.size()) {
            ++before[j];
            where[j] = i;
        }
    for (int row : more)
        if (const size_t j = indexOf(row); j < change.size())
            ++before[j];

    // A row leaves the period's count when no place hits it any more and enters it when its first
    // place does; its member rows go with it. The period's rows are rebuilt in m_followRecord: the
    // rows that stay, the entering ones, then the members of the rows that stay and of those entering.
    bool reshaped = false;
    for (size_t i = 0; i < change.size(); ++i) {
        const int after = before[i] + change[i].second;
        if (after < 0)
            return false;
        reshaped = reshaped || (before[i] > 0) != (after > 0);
    }
    if (reshaped) {
        // The members' places of the leaving rows to drop, counted in unmatched.
        auto leaves = [&](size_t j) { return before[j] > 0 && before[j] + change[j].second == 0; };
        auto enters = [&](size_t j) { return before[j] == 0 && before[j] + change[j].second > 0; };
        for (size_t i = 0; i < change.size(); ++i)
            if (leaves(i))
                for (int member : m_memberRows[static_cast<size_t>(change[i].first)])
                    ++unmatched[static_cast<size_t>(member)];
        // The members part (short, where there is one at all) is gathered aside and checked before
        // anything is changed; then a leaving row takes the place of the last hit row, from the back,
        // so that no row moves twice.
        std::vector<int>& record = m_followRecord;
        record.clear();
        for (size_t i = hits; i < counted.size(); ++i) {
            const size_t row = static_cast<size_t>(counted[i]);
            if (row < rows && unmatched[row] > 0)
                --unmatched[row];
            else
                record.push_back(counted[i]);
        }
        bool matched = true;
        for (size_t i = 0; i < change.size(); ++i) {
            if (!leaves(i))
                continue;
            matched = matched && where[i] < hits;
            for (int member : m_memberRows[static_cast<size_t>(change[i].first)]) {
                matched = matched && unmatched[static_cast<size_t>(member)] == 0;
                unmatched[static_cast<size_t>(member)] = 0;
            }
        }
        if (!matched)
            return false;
        std::vector<size_t>& gone = m_followGone;
        gone.clear();
        for (size_t i = 0; i < change.size(); ++i)
            if (leaves(i))
                gone.push_back(where[i]);
        std::sort(gone.begin(), gone.end(), std::greater<size_t>());
        size_t newHits = hits;
        for (size_t place : gone)
            counted[place] = counted[--newHits];
        counted.resize(newHits);
        for (size_t i = 0; i < change.size(); ++i)
            if (enters(i))
                counted.push_back(change[i].first);
        cache.hitsOfCol[p] = static_cast<std::uint32_t>(counted.size());
        counted.insert(counted.end(), record.begin(), record.end());
        for (size_t i = 0; i < change.size(); ++i)
            if (enters(i))
                for (int member : m_memberRows[static_cast<size_t>(change[i].first)])
                    counted.push_back(member);
    }

    for (size_t i = 0; i < change.size(); ++i) {
        const int row = change[i].first;
        const int after = before[i] + change[i].second;
        if ((before[i] > 0) != (after > 0)) {
            const int by = after > 0 ? 1 : -1;
            delta.emplace_back(row, by);
            touched.push_back(row);
            for (int member : m_memberRows[static_cast<size_t>(row)]) {
                delta.emplace_back(member, by);
                touched.push_back(member);
            }
        }
        // The further places of the row.
        for (int extra = std::max(before[i] - 1, 0); extra < after - 1; ++extra)
            more.push_back(row);
        for (int extra = std::max(after - 1, 0); extra < before[i] - 1; ++extra) {
            auto at = std::find(more.begin(), more.end(), row);
            *at = more.back();
            more.pop_back();
        }
    }
    std::uint32_t* placeKeys = m_placeKeys[set].data();
    for (size_t i = 0; i < nodes.size(); ++i) {
        HitNode* node = nodes[i];
        placeKeys[begin[i].at] = node ? PlaceKeyOf(*node) : kPlaceCountsNothing;
        if (node)
            node->second.AddPeriod(set, col);
    }
    return true;
}

bool MatrixSumSubjectRoomWeek::onUpdate()
{
    // The counts stay where only the corrections changed; the rows' corrections and their ranks follow.
    if (m_corrections && m_corrections->GetRevision() != m_correctionsSeen)
        m_changedOnly[0] = m_changedOnly[1] = true;
    const HeaderCellListPtr& rows = MutableRowList();
    const bool resized = (rows ? rows->GetCount() : 0u) != MutableCells().size();
    // Rebuilt by the remap either way; counts kept only when it is done.
    const Remap remap = resized ? RemapRows() : Remap::NotTried;
    if (resized && remap == Remap::NotTried) {
        // The list of another size was rebuilt since the last count, or is due to be: built once.
        m_memberRows.clear();
        BuildRowIndex();
        // The rows are other pairs now: neither set's counts belong to them.
        m_actualDirty = m_planDirty = true;
    } else if (!resized && rows) {
        // Rebuilt with as many pairs as before: the counts of both sets belong to the old pairs. Through
        // weak references: a new pair at the address of a gone one is still another.
        const CellVector& pairs = rows->GetCells();
        bool same = m_countedRevision == rows->GetRevision();
        // Owners compared, not locked: a weak reference keeps its pair's control block, so an equal
        // owner is the same pair, and no reference count is touched for every row of every update.
        if (!same) {
            same = true;
            for (size_t y = 0; same && y < m_countedPairs.size() && y < pairs.size(); ++y)
                same = pairs[y] ? !m_countedPairs[y].owner_before(pairs[y]) &&
                                      !pairs[y].owner_before(m_countedPairs[y])
                                : m_countedPairs[y].expired();
            if (same)
                m_countedRevision = rows->GetRevision();
        }
        if (!same) {
            m_memberRows.clear();
            m_actualDirty = m_planDirty = true;
        }
    }
    // Counts of another size are no one's.
    if (!PlacesFitGrid())
        m_actualDirty = m_planDirty = true;
    // A set left for a full recount keeps the index just built above or by the remap, and the hit
    // cache with it.
    m_indexFresh = resized && !m_memberRows.empty();
    if (remap != Remap::Done)
        m_touchless = false;
    for (int set : {1, 0}) {
        bool& full = set == 0 ? m_actualDirty : m_planDirty;
        std::vector<int> changed;
        changed.swap(m_changedCols[set]);
        m_changedBound[set] = 0;
        const bool corrections = m_changedOnly[set];
        m_changedOnly[set] = false;
        if (full) {
            full = false;
            Recount(set);
            m_indexFresh = true;
        } else if (!changed.empty() || corrections) {
            if (!RecountChanged(set, changed, corrections))
                Recount(set);
            // The remap's index still holds: the other set's full recount keeps it.
            m_indexFresh = m_indexFresh && remap == Remap::Done;
        }
    }
    m_touchless = false;
    m_indexFresh = false;
    return true;
}
