#pragma once

#include "CellBase2.h"

// The parts that periods, hour types and dates share: the cells carried with a column header while it
// sits in the holding place, and the two class lists the timetable grid caches per column.

struct CarriedCells {
    CellVector cells;

    // False when the vector holds the same objects in the same order already.
    bool Set(const CellVector& v);
    // True when every carried cell is empty or IsEmpty.
    bool IsEmpty() const;
    // Clones of the carried cells; empty entries stay empty.
    CellVector Cloned() const;
    bool SameObjects(const CarriedCells& other) const;
};

struct ColumnClassLists {
    bool listFlag = true; // true: lists A and B must be worked out again
    CellWeakRefList listA;
    CellWeakRefList listB;

    static bool SetList(CellWeakRefList& list, const CellVector& v);
    bool SetFlag(bool flag);
};
