#include "MainFrame.h"

#include "AboutDlg.h"
#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellPropHourCtrl.h"
#include "Clipboard.h"
#include "CommandIds.h"
#include "DocClipboardText.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DateTimeCtrlEx.h"
#include "DialogBase.h"
#include "DlgCtrlWnd.h"
#include "DockPanes.h"
#include "EditTarget.h"
#include "GridCtrlBase2.h"
#include "GridContextMenus.h"
#include "GridCtrlEditClass2.h"
#include "MainFrameFixture.h"
#include "TavorinView.h"
#include "IniFile.h"
#include "MenuItemTexts.h"
#include "RecordingDocShell.h"
#include "Registry.h"
#include "SearchCtrl.h"
#include "TextUtils.h"
#include "ToolTipClosing.h"
#include "WindowOnScreen.h"
#include "WindowPlacement.h"
#include "WxDocShell.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/aui/auibook.h>
#include <wx/aui/floatpane.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/datectrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstring>
#include <set>
#include <utility>

namespace {

const int kSummaryPanes[] = {PaneId::YearScheduleSum, PaneId::RoomSubject, PaneId::SubjectRoomWeek,
                             PaneId::TeacherSubject};

class MainFrameTest : public MainFrameFixture {
protected:
    void SetUp() override { BuildSchool(doc, SchoolShape()); }
    void TearDown() override
    {
        Close();
        EditTarget::SetFocusFinder({});
    }

    CMainFrame& Open(CTavorinDoc& document) { return OpenFrame(document); }
    CMainFrame& Open() { return Open(doc); }

    // The pane in front of the tab group, as the pane rules see it.
    int Front() const
    {
        int front = 0;
        for (const auto& pane : frame->GetPaneHost().GetPanes())
            if (pane->IsInGroup() && pane->IsVisible())
                front = pane->GetId();
        return front;
    }
    std::vector<int> Tabs() const
    {
        std::vector<int> tabs;
        wxAuiNotebook* group = frame->GetPaneHost().GetGroup();
        for (size_t i = 0; i < group->GetPageCount(); ++i)
            for (const auto& pane : frame->GetPaneHost().GetPanes())
                if (pane->GetPage() == group->GetPage(i))
                    tabs.push_back(pane->GetId());
        return tabs;
    }
    // The command's state as its menu item and tool would show it.
    bool Enabled(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }
    bool Checked(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    }
    void SwitchTo(int type)
    {
        doc.SetViewMatrixType(type);
        gui_test::Pump();
    }
    // The body of the view's grid, where the focus is while the user works in the grid.
    wxWindow* GridBody() const { return frame->GetView()->GetCurrentGrid()->GetBody(); }
    void FocusOn(wxWindow* window)
    {
        EditTarget::SetFocusFinder([window] { return window; });
    }

    UserFolderScope user;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
};

TEST_F(MainFrameTest, StartsWithTheDocumentsPanesInTheirGroupAndTheSearchPaneHidden)
{
    Open();
    EXPECT_EQ(Tabs(), (std::vector<int>{PaneId::YearScheduleSum, PaneId::RoomSubject, PaneId::Day, PaneId::Setting}));
    EXPECT_EQ(Front(), PaneId::YearScheduleSum);
    EXPECT_FALSE(frame->GetPane(PaneId::Search)->IsVisible());
    EXPECT_FALSE(frame->GetPane(PaneId::Search)->IsInGroup());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).utf8_string(), CMainFrame::kIdleMessage);
}

TEST_F(MainFrameTest, TheWindowGetsItsIconsInEverySizeOnceItHasPainted)
{
    Open();
    ASSERT_TRUE(gui_test::WaitFor([&] { return frame->GetIcons().GetIconCount() == 5; }));
    for (int size : {16, 24, 32, 48, 64})
        EXPECT_EQ(frame->GetIcons().GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE).GetWidth(), size);
}

TEST_F(MainFrameTest, ANewViewTypeBringsItsSummaryPanesToTheFront)
{
    struct Case {
        const char* what;
        int oldType;
        int front; // the pane in front before
        int newType;
        int frontAfter;
        bool teacherAdded; // "先生教科集計" came into the tabs
    };
    const Case cases[] = {
        {"timetable to plan, teacher summary up", 1, PaneId::TeacherSubject, 0, PaneId::YearScheduleSum, false},
        {"plan to timetable, plan summary up", 0, PaneId::YearScheduleSum, 1, PaneId::TeacherSubject, true},
        {"plan to timetable, class summary up", 0, PaneId::RoomSubject, 1, PaneId::RoomSubject, false},
        {"timetable to schedule, class summary up", 1, PaneId::RoomSubject, 2, PaneId::RoomSubject, true},
        {"timetable to plan display, plan summary up", 1, PaneId::YearScheduleSum, 3, PaneId::RoomSubject, true},
        {"plan to schedule, day pane up", 0, PaneId::Day, 2, PaneId::Day, false},
        {"schedule to plan, weekly summary up", 2, PaneId::SubjectRoomWeek, 0, PaneId::YearScheduleSum, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GetProfilePath()); // each from the default layout
        doc.SetViewMatrixType(c.oldType);
        Open();
        frame->GetPane(c.front)->Show();
        const bool teacherBefore = frame->GetPane(PaneId::TeacherSubject)->IsInTabs();
        SwitchTo(c.newType);
        EXPECT_EQ(Front(), c.frontAfter);
        EXPECT_EQ(frame->GetPane(PaneId::TeacherSubject)->IsInTabs() && !teacherBefore, c.teacherAdded);
        Close();
        doc.SetViewMatrixType(0);
    }
}

