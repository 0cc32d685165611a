/*
 * Tests the summary panes of the main window, and the standard-hours dialog, by working their
 * controls and looking at the document, the grids and the stored settings. Three routes meet here:
 * a control changes the document or a settings key, a document change comes back to the panes, and
 * a selection or edit in one grid moves or refreshes another. Some panes are made or bound to
 * their matrix only once shown, so tests show them and wait before touching them. Modal dialogs
 * run their own event loop, so hooks or callbacks must be in place before the click or key that
 * opens one.
 */
#include "SummaryPanes.h"

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellMaster.h"
#include "CellPropOpeners.h"
#include "CellPropRoomDlg.h"
#include "CellPropSubjectDlg.h"
#include "CellPropSumCorrectionDlg.h"
#include "CellPropTeacherDlg.h"
#include "CommandIds.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DocStandardHoursEdit.h"
#include "DockPanes.h"
#include "GridContextMenus.h"
#include "GridCtrlRoomSubject2.h"
#include "GridCtrlSubjectRoomWeek.h"
#include "GridCtrlTeacherSubject.h"
#include "GridCtrlYearScheduleSum.h"
#include "GridCtrlBase2.h"
#include "GridMatrixBase2.h"
#include "IniFile.h"
#include "MainFrameFixture.h"
#include "MultiValueEdit.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "RecordingDocShell.h"
#include "SumPeriodPanes.h"
#include "TavorinView.h"
#include "ToolkitFocus.h"
#include "WeekSummaryPane.h"
#include "YearSummaryPanes.h"

#include <gtest/gtest.h>

#include <typeindex>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

// Reads the entries from top to bottom, so a comparison checks their order as well as their texts.
std::vector<std::string> Items(wxChoice* choice)
{
    std::vector<std::string> items;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        items.push_back(choice->GetString(i).utf8_string());
    return items;
}

class SummaryPanesTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The school is built here but the window waits for Open(), so a test can still change the
        // school, choose how the panes are hosted, or open a second time.
        shell.SetSettingFiles(&settings, nullptr);
        BuildSchool(doc, SchoolShape());
    }

    void Open()
    {
        OpenFrame(doc, [](CMainFrame& made) {
            HostSummaryPanes(made);
            made.SetStandardHoursDialog(RunStandardHoursDialog);
        });
        // The pointers are looked up anew at each opening, since the panes of a closed window are
        // gone. Pointers that a test took from them before Close() must not be used after it.
        panes = FindSummaryPanes(*frame);
    }
    // The fallback of -99 is no value that the controls store here, so a key that was never
    // written can't be mistaken for a stored 0.
    int Setting(const char* key, int otherwise = -99) { return settings.GetInt("Setting", key, otherwise); }
    void Show(int paneId)
    {
        // Showing the pane brings its tab to the front; the pump lets the events that follow, such
        // as the first making of its content, run before the caller looks.
        frame->GetPane(paneId)->Show();
        gui_test::Pump();
    }
    // The class and the teacher summaries up, the teacher one bound.
    void ShowSubjectPanes()
    {
        Open();
        Show(PaneId::RoomSubject);
        Show(PaneId::TeacherSubject);
        // Binding may come later than the showing itself, so it is waited for and not taken for
        // granted after one pump.
        ASSERT_TRUE(gui_test::WaitFor([&] { return panes.teacherSubject->IsBound(); }));
    }
    template <class T>
    T* Ctrl(wxWindow* pane, const char* name)
    {
        // A missing control is reported by name and returned as null. ASSERT can't be used,
        // because it returns without a value and this function has one to return.
        T* ctrl = gui_test::Find<T>(pane, name);
        EXPECT_NE(ctrl, nullptr) << name;
        return ctrl;
    }
    // Refers to the subject in the document's own list, so a test that writes through it changes
    // the document directly, with no edit recorded and no pane told. The cast relies on the
    // subject list holding CellSubject2 cells.
    CellSubject2& Subject(const std::string& name)
    {
        return static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, name));
    }

    UserFolderScope user;
    IniFile settings;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    SummaryPanes panes;
};

TEST_F(SummaryPanesTest, TheTermComboOffersThePeriodsOfTheTermCount)
{
    // With 0 or 1 term there is nothing to divide, so both give the same four entries. Three terms
    // add the pairs 1-2 and 2-3, and a count of 4 leaves just the two entries that follow the week
    // and the month.
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {0, {"任意期間", "全期間", "週連携", "月連携"}},
        {1, {"任意期間", "全期間", "週連携", "月連携"}},
        {2, {"任意期間", "1学期", "2学期", "全期間", "週連携", "月連携"}},
        {3, {"任意期間", "1学期", "2学期", "3学期", "1-2学期", "2-3学期", "全期間", "週連携", "月連携"}},
        {4, {"週連携", "月連携"}},
    };
    for (const auto& [terms, expected] : cases) {
        std::vector<std::string> texts;
        for (const TermComboItem& item : TermComboItems(terms))
            texts.push_back(item.text);
        EXPECT_EQ(texts, expected) << terms;
    }
    // The school built by default offers the same entries as a count of 0 or 1, and the pane
    // starts on the whole year.
    Open();
    EXPECT_EQ(Items(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_TERM")),
              (std::vector<std::string>{"任意期間", "全期間", "週連携", "月連携"}));
    EXPECT_EQ(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_TERM")->GetStringSelection().utf8_string(), "全期間");
}

TEST_F(SummaryPanesTest, APaneBehindAnotherTabIsMadeWhenItsPageFirstShowsOverTheDocumentAsItIsThen)
{
    CGridRoomSubjectCtrl2* plugged = nullptr;
    // The window is opened by hand and not through Open(), because this test needs the callback
    // that is told when the class pane is made.
    OpenFrame(doc, [&](CMainFrame& made) {
        HostSummaryPanes(made, [&](CGridRoomSubjectCtrl2& pane) { plugged = &pane; });
    });
    gui_test::Pump();
    ASSERT_TRUE(frame->GetPane(PaneId::YearScheduleSum)->IsVisible());
    EXPECT_NE(frame->GetPane(PaneId::YearScheduleSum)->GetHostedContent(), nullptr);
    // These panes wait behind another tab, so none of them has any content yet, and the callback
    // below has not run.
    for (int id : {PaneId::RoomSubject, PaneId::TeacherSubject, PaneId::SubjectRoomWeek})
        EXPECT_EQ(frame->GetPane(id)->GetHostedContent(), nullptr) << id;
    EXPECT_EQ(plugged, nullptr);

    // New contents while the pane waits: made afterwards, it shows them.
    doc.NewDocument();
    BuildSchool(doc, SchoolShape());
    gui_test::Pump();
    EXPECT_EQ(frame->GetPane(PaneId::RoomSubject)->GetHostedContent(), nullptr);
    Show(PaneId::RoomSubject);
    auto* pane = dynamic_cast<CGridRoomSubjectCtrl2*>(frame->GetPane(PaneId::RoomSubject)->GetHostedContent());
    ASSERT_NE(pane, nullptr);
    // The callback was given the very pane that is now in place, so what it plugs in ends up on
    // the pane the user sees.
    EXPECT_EQ(plugged, pane);
    // A pane made late must be bound to the summary matrix of the document as it stands now, not
    // to one from before NewDocument.
    EXPECT_EQ(pane->GetGrid()->GetSumMatrix(), doc.GetSumRoomSubjectMatrix().get());
    EXPECT_GT(pane->GetGrid()->GetBody()->GetDisplayCount().cy, 0);
    EXPECT_EQ(Ctrl<wxChoice>(pane, "IDC_COMBO_TERM")->GetStringSelection().utf8_string(), "全期間");
    // Showing one pane does not make its neighbours.
    EXPECT_EQ(frame->GetPane(PaneId::TeacherSubject)->GetHostedContent(), nullptr);
}

TEST_F(SummaryPanesTest, ChoosingAPeriodReachesTheDocumentAndTheSummary)
{
    Open();
    wxChoice* term = Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_TERM");
    // The pointer is taken once and used after both choices, so the checks show that a new period
    // changes this same matrix in place.
    MatrixSumRoomSubject2* sum = panes.roomSubject->GetGrid()->GetSumMatrix();
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->IsWholeYear());
    // "任意期間": the dates and "今月末" become usable, the whole year goes.
    gui_test::ChooseEntry(term, 0);
    EXPECT_EQ(doc.GetSumPeriodType(), 0);
    EXPECT_FALSE(sum->IsWholeYear());
    EXPECT_TRUE(Ctrl<wxWindow>(panes.roomSubject, "IDC_DATETIMEPICKER1")->IsEnabled());
    EXPECT_TRUE(Ctrl<wxWindow>(panes.roomSubject, "IDC_BUTTON_MONTH_END")->IsEnabled());
    // The other pane follows the document.
    EXPECT_EQ(Ctrl<wxChoice>(panes.teacherSubject, "IDC_COMBO_TERM")->GetSelection(), 0);
    // The position in the combo is not the period type: the whole year stands at index 1 in this
    // school, yet the document stores 6 for it. With more terms the whole year moves down the
    // list, so code must translate between the two.
    gui_test::ChooseEntry(term, 1);
    EXPECT_EQ(doc.GetSumPeriodType(), 6);
    EXPECT_TRUE(sum->IsWholeYear());
    EXPECT_FALSE(Ctrl<wxWindow>(panes.roomSubject, "IDC_DATETIMEPICKER1")->IsEnabled());
}

