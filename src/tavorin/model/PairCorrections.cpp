#include "PairCorrections.h"

#include "ListedItems.h"

#include <algorithm>

bool PairCorrections::Entry::Is(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const
{
    const CellBase2* items[3] = {teacher, room, subject};
    for (int i = 0; i < 3; ++i) {
        if (!items[i] ? refs[i].IsMadeFromCell() : refs[i].LockDirect().get() != items[i])
            return false;
    }
    return true;
}

std::optional<PairCorrections::Values> PairCorrections::Find(const CellBase2* teacher, const CellBase2* room,
                                                             const CellBase2* subject) const
{
    for (const Entry& entry : m_entries)
        if (entry.Is(teacher, room, subject))
            return entry.values;
    return std::nullopt;
}

void PairCorrections::Put(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject,
                          const std::optional<Values>& values)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& entry) { return entry.Is(teacher.get(), room.get(), subject.get()); });
    if (it == m_entries.end()) {
        if (values)
            m_entries.push_back({{CellWeakRef(teacher), CellWeakRef(room), CellWeakRef(subject)}, *values});
    } else if (values) {
        it->values = *values;
    } else {
        m_entries.erase(it);
    }
}

std::size_t PairCorrections::Resolved::Hash::operator()(const Triple& key) const
{
    const auto mix = [](std::size_t seed, const void* p) {
        return (seed ^ std::hash<const void*>()(p)) * 0x9E3779B97F4A7C15ull;
    };
    return mix(mix(mix(0, std::get<0>(key)), std::get<1>(key)), std::get<2>(key));
}

PairCorrections::Values PairCorrections::Resolved::Of(const CellBase2* teacher, const CellBase2* room,
                                                      const CellBase2* subject) const
{
    if (m_values.empty())
        return {};
    const auto it = m_values.find(Triple(teacher, room, subject));
    return it == m_values.end() ? Values() : it->second.values;
}

PairCorrections::Resolved PairCorrections::Resolve(const ListedItems& teachers, const ListedItems& rooms,
                                                   const ListedItems& subjects) const
{
    Resolved resolved;
    const ListedItems* lists[3] = {&teachers, &rooms, &subjects};
    for (const Entry& entry : m_entries) {
        const CellBase2* items[3] = {};
        bool gone = false;
        bool own = true;
        for (int i = 0; i < 3 && !gone; ++i) {
            if (!entry.refs[i].IsMadeFromCell())
                continue;
            items[i] = lists[i]->ItemOfRef(entry.refs[i]);
            // Read without an item that is gone, the entry would pass for another pair's.
            gone = !items[i];
            own = own && entry.refs[i].LockDirect().get() == items[i];
        }
        if (gone)
            continue;
        const auto [it, added] = resolved.m_values.try_emplace(Triple(items[0], items[1], items[2]),
                                                               Resolved::Entry{entry.values, own});
        // Of two entries standing for one triple, its own comes first, then the one entered later.
        if (!added && (own || !it->second.own))
            it->second = {entry.values, own};
    }
    return resolved;
}

void PairCorrections::ForEach(const std::function<void(const CellBase2*, const CellBase2*, const CellBase2*,
                                                       const Values&)>& f) const
{
    for (const Entry& entry : m_entries)
        f(entry.refs[0].Peek(), entry.refs[1].Peek(), entry.refs[2].Peek(), entry.values);
}
