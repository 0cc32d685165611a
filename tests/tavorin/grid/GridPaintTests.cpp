/*
 * Paints real grid panes into a bitmap and reads single pixels back, so the checks cover what a
 * user would see rather than internal state. A test binds a matrix, changes the selection, the
 * clock or the cells, calls Paint and then looks up colours through ClientRect, whose coordinates
 * match the painted image. Each image is a snapshot, so a change shows only after another Paint.
 * The last tests leave the panes out and drive the text functions on a memory bitmap, checking the
 * current position and the rectangles they hand back.
 */
#include "GridTestFixture.h"

#include "GridDC.h"
#include "SettingInfo.h"
#include "UiFont.h"
#include "../../lib/utils/TestClock.h"

using namespace gui_test;

namespace {

class GridPaint : public GridFixture {
protected:
    // A pixel inside the cell, away from its lines, the fill handle and a short text.
    ColorRef Inside(const wxImage& image, CGridMatrixBase2* pane, const CPoint& pos)
    {
        // ClientRect has already taken off the scroll origin, so the point can be used directly in
        // an image of the pane's client area.
        const GridRect r = ClientRect(pane, pos);
        return Pixel(image, r.right - 6, r.bottom - 4);
    }
};

TEST_F(GridPaint, OddRowsAndReadOnlyMatricesAreDarker)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    wxImage image = Paint(body);
    EXPECT_EQ(Inside(image, body, CPoint(1, 0)), RgbColor(255, 255, 255));
    // Row 1 is 10 below the white of row 0 in each channel.
    EXPECT_EQ(Inside(image, body, CPoint(1, 1)), RgbColor(245, 245, 245));

    // Sharing takes a further 15 off each channel on top of the row shading: 255 becomes 240, 245
    // becomes 230, and the header's usual 210 becomes 195.
    Timetable()->SetSharedCells(true);
    image = Paint(body);
    EXPECT_EQ(Inside(image, body, CPoint(1, 0)), RgbColor(240, 240, 240));
    EXPECT_EQ(Inside(image, body, CPoint(1, 1)), RgbColor(230, 230, 230));
    CGridMatrixBase2* rows = grid->GetRowHeader();
    EXPECT_EQ(Inside(Paint(rows), rows, CPoint(0, 0)), RgbColor(195, 195, 195));
    Timetable()->SetSharedCells(false);
}

TEST_F(GridPaint, GridLinesLandOnWholePixels)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    const wxImage image = Paint(body);
    const GridRect r = ClientRect(body, CPoint(2, 0));
    const int y = r.top + 5;
    // The vertical line sits just outside the cell's left edge and is one pixel wide, with pure
    // white on both sides. A line smoothed across two pixels would leave grey there and fail. The
    // horizontal line is on row r.bottom, so r.bottom - 1 is the last white row.
    EXPECT_EQ(Pixel(image, r.left - 1, y), RgbColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, r.left, y), RgbColor(255, 255, 255));
    EXPECT_EQ(Pixel(image, r.left - 2, y), RgbColor(255, 255, 255));
    EXPECT_EQ(Pixel(image, r.left + 5, r.bottom), RgbColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, r.left + 5, r.bottom - 1), RgbColor(255, 255, 255));
}

TEST_F(GridPaint, SelectedCellsGetTheDoubleFrame)
{
    PutTimetableLesson(2, 0, "1-1", "国語");
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    MousePress(body, CellCenter(body, CPoint(2, 0)));
    MouseRelease(body, CellCenter(body, CPoint(2, 0)));
    const ColorRef frame = SettingInfo::Instance().GetColor(SettingInfo::COLOR_SEL_FRAME);
    const wxImage image = Paint(body);
    const GridRect r = ClientRect(body, CPoint(2, 0));
    const int y = r.top + 4;
    // The frame is two pixels wide on each side: left - 1 and left, then right and right + 1. The
    // pixel at left + 1 must already be something else.
    EXPECT_EQ(Pixel(image, r.left, y), frame);
    EXPECT_EQ(Pixel(image, r.left - 1, y), frame);
    EXPECT_EQ(Pixel(image, r.right, y), frame);
    EXPECT_EQ(Pixel(image, r.right + 1, y), frame);
    EXPECT_NE(Pixel(image, r.left + 1, y), frame);
    // The neighbour is not framed.
    const GridRect n = ClientRect(body, CPoint(4, 0));
    // The frame reaches past the cell's own right edge, so the cell checked here is two slots
    // along, not the adjoining one.
    EXPECT_NE(Pixel(image, n.left, y), frame);
}

