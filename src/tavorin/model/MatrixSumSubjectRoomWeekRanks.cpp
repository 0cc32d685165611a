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

void MatrixSumSubjectRoomWeek::RankWeek(size_t week, const PendingGroups& pending,
                                        const std::vector<CellSumSubjectRoomWeek*>& cells)
{
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    std::vector<int> groups;
    if (pending.all) {
        for (size_t g = 0; g < m_groupEnds.size(); ++g)
            groups.push_back(static_cast<int>(g));
    } else {
        groups = pending.groups;
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    }

    // Twelve rankings per group: three measures, plain and corrected, of both sets. One pass finds each
    // one's lowest and highest value and whether a third value lies between; a second sets the marks.
    constexpr int kRanks = 12;
    std::vector<CellSumSubjectRoomWeek::Counts*> members;
    for (int g : groups) {
        if (g < 0 || static_cast<size_t>(g) >= m_groupEnds.size())
            continue;
        const size_t start = g == 0 ? 0 : static_cast<size_t>(m_groupEnds[static_cast<size_t>(g) - 1]);
        const size_t end = static_cast<size_t>(m_groupEnds[static_cast<size_t>(g)]);
        members.clear();
        for (size_t y = start; y < end; ++y)
            if (y * cols + week < cells.size() && cells[y * cols + week])
                members.push_back(&cells[y * cols + week]->m_counts);
        auto value = [](const CellSumSubjectRoomWeek::Counts& c, int rank, int& out) {
            const int set = rank & 1;
            const int kind = (rank >> 1) & 1;
            const int measure = rank >> 2;
            const int plain = measure == 0 ? c.weekNum[set] : measure == 1 ? c.yearTotal[set] : c.termTotal[set];
            out = plain + (kind == 1 ? c.offset[set] : 0);
            return plain > 0;
        };
        auto mark = [](CellSumSubjectRoomWeek::Counts& c, int rank) -> std::int32_t& {
            const int set = rank & 1;
            const int kind = (rank >> 1) & 1;
            const int measure = rank >> 2;
            return measure == 0 ? c.order1[kind][set] : measure == 1 ? c.order2[kind][set] : c.order3[kind][set];
        };
        int low[kRanks], high[kRanks];
        bool any[kRanks] = {}, third[kRanks] = {};
        for (const CellSumSubjectRoomWeek::Counts* c : members)
            for (int r = 0; r < kRanks; ++r) {
                int v;
                if (!value(*c, r, v))
                    continue;
                if (!any[r]) {
                    any[r] = true;
                    low[r] = high[r] = v;
                } else if (v < low[r]) {
                    third[r] = third[r] || low[r] != high[r];
                    low[r] = v;
                } else if (v > high[r]) {
                    third[r] = third[r] || low[r] != high[r];
                    high[r] = v;
                } else if (v != low[r] && v != high[r]) {
                    third[r] = true;
                }
            }
        for (CellSumSubjectRoomWeek::Counts* c : members)
            for (int r = 0; r < kRanks; ++r) {
                std::int32_t& m = mark(*c, r);
                m = 0;
                int v;
                if (!value(*c, r, v) || low[r] == high[r])
                    continue;
                if (v == low[r])
                    m = -1;
                else if (third[r] && v == high[r])
                    m = 1;
            }
    }
}

void MatrixSumSubjectRoomWeek::RecalcPendingRows()
{
    Update();
    BuildRowIndex();
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    if (m_pendingWeeks.size() != cols || m_pendingGroups.size() != cols)
        return;
    for (size_t w = 0; w < cols; ++w) {
        if (!m_pendingWeeks[w])
            continue;
        RankWeek(w, m_pendingGroups[w], Cells());
        m_pendingWeeks[w] = false;
        m_pendingGroups[w].all = false;
        m_pendingGroups[w].groups.clear();
    }
}

void MatrixSumSubjectRoomWeek::BringUpToDate()
{
    RecalcPendingRows();
    MatrixBase2::BringUpToDate();
}
