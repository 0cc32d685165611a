#pragma once

#include "CellBase2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeaderCellListBase;

// What the model asks of the open document. The document implements it and makes itself active; the
// model never links the document library. Grows as later model code needs more of the document.
class DocumentServices {
public:
    virtual ~DocumentServices() = default;

    // The master list of a cell kind (1, 2, 3, 4, 5, 8, 11, 12, 13, 16), empty for other kinds.
    virtual std::shared_ptr<HeaderCellListBase> GetHeaderCellList(int kind) = 0;

    // The cell of the master list of that kind carrying that name; empty when none.
    virtual CellPtr FindMasterCell(int kind, const std::string& name) = 0;
    // The period of that date (seconds of its day's start) and period number in the hour list.
    virtual CellPtr FindPeriodCell(std::int64_t dateTime, int period) = 0;

    // Index access to a master list; -1 or empty when the kind has no list or the name/index is absent.
    virtual int GetMasterCount(int kind) = 0;
    virtual int IndexOfMasterName(int kind, const std::string& name) = 0;
    virtual CellPtr GetMasterCell(int kind, int index) = 0;

    // The classes related to a class through composition (composite classes containing it and the
    // member classes it contains), live ones only; empty when none.
    virtual CellVector FindReferringCells(const CellBase2* roomCell) = 0;
};

// The open document, or null when none is open.
DocumentServices* GetActiveDocServices();
void SetActiveDocServices(DocumentServices* doc);
