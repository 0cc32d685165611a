#include "ListIndex.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::size_t kMinSlots = 16;

} // namespace

std::uint64_t ListIndex::HashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

void ListIndex::Clear()
{
    // The slots are wiped by the next fill: a list changed many times between two lookups pays once.
    m_named = 0;
    m_bytes.clear();
    m_cells.clear();
    m_dirty = true;
}

void ListIndex::Reserve(std::size_t count)
{
    std::size_t slots = kMinSlots;
    while (slots < 2 * count)
        slots *= 2;
    if (m_named == 0 && slots > m_names.size()) {
        m_names.assign(slots, NameSlot{0, 0, 0, -1});
        m_dirty = false;
    }
    m_cells.reserve(count);
}

void ListIndex::Wipe()
{
    if (m_names.size() < kMinSlots)
        m_names.resize(kMinSlots);
    std::fill(m_names.begin(), m_names.end(), NameSlot{0, 0, 0, -1});
    m_dirty = false;
}

void ListIndex::Grow()
{
    std::vector<NameSlot> names(2 * m_names.size(), NameSlot{0, 0, 0, -1});
    const std::size_t mask = names.size() - 1;
    for (const NameSlot& slot : m_names)
        if (slot.index >= 0) {
            std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
            while (names[at].index >= 0)
                at = (at + 1) & mask;
            names[at] = slot;
        }
    m_names.swap(names);
}

bool ListIndex::Add(std::string_view name, const CellBase2* cell, int index)
{
    if (m_dirty || m_names.empty())
        Wipe();
    if (2 * (m_named + 1) > m_names.size())
        Grow();
    const std::size_t mask = m_names.size() - 1;
    const std::uint64_t hash = HashOf(name);
    bool added = false;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (m_names[at].index >= 0 && !(m_names[at].hash == hash && NameAt(m_names[at]) == name))
        at = (at + 1) & mask;
    if (m_names[at].index < 0) {
        m_names[at] = NameSlot{hash, static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(name.size()),
                               index};
        m_bytes.append(name);
        ++m_named;
        added = true;
    }
    m_cells.emplace(cell, index);
    return added;
}

int ListIndex::FindName(std::string_view name) const
{
    if (m_named == 0)
        return -1;
    const std::size_t mask = m_names.size() - 1;
    const std::uint64_t hash = HashOf(name);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask; m_names[at].index >= 0; at = (at + 1) & mask)
        if (m_names[at].hash == hash && NameAt(m_names[at]) == name)
            return m_names[at].index;
    return -1;
}

int ListIndex::FindCell(const CellBase2* cell) const
{
    return m_cells.find(cell);
}
