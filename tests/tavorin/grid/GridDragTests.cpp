/*
 * Follows a mouse drag through the grid body: a press, a move far enough to ask the receivers
 * whether it may begin, further moves reported as drag-over, and a release that drops or an
 * interruption that ends it. The fixture lays out three lessons and binds them, and the tests then
 * read the counts and positions that events has recorded. Two parameterized suites cover the
 * distance at which a drag starts and the ways it can be broken off.
 */
#include "GridTestFixture.h"

using namespace gui_test;

namespace {

class GridDrag : public GridFixture {
protected:
    // The base set-up runs first, since the lines after it need the document and the grid. Two
    // lessons lie side by side in row 0, enough for a selection of two cells, and one in row 1
    // stays outside it.
    void SetUp() override
    {
        GridFixture::SetUp();
        PutTimetableLesson(2, 0, "1-1", "国語");
        PutTimetableLesson(3, 0, "2-1", "数学");
        PutTimetableLesson(2, 1, "3-1", "英語");
        Bind(Timetable());
        body = grid->GetBody();
    }

    CGridMatrixBase2* body = nullptr;
};

// An offset in pixels from the centre of the pressed cell, and whether moving that far starts a
// drag.
struct ThresholdCase {
    int dx;
    int dy;
    bool drags;
};

class GridDragThreshold : public GridDrag, public ::testing::WithParamInterface<ThresholdCase> {};

// The limit itself does not start a drag: 20 across stays a press and 21 drags. Each axis is
// measured on its own, so (20, 8) stays a press although it is about 21.5 pixels away in a
// straight line.
TEST_P(GridDragThreshold, StartsBeyondHalfACell)
{
    // Body cells are 40 x 16: half a cell is 20 across and 8 down.
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, start + wxPoint(GetParam().dx, GetParam().dy));
    EXPECT_EQ(events.begins, GetParam().drags ? 1 : 0);
    EXPECT_EQ(body->IsDragging(), GetParam().drags);
    MouseRelease(body, start + wxPoint(GetParam().dx, GetParam().dy));
}

INSTANTIATE_TEST_SUITE_P(Axes, GridDragThreshold,
                         ::testing::Values(ThresholdCase{20, 0, false}, ThresholdCase{21, 0, true},
                                           ThresholdCase{-20, 0, false}, ThresholdCase{-21, 0, true},
                                           ThresholdCase{0, 8, false}, ThresholdCase{0, 9, true},
                                           ThresholdCase{20, 8, false}));

// If the press reduced the selection to the pressed cell, two selected cells could not be dragged
// together. The move of 30 down is well past the 8 pixels needed.
TEST_F(GridDrag, PressOnASelectedCellKeepsTheSelectionAndDragsIt)
{
    MousePress(body, CellCenter(body, CPoint(2, 0)));
    MouseRelease(body, CellCenter(body, CPoint(2, 0)));
    MousePress(body, CellCenter(body, CPoint(3, 0)), wxMOD_CONTROL);
    MouseRelease(body, CellCenter(body, CPoint(3, 0)), wxMOD_CONTROL);
    ASSERT_EQ(SelectionSize(), 2u);

    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    EXPECT_EQ(SelectionSize(), 2u) << "a plain press on a selected cell keeps the selection";
    MouseMove(body, start + wxPoint(0, 30));
    EXPECT_EQ(events.begins, 1);
    EXPECT_EQ(events.beginPressed, CPoint(2, 0));
    MouseRelease(body, start + wxPoint(0, 30));
    EXPECT_EQ(SelectionSize(), 2u);

    // A plain press on a cell outside the selection replaces it.
    MousePress(body, CellCenter(body, CPoint(2, 1)));
    MouseRelease(body, CellCenter(body, CPoint(2, 1)));
    EXPECT_EQ(SelectionSize(), 1u);
}

// The same selection of two cells as in the test before, but starting the drag reduces it to the
// pressed cell.
TEST_F(GridDrag, WithoutMultiCellDragOnlyThePressedCellGoes)
{
    body->SetMultiCellDrag(false);
    MousePress(body, CellCenter(body, CPoint(2, 0)));
    MouseRelease(body, CellCenter(body, CPoint(2, 0)));
    MousePress(body, CellCenter(body, CPoint(3, 0)), wxMOD_CONTROL);
    MouseRelease(body, CellCenter(body, CPoint(3, 0)), wxMOD_CONTROL);
    const wxPoint start = CellCenter(body, CPoint(3, 0));
    MousePress(body, start);
    MouseMove(body, start + wxPoint(0, 30));
    EXPECT_EQ(events.begins, 1);
    EXPECT_EQ(SelectionSize(), 1u);
    MouseRelease(body, start + wxPoint(0, 30));
}

