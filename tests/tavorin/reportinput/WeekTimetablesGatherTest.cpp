/*
 * Checks the weekly timetable input, which lays out teachers and classes as rows in grade groups
 * and fills their cells with lesson texts and marks. One test fixes the choice of group by itself,
 * one overfills a group to see what is left out, and one places lessons that clash or depart from
 * the plan and reads the marks. The fixture's Build must come first, as Gather and the grade
 * setter work on the school it makes.
 */
#include "ReportSchool.h"
#include "TextUtils.h"
#include "WeekTimetablesInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Numbers start at 1 and are padded to two digits, so the prefix 1- with count 21 gives 1-01 to
// 1-21.
std::vector<std::string> Numbered(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(prefix + FormatStr("%02d", i));
    return names;
}

// Where each row went: "name group slot".
std::vector<std::string> Placement(const std::vector<WeekTableRow>& rows)
{
    std::vector<std::string> out;
    for (const WeekTableRow& row : rows)
        out.push_back(FormatStr("%s %d %d", row.name.c_str(), row.group, row.slot));
    return out;
}

class WeekTimetablesGatherTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& rooms, const std::vector<std::string>& teachers)
    {
        ReportSchoolShape shape;
        // Eight grades, one more than have a group of their own, so that 8年 falls into the last
        // group with those without a grade.
        shape.grades = {"1年", "2年", "3年", "4年", "5年", "6年", "7年", "8年"};
        shape.rooms = rooms;
        shape.teachers = teachers;
        BuildReportSchool(doc, shape);
    }

    void SetGrade(const std::string& teacher, const std::string& grade)
    {
        std::static_pointer_cast<CellTeacher2>(Master(doc, CellKind::Teacher, teacher))->GetYearTypeRef().SetName(grade);
    }

    WeekTimetablesInput Gather(const Date& date)
    {
        return GatherWeekTimetables(ReportSources(doc), ReportRequest{"/out/先生週日課表", "/t/tmpl.xlsx", false}, date,
                                    options);
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    ExportOptions options;
};

