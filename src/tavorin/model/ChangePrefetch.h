#pragma once

#include "CellBase2.h"
#include "MatrixBase2.h"

#include <cstddef>
#include <vector>

// Readers of an edit's told places meet lessons that lie all over the heap. Asking for the cells a few
// changes ahead early, and for their references a little later, lets the fetches overlap the work on the
// current change.
namespace change_prefetch {

constexpr size_t kCellsAhead = 16;
constexpr size_t kRefsAhead = 8;

// The cell now at a told place, or null where the place lies outside the grid.
inline const CellBase2* CellAt(const CellGrid& grid, const CPoint& pos)
{
    if (pos.y < 0 || pos.x < 0 || static_cast<size_t>(pos.y) >= grid.size() ||
        static_cast<size_t>(pos.x) >= grid[static_cast<size_t>(pos.y)].size())
        return nullptr;
    return grid[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)].get();
}

// Every cache line of bytes bytes from data.
inline void FetchBytes(const void* data, size_t bytes)
{
    const char* at = static_cast<const char*>(data);
    for (size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(at + offset);
}

// Every line of the cell's reference slots: a lesson's slots span several, and its readers want the
// class and subject slots, not only the first.
inline void FetchRefs(const CellBase2* cell)
{
    if (cell)
        FetchBytes(cell->PeekRefStorage(), cell->PeekRefStorageCount() * sizeof(CellWeakRef));
}

// Before working on change c: the current cells ahead, and with withBefore also the cells they replaced.
inline void Ahead(const CellGrid& grid, const std::vector<MutedChange>& changes, size_t c, bool withBefore)
{
    if (c + kCellsAhead < changes.size()) {
        const MutedChange& ahead = changes[c + kCellsAhead];
        if (withBefore)
            __builtin_prefetch(ahead.before.get());
        __builtin_prefetch(CellAt(grid, ahead.pos));
    }
    if (c + kRefsAhead < changes.size()) {
        const MutedChange& ahead = changes[c + kRefsAhead];
        if (withBefore)
            FetchRefs(ahead.before.get());
        FetchRefs(CellAt(grid, ahead.pos));
    }
}

} // namespace change_prefetch
