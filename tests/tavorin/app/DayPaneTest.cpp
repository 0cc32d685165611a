/*
 * Checks the day pane inside a real main window over a built school. In one direction a test sets
 * the document's selection, pumps events and reads the pane's controls; in the other it works a
 * control and reads back the selection, the stored day data and the undo count. The document is
 * the state both sides share, and the pane is looked at after a Pump or a wait, since it follows a
 * selection through events. Days, grades and periods are indexes from 0, and -1 stands for a
 * header or for nothing followed. Derived fixtures change the school by overriding Shape.
 */
#include "CellPropHourCtrl.h"

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellFldWeekNoABDlg.h"
#include "CellPropTextDlg.h"
#include "DateTimeCtrlEx.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DockPanes.h"
#include "FieldTextBox.h"
#include "MainFrame.h"
#include "OpenerTestSupport.h"
#include "RecordingDocShell.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using gui_test::Pump;
using gui_test::WaitFor;
using Fld = YearScheduleFiledType;

// Owns the document, window and pane of one test. Tests reach the plan through the helpers below,
// so the rules for turning a day, grade and period into a matrix position are kept in one place.
class DayPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual Shape is called here and not in a constructor, where a derived fixture's
        // override would not be in effect yet.
        BuildSchool(doc, Shape());
        frame = new CMainFrame(doc);
        frame->Show();
        Pump();
        // The pane is shown and given its events before its content is fetched, because the
        // content is made on showing.
        frame->GetPane(PaneId::Day)->Show();
        Pump();
        pane = dynamic_cast<CCellPropHourCtrl*>(frame->GetPane(PaneId::Day)->GetContent());
        // A fatal failure here skips the test body, so the tests use pane without checking it.
        ASSERT_NE(pane, nullptr);
        // Made when it first shows, the pane picks the grid's column once a moment later: the steps of a
        // test come after that pick, not into the middle of it.
        ASSERT_TRUE(WaitFor([&] { return !pane->IsOpeningPickPending(); }));
        // A Monday with a week before it.
        monday = FirstWeekday(1) + 7;
    }
    // Runs even when SetUp stopped early, which is why the frame may still be null here.
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // Destroying a top-level window only queues its deletion. Pumping lets it go while doc,
        // which the window refers to, is still alive.
        Pump();
    }
    // Called once for each test, before the window exists; the pane therefore sees the final
    // number of grades and periods from the start.
    virtual SchoolShape Shape() const { return SchoolShape(); }

    YearSchedule& Plan() { return *doc.GetYearSchedule(); }
    int Periods() { return doc.GetPeriodsPerDay(); }
    // Gives the index in the plan's day list, not a date. The weekday counts Monday as 1, and -1
    // means that the plan has no such day.
    int FirstWeekday(int weekday)
    {
        for (unsigned d = 0; d < Plan().GetDayCount(); ++d)
            if (Plan().GetDayList()[d].GetDate().GetDayOfWeek() == weekday)
                return static_cast<int>(d);
        return -1;
    }
    // Gives null for a name the pane does not have; the tests use the result directly, so a
    // renamed control has to be renamed here too.
    wxWindow* Control(const char* name) const { return pane->FindWindow(XRCID(name)); }
    CellPtr HourType(const std::string& name) { return doc.GetHourTypeList()->GetCellByName(name); }
    // A combo with no selection reads as an empty string, just like one whose empty item is
    // chosen. Tests can thus compare it with a day that has no hour type.
    std::string ShownHourType(int row, int column) const
    {
        const DayHourCombo* combo = pane->Combo(row, column);
        const int item = combo->GetSelection();
        return item < 0 ? std::string() : combo->GetString(static_cast<unsigned>(item)).utf8_string();
    }
    // Compared with a count taken just before the action, so steps left by the set-up do not
    // matter.
    int UndoSteps() { return static_cast<int>(doc.GetCommandManager().GetCount()); }

    // The selections the main grid makes.
    void SelectDateRow(int day)
    {
        // A date row has no column, so x is -1 and y is the day's index.
        doc.SetSelection({SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(-1, day), SELKIND_ROW)}, false);
    }
    void SelectHourField(int day, int grade, int period)
    {
        // The year plan has other columns besides the hour types, so the column of a grade and
        // period is looked up in the plan rather than computed.
        const int col = Plan().GetTableValue(static_cast<unsigned>(grade), static_cast<unsigned>(period));
        doc.SetSelection({SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(col, day), SELKIND_CELL)}, false);
    }
    void SelectPeriodHeader(int day, int period)
    {
        // The teacher schedule puts all periods of all days side by side. With six periods a day,
        // day 8 and period 3 give column 8 * 6 + 3 = 51; y is -1 for the header.
        doc.SetSelection({SelCellInfo(doc.GetMatrixTeacherHour().get(), CPoint(day * Periods() + period, -1), SELKIND_COL)},
                         false);
    }
    CPoint SelectedPos()
    {
        // The -99 differs from any index and from the -1 of a header, so an empty selection fails
        // a comparison instead of passing for a row or column.
        return doc.GetSelection().empty() ? CPoint(-99, -99) : doc.GetSelection().front().GetPos();
    }
    // A choice in a combo as the user makes it.
    void Choose(int row, int column, int item)
    {
        // Setting the selection of a wx control from code sends no event. The combo is set first,
        // then the event a user's choice would cause is sent, carrying the same item for handlers
        // that read either one.
        DayHourCombo* combo = pane->Combo(row, column);
        combo->SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(item);
        combo->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    int ItemOf(int row, int column, const std::string& name)
    {
        // Gives wxNOT_FOUND (-1) when the combo has no such entry, which Choose would take as no
        // selection.
        return pane->Combo(row, column)->FindString(wxString::FromUTF8(name));
    }
    // The window system may grant the focus some time after the request, so a key test waits for
    // it before pressing anything.
    void FocusAndWait(wxWindow* window)
    {
        frame->Raise();
        window->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == window; }));
    }

    // Declared first so that the per-user folder is redirected before the document and window are
    // made, and restored after they are gone.
    UserFolderScope user;
    CTavorinDoc doc;
    // Refers to doc and so has to come after it; members are destroyed in reverse order.
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    CMainFrame* frame = nullptr;
    CCellPropHourCtrl* pane = nullptr;
    int monday = -1;
};

