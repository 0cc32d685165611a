/*
 * Fills a report workbook's master, summary, timetable and main day sheets. FillYearScheduleSheets
 * writes the side sheets first and the main sheet last. WriteMainSheet replaces the "$" markers in
 * a block held in memory, remembers where they stood, places each day's values relative to them
 * and writes the block before it deletes unused columns and rows. The remembered positions are the
 * template's, so column work after the deletion has to be translated. LeaveDayRowsOutOfCopy may
 * run beforehand on the copied file; the DayRowsGone it returns then replaces the row deletion
 * here.
 */
#include "YearSheetsWriter.h"

#include "ReportBlock.h"
#include "ThrowException.h"

#include <algorithm>
#include <cstdio>

namespace {

// The pattern must hold exactly one int conversion: "$DAY%03d" with 7 gives "$DAY007". Text beyond
// 47 characters is cut off.
std::string Numbered(const char* pattern, int n)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

const char* MainSheetName(DaySheetKind kind)
{
    switch (kind) {
    case DaySheetKind::WeekReport:
        return "週報";
    case DaySheetKind::MonthReport:
        return "月報";
    case DaySheetKind::YearPlan:
        return "年間計画表";
    }
    return "";
}

// Null for a row or column outside the table, so rows of unequal length can be asked for any grade
// and period. The pointer refers into the table and is valid only while that is unchanged.
const std::string* Cell(const std::vector<std::vector<std::string>>& table, size_t row, size_t column)
{
    return row < table.size() && column < table[row].size() ? &table[row][column] : nullptr;
}

using Positions = std::vector<ExcelCellPos>;

// What the main sheet's template told about where things are.
struct MainLayout {
    // Each list holds the cells where that marker was found; an empty list means the template
    // lacks it, and whatever depends on it is skipped.
    std::array<Positions, kStdDayFieldCount> headers;
    std::array<Positions, kSheetPeriods> hours;
    std::array<Positions, kSheetGradeSlots> grades;
    std::array<Positions, 4> custom;  // the weekly and monthly reports' combined field is custom 3
    std::vector<int> dayRows;         // per day marker; -1 when the template lacks it
    // Leftmost column of the period markers on the sheets with a row per period; their grade
    // columns begin one to the right of it.
    int periodColumn = 0;
};

// The main sheet's day rows the fill deletes: whole unused days (the weekly report keeps all of its
// days) and, on the sheets with a row per period, each used day's periods beyond the document's.
std::vector<RowRun> DayRowsToDelete(const YearSheetsInput& in, const std::vector<int>& dayRows)
{
    const bool yearPlan = in.kind == DaySheetKind::YearPlan;
    const int dayCount = static_cast<int>(dayRows.size());
    std::vector<RowRun> runs;
    if (in.kind != DaySheetKind::WeekReport) {
        // With 31 markers and 30 used days only index 30 is taken: one row in the yearly plan,
        // eight in the monthly report.
        for (int d = dayCount - 1; d >= in.usedDayCount; --d)
            if (dayRows[static_cast<size_t>(d)] >= 0)
                runs.push_back({dayRows[static_cast<size_t>(d)], yearPlan ? 1 : 8});
    }
    // With 6 periods and a day starting in row 10, rows 10 to 15 stay and the run starts at row
    // 16.
    if (!yearPlan && in.periods < kSheetPeriods) {
        for (int d = 0; d < std::min(in.usedDayCount, dayCount); ++d)
            if (dayRows[static_cast<size_t>(d)] >= 0)
                runs.push_back({dayRows[static_cast<size_t>(d)] + in.periods, kSheetPeriods - in.periods});
    }
    return runs;
}

// The yearly plan numbers its days with three digits, the other sheets with two. DayMarkerRows and
// WriteMainSheet both take the pattern from here, so they look for the same markers.
const char* DayKeyPattern(DaySheetKind kind)
{
    return kind == DaySheetKind::YearPlan ? "$DAY%03d" : "$DAY%02d";
}

// Each day marker's row (its first cell in reading order), -1 for a day without one.
std::vector<int> DayMarkerRows(const YearSheetsInput& in, const PlaceholderMap& map)
{
    std::vector<int> rows(in.days.size(), -1);
    for (size_t d = 0; d < rows.size(); ++d) {
        const auto [first, last] = map.equal_range(Numbered(DayKeyPattern(in.kind), static_cast<int>(d) + 1));
        if (first != last)
            rows[d] = first->second.row;
    }
    return rows;
}

// Whether each day marker of the loaded sheet lies where leaving the rows out of the copy moved it:
// the copy's texts, read without the office, must have shown the markers the office shows.
bool MarkersWhereTheRowsWent(const DayRowsGone& gone, const std::vector<int>& dayRows)
{
    if (gone.dayRows.size() != dayRows.size())
        return false;
    // A marker first seen in row 30 with two rows removed above it must now be in row 28. One
    // mismatch is enough to refuse.
    for (size_t d = 0; d < dayRows.size(); ++d)
        if (IndexAfterRuns(gone.dayRows[d], gone.runs) != dayRows[d])
            return false;
    return true;
}

// Returns false when the block cannot be read or a later step fails, and throws when the template
// has no period marker. With gone null the unused day rows are deleted here; otherwise they
// already left the copy and their positions are only checked.
bool WriteMainSheet(ExcelAccess& excel, const YearSheetsInput& in, const DayRowsGone* gone)
{
    const bool yearPlan = in.kind == DaySheetKind::YearPlan;
    ReportBlock block;
    if (!block.ReadStored(excel, MainSheetName(in.kind), in.blockAddress))
        return false;
    MainLayout at;

    for (int i = 0; i < kStdDayFieldCount; ++i) {
        // The five renamable titles are the user's texts.
        const bool userTitle = i >= 1 && i <= 5;
        at.headers[static_cast<size_t>(i)] =
            block.Replace(std::string("$") + kStdDayFieldKeys[static_cast<size_t>(i)], in.headers[static_cast<size_t>(i)],
                          userTitle);
    }

    std::vector<int> periodLines;
    for (int p = 0; p < kSheetPeriods; ++p) {
        at.hours[static_cast<size_t>(p)] =
            block.Replace(Numbered("$HOUR%02d", p + 1), in.periodTexts[static_cast<size_t>(p)], false);
        for (const ExcelCellPos& pos : at.hours[static_cast<size_t>(p)])
            periodLines.push_back(yearPlan ? pos.row : pos.column);
    }
    // Raised before the block is written, while the replacements exist only in memory.
    if (periodLines.empty())
        THROW_ERROR(ERRTYPE_MESSAGE, "$HOUR01～の指定がありませんでした。");
    at.periodColumn = *std::min_element(periodLines.begin(), periodLines.end());

    const int gradeCount = static_cast<int>(in.grades.size());
    for (int g = 0; g < kSheetGradeSlots; ++g) {
        const std::string key = Numbered("$YEAR_TYPE%02d", g + 1);
        const std::string customKey = Numbered("$CUSTOM_YEAR_TYPE%02d", g + 1);
        // A slot beyond the grades keeps its marker until the leftover clearing.
        const bool exists = g < gradeCount;
        // Replacing a marker by itself changes no text but still returns its positions, which the
        // column deletion below needs to remove the unused slot.
        at.grades[static_cast<size_t>(g)] = block.Replace(key, exists ? in.grades[static_cast<size_t>(g)] : key, exists);
        block.Replace(customKey, exists ? in.grades[static_cast<size_t>(g)] : customKey, exists);
    }

    const auto title = [&](int i) { return in.custom[static_cast<size_t>(i)].shown ? in.custom[static_cast<size_t>(i)].title : std::string(); };
    at.custom[0] = block.Replace("$CUSTOM_FLD01", title(0), true);
    at.custom[1] = block.Replace("$CUSTOM_FLD02", title(1), true);
    if (yearPlan) {
        at.custom[2] = block.Replace("$CUSTOM_FLD03", title(2), true);
        at.custom[3] = block.Replace("$CUSTOM_FLD04", title(3), true);
    } else {
        // Shown titles "A" and "B" give "A/B". With only one shown, the other is an empty string
        // and the plain concatenation leaves the single title.
        const std::string both = in.custom[2].shown && in.custom[3].shown ? title(2) + "/" + title(3)
                                                                          : title(2) + title(3);
        // custom[3] stays empty on these sheets, so the later steps for it do nothing.
        at.custom[2] = block.Replace("$CUSTOM_FLD03/$CUSTOM_FLD04", both, true);
    }

    // The input may hold more grades or periods than the sheet has slots; the capped counts keep
    // the loops within the fixed-size arrays.
    const int cappedGrades = std::min(gradeCount, kSheetGradeSlots);
    const int cappedPeriods = std::min(in.periods, kSheetPeriods);
    const int dayCount = static_cast<int>(in.days.size());
    at.dayRows.assign(in.days.size(), -1);
    for (int d = 0; d < dayCount; ++d) {
        const DayMarkerInput& marker = in.days[static_cast<size_t>(d)];
        const Positions hits = block.Replace(Numbered(DayKeyPattern(in.kind), d + 1), marker.value, false);
        if (hits.empty())
            continue;
        // The first hit sets the day's row; every value of the day is placed from it.
        const int row = hits.front().row;
        at.dayRows[static_cast<size_t>(d)] = row;
        // A marker without a day still got its replacement text above, but no fields.
        if (!marker.day)
            continue;
        const DayFieldsInput& day = *marker.day;
        for (int i = 0; i < kStdDayFieldCount; ++i)
            if (const Positions& header = at.headers[static_cast<size_t>(i)]; !header.empty())
                block.Put(header.front().column, row, day.fields[static_cast<size_t>(i)], true);

        // One row per day, with the periods running to the right of the grade's marker: a grade at
        // column 10 has its third period in column 12.
        if (yearPlan) {
            for (int g = 0; g < cappedGrades; ++g) {
                const Positions& grade = at.grades[static_cast<size_t>(g)];
                if (grade.empty())
                    continue;
                // The period marker must occur once per grade. If it occurs only twice, the third
                // grade gets nothing for that period.
                for (int p = 0; p < cappedPeriods; ++p)
                    if (at.hours[static_cast<size_t>(p)].size() >= static_cast<size_t>(g) + 1)
                        if (const std::string* name = Cell(day.hourTypes, static_cast<size_t>(g), static_cast<size_t>(p)))
                            block.Put(grade.front().column + p, row, *name, true);
            }
        } else {
            // One row per period here. For a day in row 10 the third period goes to row 12, and
            // only if one of that period's markers lies in row 12; the second grade's column is
            // periodColumn + 2.
            for (int p = 0; p < cappedPeriods; ++p) {
                const Positions& hour = at.hours[static_cast<size_t>(p)];
                const bool inBlock = std::any_of(hour.begin(), hour.end(),
                                                 [&](const ExcelCellPos& pos) { return pos.row == row + p; });
                if (!inBlock)
                    continue;
                for (int g = 0; g < cappedGrades; ++g)
                    if (!at.grades[static_cast<size_t>(g)].empty())
                        if (const std::string* name = Cell(day.hourTypes, static_cast<size_t>(g), static_cast<size_t>(p)))
                            block.Put(at.periodColumn + 1 + g, row + p, *name, true);
            }
        }
        if (!at.custom[0].empty())
            block.Put(at.custom[0].front().column, row, day.custom1, true);
        if (!at.custom[1].empty())
            block.Put(at.custom[1].front().column, row, day.custom2, true);
        if (yearPlan) {
            // Covers all grade slots, also those without a grade, whose columns are deleted
            // further down.
            for (int k = 0; k < kSheetGradeSlots; ++k) {
                if (!at.custom[2].empty())
                    block.Put(at.custom[2].front().column + k, row, day.custom3[static_cast<size_t>(k)], true);
                if (!at.custom[3].empty())
                    block.Put(at.custom[3].front().column + k, row, day.custom4[static_cast<size_t>(k)], true);
            }
        } else if (!at.custom[2].empty()) {
            // The combined column shows the third field only; no marker feeds the fourth.
            for (int k = 0; k < cappedGrades; ++k)
                if (!day.custom3[static_cast<size_t>(k)].empty())
                    block.Put(at.custom[2].front().column + k, row, day.custom3[static_cast<size_t>(k)], true);
        }
    }

    // Comes after the last Replace and Put, because it clears markers that are still left, such as
    // those of unused grade slots.
    block.Finish(in.replacements,
                 {"$CUSTOM_YEAR_TYPE", "$CUSTOM", "$YEAR_TYPE", "$DAY", "$HOUR", "$HEADER", "$COMMENT", "$COSTOM"});
    bool ok = block.Write(excel);

    // Columns are marked by their template numbers, which hold because the block has been written
    // and nothing is deleted before Apply.
    DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
    // An unused grade takes a column per period in the yearly plan and a single column on the
    // other sheets.
    for (int g = kSheetGradeSlots; g > cappedGrades; --g)
        if (const Positions& grade = at.grades[static_cast<size_t>(g - 1)]; !grade.empty())
            columns.Mark(grade.front().column, yearPlan ? kSheetPeriods : 1);
    // Kept grades lose their surplus periods: with 6 periods and a grade at column 10, deletion
    // starts at column 16.
    if (yearPlan && in.periods < kSheetPeriods) {
        for (int g = 0; g < cappedGrades; ++g)
            if (const Positions& grade = at.grades[static_cast<size_t>(g)]; !grade.empty())
                columns.Mark(grade.front().column + in.periods, kSheetPeriods - in.periods);
    }
    // A hidden field loses the columns of all its slots, a shown one only those beyond the grades:
    // with 3 grades from column 40, deletion starts at column 43.
    const auto markCustom = [&](const Positions& header, bool shown) {
        if (header.empty())
            return;
        if (!shown)
            columns.Mark(header.front().column, kSheetGradeSlots);
        else if (gradeCount < kSheetGradeSlots)
            columns.Mark(header.front().column + gradeCount, kSheetGradeSlots - gradeCount);
    };
    if (yearPlan) {
        markCustom(at.custom[3], in.custom[3].shown);
        markCustom(at.custom[2], in.custom[2].shown);
    } else {
        // The combined field stays as long as either of its two parts is shown.
        markCustom(at.custom[2], in.custom[2].shown || in.custom[3].shown);
    }
    for (int i = 1; i >= 0; --i)
        if (!in.custom[static_cast<size_t>(i)].shown && !at.custom[static_cast<size_t>(i)].empty())
            columns.Mark(at.custom[static_cast<size_t>(i)].front().column, 1);
    // Apply stands left of && so that it runs even after an earlier step failed; the failure still
    // reaches the result.
    ok = columns.Apply() && ok;

    DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
    if (gone == nullptr) {
        for (const RowRun& run : DayRowsToDelete(in, at.dayRows))
            rows.Mark(run.first, run.count);
    } else if (!MarkersWhereTheRowsWent(*gone, at.dayRows)) {
        // The rows are already out of the copy and cannot be deleted again by these positions, so
        // the result turns false and no row is marked.
        ok = false;
    }
    ok = rows.Apply() && ok;

    // Columns recorded from the template have moved left by the columns deleted before them.
    if (in.autoFit) {
        // Each column's width is its own: neighbouring columns are fitted in one call.
        std::vector<bool> fitted;
        // Collects columns as flags, so overlapping requests count once. A negative moved column
        // means it was deleted, and there is nothing to fit.
        const auto fit = [&](const Positions& header, int count) {
            if (header.empty())
                return;
            const int column = columns.Moved(header.front().column);
            if (column < 0 || count <= 0)
                return;
            if (fitted.size() < static_cast<size_t>(column + count))
                fitted.resize(static_cast<size_t>(column + count), false);
            std::fill_n(fitted.begin() + column, count, true);
        };
        for (int i = 1; i <= 4; ++i)
            for (const ExcelCellPos& pos : at.headers[static_cast<size_t>(i)])
                fit({pos}, 1);
        fit(at.custom[0], 1);
        fit(at.custom[1], 1);
        fit(at.custom[2], cappedGrades);
        fit(at.custom[3], cappedGrades);
        // Turns the flags into runs: columns 5, 6 and 8 give one call for 5 with count 2 and one
        // for 8 with count 1. The column at end is known to be unset, so the search resumes after
        // it.
        for (size_t first = 0; first < fitted.size();) {
            size_t end = first;
            while (end < fitted.size() && fitted[end])
                ++end;
            if (end > first)
                ok = excel.AutoFitColumns(static_cast<int>(first), static_cast<int>(end - first)) && ok;
            first = end + 1;
        }
    }
    // Deleted only after the fitting, because this deletion is not among the marks: Moved would be
    // one column off for everything to its right.
    if (in.weekKinds <= 1 && !at.headers[kWeekABFieldIndex].empty()) {
        const int column = columns.Moved(at.headers[kWeekABFieldIndex].front().column);
        if (column >= 0)
            ok = excel.DeleteColumns(column, 1) && ok;
    }
    // Rows come last, since the height of wrapped text depends on the final column widths.
    if (in.autoFit)
        ok = excel.AutoFitRows(block.Top(), block.Rows()) && ok;
    return ok;
}

} // namespace

