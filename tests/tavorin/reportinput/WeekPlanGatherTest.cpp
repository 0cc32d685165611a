/*
 * Checks the weekly lesson plan input: one workbook for each teacher, with the week's headings,
 * events, lessons and running totals. The first test feeds counts straight to WeekPlanLineTexts to
 * fix the arithmetic of the totals. The others build a school with two week kinds and a combined
 * class, change the document or the options, and call Gather, which reads both as they stand at
 * that moment.
 */
#include "ReportSchool.h"
#include "WeekPlanInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(WeekPlanLineTexts, TotalsWithAndWithoutTheWeekAndTheCorrection)
{
    // A pair with 2 lessons this week, 10 in the year up to it; the term began in a week of 3 lessons
    // with 5 in the year up to that week.
    WeekPlanCounts counts;
    counts.week = 2;
    counts.yearThroughWeek = 10;
    counts.termStartFound = true;
    counts.termStartWeek = 3;
    counts.termStartYear = 5;
    // The term total is the year's count less that at the term's first week, plus that week's own:
    // 10 - 5 + 3 = 8. Leaving out this week takes off 2, giving 6, and a correction of 1 makes 7.
    // With withOffset the correction is not added but written behind with its sign, even when it
    // is 0.
    const struct {
        int correction;
        bool includeThisWeek;
        bool withOffset;
        bool termFound;
        const char* term;
        const char* year;
    } cases[] = {
        {1, false, false, true, "7", "9"},
        {1, true, false, true, "9", "11"},
        {1, true, true, true, "8+1", "10+1"},
        {0, false, true, true, "6+0", "8+0"},
        {-2, false, true, true, "6-2", "8-2"},
        {-2, false, false, true, "4", "6"},
        // No column for the term's first week: the term total is the year's.
        {0, false, false, false, "8", "8"},
    };
    for (const auto& c : cases) {
        counts.correction = c.correction;
        // The start counts 3 and 5 stay filled in when the flag is false, so the last case also
        // shows that they are then ignored.
        counts.termStartFound = c.termFound;
        const WeekPlanLine line = WeekPlanLineTexts(counts, c.includeThisWeek, c.withOffset);
        // The week's own count takes neither the correction nor the choice to leave this week out.
        EXPECT_EQ(line.week, "2");
        EXPECT_EQ(line.term, c.term) << c.correction << c.includeThisWeek << c.withOffset;
        EXPECT_EQ(line.year, c.year) << c.correction << c.includeThisWeek << c.withOffset;
    }
}

class WeekPlanGatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportSchoolShape shape;
        shape.weekKinds = 2;
        shape.rooms = {"1-1", "1-2", "2-1", "1-A"};
        BuildReportSchool(doc, shape);
        Master(doc, CellKind::Room, "1-A")
            ->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "1-2")});
        // The empty third name keeps its place, so 主任 is still number four and fills $STAMP_NAME4.
        options.stampNames = {"校長", "教頭", "", "主任"};
    }

    WeekPlanInput Gather(const Date& date)
    {
        return GatherWeekPlans(ReportSources(doc), ReportRequest{"/out/週案", "/t/tmpl.xlsx", false}, date, options);
    }

    // The pointer leads into the teacher's own lines, so it is valid only as long as the gathered
    // input is neither replaced nor destroyed. nullptr means that the pair has no line.
    static const WeekPlanLine* Line(const WeekPlanTeacher& teacher, const std::string& subject, const std::string& room)
    {
        for (const WeekPlanLine& line : teacher.lines)
            if (line.subject == subject && line.room == room)
                return &line;
        return nullptr;
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    ExportOptions options;
};

