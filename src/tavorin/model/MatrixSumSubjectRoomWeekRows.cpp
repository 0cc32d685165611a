#include "MatrixSumSubjectRoomWeek.h"

#include <algorithm>

// A lesson that names a new pair rebuilds the pair list: the pairs that stay keep their counts in
// their new rows, and only the periods whose lessons hit other rows now are counted again.

namespace {

int OldGroupOf(const std::vector<int>& groupEnds, size_t row)
{
    auto it = std::upper_bound(groupEnds.begin(), groupEnds.end(), static_cast<int>(row));
    return static_cast<int>(it - groupEnds.begin());
}

} // namespace

MatrixSumSubjectRoomWeek::Remap MatrixSumSubjectRoomWeek::RemapRows()
{
    if (!MutableRowList() || !MutableColList() || !m_rooms || (m_actualDirty && m_planDirty))
        return Remap::NotTried;
    // A set due for a full recount needs nothing carried over.
    const bool kept[2] = {!m_actualDirty, !m_planDirty};
    const size_t oldRows = m_placeRows;
    const size_t cols = m_placeCols;
    if (oldRows == 0 || !m_places.Fits(oldRows, cols) || MutableColList()->GetCount() != cols ||
        MutableCells().size() != oldRows || m_indexedKeys.size() != oldRows || m_indexedMembers.size() != oldRows ||
        m_groupEnds.empty() || static_cast<size_t>(m_groupEnds.back()) != oldRows)
        return Remap::NotTried;
    for (int set = 0; set < 2; ++set) {
        if (!kept[set])
            continue;
        const SetCache& cache = m_cache[set];
        // The hit cache knows every counted lesson's periods only while no index was built since.
        if (!cache.valid || !m_hitsCover[set] || m_uncachedLessons[set] || cache.rowCells.size() != oldRows ||
            cache.colCells.size() != cols || cache.rowCorrections.size() != oldRows)
            return Remap::NotTried;
    }

    const std::vector<CellTrio> oldKeys = std::move(m_indexedKeys);
    const std::vector<std::vector<int>> oldMembers = std::move(m_indexedMembers);
    const std::vector<int> oldGroupEnds = m_groupEnds;
    // Set aside whole (the index rebuild empties the one in place).
    HitTable oldHits;
    oldHits.swap(m_hitRows);
    m_keyHitsOf.clear();
    const std::vector<const CellBase2*> oldItems[3] = {m_listedTeachers.Items(), m_listedRooms.Items(),
                                                       m_listedSubjects.Items()};
    // The ends known of the old groups, which the index rebuilt below forgets: the groups that keep
    // their rows keep them.
    std::vector<char> oldEndsKnown;
    oldEndsKnown.swap(m_rankEndsKnown);
    std::vector<char> oldMarksFromEnds;
    oldMarksFromEnds.swap(m_marksFromEnds);
    // The list was rebuilt since the last count (or is due to be): not rebuilt again.
    m_memberRows.clear();
    BuildRowIndex();
    auto recountAll = [&] {
        m_actualDirty = m_planDirty = true;
        return Remap::RecountAll;
    };
    const HeaderCellListPtr& rowList = MutableRowList();
    const size_t newRows = rowList ? rowList->GetCount() : 0;
    if (newRows == 0 || m_indexedKeys.size() != newRows ||
        oldItems[0] != m_listedTeachers.Items() || oldItems[1] != m_listedRooms.Items() ||
        oldItems[2] != m_listedSubjects.Items())
        return recountAll();

    // The index just built finds each new row by its key: a key found at another row is held twice.
    // (Its entry of a subject alone names the subject's first row, which only a row of that very key
    // matches below.)
    for (size_t y = 0; y < newRows; ++y) {
        if (!m_indexedKeys[y].m_subject)
            return recountAll();
        if (m_rowIndex.find(m_indexedKeys[y]) != static_cast<int>(y))
            return recountAll();
    }
    std::vector<int> oldToNew(oldRows, -1);
    std::vector<int> newToOld(newRows, -1);
    for (size_t o = 0; o < oldRows; ++o) {
        if (!oldKeys[o].m_subject)
            return recountAll();
        const int found = m_rowIndex.find(oldKeys[o]);
        if (found < 0 || !(m_indexedKeys[static_cast<size_t>(found)] == oldKeys[o]))
            continue;
        if (newToOld[static_cast<size_t>(found)] >= 0)
            return recountAll();
        oldToNew[o] = found;
        newToOld[static_cast<size_t>(found)] = static_cast<int>(o);
    }
    // As many pairs in another order: a full recount highlights by position, which this would not.
    bool shifted = false;
    for (size_t y = 0; y < newRows && !shifted; ++y)
        shifted = newToOld[y] != static_cast<int>(y);
    if (shifted && newRows == oldRows)
        return recountAll();
    // Pairs added or dropped: a full recount would show no change highlight, and neither does this.
    m_touchless = shifted;
    auto mapRow = [&](int o) { return o < 0 ? -1 : oldToNew[static_cast<size_t>(o)]; };

    // Rows whose combined class gained or lost member rows count other rows now.
    std::vector<char> membersChanged(newRows, 1);
    std::vector<int> mapped;
    for (size_t y = 0; y < newRows; ++y) {
        const int o = newToOld[y];
        if (o < 0)
            continue;
        mapped.clear();
        for (int member : oldMembers[static_cast<size_t>(o)])
            mapped.push_back(mapRow(member));
        membersChanged[y] = mapped != m_memberRows[y];
    }

    // The lesson keys that hit other rows now: their periods are counted again.
    std::vector<int> recount[2];
    for (auto& [key, entry] : oldHits.map) {
        const std::array<int, 4> now = KeyRows(key.first, key.second);
        bool changed = false;
        for (size_t i = 0; i < now.size() && !changed; ++i) {
            // A hit row that was dropped takes its counts with it; the others keep theirs.
            const int was = mapRow(entry.rows[i]);
            changed = (was != now[i] && !(was < 0 && entry.rows[i] >= 0 && now[i] < 0)) ||
                      (now[i] >= 0 && membersChanged[static_cast<size_t>(now[i])]);
        }
        if (changed)
            for (int set = 0; set < 2; ++set)
                if (kept[set])
                recount[set].insert(recount[set].end(), entry.periods[set].begin(), entry.periods[set].end());
        entry.rows = now;
    }
    // The index rebuild emptied the hit map: the old one, its rows renewed, takes its place whole.
    m_hitRows.swap(oldHits);
    // A set due for a full recount covers its lessons again when recounted.
    m_hitsCover[0] = kept[0];
    m_hitsCover[1] = kept[1];

    // The same pairs in the same order (lessons named other combinations of them): only the pair
    // cells are new.
    const bool same = !shifted && newRows == oldRows;
    // The sums lose the rows that go: the rows that stay keep their counts and corrections, and new rows
    // count nothing with no correction.
    long long goneWeek[2] = {0, 0};
    long long goneWithOffset[2] = {0, 0};
    for (int set = 0; set < 2 && !same; ++set) {
        if (!kept[set])
            continue;
        for (size_t o = 0; o < oldRows; ++o) {
            if (oldToNew[o] >= 0)
                continue;
            const int offset = o < m_rowOffsets[set].size() ? m_rowOffsets[set][o] : 0;
            goneWithOffset[set] += static_cast<long long>(offset) * static_cast<long long>(cols);
            if (const PlaceCounts* row = m_places.Row(o))
                for (size_t x = 0; x < cols; ++x) {
                    goneWeek[set] += row[x].weekNum[set];
                    goneWithOffset[set] += row[x].weekNum[set];
                }
        }
    }
    // The counts, corrections and rank marks of the pairs that stay.
    if (!same)
        m_places.MoveRows(newToOld);
    m_placeRows = newRows;
    const CellVector& pairs = rowList->GetCells();
    for (int set = 0; set < 2 && !same; ++set) {
        std::vector<std::int32_t> offsets(newRows, 0);
        for (size_t y = 0; y < newRows; ++y)
            if (newToOld[y] >= 0 && static_cast<size_t>(newToOld[y]) < m_rowOffsets[set].size())
                offsets[y] = m_rowOffsets[set][static_cast<size_t>(newToOld[y])];
        m_rowOffsets[set].swap(offsets);
        // A set due for a full recount needs no more.
        if (!kept[set])
            continue;
        SetCache& cache = m_cache[set];
        std::vector<int> corrections(newRows, 0);
        for (size_t y = 0; y < newRows; ++y)
            if (newToOld[y] >= 0)
                corrections[y] = cache.rowCorrections[static_cast<size_t>(newToOld[y])];
        cache.rowCorrections.swap(corrections);
        // A period's hit rows stay ahead of their members.
        auto keep = [&](std::vector<int>& counted, size_t from, size_t to, size_t& kept) {
            for (size_t i = from; i < to; ++i)
                if (const int y = mapRow(counted[i]); y >= 0)
                    counted[kept++] = y;
        };
        for (size_t p = 0; p < cache.rowsOfCol.size(); ++p) {
            std::vector<int>& counted = cache.rowsOfCol[p];
            const size_t hits = std::min<size_t>(p < cache.hitsOfCol.size() ? cache.hitsOfCol[p] : 0, counted.size());
            size_t kept = 0;
            keep(counted, 0, hits, kept);
            if (p < cache.hitsOfCol.size())
                cache.hitsOfCol[p] = static_cast<std::uint32_t>(kept);
            keep(counted, hits, counted.size(), kept);
            counted.resize(kept);
            if (p < cache.moreHitsOfCol.size()) {
                std::vector<int>& more = cache.moreHitsOfCol[p];
                kept = 0;
                keep(more, 0, more.size(), kept);
                more.resize(kept);
            }
        }
        cache.weekSum -= goneWeek[set];
        cache.weekOffsetSum -= goneWithOffset[set];
    }
    for (int set = 0; set < 2; ++set) {
        SetCache& cache = m_cache[set];
        cache.rowCells.clear();
        for (const CellPtr& pair : pairs)
            cache.rowCells.push_back(pair.get());
        cache.rowRevision = rowList->GetRevision();
        std::vector<int>& changed = m_changedCols[set];
        changed.insert(changed.end(), recount[set].begin(), recount[set].end());
        // The new pairs' corrections, and those of pairs rebuilt with other ones.
        m_changedOnly[set] = true;
    }

    // Before the made cells are synced: they show marks that may follow the ends of the groups.
    RemapRanks(newToOld, oldToNew, oldGroupEnds, oldEndsKnown, oldMarksFromEnds);
    // Made cells stay at their places and show the pair now there, as after a full recount.
    FitRows();
    CellGrid& grid = MutableCells();
    for (size_t y = 0; y < grid.size() && y < pairs.size(); ++y) {
        for (const CellPtr& cell : grid[y])
            if (cell && pairs[y] && cell->GetRefCount() > 0 && cell->GetRefList()[0].LockDirect() != pairs[y])
                cell->SetRefCell(0, pairs[y], CellKind::SubjectRoom);
        if (newToOld[y] != static_cast<int>(y))
            SyncRow(y);
    }
    m_countedPairs.assign(pairs.begin(), pairs.end());
    m_countedRevision = rowList->GetRevision();
    NoteAllRenamed();
    SendChanged();
    return Remap::Done;
}

