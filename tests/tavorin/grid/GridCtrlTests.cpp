/*
 * Drives a grid with simulated mouse, wheel, key and scroll-bar input and checks that its body,
 * row header and column header stay in step. A test usually binds a matrix first, acts on one
 * pane, then reads current cells, scroll positions or fonts back from the panes or the grid. The
 * fixture supplies the grid, its frame and the document, and its receiver, events, records what
 * the grid reports. Many expected numbers are pixels that follow from the cell size, so changing
 * that size changes them too.
 */
#include "GridTestFixture.h"

#include "GridFont.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include <map>

using namespace gui_test;

namespace {

// googletest names a suite after its class, so this empty class gives these tests a suite of their
// own on the shared fixture.
class GridCtrl : public GridFixture {};

// A current cell in the body is mirrored in both headers, with 0 on the axis where a header has a
// single line: (4, 2) shows as (4, 0) and (0, 2). A press in a header leaves the mark there and
// sets the other two panes to (-1, -1).
TEST_F(GridCtrl, HeaderClicksClearTheOtherPanesCurrentCells)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    CGridMatrixBase2* cols = grid->GetColHeader();
    CGridMatrixBase2* rows = grid->GetRowHeader();
    MousePress(body, CellCenter(body, CPoint(4, 2)));
    MouseRelease(body, CellCenter(body, CPoint(4, 2)));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(4, 2));
    EXPECT_EQ(cols->GetCurrentCell(), CPoint(4, 0));
    EXPECT_EQ(rows->GetCurrentCell(), CPoint(0, 2));

    MousePress(cols, CellCenter(cols, CPoint(7, 0)));
    MouseRelease(cols, CellCenter(cols, CPoint(7, 0)));
    EXPECT_EQ(cols->GetCurrentCell(), CPoint(7, 0));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(-1, -1));
    EXPECT_EQ(rows->GetCurrentCell(), CPoint(-1, -1));
    // A column-header press selects the whole column.
    ASSERT_EQ(SelectionSize(), 1u);
    EXPECT_EQ(doc.GetSelection().front().GetKind(), SELKIND_COL);

    // Going straight from one header to the other shows that a header also clears its fellow, here
    // the mark on column 7, and not just the body.
    MousePress(rows, CellCenter(rows, CPoint(0, 1)));
    MouseRelease(rows, CellCenter(rows, CPoint(0, 1)));
    EXPECT_EQ(rows->GetCurrentCell(), CPoint(0, 1));
    EXPECT_EQ(cols->GetCurrentCell(), CPoint(-1, -1));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(-1, -1));
}

// The cell in the corner has to survive, not the pixel offset. Row 120 starts at pixel 1920 when
// rows are 16 high; with taller rows the same offset would fall in an earlier row.
TEST_F(GridCtrl, FontSizeChangeKeepsTheTopLeftCell)
{
    Bind(doc.GetMatrixYearSchedule());
    grid->ScrollToCell(6, 120, true);
    CGridMatrixBase2* body = grid->GetBody();
    const CPoint topLeft = body->CellAtClientPoint(wxPoint(0, 0));
    ASSERT_EQ(topLeft, CPoint(6, 120));
    for (int size : {18, 16, 14}) {
        EXPECT_TRUE(grid->SetGridFontSize(size));
        EXPECT_EQ(body->CellAtClientPoint(wxPoint(0, 0)), topLeft) << size;
        EXPECT_EQ(body->GetDefaultCellSize(), grid->GetBodyCellSize());
    }
    // The loop ended on 14, and setting the size already in use reports no change.
    EXPECT_FALSE(grid->SetGridFontSize(14));
}

