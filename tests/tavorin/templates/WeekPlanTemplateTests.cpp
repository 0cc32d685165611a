/*
 * Checks the weekly plan template, mostly by how its cells lie to each other and not by fixed
 * addresses. SetUp looks up the day headings, period markers and event row, and Find records each
 * position in m_table as it goes. The first test checks the grid built from them; the second looks
 * up the remaining positional placeholders and then lets ExpectPlaceholders prove that only free
 * tokens are left over.
 */
#include "TemplateLayout.h"

#include <gtest/gtest.h>

namespace {

// The order is that of the columns, so indexes 5 and 6 are the weekend.
const char* const kDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

// SetUp runs before each test, so each has its own workbook and table, and keys that one test adds
// do not reach the other.
class WeekPlanTemplate : public ::testing::Test {
protected:
    // Every placeholder found here is added to the table: what is left must be free tokens.
    void SetUp() override
    {
        m_excel = OpenWorkbook(TemplatePath("週案テンプレート.xlsx"));
        // The writer reads the sheet that opens active.
        m_block = ReadBlock(*m_excel, "", "A1:Z100");
        for (int d = 0; d < 7; ++d)
            m_dayCols.push_back(Find(std::string("$DATE_") + kDays[d]).column);
        // Periods count from 1 but the vector from 0: m_lineRows[6] is the row of period 7.
        for (int p = 1; p <= 8; ++p)
            m_lineRows.push_back(Find(Numbered("$HOUR%02d", p)).row);
        m_eventRow = Find("$行事").row;
    }

    ExcelCellPos Find(const std::string& key)
    {
        // A missing or repeated key fails here and is recorded as (-1, -1), so it cannot match in
        // ExpectPlaceholders either.
        const ExcelCellPos pos = m_block.Single(key);
        m_table.Add(key, pos.column, pos.row);
        return pos;
    }

    std::unique_ptr<ExcelAccess> m_excel;
    SheetBlock m_block;
    PositionTable m_table;
    std::vector<int> m_dayCols;
    std::vector<int> m_lineRows;
    int m_eventRow = -1;
};

TEST_F(WeekPlanTemplate, WeekGridHasWeekendLastAndPeriodLinesOfSixRows)
{
    EXPECT_EQ(m_excel->GetRevisionText(), KeptRevision("week_plan.txt"));
    // Two empty revisions would pass as equal above; atoi makes 0 of an empty text, so they fail
    // here.
    EXPECT_GE(std::atoi(m_excel->GetRevisionText().c_str()), 100);

    const int dateRow = m_block.Single("$DATE_MON").row;
    for (int d = 1; d < 7; ++d) {
        EXPECT_EQ(m_block.Single(std::string("$DATE_") + kDays[d]).row, dateRow);
        EXPECT_EQ(m_dayCols[static_cast<size_t>(d)], m_dayCols[static_cast<size_t>(d - 1)] + 1) << kDays[d];
    }
    const int periodCol = m_block.Single("$HOUR01").column;
    for (int p = 0; p < 8; ++p) {
        // Each period takes six rows, so period 7 starts 36 rows below period 1.
        EXPECT_EQ(m_lineRows[static_cast<size_t>(p)], m_lineRows[0] + 6 * p) << "period " << p + 1;
        EXPECT_EQ(m_block.Single(Numbered("$HOUR%02d", p + 1)).column, periodCol);
    }
    const int eventRow = m_eventRow;
    EXPECT_GT(eventRow, dateRow);
    EXPECT_LT(eventRow, m_lineRows[0]);
    // The marker stands in the first of the six rows of period 8; the last one is five further
    // down.
    const int lastRow = m_lineRows[7] + 5;

    // Saturday and Sunday are the last columns and hold nothing but their date heading; lines 7
    // and 8 are the last rows and hold nothing but their period markers.
    ExpectNothingOutside(m_block, "A1:" + CellAddress(m_dayCols[6], lastRow));
    // From the event row down, the day columns are the writer's to fill. The markers and row
    // titles therefore have to stand outside them.
    ExpectEmptyArea(m_block, CellAddress(m_dayCols[0], eventRow) + ":" + CellAddress(m_dayCols[6], lastRow));
    for (int c : {m_dayCols[5], m_dayCols[6]})
        for (int r = 0; r < lastRow; ++r)
            if (r != dateRow) {
                EXPECT_EQ(m_block.Text(c, r), "") << CellAddress(c, r);
            }
    // Unlike the check of the day columns, this one starts at column A, so a subject line or title
    // reaching into the last two periods shows up.
    for (int r = m_lineRows[6]; r <= lastRow; ++r)
        for (int c = 0; c <= m_dayCols[6]; ++c)
            if (!m_block.Text(c, r).empty()) {
                EXPECT_TRUE(m_block.Text(c, r) == "$HOUR07" || m_block.Text(c, r) == "$HOUR08") << CellAddress(c, r);
            }
}

TEST_F(WeekPlanTemplate, SubjectLinesLieBesideTheFirstSixPeriodsWithTheirCountsToTheRight)
{
    const ExcelCellPos subjectHead = Find("$教科");
    Find("$学級");
    Find("$本週実施");
    const int week = Find("$本週予定").column;
    const int term = Find("$本学期実績").column;
    const int year = Find("$通年累計").column;
    // Starting at -1 lets the first subject stand in any row; after that the rows must increase,
    // though gaps are allowed.
    int previous = -1;
    for (int n = 1; n <= 20; ++n) {
        const ExcelCellPos subject = Find(Numbered("$SUBJECT%02d", n));
        const ExcelCellPos room = Find(Numbered("$ROOM%02d", n));
        EXPECT_EQ(room.row, subject.row);
        EXPECT_EQ(subject.column, subjectHead.column);
        EXPECT_GT(subject.row, previous);
        EXPECT_LT(subject.row, m_lineRows[6]) << "subject line " << n << " would go with period 7";
        for (int col : {week, term, year}) {
            EXPECT_GT(col, subject.column);
            EXPECT_EQ(m_block.Text(col, subject.row), "");
        }
        previous = subject.row;
    }
    // These must stand left of Saturday, or they would go when the weekend columns are deleted.
    for (const char* key : {"$行事_土", "$行事_日", "$STAMP_NAME1", "$STAMP_NAME2", "$STAMP_NAME3", "$STAMP_NAME4"})
        EXPECT_LT(Find(key).column, m_dayCols[5]) << key;
    // Has to follow the last Find: a key not yet in the table would be taken for an unknown
    // placeholder.
    ExpectPlaceholders(m_block, m_table,
                       {{"$FROM_MM", "$FROM_DD", "$TO_MM", "$TO_DD", "$TEACHER", "$YEAR_TYPE", "$GENGO", "$SCHOOL_NAME",
                         "$NENDO", "$WAREKI_NENDO", "$WEEK_NO", "$WEEK_AB", "$GAKKI"},
                        {}});
    ExpectTextsStayTexts(m_block);
}

} // namespace
