/*
 * Fills three kinds of template sheet in an open workbook: plain lists, a table of counts by hour
 * type and grade, and a timetable of teachers against hour types. Each function selects its sheet,
 * reads a range into a ReportBlock, edits the text in memory and writes it back. Spare rows and
 * columns of the table and the timetable are deleted through DeletionMarks, which take block
 * positions as sheet positions because those two ranges begin at A1. A sheet that cannot be
 * selected counts as success, while a failed read returns false.
 */
#include "YearSheetsWriter.h"

#include "ReportBlock.h"

#include <algorithm>
#include <cstdio>

namespace {

// Puts the numbers into a printf pattern: "$TEACHER%02d_%02d" with 3 and 7 gives "$TEACHER03_07".
// The buffer holds 47 characters and the terminator, so a longer key would be cut and could miss
// its placeholder.
template <class... Ints>
std::string Numbered(const char* pattern, Ints... n)
{
    char text[48];
    std::snprintf(text, sizeof text, pattern, n...);
    return text;
}

// Compares the text alone, so two teachers of the same name leave one entry; the order of first
// arrival is kept.
void AddOnce(std::vector<std::string>& list, const std::string& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

constexpr int kTimetableGradeSlots = 8;  // seven grades and the teachers without one
constexpr int kTeachersPerSlot = 20;
constexpr int kTimetableOffsets = 96;    // 12 days of 8 periods
constexpr int kHourTypeSlots = 72;

} // namespace

bool WriteMasterSheet(ExcelAccess& excel, const MasterSheetInput& in)
{
    const char* const sheet = "マスタ";
    if (!excel.SelectSheet(sheet))
        return true;
    // The order here decides the columns: the lists go to B through F, after the periods in A.
    const std::vector<const std::vector<std::string>*> lists = {&in.grades, &in.hourTypes, &in.rooms, &in.subjects,
                                                                &in.teachers};
    // The range has to reach the end of the longest list: with 12 entries as the longest, the
    // address becomes "A3:F14". Shorter lists leave the text read from the sheet in their
    // remaining cells.
    size_t rows = in.periods.size();
    for (const auto* list : lists)
        rows = std::max(rows, list->size());
    // "A3:F2" would reach back over the heading row.
    if (rows == 0)
        return true;
    ReportBlock block;
    if (!block.ReadStored(excel, sheet, "A3:F" + std::to_string(rows + 2)))
        return false;
    // Periods go in unmarked and are written as they stand; the lists below are marked as document
    // text, so they pass through LiteralCellText on writing.
    for (size_t r = 0; r < in.periods.size(); ++r)
        block.Put(0, static_cast<int>(r), in.periods[r], false);
    for (size_t c = 0; c < lists.size(); ++c)
        for (size_t r = 0; r < lists[c]->size(); ++r)
            block.Put(static_cast<int>(c) + 1, static_cast<int>(r), (*lists[c])[r], true);
    return block.Write(excel);
}

bool WriteSummarySheet(ExcelAccess& excel, const SummarySheetInput& in, const ReportReplacements& replacements)
{
    const char* const sheet = "集計表";
    if (!excel.SelectSheet(sheet))
        return true;
    ReportBlock block;
    if (!block.ReadStored(excel, sheet, "A1:I100"))
        return false;
    std::vector<std::vector<ExcelCellPos>> grades(kSheetGradeSlots);
    for (size_t g = 0; g < grades.size(); ++g) {
        const std::string key = Numbered("$YEAR_TYPE%02d", static_cast<int>(g) + 1);
        const bool exists = g < in.grades.size();
        // A slot without a grade has its key replaced by the key itself. That changes no text but
        // still returns the positions, which the column deletion at the end needs.
        grades[g] = block.Replace(key, exists ? in.grades[g] : key, exists);
    }
    std::vector<std::vector<ExcelCellPos>> types(kHourTypeSlots);
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string key = Numbered("$HOUR_TYPE%02d", static_cast<int>(i) + 1);
        const bool exists = i < in.hourTypes.size();
        types[i] = block.Replace(key, exists ? in.hourTypes[i] : key, exists);
    }
    // A count goes where the grade's column crosses the hour type's row, taking the first position
    // of each. Slots missing from the template and counts missing from the input are passed over.
    for (size_t i = 0; i < in.hourTypes.size() && i < types.size(); ++i) {
        if (types[i].empty() || i >= in.counts.size())
            continue;
        for (size_t g = 0; g < in.grades.size() && g < grades.size(); ++g)
            if (!grades[g].empty() && g < in.counts[i].size())
                block.Put(grades[g].front().column, types[i].front().row, std::to_string(in.counts[i][g]), false);
    }
    block.Finish(replacements, {"$YEAR_TYPE", "$HOUR_TYPE", "$HEADER", "$COMMENT"});
    // The block still addresses rows and columns by their places in the template, so it is written
    // before the deletions shift the sheet.
    bool ok = block.Write(excel);

    DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
    for (size_t g = grades.size(); g > in.grades.size(); --g)
        if (!grades[g - 1].empty())
            columns.Mark(grades[g - 1].front().column, 1);
    // The call stands left of "&& ok" so that it runs even when an earlier step has failed.
    ok = columns.Apply() && ok;
    DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
    for (size_t i = types.size(); i > in.hourTypes.size(); --i)
        if (!types[i - 1].empty())
            rows.Mark(types[i - 1].front().row, 1);
    return rows.Apply() && ok;
}

// The replacements are taken by value because this pattern's week label is added to them; the
// caller's list stays the same for its next sheet. Names without room are appended to leftOut,
// which is not cleared here.
bool WriteTimetableSheet(ExcelAccess& excel, const TimetableSheetsInput& in, ReportReplacements replacements,
                         const std::string& sheet, int pattern, std::vector<std::string>& leftOut)
{
    if (pattern < 0 || pattern > 2 || !excel.SelectSheet(sheet))
        return true;
    ReportBlock block;
    if (!block.ReadStored(excel, sheet, "A1:CZ338"))
        return false;
    replacements.emplace_back("$WEEK_AB", in.weekLabels[static_cast<size_t>(pattern)]);

    // Every weekday takes 8 columns, of which the first periods are used.
    const auto offsetOf = [&](size_t i) {
        const int index = static_cast<int>(i);
        if (in.periods >= 8 || in.periods <= 0)
            return index;
        // With 6 periods a day, index 7 is the second period of the second day: 8 * (7 / 6) + 7 %
        // 6 = 9. With 8 periods the index is already the offset.
        return 8 * (index / in.periods) + index % in.periods;
    };
    // Only the first hour type has a placeholder. It is blanked and serves as the anchor from
    // which the hour types are laid out by offset.
    for (const ExcelCellPos& pos : block.Replace("$HOUR_TYPE_01", "", false))
        for (size_t i = 0; i < in.hourTypes.size(); ++i)
            if (offsetOf(i) < kTimetableOffsets)
                block.Put(pos.column + offsetOf(i), pos.row, in.hourTypes[i], true);

    std::vector<ExcelCellPos> firstGrade;
    for (int g = 1; g <= kTimetableGradeSlots; ++g) {
        const bool other = g == kTimetableGradeSlots;
        // The last slot, for teachers outside the seven grades, is numbered 99 in the template's
        // keys and exists whatever the number of grades.
        const std::string key = other ? "$YEAR_TYPE99" : Numbered("$YEAR_TYPE%02d", g);
        const bool exists = other || static_cast<size_t>(g) <= in.grades.size();
        const std::string value = other ? in.otherGradeName : exists ? in.grades[static_cast<size_t>(g) - 1] : key;
        const std::vector<ExcelCellPos> hits = block.Replace(key, value, exists);
        if (g == 1)
            firstGrade = hits;
    }

    const std::vector<std::vector<TimetableLessonInput>>& lessons = in.patterns[static_cast<size_t>(pattern)];
    std::vector<ExcelCellPos> emptySlots;
    std::vector<ExcelCellPos> highlighted;
    // Offsets where at least one teacher has a lesson on this sheet; the columns of the others are
    // deleted at the end.
    std::vector<bool> used(kTimetableOffsets, false);
    for (int g = 1; g <= kTimetableGradeSlots; ++g) {
        const int code = g == kTimetableGradeSlots ? 99 : g;
        int count = 0;
        for (size_t t = 0; t < in.teachers.size(); ++t) {
            const TimetableTeacherInput& teacher = in.teachers[t];
            // Teacher grades count from 0 while slots count from 1, so grade 0 belongs to slot 1.
            // Negative grades and those from 7 up fall into the last slot.
            const bool inSlot = g == kTimetableGradeSlots ? (teacher.grade < 0 || teacher.grade >= kTimetableGradeSlots - 1)
                                                          : teacher.grade == g - 1;
            if (!inSlot)
                continue;
            // Counted before the placeholder is looked up, so a teacher without room still uses a
            // number and the loop for empty slots starts after the last teacher.
            ++count;
            const std::vector<ExcelCellPos> name =
                block.Replace(Numbered("$TEACHER%02d_%02d", code, count), teacher.name, true);
            block.Replace(Numbered("$TEACHER_ROOM%02d_%02d", code, count), teacher.homeRoom, true);
            if (name.empty()) {
                // A re-import that takes every teacher would clear this teacher's timetable.
                AddOnce(leftOut, teacher.name);
                continue;
            }
            if (t >= lessons.size())
                continue;
            const int row = name.front().row;
            for (size_t i = 0; i < lessons[t].size(); ++i) {
                const TimetableLessonInput& lesson = lessons[t][i];
                const int offset = offsetOf(i);
                // Lessons start one column right of the name. Each takes two rows, the upper text
                // on the name's row and the lower text beneath it.
                const int column = name.front().column + 1 + offset;
                if (!lesson.present || offset >= kTimetableOffsets || !block.Contains(column, row))
                    continue;
                block.Put(column, row, lesson.upper, true);
                block.Put(column, row + 1, lesson.lower, true);
                used[static_cast<size_t>(offset)] = true;
                if (in.highlight && t < in.differs.size() && i < in.differs[t].size() && in.differs[t][i]) {
                    highlighted.push_back({column, row});
                    highlighted.push_back({column, row + 1});
                }
            }
        }
        // Slots after the last teacher are collected for deletion, two rows each. With 20 teachers
        // or more the loop does not run.
        for (int n = count + 1; n <= kTeachersPerSlot; ++n) {
            const std::vector<ExcelCellPos> slot = block.Find(Numbered("$TEACHER%02d_%02d", code, n));
            emptySlots.insert(emptySlots.end(), slot.begin(), slot.end());
        }
        if (count == 0) {
            // The grade's heading rows go with its teacher slots.
            for (ExcelCellPos pos : block.Find(Numbered("$TEACHER%02d_%02d", code, 1))) {
                // The two heading rows stand directly above the first slot: a slot at row 30 marks
                // rows 28 and 29 here, and its own rows 30 and 31 were collected by the loop
                // above.
                pos.row -= 2;
                emptySlots.push_back(pos);
            }
        }
    }
    block.Finish(replacements, {"$YEAR_TYPE99", "$YEAR_TYPE", "$TEACHER_ROOM", "$TEACHER", "$HEADER", "$COMMENT"});

    DeletionMarks rows(excel, ExcelAccess::RangeInfo::Rows);
    for (const ExcelCellPos& pos : emptySlots)
        rows.Mark(pos.row, 2);
    const auto highlight = [&] {
        if (highlighted.empty())
            return;
        // The write measures the heights of the block's rows again.
        const ExcelAccess::RowHeightsHeld held(excel);
        excel.SetInteriorColorCells(highlighted, in.highlightColor, false);
        excel.SetFontBoldCells(highlighted);
    };
    bool ok = true;
    // The first grade's heading gives the column the deletions are counted from, so without it no
    // column is deleted, even when some offsets are unused.
    const bool columnsGo = !firstGrade.empty() && std::find(used.begin(), used.end(), false) != used.end();
    if (columnsGo) {
        // The last column deletion measures every row of the sheet, so nothing before it needs to,
        // and the rows that go need not be written first: the block is written after them.
        const ExcelAccess::RowHeightsHeld held(excel);
        ok = rows.Apply();
        // The rows are already gone, so the cells to highlight must follow them: with rows 10 and
        // 11 deleted, row 14 becomes 12. Cells in deleted rows get -1 and are dropped.
        for (ExcelCellPos& pos : highlighted)
            pos.row = rows.Moved(pos.row);
        std::erase_if(highlighted, [](const ExcelCellPos& pos) { return pos.row < 0; });
        highlight();
        ok = block.WriteAfter(excel, rows) && ok;
    } else {
        // With no column to delete, the highlights and the block use the template's row numbers,
        // so the row deletion has to come last.
        highlight();
        ok = block.Write(excel);
        ok = rows.Apply() && ok;
    }
    if (columnsGo) {
        DeletionMarks columns(excel, ExcelAccess::RangeInfo::Columns);
        for (int offset = 0; offset < kTimetableOffsets; ++offset)
            if (!used[static_cast<size_t>(offset)])
                columns.Mark(firstGrade.front().column + 1 + offset, 1);
        ok = columns.Apply() && ok;
    }
    return ok;
}
