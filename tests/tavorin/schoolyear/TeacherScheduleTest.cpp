/*
 * Checks that a teacher timetable pattern is built from a text table, answers lookups by teacher,
 * class and grade, and follows later changes to the lists it was made over. The fixture fills a
 * document first and then makes the pattern over its lists; a test loads a table or an empty
 * pattern and reads the result back as row texts or single lessons. Some tests change the teacher
 * or hour type list directly and expect the pattern to keep up without being called itself.
 */
#include "TeacherScheduleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace wtest;

namespace {

using Table = TeacherSchedule::TextTable;
using Texts = std::vector<std::string>;

// Hour types 月１, 月２ and the named hour HR (its twin subject HR); grades G1 (1-1) and G2 (2-1);
// teachers Tanaka (homeroom 1-1), Suzuki (grade G2), Sato (no grade).
class TeacherScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The weekly slots go in before HR, so the hour types stand in the order 月１, 月２, HR. The
        // row texts and the list indexes used by the tests depend on that order.
        AddPatternSchool(doc);
        doc.AddTeacher("Sato");
        doc.AddWeekSlots({1});
        doc.AddHourType("HR");
        pattern = MakePattern();
    }

    std::unique_ptr<TeacherSchedule> MakePattern() { return MakeTeacherSchedule(doc); }

    // The sample table: columns named in another order than the list, one name no hour type has, a
    // grade's header pair, and teachers in another order than the list.
    Table Sample() const
    {
        // Rows are read in pairs. The header pair has the hour type names in its second row; a
        // teacher's pair has the name and the classes above, the subjects below. The blanks around
        // " Kokugo " must not keep the subject from being found.
        return {
            {"", "", "", "", ""},
            {"", "HR", "Nope", "月２", "月１"},
            {"G1", "", "", "", ""},
            {"G1", "HR", "Nope", "月２", "月１"},
            {"Suzuki", "", "", "2-1", "1-1"},
            {"", "", "", "Kokugo", " Kokugo "},
            {"Tanaka", "", "x", "", ""},
            {"1-1", "HR", "y", "Free text", ""},
            {"Unknown", "1-1", "", "", ""},
            {"", "Kokugo", "", "", ""},
        };
    }

    const CellClass2* Lesson(const std::string& teacher, const std::string& hourType) const
    {
        // The caller gets a raw pointer, so cellHold keeps the cell owned. The next call replaces
        // it, so an earlier result must not be relied on after that.
        cellHold = pattern->GetCell(doc.m_teachers->GetCellByName(teacher).get(), hourType);
        return dynamic_cast<const CellClass2*>(cellHold.get());
    }

    // Members are destroyed in reverse order, so pattern goes before doc and can still sign off
    // from the document's lists.
    TestDoc doc;
    std::unique_ptr<TeacherSchedule> pattern;
    mutable CellPtr cellHold;
};

TEST_F(TeacherScheduleTest, ATablePutsEachTextUnderItsHourTypeAndTeacher)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    EXPECT_EQ(pattern->GetMatrix(), doc.m_matrices[0]);
    // Each text is the teacher and the classes, a bar, then the homeroom and the subjects.
    // Tanaka's only class is 1-1 under HR; the column Nope and the teacher Unknown leave no trace.
    EXPECT_EQ(RowTexts(*pattern), (std::vector<std::string>{
                                      "Tanaka,,,1-1,|1-1,,,HR,",
                                      "Suzuki,1-1,2-1,,|,Kokugo,Kokugo,,",
                                      "Sato,,,,|,,,,",
                                  }));
    // A subject text that names no subject is the lesson's free comment.
    ASSERT_TRUE(Lesson("Tanaka", "月２"));
    EXPECT_EQ(Lesson("Tanaka", "月２")->GetFreeComment(), "Free text");
    EXPECT_EQ(Lesson("Tanaka", "月２")->GetTeacher(), doc.Teacher("Tanaka").get());
    // The twin subject of a named hour stands for the teacher's homeroom class.
    EXPECT_EQ(Lesson("Tanaka", "HR")->GetRoom(), doc.Room("1-1").get());
    // A teacher without a pair gets the default lesson.
    ASSERT_TRUE(Lesson("Sato", "月１"));
    EXPECT_EQ(Lesson("Sato", "月１")->GetTeacher(), nullptr);
    EXPECT_FALSE(pattern->GetCell(doc.Teacher("Sato").get(), "Nope"));
    EXPECT_FALSE(pattern->GetCell(nullptr, "月１"));
}

