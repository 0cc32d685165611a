// The road of a mouse edit on the real frame and view: context menus and their commands, edit
// requests, companions, drops and the drag feedback.

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellPropTextDlg.h"
#include "CommandIds.h"
#include "DocEditTestSupport.h"
#include "DragFeedback.h"
#include "DlgCtrlWnd.h"
#include "DockPanes.h"
#include "DragPopupDlg.h"
#include "FrameOnDisplay.h"
#include "GridContextMenus.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlWorkArea2.h"
#include "GridCtrlYearSchedule.h"
#include "MainFrame.h"
#include "OpenerTestSupport.h"
#include "TavorinView.h"
#include "ToolkitFocus.h"
#include "WindowOnScreen.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <climits>
#include <functional>
#include <set>

using namespace edittest;
using gui_test::Pump;

namespace {

const char* const kLockText = "現在編集ロック中です。編集する場合は、ロック解除して下さい。";
const char* const kPlanText =
    "現在計画表を表示中です。計画表は直接編集出来ません。\r\n年間計画、時間割を編集するか、\r\n"
    "「計画表示」のチェックを外し実績表を編集後、メニュー＞設定＞計画時数の更新を実行してください。";

// Ends every dialog at once with Cancel and counts them.
class DialogCounter : public wxModalDialogHook {
public:
    DialogCounter() { Register(); }
    ~DialogCounter() override { Unregister(); }
    std::vector<std::string> opened;

protected:
    int Enter(wxDialog* dialog) override
    {
        opened.push_back(dialog->GetName().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

wxPoint CellCenter(CGridMatrixBase2* pane, const CPoint& pos)
{
    const GridRect r = pane->GetCellRect(pos);
    const wxPoint origin = pane->GetScrollOrigin();
    return wxPoint((r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y);
}

// A point of another window in the client coordinates of the pane that holds the mouse.
wxPoint Across(CGridMatrixBase2* from, wxWindow* to, const wxPoint& at)
{
    return from->ScreenToClient(to->ClientToScreen(at));
}

// The per-user folder of the test, there before the document and gone after it.
struct OwnUserFolder {
    UserFolderScope user;
};

// The editing fixture's small school, shown in the main window's timetable.
class GridEditingTest : private OwnUserFolder, public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // A paste reads the system clipboard first; text left there by anything else would win.
        ASSERT_TRUE(PutNoTextOnClipboard());
        doc.SetWorkAreaDistType(0);
        doc.GetCommandManager().Clear();
        frame = new CMainFrame(doc);
        frame->SetSize(1400, 900);
        ShowAsPlaced(*frame);
        ASSERT_TRUE(gui_test::WaitFor([this] {
            return IsFramedOnDisplay(frame->GetHandle()) && View().GetTimetableGrid()->GetSize().x > 300 &&
                   View().GetWorkAreaGrid()->IsShownOnScreen();
        }));
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        Pump();
    }

    CTavorinView& View() const { return *frame->GetView(); }
    // Undo steps done so far.
    int Done() { return doc.GetCommandManager().GetPosition(); }
    CGridCtrlEditClass2* Timetable() const { return View().GetTimetableGrid(); }
    CGridCtrlWorkArea2* WorkArea() const { return View().GetWorkAreaGrid(); }
    CGridCtrlYearSchedule* YearPlan() const { return View().GetYearPlanGrid(); }

    void SwitchTo(int type)
    {
        doc.SetViewMatrixType(type);
        Pump();
        ASSERT_TRUE(gui_test::WaitFor([&] { return View().GetCurrentGrid()->GetSize().x > 300; }));
        // The view shows the current date; the tests' days are the first of the year.
        View().GetCurrentGrid()->ScrollToCell(0, 0, true);
        Pump();
    }
    // A held lesson as an undo step of its own, as the holding place's grid shows it at once.
    void Hold(const std::string& room, const std::string& subject)
    {
        auto list = std::make_shared<CommandList>();
        list->Add(Held().Insert(-1, MakeLesson(doc, "", room, subject)));
        ASSERT_TRUE(RecordAsEdit(doc, list));
    }
    // Selects as a click would, also where the cell lies outside the shown part.
    void Select(CGridMatrixBase2* pane, const CPoint& pos)
    {
        pane->SetCurrentCell(pos);
        pane->SelectCell(pos, false);
        Pump();
    }
    // "class/subject" of a lesson, whoever teaches it.
    std::string ClassSubjectAt(MatrixBase2& matrix, const CPoint& pos)
    {
        const auto* lesson = dynamic_cast<const CellClass2*>(matrix.IsValidPos(pos) ? matrix.GetCell(pos) : nullptr);
        return lesson && !lesson->IsEmpty() ? NameOf(lesson->GetRoom()) + "/" + NameOf(lesson->GetSubject()) : "";
    }
    // Clicks a cell of the shown grid, then asks for its editor by a double click (ask 0) or the key.
    void OpenEditor(bool rowHeader, const CPoint& pos, int ask)
    {
        CGridCtrlBase2* grid = doc.GetViewMatrixType() == 0 ? static_cast<CGridCtrlBase2*>(YearPlan()) : Timetable();
        CGridMatrixBase2* pane = rowHeader ? grid->GetRowHeader() : grid->GetBody();
        Click(pane, pos);
        if (ask == 0)
            gui_test::MouseDoubleClick(pane, CellCenter(pane, pos));
        else
            gui_test::PressKey(pane, ask);
        Pump();
    }
    void Click(CGridMatrixBase2* pane, const CPoint& pos, int modifiers = 0)
    {
        gui_test::MousePress(pane, CellCenter(pane, pos), modifiers);
        gui_test::MouseRelease(pane, CellCenter(pane, pos), modifiers);
    }
    // Presses on the cell, leaves it by more than half a cell towards the target, moves onto it.
    void DragTo(CGridMatrixBase2* pane, const CPoint& pressed, const wxPoint& target, int modifiers = 0)
    {
        const wxPoint start = CellCenter(pane, pressed);
        gui_test::MousePress(pane, start, modifiers);
        gui_test::MouseMove(pane, start + wxPoint(target.x > start.x ? 40 : -40, 0), modifiers);
        gui_test::MouseMove(pane, target, modifiers);
    }
    void Drop(CGridMatrixBase2* pane, const CPoint& pressed, const wxPoint& target)
    {
        DragTo(pane, pressed, target);
        gui_test::MouseRelease(pane, target);
        Pump();
    }
    // One command of a pane's context menu, as choosing it sends it.
    void Choose(CGridMatrixBase2* pane, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    // The last step undone gives back the state before it, exactly.
    void ExpectOneStep(const std::string& before, int steps)
    {
        EXPECT_EQ(Done(), steps + 1);
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(Dump(doc) == before);
    }
    std::vector<DragPopupDlg*> PopupWindows() const
    {
        std::vector<DragPopupDlg*> popups;
        for (wxWindow* child : frame->GetChildren())
            if (auto* popup = dynamic_cast<DragPopupDlg*>(child); popup && !child->IsBeingDeleted())
                popups.push_back(popup);
        return popups;
    }
    size_t MarkedCells()
    {
        size_t marked = 0;
        for (MatrixBase2* m : {doc.GetCurrentMatrix().get(), static_cast<MatrixBase2*>(doc.GetCurrentWorkArea().get())})
            for (const CellRow& row : m->GetCells())
                for (const CellPtr& c : row)
                    if (c && (c->GetFlags() & (CellBase2::FlagDrag | CellBase2::FlagCandidate)))
                        ++marked;
        return marked;
    }
    std::string Lesson(const std::string& room, const std::string& subject, const std::string& teacher = "")
    {
        return MakeLesson(doc, teacher, room, subject)->GetName();
    }

    // The search pane's keyword box, once its content is made.
    wxComboBox* SearchKeyword()
    {
        CPaneDialogBase* content = frame->GetPane(PaneId::Search)->GetHostedContent();
        return content ? gui_test::Find<wxComboBox>(content, "IDC_COMBO_KEYWORD") : nullptr;
    }
    std::string SearchTyped()
    {
        return SearchKeyword() ? SearchKeyword()->GetValue().utf8_string() : std::string("(none)");
    }
    // The search window is up on its own, active, with the keyboard in its keyword.
    bool SearchTakesKeys()
    {
        DockPane& search = *frame->GetPane(PaneId::Search);
        auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(search.GetPage()));
        return search.IsShown() && window && window != frame && window->IsActive() && SearchKeyword() &&
               GetToolkitFocus(*window) == SearchKeyword();
    }

    ActiveDocumentScope scope{doc};
    CMainFrame* frame = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Menus

struct MenuCase {
    const char* what;
    int viewType;
    bool locked;
    int grid; // 0 timetable, 1 holding place, 2 year plan
    int pane;
    CPoint pos;
    int menuId;
    std::vector<int> enabled;
    std::vector<int> greyed;
};

TEST_F(GridEditingTest, EachPaneShowsItsMenuWithTheItemsItsStateAllows)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Hold("2-1", "数学");
    const int periods = doc.GetPeriodsPerDay();
    const MenuCase cases[] = {
        {"lesson", 1, false, 0, GRID_PANE_BODY, CPoint(0, 0), GridMenu::TimetableBody,
         {Cmd::GridEditLesson, Cmd::EditCut, Cmd::GridDeleteCompletely, Cmd::EditCopy, Cmd::EditPaste},
         {Cmd::GridRevertToPlan}},
        {"empty place", 1, false, 0, GRID_PANE_BODY, CPoint(3, 2), GridMenu::TimetableBody,
         {Cmd::GridEditLesson, Cmd::EditCut, Cmd::EditPaste}, {Cmd::GridRevertToPlan}},
        {"locked lesson", 1, true, 0, GRID_PANE_BODY, CPoint(0, 0), GridMenu::TimetableBody, {Cmd::EditCopy},
         {Cmd::GridEditLesson, Cmd::EditCut, Cmd::GridDeleteCompletely, Cmd::EditPaste, Cmd::GridRevertToPlan}},
        {"teacher days, same as plan", 2, false, 0, GRID_PANE_BODY, CPoint(periods, 1), GridMenu::TimetableBody,
         {Cmd::GridEditLesson}, {Cmd::GridRevertToPlan}},
        {"plan display", 3, false, 0, GRID_PANE_BODY, CPoint(periods, 1), GridMenu::TimetableBody, {Cmd::EditCopy},
         {Cmd::GridEditLesson, Cmd::EditCut, Cmd::EditPaste, Cmd::GridRevertToPlan}},
        {"day band", 2, false, 0, GRID_PANE_BODY, CPoint(periods, -1), GridMenu::TimetableBand,
         {Cmd::GridEditLesson, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste}, {}},
        {"period header", 1, false, 0, GRID_PANE_COL_HEADER, CPoint(0, 0), GridMenu::TimetableColumn,
         {Cmd::GridEditDay, Cmd::EditCut, Cmd::EditCopy}, {Cmd::GridRevertToPlan}},
        {"teacher", 1, false, 0, GRID_PANE_ROW_HEADER, CPoint(0, 0), GridMenu::TimetableRow, {Cmd::GridEditTeacher},
         {}},
        {"held lesson", 1, false, 1, GRID_PANE_BODY, CPoint(0, 0), GridMenu::WorkArea,
         {Cmd::GridDeleteHeld, Cmd::EditCopy, Cmd::GridDeleteSameHeld, Cmd::GridClearHeld}, {}},
        {"below the held lessons", 1, false, 1, GRID_PANE_BODY, CPoint(0, 5), GridMenu::WorkArea,
         {Cmd::GridDeleteSameHeld, Cmd::GridClearHeld}, {Cmd::GridDeleteHeld, Cmd::EditCopy}},
        {"year plan note", 0, false, 2, GRID_PANE_BODY, CPoint(-1, 3), GridMenu::YearPlan,
         {Cmd::GridEditDay, Cmd::EditCut, Cmd::GridDeleteCompletely, Cmd::EditCopy, Cmd::EditPaste},
         {Cmd::GridSetStandardHours}},
        {"year plan day", 0, false, 2, GRID_PANE_ROW_HEADER, CPoint(0, 3), GridMenu::YearPlan,
         {Cmd::GridSetStandardHours}, {}},
        {"year plan field names", 0, false, 2, GRID_PANE_COL_HEADER, CPoint(2, 0), 0, {}, {}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        doc.SetEditLock(c.locked ? CTavorinDoc::kEditLockLimit + 1 : 0);
        SwitchTo(c.viewType);
        CGridCtrlBase2* grid = c.grid == 0   ? static_cast<CGridCtrlBase2*>(Timetable())
                               : c.grid == 1 ? static_cast<CGridCtrlBase2*>(WorkArea())
                                             : static_cast<CGridCtrlBase2*>(YearPlan());
        CGridMatrixBase2* pane = c.pane == GRID_PANE_BODY         ? grid->GetBody()
                                 : c.pane == GRID_PANE_COL_HEADER ? grid->GetColHeader()
                                                                  : grid->GetRowHeader();
        const CPoint pos(c.pos.x < 0 ? doc.GetYearSchedule()->GetNoteColIdx() : c.pos.x, c.pos.y);
        Select(pane, pos);
        CellBase2* cell = pane->GetCell(pos);
        std::vector<CPoint> companions;
        const int id = grid->GetContextMenuId(pane, wxPoint(), pos, companions, cell);
        EXPECT_EQ(id, c.menuId);
        if (id == 0)
            continue;
        std::unique_ptr<wxMenu> menu = MakeGridContextMenu(id);
        ASSERT_TRUE(menu);
        grid->OnPrepareContextMenu(pane, menu.get(), wxPoint(), pos, companions, cell);
        for (int item : c.enabled)
            EXPECT_TRUE(menu->IsEnabled(item)) << item + Cmd::kShift;
        for (int item : c.greyed)
            EXPECT_FALSE(menu->IsEnabled(item)) << item + Cmd::kShift;
    }
    doc.SetEditLock(0);
}

TEST_F(GridEditingTest, TheHoldingPlacesOrderIsARadioPairFollowingTheDocument)
{
    CGridMatrixBase2* body = WorkArea()->GetBody();
    for (int order : {0, 1, 0}) {
        std::unique_ptr<wxMenu> menu = MakeGridContextMenu(GridMenu::WorkArea);
        std::vector<CPoint> companions;
        WorkArea()->OnPrepareContextMenu(body, menu.get(), wxPoint(), CPoint(0, 0), companions, nullptr);
        EXPECT_EQ(menu->IsChecked(Cmd::GridHeldByClass), doc.GetWorkAreaDistType() == 1);
        EXPECT_EQ(menu->IsChecked(Cmd::GridHeldStoredOrder), doc.GetWorkAreaDistType() == 0);
        Choose(body, order == 0 ? Cmd::GridHeldByClass : Cmd::GridHeldStoredOrder);
        EXPECT_EQ(doc.GetWorkAreaDistType(), order == 0 ? 1 : 0);
    }
}

TEST_F(GridEditingTest, RevertToPlanOnAPeriodHeaderOnlyWhereTheColumnDiffersInTheTeacherDays)
{
    SwitchTo(2);
    const int column = PeriodColumn(doc, 7, 1);
    CGridMatrixBase2* header = Timetable()->GetColHeader();
    const auto revertEnabled = [&] {
        std::unique_ptr<wxMenu> menu = MakeGridContextMenu(GridMenu::TimetableColumn);
        std::vector<CPoint> companions;
        Timetable()->OnPrepareContextMenu(header, menu.get(), wxPoint(), CPoint(column, 0), companions, nullptr);
        return menu->IsEnabled(Cmd::GridRevertToPlan);
    };
    EXPECT_FALSE(revertEnabled());
    Put(CPoint(column, 2), "高橋", "3-1", "英語");
    EXPECT_TRUE(revertEnabled());
}

// ---------------------------------------------------------------------------------------------------
// Commands

TEST_F(GridEditingTest, CommandsOfTheTimetableAndTheHoldingPlaceEachMakeOneUndoStep)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 1), "鈴木", "2-1", "数学");
    CGridMatrixBase2* body = Timetable()->GetBody();