TEST_F(GridPaint, HeaderBackgroundAndFillOfASelectedHeader)
{
    Bind(Timetable());
    CGridMatrixBase2* cols = grid->GetColHeader();
    EXPECT_EQ(Inside(Paint(cols), cols, CPoint(3, 0)), RgbColor(210, 210, 210));
    MousePress(cols, CellCenter(cols, CPoint(3, 0)));
    MouseRelease(cols, CellCenter(cols, CPoint(3, 0)));
    const ColorRef fill = SettingInfo::Instance().GetColor(SettingInfo::COLOR_SEL_FILL);
    // The header is painted again after the click; the fill replaces the grey outright, as the
    // exact match shows.
    EXPECT_EQ(Inside(Paint(cols), cols, CPoint(3, 0)), fill);
}

TEST_F(GridPaint, ARecentChangeFlashesForASecond)
{
    Bind(Timetable());
    PinnedSteadyClock clock;
    // Every cell the fixture built is more than a second old.
    clock.Advance(std::chrono::seconds(2));
    CGridMatrixBase2* body = grid->GetBody();
    CellBase2* cell = Timetable()->GetCell(CPoint(1, 0));
    // Touched after the clock moved on, so this is the one fresh cell among old ones. Without the
    // two seconds the other cells would count as new too, and nothing flashes when nearly all are.
    cell->Touch();
    const wxImage image = Paint(body);
    const ColorRef flashed = Inside(image, body, CPoint(1, 0));
    // The flash tints white towards red: red stays full while green and blue drop by the same
    // amount. As the change ages they climb back to 255.
    EXPECT_EQ(RedOf(flashed), 255);
    EXPECT_LT(GreenOf(flashed), 255);
    EXPECT_EQ(GreenOf(flashed), BlueOf(flashed));
    EXPECT_EQ(Inside(image, body, CPoint(3, 0)), RgbColor(255, 255, 255));
    EXPECT_TRUE(body->WasFlashing());
    EXPECT_TRUE(body->IsFlashTimerRunning());
    // Half a second on the flash is paler, and still repainted.
    clock.Advance(std::chrono::milliseconds(500));
    const ColorRef paler = Inside(Paint(body), body, CPoint(1, 0));
    EXPECT_EQ(RedOf(paler), 255);
    EXPECT_GT(GreenOf(paler), GreenOf(flashed));
    EXPECT_LT(GreenOf(paler), 255);
    EXPECT_TRUE(body->IsFlashTimerRunning());
    // Repainted every 100 ms until the change is a second old, then no more.
    clock.Advance(std::chrono::milliseconds(500));
    // 500 + 500 ms puts the pinned clock exactly one second past the Touch, and it stays there.
    // The wait is therefore not for the cell to age but for the pane's flag and its timer to
    // settle, with a new paint at each try.
    EXPECT_TRUE(WaitFor([&] {
        Paint(body);
        return !body->WasFlashing() && !body->IsFlashTimerRunning();
    }));
    EXPECT_EQ(Inside(Paint(body), body, CPoint(1, 0)), RgbColor(255, 255, 255));
}

TEST_F(GridPaint, NothingFlashesWhenNearlyAllVisibleCellsAreNew)
{
    Bind(Timetable());
    CGridMatrixBase2* body = grid->GetBody();
    // While an edit is open every cell reads as just changed.
    CellBase2::EnableCellChangeTracking(true);
    const wxImage image = Paint(body);
    // The switch is static, shared by the cells of every document, so it has to be off again
    // before the test ends or later tests would paint under it.
    CellBase2::EnableCellChangeTracking(false);
    EXPECT_FALSE(body->WasFlashing());
    EXPECT_FALSE(body->IsFlashTimerRunning());
    EXPECT_EQ(Inside(image, body, CPoint(1, 0)), RgbColor(255, 255, 255));
}