void MatrixSumSubjectRoomWeek::RemapRanks(const std::vector<int>& newToOld, const std::vector<int>& oldToNew,
                                          const std::vector<int>& oldGroupEnds, const std::vector<char>& oldEndsKnown,
                                          const std::vector<char>& oldMarksFromEnds)
{
    const size_t newGroups = m_groupEnds.size();
    const size_t oldGroups = oldGroupEnds.size();
    // A new group keeps its marks when its counted rows are exactly one old group's; rows new to it
    // count nothing yet and take no part in a ranking.
    constexpr int kNone = -2;
    std::vector<char> rerank(newGroups, 0);
    std::vector<int> sourceGroup(newGroups, kNone);
    for (size_t y = 0; y < newToOld.size(); ++y) {
        if (newToOld[y] < 0)
            continue;
        const size_t g = static_cast<size_t>(GroupOf(y));
        const int og = OldGroupOf(oldGroupEnds, static_cast<size_t>(newToOld[y]));
        if (sourceGroup[g] == kNone)
            sourceGroup[g] = og;
        else if (sourceGroup[g] != og)
            rerank[g] = 1;
    }
    std::vector<char> broken(oldGroups, 0);
    std::vector<int> targetGroup(oldGroups, kNone);
    for (size_t o = 0; o < oldToNew.size(); ++o) {
        const size_t og = static_cast<size_t>(OldGroupOf(oldGroupEnds, o));
        if (oldToNew[o] < 0) {
            broken[og] = 1;
            continue;
        }
        const int g = GroupOf(static_cast<size_t>(oldToNew[o]));
        if (targetGroup[og] == kNone)
            targetGroup[og] = g;
        else if (targetGroup[og] != g)
            broken[og] = 1;
    }
    for (size_t o = 0; o < oldToNew.size(); ++o)
        if (oldToNew[o] >= 0 && broken[static_cast<size_t>(OldGroupOf(oldGroupEnds, o))])
            rerank[static_cast<size_t>(GroupOf(static_cast<size_t>(oldToNew[o])))] = 1;

    // Rankings still pending name old groups: they move with their rows.
    std::vector<int> moved;
    for (size_t w = 0; w < m_pendingGroups.size() && w < m_pendingWeeks.size(); ++w) {
        PendingGroups& pending = m_pendingGroups[w];
        if (!m_pendingWeeks[w] || pending.all)
            continue;
        moved.clear();
        for (int og : pending.groups) {
            if (og < 0 || static_cast<size_t>(og) >= oldGroups)
                continue;
            const size_t from = og == 0 ? 0 : static_cast<size_t>(oldGroupEnds[static_cast<size_t>(og) - 1]);
            for (size_t o = from; o < static_cast<size_t>(oldGroupEnds[static_cast<size_t>(og)]); ++o)
                if (oldToNew[o] >= 0)
                    moved.push_back(GroupOf(static_cast<size_t>(oldToNew[o])));
        }
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        pending.groups = moved;
    }
    std::vector<int> groups;
    for (size_t g = 0; g < newGroups; ++g)
        if (rerank[g])
            groups.push_back(static_cast<int>(g));
    if (!groups.empty())
        MarkPending(0, groups, false);

    // A group that keeps its marks keeps its ends too: its values are the old group's, and its new rows
    // count nothing; the ends of a group of new rows alone are empty. Where this cannot be done, the
    // marks that followed old ends are left without them, and RecalcPendingRows ranks every group.
    const size_t cols = m_placeCols;
    const size_t oldPlaces = oldGroups * cols;
    if (oldPlaces == 0 || oldEndsKnown.size() != oldPlaces || oldMarksFromEnds.size() != oldPlaces ||
        m_rankEnds.size() != oldPlaces * kRanks)
        return;
    // The kept groups keep their order: each one's block of ends moves within the array, without a
    // fresh array of megabytes mapped and faulted in at every paste. Blocks
    // moving up go first from the top, those moving down then from the bottom: none is overwritten
    // before it moved.
    std::vector<std::pair<size_t, size_t>> moves; // (new group, old group)
    for (size_t g = 0; g < newGroups; ++g) {
        if (rerank[g] || sourceGroup[g] == kNone)
            continue;
        const size_t og = static_cast<size_t>(sourceGroup[g]);
        if (!moves.empty() && og <= moves.back().second)
            return;
        moves.emplace_back(g, og);
    }
    const size_t block = cols * kRanks;
    const size_t newSize = newGroups * block;
    if (newSize > m_rankEnds.size())
        m_rankEnds.resize(newSize);
    auto moveBlock = [&](size_t g, size_t og) {
        std::copy_n(m_rankEnds.begin() + static_cast<std::ptrdiff_t>(og * block), block,
                    m_rankEnds.begin() + static_cast<std::ptrdiff_t>(g * block));
    };
    for (const auto& [g, og] : moves)
        if (og > g)
            moveBlock(g, og);
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (it->second < it->first)
            moveBlock(it->first, it->second);
    std::vector<char> known(newGroups * cols, 0);
    std::vector<char> fromEnds(newGroups * cols, 0);
    for (size_t g = 0; g < newGroups; ++g) {
        if (rerank[g])
            continue;
        for (size_t w = 0; w < cols; ++w) {
            const size_t at = g * cols + w;
            if (sourceGroup[g] == kNone) {
                std::fill_n(&m_rankEnds[at * kRanks], kRanks, RankEnds());
                known[at] = 1;
                fromEnds[at] = 1;
                continue;
            }
            const size_t og = static_cast<size_t>(sourceGroup[g]);
            known[at] = oldEndsKnown[og * cols + w];
            fromEnds[at] = oldMarksFromEnds[og * cols + w];
        }
    }
    m_rankEnds.resize(newSize);
    m_rankEndsKnown.swap(known);
    m_marksFromEnds.swap(fromEnds);
}