// The cases run in one window, one after the other, so each also checks that nothing of the
// previous case stays on show.
TEST_F(DayPaneTest, ShowsTheDayOfEachViewAndKindOfSelectedCell)
{
    const int tuesday = monday + 1;
    // Only Tuesday gets texts and a changed hour type. A case that shows Monday instead must find
    // them empty.
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(tuesday, Fld::FLD_SCHOOL_EVENT, "始業式\r\n入学式"));
    ASSERT_TRUE(DocOperations(doc).SetDayFldText(tuesday, Fld::FLD_DUTY, "佐藤"));
    ASSERT_TRUE(DocOperations(doc).SetDayHourType(tuesday, 1, 2, HourType("水４")));
    // With nothing selected the pane falls back on the current date, so this is what makes those
    // cases show Monday's labels and week.
    ASSERT_TRUE(doc.SetCurrentDate(Plan().GetDayList()[static_cast<size_t>(monday)].GetDate()));

    struct Case {
        const char* name;
        int view;
        std::function<void()> select;
        // An hour field is followed by its grade row alone and a period header by its column
        // alone. That is why selecting grade 1, period 2 expects period -1.
        int day, period, gradeRow;
        bool dayButtons;    // "<" and ">" enabled
        bool weekShown;     // edit 1039
        bool pickerShown;
        bool combosEnabled; // combo (0, 0)
        bool listsShown;
        std::string label0; // period label 0
        std::string event;  // field 2
    };
    // The event text also tells whether Tuesday's stored data should be on show; the checks on the
    // duty and the hour type below derive from it.
    const std::vector<Case> cases = {
        {"nothing in the year plan", 0, [&] { doc.ClearSelection(); }, -1, -1, -1, false, false, true, true, false, "月１", ""},
        {"a date row", 0, [&] { SelectDateRow(tuesday); }, tuesday, -1, -1, true, true, true, true, false, "火１",
         "始業式\r\n入学式"},
        {"an hour field", 0, [&] { SelectHourField(tuesday, 1, 2); }, tuesday, -1, 1, true, true, true, true, false,
         "火１", "始業式\r\n入学式"},
        {"a period header", 2, [&] { SelectPeriodHeader(tuesday, 3); }, tuesday, 3, -1, true, true, true, true, true,
         "火１", "始業式\r\n入学式"},
        {"nothing in the teacher schedule", 2, [&] { doc.ClearSelection(); }, -1, -1, -1, false, false, true, true, true,
         "月１", ""},
        {"a timetable column", 1,
         [&] {
             // A timetable column belongs to a weekday, not to a day of the plan. With Monday as
             // 0, column Periods() + 1 is day 1, period 1: Tuesday's label appears, but none of
             // Tuesday's texts.
             doc.SetSelection({SelCellInfo(doc.GetTeacherScheduleMatrix(-1).get(), CPoint(Periods() + 1, -1), SELKIND_COL)},
                              false);
         },
         1, 1, -1, false, false, false, false, true, "火１", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neighbouring cases share a view, and being in the wanted view already counts as success
        // whatever the call returns.
        ASSERT_TRUE(doc.SetViewMatrixType(c.view) || doc.GetViewMatrixType() == c.view);
        c.select();
        Pump();
        EXPECT_EQ(pane->GetDay(), c.day);
        EXPECT_EQ(pane->GetPeriod(), c.period);
        EXPECT_EQ(pane->GetGradeRow(), c.gradeRow);
        EXPECT_EQ(Control("IDC_BUTTON_YESTERDAY")->IsEnabled(), c.dayButtons);
        EXPECT_EQ(Control("IDC_BUTTON_TOMMORROW")->IsEnabled(), c.dayButtons);
        EXPECT_EQ(Control("IDC_EDIT_WEEK_NO")->IsShown(), c.weekShown);
        EXPECT_EQ(pane->DatePicker()->IsShown(), c.pickerShown);
        EXPECT_EQ(pane->Combo(0, 0)->IsEnabled(), c.combosEnabled);
        EXPECT_EQ(pane->MissingEdit(0)->IsShown(), c.listsShown);
        EXPECT_EQ(Control("IDC_STATIC_NONE")->IsShown(), c.listsShown);
        EXPECT_EQ(pane->PeriodLabel(0)->GetLabel().utf8_string(), c.label0);
        EXPECT_EQ(pane->GetFieldText(Fld::FLD_SCHOOL_EVENT), c.event);
        // An empty text is left out here, as only a stored event has two lines to count.
        if (!c.event.empty()) {
            EXPECT_EQ(pane->FieldBox(Fld::FLD_SCHOOL_EVENT)->GetLines().size(), 2u) << "a stored CR LF is a line break";
        }
        EXPECT_EQ(pane->GetFieldText(Fld::FLD_DUTY), c.event.empty() ? "" : "佐藤");
        EXPECT_EQ(ShownHourType(1, 2), c.event.empty() ? "" : "水４");
        // The timetable view hides the week number, so its label is not checked there. Elsewhere a
        // day of -1 takes the week of Monday, the current date.
        if (c.view != 1) {
            EXPECT_EQ(pane->GetWeekLabel(), " 第" + Plan().GetDayList()[static_cast<size_t>(c.day < 0 ? monday : c.day)]
                                                        .GetWeekNoText("--") + "週");
        }
        // The followed row and column are marked.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < Periods(); ++j)
                EXPECT_EQ(pane->Combo(i, j)->GetFieldColour().IsOk(), i == c.gradeRow || j == c.period)
                    << i << "," << j;
    }
    // The timetable view's labels are its column headers.
    EXPECT_EQ(pane->PeriodLabel(2)->GetLabel().utf8_string(), "火３");
    EXPECT_EQ(Control("IDC_BUTTON_WEEK_AB")->IsShown(), false) << "one week kind";
}