TEST_F(SummaryPanesTest, ControlsWriteTheirKeysAndTheGridFollows)
{
    Open();
    CGridCtrlRoomSubject2* grid = panes.roomSubject->GetGrid();
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_COLOR_TYPE"), 2);
    EXPECT_EQ(grid->GetColorType(), 2);
    EXPECT_EQ(Setting("SubjectRoomColorTypeIdx"), 2);

    wxCheckBox* all = Ctrl<wxCheckBox>(panes.roomSubject, "IDC_CHECKVIEW_ALL");
    // The box starts unticked, so one click turns it on and stores 1. The box for the timetable
    // hours further down starts ticked, which is why the same kind of click stores 0 there.
    gui_test::ClickButton(all); // toggles
    EXPECT_TRUE(grid->GetDrawAllCell());
    EXPECT_EQ(Setting("DrawSubjectRoomAllCellFlag"), 1);

    wxCheckBox* tt = Ctrl<wxCheckBox>(panes.roomSubject, "IDC_CHECK_SUM_WITH_TT");
    gui_test::ClickButton(tt); // toggles
    EXPECT_FALSE(grid->GetSumWithTT());
    EXPECT_EQ(Setting("SubjectRoomSumWithTTFlag"), 0);

    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_DISP_COUNT_TYPE2"), 1);
    EXPECT_EQ(grid->GetDispCountType(), 1);
    EXPECT_EQ(Setting("ComboSubjectRoomDispCountType"), 1);
    // The button for the custom list is of use only with the custom kind of count, entry 3, so it
    // stays disabled at entry 1.
    EXPECT_FALSE(Ctrl<wxWindow>(panes.roomSubject, "IDC_BUTTON_CUSTOM_SUBJECT")->IsEnabled());

    // The offset type is kept by the document, so the teacher pane's own combo has to follow a
    // choice made in the class pane. The choices above belong to one pane and go to its settings
    // keys.
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_OFFSET_TYPE"), 2);
    EXPECT_EQ(doc.GetDrawSumOffsetType(), 2);
    EXPECT_EQ(Ctrl<wxChoice>(panes.teacherSubject, "IDC_COMBO_OFFSET_TYPE2")->GetSelection(), 2);

    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.teacherSubject, "IDC_COMBO_DISP_COUNT_TYPE"), 3);
    EXPECT_EQ(panes.teacherSubject->GetGrid()->GetCountType(), 3);
    EXPECT_EQ(Setting("SubjectTeacherDispCountType"), 3);
}