TEST_F(MainFrameTest, TheTeachersScheduleRemembersWhetherTheWeeklySummaryWasUp)
{
    Open();
    SwitchTo(2);
    EXPECT_EQ(Front(), PaneId::RoomSubject); // teacher summary, then class summary
    frame->GetPane(PaneId::SubjectRoomWeek)->Show();
    SwitchTo(0);
    EXPECT_EQ(Front(), PaneId::YearScheduleSum);
    SwitchTo(2);
    EXPECT_EQ(Front(), PaneId::SubjectRoomWeek);

    // Left without it: teacher then class summary again.
    frame->GetPane(PaneId::RoomSubject)->Show();
    SwitchTo(0);
    SwitchTo(2);
    EXPECT_EQ(Front(), PaneId::RoomSubject);
    EXPECT_TRUE(frame->GetPane(PaneId::TeacherSubject)->IsInTabs());
}

TEST_F(MainFrameTest, PaneCommandsShowAndHideTheirPanesAndCheckTheirItems)
{
    Open();
    struct Case {
        int command;
        int pane;
    };
    const Case cases[] = {
        {Cmd::PaneYearScheduleSum, PaneId::YearScheduleSum}, {Cmd::PaneRoomSubject, PaneId::RoomSubject},
        {Cmd::PaneTeacherSubject, PaneId::TeacherSubject},   {Cmd::PaneSubjectRoomWeek, PaneId::SubjectRoomWeek},
        {Cmd::PaneDay, PaneId::Day},                         {Cmd::PaneSetting, PaneId::Setting},
        {Cmd::Search, PaneId::Search},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DockPane& pane = *frame->GetPane(c.pane);
        if (pane.IsShown()) {
            ASSERT_TRUE(frame->RunCommand(c.command));
        }
        EXPECT_FALSE(pane.IsShown());
        EXPECT_FALSE(Checked(c.command));
        ASSERT_TRUE(frame->RunCommand(c.command));
        EXPECT_TRUE(pane.IsVisible());
        EXPECT_TRUE(Checked(c.command));
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(frame->GetToolBar()->GetToolState(c.command));
        if (frame->GetMenuBar()->FindItem(c.command)) {
            EXPECT_TRUE(frame->GetMenuBar()->IsChecked(c.command));
        }
    }
    EXPECT_EQ(Tabs(), (std::vector<int>{PaneId::YearScheduleSum, PaneId::RoomSubject, PaneId::TeacherSubject,
                                        PaneId::SubjectRoomWeek, PaneId::Day, PaneId::Setting}));
    // A hidden page comes back where it was.
    frame->GetPane(PaneId::RoomSubject)->Show();
    ASSERT_TRUE(frame->RunCommand(Cmd::PaneRoomSubject));
    EXPECT_FALSE(frame->GetPane(PaneId::RoomSubject)->IsInTabs());
    EXPECT_EQ(Tabs().size(), 5u);
    ASSERT_TRUE(frame->RunCommand(Cmd::PaneRoomSubject));
    EXPECT_EQ(Tabs()[1], PaneId::RoomSubject);
    EXPECT_EQ(Front(), PaneId::RoomSubject);

    // Hiding every page hides the group; showing one brings it back.
    for (int id : Tabs())
        frame->GetPane(id)->Hide();
    EXPECT_FALSE(frame->GetPaneHost().GetGroup()->IsShownOnScreen());
    frame->GetPane(PaneId::Day)->Show();
    EXPECT_EQ(Front(), PaneId::Day);
    EXPECT_EQ(Tabs(), (std::vector<int>{PaneId::Day}));
}

TEST_F(MainFrameTest, EveryPaneStandingAsATabIsCheckedAndItsCommandTakesItAway)
{
    Open();
    const int commands[] = {Cmd::PaneYearScheduleSum, Cmd::PaneRoomSubject, Cmd::PaneSubjectRoomWeek, Cmd::PaneDay,
                            Cmd::PaneSetting};
    const int panes[] = {PaneId::YearScheduleSum, PaneId::RoomSubject, PaneId::SubjectRoomWeek, PaneId::Day,
                         PaneId::Setting};
    for (const int id : panes)
        frame->GetPane(id)->Show();
    frame->GetPane(PaneId::Day)->Show();
    ASSERT_EQ(Front(), PaneId::Day);
    for (size_t i = 0; i < std::size(commands); ++i) {
        SCOPED_TRACE(commands[i]);
        EXPECT_TRUE(Checked(commands[i]));
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(frame->GetMenuBar()->IsChecked(commands[i]));
    }
    // A tab behind another goes as its check mark says; the one in front stays.
    ASSERT_TRUE(frame->RunCommand(Cmd::PaneRoomSubject));
    EXPECT_FALSE(frame->GetPane(PaneId::RoomSubject)->IsInTabs());
    EXPECT_FALSE(Checked(Cmd::PaneRoomSubject));
    EXPECT_EQ(Front(), PaneId::Day);
}

TEST_F(MainFrameTest, CutItemsShowBothTheirKeys)
{
    Open();
    EXPECT_EQ(ShownMenuKeys(frame->GetMenuBar()->FindItem(Cmd::EditCut)), "Ctrl+X,Del");
    struct Case {
        int menu;
        int command;
    };
    for (const Case& c : {Case{GridMenu::TimetableBody, Cmd::EditCut}, Case{GridMenu::TimetableBand, Cmd::EditCut},
                          Case{GridMenu::TimetableColumn, Cmd::EditCut}, Case{GridMenu::YearPlan, Cmd::EditCut},
                          Case{GridMenu::WorkArea, Cmd::GridDeleteHeld}}) {
        SCOPED_TRACE(c.menu);
        const std::unique_ptr<wxMenu> menu = MakeGridContextMenu(c.menu);
        EXPECT_EQ(ShownMenuKeys(menu->FindItem(c.command)), "Ctrl+X,Del");
    }
}

