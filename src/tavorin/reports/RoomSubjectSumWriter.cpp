/*
 * Fills one sheet that sums subjects per class, each class taking two rows (actual above planned),
 * from input gathered beforehand. The sheet is read as one block and its numbered placeholders
 * decide where subjects and classes go; values and totals are then set in memory and written back
 * in one piece. Only after that are the unused columns and rows deleted, and borders and colours
 * are applied last, at positions followed through those deletions. The outer functions gather the
 * input, run the staged export under a progress display, report problems and open the result.
 */
#include "RoomSubjectSumWriter.h"

#include "ExportRun.h"
#include "ReportBlock.h"
#include "ReportCopy.h"
#include "TemplateFiles.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr int kClassSubjectSumTemplate = 6;
constexpr const char* kSheet = "クラス教科集計表";
// Must start in column A: rows get the block's top added before they serve as sheet rows, but
// columns are used for the sheet just as the block gives them.
constexpr const char* kBlock = "A1:BX200";
// Placeholders are numbered up to this; what lies beyond has no place whatever the template holds.
constexpr int kMaxPlaceholders = 100;
// Grade separators run from column A to BM.
constexpr int kSeparatorLastColumn = 64;
constexpr int kMediumWeight = -4138;
constexpr int kTopEdge = 2;
constexpr ColorRef kChosenGrey = RgbColor(166, 166, 166);
constexpr ColorRef kStandardGrey = RgbColor(192, 192, 192);
constexpr ColorRef kLowGrey = RgbColor(206, 206, 206);

// The index counts from 0 and the key from 1, padded to three digits: index 0 of "$ROOM" gives
// "$ROOM001", index 99 gives "$ROOM100".
std::string Numbered(const char* stem, size_t index)
{
    char key[24];
    std::snprintf(key, sizeof key, "%s%03zu", stem, index + 1);
    return key;
}

std::string Number(int value)
{
    return std::to_string(value);
}

// x and y are the placeholder's cell within the block, before any deletion. Actual values go to
// row y and planned ones to y + 1. The input index is kept because rows that are no class or found
// no place are missing from the list.
struct PlacedRoom {
    size_t row = 0;  // index in the input's rows
    int x = 0;
    int y = 0;
};

// A position taken before the deletions, where it lies after them; column or row -1 when deleted.
ExcelCellPos MovedCell(const ExcelCellPos& cell, const DeletionMarks& columns, const DeletionMarks& rows)
{
    return {columns.Moved(cell.column), rows.Moved(cell.row)};
}

// Cells whose column or row was deleted drop out, so no format lands on a neighbour that moved
// into their place. With columns 3 and 4 deleted, a cell in column 10 comes out in column 8.
std::vector<ExcelCellPos> MovedCells(const std::vector<ExcelCellPos>& cells, const DeletionMarks& columns,
                                     const DeletionMarks& rows)
{
    std::vector<ExcelCellPos> moved;
    for (const ExcelCellPos& cell : cells)
        if (const ExcelCellPos to = MovedCell(cell, columns, rows); to.column >= 0 && to.row >= 0)
            moved.push_back(to);
    return moved;
}

