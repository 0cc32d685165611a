#include "WeekTimetablesWriter.h"

#include "CellPeriod.h"
#include "Date.h"
#include "ExcelAccess.h"
#include "PackageRows.h"
#include "ReportBlock.h"
#include "ReportCopy.h"
#include "ReportFiles.h"
#include "TextUtils.h"
#include "WorkbookPackage.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

constexpr const char* kBlock = "A1:BZ250";
constexpr int kPeriodMarkers = 8;
constexpr int kNewestOldForm = 11;  // templates up to this revision have no grade rows
constexpr int kMediumWeight = -4138;
constexpr int kTopEdge = 2;
constexpr ColorRef kShadeAdd = 0xF3F3F3;  // 243 added per channel: 13 darker than the row's colour
constexpr int kRightEdge = 57;  // column BF, the table's right edge in the template

// What one sheet's fill leaves for its formatting.
struct SheetWork {
    std::vector<int> slotColumns;  // per slot of the week; -1 without its placeholder
    std::set<int> periodColumnsToDelete;
    std::vector<int> rowsToDelete;
    std::vector<int> rowRows;  // the sheet row of each placed teacher or class, in input order
    std::vector<ExcelCellPos> thick;
    std::vector<ExcelCellPos> differs;
};

// What the cut of a sheet's columns from the staged copy leaves its fill: the template columns that
// went, and where the slot columns stand after them.
struct ColumnsCut {
    std::vector<RowRun> gone;
    std::vector<int> slotColumns;
};
// The teachers' sheet, then the classes'.
using StagedCuts = std::array<std::optional<ColumnsCut>, 2>;

std::string SlotKey(const std::string& weekday, int period)
{
    return FormatStr("$%s%d", weekday.c_str(), period);
}

// Day headings and period headings; the slot columns of the sheet.
void FillHeadings(const WeekTimetablesInput& in, ReportBlock& block, bool periodOnly, SheetWork& work)
{
    const std::vector<std::string> en = WeekdayNamesEn();
    const std::vector<std::string> ja = WeekdayNamesJa();
    work.slotColumns.assign(static_cast<size_t>(7 * in.periods), -1);
    for (int d = 0; d < 7; ++d) {
        block.Replace("$DATE_" + en[static_cast<size_t>(d)], in.dayHeadings[static_cast<size_t>(d)], false);
        for (int p = 1; p <= in.periods; ++p) {
            const std::string value = periodOnly ? FormatStr("%d", p) : FormatStr("%s%d", ja[static_cast<size_t>(d)].c_str(), p);
            const std::vector<ExcelCellPos> hits = block.Replace(SlotKey(en[static_cast<size_t>(d)], p), value, false);
            if (!hits.empty())
                work.slotColumns[static_cast<size_t>(d * in.periods + p - 1)] = hits.front().column;
        }
        for (int p = in.periods + 1; p <= kPeriodMarkers; ++p)
            for (const ExcelCellPos& pos : block.Replace(SlotKey(en[static_cast<size_t>(d)], p), "", false))
                work.periodColumnsToDelete.insert(pos.column);
    }
}

// Names the rows of the placed teachers or classes; the free rows of each group are to be deleted.
void PlaceRows(const std::vector<WeekTableRow>& rows, const char* keyFormat, ReportBlock& block, SheetWork& work,
               std::array<int, kWeekTableGroups>& placed)
{
    placed.fill(0);
    for (const WeekTableRow& row : rows) {
        const std::vector<ExcelCellPos> hits =
            block.Replace(FormatStr(keyFormat, row.group * kWeekTableSlotsPerGroup + row.slot + 1), row.name, true);
        work.rowRows.push_back(hits.empty() ? -1 : hits.front().row);
        if (!hits.empty())
            ++placed[static_cast<size_t>(row.group)];
    }
    for (int g = 0; g < kWeekTableGroups; ++g) {
        for (int n = placed[static_cast<size_t>(g)]; n < kWeekTableSlotsPerGroup; ++n) {
            const std::string key = FormatStr(keyFormat, g * kWeekTableSlotsPerGroup + n + 1);
            for (const ExcelCellPos& pos : block.Replace(key, key, false))
                work.rowsToDelete.push_back(pos.row);
        }
    }
}