// Guards against a pane that updates just part of its combos when the day changes: values, marks
// and tab stops are compared for every grade and period after each step.
TEST_F(DayPaneTest, EachCombosEntryAndTheMarksFollowTheShownDay)
{
    // Two days whose hour types differ in some combos and agree in others; one is empty on one day.
    const int tuesday = monday + 1;
    for (int grade = 0; grade < 3; ++grade)
        for (int period = 0; period < Periods(); ++period) {
            // False where the school has that type already.
            DocOperations(doc).SetDayHourType(monday, grade, period, HourType("月１"));
            // Odd periods get Monday's type and even ones a different type, so a change of day has
            // to rewrite some combos and leave others as they are.
            DocOperations(doc).SetDayHourType(tuesday, grade, period, HourType(period % 2 ? "月１" : "火２"));
        }
    // Period 3 is odd, so this combo would otherwise agree on both days; now it has to go from an
    // entry to empty and back.
    ASSERT_TRUE(DocOperations(doc).SetDayHourType(tuesday, 2, 3, nullptr));
    // Reads the plan itself, so the expectation stays right wherever a set call above changed
    // nothing. No type becomes an empty string, as in ShownHourType.
    auto expected = [&](int day, int grade, int period) -> std::string {
        const CellBase2* type = Plan().GetDayList()[static_cast<size_t>(day)].GetHourType(
            static_cast<unsigned>(grade), static_cast<unsigned>(period), false);
        return type ? type->GetName() : std::string();
    };
    // The results of the set calls were ignored, so these confirm that the two days really differ
    // in period 0 and agree in period 1.
    ASSERT_EQ(expected(monday, 0, 0), "月１");
    ASSERT_EQ(expected(tuesday, 0, 0), "火２");
    ASSERT_EQ(expected(tuesday, 0, 1), "月１");
    struct Step {
        const char* name;
        int view;
        std::function<void()> select;
        int day, gradeRow, period; // the marked row or column
    };
    // The order matters: the days alternate, the mark goes from none to a row, to another row and
    // then to columns, and the last two steps change the day under the same marked period.
    const std::vector<Step> steps = {
        {"Monday", 0, [&] { SelectDateRow(monday); }, monday, -1, -1},
        {"Tuesday", 0, [&] { SelectDateRow(tuesday); }, tuesday, -1, -1},
        {"Tuesday, grade 2", 0, [&] { SelectHourField(tuesday, 2, 1); }, tuesday, 2, -1},
        {"Monday, grade 0", 0, [&] { SelectHourField(monday, 0, 4); }, monday, 0, -1},
        {"Tuesday, period 3", 2, [&] { SelectPeriodHeader(tuesday, 3); }, tuesday, -1, 3},
        {"Monday, period 1", 2, [&] { SelectPeriodHeader(monday, 1); }, monday, -1, 1},
        {"Tuesday, period 1", 2, [&] { SelectPeriodHeader(tuesday, 1); }, tuesday, -1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(doc.SetViewMatrixType(step.view) || doc.GetViewMatrixType() == step.view);
        step.select();
        Pump();
        ASSERT_EQ(pane->GetDay(), step.day);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < Periods(); ++j) {
                EXPECT_EQ(ShownHourType(i, j), expected(step.day, i, j)) << i << "," << j;
                // A valid field colour is the mark. A step has a row or a column at most, and -1
                // matches no index, so the two date rows expect no marks at all.
                EXPECT_EQ(pane->Combo(i, j)->GetFieldColour().IsOk(), i == step.gradeRow || j == step.period)
                    << i << "," << j;
                // Without a followed period every combo is a tab stop; with one, Tab stays within
                // that period's column. Period 3 leaves three stops, one for each grade.
                EXPECT_EQ(pane->Combo(i, j)->IsTabStop(), step.period < 0 || j == step.period) << i << "," << j;
            }
    }
}

