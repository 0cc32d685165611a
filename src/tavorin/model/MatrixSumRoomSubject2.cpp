/*
 * Counts, for each class row and subject column, the periods in which a lesson of that pair stands
 * in the actual, the planned and the week matrix, then ranks the counts of each column within runs
 * of rows called grades. Source changes only set dirty flags or note single places; onUpdate later
 * picks a full recount, a recount of the noted places or a new ranking alone. A full dated recount
 * fills m_cache with the pair each lesson mapped to and the cells counted into, and the recount of
 * noted places works from that cache and falls back to the full one when lists, cells, members or
 * date range no longer match it. The week counts have no such cache and are made anew each time.
 */
#include "MatrixSumRoomSubject2.h"

#include "CellLesson.h"
#include "CellMaster.h"

#include <algorithm>

namespace {

// KindActual and KindCorrected both rank the current count, the second with the corrections added,
// and they index m_rankEnds. KindWeek ranks the week count and keeps no rank ends. The planned
// count is not ranked.
enum Kind { KindActual = 0, KindCorrected = 1, KindWeek = 2 };

} // namespace

MatrixSumRoomSubject2::MatrixSumRoomSubject2() : MatrixSumBase(false)
{
}

MatrixSumRoomSubject2::~MatrixSumRoomSubject2()
{
    // Done here because the members Unbind clears are destroyed before the base class destructor
    // runs.
    Unbind();
}

// ---- binding and parameters ----

void MatrixSumRoomSubject2::Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week)
{
    ReplaceSources(m_actual, m_plan, m_week, actual, plan, week);
    // The cached pairs were read from the sources bound before, so the next dated recount has to
    // be a full one.
    m_cache.valid = false;
}

// Besides the sources and lists, everything derived from them goes: m_cache holds plain pointers
// to summary cells, and m_memberRows and m_gradeEnds hold row numbers that mean nothing under
// another list.
void MatrixSumRoomSubject2::Unbind()
{
    ReplaceSources(m_actual, m_plan, m_week, nullptr, nullptr, nullptr);
    UnbindLists();
    m_memberRows.clear();
    m_gradeEnds.clear();
    m_gradeRuns = GradeRunsStamp();
    m_cache = DatedCache();
    m_changedPlaces.Clear();
}

// Returns whether the range changed. Marking the actual matrix is enough, since either dated flag
// makes onUpdate recount both dated sets; the week counts do not depend on the dates. With no
// actual matrix bound the null pointer marks everything.
bool MatrixSumRoomSubject2::SetDateRange(const Date& from, const Date& to)
{
    if (from == m_from && to == m_to)
        return false;
    SetDirty();
    m_from = from;
    m_to = to;
    OnChanged(m_actual.get());
    return true;
}

void MatrixSumRoomSubject2::SetWholeYear(bool wholeYear)
{
    if (wholeYear == m_wholeYear)
        return;
    m_wholeYear = wholeYear;
    OnChanged(m_actual.get());
}

void MatrixSumRoomSubject2::SetSumWithTT(bool sumWithTT)
{
    if (sumWithTT == m_sumWithTT)
        return;
    m_sumWithTT = sumWithTT;
    // Null marks all three sources, because the column mapping made by MakeLookup serves the week
    // count as well as the dated ones.
    OnChanged(nullptr);
}

// Does nothing when the other matrix is of another type. The counts held in the cells are not
// copied.
void MatrixSumRoomSubject2::CopyParamsTo(const std::shared_ptr<MatrixBase2>& other)
{
    auto* to = dynamic_cast<MatrixSumRoomSubject2*>(other.get());
    if (!to)
        return;
    to->m_from = m_from;
    to->m_to = m_to;
    to->m_actual = m_actual;
    to->m_plan = m_plan;
    to->m_week = m_week;
    to->SetDirty(false);
}

// Together the two calls ask for every count: the actual matrix stands for both dated sets, the
// week matrix for its own.
void MatrixSumRoomSubject2::OnInit()
{
    OnChanged(m_actual.get());
    OnChanged(m_week.get());
}

void MatrixSumRoomSubject2::OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell)
{
    // The counts are the summary's: a copy taken before the last recount (a stale copy of a window, an
    // undo) takes over what the cell it replaces was counted to, and recounting goes on in it.
    auto* leaving = dynamic_cast<CellSumRoomSubject2*>(oldCopy);
    auto* arriving = dynamic_cast<CellSumRoomSubject2*>(newCell);
    if (leaving && arriving && leaving != arriving) {
        arriving->m_currNum = leaving->m_currNum;
        arriving->m_planNum = leaving->m_planNum;
        arriving->m_weekNum = leaving->m_weekNum;
        arriving->m_currRank = leaving->m_currRank;
        arriving->m_offsetRank = leaving->m_offsetRank;
        arriving->m_weekRank = leaving->m_weekRank;
        // Row-major place in the cached cells. The column has to be checked by itself below: with
        // 5 columns, x = 7 in row 0 would give 7, which is row 1, column 2. The result is used
        // only after the checks for negative and too large positions. Without the swap the cache
        // would keep pointing at the cell that left.
        const size_t at = static_cast<size_t>(pos.y) * static_cast<size_t>(m_cache.lookup.colCount) +
                          static_cast<size_t>(pos.x);
        if (pos.x >= 0 && pos.y >= 0 && pos.x < m_cache.lookup.colCount && at < m_cache.cells.size() &&
            m_cache.cells[at] == leaving)
            m_cache.cells[at] = arriving;
    }
}