void FillHeaderAndComments(const WeekTimetablesInput& in, int sheet, ReportBlock& block)
{
    const std::vector<std::string> en = WeekdayNamesEn();
    if (!in.headers[static_cast<size_t>(sheet)].empty())
        block.Replace("$HEADER", in.headers[static_cast<size_t>(sheet)], true);
    for (int d = 0; d < 7; ++d) {
        const std::string& comment = in.comments[static_cast<size_t>(sheet)][static_cast<size_t>(d)];
        if (!comment.empty())
            block.Replace("$COMMENT_" + en[static_cast<size_t>(d)], comment, true);
    }
}

void ClearComments(ReportBlock& block)
{
    for (const std::string& day : WeekdayNamesEn())
        block.Replace("$COMMENT_" + day, "", false);
}

// The cells of the placed rows, with their marks.
void FillCells(const std::vector<WeekTableRow>& rows, ReportBlock& block, SheetWork& work)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = work.rowRows[r];
        if (row < 0)
            continue;
        for (size_t s = 0; s < rows[r].cells.size() && s < work.slotColumns.size(); ++s) {
            const int column = work.slotColumns[s];
            if (column < 0)
                continue;
            const WeekTableCell& cell = rows[r].cells[s];
            if (!cell.text.empty())
                block.Put(column, row, cell.text, true);
            if (cell.thick)
                work.thick.push_back({column, row});
            if (cell.differs)
                work.differs.push_back({column, row});
        }
    }
}

// The grade rows of newer templates: names or hour types, or gone.
void FillGradeRows(const WeekTimetablesInput& in, ReportBlock& block, SheetWork& work)
{
    const int grades = static_cast<int>(in.grades.size());
    if (!in.gradeHourTypes) {
        for (int i = 1; i <= kWeekTableGroups; ++i)
            for (const ExcelCellPos& pos : block.Replace(FormatStr("$YEAR%d", i), "", false))
                work.rowsToDelete.push_back(pos.row);
        return;
    }
    for (int i = 1; i <= std::min(grades, kWeekTableGroups); ++i)
        block.Replace(FormatStr("$YEAR%d", i), in.grades[static_cast<size_t>(i - 1)], true);
    for (int i = grades + 1; i <= kWeekTableGroups; ++i) {
        if (i == kWeekTableGroups && !in.lastGradeDefault) {
            block.Replace(FormatStr("$YEAR%d", i), "<未指定>", false);
            continue;
        }
        for (const ExcelCellPos& pos : block.Replace(FormatStr("$YEAR%d", i), "", false))
            work.rowsToDelete.push_back(pos.row);
    }
    const std::vector<std::string> en = WeekdayNamesEn();
    const std::vector<std::string> ja = WeekdayNamesJa();
    for (int i = 1; i <= kWeekTableGroups; ++i) {
        for (int d = 0; d < 7; ++d) {
            for (int p = 1; p <= in.periods; ++p) {
                const std::string key = FormatStr("$YEAR%d_%s%d", i, en[static_cast<size_t>(d)].c_str(), p);
                if (i == kWeekTableGroups) {
                    block.Replace(key, ja[static_cast<size_t>(d)] + GetFullWidthDigit(p), false);
                    continue;
                }
                if (static_cast<size_t>(i - 1) >= in.hourTypes.size())
                    continue;
                const std::optional<std::string>& type =
                    in.hourTypes[static_cast<size_t>(i - 1)][static_cast<size_t>(d)][static_cast<size_t>(p - 1)];
                if (type)
                    block.Replace(key, *type, true);
            }
        }
    }
}

// Every other placed row a shade darker, reading down the sheet.
void ShadeRows(ExcelAccess& excel, const SheetWork& work, const DeletionMarks& deleted, int right)
{
    std::vector<int> rows;
    for (const int row : work.rowRows)
        if (row >= 0)
            rows.push_back(deleted.Moved(row));
    std::sort(rows.begin(), rows.end());
    std::string edges;
    std::string insides;
    for (size_t i = 1; i < rows.size(); i += 2) {
        if (rows[i] < 0)
            continue;
        const std::string n = RowNumberText(rows[i]);
        edges += (edges.empty() ? "" : ",") + ("A" + n) + "," + ColumnLetters(right) + n;
        insides += (insides.empty() ? "" : ",") + ("B" + n) + ":" + ColumnLetters(right - 1) + n;
    }
    if (edges.empty())
        return;
    excel.SetInteriorColor(edges, kShadeAdd, true, edges.substr(0, edges.find(',')));
    excel.SetInteriorColor(insides, kShadeAdd, true, insides.substr(0, insides.find(':')));
}

