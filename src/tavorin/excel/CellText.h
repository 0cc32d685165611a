#pragma once

#include <string>

// How cell values become texts when a block is read, and how texts handed to a block are
// taken when it is written. Both follow what the report writers and importers were built
// against, so they are kept apart from the office calls and tested on their own.

// A calendar day.
struct CellDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A number cell: "%16lf" with the blanks trimmed, so 3 reads "3.000000".
std::string NumberCellText(double value);
// A date cell: "%04d/%02d/%02d" of the day that serial counts from nullDate (time of day dropped).
std::string DateCellText(double serial, const CellDate& nullDate);
// Text cells lose white space at both ends.
std::string TrimCellText(const std::string& text);

// Days from nullDate to date; dates before nullDate count negative.
long long DateSerial(const CellDate& date, const CellDate& nullDate);

// A text taken as if typed into the cell: "'" makes the rest literal text, a decimal number
// becomes a number, a year/month/day with "/" becomes a date; everything else, formulas among
// them, stays literal text.
struct TypedCell {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Text;
    std::string text;   // Kind::Text
    double number = 0;  // Kind::Number
    CellDate date;      // Kind::Date
};
TypedCell InterpretTypedText(const std::string& text);
