#pragma once

#include "ExcelAccess.h"
#include "ReportBlock.h"
#include "ReportFill.h"
#include "ReportResult.h"
#include "WeekBooksInput.h"

#include <functional>
#include <string>
#include <vector>

// What the writers of a week's folder of workbooks (one per teacher or class) share.

// How filling one book ended: every step went well, the office refused a step (the book is stored
// all the same), or it is not worth storing.
enum class BookEnd { Saved, StepFailed, NotStored };

// Makes the week's folder and writes each book: a copy of the template is loaded, filled by write and
// stored once, each book announced as its step. A refused step ends the week Cancelled; a template the
// office cannot load, or one found damaged, raises the program's exception naming it (StagedReport);
// what was stored stays. The result's path is the folder.
ReportResult WriteWeekBooks(const WeekBooksInput& in, size_t count,
                            const std::function<const WeekBookInput&(size_t book)>& bookAt,
                            const ReportFillContext& context,
                            const std::function<BookEnd(size_t book, ExcelAccess& excel)>& write);

// The day markers ("$DATE_MON", and "$DATE_MON2" beside them) and the period markers ("$HOUR01") of a
// weekly sheet, replaced by the input's headings.
struct WeekMarkers {
    int columns[7] = {-1, -1, -1, -1, -1, -1, -1};  // each weekday's column; -1 without its marker
    int dateRow = -1;                   // the row of the first day marker found
    std::vector<int> periodRows;        // per period; -1 without its marker
    int periodColumn = -1;              // the column of the first period marker found
    std::vector<int> unusedPeriodRows;  // the sheet rows of the markers past the day's last period (emptied)
};
WeekMarkers ReplaceWeekMarkers(ReportBlock& block, const WeekBooksInput& in);

// After the block is written: deletes the weekend columns nobody teaches in and rowsPerPeriod rows
// at each unused period marker, fits the heights of the block's rows from sheet row 6 when asked.
BookEnd FinishWeekBook(ExcelAccess& excel, const WeekBooksInput& in, const WeekMarkers& markers, int rowsPerPeriod,
                       int blockRows, bool ok);