// Also asks wx whether it would give a combo the focus from the keyboard, which depends on more
// than the tab stop flag, such as being shown and enabled.
TEST_F(DayPaneTest, TheTabStopsFollowTheView)
{
    SelectDateRow(monday);
    Pump();
    EXPECT_TRUE(pane->Combo(2, 5)->IsTabStop());
    EXPECT_TRUE(pane->Combo(0, 0)->AcceptsFocusFromKeyboard());
    // The view is changed before the header is selected, because the selection has to belong to
    // the matrix that the view shows.
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    SelectPeriodHeader(monday, 4);
    Pump();
    for (int j = 0; j < Periods(); ++j)
        EXPECT_EQ(pane->Combo(1, j)->AcceptsFocusFromKeyboard(), j == 4) << j;
}

struct CountCase {
    int grades;
    int periods;
};

// Repeats one test over schools of different sizes. The parameter is already set when SetUp calls
// Shape.
class DayPaneCountsTest : public DayPaneTest, public ::testing::WithParamInterface<CountCase> {
protected:
    SchoolShape Shape() const override
    {
        SchoolShape shape;
        shape.periods = GetParam().periods;
        // The default shape comes with its own grades and classes; they are cleared so that the
        // school has just the counted ones, with one class in each grade.
        shape.grades.clear();
        shape.rooms.clear();
        for (int g = 1; g <= GetParam().grades; ++g) {
            shape.grades.push_back(std::to_string(g) + "年");
            shape.rooms.push_back(std::to_string(g) + "-1");
        }
        return shape;
    }
};

TEST_P(DayPaneCountsTest, EnablesTheCombosOfTheGradesAndPeriods)
{
    const CountCase c = GetParam();
    SelectDateRow(monday);
    Pump();
    // Runs to the limits of the pane and not of the school, so the surplus rows and columns are
    // checked as well.
    for (int i = 0; i < CCellPropHourCtrl::kGradeRows; ++i) {
        EXPECT_EQ(pane->GradeLabel(i)->IsShown(), i < c.grades) << i;
        if (i < c.grades) {
            EXPECT_EQ(pane->GradeLabel(i)->GetLabel().utf8_string(), std::to_string(i + 1) + "年");
        }
        for (int j = 0; j < CCellPropHourCtrl::kPeriodColumns; ++j) {
            EXPECT_EQ(pane->Combo(i, j)->IsEnabled(), i < c.grades && j < c.periods) << i << "," << j;
            // The qualified call reads the window's own shown flag, passing by any override in the
            // combo class. Surplus periods are hidden, while surplus grades stay on show but
            // disabled: with 2 grades and 5 periods, combo (2, 0) is shown and disabled and combo
            // (0, 5) is hidden.
            EXPECT_EQ(pane->Combo(i, j)->wxWindow::IsShown(), j < c.periods) << i << "," << j;
        }
    }
    for (int j = 0; j < CCellPropHourCtrl::kPeriodColumns; ++j)
        EXPECT_EQ(pane->PeriodLabel(j)->IsShown(), j < c.periods) << j;
}

