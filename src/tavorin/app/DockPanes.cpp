/*
 * Arranges the main window's panes around a centre: pages sharing one tabbed notebook, and panes
 * of their own that start out floating. DockPaneHost owns the DockPane objects and the notebook's
 * place in the docking manager; a DockPane shows, hides and fills its own page through the host.
 * Pages are added first, then Finish lays the window out once and records the default layout,
 * which RestoreLayout falls back to. Tabs are kept as a list of ids beside the manager's
 * perspective, because the perspective knows the notebook only as a single pane.
 */
#include "DockPanes.h"

#include "DialogBase.h"
#include "DlgCtrlWnd.h"
#include "IniFile.h"
#include "TextUtils.h"
#include "TypingWindow.h"
#include "WindowOnScreen.h"

#include <wx/aui/aui.h>
#include <wx/frame.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// RestoreLayout refuses a layout stored under another number and leaves the window as it is.
constexpr int kLayoutVersion = 1;
// A saved perspective finds its panes again by these names, so changing one makes the layouts
// stored before it unusable.
constexpr const char* kCentreName = "centre";
constexpr const char* kGroupName = "tabs";

// Id 12 gives "pane12". The name goes into the saved perspective, so a pane must keep its id from
// run to run.
std::string OwnPaneName(int id)
{
    return FormatStr("pane%d", id);
}

// Reads ids such as "3, 5" into {3, 5}. A single bad item drops the whole list: "3,,5" and "3,x"
// both give an empty one, the same as an empty text.
std::vector<int> ParseIds(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        const std::string trimmed = TrimBlanks(item);
        if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string::npos)
            return {};
        ids.push_back(ParseIntPrefix(trimmed));
    }
    return ids;
}

} // namespace

// The tab group's notebook works out its tab height from every tab's text on each page added; while the
// host adds pages in a batch it is worked out once, at the batch's end, from the same tabs.
class TabGroupNotebook : public wxAuiNotebook {
public:
    using wxAuiNotebook::wxAuiNotebook;

    void HoldTabHeight(bool held)
    {
        // The flag changes first, since the override below refuses to work while it is set.
        m_held = held;
        if (!held)
            UpdateTabCtrlHeight();
    }

protected:
    bool UpdateTabCtrlHeight() override { return !m_held && wxAuiNotebook::UpdateTabCtrlHeight(); }

private:
    bool m_held = false;
};

// ---------------------------------------------------------------------------------------------------
// DockPane

DockPane::DockPane(DockPaneHost& host, int id, std::string caption, CDlgCtrlWnd* page, bool inGroup)
    : m_host(host), m_id(id), m_caption(std::move(caption)), m_page(page), m_inGroup(inGroup)
{
}

// Drops a content still waiting to be made, so that a later show does not replace this one.
void DockPane::Host(CPaneDialogBase* content)
{
    m_makeContent = nullptr;
    m_page->SetHostedDialog(content);
}

void DockPane::HostWhenShown(std::function<CPaneDialogBase*()> make)
{
    m_makeContent = std::move(make);
    // A page in the tabs shows as a window, but an own pane must be judged by the manager's entry,
    // as its page stays shown inside a hidden frame.
    const bool showing = m_inGroup ? IsInTabs() && m_page->IsShown() : m_host.m_aui.GetPane(m_page).IsShown();
    if (showing) {
        HostWaitingContent();
        return;
    }
    // The handler stays bound for good; once the content is made, further shows find nothing
    // waiting and do nothing.
    m_page->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            HostWaitingContent();
    });
}

void DockPane::HostWaitingContent() const
{
    if (!m_makeContent)
        return;
    // The maker is taken out before it is called, so a call that comes back here while the content
    // is being made does not make a second one.
    const auto make = std::move(m_makeContent);
    m_makeContent = nullptr;
    m_page->SetHostedDialog(make());
}

// Makes a waiting content on demand, even while the pane is hidden. Callers that only want what
// already exists use GetHostedContent.
CPaneDialogBase* DockPane::GetContent() const
{
    HostWaitingContent();
    return m_page->GetHostedDialog();
}

CPaneDialogBase* DockPane::GetHostedContent() const
{
    return m_page->GetHostedDialog();
}

