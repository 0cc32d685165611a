#include "GuiHarness.h"

#include "FrameOnDisplay.h"
#include "ResizeDialog.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class ResizeTestDlg : public CResizeDialog {
public:
    explicit ResizeTestDlg(wxSize minSize = wxSize(0, 0))
        : CResizeDialog("IDD_TEST_RESIZE", nullptr), m_minSize(minSize)
    {
        m_allowEscape = true;
    }

protected:
    void GetLayout(std::vector<CtrlLayout>& layouts) override
    {
        layouts.push_back({XRCID("IDC_BUTTON_MOVE"), false, false, true, true, {}, {}});
        layouts.push_back({XRCID("IDC_EDIT_STRETCH"), false, false, false, true, {}, {}});
        layouts.push_back({XRCID("IDC_NOT_IN_LAYOUT"), true, true, true, true, {}, {}});
        layouts.push_back({XRCID("IDC_BUTTON_CORNER"), true, true, true, true, {}, {}});
        layouts.push_back({XRCID("IDC_LIST_GROW"), false, true, false, true, {}, {}});
    }
    void GetMinMaxSize(wxSize& minSize, wxSize&) override { minSize = m_minSize; }

private:
    wxSize m_minSize;
};

wxRect RectOf(wxWindow* dialog, const char* name)
{
    return dialog->FindWindow(XRCID(name))->GetRect();
}

class ResizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ResizeLayout::s_lastPlacements.clear(); }
    void TearDown() override { ResizeLayout::s_lastPlacements.clear(); }

    // Until the display shows the dialog framed and at the size the toolkit gives it (a window manager's
    // frame is added to it later, and the sizes read before are not those it keeps), and standing where it
    // comes up: the first time in the middle of the work area, where under a window manager it is placed
    // again once framed, and a size asked for meanwhile could cross that; reopened, where it was left.
    static void ShowAndWait(wxDialog* dialog, bool centred = true)
    {
        dialog->Show();
        ASSERT_TRUE(WaitFor([dialog, centred] {
            GtkWidget* shown = dialog->GetHandle();
            return dialog->IsShownOnScreen() && ServerHasSize(dialog) &&
                   (!centred || (IsFramedOnDisplay(shown) &&
                                 OffCentre(FrameOnDisplay(shown), WorkAreaOf(shown)) == 0 && ServerHasRect(dialog)));
        }));
        Pump();
    }

    // The toolkit reports the new size before the display server's answers bring the size
    // events, an earlier request's answer among them: wait for the server to hold the new
    // size and for a control that must move.
    static void ResizeClient(wxDialog* dialog, wxSize client, const char* movingControl,
                             wxRect expected)
    {
        dialog->SetClientSize(client);
        EXPECT_TRUE(WaitFor([&] {
            return dialog->GetClientSize() == client && ServerHasSize(dialog) &&
                   RectOf(dialog, movingControl) == expected;
        })) << dialog->GetClientSize().x << "x" << dialog->GetClientSize().y;
        Pump();
    }
};

} // namespace

TEST_F(ResizeDialogTest, ControlsFollowTheEdgesTheirFlagsName)
{
    auto* dialog = new ResizeTestDlg;
    ShowAndWait(dialog);
    const wxSize client = dialog->GetClientSize();
    const wxRect move = RectOf(dialog, "IDC_BUTTON_MOVE");
    const wxRect stretch = RectOf(dialog, "IDC_EDIT_STRETCH");
    const wxRect still = RectOf(dialog, "IDC_STATIC_STILL");
    const wxRect corner = RectOf(dialog, "IDC_BUTTON_CORNER");
    const wxRect grow = RectOf(dialog, "IDC_LIST_GROW");
    EXPECT_EQ(move, wxRect(10, 10, 80, 30));

    const int repaints = dialog->GetRepaintCount();
    ResizeClient(dialog, client + wxSize(40, 0), "IDC_BUTTON_MOVE", wxRect(50, 10, 80, 30));
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_MOVE"), wxRect(50, 10, 80, 30));
    // Once the size has settled the dialog repaints.
    EXPECT_TRUE(WaitFor([&] { return !dialog->IsRepaintPending() && dialog->GetRepaintCount() > repaints; }));
    EXPECT_EQ(RectOf(dialog, "IDC_EDIT_STRETCH"), wxRect(stretch.x, stretch.y, stretch.width + 40, stretch.height));
    EXPECT_EQ(RectOf(dialog, "IDC_STATIC_STILL"), still);
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_CORNER"), wxRect(corner.x + 40, corner.y, 80, 30));

    ResizeClient(dialog, client + wxSize(40, 30), "IDC_BUTTON_CORNER",
                 wxRect(corner.x + 40, corner.y + 30, 80, 30));
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_CORNER"), wxRect(corner.x + 40, corner.y + 30, 80, 30));
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_MOVE"), wxRect(50, 10, 80, 30));
    // Inside a panel: the panel itself stays, the list grows within it.
    EXPECT_EQ(RectOf(dialog, "IDC_LIST_GROW"), wxRect(grow.x, grow.y, grow.width + 40, grow.height + 30));

    ResizeClient(dialog, client, "IDC_BUTTON_CORNER", corner);
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_MOVE"), move);
    EXPECT_EQ(RectOf(dialog, "IDC_BUTTON_CORNER"), corner);
    dialog->Destroy();
    Pump();
}