    // Cut moves the lesson to the holding place.
    std::string before = Dump(doc);
    int steps = Done();
    Click(body, CPoint(0, 0));
    Choose(body, Cmd::EditCut);
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(ClassSubjectAt(Held(), CPoint(0, 0)), "1-1/国語");
    ExpectOneStep(before, steps);

    // Complete deletion leaves the holding place alone.
    before = Dump(doc);
    Click(body, CPoint(1, 1));
    Choose(body, Cmd::GridDeleteCompletely);
    EXPECT_EQ(NameAt(Main(), CPoint(1, 1)), "");
    EXPECT_EQ(Held().GetRowCount(), 0u);
    ExpectOneStep(before, steps);

    // The holding place: equal lessons go together.
    Hold("3-1", "英語");
    Hold("2-1", "数学");
    Hold("3-1", "英語");
    before = Dump(doc);
    steps = Done();
    CGridMatrixBase2* held = WorkArea()->GetBody();
    Click(held, CPoint(0, 0));
    Choose(held, Cmd::GridDeleteSameHeld);
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(ClassSubjectAt(Held(), CPoint(0, 0)), "2-1/数学");
    ExpectOneStep(before, steps);
    Choose(held, Cmd::GridClearHeld);
    EXPECT_EQ(Held().GetRowCount(), 0u);
    ExpectOneStep(before, steps);
}

TEST_F(GridEditingTest, ACommandTheViewDoesNotHandleGoesOnToTheFrame)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    const std::string lesson = NameAt(Main(), CPoint(0, 0));
    Choose(Timetable()->GetBody(), Cmd::EditUndo);
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    Choose(Timetable()->GetBody(), Cmd::EditRedo);
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), lesson);
}

