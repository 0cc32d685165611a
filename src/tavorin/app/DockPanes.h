#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDlgCtrlWnd;
class CPaneDialogBase;
class IniFile;
class wxAuiManager;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxFrame;
class wxWindow;
class DockPaneHost;
class TabGroupNotebook;

// One docking pane of the main window: a page of the tab group (the docked summary, day and
// settings panes) or an AUI pane of its own (the floating search pane). The pane rules ask
// IsVisible (in front); the show-or-hide commands and their check marks ask IsShown.
class DockPane {
public:
    int GetId() const { return m_id; }
    const std::string& GetCaption() const { return m_caption; }
    CDlgCtrlWnd* GetPage() const { return m_page; }
    bool IsInGroup() const { return m_inGroup; }

    // Shows the pane in front: a removed page goes back to where it was, is selected, and the group
    // is shown; a pane of its own is shown with the keyboard, in its first field (its frame in front
    // when it floats).
    void Show();
    // Takes the pane away: a page is removed from the group (which hides when it has no page left),
    // remembering its place; a pane of its own is hidden.
    void Hide();
    // The selected page of a shown group, or a shown pane of its own.
    bool IsVisible() const;
    // Whether a page is among the group's tabs (selected or not).
    bool IsInTabs() const;
    // A page among the tabs of a shown group (in front or not), or a shown pane of its own.
    bool IsShown() const;

    // Puts the pane's content into its page, a CDlgCtrlWnd (the content is made with GetPage() as
    // parent): it fills the page and is started with InitDialog. It takes the place of a waiting content.
    void Host(CPaneDialogBase* content);
    // Hosts what make makes (with GetPage() as parent) once the page first shows, or once its content is
    // first asked for: a pane nobody has looked at costs nothing. A page showing already hosts it now.
    void HostWhenShown(std::function<CPaneDialogBase*()> make);
    // The hosted content; a content waiting for its page to show is hosted first.
    CPaneDialogBase* GetContent() const;
    // The hosted content, none while it waits for its page to show.
    CPaneDialogBase* GetHostedContent() const;
    // At teardown: the hosted content writes its settings (once; the page's end does it otherwise).
    void StoreSettings();

private:
    friend class DockPaneHost;
    DockPane(DockPaneHost& host, int id, std::string caption, CDlgCtrlWnd* page, bool inGroup);

    void HostWaitingContent() const;
    void TakeKeyboard();

    DockPaneHost& m_host;
    int m_id;
    std::string m_caption;
    CDlgCtrlWnd* m_page;
    bool m_inGroup;
    size_t m_place = 0; // where a removed page goes back
    bool m_floatsWhenShown = false; // a hidden floating pane waiting docked until it first shows
    // The content still to be made, until the page first shows or the content is asked for.
    mutable std::function<CPaneDialogBase*()> m_makeContent;
};

// The docking panes of the main window over its AUI manager: the centre window, one tab group (a
// notebook in one AUI pane at the right) and panes of their own. Each pane's page is a CDlgCtrlWnd
// that the host makes; the host decides where it shows.
class DockPaneHost {
public:
    static constexpr const char* kLayoutSection = "DockingLayout";

    DockPaneHost(wxFrame* frame, wxAuiManager& aui);
    ~DockPaneHost();
    DockPaneHost(const DockPaneHost&) = delete;
    DockPaneHost& operator=(const DockPaneHost&) = delete;

    void SetCentre(wxWindow* centre);
    wxAuiNotebook* GetGroup() const;

    DockPane& AddPage(int id, const std::string& caption, bool shown);
    DockPane& AddOwnPane(int id, const std::string& caption, const wxSize& size, bool shown);
    // Places the group at the right with its size, once every pane is added.
    void Finish(const wxSize& groupSize);

    DockPane* Find(int id) const;
    const std::vector<std::unique_ptr<DockPane>>& GetPanes() const { return m_panes; }
    // The pane whose window holds the focused window; none for the centre or elsewhere.
    DockPane* PaneOfFocus() const;

    // The layout as the profile keeps it, and back; a layout that does not fit these panes leaves
    // the default one.
    void StoreLayout(IniFile& profile) const;
    bool RestoreLayout(const IniFile& profile);

    // Called after a pane was shown or hidden by the user (tab or caption close buttons).
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    friend class DockPane;
    void InsertPage(DockPane& pane);
    void RemovePage(DockPane& pane);
    bool IsGroupShown() const;
    void ShowGroup(bool shown);
    void UpdateGroupCaption();
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    std::string CurrentTabs() const;
    // Holds the frame's layout and the tab group's tab height while pages are added or a layout restored.
    void HoldUpdates(bool held);
    void HoldFloatingFrame(DockPane& pane);
    std::string SavePerspective() const;
    bool ApplyTabs(const std::string& tabs, int selected);

    wxFrame* m_frame;
    wxAuiManager& m_aui;
    TabGroupNotebook* m_group = nullptr;
    std::vector<std::unique_ptr<DockPane>> m_panes;
    std::function<void()> m_onChange;
    std::string m_defaultPerspective;
    std::string m_defaultTabs;
    int m_defaultSelected = -1;
    // While the panes are being added or a layout restored, a change of tab does not lay the frame out:
    // Finish and RestoreLayout do it once at their end.
    bool m_updatesHeld = true;
};
