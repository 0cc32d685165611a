#pragma once

#include <string>
#include <vector>

// The fields of one comma-separated line: "\" escapes, "," separates, '"' quotes.
// Each field has its full-width blanks and tabs made blanks and is trimmed.
// Never throws on its input: a backslash that escapes nothing known stays a backslash,
// so a pasted "C:\data" reads as it was typed.
class CSVLine : public std::vector<std::string> {
public:
    explicit CSVLine(const std::string& line);
    virtual ~CSVLine() = default;
};

// The fields of one such line exactly as written: no blank folded or trimmed (texts a user typed).
std::vector<std::string> SplitCsvLineAsTyped(const std::string& line);

// A field written so that CSVLine reads it back (up to the trimming CSVLine does).
std::string CsvEscape(const std::string& field);