// The letter a menu item shows in brackets chooses it: Alt with the menu's letter, then the item's, typed
// on the keyboard. No two items of a menu share a letter.
TEST_F(MainFrameTest, TheLetterEachMenuItemShowsChoosesIt)
{
    Open();
    const wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        std::set<wxUniChar> letters;
        for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            const wxString label = item->GetItemLabel().BeforeFirst('\t');
            SCOPED_TRACE(label.utf8_string());
            const int open = label.Find('(');
            if (open != wxNOT_FOUND && label.Mid(static_cast<size_t>(open)).Len() >= 3 &&
                wxIsalpha(label[static_cast<size_t>(open) + 1]) && label[static_cast<size_t>(open) + 2] == ')')
                ADD_FAILURE() << "a letter shown without being the item's key";
            const int marker = label.Find('&');
            if (marker != wxNOT_FOUND && static_cast<size_t>(marker) + 1 < label.Len()) {
                EXPECT_TRUE(letters.insert(wxToupper(label[static_cast<size_t>(marker) + 1])).second);
            }
        }
    }

    std::vector<int> ran;
    for (int id : {Cmd::EditGrades, Cmd::EditSubjects, Cmd::EditTeachers})
        frame->GetCommandSlots().Plug(id, [&ran, id] { ran.push_back(id); });
    gui_test::DisplayKeyboard keyboard(frame);
    std::vector<int> expected;
    for (const auto& [key, command] : {std::pair{"s", Cmd::EditSubjects}, std::pair{"y", Cmd::EditGrades},
                                       std::pair{"t", Cmd::EditTeachers}}) {
        SCOPED_TRACE(key);
        keyboard.Type({"Alt+m", key});
        expected.push_back(command);
        EXPECT_TRUE(gui_test::WaitFor([&] { return ran == expected; })) << ran.size();
    }
}

TEST_F(MainFrameTest, TheHeaderMenusOfTheSummariesSayTheirPromptsInTheStatusBar)
{
    Open();
    const std::string idle = frame->GetStatusBar()->GetStatusText().utf8_string();
    struct Case {
        int menu;
        int command;
        const char* prompt;
        const char* tip;
    };
    const Case cases[] = {
        {GridMenu::SummaryRoomRow, Cmd::GridEditClass, "クラスの情報を編集します", "クラス情報の編集"},
        {GridMenu::SummarySubjectColumn, Cmd::GridEditSubject, "教科の情報を編集します", "教科情報の編集"},
        {GridMenu::TimetableRow, Cmd::GridEditTeacher, "先生の情報を編集します", "先生情報の編集"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        const std::unique_ptr<wxMenu> menu = MakeGridContextMenu(c.menu);
        EXPECT_EQ(ShownMenuTip(menu->FindItem(c.command)), c.tip);
        // As the toolkit reports the pointer on the item while the menu is up over a pane.
        menu->SetInvokingWindow(GridBody());
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, c.command, menu.get());
        menu->ProcessEvent(highlight);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText().utf8_string(), c.prompt);
        wxMenuEvent close(wxEVT_MENU_CLOSE, 0, menu.get());
        menu->ProcessEvent(close);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText().utf8_string(), idle);
        menu->SetInvokingWindow(nullptr);
    }
}

// Counts the tips GTK puts up while it lives.
class ToolTipsPutUp {
public:
    ToolTipsPutUp()
    {
        m_hook = g_signal_add_emission_hook(
            g_signal_lookup("map", GTK_TYPE_WIDGET), 0,
            [](GSignalInvocationHint*, guint, const GValue* values, gpointer count) -> gboolean {
                if (std::strcmp(G_OBJECT_TYPE_NAME(g_value_get_object(&values[0])), "GtkTooltipWindow") == 0)
                    ++*static_cast<int*>(count);
                return TRUE;
            },
            &count, nullptr);
    }
    ~ToolTipsPutUp() { g_signal_remove_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), m_hook); }
    ToolTipsPutUp(const ToolTipsPutUp&) = delete;
    ToolTipsPutUp& operator=(const ToolTipsPutUp&) = delete;

    int count = 0;

private:
    gulong m_hook = 0;
};

// The middle of the toolbar's button on the screen.
wxPoint ToolOnScreen(wxToolBar& toolbar, int id)
{
    // wx wraps GTK's toolbar in a box of its own.
    GtkWidget* handle = toolbar.GetHandle();
    GtkWidget* bar = GTK_IS_TOOLBAR(handle) ? handle : gtk_bin_get_child(GTK_BIN(handle));
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), toolbar.GetToolPos(id));
    EXPECT_NE(item, nullptr);
    if (!item)
        return wxPoint();
    GtkWidget* widget = GTK_WIDGET(item);
    // A button without a window of its own: its place is in the window it is drawn in.
    GtkAllocation place;
    gtk_widget_get_allocation(widget, &place);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    return wxPoint(originX + place.x + place.width / 2, originY + place.y + place.height / 2);
}

void MovePointerTo(const wxPoint& at)
{
    GdkDisplay* display = gdk_display_get_default();
    gdk_device_warp(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), gdk_display_get_default_screen(display),
                    at.x, at.y);
}

// The tip of the toolbar's button stayed drawn over the main window while the dialog the button opened was
// up, and came back when the pointer moved on the button with the dialog up.
TEST_F(MainFrameTest, AToolbarTipGoesAsTheDialogItsButtonOpensComesUpAndStaysAwayWhileItIsUp)
{
    Open();
    bool tipWithDialog = true;
    bool tipAfterPointerMoved = true;
    const wxPoint tool = ToolOnScreen(*frame->GetToolBar(), Cmd::ExportWorkbook);
    ToolTipsPutUp putUp;
    frame->GetCommandSlots().Plug(Cmd::ExportWorkbook, [&] {
        CAboutDlg dialog(frame, std::nullopt, "");
        gui_test::RunModal(dialog, [&] {
            ASSERT_TRUE(gui_test::WaitFor([&] { return IsFramedOnDisplay(dialog.GetHandle()); }));
            gui_test::Pump();
            tipWithDialog = IsToolTipShown();
            const int before = putUp.count;
            MovePointerTo(tool + wxPoint(1, 1));
            ASSERT_TRUE(gui_test::WaitFor([&] { return putUp.count > before; }));
            gui_test::Pump();
            tipAfterPointerMoved = IsToolTipShown();
            gui_test::ClickButton(dialog.FindWindow(wxID_OK));
        });
    });
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    MovePointerTo(tool);
    ASSERT_TRUE(gui_test::WaitFor([] { return IsToolTipShown(); }));
    // As the button's click runs it.
    ASSERT_TRUE(frame->RunCommand(Cmd::ExportWorkbook));
    EXPECT_FALSE(tipWithDialog);
    EXPECT_FALSE(tipAfterPointerMoved);
}