// A pane's fonts are made when first drawn in: whatever order the sizes are switched in, every pane draws
// in the font of its current size.
TEST_F(GridCtrl, EveryPaneDrawsInTheFontOfItsCurrentSize)
{
    Bind(doc.GetMatrixYearSchedule());
    const std::map<int, GridFont> made = {{14, MakeGridFont(14, 4)}, {16, MakeGridFont(16, 5)}, {18, MakeGridFont(18, 6)}};
    // 18 and 14 come round a second time, so a font kept from an earlier switch and handed out for
    // the wrong size would show.
    for (int size : {18, 14, 16, 18, 14}) {
        grid->SetGridFontSize(size);
        for (CGridMatrixBase2* pane : {grid->GetBody(), grid->GetRowHeader(), grid->GetColHeader()}) {
            ASSERT_TRUE(pane->GetPaneFont().IsOk()) << size;
            EXPECT_EQ(pane->GetPaneFont().lineHeight, size);
            // Line height alone cannot tell two fonts of equal height apart, so the key is
            // compared as well.
            EXPECT_EQ(pane->GetPaneFont().key, made.at(size).key) << size;
        }
    }
}

// The grid is given the button's id and from it labels and places the button. The grid is moved to
// (10, 20) first because the button is a child of the frame: a place worked out without the grid's
// own offset would come out at (0, 0).
TEST_F(GridCtrl, FontSizeButtonFillsTheCorner)
{
    wxButton* button = new wxButton(frame, 4711, "x");
    grid->SetPosition(wxPoint(10, 20));
    grid->SetGridFontSize(16, 4711);
    EXPECT_EQ(button->GetLabel().utf8_string(), "中");
    EXPECT_EQ(button->GetRect(), wxRect(10, 20, 46, 34));
    grid->SetGridFontSize(18, 4711);
    EXPECT_EQ(button->GetLabel().utf8_string(), "大");
}

// The two flags of Bind show the row header and the column header, in that order. The body moves
// into the room a hidden header leaves: x 40 beside the row header, (0, 0) with neither.
TEST_F(GridCtrl, HiddenColumnHeaderPutsTheBodyAtTheTop)
{
    Bind(Timetable(), true, false);
    EXPECT_FALSE(grid->GetColHeader()->IsShown());
    EXPECT_EQ(grid->GetBody()->GetPosition(), wxPoint(40, 0));
    EXPECT_EQ(grid->GetRowHeader()->GetPosition(), wxPoint(0, 0));
    Bind(Timetable(), false, false);
    EXPECT_EQ(grid->GetBody()->GetPosition(), wxPoint(0, 0));
}

// 365 days of 6 periods at 40 pixels make 87600 pixels, so the horizontal bar counts in units of
// 4. Column 180, the start of day 30, lies at pixel 7200, which is bar position 1800. The unit
// belongs to each bar: the vertical one still counts single pixels.
TEST_F(GridCtrl, WideContentScrollsInLargerUnits)
{
    // Every day of the year has six periods of 40 pixels: far beyond 60000 pixels.
    Bind(doc.GetMatrixTeacherHour());
    EXPECT_EQ(grid->GetScrollUnit(CGridCtrlBase2::BAR_HORZ), 4);
    EXPECT_EQ(grid->GetBody()->GetScrollOrigin().x, 0);
    const int periods = doc.GetPeriodsPerDay();
    grid->ScrollToCell(30 * periods, -1, true);
    CGridMatrixBase2* body = grid->GetBody();
    EXPECT_EQ(body->CellAtClientPoint(wxPoint(0, 0)).x, 30 * periods);
    // Bar positions are in units and scroll origins in pixels, so the unit has to be multiplied in
    // before they are compared.
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ) * 4, body->GetScrollOrigin().x);
    EXPECT_EQ(grid->GetColHeader()->GetScrollOrigin().x, body->GetScrollOrigin().x);
    EXPECT_EQ(grid->GetScrollUnit(CGridCtrlBase2::BAR_VERT), 1);
}

