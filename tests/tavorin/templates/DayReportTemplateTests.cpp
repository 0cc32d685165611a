#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

// The monthly and the weekly report share one sheet form: headings in row 4, a block of eight
// rows per day from row 5, the day in column A, the periods down the period column.
struct DayReportCase {
    const char* file;
    const char* dump;
    const char* sheet;
    const char* block;
    std::vector<const char*> heads; // row 4 from column B
    int days;
    const char* used;
    const char* emptyLeft;  // the day blocks but for the day marker, left of the period column
    const char* emptyRight; // and right of it
    std::vector<std::string> tokens;
};

const std::vector<std::string> kMonthTokens = {"$SCHOOL_NAME", "$YEAR",   "$WAREKI_YEAR", "$NENDO", "$MONTH",
                                               "$WAREKI_NENDO", "$GENGO", "$HEADER",      "$COMMENT"};
const std::vector<std::string> kWeekTokens = {"$SCHOOL_NAME", "$NENDO",  "$WAREKI_NENDO", "$WEEK_NO", "$WEEK_AB",
                                              "$MONTH_S",     "$DAY_S",  "$MONTH_E",      "$DAY_E",   "$GENGO",
                                              "$HEADER",      "$COMMENT"};

const DayReportCase kCases[] = {
    {"月報テンプレート.xlsx", "month_report.txt", "月報", "A1:AA300",
     {"$曜日", "$祝日", "$週№", "$AB週", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直", "$CUSTOM_FLD01",
      "$CUSTOM_FLD02"},
     31, "A1:AA252", "B5:L252", "N5:AA252", kMonthTokens},
    {"週報テンプレート.xlsx", "week_report.txt", "週報", "A1:Z80",
     {"$曜日", "$祝日", "$AB週", "$校内行事", "$校外行事", "$週案行事", "$備考", "$日直", "$CUSTOM_FLD01",
      "$CUSTOM_FLD02"},
     7, "A1:Z60", "B5:K60", "M5:Z60", kWeekTokens},
};

void PrintTo(const DayReportCase& c, std::ostream* os)
{
    *os << c.sheet;
}

class DayReportTemplate : public ::testing::TestWithParam<DayReportCase> {};

TEST_P(DayReportTemplate, HasItsDayBlocksPeriodsAndGradeColumnsWhereTheWriterLooks)
{
    const DayReportCase& c = GetParam();
    const auto excel = OpenWorkbook(TemplatePath(c.file));
    EXPECT_EQ(excel->GetRevisionText(), KeptRevision(c.dump));
    EXPECT_GE(std::atoi(excel->GetRevisionText().c_str()), 100);

    const SheetBlock block = ReadBlock(*excel, c.sheet, c.block);
    PositionTable table;
    for (size_t i = 0; i < c.heads.size(); ++i)
        table.Add(c.heads[i], static_cast<int>(i) + 1, 3);
    const int periodCol = static_cast<int>(c.heads.size()) + 1;
    for (int g = 1; g <= 7; ++g) {
        // Grade g's hour types go to the period column + g; the combined custom columns follow.
        table.Add(Numbered("$YEAR_TYPE%02d", g), periodCol + g, 3);
        table.Add(Numbered("$CUSTOM_YEAR_TYPE%02d", g), periodCol + 7 + g, 2);
    }
    table.Add("$CUSTOM_FLD03/$CUSTOM_FLD04", periodCol + 8, 3);
    for (int d = 0; d < c.days; ++d) {
        const int dayRow = 4 + 8 * d;
        table.Add(Numbered("$DAY%02d", d + 1), 0, dayRow);
        for (int p = 1; p <= 8; ++p)
            table.Add(Numbered("$HOUR%02d", p), periodCol, dayRow + p - 1);
    }
    ExpectPlaceholders(block, table, {c.tokens, {"$HEADER", "$COMMENT"}});
    ExpectTextsStayTexts(block);
    EXPECT_EQ(block.Text("A4"), "日");
    ExpectNothingOutside(block, c.used);
    ExpectEmptyArea(block, c.emptyLeft);
    ExpectEmptyArea(block, c.emptyRight);

    const SheetBlock master = ReadBlock(*excel, "マスタ", "A1:F400");
    EXPECT_TRUE(master.map.empty());
    ExpectNothingOutside(master, "A1:F2");
}

INSTANTIATE_TEST_SUITE_P(MonthAndWeek, DayReportTemplate, ::testing::ValuesIn(kCases));

// The per-subject sums of the monthly report, two-row form: 20 blocks of 40 slots, two blocks
// side by side in bands of 83 rows; the writer deletes the bands after the last used pair, plus
// one band of empty rows.
TEST(MonthSumsTemplate, HasTwentyBlocksInBandsOf83RowsAndAnEmptyBandAfterThem)
{
    const auto excel = OpenWorkbook(TemplatePath("月報テンプレート.xlsx"));
    const SheetBlock block = ReadBlock(*excel, "個別集計表", "A1:AX850", 20, 100);
    const ExcelCellPos first = block.Single("$SUBJECT_ROOM_1_001");
    const ExcelCellPos second = block.Single("$SUBJECT_ROOM_2_001");
    const int bandTop = first.row - 3;
    EXPECT_LE(bandTop, 20);
    EXPECT_EQ(second.row, first.row);
    // name, 実績/計画, correction and six weeks of three columns each
    EXPECT_GE(second.column, first.column + 21);
    const std::vector<ExcelCellPos> headings = block.Positions("$WEEK_01");
    ASSERT_FALSE(headings.empty());
    const int headingRow = headings[0].row;
    EXPECT_GE(headingRow, bandTop);
    EXPECT_LT(headingRow, first.row);

    PositionTable table;
    for (int b = 1; b <= 20; ++b) {
        SCOPED_TRACE(b);
        const int shift = 83 * ((b - 1) / 2);
        const int nameCol = b % 2 == 1 ? first.column : second.column;
        for (int s = 1; s <= 40; ++s) {
            const int row = first.row + shift + 2 * (s - 1);
            table.Add("$SUBJECT_ROOM_" + std::to_string(b) + Numbered("_%03d", s), nameCol, row);
            EXPECT_EQ(block.Text(nameCol + 1, row), "実績");
            EXPECT_EQ(block.Text(nameCol + 1, row + 1), "計画");
        }
        ExpectEmptyArea(block, CellAddress(nameCol + 2, first.row + shift) + ":" +
                                   CellAddress(nameCol + 20, first.row + shift + 79));
        for (int w = 1; w <= 6; ++w) {
            const ExcelCellPos heading{nameCol + 3 + 3 * (w - 1), headingRow + shift};
            table.Add(Numbered("$WEEK_%02d", w), heading.column, heading.row);
            // The b-th heading of a week in reading order belongs to block b.
            const std::vector<ExcelCellPos> found = block.Positions(Numbered("$WEEK_%02d", w));
            if (found.size() >= static_cast<size_t>(b)) {
                EXPECT_EQ(found[static_cast<size_t>(b - 1)], heading) << "week " << w;
            }
        }
    }
    ExpectPlaceholders(block, table,
                       {{"$SCHOOL_NAME", "$YEAR", "$WAREKI_YEAR", "$NENDO", "$MONTH", "$WAREKI_NENDO", "$GENGO"}, {}});
    ExpectTextsStayTexts(block);

    // The deletion after the last used pair of blocks takes the bands to come and one band more:
    // those 83 rows after band 10 and everything below them must be empty.
    ExpectNothingOutside(block, "A1:" + CellAddress(second.column + 20, bandTop + 83 * 10 - 1));
}

} // namespace
