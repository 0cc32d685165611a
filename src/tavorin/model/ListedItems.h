#pragma once

#include "CellBase2.h"
#include "FlatIndex.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The items of a list as the summaries count them. A reference stands for the item it names while the
// list holds that item; once the item has left the list it stands for the listed item of the name the
// reference gives (CellWeakRef::GivenName: the name the item left with), or for none, as CellWeakRef
// finds it.
class ListedItems {
public:
    void Assign(const CellVector& cells);

    // -1 when the object is not listed.
    int IndexOf(const CellBase2* item) const;
    // The index that the reference of cell in slot stands for, -1 for none. item: what the reference
    // resolved to (null for none).
    int IndexOfRef(const CellBase2& cell, unsigned slot, const CellBase2* item) const;
    int IndexOfRef(const CellBase2& cell, unsigned slot) const
    {
        return IndexOfRef(cell, slot, cell.PeekRefCell(slot));
    }
    // The listed item the reference stands for, null for none.
    const CellBase2* ItemOfRef(const CellBase2& cell, unsigned slot) const;
    // The same for a reference held on its own.
    const CellBase2* ItemOfRef(const CellWeakRef& ref) const;

    const std::vector<const CellBase2*>& Items() const { return m_items; }

private:
    std::vector<const CellBase2*> m_items;
    // Asked for every lesson a summary counts.
    FlatIndex<const CellBase2*, std::hash<const CellBase2*>> m_byItem;
    std::unordered_map<std::string, int> m_byName;
};