// The sheet of the staged workbook; nothing when it lacks the sheet or its block. Who found no place
// goes to the result.
std::optional<bool> FillSheet(ExcelAccess& excel, const RoomSubjectSumInput& in, ReportResult& result)
{
    // Answering nothing keeps the workbook from being stored at all, whereas false at the end
    // still stores it and marks the result as failed.
    if (!excel.SelectSheet(kSheet))
        return std::nullopt;
    ReportBlock block;
    if (!block.Read(excel, kBlock))
        return std::nullopt;
    const int top = block.Top();

    // Subjects: the first cell of each one's placeholder gives its column; the marks go above it.
    std::vector<int> subjectColumns(in.columns.size(), -1);
    std::vector<ExcelCellPos> chosenMarks;
    std::vector<ExcelCellPos> standardMarks;
    for (size_t j = 0; j < in.columns.size(); ++j) {
        const RoomSubjectSumColumn& subject = in.columns[j];
        // Such an entry still uses up its number: if index 2 is no subject, $SUBJECT003 is not
        // replaced here and its column is not marked for deletion, since the loop below starts
        // after the last input entry.
        if (!subject.isSubject)
            continue;
        const std::vector<ExcelCellPos> cells =
            j < kMaxPlaceholders ? block.Replace(Numbered("$SUBJECT", j), subject.name, true)
                                 : std::vector<ExcelCellPos>();
        // The column stays -1, which also keeps this subject's values out of the row totals: they
        // add up only what the sheet shows.
        if (cells.empty()) {
            result.leftOut.push_back(subject.name);
            continue;
        }
        const ExcelCellPos name = cells.front();
        subjectColumns[j] = name.column;
        // The chosen mark lies one row above the name and the standard mark two above. With the
        // name in sheet row 5 they are rows 4 and 3, so a subject that is both gets two separate
        // cells.
        if (subject.chosen)
            chosenMarks.push_back({name.column, top + name.row - 1});
        if (subject.standard)
            standardMarks.push_back({name.column, top + name.row - 2});
    }
    // Deletions are only collected here. Applying them now would shift the sheet under the block,
    // whose positions are still needed for the values. With 30 input columns, $SUBJECT031 to
    // $SUBJECT100 are blanked and the columns where they were found are marked.
    DeletionMarks deletedColumns(excel, ExcelAccess::RangeInfo::Columns);
    for (size_t n = in.columns.size(); n < kMaxPlaceholders; ++n)
        if (const std::vector<ExcelCellPos> cells = block.Replace(Numbered("$SUBJECT", n), "", false); !cells.empty())
            deletedColumns.Mark(cells.back().column, 1);

    // Classes: the first cell of each one's placeholder gives its two rows; a new grade starts a
    // separator.
    std::vector<PlacedRoom> placed;
    std::vector<int> separatorRows;
    for (size_t k = 0; k < in.rows.size(); ++k) {
        const RoomSubjectSumRow& room = in.rows[k];
        if (!room.isRoom)
            continue;
        const std::vector<ExcelCellPos> cells =
            k < kMaxPlaceholders ? block.Replace(Numbered("$ROOM", k), room.name, true) : std::vector<ExcelCellPos>();
        if (cells.empty()) {
            result.leftOut.push_back(room.name);
            continue;
        }
        // Compared with the last class that found a place, not with the previous input row, so
        // skipped entries neither start nor hide a separator. Grades 1, 1, 2 at rows 4, 6, 8 give
        // separators at 4 and 8.
        if (placed.empty() || in.rows[placed.back().row].grade != room.grade)
            separatorRows.push_back(top + cells.front().row);
        placed.push_back({k, cells.front().column, cells.front().row});
    }
    DeletionMarks deletedRows(excel, ExcelAccess::RangeInfo::Rows);
    for (size_t n = in.rows.size(); n < kMaxPlaceholders; ++n) {
        const std::vector<ExcelCellPos> cells = block.Replace(Numbered("$ROOM", n), "", false);
        if (cells.empty())
            continue;
        const ExcelCellPos last = cells.back();
        // A class takes two rows, so both go; the row is turned into a sheet row because the
        // deletions work on the sheet, while Put below takes block positions.
        deletedRows.Mark(top + last.row, 2);
        block.Put(last.column + 1, last.row, "", false);
        block.Put(last.column + 1, last.row + 1, "", false);
    }

    // Values and row totals (all, standard, chosen subjects); a pair of zeros keeps the template's cells.
    std::vector<ExcelCellPos> high;
    std::vector<ExcelCellPos> low;
    for (const PlacedRoom& room : placed) {
        const RoomSubjectSumRow& row = in.rows[room.row];
        std::array<std::array<int, 2>, 3> totals{};
        // Bounded by both sizes, as a row may carry fewer values than there are columns.
        for (size_t j = 0; j < in.columns.size() && j < row.values.size(); ++j) {
            const int column = subjectColumns[j];
            const std::optional<RoomSubjectSumValue>& value = row.values[j];
            if (column < 0 || !value || (value->actual == 0 && value->planned == 0))
                continue;
            // In the order of the totals: all, standard, chosen. An actual 3 and planned 4 in a
            // subject that is standard but not chosen add to the first two pairs only.
            const std::array<bool, 3> counts = {true, in.columns[j].standard, in.columns[j].chosen};
            for (size_t t = 0; t < totals.size(); ++t) {
                if (counts[t]) {
                    totals[t][0] += value->actual;
                    totals[t][1] += value->planned;
                }
            }
            // Both numbers are written as soon as one of them is not zero, so 0 and 4 show as "0"
            // and "4". They are not passed as document text, which would have them written as
            // literal text.
            block.Put(column, room.y, Number(value->actual), false);
            block.Put(column, room.y + 1, Number(value->planned), false);
            // The sign alone picks the list, and both cells of the pair are marked. A pair of
            // zeros never gets here, so it has no emphasis whatever its value says. Rows are
            // stored as sheet rows, as MovedCells expects.
            if (value->emphasis != 0) {
                std::vector<ExcelCellPos>& list = value->emphasis > 0 ? high : low;
                list.push_back({column, top + room.y});
                list.push_back({column, top + room.y + 1});
            }
        }
        for (size_t t = 0; t < totals.size(); ++t) {
            if (totals[t][0] == 0 && totals[t][1] == 0)
                continue;
            // The totals stand from the second column right of the class name: x + 2 for all
            // subjects, x + 3 for standard and x + 4 for chosen ones.
            block.Put(room.x + 2 + static_cast<int>(t), room.y, Number(totals[t][0]), false);
            block.Put(room.x + 2 + static_cast<int>(t), room.y + 1, Number(totals[t][1]), false);
        }
    }

    // The texts go back before the deletions, so that what lies right of or below a deleted column or
    // row moves with its cells; the formats follow the cells to where they moved.
    block.Finish(in.replacements, {"$SUBJECT", "$ROOM"});
    bool ok = block.Write(excel);
    // The call stands before "&& ok" so that it runs even after an earlier failure; turned round,
    // one failed step would skip the deletions, and the formats below would miss their cells.
    ok = deletedColumns.Apply() && ok;
    ok = deletedRows.Apply() && ok;

    // The separators' right end may itself have been deleted, so the search goes left to the
    // nearest column that remains. If columns 50 to 64 went and nothing before them, it stops at
    // 49 and the lines end in AX.
    int lastColumn = kSeparatorLastColumn;
    while (lastColumn > 0 && deletedColumns.Moved(lastColumn) < 0)
        --lastColumn;
    const std::string lastLetters = ColumnLetters(deletedColumns.Moved(lastColumn));
    std::vector<int> separators;
    for (const int row : separatorRows)
        if (const int moved = deletedRows.Moved(row); moved >= 0)
            separators.push_back(moved);
    // The last grade closes on the row right below the last class's two rows.
    if (!placed.empty())
        separators.push_back(deletedRows.Moved(top + placed.back().y + 1) + 1);
    // The closing row is found by moving the last class's second row and adding 1, because the row
    // after it is often the first deleted one and would give -1. A class at rows 8 and 9 closes at
    // row 10 when nothing above was deleted.
    for (const int row : separators) {
        const std::string number = RowNumberText(row);
        ok = excel.SetBorderWeight("A" + number + ":" + lastLetters + number, kMediumWeight, kTopEdge) && ok;
    }
    // Emphasis is collected whatever the options say and applied only if asked for. The formats
    // from here on do not affect the answer, which rests on the write, the deletions and the
    // borders.
    if (in.emphasisHigh && !high.empty())
        excel.SetFontBoldCells(MovedCells(high, deletedColumns, deletedRows));
    if (in.emphasisLow && !low.empty())
        excel.SetInteriorColorCells(MovedCells(low, deletedColumns, deletedRows), kLowGrey, true);
    if (!standardMarks.empty())
        excel.SetInteriorColorCells(MovedCells(standardMarks, deletedColumns, deletedRows), kStandardGrey, false);
    if (!chosenMarks.empty())
        excel.SetInteriorColorCells(MovedCells(chosenMarks, deletedColumns, deletedRows), kChosenGrey, false);
    return ok;
}

} // namespace

