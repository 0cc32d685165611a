#pragma once

#include "ReportFill.h"
#include "ReportResult.h"
#include "YearPlanReportsInput.h"

// The fill steps of the yearly plan, the weekly report and the monthly report: each makes the output
// folder, copies its template and fills the copy from its gathered input. Program exceptions (a
// missing template, a folder that cannot be made, a workbook another office holds open, a template
// without its period or week markers) pass to the export run.

ReportResult ExportXlsYearSchedule(const YearPlanReportInput& in, const ReportFillContext& context);
ReportResult ExportXlsWeekReport(const WeekReportInput& in, const ReportFillContext& context);
ReportResult ExportXlsMonthReport(const MonthReportInput& in, const ReportFillContext& context);
