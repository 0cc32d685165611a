#pragma once

#include "MonthSumInput.h"
#include "ReportResult.h"

#include <string>

// The sheet "個別集計表" of a monthly report workbook, in the form its template's revision chooses.
// Written when the sheet was filled and saved; NothingToWrite when the month's first week is not in
// the plan or the summary; Failed when the workbook or the sheet cannot be had or the office refused
// a step. Raises the program's exception (type 19) for a sheet without "$WEEK_01" and on.
ReportResult ExportXlsMonthSum(const std::string& path, const MonthSumInput& in, bool autoFit);
// The one-row form (revision 12 or less).
ReportResult ExportXlsMonthSumOld(const std::string& path, const MonthSumInput& in, bool autoFit);