TEST_F(MainFrameTest, PluggedCommandsAreDisabledUntilTheirWorkIsPluggedIn)
{
    Open();
    const int slots[] = {Cmd::EditGrades,     Cmd::EditHourTypes, Cmd::EditSubjects,       Cmd::EditClasses,
                         Cmd::EditTeachers,   Cmd::YearScheduleFields, Cmd::ImportWorkbook, Cmd::ExportWorkbook,
                         Cmd::UpdatePlan,     Cmd::RebuildTeacherSchedules, Cmd::EditTerms, Cmd::EditDefaultYearHours};
    for (int id : slots) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_FALSE(frame->RunCommand(id)) << id;
    }
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(Cmd::EditGrades));
    EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(Cmd::EditTeachers));

    std::vector<int> ran;
    for (int id : {Cmd::EditGrades, Cmd::ExportWorkbook})
        frame->GetCommandSlots().Plug(id, [&ran, id] { ran.push_back(id); });
    bool importAllowed = false;
    frame->GetCommandSlots().Plug(Cmd::ImportWorkbook, [&ran] { ran.push_back(Cmd::ImportWorkbook); },
                                  [&importAllowed] { return importAllowed; });
    EXPECT_TRUE(Enabled(Cmd::EditGrades));
    EXPECT_FALSE(Enabled(Cmd::ImportWorkbook));
    EXPECT_TRUE(frame->RunCommand(Cmd::ExportWorkbook));
    EXPECT_FALSE(frame->RunCommand(Cmd::ImportWorkbook));
    importAllowed = true;
    EXPECT_TRUE(frame->RunCommand(Cmd::ImportWorkbook));
    EXPECT_TRUE(frame->RunCommand(Cmd::EditGrades));
    EXPECT_EQ(ran, (std::vector<int>{Cmd::ExportWorkbook, Cmd::ImportWorkbook, Cmd::EditGrades}));
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(Cmd::EditGrades));
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(Cmd::EditGrades));
}

TEST_F(MainFrameTest, TheTermDialogsResultGoesToTheDocument)
{
    Open();
    int shownYear = 0;
    frame->SetTermDialog([&](wxWindow*, int aprilYear, int count, const std::vector<TermInfo>& terms) {
        shownYear = aprilYear;
        EXPECT_EQ(count, doc.GetTermCount());
        EXPECT_EQ(terms.size(), doc.GetTerms().size());
        CMainFrame::TermEdit edit;
        edit.termCount = 2;
        edit.terms = {TermInfo(1, Date(2024, 4, 1), Date(2024, 9, 30)), TermInfo(2, Date(2024, 10, 1), Date(2025, 3, 31))};
        return std::optional<CMainFrame::TermEdit>(edit);
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::EditTerms));
    EXPECT_EQ(shownYear, 2024);
    EXPECT_EQ(doc.GetTermCount(), 2);
    ASSERT_EQ(doc.GetTerms().size(), 2u);
    EXPECT_EQ(doc.GetTerms()[1].GetStart(), Date(2024, 10, 1));
}

TEST_F(MainFrameTest, UndoAndRedoAreOffWhileTheStandardHoursDialogIsOpen)
{
    Open();
    auto edit = std::make_shared<CommandList>();
    edit->Add(doc.GetMatrixYearHour()->SetCell(
        CPoint(1, 0), std::make_shared<CellHourTypeRef>(doc.GetHourTypeList()->GetCellByName("火２"))));
    ASSERT_TRUE(RecordAsEdit(doc, edit));
    EXPECT_TRUE(Enabled(Cmd::EditUndo));
    EXPECT_FALSE(Enabled(Cmd::EditRedo));
    bool seen = false;
    frame->SetStandardHoursDialog([&](wxWindow*, CTavorinDoc&) {
        seen = true;
        EXPECT_FALSE(Enabled(Cmd::EditUndo));
        EXPECT_FALSE(Enabled(Cmd::EditRedo));
        return false;
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::EditDefaultYearHours));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Enabled(Cmd::EditUndo));
    ASSERT_TRUE(frame->RunCommand(Cmd::EditUndo));
    EXPECT_FALSE(Enabled(Cmd::EditUndo));
    EXPECT_TRUE(Enabled(Cmd::EditRedo));
}

