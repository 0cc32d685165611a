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

enum class BookEnd { Saved, StepFailed, NotOpened };

// Makes the week's folder and writes each book into a copy of the template, each announced as its
// step. A refused step ends the week Cancelled and a workbook the office cannot open ends it Failed;
// what was saved stays. The result's path is the folder.
ReportResult WriteWeekBooks(const WeekBooksInput& in, size_t count,
                            const std::function<const WeekBookInput&(size_t book)>& bookAt,
                            const ReportFillContext& context,
                            const std::function<BookEnd(size_t book, const std::string& path)>& write);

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
// at each unused period marker, fits the heights of the block's rows from sheet row 6 when asked, saves.
BookEnd FinishWeekBook(ExcelAccess& excel, const WeekBooksInput& in, const WeekMarkers& markers, int rowsPerPeriod,
                       int blockRows, bool ok);
