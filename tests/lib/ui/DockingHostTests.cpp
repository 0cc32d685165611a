/*
 * Checks the window that hosts a settings pane inside an AUI layout: that the pane starts once,
 * fills its host, stores its settings on teardown, and is brought back when it floats off the
 * display. The fixture builds a frame, its AUI manager and a notebook, and NewHost makes a host
 * with a HostedPane in it. A test then adds the host as a tab page or as a pane of its own. Layout
 * settles through events, so sizes and positions are waited for with WaitFor.
 */
#include "GuiHarness.h"

#include "DialogBase.h"
#include "DlgCtrlWnd.h"
#include "IniFile.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class HostedPane : public CPaneDialogBase {
public:
    explicit HostedPane(wxWindow* parent) : CPaneDialogBase("IDD_TEST_PANE", parent) {}
    std::string GetIniFileName() override { return "HostedPane.ini"; }
    // Counts the loads, which stand for starts: more than one would mean that the pane was
    // initialised again during the layout.
    void LoadSetting(IniFile&) override { ++m_starts; }
    void SaveSetting(IniFile& file) override { file.SetString("Setting", "Saved", "1"); }
    int m_starts = 0;
};

// A frame laid out as the program lays out its panes: a tab group in one AUI pane, and panes of
// their own beside it.
class DockingHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DialogBaseCore::s_iniFolder = m_folder.Folder();
        m_frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(900, 700));
        // The manager has to know its frame before panes are added, since Update() lays them out
        // in that window.
        m_manager.SetManagedWindow(m_frame);
        m_tabs = new wxAuiNotebook(m_frame, wxID_ANY);
        m_manager.AddPane(m_tabs, wxAuiPaneInfo().CenterPane().Name("tabs"));
    }
    void TearDown() override
    {
        // The manager has its own event handler on the frame, so it must let go before the frame
        // is destroyed. As a fixture member it outlives the frame.
        m_manager.UnInit();
        m_frame->Destroy();
        Pump();
        DialogBaseCore::s_iniFolder.clear();
    }

    CDlgCtrlWnd* NewHost(wxWindow* parent, HostedPane** pane)
    {
        // The host comes first because it is the parent of the pane; only then can the pane be
        // handed to it.
        auto* host = new CDlgCtrlWnd(parent);
        *pane = new HostedPane(host);
        host->SetHostedDialog(*pane);
        return host;
    }

    static bool Fills(CDlgCtrlWnd* host)
    {
        const wxSize size = host->GetClientSize();
        // Before the first layout both sizes could agree at zero, so a host without width does not
        // count as filled.
        return size.x > 0 && host->GetHostedDialog()->GetSize() == size && host->GetHostedDialog()->IsShown();
    }

    TempDir m_folder;
    wxFrame* m_frame = nullptr;
    wxAuiManager m_manager;
    wxAuiNotebook* m_tabs = nullptr;
};

} // namespace

TEST_F(DockingHostTest, HostedPanelStartsAndFillsATabPageAndAPaneOfItsOwn)
{
    HostedPane* pagePane = nullptr;
    HostedPane* ownPane = nullptr;
    CDlgCtrlWnd* page = NewHost(m_tabs, &pagePane);
    m_tabs->AddPage(page, wxString::FromUTF8("集計"));
    CDlgCtrlWnd* own = NewHost(m_frame, &ownPane);
    m_manager.AddPane(own, wxAuiPaneInfo().Name("search").Caption(wxString::FromUTF8("検索")).Right().BestSize(250, 300));
    m_manager.Update();
    m_frame->Show();
    EXPECT_EQ(pagePane->m_starts, 1);
    EXPECT_EQ(ownPane->m_starts, 1);
    ASSERT_TRUE(WaitFor([&] { return Fills(page) && Fills(own); }));

    const wxSize pageBefore = page->GetClientSize();
    m_frame->SetSize(1100, 800);
    m_manager.GetPane("search").BestSize(400, 300);
    m_manager.Update();
    // The page must also differ from its earlier size, or the old layout would meet the condition
    // before the resize had taken effect.
    EXPECT_TRUE(WaitFor([&] { return page->GetClientSize() != pageBefore && Fills(page) && Fills(own); }));
}