void MatrixSumRoomSubject2::OnCorrectionsChanged(Corrections* /*corrections*/)
{
    // No count changes with a correction, so no source is marked; onUpdate sees the new revision
    // and ranks the corrected values again.
    SetDirty();
}

// ---- marking dirty ----

void MatrixSumRoomSubject2::MarkDirty(MatrixBase2* matrix)
{
    // Null marks every source. The tests below are separate rather than exclusive, so a matrix
    // bound in two roles marks both, and a matrix that is no source marks nothing.
    bool any = false;
    if (!matrix) {
        m_actualDirty = m_planDirty = m_weekDirty = true;
        any = true;
    }
    if (matrix && matrix == m_actual.get()) {
        m_actualDirty = true;
        any = true;
    }
    if (matrix && matrix == m_plan.get()) {
        m_planDirty = true;
        any = true;
    }
    if (matrix && matrix == m_week.get()) {
        m_weekDirty = true;
        any = true;
    }
    if (any)
        SetDirty();
}

void MatrixSumRoomSubject2::OnChanged(MatrixBase2* matrix)
{
    MarkDirty(matrix);
}

// Takes the cheap way for a single changed lesson: the place is noted per dated set and
// RecountChangedPlaces reads it later. Without a position, or before all three sources are bound,
// nothing is recorded.
void MatrixSumRoomSubject2::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* /*oldCell*/,
                                          CellBase2* /*newCell*/)
{
    if (!m_actual || !m_plan || !m_week || !matrix || !pos)
        return;
    matrix->Update();
    if (pos->x < 0 || static_cast<unsigned>(pos->x) >= matrix->GetColCount())
        return;
    // A lesson of one place changed: only that place needs reading again, unless more is pending.
    bool recorded = false;
    for (int set = 0; set < 2; ++set) {
        const MatrixPtr& source = set == 0 ? m_actual : m_plan;
        if (matrix != source.get())
            continue;
        bool& full = set == 0 ? m_actualDirty : m_planDirty;
        // A set already marked for a full recount needs no places, as that recount clears them.
        // When Note does not accept the place, the whole set is marked instead.
        if (!full && !m_changedPlaces.Note(set, *pos, *matrix))
            full = true;
        recorded = true;
    }
    // Places are not tracked for the week matrix, so any change in it recounts the whole week.
    if (matrix == m_week.get()) {
        m_weekDirty = true;
        recorded = true;
    }
    if (recorded)
        SetDirty();
}

void MatrixSumRoomSubject2::OnSet(HeaderCellListBase* list, int /*index*/, CellBase2* /*oldCopy*/,
                                  CellBase2* /*newCell*/, CommandList* /*followers*/)
{
    if (!list)
        return;
    const bool isRow = list == MutableRowList().get();
    const bool isCol = list == MutableColList().get();
    if (!isRow && !isCol)
        return;
    // A replaced subject may count as another subject now, and a renamed class or subject is what the
    // lessons and members naming a deleted one of its new name stand for now: no lesson changed to tell it.
    MarkDirty(nullptr);
    // The cached lookup was made from the lists before this change, so the pairs stored with it
    // cannot be built upon.
    m_cache.valid = false;
    // A renamed item may take the correction of a deleted one of its new name.
    SetDirty();
    SendChanged();
}

// ---- recount ----

bool MatrixSumRoomSubject2::onUpdate()
{
    const HeaderCellListPtr& rows = MutableRowList();
    // With fewer row headers than stored rows, a row could have no class. The dirty flags and
    // noted places are left standing, so the work is still pending at the next call.
    if ((rows ? rows->GetCount() : 0u) < StoredCells().size())
        return false;
    // Worked out before any counting, because RankColumns stores the present revision in
    // m_rankedCorrections and would hide the difference. Having no corrections counts as revision
    // 0.
    const bool rerank = m_rankedCorrections != (m_corrections ? m_corrections->GetRevision() : 0);
    // A full recount reads every place, which makes the noted ones redundant, and ranks the
    // corrected values by the present corrections, so this branch has no use for rerank.
    if (m_actualDirty || m_planDirty) {
        m_actualDirty = m_planDirty = false;
        m_changedPlaces.Clear();
        RecountDated(false);
    } else if (!m_changedPlaces.Empty()) {
        RecountDated(true);
        // A correction changed too: its ranks were not among the changed counts.
        if (rerank && !m_gradeEnds.empty() && m_gradeEnds.back() == static_cast<int>(StoredCells().size()))
            RankColumns(SumCells(), KindCorrected);
    } else if (rerank && !m_gradeEnds.empty() && m_gradeEnds.back() == static_cast<int>(StoredCells().size())) {
        // Only the corrections changed: the counts stand and just the corrected ranks are made
        // again. The condition that the last grade ends at the last stored row keeps the ranking
        // from running over rows the grid no longer has.
        RankColumns(SumCells(), KindCorrected);
        SendChanged();
    }
    if (m_weekDirty) {
        m_weekDirty = false;
        RecountWeek();
    }
    return true;
}