ColorRef OddRowColor(ColorRef color)
{
    ColorRef odd = 0;
    for (int shift = 0; shift < 24; shift += 8)
        odd |= ((((color >> shift) & 0xFF) + 13) & 0xFF) << shift;
    return odd;
}

void ColourDifferences(ExcelAccess& excel, const SheetWork& work, const DeletionMarks& deleted, ColorRef color)
{
    std::vector<ExcelCellPos> even;
    std::vector<ExcelCellPos> odd;
    for (const ExcelCellPos& pos : work.differs) {
        const int row = deleted.Moved(pos.row);
        if (row >= 0)
            (row % 2 == 0 ? even : odd).push_back({pos.column, row});
    }
    if (!even.empty())
        excel.SetInteriorColorCells(even, color, false);
    if (!odd.empty())
        excel.SetInteriorColorCells(odd, OddRowColor(color), false);
}

// The medium lines over the first row of each group (or, with the grade rows kept, the one line
// above the teachers of no grade when their row goes).
void DrawGroupLines(ExcelAccess& excel, const WeekTimetablesInput& in, const SheetWork& work,
                    const std::array<int, kWeekTableGroups>& placed, const DeletionMarks& deleted, int right)
{
    if (in.gradeHourTypes && !in.lastGradeDefault)
        return;
    int first = -1;
    for (const int row : work.rowRows)
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    if (first < 0)
        return;
    // The first placed row as it lies after the deletions, less the grade row above it.
    const int top = deleted.Moved(first) - (in.gradeHourTypes ? 1 : 0);
    std::vector<int> lines;
    if (in.gradeHourTypes) {
        int row = top;
        for (int g = 0; g < kWeekTableGroups - 1; ++g)
            if (placed[static_cast<size_t>(g)] > 0)
                row += placed[static_cast<size_t>(g)] + 1;
        lines.push_back(row);
    } else {
        int row = top;
        for (int g = 0; g < kWeekTableGroups; ++g) {
            if (placed[static_cast<size_t>(g)] == 0)
                continue;
            lines.push_back(row);
            row += placed[static_cast<size_t>(g)];
        }
    }
    for (const int row : lines) {
        const std::string n = RowNumberText(row);
        excel.SetBorderWeight("A" + n + ":" + ColumnLetters(right) + n, kMediumWeight, kTopEdge);
    }
}

// The columns the fill deletes: Saturday's and Sunday's when unused, the periods past the last.
std::set<int> ColumnsTheFillDeletes(const WeekTimetablesInput& in, const SheetWork& work)
{
    std::set<int> columns;
    const auto markDay = [&](size_t first) {
        if (first < work.slotColumns.size() && work.slotColumns[first] >= 0)
            for (int c = 0; c < kPeriodMarkers; ++c)
                columns.insert(work.slotColumns[first] + c);
    };
    if (!in.sundayUsed)
        markDay(static_cast<size_t>(6 * in.periods));
    if (!in.saturdayUsed)
        markDay(static_cast<size_t>(5 * in.periods));
    if (in.periods < kPeriodMarkers)
        columns.insert(work.periodColumnsToDelete.begin(), work.periodColumnsToDelete.end());
    return columns;
}