// One week kind names both extra sheets, two kinds only "時間割3", three or more none. The list is
// also empty for the other reports and for a plan without timetables.
std::vector<std::string> UnfilledSheets(const YearSheetsInput& in)
{
    std::vector<std::string> sheets;
    if (in.kind != DaySheetKind::YearPlan || !in.timetables)
        return sheets;
    // The third pattern's sheet first, so that deleting it leaves the others where they are.
    if (in.weekKinds < 3)
        sheets.push_back("時間割3");
    if (in.weekKinds < 2)
        sheets.push_back("時間割2");
    return sheets;
}

// Empty when the main sheet is missing, false when a sheet was not written completely, true
// otherwise. Side sheets are already written when the main sheet turns out to be missing.
std::optional<bool> FillYearScheduleSheets(ExcelAccess& excel, const YearSheetsInput& in,
                                           std::vector<std::string>& leftOut, const DayRowsGone* gone)
{
    // In the steps below, ok stands right of &&, so each sheet is still written after an earlier
    // one failed.
    bool ok = WriteMasterSheet(excel, in.master);
    if (in.kind == DaySheetKind::YearPlan) {
        if (in.summary)
            ok = WriteSummarySheet(excel, *in.summary, in.replacements) && ok;
        if (in.timetables) {
            // Usually left out of the copy already; a template the copy had to keep whole still has them.
            for (const std::string& sheet : UnfilledSheets(in))
                if (excel.HasSheet(sheet))
                    excel.DeleteSheet(sheet);
            if (in.weekKinds >= 3)
                ok = WriteTimetableSheet(excel, *in.timetables, in.replacements, "時間割3", 2, leftOut) && ok;
            if (in.weekKinds >= 2)
                ok = WriteTimetableSheet(excel, *in.timetables, in.replacements, "時間割2", 1, leftOut) && ok;
            ok = WriteTimetableSheet(excel, *in.timetables, in.replacements, "時間割", 0, leftOut) && ok;
        }
    }
    if (!excel.SelectSheet(MainSheetName(in.kind)))
        return std::nullopt;
    return WriteMainSheet(excel, in, gone) && ok;
}

// Works on the copied file at path before the fill opens it. The callback finds the day markers in
// the sheet's texts and answers with the rows to remove, by the same rule the fill uses for its
// own deletion.
DayRowsGone LeaveDayRowsOutOfCopy(const std::string& path, const YearSheetsInput& in)
{
    DayRowsGone gone;
    // The fill takes the block's rows for the sheet's: only a block from the first row is followed.
    const ExcelCellRect block = ParseCellRange(in.blockAddress.c_str());
    if (block.top != 1)
        return gone;
    // Kept apart from gone.runs until the removal succeeds: the monthly export takes empty runs to
    // mean that the fill must delete the rows itself.
    std::vector<RowRun> planned;
    const bool left = LeaveRowsOutOfPackage(path, MainSheetName(in.kind), block, [&](const TextGrid& texts) {
        PlaceholderMap map;
        CollectPlaceholders(texts, map);
        gone.dayRows = DayMarkerRows(in, map);
        planned = DayRowsToDelete(in, gone.dayRows);
        return planned;
    });
    if (left)
        gone.runs = planned;
    return gone;
}
