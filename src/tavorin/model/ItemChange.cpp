/*
 * Measures how much a changed master item matters to whatever is derived from it, and whether a
 * rename reaches references that go by name. One function compares two states of an item, one
 * picks the cell to look at, and one scans a list's member and reference slots. They keep no state
 * and leave the cells passed in unaltered.
 */
#include "ItemChange.h"

#include "CellMaster.h"
#include "HeaderCellListBase.h"

ItemChange ItemChangeOf(const CellBase2* before, const CellBase2* after)
{
    if (!before || !after || before->GetCellType() != after->GetCellType())
        return ItemChange::More;
    const CellBase2* compared = after;
    // Declared outside the block because compared may point into it until the comparison further
    // down.
    CellPtr probe;
    if (after->GetCellType() == CellKind::Subject) {
        // Compared with the correction it had: the corrections' own revision tells the counts of it.
        probe = after->Clone();
        auto& subject = static_cast<CellSubject2&>(*probe);
        const auto& was = static_cast<const CellSubject2&>(*before);
        // With the old offsets copied into the clone, a subject whose m_currOffset went from 0 to
        // 2 and nothing else does not come out as More.
        subject.m_currOffset = was.m_currOffset;
        subject.m_planOffset = was.m_planOffset;
        compared = probe.get();
    }
    if (!before->IsEqualButLooks(*compared))
        return ItemChange::More;
    return before->GetName() == after->GetName() ? ItemChange::Nothing : ItemChange::Name;
}

const CellBase2* ListedItemOfSet(const HeaderCellListBase& list, int index, const CellBase2* told)
{
    // An index out of range, or a listed slot that is null, falls back to the cell told.
    if (index >= 0 && static_cast<unsigned>(index) < list.GetCount())
        if (const CellBase2* listed = list.GetCells()[static_cast<size_t>(index)].get())
            return listed;
    return told;
}

bool ListNamesByName(const HeaderCellListBase& list, int kind, const std::string& one, const std::string& other)
{
    auto names = [&](const CellWeakRef& ref) {
        if (ref.GetKind() != kind || !ref.StandsByName())
            return false;
        const std::string name = ref.GivenName();
        return name == one || name == other;
    };
    for (const CellPtr& item : list.GetCells()) {
        if (!item)
            continue;
        for (const CellWeakRef& ref : item->GetMemberList())
            if (names(ref))
                return true;
        for (const CellWeakRef& ref : item->GetRefList())
            if (names(ref))
                return true;
    }
    return false;
}