TEST_F(ResizeDialogTest, ReopensWithTheSizeItHadWhenClosed)
{
    wxSize enlarged;
    const wxPoint moved(150, 120);
    {
        auto* dialog = new ResizeTestDlg;
        ShowAndWait(dialog);
        ResizeClient(dialog, dialog->GetClientSize() + wxSize(60, 20), "IDC_BUTTON_MOVE",
                     wxRect(70, 10, 80, 30));
        enlarged = dialog->GetSize();
        dialog->Move(moved);
        // Closed once the display has it there, as a move the user makes: the toolkit tells the place
        // asked for at once, and the dialog keeps the frame the display has.
        EXPECT_TRUE(WaitFor([&] { return dialog->GetScreenPosition() == moved && ServerHasRect(dialog); }));
        dialog->Destroy();
        Pump();
    }
    ASSERT_EQ(ResizeLayout::s_lastPlacements.size(), 1u);

    auto* reopened = new ResizeTestDlg;
    ShowAndWait(reopened, false);
    EXPECT_TRUE(WaitFor([&] { return reopened->GetSize() == enlarged; }));
    // Without a window manager the display server honours the position too.
    EXPECT_TRUE(WaitFor([&] { return reopened->GetScreenPosition() == moved; }));
    EXPECT_TRUE(WaitFor([&] { return RectOf(reopened, "IDC_BUTTON_MOVE") == wxRect(70, 10, 80, 30); }));
    reopened->Destroy();
    Pump();
}

TEST_F(ResizeDialogTest, MinimumSizeHolds)
{
    auto* dialog = new ResizeTestDlg(wxSize(280, 180));
    ShowAndWait(dialog);
    const wxSize client = dialog->GetClientSize();
    const wxRect corner = RectOf(dialog, "IDC_BUTTON_CORNER");
    dialog->SetSize(wxSize(100, 100));
    // Asked for less, the area inside the frame comes to the smallest the dialog allows: the display
    // server has answered when it holds the size and the controls follow it.
    const wxSize smallest(280, 180);
    const wxPoint cornerThen = corner.GetTopLeft() + wxPoint(smallest.x - client.x, smallest.y - client.y);
    EXPECT_TRUE(WaitFor([&] {
        return dialog->GetClientSize() == smallest && ServerHasSize(dialog) &&
               RectOf(dialog, "IDC_BUTTON_CORNER").GetTopLeft() == cornerThen;
    })) << dialog->GetClientSize().x << "x" << dialog->GetClientSize().y;
    EXPECT_GE(dialog->GetClientSize().x, 280);
    EXPECT_GE(dialog->GetClientSize().y, 180);
    dialog->Destroy();
    Pump();
}

TEST_F(ResizeDialogTest, SeveralQuickResizesRepaintOnce)
{
    auto* dialog = new ResizeTestDlg;
    ShowAndWait(dialog);
    // Let the repaint of the first showing pass.
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsRepaintPending(); }));
    const int before = dialog->GetRepaintCount();
    // Sizes reported one after another before the loop runs again, as a drag of the frame brings them.
    for (int step = 1; step <= 3; ++step) {
        wxSizeEvent size(dialog->GetSize() + wxSize(10 * step, 0), dialog->GetId());
        size.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(size);
    }
    EXPECT_EQ(dialog->GetRepaintCount(), before);
    EXPECT_TRUE(dialog->IsRepaintPending());
    EXPECT_TRUE(WaitFor([&] { return dialog->GetRepaintCount() > before; }));
    EXPECT_TRUE(WaitFor([&] { return !dialog->IsRepaintPending(); }));
    EXPECT_EQ(dialog->GetRepaintCount(), before + 1);
    dialog->Destroy();
    Pump();
}
