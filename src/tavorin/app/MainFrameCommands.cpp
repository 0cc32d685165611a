// The main window's commands other than the edit commands: files, panes, the year's dialogs and
// the plugged-in slots.

#include "MainFrame.h"

#include "CommandIds.h"
#include "DocStandardHoursEdit.h"
#include "DockPanes.h"
#include "FallbackAccelerators.h"
#include "RecentFileList.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

// Commands that run what another part of the program plugs in.
constexpr int kSlotCommands[] = {
    Cmd::ImportWorkbook, Cmd::ExportWorkbook, Cmd::SchoolName,  Cmd::YearScheduleFields, Cmd::EditGrades,
    Cmd::EditHourTypes,  Cmd::EditClasses,    Cmd::EditSubjects, Cmd::EditTeachers,      Cmd::UpdatePlan,
    Cmd::RebuildTeacherSchedules, Cmd::HelpOnline, Cmd::AppAbout,
};

// Each pair gets a toggling command and a check mark in BindCommands, so a further row needs no
// code of its own.
struct PaneCommand {
    int command;
    int pane;
};
constexpr PaneCommand kPaneCommands[] = {
    {Cmd::Search, PaneId::Search},
    {Cmd::PaneYearScheduleSum, PaneId::YearScheduleSum},
    {Cmd::PaneRoomSubject, PaneId::RoomSubject},
    {Cmd::PaneTeacherSubject, PaneId::TeacherSubject},
    {Cmd::PaneSubjectRoomWeek, PaneId::SubjectRoomWeek},
    {Cmd::PaneDay, PaneId::Day},
    {Cmd::PaneSetting, PaneId::Setting},
};

} // namespace

// Binds the commands to their actions and, where an item can be off or checked, to an update
// handler that the toolkit calls again and again. State is therefore read at the time of the call
// and not stored here. The constructor runs this after the panes are built.
void CMainFrame::BindCommands()
{
    // The action is captured by copy because the handler outlives this call and its local lambdas.
    auto onCommand = [this](int id, auto action) {
        Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    // The recent files menu is rebuilt after the action whatever came of it, also when the user
    // cancelled, as no result is looked at.
    auto onFileCommand = [this, onCommand](int id, auto action) {
        onCommand(id, [this, action] {
            action();
            RefreshRecentFiles();
        });
    };
    onFileCommand(Cmd::FileNew, [this] { m_doc.NewDocument(); });
    onFileCommand(Cmd::FileOpen, [this] { m_doc.FileOpen(); });
    onFileCommand(Cmd::FileSave, [this] { m_doc.DoFileSave(); });
    onFileCommand(Cmd::FileSaveAs, [this] { m_doc.DoSaveAs(); });
    onFileCommand(Cmd::CreateNewYear, [this] { m_doc.OnCreateNewYear(); });
    onCommand(Cmd::SetPassword, [this] { m_doc.OnSetPassword(); });
    // Close sends the close event, as the title bar's button does, so a handler can still refuse;
    // Destroy would leave no such chance.
    onCommand(Cmd::AppExit, [this] { Close(); });
    // One handler serves the whole id range; the distance from RecentFirst is the index in the
    // list.
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, Cmd::RecentFirst, Cmd::RecentLast);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const RecentFileList* recent = m_doc.GetRecentFileList();
            // With three entries, RecentFirst + 2 gives index 2 and is on, while RecentFirst + 3
            // is off. Without a list every item is off.
            event.Enable(recent && static_cast<size_t>(event.GetId() - Cmd::RecentFirst) < recent->GetEntries().size());
        },
        Cmd::RecentFirst, Cmd::RecentLast);

    onCommand(Cmd::EditUndo, [this] { m_doc.Undo(); });
    onCommand(Cmd::EditRedo, [this] { m_doc.Redo(); });
    // Both off while a command group is open (an editing dialog that records its changes as one step).
    for (const bool redo : {false, true}) {
        // Captures redo by value, which leaves two separate handlers; a reference would dangle
        // once the loop is over.
        Bind(
            wxEVT_UPDATE_UI,
            [this, redo](wxUpdateUIEvent& event) {
                CommandManager& history = m_doc.GetCommandManager();
                event.Enable(!history.IsGroupOpen() && (redo ? history.CanRedo() : history.CanUndo()));
            },
            redo ? Cmd::EditRedo : Cmd::EditUndo);
    }

    for (const PaneCommand& entry : kPaneCommands) {
        const int pane = entry.pane;
        onCommand(entry.command, [this, pane] { TogglePane(pane); });
        Bind(
            wxEVT_UPDATE_UI,
            [this, pane](wxUpdateUIEvent& event) {
                // An unknown pane leaves the item unchecked, and TogglePane does nothing for it
                // either.
                const DockPane* found = GetPane(pane);
                event.Check(found && found->IsShown());
            },
            entry.command);
    }
    onCommand(Cmd::NextPane, [this] { FocusNextPane(true); });
    onCommand(Cmd::PrevPane, [this] { FocusNextPane(false); });
    onCommand(Cmd::ViewToolBar, [this] {
        // Showing or hiding a bar does not lay out the frame by itself; the size event makes the
        // contents take up or give back the bar's space.
        GetToolBar()->Show(!GetToolBar()->IsShown());
        SendSizeEvent();
    });
    onCommand(Cmd::ViewStatusBar, [this] {
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetToolBar()->IsShown()); }, Cmd::ViewToolBar);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetStatusBar()->IsShown()); }, Cmd::ViewStatusBar);

    Bind(wxEVT_MENU, &CMainFrame::OnEditTerm, this, Cmd::EditTerms);
    // The dialog is plugged in through its setter after the window has been built, so its presence
    // is tested at each update.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(static_cast<bool>(m_termDialog)); },
         Cmd::EditTerms);
    onCommand(Cmd::EditDefaultYearHours, [this] { EditDefaultYearHours(true); });
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(static_cast<bool>(m_standardHoursDialog)); },
        Cmd::EditDefaultYearHours);

    // Both handlers ask m_slots when they are called, so a slot filled after this binding still
    // counts.
    for (int id : kSlotCommands) {
        onCommand(id, [this, id] { m_slots.Run(id); });
        Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& event) { event.Enable(m_slots.IsEnabled(id)); }, id);
    }
}

