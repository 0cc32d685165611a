/*
 * Drives the main view in a real frame window over a small generated school document and checks
 * what the window, the document and the recorders show afterwards. The fixture builds the
 * document, opens the frame on it and puts recorders in place of the plan operations. The tests
 * then act through the view's controls or through the document, let pending events run, and read
 * back control states, grid matrices, document values and recorded calls. State the view should
 * find at its start is set before the frame opens, and answers to questions are queued before the
 * click that asks them. A frame on a test's own local document is closed before that document goes
 * out of scope.
 */
#include "TavorinView.h"

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellDate.h"
#include "CopyTeacherScheduleDlg.h"
#include "DateTimeCtrlEx.h"
#include "DocFileIO.h"
#include "DocSchoolBuilder.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlWorkArea2.h"
#include "GridCtrlYearSchedule.h"
#include "IniFile.h"
#include "MainFrameFixture.h"
#include "PlanOperations.h"
#include "RecordingDocShell.h"
#include "WeekABIdxComboBox.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

#include <wx/dcmemory.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>


namespace {

using gui_test::Pump;

// The plan update and the rebuild as the view calls them.
class RecordingPlanOperations : public PlanOperations {
public:
    // Logs the period text and reports the outcome the test chose, without touching the document,
    // so a change of the edit lock after a click comes from the view alone.
    bool UpdatePlan(const std::string& periodText) override
    {
        calls.push_back("update:" + periodText);
        return updateSucceeds;
    }
    bool RebuildTeacherSchedules() override
    {
        calls.push_back("rebuild");
        return true;
    }

    // Both operations write into this one list, so comparing it whole proves which ran, in what
    // order and that nothing else did.
    std::vector<std::string> calls;
    // Set to false, the update is still recorded but reports failure, which lets a test tell "not
    // called" from "called and failed".
    bool updateSucceeds = true;
};

// Ends every dialog the view opens at once with the answer, after letting the test see it.
class DialogAnswer : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so an instance has to be alive on the stack
    // while the click that opens the dialog runs. The callback may be empty when only the answer
    // matters.
    DialogAnswer(int answer, std::function<void(wxDialog*)> look) : m_answer(answer), m_look(std::move(look))
    {
        Register();
    }
    ~DialogAnswer() override { Unregister(); }
    int opened = 0;

protected:
    // wxWidgets calls this before a modal dialog is shown. Any result other than wxID_NONE skips
    // the showing and becomes the result of ShowModal, so the test does not block waiting for a
    // user. The callback runs first, so what it writes into the dialog's members is there when the
    // view reads them after ShowModal.
    int Enter(wxDialog* dialog) override
    {
        ++opened;
        if (m_look)
            m_look(dialog);
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
    std::function<void(wxDialog*)> m_look;
};

// A position without a cell and an empty cell both give the empty string, so an expected "" means
// "no lesson here" in either case.
std::string NameAt(MatrixBase2& matrix, const CPoint& pos)
{
    const CellBase2* cell = matrix.GetCell(pos);
    return cell && !cell->IsEmpty() ? cell->GetName() : "";
}

// From the fourth term on, every entry gets the same last week of March 2025. Those entries serve
// to go past three terms, not to be meaningful periods; a count of 0 gives an empty list.
std::vector<TermInfo> Terms(int count)
{
    // Three terms of the 2024 school year; fewer take the first ones.
    const std::vector<TermInfo> all = {TermInfo(1, Date(2024, 4, 8), Date(2024, 7, 19)),
                                       TermInfo(2, Date(2024, 9, 2), Date(2024, 12, 20)),
                                       TermInfo(3, Date(2025, 1, 8), Date(2025, 3, 21))};
    std::vector<TermInfo> terms;
    for (int i = 0; i < count; ++i)
        terms.push_back(i < 3 ? all[static_cast<size_t>(i)] : TermInfo(i + 1, Date(2025, 3, 24), Date(2025, 3, 28)));
    return terms;
}

// Holds a document with one school year and the recorders around it. The frame is not opened here:
// each test calls Open itself, so it can first prepare the state the view should find at its
// start.
class TavorinViewTest : public MainFrameFixture {
protected:
    // The school is built here and not in a constructor because Shape is virtual: during the base
    // constructor the overrides of the derived fixtures would not be reached yet.
    void SetUp() override { BuildSchool(doc, Shape()); }
    virtual SchoolShape Shape() const { return SchoolShape(); }

    // Opens the frame on the document and at once swaps in the recorder, so the lock and rebuild
    // buttons reach the recorder. The reference holds until the frame is closed; after a Close and
    // a new Open, use View() again.
    CTavorinView& Open(CTavorinDoc& document)
    {
        OpenFrame(document);
        frame->GetView()->SetPlanOperations(&plan);
        return *frame->GetView();
    }
    CTavorinView& Open() { return Open(doc); }

    CTavorinView& View() const { return *frame->GetView(); }
    // Looks through all descendants of the view, which matters for the font-size button, a child
    // of the shown grid. The result is null for controls that are made when the view first leaves
    // the year plan, as long as it has not left it.
    wxWindow* Control(const char* name) const { return View().FindWindow(XRCID(name)); }
    void Click(const char* name) { gui_test::ClickButton(Control(name)); }
    std::string Label(const char* name) const { return Control(name)->GetLabel().utf8_string(); }
    wxComboBox* TermCombo() const { return dynamic_cast<wxComboBox*>(Control("IDC_COMBO_TERM")); }
    std::vector<std::string> TermTexts() const
    {
        std::vector<std::string> texts;
        for (unsigned i = 0; i < TermCombo()->GetCount(); ++i)
            texts.push_back(TermCombo()->GetString(i).utf8_string());
        return texts;
    }
    // A list without a selection reports a negative index, which becomes the empty string here, so
    // callers can compare texts alone.
    std::string SelectedTerm() const
    {
        const int index = TermCombo()->GetSelection();
        return index < 0 ? std::string() : TermCombo()->GetString(static_cast<unsigned>(index)).utf8_string();
    }
    // A choice in the term list as the user makes it.
    void ChooseTerm(const std::string& text)
    {
        // A text that is not in the list gives -1. The assertion then leaves this helper only, not
        // the calling test, which goes on with its next line.
        const int index = TermCombo()->FindString(wxString::FromUTF8(text));
        ASSERT_GE(index, 0) << text;
        gui_test::ChooseEntry(TermCombo(), index);
    }
    // Switches through the document, as the menus do, not through the row's buttons. Type 0 shows
    // the year plan; 1, 2 and 3 share the timetable grid: the teachers' schedule, the teachers'
    // hours and the hours with the plan display. Pump lets the view take in the change before the
    // test goes on.
    void SwitchTo(int type)
    {
        doc.SetViewMatrixType(type);
        Pump();
    }
    // The first day of the week with the number becomes the current date.
    void GoToWeek(int week)
    {
        // Takes the first matching day in list order, which need not be a Monday. A week number
        // the year does not have leaves the current date as it was.
        const YearSchedule& plan = *doc.GetYearSchedule();
        for (unsigned d = 0; d < plan.GetDayCount(); ++d)
            if (plan.GetDayList()[d].GetWeekNo() == week) {
                doc.SetCurrentDate(plan.GetDayList()[d].GetDate());
                break;
            }
        Pump();
    }
    // The first Monday of the week pattern (0 A, 1 B).
    int MondayOf(int pattern)
    {
        // Gives an index into the year's day list, not a date, or -1 when no Monday has the
        // pattern. Day of week 1 is Monday.
        const YearSchedule& plan = *doc.GetYearSchedule();
        for (unsigned d = 0; d < plan.GetDayCount(); ++d)
            if (plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1 && plan.GetDayList()[d].GetWeekABIdx() == pattern)
                return static_cast<int>(d);
        return -1;
    }

