#include "YearPlanReports.h"

#include "MonthSumWriter.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "YearPlanFile.h"
#include "YearSheetsWriter.h"

#include <optional>

ReportResult ExportXlsYearSchedule(const YearPlanReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    // Recorded before the sheets are written, so the import offers the workbook even when they fail.
    const auto record = [&path, &context] { context.RunOnUiThread([&path] { RecordLastYearScheduleFile(path); }); };
    return WriteStagedReport(
        in.file.templatePath, path, context,
        [&in](ExcelAccess& excel, ReportResult& result) { return FillYearScheduleSheets(excel, in.sheets, result.leftOut); },
        record, UnfilledSheets(in.sheets));
}

ReportResult ExportXlsWeekReport(const WeekReportInput& in, const ReportFillContext& context)
{
    ReportResult result;
    if (!in.inPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.file.folder);
    return WriteStagedReport(in.file.templatePath, in.file.Path(), context,
                             [&in](ExcelAccess& excel, ReportResult& result) {
                                 return FillYearScheduleSheets(excel, in.sheets, result.leftOut);
                             });
}

ReportResult ExportXlsMonthReport(const MonthReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    DayRowsGone gone;
    return WriteStagedReport(
        in.file.templatePath, path, context,
        [&in, &context, &gone](ExcelAccess& excel, ReportResult& result) -> std::optional<bool> {
            // The monthly sheet is written whatever became of the sums sheet.
            const ReportResult sums = FillMonthSumSheet(excel, in.sums, in.sheets.autoFit);
            result.leftOut = sums.leftOut;
            if (context.Cancelled()) {
                result.status = ReportStatus::Cancelled;
                return std::nullopt;
            }
            const std::optional<bool> ok =
                FillYearScheduleSheets(excel, in.sheets, result.leftOut, gone.runs.empty() ? nullptr : &gone);
            if (!ok)
                return std::nullopt;
            return *ok && sums.status != ReportStatus::Failed;
        },
        // Deleting a day's rows in the office moves everything below them, once per day: rows the
        // sheet loses for sure leave the copy before the office loads it.
        [&in, &path, &gone] { gone = LeaveDayRowsOutOfCopy(StagedReportPath(path), in.sheets); });
}