// Writes a filled sheet and formats it; false when the office refused a step. gone: the template
// columns already cut from the staged copy.
bool FinishSheet(ExcelAccess& excel, const WeekTimetablesInput& in, ReportBlock& block, SheetWork& work,
                 const std::array<int, kWeekTableGroups>* placed, bool a3, const std::vector<RowRun>& gone)
{
    bool ok = block.Write(excel);
    if (!work.thick.empty())
        ok = excel.SetThickBorderCells(work.thick) && ok;
    if (!work.differs.empty()) {
        std::vector<std::string> addresses;
        for (const ExcelCellPos& pos : work.differs)
            addresses.push_back(CellAddress(pos.column, pos.row));
        ApplyInChunks(addresses, [&excel](const std::string& range) { excel.SetFontBold(range); });
    }

    DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
    for (const int row : work.rowsToDelete)
        rows.Mark(row, 1);
    ok = rows.Apply() && ok;
    // The edge as it lies now: the office's own deletions come after the lines and shades.
    const int right = IndexAfterRuns(kRightEdge, gone);
    if (placed != nullptr)
        DrawGroupLines(excel, in, work, *placed, rows, right);
    if (work.rowRows.size() > 2)
        ShadeRows(excel, work, rows, right);
    ColourDifferences(excel, work, rows, in.differsColor);

    DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
    for (const int column : ColumnsTheFillDeletes(in, work))
        columns.Mark(column, 1);
    // The office's deletion brings columns of its own standard width in at the sheet's end and measures
    // every row: as many as were cut from the copy go there, where nothing stands, for the same workbook.
    const int cut = kSheetColumns - IndexAfterRuns(kSheetColumns, gone);
    columns.Mark(kSheetColumns - cut, cut);
    ok = columns.Apply() && ok;

    if (in.autoFit) {
        ok = excel.AutoFitColumns(0, block.Columns()) && ok;
        ok = excel.AutoFitRows(0, block.Rows()) && ok;
    }
    return excel.SetPaperSize(a3) && ok;
}

// The input as a template of that revision takes it.
WeekTimetablesInput FormFor(const WeekTimetablesInput& in, bool oldForm)
{
    WeekTimetablesInput form = in;
    if (oldForm)
        form.gradeHourTypes = false;
    return form;
}

bool IsOldForm(const std::string& revision)
{
    return std::atoi(revision.c_str()) <= kNewestOldForm;
}

std::vector<RowRun> Runs(const std::set<int>& indexes)
{
    std::vector<RowRun> runs;
    for (const int index : indexes) {
        if (!runs.empty() && runs.back().first + runs.back().count == index)
            ++runs.back().count;
        else
            runs.push_back({index, 1});
    }
    return runs;
}

// The rows and columns the fill of a sheet deletes, found by placing its rows and headings in the
// block's texts: the free slots of each group and, on the teachers' sheet of a newer template, the
// grade rows that go; the unused days and periods. cut: the columns and where the slots stand after them.
SheetCut CutTheFillMakes(const WeekTimetablesInput& form, bool teachers, bool oldForm, const TextGrid& texts,
                         ColumnsCut& cut)
{
    ReportBlock block;
    if (!block.TakeTexts(kBlock, texts))
        return {};
    SheetWork work;
    std::array<int, kWeekTableGroups> placed{};
    if (teachers) {
        PlaceRows(form.teachers, "$TEACHER%03d", block, work, placed);
        if (!oldForm)
            FillGradeRows(form, block, work);
    } else {
        PlaceRows(form.classes, "$ROOM%03d", block, work, placed);
    }
    FillHeadings(form, block, form.gradeHourTypes, work);
    cut.gone = Runs(ColumnsTheFillDeletes(form, work));
    cut.slotColumns.clear();
    for (const int column : work.slotColumns)
        cut.slotColumns.push_back(IndexAfterRuns(column, cut.gone));
    return {Runs(std::set<int>(work.rowsToDelete.begin(), work.rowsToDelete.end())), cut.gone};
}

// Deleting rows or columns in the office moves everything below or right of them, once per run, and a
// column deletion measures every row: the rows and columns each sheet loses leave the staged copy
// before the office loads it, where nothing in the package can point at them. The fill then finds
// nothing to delete; what it finds of the columns is checked against cuts.
void LeaveUnusedOutOfCopy(const std::string& path, const WeekTimetablesInput& in, StagedCuts& cuts)
{
    const bool oldForm = IsOldForm(ReadWorkbookRevision(path));
    const WeekTimetablesInput form = FormFor(in, oldForm);
    const ExcelCellRect block = ParseCellRange(kBlock);
    std::array<ColumnsCut, 2> planned;
    std::vector<SheetCuts> sheets;
    for (const bool teachers : {true, false}) {
        ColumnsCut& cut = planned[teachers ? 0 : 1];
        sheets.push_back({teachers ? "先生週日課表" : "クラス週日課表", block, [&form, teachers, oldForm, &cut](const TextGrid& texts) {
                              return CutTheFillMakes(form, teachers, oldForm, texts, cut);
                          }});
    }
    const std::vector<bool> left = LeaveCutsOutOfPackage(path, sheets);
    for (size_t i = 0; i < cuts.size(); ++i)
        if (left[i] && !planned[i].gone.empty())
            cuts[i] = planned[i];
}