    // Members are made in this order and destroyed in reverse, so the user folder is set up before
    // the document exists and stays until the document is gone.
    UserFolderScope user;
    CTavorinDoc doc;
    // Refers to doc and therefore has to be declared after it.
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    // The view keeps a pointer to this object from Open on.
    RecordingPlanOperations plan;
};

// A year with A and B weeks.
class TavorinViewPatternsTest : public TavorinViewTest {
protected:
    // With two patterns the week label gains its letter, the pattern list can be used and the copy
    // has a target.
    SchoolShape Shape() const override
    {
        SchoolShape shape;
        shape.weekPatterns = 2;
        return shape;
    }
};

// A year that has not begun yet.
class TavorinViewFutureTest : public TavorinViewTest {
protected:
    // The school year 2028 lies wholly after the clock pinned below, so any period chosen in it
    // starts in the future.
    SchoolShape Shape() const override
    {
        SchoolShape shape;
        shape.year = 2028;
        return shape;
    }

    // As a member it is pinned before SetUp runs, so the document is already built under this
    // time. The last second of 2026 stands for "now".
    const PinnedWallClock clock{2026, 12, 31, 23, 59, 59};
};

// ---------------------------------------------------------------------------------------------------
// Layout

TEST(MainViewLayoutTest, GridsShareTheWidthByTheHoldingPlacesPreferredWidth)
{
    // Pure arithmetic without a window. The holding place takes its preferred width plus 18: 100 +
    // 18 = 118, and starts at 800 - 4 - 118 = 678. The timetable gets what is left between three
    // gaps of 4: 800 - 12 - 118 = 670. Both are 600 - 30 - 4 = 566 high, and the button starts at
    // 800 - 20 - 4 = 776.
    MainView::LayoutInput input;
    input.client = wxSize(800, 600);
    input.rowHeight = 30;
    input.viewType = MainView::Timetable;
    input.workAreaPreferred = 100;
    input.holdButtonWidth = 20;
    MainView::Layout layout = MainView::ComputeLayout(input);
    EXPECT_EQ(layout.timetable, wxRect(4, 30, 670, 566));
    EXPECT_EQ(layout.workArea, wxRect(678, 30, 118, 566));
    EXPECT_EQ(layout.holdButtonLeft, 776);

    // With the holding place hidden only the two outer gaps remain: 800 - 8 = 792. The button that
    // hides it gives way to the one that shows it.
    input.showWorkArea = false;
    layout = MainView::ComputeLayout(input);
    EXPECT_EQ(layout.timetable.width, 792);
    EXPECT_FALSE(layout.workAreaShown);
    EXPECT_TRUE(layout.showButtonShown);
}

// One combination to lay out. For view type 0 the holding place stays hidden whatever
// workAreaShown says; the case then checks that this choice has no effect on the year plan.
struct LayoutCase {
    int frameWidth;
    int viewType;
    bool workAreaShown;
    int fontSize;
};

// Runs all cases in one frame, one after another, so each layout also has to replace the one left
// by a different width, type and font size. Expected values are computed from the live client
// size, row height and preferred width, since these depend on the platform's fonts and borders.
TEST_F(TavorinViewTest, GridsAndButtonsArePlacedByTheWindowTheViewTypeTheHoldingPlaceAndTheFontSize)
{
    Open();
    const LayoutCase cases[] = {
        {1280, 1, true, 14},  {1280, 1, false, 14}, {1280, 0, true, 14},  {1280, 2, true, 16},
        {1280, 3, false, 18}, {1000, 1, true, 18},  {1000, 0, false, 16}, {1600, 2, true, 14},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.frameWidth << " type " << c.viewType << " held "
                                          << c.workAreaShown << " font " << c.fontSize);
        frame->SetSize(c.frameWidth, 860);
        SwitchTo(c.viewType);
        doc.SetFontSize(c.fontSize);
        Click(c.workAreaShown ? "IDC_BUTTON_SHOW_WORK_AREA" : "IDC_BUTTON_HIDE__WORK_AREA");
        CTavorinView& view = View();
        const bool timetableTypes = c.viewType != 0;
        // The window manager's answer to the new size comes when it comes.
        const auto settled = [&] {
            // The year plan is used as the sign even while it is hidden, so its rectangle has to
            // follow the window in every type. wxRect's right edge is the last pixel inside: with
            // a client width of 1000 it is 4 + 992 - 1 = 995, hence the 5.
            const wxRect yearPlan = view.GetYearPlanGrid()->GetRect();
            return frame->GetSize().x == c.frameWidth &&
                   yearPlan.GetRight() == view.GetClientSize().x - 5 && yearPlan.y == view.GetRowHeight();
        };
        ASSERT_TRUE(gui_test::WaitFor(settled));
        const wxSize client = view.GetClientSize();
        const int top = view.GetRowHeight();
        const int height = client.y - top - 4;
        // Read for type 0 as well. That works because the first case already leaves the year plan
        // and so has the holding place's grid made.
        const int held = view.GetWorkAreaGrid()->GetPreferredWidth() + 18;
        ASSERT_GT(top, 0);

        EXPECT_EQ(view.GetTimetableGrid()->IsShown(), timetableTypes);
        EXPECT_EQ(view.GetYearPlanGrid()->IsShown(), !timetableTypes);
        EXPECT_EQ(view.GetWorkAreaGrid()->IsShown(), timetableTypes && c.workAreaShown);
        if (timetableTypes) {
            // The 12 is three gaps of 4: left of the timetable, between the two grids and right of
            // the holding place. Without the holding place two gaps remain, 8.
            EXPECT_EQ(view.GetTimetableGrid()->GetRect(),
                      wxRect(4, top, c.workAreaShown ? client.x - 12 - held : client.x - 8, height));
            if (c.workAreaShown) {
                EXPECT_EQ(view.GetWorkAreaGrid()->GetRect(), wxRect(client.x - held - 4, top, held, height));
            }
        } else {
            EXPECT_EQ(view.GetYearPlanGrid()->GetRect(), wxRect(4, top, client.x - 8, height));
        }

        wxWindow* hide = Control("IDC_BUTTON_HIDE__WORK_AREA");
        wxWindow* show = Control("IDC_BUTTON_SHOW_WORK_AREA");
        EXPECT_EQ(hide->IsShown(), timetableTypes && c.workAreaShown);
        EXPECT_EQ(show->IsShown(), timetableTypes && !c.workAreaShown);
        // Both buttons end at the same right margin, and the hidden one is checked too, so
        // swapping them does not shift anything.
        for (wxWindow* button : {hide, show})
            EXPECT_EQ(button->GetPosition().x, client.x - button->GetSize().x - 4);

        // The font-size button covers the shown grid's header corner, in front of it.
        CGridCtrlBase2* grid = view.GetCurrentGrid();
        wxWindow* font = Control("IDC_BUTTON_FONT_SIZE");
        // The button changes its parent with the view type, so its position is relative to the
        // grid now shown and starts at (0, 0).
        EXPECT_EQ(font->GetParent(), grid);
        EXPECT_TRUE(font->IsShownOnScreen());
        EXPECT_EQ(font->GetRect(), wxRect(0, 0, grid->GetRowHeaderCellSize().cx, grid->GetColHeaderCellSize().cy));

        // Every shown control of the row lies above the grids and clear of the holding-place buttons.
        for (wxSizerItem* item : view.GetSizer()->GetChildren()) {
            // Sizer items without a window, such as spacers, give null here; hidden controls have
            // no place to check.
            wxWindow* control = item->GetWindow();
            if (!control || !control->IsShown())
                continue;
            SCOPED_TRACE(control->GetName().utf8_string());
            EXPECT_LE(control->GetRect().GetBottom(), top);
            // The hiding button's left edge limits the row even when that button is hidden, as
            // both holding-place buttons stand at the right margin.
            EXPECT_LT(control->GetRect().GetRight(), hide->GetPosition().x);
        }
    }
}

