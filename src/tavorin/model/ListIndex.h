#pragma once

#include "FlatIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CellBase2;

// A header list's lookups by name and by cell, rebuilt whole after every change of the list. The pair
// list is rebuilt on every edit that adds or drops a pair: one table per lookup and blocks holding
// copies of the names, kept from one rebuild to the next, cost no allocation per cell to fill or to
// empty, as a node and a string per cell did.
//
// The first cell added under a name, and the first index added for a cell, is the one found. Names are
// copied when added: a cell renamed since is found by the name it had.
class ListIndex {
public:
    ListIndex() = default;
    // The table's keys point into this index's own blocks.
    ListIndex(const ListIndex&) = delete;
    ListIndex& operator=(const ListIndex&) = delete;

    // Forgets every entry; the memory stays for the next fill.
    void Clear();
    // Before adding up to `count` entries to an empty index.
    void Reserve(std::size_t count);
    // Whether no name is held (cells are held only with their names).
    bool Empty() const { return m_named == 0; }
    // False when the name was held already (the name's first index stays, as does the cell's).
    bool Add(std::string_view name, const CellBase2* cell, int index);
    // -1 when not held.
    int FindName(std::string_view name) const { return m_names.find(name); }
    int FindCell(const CellBase2* cell) const { return m_cells.find(cell); }

private:
    // A copy of the name in the blocks, which never move while the index is filled.
    std::string_view Keep(std::string_view name);

    FlatIndex<std::string_view, std::hash<std::string_view>> m_names;
    FlatIndex<const CellBase2*, std::hash<const CellBase2*>> m_cells;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;
    std::size_t m_block = 0; // the block being filled
    std::size_t m_used = 0;  // bytes of it taken
    std::size_t m_named = 0;
};
