#include "GridTestFixture.h"

using namespace gui_test;

namespace {

class GridKeys : public GridFixture {
protected:
    void Click(CGridMatrixBase2* pane, const CPoint& pos, int modifiers = 0)
    {
        MousePress(pane, CellCenter(pane, pos), modifiers);
        MouseRelease(pane, CellCenter(pane, pos), modifiers);
    }
};

TEST_F(GridKeys, TypedLettersStartAnEditOnlyInTheYearPlan)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(1, 1));
    EXPECT_TRUE(PressKey(body, 'A')) << "a timetable lets the letter go on";
    EXPECT_TRUE(PressKey(body, '5'));
    EXPECT_TRUE(events.edits.empty());
    EXPECT_FALSE(PressKey(body, WXK_RETURN));
    EXPECT_FALSE(PressKey(body, WXK_F2));
    ASSERT_EQ(events.edits.size(), 2u);
    EXPECT_EQ(events.edits[0].pos, CPoint(1, 1));
    // Neither key is a typed character for the editor.
    EXPECT_EQ(events.edits[0].key, 0);
    EXPECT_EQ(events.edits[1].key, 0);

    events.edits.clear();
    Bind(doc.GetMatrixYearSchedule());
    Click(body, CPoint(3, 4));
    EXPECT_FALSE(PressKey(body, 'A'));
    EXPECT_FALSE(PressKey(body, '7'));
    EXPECT_TRUE(PressKey(body, 'A', wxMOD_SHIFT));
    EXPECT_TRUE(PressKey(body, 'C', wxMOD_CONTROL)) << "Ctrl combinations belong to the menus";
    ASSERT_EQ(events.edits.size(), 2u);
    EXPECT_EQ(events.edits[0].key, 'A');
    EXPECT_EQ(events.edits[1].key, '7');
    EXPECT_EQ(events.edits[1].pos, CPoint(3, 4));
}

TEST_F(GridKeys, InputMethodTextOpensOneEditWithAllOfIt)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(2, 5));
    CommitText(body, "運動会");
    ASSERT_EQ(events.edits.size(), 1u);
    EXPECT_EQ(events.edits[0].key, 0);
    EXPECT_EQ(events.edits[0].typed, "運動会");
    EXPECT_EQ(events.edits[0].pos, CPoint(2, 5));

    events.edits.clear();
    Bind(Timetable());
    Click(body, CPoint(1, 1));
    CommitText(body, "運動会");
    EXPECT_TRUE(events.edits.empty());
}

TEST_F(GridKeys, DoubleClickRequestsAnEditAndARefusalEndsThePress)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    events.editAnswer = false;
    MouseDoubleClick(body, CellCenter(body, CPoint(4, 2)));
    ASSERT_EQ(events.edits.size(), 1u);
    EXPECT_EQ(events.edits[0].pos, CPoint(4, 2));
    EXPECT_EQ(events.edits[0].key, 0);
    EXPECT_FALSE(body->IsDragAllowed());
}

TEST_F(GridKeys, DeleteCutsToTheHoldingPlaceAndShiftDeleteDiscards)
{
    ASSERT_TRUE(doc.SetViewMatrixType(1));
    PutTimetableLesson(2, 0, "1-1", "国語");
    PutTimetableLesson(3, 0, "2-1", "数学");
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    const unsigned held = doc.GetCurrentWorkArea()->GetRowCount();

    Click(body, CPoint(2, 0));
    PressKey(body, WXK_DELETE);
    EXPECT_TRUE(Timetable()->GetCell(CPoint(2, 0))->IsEmpty());
    EXPECT_EQ(doc.GetCurrentWorkArea()->GetRowCount(), held + 1);

    Click(body, CPoint(3, 0));
    PressKey(body, WXK_DELETE, wxMOD_SHIFT);
    EXPECT_TRUE(Timetable()->GetCell(CPoint(3, 0))->IsEmpty());
    EXPECT_EQ(doc.GetCurrentWorkArea()->GetRowCount(), held + 1);
}

TEST_F(GridKeys, ArrowsMoveAndShiftArrowsSelectARectangle)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(1, 0));
    PressKey(body, WXK_RIGHT);
    PressKey(body, WXK_DOWN);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(2, 1));
    EXPECT_EQ(SelectionSize(), 1u);
    PressKey(body, WXK_RIGHT, wxMOD_SHIFT);
    PressKey(body, WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(3, 2));
    EXPECT_EQ(SelectionSize(), 4u);
    ReleaseKey(body, WXK_SHIFT, wxMOD_SHIFT);
    EXPECT_FALSE(body->IsKeyboardRange());
    // Up from the first row and left from the first column stay put.
    Click(body, CPoint(0, 0));
    PressKey(body, WXK_UP);
    PressKey(body, WXK_LEFT);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(0, 0));
    // Ctrl moves by whole days.
    PressKey(body, WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(doc.GetPeriodsPerDay(), 0));
}

TEST_F(GridKeys, TheBandOfAWeeklyTimetableIsReachedFromTheLastRow)
{
    Bind(doc.GetMatrixTeacherHour());
    CGridMatrixBase2* body = grid->GetBody();
    const int periods = doc.GetPeriodsPerDay();
    const int last = static_cast<int>(doc.GetMatrixTeacherHour()->GetRowCount()) - 1;
    Click(body, CPoint(periods + 2, last));
    PressKey(body, WXK_DOWN);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(periods + 2, -1));
    // The band stands for the day's weekly-timetable remarks of the year plan.
    ASSERT_EQ(SelectionSize(), 1u);
    const int remarks = doc.GetYearSchedule()->GetWeekScheduleCommentColIdx();
    EXPECT_EQ(doc.GetSelection().front().GetPos(), CPoint(remarks, 1));
    PressKey(body, WXK_RIGHT);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(2 * periods, -1));
    PressKey(body, WXK_LEFT);
    PressKey(body, WXK_LEFT);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(0, -1));
    PressKey(body, WXK_DOWN);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(0, -1));
    PressKey(body, WXK_UP);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(0, last));
    EXPECT_FALSE(PressKey(body, WXK_RETURN));
    EXPECT_EQ(events.edits.size(), 1u);
}

TEST_F(GridKeys, EscClearsTheSelection)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(1, 1));
    ASSERT_EQ(SelectionSize(), 1u);
    PressKey(body, WXK_ESCAPE);
    EXPECT_EQ(SelectionSize(), 0u);
}

} // namespace

namespace {

TEST_F(GridKeys, TheCurrentCellFollowsTheSelection)
{
    PutTimetableLesson(5, 2, "1-1", "国語");
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(1, 0));
    ASSERT_TRUE(body->SelectCell(CPoint(5, 2), false));
    body->EnsureCurrentCellSelected();
    EXPECT_EQ(body->GetCurrentCell(), CPoint(5, 2));
    doc.ClearSelection();
    body->EnsureCurrentCellSelected();
    EXPECT_EQ(body->GetCurrentCell(), CPoint(-1, -1));
}

TEST_F(GridKeys, TopLeftHeaderCellsFollowTheScroll)
{
    Bind(doc.GetMatrixYearSchedule());
    grid->ScrollToCell(4, 30, true);
    const CellPtr row = grid->GetTopRowHeaderCell();
    const CellPtr col = grid->GetLeftColumnHeaderCell();
    ASSERT_TRUE(row && col);
    EXPECT_EQ(row.get(), doc.GetMatrixYearSchedule()->GetRowHeaderList()->GetCells()[30].get());
    EXPECT_EQ(col.get(), doc.GetMatrixYearSchedule()->GetColHeaderList()->GetCells()[4].get());
}

} // namespace
