/*
 * Fills the monthly summary sheet in one of two template forms, chosen by the workbook's revision
 * text. The placeholders are read into a ReportBlock, the week headings are replaced first, and
 * their positions then tell LayOutSumSheet how many blocks each week has. Each placed pair is
 * written where its name's row crosses the week's columns. Template parts that no pair reached are
 * deleted after the block is written, because the block addresses cells by their original places.
 */
#include "MonthSumWriter.h"

#include "ExcelAccess.h"
#include "ReportBlock.h"
#include "ThrowException.h"

#include <algorithm>
#include <cstdio>

namespace {

// The three bytes are equal, so the colour is the same whichever order its channels are stored in.
constexpr ColorRef kLowGrey = 0xCECECE;

// The range to read and the number of pair blocks the template holds within it.
struct FormRange {
    const char* address;
    int blocks;
};

FormRange RangeOf(SumSheetForm form)
{
    return form == SumSheetForm::TwoRow ? FormRange{"A1:AX850", 20} : FormRange{"A1:CZ140", 5};
}

// Builds the key of a name cell: block 3, slot 7 gives "$SUBJECT_ROOM_3_007". Both numbers count
// from 1.
std::string SlotKey(int block, int slot)
{
    char text[40];
    std::snprintf(text, sizeof text, "$SUBJECT_ROOM_%d_%03d", block, slot);
    return text;
}

ReportResult FillSumSheet(ExcelAccess& excel, const MonthSumInput& in, SumSheetForm form, bool autoFit)
{
    ReportResult result;
    const FormRange range = RangeOf(form);
    const char* const sheet = "個別集計表";
    if (!excel.SelectSheet(sheet))
        return result;
    ReportBlock block;
    if (!block.ReadStored(excel, sheet, range.address))
        return result;
    if (!in.firstMondayInPlan) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }

    // One list per week, holding each position of that week's heading. A week with an empty
    // heading keeps an empty list, and its values are skipped later.
    std::vector<std::vector<ExcelCellPos>> headings(in.weekHeadings.size());
    bool anyHeading = false;
    for (size_t w = 0; w < headings.size(); ++w) {
        if (in.weekHeadings[w].empty())
            continue;
        char key[24];
        std::snprintf(key, sizeof key, "$WEEK_%02d", static_cast<int>(w) + 1);
        headings[w] = block.Replace(key, in.weekHeadings[w], true);
        anyHeading = anyHeading || !headings[w].empty();
    }
    // Reached only when the month's first Monday is in the plan, so a template without week
    // headings goes unreported for other months.
    if (!anyHeading)
        THROW_ERROR(ERRTYPE_MESSAGE, "$WEEK_01～の指定がありませんでした。");
    if (!in.weekColumnFound) {
        result.status = ReportStatus::NothingToWrite;
        return result;
    }

    std::vector<int> headingCounts;
    for (const auto& positions : headings)
        headingCounts.push_back(static_cast<int>(positions.size()));
    const SumSheetLayout layout = LayOutSumSheet(in, form, headingCounts);
    result.leftOut = layout.leftOut;
    const bool twoRow = form == SumSheetForm::TwoRow;

    std::vector<ExcelCellPos> bold;
    std::vector<ExcelCellPos> grey;
    for (const PlacedSumPair& placed : layout.placed) {
        const std::string& name = in.pairs[placed.pair].name;
        const std::vector<ExcelCellPos> cells = block.Replace(SlotKey(placed.block, placed.slot), name, true);
        // The layout gave the pair a slot that the template does not have, so the pair joins those
        // the layout itself left out.
        if (cells.empty()) {
            result.leftOut.push_back(name);
            continue;
        }
        const int nameColumn = cells.front().column;
        const int row = cells.front().row;
        if (twoRow) {
            block.Put(nameColumn + 2, row, placed.currCorrection, false);
            block.Put(nameColumn + 2, row + 1, placed.planCorrection, false);
        }
        for (size_t w = 0; w < placed.weeks.size() && w < headings.size(); ++w) {
            // A week's heading occurs once for each block, and the pair's block number picks the
            // occurrence: block 2 uses the second one, at index 1. A week with fewer headings than
            // that is skipped.
            if (!placed.weeks[w] || headings[w].size() < static_cast<size_t>(placed.block))
                continue;
            const int column = headings[w][static_cast<size_t>(placed.block) - 1].column;
            for (int line = 0; line < (twoRow ? 2 : 1); ++line) {
                for (int m = 0; m < 3; ++m) {
                    const SumValue& value = (*placed.weeks[w])[static_cast<size_t>(line)][static_cast<size_t>(m)];
                    // A value outside the range is not stored, and its cell must not be formatted
                    // either.
                    if (!block.Put(column + m, row + line, value.text, false))
                        continue;
                    // The sign decides: positive values are collected for bold, negative ones for
                    // grey, and zero leaves the format alone. Only the two-row form applies these
                    // lists.
                    if (value.emphasis > 0)
                        bold.push_back({column + m, row + line});
                    else if (value.emphasis < 0)
                        grey.push_back({column + m, row + line});
                }
            }
        }
    }

