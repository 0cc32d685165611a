/*
 * Exercises MatrixWorkAreaList2 as a single column of held cells, inserted and deleted by row
 * index. Insert and Delete return a command that can be undone and done again, or null when they
 * refuse. The cases read the outcome through Held, the two header lists and GetCell, whose CPoint
 * is column first, then row. What is held is an object of its own, not the cell passed in, so the
 * tests compare names and fetch held cells by position.
 */
#include "MatrixTestSupport.h"

#include "CellPeriod.h"
#include "MatrixWorkAreaList2.h"

#include <gtest/gtest.h>

using namespace mtest;

namespace {

CellPtr Lesson(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
{
    return std::make_shared<CellClass2>(teacher, room, subject);
}

// Shows row order by the name of each row's first cell. A row without a cell gives "-", so a hole
// appears as a mismatch instead of a null access.
std::vector<std::string> Held(MatrixWorkAreaList2& w)
{
    std::vector<std::string> out;
    for (const CellRow& row : w.GetCells())
        out.push_back(row.empty() || !row[0] ? std::string("-") : row[0]->GetName());
    return out;
}

} // namespace

TEST(MatrixWorkArea, FirstInsertBuildsBothListsAndOneColumn)
{
    MatrixWorkAreaList2 w;
    auto hourType = std::make_shared<CellHourType>("月１");
    // Index -1 means append; on an empty list that is row 0, as the "work(0)" in the description
    // confirms.
    auto cmd = w.Insert(-1, hourType);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(w.GetRowCount(), 1u);
    EXPECT_EQ(w.GetColCount(), 1u);
    ASSERT_TRUE(w.GetColHeaderList());
    EXPECT_NE(w.GetColHeaderList()->GetCells()[0], hourType);
    EXPECT_EQ(w.GetColHeaderList()->GetCells()[0]->GetName(), "月１");
    EXPECT_EQ(Held(w), std::vector<std::string>{"月１"});
    EXPECT_NE(w.GetCell(CPoint(0, 0)), hourType.get());
    // The cast picks the receiver base of the work area, the type in which a cell knows its
    // parent.
    EXPECT_EQ(w.GetCell(CPoint(0, 0))->GetParent(), static_cast<CellBase2ParentEventReceiver*>(&w));
    EXPECT_EQ(cmd->Describe(), "insert work(0) [月１]");
    EXPECT_EQ(w.GetMatrixType(), MatrixKind::WorkArea);
}

TEST(MatrixWorkArea, HeldLessonsHaveNoTeacherAlsoAfterUndoOfTheirDeletion)
{
    auto teacher = Teacher("山田");
    auto room = Room("1A");
    auto subject = Subject("国語");
    MatrixWorkAreaList2 w;
    ASSERT_TRUE(w.Insert(0, Lesson(teacher, room, subject)));
    auto* held = static_cast<CellClass2*>(w.GetCell(CPoint(0, 0)));
    EXPECT_EQ(held->GetTeacher(), nullptr);
    EXPECT_EQ(held->GetSubject(), subject.get());

    auto del = w.Delete(0);
    ASSERT_TRUE(del);
    EXPECT_EQ(del->Describe(), "del work(0)");
    // Deleting the last row also takes away the column and the row header list, so the work area
    // is back to its state before the first insert.
    EXPECT_EQ(w.GetRowCount(), 0u);
    EXPECT_EQ(w.GetColCount(), 0u);
    EXPECT_FALSE(w.GetRowHeaderList());
    del->Undo();
    // Fetched again because the deletion emptied the row; the pointer taken earlier must not be
    // relied on after Undo.
    held = static_cast<CellClass2*>(w.GetCell(CPoint(0, 0)));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetTeacher(), nullptr);
    // The room is still the very object the lesson was made with: the held lesson is separate, its
    // references are shared.
    EXPECT_EQ(held->GetRoom(), room.get());
}

struct RefusedCase {
    const char* what;
    CellPtr cell;
};

class MatrixWorkAreaRefuses : public ::testing::TestWithParam<RefusedCase> {};

