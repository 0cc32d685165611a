#include "MatrixSumSubjectRoomWeek.h"
#include "RankEnds.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

// The rankings of the pairs of one subject and grade, renewed week by week when a reader asks.

int MatrixSumSubjectRoomWeek::GroupOf(size_t row) const
{
    auto it = std::upper_bound(m_groupEnds.begin(), m_groupEnds.end(), static_cast<int>(row));
    return static_cast<int>(it - m_groupEnds.begin());
}

void MatrixSumSubjectRoomWeek::ClearPending()
{
    ForgetLiveRows();
    m_rankLog.clear();
    std::fill(m_pendingWeeks.begin(), m_pendingWeeks.end(), false);
    for (PendingGroups& p : m_pendingGroups) {
        p.all = false;
        p.groups.clear();
    }
}

void MatrixSumSubjectRoomWeek::MarkPending(size_t fromWeek, const std::vector<int>& groups, bool all)
{
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    // Rankings pending without their changed rows may leave marks on rows no list holds.
    if (all || !groups.empty() || m_pendingWeeks.size() != cols || m_pendingGroups.size() != cols)
        ForgetLiveRows();
    if (m_pendingWeeks.size() != cols || m_pendingGroups.size() != cols) {
        m_pendingWeeks.assign(cols, true);
        m_pendingGroups.assign(cols, PendingGroups{true, {}});
        return;
    }
    for (size_t w = fromWeek; w < cols; ++w) {
        m_pendingWeeks[w] = true;
        PendingGroups& p = m_pendingGroups[w];
        if (p.all)
            continue;
        if (all) {
            p.all = true;
            p.groups.clear();
        } else {
            p.groups.insert(p.groups.end(), groups.begin(), groups.end());
        }
    }
}

using rank_ends::AddValue;
using rank_ends::HasThird;
using rank_ends::MarkOf;
using rank_ends::RemoveValue;

namespace {

// Rank r is measure r / 4, kind (r / 2) % 2, set r % 2.

// The value ranked, given the row's corrections of both sets; false when the place takes no part (its
// plain value is not above 0).
template <class Place>
bool RankValue(const Place& c, const int (&offsets)[2], int rank, int& out)
{
    const int set = rank & 1;
    const int kind = (rank >> 1) & 1;
    const int measure = rank >> 2;
    const int plain = measure == 0 ? c.weekNum[set] : measure == 1 ? c.yearTotal[set] : c.termTotal[set];
    out = plain + (kind == 1 ? offsets[set] : 0);
    return plain > 0;
}

template <class Place>
std::int8_t& RankMark(Place& c, int rank)
{
    return c.order[rank >> 2][(rank >> 1) & 1][rank & 1];
}

// Whether the place takes part in any ranking: most pairs count nothing in most weeks (a teacher's
// subjects make pairs with every class), and those need no value computed.
template <class Place>
bool Ranked(const Place& c)
{
    for (int set = 0; set < 2; ++set)
        if (c.weekNum[set] > 0 || c.yearTotal[set] > 0 || c.termTotal[set] > 0)
            return true;
    return false;
}

// Adds week w to group g's weeks, listing g among the groups given some the first time.
void GiveWeek(std::vector<std::vector<size_t>>& weeksOf, std::vector<std::uint32_t>& given, size_t g, size_t w)
{
    if (weeksOf[g].empty())
        given.push_back(static_cast<std::uint32_t>(g));
    weeksOf[g].push_back(w);
}

} // namespace

const MatrixSumSubjectRoomWeek::RankEnds* MatrixSumSubjectRoomWeek::EndsOfMarks(size_t group, size_t week) const
{
    const size_t at = group * m_placeCols + week;
    if (week >= m_placeCols || group >= m_groupEnds.size() ||
        m_marksFromEnds.size() != m_groupEnds.size() * m_placeCols || m_rankEnds.size() != m_marksFromEnds.size() * kRanks ||
        !m_marksFromEnds[at])
        return nullptr;
    return &m_rankEnds[at * kRanks];
}