TEST_F(SummaryPanesTest, CustomSubjectsWithAnEmptyListAreAskedFor)
{
    Open();
    // Entry 3 counts a custom list of subjects. The list is still empty, so the user is told, but
    // the choice stands and the button for filling the list becomes usable.
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_DISP_COUNT_TYPE2"), 3);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], CGridRoomSubjectCtrl2::kCustomSubjectMessage);
    EXPECT_TRUE(Ctrl<wxWindow>(panes.roomSubject, "IDC_BUTTON_CUSTOM_SUBJECT")->IsEnabled());
    // With a list, no message.
    doc.SetCustumDispCountSubjectList({Master(doc, CellKind::Subject, "数学")});
    EXPECT_EQ(panes.roomSubject->GetGrid()->GetCustomCountSubjects().size(), 1u);
    // The combo goes to another entry first, so that choosing entry 3 is a real change again. The
    // message count staying at 1 shows that the filled list gave no reason to ask.
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_DISP_COUNT_TYPE2"), 0);
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_DISP_COUNT_TYPE2"), 3);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(SummaryPanesTest, TheTimetableViewDisablesThePeriodControls)
{
    Open();
    // The free period is chosen first because it is what enables the date controls. Under the
    // whole year they would be disabled already, and the check in the timetable view would prove
    // nothing.
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_TERM"), 0);
    for (CSumPeriodPaneBase* pane : {static_cast<CSumPeriodPaneBase*>(panes.roomSubject),
                                     static_cast<CSumPeriodPaneBase*>(panes.teacherSubject)}) {
        EXPECT_TRUE(Ctrl<wxWindow>(pane, "IDC_COMBO_TERM")->IsEnabled());
        EXPECT_TRUE(Ctrl<wxWindow>(pane, "IDC_DATETIMEPICKER2")->IsEnabled());
    }
    doc.SetViewMatrixType(1);
    gui_test::Pump();
    for (CSumPeriodPaneBase* pane : {static_cast<CSumPeriodPaneBase*>(panes.roomSubject),
                                     static_cast<CSumPeriodPaneBase*>(panes.teacherSubject)}) {
        EXPECT_FALSE(Ctrl<wxWindow>(pane, "IDC_COMBO_TERM")->IsEnabled());
        EXPECT_FALSE(Ctrl<wxWindow>(pane, "IDC_COMBO_COLOR_TYPE")->IsEnabled());
        EXPECT_FALSE(Ctrl<wxWindow>(pane, "IDC_DATETIMEPICKER1")->IsEnabled());
        EXPECT_FALSE(Ctrl<wxWindow>(pane, "IDC_BUTTON_MONTH_END")->IsEnabled());
    }
    EXPECT_FALSE(Ctrl<wxWindow>(panes.roomSubject, "IDC_BUTTON_EXPORT")->IsEnabled());
    doc.SetViewMatrixType(0);
    gui_test::Pump();
    // The free period outlives the trip to the timetable view, so the dates are usable again on
    // the way back.
    EXPECT_TRUE(Ctrl<wxWindow>(panes.roomSubject, "IDC_DATETIMEPICKER1")->IsEnabled());
}

TEST_F(SummaryPanesTest, TheExportButtonWaitsForItsHandler)
{
    Open();
    wxWindow* button = Ctrl<wxWindow>(panes.roomSubject, "IDC_BUTTON_EXPORT");
    EXPECT_FALSE(button->IsEnabled());
    int runs = 0;
    // Setting a handler is enough to enable the button; the pane need not be opened anew.
    panes.roomSubject->SetExportHandler([&] { ++runs; });
    EXPECT_TRUE(button->IsEnabled());
    gui_test::ClickButton(button);
    EXPECT_EQ(runs, 1);
}

TEST_F(SummaryPanesTest, SelectingALessonScrollsToItsClassAndSubjectButAClassCellNotTheTeacherPane)
{
    // A school too big for the pane: the selection's place is off screen.
    SchoolShape shape;
    // The new names go behind the default ones. With three teachers there already, 先生37 is at row
    // 3 + 37 = 40, which is the row used for the lesson below, and 1-39 is the class made at i =
    // 37.
    for (int i = 0; i < 40; ++i) {
        shape.rooms.push_back("1-" + std::to_string(i + 2));
        shape.subjects.push_back("科目" + std::to_string(i));
        shape.teachers.push_back("先生" + std::to_string(i));
    }
    BuildSchool(doc, shape);
    Open();
    Show(PaneId::RoomSubject);
    CGridCtrlRoomSubject2* grid = panes.roomSubject->GetGrid();
    // Rows and columns without hours would otherwise be left out, and the grid might be too small
    // to scroll at all.
    grid->SetDrawAllCell(true);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(PeriodColumn(doc, 0, 1), 40), "先生37", "1-39",
                          "科目38"));
    const CPoint at(PeriodColumn(doc, 0, 1), 40);
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(doc.GetMatrixTeacherHour().get(), at, 0), false));
    gui_test::Pump();
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT), 0);
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ), 0);

    Show(PaneId::TeacherSubject);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.teacherSubject->IsBound(); }));
    CGridCtrlTeacherSubject* teachers = panes.teacherSubject->GetGrid();
    // The teacher grid is put at its top left first, and its position is noted after that, so a
    // scroll caused by the next selection would show up as a difference.
    teachers->ScrollToCell(0, 0, true);
    const int top = teachers->GetScrollPosition(CGridCtrlBase2::BAR_VERT);
    const int room = doc.GetRoomList()->IndexOfName("1-39");
    // Column -1 stands for the row header, so this selects the class itself, which has no teacher
    // or subject for the teacher pane to go to.
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(doc.GetSumRoomSubjectMatrix().get(), CPoint(-1, room), 2), false));
    gui_test::Pump();
    EXPECT_EQ(teachers->GetScrollPosition(CGridCtrlBase2::BAR_VERT), top);
}

TEST_F(SummaryPanesTest, TheAllSubjectsMessageComesOnlyWhenUntickingWithEverySubjectFlagged)
{
    Open();
    EXPECT_TRUE(shell.messages.empty()); // not at start-up with the box unticked
    wxCheckBox* all = Ctrl<wxCheckBox>(panes.teacherSubject, "IDC_CHECKVIEW_ALL");
    gui_test::ClickButton(all); // toggles
    EXPECT_TRUE(shell.messages.empty());
    // The second click unticks the box. Since each subject of this school is flagged to appear in
    // the teacher sums anyway, unticking hides nothing, and that is what the message explains.
    gui_test::ClickButton(all); // toggles
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], CGridTeacherSubjectCtrl::kAllShownMessage);

    // With one subject no longer flagged, unticking does hide something, so the same two clicks
    // must add no message.
    Subject("数学").m_alwaysInTeacherSums = false;
    gui_test::ClickButton(all); // toggles
    gui_test::ClickButton(all); // toggles
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(SummaryPanesTest, TheWeeklySummaryIsBuiltOnlyOnceItsPaneOrTheTeacherPaneIsShown)
{
    Open();
    MatrixSumSubjectRoomWeek& weeks = *doc.GetSumSubjectRoomWeekMatrix();
    // New contents while both panes are hidden are the critical moment: if the binding were not
    // put off, the weekly matrix would get its source here.
    doc.NewDocument();
    BuildSchool(doc, SchoolShape());
    gui_test::Pump();
    EXPECT_FALSE(panes.subjectRoomWeek->IsBound());
    EXPECT_FALSE(panes.teacherSubject->IsBound());
    EXPECT_EQ(weeks.GetActualSource(), nullptr) << "nobody looks, nothing is bound";

    Show(PaneId::SubjectRoomWeek);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.subjectRoomWeek->IsBound(); }));
    // Showing the pane gives the weekly matrix its source, the document's teacher matrix, and
    // fills the combo with the weeks.
    EXPECT_EQ(weeks.GetActualSource(), doc.GetMatrixTeacherHour());
    EXPECT_GT(Ctrl<wxChoice>(panes.subjectRoomWeek, "IDC_COMBO_MONTH")->GetCount(), 30u);
}

TEST_F(SummaryPanesTest, TheWeekComboFollowsTheDateAndTheScrolling)
{
    Open();
    Show(PaneId::SubjectRoomWeek);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.subjectRoomWeek->IsBound(); }));
    wxChoice* weeks = Ctrl<wxChoice>(panes.subjectRoomWeek, "IDC_COMBO_MONTH");
    CGridCtrlSubjectRoomWeek* grid = panes.subjectRoomWeek->GetGrid();
    const auto& list = doc.GetWeekList()->GetCells();
    auto* tenth = static_cast<CellWeek*>(list.at(10).get());
    // Two days after the date of the week cell still lie within that week, so the combo must find
    // week 10 from a date that is not its first day.
    Date wednesday = tenth->GetDate();
    wednesday.AddTimeSpan(std::chrono::hours(48));
    // The notice is sent to the pane directly, in place of a user who changes the current date.
    panes.subjectRoomWeek->OnCurDateChanged(&doc, wednesday);
    EXPECT_EQ(weeks->GetSelection(), 10);
    EXPECT_GT(grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ), 0);

    gui_test::ClickButton(Ctrl<wxWindow>(panes.subjectRoomWeek, "IDC_BUTTON_NEXT_MONTH"));
    EXPECT_EQ(weeks->GetSelection(), 11);
    gui_test::ClickButton(Ctrl<wxWindow>(panes.subjectRoomWeek, "IDC_BUTTON_PREV_MONTH"));
    // Three steps from week 10: one forward to 11, then two back to 9. Starting from the week that
    // the date chose shows that the buttons go on from the combo's present entry.
    gui_test::ClickButton(Ctrl<wxWindow>(panes.subjectRoomWeek, "IDC_BUTTON_PREV_MONTH"));
    EXPECT_EQ(weeks->GetSelection(), 9);

    // Scrolling the grid moves the combo to the left-most week shown.
    const int width = grid->GetBody()->GetDefaultCellSize().cx;
    // ScrollBy takes a distance in scroll units, so the target in pixels is divided by the unit
    // and the present position taken off. With a cell width of 60 and a unit of 10, for example,
    // (20 * 60 + 1) / 10 = 120 units, which is pixel 1200, the left edge of week 20.
    const int unit = grid->GetScrollUnit(CGridCtrlBase2::BAR_HORZ);
    grid->ScrollBy(CGridCtrlBase2::BAR_HORZ, (20 * width + 1) / unit - grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ));
    gui_test::Pump();
    EXPECT_EQ(weeks->GetSelection(), 20);
}

