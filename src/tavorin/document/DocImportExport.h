#pragma once

#include "MatrixBase2.h"

#include <string>

class CTavorinDoc;

// Spreadsheet import and export of the document. Headless here: the writer that turns the year plan
// and the week patterns' timetables into each teacher's lessons of a day and period.
class DocImportExport {
public:
    explicit DocImportExport(CTavorinDoc& doc) : m_doc(doc) {}
    virtual ~DocImportExport() = default;

    // Fills slot `slot` of the grid (one row per teacher of the teacher list) for day row `day` and
    // period `period`: lessons of non-standard subjects first, then class by class, then by the
    // teachers' own grades. Clashes are asked through the confirmation dialog; an answer of 0 or 1
    // stands for "ask no more".
    void SetImportedHours(int day, int period, CellGrid& grid, int slot, int& doubleAnswer, int& overwriteAnswer);
    // Sizes the grid to teachers x every period of the year and fills the days [firstDay, endDay)
    // (bounded by the year) with the document's remembered answers.
    void SetImportedHoursForDays(CellGrid& grid, int firstDay, int endDay);

private:
    CTavorinDoc& m_doc;
};

// The length of a text in the bytes of code page 932 (a kanji counts two).
size_t Cp932Length(const std::string& utf8);
