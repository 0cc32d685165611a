#pragma once

#include "CommandSlots.h"
#include "PaneSwitching.h"
#include "TavorinDocReceiver.h"
#include "TermInfo.h"
#include "ToolTipClosing.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ClipboardMonitor;
class CTavorinDoc;
class DockPane;
class DockPaneHost;
class DragFeedback;
class FallbackAccelerators;
class PlacementKeeper;
class CTavorinView;
class wxClipboardTextEvent;
class wxMenu;

// The pane ids of the main window.
namespace PaneId {
enum : int {
    RoomSubject = 315,     // "ｸﾗｽ教科集計"
    Day = 316,             // "日程"
    SubjectRoomWeek = 317, // "個別週集計"
    YearScheduleSum = 318, // "年間計画集計"
    Setting = 320,         // "設定"
    Search = 321,          // "検索"
    TeacherSubject = 322,  // "先生教科集計"
};
}

// The main window: menus, toolbar, status bar, the centre view and seven docking panes (six as the
// tabs of one group at the right, the search pane floating). It routes the edit commands to the
// focused text control or to the document, shows and hides the panes, brings the summary panes for
// a new view type to the front, and hands the clipboard's changes to the document.
//
// Work that other parts of the program provide is plugged in from outside: command slots (see
// CommandSlots) and the two dialogs of OnEditTerm and EditDefaultYearHours.
class CMainFrame : public wxFrame, public CTavorinDocReceiver {
public:
    static const char* const kTitle;
    // After the document's name while it is restored from an autosave copy and not yet saved.
    static const char* const kRestoredMark;
    static const char* const kIdleMessage;
    static const char* const kAutoSaveNotice;
    static constexpr const char* kPlacementKey = "Window Placement";

    struct TermEdit {
        int termCount = 0;
        std::vector<TermInfo> terms;
    };
    // The term dialog: (parent, the calendar year of April of the school year, term count, terms);
    // the edited count and terms on OK.
    using TermDialog =
        std::function<std::optional<TermEdit>(wxWindow* parent, int aprilYear, int termCount, const std::vector<TermInfo>& terms)>;
    // The standard-hours dialog over the document; true for OK.
    using StandardHoursDialog = std::function<bool(wxWindow* parent, CTavorinDoc& doc)>;

    // Places the window and its panes as the per-user profile keeps them (a layout that fails
    // gives the default one).
    explicit CMainFrame(CTavorinDoc& doc);
    ~CMainFrame() override;

    // Before the window goes: stops listening, tears the document's model down, and stores the
    // placement, the layout and the panes' settings. Runs once; Destroy runs it.
    void Teardown();
    bool Destroy() override;

    CTavorinDoc& GetDocument() const { return m_doc; }
    CommandSlots& GetCommandSlots() { return m_slots; }
    void SetTermDialog(TermDialog dialog) { m_termDialog = std::move(dialog); }
    void SetStandardHoursDialog(StandardHoursDialog dialog) { m_standardHoursDialog = std::move(dialog); }

    DockPane* GetPane(int id) const;
    CTavorinView* GetView() const { return m_view; }
    DockPaneHost& GetPaneHost() const { return *m_panes; }
    DragFeedback& GetDragFeedback() const { return *m_dragFeedback; }
    // A drag cancelled from its popup: the feedback goes, the bodies of the timetable and the holding
    // place end their drag and the document its marks.
    void OnDragCancel(wxCommandEvent& event);

    // Shows the notice, painted at once since the write that follows keeps the loop busy; false
    // brings the idle text back.
    void ShowAutoSaveNotice(bool shown);

    // Runs a command as its menu item or key would: false when it is disabled.
    bool RunCommand(int id);
    // The visible summary panes as a SummaryPane bit set.
    int VisibleSummaryPanes() const;
    // The recent files menu after the list changed.
    void RefreshRecentFiles();
    // Refreshes the two summary panes that follow the master lists, after the current events.
    void PostRefreshPanes();

    // The first ".tavo" of dropped files opens as File > Open would; false when there was none.
    bool OpenDroppedFiles(const std::vector<std::string>& paths);

    // --- the edit commands ---
    void OnEditCopy(wxCommandEvent& event);
    void OnEditCut(wxCommandEvent& event);
    void OnEditPaste(wxCommandEvent& event);
    // The standard-hours edit (the question about the whole year only with ask).
    void EditDefaultYearHours(bool ask);
    void OnEditTerm(wxCommandEvent& event);

    // --- the document's events ---
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

private:
    void BuildMenuBar();
    wxMenu* BuildFileMenu();
    void BuildToolBar();
    void BuildPanes();
    // The contents of the settings and search panes, once the view exists.
    void HostSettingAndSearchPanes();
    // The day pane, once the view has made its grids.
    void HostDayPane();
    void BindCommands();
    void BindEditCommands();
    void AddFallbackKeys();
    void OnPostCreate();
    void SwitchPanes(int oldType, int newType);
    void ShowSummaryPane(SummaryPane::Bit bit);
    void TogglePane(int paneId);
    void FocusNextPane(bool forward);
    void OnClipboardText(const std::optional<std::string>& text);
    void HandClipboardToDocument();
    void OnTextCopied(wxClipboardTextEvent& event);
    void OnUpdateCopyCut(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnIdleTitle(wxIdleEvent& event);
    void OnIdleIcons(wxIdleEvent& event);
    void OnRecentFile(wxCommandEvent& event);

    CTavorinDoc& m_doc;
    wxAuiManager m_aui;
    std::unique_ptr<DockPaneHost> m_panes;
    CTavorinView* m_view = nullptr;
    wxMenu* m_recentMenu = nullptr;
    CommandSlots m_slots;
    TermDialog m_termDialog;
    StandardHoursDialog m_standardHoursDialog;
    PaneSwitcher m_paneSwitcher;
    std::unique_ptr<ClipboardMonitor> m_clipboard;
    bool m_clipboardOffersText = false;
    std::unique_ptr<FallbackAccelerators> m_keys;
    std::unique_ptr<PlacementKeeper> m_placement;
    std::unique_ptr<DragFeedback> m_dragFeedback;
    // The toolbar's tip over the button that opened a dialog goes as the dialog comes up.
    ToolTipsClosedForDialogs m_tipsClosedForDialogs;
    std::string m_shownTitle;
    bool m_viewPainted = false;
    bool m_iconsSet = false;
    bool m_tornDown = false;
};
