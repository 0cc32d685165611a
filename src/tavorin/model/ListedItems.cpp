/*
 * Maps references to positions in a list, first by the object itself and then by the name the
 * reference gives. Assign must run again whenever the list or a name in it changes, since the
 * pointers and names are a snapshot.
 */
#include "ListedItems.h"

void ListedItems::Assign(const CellVector& cells)
{
    m_items.clear();
    m_byItem.clear();
    m_byItem.reserve(cells.size());
    m_byName.clear();
    for (const CellPtr& cell : cells) {
        const int index = static_cast<int>(m_items.size());
        // A null cell still takes its place, so positions here equal those in the list.
        m_items.push_back(cell.get());
        if (cell) {
            m_byItem.emplace(cell.get(), index);
            // For items of equal name emplace keeps the first index.
            m_byName.emplace(cell->GetName(), index);
        }
    }
}

int ListedItems::IndexOf(const CellBase2* item) const
{
    return m_byItem.find(item);
}

int ListedItems::IndexOfRef(const CellBase2& cell, unsigned slot, const CellBase2* item) const
{
    if (!item)
        return -1;
    if (const int index = IndexOf(item); index >= 0)
        return index;
    const CellRefSlots& refs = cell.GetRefList();
    // Only a reference made from a cell may fall back to the name; any other stands for nothing
    // once its item is not listed.
    if (slot >= refs.size() || !refs[slot].IsMadeFromCell())
        return -1;
    const auto it = m_byName.find(refs[slot].GivenName());
    return it == m_byName.end() ? -1 : it->second;
}

const CellBase2* ListedItems::ItemOfRef(const CellBase2& cell, unsigned slot) const
{
    const int index = IndexOfRef(cell, slot);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)];
}

const CellBase2* ListedItems::ItemOfRef(const CellWeakRef& ref) const
{
    const CellBase2* item = ref.IsMadeFromCell() ? ref.Peek() : nullptr;
    if (!item)
        return nullptr;
    if (IndexOf(item) >= 0)
        return item;
    const auto it = m_byName.find(ref.GivenName());
    return it == m_byName.end() ? nullptr : m_items[static_cast<size_t>(it->second)];
}