TEST_F(TeacherScheduleTest, ATableThatCannotBeBuiltLeavesThePatternAsItWas)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    const auto before = RowTexts(*pattern);
    // Three rows are a header pair and half a teacher's pair, and are refused, as is a single row.
    Table three = {{"", ""}, {"", "月１"}, {"Tanaka", "1-1"}};
    EXPECT_FALSE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), three, 0));
    EXPECT_FALSE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), {{"", "月１"}}, 0));
    Table shortRow = Sample();
    // Row 5 now has four texts where the others have five, which refuses the whole table.
    shortRow[5].pop_back();
    EXPECT_FALSE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), shortRow, 0));
    EXPECT_EQ(RowTexts(*pattern), before);

    // Only the header pair: every place gets the default lesson.
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), {{"", ""}, {"", "月１"}}, 0));
    EXPECT_EQ(RowTexts(*pattern), (std::vector<std::string>{"Tanaka,,,,|1-1,,,,", "Suzuki,,,,|,,,,", "Sato,,,,|,,,,"}));
}

TEST_F(TeacherScheduleTest, AnOddLastRowIsIgnoredAndATeachersFirstPairCounts)
{
    // Suzuki's second pair (2-1) loses to the first (1-1). Tanaka has only the seventh row, which
    // has no partner, so Tanaka gets the default lesson.
    Table table = {
        {"", ""}, {"", "月１"}, {"Suzuki", "1-1"}, {"", "Kokugo"}, {"Suzuki", "2-1"}, {"", ""}, {"Tanaka", "2-1"},
    };
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), table, 0));
    EXPECT_EQ(RowTexts(*pattern),
              (std::vector<std::string>{"Tanaka,,,,|1-1,,,,", "Suzuki,1-1,,,|,Kokugo,,,", "Sato,,,,|,,,,"}));
}

TEST_F(TeacherScheduleTest, InitEmptyGivesEveryTeacherEmptyLessonsInTheCurrentPattern)
{
    doc.current = 2;
    // -1 selects the document's current pattern, here index 2.
    ASSERT_TRUE(pattern->InitEmpty(-1));
    EXPECT_EQ(pattern->GetMatrix(), doc.m_matrices[2]);
    ASSERT_EQ(doc.m_matrices[2]->GetRowCount(), 3u);
    ASSERT_EQ(doc.m_matrices[2]->GetColCount(), 3u);
    for (const char* t : {"Tanaka", "Suzuki", "Sato"}) {
        SCOPED_TRACE(t);
        const CellClass2* lesson = Lesson(t, "HR");
        ASSERT_TRUE(lesson);
        // An empty lesson made here carries its teacher, unlike the default lesson of a loaded
        // table, which names none.
        EXPECT_EQ(lesson->GetTeacher(), doc.Teacher(t).get());
        EXPECT_EQ(lesson->GetRoom(), nullptr);
        EXPECT_EQ(lesson->GetSubject(), nullptr);
    }
}

TEST_F(TeacherScheduleTest, FindTeacherCellAnswersTheFirstTeacherOfTheClass)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    const CellBase2* room = doc.Room("1-1").get();
    auto found = pattern->FindTeacherCell(room, "月１", 0);
    // Row 1 is Suzuki, who has 1-1 in 月１. The cell handed back is not the object GetCell returns.
    EXPECT_EQ(found.first, 1);
    ASSERT_TRUE(found.second);
    EXPECT_NE(found.second, pattern->GetCell(doc.Teacher("Suzuki").get(), "月１"));
    EXPECT_EQ(pattern->FindTeacherCell(room, "HR", 0).first, 0);
    // With row 0 (Tanaka) left out nobody matches, which answers the row count 3 and a null cell.
    // An unknown hour type or a null class answers -1 instead.
    EXPECT_EQ(pattern->FindTeacherCell(room, "HR", 1), (std::pair<int, CellPtr>{3, nullptr}));
    EXPECT_EQ(pattern->FindTeacherCell(room, "Nope", 0).first, -1);
    EXPECT_EQ(pattern->FindTeacherCell(nullptr, "月１", 0).first, -1);
}