TEST(WeekTableGroup, GradesOneToSevenHaveTheirOwnGroupAndEverythingElseTheLast)
{
    // Grades count from 0. The last case has grade 2, which owns a group, but no name, and that
    // alone sends it to group 7.
    const struct {
        int grade;
        bool named;
        int group;
    } cases[] = {{0, true, 0}, {6, true, 6}, {7, true, 7}, {9, true, 7}, {-1, true, 7}, {2, false, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(WeekTableGroup(c.grade, c.named), c.group) << c.grade << c.named;
}

TEST_F(WeekTimetablesGatherTest, TwentyRowsAGroupAndTheRestLeftOut)
{
    // One teacher more than the 20 slots of a group. 無学年 is never given a grade below and so tests
    // the last group.
    std::vector<std::string> teachers = Numbered("先生", 21);
    teachers.insert(teachers.end(), {"二年", "無学年", "八年"});
    std::vector<std::string> rooms = Numbered("1-", 21);
    rooms.insert(rooms.end(), {"2-1", "8-1", "X", "1-A"});
    Build(rooms, teachers);
    for (const std::string& name : Numbered("先生", 21))
        SetGrade(name, "1年");
    SetGrade("二年", "2年");
    SetGrade("八年", "8年");
    // Having members is what makes 1-A a combined class.
    Master(doc, CellKind::Room, "1-A")
        ->SetMemberCells({Master(doc, CellKind::Room, "1-01"), Master(doc, CellKind::Room, "1-02")});

    const WeekTimetablesInput in = Gather(Date(2024, 4, 10));
    ASSERT_TRUE(in.inPlan);
    EXPECT_EQ(in.file.Path(), "/out/先生週日課表/先生週日課表_令和6年度_第02週_20240408.xlsx");
    const std::vector<std::string> placedTeachers = Placement(in.teachers);
    // 24 teachers less 先生21, who finds no free slot. Slots follow the list order within a group,
    // so 無学年 comes before 八年 in group 7.
    ASSERT_EQ(placedTeachers.size(), 23u);
    EXPECT_EQ(placedTeachers[0], "先生01 0 0");
    EXPECT_EQ(placedTeachers[19], "先生20 0 19");
    EXPECT_EQ(placedTeachers[20], "二年 1 0");
    EXPECT_EQ(placedTeachers[21], "無学年 7 0");
    EXPECT_EQ(placedTeachers[22], "八年 7 1");
    const std::vector<std::string> placedClasses = Placement(in.classes);
    // 25 classes less the combined 1-A and the surplus 1-21.
    ASSERT_EQ(placedClasses.size(), 23u) << "the combined class has no row";
    EXPECT_EQ(placedClasses[19], "1-20 0 19");
    EXPECT_EQ(placedClasses[20], "2-1 1 0");
    EXPECT_EQ(placedClasses[21], "8-1 7 0");
    EXPECT_EQ(placedClasses[22], "X 7 1");
    // Teachers are listed before classes. 1-A is missing here too: it was never due a row, so it
    // does not count as left out.
    EXPECT_EQ(in.leftOut, (std::vector<std::string>{"先生21", "1-21"}));
    EXPECT_EQ(in.grades.size(), 8u);
    EXPECT_EQ(in.dayHeadings[2], "4/10(水)");
}

TEST_F(WeekTimetablesGatherTest, CellsWithTheirMarks)
{
    Build({"1-1", "1-2", "1-A", "2-1"}, {"佐藤", "鈴木", "高橋"});
    Master(doc, CellKind::Room, "1-A")
        ->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "1-2")});
    SettingInfo& info = SettingInfo::Instance();
    info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS, true);
    info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT, true);
    info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT, true);
    // With this emphasis off, the thick cells below come from the same-day and maximum checks.
    info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT, false);
    auto math = std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "数学"));
    math->m_sameDayCheck = true;
    // Allows one 数学 lesson at a time, so 佐藤 and 鈴木 both exceed it in period 1.
    math->m_maxOverall = 1;
    options.twoLineCells = true;

    const Date monday(2024, 4, 8);
    ASSERT_TRUE(PutDatedLesson(doc, monday, 1, "佐藤", "1-1", "数学"));
    ASSERT_TRUE(PutDatedLesson(doc, monday, 3, "佐藤", "1-1", "数学"));   // the same class twice a day
    ASSERT_TRUE(PutDatedLesson(doc, monday, 1, "鈴木", "2-1", "数学"));   // two classes at once, one allowed
    ASSERT_TRUE(PutDatedLesson(doc, monday, 2, "高橋", "1-A", "英語", false));  // not planned
    // 1-1 is also a member of 1-A, so it now has two lessons in period 2, one planned and one not.
    ASSERT_TRUE(PutDatedLesson(doc, monday, 2, "鈴木", "1-1", "国語"));

    const WeekTimetablesInput in = Gather(monday);
    ASSERT_EQ(in.teachers.size(), 3u);
    const WeekTableRow& sato = in.teachers[0];
    EXPECT_EQ(sato.cells[0].text, "1-1\r\n数学");
    EXPECT_TRUE(sato.cells[0].thick) << "duplicate and over the maximum";
    // Thick for the duplicate alone: nobody else teaches 数学 in period 3.
    EXPECT_TRUE(sato.cells[2].thick);
    EXPECT_FALSE(sato.cells[0].differs);
    EXPECT_EQ(sato.cells[1].text, "");
    EXPECT_FALSE(sato.cells[1].thick);
    EXPECT_TRUE(in.teachers[1].cells[0].thick) << "over the maximum";
    EXPECT_FALSE(in.teachers[1].cells[1].thick);
    EXPECT_TRUE(in.teachers[2].cells[1].differs);
    EXPECT_FALSE(in.teachers[2].cells[0].differs);

    ASSERT_EQ(in.classes.size(), 3u);
    EXPECT_EQ(in.classes[0].name, "1-1");
    // The combined class's lesson appears in the rows of its members, here joined with the class's
    // own by a line break. One unplanned lesson among the two is enough to mark the cell as
    // differing.
    EXPECT_EQ(in.classes[0].cells[1].text, "英語\n国語");
    EXPECT_TRUE(in.classes[0].cells[1].differs);
    EXPECT_EQ(in.classes[1].cells[1].text, "英語");
    EXPECT_TRUE(in.classes[1].cells[1].differs);
    EXPECT_EQ(in.classes[0].cells[0].text, "数学");
    EXPECT_FALSE(in.classes[0].cells[0].differs);
    // The lessons placed here are all on Monday.
    EXPECT_FALSE(in.saturdayUsed);
}

} // namespace
