#pragma once

#include "ExcelAccess.h"
#include "MonthSumInput.h"
#include "ReportResult.h"

// Fills the sheet "個別集計表" of the open monthly report workbook, in the form its template's revision
// chooses (one row per pair up to revision 12, two rows after); the caller stores the workbook. Written
// when every step succeeded; NothingToWrite when the month's first week is not in the plan or the
// summary; Failed when the sheet cannot be had or the office refused a step. The result has no path.
// Raises the program's exception (type 19) for a sheet without "$WEEK_01" and on.
ReportResult FillMonthSumSheet(ExcelAccess& excel, const MonthSumInput& in, bool autoFit);
