/*
 * Feeds tables of day texts to RebuildMatrix and checks the plan, date list and matrix that come
 * out. Rows arrive in field-type order, or a header row decides which column holds which field.
 * Wrong dates and week values end in an exception whose message is compared in full, while a row
 * that cannot be read makes the rebuild return false and keep the days before it. The last test
 * rebuilds a separate plan from a document's rows and checks that the document is left alone.
 */
#include "YearScheduleTestSupport.h"

#include "ThrowException.h"

#include <gtest/gtest.h>

using namespace ystest;

namespace {

using Row = YearSchedule::TextRow;

// One grade, six periods: rows of 36 texts in field-type order.
struct OneGrade : ::testing::Test {
    // Both values are set before rows are read: one grade of six periods fixes the row length at
    // 30 + 6 = 36, and two week kinds allow A and B but not C.
    OneGrade() : doc({"1年"}) { doc.plan->SetYearNum(1); doc.plan->SetWeekABNum(2); }

    static Row MakeRow(const std::string& date, const std::string& weekNo = "", const std::string& ab = "")
    {
        Row row(36);
        row[YearSchedule::FLD_DATE] = date;
        row[YearSchedule::FLD_WEEK_NO] = weekNo;
        row[YearSchedule::FLD_WEEK_AB] = ab;
        return row;
    }
    // Consecutive days from Monday 2024-04-01.
    static YearSchedule::TextTable Days(int count)
    {
        YearSchedule::TextTable rows;
        Date day(2024, 4, 1);
        // The start is a Monday, so i % 7 == 0 picks the Mondays; the other days leave the week
        // number blank.
        for (int i = 0; i < count; ++i, day.AddTimeSpan(std::chrono::seconds(86400)))
            rows.push_back(MakeRow(day.Format("%04d/%02d/%02d"), i % 7 == 0 ? "1" : "", "A"));
        return rows;
    }
    bool Rebuild(const YearSchedule::TextTable& rows, const Row& header = Row())
    {
        return doc.plan->RebuildMatrix(doc.matrix, rows, header, CellVector());
    }
    // Answers the exception's text, or a fixed marker if nothing was thrown. A rebuild that merely
    // returns false also gives the marker.
    std::string ErrorOf(const YearSchedule::TextTable& rows, const Row& header = Row())
    {
        try {
            Rebuild(rows, header);
        } catch (const ThrowException& e) {
            return MessageOf(e);
        }
        return "<none>";
    }