void MatrixSumSubjectRoomWeek::MarksOf(size_t y, size_t x, std::int32_t (&order1)[2][2], std::int32_t (&order2)[2][2],
                                       std::int32_t (&order3)[2][2]) const
{
    std::int32_t(*orders[3])[2][2] = {&order1, &order2, &order3};
    const PlaceCounts& c = m_places.At(y, x);
    const RankEnds* ends = EndsOfMarks(static_cast<size_t>(GroupOf(y)), x);
    if (!ends) {
        // A place out of every ranking holds no mark, whatever was stored before its counts left.
        const bool ranked = Ranked(c);
        for (int r = 0; r < kRanks; ++r)
            (*orders[r >> 2])[(r >> 1) & 1][r & 1] = ranked ? c.order[r >> 2][(r >> 1) & 1][r & 1] : 0;
        return;
    }
    int offsets[2];
    for (int set = 0; set < 2; ++set)
        offsets[set] = y < m_rowOffsets[set].size() ? m_rowOffsets[set][y] : 0;
    for (int r = 0; r < kRanks; ++r) {
        int v;
        (*orders[r >> 2])[(r >> 1) & 1][r & 1] = RankValue(c, offsets, r, v) ? MarkOf(ends[r], v) : 0;
    }
}

void MatrixSumSubjectRoomWeek::StoreMarks(size_t group, size_t week)
{
    const RankEnds* ends = EndsOfMarks(group, week);
    if (!ends)
        return;
    // Every row of the group: a row outside the live list may still hold marks stored long ago.
    const size_t start = group == 0 ? 0 : static_cast<size_t>(m_groupEnds[group - 1]);
    const size_t end = std::min(static_cast<size_t>(m_groupEnds[group]), m_placeRows);
    for (size_t y = start; y < end; ++y) {
        int offsets[2];
        for (int set = 0; set < 2; ++set)
            offsets[set] = y < m_rowOffsets[set].size() ? m_rowOffsets[set][y] : 0;
        // A row without places counts nothing, so takes no part and holds no mark.
        if (!m_places.HasRow(y))
            continue;
        PlaceCounts& c = m_places.MutableAt(y, week);
        for (int r = 0; r < kRanks; ++r) {
            int v;
            RankMark(c, r) = RankValue(c, offsets, r, v) ? MarkOf(ends[r], v) : 0;
        }
    }
    m_marksFromEnds[group * m_placeCols + week] = 0;
}

void MatrixSumSubjectRoomWeek::RefreshMadeCells(size_t group, size_t week)
{
    if (!m_cellsMade)
        return;
    const CellGrid& grid = MutableCells();
    // A row that counts in no week shows no marks whatever the ends: the live rows are enough.
    for (const size_t y : RowsToRank(group))
        if (y < grid.size() && week < grid[y].size() && grid[y][week])
            if (CellSumSubjectRoomWeek* cell = MadeCell(y, week))
                ExpandCounts(y, week, cell->m_counts);
}

const std::vector<std::uint32_t>& MatrixSumSubjectRoomWeek::RowsToRank(size_t group)
{
    if (group < m_liveRowsKnown.size() && m_liveRowsKnown[group])
        return m_liveRows[group];
    const size_t start = group == 0 ? 0 : static_cast<size_t>(m_groupEnds[group - 1]);
    const size_t end = std::min(static_cast<size_t>(m_groupEnds[group]), m_placeRows);
    m_allGroupRows.clear();
    for (size_t y = start; y < end; ++y)
        m_allGroupRows.push_back(static_cast<std::uint32_t>(y));
    return m_allGroupRows;
}

void MatrixSumSubjectRoomWeek::ForgetLiveRows()
{
    std::fill(m_liveRowsKnown.begin(), m_liveRowsKnown.end(), 0);
}