TEST_F(TavorinViewTest, TheGridsPanesKeepTabAndArrowsFromTheFormsNavigation)
{
    Open();
    SwitchTo(1);
    CGridMatrixBase2* body = View().GetTimetableGrid()->GetBody();
    // The pane needs the focus for the keys to reach it. In a cell position x is the column and y
    // the row, so Tab should raise x and Down should raise y, with the focus still in the grid.
    body->SetFocus();
    body->SetCurrentCell(CPoint(0, 0));
    EXPECT_FALSE(gui_test::PressKey(body, WXK_TAB));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(1, 0));
    EXPECT_FALSE(gui_test::PressKey(body, WXK_DOWN));
    EXPECT_EQ(body->GetCurrentCell(), CPoint(1, 1));
}

// What the view has made of its timetable and holding place: where they stand among its children and the
// document's receivers, whether they hear the view's events, what they show and how, and their panes as painted.
struct TimetableGridsState {
    // Everything but the pixels goes into one string, so a failed comparison prints both states in
    // full and shows which property differs.
    std::string text;
    // Six images in a fixed order: column header, row header and body of the timetable, then the
    // same three of the holding place.
    std::vector<wxImage> panes;
};

// Both grids have to exist, as they are used without a check; call it after the view has left the
// year plan and the layout has settled.
TimetableGridsState StateOfTimetableGrids(CTavorinView& view, CTavorinDoc& document)
{
    CGridCtrlEditClass2* const timetable = view.GetTimetableGrid();
    CGridCtrlWorkArea2* const workArea = view.GetWorkAreaGrid();
    // Each object by its whole address, whichever of its bases a list holds.
    const std::map<const void*, char> letters = {{dynamic_cast<const void*>(timetable), 'T'},
                                                 {dynamic_cast<const void*>(workArea), 'W'},
                                                 {dynamic_cast<const void*>(view.GetYearPlanGrid()), 'Y'},
                                                 {dynamic_cast<const void*>(&view), 'V'}};
    // One letter per known child in sibling order, which wxWidgets also uses for tab order. "YTW"
    // would mean year plan, timetable, holding place; other children are left out.
    std::string children;
    for (const wxWindow* child : view.GetChildren())
        if (const auto found = letters.find(dynamic_cast<const void*>(child)); found != letters.end())
            children += found->second;
    // The order in which the document tells its receivers about changes, in the same letters. A
    // grid registered too late, twice or not at all changes this string.
    std::string receivers;
    for (const CTavorinDocReceiver* receiver : document.GetReceivers())
        if (const auto found = letters.find(dynamic_cast<const void*>(receiver)); found != letters.end())
            receivers += found->second;
    std::ostringstream text;
    text << "children " << children << " receivers " << receivers << " mode " << timetable->GetDisplayMode();
    TimetableGridsState state;
    // Pairs each grid with the matrix the document holds as current for it, so "shows 1" below
    // means the same object and not merely equal contents.
    const std::pair<CGridCtrlBase2*, const MatrixBase2*> grids[] = {
        {timetable, document.GetCurrentMatrix().get()}, {workArea, document.GetCurrentWorkArea().get()}};
    for (const auto& [grid, shown] : grids) {
        const wxRect rect = grid->GetRect();
        const CPoint current = grid->GetBody()->GetCurrentCell();
        text << "\nid " << grid->GetId() << " shows " << (grid->GetMatrix().get() == shown) << " hears "
             << grid->IsReceiver(&view) << " font " << grid->GetGridFontSize() << " at " << rect.x << "," << rect.y
             << " " << rect.width << "x" << rect.height << " scrolled "
             << grid->GetScrollPosition(CGridCtrlBase2::BAR_HORZ) << ","
             << grid->GetScrollPosition(CGridCtrlBase2::BAR_VERT) << " current " << current.x << "," << current.y;
        for (CGridMatrixBase2* pane : {grid->GetColHeader(), grid->GetRowHeader(), grid->GetBody()}) {
            const wxSize size = pane->GetClientSize();
            // A bitmap of width or height 0 is not valid, so a collapsed pane still gets one
            // pixel.
            wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
            {
                // The inner block ends the device context, and with it its hold on the bitmap,
                // before the bitmap is converted to an image.
                wxMemoryDC dc(bitmap);
                // Painting into a bitmap of its own keeps the comparison independent of what
                // covers the window on the screen.
                pane->PaintTo(dc);
            }
            state.panes.push_back(bitmap.ConvertToImage());
        }
    }
    state.text = text.str();
    return state;
}

// The start makes only the year plan's grid; the timetable and the holding place, made when the view first
// leaves it, must come out as those made at start would be by then, after the document changed meanwhile.
TEST_F(TavorinViewTest, TheTimetableGridsMadeOnTheFirstSwitchAreThoseTheStartWouldHaveMade)
{
    // Waits for the size the window manager grants and for the grid to stand directly under the
    // row. The null check matters in the second round, where the grid does not exist until the
    // switch has been handled.
    const auto settled = [&] {
        Pump();
        return gui_test::WaitFor([&] {
            CGridCtrlBase2* grid = View().GetTimetableGrid();
            return frame->GetSize() == wxSize(1280, 860) && grid && grid->IsShownOnScreen() &&
                   grid->GetRect().y == View().GetRowHeight();
        });
    };
    // Teachers enough to scroll: where a switch scrolls a grid depends on what it showed before.
    SchoolShape shape;
    // Forty teachers on top of those the shape starts with, so that the rows do not fit the
    // window.
    for (int i = 0; i < 40; ++i)
        shape.teachers.push_back("先生" + std::to_string(i));
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        // Made at start in the type, then through the year plan and back after the same changes.
        BuildSchool(doc, shape);
        // First round: with the type set before Open, the timetable grids exist from the start.
        // The view then goes to the year plan, takes the font size and the week there, and comes
        // back.
        doc.SetViewMatrixType(type);
        Open();
        frame->SetSize(1280, 860);
        SwitchTo(0);
        doc.SetFontSize(18);
        GoToWeek(3);
        SwitchTo(type);
        ASSERT_TRUE(settled());
        const TimetableGridsState atStart = StateOfTimetableGrids(View(), doc);
        Close();

        BuildSchool(doc, shape);
        doc.SetViewMatrixType(0);
        // The document outlives both frames, so the size the first round raised to 18 goes back to
        // 14 before the second start.
        doc.SetFontSize(14);
        Open();
        // Without these two checks the test could compare two frames that both made their grids at
        // start, and prove nothing.
        EXPECT_EQ(View().GetTimetableGrid(), nullptr);
        EXPECT_EQ(View().GetWorkAreaGrid(), nullptr);
        frame->SetSize(1280, 860);
        doc.SetFontSize(18);
        GoToWeek(3);
        SwitchTo(type);
        ASSERT_TRUE(settled());
        const TimetableGridsState later = StateOfTimetableGrids(View(), doc);
        EXPECT_EQ(later.text, atStart.text);
        ASSERT_EQ(later.panes.size(), atStart.panes.size());
        for (size_t i = 0; i < later.panes.size(); ++i) {
            SCOPED_TRACE(i);
            const wxImage& a = atStart.panes[i];
            const wxImage& b = later.panes[i];
            // Has to come before the pixel comparison: std::equal gets only the end of the first
            // buffer and would read past the second if that were smaller. The data holds three
            // bytes per pixel, red, green and blue.
            ASSERT_EQ(a.GetSize(), b.GetSize());
            EXPECT_TRUE(std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData()));
        }
        Close();
        doc.SetFontSize(14);
    }
}

// ---------------------------------------------------------------------------------------------------
// The row's states

struct RowCase {
    int viewType;
    bool locked;
    int patterns;
    // The stored choice of terms, with one bit per term: 2 is the second term, 4 the third, 6 = 2
    // + 4 the second to the third. The whole year is -1, and 0 is the freely chosen period.
    int termSet;
    // For 1143 1144 1145 1159 1020 1021 1002 1035 1032 1005 1033 1006 1125 1115 1030 1034 1001: E shown and
    // enabled, d shown and disabled, - hidden.
    const char* states;
};