TEST_F(GridEditingTest, DeletingFromTheGroupedHoldingPlaceSelectsWhatTakesItsPlace)
{
    doc.SetWorkAreaDistType(1);
    Hold("3-1", "英語");
    Hold("1-1", "国語");
    Hold("3-1", "英語");
    Pump();
    CGridMatrixBase2* held = WorkArea()->GetBody();
    const std::string before = Dump(doc);
    const int steps = Done();
    // Grouped: the first shown row is the class 1-1 lesson, the second the two English lessons.
    Click(held, CPoint(0, held->DisplayToMatrix(CPoint(0, 1)).y));
    Choose(held, Cmd::GridDeleteHeld);
    EXPECT_EQ(Held().GetRowCount(), 2u);
    for (SelCellInfo& entry : doc.GetSelection()) {
        ASSERT_TRUE(entry.GetCell());
        EXPECT_TRUE(Held().IsValidPos(entry.GetPos()));
    }
    ExpectOneStep(before, steps);
}

TEST_F(GridEditingTest, CopyAndPasteOfWholeDaysInTheYearPlanCarryTheDaysTexts)
{
    SwitchTo(0);
    const YearSchedule& plan = *doc.GetYearSchedule();
    const int note = plan.GetNoteColIdx();
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(3, YearScheduleFiledType::FLD_NOTE, "遠足"));
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(4, YearScheduleFiledType::FLD_NOTE, "雨天予備日"));
    CGridMatrixBase2* days = YearPlan()->GetRowHeader();
    Select(days, CPoint(0, 3));
    days->SelectCell(CPoint(0, 4), true);
    Choose(days, Cmd::EditCopy);
    const std::string before = Dump(doc);
    const int steps = Done();
    Select(days, CPoint(0, 10));
    Choose(days, Cmd::EditPaste);
    EXPECT_EQ(NameAt(*doc.GetMatrixYearSchedule(), CPoint(note, 10)), "遠足");
    EXPECT_EQ(NameAt(*doc.GetMatrixYearSchedule(), CPoint(note, 11)), "雨天予備日");
    ExpectOneStep(before, steps);
}

TEST_F(GridEditingTest, CopyInTheDayBandCopiesTheDaysWeeklyRemarks)
{
    SwitchTo(2);
    const int day = 9;
    ASSERT_TRUE(DocOperations(doc).SetDayReportText(day, YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT, "集会"));
    CGridMatrixBase2* body = Timetable()->GetBody();
    const CPoint band(PeriodColumn(doc, day, 2), -1);
    body->SetCurrentCell(band);
    Choose(body, Cmd::EditCopy);
    ASSERT_EQ(doc.GetCopiedSelection().size(), 1u);
    EXPECT_EQ(doc.GetCopiedSelection().front().GetMatrix(), doc.GetMatrixYearSchedule().get());
    EXPECT_EQ(doc.GetCopiedSelection().front().GetPos(),
              CPoint(doc.GetYearSchedule()->GetWeekScheduleCommentColIdx(), day));
}

// ---------------------------------------------------------------------------------------------------
// Selection commands

TEST_F(GridEditingTest, RevertToPlanFromALessonAndFromAPeriodHeaderIsOneStepEach)
{
    SwitchTo(2);
    const int a = PeriodColumn(doc, 7, 1);
    const int b = PeriodColumn(doc, 8, 3);
    Put(CPoint(a, 0), "佐藤", "1-1", "国語");
    Put(CPoint(b, 2), "高橋", "3-1", "英語");
    Put(CPoint(b, 3), "田中", "2-1", "数学");

    std::string before = Dump(doc);
    int steps = Done();
    Select(Timetable()->GetBody(), CPoint(a, 0));
    Choose(Timetable()->GetBody(), Cmd::GridRevertToPlan);
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(a, 0)));
    ExpectOneStep(before, steps);

    before = Dump(doc);
    Select(Timetable()->GetColHeader(), CPoint(b, 0));
    Choose(Timetable()->GetColHeader(), Cmd::GridRevertToPlan);
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(b, 2)));
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(b, 3)));
    ExpectOneStep(before, steps);
}

TEST_F(GridEditingTest, StandardHoursFromHourTypeCellsAndFromADayRowIsOneStepEach)
{
    SwitchTo(0);
    YearSchedule& plan = *doc.GetYearSchedule();
    // A Monday whose first period of the first grade is set to another slot than its weekday's.
    int monday = -1;
    for (unsigned d = 0; d < plan.GetDayCount() && monday < 0; ++d)
        if (plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1)
            monday = static_cast<int>(d);
    ASSERT_GE(monday, 0);
    const int column = plan.GetFldColIdx(YearScheduleFiledType::FLD_HOUR);
    MatrixBase2& matrix = *doc.GetMatrixYearSchedule();
    ASSERT_EQ(matrix.GetCell(CPoint(column, monday))->GetCellType(), CellKind::HourTypeRef);
    const std::string standard = NameAt(matrix, CPoint(column, monday));
    CGridMatrixBase2* body = YearPlan()->GetBody();
    for (bool dayRow : {false, true}) {
        SCOPED_TRACE(dayRow ? "day row" : "hour-type cell");
        Select(body, CPoint(column, monday));
        ASSERT_TRUE(DocOperations(doc).SetSelectedHourTypes(doc.GetHourTypeList()->GetCells()[14]));
        ASSERT_NE(NameAt(matrix, CPoint(column, monday)), standard);
        const std::string before = Dump(doc);
        const int steps = Done();
        CGridMatrixBase2* pane = dayRow ? YearPlan()->GetRowHeader() : body;
        Select(pane, dayRow ? CPoint(0, monday) : CPoint(column, monday));
        Choose(pane, Cmd::GridSetStandardHours);
        EXPECT_EQ(NameAt(matrix, CPoint(column, monday)), standard);
        ExpectOneStep(before, steps);
        ASSERT_TRUE(doc.Redo());
    }
}

// ---------------------------------------------------------------------------------------------------
// Edit requests, companions and refusals

