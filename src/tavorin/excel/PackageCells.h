#pragma once

#include "TextGrid.h"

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