TEST_F(SummaryPanesTest, RowKindChecksWriteTheDocumentsFlags)
{
    Open();
    Show(PaneId::SubjectRoomWeek);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.subjectRoomWeek->IsBound(); }));
    wxCheckBox* teacher = Ctrl<wxCheckBox>(panes.subjectRoomWeek, "IDC_CHECK_DRAW_TEACHER");
    // The teacher rows are shown at the start, so the click turns them off. The flag goes to the
    // document, and the grid takes it from there.
    gui_test::ClickButton(teacher); // toggles
    EXPECT_FALSE(doc.GetDrawSubjectRoomWeekDrawTeancerFlag());
    EXPECT_FALSE(panes.subjectRoomWeek->GetGrid()->GetDrawTeacher());
    // The document's own change reaches the check.
    doc.SetDrawSubjectRoomWeekDrawRoomFlag(false);
    EXPECT_FALSE(Ctrl<wxCheckBox>(panes.subjectRoomWeek, "IDC_CHECK_DRAW_ROOM")->GetValue());
    EXPECT_FALSE(panes.subjectRoomWeek->GetGrid()->GetDrawRoom());

    wxCheckBox* term = Ctrl<wxCheckBox>(panes.subjectRoomWeek, "IDC_CHECK_TOTAL_TERM");
    // Unlike the two flags above, the term total is stored in the settings and not in the
    // document.
    gui_test::ClickButton(term); // toggles
    EXPECT_EQ(Setting("DrawTotalTermFlag"), 1);
    EXPECT_TRUE(panes.subjectRoomWeek->GetGrid()->GetDrawTermTotal());
}

TEST_F(SummaryPanesTest, FontSizesStepAndAreKeptAcrossARestart)
{
    Open();
    // Two panes with different settings keys take the same step, so a size written under the other
    // pane's key would be noticed.
    for (CSummaryPaneBase* pane : {static_cast<CSummaryPaneBase*>(panes.roomSubject),
                                   static_cast<CSummaryPaneBase*>(panes.yearScheduleSum)}) {
        ASSERT_NE(pane->GetFontButton(), nullptr);
        EXPECT_EQ(pane->GetFontButton()->GetParent(), pane->GetGridBase()) << "over the grid's corner";
        gui_test::ClickButton(pane->GetFontButton());
        EXPECT_EQ(pane->GetGridBase()->GetGridFontSize(), 16);
        EXPECT_EQ(pane->GetFontButton()->GetLabel().utf8_string(), "中");
    }
    EXPECT_EQ(Setting("CGridRoomSubjectCtrl2"), 16);
    EXPECT_EQ(Setting("CGridYearScheduleSumCtrlFontSize"), 16);
    gui_test::ClickButton(panes.roomSubject->GetFontButton());
    gui_test::ClickButton(panes.roomSubject->GetFontButton());
    // Two further clicks bring the class pane from 16 to 14, so the button does not only go
    // upwards. The year pane is left at 16, which makes the two sizes differ for the restart
    // below.
    EXPECT_EQ(Setting("CGridRoomSubjectCtrl2"), 14);
    // The settings object belongs to the fixture and outlives the window, so closing and opening
    // again plays a restart of the program with its stored settings.
    Close();
    Open();
    EXPECT_EQ(panes.roomSubject->GetGridBase()->GetGridFontSize(), 14);
    EXPECT_EQ(panes.yearScheduleSum->GetGridBase()->GetGridFontSize(), 16);
    // The year-plan summary follows the document's font size without writing its own key.
    doc.SetFontSize(18);
    EXPECT_EQ(panes.yearScheduleSum->GetGridBase()->GetGridFontSize(), 18);
    // The document's size is taken over for display alone; writing it to the key would replace the
    // size that the user chose with the button.
    EXPECT_EQ(Setting("CGridYearScheduleSumCtrlFontSize"), 16);
}

TEST_F(SummaryPanesTest, PanesRebindToANewYear)
{
    Open();
    MatrixBase2* before = panes.yearScheduleSum->GetGrid()->GetMatrix().get();
    // The new year has two grades and two classes. The year summary has a column for each grade
    // and the class summary a row for each class, so both counts must come out as 2.
    SchoolShape shape;
    shape.grades = {"1年", "2年"};
    shape.rooms = {"1-1", "2-1"};
    doc.NewDocument();
    BuildSchool(doc, shape);
    gui_test::Pump();
    ASSERT_NE(panes.yearScheduleSum->GetGrid()->GetMatrix(), nullptr);
    EXPECT_EQ(panes.yearScheduleSum->GetGrid()->GetMatrix()->GetColCount(), 2u);
    EXPECT_EQ(panes.roomSubject->GetGrid()->GetMatrix()->GetRowCount(), 2u);
    (void)before;
}

// The names a grid's header shows, in the order shown.
std::vector<std::string> ShownNames(CGridMatrixBase2* header, bool columns)
{
    std::vector<std::string> names;
    // The count covers what is shown, and each display place is turned into a matrix position
    // before the cell is read, so hidden items drop out. The coordinate across the header is 0, as
    // the names stand in its first line, and a place without a cell is skipped.
    const GridSize count = header->GetDisplayCount();
    for (int i = 0; i < (columns ? count.cx : count.cy); ++i) {
        const CPoint pos = header->DisplayToMatrix(columns ? CPoint(i, 0) : CPoint(0, i));
        if (CellBase2* cell = header->GetCell(pos))
            names.push_back(cell->GetName());
    }
    return names;
}

// The grid scrolls as far as its last shown cell.
void ExpectScrollsOverEveryCell(CGridCtrlBase2* grid)
{
    const GridSize count = grid->GetBody()->GetDisplayCount();
    // The grid must show at least one row and one column, as the last cell is found by taking 1
    // from each count. The highest bar value is itself a place, so the range is nMax + 1 units:
    // nMax 99 with a unit of 10 reaches 1000 pixels.
    const GridRect last = grid->GetBody()->GetDisplayCellRect(CPoint(count.cx - 1, count.cy - 1));
    EXPECT_GE((grid->GetBarRange(CGridCtrlBase2::BAR_HORZ).nMax + 1) * grid->GetScrollUnit(CGridCtrlBase2::BAR_HORZ),
              last.right);
    EXPECT_GE((grid->GetBarRange(CGridCtrlBase2::BAR_VERT).nMax + 1) * grid->GetScrollUnit(CGridCtrlBase2::BAR_VERT),
              last.bottom);
}

