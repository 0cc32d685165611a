#include "GridTestFixture.h"

#include <wx/dialog.h>

#include <functional>
#include <map>

using namespace gui_test;

namespace {

// A grid whose cells explain themselves: the tip names the cell's place, unless a column has a text of its own.
class TippingGrid : public CGridCtrlBase2 {
public:
    std::string GetToolTipText(const CPoint& pos, MatrixBase2*, int paneKind) override
    {
        if (paneKind != GRID_PANE_BODY || pos.x < 0 || pos.y < 0)
            return {};
        if (const auto own = columnTexts.find(pos.x); own != columnTexts.end())
            return own->second;
        return pos.x == 0 ? std::string() : "列" + std::to_string(pos.x) + " 行" + std::to_string(pos.y);
    }

    std::map<int, std::string> columnTexts;
};

// Mouse input handled at once, without a turn of the event loop after it: a tip a move makes due is still due
// after it, however busy the machine.
void SendAtOnce(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

// Opens a dialog on every edit request, as the summaries' correction dialogs do, and runs the test's look
// while it is open.
class DialogOnEdit : public CGridCtrlBase2EventReceiver {
public:
    explicit DialogOnEdit(wxWindow* parent) : m_parent(parent) {}

    bool OnEditRequest(CGridCtrlBase2*, CGridMatrixBase2*, unsigned, const wxPoint&, const CPoint&,
                       std::vector<CPoint>&, CellBase2*, int, const std::string&) override
    {
        OpenDialog(m_parent, whileOpen);
        return true;
    }

    static void OpenDialog(wxWindow* parent, const std::function<void()>& look)
    {
        wxDialog dialog(parent, wxID_ANY, "補正", wxDefaultPosition, wxSize(300, 200));
        RunModal(dialog, [&] {
            if (look)
                look();
            dialog.EndModal(wxID_OK);
        });
    }

    std::function<void()> whileOpen;

private:
    wxWindow* m_parent;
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

// Texts of nothing but line breaks and spaces, as an empty band's remarks give, show no tip.
TEST_F(GridTip, ATipShowsOnlyWithTextToShow)
{
    const struct {
        const char* text;
        bool shown;
    } cases[] = {
        {"", false},
        {"\r\n", false},
        {" \t　\r\n\r\n", false},
        {"行事\r\n", true},
        {"\r\n　[1-1]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tipping->columnTexts[6] = c.text;
        MouseMove(body, CellCenter(body, CPoint(6, 1)), 0, false);
        ASSERT_TRUE(WaitFor([&] { return !body->IsTipTimerRunning(); }));
        EXPECT_EQ(body->IsTipShown(), c.shown);
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(body);
        body->GetEventHandler()->ProcessEvent(leave);
    }

    // Nor does a pane that is no longer on screen when the pointer has rested.
    MouseMove(body, CellCenter(body, CPoint(3, 1)), 0, false);
    tipping->Hide();
    ASSERT_TRUE(WaitFor([&] { return !body->IsTipTimerRunning(); }));
    EXPECT_FALSE(body->IsTipShown());
}

// A dialog that opens takes the tip down, shown or still due, and it does not come back when the dialog closes.
TEST_F(GridTip, ADialogOpeningTakesTheTipDownForGood)
{
    enum class Opening { DoubleClick, EnterKey, Elsewhere };
    const struct {
        const char* name;
        Opening opening;
        bool tipShownFirst;
    } cases[] = {
        {"double click while the tip is due", Opening::DoubleClick, false},
        {"Enter while the tip is due", Opening::EnterKey, false},
        {"Enter while the tip shows", Opening::EnterKey, true},
        {"another window's dialog while the tip is due", Opening::Elsewhere, false},
        {"another window's dialog while the tip shows", Opening::Elsewhere, true},
    };
    DialogOnEdit dialogs(frame);
    tipping->AddReceiver(&dialogs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint cell(3, 1);
        body->SetCurrentCell(cell);
        SendAtOnce(body, wxEVT_MOTION, CellCenter(body, cell));
        ASSERT_TRUE(body->IsTipTimerRunning());
        if (c.tipShownFirst) {
            ASSERT_TRUE(WaitFor([&] { return body->IsTipShown(); }));
        }
        int looks = 0;
        const auto look = [&] {
            ++looks;
            ASSERT_TRUE(WaitFor([&] { return !body->IsTipTimerRunning(); }));
            EXPECT_FALSE(body->IsTipShown());
        };
        dialogs.whileOpen = look;
        switch (c.opening) {
        case Opening::DoubleClick:
            for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
                SendAtOnce(body, type, CellCenter(body, cell));
            break;
        case Opening::EnterKey: PressKey(body, WXK_RETURN); break;
        case Opening::Elsewhere: DialogOnEdit::OpenDialog(frame, look); break;
        }
        EXPECT_EQ(looks, 1);
        Pump();
        ASSERT_TRUE(WaitFor([&] { return !body->IsTipTimerRunning(); }));
        EXPECT_FALSE(body->IsTipShown());
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(body);
        body->GetEventHandler()->ProcessEvent(leave);
    }
    tipping->RemoveReceiver(&dialogs);
}

} // namespace