TEST_F(MainFrameTest, PlacementAndLayoutSurviveARestart)
{
    Open();
    frame->SetSize(wxRect(60, 40, 1000, 700));
    frame->GetPane(PaneId::Day)->Hide();
    frame->GetPane(PaneId::TeacherSubject)->Show();
    frame->GetPane(PaneId::RoomSubject)->Show();
    frame->GetPane(PaneId::Search)->Show();
    gui_test::Pump();
    const std::vector<int> tabs = Tabs();
    Close();

    CTavorinDoc next;
    Open(next);
    EXPECT_EQ(frame->GetRect(), wxRect(60, 40, 1000, 700));
    EXPECT_EQ(Tabs(), tabs);
    EXPECT_EQ(Front(), PaneId::RoomSubject);
    EXPECT_TRUE(frame->GetPane(PaneId::Search)->IsVisible());
    EXPECT_FALSE(frame->GetPane(PaneId::Day)->IsInTabs());
    Close(); // before its document goes

    // A layout that does not fit gives the default one; a bad placement leaves the window as it is.
    UpdateProfile([](IniFile& profile) {
        profile.SetString(DockPaneHost::kLayoutSection, "Tabs", "318,999");
        profile.SetString(WindowPlacement::kSection, CMainFrame::kPlacementKey, "1,2,0,0,0");
    });
    CTavorinDoc third;
    Open(third);
    EXPECT_EQ(Tabs(), (std::vector<int>{PaneId::YearScheduleSum, PaneId::RoomSubject, PaneId::Day, PaneId::Setting}));
    EXPECT_FALSE(frame->GetPane(PaneId::Search)->IsVisible());
    EXPECT_NE(frame->GetSize(), wxSize(0, 0));
    Close(); // before its document goes
}

namespace {

// Records how the display first shows the window: "maximised", or its frame.
void RecordFirstShowing(GtkWidget* window, std::string& first)
{
    g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget* shown, GdkEvent*, gpointer data) {
                         auto& first = *static_cast<std::string*>(data);
                         const FrameRect frame = FrameOnDisplay(shown);
                         if (first.empty())
                             first = MaximisedOnDisplay(shown) ? "maximised"
                                                               : FormatStr("%d,%d,%d,%d", frame.x, frame.y,
                                                                           frame.width, frame.height);
                         return FALSE;
                     }),
                     &first);
}

} // namespace

// The main window left maximised comes back maximised, from the moment the display shows it, at the
// program's first window as after a restart, and un-maximised goes back to the frame it had, also after
// it was maximised and un-maximised in one run: it came back at a frame the size of the screen less the
// bars, or larger by the frame, or showed its normal frame first and on a busy display stayed there.
TEST_F(MainFrameTest, AMaximisedWindowComesBackMaximisedAndUnmaximisesToItsFrame)
{
    if (!WindowManagerOnDisplay())
        GTEST_SKIP() << "a window manager maximises the windows";
    const auto leave = [](const char* placement) {
        UpdateProfile([&](IniFile& profile) {
            profile.SetString(WindowPlacement::kSection, CMainFrame::kPlacementKey, placement);
        });
    };
    const auto stored = [] {
        std::string placement;
        ReadProfile([&](const IniFile& profile) {
            placement = profile.GetString(WindowPlacement::kSection, CMainFrame::kPlacementKey, "");
        });
        return placement;
    };
    const auto maximised = [&] { return MaximisedOnDisplay(frame->GetHandle()); };
    const auto maximise = [&](bool on) {
        if (on)
            gtk_window_maximize(GTK_WINDOW(frame->GetHandle()));
        else
            gtk_window_unmaximize(GTK_WINDOW(frame->GetHandle()));
        EXPECT_TRUE(gui_test::WaitFor([&] { return maximised() == on && gui_test::ServerHasSize(frame); }));
    };
    // Where the display has it as normal, once the program has heard so, as before a click on its close box.
    const auto standsAt = [&](const FrameRect& at) {
        gui_test::WaitFor([&] {
            const FrameRect shown = FrameOnDisplay(frame->GetHandle());
            return !maximised() && shown.x == at.x && shown.y == at.y && shown.width == at.width &&
                   shown.height == at.height && gui_test::ServerHasRect(frame);
        });
        const FrameRect shown = FrameOnDisplay(frame->GetHandle());
        return FormatStr("%d,%d,%d,%d", shown.x, shown.y, shown.width, shown.height);
    };
    const FrameRect left{60, 40, 1000, 700};
    const std::string described = "60,40,1000,700";
    // Run alone, the program's first window, whose frame the toolkit does not know yet.
    leave("60,40,1000,700,1");
    std::string first;
    OpenFrame(doc, [&](CMainFrame& made) { RecordFirstShowing(made.GetHandle(), first); });
    EXPECT_TRUE(gui_test::WaitFor(maximised));
    EXPECT_EQ(first, "maximised");
    maximise(false);
    EXPECT_EQ(standsAt(left), described);
    maximise(true);
    maximise(false);
    EXPECT_EQ(standsAt(left), described);
    maximise(true);
    Close();
    EXPECT_EQ(stored(), "60,40,1000,700,1");

    CTavorinDoc next;
    first.clear();
    OpenFrame(next, [&](CMainFrame& made) { RecordFirstShowing(made.GetHandle(), first); });
    EXPECT_TRUE(gui_test::WaitFor(maximised));
    EXPECT_EQ(first, "maximised");
    maximise(false);
    EXPECT_EQ(standsAt(left), described);
    Close(); // before its document goes
    EXPECT_EQ(stored(), "60,40,1000,700,0");
}

// A stored place larger than the screen, or one that reaches below it, brings the window up wholly on
// the work area.
TEST_F(MainFrameTest, TheWindowComesUpWhollyOnTheWorkArea)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    const std::string cases[] = {
        FormatStr("%d,%d,%d,%d,0", area.x, area.y, area.width + 400, area.height + 300),
        FormatStr("%d,%d,1280,860,0", area.x + 100, area.GetBottom() - 200),
    };
    for (const std::string& placement : cases) {
        UpdateProfile([&](IniFile& profile) {
            profile.SetString(WindowPlacement::kSection, CMainFrame::kPlacementKey, placement);
        });
        CTavorinDoc next;
        Open(next);
        EXPECT_TRUE(area.Contains(frame->GetRect())) << placement;
        Close(); // before its document goes
    }
}

