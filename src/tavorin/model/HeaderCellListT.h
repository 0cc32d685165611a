#pragma once

#include "HeaderCellListBase.h"

#include <memory>

// A header list of one cell class: a default cell of that class is its prototype, names are unique.
template <class Cell>
class HeaderCellListT : public HeaderCellListBase {
public:
    HeaderCellListT() : HeaderCellListBase(std::make_shared<Cell>(), true) {}

protected:
    // For lists whose cells may share a name (the dated periods repeat theirs every week).
    explicit HeaderCellListT(bool uniqueNames) : HeaderCellListBase(std::make_shared<Cell>(), uniqueNames) {}
};