// The position in this list is the position in each case's state string, so both have to change
// together: entry 0 is read as the first character, the font-size button as the seventeenth and
// last.
const char* const kRowControls[] = {
    "IDC_CHECK_YEAR_SCHEDULE_MAT",    "IDC_CHECK_TEACHER_SCHEDULE_MAT",   "IDC_CHECK_TEACHER_HOUR_MAT",
    "IDC_CHECK_PLAN_DISP",            "IDC_BUTTON_CREATE_TEACHER_HOUR",   "IDC_BUTTON_BACK_TEACHER_SCHEDULE",
    "IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE", "IDC_BUTTON_EDIT_CUSTOM_FLD",    "IDC_STATIC_WEEK",
    "IDC_BUTTON_PREV_WEEK",           "IDC_STATIC_APPLY_PERIOD",          "IDC_BUTTON_PREV_WEEK5",
    "IDC_COMBO_TERM",                 "IDC_COMBO_WEEK_AB",                "IDC_BUTTON_COPY",
    "IDC_BUTTON_UPDATE_PLAN",         "IDC_BUTTON_FONT_SIZE",
};

TEST_F(TavorinViewTest, TheRowShowsAndEnablesItsControlsByViewTypeLockAndWeekPatterns)
{
    Open();
    // The third case: unlocked timetable, one pattern, whole year. The period label and its week
    // button are shown but disabled, the term list is enabled, the pattern list disabled with
    // nothing to choose. In the fourth, termSet 0 frees the period and two patterns free the
    // pattern list. In the fifth the lock swaps the two lock buttons, hides the copy and disables
    // period, terms, patterns and rebuild.
    const RowCase cases[] = {
        {0, false, 1, -1, "EEE---EEEE------E"},
        {0, true, 2, -1, "EEE---EEEE------E"},
        {1, false, 1, -1, "EEE-E-----ddEdEEE"},
        {1, false, 2, 0, "EEE-E-----EEEEEEE"},
        {1, true, 1, 0, "EEE--E----dddd-dE"},
        {1, true, 2, -1, "EEE--E----dddE-dE"},
        {2, false, 2, -1, "EEEE----EE------E"},
        {3, true, 1, -1, "EEEE----EE------E"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.viewType << " locked " << c.locked << " patterns "
                                          << c.patterns << " terms " << c.termSet);
        // Set through the document before the switch, so that the view has taken in all four
        // properties once SwitchTo has run the events.
        doc.SetWeekPatternCount(c.patterns);
        doc.SetTeacherScheduleRangeType(c.termSet);
        doc.SetEditLock(c.locked ? CTavorinDoc::kEditLocked : CTavorinDoc::kEditUnlocked);
        SwitchTo(c.viewType);
        std::string states;
        for (const char* name : kRowControls) {
            wxWindow* control = Control(name);
            // The controls only the other views show are made when the view first leaves the year plan.
            states += !control || !control->IsShown() ? '-' : control->IsEnabled() ? 'E' : 'd';
        }
        EXPECT_EQ(states, c.states);
    }
}

// The row in the layout's order, then the holding-place buttons: the controls made when the view first
// leaves the year plan (the lock buttons, the period's, the copy and the rebuild) take their places in it.
const char* const kRowOrder[] = {
    "IDC_CHECK_YEAR_SCHEDULE_MAT", "IDC_CHECK_TEACHER_SCHEDULE_MAT", "IDC_CHECK_TEACHER_HOUR_MAT",
    "IDC_CHECK_PLAN_DISP", "IDC_BUTTON_CREATE_TEACHER_HOUR", "IDC_BUTTON_BACK_TEACHER_SCHEDULE",
    "IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE", "IDC_BUTTON_EDIT_CUSTOM_FLD", "IDC_STATIC_WEEK", "IDC_BUTTON_PREV_WEEK",
    "IDC_DATETIMEPICKER1", "IDC_BUTTON_NEXT_WEEK", "IDC_BUTTON_THIS_WEEK", "IDC_BUTTON_NEXT_WEEK2",
    "IDC_STATIC_APPLY_PERIOD", "IDC_BUTTON_PREV_WEEK5", "IDC_BUTTON_NEXT_WEEK5", "IDC_BUTTON_THIS_WEEK5",
    "IDC_BUTTON_NEXT_WEEK6", "IDC_DATETIMEPICKER_START", "IDC_STATIC_TILDE", "IDC_DATETIMEPICKER_END",
    "IDC_COMBO_TERM", "IDC_COMBO_WEEK_AB", "IDC_BUTTON_COPY", "IDC_BUTTON_UPDATE_PLAN",
    "IDC_BUTTON_HIDE__WORK_AREA", "IDC_BUTTON_SHOW_WORK_AREA",
};

TEST_F(TavorinViewTest, TheRowKeepsItsLayoutOrderAndTabOrderInEveryView)
{
    Open();
    // Used to leave out the view's other children, such as the grids, when the tab order is read.
    const std::set<std::string> named(std::begin(kRowOrder), std::end(kRowOrder));
    // Type 0 comes twice on purpose: first while the later controls do not exist, then once they
    // have been made and are merely hidden. They keep their places in both orders then.
    for (int type : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(type);
        SwitchTo(type);
        // What the layout holds now, in its order; the holding-place buttons are not in the row's sizer.
        std::vector<std::string> expected;
        for (const char* name : kRowOrder)
            if (Control(name))
                expected.push_back(name);
        std::vector<std::string> row;
        for (const wxSizerItem* item : View().GetSizer()->GetChildren())
            if (item->GetWindow())
                row.push_back(item->GetWindow()->GetName().utf8_string());
        // The last two names are the holding-place buttons; they exist from the start, so dropping
        // two entries is right in every round.
        EXPECT_EQ(row, std::vector<std::string>(expected.begin(), expected.end() - 2));
        std::vector<std::string> tabs;
        for (const wxWindow* child : View().GetChildren())
            if (named.count(child->GetName().utf8_string()))
                tabs.push_back(child->GetName().utf8_string());
        // Tab order follows the order of the children, so a control made late has to be moved to
        // its place among its siblings as well as in the sizer. The two holding-place buttons do
        // count here.
        EXPECT_EQ(tabs, expected);
        if (type != 0) {
            // Once the view has left the year plan, every name in the list exists.
            EXPECT_EQ(expected.size(), std::size(kRowOrder));
        }
    }
}

// The period's pickers are made when the view first leaves the year plan: they show the period the document
// has by then and take the size and font of the display picker, made at start from the same layout.
TEST_F(TavorinViewTest, ThePeriodPickersMadeOnTheFirstSwitchShowTheDocumentsPeriodAsThePickerMadeAtStart)
{
    Open();
    // Makes sure that the pickers do not exist while the period changes below: they cannot have
    // received the change and have to read it from the document when they are made.
    ASSERT_EQ(Control("IDC_DATETIMEPICKER_START"), nullptr);
    doc.SetTeacherScheduleDateStart(Date(2024, 5, 13));
    doc.SetTeacherScheduleDateEnd(Date(2024, 6, 28));
    Pump();
    SwitchTo(1);
    auto* display = dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER1"));
    auto* start = dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER_START"));
    auto* end = dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER_END"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->GetDate(), Date(2024, 5, 13));
    EXPECT_EQ(end->GetDate(), Date(2024, 6, 28));
    for (CDateTimeCtrlEx* picker : {start, end}) {
        SCOPED_TRACE(picker->GetName().utf8_string());
        EXPECT_EQ(picker->GetSize(), display->GetSize());
        EXPECT_EQ(picker->GetBestSize(), display->GetBestSize());
        EXPECT_EQ(picker->GetFont(), display->GetFont());
        EXPECT_EQ(picker->GetTextCtrl()->GetFont(), display->GetTextCtrl()->GetFont());
    }
    // Changes of the period reach them from now on.
    doc.SetTeacherScheduleDateEnd(Date(2024, 7, 5));
    Pump();
    EXPECT_EQ(end->GetDate(), Date(2024, 7, 5));
}

