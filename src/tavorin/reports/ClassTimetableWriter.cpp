#include "ClassTimetableWriter.h"

#include "Date.h"
#include "ExcelAccess.h"
#include "ReportBlock.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "TextUtils.h"

namespace {

constexpr const char* kBlock = "A1:O20";
constexpr int kPeriodMarkers = 8;

enum class BookEnd { Saved, StepFailed, NotOpened };

BookEnd WriteClassBook(const ClassTimetableInput& in, const ClassTimetableClass& room, const std::string& path)
{
    ExcelAccess excel;
    if (!excel.Open(path))
        return BookEnd::NotOpened;
    ReportBlock block;
    if (!block.Read(excel, kBlock))
        return BookEnd::StepFailed;

    const std::vector<std::string> weekdays = WeekdayNamesEn();
    int columns[7];
    int dateRow = -1;
    for (int d = 0; d < 7; ++d) {
        const std::string& heading = in.dayHeadings[static_cast<size_t>(d)];
        const std::vector<ExcelCellPos> hits = block.Replace("$DATE_" + weekdays[static_cast<size_t>(d)], heading, false);
        block.Replace("$DATE_" + weekdays[static_cast<size_t>(d)] + "2", heading, false);
        columns[d] = hits.empty() ? -1 : hits.front().column;
        if (dateRow < 0 && !hits.empty())
            dateRow = hits.front().row;
    }
    std::vector<int> rows(static_cast<size_t>(in.periods), -1);
    int periodColumn = -1;
    for (int p = 1; p <= in.periods; ++p) {
        const std::vector<ExcelCellPos> hits =
            block.Replace(FormatStr("$HOUR%02d", p), in.periodHeadings[static_cast<size_t>(p - 1)], false);
        if (hits.empty())
            continue;
        rows[static_cast<size_t>(p - 1)] = hits.front().row;
        if (periodColumn < 0)
            periodColumn = hits.front().column;
    }
    DeletionMarks deletedRows(excel, ExcelAccess::RangeInfo::Rows);
    for (int p = in.periods + 1; p <= kPeriodMarkers; ++p)
        for (const ExcelCellPos& pos : block.Replace(FormatStr("$HOUR%02d", p), "", false))
            deletedRows.Mark(block.Top() + pos.row, 1);

    if (dateRow >= 0 && periodColumn >= 0) {
        for (int p = 0; p < in.periods; ++p) {
            for (int d = 0; d < 7; ++d) {
                const std::string& label = room.labels[static_cast<size_t>(d * in.periods + p)];
                if (rows[static_cast<size_t>(p)] >= 0 && columns[d] >= 0 && !label.empty())
                    block.Put(columns[d], rows[static_cast<size_t>(p)], label, true);
            }
        }
    }
    block.Finish(room.replacements, {"$TEACHER", "$SUBJECT", "$ROOM", "$HEADER", "$COMMENT"});
    bool ok = block.Write(excel);

    DeletionMarks deletedColumns(excel, ExcelAccess::RangeInfo::Columns);
    if (!in.sundayUsed)
        deletedColumns.Mark(columns[6], 1);
    if (!in.saturdayUsed)
        deletedColumns.Mark(columns[5], 1);
    ok = deletedColumns.Apply() && ok;
    if (in.periods < kPeriodMarkers)
        ok = deletedRows.Apply() && ok;
    if (in.autoFit)
        ok = excel.AutoFitRows(5, block.Rows()) && ok;
    ok = excel.Save() && ok;
    return ok ? BookEnd::Saved : BookEnd::StepFailed;
}

} // namespace

ReportResult ExportXlsClassSchedule(const ClassTimetableInput& in, const ReportFillContext& context)
{
    ReportResult result;
    if (!in.inPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.folder);
    bool allSaved = true;
    for (const ClassTimetableClass& room : in.classes) {
        if (!context.Step(room.stepText)) {
            result.status = ReportStatus::Cancelled;
            return result;
        }
        const std::string path = JoinReportPath(in.folder, room.fileName);
        CopyTemplateToReport(in.templatePath, path);
        const BookEnd end = WriteClassBook(in, room, path);
        if (end == BookEnd::NotOpened) {
            result.path = path;
            return result;
        }
        allSaved = allSaved && end == BookEnd::Saved;
    }
    result.status = allSaved ? ReportStatus::Written : ReportStatus::Failed;
    result.path = in.folder;
    return result;
}