TEST_F(GridEditingTest, ADoubleClickOnAReadOnlyTimetableIsRefusedWithTheTextOfTheViewType)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    DialogCounter dialogs;
    struct Case {
        int type;
        bool locked;
        const char* text;
    };
    for (const Case& c : {Case{1, true, kLockText}, Case{3, false, kPlanText}}) {
        doc.SetEditLock(c.locked ? CTavorinDoc::kEditLockLimit + 1 : 0);
        SwitchTo(c.type);
        shell.messages.clear();
        CGridMatrixBase2* body = Timetable()->GetBody();
        gui_test::MouseDoubleClick(body, CellCenter(body, CPoint(0, 0)));
        Pump();
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_EQ(shell.messages.front(), c.text);
        // The view refuses a drag there with the same words.
        shell.messages.clear();
        std::vector<CPoint> companions;
        EXPECT_FALSE(Timetable()->OnBeginDrag(body, 0, wxPoint(), CPoint(0, 0), companions, body->GetCell(CPoint(0, 0))));
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_EQ(shell.messages.front(), c.text);
    }
    EXPECT_TRUE(dialogs.opened.empty());
    doc.SetEditLock(0);
}

TEST_F(GridEditingTest, ADoubleClickOnALessonOpensTheLessonDialog)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    DialogCounter dialogs;
    CGridMatrixBase2* body = Timetable()->GetBody();
    gui_test::MouseDoubleClick(body, CellCenter(body, CPoint(0, 0)));
    Pump();
    EXPECT_EQ(dialogs.opened.size(), 1u);
    EXPECT_TRUE(shell.messages.empty());
}

// The cells whose editor a double click, Enter and F2 open, each with the dialog it opens.
struct KeyEditorCase {
    const char* what;
    int viewType;
    bool rowHeader;
    CPoint pos;
    const char* dialog;
};
std::vector<KeyEditorCase> KeyEditorCases(const YearSchedule& plan)
{
    using Fld = YearScheduleFiledType;
    return {
        {"hour type", 0, false, CPoint(plan.GetFldColIdx(Fld::FLD_HOUR), 3), "IDD_POPUP_HOUR_TYPE"},
        {"week number", 0, false, CPoint(plan.GetFldColIdx(Fld::FLD_WEEK_NO), 3), "IDD_CELL_FLD_WEEK_NO_AB_DLG"},
        {"event text", 0, false, CPoint(plan.GetFldColIdx(Fld::FLD_SCHOOL_EVENT), 3), "IDD_CELL_FLD_TEXT_PROP_DLG"},
        {"week pattern lesson", 1, false, CPoint(0, 0), "IDD_CELL_CLASS_PROP_DLG"},
        {"teacher schedule lesson", 2, false, CPoint(0, 0), "IDD_CELL_CLASS_PROP_DLG"},
        {"week pattern teacher", 1, true, CPoint(0, 0), "IDD_CELL_TEACHER_PROP_DLG"},
        {"teacher schedule teacher", 2, true, CPoint(0, 0), "IDD_CELL_TEACHER_PROP_DLG"},
    };
}
// 0 for a double click, else the key pressed.
const int kEditorAsks[] = {0, WXK_RETURN, WXK_F2};
std::string AskName(int ask)
{
    return ask == 0 ? " double click" : ask == WXK_RETURN ? " Enter" : " F2";
}

TEST_F(GridEditingTest, EnterAndF2OpenTheEditorOfACellAsADoubleClickDoes)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    for (const KeyEditorCase& c : KeyEditorCases(*doc.GetYearSchedule())) {
        SwitchTo(c.viewType);
        for (const int ask : kEditorAsks) {
            SCOPED_TRACE(c.what + AskName(ask));
            DialogCounter dialogs;
            OpenEditor(c.rowHeader, c.pos, ask);
            EXPECT_EQ(dialogs.opened, std::vector<std::string>{c.dialog});
        }
    }
}