TEST_F(DockingHostTest, TeardownStoresThePanelsSettings)
{
    HostedPane* pane = nullptr;
    CDlgCtrlWnd* page = NewHost(m_tabs, &pane);
    m_tabs->AddPage(page, "page");
    // Deleting the page destroys the host together with its pane. The test never calls
    // StoreSettings, so the file must come from that teardown.
    m_tabs->DeletePage(0);
    Pump();
    IniFile file;
    ASSERT_TRUE(file.Load((m_folder.Path() / "HostedPane.ini").string()));
    EXPECT_EQ(file.GetString("Setting", "Saved", ""), "1");
}

TEST_F(DockingHostTest, ContextMenuOfThePanelStopsAtTheHost)
{
    HostedPane* pane = nullptr;
    CDlgCtrlWnd* page = NewHost(m_tabs, &pane);
    m_tabs->AddPage(page, "page");
    int reachedFrame = 0;
    m_frame->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++reachedFrame; });
    // Context menu events climb from a window to its parents, so without a stop at the host this
    // one would reach the frame.
    wxContextMenuEvent fromPanel(wxEVT_CONTEXT_MENU, pane->GetId());
    fromPanel.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(fromPanel);
    EXPECT_EQ(reachedFrame, 0);
    // The counter-check: the same kind of event sent by the host itself does arrive, so the zero
    // above is not due to a binding that does not work.
    wxContextMenuEvent fromHost(wxEVT_CONTEXT_MENU, page->GetId());
    fromHost.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(fromHost);
    EXPECT_EQ(reachedFrame, 1);
}

namespace {

wxAuiFloatingFrame* FloatingFrameOf(wxWindow* window)
{
    // Climbs the parents, starting with the window itself. A docked window has no floating frame
    // above it and gives null.
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (auto* floating = wxDynamicCast(w, wxAuiFloatingFrame))
            return floating;
    }
    return nullptr;
}

bool InsideDisplay(wxWindow* window)
{
    const wxRect display = wxDisplay(0u).GetGeometry();
    return display.Contains(window->GetRect());
}

} // namespace

TEST_F(DockingHostTest, FloatingPaneHalfOffTheDisplayIsMovedBackIn)
{
    m_frame->Show();
    const wxRect display = wxDisplay(0u).GetGeometry();
    HostedPane* pane = nullptr;
    CDlgCtrlWnd* host = NewHost(m_frame, &pane);
    // The pane starts 150 pixels from the right edge with a width of 300, so about half of it lies
    // outside.
    m_manager.AddPane(host, wxAuiPaneInfo()
                                .Name("day")
                                .Caption("day")
                                .Float()
                                .FloatingPosition(display.GetRight() - 150, 100)
                                .FloatingSize(300, 200));
    m_manager.Update();
    wxAuiFloatingFrame* floating = FloatingFrameOf(host);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(WaitFor([&] { return InsideDisplay(floating); }));

    // A change of the displays brings it back again.
    floating->Move(display.GetRight() - 100, display.GetBottom() - 50);
    // Waits until the frame really is outside. Otherwise the last wait could pass on the old
    // position, before the move had been carried out.
    ASSERT_TRUE(WaitFor([&] { return !InsideDisplay(floating); }));
    // No display really changes here, so the event is made by hand and sent to the floating frame.
    wxDisplayChangedEvent changed;
    changed.SetEventObject(floating);
    floating->GetEventHandler()->ProcessEvent(changed);
    EXPECT_TRUE(WaitFor([&] { return InsideDisplay(floating); }));

    // Docked, nothing to do.
    HostedPane* docked = nullptr;
    CDlgCtrlWnd* dockedHost = NewHost(m_frame, &docked);
    m_manager.AddPane(dockedHost, wxAuiPaneInfo().Name("docked").Left());
    m_manager.Update();
    EXPECT_FALSE(dockedHost->FitFloatingFrame());
}
