#pragma once

#include "FlatIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CellBase2;

// A header list's lookups by name and by cell, rebuilt whole after every change of the list. The pair
// list is rebuilt on every edit that adds or drops a pair: one table per lookup and one block holding
// copies of the names, kept from one rebuild to the next, cost no allocation per cell to fill or to
// empty, as a node and a string per cell did.
//
// The first cell added under a name, and the first index added for a cell, is the one found. Names are
// copied when added: a cell renamed since is found by the name it had.
class ListIndex {
public:
    // Forgets every entry; the memory stays for the next fill.
    void Clear();
    // Before adding up to `count` entries to an empty index.
    void Reserve(std::size_t count);
    // Whether no name is held (cells are held only with their names).
    bool Empty() const { return m_named == 0; }
    // False when the name was held already (the name's first index stays, as does the cell's).
    bool Add(std::string_view name, const CellBase2* cell, int index);
    // -1 when not held.
    int FindName(std::string_view name) const;
    int FindCell(const CellBase2* cell) const;

private:
    struct NameSlot {
        std::uint64_t hash;
        std::uint32_t offset;
        std::uint32_t length;
        int index; // -1: free
    };
    static std::uint64_t HashOf(std::string_view name);
    std::string_view NameAt(const NameSlot& slot) const { return std::string_view(m_bytes).substr(slot.offset, slot.length); }
    void Wipe();
    void Grow();

    std::vector<NameSlot> m_names; // open addressing, a power of two long
    FlatIndex<const CellBase2*, std::hash<const CellBase2*>> m_cells;
    std::string m_bytes;
    std::size_t m_named = 0;
    bool m_dirty = false; // the slots still hold entries from before the last Clear
};