// Covers both more and fewer grades than the three of the default school.
INSTANTIATE_TEST_SUITE_P(Shapes, DayPaneCountsTest,
                         ::testing::Values(CountCase{4, 6}, CountCase{7, 8}, CountCase{2, 5}));

TEST_F(DayPaneTest, ListsTheClassesWithoutAndWithClashingLessonsOfEachPeriod)
{
    // Every grade has an hour type in each period of a weekday: every class should have a lesson.
    // 1-1 has two subjects in period 1; 2-1 and 3-1 have none.
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    // PeriodColumn counts periods from 1, unlike SelectPeriodHeader and the pane, so this is the
    // column that header 0 and list 0 below refer to.
    const int col = PeriodColumn(doc, monday, 1);
    // Two teachers, rows 0 and 1, have the same class in the same column with different subjects,
    // which makes it a clash.
    ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 0), "佐藤", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, actual, CPoint(col, 1), "鈴木", "1-1", "数学"));
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    SelectPeriodHeader(monday, 0);
    Pump();
    // Each name ends in CR LF and blank lines follow. Two missing classes give five line breaks in
    // all, and the three of period 2 give six.
    EXPECT_EQ(pane->GetMissingText(0), "2-1\r\n3-1\r\n\r\n\r\n\r\n");
    EXPECT_EQ(pane->GetClashText(0), "1-1\r\n\r\n\r\n\r\n");
    // The control holds the same lines with a plain LF, so the two forms are compared separately.
    EXPECT_EQ(pane->MissingEdit(0)->GetValue().utf8_string(), "2-1\n3-1\n\n\n\n");
    EXPECT_EQ(pane->MissingEdit(0)->GetForegroundColour(), CCellPropHourCtrl::kMissingText);
    EXPECT_EQ(pane->ClashEdit(0)->GetForegroundColour(), CCellPropHourCtrl::kClashText);
    EXPECT_EQ(pane->MissingEdit(0)->GetBackgroundColour(), CCellPropHourCtrl::kHighlight) << "the selected period";
    EXPECT_NE(pane->MissingEdit(1)->GetBackgroundColour(), CCellPropHourCtrl::kHighlight);
    // Every class should have a lesson in period 2 too.
    EXPECT_EQ(pane->GetMissingText(1), "1-1\r\n2-1\r\n3-1\r\n\r\n\r\n\r\n");
    // An empty clash list still has four line breaks, as many as the list with one class.
    EXPECT_EQ(pane->GetClashText(1), "\r\n\r\n\r\n\r\n");

    // In the year plan both rows are hidden.
    ASSERT_TRUE(doc.SetViewMatrixType(0));
    // No new selection is made: the change of view alone has to hide the lists.
    Pump();
    EXPECT_FALSE(pane->MissingEdit(0)->IsShown());
    EXPECT_FALSE(pane->ClashEdit(0)->IsShown());
}

// Covers a choice, the empty item and both erasing keys. Each must reach the plan as a single
// command, or one undo would take back half a change or nothing.
TEST_F(DayPaneTest, EachHourTypeChangeIsOneUndoStep)
{
    const int tuesday = monday + 1;
    SelectDateRow(tuesday);
    Pump();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string stored; // grade 1, period 2 afterwards
    };
    // Each step starts from what the one before stored. The erasing steps come after a choice,
    // because clearing an empty field would leave nothing to undo.
    const std::vector<Step> steps = {
        {"a choice", [&] { Choose(1, 2, ItemOf(1, 2, "水４")); }, "水４"},
        {"the empty item", [&] { Choose(1, 2, 0); }, ""},
        {"a second choice", [&] { Choose(1, 2, ItemOf(1, 2, "金１")); }, "金１"},
        {"Delete", [&] { gui_test::PressKey(pane->Combo(1, 2), WXK_DELETE); }, ""},
        {"a third choice", [&] { Choose(1, 2, ItemOf(1, 2, "月２")); }, "月２"},
        {"Backspace", [&] { gui_test::PressKey(pane->Combo(1, 2), WXK_BACK); }, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = UndoSteps();
        step.act();
        // Read from the plan, so a combo that merely displays the choice does not pass.
        const CellBase2* stored = Plan().GetDayList()[static_cast<size_t>(tuesday)].GetHourType(1, 2, false);
        EXPECT_EQ(stored ? stored->GetName() : "", step.stored);
        EXPECT_EQ(UndoSteps(), before + 1);
        EXPECT_EQ(ShownHourType(1, 2), step.stored) << "the pane keeps the choice";
    }
    // Takes back the last step, Backspace, and so brings back the type of the third choice.
    ASSERT_TRUE(doc.Undo());
    Pump();
    EXPECT_EQ(Plan().GetDayList()[static_cast<size_t>(tuesday)].GetHourType(1, 2, false)->GetName(), "月２");
    EXPECT_EQ(ShownHourType(1, 2), "月２") << "the undo's selection refresh shows it";
}

