#include "MainFrame.h"

#include "AppIcons.h"
#include "CellPropHourCtrl.h"
#include "ClipboardMonitor.h"
#include "CommandIds.h"
#include "DlgCtrlWnd.h"
#include "DockPanes.h"
#include "DragFeedback.h"
#include "DragPopupDlg.h"
#include "FallbackAccelerators.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlWorkArea2.h"
#include "GridCtrlYearSchedule.h"
#include "IniFile.h"
#include "MonitorFit.h"
#include "Registry.h"
#include "SearchCtrl.h"
#include "SettingCtrl.h"
#include "SummaryPaneBase.h"
#include "TavorinDoc.h"
#include "TavorinView.h"
#include "WindowPlacement.h"

#include <wx/dnd.h>
#include <wx/statusbr.h>

#include <array>

const char* const CMainFrame::kTitle = "タヴォリ";
const char* const CMainFrame::kRestoredMark = " [自動保存から復元]";
const char* const CMainFrame::kIdleMessage = "レディ";
const char* const CMainFrame::kAutoSaveNotice = "ファイルを自動保存中です。";

namespace {

struct PaneSpec {
    int id;
    const char* caption;
    bool shown;
    SummaryPane::Bit summary; // 0: no summary pane
};

// The tab group in its order, then the floating search pane.
constexpr std::array<PaneSpec, 6> kGroupPanes = {{
    {PaneId::YearScheduleSum, "年間計画集計", true, SummaryPane::YearScheduleSum},
    {PaneId::RoomSubject, "ｸﾗｽ教科集計", true, SummaryPane::RoomSubject},
    {PaneId::TeacherSubject, "先生教科集計", false, SummaryPane::TeacherSubject},
    {PaneId::SubjectRoomWeek, "個別週集計", false, SummaryPane::SubjectRoomWeek},
    {PaneId::Day, "日程", true, SummaryPane::Bit(0)},
    {PaneId::Setting, "設定", true, SummaryPane::Bit(0)},
}};
constexpr PaneSpec kSearchPane = {PaneId::Search, "検索", false, SummaryPane::Bit(0)};

int PaneOfSummary(SummaryPane::Bit bit)
{
    for (const PaneSpec& spec : kGroupPanes)
        if (spec.summary == bit)
            return spec.id;
    return 0;
}

// Files dropped on the window: the first document opens.
class DocumentDropTarget : public wxFileDropTarget {
public:
    explicit DocumentDropTarget(CMainFrame& frame) : m_frame(frame) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<std::string> paths;
        for (const wxString& name : names)
            paths.push_back(name.utf8_string());
        // After the drop has finished: opening asks questions and must not run inside it.
        m_frame.CallAfter([frame = &m_frame, paths] { frame->OpenDroppedFiles(paths); });
        return true;
    }

private:
    CMainFrame& m_frame;
};

} // namespace

CMainFrame::CMainFrame(CTavorinDoc& doc)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kTitle), wxDefaultPosition, wxSize(1280, 860),
              wxDEFAULT_FRAME_STYLE, "CMainFrame"),
      m_doc(doc)
{
    m_aui.SetManagedWindow(this);
    BuildMenuBar();
    BuildToolBar();
    CreateStatusBar(1);
    SetStatusText(wxString::FromUTF8(kIdleMessage));
    BuildPanes();
    BindCommands();
    BindEditCommands();
    AddFallbackKeys();

    m_placement = std::make_unique<PlacementKeeper>(*this);
    ReadProfile([this](const IniFile& profile) {
        m_placement->Restore(profile, kPlacementKey);
        m_panes->RestoreLayout(profile);
    });
    // Wholly on the work area, whatever size was stored or the screen is: a window taller than the
    // work area would come up with its bottom, the status bar and the grids' ends, out of reach.
    FitRectToWorkArea(this);
    m_paneSwitcher.Start(m_doc.GetViewMatrixType(), VisibleSummaryPanes());

    m_clipboard = std::make_unique<ClipboardMonitor>(
        [this](const std::optional<std::string>& text) { OnClipboardText(text); });
    m_clipboard->Refresh();
    m_doc.AddReceiver(this);
    SetDropTarget(new DocumentDropTarget(*this));
    m_view->SetDropTarget(new DocumentDropTarget(*this));
    m_dragFeedback = std::make_unique<DragFeedback>(*this, m_doc);
    m_view->SetDragFeedback(m_dragFeedback.get());
    Bind(EVT_DRAG_CANCEL, &CMainFrame::OnDragCancel, this);
    m_view->OnInitialUpdate();
    HostSettingAndSearchPanes();
    HostDayPane();
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleTitle, this);
    // Drawing the window's icons loads the UI face at five sizes: they are set at the first idle time after
    // the window has painted (or while it starts minimised), so that it comes up without waiting for them.
    m_view->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        m_viewPainted = true;
    });
    Bind(wxEVT_IDLE, &CMainFrame::OnIdleIcons, this);
    // A monitor taken away must not leave the window out of reach.
    Bind(wxEVT_DISPLAY_CHANGED, [this](wxDisplayChangedEvent& event) {
        event.Skip();
        FitRectToWorkArea(this);
    });
    CallAfter(&CMainFrame::OnPostCreate);
}

