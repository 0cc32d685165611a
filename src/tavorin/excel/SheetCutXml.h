#pragma once

#include "PackageCells.h"
#include "PackageRows.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The worksheet part of a sheet losing rows and columns before the office loads it: what the part holds
// that a cut depends on, and the part written anew without them.
namespace sheet_cut {

// Rows (or columns) removed, numbered as written (from 1).
class Removed {
public:
    explicit Removed(const std::vector<RowRun>& runs);
    bool Empty() const { return m_indexes.empty(); }
    // The first removed; past any sheet when none is.
    int First() const;
    // How many removed lie before one; -1 for a removed one itself.
    int Before(int index) const;
    // Where one that stays lies after the removal.
    int Moved(int index) const { return index - Before(index); }

private:
    std::vector<int> m_indexes; // sorted, each once
};

// Every number written in text lies above row (as written): a reference that cannot reach it.
bool NumbersAbove(std::string_view text, int row);
// Every column named in text (a run of capitals) lies left of column (from 1, as written), and nothing
// else in it is written in letters: a reference that cannot reach the column.
bool ColumnsLeftOf(std::string_view text, int column);

// A worksheet read for its block's texts and for what could refer to its rows and columns.
class SheetSurvey : public package_cells::WorksheetReader {
public:
    explicit SheetSurvey(const ExcelArea& block) : texts(block) {}

    package_cells::BlockTexts texts;
    // An element the cut does not follow (a formula, conditional format, hyperlink, drawing...).
    bool foreign = false;
    bool formula = false;
    // Rows out of their order, a cell outside its row, or anything past the sheet's last row or column:
    // the office drops or places such cells otherwise than a cut would move them.
    bool misplaced = false;
    // A row naming the columns its cells span.
    bool spans = false;
    // The cells and areas the sheet's views and selections name, its merged cells' areas, its column
    // entries' first and last columns, its dimension: as written.
    std::vector<std::string> viewCells;
    std::vector<std::string> merges;
    std::vector<std::pair<std::string, std::string>> columnEntries;
    std::optional<std::string> dimension;

protected:
    void Element(const xml_stream::XmlElement& element, int depth) override;
    void Cell(const package_cells::StoredCell& cell) override;

private:
    // Whether an element of that local name may stand in a sheet whose rows go.
    bool Known(std::string_view local);

    int m_lastRow = -1;
    int m_columnEntryDepth = 0; // of an open <col>, which holds nothing
    struct KnownName {
        const char* name = nullptr;
        bool known = false;
    };
    std::array<KnownName, 64> m_known{};
};

// Whether what the survey found lets the rows and then the columns go, as the office deleting them
// would move everything: nothing in the sheet reaches the rows or columns removed or lies beyond them.
bool CutFollowed(const SheetSurvey& survey, const Removed& rows, const Removed& columns);

// The worksheet part with the rows gone and the rows below moved up, then the columns gone and the cells,
// column entries, merged cells and dimension right of them moved left; nothing when it cannot be read as
// it was surveyed.
std::optional<std::string> CutSheet(zip_t* archive, const std::string& part, const Removed& rows, const Removed& columns);

} // namespace sheet_cut