// The walk goes through the periods of a grade and then on to the next grade. The selection and
// the keyboard focus have to move together, so both are checked after each key.
TEST_F(DayPaneTest, LeftAndRightWalkTheYearPlanRowByRow)
{
    SelectHourField(monday, 1, 0);
    Pump();
    const int last = Periods() - 1;
    FocusAndWait(pane->Combo(1, 0));
    gui_test::PressKey(pane->Combo(1, 0), WXK_LEFT);
    // Left from period 0 of grade 1 wraps to the last period of grade 0 on the same day.
    EXPECT_EQ(SelectedPos(), CPoint(Plan().GetTableValue(0, static_cast<unsigned>(last)), monday));
    EXPECT_EQ(pane->GetGradeRow(), 0);
    // The focus arrives later than the selection, and the next key is meant for the combo that
    // receives it.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane->Combo(0, last); }));
    gui_test::PressKey(pane->Combo(0, last), WXK_RIGHT);
    EXPECT_EQ(SelectedPos(), CPoint(Plan().GetTableValue(1, 0), monday));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane->Combo(1, 0); }));
    gui_test::PressKey(pane->Combo(1, 0), WXK_RIGHT);
    EXPECT_EQ(SelectedPos(), CPoint(Plan().GetTableValue(1, 1), monday));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane->Combo(1, 1); }));

    // Right on the last period of the last grade goes on to the date picker.
    SelectHourField(monday, 2, last);
    Pump();
    FocusAndWait(pane->Combo(2, last));
    gui_test::PressKey(pane->Combo(2, last), WXK_RIGHT);
    // The picker is made of several windows, so the focus may be on the picker itself or on a
    // child of it.
    ASSERT_TRUE(WaitFor([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == pane->DatePicker() || focus->GetParent() == pane->DatePicker());
    }));
    // Left on the very first combo leaves the focus where it is.
    SelectHourField(monday, 0, 0);
    Pump();
    FocusAndWait(pane->Combo(0, 0));
    // There is no earlier combo to go to, so both the focus and the selection must stay; the walk
    // does not wrap round to the end or to the day before.
    gui_test::PressKey(pane->Combo(0, 0), WXK_LEFT);
    EXPECT_EQ(wxWindow::FindFocus(), pane->Combo(0, 0));
    EXPECT_EQ(SelectedPos(), CPoint(Plan().GetTableValue(0, 0), monday));
}

// Here the walk stays in one grade row and runs on from day to day, in both views that have period
// columns.
TEST_F(DayPaneTest, LeftAndRightWalkTheTeacherScheduleAcrossDays)
{
    for (const int view : {2, 3}) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(doc.SetViewMatrixType(view));
        const int last = Periods() - 1;
        SelectPeriodHeader(monday, last);
        Pump();
        FocusAndWait(pane->Combo(1, last));
        gui_test::PressKey(pane->Combo(1, last), WXK_RIGHT);
        // The last period of a day and the first of the next are neighbouring columns: with six
        // periods and day 7 as Monday, Right goes from column 47 to 48.
        EXPECT_EQ(SelectedPos(), CPoint((monday + 1) * Periods(), -1));
        EXPECT_EQ(pane->GetDay(), monday + 1);
        EXPECT_EQ(pane->GetPeriod(), 0);
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane->Combo(1, 0); })) << "the same grade row";
        gui_test::PressKey(pane->Combo(1, 0), WXK_LEFT);
        EXPECT_EQ(SelectedPos(), CPoint(monday * Periods() + last, -1));
        EXPECT_EQ(pane->GetDay(), monday);
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == pane->Combo(1, last); }));
    }
}