// Goes by the hosted content, so a pane that was not opened is not filled merely to store its
// settings.
void DockPane::StoreSettings()
{
    if (CPaneDialogBase* content = GetHostedContent())
        content->StoreSettings();
}

bool DockPane::IsInTabs() const
{
    return m_inGroup && m_host.m_group->GetPageIndex(m_page) != wxNOT_FOUND;
}

void DockPane::Show()
{
    if (!m_inGroup) {
        wxAuiPaneInfo& info = m_host.m_aui.GetPane(m_page);
        // The layout shows a floating pane's frame only when it takes the frame for hidden.
        if (info.frame)
            ForgetLateMapping(*info.frame);
        // A pane held back by HoldFloatingFrame turns floating again before the layout runs, so
        // that the manager makes its frame now.
        const bool floated = m_floatsWhenShown;
        if (floated)
            info.Float();
        m_floatsWhenShown = false;
        info.Show();
        m_host.m_aui.Update();
        // Its page stays shown inside its frame while the frame is hidden, so it hears no show of its own.
        HostWaitingContent();
        // The content has to be in place by now, as the frame is fitted round it and the keyboard
        // goes to one of its controls.
        if (floated)
            m_page->FitFloatingFrame();
        TakeKeyboard();
        return;
    }
    // The page must be in the notebook before its index is asked for; otherwise the index would be
    // wxNOT_FOUND.
    if (!IsInTabs())
        m_host.InsertPage(*this);
    // Selecting the page in front again gives its tab the focus; a new page in front changes the caption
    // and lays the frame out (OnPageChanged).
    m_host.m_group->SetSelection(static_cast<size_t>(m_host.m_group->GetPageIndex(m_page)));
    if (!m_host.IsGroupShown())
        m_host.ShowGroup(true);
}

void DockPane::Hide()
{
    if (!m_inGroup) {
        m_host.m_aui.GetPane(m_page).Hide();
        m_host.m_aui.Update();
        return;
    }
    if (IsInTabs())
        m_host.RemovePage(*this);
}

// A page whose top-level window is not the main frame is floating, and that frame has to be
// brought up as well; in a docked pane setting the focus is enough. Without a content there is no
// control to focus.
void DockPane::TakeKeyboard()
{
    CPaneDialogBase* content = GetHostedContent();
    wxWindow* first = content ? FirstChangeableControl(*content) : nullptr;
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_page));
    if (frame && frame != m_host.m_frame)
        BringUpForTyping(*frame, first, *m_host.m_frame);
    else if (first)
        first->SetFocus();
}

// For a tab this means being the one in front; IsShown also accepts a tab behind another, as long
// as the group is shown.
bool DockPane::IsVisible() const
{
    if (!m_inGroup)
        return m_host.m_aui.GetPane(m_page).IsShown();
    const int selected = m_host.m_group->GetSelection();
    return m_host.IsGroupShown() && selected != wxNOT_FOUND &&
           m_host.m_group->GetPage(static_cast<size_t>(selected)) == m_page;
}

bool DockPane::IsShown() const
{
    if (!m_inGroup)
        return m_host.m_aui.GetPane(m_page).IsShown();
    return m_host.IsGroupShown() && IsInTabs();
}

// ---------------------------------------------------------------------------------------------------
// DockPaneHost

DockPaneHost::DockPaneHost(wxFrame* frame, wxAuiManager& aui) : m_frame(frame), m_aui(aui)
{
    m_group = new TabGroupNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(340, 700),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                       wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_WINDOWLIST_BUTTON);
    // Held until Finish, so that adding the pages neither measures the tabs nor lays out the
    // window each time.
    HoldUpdates(true);
    m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &DockPaneHost::OnPageClose, this);
    m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &DockPaneHost::OnPageChanged, this);
}

// The notebook is a child of the frame and may outlive the host, so its events must no longer
// reach this object.
DockPaneHost::~DockPaneHost()
{
    m_group->Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &DockPaneHost::OnPageClose, this);
    m_group->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &DockPaneHost::OnPageChanged, this);
}

wxAuiNotebook* DockPaneHost::GetGroup() const
{
    return m_group;
}

void DockPaneHost::HoldUpdates(bool held)
{
    m_updatesHeld = held;
    m_group->HoldTabHeight(held);
}

