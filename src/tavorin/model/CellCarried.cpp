/*
 * Compares, replaces and clones lists of cells, where the setters return true only when something
 * changed and order counts, so {a, b} differs from {b, a}.
 */
#include "CellCarried.h"

#include <algorithm>

bool CarriedCells::Set(const CellVector& v)
{
    // The sizes are compared first because this form of std::equal reads as many entries from the
    // second list as the first one has.
    if (v.size() == cells.size() && std::equal(v.begin(), v.end(), cells.begin()))
        return false;
    cells = v;
    return true;
}

bool CarriedCells::IsEmpty() const
{
    // Also true for a list without entries.
    return std::all_of(cells.begin(), cells.end(), [](const CellPtr& c) { return !c || c->IsEmpty(); });
}

CellVector CarriedCells::Cloned() const
{
    CellVector out;
    out.reserve(cells.size());
    for (const CellPtr& c : cells)
        out.push_back(c ? c->Clone() : CellPtr());
    return out;
}

bool CarriedCells::SameObjects(const CarriedCells& other) const
{
    return cells.size() == other.cells.size() && std::equal(cells.begin(), cells.end(), other.cells.begin());
}

bool ColumnClassLists::SetList(CellWeakRefList& list, const CellVector& v)
{
    const CellVector current = CellBase2::LockCellWeakRefsOnce(list);
    if (current.size() == v.size() && std::equal(v.begin(), v.end(), current.begin()))
        return false;
    list = CellBase2::MakeCellWeakRefs(v);
    return true;
}

bool ColumnClassLists::SetFlag(bool flag)
{
    if (listFlag == flag)
        return false;
    listFlag = flag;
    return true;
}