TEST_F(SummaryPanesTest, MasterListEditsReachBothPanesWithoutAnyOtherEvent)
{
    Open();
    Show(PaneId::TeacherSubject);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.teacherSubject->IsBound(); }));
    Show(PaneId::RoomSubject);
    // Every row and column shown, so that new items without hours show too.
    gui_test::ClickButton(Ctrl<wxCheckBox>(panes.roomSubject, "IDC_CHECKVIEW_ALL"));
    gui_test::ClickButton(Ctrl<wxCheckBox>(panes.teacherSubject, "IDC_CHECKVIEW_ALL"));
    gui_test::Pump();

    // The expected lists are kept beside the edits. New subjects come last and need no more than
    // being appended, while the classes are written out below because theirs is not the order of
    // adding.
    std::vector<std::string> subjects{"国語", "数学", "英語"};
    std::vector<std::string> rooms{"1-1", "2-1", "3-1"};
    for (int i = 1; i <= 6; ++i) {
        subjects.push_back("理科" + std::to_string(i));
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, std::make_shared<CellSubject2>(
                                                             subjects.back(), "", true, false, true, true, false,
                                                             false, false, 0)));
    }
    for (const char* name : {"1-2", "1-3", "2-2", "3-2"}) {
        auto room = std::make_shared<CellRoom2>();
        room->SetName(name);
        // The class belongs to a year by this name, taken from the first character of its own: 1-2
        // goes to 1年. The list keeps the classes of a year together, so 1-2 and 1-3 end up behind
        // 1-1 and before 2-1, although they were added last.
        room->GetYearTypeRef().SetName(name[0] == '1' ? "1年" : name[0] == '2' ? "2年" : "3年");
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, room));
    }
    rooms = {"1-1", "1-2", "1-3", "2-1", "2-2", "3-1", "3-2"};
    // The new name is set on a copy, which then replaces the old cell through a document
    // operation. Renaming the cell in the list itself would be no edit, and the panes would have
    // nothing to react to.
    CellPtr renamed = Master(doc, CellKind::Teacher, "鈴木")->Clone();
    renamed->SetName("伊藤");
    ASSERT_TRUE(DocOperations(doc).SetHeaderCells({doc.GetTeacherList()->IndexOfName("鈴木")}, {renamed}));
    // Nothing but the event loop runs between the edits and the checks: no click, no change of tab
    // and no new selection that could refresh the panes by the way.
    gui_test::Pump();

    CGridCtrlRoomSubject2* classes = panes.roomSubject->GetGrid();
    EXPECT_EQ(ShownNames(classes->GetColHeader(), true), subjects);
    EXPECT_EQ(ShownNames(classes->GetRowHeader(), false), rooms);
    ExpectScrollsOverEveryCell(classes);
    CGridCtrlTeacherSubject* teachers = panes.teacherSubject->GetGrid();
    EXPECT_EQ(ShownNames(teachers->GetColHeader(), true), subjects);
    // The renamed teacher keeps the place in the list that 鈴木 had.
    EXPECT_EQ(ShownNames(teachers->GetRowHeader(), false), (std::vector<std::string>{"佐藤", "伊藤", "高橋"}));
    ExpectScrollsOverEveryCell(teachers);
}

TEST_F(SummaryPanesTest, CountedColumnMarksFollowTheSubjectListAfterAMasterEdit)
{
    Open();
    Show(PaneId::RoomSubject);
    gui_test::ClickButton(Ctrl<wxCheckBox>(panes.roomSubject, "IDC_CHECKVIEW_ALL"));
    gui_test::ChooseEntry(Ctrl<wxChoice>(panes.roomSubject, "IDC_COMBO_DISP_COUNT_TYPE2"), 1); // "標準教科"
    CGridCtrlRoomSubject2* grid = panes.roomSubject->GetGrid();
    gui_test::Pump();
    // The marks are built once over the old subject list, so that there is something outdated to
    // be replaced after the edits.
    grid->BuildCountedColumns();

    // The list keeps standard subjects first: 理科 lands before 道徳; and 数学 stops being standard.
    ASSERT_TRUE(DocOperations(doc).AddHeaderCell(
        -1, std::make_shared<CellSubject2>("道徳", "", false, false, true, true, false, false, false, 0)));
    ASSERT_TRUE(DocOperations(doc).AddHeaderCell(
        -1, std::make_shared<CellSubject2>("理科", "", true, false, true, true, false, false, false, 0)));
    // The copy is cast back to a subject to reach the flag, then handed in as a document edit like
    // the two additions before it.
    auto math = std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, "数学")->Clone());
    math->m_standard = false;
    ASSERT_TRUE(DocOperations(doc).SetHeaderCells({doc.GetSubjectList()->IndexOfName("数学")}, {math}));
    gui_test::Pump();
    grid->BuildCountedColumns();
    const auto& subjects = doc.GetSubjectList()->GetCells();
    // The marks go by column number, so columns and subjects must match one to one before they can
    // be compared. Inserting 理科 shifts what follows it, and a mark left from the old list would
    // then sit on the wrong subject.
    ASSERT_EQ(grid->GetMatrix()->GetColCount(), subjects.size());
    for (size_t c = 0; c < subjects.size(); ++c)
        EXPECT_EQ(grid->IsCountedColumn(static_cast<int>(c)),
                  static_cast<const CellSubject2&>(*subjects[c]).IsStdSubject())
            << subjects[c]->GetName();
}

// ---------------------------------------------------------------------------------------------------
// The standard-hours dialog

class StandardHoursTest : public SummaryPanesTest {
protected:
    // Runs the frame's command with the dialog answered by the action.
    void RunDialog(const std::function<void(CEditDefaoutYearHourDlg&)>& action)
    {
        seen = false;
        // The handler is set anew for each run, since it refers to the action passed to this call.
        // It runs the real dialog modally, lets the action work on it, and tells the frame by its
        // result whether the dialog ended with OK.
        frame->SetStandardHoursDialog([&](wxWindow* parent, CTavorinDoc& d) {
            CEditDefaoutYearHourDlg dialog(parent, d);
            return gui_test::RunModal(dialog, [&] {
                       seen = true;
                       action(dialog);
                   }) == wxID_OK;
        });
        // The command returns after the modal dialog has ended, so the flag is settled by then; it
        // catches a command that opened no dialog, where the checks inside the action would be
        // passed over unnoticed.
        ASSERT_TRUE(frame->RunCommand(Cmd::EditDefaultYearHours));
        EXPECT_TRUE(seen);
    }
    // Makes the smallest real change, one cell of the year's hours set to 火２, and records it as an
    // edit just as work in the grid would be. Tests then look at that cell, (1, 0), to see whether
    // the change was kept.
    void ChangeACell()
    {
        auto edit = std::make_shared<CommandList>();
        edit->Add(doc.GetMatrixYearHour()->SetCell(
            CPoint(1, 0), std::make_shared<CellHourTypeRef>(doc.GetHourTypeList()->GetCellByName("火２"))));
        ASSERT_TRUE(RecordAsEdit(doc, edit));
    }
    bool seen = false;
};