void DockPaneHost::SetCentre(wxWindow* centre)
{
    m_aui.AddPane(centre, wxAuiPaneInfo().Name(kCentreName).CenterPane().PaneBorder(false));
}

// The panes are held by pointer, so the returned reference stays valid as more are added. The
// place counts the group pages before this one: with two tabs and one own pane already there, a
// new page gets place 2.
DockPane& DockPaneHost::AddPage(int id, const std::string& caption, bool shown)
{
    auto* page = new CDlgCtrlWnd(m_group, wxID_ANY, wxString::FromUTF8(caption));
    m_panes.push_back(std::unique_ptr<DockPane>(new DockPane(*this, id, caption, page, true)));
    DockPane& pane = *m_panes.back();
    // Until the user moves tabs, a page goes back to its place in the order the pages were added.
    pane.m_place = static_cast<size_t>(std::count_if(m_panes.begin(), m_panes.end() - 1,
                                                     [](const auto& other) { return other->IsInGroup(); }));
    if (shown)
        m_group->AddPage(page, wxString::FromUTF8(caption), false);
    else
        page->Hide();
    return pane;
}

DockPane& DockPaneHost::AddOwnPane(int id, const std::string& caption, const wxSize& size, bool shown)
{
    auto* page = new CDlgCtrlWnd(m_frame, wxID_ANY, wxString::FromUTF8(caption));
    m_panes.push_back(std::unique_ptr<DockPane>(new DockPane(*this, id, caption, page, false)));
    m_aui.AddPane(page, wxAuiPaneInfo()
                            .Name(OwnPaneName(id))
                            .Caption(wxString::FromUTF8(caption))
                            .Float()
                            .FloatingSize(size)
                            .BestSize(size)
                            .MinSize(wxSize(120, 80))
                            .CloseButton(true)
                            .Show(shown));
    DockPane& pane = *m_panes.back();
    // Has to come before the next layout, which would otherwise make a frame for a hidden pane.
    HoldFloatingFrame(pane);
    return pane;
}

// Call once, after the pages are added. The caption needs the group's entry in the manager, and
// the defaults are read only after the layout has run, so they describe the window as first shown.
void DockPaneHost::Finish(const wxSize& groupSize)
{
    m_aui.AddPane(m_group, wxAuiPaneInfo()
                               .Name(kGroupName)
                               .Right()
                               .BestSize(groupSize)
                               .MinSize(wxSize(120, 120))
                               .CloseButton(true)
                               .MaximizeButton(false)
                               .Show(m_group->GetPageCount() > 0));
    UpdateGroupCaption();
    HoldUpdates(false);
    m_aui.Update();
    m_defaultPerspective = SavePerspective();
    m_defaultTabs = CurrentTabs();
    const DockPane* selected = nullptr;
    for (const auto& pane : m_panes)
        if (pane->IsVisible() && pane->IsInGroup())
            selected = pane.get();
    // At most one tab is in front; -1 stands for none.
    m_defaultSelected = selected ? selected->GetId() : -1;
}

DockPane* DockPaneHost::Find(int id) const
{
    for (const auto& pane : m_panes)
        if (pane->GetId() == id)
            return pane.get();
    return nullptr;
}

// The focus counts as the pane's when it is on the page itself or on a control inside it.
DockPane* DockPaneHost::PaneOfFocus() const
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
        return nullptr;
    for (const auto& pane : m_panes)
        if (pane->GetPage() == focus || pane->GetPage()->IsDescendant(focus))
            return pane.get();
    return nullptr;
}

void DockPaneHost::InsertPage(DockPane& pane)
{
    // Other tabs may have been closed meanwhile: a page remembered at place 4 goes to the end,
    // place 2, when only two tabs are left.
    const size_t place = std::min(pane.m_place, static_cast<size_t>(m_group->GetPageCount()));
    pane.m_page->Show();
    m_group->InsertPage(place, pane.m_page, wxString::FromUTF8(pane.m_caption), false);
}