// Lets every dialog come up, notes its name and its title as shown, and cancels it.
class TitleWatch : public wxModalDialogHook {
public:
    TitleWatch() { Register(); }
    ~TitleWatch() override { Unregister(); }
    std::vector<std::string> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        dialog->CallAfter([this, dialog] {
            seen.push_back(dialog->GetName().utf8_string() + " " + dialog->GetTitle().utf8_string());
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A point of the band under a day's period, a share of the way from the last row down to the pane's
// bottom, where the band is drawn to.
wxPoint BandPoint(CGridMatrixBase2* body, int column, double share)
{
    const int rows = static_cast<int>(body->GetMatrixRaw()->GetRowCount());
    const GridRect last = body->GetCellRect(CPoint(column, rows - 1));
    const wxPoint origin = body->GetScrollOrigin();
    const int top = last.bottom + 1 - origin.y;
    const int bottom = body->GetClientSize().y - 2;
    return wxPoint((last.left + last.right) / 2 - origin.x, top + static_cast<int>((bottom - top) * share));
}

TEST_F(GridEditingTest, TheWholeDayBandOpensTheDaysWeeklyCommentsByEveryEditRequest)
{
    SwitchTo(2);
    const int day = 2;
    const int column = PeriodColumn(doc, day, 3);
    const std::string date = doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(day)].GetDate().FormatMonthDay("%d/%d");
    CGridMatrixBase2* body = Timetable()->GetBody();
    const CPoint remarks(doc.GetYearSchedule()->GetWeekScheduleCommentColIdx(), day);
    // Near the last row, in the middle and at the pane's bottom; a double click, Enter, F2 and the menu.
    for (const double share : {0.02, 0.5, 1.0}) {
        const wxPoint at = BandPoint(body, column, share);
        ASSERT_GT(at.y, 0);
        for (const int ask : {0, static_cast<int>(WXK_RETURN), static_cast<int>(WXK_F2), -1}) {
            SCOPED_TRACE(std::to_string(share) + " of the band by" + (ask == -1 ? std::string(" the menu") : AskName(ask)));
            doc.ClearSelection();
            gui_test::MousePress(body, at);
            gui_test::MouseRelease(body, at);
            Pump();
            EXPECT_EQ(body->GetCurrentCell(), CPoint(column, -1));
            TitleWatch dialogs;
            if (ask == 0)
                gui_test::MouseDoubleClick(body, at);
            else if (ask > 0)
                gui_test::PressKey(body, ask);
            else
                Choose(body, Cmd::GridEditLesson);
            Pump();
            ASSERT_EQ(dialogs.seen.size(), 1u);
            EXPECT_TRUE(dialogs.seen.front().starts_with("IDD_CELL_FLD_WEEK_REPORT_COMMENT_DLG "));
            EXPECT_NE(dialogs.seen.front().find(date), std::string::npos) << dialogs.seen.front();
            // The band stays selected: its frame is that of the day's remarks.
            const std::vector<SelCellInfo>& selection = doc.GetSelection();
            ASSERT_EQ(selection.size(), 1u);
            EXPECT_EQ(selection.front().GetMatrix(), doc.GetMatrixYearSchedule().get());
            EXPECT_EQ(selection.front().GetPos(), remarks);
        }
    }
    // A lesson dropped anywhere on the band stays where it was.
    Put(CPoint(PeriodColumn(doc, day, 1), 1), "鈴木", "2-1", "数学");
    const std::string before = Dump(doc);
    const int steps = Done();
    Drop(body, CPoint(PeriodColumn(doc, day, 1), 1), BandPoint(body, column, 1.0));
    EXPECT_TRUE(Dump(doc) == before);
    EXPECT_EQ(Done(), steps);
}

// Whether the dialog's keys go to one of its controls once it is the active window. Asked of the dialog's own
// window, not of the display: without a window manager, a test program beside this one on the same display
// takes the display's keyboard focus whenever it shows a window, which a dialog does not lose its control by.
bool AControlHasTheDialogsFocus(wxDialog* dialog)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
    if (focus == nullptr)
        return false;
    std::vector<wxWindow*> windows(dialog->GetChildren().begin(), dialog->GetChildren().end());
    while (!windows.empty()) {
        wxWindow* window = windows.back();
        windows.pop_back();
        GtkWidget* widget = window->GetHandle();
        if (widget == focus || gtk_widget_is_ancestor(focus, widget))
            return true;
        windows.insert(windows.end(), window->GetChildren().begin(), window->GetChildren().end());
    }
    return false;
}

// Lets every dialog come up, notes whether the keyboard focus reached one of its controls, and cancels it.
class FocusWatch : public wxModalDialogHook {
public:
    FocusWatch() { Register(); }
    ~FocusWatch() override { Unregister(); }
    // The dialog's name, then "focused" or "no focus", for each dialog shown.
    std::vector<std::string> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        dialog->CallAfter([this, dialog] {
            const bool focused = gui_test::WaitFor([dialog] { return AControlHasTheDialogsFocus(dialog); });
            seen.push_back(dialog->GetName().utf8_string() + (focused ? " focused" : " no focus"));
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(GridEditingTest, ADialogOpenedByAKeyOrADoubleClickTakesTheKeyboardFocus)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    for (const KeyEditorCase& c : KeyEditorCases(*doc.GetYearSchedule())) {
        SwitchTo(c.viewType);
        for (const int ask : kEditorAsks) {
            SCOPED_TRACE(c.what + AskName(ask));
            FocusWatch watch;
            OpenEditor(c.rowHeader, c.pos, ask);
            EXPECT_EQ(watch.seen, std::vector<std::string>{std::string(c.dialog) + " focused"});
        }
    }
}

// A year of A and B weeks.
// Characters as the toolkit hands them to the focused pane, all before the loop turns again (a fast
// typist, a busy machine, one commit of an input method).
void TypeBeforeTheLoopTurns(wxWindow* pane, const std::string& text)
{
    for (wxUniChar ch : wxString::FromUTF8(text)) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = ch.GetValue() < 0x80 ? static_cast<int>(ch.GetValue()) : WXK_NONE;
        event.m_uniChar = static_cast<wxChar>(ch.GetValue());
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
    }
}

// One click on a school-event cell, then typing: every key typed before the text editor is up reaches
// it in order, the first characters (also an input method's text) as its text and an Enter typed as
// quickly confirming it. Keys typed once it is up go to its edit by the toolkit's own way.
TEST_F(GridEditingTest, EveryKeyTypedBeforeTheTextEditorIsUpReachesItInOrder)
{
    SwitchTo(0);
    using Fld = YearScheduleFiledType;
    const YearSchedule& plan = *doc.GetYearSchedule();
    const CPoint cell(plan.GetFldColIdx(Fld::FLD_SCHOOL_EVENT), 3);
    CGridMatrixBase2* body = YearPlan()->GetBody();
    struct Case {
        std::string typed;
        bool enterTyped; // else Enter is pressed in the editor once it is up
    };
    const Case cases[] = {{"CRASHA1", true}, {"crasha1", true}, {"PTA総会", true}, {"運動会", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string shown;
        // Ends an editor the keys left open, so that a failure cannot hang the test.
        DriveModal<CCellPropTextDlg> editor([&](CCellPropTextDlg& dialog) {
            shown = dialog.Edit()->GetValue().utf8_string();
            if (!c.enterTyped)
                gui_test::PressKey(dialog.Edit(), WXK_RETURN);
        });
        Click(body, cell);
        TypeBeforeTheLoopTurns(body, c.typed);
        if (c.enterTyped)
            gui_test::PressKey(body, WXK_RETURN);
        Pump();
        if (!c.enterTyped) {
            EXPECT_EQ(shown, c.typed);
        }
        EXPECT_EQ(plan.GetDayList()[3].GetFldText(Fld::FLD_SCHOOL_EVENT), c.typed);
    }
}

// Watches every text editor that comes up while the keys are handled: one still up once the keys are
// done (showing the text expected to stay, or still up long after the keys) is noted with what it shows
// and cancelled.
class TextEditorWatch : public wxModalDialogHook {
public:
    explicit TextEditorWatch(std::string expectedOpen) : m_expectedOpen(std::move(expectedOpen)) { Register(); }
    ~TextEditorWatch() override { Unregister(); }
    int opened = 0;
    std::vector<std::string> leftOpen;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* editor = dynamic_cast<CCellPropTextDlg*>(dialog);
        if (!editor)
            return wxID_NONE;
        ++opened;
        editor->CallAfter([this, editor] {
            const auto shows = [&] { return editor->Edit()->GetValue().utf8_string(); };
            gui_test::WaitFor(
                [&] { return !editor->IsModal() || (!m_expectedOpen.empty() && shows() == m_expectedOpen); });
            if (!editor->IsModal())
                return;
            leftOpen.push_back(shows());
            editor->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::string m_expectedOpen;
};

// Keys typed on a school-event cell through the display server, as a user's keyboard sends them, all
// queued before the program handles the first: each reaches the year plan in the order typed, the
// number pad's digits too, and an Enter between characters confirms those before it, the rest starting
// the next edit.
TEST_F(GridEditingTest, KeysTypedOnTheKeyboardReachTheYearPlanInTheOrderTyped)
{
    CGridMatrixBase2* body = YearPlan()->GetBody();
    // The window mapped and active before anything is laid out or clicked: a window manager does both a
    // while after the window is shown, and moves the window's focus as it does.
    gui_test::DisplayKeyboard keyboard(body);
    SwitchTo(0);
    using Fld = YearScheduleFiledType;
    const YearSchedule& plan = *doc.GetYearSchedule();
    const CPoint cell(plan.GetFldColIdx(Fld::FLD_SCHOOL_EVENT), 3);
    struct Case {
        std::vector<std::string> keys;
        int editors; // opened in turn
        std::string stored;
        std::string editorLeftWith; // empty: no editor stays up
    };
    const Case cases[] = {
        {{"KP_1", "KP_2", "Return"}, 1, "12", ""},
        {{"A", "KP_1", "KP_2", "Return"}, 1, "A12", ""},
        {{"1", "2", "KP_3", "KP_Add", "Return"}, 1, "123+", ""},
        {{"P", "T", "A", "space", "KP_4", "KP_Enter"}, 1, "PTA 4", ""},
        {{"x", "Return", "y"}, 2, "x", "y"},
        {{"KP_7", "Return", "KP_8", "KP_9"}, 2, "7", "89"},
        {{"a", "Return", "b", "Return"}, 2, "b", ""},
        {{"a", "b", "c", "BackSpace", "d", "Return"}, 1, "abd", ""},
        {{"q", "Escape", "KP_5", "Return"}, 2, "5", ""},
    };
    for (const Case& c : cases) {
        std::string typed;
        for (const std::string& key : c.keys)
            typed += key + " ";
        SCOPED_TRACE(typed);
        Click(body, cell);
        body->SetFocus();
        ASSERT_EQ(body->GetCurrentCell(), cell);
        TextEditorWatch editors(c.editorLeftWith);
        keyboard.Type(c.keys);
        const auto stored = [&] { return plan.GetDayList()[3].GetFldText(Fld::FLD_SCHOOL_EVENT); };
        EXPECT_TRUE(gui_test::WaitFor([&] { return editors.opened == c.editors && stored() == c.stored; }))
            << "editors " << editors.opened << ", stored \"" << stored() << "\"";
        const std::vector<std::string> open = c.editorLeftWith.empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{c.editorLeftWith};
        EXPECT_EQ(editors.leftOpen, open);
    }
}

// Ctrl+F on the year plan brings up the search window for typing: it comes up active with the focus in its
// keyword, and the keys typed after Ctrl+F, all queued before the program handles it, go there: none reaches
// the year plan, whose cell editor stays closed.
TEST_F(GridEditingTest, KeysTypedAfterCtrlFGoToTheKeywordOfTheSearchWindow)
{
    CGridMatrixBase2* body = YearPlan()->GetBody();
    gui_test::DisplayKeyboard keyboard(body);
    SwitchTo(0);
    Click(body, CPoint(doc.GetYearSchedule()->GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT), 3));
    body->SetFocus();
    TextEditorWatch editors("");

    keyboard.Type({"Control+f", "a", "b", "c"});
    EXPECT_TRUE(gui_test::WaitFor([&] { return SearchTakesKeys() && SearchTyped() == "abc"; }))
        << "keyword \"" << SearchTyped() << "\"";
    EXPECT_EQ(editors.opened, 0);
}

// After a search that finds nothing says so and the box is closed, the keys go back to the keyword, so
// that the user can type another word at once; they went to the main window.
TEST_F(GridEditingTest, AfterTheNotFoundBoxTheKeysGoBackToTheKeyword)
{
    CGridMatrixBase2* body = YearPlan()->GetBody();
    gui_test::DisplayKeyboard keyboard(body);
    SwitchTo(0);
    body->SetFocus();
    keyboard.Type({"Control+f", "z", "z", "z"});
    ASSERT_TRUE(gui_test::WaitFor([&] { return SearchTakesKeys() && SearchTyped() == "zzz"; })) << SearchTyped();

    // The box is answered as a user's Enter answers it, once the display shows it.
    std::string said;
    const auto box = [] {
        GtkWidget* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
                found = GTK_WIDGET(item->data);
        g_list_free(windows);
        return found;
    };
    PollFromLoop([&] { return box() && IsFramedOnDisplay(box()); },
                 [&] {
                     if (GtkWidget* shown = box()) {
                         gchar* text = nullptr;
                         g_object_get(shown, "text", &text, nullptr);
                         said = text ? text : "";
                         g_free(text);
                         gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_OK);
                     }
                 });
    gui_test::ClickButton(frame->GetPane(PaneId::Search)->GetHostedContent()->FindWindow(wxID_OK));
    EXPECT_EQ(said, "該当する文字列は見つかりませんでした。");
    EXPECT_TRUE(gui_test::WaitFor([&] { return SearchTakesKeys() && !frame->IsActive(); }));
    // Typed where the display has the keyboard now (the main window's keyboard would take it back).
    gui_test::DisplayKeyboard again(SearchKeyword());
    again.Type({"q"});
    // The word stands selected, for the next to replace it.
    EXPECT_TRUE(gui_test::WaitFor([&] { return SearchTyped() == "q"; })) << SearchTyped();
}

class GridEditingPatternsTest : public GridEditingTest {
protected:
    int WeekKinds() const override { return 2; }
};

TEST_F(GridEditingPatternsTest, AWeekNumberClickSelectsItsBlockOfSevenDaysAndTheLetterOnlyWithItsOption)
{
    SwitchTo(0);
    const YearSchedule& plan = *doc.GetYearSchedule();
    CGridMatrixBase2* body = YearPlan()->GetBody();
    const auto selectedRows = [&] {
        std::set<int> rows;
        for (const SelCellInfo& entry : doc.GetSelection())
            rows.insert(entry.GetPos().y);
        return rows;
    };
    const int week = plan.GetFldColIdx(YearScheduleFiledType::FLD_WEEK_NO);
    ASSERT_GE(week, 0);
    Click(body, CPoint(week, 10));
    EXPECT_EQ(selectedRows(), (std::set<int>{7, 8, 9, 10, 11, 12, 13}));

    const int letter = plan.GetWeekABColIdx();
    ASSERT_GE(letter, 0);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, true);
    Click(body, CPoint(letter, 15));
    EXPECT_EQ(selectedRows(), (std::set<int>{14, 15, 16, 17, 18, 19, 20}));
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, false);
    Click(body, CPoint(letter, 5));
    EXPECT_EQ(selectedRows(), (std::set<int>{5}));
}

// ---------------------------------------------------------------------------------------------------
// Drops

TEST_F(GridEditingTest, DropsInTheTimetableMoveLessonsAndPeriodColumnsAsOneStep)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 1), "鈴木", "2-1", "数学");
    CGridMatrixBase2* body = Timetable()->GetBody();
    const std::string maths = NameAt(Main(), CPoint(1, 1));

    std::string before = Dump(doc);
    int steps = Done();
    Drop(body, CPoint(0, 0), CellCenter(body, CPoint(3, 2)));
    EXPECT_EQ(ClassSubjectAt(Main(), CPoint(3, 2)), "1-1/国語");
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    ExpectOneStep(before, steps);

    // A period header takes its whole column along.
    before = Dump(doc);
    CGridMatrixBase2* header = Timetable()->GetColHeader();
    Drop(header, CPoint(1, 0), CellCenter(header, CPoint(4, 0)));
    EXPECT_EQ(NameAt(Main(), CPoint(4, 1)), maths);
    EXPECT_EQ(NameAt(Main(), CPoint(1, 1)), "");
    ExpectOneStep(before, steps);

    // Below the last teacher nothing happens.
    before = Dump(doc);
    const GridRect last = body->GetCellRect(CPoint(3, static_cast<int>(Main().GetRowCount()) - 1));
    Drop(body, CPoint(0, 0), wxPoint((last.left + last.right) / 2 - body->GetScrollOrigin().x,
                                     last.bottom + 3 * last.Height() - body->GetScrollOrigin().y));
    EXPECT_TRUE(Dump(doc) == before);
    EXPECT_EQ(Done(), steps);
}