TEST_F(StandardHoursTest, TheGridFillsTheDialogAboveTheButtonBand)
{
    Open();
    RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
        const auto check = [&] {
            const wxSize client = dialog.GetClientSize();
            // The margin is 4 pixels at the top and sides, and the height leaves 44: those 4 plus
            // a band of 40 for the buttons. In a client area of 600 by 300 the pane is 592 by 256
            // and ends at y 260.
            EXPECT_EQ(dialog.GetPane()->GetRect(), wxRect(4, 4, client.x - 8, client.y - 44));
            EXPECT_EQ(dialog.GetPane()->GetGrid()->GetRect(), wxRect(wxPoint(0, 0), dialog.GetPane()->GetClientSize()));
            const wxRect ok = dialog.FindWindow(wxID_OK)->GetRect();
            EXPECT_GT(ok.GetTop(), client.y - 44);
            EXPECT_LE(ok.GetBottom(), client.y);
            EXPECT_LE(dialog.FindWindow(wxID_CANCEL)->GetRect().GetRight(), client.x);
        };
        check();
        EXPECT_EQ(dialog.GetPane()->GetGrid()->GetMatrix(), doc.GetMatrixYearHour());
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), "CANCEL");
        for (const wxSize size : {wxSize(700, 400), wxSize(500, 300)}) {
            const wxSize before = dialog.GetClientSize();
            dialog.SetSize(size);
            // The window system may apply a new size later than the call, so the test waits until
            // the client area has changed before it measures the layout again.
            ASSERT_TRUE(gui_test::WaitFor([&] { return dialog.GetClientSize() != before; }));
            gui_test::Pump();
            check();
        }
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(StandardHoursTest, CancelLeavesTheDocumentAndItsHistory)
{
    Open();
    // The state before the dialog is noted and compared afterwards, since building the school may
    // already have marked the document as modified.
    const bool modified = doc.IsModified();
    RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
        ChangeACell();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(doc.IsModified(), modified);
    // Cancelling has to take back the cell and also drop the step from the history, or the user
    // could undo an edit that is no longer there.
    EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    EXPECT_NE(doc.GetMatrixYearHour()->GetCell(CPoint(1, 0))->GetName(), "火２");
}

TEST_F(StandardHoursTest, OkKeepsTheEditAsOneStepWhateverTheAnswer)
{
    Open();
    // The answer decides something other than the edit itself: with no as with yes, the changed
    // cell is kept and can be undone.
    for (const bool yes : {false, true}) {
        shell.yesNoAnswers = {yes};
        RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
            ChangeACell();
            dialog.EndModal(wxID_OK);
        });
        // The shell collects questions over both rounds, one for each OK. The first round,
        // answered no, therefore leaves one, and the second brings the total to two.
        EXPECT_EQ(shell.questions.size(), yes ? 2u : 1u);
        EXPECT_TRUE(doc.GetCommandManager().CanUndo()) << yes;
        EXPECT_EQ(doc.GetMatrixYearHour()->GetCell(CPoint(1, 0))->GetName(), "火２");
        // A single undo must restore the old hour, which shows that the work in the dialog became
        // one step. It also gives the second round the same starting point as the first.
        doc.Undo();
        EXPECT_NE(doc.GetMatrixYearHour()->GetCell(CPoint(1, 0))->GetName(), "火２");
    }
}

TEST_F(StandardHoursTest, TheDialogsFontSizeIsUsedAgain)
{
    Open();
    RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
        gui_test::ClickButton(dialog.GetPane()->GetFontButton());
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(Setting("CGridYearHourCtrlFontSize"), 16);
    // The second dialog is a new object, so its size of 16 can only have come from the stored key.
    RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
        EXPECT_EQ(dialog.GetPane()->GetGrid()->GetGridFontSize(), 16);
        dialog.EndModal(wxID_CANCEL);
    });
}

// Tab moves the grid's current cell, as its key table asks, so the dialog's buttons were out of the
// keyboard's reach: Ctrl+Tab leaves the grid for the buttons, as GTK leaves a control that takes Tab, and
// Shift+Ctrl+Tab comes back, each way round; Tab, Enter and Escape stay the grid's and the dialog's.
TEST_F(StandardHoursTest, CtrlTabLeavesTheGridForTheButtonsAndBack)
{
    Open();
    RunDialog([&](CEditDefaoutYearHourDlg& dialog) {
        CGridCtrlBase2* grid = dialog.GetPane()->GetGrid();
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        // The grid is one control to leave and come back to, whichever of its panes has the keys.
        const auto focused = [&]() -> wxWindow* {
            // The keyboard focus sits on one of the grid's panes, a child window, so a focus whose
            // parent is the grid is taken as the grid itself. Elsewhere the window is returned as
            // it is, or null when none has the keys.
            wxWindow* focus = GetToolkitFocus(dialog);
            return focus && focus->GetParent() == grid ? grid : focus;
        };
        const auto focusIs = [&](wxWindow* control) { return gui_test::WaitFor([&] { return focused() == control; }); };
        // The keys in its cells, as after a click in the first.
        CGridMatrixBase2* pane = grid->GetBody();
        pane->SetCurrentCell(CPoint(0, 0));
        pane->SetFocus();
        ASSERT_TRUE(gui_test::WaitFor([&] { return GetToolkitFocus(dialog) == pane; }));
        const CPoint start = pane->GetCurrentCell();
        struct Step {
            const char* key;
            wxWindow* to;
        };
        // The steps make a way round in both directions: forward from the grid to OK and back,
        // then backwards past the beginning to CANCEL and forward to the grid again. ISO_Left_Tab
        // is the name X gives to the Tab key with Shift held.
        const Step steps[] = {
            {"Control+Tab", ok},
            {"Control+ISO_Left_Tab", grid},
            {"Control+ISO_Left_Tab", cancel},
            {"Control+Tab", grid},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.key);
            gui_test::DisplayKeyboard keyboard(&dialog);
            keyboard.Type({step.key});
            EXPECT_TRUE(focusIs(step.to));
        }
        // Back in the grid, the keys must be with the same pane as before and the current cell
        // must not have moved, so none of the Ctrl+Tab presses was also taken as a plain Tab.
        EXPECT_EQ(GetToolkitFocus(dialog), pane);
        EXPECT_EQ(pane->GetCurrentCell(), start);
        {
            gui_test::DisplayKeyboard keyboard(&dialog);
            keyboard.Type({"Tab"});
        }
        // A plain Tab still belongs to the grid: it moves one column to the right and keeps the
        // focus where it was.
        EXPECT_TRUE(gui_test::WaitFor([&] { return pane->GetCurrentCell() == CPoint(start.x + 1, start.y); }));
        EXPECT_EQ(GetToolkitFocus(dialog), pane);
        {
            gui_test::DisplayKeyboard keyboard(&dialog);
            keyboard.Type({"Escape"});
        }
        EXPECT_TRUE(gui_test::WaitFor([&] { return !dialog.IsModal(); }));
        // If Escape did not close the dialog, it is ended here, so that a failure is reported
        // instead of the test waiting in the modal loop.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
}

TEST(StandardHoursBeforeAYear, TheCommandTellsTheUserInsteadOfOpeningTheDialog)
{
    UserFolderScope user;
    // No school is built in this document, so there is no year whose hours could be edited. That
    // is why the test does without the fixture, which builds one.
    CTavorinDoc empty;
    ActiveDocumentScope scope{empty};
    RecordingDocShell shell;
    auto* frame = new CMainFrame(empty);
    int opened = 0;
    // This stands in for the dialog and only counts, so a wrong opening fails the check without
    // stopping the run in a modal loop.
    frame->SetStandardHoursDialog([&](wxWindow*, CTavorinDoc&) {
        ++opened;
        return true;
    });
    frame->Show();
    gui_test::Pump();
    // The command counts as carried out even though it does no more than show the message.
    ASSERT_TRUE(frame->RunCommand(Cmd::EditDefaultYearHours));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], DocStandardHoursEdit::kNoYearMessage);
    frame->Destroy();
    gui_test::Pump();
}

} // namespace

