/*
 * Checks the weekly timetables of teachers and classes, and the timetable of a single class. The
 * two weekly sheets share one column grid, so SlotCol and AddWeekHeadings serve both; each test
 * then adds its own row placeholders to the table and compares it with the sheet. First rows are
 * looked up on the weekly sheets, and the rows below are calculated from them, while the single
 * class sheet is checked at fixed cells.
 */
#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

const char* const kDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
const std::vector<std::string> kTokens = {"$SCHOOL_NAME", "$NENDO", "$WAREKI_NENDO", "$WEEK_NO",
                                          "$WEEK_AB",     "$GAKKI", "$GENGO",        "$HEADER"};

// Column A names the row; B to BE are 7 days of 8 periods; BF closes the row.
int SlotCol(int day, int period)
{
    // Both arguments count from 0: Monday's first period is column 1 (B), Sunday's eighth is 1 +
    // 48 + 7 = 56 (BE).
    return 1 + 8 * day + period;
}

// The day headings, the day comments and the period headings; the last of their rows.
int AddWeekHeadings(const SheetBlock& block, PositionTable& table)
{
    // The rows are taken from Monday, so the other days must stand in the same ones to match the
    // table.
    const int dateRow = block.Single("$DATE_MON").row;
    const int commentRow = block.Single("$COMMENT_MON").row;
    const int periodRow = block.Single("$MON1").row;
    for (int d = 0; d < 7; ++d) {
        // Date and comment belong in the first of the day's eight columns, while each period has a
        // heading of its own.
        table.Add(std::string("$DATE_") + kDays[d], SlotCol(d, 0), dateRow);
        table.Add(std::string("$COMMENT_") + kDays[d], SlotCol(d, 0), commentRow);
        for (int p = 0; p < 8; ++p)
            table.Add(std::string("$") + kDays[d] + std::to_string(p + 1), SlotCol(d, p), periodRow);
    }
    // The three rows may come in any order; callers need the lowest one to check that their data
    // starts below it.
    return std::max({dateRow, commentRow, periodRow});
}

// The workbook is opened once for all tests of the suite. Selecting a sheet changes that shared
// object, so the sheet tests name the sheet they read and do not rely on the active one.
class WeekTimetablesTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_excel = OpenWorkbook(TemplatePath("先生週日課表テンプレート.xlsx")); }
    static void TearDownTestSuite() { s_excel.reset(); }
    static inline std::unique_ptr<ExcelAccess> s_excel;
};

TEST_F(WeekTimetablesTemplate, HasGradeRowsByItsRevision)
{
    EXPECT_EQ(s_excel->GetRevisionText(), KeptRevision("week_timetables.txt"));
    // 11 and below mark a teacher sheet without grade rows.
    EXPECT_GE(std::atoi(s_excel->GetRevisionText().c_str()), 100);
}

TEST_F(WeekTimetablesTemplate, TeacherSheetHasEightGroupsEachAGradeRowAndTwentyTeachers)
{
    const SheetBlock block = ReadBlock(*s_excel, "先生週日課表", "A1:BZ250");
    PositionTable table;
    const int headingsEnd = AddWeekHeadings(block, table);
    const int first = block.Single("$YEAR1").row;
    EXPECT_GT(first, headingsEnd);
    for (int g = 0; g < 8; ++g) {
        // A group is one grade row and 20 teacher rows, so the second group starts 21 rows below
        // the first.
        const int gradeRow = first + 21 * g;
        const std::string year = "$YEAR" + std::to_string(g + 1);
        table.Add(year, 0, gradeRow);
        for (int d = 0; d < 7; ++d)
            for (int p = 0; p < 8; ++p)
                table.Add(year + "_" + kDays[d] + std::to_string(p + 1), SlotCol(d, p), gradeRow);
        // Teacher numbers run on through the groups: group g = 1 starts with "$TEACHER021", in row
        // first + 22.
        for (int n = 0; n < 20; ++n)
            table.Add(Numbered("$TEACHER%03d", 20 * g + n + 1), 0, gradeRow + 1 + n);
        // The grade row is left out, since its slots hold placeholders; the teacher rows must be
        // empty from B to BF.
        ExpectEmptyArea(block, CellAddress(1, gradeRow + 1) + ":" + CellAddress(57, gradeRow + 20));
    }
    // "$HEADER" is in both lists: it is allowed anywhere outside the table, but only as the whole
    // text of its cell.
    ExpectPlaceholders(block, table, {kTokens, {"$HEADER"}});
    ExpectTextsStayTexts(block);
    ExpectNothingOutside(block, "A1:" + CellAddress(57, first + 21 * 8 - 1));
    ExpectEmptyArea(block, "BF1:BF250");
}

TEST_F(WeekTimetablesTemplate, ClassSheetHasEightGroupsOfTwentyClasses)
{
    const SheetBlock block = ReadBlock(*s_excel, "クラス週日課表", "A1:BZ250");
    PositionTable table;
    const int headingsEnd = AddWeekHeadings(block, table);
    const int first = block.Single("$ROOM001").row;
    EXPECT_GT(first, headingsEnd);
    // The 8 groups of 20 follow each other without grade rows, so "$ROOM160" stands 159 rows below
    // "$ROOM001".
    for (int n = 0; n < 160; ++n)
        table.Add(Numbered("$ROOM%03d", n + 1), 0, first + n);
    ExpectPlaceholders(block, table, {kTokens, {"$HEADER"}});
    ExpectTextsStayTexts(block);
    ExpectNothingOutside(block, "A1:" + CellAddress(57, first + 159));
    ExpectEmptyArea(block, CellAddress(1, first) + ":" + CellAddress(57, first + 159));
}

TEST(ClassTimetableTemplate, HasOneSheetWithDaysAcrossAndPeriodsDown)
{
    const auto excel = OpenWorkbook(TemplatePath("クラス時間割テンプレート.xlsx"));
    EXPECT_EQ(excel->GetRevisionText(), KeptRevision("class_timetable.txt"));
    EXPECT_GE(std::atoi(excel->GetRevisionText().c_str()), 100);
    // The writer reads the sheet that opens active.
    const SheetBlock block = ReadBlock(*excel, "", "A1:O20");
    // Positions are fixed here: the dates in B5 to H5, and the periods in A6 to A13.
    PositionTable table;
    for (int d = 0; d < 7; ++d)
        table.Add(std::string("$DATE_") + kDays[d], 1 + d, 4);
    for (int p = 1; p <= 8; ++p)
        table.Add(Numbered("$HOUR%02d", p), 0, 4 + p);
    ExpectPlaceholders(block, table,
                       {{"$FROM_MM", "$FROM_DD", "$TO_MM", "$TO_DD", "$ROOM", "$YEAR_TYPE", "$SCHOOL_NAME", "$NENDO",
                         "$WAREKI_NENDO", "$WEEK_NO", "$WEEK_AB", "$GAKKI", "$GENGO"},
                        {"$ROOM"}});
    // The class name comes with a leading "'": it has its own cell among the titles.
    EXPECT_LT(block.Single("$ROOM").row, 4);
    ExpectTextsStayTexts(block);
    // Saturday, Sunday and periods 7 and 8 are deleted when unused: nothing lies beyond them.
    ExpectNothingOutside(block, "A1:H13");
    // The grid between the date headings and the period column must be free for the lessons.
    ExpectEmptyArea(block, "B6:H13");
}

} // namespace