CMainFrame::~CMainFrame()
{
    Teardown();
}

void CMainFrame::BuildPanes()
{
    m_panes = std::make_unique<DockPaneHost>(this, m_aui);
    m_view = new CTavorinView(this, m_doc);
    m_view->SetAfterUpdate([this] { PostRefreshPanes(); });
    m_panes->SetCentre(m_view);
    // Until their contents are hosted, the pages are empty under their captions.
    for (const PaneSpec& spec : kGroupPanes)
        m_panes->AddPage(spec.id, spec.caption, spec.shown);
    m_panes->AddOwnPane(kSearchPane.id, kSearchPane.caption, wxSize(300, 200), kSearchPane.shown);
    m_panes->Finish(wxSize(340, 700));
    m_panes->SetChangeHandler([this] { UpdateWindowUI(wxUPDATE_UI_RECURSE); });
}

void CMainFrame::HostDayPane()
{
    DockPane* pane = GetPane(PaneId::Day);
    pane->HostWhenShown([this, pane] {
        auto* day = new CCellPropHourCtrl(pane->GetPage(), m_doc);
        day->SetYearPlanGrid(m_view->GetYearPlanGrid());
        return day;
    });
}

void CMainFrame::Teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // Nothing of the clipboard may reach a document that is being torn down.
    m_clipboard.reset();
    m_doc.RemoveReceiver(this);
    m_view->SetDragFeedback(nullptr);
    m_dragFeedback.reset();
    m_view->Detach();
    if (auto* day = dynamic_cast<CCellPropHourCtrl*>(GetPane(PaneId::Day)->GetHostedContent()))
        day->Detach();
    // Before the document's teardown, which writes the per-user settings the panes keep theirs in.
    for (const auto& pane : m_panes->GetPanes())
        pane->StoreSettings();
    m_doc.ClearAll();
    UpdateProfile([this](IniFile& profile) {
        m_placement->Store(profile, kPlacementKey);
        m_panes->StoreLayout(profile);
    });
    m_keys.reset();
    m_placement.reset();
    m_aui.UnInit();
}

bool CMainFrame::Destroy()
{
    Teardown();
    return wxFrame::Destroy();
}

void CMainFrame::OnDragCancel(wxCommandEvent&)
{
    if (m_tornDown)
        return;
    m_dragFeedback->Clear();
    for (CGridCtrlBase2* grid : {static_cast<CGridCtrlBase2*>(m_view->GetTimetableGrid()),
                                 static_cast<CGridCtrlBase2*>(m_view->GetWorkAreaGrid())})
        if (grid)
            grid->GetBody()->CancelDrag();
    m_doc.ClearDragMarks();
    m_doc.ClearSwapMarks();
}

void CMainFrame::HostSettingAndSearchPanes()
{
    if (DockPane* pane = GetPane(PaneId::Setting))
        pane->HostWhenShown([this, pane] { return new CSettingCtrl(pane->GetPage(), m_doc); });
    if (DockPane* pane = GetPane(PaneId::Search)) {
        pane->HostWhenShown([this, pane] {
            auto* search = new CSearchCtrl(pane->GetPage(), m_doc,
                                           [this](const std::string& key, const CPoint& step, const CPoint* start) {
                                               return m_view->FindText(key, step, start);
                                           });
            search->SetCloseHandler([pane] { pane->Hide(); });
            return search;
        });
    }
}

DockPane* CMainFrame::GetPane(int id) const
{
    return m_panes->Find(id);
}

