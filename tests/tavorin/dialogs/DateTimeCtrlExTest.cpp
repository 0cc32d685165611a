/*
 * Checks the date picker: its font and colours, its text, the range shared between pickers, the
 * reading of typed dates and clicks in the popup calendar. The fixture supplies a frame to put
 * pickers on and counts the change events that reach it, which tells a change made by the user
 * from one made by code. User input is imitated by events sent straight to the field or the
 * calendar, and the results are read afterwards. The shared range is static and outlives the
 * pickers, so it is cleared on both sides of each test.
 */
#include "GuiHarness.h"

#include "DateTimeCtrlEx.h"
#include "UiFont.h"

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/generic/calctrlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace gui_test;

namespace {

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DatePickerRange::Clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, "dates");
        // Command events travel up from child to parent, so this one handler on the frame hears
        // every picker placed below it.
        m_frame->Bind(EVT_DATETIMECHANGE, [this](wxCommandEvent& event) {
            ++m_changes;
            m_changedBy = event.GetEventObject();
        });
        m_frame->Show();
        Pump();
    }
    void TearDown() override
    {
        // A top-level window is not deleted at once by Destroy; the Pump after it lets the
        // deletion happen before the range is cleared.
        m_frame->Destroy();
        Pump();
        DatePickerRange::Clear();
    }

    // Stacks the pickers 40 pixels apart, the first at y = 10 and the second at y = 50. The frame
    // owns them, so tests never delete one. The date is set by code, which the tests expect to
    // raise no change event.
    CDateTimeCtrlEx* NewPicker(const Date& date)
    {
        auto* picker = new CDateTimeCtrlEx(m_frame, wxID_ANY, wxPoint(10, 10 + 40 * m_pickers++), wxSize(160, -1));
        picker->SetDate(date);
        Pump();
        return picker;
    }

    static void SetRange(const Date& first, const Date& last)
    {
        CDateTimeCtrlEx::SetRangeAll(first.GetTime(), last.GetTime());
        Pump();
    }

    // What the user does: types into the field and presses Enter.
    static void TypeAndEnter(CDateTimeCtrlEx* picker, const std::string& text)
    {
        // Everything is selected first so that the typed text replaces the old date instead of
        // being added to it. Enter goes directly to the field's handler as a character event,
        // which needs no keyboard focus.
        wxTextCtrl* field = picker->GetTextCtrl();
        field->SelectAll();
        TypeText(field, text);
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        Pump();
    }

    static std::string Text(const CDateTimeCtrlEx* picker) { return picker->GetValue().utf8_string(); }

    wxFrame* m_frame = nullptr;
    int m_pickers = 0;
    int m_changes = 0;
    // Sender of the latest change event, null until one arrives. It is only compared by address.
    wxObject* m_changedBy = nullptr;
};

