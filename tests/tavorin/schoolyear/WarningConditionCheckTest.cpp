/*
 * Checks which lessons of a timetable four kinds of warning condition mark: neighbouring lessons,
 * too many lessons, lessons in the same hour, and lessons picked by day and period. Most tests are
 * tables of cases, each run on a fresh school with a timetable built from short lesson texts. The
 * condition's lists are filled from names, Check is run over a rectangle of columns and rows, and
 * the marks are compared as column and row pairs. The last tests cover partial rectangles, dated
 * columns and headers that are not hours.
 */
#include "WarningConditionKinds.h"
#include "WarningConditionTestDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wtest;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Subjects X, Y, Z; grades G1 (1A, 1B, 1C), G2 (2A), G3 (no classes); 1AB combines 1A and 1B;
// teachers T0..T3; weekly slots of the given days with the given periods.
void FillSchool(TestDoc& doc, int periods, const std::vector<int>& weekdays)
{
    // The periods are set before AddWeekSlots, which is given only the days. Three periods and the
    // days 1 and 2 make six columns: 0 to 2 for Monday, 3 to 5 for Tuesday.
    doc.periods = periods;
    for (const char* s : {"X", "Y", "Z"})
        doc.AddSubject(s);
    for (const char* g : {"G1", "G2", "G3"})
        doc.AddGrade(g);
    // The two classes are kept because the combined class 1AB is made from them. It is given no
    // grade of its own.
    const CellPtr a = doc.AddRoom("1A", "G1");
    const CellPtr b = doc.AddRoom("1B", "G1");
    doc.AddRoom("1C", "G1");
    doc.AddRoom("2A", "G2");
    doc.AddRoom("1AB", "", {a, b});
    for (const char* t : {"T0", "T1", "T2", "T3"})
        doc.AddTeacher(t);
    doc.AddWeekSlots(weekdays);
}

Marks RunCheck(TestDoc& doc, const WarningConditionBase& condition, const Rows& rows)
{
    auto matrix = MakeTimetable(doc, rows);
    WarningResult result;
    // The second corner is exclusive, so the column count and the row count together cover the
    // whole timetable.
    const int count = condition.Check(*matrix, CPoint(0, 0),
                                      CPoint(static_cast<int>(matrix->GetColCount()), static_cast<int>(rows.size())),
                                      result);
    // The result starts empty, so the returned count must equal the number of marks added.
    EXPECT_EQ(count, static_cast<int>(result.size()));
    return ToMarks(result);
}

// ---------------------------------------------------------------------------------------------------

struct AdjoinCase {
    // Row n of a case is the timetable of teacher Tn. Periods count from 0 and name the earlier
    // lesson of a pair, so {1} means the pair in columns 1 and 2 on Monday. Days count from 1 for
    // Monday. An empty list of periods or days sets no limit.
    const char* name;
    Rows rows; // columns: 月1 月2 月3 火1 火2 火3
    std::vector<std::string> first;
    std::vector<std::string> next;
    // With 2 the first filter's lesson must come before the second's; with 3 either order will do.
    std::uint8_t direction;
    std::vector<std::int32_t> periods;
    std::vector<std::int32_t> days;
    Marks expected;
    std::vector<std::string> firstRooms = {};
};