void CMainFrame::ShowAutoSaveNotice(bool shown)
{
    SetStatusText(wxString::FromUTF8(shown ? kAutoSaveNotice : kIdleMessage));
    if (shown && GetStatusBar())
        GetStatusBar()->Update();
}

bool CMainFrame::RunCommand(int id)
{
    return FallbackAccelerators::RunCommand(this, id);
}

int CMainFrame::VisibleSummaryPanes() const
{
    int visible = 0;
    for (SummaryPane::Bit bit : SummaryPane::kAll)
        if (const DockPane* pane = GetPane(PaneOfSummary(bit)); pane && pane->IsVisible())
            visible |= bit;
    return visible;
}

void CMainFrame::ShowSummaryPane(SummaryPane::Bit bit)
{
    if (DockPane* pane = GetPane(PaneOfSummary(bit)))
        pane->Show();
}

void CMainFrame::TogglePane(int paneId)
{
    DockPane* pane = GetPane(paneId);
    if (!pane)
        return;
    // As its check mark says: a shown pane goes, also from behind another tab.
    if (pane->IsShown())
        pane->Hide();
    else
        pane->Show();
}

void CMainFrame::OnPostCreate()
{
    // Selects the docked pane in front again once the window is up, which gives its tab the keyboard focus.
    for (int id : {PaneId::RoomSubject, PaneId::TeacherSubject, PaneId::Setting, PaneId::Day, PaneId::SubjectRoomWeek,
                   PaneId::YearScheduleSum})
        if (DockPane* pane = GetPane(id); pane && pane->IsInGroup() && pane->IsVisible())
            pane->Show();
}

void CMainFrame::OnViewMatrixTypeChanged(CTavorinDoc*, int oldType, int newType)
{
    // After the document and every other receiver have finished with the change.
    CallAfter([this, oldType, newType] { SwitchPanes(oldType, newType); });
}

void CMainFrame::SwitchPanes(int oldType, int newType)
{
    (void)newType;
    for (SummaryPane::Bit bit : m_paneSwitcher.Switch(oldType, m_doc.GetViewMatrixType(), VisibleSummaryPanes()))
        ShowSummaryPane(bit);
}

void CMainFrame::PostRefreshPanes()
{
    // After every receiver of the change: the panes have bound their new summaries by then.
    CallAfter([this] {
        for (int id : {PaneId::RoomSubject, PaneId::TeacherSubject})
            if (DockPane* pane = GetPane(id)) {
                // A pane still waiting to be made reads everything when it is.
                if (auto* summary = dynamic_cast<CSummaryPaneBase*>(pane->GetHostedContent()))
                    summary->RefreshGrid();
                else
                    pane->GetPage()->Refresh();
            }
    });
}

void CMainFrame::FocusNextPane(bool forward)
{
    std::vector<wxWindow*> stops = {m_view};
    for (const auto& pane : m_panes->GetPanes())
        if (pane->IsVisible())
            stops.push_back(pane->GetPage());
    size_t current = 0;
    if (const DockPane* focused = m_panes->PaneOfFocus()) {
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i] == focused->GetPage())
                current = i;
    }
    const size_t next = forward ? (current + 1) % stops.size() : (current + stops.size() - 1) % stops.size();
    stops[next]->SetFocus();
}

bool CMainFrame::OpenDroppedFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const std::string ext = path.size() >= 5 ? path.substr(path.size() - 5) : std::string();
        if (wxString::FromUTF8(ext).Lower() != ".tavo")
            continue;
        m_doc.OpenDocumentFile(path);
        RefreshRecentFiles();
        return true;
    }
    return false;
}

void CMainFrame::OnIdleIcons(wxIdleEvent& event)
{
    event.Skip();
    if (m_iconsSet || !(m_viewPainted || IsIconized()))
        return;
    m_iconsSet = true;
    SetIcons(MakeAppIcons());
}

void CMainFrame::OnIdleTitle(wxIdleEvent& event)
{
    event.Skip();
    const std::string& name = m_doc.GetTitle();
    const std::string title =
        (name.empty() ? std::string("無題") : name) + (m_doc.IsRestored() ? kRestoredMark : "") + " - " + kTitle;
    if (title != m_shownTitle) {
        m_shownTitle = title;
        SetTitle(wxString::FromUTF8(title));
    }
}