// The tab group's tabs are as tall as a notebook makes them for the same captions added one by one, in
// a new window and in one whose tabs came back from the stored layout.
TEST_F(MainFrameTest, TheTabsAreAsTallAsTheNotebookMakesThem)
{
    auto expectedHeight = [&] {
        wxAuiNotebook* group = frame->GetPaneHost().GetGroup();
        auto* plain = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxSize(340, 700), group->GetWindowStyle());
        for (size_t i = 0; i < group->GetPageCount(); ++i)
            plain->AddPage(new wxPanel(plain), group->GetPageText(i));
        const int height = plain->GetTabCtrlHeight();
        plain->Destroy();
        return height;
    };
    Open();
    EXPECT_EQ(frame->GetPaneHost().GetGroup()->GetTabCtrlHeight(), expectedHeight());
    frame->GetPane(PaneId::TeacherSubject)->Show();
    frame->GetPane(PaneId::Day)->Hide();
    EXPECT_EQ(frame->GetPaneHost().GetGroup()->GetTabCtrlHeight(), expectedHeight());
    Close();

    CTavorinDoc next;
    Open(next);
    ASSERT_TRUE(frame->GetPane(PaneId::TeacherSubject)->IsInTabs());
    EXPECT_EQ(frame->GetPaneHost().GetGroup()->GetTabCtrlHeight(), expectedHeight());
    Close(); // before its document goes
}

// The search pane shows in a frame of its own the first time it shows: in a new window and in one whose
// layout was stored while the pane was hidden.
TEST_F(MainFrameTest, TheSearchPaneFloatsInAFrameOfItsOwnWhenItFirstShows)
{
    auto showsFloating = [&] {
        DockPane& search = *frame->GetPane(PaneId::Search);
        EXPECT_FALSE(search.IsVisible());
        search.Show();
        gui_test::Pump();
        EXPECT_TRUE(search.IsVisible());
        auto* floating = wxDynamicCast(wxGetTopLevelParent(search.GetPage()), wxAuiFloatingFrame);
        ASSERT_NE(floating, nullptr);
        EXPECT_TRUE(floating->IsShown());
        ASSERT_NE(search.GetHostedContent(), nullptr);
        EXPECT_TRUE(search.GetHostedContent()->IsShownOnScreen());
        // The toolkit lays the new frame out in its own time.
        EXPECT_TRUE(gui_test::WaitFor(
            [&] { return search.GetHostedContent()->GetSize() == search.GetPage()->GetClientSize(); }));
        EXPECT_EQ(search.GetHostedContent()->GetSize(), search.GetPage()->GetClientSize());
        EXPECT_GT(search.GetPage()->GetClientSize().GetWidth(), 100);
        search.Hide();
        gui_test::Pump();
        // A display's late report of the frame's mapping may mark it shown again; the display does not.
        EXPECT_TRUE(gui_test::WaitFor([&] { return !IsOnScreen(*floating); }));
    };
    Open();
    showsFloating();
    Close();

    CTavorinDoc next;
    Open(next);
    showsFloating();
    Close(); // before its document goes
}

// Hidden while the display was still mapping it, the search pane's frame is taken for shown when the
// display's report of the mapping comes late (as on a busy machine), though it stays hidden: shown
// again, the pane comes up all the same.
TEST_F(MainFrameTest, TheSearchPaneComesUpAgainAfterItsFramesMappingWasReportedLate)
{
    Open();
    DockPane& search = *frame->GetPane(PaneId::Search);
    search.Show();
    auto* floating = wxDynamicCast(wxGetTopLevelParent(search.GetPage()), wxAuiFloatingFrame);
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(gui_test::WaitFor([&] { return IsOnScreen(*floating); }));
    search.Hide();
    gui_test::Pump();
    ASSERT_FALSE(IsOnScreen(*floating));
    // What the toolkit does with a late report of a mapping.
    floating->wxWindowBase::Show(true);
    search.Show();
    EXPECT_TRUE(gui_test::WaitFor([&] { return IsOnScreen(*floating); }));
    search.Hide();
    gui_test::Pump();
    Close();
}

// A pane's content that keeps one value in its settings file.
class NotePane : public CPaneDialogBase {
public:
    explicit NotePane(wxWindow* parent) : CPaneDialogBase("IDD_TEST_PANE", parent) {}
    std::string GetIniFileName() override { return "NotePane.ini"; }
    void LoadSetting(IniFile& file) override { loaded.push_back(file.GetString("Setting", "Note", "-")); }
    void SaveSetting(IniFile& file) override { file.SetString("Setting", "Note", "kept"); }

    std::vector<std::string> loaded;
};

TEST_F(MainFrameTest, AHostedPaneFillsItsPageStartsAndStoresItsSettingsAtTeardown)
{
    gui_test::TempDir settings;
    DialogBaseCore::s_iniFolder = settings.Folder();
    Open();
    DockPane& pane = *frame->GetPane(PaneId::Setting);
    auto* note = new NotePane(pane.GetPage());
    pane.Host(note);
    EXPECT_EQ(note->loaded, (std::vector<std::string>{"-"}));
    pane.Show();
    // The toolkit lays the page out in its own time.
    EXPECT_TRUE(gui_test::WaitFor([&] { return note->GetSize() == pane.GetPage()->GetClientSize(); }));
    EXPECT_EQ(note->GetSize(), pane.GetPage()->GetClientSize());
    Close();
    IniFile written;
    written.Load(settings.Folder() + "NotePane.ini");
    EXPECT_EQ(written.GetString("Setting", "Note", ""), "kept");
    DialogBaseCore::s_iniFolder.clear();
}