namespace {

// Cancels every dialog at once, keeping the kinds that opened.
class OpenedDialogs : public wxModalDialogHook {
public:
    OpenedDialogs() { Register(); }
    ~OpenedDialogs() override { Unregister(); }
    std::vector<std::type_index> opened;

protected:
    int Enter(wxDialog* dialog) override
    {
        // The type is taken from the object and not from the pointer, so it names the actual
        // dialog class. It is kept as a type_index because a type_info can't be copied into a
        // vector.
        opened.emplace_back(typeid(*dialog));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The header's context menu as the grid would load it; the id of its one item.
int HeaderMenuItem(CGridCtrlBase2EventReceiver& receiver, CGridCtrlBase2* grid, CGridMatrixBase2* header,
                   const CPoint& pos)
{
    std::vector<CPoint> companions;
    // The receiver is asked for a menu just as for a right click on this cell, and the menu is
    // then built from the id it gives, so both halves of the path are covered without a popup that
    // would wait for a user.
    const int menuId = receiver.GetContextMenuId(grid, header, wxPoint(), pos, companions, header->GetCell(pos));
    std::unique_ptr<wxMenu> menu = MakeGridContextMenu(menuId);
    // A missing menu, or one with more or fewer items than one, gives 0, which the caller can
    // check as no item found.
    if (!menu || menu->GetMenuItemCount() != 1)
        return 0;
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText().utf8_string(), "編集");
    return menu->FindItemByPosition(0)->GetId();
}

} // namespace

TEST_F(SummaryPanesTest, TheHeaderMenusEditTheClassSubjectOrTeacherUnderThePointer)
{
    ShowSubjectPanes();
    CGridCtrlRoomSubject2* rooms = panes.roomSubject->GetGrid();
    CGridCtrlTeacherSubject* teachers = panes.teacherSubject->GetGrid();
    struct Case {
        CGridCtrlBase2EventReceiver* pane;
        CGridCtrlBase2* grid;
        CGridMatrixBase2* header;
        CPoint pos;
        std::type_index opened;
    };
    // A position of -1 marks the header side: (-1, 0) is the first name in the row header and (0,
    // -1) the first in the column header. Both panes list subjects across, so two cases expect the
    // subject dialog.
    const Case cases[] = {
        {panes.roomSubject, rooms, rooms->GetRowHeader(), CPoint(-1, 0),
         typeid(CCellPropRoomDlg)},
        {panes.roomSubject, rooms, rooms->GetColHeader(), CPoint(0, -1),
         typeid(CCellPropSubjectDlg)},
        {panes.teacherSubject, teachers, teachers->GetRowHeader(), CPoint(-1, 0),
         typeid(CCellPropTeacherDlg)},
        {panes.teacherSubject, teachers, teachers->GetColHeader(), CPoint(0, -1),
         typeid(CCellPropSubjectDlg)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header == c.grid->GetRowHeader() ? "row header" : "column header");
        ASSERT_NE(c.header->GetCell(c.pos), nullptr);
        // The menu command is passed no position, so the selection made here is what points it to
        // the cell.
        c.header->SelectCell(c.pos, false);
        const int item = HeaderMenuItem(*c.pane, c.grid, c.header, c.pos);
        ASSERT_NE(item, 0);
        // A fresh hook for each case keeps the count at one. It must exist before the command,
        // which opens the dialog and returns only when that is answered.
        OpenedDialogs dialogs;
        EXPECT_TRUE(c.pane->OnMenuCommand(c.grid, c.header, item, 0));
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(dialogs.opened[0], c.opened);
    }
}

TEST_F(SummaryPanesTest, EnterAndF2OnTheSummariesOpenWhatADoubleClickOpens)
{
    ShowSubjectPanes();
    CGridCtrlRoomSubject2* rooms = panes.roomSubject->GetGrid();
    CGridCtrlTeacherSubject* teachers = panes.teacherSubject->GetGrid();
    struct Case {
        const char* what;
        CGridMatrixBase2* pane;
        CPoint pos;
        std::type_index opened;
    };
    // The last kind of cell, a count in the body, opens the correction dialog for a class and
    // subject; the name cells open the dialog of the class, subject or teacher itself.
    const Case cases[] = {
        {"class names", rooms->GetRowHeader(), CPoint(-1, 0), typeid(CCellPropRoomDlg)},
        {"subject names", rooms->GetColHeader(), CPoint(0, -1), typeid(CCellPropSubjectDlg)},
        {"class counts", rooms->GetBody(), CPoint(0, 0), typeid(CCellPropSumRoomSubjectDlg)},
        {"teacher names", teachers->GetRowHeader(), CPoint(-1, 0), typeid(CCellPropTeacherDlg)},
    };
    for (const Case& c : cases) {
        for (const int key : {WXK_RETURN, WXK_F2}) {
            SCOPED_TRACE(std::string(c.what) + (key == WXK_F2 ? " F2" : " Enter"));
            c.pane->SetCurrentCell(c.pos);
            c.pane->SelectCell(c.pos, false);
            gui_test::Pump();
            // The hook starts after the selection has been dealt with, so a dialog it notes was
            // opened by the key alone.
            OpenedDialogs dialogs;
            EXPECT_FALSE(gui_test::PressKey(c.pane, key));
            ASSERT_EQ(dialogs.opened.size(), 1u);
            EXPECT_EQ(dialogs.opened[0], c.opened);
        }
    }
}

TEST_F(SummaryPanesTest, AWeeklyPairsTipOffersTheDoubleClickOnlyWhereItEdits)
{
    Open();
    Show(PaneId::SubjectRoomWeek);
    ASSERT_TRUE(gui_test::WaitFor([&] { return panes.subjectRoomWeek->IsBound(); }));
    CGridCtrlSubjectRoomWeek* grid = panes.subjectRoomWeek->GetGrid();
    // Pairs without hours show too, so the first rows are those of 国語.
    grid->SetDrawAllCell(true);
    gui_test::Pump();
    CGridMatrixBase2* header = grid->GetRowHeader();
    const std::string offer = "ダブルクリックで編集(時数補正値設定)";
    // An empty teacher name means the row that is for the class alone; it is turned into a null
    // pointer for the lookup. The two kinds of row lead to different correction dialogs.
    const struct {
        const char* what;
        const char* room;
        const char* teacher;
        std::type_index dialog; // opened in the teacher schedule views only
    } pairs[] = {
        {"class", "1-1", "", typeid(CCellPropSumRoomSubjectDlg)},
        {"class and teacher", "1-1", "佐藤", typeid(CCellPropSubjectRoomTeacherDlg)},
    };
    for (const int view : {0, 1, 2, 3}) {
        doc.SetViewMatrixType(view);
        gui_test::Pump();
        // Views 2 and 3 are those in which the pair can be edited; in 0 and 1 the tip must stay
        // empty and neither mouse nor key may open anything.
        const bool edits = view >= 2;
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(pair.what) + " in view " + std::to_string(view));
            const CellBase2* room = Master(doc, CellKind::Room, pair.room).get();
            const CellBase2* teacher = *pair.teacher ? Master(doc, CellKind::Teacher, pair.teacher).get() : nullptr;
            const int row = grid->FindRow(&Subject("国語"), room, teacher, false);
            ASSERT_GE(row, 0);
            // The row found is checked to be the wanted pair before it is used, so a wrong lookup
            // is not mistaken for a wrong dialog. The cast to a reference throws if the header
            // holds another kind of cell.
            const auto& cell = dynamic_cast<const CellSubjectRoom&>(*header->GetCell(CPoint(-1, row)));
            ASSERT_EQ(cell.GetRoom(), room);
            ASSERT_EQ(cell.GetTeacher(), teacher);
            const CPoint pos(-1, row);
            EXPECT_EQ(grid->GetToolTipText(pos, grid->GetSumMatrix(), GRID_PANE_ROW_HEADER), edits ? offer : "");

            header->SetCurrentCell(pos);
            header->SelectCell(pos, false);
            gui_test::Pump();
            const GridRect r = header->GetCellRect(pos);
            // The cell's rectangle counts from the start of the scrolled area, the mouse from the
            // window's corner, so the scroll origin is taken off. A cell from 100 to 160 with an
            // origin of 30 is clicked at 130 - 30 = 100.
            const wxPoint origin = header->GetScrollOrigin();
            OpenedDialogs dialogs;
            gui_test::MouseDoubleClick(header, wxPoint((r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y));
            gui_test::PressKey(header, WXK_RETURN);
            gui_test::Pump();
            // The double click and Enter open the same dialog once each, hence two equal entries
            // where the row can be edited and an empty list elsewhere.
            EXPECT_EQ(dialogs.opened, edits ? std::vector<std::type_index>(2, pair.dialog) : std::vector<std::type_index>());
        }
    }
}

