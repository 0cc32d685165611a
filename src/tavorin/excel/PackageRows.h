#pragma once

#include "ExcelAddress.h"
#include "TextGrid.h"

#include <functional>
#include <string>
#include <vector>

// Rows of a sheet, from 0.
struct RowRun {
    int first = 0;
    int count = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

// Where an index (from 0) lies once the runs' indexes are gone, overlapping runs counted once; -1 for
// one of them, and for a negative index.
int IndexAfterRuns(int index, const std::vector<RowRun>& runs);

// What a plan sees of a sheet: the texts of block (a rectangle as ParseCellRange reads it) as
// ReadStoredTexts reads them, row by row from the block's top-left. A block holding anything else
// (numbers, formulas, phonetic runs...) is not planned on.
using RowPlan = std::function<std::vector<RowRun>(const TextGrid& block)>;

// Leaves the rows plan picks out of the named sheet of the .xlsx package at path, rewriting it in
// place: the rows below move up, as an office deleting them would move them, but the office never
// loads the rows nor moves anything. Only a sheet that nothing can refer to at or below its first
// removed row is changed: no formula in any sheet of the package, no part that may point into cells
// (drawings, charts, tables, pivot tables, comments, external links, macros), and in the sheet only
// cells, columns, views, page setup and merged cells, with merged cells, selections and names of the
// sheet all above that row, and nothing past the sheet's last row or column (which the office drops).
// Otherwise, and on any failure, the file stays as it was: false. True when the planned rows are gone, or
// plan picked none. The parts are read through the XML parser; a part that is not well-formed raises
// package_xml::BrokenPackage, the file left as it was.
bool LeaveRowsOutOfPackage(const std::string& path, const std::string& sheet, const ExcelCellRect& block,
                           const RowPlan& plan);

// The rows each plan picks out of its sheet, for several sheets of one package read and written once:
// each sheet as the call above would leave it, whatever became of the others. For each, whether its
// planned rows are gone (or it planned none).
struct SheetRows {
    std::string sheet;
    ExcelCellRect block;
    RowPlan plan;
};
std::vector<bool> LeaveRowsOutOfPackage(const std::string& path, const std::vector<SheetRows>& sheets);

// Rows and columns a plan picks out of a sheet, from 0; a column run is a RowRun of columns.
struct SheetCut {
    std::vector<RowRun> rows;
    std::vector<RowRun> columns;
};
using CutPlan = std::function<SheetCut(const TextGrid& block)>;
struct SheetCuts {
    std::string sheet;
    ExcelCellRect block;
    CutPlan plan;
};
// As above, with columns too: the planned rows go, then the planned columns, and the cells right of a
// removed column move left, as the office deleting them in that order would move them: cell
// references, column widths and styles, merged cells and the dimension. A sheet loses columns only
// where nothing can refer to them either: its merged cells clear of them, its selections and views and
// the names of the sheet left of the first, no row with spans. Rows and cells written without their
// references are placed as the office places them, and written with them once they move.
std::vector<bool> LeaveCutsOutOfPackage(const std::string& path, const std::vector<SheetCuts>& sheets);
