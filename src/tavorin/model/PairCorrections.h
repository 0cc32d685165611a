#pragma once

#include "CellBase2.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

class ListedItems;

// The corrections a user entered on subject-class-teacher pairs, one entry per (teacher, class,
// subject) triple. The pair list is derived from the lessons and rebuilt whenever they change which
// pairs exist; its cells show what this store holds for their triples. An entry stays while its pair
// is gone from the list (its lessons undone, its class deleted), so that the pair comes back with it.
// An entry refers to its items as every reference does (CellWeakRef): a renamed item keeps it, a
// deleted one stands for the listed item of its name or for none, and an undone deletion puts back
// the very item, so the entry holds again.
class PairCorrections {
public:
    struct Values {
        std::int32_t curr = 0; // actual hours
        std::int32_t plan = 0; // planned hours
        bool operator==(const Values&) const = default;
    };
    // Teacher, class, subject; teacher and class may be null.
    using Triple = std::tuple<const CellBase2*, const CellBase2*, const CellBase2*>;

    // The entry made for exactly these objects; none when they have none of their own.
    std::optional<Values> Find(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;
    // Gives exactly these objects their own entry, or takes it away (none).
    void Put(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject, const std::optional<Values>& values);
    void Clear() { m_entries.clear(); }
    bool Empty() const { return m_entries.empty(); }

    // What each listed triple takes: an entry stands for the triple its references stand for among the
    // listed items (none when one of them stands for nothing). An entry made for the listed objects
    // themselves comes before one that stands for them by a name.
    class Resolved {
    public:
        bool Empty() const { return m_values.empty(); }
        Values Of(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;

    private:
        friend class PairCorrections;
        struct Hash {
            std::size_t operator()(const Triple& key) const;
        };
        struct Entry {
            Values values;
            bool own;
        };
        std::unordered_map<Triple, Entry, Hash> m_values;
    };
    Resolved Resolve(const ListedItems& teachers, const ListedItems& rooms, const ListedItems& subjects) const;

    // Every entry with the items it refers to as they stand now (null for none, or for an item gone).
    void ForEach(const std::function<void(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject,
                                          const Values& values)>& f) const;

private:
    struct Entry {
        CellWeakRef refs[3]; // teacher, class, subject; an empty reference for none
        Values values;
        bool Is(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;
    };
    std::vector<Entry> m_entries;
};