void MatrixSumSubjectRoomWeek::KeepLiveRows()
{
    const size_t groups = m_groupEnds.size();
    if (m_liveRowsKnown.size() != groups) {
        m_liveRowsKnown.assign(groups, 0);
        m_liveRows.resize(groups);
    }
    for (std::uint32_t y : m_loggedRows) {
        const size_t g = static_cast<size_t>(GroupOf(y));
        if (g >= groups || !m_liveRowsKnown[g] || CountsSomeWeek(static_cast<int>(y)))
            continue;
        std::vector<std::uint32_t>& rows = m_liveRows[g];
        auto it = std::lower_bound(rows.begin(), rows.end(), y);
        if (it != rows.end() && *it == y)
            rows.erase(it);
    }
    m_loggedRows.clear();
    // Every ranking is in step now, so a row that counts in no week holds no mark: listing the rows
    // that count is all it takes. Written places may hold counts their totals do not show.
    if (!m_totalsExact[0] || !m_totalsExact[1]) {
        m_rankedGroups.clear();
        return;
    }
    for (std::uint32_t g : m_rankedGroups) {
        if (g >= groups || m_liveRowsKnown[g])
            continue;
        const size_t start = g == 0 ? 0 : static_cast<size_t>(m_groupEnds[g - 1]);
        const size_t end = std::min(static_cast<size_t>(m_groupEnds[g]), m_placeRows);
        std::vector<std::uint32_t>& rows = m_liveRows[g];
        rows.clear();
        for (size_t y = start; y < end; ++y)
            if (CountsSomeWeek(static_cast<int>(y)))
                rows.push_back(static_cast<std::uint32_t>(y));
        m_liveRowsKnown[g] = 1;
    }
    m_rankedGroups.clear();
}

void MatrixSumSubjectRoomWeek::RankGroup(size_t group, const std::vector<size_t>& weeks)
{
    const size_t cols = m_placeCols;
    const std::vector<std::uint32_t>& rowsToRank = RowsToRank(group);
    // Rows outer and weeks inner walk the places in the order the array holds them.
    std::vector<RankEnds> spans(weeks.size() * kRanks);
    for (const size_t y : rowsToRank) {
        const PlaceCounts* row = m_places.Row(y);
        if (!row)
            continue;
        int offsets[2];
        for (int set = 0; set < 2; ++set)
            offsets[set] = y < m_rowOffsets[set].size() ? m_rowOffsets[set][y] : 0;
        for (size_t k = 0; k < weeks.size(); ++k) {
            const PlaceCounts& c = row[weeks[k]];
            if (!Ranked(c))
                continue;
            for (int r = 0; r < kRanks; ++r) {
                int v;
                if (RankValue(c, offsets, r, v))
                    AddValue(spans[k * kRanks + static_cast<size_t>(r)], v);
            }
        }
    }
    // The marks follow from the ends: no place is written, only the made cells are shown them.
    for (size_t k = 0; k < weeks.size(); ++k) {
        const size_t at = group * cols + weeks[k];
        std::copy_n(&spans[k * kRanks], kRanks, &m_rankEnds[at * kRanks]);
        m_rankEndsKnown[at] = 1;
        m_marksFromEnds[at] = 1;
        RefreshMadeCells(group, weeks[k]);
    }
}

void MatrixSumSubjectRoomWeek::ForgetRankEnds()
{
    std::fill(m_rankEndsKnown.begin(), m_rankEndsKnown.end(), 0);
}

void MatrixSumSubjectRoomWeek::LogRankChanges(int set, size_t row, size_t fromWeek)
{
    // Bounded: past it the groups are ranked whole, as before a log was kept.
    constexpr size_t kMaxRankLog = 1u << 16;
    if (m_rankLog.size() + m_placeCols > kMaxRankLog)
        FlushRankLog();
    const int offset = row < m_rowOffsets[set].size() ? m_rowOffsets[set][row] : 0;
    for (size_t w = fromWeek; w < m_placeCols; ++w) {
        const PlaceCounts& c = m_places.At(row, w);
        m_rankLog.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(w), set,
                             {c.weekNum[set], c.yearTotal[set], c.termTotal[set]}, offset});
    }
    MarkPending(fromWeek, {}, false);
}

void MatrixSumSubjectRoomWeek::FlushRankLog()
{
    if (!m_rankLog.empty())
        ForgetLiveRows();
    const size_t cols = m_pendingWeeks.size();
    if (m_pendingGroups.size() == cols) {
        for (const RankChange& c : m_rankLog) {
            if (c.week >= cols)
                continue;
            m_pendingWeeks[c.week] = true;
            PendingGroups& p = m_pendingGroups[c.week];
            const int g = GroupOf(c.row);
            if (!p.all && (p.groups.empty() || p.groups.back() != g))
                p.groups.push_back(g);
        }
    }
    m_rankLog.clear();
}

