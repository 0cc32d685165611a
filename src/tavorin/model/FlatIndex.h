#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A lookup from keys to non-negative numbers that is emptied and filled whole many times over (the
// pair-by-week summary's row index, a header list's names and cells, on every edit that adds or drops
// a pair): open addressing in one array kept from one fill to the next, no allocation per key. The
// first number given a key stays.
template <class Key, class Hash>
class FlatIndex {
public:
    // Forgets every key; the memory stays for the next fill.
    void clear()
    {
        m_count = 0;
        m_dirty = true;
    }
    // Before adding up to `count` keys.
    void reserve(std::size_t count)
    {
        std::size_t slots = kMinSlots;
        while (slots < 2 * count)
            slots *= 2;
        if (m_count == 0 && slots > m_slots.size()) {
            m_slots.assign(slots, Slot());
            m_dirty = false;
        }
    }
    // False when the key was held (its first number stays). value >= 0.
    bool emplace(const Key& key, int value)
    {
        if (m_dirty || m_slots.empty()) {
            m_slots.resize(std::max(m_slots.size(), kMinSlots));
            std::fill(m_slots.begin(), m_slots.end(), Slot());
            m_dirty = false;
        }
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        Slot& slot = m_slots[Probe(m_slots, key)];
        if (slot.value >= 0)
            return false;
        slot.key = key;
        slot.value = value;
        ++m_count;
        return true;
    }
    // -1 when the key is not held.
    int find(const Key& key) const { return m_count == 0 ? -1 : m_slots[Probe(m_slots, key)].value; }

private:
    static constexpr std::size_t kMinSlots = 16;
    struct Slot {
        Key key{};
        int value = -1; // -1: free
    };
    // The key's slot, or the free slot where it would go.
    static std::size_t Probe(const std::vector<Slot>& slots, const Key& key)
    {
        const std::size_t mask = slots.size() - 1;
        // Mixed: a hash of aligned pointers may leave its low bits, which pick the slot, alike.
        std::size_t h = Hash()(key);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        std::size_t at = h & mask;
        while (slots[at].value >= 0 && !(slots[at].key == key))
            at = (at + 1) & mask;
        return at;
    }
    void Grow()
    {
        std::vector<Slot> slots(2 * m_slots.size());
        for (const Slot& slot : m_slots)
            if (slot.value >= 0)
                slots[Probe(slots, slot.key)] = slot;
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots; // a power of two long
    std::size_t m_count = 0;
    bool m_dirty = false; // the slots still hold keys from before the last clear
};
