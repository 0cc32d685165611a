/*
 * Splits clipboard text into rows in two passes: CR LF is first reduced to LF, then a scan with a
 * quote flag cuts cells at tabs and rows at line feeds.
 */
#include "TSVMatrix.h"

#include "TextUtils.h"

int TSVMatrix::Parse(const std::string& input)
{
    clear();
    if (input.empty())
        return 0;

    std::string text;
    text.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            continue;
        text += input[i];
    }

    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' && !inQuotes) {
            row.push_back(UnquoteMultilineCell(cell));
            cell.clear();
        } else if (c == '\n' && !inQuotes) {
            row.push_back(UnquoteMultilineCell(cell));
            cell.clear();
            push_back(std::move(row));
            row.clear();
        } else if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            ++i;
        } else if (c == '"') {
            // The quote stays in the cell, because UnquoteMultilineCell needs to see it to decide
            // whether the cell is a quoted one.
            inQuotes = !inQuotes;
            cell += c;
        } else {
            cell += c;
        }
    }
    // A quote still open at the end of the text is closed here.
    if (inQuotes)
        cell += '"';
    // The last row may lack its line feed, so what is left over is stored here.
    if (!cell.empty())
        row.push_back(UnquoteMultilineCell(cell));
    if (!row.empty())
        push_back(std::move(row));
    return static_cast<int>(size());
}