// Builds the row and column lookups and colMap, which gives for each subject column the column its
// lessons count under. With m_sumWithTT on, a team teaching subject in column 4 whose slot 0 names
// the subject in column 1 gets colMap[4] = 1. Just one step is taken: if column 1 is itself mapped
// elsewhere, the lessons of column 4 still count in column 1.
MatrixSumRoomSubject2::Lookup MatrixSumRoomSubject2::MakeLookup()
{
    Lookup lookup;
    lookup.rows.Assign(MutableRowList()->GetCells());
    lookup.cols.Assign(MutableColList()->GetCells());
    const std::vector<const CellBase2*>& subjects = lookup.cols.Items();
    lookup.colCount = static_cast<int>(subjects.size());
    lookup.colMap.resize(subjects.size());
    for (size_t x = 0; x < subjects.size(); ++x) {
        int col = static_cast<int>(x);
        const CellBase2* cell = subjects[x];
        if (m_sumWithTT && cell && cell->GetCellType() == CellKind::Subject) {
            const auto* subject = static_cast<const CellSubject2*>(cell);
            // A subject it counts as that is gone is none: its lessons count under itself.
            if (subject->m_teamTeaching)
                if (const int same = lookup.cols.IndexOfRef(*subject, 0); same >= 0)
                    col = same;
        }
        lookup.colMap[x] = col;
    }
    return lookup;
}

// Turns a lesson into one number for its class and subject, row * colCount + column: row 3 and
// column 2 of 5 columns give 17, and ApplyHits gets them back as 17 / 5 and 17 % 5. The result is
// -1 for an empty cell, a cell of another kind, or a lesson whose class (slot 1) or subject (slot
// 2) is not listed.
int MatrixSumRoomSubject2::MapLesson(const CellBase2* cell, const Lookup& lookup) const
{
    if (!cell || cell->GetCellType() != CellKind::Lesson)
        return -1;
    const int row = lookup.rows.IndexOfRef(*cell, 1);
    const int col = row < 0 ? -1 : lookup.cols.IndexOfRef(*cell, 2);
    if (col < 0)
        return -1;
    const int mapped = lookup.colMap[static_cast<size_t>(col)];
    if (mapped < 0)
        return -1;
    return row * lookup.colCount + mapped;
}

// mapped needs one entry per grid row. A row too short to have the column leaves its entry
// untouched, so the buffer must be filled with -1 beforehand.
void MatrixSumRoomSubject2::MapColumn(const CellGrid& grid, int col, const Lookup& lookup, std::int32_t* mapped) const
{
    for (size_t r = 0; r < grid.size(); ++r)
        if (static_cast<size_t>(col) < grid[r].size())
            mapped[r] = MapLesson(grid[r][static_cast<size_t>(col)].get(), lookup);
}

// Used for the week, where the mapped column is not needed afterwards and goes into a scratch
// buffer. The dated recount maps into the cache itself and calls the other overload.
void MatrixSumRoomSubject2::CollectHits(MatrixBase2& source, int col, const Lookup& lookup,
                                        std::vector<std::uint32_t>& out)
{
    const CellGrid& grid = source.GetCells();
    std::vector<std::int32_t>& mapped = m_mappedScratch;
    mapped.assign(grid.size(), -1);
    MapColumn(grid, col, lookup, mapped.data());
    CollectHits(mapped.data(), mapped.size(), out);
}

// Gives each pair of one period once, in the order met, so two teachers with the same class and
// subject in one period count as one: {17, -1, 17, 4} gives {17, 4}. The caller must have sized
// m_seen to rows times columns.
void MatrixSumRoomSubject2::CollectHits(const std::int32_t* mapped, size_t rows, std::vector<std::uint32_t>& out)
{
    out.clear();
    // Raising the mark forgets the previous period without clearing m_seen. When the counter wraps
    // round to 0, marks of long past periods could match again, so the array is cleared and
    // counting restarts at 1.
    if (++m_seenMark == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        m_seenMark = 1;
    }
    for (size_t r = 0; r < rows; ++r) {
        const std::int32_t pair = mapped[r];
        if (pair < 0)
            continue;
        std::uint32_t& seen = m_seen[static_cast<size_t>(pair)];
        if (seen != m_seenMark) {
            seen = m_seenMark;
            out.push_back(static_cast<std::uint32_t>(pair));
        }
    }
}

