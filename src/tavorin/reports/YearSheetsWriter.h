#pragma once

#include "ExcelAccess.h"
#include "PackageRows.h"
#include "ReportResult.h"
#include "YearSheetsInput.h"

#include <optional>
#include <string>
#include <vector>

// The main sheet's day rows left out of a copy before it was loaded: each day marker's row in the
// template (-1 without one), and the runs of rows that went.
struct DayRowsGone {
    std::vector<int> dayRows;
    std::vector<RowRun> runs;
};

// The writer of the day-by-day sheets that the yearly plan, the monthly report and the weekly report
// share, and its companion sheets. Each runs on the export worker and only drives the office.

// Fills "マスタ", for the yearly plan "集計表" and the timetable sheets, then the main sheet of the open
// workbook (a copy of the template) and deletes what the document does not need; the caller stores it.
// True when every step succeeded, false when the office refused one (the workbook is worth storing all
// the same); nothing when the main sheet cannot be had. Teachers without a place on a timetable sheet go
// to leftOut. Raises the program's exception (type 19) for a main block without "$HOUR01" to "$HOUR08".
// gone: the day rows LeaveDayRowsOutOfCopy already left out of the workbook; the fill then deletes
// none, and fails (false) if the day markers are not where the removal left them.
std::optional<bool> FillYearScheduleSheets(ExcelAccess& excel, const YearSheetsInput& in,
                                           std::vector<std::string>& leftOut, const DayRowsGone* gone = nullptr);

// Leaves the main sheet's day rows that the fill would delete (unused days, periods beyond the
// document's) out of the copy at path before the office loads it, where the package allows it; what
// went, for FillYearScheduleSheets. Nothing goes (no runs) for a package the removal does not follow
// for sure, which the fill then treats as usual.
DayRowsGone LeaveDayRowsOutOfCopy(const std::string& path, const YearSheetsInput& in);

// The template's sheets FillYearScheduleSheets deletes rather than fills, in the order it deletes them.
std::vector<std::string> UnfilledSheets(const YearSheetsInput& in);

// The companions write into the open workbook and never save. A missing sheet is skipped (true).
bool WriteMasterSheet(ExcelAccess& excel, const MasterSheetInput& in);
bool WriteSummarySheet(ExcelAccess& excel, const SummarySheetInput& in, const ReportReplacements& replacements);
// pattern: 0 to 2 (week pattern A to C). Teachers without a place on the sheet go to leftOut.
bool WriteTimetableSheet(ExcelAccess& excel, const TimetableSheetsInput& in, ReportReplacements replacements,
                         const std::string& sheet, int pattern, std::vector<std::string>& leftOut);