// A refusal must come before any header list is built and before receivers are told anything,
// otherwise an empty work area would be left half set up.
TEST_P(MatrixWorkAreaRefuses, LeavesNothingBehind)
{
    MatrixWorkAreaList2 w;
    MatrixRecorder rec;
    // Attached before the insert, so that even an event from an abandoned insert would be
    // recorded.
    w.AddReceiver(&rec);
    EXPECT_FALSE(w.Insert(-1, GetParam().cell)) << GetParam().what;
    EXPECT_FALSE(w.GetRowHeaderList()) << GetParam().what;
    EXPECT_FALSE(w.GetColHeaderList()) << GetParam().what;
    EXPECT_TRUE(w.GetCells().empty());
    EXPECT_TRUE(rec.events.empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixWorkAreaRefuses,
    ::testing::Values(RefusedCase{"no cell", nullptr}, RefusedCase{"a subject", Subject("国語")},
                      RefusedCase{"an empty lesson", std::make_shared<CellClass2>()},
                      // Its name comes from its teacher alone, whom the holding place drops.
                      RefusedCase{"a lesson with only a teacher", Lesson(Teacher("t"), nullptr, nullptr)}));

TEST(MatrixWorkArea, IndexBeyondTheRowsAppendsAndTheDescriptionShowsWhere)
{
    MatrixWorkAreaList2 w;
    for (const char* n : {"月１", "月２", "月３"})
        ASSERT_TRUE(w.Insert(-1, std::make_shared<CellHourType>(n)));
    // With three rows, index 7 is past the end and becomes row 3; the description gives the row
    // used, not the one asked for.
    auto cmd = w.Insert(7, std::make_shared<CellHourType>("行事"));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->Describe(), "insert work(3) [行事]");
    EXPECT_EQ(Held(w), (std::vector<std::string>{"月１", "月２", "月３", "行事"}));
    // An index inside the list pushes later rows down: 月２ moves from row 1 to row 2.
    ASSERT_TRUE(w.Insert(1, std::make_shared<CellHourType>("火１")));
    EXPECT_EQ(Held(w), (std::vector<std::string>{"月１", "火１", "月２", "月３", "行事"}));
    // The one column stays headed by the first cell.
    EXPECT_EQ(w.GetColCount(), 1u);
    EXPECT_EQ(w.GetColHeaderList()->GetCells()[0]->GetName(), "月１");
    EXPECT_EQ(Names(*w.GetRowHeaderList()), Held(w));
    // Five rows make 0 to 4 valid. Delete refuses what lies outside, whereas Insert turns it into
    // an append.
    EXPECT_FALSE(w.Delete(5));
    EXPECT_FALSE(w.Delete(-1));
}

TEST(MatrixWorkArea, InsertAndDeleteUndoRoundTrip)
{
    MatrixWorkAreaList2 w;
    ASSERT_TRUE(w.Insert(-1, std::make_shared<CellHourType>("a")));
    auto ins = w.Insert(-1, std::make_shared<CellHourType>("b"));
    ins->Undo();
    EXPECT_EQ(Held(w), std::vector<std::string>{"a"});
    ins->Do();
    EXPECT_EQ(Held(w), (std::vector<std::string>{"a", "b"}));
    auto del = w.Delete(0);
    EXPECT_EQ(Held(w), std::vector<std::string>{"b"});
    // Undo returns "a" to row 0, ahead of "b", rather than appending it.
    del->Undo();
    EXPECT_EQ(Held(w), (std::vector<std::string>{"a", "b"}));
}

TEST(MatrixWorkArea, DeletingOneOfTwoSameNamedLessonsTouchesTheOther)
{
    auto room = Room("1A");
    auto subject = Subject("国語");
    MatrixWorkAreaList2 w;
    ASSERT_TRUE(w.Insert(-1, Lesson(nullptr, room, subject)));
    ASSERT_TRUE(w.Insert(-1, Lesson(nullptr, room, subject)));
    ASSERT_TRUE(w.Insert(-1, std::make_shared<CellHourType>("月１")));
    // Both pointers are taken before the deletion, because afterwards the rows move up and the
    // same positions would name other cells.
    CellBase2* twin = w.GetCell(CPoint(0, 1));
    CellBase2* other = w.GetCell(CPoint(0, 2));
    const auto twinBefore = twin->GetChangeTime();
    const auto otherBefore = other->GetChangeTime();
    // Change times are in milliseconds: let the clock move on.
    while (CellBase2::ClockNowMs() <= std::max(twinBefore, otherBefore))
        ;
    // Rows 0 and 1 share room and subject, so removing one must renew the change time of the
    // other; the 月１ cell has nothing in common with them and keeps its time.
    ASSERT_TRUE(w.Delete(0));
    EXPECT_GT(twin->GetChangeTime(), twinBefore);
    EXPECT_EQ(other->GetChangeTime(), otherBefore);
}

TEST(MatrixWorkArea, PeriodsAreHeldToo)
{
    MatrixWorkAreaList2 w;
    // A dated period is accepted like the named hour types above and keeps its own kind.
    auto period = std::make_shared<CellHour2>(Date(2026, 4, 6), 2);
    ASSERT_TRUE(w.Insert(-1, period));
    EXPECT_EQ(w.GetCell(CPoint(0, 0))->GetCellType(), CellKind::Hour);
}
