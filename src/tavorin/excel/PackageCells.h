#pragma once

#include "ExcelAddress.h"
#include "PackageWorkbook.h"
#include "TextGrid.h"
#include "XmlStream.h"

#include <zip.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of a block of one sheet ("A1:BZ250") as the .xlsx file at path stores them, read from its
// zip package without the office: what ExcelAccess::ReadValues gives for that block of the workbook
// freshly loaded from the file, for blocks of texts and empty cells. Nothing whenever the block holds
// what the office's reading could make something else of (a number, date, boolean, error or formula, a
// phonetic run, a carriage return or the package's own "_xHHHH_" escapes), cells out of their order,
// or the package cannot be read for sure or has no such sheet: the caller asks the office then.
// Nothing either for a sheet with notes or sparklines: an empty cell of the block then holds more than
// no text. Raises package_xml::BrokenPackage for a sheet part that is not well-formed XML, or whose
// shared strings are missing.
std::optional<TextGrid> ReadStoredTexts(const std::string& path, const std::string& sheet, const std::string& address);

// Raises package_xml::BrokenPackage where the office would load the .xlsx file at path only in part: its
// workbook part or a worksheet part not well-formed XML, or the shared strings its cells name missing
// or broken; a part the workbook names missing (package_xml::ThrowIfNamedPartsMissing). What cannot be
// read for sure (a document type, a part past the limit) is left to the office.
void ThrowIfSheetsBroken(const std::string& path);

// The same reading, for the package fix-ups that read a worksheet part themselves.
namespace package_cells {

// The last row and column of a sheet, from 0: the office drops what lies beyond.
inline constexpr int kLastRow = 1048575;
inline constexpr int kLastColumn = 16383;

// What a cell's "t" makes of its value, as far as the block readers tell the types apart.
enum class CellKind : unsigned char {
    Plain,  // no type, or a number ("n")
    Shared, // an index into the shared strings ("s")
    Inline, // an inline text ("inlineStr")
    Other,  // anything else: a formula's text, a boolean, an error, a date...
};

// A cell of a worksheet part, placed as the office places it: by its reference, or following the cell
// (or row) before it in the part.
struct StoredCell {
    ExcelCellPos pos;
    bool referenced = false; // written with its "r"
    CellKind kind = CellKind::Plain;
    bool formula = false;
    bool value = false; // a <v>
    std::string valueText;
    bool inlineText = false; // an <is>
    std::string text;
    bool phonetic = false; // a phonetic run in the <is>
};

// A cell as a survey keeps it: the one text a block reading takes from it (a shared string's index, an
// inline text) lies in the survey's text store.
struct KeptCell {
    ExcelCellPos pos;
    CellKind kind = CellKind::Plain;
    bool formula = false;
    bool value = false;
    bool phonetic = false;
    unsigned textAt = 0;
    unsigned textLength = 0;
};

// Walks a worksheet part for its rows and cells; a part that is not a worksheet of the main namespace,
// or a row number that is no positive number, makes the reading unsure.
class WorksheetReader : public xml_stream::XmlHandler {
public:
    void Start(const xml_stream::XmlElement& element) override;
    void End(const xml_stream::XmlElement& element) override;
    void Text(std::string_view text) override;

protected:
    // Every element, depth 1 being the worksheet, once it is placed: a row or cell just opened is told
    // by OpenedRow and OpenedCell (a cell comes to Cell whole once it ends).
    virtual void Element(const xml_stream::XmlElement& element, int depth) { (void)element, (void)depth; }
    virtual void Cell(const StoredCell& cell) = 0;

    bool OpenedRow() const { return !m_open.empty() && m_open.back() == In::Row; }
    bool OpenedCell() const { return !m_open.empty() && m_open.back() == In::Cell; }
    // The current row, from 0, and the cell being read.
    int RowIndex() const { return m_row; }
    const StoredCell& OpenCell() const { return m_cell; }

private:
    // Where an element stands: the part of a cell it holds, if any.
    enum class In { Other, Data, Row, Cell, Value, Inline, Run, InlineText };
    In Within(const xml_stream::XmlElement& element, In parent);

    std::vector<In> m_open; // the open elements' places
    int m_row = -1;    // the current row, from 0
    int m_column = -1; // the last cell's column in it
    StoredCell m_cell;
};

// The texts of a block (zero-based, inclusive) gathered from the cells of a worksheet as
// ReadStoredTexts reads them: every cell of the sheet is given, in the order of the part.
class BlockTexts {
public:
    explicit BlockTexts(const ExcelArea& block);
    // text: the cell's shared string index or inline text.
    void Take(const KeptCell& cell, std::string_view text);
    // Nothing once a cell of the block was not sure. The shared strings its cells name are read through
    // the workbook's relationships; raises BrokenPackage when they are not there.
    std::optional<TextGrid> Grid(zip_t* archive, const package_xml::WorkbookLayout& workbook, const std::string& sheet,
                                 const std::string& part);

private:
    ExcelArea m_block;
    TextGrid m_grid;
    bool m_sure = true;
    bool m_anyShared = false;
    std::vector<bool> m_seen; // the block's cells read, row by row
    struct Shared {
        size_t row, column;
        unsigned long index;
    };
    std::vector<Shared> m_shared;
};

// A cell reference as written ("B12"), zero-based; false for anything else.
bool ParseCellRef(std::string_view ref, ExcelCellPos& pos);

} // namespace package_cells