TEST_F(GridEditingTest, WithTheSameTeacherLimitALessonStaysInItsRow)
{
    SetOptions(true, true);
    Put(CPoint(0, 1), "鈴木", "2-1", "数学");
    const std::string lesson = NameAt(Main(), CPoint(0, 1));
    CGridMatrixBase2* body = Timetable()->GetBody();
    const std::string before = Dump(doc);
    const int steps = Done();
    DragTo(body, CPoint(0, 1), CellCenter(body, CPoint(3, 3)));
    // The popups move only sideways.
    ASSERT_EQ(frame->GetDragFeedback().GetPopups().size(), 1u);
    const wxPoint corner = body->ClientToScreen(CellCenter(body, CPoint(0, 1)));
    EXPECT_LT(std::abs(frame->GetDragFeedback().GetPopups().front()->GetPosition().y - corner.y),
              body->GetCellRect(CPoint(0, 1)).Height());
    gui_test::MouseRelease(body, CellCenter(body, CPoint(3, 3)));
    Pump();
    EXPECT_EQ(NameAt(Main(), CPoint(3, 1)), lesson);
    EXPECT_EQ(NameAt(Main(), CPoint(3, 3)), "");
    ExpectOneStep(before, steps);
}

TEST_F(GridEditingTest, DropsBetweenTheTimetableAndTheHoldingPlace)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(2, 1), "鈴木", "2-1", "数学");
    Put(CPoint(2, 3), "田中", "3-1", "英語");
    CGridMatrixBase2* body = Timetable()->GetBody();
    CGridMatrixBase2* held = WorkArea()->GetBody();
    const wxPoint heldTop = Across(body, held, wxPoint(10, 5));

    // A lesson to the holding place.
    std::string before = Dump(doc);
    int steps = Done();
    Drop(body, CPoint(0, 0), heldTop);
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    ASSERT_EQ(Held().GetRowCount(), 1u);
    ExpectOneStep(before, steps);

    // A period header: the whole column goes there.
    before = Dump(doc);
    CGridMatrixBase2* header = Timetable()->GetColHeader();
    Drop(header, CPoint(2, 0), Across(header, held, wxPoint(10, 5)));
    EXPECT_EQ(NameAt(Main(), CPoint(2, 1)), "");
    EXPECT_EQ(NameAt(Main(), CPoint(2, 3)), "");
    EXPECT_EQ(Held().GetRowCount(), 1u);
    ExpectOneStep(before, steps);

    // From the holding place back into the timetable, and within it.
    Hold("1-1", "国語");
    Hold("3-1", "英語");
    Pump();
    before = Dump(doc);
    steps = Done();
    Drop(held, CPoint(0, 0), Across(held, body, CellCenter(body, CPoint(5, 0))));
    EXPECT_EQ(ClassSubjectAt(Main(), CPoint(5, 0)), "1-1/国語");
    EXPECT_EQ(Held().GetRowCount(), 1u);
    ExpectOneStep(before, steps);

    before = Dump(doc);
    const wxPoint second = CellCenter(held, CPoint(0, 1));
    const wxPoint first = CellCenter(held, CPoint(0, 0));
    gui_test::MousePress(held, first);
    gui_test::MouseMove(held, first + wxPoint(0, 30));
    gui_test::MouseMove(held, second);
    gui_test::MouseRelease(held, second);
    Pump();
    EXPECT_EQ(ClassSubjectAt(Held(), CPoint(0, 0)), "3-1/英語");
    EXPECT_EQ(ClassSubjectAt(Held(), CPoint(0, 1)), "1-1/国語");
    ExpectOneStep(before, steps);

    // Onto a locked timetable nothing comes from the holding place.
    doc.SetEditLock(CTavorinDoc::kEditLockLimit + 1);
    Pump();
    before = Dump(doc);
    Drop(held, CPoint(0, 0), Across(held, body, CellCenter(body, CPoint(5, 0))));
    EXPECT_TRUE(Dump(doc) == before);
    EXPECT_EQ(Done(), steps);
    doc.SetEditLock(0);
}