TEST_F(MainFrameTest, APaneNobodyHasLookedAtIsMadeWhenItsPageFirstShowsOrItsContentIsAskedFor)
{
    Open();
    // A page of the tab group and the floating pane of its own, each shown as its command shows it.
    for (int id : {PaneId::Day, PaneId::Search}) {
        DockPane& pane = *frame->GetPane(id);
        SCOPED_TRACE(pane.GetCaption());
        ASSERT_FALSE(pane.IsVisible());
        EXPECT_EQ(pane.GetHostedContent(), nullptr);

        pane.Show();
        gui_test::Pump();
        CPaneDialogBase* made = pane.GetHostedContent();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsShownOnScreen());
        EXPECT_TRUE(gui_test::WaitFor([&] { return made->GetSize() == pane.GetPage()->GetClientSize(); }));
        EXPECT_EQ(made->GetSize(), pane.GetPage()->GetClientSize());
        pane.Hide();
        pane.Show();
        gui_test::Pump();
        EXPECT_EQ(pane.GetHostedContent(), made);
        pane.Hide(); // as the next window's layout finds it
    }
    EXPECT_NE(dynamic_cast<CCellPropHourCtrl*>(frame->GetPane(PaneId::Day)->GetHostedContent()), nullptr);
    EXPECT_NE(dynamic_cast<CSearchCtrl*>(frame->GetPane(PaneId::Search)->GetHostedContent()), nullptr);

    Close();

    // Asked for, a hidden pane's content is made at once and stays the pane's.
    CTavorinDoc next;
    Open(next);
    DockPane& search = *frame->GetPane(PaneId::Search);
    ASSERT_FALSE(search.IsVisible());
    ASSERT_EQ(search.GetHostedContent(), nullptr);
    auto* asked = dynamic_cast<CSearchCtrl*>(search.GetContent());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(search.GetHostedContent(), asked);
    EXPECT_FALSE(search.IsVisible());
    Close(); // before its document goes
}

// ---------------------------------------------------------------------------------------------------
// The edit commands

class EditRoutingTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        Open();
        wxWindow* page = frame->GetPane(PaneId::Day)->GetPage();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        text = new wxTextCtrl(page, wxID_ANY, wxString::FromUTF8("入学式"));
        combo = new wxComboBox(page, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
        combo->Append(wxString::FromUTF8("一学期"));
        combo->Append(wxString::FromUTF8("二学期"));
        picker = new CDateTimeCtrlEx(page, wxID_ANY);
        picker->SetDate(Date(2024, 4, 1));
        toolkitPicker = new wxDatePickerCtrl(page, wxID_ANY, wxDateTime(1, wxDateTime::Apr, 2024));
        for (wxWindow* control : std::initializer_list<wxWindow*>{text, combo, picker, toolkitPicker})
            sizer->Add(control, 0, wxALL, 4);
        page->SetSizer(sizer);
        frame->GetPane(PaneId::Day)->Show();
        gui_test::Pump();
    }
    // These tests copy text to the system clipboard; later tests in the process must not paste it.
    void TearDown() override
    {
        PutNoTextOnClipboard();
        MainFrameTest::TearDown();
    }

    void SelectPlanEvent(int day)
    {
        const int column = doc.GetYearSchedule()->GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT);
        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(column, day), SELKIND_CELL)}, false);
    }
    std::string PlanEvent(int day)
    {
        return doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(day)].GetFldText(
            YearScheduleFiledType::FLD_SCHOOL_EVENT);
    }
    // A picker's own text field, where the focus is while the user types a date.
    static wxWindow* TextInside(wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren()) {
            if (dynamic_cast<wxTextCtrl*>(child))
                return child;
            if (wxWindow* inner = TextInside(child))
                return inner;
        }
        return nullptr;
    }
    wxWindow* PickerInside() { return TextInside(picker); }

    wxTextCtrl* text = nullptr;
    wxComboBox* combo = nullptr;
    CDateTimeCtrlEx* picker = nullptr;
    wxDatePickerCtrl* toolkitPicker = nullptr;
};

TEST_F(EditRoutingTest, TheFocusedControlDecidesWhereTheEditCommandsGo)
{
    EXPECT_EQ(EditTarget::Of(nullptr).kind, EditTarget::Kind::None);
    EXPECT_EQ(EditTarget::Of(text).kind, EditTarget::Kind::TextField);
    EXPECT_EQ(EditTarget::Of(combo).kind, EditTarget::Kind::ComboBox);
    EXPECT_EQ(EditTarget::Of(picker).kind, EditTarget::Kind::DatePicker);
    ASSERT_TRUE(PickerInside());
    EXPECT_EQ(EditTarget::Of(PickerInside()).kind, EditTarget::Kind::DatePicker);
    EXPECT_EQ(EditTarget::Of(PickerInside()).window, picker);
    EXPECT_EQ(EditTarget::Of(toolkitPicker).kind, EditTarget::Kind::DatePicker);
    ASSERT_TRUE(TextInside(toolkitPicker));
    EXPECT_EQ(EditTarget::Of(TextInside(toolkitPicker)).window, toolkitPicker);
    EXPECT_EQ(EditTarget::Of(GridBody()).kind, EditTarget::Kind::Document);

    struct Case {
        const char* what;
        wxWindow* focus;
        bool copy, cut, paste;
    };
    SelectPlanEvent(3);
    const Case cases[] = {
        {"text field", text, true, true, true},
        {"combo without an item", combo, false, false, false},
        {"date picker", picker, true, true, false},
        {"the grid with a selection", GridBody(), true, true, true},
    };
    // The clipboard offers text: the view may paste it.
    ASSERT_TRUE(SetClipboardText("x"));
    FocusOn(GridBody());
    ASSERT_TRUE(gui_test::WaitFor([&] { return Enabled(Cmd::EditPaste); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusOn(c.focus);
        EXPECT_EQ(Enabled(Cmd::EditCopy), c.copy);
        EXPECT_EQ(Enabled(Cmd::EditCut), c.cut);
        EXPECT_EQ(Enabled(Cmd::EditPaste), c.paste);
    }
    combo->SetSelection(1);
    FocusOn(combo);
    EXPECT_TRUE(Enabled(Cmd::EditCopy));
    EXPECT_FALSE(Enabled(Cmd::EditPaste));
    // Without a selection the document has nothing to copy.
    doc.ClearSelection();
    FocusOn(GridBody());
    EXPECT_FALSE(Enabled(Cmd::EditCopy));
}

TEST_F(EditRoutingTest, CopiesInControlsLeaveTheDocumentsCellsAndAGridPasteTakesTheirText)
{
    // The program's own shell, which puts the document's copies on the system clipboard.
    WxDocShell screen(nullptr, nullptr);
    InstallDocShell(&screen);
    struct Reinstall {
        RecordingDocShell& fake;
        ~Reinstall() { InstallDocShell(&fake); }
    } reinstall{shell};
    // The document's own copy keeps its cells, though its text is on the system clipboard.
    SelectPlanEvent(2);
    FocusOn(GridBody());
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCopy));
    EXPECT_FALSE(doc.GetCopiedSelection().empty());
    EXPECT_TRUE(Enabled(Cmd::EditPaste));

    // A copy in a text field empties the internal clipboard; the grid then pastes the text.
    FocusOn(text);
    text->SetSelection(0, -1);
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCopy));
    EXPECT_TRUE(doc.GetCopiedSelection().empty());
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("入学式"));
    SelectPlanEvent(5);
    FocusOn(GridBody());
    // Paste is enabled once the clipboard's change has been heard of.
    ASSERT_TRUE(gui_test::WaitFor([&] { return Enabled(Cmd::EditPaste); }));
    ASSERT_TRUE(frame->RunCommand(Cmd::EditPaste));
    EXPECT_EQ(PlanEvent(5), "入学式");

    // The picker's copy puts the date as it shows it there, from its own text field too.
    SelectPlanEvent(2);
    FocusOn(GridBody());
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCopy));
    ASSERT_FALSE(doc.GetCopiedSelection().empty());
    FocusOn(PickerInside());
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCopy));
    EXPECT_TRUE(doc.GetCopiedSelection().empty());
    EXPECT_EQ(GetClipboardText(), std::optional<std::string>("4/1(月)"));
    // Paste is refused in the picker and the combo.
    EXPECT_FALSE(frame->RunCommand(Cmd::EditPaste));
    FocusOn(combo);
    EXPECT_FALSE(frame->RunCommand(Cmd::EditPaste));
}

