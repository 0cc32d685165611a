/*
 * Gathers the class timetables of one week from a small school document and compares the folder,
 * file names, headings, replacement values and lesson labels. SetUp builds the school, Gather runs
 * the code under test for a date, and Of picks one class out of the result. A result shows the
 * document as it was when gathered, so the tests gather again after changing terms, day texts or
 * lessons.
 */
#include "ClassTimetableInput.h"
#include "ReportSchool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The school's rooms and a combined class "1-A" of 1-1 and 1-2; a class "X" of no grade.
class ClassTimetableGatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportSchoolShape shape;
        shape.rooms = {"1-1", "1-2", "1-A", "2-1", "X"};
        BuildReportSchool(doc, shape);
        // Done after the build because the rooms are looked up by name in the finished document.
        Master(doc, CellKind::Room, "1-A")
            ->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "1-2")});
    }

    ClassTimetableInput Gather(const Date& date)
    {
        return GatherClassTimetables(ReportSources(doc), ReportRequest{"/out/クラス時間割", "/t/tmpl.xlsx", true}, date);
    }

    // The result points into `in`, which must outlive it; null means the class has no workbook.
    // The underscore and the extension are part of the search so that "1-1" cannot match a longer
    // room name.
    static const ClassTimetableClass* Of(const ClassTimetableInput& in, const std::string& room)
    {
        const auto it = std::find_if(in.classes.begin(), in.classes.end(), [&](const ClassTimetableClass& c) {
            return c.fileName.find("_" + room + ".xlsx") != std::string::npos;
        });
        return it == in.classes.end() ? nullptr : &*it;
    }

    // Declaration order matters: `active` refers to `doc`, so it is built after it and destroyed
    // before it.
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(ClassTimetableGatherTest, OneWorkbookPerClassNamedAfterTheWeek)
{
    // A Wednesday: folder and file names carry the Monday of its week, 8 April, while the step
    // text keeps the date asked for.
    const ClassTimetableInput in = Gather(Date(2024, 4, 10));
    ASSERT_TRUE(in.inPlan);
    EXPECT_EQ(in.folder, "/out/クラス時間割/クラス時間割_令和6年度_第02週_20240408");
    ASSERT_EQ(in.classes.size(), 4u) << "the combined class has none";
    EXPECT_EQ(in.classes[0].fileName, "クラス時間割_令和6年度_第02週_20240408_1-1.xlsx");
    EXPECT_EQ(in.classes[0].stepText, "クラス時間割出力(4月/10日 1-1)");
    EXPECT_EQ(Of(in, "1-A"), nullptr);
    EXPECT_EQ(in.dayHeadings[0], "4/8\r\n(月)");
    EXPECT_EQ(in.dayHeadings[6], "4/14\r\n(日)");
    ASSERT_EQ(in.periodHeadings.size(), 6u);
    EXPECT_EQ(in.periodHeadings[5], "\r\n６\r\n");

    const ClassTimetableClass& first = *Of(in, "1-1");
    // Months and days are padded with a space to two places, the week number with a zero.
    EXPECT_EQ(ReplacementValue(first, "$FROM_MM"), " 4");
    EXPECT_EQ(ReplacementValue(first, "$FROM_DD"), " 8");
    EXPECT_EQ(ReplacementValue(first, "$TO_DD"), "14");
    EXPECT_EQ(ReplacementValue(first, "$ROOM"), "1-1");
    EXPECT_EQ(ReplacementValue(first, "$YEAR_TYPE"), "1年");
    EXPECT_EQ(ReplacementValue(*Of(in, "X"), "$YEAR_TYPE"), "");
    EXPECT_EQ(ReplacementValue(first, "$WEEK_NO"), "02");
    EXPECT_EQ(ReplacementValue(first, "$GAKKI"), "");
    EXPECT_EQ(ReplacementValue(first, "$SCHOOL_NAME"), "第一中学校");

    // The term value was empty above because no term was set. With the week number blanked as
    // well, the folder shows "--" in its place.
    doc.SetTerms(1, {TermInfo(1, Date(2024, 4, 8), Date(2024, 7, 19))});
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_WEEK_NO, "");
    const ClassTimetableInput unnumbered = Gather(Date(2024, 4, 8));
    EXPECT_EQ(unnumbered.folder, "/out/クラス時間割/クラス時間割_令和6年度_第--週_20240408");
    EXPECT_EQ(ReplacementValue(unnumbered.classes[0], "$GAKKI"), "1学期");

    EXPECT_FALSE(Gather(Date(2025, 4, 7)).inPlan) << "after the plan";
}

TEST_F(ClassTimetableGatherTest, LessonsOfACombinedClassShowInEveryMember)
{
    // Tuesday's second period: 1-1 split into 国語 and the combined class's 英語.
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 4, 9), 2, "佐藤", "1-1", "国語"));
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 4, 9), 2, "鈴木", "1-A", "英語"));
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 4, 8), 1, "高橋", "2-1", "数学"));
    const ClassTimetableInput in = Gather(Date(2024, 4, 8));
    // Labels run day by day from Monday with six periods each: Tuesday is day 1 and its second
    // period is index 1, giving 7.
    const int tuesday2 = 1 * 6 + 1;
    // Both lessons share one label, a line each, and 英語 comes first although 国語 was entered first.
    EXPECT_EQ(Of(in, "1-1")->labels[tuesday2], "英語\n国語");
    EXPECT_EQ(Of(in, "1-2")->labels[tuesday2], "英語");
    EXPECT_EQ(Of(in, "2-1")->labels[tuesday2], "");
    EXPECT_EQ(Of(in, "2-1")->labels[0], "数学");
}

TEST_F(ClassTimetableGatherTest, AWeekendDayIsKeptWhenAnyoneTeachesOnIt)
{
    const Date saturday(2024, 4, 13);
    const Date sunday(2024, 4, 14);
    // Any day of the week gathers the whole week, so asking for Saturday also answers for Sunday
    // the 14th.
    EXPECT_FALSE(Gather(saturday).saturdayUsed);
    EXPECT_FALSE(Gather(saturday).sundayUsed);
    ASSERT_TRUE(PutDatedLesson(doc, saturday, 6, "高橋", "2-1", "数学", false));
    EXPECT_TRUE(Gather(saturday).saturdayUsed);
    EXPECT_FALSE(Gather(saturday).sundayUsed);
    // Stored successfully with a teacher but neither class nor subject, which is not enough to
    // keep the Sunday.
    ASSERT_TRUE(PutDatedLesson(doc, sunday, 1, "佐藤", "", "", false));
    EXPECT_FALSE(Gather(saturday).sundayUsed) << "an empty lesson is no lesson";
}

} // namespace