// ---------------------------------------------------------------------------------------------------
// Terms

TEST_F(TavorinViewTest, TheTermListFollowsTheNumberOfTerms)
{
    Open();
    // Indexed by the number of terms. With none or one, terms would add nothing to the whole year,
    // so only the free period and the whole year are offered. Joined terms appear with three, and
    // four terms leave the list empty.
    const std::vector<std::vector<std::string>> expected = {
        {"任意期間", "全期間"},
        {"任意期間", "全期間"},
        {"任意期間", "1学期", "2学期", "全期間"},
        {"任意期間", "1学期", "2学期", "3学期", "1～2学期", "2～3学期", "全期間"},
        {},
    };
    for (int count = 0; count <= 4; ++count) {
        SCOPED_TRACE(count);
        doc.SetTerms(count, Terms(count));
        Pump();
        EXPECT_EQ(TermTexts(), expected[static_cast<size_t>(count)]);
        // An empty list has no selection, which SelectedTerm gives as the empty string.
        EXPECT_EQ(SelectedTerm(), count == 4 ? "" : "全期間");
    }
}

TEST_F(TavorinViewTest, AStoredTermSetThatNoLongerFitsFallsBackToTheWholeYear)
{
    doc.SetTerms(3, Terms(3));
    Open();
    SwitchTo(1);
    ChooseTerm("3学期");
    // The third term is stored as 4 and the second to the third as 2 + 4 = 6.
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), 4);
    EXPECT_EQ(doc.GetTeacherScheduleDateStart(), Date(2025, 1, 8));
    ChooseTerm("2～3学期");
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), 6);

    // The stored 6 includes the third term, which two terms no longer offer. The choice has to go
    // back to the whole year, -1, in the list and in the document alike; keeping 6 would name an
    // entry that is not there.
    doc.SetTerms(2, Terms(2));
    Pump();
    EXPECT_EQ(TermTexts().size(), 4u);
    EXPECT_EQ(SelectedTerm(), "全期間");
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), -1);
}

TEST_F(TavorinViewTest, NewContentsKeepTheirOwnTermChoiceAndStayUnmodified)
{
    doc.SetTerms(3, Terms(3));
    Open();
    SwitchTo(1);
    // Leaves a different choice standing in the list, which the new contents have to replace.
    ChooseTerm("1学期");
    // A file read brings its own choice without telling the windows, then rebuilds.
    doc.SetMute(true);
    doc.SetTeacherScheduleRangeType(2);
    doc.SetMute(false);
    doc.SetModifiedFlag(false);
    doc.FinishLoading();
    doc.SetModifiedFlag(false);
    Pump();
    // If the view wrote its old choice back into the document during the rebuild, both checks
    // would find the first term instead.
    EXPECT_EQ(SelectedTerm(), "2学期");
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), 2);
}

TEST_F(TavorinViewTest, ShowingADocumentLeavesItUnmodified)
{
    // Cleared before the frame opens, so that a set flag afterwards can come only from the
    // showing. Filling lists and pickers from the document must not count as an edit.
    doc.SetModifiedFlag(false);
    Open();
    Pump();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TavorinViewTest, APeriodStartingInThePastIsAnnouncedAndTheListOpensAgain)
{
    doc.SetTerms(3, Terms(3));
    Open();
    SwitchTo(1);
    // The first term starts on 8 April 2024. This fixture pins no clock, so that date lies before
    // the real "today".
    ChooseTerm("1学期");
    ASSERT_EQ(shell.CallsOf("message").size(), 1u);
    EXPECT_EQ(shell.CallsOf("message")[0].text, CTavorinView::kPastPeriodMessage);
    EXPECT_EQ(shell.CallsOf("message")[0].caption, CTavorinView::kPastPeriodCaption);
    // The list opens again some time after the click has been handled, so the test waits for it
    // and then closes it so that no open list is left behind.
    ASSERT_TRUE(gui_test::WaitFor([&] { return gui_test::IsListShown(TermCombo()); }));
    gui_test::CloseList(TermCombo());
}

TEST_F(TavorinViewFutureTest, APeriodStartingLaterIsTakenWithoutAMessage)
{
    Open();
    SwitchTo(1);
    // The free period has to be chosen first: with the whole year selected the buttons that move
    // the period are disabled.
    ChooseTerm("任意期間");
    Click("IDC_BUTTON_NEXT_WEEK5");
    EXPECT_TRUE(shell.CallsOf("message").empty());
    // The week button moves the start to a Monday, and that Monday lies after the pinned time.
    // This is what keeps the message away.
    EXPECT_EQ(doc.GetTeacherScheduleDateStart().GetDayOfWeek(), 1);
    EXPECT_GT(doc.GetTeacherScheduleDateStart().GetTime(), clock.Seconds());
}

// ---------------------------------------------------------------------------------------------------
// Dates and the week label

TEST_F(TavorinViewPatternsTest, TheWeekLabelNamesTheWeekAndItsPatterns)
{
    Open();
    const YearSchedule& plan = *doc.GetYearSchedule();
    // Stays -1 until a day of week 5 is found, which also ends the loop.
    int fifth = -1;
    for (unsigned d = 0; d < plan.GetDayCount() && fifth < 0; ++d)
        if (plan.GetDayList()[d].GetWeekNo() == 5)
            fifth = static_cast<int>(d);
    ASSERT_GE(fifth, 0);
    // The letter comes from the plan's own text, so the test does not depend on which pattern week
    // 5 falls on.
    const std::string letter = plan.GetDayList()[static_cast<size_t>(fifth)].GetFldText(YearScheduleFiledType::FLD_WEEK_AB);
    doc.SetCurrentDate(plan.GetDayList()[static_cast<size_t>(fifth)].GetDate());
    Pump();
    EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第05週(" + letter + "週)");
}

TEST_F(TavorinViewTest, TheWeekLabelOfAOnePatternYearAndOfNoYear)
{
    Open();
    GoToWeek(5);
    EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第05週");
    Close();

    // A document that was never filled has no school year, so there is no week to name and the
    // label is empty.
    CTavorinDoc empty;
    ActiveDocumentScope emptyScope(empty);
    Open(empty);
    EXPECT_EQ(Label("IDC_STATIC_WEEK"), "");
    // The frame has to go before the local document and its scope do.
    Close();
}

TEST_F(TavorinViewTest, SavingAOnePatternYearKeepsTheWeekLabelWithoutPatterns)
{
    Open();
    GoToWeek(2);
    gui_test::TempDir folder;
    DocFileIO io;
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        SwitchTo(type);
        // Writing has to leave the document as it is: one pattern before and after, with no letter
        // in the label. It is repeated per view type because each shows a different matrix while
        // saving.
        ASSERT_TRUE(io.Write(doc, folder.Folder() + "year.tavo"));
        Pump();
        EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第02週");
        EXPECT_EQ(doc.GetWeekPatternCount(), 1);
    }
}

// Gives month and day without leading zeros, so 8 April reads "4/8".
std::string MonthDay(const Date& date)
{
    return date.FormatMonthDay("%d/%d");
}

// The Monday of the week of the first day the shown grid shows at its top left: the year plan's top row,
// the timetable's leftmost column.
std::string ShownWeek(CTavorinView& view, int type)
{
    CGridCtrlBase2* grid = type == 0 ? static_cast<CGridCtrlBase2*>(view.GetYearPlanGrid())
                                     : static_cast<CGridCtrlBase2*>(view.GetTimetableGrid());
    // Problems come back as text instead of failing here, so the caller's comparison prints the
    // reason, such as "no cell", beside the expected date.
    if (!grid || !grid->GetMatrix() || !grid->IsShown())
        return "no grid";
    // A point just inside the body's corner hits the first visible cell, so the result follows the
    // scroll position and not the start of the matrix.
    const CPoint pos = grid->GetBody()->CellAtClientPoint(wxPoint(1, 1));
    if (pos.x < 0 || pos.y < 0)
        return "no cell";
    const MatrixPtr& matrix = grid->GetMatrix();
    // The year plan runs its days down the rows, the timetables across the columns, so the date
    // sits in a different header.
    const CellPtr header = type == 0 ? matrix->GetRowHeaderCell(pos) : matrix->GetColHeaderCell(pos);
    // Depending on the matrix the header is a day cell or a lesson-hour cell; both carry a date.
    // Reducing it to its Monday lets any day of the week pass: 10 April 2024 gives "4/8".
    if (const auto* day = dynamic_cast<const CellDate*>(header.get()))
        return MonthDay(day->GetDate().GetMonday());
    if (const auto* hour = dynamic_cast<const CellHour2*>(header.get()))
        return MonthDay(hour->GetDate().GetMonday());
    return "no date";
}

