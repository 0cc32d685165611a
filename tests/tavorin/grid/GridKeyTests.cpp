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
    CommitText(body, "a5");
    EXPECT_TRUE(events.edits.empty());
    EXPECT_FALSE(PressKey(body, WXK_RETURN));
    EXPECT_FALSE(PressKey(body, WXK_F2));
    ASSERT_EQ(events.edits.size(), 2u);
    EXPECT_EQ(events.edits[0].pos, CPoint(1, 1));
    // Neither key is a typed character for the editor.
    EXPECT_EQ(events.edits[0].key, 0);
    EXPECT_EQ(events.edits[0].typed, "");
    EXPECT_EQ(events.edits[1].typed, "");

    // In the year plan a printable key goes on to become the character it types (the toolkit's next
    // event), and that character starts the edit: the key's code would not tell "a" from "A".
    events.edits.clear();
    Bind(doc.GetMatrixYearSchedule());
    Click(body, CPoint(3, 4));
    EXPECT_TRUE(PressKey(body, 'A'));
    EXPECT_TRUE(PressKey(body, 'A', wxMOD_SHIFT));
    EXPECT_TRUE(PressKey(body, 'C', wxMOD_CONTROL)) << "Ctrl combinations belong to the menus";
    EXPECT_TRUE(events.edits.empty());
    CommitText(body, "a");
    CommitText(body, "7");
    ASSERT_EQ(events.edits.size(), 2u);
    EXPECT_EQ(events.edits[0].key, 0);
    EXPECT_EQ(events.edits[0].typed, "a");
    EXPECT_EQ(events.edits[1].typed, "7");
    EXPECT_EQ(events.edits[1].pos, CPoint(3, 4));
}

namespace {

// Characters as the toolkit hands them to the focused pane, all before the loop turns again (a fast
// typist, a busy machine, one commit of an input method). Ctrl held with them when asked.
void SendCharacters(wxWindow* pane, const std::string& text, int modifiers = 0)
{
    for (wxUniChar ch : wxString::FromUTF8(text)) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = ch.GetValue() < 0x80 ? static_cast<int>(ch.GetValue()) : WXK_NONE;
        event.m_uniChar = static_cast<wxChar>(ch.GetValue());
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
    }
}

} // namespace

// Whatever is typed before the edit request could run goes to it whole and in order: letters of
// either case, digits, signs, an input method's text. Only control characters start nothing.
TEST_F(GridKeys, EveryCharacterTypedBeforeTheRequestRunsGoesToItInOrder)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    struct Case {
        std::string typed;
        int modifiers;
        std::string requested; // empty: no edit
    };
    const Case cases[] = {
        {"CRASHA1", 0, "CRASHA1"},
        {"crasha1", 0, "crasha1"},
        {" (仮)~", 0, " (仮)~"},
        {"PTA総会", 0, "PTA総会"},
        {"\x1f\x7f", 0, ""},
        {"c", wxMOD_CONTROL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        events.edits.clear();
        Click(body, CPoint(2, 5));
        SendCharacters(body, c.typed, c.modifiers);
        EXPECT_TRUE(events.edits.empty()) << "the request waits for the loop";
        Pump();
        if (c.requested.empty()) {
            EXPECT_TRUE(events.edits.empty());
            continue;
        }
        ASSERT_EQ(events.edits.size(), 1u);
        EXPECT_EQ(events.edits[0].typed, c.requested);
        EXPECT_EQ(events.edits[0].pos, CPoint(2, 5));
    }
}

// A key the pane acts on that comes while typed text waits: the text's request comes first, at the
// cell it was typed on, and the key after it (with no editor up to take it, here the pane's own).
TEST_F(GridKeys, AKeyAfterTypedTextComesAfterTheTextsRequest)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    Click(body, CPoint(2, 5));
    SendCharacters(body, "CRA");
    EXPECT_FALSE(PressKey(body, WXK_RETURN));
    ASSERT_EQ(events.edits.size(), 2u);
    EXPECT_EQ(events.edits[0].typed, "CRA");
    EXPECT_EQ(events.edits[1].typed, "");

    events.edits.clear();
    SendCharacters(body, "B");
    EXPECT_FALSE(PressKey(body, WXK_DOWN));
    ASSERT_EQ(events.edits.size(), 1u);
    EXPECT_EQ(events.edits[0].typed, "B");
    EXPECT_EQ(events.edits[0].pos, CPoint(2, 5));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(2, 6));
    // A Shift pressed for the next capital, or a key of the numeric pad that types a digit, leaves the
    // text waiting for more.
    const auto hook = [body](int key, wxChar typesChar, bool shiftDown) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_uniChar = typesChar;
        event.m_shiftDown = shiftDown;
        event.SetEventObject(body);
        body->GetEventHandler()->ProcessEvent(event);
    };
    events.edits.clear();
    SendCharacters(body, "C");
    hook(WXK_SHIFT, WXK_NONE, true);
    SendCharacters(body, "D");
    hook(WXK_NUMPAD1, '1', false);
    SendCharacters(body, "1");
    EXPECT_TRUE(events.edits.empty());
    Pump();
    ASSERT_EQ(events.edits.size(), 1u);
    EXPECT_EQ(events.edits[0].typed, "CD1");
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
