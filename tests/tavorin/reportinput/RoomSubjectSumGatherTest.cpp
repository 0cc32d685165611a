/*
 * Checks how a class-by-subject sum report is named and how its input is collected from a
 * document. The naming tests set a period, a current day and the display choices, then compare the
 * file name or the period label. The gathering tests start from the small school built in
 * RoomSubjectSumSchool.h, whose lesson counts are the source of the expected numbers, and hand a
 * view to GatherRoomSubjectSum. The choices live in two places: period and correction type are set
 * on the document, while colour type, columns and rows travel in the view.
 */
#include "RoomSubjectSumSchool.h"

#include "CellSum.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    int periodType;
    Date current;  // the day the week and month periods start from
    int colorType;
    int offsetType;
    bool sumWithTT;
    bool showAll;
    std::string expected;
};

class RoomSubjectSumNameTest : public ::testing::Test {
protected:
    // With weekKinds above 1 the weeks carry letters. The third term falls in the next calendar
    // year, so its dates use year + 1.
    void Build(int weekKinds, int year = 2024)
    {
        ReportSchoolShape shape = RoomSubjectSumShape();
        shape.weekKinds = weekKinds;
        shape.year = year;
        BuildReportSchool(doc, shape);
        doc.SetTerms(3, {TermInfo(1, Date(year, 4, 8), Date(year, 7, 19)), TermInfo(2, Date(year, 9, 2), Date(year, 12, 20)),
                         TermInfo(3, Date(year + 1, 1, 8), Date(year + 1, 3, 24))});
    }

    std::string NameOf(const NameCase& c)
    {
        // The current day and the period type must be set before UpdateSumPeriod, as the range
        // follows from them: type 7 on 2024/5/1 becomes 20240429 to 20240505.
        doc.SetCurrentDate(c.current);
        doc.SetSumPeriodType(c.periodType);
        doc.UpdateSumPeriod(false);
        // Type 0 is the free range, with dates given by hand after the update. 2024/5/8 is a
        // Wednesday, so the name shows 20240506, while the end, a Friday, stays 20240614.
        if (c.periodType == 0) {
            doc.SetSumStartDate(Date(2024, 5, 8));  // taken back to its Monday
            doc.SetSumEndDate(Date(2024, 6, 14));
        }
        doc.SetDrawSumOffsetType(c.offsetType);
        RoomSubjectSumView view;
        view.colorType = c.colorType;
        view.sumWithTT = c.sumWithTT;
        view.showAll = c.showAll;
        return RoomSubjectSumFileName(doc, view);
    }

    ReportSettingsScope settings;
    // Members are built in this order and destroyed in reverse: active takes doc and so must
    // follow it, and settings outlasts both.
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(RoomSubjectSumNameTest, NamesThePeriodItsDatesAndEveryChoice)
{
    Build(1);
    // The cases also fix how unusual numbers read: colour type 3 gives the same text as 2, and
    // correction type 5 the same as 2.
    const NameCase cases[] = {
        {1, Date(2024, 4, 8), 0, 0, false, false,
         "クラス教科集計表_1学期_20240408～20240719__強調表示無_補正値無_TT合算OFF_全クラス表示OFF.xlsx"},
        {0, Date(2024, 4, 8), 1, 1, true, true,
         "クラス教科集計表_任意期間_20240506～20240614__学年毎比較_補正値込_TT合算ON_全クラス表示ON.xlsx"},
        {2, Date(2024, 4, 8), 2, 2, true, false,
         "クラス教科集計表_2学期_20240902～20241220__計画と比較_補正値のみ_TT合算ON_全クラス表示OFF.xlsx"},
        {3, Date(2024, 4, 8), 3, 5, false, true,
         "クラス教科集計表_3学期_20250108～20250324__計画と比較_補正値のみ_TT合算OFF_全クラス表示ON.xlsx"},
        {4, Date(2024, 4, 8), 1, 0, true, true,
         "クラス教科集計表_1-2学期_20240408～20241220__学年毎比較_補正値無_TT合算ON_全クラス表示ON.xlsx"},
        {5, Date(2024, 4, 8), 1, 0, true, true,
         "クラス教科集計表_2-3学期_20240902～20250324__学年毎比較_補正値無_TT合算ON_全クラス表示ON.xlsx"},
        {6, Date(2024, 4, 8), 1, 1, true, false,
         "クラス教科集計表_全期間_20240401～20250406__学年毎比較_補正値込_TT合算ON_全クラス表示OFF.xlsx"},
        // 2024/5/1 is a Wednesday of the plan's fifth week.
        {7, Date(2024, 5, 1), 1, 1, true, false,
         "クラス教科集計表_週連携(第05週)_20240429～20240505__学年毎比較_補正値込_TT合算ON_全クラス表示OFF.xlsx"},
        {8, Date(2024, 6, 12), 1, 1, true, false,
         "クラス教科集計表_月連携(6月)_20240601～20240630__学年毎比較_補正値込_TT合算ON_全クラス表示OFF.xlsx"},
    };
    // One document serves the whole list, so NameOf sets the period, day and correction type again
    // for each case and nothing carries over from the one before.
    for (const NameCase& c : cases)
        EXPECT_EQ(NameOf(c), c.expected) << c.periodType;
}

TEST_F(RoomSubjectSumNameTest, AWeekOfAnABYearCarriesItsLetter)
{
    Build(2);
    const NameCase c{7, Date(2024, 5, 1), 0, 0, false, false, ""};
    // Called for its effect on the document, which is left in the week period of 2024/5/1; the
    // returned name is not needed.
    NameOf(c);
    EXPECT_EQ(RoomSubjectSumPeriodLabel(doc), "週連携(第05週 A週)");
    // The letter is changed on Monday 4/29 alone while the current day stays 5/1, which shows that
    // the label takes its letter from the week's Monday.
    SetDayText(doc, Date(2024, 4, 29), YearSchedule::FLD_WEEK_AB, "B");
    EXPECT_EQ(RoomSubjectSumPeriodLabel(doc), "週連携(第05週 B週)");
}

TEST_F(RoomSubjectSumNameTest, AWeekWhoseMondayIsNoDayOfThePlanHasNoLabel)
{
    // A school year starts on the Monday of its first week and the current day stays inside it, so
    // only a document without a calendar has a week period whose Monday the plan lacks.
    doc.SetSumPeriodType(7);
    EXPECT_EQ(RoomSubjectSumPeriodLabel(doc), "");
    // rfind with position 0 tests for a prefix. The two underscores in a row are what remains when
    // the label between them is empty.
    EXPECT_EQ(RoomSubjectSumFileName(doc, RoomSubjectSumView()).rfind("クラス教科集計表__", 0), 0u);
}

class RoomSubjectSumGatherTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test counts lessons that could
    // not be placed.
    void SetUp() override { ASSERT_TRUE(BuildRoomSubjectSumSchool(doc)); }

