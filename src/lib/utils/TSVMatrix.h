#pragma once

#include <string>
#include <vector>

// Clipboard text as rows of cells: tabs end cells, line feeds end rows, '"' quotes a cell
// that spans lines (an inner '"' doubled). Rows may differ in length.
class TSVMatrix : public std::vector<std::vector<std::string>> {
public:
    virtual ~TSVMatrix() = default;

    // Replaces the contents with the rows of the text; returns the number of rows.
    int Parse(const std::string& text);
};
