#pragma once

#include "ExcelAddress.h"
#include "TextGrid.h"

#include <zip.h>

#include <optional>
#include <string>

// The texts of a block of one sheet ("A1:BZ250") as the .xlsx file at path stores them, read from its
// zip package without the office: what ExcelAccess::ReadValues gives for that block of the workbook
// freshly loaded from the file, for blocks of texts and empty cells. Nothing whenever the block holds
// what the office's reading could make something else of (a number, date, boolean, error or formula, a
// phonetic run, an escaped or carriage-return character), a cell without its address, or the package
// cannot be read or has no such sheet: the caller asks the office then. Nothing either for a sheet with
// notes or sparklines: an empty cell of the block then holds more than no text.
std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address);

// The same reading, for the package fix-ups that hold the package open themselves.
namespace package_cells {

struct SheetPart {
    std::string part; // empty when the workbook has no such sheet
    std::string workbookRels;
    int index = -1; // among the workbook's sheets, from 0
};
// The worksheet part of the sheet called name, the workbook's text given.
SheetPart FindSheetPart(zip_t* archive, const std::string& workbook, const std::string& name);

// The texts of block (zero-based, inclusive) in the sheet's XML, as ReadStoredTexts reads them; the
// shared strings are read through the workbook's relationships when a cell of block needs them.
std::optional<TextGrid> BlockTexts(zip_t* archive, const std::string& workbookRels, const std::string& xml,
                                   const ExcelArea& block);

// A cell reference as written ("B12"), zero-based; false for anything else.
bool ParseCellRef(const std::string& ref, ExcelCellPos& pos);

} // namespace package_cells