ReportResult ExportXlsRoomSubjectSum(const RoomSubjectSumInput& in, const ReportFillContext& context)
{
    // Capturing by reference is enough, since the fill step runs before WriteStagedReport returns.
    return WriteStagedReport(in.templatePath, in.path, context,
                             [&in](ExcelAccess& excel, ReportResult& result) { return FillSheet(excel, in, result); });
}

// The document and the view are read now, and the answered function works on the gathered input
// alone. That input is shared, so it lives as long as any copy of the function.
std::function<void()> PrepareRoomSubjectSumExport(CTavorinDoc& doc, const RoomSubjectSumView& view,
                                                  const std::string& path)
{
    auto in = std::make_shared<RoomSubjectSumInput>(
        GatherRoomSubjectSum(doc, view, path, GetTemplateFile(kClassSubjectSumTemplate)));
    return [in] { RunRoomSubjectSumExport(*in); };
}

void RunRoomSubjectSumExport(const RoomSubjectSumInput& in)
{
    DocProgress progress("エクセルファイル出力", 2);
    if (!progress.Step("ひな形チェック"))
        return;
    JobBusyCursor busy;
    std::error_code error;
    // Without a usable template file the run ends here, before anything is staged.
    if (in.templatePath.empty() || !std::filesystem::is_regular_file(in.templatePath, error))
        return;
    if (!progress.Step("クラス教科集計表出力"))
        return;
    ReportFillContext context;
    // Asked once, after the template is staged and before the copy is opened. FillSheet does not
    // ask again, so a cancel during the filling no longer stops the report.
    context.isCancelled = [&progress] { return progress.IsCancelled(); };
    ReportResult result;
    try {
        result = ExportXlsRoomSubjectSum(in, context);
    } catch (const std::exception& e) {
        DocMessageBox(ReportJobErrorText(e.what()));
        return;
    }
    // Has to come before the check for an empty path: a cancelled result has no path either and
    // would be announced as a failure.
    if (result.status == ReportStatus::Cancelled)
        return;
    // No path means no report was stored: the sheet or its block could not be read, or the copy
    // could not be saved or moved into place.
    if (result.path.empty()) {
        DocMessageBox("出力失敗しました。");
        return;
    }
    progress.Finish();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A failed report that has a path was stored although some step went wrong. The notice names
    // it together with the subjects and classes that found no place, and the workbook is opened
    // all the same.
    if (result.status == ReportStatus::Failed || !result.leftOut.empty())
        DocMessageBox(FailureNotice(result.status == ReportStatus::Failed ? std::vector<std::string>{result.path}
                                                                           : std::vector<std::string>(),
                                    result.leftOut));
    OpenOnDesktop(result.path);
}
