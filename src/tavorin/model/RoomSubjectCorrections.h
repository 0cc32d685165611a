#pragma once

#include "CorrectionStore.h"

#include <functional>
#include <optional>

// The corrections a user entered on the class-by-subject summary, one entry per (class, subject). The
// summary's places are rebuilt with its axes (a rebuild of the dated timetables, an open) and follow
// its lists; each shows what this store holds for its class and subject. An entry refers to its items
// as every reference does (CorrectionStore), so a rename keeps it and an undone deletion brings it back.
class RoomSubjectCorrections {
public:
    using Values = CorrectionValues;

    // The entry made for exactly these objects; none when they have none of their own.
    std::optional<Values> Find(const CellBase2* room, const CellBase2* subject) const
    {
        return m_store.Find({room, subject});
    }
    // Gives exactly these objects their own entry, or takes it away (none).
    void Put(const CellPtr& room, const CellPtr& subject, const std::optional<Values>& values)
    {
        m_store.Put({room, subject}, values);
    }
    void Clear() { m_store.Clear(); }
    bool Empty() const { return m_store.Empty(); }
    std::uint64_t GetRevision() const { return m_store.GetRevision(); }

    // What each listed class and subject show (CorrectionStore::Resolve).
    CorrectionStore<2>::Resolved Resolve(const ListedItems& rooms, const ListedItems& subjects) const
    {
        return m_store.Resolve({&rooms, &subjects});
    }

    // Every entry with the items it refers to as they stand now (null for an item gone).
    void ForEach(const std::function<void(const CellBase2* room, const CellBase2* subject, const Values& values)>& f) const
    {
        m_store.ForEach([&](const CorrectionStore<2>::Items& items, const Values& values) { f(items[0], items[1], values); });
    }

private:
    CorrectionStore<2> m_store;
};