// Fills m_memberRows with the rows of the classes that belong to each row's class, and m_gradeEnds
// with the row after each grade's last: {4, 9} means rows 0 to 3 and 4 to 8. With keepStanding
// both are kept when the recorded grade runs still stand for this row count.
void MatrixSumRoomSubject2::RebuildMembersAndGrades(bool keepStanding)
{
    const size_t rowCount = StoredCells().size();
    if (keepStanding && GradeRunsStand(m_gradeRuns, rowCount))
        return;
    const CellVector& rows = MutableRowList()->GetCells();
    m_memberRows.assign(rowCount, {});
    const HeaderCellListPtr& rowList = MutableRowList();
    for (size_t r = 0; r < rowCount && r < rows.size(); ++r) {
        const CellBase2* cell = rows[r].get();
        if (!cell)
            continue;
        // Each member once (GetMemberCells), so a class named twice has one period of each lesson.
        std::vector<int>& members = m_memberRows[r];
        for (const CellPtr& member : cell->GetMemberCells()) {
            const int index = rowList->IndexOf(member.get());
            // The member rows index the stored cells later, so a class that is not listed, or
            // listed beyond the stored rows, is dropped here.
            if (index >= 0 && static_cast<size_t>(index) < rowCount)
                members.push_back(index);
        }
    }
    m_gradeEnds = FindGradeRuns(m_gradeRuns, rowCount);
}

// Flattens the grid row by row, with null where there is no summary cell. The pointers do not own
// the cells, so they have to be taken again after the grid is fitted.
std::vector<CellSumRoomSubject2*> MatrixSumRoomSubject2::SumCells()
{
    const CellGrid& grid = StoredCells();
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    std::vector<CellSumRoomSubject2*> cells(grid.size() * cols, nullptr);
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < cols && x < grid[y].size(); ++x) {
            CellBase2* cell = grid[y][x].get();
            if (cell && cell->GetCellType() == CellKind::SumRoomSubject)
                cells[y * cols + x] = static_cast<CellSumRoomSubject2*>(cell);
        }
    return cells;
}

// Copies the counts before a recount so that StampChanged can compare them, with their total in
// sum. Every kind but KindWeek reads the current count.
std::vector<std::vector<int>> MatrixSumRoomSubject2::Snapshot(int kind, long long& sum)
{
    sum = 0;
    std::vector<std::vector<int>> values;
    for (const CellRow& row : StoredCells()) {
        std::vector<int> line(row.size(), 0);
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] && row[x]->GetCellType() == CellKind::SumRoomSubject) {
                const auto& cell = static_cast<const CellSumRoomSubject2&>(*row[x]);
                line[x] = kind == KindWeek ? cell.m_weekNum : cell.m_currNum;
                sum += line[x];
            }
        values.push_back(std::move(line));
    }
    return values;
}

// Touches the cells whose count differs from the snapshot. The comparison goes by position, so a
// grid whose row count or width changed touches nothing; nor does a change in the planned count or
// in a rank alone.
void MatrixSumRoomSubject2::StampChanged(const std::vector<std::vector<int>>& before, long long sumBefore, int kind)
{
    const CellGrid& grid = StoredCells();
    // The first count after binding highlights nothing.
    if (sumBefore == 0 || grid.size() != before.size() || grid.empty() || grid[0].size() != before[0].size())
        return;
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size() && x < before[y].size(); ++x) {
            CellBase2* cell = grid[y][x].get();
            if (!cell || cell->GetCellType() != CellKind::SumRoomSubject)
                continue;
            const auto* sum = static_cast<const CellSumRoomSubject2*>(cell);
            if ((kind == KindWeek ? sum->m_weekNum : sum->m_currNum) != before[y][x])
                cell->Touch();
        }
}

void MatrixSumRoomSubject2::RankColumns(const std::vector<CellSumRoomSubject2*>& cells, int kind)
{
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    // One entry per column and grade, laid out as x * grades + grade. They must be sized before
    // RankGroup writes into them.
    if (kind != KindWeek)
        m_rankEnds[kind].assign(cols * m_gradeEnds.size(), RankEnds());
    if (kind == KindCorrected)
        m_rankedCorrections = m_corrections ? m_corrections->GetRevision() : 0;
    for (size_t x = 0; x < cols; ++x)
        for (size_t grade = 0; grade < m_gradeEnds.size(); ++grade)
            RankGroup(cells, kind, x, grade);
}

int MatrixSumRoomSubject2::ActualCorrection(size_t y, size_t x)
{
    const CellVector& rooms = MutableRowList()->GetCells();
    const CellVector& subjects = MutableColList()->GetCells();
    if (y >= rooms.size() || x >= subjects.size() || !subjects[x])
        return 0;
    return ClassTotal(rooms[y].get(), subjects[x].get()).curr;
}

