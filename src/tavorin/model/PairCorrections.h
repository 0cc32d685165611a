#pragma once

#include "CorrectionStore.h"

#include <functional>
#include <optional>
#include <tuple>

class ListedItems;

// The corrections a user entered on subject-class-teacher pairs, one entry per (teacher, class,
// subject) triple. The pair list is derived from the lessons and rebuilt whenever they change which
// pairs exist; its cells show what this store holds for their triples. An entry stays while its pair
// is gone from the list (its lessons undone, its class deleted), so that the pair comes back with it.
// An entry refers to its items as every reference does (CorrectionStore).
class PairCorrections {
public:
    using Values = CorrectionValues;
    // Teacher, class, subject; teacher and class may be null.
    using Triple = std::tuple<const CellBase2*, const CellBase2*, const CellBase2*>;

    // The entry made for exactly these objects; none when they have none of their own.
    std::optional<Values> Find(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;
    // Gives exactly these objects their own entry, or takes it away (none).
    void Put(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject, const std::optional<Values>& values);
    void Clear() { m_store.Clear(); }
    bool Empty() const { return m_store.Empty(); }

    // What each listed triple takes: an entry stands for the triple its references stand for among the
    // listed items (none when one of them stands for nothing). An entry made for the listed objects
    // themselves comes before one that stands for them by a name.
    class Resolved {
    public:
        bool Empty() const { return m_resolved.Empty(); }
        Values Of(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;
        // Every listed triple that takes a correction, in no particular order: f(teacher, room, subject,
        // values).
        template <class F>
        void ForEach(F f) const
        {
            m_resolved.ForEach([&](const CorrectionStore<3>::Items& items, const Values& values) {
                f(items[0], items[1], items[2], values);
            });
        }

    private:
        friend class PairCorrections;
        CorrectionStore<3>::Resolved m_resolved;
    };
    Resolved Resolve(const ListedItems& teachers, const ListedItems& rooms, const ListedItems& subjects) const;

    // Every entry with the items it refers to as they stand now (null for none, or for an item gone).
    void ForEach(const std::function<void(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject,
                                          const Values& values)>& f) const;

private:
    CorrectionStore<3> m_store;
};