void DockPaneHost::RemovePage(DockPane& pane)
{
    const int index = m_group->GetPageIndex(pane.m_page);
    if (index == wxNOT_FOUND)
        return;
    // Remembered so that InsertPage can put the page back where the user last had it.
    pane.m_place = static_cast<size_t>(index);
    // RemovePage takes out the tab but keeps the window, which is then hidden by hand. The group
    // goes with its last tab, so no empty notebook stays behind.
    m_group->RemovePage(static_cast<size_t>(index));
    pane.m_page->Hide();
    if (m_group->GetPageCount() == 0)
        ShowGroup(false);
    else
        UpdateGroupCaption();
}

bool DockPaneHost::IsGroupShown() const
{
    return m_aui.GetPane(m_group).IsShown();
}

void DockPaneHost::ShowGroup(bool shown)
{
    m_aui.GetPane(m_group).Show(shown);
    UpdateGroupCaption();
    m_aui.Update();
}

// Gives the group's pane the title of the tab in front. Changes only the manager's entry; it shows
// after the next Update.
void DockPaneHost::UpdateGroupCaption()
{
    wxAuiPaneInfo& info = m_aui.GetPane(m_group);
    // Page changes can arrive before Finish has added the group, when the manager has no entry for
    // it.
    if (!info.IsOk())
        return;
    const int selected = m_group->GetSelection();
    info.Caption(selected == wxNOT_FOUND ? wxString() : m_group->GetPageText(static_cast<size_t>(selected)));
}

void DockPaneHost::OnPageClose(wxAuiNotebookEvent& event)
{
    // The notebook would delete the page: it is only taken out, to come back on Show.
    event.Veto();
    const int index = event.GetSelection();
    if (index == wxNOT_FOUND)
        return;
    wxWindow* page = m_group->GetPage(static_cast<size_t>(index));
    for (const auto& pane : m_panes) {
        if (pane->GetPage() != page)
            continue;
        const int id = pane->GetId();
        // Put off until the notebook has finished with its own event, since Hide removes the page
        // it is still handling. The id is looked up again at that time. m_onChange is told only of
        // closes by the tab's button, not of calls to Hide.
        m_frame->CallAfter([this, id] {
            if (DockPane* closed = Find(id))
                closed->Hide();
            if (m_onChange)
                m_onChange();
        });
    }
}

void DockPaneHost::OnPageChanged(wxAuiNotebookEvent& event)
{
    event.Skip();
    UpdateGroupCaption();
    // In a batch, whoever holds the updates lays the window out once at the end.
    if (!m_updatesHeld)
        m_aui.Update();
}

// Lists the ids in the notebook's page order, such as "3,1,7", the form ApplyTabs reads back.
std::string DockPaneHost::CurrentTabs() const
{
    std::string tabs;
    for (size_t i = 0; i < m_group->GetPageCount(); ++i) {
        for (const auto& pane : m_panes) {
            if (pane->GetPage() == m_group->GetPage(i))
                tabs += (tabs.empty() ? "" : ",") + FormatStr("%d", pane->GetId());
        }
    }
    return tabs;
}

bool DockPaneHost::ApplyTabs(const std::string& tabs, int selected)
{
    const std::vector<int> ids = ParseIds(tabs);
    // The list is checked whole before anything is touched, so a refusal leaves the tabs as they
    // were. An unknown id, an own pane or a repeated id, as in "2,5,2", refuses it.
    std::set<int> seen;
    for (int id : ids) {
        const DockPane* pane = Find(id);
        if (!pane || !pane->IsInGroup() || !seen.insert(id).second)
            return false;
    }
    // The pages behind move up after each removal, so taking out page 0 until none is left empties
    // the notebook.
    while (m_group->GetPageCount() > 0) {
        wxWindow* page = m_group->GetPage(0);
        m_group->RemovePage(0);
        page->Hide();
    }
    // With "5,2" pane 5 gets place 0 and pane 2 place 1; pages not in the list keep the place they
    // had.
    for (const auto& pane : m_panes) {
        const auto found = std::find(ids.begin(), ids.end(), pane->GetId());
        if (found != ids.end())
            pane->m_place = static_cast<size_t>(found - ids.begin());
    }
    for (int id : ids) {
        DockPane* pane = Find(id);
        pane->m_page->Show();
        m_group->AddPage(pane->m_page, wxString::FromUTF8(pane->m_caption), false);
    }
    // A selected id that is unknown or not among the tabs, such as -1, is passed over, and the
    // call still succeeds.
    if (const DockPane* pane = Find(selected); pane && pane->IsInTabs())
        m_group->SetSelection(static_cast<size_t>(m_group->GetPageIndex(pane->GetPage())));
    return true;
}