// A file opened into a view with a date: the label, the picker and the shown grid show the file's week, and
// the next-week button moves all three on by one week.
TEST_F(TavorinViewPatternsTest, AFileOpensOnItsWeekInTheLabelThePickerAndTheGridAndMovesByWeeks)
{
    // The second week of the year, a B week.
    const Date monday(2024, 4, 8);
    ASSERT_EQ(doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(MondayOf(1))].GetDate(), monday);
    // The date is set before writing because the file has to carry it; the documents opened below
    // start without one.
    ASSERT_TRUE(doc.SetCurrentDate(monday));
    gui_test::TempDir folder;
    DocFileIO io;
    const std::string path = folder.Folder() + "year.tavo";
    ASSERT_TRUE(io.Write(doc, path));
    for (const int type : {0, 2, 3}) {
        SCOPED_TRACE(type);
        CTavorinDoc opened;
        ActiveDocumentScope openedScope(opened);
        opened.SetViewMatrixType(type);
        // The document uses the file object without owning it. The object is declared outside the
        // loop and outlives each opened document.
        opened.SetFileIO(&io);
        // The frame opens on the still empty document and the file is read afterwards, so an
        // existing view has to follow the new contents.
        Open(opened);
        ASSERT_TRUE(opened.OpenDocumentFile(path));
        Pump();
        ASSERT_EQ(MonthDay(opened.GetCurrentDate()), "4/8");
        const auto* picker = dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER1"));
        EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第02週(B週)");
        EXPECT_EQ(MonthDay(picker->GetDate()), "4/8");
        EXPECT_EQ(ShownWeek(View(), type), "4/8");

        // One press goes from Monday 8 April to Monday 15 April, from week 2 to week 3, and the
        // alternating pattern turns from B to A.
        Click("IDC_BUTTON_NEXT_WEEK");
        Pump();
        EXPECT_EQ(MonthDay(opened.GetCurrentDate()), "4/15");
        EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第03週(A週)");
        EXPECT_EQ(MonthDay(picker->GetDate()), "4/15");
        EXPECT_EQ(ShownWeek(View(), type), "4/15");
        Close();
        opened.SetFileIO(nullptr);
    }
}

TEST_F(TavorinViewPatternsTest, TheWeekLabelFollowsAChangeOfThePatternCount)
{
    Open();
    GoToWeek(2);
    // With two patterns the label carries a letter. Checking this first ensures that the plain
    // label below results from the change of the count.
    ASSERT_NE(Label("IDC_STATIC_WEEK"), "第02週");
    doc.SetWeekPatternCount(1);
    Pump();
    EXPECT_EQ(Label("IDC_STATIC_WEEK"), "第02週");
}

TEST_F(TavorinViewTest, NewContentsReachAllThreeGridsAndTheRow)
{
    // The timetable and the holding place made before the new contents, or on the first switch after them.
    for (const bool gridsMadeBefore : {true, false}) {
        SCOPED_TRACE(gridsMadeBefore);
        CTavorinDoc later;
        ActiveDocumentScope laterScope(later);
        Open(later);
        // Goes to the timetable and back while the document is still empty, so the grids exist
        // over nothing and have to take the new matrices later.
        if (gridsMadeBefore) {
            later.SetViewMatrixType(1);
            Pump();
            later.SetViewMatrixType(0);
            Pump();
            ASSERT_NE(View().GetTimetableGrid(), nullptr);
        }
        BuildSchool(later, SchoolShape());
        Pump();
        CTavorinView& view = View();
        // Compares the shared objects, not their contents: a grid still holding the former matrix
        // would show stale data however similar it looked.
        EXPECT_EQ(view.GetYearPlanGrid()->GetMatrix(), later.GetMatrixYearSchedule());
        EXPECT_GT(view.GetYearPlanGrid()->GetMatrix()->GetRowCount(), 0u);
        if (!gridsMadeBefore) {
            later.SetViewMatrixType(1);
            Pump();
        }
        ASSERT_NE(later.GetCurrentMatrix(), nullptr);
        EXPECT_EQ(view.GetTimetableGrid()->GetMatrix(), later.GetCurrentMatrix());
        EXPECT_EQ(view.GetWorkAreaGrid()->GetMatrix(), later.GetCurrentWorkArea());
        // The picker keeps to the new year.
        EXPECT_EQ(dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER1"))->GetDate(),
                  DocDateRules::ClampToYear(later.GetCurrentDate(), later.GetYearRange()));
        EXPECT_EQ(TermTexts(), (std::vector<std::string>{"任意期間", "全期間"}));
        Close();
    }
}

TEST_F(TavorinViewTest, TheDisplayDateButtonsMoveToMondays)
{
    Open();
    doc.SetCurrentDate(Date(2024, 5, 15)); // a Wednesday
    Pump();
    // From Wednesday 15 May the next week is Monday 20 May. Two presses back go to the 13th and
    // then to 6 May.
    Click("IDC_BUTTON_NEXT_WEEK");
    EXPECT_EQ(doc.GetCurrentDate(), Date(2024, 5, 20));
    Click("IDC_BUTTON_PREV_WEEK");
    Click("IDC_BUTTON_PREV_WEEK");
    EXPECT_EQ(doc.GetCurrentDate(), Date(2024, 5, 6));
    EXPECT_EQ(dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER1"))->GetDate(), Date(2024, 5, 6));
    // Today's week lies after this year: the year's last day stands in.
    PinnedWallClock clock(2026, 12, 31, 23, 59, 59);
    Click("IDC_BUTTON_THIS_WEEK");
    EXPECT_EQ(doc.GetCurrentDate(), DocDateRules::ClampToYear(Date().GetMonday(), doc.GetYearRange()));
    EXPECT_EQ(doc.GetCurrentDate(), doc.GetYearSchedule()->GetEndDate());
    // Within the year: the Monday of today's week.
    clock.Set(PinnedWallClock::At(2024, 6, 16, 23, 59, 59));
    Click("IDC_BUTTON_THIS_WEEK");
    EXPECT_EQ(doc.GetCurrentDate(), Date(2024, 6, 10));
    // A date picked in the field becomes the document's.
    auto* picker = dynamic_cast<CDateTimeCtrlEx*>(Control("IDC_DATETIMEPICKER1"));
    // Typed without a year; the field has to complete it to 2024, within the school year shown.
    picker->SetValue("6/3");
    ASSERT_TRUE(picker->CommitText());
    Pump();
    EXPECT_EQ(doc.GetCurrentDate(), Date(2024, 6, 3));
    // The year plan's arrows point up and down.
    SwitchTo(0);
    EXPECT_EQ(Label("IDC_BUTTON_PREV_WEEK"), "▲");
    SwitchTo(2);
    EXPECT_EQ(Label("IDC_BUTTON_PREV_WEEK"), "<<");
}

TEST_F(TavorinViewTest, TheModeButtonsSwitchAndTheTeachersScheduleReturnsToThePlanDisplayItLeft)
{
    Open();
    auto toggled = [&](const char* name) { return dynamic_cast<wxToggleButton*>(Control(name))->GetValue(); };
    Click("IDC_CHECK_TEACHER_SCHEDULE_MAT");
    EXPECT_EQ(doc.GetViewMatrixType(), 1);
    EXPECT_TRUE(toggled("IDC_CHECK_TEACHER_SCHEDULE_MAT"));
    EXPECT_FALSE(toggled("IDC_CHECK_YEAR_SCHEDULE_MAT"));
    Click("IDC_CHECK_TEACHER_HOUR_MAT");
    EXPECT_EQ(doc.GetViewMatrixType(), 2);
    Click("IDC_CHECK_PLAN_DISP");
    EXPECT_EQ(doc.GetViewMatrixType(), 3);
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Control("IDC_CHECK_PLAN_DISP"))->GetValue());
    Click("IDC_CHECK_YEAR_SCHEDULE_MAT");
    EXPECT_EQ(doc.GetViewMatrixType(), 0);
    EXPECT_FALSE(toggled("IDC_CHECK_TEACHER_HOUR_MAT"));
    // The teachers' hours were left with the plan display on, so the button returns to type 3, not
    // 2. Going 1, 2, 3, 0 and then back makes this visible.
    Click("IDC_CHECK_TEACHER_HOUR_MAT");
    EXPECT_EQ(doc.GetViewMatrixType(), 3);
    // A press on the button already down keeps it down.
    Click("IDC_CHECK_TEACHER_HOUR_MAT");
    EXPECT_EQ(doc.GetViewMatrixType(), 3);
    EXPECT_TRUE(toggled("IDC_CHECK_TEACHER_HOUR_MAT"));
    EXPECT_EQ(View().GetTimetableGrid()->GetMatrix(), doc.GetMatrixTeacherHourPlan());
    // A switch from the menus moves the buttons too.
    SwitchTo(1);
    EXPECT_TRUE(toggled("IDC_CHECK_TEACHER_SCHEDULE_MAT"));
    EXPECT_FALSE(toggled("IDC_CHECK_TEACHER_HOUR_MAT"));
}

