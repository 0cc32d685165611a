#include "ListIndex.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::size_t kMinSlots = 16;

std::size_t CellHash(const CellBase2* cell)
{
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(cell) >> 4) * 0x9E3779B97F4A7C15ull >> 16);
}

} // namespace

std::uint64_t ListIndex::HashOf(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

void ListIndex::Clear()
{
    // The slots are wiped by the next fill: a list changed many times between two lookups pays once.
    m_named = 0;
    m_celled = 0;
    m_bytes.clear();
    m_dirty = true;
}

void ListIndex::Reserve(std::size_t count)
{
    std::size_t slots = kMinSlots;
    while (slots < 2 * count)
        slots *= 2;
    if (m_named == 0 && m_celled == 0 && slots > m_names.size()) {
        m_names.assign(slots, NameSlot{0, 0, 0, -1});
        m_cells.assign(slots, CellSlot{nullptr, -1});
        m_dirty = false;
    }
}

void ListIndex::Wipe()
{
    if (m_names.size() < kMinSlots) {
        m_names.resize(kMinSlots);
        m_cells.resize(kMinSlots);
    }
    std::fill(m_names.begin(), m_names.end(), NameSlot{0, 0, 0, -1});
    std::fill(m_cells.begin(), m_cells.end(), CellSlot{nullptr, -1});
    m_dirty = false;
}

void ListIndex::Grow()
{
    std::vector<NameSlot> names(2 * m_names.size(), NameSlot{0, 0, 0, -1});
    std::vector<CellSlot> cells(2 * m_cells.size(), CellSlot{nullptr, -1});
    const std::size_t mask = names.size() - 1;
    for (const NameSlot& slot : m_names)
        if (slot.index >= 0) {
            std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
            while (names[at].index >= 0)
                at = (at + 1) & mask;
            names[at] = slot;
        }
    for (const CellSlot& slot : m_cells)
        if (slot.index >= 0) {
            std::size_t at = CellHash(slot.cell) & mask;
            while (cells[at].index >= 0)
                at = (at + 1) & mask;
            cells[at] = slot;
        }
    m_names.swap(names);
    m_cells.swap(cells);
}

bool ListIndex::Add(std::string_view name, const CellBase2* cell, int index)
{
    if (m_dirty || m_names.empty())
        Wipe();
    if (2 * (m_named + 1) > m_names.size() || 2 * (m_celled + 1) > m_cells.size())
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
    at = CellHash(cell) & mask;
    while (m_cells[at].index >= 0 && m_cells[at].cell != cell)
        at = (at + 1) & mask;
    if (m_cells[at].index < 0) {
        m_cells[at] = CellSlot{cell, index};
        ++m_celled;
    }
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
    if (m_celled == 0)
        return -1;
    const std::size_t mask = m_cells.size() - 1;
    for (std::size_t at = CellHash(cell) & mask; m_cells[at].index >= 0; at = (at + 1) & mask)
        if (m_cells[at].cell == cell)
            return m_cells[at].index;
    return -1;
}
