/*
 * Stores and looks up pair corrections by passing each call on to a generic store with three-part
 * keys. The key order is teacher, class, subject; Find, Put and Of build keys in it, and Resolve
 * and ForEach rely on the same order, so it can only be changed in all of them together.
 */
#include "PairCorrections.h"

std::optional<PairCorrections::Values> PairCorrections::Find(const CellBase2* teacher, const CellBase2* room,
                                                             const CellBase2* subject) const
{
    return m_store.Find({teacher, room, subject});
}

void PairCorrections::Put(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject,
                          const std::optional<Values>& values)
{
    m_store.Put({teacher, room, subject}, values);
}

PairCorrections::Values PairCorrections::Resolved::Of(const CellBase2* teacher, const CellBase2* room,
                                                      const CellBase2* subject) const
{
    return m_resolved.Of({teacher, room, subject});
}

PairCorrections::Resolved PairCorrections::Resolve(const ListedItems& teachers, const ListedItems& rooms,
                                                   const ListedItems& subjects) const
{
    Resolved resolved;
    // The lists stand in key order, so each part of an entry is matched against the list of its
    // own kind.
    resolved.m_resolved = m_store.Resolve({&teachers, &rooms, &subjects});
    return resolved;
}

void PairCorrections::ForEach(const std::function<void(const CellBase2*, const CellBase2*, const CellBase2*,
                                                       const Values&)>& f) const
{
    m_store.ForEach([&](const CorrectionStore<3>::Items& items, const Values& values) {
        f(items[0], items[1], items[2], values);
    });
}
