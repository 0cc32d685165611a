/*
 * Checks that the fixture workbooks still have the layouts other tests rely on: older template
 * revisions, monthly templates with one kind of marker removed, and an old import workbook. Each
 * test opens a workbook, reads a sheet range as a block or a grid of values and compares marker
 * positions, counts or cell texts. Where a whole layout is checked, expected positions are
 * collected in a PositionTable and compared in one go. Grid indices count from the top left cell
 * of the range that was read, not from A1.
 */
#include "TemplateLayout.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

namespace {

// The one-row sums form of revision 12 and below: five blocks of 19 columns side by side, a
// hundred one-row slots each, the writer deleting 19 columns per unused block.
TEST(TemplateFixtures, MonthlyRevision12HasTheOneRowSums)
{
    const auto excel = OpenWorkbook(FixturePath("month_report_rev12_one_row.xlsx"));
    EXPECT_EQ(excel->GetRevisionText(), "12");
    const SheetBlock block = ReadBlock(*excel, "個別集計表", "A1:CZ140");
    const ExcelCellPos first = block.Single("$SUBJECT_ROOM_1_001");
    PositionTable table;
    for (int b = 1; b <= 5; ++b) {
        // A block is one name column and six weeks of three columns, 1 + 6 * 3 = 19, so the third
        // block starts 38 columns after the first.
        const int nameCol = first.column + 19 * (b - 1);
        for (int s = 1; s <= 100; ++s)
            table.Add("$SUBJECT_ROOM_" + std::to_string(b) + Numbered("_%03d", s), nameCol, first.row + s - 1);
        for (int w = 1; w <= 6; ++w) {
            const std::vector<ExcelCellPos> found = block.Positions(Numbered("$WEEK_%02d", w));
            // The count has to stop the test when it is wrong, because the next line indexes the
            // result with b - 1.
            ASSERT_EQ(found.size(), 5u);
            const ExcelCellPos heading = found[static_cast<size_t>(b - 1)];
            // The first week starts right after the name column and the sixth at offset 16, which
            // fills the block up to offset 18.
            EXPECT_EQ(heading.column, nameCol + 1 + 3 * (w - 1));
            EXPECT_LT(heading.row, first.row);
            table.Add(Numbered("$WEEK_%02d", w), heading.column, heading.row);
        }
    }
    ExpectPlaceholders(block, table,
                       {{"$SCHOOL_NAME", "$YEAR", "$WAREKI_YEAR", "$NENDO", "$MONTH", "$WAREKI_NENDO", "$GENGO"}, {}});
    ExpectNothingOutside(block, "A1:" + CellAddress(first.column + 5 * 19 - 1, first.row + 99));
}

TEST(TemplateFixtures, MonthlyRevision13HasTheTwoRowSums)
{
    const auto excel = OpenWorkbook(FixturePath("month_report_rev13_two_row.xlsx"));
    EXPECT_EQ(excel->GetRevisionText(), "13");
    const SheetBlock block = ReadBlock(*excel, "個別集計表", "A1:AX850", 0, 0);
    // The last slot of the last block is there exactly once, and each of the 20 blocks has its own
    // heading for the first week.
    EXPECT_EQ(block.Positions("$SUBJECT_ROOM_20_040").size(), 1u);
    EXPECT_EQ(block.Positions("$WEEK_01").size(), 20u);
}

// Matches any part of a marker, so "$HOUR" finds $HOUR01 as well as $HOUR08.
bool HasKeyContaining(const SheetBlock& block, const std::string& text)
{
    for (const auto& entry : block.map)
        if (entry.first.find(text) != std::string::npos)
            return true;
    return false;
}

// The shipped monthly template with one kind of marker taken out, for the writers' errors.
TEST(TemplateFixtures, MonthlyWorkbooksWithoutPeriodOrWeekMarkers)
{
    const auto noHour = OpenWorkbook(FixturePath("month_report_no_hour.xlsx"));
    EXPECT_FALSE(HasKeyContaining(ReadBlock(*noHour, "月報", "A1:AA300", 0, 0), "$HOUR"));
    // The other sheet must keep its markers, so that a writer's error can come only from the kind
    // taken out. The second workbook is checked the same way, with one $HOUR01 for each of 31
    // days.
    EXPECT_EQ(ReadBlock(*noHour, "個別集計表", "A1:AX850", 0, 0).Positions("$WEEK_01").size(), 20u);

    const auto noWeek = OpenWorkbook(FixturePath("month_report_no_week.xlsx"));
    EXPECT_FALSE(HasKeyContaining(ReadBlock(*noWeek, "個別集計表", "A1:AX850", 0, 0), "$WEEK_"));
    EXPECT_EQ(ReadBlock(*noWeek, "月報", "A1:AA300", 0, 0).Positions("$HOUR01").size(), 31u);
}

TEST(TemplateFixtures, TeacherTimetablesRevision11HasNoGradeRowsAndRevision12Has)
{
    const auto old = OpenWorkbook(FixturePath("week_timetables_rev11.xlsx"));
    EXPECT_EQ(old->GetRevisionText(), "11");
    const SheetBlock oldBlock = ReadBlock(*old, "先生週日課表", "A1:BZ250", 0, 0);
    const int first = oldBlock.Single("$TEACHER001").row;
    // The teachers fill 160 rows without a gap, which leaves no room for a grade row between them.
    for (int n = 1; n <= 160; ++n)
        EXPECT_EQ(oldBlock.Single(Numbered("$TEACHER%03d", n)).row, first + n - 1);
    for (const auto& entry : oldBlock.map)
        EXPECT_NE(entry.first.rfind("$YEAR", 0), 0u) << entry.first;

    const auto current = OpenWorkbook(FixturePath("week_timetables_rev12.xlsx"));
    EXPECT_EQ(current->GetRevisionText(), "12");
    const SheetBlock block = ReadBlock(*current, "先生週日課表", "A1:BZ250", 0, 0);
    EXPECT_EQ(block.Single("$YEAR1").row + 1, block.Single("$TEACHER001").row);
    // The eighth grade row stands directly above teacher 141, which is 7 * 20 + 1: seven groups of
    // twenty come before it.
    EXPECT_EQ(block.Single("$YEAR8").row + 1, block.Single("$TEACHER141").row);
}

// An import workbook of the older kind: neither "マスタ" nor "時間割", so the import reads the
// yearly plan and the timetable at their default ranges.
TEST(TemplateFixtures, LegacyImportWorkbookIsReadAtTheDefaultRanges)
{
    const auto excel = OpenWorkbook(FixturePath("legacy_import.xlsx"));
    EXPECT_FALSE(excel->SelectSheet("マスタ"));
    EXPECT_FALSE(excel->SelectSheet("時間割"));

    const TextGrid titles = excel->ReadValues("年間行事入力用!A3:AU3");
    ASSERT_EQ(titles.size(), 1u);
    // The position is the sheet column and the value the field it holds, so the third column holds
    // field 7. The list ends at column 10, where the hours begin.
    std::vector<int> expected = {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, YearScheduleFiledType::FLD_HOUR};
    EXPECT_EQ(YearSchedule::MakeColumnMap(titles[0]), expected);
    const TextGrid days = excel->ReadValues("年間行事入力用!A4:AM369");
    // Only 14 days are filled in, and row 14 must be there as well to show that the next date is
    // blank.
    ASSERT_GE(days.size(), 15u);
    EXPECT_EQ(days[0][0], "2024/04/01");
    EXPECT_EQ(days[13][0], "2024/04/14");
    EXPECT_EQ(days[14][0], "");
    EXPECT_EQ(days[7][3], "始業式");
    EXPECT_EQ(days[7][10], "月１");  // first grade, first period of Monday 4/8
    EXPECT_EQ(days[9][10], "月１");  // Wednesday 4/10: the first grade has Monday's hours
    // Each grade takes six columns, so the second grade starts at 10 + 6 = 16.
    EXPECT_EQ(days[9][16], "水１");  // while the second grade has its own

    const TextGrid timetable = excel->ReadValues("日課マスター!B2:BJ171");
    ASSERT_GE(timetable.size(), 12u);
    EXPECT_EQ(timetable[1][1], "月１");
    // Column 0 holds the row names and the periods follow, so the sixth period of the fifth day is
    // at 5 * 6 = 30.
    EXPECT_EQ(timetable[1][30], "金６");
    EXPECT_EQ(timetable[2][0], "1年");
    EXPECT_EQ(timetable[4][0], "山田");
    // One lesson takes two rows, the class above and the subject below it.
    EXPECT_EQ(timetable[4][1], "1-1");
    EXPECT_EQ(timetable[5][1], "国語");
}

} // namespace