    // Template parts that no pair reached go: two-row bands of 83 rows from the first unused pair of
    // blocks, one-row blocks of 19 columns.
    int firstUnusedBlock = 0;
    int firstUnusedRow = 0;
    std::vector<ExcelCellPos> unusedBlocks;
    if (twoRow) {
        // Blocks stand in pairs, so the number started is rounded up to an even one: 3 gives 4,
        // and the search for unused blocks begins at 5.
        const int started = (layout.blocksStarted + 1) / 2 * 2;
        for (int b = started + 1; b <= range.blocks && firstUnusedBlock == 0; ++b) {
            if (const std::vector<ExcelCellPos> first = block.Find(SlotKey(b, 1)); !first.empty()) {
                firstUnusedBlock = b;
                firstUnusedRow = first.front().row;
            }
        }
    } else {
        // Begins at block 2 at the earliest, so the first block stays even when no pair was
        // placed.
        for (int b = std::max(1, layout.blocksStarted) + 1; b <= range.blocks; ++b) {
            const std::vector<ExcelCellPos> first = block.Find(SlotKey(b, 1));
            unusedBlocks.insert(unusedBlocks.end(), first.begin(), first.end());
        }
    }

    block.Finish(in.replacements, {"$WEEK_", "$SUBJECT_ROOM"});
    bool ok = true;
    if (twoRow) {
        if (in.displayType != 2) {
            // Formats first: the write then measures their rows' heights once.
            const ExcelAccess::RowHeightsHeld held(excel);
            if (in.emphasisHigh && !bold.empty())
                excel.SetFontBoldCells(bold);
            if (in.emphasisLow && !grey.empty())
                excel.SetInteriorColorCells(grey, kLowGrey, true);
        }
        // The band begins three rows above its first name: a name at row 86 gives 83. Without an
        // unused block the value is negative and stays unused.
        const int deletedFrom = firstUnusedRow - 3;
        // From block 3 this gives (21 - 3) / 2 + 1 = 10 bands, or 830 rows.
        const int deletedCount = 83 * ((21 - firstUnusedBlock) / 2 + 1);
        // Rows deleted down to the block's end need no writing.
        const bool tailDeleted = firstUnusedBlock > 0 && deletedFrom >= 0 && deletedFrom + deletedCount >= block.Rows();
        // Passing the row count limits the write to the rows that stay. For a deletion from row 83
        // over 830 rows, which passes the end at 850, only the first 83 rows are written.
        ok = block.Write(excel, tailDeleted ? deletedFrom : -1);
        if (firstUnusedBlock > 0) {
            DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
            rows.Mark(deletedFrom, deletedCount);
            ok = rows.Apply() && ok;
        }
    } else {
        DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
        for (const ExcelCellPos& pos : unusedBlocks)
            columns.Mark(pos.column, 19);
        ok = block.Write(excel);
        ok = columns.Apply() && ok;
        if (autoFit) {
            // Fitting comes after the write and the deletion, so it measures the final content.
            // Columns count from 0 and rows from 1 in the parsed range, hence the different
            // starts: "A1:CZ140" gives 104 columns and 140 rows.
            const ExcelCellRect rect = ParseCellRange(range.address);
            ok = excel.AutoFitColumns(rect.left, rect.right - rect.left + 1) && ok;
            ok = excel.AutoFitRows(rect.top - 1, rect.bottom - rect.top + 1) && ok;
        }
    }
    result.status = ok ? ReportStatus::Written : ReportStatus::Failed;
    return result;
}

} // namespace

ReportResult FillMonthSumSheet(ExcelAccess& excel, const MonthSumInput& in, bool autoFit)
{
    return FillSumSheet(excel, in, SumSheetFormOfRevision(excel.GetRevisionText()), autoFit);
}