TEST_F(GridPaint, PaintHookMarksAreDrawnAndDroppedEachPaint)
{
    Bind(Timetable());
    struct Hook : CGridMatrixBase2EventReceiver {
        void OnPaint(CGridMatrixBase2* pane, const CPoint& first, const CPoint& end) override
        {
            ++paints;
            this->first = first;
            this->end = end;
            if (mark)
                pane->AddFillMark(CPoint(3, 1), RgbColor(10, 200, 30));
        }
        int paints = 0;
        bool mark = true;
        CPoint first, end;
    } hook;
    CGridMatrixBase2* body = grid->GetBody();
    // The hook lives on this test's stack, so it must be removed before the function returns.
    body->AddReceiver(&hook);
    EXPECT_EQ(Inside(Paint(body), body, CPoint(3, 1)), RgbColor(10, 200, 30));
    EXPECT_EQ(hook.first, CPoint(0, 0));
    EXPECT_EQ(hook.end.y, 3);
    // With no mark added this time, the cell has to fall back to the odd row's 245; a mark kept
    // from the previous paint would still show green.
    hook.mark = false;
    EXPECT_EQ(Inside(Paint(body), body, CPoint(3, 1)), RgbColor(245, 245, 245));
    body->RemoveReceiver(&hook);
}

// ---------------------------------------------------------------------------------------------------
// The text layer on a real device context

class GridTextDraw : public ::testing::Test {
protected:
    GridTextDraw() : bitmap(200, 100, 24), memory(bitmap), dc(memory, cache)
    {
        dc.SetFont(MakeUiFontPx(14));
    }
    // Declaration order matters: dc is built from memory and cache, and memory from bitmap, so
    // each must come after what it uses. Destruction runs the other way, releasing the bitmap from
    // the memory context before it goes.
    wxBitmap bitmap;
    wxMemoryDC memory;
    GridTextCache cache;
    GridDC dc;
};

TEST_F(GridTextDraw, RunsContinueAndALineBreakGoesBackToTheRunsLeftEdge)
{
    DrawTextRun(dc, wxPoint(10, 5), "先生", kGridBlack);
    const int first = dc.TextWidth("先生");
    EXPECT_EQ(dc.GetCurrentPos(), wxPoint(10 + first, 5));
    dc.OutputText("\r\n備考");
    // The break returns x to 10, where the run began, not to 10 + first where this piece of text
    // started. The "\r\n" pair counts as one break, hence a single line height.
    EXPECT_EQ(dc.GetCurrentPos(), wxPoint(10 + dc.TextWidth("備考"), 5 + dc.LineHeight()));
    DrawTextRuns3(dc, wxPoint(20, 40), "a", kGridBlack, "bc", RgbColor(0, 0, 100), "\ndef", RgbColor(0, 128, 0));
    // The three pieces share one left edge: the break in the third goes back to 20, not to the end
    // of "abc". The last piece's colour stays set on the context.
    EXPECT_EQ(dc.GetCurrentPos(), wxPoint(20 + dc.TextWidth("def"), 40 + dc.LineHeight()));
    EXPECT_EQ(dc.GetTextColor(), RgbColor(0, 128, 0));
}

TEST_F(GridTextDraw, TextInARectMeasuresAndLeavesTheCurrentPosition)
{
    // A recognisable position, so that any movement by the call below would show.
    dc.MoveTo(3, 4);
    GridRect out;
    GridRect measured;
    const GridRect rect(0, 0, 60, 80);
    DrawTextInRect(out, dc, "週日課表備考欄", kGridBlack, rect, measured,
                   GridTextFormat::WordBreak | GridTextFormat::Right);
    EXPECT_EQ(dc.GetCurrentPos(), wxPoint(3, 4));
    EXPECT_TRUE(dc.IsUpdateCurrentPos());
    EXPECT_LE(measured.Width(), 60);
    EXPECT_GT(measured.Height(), dc.LineHeight()) << "seven characters do not fit one line of 60 pixels";
    // out keeps the rectangle's right edge and starts one measured width from its left, even with
    // Right set: a measured width of 56 would give 56 to 60.
    EXPECT_EQ(out.left, rect.left + measured.Width());
    EXPECT_EQ(out.right, rect.right);
}

} // namespace