// Restores the locale a test changed.
class LocaleScope {
public:
    // A null argument asks for the current locale without changing it. The answer is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    LocaleScope() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

// The picker is given its font before it is made: its field shows the UI face at its parent's size, and it
// is as tall as a combo given the same font after it was made.
TEST_F(DatePickerTest, ShowsTheUiFaceAtItsParentsSizeAndIsSizedByIt)
{
    const wxString face = wxString::FromUTF8(GetUiFontFace());
    // 0 leaves the panel with the font it inherits; 15 gives it an explicit size, so the picker
    // has to follow the parent and not a fixed size.
    for (int parentPoints : {0, 15}) {
        auto* parent = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        if (parentPoints > 0)
            parent->SetFont(wxFont(wxFontInfo(parentPoints).Family(wxFONTFAMILY_SWISS)));
        const int points = parent->GetFont().GetPointSize();
        auto* picker = new CDateTimeCtrlEx(parent, wxID_ANY, wxPoint(10, 10), wxSize(160, -1));
        auto* combo = new wxComboCtrl(parent, wxID_ANY, wxString(), wxPoint(10, 60), wxSize(160, -1));
        combo->SetFont(picker->GetFont());
        Pump();
        SCOPED_TRACE(parentPoints);
        EXPECT_EQ(picker->GetFont().GetFaceName(), face);
        EXPECT_EQ(picker->GetFont().GetPointSize(), points);
        ASSERT_NE(picker->GetTextCtrl(), nullptr);
        EXPECT_EQ(picker->GetTextCtrl()->GetFont().GetFaceName(), face);
        EXPECT_EQ(picker->GetTextCtrl()->GetFont().GetPointSize(), points);
        EXPECT_EQ(picker->GetBestSize().y, combo->GetBestSize().y);
        parent->Destroy();
        Pump();
    }
}

// The colours of the text area and the control are those the toolkit's own combo control takes, on a
// parent with the theme's background and on one with its own, for the first picker and those after it.
TEST_F(DatePickerTest, TakesTheColoursAPlainComboTakes)
{
    // m_tcBgCol is a protected member of the toolkit's combo class, so it takes a derived class to
    // read it. The inherited constructors keep creation the same as for the plain controls.
    struct PickerColours : CDateTimeCtrlEx {
        using CDateTimeCtrlEx::CDateTimeCtrlEx;
        wxColour TextBackground() const { return m_tcBgCol; }
    };
    struct ComboColours : wxComboCtrl {
        using wxComboCtrl::wxComboCtrl;
        wxColour TextBackground() const { return m_tcBgCol; }
    };
    for (const wxColour& background : {wxNullColour, wxColour(250, 240, 200)}) {
        auto* parent = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        if (background.IsOk())
            parent->SetBackgroundColour(background);
        auto* combo = new ComboColours(parent, wxID_ANY, wxString(), wxPoint(10, 10), wxSize(160, -1));
        for (int y : {60, 110}) {
            auto* picker = new PickerColours(parent, wxID_ANY, wxPoint(10, y), wxSize(160, -1));
            SCOPED_TRACE(testing::Message() << background.GetAsString().utf8_string() << " " << y);
            EXPECT_EQ(picker->TextBackground(), combo->TextBackground());
            EXPECT_EQ(picker->GetForegroundColour(), combo->GetForegroundColour());
            EXPECT_EQ(picker->GetBackgroundColour(), combo->GetBackgroundColour());
        }
        parent->Destroy();
        Pump();
    }
}

TEST_F(DatePickerTest, TextIsMonthDayAndWeekdayKanjiWhateverTheLocale)
{
    const struct {
        Date date;
        const char* text;
    } cases[] = {
        {Date(2024, 4, 1), "4/1(月)"},   {Date(2024, 4, 7), "4/7(日)"},   {Date(2024, 10, 5), "10/5(土)"},
        {Date(2024, 12, 25), "12/25(水)"}, {Date(2025, 1, 1), "1/1(水)"}, {Date(2024, 2, 29), "2/29(木)"},
        {Date(2025, 3, 31), "3/31(月)"},
    };
    CDateTimeCtrlEx* picker = NewPicker(Date(2024, 4, 1));
    LocaleScope restore;
    // The "C" locale has no Japanese weekday names, so a text built from locale data would fail in
    // the first round.
    for (const char* locale : {"C", "ja_JP.UTF-8"}) {
        // The Japanese locale comes from tools/setup.sh.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is not generated on this machine";
        for (const auto& c : cases) {
            picker->SetDate(c.date);
            EXPECT_EQ(Text(picker), c.text) << locale;
            EXPECT_EQ(CDateTimeCtrlEx::FormatDate(c.date), c.text) << locale;
        }
    }
    // SetDate ran fifteen times, once in NewPicker and seven times per locale, without raising an
    // event.
    EXPECT_EQ(m_changes, 0);
}

TEST_F(DatePickerTest, SharedRangeReachesEarlierAndLaterPickers)
{
    CDateTimeCtrlEx* early = NewPicker(Date(2024, 5, 1));
    EXPECT_FALSE(early->GetMinimum());
    SetRange(Date(2024, 4, 1), Date(2025, 3, 31));
    // This one is made after the range was published, so it has to pick the limits up on creation,
    // while the early one has to be told of them.
    CDateTimeCtrlEx* late = NewPicker(Date(2024, 5, 1));
    for (CDateTimeCtrlEx* picker : {early, late}) {
        ASSERT_TRUE(picker->GetMinimum() && picker->GetMaximum());
        EXPECT_EQ(*picker->GetMinimum(), Date(2024, 4, 1));
        EXPECT_EQ(*picker->GetMaximum(), Date(2025, 3, 31));
    }

    // A picker with limits of its own keeps them until the range is published again.
    late->SetRange(Date(2024, 9, 1), Date(2024, 12, 31));
    // May 1 lies before the new minimum, so the date is pulled up to September 1.
    EXPECT_EQ(late->GetDate(), Date(2024, 9, 1));
    SetRange(Date(2025, 4, 1), Date(2026, 3, 31));
    EXPECT_EQ(*late->GetMinimum(), Date(2025, 4, 1));
    // A date left outside is moved to the nearer limit, silently.
    EXPECT_EQ(early->GetDate(), Date(2025, 4, 1));
    EXPECT_EQ(Text(early), "4/1(火)");

    // Equal bounds, and a minimum after the maximum, lift every limit.
    for (const auto& [first, last] : {std::pair{Date(2025, 4, 1), Date(2025, 4, 1)},
                                      std::pair{Date(2025, 4, 2), Date(2025, 4, 1)}}) {
        // Limits are still set from the previous step in the first round, so the check shows that
        // they are lifted and not merely absent.
        SetRange(first, last);
        for (CDateTimeCtrlEx* picker : {early, late})
            EXPECT_FALSE(picker->GetMinimum() || picker->GetMaximum());
    }
    EXPECT_EQ(m_changes, 0);
}

// The range covers each month and day once, which settles the year: 1/15 fits only in 2025 and 5/3
// only in 2024. The changes column is a running total, so the repeated 4/1 leaves it at 4, because
// entering the date already held raises no event.
TEST_F(DatePickerTest, TypedDateTakesTheYearInsideTheRangeWithOneEventPerChange)
{
    SetRange(Date(2024, 4, 1), Date(2025, 3, 31));
    CDateTimeCtrlEx* picker = NewPicker(Date(2024, 4, 1));
    const struct {
        const char* typed;
        Date date;
        int changes;
    } cases[] = {
        {"1/15", Date(2025, 1, 15), 1}, {"5/3(金)", Date(2024, 5, 3), 2}, {" 3/31 ", Date(2025, 3, 31), 3},
        // The weekday typed does not count: the month and day do.
        {"4/1(火)", Date(2024, 4, 1), 4},
        {"4/1", Date(2024, 4, 1), 4},
    };
    for (const auto& c : cases) {
        TypeAndEnter(picker, c.typed);
        EXPECT_EQ(picker->GetDate(), c.date) << c.typed;
        // Accepted text is rewritten in the standard form: " 3/31 " with its blanks becomes
        // "3/31(月)".
        EXPECT_EQ(Text(picker), CDateTimeCtrlEx::FormatDate(c.date)) << c.typed;
        EXPECT_EQ(m_changes, c.changes) << c.typed;
    }
    EXPECT_EQ(m_changedBy, picker);
}

TEST_F(DatePickerTest, RefusedTextShowsTheCurrentDateAgain)
{
    SetRange(Date(2024, 4, 10), Date(2024, 6, 30));
    CDateTimeCtrlEx* picker = NewPicker(Date(2024, 5, 1));
    // 7/1 and 4/9 lie one day outside the limits, 2/30 and 13/1 do not exist, and the others are
    // not a plain month and day. "5/1x" would name the current date if the trailing letter were
    // ignored, and a leading year is refused even when the date is in range.
    for (const char* typed : {"7/1", "4/9", "2/30", "13/1", "abc", "5/", "5/1x", "2024/5/2", ""}) {
        TypeAndEnter(picker, typed);
        EXPECT_EQ(picker->GetDate(), Date(2024, 5, 1)) << typed;
        EXPECT_EQ(Text(picker), "5/1(水)") << typed;
    }
    EXPECT_EQ(m_changes, 0);

    // Leaving the field takes the text as Enter does.
    picker->GetTextCtrl()->SelectAll();
    TypeText(picker->GetTextCtrl(), "6/30");
    // The focus event is sent by hand, so the test does not depend on the window system moving the
    // focus. 6/30 is the maximum itself, which shows that the last day counts as inside.
    wxFocusEvent leave(wxEVT_KILL_FOCUS);
    leave.SetEventObject(picker->GetTextCtrl());
    picker->GetTextCtrl()->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(picker->GetDate(), Date(2024, 6, 30));
    EXPECT_EQ(m_changes, 1);
}

TEST_F(DatePickerTest, ParsingWithoutARangeUsesTheCurrentYear)
{
    const Date current(2023, 7, 7);
    EXPECT_EQ(CDateTimeCtrlEx::ParseDate("12/1", current, std::nullopt, std::nullopt), Date(2023, 12, 1));
    // 2023 is not a leap year, so the day does not exist and the result is empty. The next line
    // takes its year from a 2024 date and succeeds.
    EXPECT_FALSE(CDateTimeCtrlEx::ParseDate("2/29", current, std::nullopt, std::nullopt));
    EXPECT_EQ(CDateTimeCtrlEx::ParseDate("2/29", Date(2024, 1, 1), std::nullopt, std::nullopt), Date(2024, 2, 29));
    // One open end: the year next to the given limit that reaches inside.
    EXPECT_EQ(CDateTimeCtrlEx::ParseDate("1/5", current, Date(2024, 9, 1), std::nullopt), Date(2025, 1, 5));
    EXPECT_EQ(CDateTimeCtrlEx::ParseDate("12/5", current, std::nullopt, Date(2024, 3, 1)), Date(2023, 12, 5));
}

namespace {

// Where the calendar shows a day; (-1, -1) when it does not.
wxPoint PointOfDay(wxGenericCalendarCtrl* calendar, const wxDateTime& day)
{
    const wxSize size = calendar->GetClientSize();
    // Day cells are much larger than the step.
    for (int y = 0; y < size.y; y += 5) {
        for (int x = 0; x < size.x; x += 5) {
            wxDateTime hit;
            if (calendar->HitTest(wxPoint(x, y), &hit) == wxCAL_HITTEST_DAY && hit.IsSameDate(day))
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}

// Sends only the press, without a release: the generic calendar selects a day on button down. The
// point is in client coordinates, as PointOfDay returns it.
void ClickAt(wxWindow* window, const wxPoint& point)
{
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(point);
    down.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(down);
    Pump();
}

} // namespace

TEST_F(DatePickerTest, CalendarOffersOnlyDaysInsideTheRange)
{
    // The minimum falls in the middle of the month, so the page for April holds a day outside the
    // range, the 9th, beside days that can be chosen.
    SetRange(Date(2024, 4, 10), Date(2025, 3, 31));
    CDateTimeCtrlEx* picker = NewPicker(Date(2024, 4, 15));
    picker->ShowPopup();
    ASSERT_TRUE(WaitFor([&] { return picker->IsPopupShown(); }));
    wxGenericCalendarCtrl* calendar = picker->GetCalendar();
    ASSERT_NE(calendar, nullptr);
    wxDateTime lower;
    wxDateTime upper;
    ASSERT_TRUE(calendar->GetDateRange(&lower, &upper));
    EXPECT_TRUE(lower.IsSameDate(wxDateTime(10, wxDateTime::Apr, 2024)));
    EXPECT_TRUE(upper.IsSameDate(wxDateTime(31, wxDateTime::Mar, 2025)));

    const wxPoint before = PointOfDay(calendar, wxDateTime(9, wxDateTime::Apr, 2024));
    // Without this, a day that was not found would be clicked at (-1, -1), and the two checks
    // below would pass without testing anything.
    ASSERT_NE(before, wxPoint(-1, -1));
    ClickAt(calendar, before);
    EXPECT_EQ(picker->GetDate(), Date(2024, 4, 15));
    EXPECT_EQ(m_changes, 0);

    const wxPoint inside = PointOfDay(calendar, wxDateTime(24, wxDateTime::Apr, 2024));
    ASSERT_NE(inside, wxPoint(-1, -1));
    ClickAt(calendar, inside);
    EXPECT_EQ(picker->GetDate(), Date(2024, 4, 24));
    EXPECT_EQ(Text(picker), "4/24(水)");
    EXPECT_EQ(m_changes, 1);
    // Choosing a day also closes the popup. That may take a few events, so it is waited for; the
    // refused click on the 9th had left the popup open.
    EXPECT_TRUE(WaitFor([&] { return !picker->IsPopupShown(); }));
}
