#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A cell of a sheet or of a text grid, both zero-based: column 0 is "A", row 0 is row "1".
struct ExcelCellPos {
    int column = 0;
    int row = 0;
    friend bool operator==(const ExcelCellPos&, const ExcelCellPos&) = default;
};

// The rectangle ParseCellRange reads: columns zero-based, rows as written (one-based).
struct ExcelCellRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const ExcelCellRect&, const ExcelCellRect&) = default;
};

// The columns of a sheet of an .xlsx workbook, "A" to "XFD".
constexpr int kSheetColumns = 16384;

// "A" to "Z", "AA" to "ZZ", then on with three letters ("AAA" for 702).
std::string ColumnLetters(int column);
// "B3" for column 1, row 2.
std::string CellAddress(int column, int row);
std::string RowNumberText(int row);
std::string JoinAddresses(const std::vector<ExcelCellPos>& cells);

// Lenient, as the report writers rely on: a sheet name before "!" is skipped, letters give the
// column (any case), digits the row, a second cell after ":" widens the rectangle; what does not
// parse counts as 0 and trailing text is ignored.
ExcelCellRect ParseCellRange(const char* text);

// Calls apply with the addresses joined by "," in chunks: a chunk is sent once it has reached 200
// characters, so one long list never becomes one oversized range text. Results are not collected.
void ApplyInChunks(const std::vector<std::string>& addresses, const std::function<void(const std::string&)>& apply);

// One area of an address the office is asked to work on, zero-based and inclusive. A whole
// column ("C:E") or whole row ("2:5") has the other axis open; the sheet's size closes it.
struct ExcelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool wholeColumns = false;
    bool wholeRows = false;
    friend bool operator==(const ExcelArea&, const ExcelArea&) = default;
};

// Strict reading of an address list as the spreadsheet takes it: "A1", "$B$2:c10", "C:E", "2:5",
// areas joined by ",". False when any part does not parse (nothing then reaches the office).
bool ParseAreaList(const std::string& text, std::vector<ExcelArea>& areas);

// Splits "Sheet!A1:B2" at the first "!". False (and the text unchanged in address) without one.
bool SplitSheetPrefix(const std::string& text, std::string& sheet, std::string& address);