// ---------------------------------------------------------------------------------------------------
// Lock, rebuild, font size, details

TEST_F(TavorinViewTest, LockingAsksRunsThePlanUpdateWithThePeriodAndLocksOnlyWhenItSucceeds)
{
    doc.SetEditLock(CTavorinDoc::kEditUnlocked);
    Open();
    SwitchTo(1);
    // The same text the view passes to the update: the term entry, a space, and both dates with
    // two-digit month and day.
    const std::string period = "全期間 " + doc.GetTeacherScheduleDateStart().Format("%d/%02d/%02d") + "～" +
                               doc.GetTeacherScheduleDateEnd().Format("%d/%02d/%02d");

    // Answers are set before each click, as the question is answered while the click is being
    // handled.
    shell.yesNoAnswers = {false};
    Click("IDC_BUTTON_CREATE_TEACHER_HOUR");
    ASSERT_EQ(shell.CallsOf("yesno").size(), 1u);
    EXPECT_EQ(shell.CallsOf("yesno")[0].text, "時間割を確定してよろしいですか？");
    EXPECT_EQ(shell.CallsOf("yesno")[0].caption, "時間割確定");
    EXPECT_TRUE(plan.calls.empty());
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditUnlocked);

    shell.yesNoAnswers = {true};
    // The question is answered with yes but the update fails, and the document has to stay
    // unlocked. Locking first would fix a timetable whose plan was not updated.
    plan.updateSucceeds = false;
    Click("IDC_BUTTON_CREATE_TEACHER_HOUR");
    // Exactly one entry: the refused question before it must not have started an update.
    EXPECT_EQ(plan.calls, std::vector<std::string>{"update:" + period});
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditUnlocked);

    shell.yesNoAnswers = {true};
    plan.updateSucceeds = true;
    Click("IDC_BUTTON_CREATE_TEACHER_HOUR");
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditLocked);
    EXPECT_FALSE(Control("IDC_BUTTON_CREATE_TEACHER_HOUR")->IsShown());
    EXPECT_TRUE(Control("IDC_BUTTON_BACK_TEACHER_SCHEDULE")->IsShown());

    // Locked, the lock button does nothing.
    const size_t asked = shell.CallsOf("yesno").size();
    // The button is hidden by now, so its event is sent straight to the view. This shows that the
    // handler itself checks the lock and does not rely on the button being out of reach.
    wxCommandEvent press(wxEVT_BUTTON, XRCID("IDC_BUTTON_CREATE_TEACHER_HOUR"));
    View().ProcessWindowEvent(press);
    EXPECT_EQ(shell.CallsOf("yesno").size(), asked);
}

TEST_F(TavorinViewTest, UnlockingAsksTellsHowToSetThePeriodAndOpensTheTermList)
{
    doc.SetEditLock(CTavorinDoc::kEditLocked);
    Open();
    SwitchTo(1);
    shell.yesNoAnswers = {false};
    Click("IDC_BUTTON_BACK_TEACHER_SCHEDULE");
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditLocked);
    EXPECT_TRUE(shell.CallsOf("message").empty());

    shell.yesNoAnswers = {true};
    Click("IDC_BUTTON_BACK_TEACHER_SCHEDULE");
    EXPECT_EQ(shell.CallsOf("yesno").back().caption, "時間割再編集");
    ASSERT_EQ(shell.CallsOf("message").size(), 1u);
    EXPECT_EQ(shell.CallsOf("message")[0].caption, "時間割再編集");
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditUnlocked);
    // The term list is disabled while the document is locked, so it has to be enabled again before
    // it can open for the user.
    EXPECT_TRUE(TermCombo()->IsEnabled());
    ASSERT_TRUE(gui_test::WaitFor([&] { return gui_test::IsListShown(TermCombo()); }));
    gui_test::CloseList(TermCombo());

    // Unlocked, the unlock button does nothing.
    wxCommandEvent press(wxEVT_BUTTON, XRCID("IDC_BUTTON_BACK_TEACHER_SCHEDULE"));
    View().ProcessWindowEvent(press);
    // Two questions in all, one refused and one accepted; the event sent while unlocked adds none.
    EXPECT_EQ(shell.CallsOf("yesno").size(), 2u);
}

TEST_F(TavorinViewTest, TheRebuildAsksWithThePeriodAndRunsOnlyOnYes)
{
    doc.SetEditLock(CTavorinDoc::kEditUnlocked);
    Open();
    SwitchTo(1);
    shell.yesNoAnswers = {false};
    Click("IDC_BUTTON_UPDATE_PLAN");
    ASSERT_EQ(shell.CallsOf("yesno").size(), 1u);
    const RecordingDocShell::Call question = shell.CallsOf("yesno")[0];
    EXPECT_EQ(question.caption, "週日課表更新");
    // The period is one part of a longer question, so it is searched for. Unlike the text given to
    // the update, it has no space between the term and the first date.
    const std::string period = "(更新期間: 全期間" + doc.GetTeacherScheduleDateStart().Format("%d/%02d/%02d") + "～" +
                               doc.GetTeacherScheduleDateEnd().Format("%d/%02d/%02d") + " )\r\n";
    EXPECT_NE(question.text.find(period), std::string::npos) << question.text;
    EXPECT_TRUE(plan.calls.empty());

    shell.yesNoAnswers = {true};
    Click("IDC_BUTTON_UPDATE_PLAN");
    EXPECT_EQ(plan.calls, std::vector<std::string>{"rebuild"});

    // The rebuild has to refuse a locked document in its handler too, before it asks anything.
    doc.SetEditLock(CTavorinDoc::kEditLocked);
    wxCommandEvent press(wxEVT_BUTTON, XRCID("IDC_BUTTON_UPDATE_PLAN"));
    View().ProcessWindowEvent(press);
    EXPECT_EQ(shell.CallsOf("yesno").size(), 2u);
}