// The fixture's receiver is asked first and refuses, so the later one hears neither a begin nor an
// end. The second move goes further still, to show that the refusal holds until the button is
// released.
TEST_F(GridDrag, AVetoStopsLaterReceivers)
{
    RecordingGridReceiver later;
    events.beginAnswer = false;
    grid->AddReceiver(&later);
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, start + wxPoint(60, 0));
    MouseMove(body, start + wxPoint(80, 0));
    EXPECT_EQ(events.begins, 1) << "asked once; the vetoed press does not ask again";
    EXPECT_EQ(later.begins, 0);
    EXPECT_FALSE(body->IsDragging());
    EXPECT_EQ(events.overs + later.overs, 0);
    MouseRelease(body, start + wxPoint(80, 0));
    EXPECT_TRUE(events.drops.empty());
    EXPECT_EQ(later.ends, 0);
}

// The first move, 40 across and 16 down, starts the drag. The second reports the cell under the
// mouse together with the one before it, (4, 1) after (3, 1). A drop pairs the pressed cell with
// the cell of the release.
TEST_F(GridDrag, DropCarriesPressedAndDropPositionsAndDragOverThePrevious)
{
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, CellCenter(body, CPoint(3, 1)));
    MouseMove(body, CellCenter(body, CPoint(4, 1)));
    EXPECT_EQ(events.overPos, CPoint(4, 1));
    EXPECT_EQ(events.overPrevious, CPoint(3, 1));
    MouseRelease(body, CellCenter(body, CPoint(4, 1)));
    ASSERT_EQ(events.drops.size(), 1u);
    EXPECT_EQ(events.drops[0].first, CPoint(2, 0));
    EXPECT_EQ(events.drops[0].second, CPoint(4, 1));
    EXPECT_EQ(events.ends, 1);
}

// Dropping a cell on itself counts as no drop, even after the drag has been elsewhere, but the end
// is still reported once.
TEST_F(GridDrag, ReleaseOnThePressedCellEndsWithoutDrop)
{
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, CellCenter(body, CPoint(5, 1)));
    ASSERT_EQ(events.begins, 1);
    MouseMove(body, start);
    MouseRelease(body, start);
    EXPECT_TRUE(events.drops.empty());
    EXPECT_EQ(events.ends, 1);
}

// An end can arrive without a begin, so a receiver must not take it as proof that a drag took
// place.
TEST_F(GridDrag, APressThatNeverDraggedStillEnds)
{
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseRelease(body, start);
    EXPECT_EQ(events.begins, 0);
    EXPECT_EQ(events.ends, 1);
}

// A drag broken off before its drop: by the user, or by the window losing the mouse.
struct BreakOffCase {
    // Also the suffix of the test's name, so it may hold just letters, digits and underscores.
    const char* name;
    int modifiers; // held through the drag
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    void (*breakOff)(CGridMatrixBase2* body);
    int releaseDy; // where the button comes up afterwards, below the start (the mouse moves there first)
    // When false, the selection is left unchecked; it does not claim that the selection stays.
    bool clearsSelection;
};

// googletest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BreakOffCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridDragBreakOff : public GridDrag, public ::testing::WithParamInterface<BreakOffCase> {};