// The target depends on the view: a date row in the year plan, a period header in the teacher
// schedule. The first and last days are the limits.
TEST_F(DayPaneTest, TheDayButtonsMoveTheDayInEveryView)
{
    const int days = static_cast<int>(Plan().GetDayCount());
    // The year plan: its date rows (the buttons once selected a column the year plan does not show).
    SelectDateRow(monday);
    Pump();
    gui_test::ClickButton(Control("IDC_BUTTON_TOMMORROW"));
    EXPECT_EQ(SelectedPos(), CPoint(-1, monday + 1));
    // The position alone would not tell a row from another kind of selection, so the kind is
    // checked too.
    EXPECT_EQ(doc.GetSelection().front().GetKind(), SELKIND_ROW);
    EXPECT_EQ(pane->GetDay(), monday + 1);
    // Two clicks go from Tuesday past Monday to the Sunday before it, which shows that each click
    // starts from the day the last one reached.
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    EXPECT_EQ(pane->GetDay(), monday - 1);
    SelectDateRow(0);
    Pump();
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    EXPECT_EQ(SelectedPos(), CPoint(-1, 0)) << "nothing before the first day";
    SelectDateRow(days - 1);
    Pump();
    gui_test::ClickButton(Control("IDC_BUTTON_TOMMORROW"));
    EXPECT_EQ(SelectedPos(), CPoint(-1, days - 1)) << "nothing after the last day";

    // The teacher schedules: a first "<" inside a day goes to its first period, the next to the day before.
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    SelectPeriodHeader(monday + 1, 3);
    Pump();
    // With six periods, Tuesday as day 8 and period 3, the column goes from 51 to 48 and then, on
    // the second click, to 42.
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    EXPECT_EQ(SelectedPos(), CPoint((monday + 1) * Periods(), -1));
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    EXPECT_EQ(SelectedPos(), CPoint(monday * Periods(), -1));
    gui_test::ClickButton(Control("IDC_BUTTON_TOMMORROW"));
    EXPECT_EQ(SelectedPos(), CPoint((monday + 1) * Periods(), -1));
    SelectPeriodHeader(0, 2);
    Pump();
    gui_test::ClickButton(Control("IDC_BUTTON_YESTERDAY"));
    EXPECT_EQ(SelectedPos(), CPoint(2, -1)) << "nothing on the first day, whatever the period";
}

// Picking a date changes two things, the current week and the selection; the start is in the
// following week so that both have to move.
TEST_F(DayPaneTest, ThePickedDateMovesTheCurrentWeekAndTheSelection)
{
    const int thursday = monday + 3;
    const Date picked = Plan().GetDayList()[static_cast<size_t>(thursday)].GetDate();
    // The date is set before the event is sent, since the handler needs the new date in the
    // picker.
    auto pick = [&] {
        pane->DatePicker()->SetDate(picked);
        wxCommandEvent event(EVT_DATETIMECHANGE, pane->DatePicker()->GetId());
        event.SetEventObject(pane->DatePicker());
        pane->DatePicker()->GetEventHandler()->ProcessEvent(event);
        Pump();
    };
    // The year plan: the date row, with no period to keep.
    SelectDateRow(monday + 10);
    Pump();
    pick();
    // The current date becomes the Monday of the picked week, while the selection goes to the
    // picked day itself.
    EXPECT_EQ(doc.GetCurrentDate().GetTime(), picked.GetMonday().GetTime());
    EXPECT_EQ(SelectedPos(), CPoint(-1, thursday));
    EXPECT_EQ(pane->GetDay(), thursday);
    // The teacher schedule keeps the tracked period.
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    SelectPeriodHeader(monday + 10, 4);
    Pump();
    pick();
    // Period 4 was followed before the pick and is kept on the new day, so the column is that
    // day's first one plus 4.
    EXPECT_EQ(SelectedPos(), CPoint(thursday * Periods() + 4, -1));
    EXPECT_EQ(pane->GetPeriod(), 4);
}