// Value a cell is ranked by; i is its place in the flat cells. A count of 0 stays 0 whatever its
// correction: with a correction of 3, a count of 5 ranks as 8, but a count of 0 ranks as 0.
int MatrixSumRoomSubject2::RankValue(size_t i, int kind, int count)
{
    if (kind != KindCorrected || count == 0)
        return count;
    const size_t cols = MutableColList()->GetCount();
    return count + ActualCorrection(i / cols, i % cols);
}

void MatrixSumRoomSubject2::RankGroup(const std::vector<CellSumRoomSubject2*>& cells, int kind, size_t x, size_t grade)
{
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    std::vector<RankEntry>& entries = m_rankEntries;
    entries.clear();
    // A grade starts where the one before it ended: with ends {4, 9}, grade 1 covers rows 4 to 8.
    for (int y = grade == 0 ? 0 : m_gradeEnds[grade - 1]; y < m_gradeEnds[grade]; ++y) {
        const size_t i = static_cast<size_t>(y) * cols + x;
        CellSumRoomSubject2* cell = cells[i];
        if (!cell)
            continue;
        EnterRank(entries, *cell, kind, RankValue(i, kind, kind == KindWeek ? cell->m_weekNum : cell->m_currNum));
    }
    ApplyRankRule(entries);
    if (kind == KindWeek)
        return;
    // The group's ends are built afresh from the values just ranked, so that RankTouched can later
    // follow changes from them without reading the whole group.
    RankEnds& ends = m_rankEnds[kind][x * m_gradeEnds.size() + grade];
    ends = RankEnds();
    for (const RankEntry& e : entries)
        rank_ends::AddValue(ends, e.value);
}

void MatrixSumRoomSubject2::RankTouched(const std::vector<CellSumRoomSubject2*>& cells, const ChangedCells& touched)
{
    const size_t cols = static_cast<size_t>(m_cache.lookup.colCount);
    const size_t grades = m_gradeEnds.size();
    // The touched cells by group, for each group's changes together.
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& byGroup = m_touchedByGroup;
    byGroup.clear();
    for (std::uint32_t i : touched.cells) {
        // The first end greater than the row names its grade: with ends {4, 9}, row 3 falls in
        // grade 0 and row 4 in grade 1.
        const size_t grade = static_cast<size_t>(
            std::upper_bound(m_gradeEnds.begin(), m_gradeEnds.end(), static_cast<int>(i / cols)) - m_gradeEnds.begin());
        // The group number matches the layout of m_rankEnds: with 2 grades, column 3 and grade 1
        // give 7, and the callback below splits it again into 7 / 2 and 7 % 2. Sorting then brings
        // the cells of one group together.
        byGroup.emplace_back(static_cast<std::uint32_t>((i % cols) * grades + grade), i);
    }
    std::sort(byGroup.begin(), byGroup.end());
    for (int kind : {KindActual, KindCorrected}) {
        std::vector<RankEnds>& ends = m_rankEnds[kind];
        if (ends.size() != cols * grades) {
            RankColumns(cells, kind);
            continue;
        }
        // The four callbacks give a cell's value before and after, set its mark, and rank a whole
        // group again. The value before uses the present correction; when the corrections changed
        // too, onUpdate ranks all corrected columns again afterwards.
        rank_ends::FollowGroups(
            ends, byGroup, [&](std::uint32_t i) { return RankValue(i, kind, touched.was[0][i]); },
            [&](std::uint32_t i) { return RankValue(i, kind, cells[i]->m_currNum); },
            [&](std::uint32_t i, int mark) { (kind == KindActual ? cells[i]->m_currRank : cells[i]->m_offsetRank) = mark; },
            [&](size_t g) { RankGroup(cells, kind, g / grades, g % grades); });
    }
}