// The end has to be reported at the moment of the interruption, not at the release. The button is
// still down then, so what follows must add neither a second end nor a drop.
TEST_P(GridDragBreakOff, EndsADragOnce)
{
    const BreakOffCase& c = GetParam();
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start, c.modifiers);
    MouseMove(body, start + wxPoint(0, 40), c.modifiers);
    ASSERT_TRUE(body->IsDragging());
    c.breakOff(body);
    EXPECT_EQ(events.ends, 1);
    EXPECT_FALSE(body->IsDragging());
    if (c.clearsSelection) {
        EXPECT_EQ(SelectionSize(), 0u);
    }
    const wxPoint release = start + wxPoint(0, c.releaseDy);
    // The drag already stands at 40, so just a case with another release point moves again.
    // CaptureLoss goes on to 60, which must not bring the ended drag back.
    if (c.releaseDy != 40)
        MouseMove(body, release, c.modifiers);
    MouseRelease(body, release, c.modifiers);
    EXPECT_EQ(events.ends, 1);
    EXPECT_TRUE(events.drops.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GridDragBreakOff,
    ::testing::Values(BreakOffCase{"Esc", 0, [](CGridMatrixBase2* b) { PressKey(b, WXK_ESCAPE); }, 40, true},
                      BreakOffCase{"CaptureLoss", 0, [](CGridMatrixBase2* b) { LoseCapture(b); }, 60, false},
                      BreakOffCase{"KeyUp", wxMOD_CONTROL,
                                   [](CGridMatrixBase2* b) { ReleaseKey(b, WXK_CONTROL); }, 40, false}),
    [](const ::testing::TestParamInfo<BreakOffCase>& info) { return std::string(info.param.name); });

// With shared cells the press reports nothing at all, not even the end that a plain press without
// a drag gives elsewhere.
TEST_F(GridDrag, ReadOnlyMatrixAllowsNoDrag)
{
    Timetable()->SetSharedCells(true);
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, start + wxPoint(0, 40));
    EXPECT_EQ(events.begins, 0);
    MouseRelease(body, start + wxPoint(0, 40));
    EXPECT_EQ(events.ends, 0);
    Timetable()->SetSharedCells(false);
}

// The same gesture is made twice, so the switch alone accounts for the difference: off by default
// in the row header, then on.
TEST_F(GridDrag, RowHeaderDragsOnlyWhenSwitchedOn)
{
    CGridMatrixBase2* rows = grid->GetRowHeader();
    const wxPoint start = CellCenter(rows, CPoint(0, 0));
    MousePress(rows, start);
    MouseMove(rows, start + wxPoint(0, 40));
    EXPECT_EQ(events.begins, 0);
    MouseRelease(rows, start + wxPoint(0, 40));
    rows->SetDragEnabled(true);
    MousePress(rows, start);
    MouseMove(rows, start + wxPoint(0, 40));
    EXPECT_EQ(events.begins, 1);
    MouseRelease(rows, start + wxPoint(0, 40));
}

// The receiver is set to refuse, so a drag that starts anyway proves it was not asked. Muting
// silences the reports while the pane goes on tracking the drag.
TEST_F(GridDrag, MutedGridRelaysNothingAndAnswersDefaults)
{
    grid->SetMute(true);
    events.beginAnswer = false;
    const wxPoint start = CellCenter(body, CPoint(2, 0));
    MousePress(body, start);
    MouseMove(body, start + wxPoint(0, 40));
    EXPECT_EQ(events.begins, 0);
    EXPECT_TRUE(body->IsDragging()) << "a muted grid's query answers its default, true";
    MouseRelease(body, start + wxPoint(0, 40));
    EXPECT_EQ(events.ends, 0);
    grid->SetMute(false);
}

TEST_F(GridDrag, FillHandleSelectsARectangle)
{
    MousePress(body, CellCenter(body, CPoint(2, 0)));
    MouseRelease(body, CellCenter(body, CPoint(2, 0)));
    const GridRect handle = body->GetFillHandleRect();
    ASSERT_FALSE(handle.IsEmpty());
    const wxPoint origin = body->GetScrollOrigin();
    // The handle's rectangle is in content coordinates and the mouse needs client ones, so the
    // scroll origin is taken off. The 3 pixels put the press inside the handle, not on its edge.
    MousePress(body, wxPoint(handle.left + 3 - origin.x, handle.top + 3 - origin.y));
    EXPECT_TRUE(body->IsHandleDrag());
    MouseMove(body, CellCenter(body, CPoint(4, 1)));
    MouseRelease(body, CellCenter(body, CPoint(4, 1)));
    // Three columns by two rows make the 6 cells. Pulling the handle extends the selection and
    // asks no receiver to begin a drag.
    EXPECT_EQ(SelectionSize(), 6u) << "columns 2 to 4 of rows 0 and 1";
    EXPECT_EQ(events.begins, 0);
}

} // namespace
