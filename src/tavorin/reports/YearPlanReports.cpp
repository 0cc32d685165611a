#include "YearPlanReports.h"

#include "MonthSumWriter.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "YearPlanFile.h"
#include "YearSheetsWriter.h"

#include <functional>
#include <optional>

namespace {

ReportResult Cancelled()
{
    ReportResult result;
    result.status = ReportStatus::Cancelled;
    return result;
}

// The workbook is loaded once, filled by fill (which may add to the result's left-out names and
// answers whether every step succeeded, or nothing when there is nothing worth storing) and stored once.
template <class Fill>
ReportResult WriteDaySheetsWorkbook(const std::string& templatePath, const std::string& path,
                                    const ReportFillContext& context, const std::function<void()>& beforeFill,
                                    Fill fill)
{
    StagedReport staged(templatePath, path);
    if (beforeFill)
        beforeFill();
    if (context.Cancelled())
        return Cancelled();
    ReportResult result;
    ExcelAccess excel;
    if (!excel.Open(staged.Path()))
        return result;
    const std::optional<bool> ok = fill(excel, result);
    if (!ok || !staged.Store(excel))
        return result;
    result.path = path;
    result.status = *ok ? ReportStatus::Written : ReportStatus::Failed;
    return result;
}

} // namespace

ReportResult ExportXlsYearSchedule(const YearPlanReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    // Recorded before the sheets are written, so the import offers the workbook even when they fail.
    const auto record = [&path, &context] { context.RunOnUiThread([&path] { RecordLastYearScheduleFile(path); }); };
    return WriteDaySheetsWorkbook(in.file.templatePath, path, context, record,
                                  [&in](ExcelAccess& excel, ReportResult& result) {
                                      return FillYearScheduleSheets(excel, in.sheets, result.leftOut);
                                  });
}

ReportResult ExportXlsWeekReport(const WeekReportInput& in, const ReportFillContext& context)
{
    ReportResult result;
    if (!in.inPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.file.folder);
    return WriteDaySheetsWorkbook(in.file.templatePath, in.file.Path(), context, nullptr,
                                  [&in](ExcelAccess& excel, ReportResult& result) {
                                      return FillYearScheduleSheets(excel, in.sheets, result.leftOut);
                                  });
}

ReportResult ExportXlsMonthReport(const MonthReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    return WriteDaySheetsWorkbook(
        in.file.templatePath, in.file.Path(), context, nullptr,
        [&in, &context](ExcelAccess& excel, ReportResult& result) -> std::optional<bool> {
            // The monthly sheet is written whatever became of the sums sheet.
            const ReportResult sums = FillMonthSumSheet(excel, in.sums, in.sheets.autoFit);
            result.leftOut = sums.leftOut;
            if (context.Cancelled()) {
                result.status = ReportStatus::Cancelled;
                return std::nullopt;
            }
            const std::optional<bool> ok = FillYearScheduleSheets(excel, in.sheets, result.leftOut);
            if (!ok)
                return std::nullopt;
            return *ok && sums.status != ReportStatus::Failed;
        });
}