void MatrixSumRoomSubject2::RecountDated(bool changedOnly)
{
    ToldPlaces changed;
    // Takes the noted places away at once, leaving the member empty however this call ends.
    std::swap(changed, m_changedPlaces);
    const bool cacheWasValid = m_cache.valid;
    // Invalid until a recount has run to its end, so a return on the way cannot leave half-made
    // data in use.
    m_cache.valid = false;

    if (!m_actual || !m_plan || !m_week)
        return;
    if (!m_actual->GetRowHeaderList() || !m_actual->GetColHeaderList())
        return;
    if (!MutableRowList() || !MutableColList() || StoredCells().empty())
        return;

    const CellGrid& actual = m_actual->GetCells();
    const bool shapesMatch = SameDatedShape(*m_actual, *m_plan);
    // Reading the changed places again builds on the counts the cells hold: only while the cells are
    // those counted last, under the same lists.
    if (changedOnly && cacheWasValid && shapesMatch && m_cache.rows.Holds(MutableRowList().get()) &&
        m_cache.cols.Holds(MutableColList().get()) && m_cache.sourceRows == actual.size() &&
        m_cache.sourceWidth == actual[0].size() &&
        HoldsCells(m_cache.cells, static_cast<size_t>(m_cache.lookup.colCount), m_cache.cellsChecked)) {
        const auto [first, end] = KeptCountedColumns(*m_actual, m_wholeYear, m_from, m_to);
        RebuildMembersAndGrades(true);
        // Lost pairs are subtracted through the present member rows. If those differed from the
        // ones counted with, the subtraction would hit other classes, so a difference here, or
        // another column range, leads to the full recount.
        if (m_cache.first == first && m_cache.end == end && m_cache.memberRows == m_memberRows) {
            RecountChangedPlaces(changed);
            return;
        }
    }

    long long sumBefore = 0;
    // Taken before the counts are set to 0 below, as StampChanged needs the old ones.
    const std::vector<std::vector<int>> before = Snapshot(KindActual, sumBefore);
    FitGridRows(0, CellKind::Room, 1, CellKind::Subject);
    if (!m_plan->GetRowHeaderList() || !m_plan->GetColHeaderList())
        return;

    const Lookup lookup = MakeLookup();
    const auto [first, end] = KeptCountedColumns(*m_actual, m_wholeYear, m_from, m_to);
    std::vector<CellSumRoomSubject2*> cells = SumCells();
    // Cleared before the shape check, so two dated matrices that do not match show 0 rather than
    // earlier counts.
    for (CellSumRoomSubject2* cell : cells)
        if (cell)
            cell->m_currNum = cell->m_planNum = cell->m_currRank = cell->m_offsetRank = 0;
    if (!shapesMatch)
        return;
    RebuildMembersAndGrades();

    const size_t cols = static_cast<size_t>(lookup.colCount);
    m_seen.assign(StoredCells().size() * cols, 0u);
    m_seenMark = 0;
    // ApplyHits splits pairs by the column count of the cached lookup, so this has to be set
    // before the counting loop.
    m_cache.lookup = lookup;
    m_cache.rows = ListStamp::Of(MutableRowList().get());
    m_cache.cols = ListStamp::Of(MutableColList().get());
    m_cache.first = first;
    m_cache.end = end;
    m_cache.memberRows = m_memberRows;
    m_cache.sourceRows = actual.size();
    m_cache.sourceWidth = actual[0].size();
    m_cache.mapped.Reset(actual.size(), first, end);
    std::vector<std::uint32_t> hits;
    for (int set = 0; set < 2; ++set) {
        const CellGrid& source = (set == 0 ? *m_actual : *m_plan).GetCells();
        for (int p = first; p < end; ++p) {
            // The pairs are mapped straight into the cache, one column per set and period.
            // RecountChangedPlaces later compares the lessons with them to see which rows moved.
            std::int32_t* mapped = m_cache.mapped.Period(set, p);
            MapColumn(source, p, lookup, mapped);
            CollectHits(mapped, source.size(), hits);
            ApplyHits(hits, set, 1, cells, nullptr);
        }
    }

    RankColumns(cells, KindActual);
    RankColumns(cells, KindCorrected);
    m_rankedGradeEnds = m_gradeEnds;

    m_cache.cells = cells;
    m_cache.cellsChecked = 0;
    // The total of the current counts serves the next partial recount as its sum before, in place
    // of a snapshot.
    m_cache.sum = 0;
    for (const CellSumRoomSubject2* cell : cells)
        if (cell)
            m_cache.sum += cell->m_currNum;
    m_cache.valid = true;

    StampChanged(before, sumBefore, KindActual);
    SendChanged();
}

// Adds delta for each pair to the class's cell and to the cells of its member classes. With 5
// columns, pair 17 is row 3, column 2; if row 3 has members in rows 0 and 1, cells 17, 2 and 7
// change. Set 0 changes the current count, set 1 the planned one.
void MatrixSumRoomSubject2::ApplyHits(const std::vector<std::uint32_t>& hits, int set, int delta,
                                      const std::vector<CellSumRoomSubject2*>& cells, ChangedCells* touched)
{
    const size_t cols = static_cast<size_t>(m_cache.lookup.colCount);
    for (std::uint32_t pair : hits) {
        const size_t row = pair / cols;
        const size_t col = pair % cols;
        auto add = [&](size_t r) {
            const size_t i = r * cols + col;
            if (CellSumRoomSubject2* cell = cells[i]) {
                // Noted before the addition, since the ranking and the running total read the old
                // current count from it. A changed planned count notes the cell as well.
                if (touched)
                    touched->Note(static_cast<std::uint32_t>(i), cell->m_currNum, 0);
                (set == 0 ? cell->m_currNum : cell->m_planNum) += delta;
            }
        };
        add(row);
        for (int member : m_memberRows[row])
            add(static_cast<size_t>(member));
    }
}

