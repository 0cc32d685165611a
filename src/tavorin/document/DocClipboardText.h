#pragma once

#include "CellBase2.h"
#include "SelCellInfo.h"

#include <string>
#include <vector>

class CTavorinDoc;

// The clipboard text of a grid of cells: rows joined by one LF (none after the last), fields by one
// tab, an empty field where there is no cell, each cell's text quoted when it holds a CR, a LF or a
// double quote (inner quotes doubled). UTF-8, as other programs on the desktop expect.
std::string BuildClipboardText(const std::vector<CellVector>& grid);
// The text of the bounding rectangle of the selection, header entries (-1) included.
std::string SelectionClipboardText(std::vector<SelCellInfo>& selection);

// The held cells the last cut of a document put into its holding place: a paste takes back only these.
// Emptied by every copy and cut; entries whose cell left the holding place are skipped.
class LastCutCells {
public:
    static void Set(const CTavorinDoc& doc, const CellVector& held);
    static void Clear(const CTavorinDoc& doc);
    // Takes out and returns the live held cell of the same kind and name as the given cell, if any.
    static CellPtr Take(const CTavorinDoc& doc, const CellBase2* like);
    // The cell Take would return, left in.
    static CellPtr Find(const CTavorinDoc& doc, const CellBase2* like);
};