void DockPaneHost::HoldFloatingFrame(DockPane& pane)
{
    // The docking manager makes the frame of every floating pane, hidden or not, whenever it lays the
    // window out: a hidden one waits docked out of sight and floats again, at its place and size, when it
    // first shows.
    wxAuiPaneInfo& info = m_aui.GetPane(pane.m_page);
    // A pane that is shown, docked or already has a frame needs no holding, and the flag is
    // cleared for it.
    pane.m_floatsWhenShown = info.IsFloating() && !info.IsShown() && !info.frame;
    if (!pane.m_floatsWhenShown)
        return;
    info.Dock();
    // A content asked for meanwhile is laid out as it will show.
    if (info.floating_size.IsFullySpecified())
        pane.m_page->SetSize(info.floating_size);
}

// Flips the held panes to floating for the moment of saving and back again. No Update may come
// between, or the manager would make the frames being held back.
std::string DockPaneHost::SavePerspective() const
{
    // A pane waiting docked is kept as the floating pane it is.
    for (const auto& pane : m_panes)
        if (pane->m_floatsWhenShown)
            m_aui.GetPane(pane->m_page).Float();
    const std::string perspective = m_aui.SavePerspective().utf8_string();
    for (const auto& pane : m_panes)
        if (pane->m_floatsWhenShown)
            m_aui.GetPane(pane->m_page).Dock();
    return perspective;
}

// Writes the four values RestoreLayout reads; "Selected" is -1 when no tab is in front.
void DockPaneHost::StoreLayout(IniFile& profile) const
{
    profile.SetInt(kLayoutSection, "Version", kLayoutVersion);
    profile.SetString(kLayoutSection, "Perspective", SavePerspective());
    profile.SetString(kLayoutSection, "Tabs", CurrentTabs());
    const int selected = m_group->GetSelection();
    int selectedId = -1;
    for (const auto& pane : m_panes)
        if (selected != wxNOT_FOUND && pane->GetPage() == m_group->GetPage(static_cast<size_t>(selected)))
            selectedId = pane->GetId();
    profile.SetInt(kLayoutSection, "Selected", selectedId);
}

bool DockPaneHost::RestoreLayout(const IniFile& profile)
{
    if (profile.GetInt(kLayoutSection, "Version", 0) != kLayoutVersion)
        return false;
    const std::string perspective = profile.GetString(kLayoutSection, "Perspective", std::string());
    // The tabs change page by page; the layout is brought up to date once, at the end.
    HoldUpdates(true);
    // The checks run in order and stop at the first failure. The tabs may already have changed by
    // then, so the fallback below puts back both the default tabs and the default perspective.
    bool restored = !perspective.empty() &&
                    ApplyTabs(profile.GetString(kLayoutSection, "Tabs", std::string()),
                              profile.GetInt(kLayoutSection, "Selected", -1)) &&
                    m_aui.LoadPerspective(wxString::FromUTF8(perspective), false);
    // A layout that lost the centre or speaks of other panes is no layout of this window.
    restored = restored && m_aui.GetPane(kCentreName).IsShown() && m_aui.GetPane(kGroupName).IsOk();
    if (!restored) {
        ApplyTabs(m_defaultTabs, m_defaultSelected);
        m_aui.LoadPerspective(wxString::FromUTF8(m_defaultPerspective), false);
    }
    for (const auto& pane : m_panes) {
        if (pane->IsInGroup())
            continue;
        // The perspective carries the captions of the time it was saved; the current ones are set
        // over them.
        m_aui.GetPane(pane->GetPage()).Caption(wxString::FromUTF8(pane->GetCaption()));
        // Loading has set the pane's state anew, so whether it must wait docked is decided again,
        // before the Update below.
        HoldFloatingFrame(*pane);
    }
    // The loaded perspective may show the group although the tab list was empty.
    if (m_group->GetPageCount() == 0)
        m_aui.GetPane(m_group).Hide();
    UpdateGroupCaption();
    HoldUpdates(false);
    m_aui.Update();
    return restored;
}