// A notch is a delta of 120. Vertically, one wheel event moves one row however many notches it
// carries; horizontally, 240 moves two columns. Starting at row 10 leaves room to scroll both
// ways.
TEST_F(GridCtrl, WheelScrollsOneRowPerTurnAndAColumnPerNotch)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    grid->ScrollToCell(0, 10, true);
    const int row = body->CellAtClientPoint(wxPoint(0, 0)).y;
    MouseWheel(body, -240);
    EXPECT_EQ(body->CellAtClientPoint(wxPoint(0, 0)).y, row + 1) << "two notches still scroll one row";
    MouseWheel(body, 240);
    EXPECT_EQ(body->CellAtClientPoint(wxPoint(0, 0)).y, row);

    // The signs differ by axis: a positive delta scrolls up on the vertical axis but to the right
    // on the horizontal one.
    const int col = body->CellAtClientPoint(wxPoint(0, 0)).x;
    MouseWheel(body, 240, true);
    EXPECT_EQ(body->CellAtClientPoint(wxPoint(0, 0)).x, col + 2);
    ASSERT_FALSE(events.scrolls.empty());
    EXPECT_EQ(events.scrolls.back().first, CGridCtrlBase2::BAR_HORZ);
}

// Three deltas of -40 make one notch of -120. The remainder has to be carried from event to event,
// or a finely stepped wheel would not scroll at all.
TEST_F(GridCtrl, SmallWheelDeltasAddUpToANotch)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    const int before = grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT);
    MouseWheel(body, -40);
    MouseWheel(body, -40);
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), before);
    MouseWheel(body, -40);
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), before);
}

// The flag makes the receiver ask for a scroll from inside the scroll report. That request has to
// be ignored, so the bar stays at the position last reported.
TEST_F(GridCtrl, ScrollToCellDoesNothingWhileScrollingIsReported)
{
    Bind(doc.GetMatrixYearSchedule());
    grid->ScrollToCell(0, 50, true);
    events.scrollToOnScrolled = true;
    MouseWheel(grid->GetBody(), -120);
    ASSERT_FALSE(events.scrolls.empty());
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), events.scrolls.back().second);
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 0);
}

TEST_F(GridCtrl, LineStepsOfTheScrollBar)
{
    Bind(doc.GetMatrixYearSchedule());
    wxScrollBar* bar = grid->GetBarWindow(CGridCtrlBase2::BAR_VERT);
    ASSERT_TRUE(bar->IsShown());
    // The event carries the thumb's position before the step, so the grid has to work out the new
    // one itself. Pump lets pending events run before the position is read.
    const auto send = [&](wxEventType type) {
        wxScrollEvent event(type, bar->GetId(), bar->GetThumbPosition(), wxVERTICAL);
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
        Pump();
    };
    // Rows of 16 pixels: the first step leaves one pixel of the first row, later ones a row each.
    send(wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 15);
    // The second step covers just 2 pixels, from 15 to 17, which passes the edge of the first row
    // at 16. From there a step is a full 16, down to 33 and back up to 17.
    send(wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 17);
    send(wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 33);
    send(wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 17);
    EXPECT_EQ(bar->GetThumbPosition(), 17);
}

// Making a cell current is enough to scroll it in, without a call to ScrollToCell. Row 200 starts
// at pixel 3200, far below the view, and its whole height has to end up inside the client area.
TEST_F(GridCtrl, SelectingACellOutOfViewScrollsItIn)
{
    Bind(doc.GetMatrixYearSchedule());
    CGridMatrixBase2* body = grid->GetBody();
    body->SetCurrentCell(CPoint(2, 200));
    const wxSize view = body->GetClientSize();
    const GridRect r = ClientRect(body, CPoint(2, 200));
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, view.y);
    EXPECT_EQ(grid->GetRowHeader()->GetCurrentCell(), CPoint(0, 200));
}