// column already holds the new pairs and moved the rows that differ. Suppose rows 2 and 6 both had
// pair 17 and row 2 now has pair 4. Pair 17 has 1 row now and 1 more before, so it still counts
// and is not lost; pair 4 has 1 now and -1 more, thus 0 before, and is gained.
void MatrixSumRoomSubject2::PairsLostAndGained(const std::int32_t* column, size_t rows,
                                              const std::vector<RowChange>& moved, std::vector<std::uint32_t>& lost,
                                              std::vector<std::uint32_t>& gained)
{
    lost.clear();
    gained.clear();
    // Per pair, how many rows of the period count for it now, and how many more did before; both are
    // all 0 between calls.
    std::vector<int>& now = m_pairTally.now;
    std::vector<int>& more = m_pairTally.more;
    if (now.size() < m_cache.cells.size()) {
        now.assign(m_cache.cells.size(), 0);
        more.assign(m_cache.cells.size(), 0);
    }
    for (size_t r = 0; r < rows; ++r)
        if (column[r] >= 0)
            ++now[static_cast<size_t>(column[r])];
    for (const RowChange& change : moved) {
        if (change.was >= 0)
            ++more[static_cast<size_t>(change.was)];
        if (change.now >= 0)
            --more[static_cast<size_t>(change.now)];
    }
    // Each pair is settled once: its tallies are cleared as it is.
    auto settle = [&](std::int32_t pair) {
        if (pair < 0)
            return;
        const size_t p = static_cast<size_t>(pair);
        const int after = now[p];
        const int before = after + more[p];
        if (before > 0 && after == 0)
            lost.push_back(static_cast<std::uint32_t>(pair));
        else if (before == 0 && after > 0)
            gained.push_back(static_cast<std::uint32_t>(pair));
        // Clearing also makes a second settle of the same pair see 0 before and 0 after, so it is
        // not listed twice.
        now[p] = more[p] = 0;
    };
    for (const RowChange& change : moved) {
        settle(change.was);
        settle(change.now);
    }
    // Rows that did not move were tallied too; clearing their pairs brings the tallies back to all
    // 0 for the next call.
    for (size_t r = 0; r < rows; ++r)
        if (column[r] >= 0)
            now[static_cast<size_t>(column[r])] = 0;
}

// Relies on RecountDated having checked that the cache still fits the lists, cells, members and
// range. Each changed period adds or takes away at most one per pair and set, and just the cells
// noted in touched are ranked and announced.
void MatrixSumRoomSubject2::RecountChangedPlaces(ToldPlaces& changed)
{
    const std::vector<CellSumRoomSubject2*>& cells = m_cache.cells;
    const Lookup& lookup = m_cache.lookup;
    const size_t cols = static_cast<size_t>(lookup.colCount);
    ChangedCells& touched = m_touched;
    touched.Reset(cells.size());
    changed.SortByColumn();
    const size_t rows = m_cache.mapped.rows;
    // Only the rows whose lessons count otherwise are looked at: a pair counts the period while some
    // row of it counts for the pair, so it is lost or gained only where the other rows have none.
    std::vector<RowChange>& moved = m_moved.rows;
    std::vector<std::uint32_t>& lost = m_moved.lost;
    std::vector<std::uint32_t>& gained = m_moved.gained;
    for (int set = 0; set < 2; ++set) {
        const std::vector<CPoint>& places = changed.places[set];
        const CellGrid& source = (set == 0 ? *m_actual : *m_plan).GetCells();
        // The places are sorted by column, so each pass takes the run from begin to end that
        // shares one period.
        for (size_t begin = 0, end = 0; begin < places.size(); begin = end) {
            const int x = places[begin].x;
            end = begin;
            while (end < places.size() && places[end].x == x)
                ++end;
            // A period outside the counted range has no column in the cache and adds to no count.
            // A later change of range leads to a full recount, which reads it then.
            if (x < m_cache.first || x >= m_cache.end)
                continue;
            std::int32_t* column = m_cache.mapped.Period(set, x);
            RemapColumn(places, begin, end, column, rows, moved, [&](size_t row) {
                const CellRow& line = source[row];
                return static_cast<size_t>(x) < line.size() ? MapLesson(line[static_cast<size_t>(x)].get(), lookup)
                                                            : -1;
            });
            if (moved.empty())
                continue;
            PairsLostAndGained(column, rows, moved, lost, gained);
            ApplyHits(lost, set, -1, cells, &touched);
            ApplyHits(gained, set, 1, cells, &touched);
        }
    }

    // The groups keep their marks where no count changed, and follow their ends where some did: known
    // only while the grades are those ranked last.
    if (m_rankedGradeEnds == m_gradeEnds && !m_gradeEnds.empty() &&
        static_cast<size_t>(m_gradeEnds.back()) * cols == cells.size()) {
        RankTouched(cells, touched);
    } else {
        RankColumns(cells, KindActual);
        RankColumns(cells, KindCorrected);
        m_rankedGradeEnds = m_gradeEnds;
    }

    // The grid was not fitted again, so the places whose names change are told one by one. The first
    // count after binding highlights nothing.
    const long long sumBefore = m_cache.sum;
    // The comparison uses the total from before the loop, because m_cache.sum changes with every
    // cell. The cells here are not null: ApplyHits notes only places that have one.
    for (std::uint32_t i : touched.cells) {
        CellSumRoomSubject2& cell = *cells[i];
        NoteRenamed(CPoint(static_cast<int>(i % cols), static_cast<int>(i / cols)));
        if (sumBefore != 0 && cell.m_currNum != touched.was[0][i])
            cell.Touch();
        m_cache.sum += cell.m_currNum - touched.was[0][i];
    }
    m_cache.valid = true;
    SendChanged();
}