// Each key reuses an id bound above or in BindEditCommands, so it needs no handler of its own. The
// table lives in m_keys until Teardown drops it.
void CMainFrame::AddFallbackKeys()
{
    // The keys of the menu items are tried by the toolkit after the focused control; these second
    // keys are tried at the same point.
    m_keys = std::make_unique<FallbackAccelerators>(this);
    m_keys->Add(wxACCEL_CTRL, WXK_INSERT, Cmd::EditCopy);
    m_keys->Add(wxACCEL_SHIFT, WXK_DELETE, Cmd::EditCut);
    m_keys->Add(wxACCEL_SHIFT, WXK_INSERT, Cmd::EditPaste);
    m_keys->Add(wxACCEL_ALT, WXK_BACK, Cmd::EditUndo);
    m_keys->Add(wxACCEL_NORMAL, WXK_F6, Cmd::NextPane);
    m_keys->Add(wxACCEL_SHIFT, WXK_F6, Cmd::PrevPane);
}

void CMainFrame::OnRecentFile(wxCommandEvent& event)
{
    const RecentFileList* recent = m_doc.GetRecentFileList();
    const size_t index = static_cast<size_t>(event.GetId() - Cmd::RecentFirst);
    // Checked again although the update handler disables such items: that state is only as fresh
    // as the last update, and the list may have changed since.
    if (!recent || index >= recent->GetEntries().size())
        return;
    // A copy: opening reorders the list.
    const std::string path = recent->Get(index);
    m_doc.OpenDocumentFile(path);
    RefreshRecentFiles();
}

void CMainFrame::OnEditTerm(wxCommandEvent&)
{
    if (!m_termDialog)
        return;
    const auto& schedule = m_doc.GetYearSchedule();
    // A school year spans two calendar years, so the dialog is told the one April falls in;
    // without a schedule it gets 0.
    const int aprilYear = schedule ? schedule->GetYearOfMonth(4) : 0;
    const std::optional<TermEdit> edited = m_termDialog(this, aprilYear, m_doc.GetTermCount(), m_doc.GetTerms());
    // A cancelled dialog returns no value and the document stays untouched; otherwise count and
    // terms are set together.
    if (edited)
        m_doc.SetTerms(edited->termCount, edited->terms);
}

// Begin and then either Finish or Cancel bracket the dialog, which gets the document itself and
// not a copy of the hours. When Begin refuses, the dialog does not come up and there is nothing to
// end. The menu passes true for ask, which goes on to Finish only.
void CMainFrame::EditDefaultYearHours(bool ask)
{
    if (!m_standardHoursDialog)
        return;
    DocStandardHoursEdit edit(m_doc);
    if (!edit.Begin())
        return;
    if (m_standardHoursDialog(this, m_doc))
        edit.Finish(ask);
    else
        edit.Cancel();
}
