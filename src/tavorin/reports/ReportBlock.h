#pragma once

#include "ExcelAccess.h"
#include "Placeholders.h"

#include <string>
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
    // rows: how many of the block's first rows to write (all when negative); give fewer only when the
    // rest are deleted afterwards.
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
