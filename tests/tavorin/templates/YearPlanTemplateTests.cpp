/*
 * Checks the yearly plan workbook sheet by sheet: the main plan, the summary, three timetable
 * sheets and the master sheet. Most tests calculate the cell of each placeholder, fill a
 * PositionTable and compare it with the block read. One test goes further and replaces the title
 * row as an export would, then checks that YearSchedule maps the result back to the import's
 * fields.
 */
#include "CellPeriod.h"
#include "Placeholders.h"
#include "TemplateLayout.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

namespace {

// "$YEAR" does not let "$YEAR_TYPE01" through, as a token that a letter, digit or "_" continues is
// refused.
const std::vector<std::string> kTokens = {"$SCHOOL_NAME", "$YEAR", "$WAREKI_YEAR", "$NENDO", "$WAREKI_NENDO", "$GENGO"};
constexpr int kGradeCol = 26; // AA
// The days fill rows 3 to 400 of the main sheet.
constexpr int kDayRows = 398;

// All tests share one opened workbook, so each selects its sheet by name.
class YearPlanTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_excel = OpenWorkbook(TemplatePath("年間計画表テンプレート.xlsx")); }
    static void TearDownTestSuite() { s_excel.reset(); }
    static inline std::unique_ptr<ExcelAccess> s_excel;
};

TEST_F(YearPlanTemplate, CarriesTheRevisionOfItsKeptDump)
{
    // Empty when the dump cannot be read; the threshold check below then fails, as atoi gives 0.
    const std::string kept = KeptRevision("year_plan.txt");
    EXPECT_EQ(s_excel->GetRevisionText(), kept);
    // Above every threshold the writers compare with (11 and 12).
    EXPECT_GE(std::atoi(kept.c_str()), 100);
}

TEST_F(YearPlanTemplate, MainSheetHasTheFieldsGradesAndDaysWhereTheWriterLooks)
{
    const SheetBlock block = ReadBlock(*s_excel, "年間計画表", "A1:CE400");
    PositionTable table;
    const char* const heads[] = {"$曜日", "$祝日", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直", "$週№",
                                 "$AB週", "$CUSTOM_FLD01", "$CUSTOM_FLD02"};
    // The eleven titles stand in B2 to L2, right after the date column.
    for (int i = 0; i < 11; ++i)
        table.Add(heads[i], 1 + i, 1);
    // Each of these two titles heads seven columns, one for each grade: M to S and T to Z.
    table.Add("$CUSTOM_FLD03", "M2");
    table.Add("$CUSTOM_FLD04", "T2");
    for (int g = 1; g <= 7; ++g) {
        // Each grade has eight period columns: grade 1 starts at AA, and grade 7 at column 74,
        // ending at 81 (CD).
        const int first = kGradeCol + 8 * (g - 1);
        table.Add(Numbered("$YEAR_TYPE%02d", g), first, 0);
        // The grades above the custom columns stay out of row 2, which the import reads as titles.
        table.Add(Numbered("$CUSTOM_YEAR_TYPE%02d", g), 12 + g - 1, 0);
        // The same key a second time: for grade 1 both M1 and T1 are expected, and one alone would
        // fail.
        table.Add(Numbered("$CUSTOM_YEAR_TYPE%02d", g), 19 + g - 1, 0);
        for (int p = 1; p <= 8; ++p)
            table.Add(Numbered("$HOUR%02d", p), first + p - 1, 1);
    }
    for (int d = 1; d <= kDayRows; ++d)
        table.Add(Numbered("$DAY%03d", d), 0, 1 + d);
    ExpectPlaceholders(block, table, {kTokens, {}});
    ExpectTextsStayTexts(block);
    // This title is fixed text, not a placeholder, so the table does not cover it.
    EXPECT_EQ(block.Text("A2"), "月日");
    // Hour blocks rightmost, nothing below the day rows, and day rows empty but for the date.
    ExpectNothingOutside(block, "A1:CD400");
    ExpectEmptyArea(block, "B3:CD400");
}