TEST_F(TavorinViewTest, TheFontSizeButtonCyclesAndAllThreeGridsFollow)
{
    doc.SetFontSize(14);
    Open();
    SwitchTo(1);
    // Starting from 14, three presses go to 16, 18 and back to 14. The label names the size now in
    // use, not the next one.
    const char* const labels[] = {"中", "大", "小"};
    const int sizes[] = {16, 18, 14};
    for (int i = 0; i < 3; ++i) {
        gui_test::ClickButton(Control("IDC_BUTTON_FONT_SIZE"));
        EXPECT_EQ(doc.GetFontSize(), sizes[i]);
        EXPECT_EQ(Label("IDC_BUTTON_FONT_SIZE"), labels[i]);
        EXPECT_EQ(View().GetTimetableGrid()->GetGridFontSize(), sizes[i]);
        EXPECT_EQ(View().GetWorkAreaGrid()->GetGridFontSize(), sizes[i]);
        // The year plan is hidden here but has to follow as well, so that it shows the right size
        // when the user switches to it.
        EXPECT_EQ(View().GetYearPlanGrid()->GetGridFontSize(), sizes[i]);
        // A larger font changes the preferred width of the holding place, so the layout has to run
        // again after each press.
        EXPECT_EQ(View().GetWorkAreaGrid()->GetSize().x, View().GetWorkAreaGrid()->GetPreferredWidth() + 18);
    }
}

TEST_F(TavorinViewTest, TheDetailedYearPlanColumnsAreRememberedInTheUsersSettings)
{
    IniFile settings;
    // Set before the frame opens, because the view reads the stored choice when it starts.
    settings.SetString("Setting", CTavorinView::kDetailKey, "False");
    shell.SetSettingFiles(&settings, nullptr);
    Open();
    SwitchTo(0);
    EXPECT_FALSE(View().GetYearPlanGrid()->IsShowDetail());
    EXPECT_EQ(Label("IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE"), ">>");
    Click("IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE");
    EXPECT_TRUE(View().GetYearPlanGrid()->IsShowDetail());
    EXPECT_EQ(Label("IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE"), "<<");
    EXPECT_EQ(settings.GetString("Setting", CTavorinView::kDetailKey, ""), "True");
    Close();
    // The settings are local to this test while the shell belongs to the fixture and would
    // otherwise keep a pointer to a destroyed object.
    shell.SetSettingFiles(nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Week patterns and the copy

TEST_F(TavorinViewPatternsTest, ChoosingAWeekPatternShowsItsTimetableAndEditsReachItsWeeks)
{
    Open();
    SwitchTo(1);
    auto* combo = dynamic_cast<CWeekABIdxComboBox*>(Control("IDC_COMBO_WEEK_AB"));
    ASSERT_EQ(combo->GetCount(), 2u);
    // Entry 1 is the second pattern, B; its index is also the index of its timetable in the
    // document.
    gui_test::ChooseEntry(combo, 1);
    EXPECT_EQ(doc.GetTeacherScheduleIndex(), 1);
    const MatrixPtr shown = View().GetTimetableGrid()->GetMatrix();
    ASSERT_EQ(shown, doc.GetTeacherScheduleMatrix(1));
    ASSERT_EQ(doc.GetCurrentMatrix(), shown);

    // An edit of the document's current timetable, as the grid's operations make it.
    {
        // The edit ends with the block, before the results are read. The cell is made from room
        // and subject alone, yet the name read back below also ends with the teacher's.
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 2), std::make_shared<CellClass2>(CellPtr(), Master(doc, CellKind::Room, "3-1"),
                                                                 Master(doc, CellKind::Subject, "英語")));
    }
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    EXPECT_EQ(NameAt(*doc.GetTeacherScheduleMatrix(1), CPoint(0, 2)), "3-1英語高橋");
    EXPECT_EQ(NameAt(*doc.GetTeacherScheduleMatrix(0), CPoint(0, 2)), "");
    // Column 0 of the pattern's timetable is the first period of Monday. In the actual hours it
    // therefore has to appear on a Monday of a B week, and the Monday of an A week has to stay
    // empty.
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, MondayOf(1), 1), 2)), "3-1英語高橋");
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, MondayOf(0), 1), 2)), "");
}

TEST_F(TavorinViewPatternsTest, TheCopyGoesFromTheShownPatternToTheNextAndIsOneUndoStep)
{
    Open();
    SwitchTo(1);
    MatrixBase2& a = *doc.GetTeacherScheduleMatrix(0);
    MatrixBase2& b = *doc.GetTeacherScheduleMatrix(1);
    // Both timetables hold a lesson in column 0 but only A holds one in column 1, so filling empty
    // slots and copying everything give different results.
    ASSERT_TRUE(PutLesson(doc, a, CPoint(0, 2), "高橋", "3-1", "英語"));
    ASSERT_TRUE(PutLesson(doc, a, CPoint(1, 2), "高橋", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, b, CPoint(0, 2), "高橋", "2-1", "数学"));

    // The dialog's values are copied out because it no longer exists when they are checked. The
    // starting values differ from the expected ones, so an unset value would be noticed.
    int source = -1;
    int target = -1;
    bool option = false;
    {
        DialogAnswer answer(wxID_OK, [&](wxDialog* dialog) {
            auto* copy = dynamic_cast<CCoptTeacherScheduleDlg*>(dialog);
            ASSERT_NE(copy, nullptr);
            source = copy->m_sourceIndex;
            target = copy->m_targetIndex;
            option = copy->m_emptySlotsOnly;
        });
        Click("IDC_BUTTON_COPY");
        EXPECT_EQ(answer.opened, 1);
    }
    EXPECT_EQ(source, 0);
    EXPECT_EQ(target, 1);
    EXPECT_TRUE(option);
    // Only the empty slots took the source's lessons.
    EXPECT_EQ(NameAt(b, CPoint(0, 2)), "2-1数学高橋");
    EXPECT_EQ(NameAt(b, CPoint(1, 2)), "1-1国語高橋");

    // One undo has to take back the whole copy: the filled slot is empty again, B's own lesson
    // stays and the source is untouched.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(NameAt(b, CPoint(0, 2)), "2-1数学高橋");
    EXPECT_EQ(NameAt(b, CPoint(1, 2)), "");
    EXPECT_EQ(NameAt(a, CPoint(1, 2)), "1-1国語高橋");

    // The whole timetable, from B (shown) back onto A.
    gui_test::ChooseEntry(dynamic_cast<CWeekABIdxComboBox*>(Control("IDC_COMBO_WEEK_AB")), 1);
    {
        DialogAnswer answer(wxID_OK, [&](wxDialog* dialog) {
            auto* copy = dynamic_cast<CCoptTeacherScheduleDlg*>(dialog);
            // B is the last pattern, so the next one wraps round from 1 to 0.
            EXPECT_EQ(copy->m_sourceIndex, 1);
            EXPECT_EQ(copy->m_targetIndex, 0);
            // Replaces everything, empty slots included: A takes B's lesson in column 0 and loses
            // its own in column 1, which is empty in B after the undo.
            copy->m_emptySlotsOnly = false;
        });
        Click("IDC_BUTTON_COPY");
    }
    EXPECT_EQ(NameAt(a, CPoint(0, 2)), "2-1数学高橋");
    EXPECT_EQ(NameAt(a, CPoint(1, 2)), "");

    // Cancel copies nothing.
    const std::string before = NameAt(b, CPoint(0, 2));
    {
        DialogAnswer answer(wxID_CANCEL, {});
        Click("IDC_BUTTON_COPY");
    }
    EXPECT_EQ(NameAt(b, CPoint(0, 2)), before);
}

TEST_F(TavorinViewTest, WithOnePatternTheCopyOpensNothingAndThePatternListIsOff)
{
    Open();
    SwitchTo(1);
    EXPECT_FALSE(Control("IDC_COMBO_WEEK_AB")->IsEnabled());
    // Present although no dialog is expected: if one did open, it would end at once and be counted
    // instead of blocking the test.
    DialogAnswer answer(wxID_CANCEL, {});
    Click("IDC_BUTTON_COPY");
    EXPECT_EQ(answer.opened, 0);
}

} // namespace