// Whether the slots stand where the cut of the staged copy left them, with nothing left to delete.
bool MatchesCut(const WeekTimetablesInput& form, const SheetWork& work, const std::optional<ColumnsCut>& cut)
{
    return !cut || (ColumnsTheFillDeletes(form, work).empty() && work.slotColumns == cut->slotColumns);
}

// Both sheets of the staged workbook; nothing when it has neither.
std::optional<bool> FillWeekTimetables(ExcelAccess& excel, const WeekTimetablesInput& in, const StagedCuts& cuts)
{
    const bool oldForm = IsOldForm(excel.GetRevisionText());
    const WeekTimetablesInput form = FormFor(in, oldForm);

    ReportBlock teacherBlock;
    ReportBlock classBlock;
    // Both are read before anything is written.
    const bool teacherSheet = teacherBlock.ReadStored(excel, "先生週日課表", kBlock);
    const bool classSheet = classBlock.ReadStored(excel, "クラス週日課表", kBlock);
    if (!teacherSheet && !classSheet)
        return std::nullopt;

    bool ok = true;
    if (teacherSheet && excel.SelectSheet("先生週日課表")) {
        SheetWork work;
        std::array<int, kWeekTableGroups> placed{};
        PlaceRows(form.teachers, "$TEACHER%03d", teacherBlock, work, placed);
        FillHeadings(form, teacherBlock, form.gradeHourTypes, work);
        ok = MatchesCut(form, work, cuts[0]) && ok;
        if (!oldForm)
            FillGradeRows(form, teacherBlock, work);
        FillHeaderAndComments(form, 0, teacherBlock);
        FillCells(form.teachers, teacherBlock, work);
        teacherBlock.Finish(form.replacements, {"$TEACHER", "$YEAR", "$HEADER"});
        ClearComments(teacherBlock);
        ok = FinishSheet(excel, form, teacherBlock, work, oldForm ? nullptr : &placed, form.teacherPaperA3,
                         cuts[0] ? cuts[0]->gone : std::vector<RowRun>{}) && ok;
    }
    if (classSheet && excel.SelectSheet("クラス週日課表")) {
        SheetWork work;
        std::array<int, kWeekTableGroups> placed{};
        PlaceRows(form.classes, "$ROOM%03d", classBlock, work, placed);
        FillHeadings(form, classBlock, form.gradeHourTypes, work);
        ok = MatchesCut(form, work, cuts[1]) && ok;
        FillHeaderAndComments(form, 1, classBlock);
        FillCells(form.classes, classBlock, work);
        classBlock.Finish(form.replacements, {"$ROOM", "$HEADER"});
        ClearComments(classBlock);
        ok = FinishSheet(excel, form, classBlock, work, nullptr, form.classPaperA3,
                         cuts[1] ? cuts[1]->gone : std::vector<RowRun>{}) && ok;
    }
    return ok;
}

} // namespace

ReportResult ExportXlsTeacherWeekSchedule(const WeekTimetablesInput& in, const ReportFillContext& context)
{
    if (!in.inPlan) {
        ReportResult result;
        result.status = ReportStatus::NothingToWrite;
        return result;
    }
    MakeReportFolder(in.file.folder);
    const std::string path = in.file.Path();
    StagedCuts cuts;
    ReportResult result = WriteStagedReport(
        in.file.templatePath, path, context,
        [&in, &cuts](ExcelAccess& excel, ReportResult&) { return FillWeekTimetables(excel, in, cuts); },
        [&in, &path, &cuts] { LeaveUnusedOutOfCopy(StagedReportPath(path), in, cuts); });
    // Who found no place is told once the workbook is stored.
    if (!result.path.empty())
        result.leftOut = in.leftOut;
    return result;
}
