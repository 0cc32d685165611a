#include "MatrixSumSubjectRoomWeek.h"

#include <algorithm>

// The rankings of the pairs of one subject and grade, renewed week by week when a reader asks.

int MatrixSumSubjectRoomWeek::GroupOf(size_t row) const
{
    auto it = std::upper_bound(m_groupEnds.begin(), m_groupEnds.end(), static_cast<int>(row));
    return static_cast<int>(it - m_groupEnds.begin());
}

void MatrixSumSubjectRoomWeek::ClearPending()
{
    std::fill(m_pendingWeeks.begin(), m_pendingWeeks.end(), false);
    for (PendingGroups& p : m_pendingGroups) {
        p.all = false;
        p.groups.clear();
    }
}

void MatrixSumSubjectRoomWeek::MarkPending(size_t fromWeek, const std::vector<int>& groups, bool all)
{
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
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

namespace {

// Twelve rankings per group and week: three measures (week count, year total, term total), plain and
// corrected, of both sets. Rank r is measure r / 4, kind (r / 2) % 2, set r % 2.
constexpr int kRanks = 12;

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

template <class Place>
bool AnyMark(const Place& c)
{
    for (const auto& measure : c.order)
        for (const auto& kind : measure)
            for (std::int8_t mark : kind)
                if (mark != 0)
                    return true;
    return false;
}

// The lowest and highest value of one ranking, and whether a third value lies between them.
struct RankSpan {
    int low = 0;
    int high = 0;
    bool any = false;
    bool third = false;

    void Add(int v)
    {
        if (!any) {
            any = true;
            low = high = v;
        } else if (v < low) {
            third = third || low != high;
            low = v;
        } else if (v > high) {
            third = third || low != high;
            high = v;
        } else if (v != low && v != high) {
            third = true;
        }
    }
    std::int32_t MarkOf(int v) const
    {
        if (low == high)
            return 0;
        if (v == low)
            return -1;
        return third && v == high ? 1 : 0;
    }
};

} // namespace

void MatrixSumSubjectRoomWeek::RankGroup(size_t group, const std::vector<size_t>& weeks)
{
    const size_t cols = m_placeCols;
    const size_t start = group == 0 ? 0 : static_cast<size_t>(m_groupEnds[group - 1]);
    const size_t end = std::min(static_cast<size_t>(m_groupEnds[group]), m_placeRows);
    auto offsetsOf = [&](size_t y, int (&out)[2]) {
        for (int set = 0; set < 2; ++set)
            out[set] = y < m_rowOffsets[set].size() ? m_rowOffsets[set][y] : 0;
    };
    // Rows outer and weeks inner walk the places in the order the array holds them.
    std::vector<RankSpan> spans(weeks.size() * kRanks);
    for (size_t y = start; y < end; ++y) {
        int offsets[2];
        offsetsOf(y, offsets);
        for (size_t k = 0; k < weeks.size(); ++k) {
            const PlaceCounts& c = m_places[y * cols + weeks[k]];
            if (!Ranked(c))
                continue;
            for (int r = 0; r < kRanks; ++r) {
                int v;
                if (RankValue(c, offsets, r, v))
                    spans[k * kRanks + static_cast<size_t>(r)].Add(v);
            }
        }
    }
    // The counts are in step already: a made cell follows only where its marks changed.
    const CellGrid& grid = MutableCells();
    for (size_t y = start; y < end; ++y) {
        int offsets[2];
        offsetsOf(y, offsets);
        const bool anyMade = y < grid.size() && !grid[y].empty();
        for (size_t k = 0; k < weeks.size(); ++k) {
            PlaceCounts& c = m_places[y * cols + weeks[k]];
            const bool ranked = Ranked(c);
            bool changed = false;
            if (!ranked) {
                // Out of every ranking: no marks.
                changed = AnyMark(c);
                for (auto& measure : c.order)
                    for (auto& kind : measure)
                        kind[0] = kind[1] = 0;
            }
            for (int r = 0; ranked && r < kRanks; ++r) {
                int v;
                const auto mark = static_cast<std::int8_t>(
                    RankValue(c, offsets, r, v) ? spans[k * kRanks + static_cast<size_t>(r)].MarkOf(v) : 0);
                changed = changed || RankMark(c, r) != mark;
                RankMark(c, r) = mark;
            }
            if (changed && anyMade)
                if (CellSumSubjectRoomWeek* cell = MadeCell(y, weeks[k]))
                    ExpandCounts(y, weeks[k], cell->m_counts);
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
    // Per group, the weeks whose ranking it must renew.
    const size_t groups = m_groupEnds.size();
    std::vector<std::vector<size_t>> weeksOf(groups);
    for (size_t w = 0; w < cols; ++w) {
        if (!m_pendingWeeks[w])
            continue;
        PendingGroups& pending = m_pendingGroups[w];
        if (pending.all) {
            for (std::vector<size_t>& weeks : weeksOf)
                weeks.push_back(w);
        } else {
            std::sort(pending.groups.begin(), pending.groups.end());
            pending.groups.erase(std::unique(pending.groups.begin(), pending.groups.end()), pending.groups.end());
            for (int g : pending.groups)
                if (g >= 0 && static_cast<size_t>(g) < groups)
                    weeksOf[static_cast<size_t>(g)].push_back(w);
        }
        m_pendingWeeks[w] = false;
        pending.all = false;
        pending.groups.clear();
    }
    for (size_t g = 0; g < groups; ++g)
        if (!weeksOf[g].empty())
            RankGroup(g, weeksOf[g]);
}

void MatrixSumSubjectRoomWeek::BringUpToDate()
{
    RecalcPendingRows();
    MatrixBase2::BringUpToDate();
}