    FakeDoc doc;
};

TEST_F(OneGrade, DateErrorsNameTheirDates)
{
    YearSchedule::TextTable missing = Days(7);
    // Removing 3 April leaves the 2nd next to the 4th, and the message names these two neighbours.
    missing.erase(missing.begin() + 2);
    EXPECT_EQ(ErrorOf(missing),
              "日付が抜けています。日付は抜けなく並べて下さい。[2024/04/02]-[2024/04/04]の間がありません。");
    YearSchedule::TextTable twice = Days(7);
    twice[2] = twice[1];
    EXPECT_EQ(ErrorOf(twice), "日付が昇順に並んでいません。昇順に並べて下さい。日付:[2024/04/02]");
    YearSchedule::TextTable backwards = Days(3);
    std::swap(backwards[0], backwards[1]);
    EXPECT_EQ(ErrorOf(backwards), "日付が昇順に並んでいません。昇順に並べて下さい。日付:[2024/04/01]");
    YearSchedule::TextTable garbage = Days(3);
    garbage[1][YearSchedule::FLD_DATE] = "2024-4-2";
    EXPECT_EQ(ErrorOf(garbage), "日付が正しくありません。日付:[2024-4-2]");
}

TEST_F(OneGrade, WeekNumberForms)
{
    struct Case {
        const char* text;
        const char* stored; // "!" for the week-number error
    };
    // Full-width digits, leading zeros and blanks around the number are accepted. Fractions are
    // cut toward zero, so 2.7 gives 2 and -0.5 gives 0, and zero is stored as blank. The value -1,
    // hex, infinity, a number too large for an integer and trailing text are errors.
    const Case cases[] = {
        {"０３", "3"}, {"03", "3"}, {"0", ""}, {"2.7", "2"}, {" 5 ", "5"}, {"", ""}, {"-0.5", ""},
        {"abc", "!"}, {"-1", "!"}, {"0x10", "!"}, {"inf", "!"}, {"1e20", "!"}, {"3週", "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YearSchedule::TextTable rows = Days(1);
        rows[0][YearSchedule::FLD_WEEK_NO] = c.text;
        if (std::string(c.stored) == "!") {
            EXPECT_EQ(ErrorOf(rows), std::string("週番号は1以上の整数値または空白を指定して下さい。日付:[2024/04/01] 週番号:[") +
                                         c.text + "]");
        } else {
            ASSERT_TRUE(Rebuild(rows));
            EXPECT_EQ(Text(*doc.plan, 0, YearSchedule::FLD_WEEK_NO), c.stored);
        }
    }
}

TEST_F(OneGrade, MondayCarriesTheWeek)
{
    YearSchedule::TextTable rows = Days(3);
    rows[0][YearSchedule::FLD_WEEK_NO] = "4";
    rows[0][YearSchedule::FLD_WEEK_AB] = "a";
    // Tuesday's own 9 and B are overwritten by Monday's 4 and a, because a week has one number and
    // one letter. The lower-case letter is accepted and kept as typed.
    rows[1][YearSchedule::FLD_WEEK_NO] = "9";
    rows[1][YearSchedule::FLD_WEEK_AB] = "B";
    ASSERT_TRUE(Rebuild(rows));
    EXPECT_EQ(Text(*doc.plan, 1, YearSchedule::FLD_WEEK_NO), "4");
    EXPECT_EQ(Text(*doc.plan, 1, YearSchedule::FLD_WEEK_AB), "a");
    EXPECT_EQ(Text(*doc.plan, 0, YearSchedule::FLD_WEEK_AB), "a");

    // Only a Monday's letter is checked.
    rows[0][YearSchedule::FLD_WEEK_AB] = "C";
    EXPECT_EQ(ErrorOf(rows), "AB週の指定が間違っています。日付:[2024/04/01]AB週:[C]");
    doc.plan->SetWeekABNum(3);
    EXPECT_TRUE(Rebuild(rows));
}

TEST_F(OneGrade, LineBreaksBecomeCrLf)
{
    YearSchedule::TextTable rows = Days(1);
    // A lone LF gains a CR, an existing CR LF is not doubled, and a lone CR stays as it is.
    rows[0][YearSchedule::FLD_NOTE] = "a\nb\r\nc\rd";
    ASSERT_TRUE(Rebuild(rows));
    EXPECT_EQ(Text(*doc.plan, 0, YearSchedule::FLD_NOTE), "a\r\nb\r\nc\rd");
}

// A row that cannot be read ends the rows, silently; the plan is built from those before it so
// nothing is left half-built.
TEST_F(OneGrade, EmptyDateCutsThePlanButBuildsIt)
{
    YearSchedule::TextTable rows = Days(10);
    rows[8][YearSchedule::FLD_DATE] = "";
    // If reading went on past row 8, this text would raise the date error instead of the quiet
    // false.
    rows[9][YearSchedule::FLD_DATE] = "garbage that is never read";
    EXPECT_FALSE(Rebuild(rows));
    // The cut row counts from 0, so its value equals the number of days kept.
    EXPECT_EQ(doc.plan->GetCutRow(), 8);
    EXPECT_EQ(doc.plan->GetDayCount(), 8u);
    EXPECT_EQ(doc.dateList->GetCount(), 8u);
    EXPECT_EQ(doc.matrix->GetRowCount(), 8u);
    EXPECT_EQ(doc.plan->GetEndDate().GetTime(), Date(2024, 4, 8).GetTime());

    YearSchedule::TextTable shortRow = Days(3);
    shortRow[1].resize(35);
    EXPECT_FALSE(Rebuild(shortRow));
    EXPECT_EQ(doc.plan->GetDayCount(), 1u);
    EXPECT_TRUE(Rebuild(Days(3)));
    // -1 means no cut; a complete rebuild has to clear the value left by the run before.
    EXPECT_EQ(doc.plan->GetCutRow(), -1);
}

TEST_F(OneGrade, HeaderRowMapsColumns)
{
    // The titles at positions 3 to 7 name no field, so position decides: 行事A at 3 becomes type 2.
    // The line break inside 週№ does not stop that title from being recognised.
    const Row header = {"月日", "曜日", "祝日", "行事A", "行事B", "C", "D", "E", "週\n№", "ab週", "１", "２",
                        "３", "４", "５", "６"};
    Row row = {"2024/04/01", "月", "昭和の日", "in", "out", "plan", "note", "duty", "7", "b",
               "月１", "月２", "", "", "", "行事"};
    ASSERT_TRUE(Rebuild({row}, header));
    YearSchedule& plan = *doc.plan;
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOLIDAY), "昭和の日");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_SCHOOL_EVENT), "in");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_OUTSIDE_EVENT), "out");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_PLAN_EVENT), "plan");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_NOTE), "note");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_DUTY), "duty");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_NO), "7");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_WEEK_AB), "b");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR), "月１");
    EXPECT_EQ(Text(plan, 0, YearSchedule::FLD_HOUR + 5), "行事");
    EXPECT_EQ(CellName(plan, 0, YearSchedule::FLD_HOUR + 5), "行事");
    EXPECT_EQ(static_cast<const CellDate&>(*doc.dateList->GetCells()[0]).GetHolidayText(), "昭和の日");
}