TEST_F(YearPlanTemplate, TitlesOfAnExportedPlanReadBackInTheImportsColumnOrder)
{
    const SheetBlock block = ReadBlock(*s_excel, "年間計画表", "A1:CE400", 0, 0);
    // Row 2 is copied into a grid of its own because the replacements change it. If the sheet
    // could not be read, at() throws instead of reaching past the end.
    TextGrid row{block.texts.at(1)};
    // What the export puts in row 2; the five renamable fields keep any title.
    ReplaceAllInGrid({{"$曜日", "曜\r\n日"}, {"$祝日", "祝\r\n日"}, {"$校内行事", "行事その一"},
                      {"$校外行事", "校外"}, {"$週案行事", "週案"}, {"$備考", "メモ"}, {"$日直", "当番"},
                      {"$週№", "週\r\n№"}, {"$AB週", "AB\r\n週"}, {"$CUSTOM_FLD01", "部活"},
                      {"$CUSTOM_FLD02", "委員会"}, {"$CUSTOM_FLD03", "学年行事"}, {"$CUSTOM_FLD04", "学年備考"}},
                     row);
    for (int p = 1; p <= 8; ++p)
        ReplaceAllInGrid({{Numbered("$HOUR%02d", p), GetFullWidthDigit(p)}}, row);
    const std::vector<int> map = YearSchedule::MakeColumnMap(row[0]);
    // The index is the sheet column, the value the import's field: the holiday title in C (index
    // 2) gives field 7. Columns 10 to 25 hold custom titles and give -1, and the map ends with the
    // first period column, index 26.
    std::vector<int> expected = {0, 1, 7, 2, 3, 4, 5, 6, 8, 9};
    expected.resize(kGradeCol, -1);
    expected.push_back(YearScheduleFiledType::FLD_HOUR);
    EXPECT_EQ(map, expected);
}

TEST_F(YearPlanTemplate, SummarySheetHasGradesAcrossAndHourTypesDown)
{
    const SheetBlock block = ReadBlock(*s_excel, "集計表", "A1:I100");
    PositionTable table;
    for (int g = 1; g <= 7; ++g)
        table.Add(Numbered("$YEAR_TYPE%02d", g), g, 1);
    // "$HOUR_TYPE01" stands in A3 and "$HOUR_TYPE72" in A74, the last row of the sheet.
    for (int i = 1; i <= 72; ++i)
        table.Add(Numbered("$HOUR_TYPE%02d", i), 0, 1 + i);
    ExpectPlaceholders(block, table, {kTokens, {}});
    ExpectTextsStayTexts(block);
    ExpectNothingOutside(block, "A1:H74");
    ExpectEmptyArea(block, "B3:H74");
}

TEST_F(YearPlanTemplate, TimetableSheetsHaveEightGradeSlotsOfTwentyTeachers)
{
    for (const char* sheet : {"時間割", "時間割2", "時間割3"}) {
        // The three sheets are checked at the same addresses, so failures need the sheet's name to
        // be told apart.
        SCOPED_TRACE(sheet);
        const SheetBlock block = ReadBlock(*s_excel, sheet, "A1:CZ338");
        PositionTable table;
        for (int k = 0; k < 8; ++k) {
            // A slot takes 42 rows: a heading pair and 20 teacher pairs. The first covers rows 2
            // to 43, the eighth rows 296 to 337.
            const int top = 1 + 42 * k;
            // The eighth slot is numbered 99 and not 08.
            const std::string gg = k < 7 ? Numbered("%02d", k + 1) : "99";
            table.Add("$YEAR_TYPE" + gg, 1, top);
            table.Add("$HOUR_TYPE_01", 2, top + 1);
            for (int n = 1; n <= 20; ++n) {
                // Name and room stand below each other: for the first teacher of the first slot,
                // B4 and B5.
                table.Add("$TEACHER" + gg + Numbered("_%02d", n), 1, top + 2 * n);
                table.Add("$TEACHER_ROOM" + gg + Numbered("_%02d", n), 1, top + 2 * n + 1);
            }
        }
        // "$WEEK_AB" is added to a copy, so it stays an unknown placeholder on the other sheets.
        std::vector<std::string> tokens = kTokens;
        tokens.push_back("$WEEK_AB");
        ExpectPlaceholders(block, table, {tokens, {}});
        ExpectTextsStayTexts(block);
        ExpectNothingOutside(block, "A1:CT337");
        // The lessons' columns C to CT below each heading pair stay free for the writer.
        for (int k = 0; k < 8; ++k)
            ExpectEmptyArea(block, "C" + std::to_string(4 + 42 * k) + ":CT" + std::to_string(43 + 42 * k));
    }
}

TEST_F(YearPlanTemplate, MasterSheetHasHeadingsOnlyAndNoPlaceholder)
{
    // The import recognises an exported plan by this sheet; no replacement reaches it.
    const SheetBlock block = ReadBlock(*s_excel, "マスタ", "A1:F400");
    EXPECT_TRUE(block.map.empty());
    // Also shows that the sheet was read at all, since an unread block has an empty map too.
    for (int c = 0; c < 6; ++c)
        EXPECT_NE(block.Text(c, 1), "") << CellAddress(c, 1);
    ExpectNothingOutside(block, "A1:F2");
}

} // namespace
