/*
 * Runs the writing of a week's workbooks and holds the steps their writers share. WriteWeekBooks
 * stages a copy of the template for each book, hands it to the caller's function and stores it
 * according to the answer. Inside that function a writer calls ReplaceWeekMarkers on the block it
 * has read, writes the block, and passes the found markers on to FinishWeekBook, which deletes and
 * fits.
 */
#include "WeekBooks.h"

#include "Date.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "TextUtils.h"

namespace {

constexpr int kPeriodMarkers = 8;
// Counted from 0.
constexpr int kFirstFitRow = 5;

} // namespace

ReportResult WriteWeekBooks(const WeekBooksInput& in, size_t count,
                            const std::function<const WeekBookInput&(size_t book)>& bookAt,
                            const ReportFillContext& context,
                            const std::function<BookEnd(size_t book, ExcelAccess& excel)>& write)
{
    ReportResult result;
    if (!in.inPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.folder);
    bool allSaved = true;
    for (size_t i = 0; i < count; ++i) {
        const WeekBookInput& book = bookAt(i);
        // Asked before the copy is staged, so a cancelled book leaves no work behind.
        if (!context.Step(book.stepText)) {
            result.status = ReportStatus::Cancelled;
            return result;
        }
        const std::string path = JoinReportPath(in.folder, book.fileName);
        StagedReport staged(in.templatePath, path);
        // Declared after the staged copy and therefore destroyed before it.
        ExcelAccess excel;
        staged.Open(excel);
        const BookEnd end = write(i, excel);
        // Store is not called for NotStored. A StepFailed book is stored, yet it still makes the
        // whole result Failed.
        const bool stored = end != BookEnd::NotStored && staged.Store(excel);
        allSaved = allSaved && stored && end == BookEnd::Saved;
    }
    result.status = allSaved ? ReportStatus::Written : ReportStatus::Failed;
    result.path = in.folder;
    return result;
}

WeekMarkers ReplaceWeekMarkers(ReportBlock& block, const WeekBooksInput& in)
{
    WeekMarkers markers;
    const std::vector<std::string> weekdays = WeekdayNamesEn();
    for (size_t d = 0; d < 7; ++d) {
        const std::string key = "$DATE_" + weekdays[d];
        const std::vector<ExcelCellPos> hits = block.Replace(key, in.dayHeadings[d], false);
        block.Replace(key + "2", in.dayHeadings[d], false);
        // Positions come from the marker without the "2"; if it occurs more than once, the first
        // hit counts.
        markers.columns[d] = hits.empty() ? -1 : hits.front().column;
        if (markers.dateRow < 0 && !hits.empty())
            markers.dateRow = hits.front().row;
    }
    markers.periodRows.assign(static_cast<size_t>(in.periods), -1);
    for (int p = 1; p <= in.periods; ++p) {
        const std::vector<ExcelCellPos> hits =
            block.Replace(FormatStr("$HOUR%02d", p), in.periodHeadings[static_cast<size_t>(p - 1)], false);
        if (hits.empty())
            continue;
        markers.periodRows[static_cast<size_t>(p - 1)] = hits.front().row;
        if (markers.periodColumn < 0)
            markers.periodColumn = hits.front().column;
    }
    // With six periods, $HOUR07 and $HOUR08 are emptied; with eight, none.
    for (int p = in.periods + 1; p <= kPeriodMarkers; ++p)
        for (const ExcelCellPos& pos : block.Replace(FormatStr("$HOUR%02d", p), "", false))
            markers.unusedPeriodRows.push_back(block.Top() + pos.row);
    return markers;
}

// ok brings in the result of the block's write. Each step stands before the &&, so an earlier
// failure does not keep a later step from running.
BookEnd FinishWeekBook(ExcelAccess& excel, const WeekBooksInput& in, const WeekMarkers& markers, int rowsPerPeriod,
                       int blockRows, bool ok)
{
    DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
    if (!in.sundayUsed)
        columns.Mark(markers.columns[6], 1);
    if (!in.saturdayUsed)
        columns.Mark(markers.columns[5], 1);
    ok = columns.Apply() && ok;
    DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
    // With six rows per period and two unused markers, twelve rows go.
    for (const int row : markers.unusedPeriodRows)
        rows.Mark(row, rowsPerPeriod);
    ok = rows.Apply() && ok;
    if (in.autoFit)
        ok = excel.AutoFitRows(kFirstFitRow, blockRows) && ok;
    return ok ? BookEnd::Saved : BookEnd::StepFailed;
}