TEST(YearScheduleHeader, ColumnMapPrefersExactThenLongestNames)
{
    struct Case {
        std::vector<std::string> header;
        std::vector<int> map;
    };
    // The map stops at the first hour column: １ is type 30 and the ２ after it adds no entry. An
    // unknown title at positions 3 to 7 gets its position less 1, while the one at position 12
    // gets -1. Two titles may lead to the same field, as AB and ab週 do.
    const Case cases[] = {
        {{"月日", "校内行事", "曜日", "x", "x", "x", "x", "x", "１"}, {0, 2, 1, 2, 3, 4, 5, 6, 30}},
        {{"週報備考", "週日課表ヘッダ", "週日課表備考欄", "", "", "", "", "", "週№", "月報備考", "任意1", "任意２",
          "?", "1", "２"},
         {11, 12, 13, 2, 3, 4, 5, 6, 8, 10, 14, 15, -1, 30}},
        {{"AB", "ab週", "１", "２"}, {9, 9, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YearSchedule::MakeColumnMap(c.header), c.map);
    try {
        YearSchedule::MakeColumnMap({"月日", "曜日", "祝日"});
        FAIL() << "no error";
    } catch (const ThrowException& e) {
        EXPECT_EQ(MessageOf(e), "時間の列の見出し「１」がありません。");
    }
}

TEST(YearScheduleImport, GivenColumnsKeepTheirTitlesMadeDistinct)
{
    FakeDoc doc;
    ASSERT_TRUE(doc.NewYear(2024));
    YearSchedule& plan = *doc.plan;
    // The user gave two columns one title before titles were checked.
    CellVector cols = plan.GetFldNameListPtr()->GetCells();
    // The vector is a copy but its pointers are shared with the document, so the cell is cloned
    // before it is renamed.
    cols[2] = cols[2]->Clone();
    cols[2]->SetName("校内行事");

    auto dates = std::make_shared<YearSchedule::DateList>();
    // The temporary plan shares the hour types and grades but has its own date list, which keeps
    // the rebuild from replacing the document's dates.
    YearSchedule temp(doc.hourTypeList, doc.gradeList, dates);
    temp.SetDetached(true);
    temp.SetYearNum(3);
    temp.SetWeekABNum(2);
    std::shared_ptr<MatrixYearSchedule> holder;
    YearSchedule::TextTable rows;
    for (const YearSchedule::DayInfo& day : plan.GetDayList())
        rows.push_back(day.GetTexts());
    ASSERT_TRUE(temp.RebuildMatrix(holder, rows, YearSchedule::TextRow(), cols));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(temp.GetFldNameListPtr()->GetCount(), cols.size());
    EXPECT_EQ(temp.GetFldNameListPtr()->GetCells()[2]->GetName(), "校内行事(2)");
    EXPECT_EQ(holder->GetColCount(), cols.size());
    EXPECT_EQ(Text(temp, 0, YearSchedule::FLD_HOUR), "月１");
    // The document's plan and date list are untouched.
    EXPECT_EQ(plan.GetFldNameListPtr()->GetCells()[2]->GetName(), "校外行事");
    EXPECT_EQ(doc.dateList->GetCount(), 371u);
}

} // namespace