TEST_F(TeacherScheduleTest, HourTypeCellsKeepTheLessonsOfTheGrade)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    auto filled = [](const CellVector& cells) {
        std::vector<bool> out;
        for (const CellPtr& c : cells)
            out.push_back(c != nullptr);
        return out;
    };
    // The result has one entry per teacher in list order, null where the lesson belongs to another
    // grade. Suzuki's 月１ lesson counts for G1 because of its class 1-1, although the teacher's own
    // grade is G2.
    const CellBase2* mon1 = doc.m_hourTypes->GetCellByName("月１").get();
    const CellBase2* mon2 = doc.m_hourTypes->GetCellByName("月２").get();
    // Tanaka's lesson has no class: it belongs to the grade of the homeroom class.
    EXPECT_EQ(filled(pattern->GetHourTypeCells(0, mon1)), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(filled(pattern->GetHourTypeCells(1, mon2)), (std::vector<bool>{false, true, false}));
    // Grade count: only the lessons of no grade (Sato has none at all).
    const CellVector none = pattern->GetHourTypeCells(2, mon2);
    EXPECT_EQ(filled(none), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(static_cast<const CellClass2&>(*none[2]).GetTeacher(), nullptr);
}

TEST_F(TeacherScheduleTest, TeacherCellsAreClonesOnePerHourType)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    const CellVector cells = pattern->GetTeacherCells(1);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(static_cast<const CellClass2&>(*cells[0]).GetRoom(), doc.Room("1-1").get());
    EXPECT_NE(cells[0], pattern->GetCell(doc.Teacher("Suzuki").get(), "月１"));
    // One past the last row and -1 both give three nulls, so the result keeps one entry per hour
    // type even for a bad row.
    EXPECT_EQ(pattern->GetTeacherCells(3), CellVector(3));
    EXPECT_EQ(pattern->GetTeacherCells(-1), CellVector(3));
}

TEST_F(TeacherScheduleTest, ANewTeacherGetsTheNamedHoursOfItsHomeroom)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    // A named hour without a twin subject: its column gets the homeroom lesson of every teacher.
    ASSERT_TRUE(doc.m_hourTypes->AddCell(3, std::make_shared<CellHourType>("Event")));
    EXPECT_EQ(Lesson("Tanaka", "Event")->GetRoom(), doc.Room("1-1").get());
    EXPECT_EQ(Lesson("Tanaka", "Event")->GetSubject(), nullptr);
    EXPECT_EQ(Lesson("Sato", "Event")->GetTeacher(), doc.Teacher("Sato").get());

    auto ito = std::make_shared<CellTeacher2>();
    ito->SetName("Ito");
    ito->SetHomeRoom(doc.Room("2-1"));
    ASSERT_TRUE(doc.m_teachers->AddCell(1, ito));
    const auto rows = RowTexts(*pattern);
    ASSERT_EQ(rows.size(), 4u);
    // Homeroom 2-1 goes into HR and Event, while 月１ and 月２ stay without a class. Suzuki's row
    // moves to index 2 with its lessons intact.
    EXPECT_EQ(rows[1], "Ito,,,2-1,2-1,|2-1,,,HR,,");
    EXPECT_EQ(rows[2], "Suzuki,1-1,2-1,,,|,Kokugo,Kokugo,,,");
    EXPECT_EQ(Lesson("Ito", "月１")->GetTeacher(), doc.Teacher("Ito").get());
    // No subject carries the name: it becomes the free comment.
    EXPECT_EQ(Lesson("Ito", "Event")->GetFreeComment(), "Event");
}

TEST_F(TeacherScheduleTest, ANewHomeroomRewritesOnlyTheNamedHours)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    // The change is made on a clone and put back with SetCell, so that it reaches the pattern
    // through the list.
    CellPtr changed = doc.Teacher("Tanaka")->Clone();
    static_cast<CellTeacher2&>(*changed).SetHomeRoom(doc.Room("2-1"));
    ASSERT_TRUE(doc.m_teachers->SetCell(0, changed));
    EXPECT_EQ(RowTexts(*pattern)[0], "Tanaka,,,2-1,|2-1,,,HR,");
    EXPECT_EQ(Lesson("Tanaka", "月２")->GetFreeComment(), "Free text");
}

TEST_F(TeacherScheduleTest, APatternGoneHearsNothingMore)
{
    ASSERT_TRUE(pattern->LoadTextGrid(doc.GetTeacherScheduleMatrix(0), Sample(), 0));
    const size_t receivers = doc.m_teachers->GetReceiverCount();
    // The destructor has to take the pattern off the lists and the matrix, or the AddCell calls
    // below would notify a dead object.
    pattern.reset();
    EXPECT_EQ(doc.m_teachers->GetReceiverCount(), receivers - 1);
    EXPECT_EQ(doc.m_matrices[0]->GetReceiverCount(), 0u);
    auto added = std::make_shared<CellTeacher2>();
    added->SetName("New");
    EXPECT_TRUE(doc.m_teachers->AddCell(0, added));
    EXPECT_TRUE(doc.m_hourTypes->AddCell(0, std::make_shared<CellHourType>("Extra")));
}

} // namespace