TEST(WarningConditionCheckTest, AdjoinMarksBothLessonsOfEveryPair)
{
    // A pair needs neighbouring periods of one day and classes that overlap, which 1AB and 1A do.
    // In "one lesson next to two" the lesson in column 0 belongs to two pairs but is marked once,
    // giving three marks.
    const std::vector<AdjoinCase> cases = {
        {"X then Y in the listed pair", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1A/Y"}})}, {"X"}, {"Y"}, 2, {1}, {},
         {{1, 0}, {2, 1}}},
        {"pair not listed", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1A/Y"}})}, {"X"}, {"Y"}, 2, {0}, {}, {}},
        {"Y then X, one direction", {Row(6, {{1, "1A/Y"}}), Row(6, {{2, "1A/X"}})}, {"X"}, {"Y"}, 2, {1}, {}, {}},
        {"Y then X, both directions", {Row(6, {{1, "1A/Y"}}), Row(6, {{2, "1A/X"}})}, {"X"}, {"Y"}, 3, {1}, {},
         {{1, 0}, {2, 1}}},
        {"X then X never pairs", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1A/X"}})}, {"X"}, {"X"}, 3, {}, {}, {}},
        {"other class", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1B/Y"}})}, {"X"}, {"Y"}, 3, {}, {}, {}},
        {"combined class overlaps its member", {Row(6, {{1, "1AB/X"}}), Row(6, {{2, "1A/Y"}})}, {"X"}, {"Y"}, 2, {},
         {}, {{1, 0}, {2, 1}}},
        {"no pair across days", {Row(6, {{2, "1A/X"}}), Row(6, {{3, "1A/Y"}})}, {"X"}, {"Y"}, 3, {}, {}, {}},
        {"day not listed", {Row(6, {{3, "1A/X"}}), Row(6, {{4, "1A/Y"}})}, {"X"}, {"Y"}, 3, {}, {1}, {}},
        {"day listed", {Row(6, {{3, "1A/X"}}), Row(6, {{4, "1A/Y"}})}, {"X"}, {"Y"}, 3, {}, {2}, {{3, 0}, {4, 1}}},
        {"one lesson next to two", {Row(6, {{0, "1A/X"}}), Row(6, {{1, "1A/Y"}}), Row(6, {{1, "1AB/Y"}})}, {"X"},
         {"Y"}, 2, {}, {}, {{0, 0}, {1, 1}, {1, 2}}},
        {"first class not in the filter", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1A/Y"}})}, {"X"}, {"Y"}, 2, {}, {}, {},
         {"1B"}},
        {"unknown subject matches nothing", {Row(6, {{1, "1A/X"}}), Row(6, {{2, "1A/Y"}})}, {"Ghost"}, {"Y"}, 3, {},
         {}, {}},
    };
    for (const AdjoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own school, so no list or slot carries over from the case before.
        TestDoc doc;
        FillSchool(doc, 3, {1, 2});
        WarningConditionAdjoin condition(&doc);
        condition.m_direction = c.direction;
        // A name that nothing in the school has, such as Ghost, must match nothing; it must not
        // act like an empty list.
        condition.m_filter1.m_subjects = Refs(doc, CellKind::Subject, c.first);
        condition.m_filter1.m_targets = Refs(doc, CellKind::Room, c.firstRooms);
        condition.m_filter2.m_subjects = Refs(doc, CellKind::Subject, c.next);
        condition.SetPeriods(c.periods);
        condition.SetDays(c.days);
        EXPECT_EQ(RunCheck(doc, condition, c.rows), c.expected);
    }
}

TEST(WarningConditionCheckTest, AdjoinFilterByGradeTakesTheGradesClasses)
{
    TestDoc doc;
    FillSchool(doc, 3, {1});
    WarningConditionAdjoin condition(&doc);
    condition.m_direction = 2;
    condition.m_filter1.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    // 1 makes the filter's targets grades instead of classes.
    condition.m_filter1.m_targetKind = 1;
    condition.m_filter2.m_subjects = Refs(doc, CellKind::Subject, {"Y"});
    // There are two pairs, 1A in columns 0 and 1 and 2A in columns 1 and 2. Limiting only the
    // first filter to G1 is enough to drop the 2A pair, since both lessons of a pair must share a
    // class.
    const Rows rows = {Row(3, {{0, "1A/X"}, {1, "2A/X"}}), Row(3, {{1, "1A/Y"}, {2, "2A/Y"}})};
    condition.m_filter1.m_targets = Refs(doc, CellKind::YearType, {"G1"});
    EXPECT_EQ(RunCheck(doc, condition, rows), (Marks{{0, 0}, {1, 1}}));
    // A listed grade without classes matches nothing, which differs from listing no grade at all.
    condition.m_filter1.m_targets = Refs(doc, CellKind::YearType, {"G3"});
    EXPECT_EQ(RunCheck(doc, condition, rows), Marks{});
}

// ---------------------------------------------------------------------------------------------------

struct MaxNumCase {
    const char* name;
    Rows rows; // two days of six periods
    // Whose lessons are counted together: 0 for a teacher, 1 for a class, 2 for a grade.
    std::int32_t selector;
    std::vector<std::string> targets;
    std::vector<std::string> subjects;
    bool anySubject;
    // The cases use 0 and 1 for morning and afternoon, 2 for a run within the day, and 3, 5 and 6
    // for the totals of the morning, the day and the week. A value without a meaning, such as 9,
    // marks nothing.
    std::int32_t mode;
    std::int32_t threshold;
    Marks expected;
};

TEST(WarningConditionCheckTest, MaxNumMarksTheGroupsThatReachTheThreshold)
{
    // Builds one teacher's row over both days, with the same lesson in each given column. Monday
    // is columns 0 to 5, Tuesday 6 to 11.
    auto x = [](std::vector<int> cols, const std::string& lessonText = "1A/X") {
        std::vector<std::pair<int, std::string>> lessons;
        for (int c : cols)
            lessons.emplace_back(c, lessonText);
        return Row(12, lessons);
    };
    // Reaching the threshold is enough, and the whole group is marked. With lessons in columns 0,
    // 1, 3, 4 and 5 and a threshold of 3, the run mode marks only 3 to 5, while the day total of 5
    // marks them all. Periods are counted, not lessons: two teachers with the same class in one
    // period add 1, yet both lessons are marked once the group qualifies.
    const std::vector<MaxNumCase> cases = {
        {"day run of three", {x({0, 1, 2})}, 0, {}, {"X"}, false, 2, 3, {{0, 0}, {1, 0}, {2, 0}}},
        {"every run is looked at", {x({0, 1, 3, 4, 5})}, 0, {}, {"X"}, false, 2, 3, {{3, 0}, {4, 0}, {5, 0}}},
        {"day total", {x({0, 1, 3, 4, 5})}, 0, {}, {"X"}, false, 5, 3, {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"morning is four periods", {x({0, 1, 2, 3, 4, 5})}, 0, {}, {"X"}, false, 0, 3,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"afternoon run", {x({0, 1, 2, 3, 4, 5})}, 0, {}, {"X"}, false, 1, 2, {{4, 0}, {5, 0}}},
        {"morning total, threshold 1", {x({1, 5})}, 0, {}, {"X"}, false, 3, 1, {{1, 0}}},
        {"week total", {x({0, 6, 7})}, 0, {}, {"X"}, false, 6, 3, {{0, 0}, {6, 0}, {7, 0}}},
        {"week total not reached", {x({0, 6, 7})}, 0, {}, {"X"}, false, 6, 4, {}},
        {"second day", {x({6, 7, 8})}, 0, {}, {"X"}, false, 2, 3, {{6, 0}, {7, 0}, {8, 0}}},
        {"subjects apart", {Row(12, {{0, "1A/X"}, {1, "1A/Y"}})}, 0, {}, {"X", "Y"}, false, 2, 2, {}},
        {"subjects together", {Row(12, {{0, "1A/X"}, {1, "1A/Y"}})}, 0, {}, {"X", "Y"}, true, 2, 2,
         {{0, 0}, {1, 0}}},
        {"listed teacher only", {x({0, 1}), x({0, 1})}, 0, {"T1"}, {"X"}, false, 2, 2, {{0, 1}, {1, 1}}},
        {"unknown teacher matches nothing", {x({0, 1})}, 0, {"Ghost"}, {"X"}, false, 2, 2, {}},
        {"a lesson without a class does not count", {Row(12, {{0, "/X"}, {1, "1A/X"}, {2, "1A/X"}})}, 0, {}, {"X"},
         false, 2, 3, {}},
        {"class across teachers", {x({0}), Row(12, {{1, "1A/X"}, {3, "1B/X"}})}, 1, {}, {"X"}, false, 2, 2,
         {{0, 0}, {1, 1}}},
        {"listed class only", {x({0}), Row(12, {{1, "1A/X"}, {3, "1B/X"}})}, 1, {"1B"}, {"X"}, false, 2, 2, {}},
        {"grade of the class", {x({0}), x({1})}, 2, {"G1"}, {"X"}, false, 2, 2, {{0, 0}, {1, 1}}},
        {"other grade", {x({0}), x({1})}, 2, {"G2"}, {"X"}, false, 2, 2, {}},
        {"grade without classes matches nothing", {x({0}), x({1})}, 2, {"G3"}, {"X"}, false, 2, 2, {}},
        {"two teachers in one period count once", {x({0, 1}), x({0})}, 1, {}, {"X"}, false, 2, 3, {}},
        {"both lessons of a shared period are marked", {x({0, 1}), x({0})}, 1, {}, {"X"}, false, 2, 2,
         {{0, 0}, {1, 0}, {0, 1}}},
        {"any subject when none listed", {Row(12, {{0, "1A/X"}, {1, "1A/Z"}})}, 0, {}, {}, true, 2, 2,
         {{0, 0}, {1, 0}}},
        {"unknown mode", {x({0, 1, 2})}, 0, {}, {"X"}, false, 9, 1, {}},
    };
    for (const MaxNumCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDoc doc;
        FillSchool(doc, 6, {1, 2});
        WarningConditionMaxNum condition(&doc);
        // The selector is also the index into this table, so it must stay between 0 and 2 in the
        // cases.
        static const int kinds[] = {CellKind::Teacher, CellKind::Room, CellKind::YearType};
        condition.m_selector = c.selector;
        condition.m_targets = Refs(doc, kinds[c.selector], c.targets);
        condition.m_subjects = Refs(doc, CellKind::Subject, c.subjects);
        // When this is false each listed subject is counted by itself, so one X and one Y do not
        // reach 2; when true they are added up.
        condition.m_anySubject = c.anySubject;
        condition.m_countMode = c.mode;
        condition.m_threshold = c.threshold;
        EXPECT_EQ(RunCheck(doc, condition, c.rows), c.expected);
    }
}

TEST(WarningConditionCheckTest, MaxNumLooksOnlyAtTheDaysOfTheColumns)
{
    TestDoc doc;
    FillSchool(doc, 6, {1, 2});
    WarningConditionMaxNum condition(&doc);
    condition.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    condition.m_countMode = WarningConditionMaxNum::MODE_DAY_RUN;
    condition.m_threshold = 2;
    // Monday has two lessons in a row as well, so a check that strayed beyond Tuesday would mark
    // columns 0 and 1 too.
    auto matrix = MakeTimetable(doc, {Row(12, {{0, "1A/X"}, {1, "1A/X"}, {6, "1A/X"}, {7, "1A/X"}})});
    WarningResult result;
    // Painting one column of Tuesday checks the whole of Tuesday and nothing of Monday.
    condition.Check(*matrix, CPoint(7, 0), CPoint(8, 1), result);
    // Column 6 is marked although only column 7 was asked for, because a run can only be judged
    // over the whole day.
    EXPECT_EQ(ToMarks(result), (Marks{{6, 0}, {7, 0}}));
}

// ---------------------------------------------------------------------------------------------------

struct SameHourCase {
    const char* name;
    Rows rows; // Monday, three periods
    std::vector<std::string> subjects;
    // 0 groups the lessons by class, 1 by grade.
    std::int32_t selector;
    std::vector<std::string> targets;
    bool ignoreSubject;
    bool ignoreClass;
    // The number of classes that must meet in one period before the group is marked; 1 marks each
    // matching lesson.
    std::int32_t limit;
    Marks expected;
    std::vector<std::int32_t> periods = {};
};

TEST(WarningConditionCheckTest, SameHourMarksGroupsWithEnoughClasses)
{
    // A group is formed within one period. 1A and 2A in the same period are two groups of one, so
    // a limit of 2 is reached only when classes are ignored. In the same way X and Y are joined
    // only when subjects are ignored. An empty subject list switches the check off, while empty
    // targets or periods set no limit.
    const std::vector<SameHourCase> cases = {
        {"three classes of a grade", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/X"}}), Row(3, {{0, "1C/X"}})}, {"X"}, 1,
         {}, false, false, 3, {{0, 0}, {0, 1}, {0, 2}}},
        {"two are not enough", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/X"}}), Row(3, {{1, "1C/X"}})}, {"X"}, 1, {},
         false, false, 3, {}},
        {"limit 1 marks every listed lesson", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/Y"}}), Row(3, {{2, "1C/X"}})},
         {"X"}, 0, {}, false, false, 1, {{0, 0}, {2, 2}}},
        {"classes apart", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "2A/X"}})}, {"X"}, 0, {}, false, false, 2, {}},
        {"classes together", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "2A/X"}})}, {"X"}, 0, {}, false, true, 2,
         {{0, 0}, {0, 1}}},
        {"subjects apart", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/Y"}})}, {"X", "Y"}, 0, {}, false, true, 2, {}},
        {"subjects together", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/Y"}})}, {"X", "Y"}, 0, {}, true, true, 2,
         {{0, 0}, {0, 1}}},
        {"listed grade only", {Row(3, {{0, "1A/X"}}), Row(3, {{0, "2A/X"}})}, {"X"}, 1, {"G2"}, false, false, 1,
         {{0, 1}}},
        {"combined class matches its member", {Row(3, {{0, "1AB/X"}}), Row(3, {{0, "1C/X"}})}, {"X"}, 0, {"1A"},
         false, false, 1, {{0, 0}}},
        {"period not listed", {Row(3, {{0, "1A/X"}})}, {"X"}, 0, {}, false, false, 1, {}, {1, 2}},
        {"no subjects, no check", {Row(3, {{0, "1A/X"}})}, {}, 0, {}, false, false, 1, {}},
        {"unknown subject matches nothing", {Row(3, {{0, "1A/X"}})}, {"Ghost"}, 0, {}, false, false, 1, {}},
    };
    for (const SameHourCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDoc doc;
        FillSchool(doc, 3, {1});
        WarningConditionSameHour condition(&doc);
        condition.m_subjects = Refs(doc, CellKind::Subject, c.subjects);
        condition.m_selector = c.selector;
        // The targets must be of the kind the selector asks for, since a class name cannot be
        // found among the grades.
        condition.m_targets = Refs(doc, c.selector == 1 ? CellKind::YearType : CellKind::Room, c.targets);
        condition.m_ignoreSubject = c.ignoreSubject;
        condition.m_ignoreClass = c.ignoreClass;
        condition.m_limit = c.limit;
        condition.SetPeriods(c.periods);
        EXPECT_EQ(RunCheck(doc, condition, c.rows), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------------

struct PinpointCase {
    const char* name;
    Rows rows; // columns: 月1 月2 月3 火1 火2 火3
    // 0 reads the targets as classes, 1 as grades.
    std::int32_t selector;
    std::vector<std::string> subjects;
    std::vector<std::string> targets;
    std::vector<std::string> teachers;
    std::vector<std::int32_t> days;
    Marks expected;
};

TEST(WarningConditionCheckTest, PinpointMarksTheLessonsOfTheListedDaysAndPeriods)
{
    // With subjects, targets and teachers all empty nothing is marked, so a blank condition does
    // not mark the whole timetable. A lesson without a subject stays unmarked even for a listed
    // teacher, and so does the one whose text begins with "!". Naming 1A also finds the combined
    // class 1AB, but not 1C.
    const std::vector<PinpointCase> cases = {
        {"teacher only", {Row(6, {{0, "1A/X"}}), Row(6, {{1, "1A/X"}, {2, "1B/Y"}, {3, "!1B/Y"}})}, 0, {}, {}, {"T1"},
         {}, {{1, 1}, {2, 1}}},
        {"nothing listed, no check", {Row(6, {{0, "1A/X"}})}, 0, {}, {}, {}, {}, {}},
        {"subject on Tuesday", {Row(6, {{0, "1A/X"}, {3, "1A/X"}, {4, "1A/Y"}})}, 0, {"X"}, {}, {}, {2}, {{3, 0}}},
        {"grade", {Row(6, {{0, "1A/X"}, {1, "2A/X"}})}, 1, {}, {"G2"}, {}, {}, {{1, 0}}},
        {"class and its combined class", {Row(6, {{0, "1A/X"}, {1, "1AB/X"}, {2, "1C/X"}})}, 0, {}, {"1A"}, {}, {},
         {{0, 0}, {1, 0}}},
        {"a lesson without a subject", {Row(6, {{0, "1A/"}})}, 0, {}, {}, {"T0"}, {}, {}},
        {"unknown teacher matches nothing", {Row(6, {{0, "1A/X"}})}, 0, {}, {}, {"Ghost"}, {}, {}},
    };
    for (const PinpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDoc doc;
        FillSchool(doc, 3, {1, 2});
        WarningConditionPinpoint condition(&doc);
        condition.m_selector = c.selector;
        condition.m_subjects = Refs(doc, CellKind::Subject, c.subjects);
        condition.m_targets = Refs(doc, c.selector == 1 ? CellKind::YearType : CellKind::Room, c.targets);
        condition.m_teachers = Refs(doc, CellKind::Teacher, c.teachers);
        // Set after the lists, and only a limit on them: for X on day 2 the lesson in column 3 is
        // marked and the one in column 0 is not.
        condition.SetDays(c.days);
        EXPECT_EQ(RunCheck(doc, condition, c.rows), c.expected);
    }
}

TEST(WarningConditionCheckTest, PinpointKeepsToTheGivenRows)
{
    TestDoc doc;
    FillSchool(doc, 3, {1});
    WarningConditionPinpoint condition(&doc);
    condition.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    auto matrix = MakeTimetable(doc, {Row(3, {{0, "1A/X"}}), Row(3, {{0, "1B/X"}}), Row(3, {{0, "1C/X"}})});
    WarningResult result;
    // Rows 1 up to but not including 2 are asked for, so of three matching lessons only the one in
    // the middle row is marked and counted.
    EXPECT_EQ(condition.Check(*matrix, CPoint(0, 1), CPoint(3, 2), result), 1);
    EXPECT_EQ(ToMarks(result), (Marks{{0, 1}}));
}

TEST(WarningConditionCheckTest, DatedColumnsTakeTheWeekdayOfTheirDate)
{
    TestDoc doc;
    // No weekly slots are added, because the columns come from the dated hours below.
    FillSchool(doc, 2, {});
    // 2024-04-01 is a Monday.
    CellVector hours;
    // Gives four columns: 1 April periods 1 and 2, then 2 April periods 1 and 2.
    for (int day = 1; day <= 2; ++day)
        for (int p = 1; p <= 2; ++p)
            hours.push_back(std::make_shared<CellHour2>(Date(2024, 4, day), p));
    auto hourList = std::make_shared<HeaderHourCellList>();
    hourList->SetCells(hours, true);
    CellGrid grid(1);
    for (int c = 0; c < 4; ++c)
        grid[0].push_back(MakeLesson(doc, doc.Teacher("T0"), "1A/X"));
    MatrixTeacherHour2 matrix;
    matrix.Init(hourList, doc.m_teachers, grid, CellPtr());

    WarningConditionPinpoint condition(&doc);
    condition.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    // Day 2 is Tuesday, 2 April. The condition counts periods from 0 while the dated hours count
    // from 1, so 1 here means the second period, which is column 3.
    condition.SetDays({2});
    condition.SetPeriods({1});
    WarningResult result;
    condition.Check(matrix, CPoint(0, 0), CPoint(4, 1), result);
    EXPECT_EQ(ToMarks(result), (Marks{{3, 0}}));
}

TEST(WarningConditionCheckTest, ColumnsOfOtherHeadersAreNeverMarked)
{
    TestDoc doc;
    FillSchool(doc, 3, {});
    CellGrid grid(1);
    for (int c = 0; c < 3; ++c)
        grid[0].push_back(MakeLesson(doc, doc.Teacher("T0"), "1A/X"));
    MatrixTeacherSchedule matrix;
    // The columns are headed by the subjects X, Y and Z, so they have neither a day nor a period.
    matrix.Init(doc.m_subjects, doc.m_teachers, grid, CellPtr());
    WarningConditionPinpoint pinpoint(&doc);
    // The lessons do carry the listed subject X, so it is the column headers alone that keep them
    // from being marked.
    pinpoint.m_subjects = Refs(doc, CellKind::Subject, {"X"});
    WarningConditionMaxNum maxNum(&doc);
    maxNum.m_countMode = WarningConditionMaxNum::MODE_DAY_SUM;
    WarningResult result;
    EXPECT_EQ(pinpoint.Check(matrix, CPoint(0, 0), CPoint(3, 1), result), 0);
    EXPECT_EQ(maxNum.Check(matrix, CPoint(0, 0), CPoint(3, 1), result), 0);
}

} // namespace
