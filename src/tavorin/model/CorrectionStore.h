#pragma once

#include "CellBase2.h"
#include "ListedItems.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// An actual and a planned correction of counted periods, as a user enters them on a subject, a class
// and subject, or a subject, class and teacher.
struct CorrectionValues {
    std::int32_t curr = 0; // actual hours
    std::int32_t plan = 0; // planned hours
    bool operator==(const CorrectionValues&) const = default;
};

// Every correction lies within this bound either way: the summaries add up to 256 classes' corrections
// of three levels for one teacher and subject, and a class's row total those of 255 subjects, which
// then fit their 32-bit counts many times over. The dialogs and the edit door refuse more; the file
// reader takes more as the bound (ReadCorrectionValues).
constexpr std::int32_t kMaxCorrection = 99999;
inline bool IsCorrectionInBounds(long long value) { return value >= -kMaxCorrection && value <= kMaxCorrection; }

// The corrections a user entered on places named by N items (a class and a subject; a teacher, a class
// and a subject), one entry per combination of items, kept in the order entered. The places that show
// them are derived and rebuilt: they take what this holds. An entry refers to its items as every
// reference does (CellWeakRef): a renamed item keeps it, a deleted one stands for the listed item of
// its name or for none, and an undone deletion puts back the very item, so the entry holds again.
// Finding and putting an entry takes one look-up, so that a file's thousands of entries read in one pass.
template <std::size_t N>
class CorrectionStore {
public:
    using Items = std::array<const CellBase2*, N>; // an item may be null for none

    struct Hash {
        std::size_t operator()(const Items& items) const
        {
            std::size_t seed = 0;
            for (const CellBase2* item : items)
                seed = (seed ^ std::hash<const CellBase2*>()(item)) * 0x9E3779B97F4A7C15ull;
            return seed;
        }
    };

    // The entry made for exactly these objects; none when they have none of their own.
    std::optional<CorrectionValues> Find(const Items& items) const
    {
        const auto it = m_index.find(items);
        if (it == m_index.end() || !m_entries[it->second].Is(items))
            return std::nullopt;
        return m_entries[it->second].values;
    }

    // Gives exactly these objects their own entry, or takes it away (none).
    void Put(const std::array<CellPtr, N>& cells, const std::optional<CorrectionValues>& values)
    {
        Items items{};
        for (std::size_t i = 0; i < N; ++i)
            items[i] = cells[i].get();
        const auto it = m_index.find(items);
        const bool held = it != m_index.end() && m_entries[it->second].Is(items);
        ++m_revision;
        if (held && values) {
            m_entries[it->second].values = *values;
        } else if (held) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
            Reindex();
        } else if (values) {
            Entry entry;
            for (std::size_t i = 0; i < N; ++i)
                entry.refs[i] = CellWeakRef(cells[i]);
            entry.values = *values;
            // An entry of objects gone whose addresses the new ones took keeps its place, unindexed.
            m_index[items] = m_entries.size();
            m_entries.push_back(std::move(entry));
        }
    }

    void Clear()
    {
        m_entries.clear();
        m_index.clear();
        ++m_revision;
    }
    bool Empty() const { return m_entries.empty(); }
    // Moves with every change of the entries.
    std::uint64_t GetRevision() const { return m_revision; }

    // What each combination of listed items takes: an entry stands for the items its references stand
    // for among the listed ones (none when one of them stands for nothing). Of two entries standing for
    // the same items, one made for the listed objects themselves comes first, then the one entered later.
    class Resolved {
    public:
        bool Empty() const { return m_values.empty(); }
        CorrectionValues Of(const Items& items) const
        {
            if (m_values.empty())
                return {};
            const auto it = m_values.find(items);
            return it == m_values.end() ? CorrectionValues() : it->second.values;
        }
        // Every combination of listed items that takes a correction, in no particular order:
        // f(items, values).
        template <class F>
        void ForEach(F f) const
        {
            for (const auto& [items, entry] : m_values)
                f(items, entry.values);
        }

    private:
        friend class CorrectionStore;
        struct Entry {
            CorrectionValues values;
            bool own;
        };
        std::unordered_map<Items, Entry, Hash> m_values;
    };
    Resolved Resolve(const std::array<const ListedItems*, N>& lists) const
    {
        Resolved resolved;
        for (const Entry& entry : m_entries) {
            Items items{};
            bool gone = false;
            bool own = true;
            for (std::size_t i = 0; i < N && !gone; ++i) {
                if (!entry.refs[i].IsMadeFromCell())
                    continue;
                items[i] = lists[i]->ItemOfRef(entry.refs[i]);
                // Read without an item that is gone, the entry would pass for another place's.
                gone = !items[i];
                own = own && entry.refs[i].LockDirect().get() == items[i];
            }
            if (gone)
                continue;
            const auto [it, added] = resolved.m_values.try_emplace(items, typename Resolved::Entry{entry.values, own});
            if (!added && (own || !it->second.own))
                it->second = {entry.values, own};
        }
        return resolved;
    }

    // Every entry with the items it refers to as they stand now (null for none, or for an item gone).
    void ForEach(const std::function<void(const Items& items, const CorrectionValues& values)>& f) const
    {
        for (const Entry& entry : m_entries) {
            Items items{};
            for (std::size_t i = 0; i < N; ++i)
                items[i] = entry.refs[i].Peek();
            f(items, entry.values);
        }
    }

private:
    struct Entry {
        std::array<CellWeakRef, N> refs; // an empty reference for none
        CorrectionValues values;
        bool Is(const Items& items) const
        {
            for (std::size_t i = 0; i < N; ++i)
                if (!items[i] ? refs[i].IsMadeFromCell() : refs[i].LockDirect().get() != items[i])
                    return false;
            return true;
        }
    };
    void Reindex()
    {
        m_index.clear();
        for (std::size_t at = 0; at < m_entries.size(); ++at) {
            Items items{};
            for (std::size_t i = 0; i < N; ++i)
                items[i] = m_entries[at].refs[i].LockDirect().get();
            // An entry whose items are gone is found by no object of its own.
            if (m_entries[at].Is(items))
                m_index[items] = at;
        }
    }

    std::vector<Entry> m_entries;
    std::unordered_map<Items, std::size_t, Hash> m_index; // the own objects of each entry, at its place
    std::uint64_t m_revision = 0;
};