bool MatrixSumSubjectRoomWeek::RenewFromLog(size_t group, size_t week, const RankChange* begin, const RankChange* end)
{
    const size_t cols = m_placeCols;
    const size_t at = group * cols + week;
    if (!m_rankEndsKnown[at] || !m_marksFromEnds[at])
        return false;
    RankEnds* ends = &m_rankEnds[at * kRanks];
    RankEnds before[kRanks];
    std::copy_n(ends, kRanks, before);
    for (const RankChange* c = begin; c != end; ++c) {
        const PlaceCounts& now = m_places.At(c->row, week);
        const int set = c->set;
        const int offset = c->row < m_rowOffsets[set].size() ? m_rowOffsets[set][c->row] : 0;
        const int plainNow[3] = {now.weekNum[set], now.yearTotal[set], now.termTotal[set]};
        for (int measure = 0; measure < 3; ++measure)
            for (int kind = 0; kind < 2; ++kind) {
                const int wasPlain = c->plain[measure];
                const int isPlain = plainNow[measure];
                const int was = wasPlain + (kind == 1 ? c->offset : 0);
                const int is = isPlain + (kind == 1 ? offset : 0);
                if ((wasPlain > 0) == (isPlain > 0) && (wasPlain <= 0 || was == is))
                    continue;
                RankEnds& e = ends[measure * 4 + kind * 2 + set];
                // Added first, so that a value moving out past its end keeps the end known.
                if (isPlain > 0)
                    AddValue(e, is);
                if (wasPlain > 0 && !RemoveValue(e, was)) {
                    // Ranked whole before anything reads the marks.
                    m_rankEndsKnown[at] = 0;
                    return false;
                }
            }
    }
    // Where every ranking keeps its shape, every unchanged place keeps its mark and the changed rows'
    // made cells took theirs when their counts were synced; otherwise any made cell may show another.
    bool reshaped = false;
    for (int r = 0; r < kRanks && !reshaped; ++r)
        reshaped = !rank_ends::SameShape(before[r], ends[r]);
    if (reshaped) {
        RefreshMadeCells(group, week);
    } else if (m_cellsMade) {
        for (const RankChange* c = begin; c != end; ++c)
            if (CellSumSubjectRoomWeek* cell = MadeCell(c->row, week))
                ExpandCounts(c->row, week, cell->m_counts);
    }
    return true;
}

void MatrixSumSubjectRoomWeek::ApplyRankLog(std::vector<std::vector<size_t>>& weeksOf)
{
    std::vector<RankChange>& log = m_rankLog;
    if (log.empty())
        return;
    const size_t cols = m_placeCols;
    const size_t groups = m_groupEnds.size();
    // A place's first change holds its values as last ranked. Rows in order within a week keep each
    // group's changes together.
    std::stable_sort(log.begin(), log.end(), [](const RankChange& a, const RankChange& b) {
        return std::tie(a.week, a.row, a.set) < std::tie(b.week, b.row, b.set);
    });
    log.erase(std::unique(log.begin(), log.end(),
                          [](const RankChange& a, const RankChange& b) {
                              return a.week == b.week && a.row == b.row && a.set == b.set;
                          }),
              log.end());
    // A row that counts now joins its group's list before any walk over the list.
    for (const RankChange& c : log) {
        if (!m_loggedRows.empty() && m_loggedRows.back() == c.row)
            continue;
        m_loggedRows.push_back(c.row);
        const size_t g = static_cast<size_t>(GroupOf(c.row));
        if (g >= m_liveRowsKnown.size() || !m_liveRowsKnown[g] || !CountsSomeWeek(static_cast<int>(c.row)))
            continue;
        std::vector<std::uint32_t>& rows = m_liveRows[g];
        auto it = std::lower_bound(rows.begin(), rows.end(), c.row);
        if (it == rows.end() || *it != c.row)
            rows.insert(it, c.row);
    }
    std::sort(m_loggedRows.begin(), m_loggedRows.end());
    m_loggedRows.erase(std::unique(m_loggedRows.begin(), m_loggedRows.end()), m_loggedRows.end());
    std::vector<std::pair<size_t, size_t>> whole; // (group, week)
    for (size_t i = 0; i < log.size();) {
        const size_t week = log[i].week;
        const size_t g = static_cast<size_t>(GroupOf(log[i].row));
        const size_t groupEnd = g < groups ? static_cast<size_t>(m_groupEnds[g]) : SIZE_MAX;
        size_t j = i + 1;
        while (j < log.size() && log[j].week == week && log[j].row < groupEnd)
            ++j;
        const bool inGrid = g < groups && week < cols && groupEnd <= m_placeRows;
        if (inGrid && (m_rankedGroups.empty() || m_rankedGroups.back() != g))
            m_rankedGroups.push_back(static_cast<std::uint32_t>(g));
        if (inGrid && !std::binary_search(weeksOf[g].begin(), weeksOf[g].end(), week) &&
            !RenewFromLog(g, week, log.data() + i, log.data() + j))
            whole.emplace_back(g, week);
        i = j;
    }
    log.clear();
    for (const auto& [g, week] : whole)
        GiveWeek(weeksOf, m_weeksGiven, g, week);
    for (const auto& [g, week] : whole) {
        std::vector<size_t>& weeks = weeksOf[g];
        if (!std::is_sorted(weeks.begin(), weeks.end())) {
            std::sort(weeks.begin(), weeks.end());
            weeks.erase(std::unique(weeks.begin(), weeks.end()), weeks.end());
        }
    }
}