TEST_F(DayPaneTest, AFieldTextIsWrittenThroughTheTextDialogInOneStep)
{
    SelectDateRow(monday);
    Pump();
    const int before = UndoSteps();
    {
        // The driver has to exist before the double click: the dialog is modal, and the click does
        // not return until something closes it.
        DriveModal<CCellPropTextDlg> drive([](CCellPropTextDlg& dialog) {
            dialog.Edit()->SetValue(wxString::FromUTF8("遠足\n弁当"));
            gui_test::ClickButton(dialog.FindWindow(wxID_OK));
        });
        gui_test::MouseDoubleClick(pane->FieldBox(Fld::FLD_OUTSIDE_EVENT), wxPoint(5, 5));
        Pump();
    }
    EXPECT_EQ(UndoSteps(), before + 1);
    const std::string stored = Plan().GetDayList()[static_cast<size_t>(monday)].GetFldText(Fld::FLD_OUTSIDE_EVENT);
    // The dialog's edit gives LF line breaks and the plan stores CR LF; the text is converted on
    // the way.
    EXPECT_EQ(stored, "遠足\r\n弁当");
    EXPECT_EQ(pane->GetFieldText(Fld::FLD_OUTSIDE_EVENT), stored);
    EXPECT_EQ(pane->FieldBox(Fld::FLD_OUTSIDE_EVENT)->GetLines().size(), 2u);

    // Cancel writes nothing; the timetable view opens nothing.
    {
        // The text is changed before cancelling, so that a dialog writing its content regardless
        // would add an undo step.
        DriveModal<CCellPropTextDlg> drive([](CCellPropTextDlg& dialog) {
            dialog.Edit()->SetValue("x");
            dialog.EndModal(wxID_CANCEL);
        });
        gui_test::MouseDoubleClick(pane->FieldBox(Fld::FLD_OUTSIDE_EVENT), wxPoint(5, 5));
        Pump();
    }
    EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(DayPaneTest, TheWeekNumberBoxClearsTheWeekInOneStep)
{
    SelectDateRow(monday + 7);
    Pump();
    EXPECT_FALSE(pane->FindWindow(XRCID("IDC_CHECK_WEEK_NO_SKIP")) == nullptr);
    auto* box = dynamic_cast<wxCheckBox*>(Control("IDC_CHECK_WEEK_NO_SKIP"));
    ASSERT_FALSE(box->GetValue());
    const int before = UndoSteps();
    // Setting the box from code sends no event, so the click's event is sent by hand afterwards,
    // with the box already in its new state.
    box->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(1);
    box->GetEventHandler()->ProcessEvent(event);
    Pump();
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(Plan().GetDayList()[static_cast<size_t>(monday + 7)].GetFldText(Fld::FLD_WEEK_NO), "");
    // The next refresh shows the cleared week.
    SelectDateRow(monday + 8);
    Pump();
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(pane->GetWeekLabel(), " 第--週");
    ASSERT_TRUE(doc.Undo());
    // Selecting the day again makes the pane read the restored week number.
    SelectDateRow(monday + 7);
    Pump();
    EXPECT_FALSE(box->GetValue());
}

// Two week patterns give the days letters A and B; with the single pattern of the default school
// the letter button stays hidden.
class DayPaneWeeksTest : public DayPaneTest {
protected:
    SchoolShape Shape() const override
    {
        SchoolShape shape;
        shape.weekPatterns = 2;
        return shape;
    }
};

TEST_F(DayPaneWeeksTest, TheWeekButtonShowsTheLetterAndOpensTheWeekDialog)
{
    // Looks for the first day with letter index 1, which is B, since a button stuck on the first
    // letter would pass on an A day.
    int bDay = -1;
    for (unsigned d = 0; d < Plan().GetDayCount() && bDay < 0; ++d)
        if (Plan().GetDayList()[d].GetWeekABIdx() == 1)
            bDay = static_cast<int>(d);
    ASSERT_GE(bDay, 0);
    SelectDateRow(bDay);
    Pump();
    auto* button = dynamic_cast<wxButton*>(Control("IDC_BUTTON_WEEK_AB"));
    EXPECT_TRUE(button->IsShown());
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(button->GetLabel().utf8_string(), "B週");
    EXPECT_EQ(pane->GetWeekABIndex(), 1);

    // The dialog starts from the day's letter and acts on the selected week-letter cell.
    const int letterCol = Plan().GetWeekABColIdx();
    doc.SetSelection({SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(letterCol, bDay), SELKIND_CELL)}, false);
    Pump();
    const int before = UndoSteps();
    std::string shown;
    {
        // The letter on show is copied out before it is changed, because the dialog is gone by the
        // time it is compared.
        DriveModal<CCellFldWeekNoABDlg> drive([&](CCellFldWeekNoABDlg& dialog) {
            auto* letters = dynamic_cast<wxItemContainer*>(dialog.FindWindow(XRCID("IDC_COMBO_WEEK_AB")));
            shown = letters->GetStringSelection().utf8_string();
            letters->SetSelection(letters->FindString(wxString::FromUTF8("A週")));
            gui_test::ClickButton(dialog.FindWindow(wxID_OK));
        });
        gui_test::ClickButton(button);
    }
    EXPECT_EQ(shown, "B週");
    EXPECT_EQ(UndoSteps(), before + 1);
    // The combo lists the letter with a suffix, but the plan stores the bare letter.
    EXPECT_EQ(Plan().GetDayList()[static_cast<size_t>(bDay)].GetFldText(Fld::FLD_WEEK_AB), "A");

    // In the teacher schedules it is shown and disabled.
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    SelectPeriodHeader(bDay, 0);
    Pump();
    EXPECT_TRUE(button->IsShown());
    EXPECT_FALSE(button->IsEnabled());
}

} // namespace
