#pragma once

#include "ExcelAccess.h"
#include "ReportResult.h"
#include "YearSheetsInput.h"

#include <string>
#include <vector>

// The writer of the day-by-day sheets that the yearly plan, the monthly report and the weekly report
// share, and its companion sheets. Each runs on the export worker and only drives the office.

// Opens the workbook (a copy of the template), fills "マスタ", for the yearly plan "集計表" and the
// timetable sheets, then the main sheet, deletes what the document does not need and saves it.
// Written when every step succeeded; Failed when the workbook or the main sheet cannot be had, or the
// office refused a step (path tells whether the workbook was saved all the same). Raises the
// program's exception (type 19) for a main block without "$HOUR01" to "$HOUR08"; the workbook then
// stays as the template copy.
ReportResult WriteYearScheduleSheets(const std::string& path, const YearSheetsInput& in);

// The companions write into the open workbook and never save. A missing sheet is skipped (true).
bool WriteMasterSheet(ExcelAccess& excel, const MasterSheetInput& in);
bool WriteSummarySheet(ExcelAccess& excel, const SummarySheetInput& in, const ReportReplacements& replacements);
// pattern: 0 to 2 (week pattern A to C). Teachers without a place on the sheet go to leftOut.
bool WriteTimetableSheet(ExcelAccess& excel, const TimetableSheetsInput& in, ReportReplacements replacements,
                         const std::string& sheet, int pattern, std::vector<std::string>& leftOut);