TEST_F(WeekPlanGatherTest, OneWorkbookPerTeacherWithTheWeeksTexts)
{
    // The four days cover the choice of event: 4/8 has a week plan event, 4/9 a school event that
    // stands in for it, 4/10 both, where the week plan event wins, and 4/11 neither, which gives
    // an empty text.
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_WEEK_PLAN_EVENT, "始業式");
    SetDayText(doc, Date(2024, 4, 9), YearSchedule::FLD_SCHOOL_EVENT, "身体測定");
    SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_SCHOOL_EVENT, "避難訓練");
    SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_WEEK_PLAN_EVENT, "授業参観");
    // The short name goes into $TEACHER, while the file name further down still says 鈴木.
    std::static_pointer_cast<CellTeacher2>(Master(doc, CellKind::Teacher, "鈴木"))->SetShortName("鈴木一郎");
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 4, 9), 3, "佐藤", "1-1", "国語"));
    // A cell with a teacher and a free comment but no class or subject; its text in the plan is
    // the comment.
    auto comment = std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, "佐藤"), CellPtr(), CellPtr());
    comment->SetFreeComment("出張");
    auto list = std::make_shared<CommandList>();
    list->Add(doc.GetMatrixTeacherHour()->SetCell(CPoint(PeriodColumn(doc, DayRow(doc, Date(2024, 4, 10)), 1), 0), comment));
    ASSERT_TRUE(RecordAsEdit(doc, list));

    // Asked for on a Wednesday, the folder and files carry the week's Monday, 20240408, while the
    // step text keeps the day asked for, 4/10.
    const WeekPlanInput in = Gather(Date(2024, 4, 10));
    ASSERT_TRUE(in.inPlan);
    EXPECT_EQ(in.folder, "/out/週案/週案_令和6年度_第02週_20240408");
    ASSERT_EQ(in.teachers.size(), 3u);
    EXPECT_EQ(in.teachers[0].fileName, "週案_令和6年度_第02週_20240408_01_佐藤.xlsx");
    EXPECT_EQ(in.teachers[2].fileName, "週案_令和6年度_第02週_20240408_03_高橋.xlsx");
    EXPECT_EQ(in.teachers[0].stepText, "週案出力((4月/10日) 佐藤)");
    EXPECT_EQ(in.dayHeadings[0], "4/8(月) B");
    EXPECT_EQ(in.dayHeadings[6], "4/14(日) B");
    EXPECT_EQ(in.periodHeadings.back(), "６");
    EXPECT_EQ(in.events[0], std::optional<std::string>("始業式"));
    EXPECT_EQ(in.events[1], std::optional<std::string>("身体測定"));
    EXPECT_EQ(in.events[2], std::optional<std::string>("授業参観"));
    EXPECT_EQ(in.events[3], std::optional<std::string>(""));

    const WeekPlanTeacher& sato = in.teachers[0];
    // Lessons lie in one flat list, day times 6 periods plus period, both from 0: 4/9 period 3 is
    // 1 * 6 + 2 = 8, and 4/10 period 1 is 12.
    EXPECT_EQ(sato.lessons[1 * 6 + 2], std::optional<std::string>("1-1国語"));
    EXPECT_EQ(sato.lessons[2 * 6 + 0], std::optional<std::string>("出張"));
    EXPECT_EQ(sato.lessons[0], std::optional<std::string>("")) << "an empty lesson cell is written empty";
    EXPECT_EQ(ReplacementValue(sato, "$TEACHER"), "佐藤");
    EXPECT_EQ(ReplacementValue(in.teachers[1], "$TEACHER"), "鈴木一郎");
    EXPECT_EQ(ReplacementValue(sato, "$WEEK_AB"), "B週日程");
    EXPECT_EQ(ReplacementValue(sato, "$STAMP_NAME4"), "主任");
    // A day of one digit is filled up with a space to two characters.
    EXPECT_EQ(ReplacementValue(sato, "$FROM_DD"), " 8");

    // Without a week number on the Monday the name shows two dashes in its place.
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_WEEK_NO, "");
    EXPECT_EQ(Gather(Date(2024, 4, 8)).teachers[1].fileName, "週案_令和6年度_第--週_20240408_02_鈴木.xlsx");
    EXPECT_FALSE(Gather(Date(2025, 4, 7)).inPlan);
}

TEST_F(WeekPlanGatherTest, LinesOfTheTeachersPairsTaughtInTheYear)
{
    ASSERT_TRUE(PutAprilLessons(doc));
    // The combined class 1-A has the members 1-1 and 1-2, which is where the two 英語 lines with a
    // class come from.
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 4, 9), 1, "佐藤", "1-A", "英語"));
    doc.SetTerms(1, {TermInfo(1, Date(2024, 4, 8), Date(2024, 7, 19))});

    options.includeCurrentWeek = false;
    WeekPlanInput in = Gather(Date(2024, 4, 8));
    const WeekPlanTeacher& sato = in.teachers[0];
    // The combined class's lesson counts for its members only; the teacher's pairs of a subject
    // without a class have lines too.
    std::vector<std::string> lines;
    for (const WeekPlanLine& line : sato.lines)
        lines.push_back(line.subject + " " + line.room);
    // Sorted because the test does not fix the order of the lines. A line without a class shows as
    // the subject and a trailing space.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"国語 ", "国語 1-1", "数学 ", "数学 2-1", "英語 ", "英語 1-1", "英語 1-2"}));
    const WeekPlanLine* japanese = Line(sato, "国語", "1-1");
    ASSERT_NE(japanese, nullptr);
    // Three in the first week, none in the second; the term begins with the second.
    EXPECT_EQ(japanese->week, "0");
    EXPECT_EQ(japanese->year, "3");
    EXPECT_EQ(japanese->term, "0");
    const WeekPlanLine* math = Line(sato, "数学", "2-1");
    ASSERT_NE(math, nullptr);
    // The one lesson of this week appears in the week's count, but includeCurrentWeek is false, so
    // the year total is 1 - 1 = 0.
    EXPECT_EQ(math->week, "1");
    EXPECT_EQ(math->year, "0");
    EXPECT_EQ(ReplacementValue(sato, "$GAKKI"), "1学期");

    options.includeCurrentWeek = true;
    options.totalsWithOffset = true;
    in = Gather(Date(2024, 4, 8));
    // Looked up again, since assigning to the input replaced the lines that the earlier pointer
    // led into.
    math = Line(in.teachers[0], "数学", "2-1");
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(math->term, "1+0");
    EXPECT_EQ(math->year, "1+0");
    EXPECT_NE(Line(in.teachers[2], "国語", "1-1"), nullptr) << "an unplanned lesson counts";

    // A subject kept out of the summaries gives no line.
    std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "数学"))->m_alwaysInSums = false;
    // The temporary input lives until the end of the full expression, so the pointer can still be
    // compared here.
    EXPECT_EQ(Line(Gather(Date(2024, 4, 8)).teachers[0], "数学", "2-1"), nullptr);
}

} // namespace