// A period column cut with the keyboard, its held item copied with the keyboard in the holding place and
// dragged back onto its column: the copy changed nothing, so the column gets its own lessons, each in its
// teacher's row; the copy pasted on another column's header pastes them there. Pasted into a dated
// timetable, a week pattern's column asks nothing and says why it does not go.
TEST_F(GridEditingTest, AHeldColumnCopiedWithTheKeyboardComesBackWithItsOwnLessons)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(0, 2), "高橋", "2-1", "数学");
    Put(CPoint(1, 1), "鈴木", "3-1", "英語");
    const std::string sato = NameAt(Main(), CPoint(0, 0));
    const std::string takahashi = NameAt(Main(), CPoint(0, 2));
    CGridMatrixBase2* header = Timetable()->GetColHeader();
    CGridMatrixBase2* held = WorkArea()->GetBody();
    gui_test::DisplayKeyboard keyboard(header);
    const auto type = [&](CGridMatrixBase2* pane, const CPoint& at, const char* key, const std::function<bool()>& done) {
        Click(pane, at);
        pane->SetFocus();
        keyboard.Type({key});
        EXPECT_TRUE(gui_test::WaitFor(done)) << key;
        Pump();
    };
    type(header, CPoint(0, 0), "Control+x", [&] { return Held().GetRowCount() == 1; });
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    const int steps = Done();
    type(held, CPoint(0, 0), "Control+c", [&] { return !doc.GetCopiedSelection().empty(); });
    EXPECT_EQ(Done(), steps);

    type(header, CPoint(2, 0), "Control+v", [&] { return Done() == steps + 1; });
    EXPECT_EQ(NameAt(Main(), CPoint(2, 0)), sato);
    EXPECT_EQ(NameAt(Main(), CPoint(2, 2)), takahashi);
    EXPECT_EQ(Held().GetRowCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    Pump();

    Drop(held, CPoint(0, 0), Across(held, header, CellCenter(header, CPoint(0, 0))));
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), sato);
    EXPECT_EQ(NameAt(Main(), CPoint(0, 2)), takahashi);
    EXPECT_EQ(Held().GetRowCount(), 0u);

    // The week pattern's column, cut again, pasted on a period of the dated timetable.
    type(header, CPoint(0, 0), "Control+x", [&] { return Held().GetRowCount() == 1; });
    SwitchTo(2);
    CGridMatrixBase2* dated = Timetable()->GetColHeader();
    shell.messages.clear();
    shell.questions.clear();
    const std::string before = Dump(doc);
    type(dated, CPoint(PeriodColumn(doc, 1, 1), 0), "Control+v", [&] { return !shell.messages.empty(); });
    EXPECT_EQ(shell.questions, std::vector<std::string>());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find("先生日課表には貼り付けできません"), std::string::npos) << shell.messages[0];
    EXPECT_TRUE(Dump(doc) == before);
}

// The week pattern's 行事 column held and dragged onto 月４: the drag shows the place closed to it, and
// the drop leaves it held, records nothing and says why, as its paste would. A dated column dragged onto
// the plan shown in the teachers' days says why too.
TEST_F(GridEditingTest, AHeldColumnDroppedWhereItCannotGoStaysHeldAndSaysWhy)
{
    ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, std::make_shared<CellHourType>("行事")));
    const int event = static_cast<int>(Main().GetColCount()) - 1;
    Put(CPoint(event, 1), "鈴木", "1-1", "数学");
    ASSERT_TRUE(DocOperations(doc).MoveCellsToWorkArea(CPoint(event, -1), {}, CPoint(0, -1)));
    Pump();
    CGridMatrixBase2* header = Timetable()->GetColHeader();
    CGridMatrixBase2* held = WorkArea()->GetBody();
    const std::string before = Dump(doc);
    const int steps = Done();
    shell.messages.clear();

    const wxPoint monday4 = Across(held, header, CellCenter(header, CPoint(3, 0)));
    DragTo(held, CPoint(0, 0), monday4);
    Pump();
    ASSERT_EQ(frame->GetDragFeedback().GetPopups().size(), 1u);
    EXPECT_EQ(frame->GetDragFeedback().GetPopups().front()->GetFlags(), std::vector<bool>{false});
    gui_test::MouseRelease(held, monday4);
    Pump();
    EXPECT_EQ(shell.messages, std::vector<std::string>{"曜日と時限のない列「行事」は、曜日と時限の列には戻せません。"});
    EXPECT_TRUE(Dump(doc) == before);
    EXPECT_EQ(Done(), steps);

    SwitchTo(2);
    const int column = PeriodColumn(doc, 1, 1);
    Put(CPoint(column, 1), "鈴木", "1-1", "数学");
    ASSERT_TRUE(DocOperations(doc).MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1)));
    SwitchTo(3);
    const size_t heldDated = Held().GetRowCount();
    shell.messages.clear();
    CGridMatrixBase2* planHeader = Timetable()->GetColHeader();
    Drop(held, CPoint(0, 0), Across(held, planHeader, CellCenter(planHeader, CPoint(column + 1, 0))));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].rfind("現在計画表を表示中です。", 0), 0u) << shell.messages[0];
    EXPECT_EQ(Held().GetRowCount(), heldDated);
}

TEST_F(GridEditingTest, DropsInTheYearPlanMoveAFieldOrWholeDays)
{
    SwitchTo(0);
    const int note = doc.GetYearSchedule()->GetNoteColIdx();
    MatrixBase2& plan = *doc.GetMatrixYearSchedule();
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(3, YearScheduleFiledType::FLD_NOTE, "遠足"));
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(3, YearScheduleFiledType::FLD_SCHOOL_EVENT, "始業式"));
    CGridMatrixBase2* body = YearPlan()->GetBody();

    std::string before = Dump(doc);
    int steps = Done();
    Drop(body, CPoint(note, 3), CellCenter(body, CPoint(note, 5)));
    EXPECT_EQ(NameAt(plan, CPoint(note, 5)), "遠足");
    ExpectOneStep(before, steps);

    before = Dump(doc);
    CGridMatrixBase2* days = YearPlan()->GetRowHeader();
    const wxPoint start = CellCenter(days, CPoint(0, 3));
    gui_test::MousePress(days, start);
    gui_test::MouseMove(days, start + wxPoint(0, 30));
    gui_test::MouseMove(days, CellCenter(days, CPoint(0, 6)));
    gui_test::MouseRelease(days, CellCenter(days, CPoint(0, 6)));
    Pump();
    EXPECT_EQ(NameAt(plan, CPoint(note, 6)), "遠足");
    EXPECT_EQ(NameAt(plan, CPoint(doc.GetYearSchedule()->GetSchoolEventColIdx(), 6)), "始業式");
    ExpectOneStep(before, steps);
}

// ---------------------------------------------------------------------------------------------------
// Drag feedback