// Counts every column of the week matrix, whatever the date range. It replaces m_memberRows and
// m_gradeEnds, which the dated counts share; that is why the cache and m_rankedGradeEnds keep
// their own copies to compare with.
void MatrixSumRoomSubject2::RecountWeek()
{
    if (!m_actual || !m_plan || !m_week)
        return;
    if (!m_actual->GetRowHeaderList() || !m_actual->GetColHeaderList())
        return;
    if (!m_week->GetRowHeaderList() || !m_week->GetColHeaderList())
        return;
    if (!MutableRowList() || !MutableColList() || StoredCells().empty())
        return;

    long long sumBefore = 0;
    const std::vector<std::vector<int>> before = Snapshot(KindWeek, sumBefore);
    FitGridRows(0, CellKind::Room, 1, CellKind::Subject);
    std::vector<CellSumRoomSubject2*> cells = SumCells();
    // Cleared before the check for an empty week, which therefore leaves counts of 0.
    for (CellSumRoomSubject2* cell : cells)
        if (cell)
            cell->m_weekNum = cell->m_weekRank = 0;
    const CellGrid& week = m_week->GetCells();
    if (week.empty())
        return;

    const Lookup lookup = MakeLookup();
    RebuildMembersAndGrades();
    const size_t cols = static_cast<size_t>(lookup.colCount);
    // The dated recount uses the same marks, so their size and counter are set afresh for this
    // grid before CollectHits runs.
    m_seen.assign(StoredCells().size() * cols, 0u);
    m_seenMark = 0;
    std::vector<std::uint32_t> hits;
    const int slots = static_cast<int>(m_week->GetColCount());
    for (int s = 0; s < slots; ++s) {
        CollectHits(*m_week, s, lookup, hits);
        for (std::uint32_t pair : hits) {
            const size_t row = pair / cols;
            const size_t col = pair % cols;
            if (CellSumRoomSubject2* cell = cells[row * cols + col])
                ++cell->m_weekNum;
            // As in ApplyHits, a lesson of a class counts for each of its member classes too.
            for (int member : m_memberRows[row])
                if (CellSumRoomSubject2* cell = cells[static_cast<size_t>(member) * cols + col])
                    ++cell->m_weekNum;
        }
    }
    RankColumns(cells, KindWeek);
    StampChanged(before, sumBefore, KindWeek);
    SendChanged();
}

// ---- corrections ----

void MatrixSumRoomSubject2::SetCorrections(Corrections* corrections)
{
    FollowCorrections(*this, m_corrections, corrections);
    m_rankedCorrections = 0;
    SetDirty();
}

// The correction alone, without the counts. Values are empty when there are no corrections or the
// position lies outside the header lists.
CorrectionValues MatrixSumRoomSubject2::CorrectionAt(const CPoint& pos)
{
    const HeaderCellListPtr& rooms = GetRowHeaderList();
    const HeaderCellListPtr& subjects = GetColHeaderList();
    if (!m_corrections || !rooms || !subjects || pos.x < 0 || pos.y < 0 ||
        static_cast<unsigned>(pos.y) >= rooms->GetCount() || static_cast<unsigned>(pos.x) >= subjects->GetCount())
        return {};
    return m_corrections->OfClass(rooms->GetCells()[static_cast<size_t>(pos.y)].get(),
                                  subjects->GetCells()[static_cast<size_t>(pos.x)].get());
}

// Counts plus the class total of the corrections, or empty values where no summary cell stands.
// Unlike in RankValue, the correction is added to a count of 0 as well: 0 with a correction of 3
// gives 3.
CorrectionValues MatrixSumRoomSubject2::CorrectedCountsAt(const CPoint& pos)
{
    const auto* cell = dynamic_cast<const CellSumRoomSubject2*>(GetCell(pos));
    if (!cell)
        return {};
    CorrectionValues counts = ClassTotal(GetRowHeaderCell(pos).get(), GetColHeaderCell(pos).get());
    counts.curr += cell->m_currNum;
    counts.plan += cell->m_planNum;
    return counts;
}

// Without a corrections object the values come from the subject alone, so the result need not be 0
// then.
CorrectionValues MatrixSumRoomSubject2::ClassTotal(const CellBase2* room, const CellBase2* subject) const
{
    return m_corrections ? m_corrections->ClassTotalOf(room, subject) : Corrections::OfSubject(subject);
}