namespace {

// Opens the subject of a summary's column header by a double click, Enter or the menu's 編集.
enum class Ask { DoubleClick, Enter, Menu };

// While it lives, each subject dialog that comes up is typed at through the display's keyboard once
// the keys have a control, as a user types where it opens; what had the keys is noted.
class TypedIntoSubjectDialog : public wxModalDialogHook {
public:
    // The keys are typed in the order given, and the last one should close the dialog, such as
    // Return or Escape.
    explicit TypedIntoSubjectDialog(std::vector<std::string> keys) : m_keys(std::move(keys)) { Register(); }
    ~TypedIntoSubjectDialog() override { Unregister(); }
    std::vector<std::string> focused; // "name", "correction" or "other"

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* subject = dynamic_cast<CCellPropSubjectDlg*>(dialog);
        if (!subject)
            return wxID_NONE;
        // This hook runs before the dialog is up, so the typing is queued and takes place in the
        // dialog's own event loop. Returning wxID_NONE afterwards lets the dialog really open. The
        // hook object must live until the dialog has closed, because the queued call uses it.
        subject->CallAfter([this, subject] {
            gui_test::WaitFor([&] { return GetToolkitFocus(*subject) != nullptr; });
            // The control is noted before any key is typed, as the keys themselves could move the
            // focus or close the dialog.
            wxWindow* focus = GetToolkitFocus(*subject);
            focused.push_back(focus == subject->NameEdit()               ? "name"
                              : focus == subject->ActualCorrectionEdit() ? "correction"
                                                                         : "other");
            gui_test::DisplayKeyboard keyboard(subject);
            keyboard.Type(m_keys);
            // If the keys did not close the dialog, it is cancelled here so that the test can go
            // on and fail in its checks.
            if (!gui_test::WaitFor([&] { return !subject->IsModal(); }))
                subject->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::string> m_keys;
};

} // namespace

// The subject dialog of a summary's subject header is opened to set the subject's corrections (its tip
// says so): a value typed as it opens, then Enter, is the actual correction, and the name stays. Opened
// from elsewhere it comes up on the name.
TEST_F(SummaryPanesTest, ASubjectOpenedFromASummarysHeaderTakesTheCorrectionTypedAsItOpens)
{
    ShowSubjectPanes();
    struct Case {
        const char* what;
        CGridCtrlBase2EventReceiver* pane;
        CGridCtrlBase2* grid;
        Ask ask;
    };
    const Case cases[] = {
        {"class summary, double click", panes.roomSubject, panes.roomSubject->GetGrid(), Ask::DoubleClick},
        {"class summary, Enter", panes.roomSubject, panes.roomSubject->GetGrid(), Ask::Enter},
        {"class summary, menu", panes.roomSubject, panes.roomSubject->GetGrid(), Ask::Menu},
        {"teacher summary, double click", panes.teacherSubject, panes.teacherSubject->GetGrid(), Ask::DoubleClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridMatrixBase2* header = c.grid->GetColHeader();
        const CPoint pos(0, -1);
        const std::string name = header->GetCell(pos)->GetName();
        // The correction must be 0 to begin with, otherwise a 3 found later would not prove that
        // the typed value arrived.
        ASSERT_EQ(Subject(name).m_currOffset, 0);
        // The window active before the clicks, as a user's first click makes it.
        gui_test::DisplayKeyboard activate(header);
        header->SetCurrentCell(pos);
        header->SelectCell(pos, false);
        gui_test::Pump();
        // The typing is set up before the dialog is asked for, since each of the three ways below
        // may return only after the dialog has closed.
        TypedIntoSubjectDialog typing({"3", "Return"});
        if (c.ask == Ask::DoubleClick) {
            const GridRect r = header->GetCellRect(pos);
            const wxPoint origin = header->GetScrollOrigin();
            const wxPoint centre((r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y);
            gui_test::MouseDoubleClick(header, centre);
        } else if (c.ask == Ask::Enter) {
            gui_test::PressKey(header, WXK_RETURN);
        } else {
            c.pane->OnMenuCommand(c.grid, header, HeaderMenuItem(*c.pane, c.grid, header, pos), 0);
        }
        gui_test::Pump();
        // One entry means that one dialog came up, and that it opened on the actual correction.
        EXPECT_EQ(typing.focused, std::vector<std::string>{"correction"});
        EXPECT_EQ(header->GetCell(pos)->GetName(), name);
        // The typed 3 goes to the actual correction, the planned one stays 0, and the name is as
        // before, so the key did not land in the name field. The cell is fetched again here
        // because the edit may have replaced it.
        EXPECT_EQ(static_cast<const CellSubject2&>(*header->GetCell(pos)).m_currOffset, 3);
        EXPECT_EQ(static_cast<const CellSubject2&>(*header->GetCell(pos)).m_planOffset, 0);
        // The cases work on the first subject of each header, so the correction is undone to give
        // the next case its 0 again.
        ASSERT_TRUE(doc.Undo());
        gui_test::Pump();
    }

    CGridMatrixBase2* header = panes.roomSubject->GetGrid()->GetColHeader();
    // The same subject is selected, but the dialog is opened by its general command and not
    // through the summary, so the focus must be on the name. Escape closes it without a change.
    header->SelectCell(CPoint(0, -1), false);
    TypedIntoSubjectDialog typing({"Escape"});
    ShowCellPropSubjectDlg();
    EXPECT_EQ(typing.focused, std::vector<std::string>{"name"});
}
