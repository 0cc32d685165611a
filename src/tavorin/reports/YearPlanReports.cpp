#include "YearPlanReports.h"

#include "MonthSumWriter.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "YearPlanFile.h"
#include "YearSheetsWriter.h"

namespace {

ReportResult Cancelled()
{
    ReportResult result;
    result.status = ReportStatus::Cancelled;
    return result;
}

} // namespace

ReportResult ExportXlsYearSchedule(const YearPlanReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    CopyTemplateToReport(in.file.templatePath, path);
    // Recorded before the sheets are written, so the import offers the workbook even when they fail.
    context.RunOnUiThread([&path] { RecordLastYearScheduleFile(path); });
    if (context.Cancelled())
        return Cancelled();
    return WriteYearScheduleSheets(path, in.sheets);
}

ReportResult ExportXlsWeekReport(const WeekReportInput& in, const ReportFillContext& context)
{
    ReportResult result;
    if (!in.inPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    CopyTemplateToReport(in.file.templatePath, path);
    if (context.Cancelled())
        return Cancelled();
    return WriteYearScheduleSheets(path, in.sheets);
}

ReportResult ExportXlsMonthReport(const MonthReportInput& in, const ReportFillContext& context)
{
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    CopyTemplateToReport(in.file.templatePath, path);
    if (context.Cancelled())
        return Cancelled();
    // The monthly sheet is written whatever became of the sums sheet.
    const ReportResult sums = ExportXlsMonthSum(path, in.sums, in.sheets.autoFit);
    if (context.Cancelled())
        return Cancelled();
    ReportResult result = WriteYearScheduleSheets(path, in.sheets);
    result.leftOut.insert(result.leftOut.begin(), sums.leftOut.begin(), sums.leftOut.end());
    if (result.status == ReportStatus::Written && sums.status == ReportStatus::Failed)
        result.status = ReportStatus::Failed;
    return result;
}
