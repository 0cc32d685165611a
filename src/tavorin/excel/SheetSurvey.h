#pragma once

#include "PackageCells.h"

#include <zip.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A worksheet part read whole: its cells, and what the cuts of its rows and columns look at. One export
// reads a sheet for several ends (the removal of other sheets, the look for formulas, the cut, the check
// before the office loads the copy, the block texts), each step opening the staged copy by itself; a
// survey is kept by the part's stored bytes (the same bytes inflate to the same part, in the template
// and in its copy), so that the part is read once for all.
namespace sheet_survey {

class SheetSurvey : public package_cells::WorksheetReader {
public:
    std::vector<package_cells::KeptCell> cells; // in the order of the part
    std::string texts;                          // the cells' texts, one after the other

    // A note's drawing or a sparkline: an empty cell then holds more than no text.
    bool annotated = false;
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
    // Made from another survey's cells (after a cut): what the part holds beside its cells is not known.
    bool cellsOnly = false;

    // Reading stops at the first formula (the survey then is not whole).
    void StopAtFormula() { m_stopAtFormula = true; }

    std::string_view TextOf(const package_cells::KeptCell& cell) const
    {
        return std::string_view(texts).substr(cell.textAt, cell.textLength);
    }
    // The block's texts (zero-based, inclusive) as ReadStoredTexts reads them.
    package_cells::BlockTexts Texts(const ExcelArea& block) const;
    // Keeps a cell, its position given.
    void Keep(const package_cells::KeptCell& cell, std::string_view text);

protected:
    void Element(const xml_stream::XmlElement& element, int depth) override;
    void Cell(const package_cells::StoredCell& cell) override;

private:
    // Whether an element of that local name may stand in a sheet whose rows go.
    bool Known(std::string_view local);

    bool m_stopAtFormula = false;
    int m_lastRow = -1;
    int m_columnEntryDepth = 0; // of an open <col>, which holds nothing
    struct KnownName {
        const char* name = nullptr;
        bool known = false;
    };
    std::array<KnownName, 64> m_known{};
};

struct Surveyed {
    xml_stream::PartReading reading;
    // Of a part read (whole, unless the survey stops at a formula and found one).
    std::shared_ptr<const SheetSurvey> survey;
};

enum class Need {
    Cells,       // the cells, and whether the part holds a formula
    Whole,       // everything a cut looks at
    FormulaLook, // whether the part holds a formula: the reading may stop at the first
};

// The survey of a worksheet part: one kept from a part of the same stored bytes (in this package or
// another), else the part read (and its survey kept when read whole).
Surveyed SurveyPart(zip_t* archive, const std::string& part, Need need = Need::Cells);
// Reads the part through survey (which may look for more and stop), kept when read whole.
xml_stream::PartReading SurveyPartAnew(zip_t* archive, const std::string& part, const std::shared_ptr<SheetSurvey>& survey);
// Keeps the survey of a part about to be stored uncompressed as xml.
void KeepSurvey(std::string xml, std::shared_ptr<const SheetSurvey> survey);
// Drops every kept survey (for benchmarks that time the reading itself).
void ForgetSurveys();

} // namespace sheet_survey