// A hit in a header gives -1 on the axis it does not cover, where the header's own current cell
// has 0: column header cell (5, 0) is reported as (5, -1). The corner between the headers belongs
// to no pane and gives (-1, -1).
TEST_F(GridCtrl, HitTestsOverEachPane)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    const auto screen = [](CGridMatrixBase2* pane, const wxPoint& p) { return pane->ClientToScreen(p); };
    EXPECT_EQ(grid->HitTestScreen(screen(body, CellCenter(body, CPoint(3, 1)))), CPoint(3, 1));
    CGridMatrixBase2* cols = grid->GetColHeader();
    EXPECT_EQ(grid->HitTestScreen(screen(cols, CellCenter(cols, CPoint(5, 0)))), CPoint(5, -1));
    CGridMatrixBase2* rows = grid->GetRowHeader();
    EXPECT_EQ(grid->HitTestScreen(screen(rows, CellCenter(rows, CPoint(0, 2)))), CPoint(-1, 2));
    EXPECT_EQ(grid->HitTestScreen(grid->ClientToScreen(wxPoint(5, 5))), CPoint(-1, -1));
    // Below the last teacher row there is no cell.
    EXPECT_EQ(grid->HitTestScreen(screen(body, wxPoint(5, 300))), CPoint(-1, -1));
}

// Without a matrix, queries answer (-1, -1), an empty rectangle or false, and a press reports no
// end on release. Painting still has to work and leaves a white pane.
TEST_F(GridCtrl, NoMatrixAnswersNothing)
{
    Bind(nullptr);
    CGridMatrixBase2* body = grid->GetBody();
    EXPECT_EQ(body->CellAtClientPoint(wxPoint(5, 5)), CPoint(-1, -1));
    EXPECT_EQ(body->HitTest(CPoint(5, 5), false), CPoint(-1, -1));
    EXPECT_TRUE(body->GetCellRect(CPoint(0, 0)).IsEmpty());
    EXPECT_FALSE(body->SelectCell(CPoint(0, 0), false));
    MousePress(body, wxPoint(5, 5));
    MouseRelease(body, wxPoint(5, 5));
    PressKey(body, WXK_DOWN);
    EXPECT_EQ(grid->FindText("a", CPoint(1, 0), nullptr), CPoint(-1, -1));
    EXPECT_EQ(events.ends, 0);
    const wxImage image = Paint(body);
    EXPECT_EQ(Pixel(image, 5, 5), RgbColor(255, 255, 255));
}

TEST_F(GridCtrl, FirstNonZeroMenuIdWins)
{
    Bind(Timetable());
    RecordingGridReceiver second;
    second.menuId = 329;
    RecordingGridReceiver third;
    third.menuId = 330;
    grid->AddReceiver(&second);
    grid->AddReceiver(&third);
    std::vector<int> loaded;
    // The loader notes the id and returns no menu, so nothing pops up to wait for the user.
    SetGridContextMenuLoader([&](int id) {
        loaded.push_back(id);
        return std::unique_ptr<wxMenu>();
    });
    CGridMatrixBase2* body = grid->GetBody();
    MouseRightClick(body, CellCenter(body, CPoint(1, 1)));
    // The loader holds a reference to the local vector, so it is taken out again before that
    // vector goes.
    SetGridContextMenuLoader(nullptr);
    // Receivers are asked in the order they were added, the fixture's first. It gives no id, the
    // second answers 329, and the asking stops there, so the third is not reached.
    EXPECT_EQ(loaded, std::vector<int>{329});
    EXPECT_EQ(events.menuAsks, 1);
    EXPECT_EQ(third.menuAsks, 0);
    EXPECT_EQ(body->GetCurrentCell(), CPoint(1, 1));
}

// The match in row 2 is found from (0, 0), so the search goes on past the row it starts in. A
// match becomes the sole selected cell; a failed search returns (-1, -1).
TEST_F(GridCtrl, FindTextSelectsAndScrollsToTheMatch)
{
    PutTimetableLesson(20, 2, "2-1", "英語");
    Bind(Timetable());
    const CPoint start(0, 0);
    const CPoint found = grid->FindText("2-1", CPoint(1, 0), &start);
    EXPECT_EQ(found, CPoint(20, 2));
    ASSERT_EQ(SelectionSize(), 1u);
    EXPECT_EQ(doc.GetSelection().front().GetPos(), CPoint(20, 2));
    EXPECT_EQ(grid->FindText("nothing", CPoint(1, 0), &start), CPoint(-1, -1));
}

} // namespace