void MatrixSumSubjectRoomWeek::RecalcPendingRows()
{
    Update();
    BuildRowIndex();
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    if (m_pendingWeeks.size() != cols || m_pendingGroups.size() != cols || !PlacesFitGrid())
        return;
    // Per group, the weeks whose ranking it must renew. A large school has thousands of groups and one
    // lesson touches a few: the lists are kept (all empty between calls) and only the groups given
    // weeks, listed in m_weeksGiven, are visited.
    const size_t groups = m_groupEnds.size();
    std::vector<std::vector<size_t>>& weeksOf = m_weeksOf;
    if (weeksOf.size() != groups)
        weeksOf.assign(groups, {});
    m_weeksGiven.clear();
    for (size_t w = 0; w < cols; ++w) {
        if (!m_pendingWeeks[w])
            continue;
        PendingGroups& pending = m_pendingGroups[w];
        if (pending.all) {
            for (size_t g = 0; g < groups; ++g)
                GiveWeek(weeksOf, m_weeksGiven, g, w);
        } else {
            std::sort(pending.groups.begin(), pending.groups.end());
            pending.groups.erase(std::unique(pending.groups.begin(), pending.groups.end()), pending.groups.end());
            for (int g : pending.groups)
                if (g >= 0 && static_cast<size_t>(g) < groups)
                    GiveWeek(weeksOf, m_weeksGiven, static_cast<size_t>(g), w);
        }
        m_pendingWeeks[w] = false;
        pending.all = false;
        pending.groups.clear();
    }
    if (m_rankEndsKnown.size() != groups * cols || m_marksFromEnds.size() != groups * cols) {
        // Marks that followed ends sized otherwise are no one's now: every group-week is ranked whole.
        m_rankEnds.assign(groups * cols * kRanks, RankEnds());
        m_rankEndsKnown.assign(groups * cols, 0);
        m_marksFromEnds.assign(groups * cols, 0);
        m_weeksGiven.clear();
        for (size_t g = 0; g < groups; ++g) {
            std::vector<size_t>& weeks = weeksOf[g];
            weeks.resize(cols);
            for (size_t w = 0; w < cols; ++w)
                weeks[w] = w;
            if (cols > 0)
                m_weeksGiven.push_back(static_cast<std::uint32_t>(g));
        }
    }
    if (m_liveRowsKnown.size() != groups) {
        m_liveRowsKnown.assign(groups, 0);
        m_liveRows.assign(groups, {});
    }
    m_rankedGroups.clear();
    m_loggedRows.clear();
    ApplyRankLog(weeksOf);
    std::sort(m_weeksGiven.begin(), m_weeksGiven.end());
    for (const std::uint32_t g : m_weeksGiven) {
        RankGroup(g, weeksOf[g]);
        m_rankedGroups.push_back(g);
    }
    for (const std::uint32_t g : m_weeksGiven)
        weeksOf[g].clear();
    m_weeksGiven.clear();
    KeepLiveRows();
}

void MatrixSumSubjectRoomWeek::BringUpToDate()
{
    RecalcPendingRows();
    MatrixBase2::BringUpToDate();
}
