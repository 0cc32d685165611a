/*
 * Writes one timetable workbook per class: WriteWeekBooks calls back with a class index, and the
 * callback reads the sheet block, replaces the week markers, puts the class's labels where marked
 * rows and columns meet, and writes the block back.
 */
#include "ClassTimetableWriter.h"

#include "WeekBooks.h"

namespace {

constexpr const char* kBlock = "A1:O20";

BookEnd WriteClassBook(const ClassTimetableInput& in, const ClassTimetableClass& room, ExcelAccess& excel)
{
    ReportBlock block;
    if (!block.Read(excel, kBlock))
        return BookEnd::NotStored;

    const WeekMarkers markers = ReplaceWeekMarkers(block, in);
    // Without a date row or a period column no labels are put, yet the block is still finished and
    // written.
    if (markers.dateRow >= 0 && markers.periodColumn >= 0) {
        for (int p = 0; p < in.periods; ++p) {
            for (int d = 0; d < 7; ++d) {
                const int row = markers.periodRows[static_cast<size_t>(p)];
                const int column = markers.columns[static_cast<size_t>(d)];
                // Labels lie day by day: with 6 periods, day 2 and period 1 are at 2 * 6 + 1 = 13.
                const std::string& label = room.labels[static_cast<size_t>(d * in.periods + p)];
                if (row >= 0 && column >= 0 && !label.empty())
                    block.Put(column, row, label, true);
            }
        }
    }
    block.Finish(room.replacements, {"$TEACHER", "$SUBJECT", "$ROOM", "$HEADER", "$COMMENT"});
    const bool ok = block.Write(excel);
    return FinishWeekBook(excel, in, markers, 1, block.Rows(), ok);
}

} // namespace

ReportResult ExportXlsClassSchedule(const ClassTimetableInput& in, const ReportFillContext& context)
{
    return WriteWeekBooks(
        in, in.classes.size(), [&in](size_t i) -> const WeekBookInput& { return in.classes[i]; }, context,
        [&in](size_t i, ExcelAccess& excel) { return WriteClassBook(in, in.classes[i], excel); });
}