TEST_F(EditRoutingTest, ShiftDeleteInTheGridDeletesCompletelyAndNothingToPasteDisablesPaste)
{
    ASSERT_TRUE(doc.SetViewMatrixType(1));
    gui_test::Pump();
    const MatrixPtr timetable = doc.GetCurrentMatrix();
    ASSERT_EQ(frame->GetView()->GetTimetableGrid()->GetMatrix(), timetable);
    ASSERT_TRUE(PutLesson(doc, *timetable, CPoint(2, 0), "佐藤", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, *timetable, CPoint(3, 0), "佐藤", "2-1", "数学"));
    const unsigned held = doc.GetCurrentWorkArea()->GetRowCount();
    auto select = [&](int col) {
        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(timetable.get(), CPoint(col, 0), SELKIND_CELL)}, false);
    };

    // The grid takes Shift+Delete itself, so the keys tried after it (cut) never see it.
    select(2);
    EXPECT_FALSE(gui_test::PressKey(GridBody(), WXK_DELETE, wxMOD_SHIFT));
    EXPECT_TRUE(timetable->GetCell(CPoint(2, 0))->IsEmpty());
    EXPECT_EQ(doc.GetCurrentWorkArea()->GetRowCount(), held);
    // Cut moves to the holding place.
    select(3);
    FocusOn(GridBody());
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCut));
    EXPECT_TRUE(timetable->GetCell(CPoint(3, 0))->IsEmpty());
    EXPECT_EQ(doc.GetCurrentWorkArea()->GetRowCount(), held + 1);

    // Nothing copied here and no text anywhere: nothing to paste.
    doc.ClearInternalClipboard();
    ASSERT_TRUE(PutNoTextOnClipboard());
    select(4);
    EXPECT_TRUE(gui_test::WaitFor([&] { return !Enabled(Cmd::EditPaste); }));
}

TEST_F(EditRoutingTest, CutWorksInTextFieldsAndOnTheDocumentNeverInCombos)
{
    SelectPlanEvent(4);
    ASSERT_TRUE(DocOperations(doc).SetSelectedFldText("遠足"));
    FocusOn(combo);
    combo->SetSelection(0);
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCut));
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(PlanEvent(4), "遠足");

    FocusOn(text);
    text->SetSelection(0, 2);
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCut));
    EXPECT_EQ(text->GetValue().utf8_string(), "式");
    EXPECT_EQ(PlanEvent(4), "遠足");

    FocusOn(GridBody());
    ASSERT_TRUE(frame->RunCommand(Cmd::EditCut));
    EXPECT_EQ(PlanEvent(4), "");
}

} // namespace

namespace {

// Notes which files the document was asked to open, and opens none.
class RefusingFileIO : public CTavorinDoc::FileIO {
public:
    bool Read(CTavorinDoc&, const std::string&) override { return false; }
    bool Write(CTavorinDoc&, const std::string&) override { return false; }
    bool PrepareRead(const std::string& path) override
    {
        asked.push_back(path);
        return false;
    }
    std::vector<std::string> asked;
};

TEST_F(MainFrameTest, TheFirstDroppedDocumentFileIsOpened)
{
    RefusingFileIO io;
    doc.SetFileIO(&io);
    Open();
    EXPECT_FALSE(frame->OpenDroppedFiles({"/tmp/plan.xlsx", "/tmp/notes.txt"}));
    EXPECT_TRUE(frame->OpenDroppedFiles({"/tmp/notes.txt", "/nowhere/school.TAVO", "/nowhere/other.tavo"}));
    EXPECT_EQ(io.asked, (std::vector<std::string>{"/nowhere/school.TAVO"}));
    Close();
    doc.SetFileIO(nullptr);
}

} // namespace