    RoomSubjectSumInput Gather(int colorType, int offsetType)
    {
        doc.SetDrawSumOffsetType(offsetType);
        return GatherRoomSubjectSum(doc, WholeSumView(doc, colorType), "/out/x.xlsx", "/t/6.xlsx");
    }

    // The value of a class in a subject; none when the gather gave the pair no cell.
    static std::optional<RoomSubjectSumValue> ValueOf(const RoomSubjectSumInput& in, const std::string& room,
                                                      const std::string& subject)
    {
        // A row's values run parallel to the columns, so one index serves both. An unknown class
        // or subject also returns nullopt, but records a failure first, which tells it apart from
        // a pair without a cell.
        for (const RoomSubjectSumRow& row : in.rows)
            if (row.name == room)
                for (size_t j = 0; j < in.columns.size(); ++j)
                    if (in.columns[j].name == subject)
                        return row.values[j];
        ADD_FAILURE() << room << " " << subject;
        return std::nullopt;
    }

    CellSumRoomSubject2& Cell(const std::string& room, const std::string& subject)
    {
        MatrixSumRoomSubject2& sums = *doc.GetSummary<MatrixSumRoomSubject2>();
        const int r = doc.GetRoomList()->IndexOfName(room);
        const int c = doc.GetSubjectList()->IndexOfName(subject);
        return dynamic_cast<CellSumRoomSubject2&>(*sums.GetCell(CPoint(c, r)));
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(RoomSubjectSumGatherTest, CopiesTheShownColumnsRowsAndTitles)
{
    // Must be set before the gather. It turns off the low emphasis and leaves the high one on.
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisLogFlag", "0");
    const RoomSubjectSumInput in = Gather(2, 0);
    EXPECT_EQ(in.path, "/out/x.xlsx");
    EXPECT_EQ(in.templatePath, "/t/6.xlsx");
    EXPECT_TRUE(in.emphasisHigh);
    EXPECT_FALSE(in.emphasisLow);
    ASSERT_EQ(in.columns.size(), 12u);
    EXPECT_EQ(in.columns[0].name, "国語");
    // 国語 and 社会 differ in both flags because the school makes 社会 not standard and the view lists
    // it as chosen.
    EXPECT_TRUE(in.columns[0].standard);
    EXPECT_FALSE(in.columns[0].chosen);
    EXPECT_EQ(in.columns[1].name, "社会");
    EXPECT_FALSE(in.columns[1].standard);
    EXPECT_TRUE(in.columns[1].chosen);
    ASSERT_EQ(in.rows.size(), 6u);
    EXPECT_EQ(in.rows[0].name, "1-1");
    EXPECT_EQ(in.rows[5].name, "3-2");
    // Grades count from 0 with two classes each, so row 2, class 2-1, has grade 1.
    EXPECT_EQ(in.rows[1].grade, 0);
    EXPECT_EQ(in.rows[2].grade, 1);
    EXPECT_EQ(in.rows[5].grade, 2);

    // Compared as a whole, so the order of the pairs matters as well as their texts.
    const ReportReplacements expected = {{"$SCHOOL_NAME", "第一中学校"},
                                         {"$NENDO", "6"},
                                         {"$WAREKI_NENDO", "6"},
                                         {"平成", "令和"},
                                         {"$GENGO", "令和"},
                                         {"$OFFSET_TYPE", "補正値無し"},
                                         {"$TT_MODE", "TT合算：ON"},
                                         {"$ALL_ROOM_MODE", "全クラス表示：OFF"},
                                         {"$EMPHASIS_TYPE", "強調表示:計画と比較"},
                                         {"$TERM", "全期間 2024/04/01～2025/04/06"}};
    EXPECT_EQ(in.replacements, expected);
}

TEST_F(RoomSubjectSumGatherTest, ColumnsAndRowsFollowTheGridsOrderAndSkipOtherHeaders)
{
    RoomSubjectSumView view = WholeSumView(doc, 0);
    // Column 8 is 英語 and column 0 国語; 99 lies past the twelve subjects and -1 before the first
    // row, so neither names a subject or a class.
    view.columns = {8, 0, 99};
    view.rows = {5, 0, -1};
    const RoomSubjectSumInput in = GatherRoomSubjectSum(doc, view, "", "");
    ASSERT_EQ(in.columns.size(), 3u);
    EXPECT_EQ(in.columns[0].name, "英語");
    EXPECT_EQ(in.columns[1].name, "国語");
    EXPECT_FALSE(in.columns[2].isSubject);
    ASSERT_EQ(in.rows.size(), 3u);
    EXPECT_EQ(in.rows[0].name, "3-2");
    ASSERT_EQ(in.rows[0].values.size(), 3u);
    // 3-2 has two 英語 lessons, one of them not planned, and the actual count includes both.
    EXPECT_EQ(in.rows[0].values[0]->actual, 2);
    // A column that is no subject keeps an empty place in the row, so later values stay aligned
    // with their columns; a row that is no class has no values at all.
    EXPECT_FALSE(in.rows[0].values[2].has_value());
    EXPECT_EQ(in.rows[1].values[1]->actual, 3);
    EXPECT_FALSE(in.rows[2].isRoom);
    EXPECT_TRUE(in.rows[2].values.empty());
}

TEST_F(RoomSubjectSumGatherTest, CorrectionTypesGiveCountsCountsWithCorrectionsOrCorrectionsAlone)
{
    // Stored once for the whole loop: the gathers below read the same correction and differ in
    // correction type alone.
    doc.PutCorrection(CorrectionPlace::OfClass(doc.GetRoomList()->GetCellByName("1-1"),
                                               doc.GetSubjectList()->GetCellByName("国語")),
                      CorrectionValues{2, -1});
    // 1-1 has 3 actual and 3 planned lessons of 国語. Type 1 adds the correction, 3 + 2 = 5 and 3 -
    // 1 = 2; type 2 gives 2 and -1 by themselves.
    const struct {
        int offsetType;
        int actual;
        int planned;
    } cases[] = {{0, 3, 3}, {1, 5, 2}, {2, 2, -1}};
    for (const auto& c : cases) {
        const RoomSubjectSumInput in = Gather(0, c.offsetType);
        const std::optional<RoomSubjectSumValue> value = ValueOf(in, "1-1", "国語");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->actual, c.actual) << c.offsetType;
        EXPECT_EQ(value->planned, c.planned) << c.offsetType;
        EXPECT_EQ(value->emphasis, 0);
        // Without corrections of its own a pair has nothing in the corrections alone.
        EXPECT_EQ(ValueOf(in, "1-2", "国語")->actual, c.offsetType == 2 ? 0 : 1);
    }
}

TEST_F(RoomSubjectSumGatherTest, ColourTypesMarkWithinTheGradeOrAgainstThePlan)
{
    // 2-1 has 1 of 2 planned 数学 lessons, giving 1, and 3-2 has 2 英語 lessons for 1 planned, giving
    // -1. In the first grade 国語 stands at 3 and 1, so 1-2 is low. Type 0 marks nothing, even where
    // the plan is missed.
    const struct {
        int colorType;
        const char* room;
        const char* subject;
        int emphasis;
    } cases[] = {
        {0, "2-1", "数学", 0},  {0, "1-1", "国語", 0},
        // Against the plan: fewer than planned stands out high, more low.
        {2, "2-1", "数学", 1},  {2, "3-2", "英語", -1}, {2, "1-1", "国語", 0},
        // Within the grade, as the summary ranks it: the fewest low; with two classes none is high.
        {1, "1-1", "国語", 0},  {1, "1-2", "国語", -1},
    };
    for (const auto& c : cases) {
        const RoomSubjectSumInput in = Gather(c.colorType, 0);
        EXPECT_EQ(ValueOf(in, c.room, c.subject)->emphasis, c.emphasis)
            << c.colorType << " " << c.room << " " << c.subject;
    }
}

} // namespace