TEST_F(GridEditingTest, PopupsFollowTheRunsOfTheSelectionAndSayWhereEachCellMayLand)
{
    SetOptions(true, true);
    Put(CPoint(1, 0), "佐藤", "1-1", "国語");
    Put(CPoint(2, 0), "佐藤", "1-2", "数学");
    Put(CPoint(4, 0), "佐藤", "2-1", "英語");
    CGridMatrixBase2* body = Timetable()->GetBody();
    Click(body, CPoint(1, 0));
    Click(body, CPoint(2, 0), wxMOD_CONTROL);
    Click(body, CPoint(4, 0), wxMOD_CONTROL);
    ASSERT_EQ(doc.GetSelection().size(), 3u);

    // Half a cell and one pixel across from near its left edge: the drag starts but the pointer is
    // still in the pressed cell.
    const wxPoint start(CellCenter(body, CPoint(1, 0)).x - body->GetCellRect(CPoint(1, 0)).Width() / 2 + 2,
                        CellCenter(body, CPoint(1, 0)).y);
    gui_test::MousePress(body, start);
    gui_test::MouseMove(body, start + wxPoint(body->GetDefaultCellSize().cx / 2 + 1, 0));
    ASSERT_TRUE(body->IsDragging());
    DragFeedback& feedback = frame->GetDragFeedback();
    std::vector<DragPopupDlg*> popups = PopupWindows();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(feedback.GetPopups().size(), 2u);
    std::multiset<size_t> lines;
    for (DragPopupDlg* popup : popups) {
        lines.insert(popup->GetLines().size());
        for (bool flag : popup->GetFlags())
            EXPECT_FALSE(flag);
    }
    EXPECT_EQ(lines, (std::multiset<size_t>{1, 2}));
    EXPECT_EQ(popups.front()->GetLines().front().empty(), false);
    EXPECT_EQ(MarkedCells(), 0u);

    // One period to the right every cell can land.
    gui_test::MouseMove(body, CellCenter(body, CPoint(8, 0)));
    for (DragPopupDlg* popup : feedback.GetPopups())
        for (bool flag : popup->GetFlags())
            EXPECT_TRUE(flag);
    // Past the right edge of the grid some cannot.
    gui_test::MouseMove(body, CellCenter(body, CPoint(static_cast<int>(Main().GetColCount()) - 1, 0)));
    size_t refused = 0;
    for (DragPopupDlg* popup : feedback.GetPopups())
        for (bool flag : popup->GetFlags())
            refused += flag ? 0 : 1;
    EXPECT_GT(refused, 0u);

    // Far left: the popups stop at the left edge of the window.
    gui_test::MouseMove(body, wxPoint(-2000, CellCenter(body, CPoint(1, 0)).y));
    const int left = frame->ClientToScreen(wxPoint(0, 0)).x;
    int leftmost = INT_MAX;
    for (DragPopupDlg* popup : feedback.GetPopups())
        leftmost = std::min(leftmost, popup->GetScreenPosition().x);
    EXPECT_EQ(leftmost, left);

    // Esc ends it all.
    gui_test::PressKey(body, WXK_ESCAPE);
    Pump();
    EXPECT_TRUE(PopupWindows().empty());
    EXPECT_EQ(feedback.GetKind(), DragFeedback::None);
    EXPECT_EQ(MarkedCells(), 0u);
}

TEST_F(GridEditingTest, OnePopupPerRunOfNeighbouringCellsInEachRow)
{
    const std::vector<std::string> classes = {"1-1", "1-2", "2-1", "3-1"};
    const std::vector<std::string> subjects = {"国語", "数学", "英語"};
    struct Case {
        std::vector<CPoint> selected;
        std::multiset<size_t> lines;
    };
    const Case cases[] = {
        {{CPoint(1, 0)}, {1}},
        {{CPoint(1, 0), CPoint(2, 0), CPoint(4, 0)}, {2, 1}},
        {{CPoint(1, 0), CPoint(1, 1)}, {1, 1}},
        {{CPoint(1, 0), CPoint(2, 0), CPoint(3, 0), CPoint(2, 1), CPoint(3, 1)}, {3, 2}},
    };
    CGridMatrixBase2* body = Timetable()->GetBody();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size());
        size_t n = 0;
        for (const CPoint& p : c.selected) {
            Put(p, p.y == 0 ? "佐藤" : "鈴木", classes[n % classes.size()], subjects[n % subjects.size()]);
            ++n;
        }
        Click(body, c.selected.front());
        for (size_t i = 1; i < c.selected.size(); ++i)
            Click(body, c.selected[i], wxMOD_CONTROL);
        ASSERT_EQ(doc.GetSelection().size(), c.selected.size());
        DragTo(body, c.selected.front(), CellCenter(body, CPoint(8, c.selected.front().y)));
        std::multiset<size_t> lines;
        for (DragPopupDlg* popup : PopupWindows())
            lines.insert(popup->GetLines().size());
        EXPECT_EQ(lines, c.lines);
        gui_test::PressKey(body, WXK_ESCAPE);
        Pump();
        EXPECT_TRUE(PopupWindows().empty());
        DocOperations(doc).ClearWorkArea();
        for (const CPoint& p : c.selected) {
            Select(body, p);
            DocOperations(doc).DeleteSelection(true);
        }
    }
}

TEST_F(GridEditingTest, PopupsAreKeptInsideTheWindowAtEachEdge)
{
    Put(CPoint(1, 1), "鈴木", "2-1", "数学");
    CGridMatrixBase2* body = Timetable()->GetBody();
    Click(body, CPoint(1, 1));
    DragTo(body, CPoint(1, 1), CellCenter(body, CPoint(3, 1)));
    DragFeedback& feedback = frame->GetDragFeedback();
    ASSERT_EQ(feedback.GetPopups().size(), 1u);
    DragPopupDlg* popup = feedback.GetPopups().front();
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    const wxPoint middle = CellCenter(body, CPoint(3, 1));
    struct Edge {
        wxPoint to;
        std::function<bool(const wxRect&)> holds;
    };
    const Edge edges[] = {
        {wxPoint(-3000, middle.y), [&](const wxRect& r) { return r.x == client.x; }},
        {wxPoint(5000, middle.y), [&](const wxRect& r) { return r.GetRight() == client.GetRight(); }},
        {wxPoint(middle.x, -3000), [&](const wxRect& r) { return r.y == client.y; }},
        {wxPoint(middle.x, 5000), [&](const wxRect& r) { return r.GetBottom() == client.GetBottom(); }},
    };
    for (const Edge& edge : edges) {
        gui_test::MouseMove(body, edge.to);
        EXPECT_TRUE(edge.holds(popup->GetScreenRect())) << edge.to.x << "," << edge.to.y;
    }
    // Past the left edge only the left side is corrected, not the top as well.
    gui_test::MouseMove(body, wxPoint(-3000, -3000));
    EXPECT_EQ(popup->GetScreenRect().x, client.x);
    EXPECT_LT(popup->GetScreenRect().y, client.y);
    gui_test::MouseRelease(body, wxPoint(-3000, -3000));
    Pump();
    EXPECT_TRUE(PopupWindows().empty());
}

TEST_F(GridEditingTest, ClashesAreMarkedWhileDraggingAndEveryEndOfTheDragTakesPopupsAndMarksAway)
{
    SetOptions(true);
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(3, 1), "鈴木", "1-1", "数学");
    CGridMatrixBase2* body = Timetable()->GetBody();
    enum End { Release, Esc, CaptureLoss, Dropped };
    for (End end : {Release, Esc, CaptureLoss, Dropped}) {
        SCOPED_TRACE(end);
        Click(body, CPoint(0, 0));
        DragTo(body, CPoint(0, 0), CellCenter(body, CPoint(3, 0)));
        EXPECT_FALSE(PopupWindows().empty());
        // The class 1-1 has its maths lesson in that period: a clash.
        EXPECT_GE(MarkedCells(), 1u);
        switch (end) {
        case Release: gui_test::MouseRelease(body, CellCenter(body, CPoint(0, 0))); break;
        case Esc: gui_test::PressKey(body, WXK_ESCAPE); break;
        case CaptureLoss: gui_test::LoseCapture(body); break;
        default: gui_test::MouseRelease(body, CellCenter(body, CPoint(3, 0))); break;
        }
        Pump();
        EXPECT_TRUE(PopupWindows().empty());
        EXPECT_EQ(MarkedCells(), 0u);
        if (end == Dropped) {
            ASSERT_TRUE(doc.Undo());
        }
    }
    // The frame going away mid-drag leaves nothing behind either.
    const CellPtr clash = Main().GetCellPtr(CPoint(3, 1));
    Click(body, CPoint(0, 0));
    DragTo(body, CPoint(0, 0), CellCenter(body, CPoint(3, 0)));
    EXPECT_TRUE(clash->GetFlags() & CellBase2::FlagDrag);
    frame->Destroy();
    frame = nullptr;
    Pump();
    EXPECT_FALSE(clash->GetFlags() & CellBase2::FlagDrag);
}

} // namespace
