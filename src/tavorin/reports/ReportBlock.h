#pragma once

#include "ExcelAccess.h"
#include "Placeholders.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class DeletionMarks;

// A cell block of the current sheet as the report writers work on it: read in one piece with its
// placeholder cells, filled in memory, finished with the report's replacement list and the leftover
// clearing, written back in one piece. It keeps apart what came from the document or the settings:
// that is never taken for a placeholder and is written as literal text.
class ReportBlock {
public:
    // False when the office gave nothing for the address.
    bool Read(ExcelAccess& excel, const std::string& address);
    // The block of the named sheet as the workbook's file holds it, read from the file where it holds
    // only texts and through the office otherwise (the sheet then becomes the current one). Only for a
    // workbook nothing was changed in since it was opened. False when the sheet cannot be read.
    bool ReadStored(ExcelAccess& excel, const std::string& sheet, const std::string& address);
    // Takes texts as the block at address, read elsewhere (a plan over a package's texts); never
    // written as known to be empty outside them.
    bool TakeTexts(const std::string& address, TextGrid texts) { return Take(address, std::move(texts), false); }
    // rows: how many of the block's first rows to write (all when negative); give fewer only when the
    // rest are deleted afterwards. A block read from the file is written only where it holds text now or
    // did then (the rest of it is empty on the sheet already), and one cell wide over its other rows, so
    // that the office measures the same rows' heights as for the whole block.
    bool Write(ExcelAccess& excel, int rows = -1);
    // Writes the block as it stands after rows (sheet rows) were deleted: the rows that went are
    // left out and the rest move up.
    bool WriteAfter(ExcelAccess& excel, const DeletionMarks& rows);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool Contains(int column, int row) const;
    // The first row of the block on the sheet, from 0.
    int Top() const { return m_top; }
    const PlaceholderMap& Placeholders() const { return m_map; }
    // The positions of the cells whose whole text is key, in reading order.
    std::vector<ExcelCellPos> Find(const std::string& key) const;

    // Replaces a placeholder in the cells that hold it; their positions in reading order.
    std::vector<ExcelCellPos> Replace(const std::string& key, const std::string& value, bool fromDocument);
    // Puts a text into a cell inside the block; false outside it.
    bool Put(int column, int row, const std::string& text, bool fromDocument);

    // The report-level replacement in one pass and the leftover clearing, both on template text only.
    void Finish(const ReplacementList& replacements, const std::vector<std::string>& leftovers);

    const TextGrid& Grid() const { return m_grid; }

private:
    // Takes grid as the block at address; false when it is empty. stored: read from the file, so that
    // its cells without text are known to be empty.
    bool Take(const std::string& address, TextGrid grid, bool stored);
    // Row r of the block as written: cells marked literal written so that the office keeps their text.
    TextRow WrittenRow(size_t r) const;

    std::string m_address;
    TextGrid m_grid;
    PlaceholderMap m_map;
    GridMask m_fromDocument;
    GridMask m_literal;
    int m_columns = 0;
    int m_rows = 0;
    int m_top = 0;
    int m_left = 0;
    // Of a block read from the file: the part of the grid that held text, if any did.
    bool m_stored = false;
    std::optional<ExcelArea> m_storedText;
};

// Column or row deletions collected while a sheet is filled and applied together, remembering which
// indexes went so that positions taken from the template can be followed to where they moved.
class DeletionMarks {
public:
    DeletionMarks(ExcelAccess& excel, int kind) : m_range(excel, kind) {}

    void Mark(int first, int count);
    // False when the office refused a deletion.
    bool Apply();
    // Where an index taken before the deletions lies after them; -1 when it was deleted.
    int Moved(int index) const;

private:
    ExcelAccess::RangeInfo m_range;
    std::vector<bool> m_marks;
};
