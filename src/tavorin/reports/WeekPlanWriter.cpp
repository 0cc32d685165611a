/*
 * Fills one workbook per teacher with the week's events, lessons and subject totals.
 * ExportXlsWeekPlan leaves the folder, the copies and the storing to WriteWeekBooks, which calls
 * WriteTeacherBook for each book. There the positions of the markers are collected while their
 * texts are replaced, values are put into the block at those positions, and the sheet is changed
 * only when the block is written.
 */
#include "WeekPlanWriter.h"

#include "TextUtils.h"
#include "WeekBooks.h"

#include <array>

namespace {

constexpr const char* kBlock = "A1:Z100";
constexpr int kRowsPerPeriod = 6;

// The values index the keys, the texts and the found positions, so all three must keep this order,
// with kHeadCount last.
enum Head { kEvents, kSubject, kRoom, kWeek, kDone, kTerm, kYear, kHeadCount };
constexpr std::array<const char*, kHeadCount> kHeadKeys = {"$行事", "$教科", "$学級", "$本週予定",
                                                           "$本週実施", "$本学期実績", "$通年累計"};
constexpr std::array<const char*, kHeadCount> kHeadTexts = {"行\n事", "教科", "学級", "予定", "実施", "本学期", "通年"};

// The column of the first head right of column x; -1 when none is.
int HeadRightOf(const std::vector<ExcelCellPos>& heads, int x)
{
    // The hits are taken in the order Replace gave them and are not sorted here. With heads in
    // columns 4 and 12, a subject in column 2 gets 4 and one in column 10 gets 12.
    for (const ExcelCellPos& pos : heads)
        if (pos.column > x)
            return pos.column;
    return -1;
}

BookEnd WriteTeacherBook(const WeekPlanInput& in, const WeekPlanTeacher& teacher, ExcelAccess& excel,
                         std::vector<std::string>& leftOut)
{
    ReportBlock block;
    if (!block.Read(excel, kBlock))
        return BookEnd::NotStored;

    std::array<std::vector<ExcelCellPos>, kHeadCount> heads;
    for (int h = 0; h < kHeadCount; ++h)
        heads[static_cast<size_t>(h)] = block.Replace(kHeadKeys[static_cast<size_t>(h)], kHeadTexts[static_cast<size_t>(h)], false);

    const WeekMarkers markers = ReplaceWeekMarkers(block, in);
    const int* columns = markers.columns;
    const std::vector<int>& rows = markers.periodRows;

    const std::vector<ExcelCellPos>& eventHeads = heads[kEvents];
    for (int d = 0; d < 7; ++d) {
        const std::optional<std::string>& events = in.events[static_cast<size_t>(d)];
        // A day without a value keeps what the template has there.
        if (columns[d] < 0 || !events)
            continue;
        if (d == 5)
            block.Replace("$行事_土", *events, true);
        if (d == 6)
            block.Replace("$行事_日", *events, true);
        if (!eventHeads.empty())
            block.Put(columns[d], eventHeads.front().row, *events, true);
    }

    for (int p = 0; p < in.periods; ++p) {
        for (int d = 0; d < 7; ++d) {
            // Lessons lie day after day: with six periods, the second period (p = 1) of the third
            // day (d = 2) is entry 13.
            const std::optional<std::string>& lesson = teacher.lessons[static_cast<size_t>(d * in.periods + p)];
            if (rows[static_cast<size_t>(p)] >= 0 && columns[d] >= 0 && lesson)
                block.Put(columns[d], rows[static_cast<size_t>(p)], *lesson, true);
        }
    }

    int n = 1;
    // Looked up before the loop replaces the marker. A template without it has no table of lines,
    // and then no line is reported as left out.
    const bool hasLines = !block.Find("$SUBJECT01").empty();
    for (const WeekPlanLine& line : teacher.lines) {
        const std::vector<ExcelCellPos> hits = block.Replace(FormatStr("$SUBJECT%02d", n), line.subject, true);
        // n stays as it is, so after the first missing number the remaining lines look for that
        // same number and are left out too.
        if (hits.empty()) {
            if (hasLines)
                leftOut.push_back(teacher.leftOutName + " " + line.subject + " " + line.room);
            continue;
        }
        block.Replace(FormatStr("$ROOM%02d", n), line.room, true);
        const int row = hits.front().row;
        const int x = hits.front().column;
        // The figures go into the subject's own row, under the nearest fitting head to its right,
        // which lets several tables stand side by side.
        block.Put(HeadRightOf(heads[kWeek], x), row, line.week, false);
        block.Put(HeadRightOf(heads[kTerm], x), row, line.term, false);
        block.Put(HeadRightOf(heads[kYear], x), row, line.year, false);
        ++n;
    }

    // Comes after the numbered markers have been used, since the listed names cover them as well.
    block.Finish(teacher.replacements, {"$TEACHER", "$SUBJECT", "$ROOM", "$行事", "$HEADER", "$COMMENT"});
    // The write must precede FinishWeekBook: its deletions move rows and columns, and the block's
    // positions would no longer fit.
    const bool ok = block.Write(excel);

    return FinishWeekBook(excel, in, markers, kRowsPerPeriod, block.Rows(), ok);
}

} // namespace

ReportResult ExportXlsWeekPlan(const WeekPlanInput& in, const ReportFillContext& context)
{
    // Shared by all books through the reference in the lambda, so the names gather across
    // teachers.
    std::vector<std::string> leftOut;
    ReportResult result = WriteWeekBooks(
        in, in.teachers.size(), [&in](size_t i) -> const WeekBookInput& { return in.teachers[i]; }, context,
        [&](size_t i, ExcelAccess& excel) { return WriteTeacherBook(in, in.teachers[i], excel, leftOut); });
    // A cancelled run names no left-out lines; a failed one still does.
    if (result.status != ReportStatus::Cancelled)
        result.leftOut = leftOut;
    return result;
}
