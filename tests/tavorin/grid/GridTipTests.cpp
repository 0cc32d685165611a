#include "GridTestFixture.h"

using namespace gui_test;

namespace {

// A grid whose cells explain themselves: the tip names the cell's place.
class TippingGrid : public CGridCtrlBase2 {
public:
    std::string GetToolTipText(const CPoint& pos, MatrixBase2*, int paneKind) override
    {
        if (paneKind != GRID_PANE_BODY || pos.x < 0 || pos.y < 0)
            return {};
        return pos.x == 0 ? std::string() : "列" + std::to_string(pos.x) + " 行" + std::to_string(pos.y);
    }
};

class GridTip : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        tipping = new TippingGrid();
        ASSERT_TRUE(tipping->Create(frame));
        grid->Hide();
        grid = tipping;
        Bind(Timetable());
        body = grid->GetBody();
    }

    TippingGrid* tipping = nullptr;
    CGridMatrixBase2* body = nullptr;
};

TEST_F(GridTip, ShowsAfterThePointerRestsAndHidesWhenItLeaves)
{
    MouseMove(body, CellCenter(body, CPoint(3, 1)), 0, false);
    EXPECT_EQ(body->GetTipText(), "列3 行1");
    EXPECT_TRUE(body->IsTipTimerRunning());
    ASSERT_TRUE(WaitFor([&] { return body->IsTipShown(); }));

    // Another cell takes the old tip down until the pointer rests again.
    MouseMove(body, CellCenter(body, CPoint(4, 1)), 0, false);
    EXPECT_FALSE(body->IsTipShown());
    ASSERT_TRUE(WaitFor([&] { return body->IsTipShown(); }));

    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(body);
    body->GetEventHandler()->ProcessEvent(leave);
    EXPECT_FALSE(body->IsTipShown());
    EXPECT_EQ(body->GetTipPos(), CPoint(-1, -1));
}

TEST_F(GridTip, APressOrAScrollHidesTheTipAndAnEmptyTextShowsNone)
{
    MouseMove(body, CellCenter(body, CPoint(3, 1)), 0, false);
    ASSERT_TRUE(WaitFor([&] { return body->IsTipShown(); }));
    MousePress(body, CellCenter(body, CPoint(3, 1)));
    MouseRelease(body, CellCenter(body, CPoint(3, 1)));
    EXPECT_FALSE(body->IsTipShown());

    MouseMove(body, CellCenter(body, CPoint(5, 1)), 0, false);
    ASSERT_TRUE(WaitFor([&] { return body->IsTipShown(); }));
    MouseWheel(body, 120, true);
    EXPECT_FALSE(body->IsTipShown());

    MouseMove(body, CellCenter(body, CPoint(0, 1)), 0, false);
    ASSERT_TRUE(WaitFor([&] { return !body->IsTipTimerRunning(); }));
    EXPECT_FALSE(body->IsTipShown());
}

} // namespace
