/*
 * Runs the date and time input dialog against a settings file and checks what it shows, returns
 * and saves. A test may first write starting values, then works the controls from a lambda inside
 * the modal loop, and afterwards reads the dialog's getters and the file. Dialog and helpers share
 * one file in the fixture's folder, so starting values are written before the dialog is
 * constructed. The wall clock is pinned, which makes "today" a known date.
 */
#include "DialogTestFixture.h"

#include "InputDateDlg.h"
#include "IniFile.h"
#include "../../lib/utils/TestClock.h"

#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <map>

using namespace gui_test;

namespace {

class InputDateDlgTest : public DialogTest {
protected:
    std::string SettingsPath() const { return (m_folder.Path() / "InputDateDlg").string(); }

    // Fills a new IniFile without loading the old one, so a case sets just the keys it lists. The
    // function has to return void because ASSERT_TRUE leaves it with a plain return.
    void WriteSettings(const std::map<std::string, int>& values)
    {
        IniFile file;
        for (const auto& [key, value] : values)
            file.SetInt("Setting", key, value);
        ASSERT_TRUE(file.Save(SettingsPath()));
    }

    // Asks for a fixed set of keys, so the map has the same entries every time; a key the dialog
    // did not write shows up as "(missing)" when whole maps are compared.
    std::map<std::string, std::string> ReadSettings() const
    {
        IniFile file;
        file.Load(SettingsPath());
        std::map<std::string, std::string> values;
        for (const char* key : {"HourIdx", "Min", "MinStepIdx", "m_bDate", "m_bTime", "m_year", "m_month", "m_day"})
            values[key] = file.GetString("Setting", key, "(missing)");
        return values;
    }

    static wxChoice* Hours(wxWindow* d) { return Find<wxChoice>(d, "IDC_COMBO_HOUR"); }
    static wxChoice* Minutes(wxWindow* d) { return Find<wxChoice>(d, "IDC_COMBO_MIN"); }
    static wxChoice* Steps(wxWindow* d) { return Find<wxChoice>(d, "IDC_COMBO_MIN_STEP"); }
    static wxCheckBox* DateCheck(wxWindow* d) { return Find<wxCheckBox>(d, "IDC_CHECK_DATE"); }
    static wxCheckBox* TimeCheck(wxWindow* d) { return Find<wxCheckBox>(d, "IDC_CHECK_TIME"); }
    static wxCalendarCtrl* Calendar(wxWindow* d) { return Find<wxCalendarCtrl>(d, "IDC_MONTHCALENDAR"); }

    // Without a selection there is no valid index to pass to GetString, hence the separate
    // "(none)".
    static std::string Selected(wxChoice* choice)
    {
        const int selected = choice->GetSelection();
        return selected == wxNOT_FOUND ? "(none)" : choice->GetString(selected).utf8_string();
    }

    // Early morning in the zone the harness sets: still the day before in UTC.
    PinnedWallClock clock{2027, 2, 3, 5};
    // Has to name the same day as the pinned clock above; change the two together.
    const wxDateTime today{3, wxDateTime::Feb, 2027};
};

TEST_F(InputDateDlgTest, WithoutSettingsItOpensOnTheDefaultsWithEveryPartSwitchedOff)
{
    CInputDateDlg dialog;
    std::string hour;
    std::string step;
    std::string minute;
    unsigned hours = 0;
    unsigned minutes = 0;
    std::vector<bool> enabled;
    RunModal(dialog, [&] {
        hour = Selected(Hours(&dialog));
        step = Selected(Steps(&dialog));
        minute = Selected(Minutes(&dialog));
        hours = Hours(&dialog)->GetCount();
        minutes = Minutes(&dialog)->GetCount();
        // The list type is spelled out because the calendar and the choices are different classes,
        // from which a braced list cannot deduce the common base.
        for (wxWindow* w : std::initializer_list<wxWindow*>{Calendar(&dialog), Hours(&dialog), Minutes(&dialog),
                                                            Steps(&dialog)})
            enabled.push_back(w->IsEnabled());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    // The clock stands at 5 in the morning, so 11 is a fixed default and not the current hour.
    EXPECT_EQ(hour, "11");
    // The hours run from 0 to 24 inclusive, which makes the index equal to the hour shown.
    EXPECT_EQ(hours, 25u);
    EXPECT_EQ(Hours(&dialog)->GetString(24), "24");
    EXPECT_EQ(step, "10分");
    EXPECT_EQ(minute, "00");
    // Steps of 10 minutes give 60 / 10 = 6 entries.
    EXPECT_EQ(minutes, 6u);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
    // Cancel writes the settings too.
    const std::map<std::string, std::string> expected{
        {"HourIdx", "11"}, {"Min", "0"},   {"MinStepIdx", "2"}, {"m_bDate", "0"},
        {"m_bTime", "0"},  {"m_year", "2027"}, {"m_month", "1"}, {"m_day", "1"}};
    // The saved day is 1 January of the pinned year, although the pinned date is 3 February.
    EXPECT_EQ(ReadSettings(), expected);
}

TEST_F(InputDateDlgTest, TheChecksSwitchTheirPartsAndTheChoicesAreKeptButNotTheCalendarDay)
{
    WriteSettings({{"m_year", 2025}, {"m_month", 7}, {"m_day", 20}});
    CInputDateDlg dialog;
    // Each flag starts as the opposite of what is expected, so the test fails if the lambda does
    // not run.
    bool calendar = false;
    bool lists = false;
    bool listsAfterOff = true;
    RunModal(dialog, [&] {
        ClickButton(DateCheck(&dialog));
        calendar = Calendar(&dialog)->IsEnabled();
        ClickButton(TimeCheck(&dialog));
        // Joined with && here and with || after switching off, so a single list in the wrong state
        // is enough to fail either check.
        lists = Hours(&dialog)->IsEnabled() && Minutes(&dialog)->IsEnabled() && Steps(&dialog)->IsEnabled();
        ChooseEntry(Hours(&dialog), 14);
        // The step comes before the minute because a new step refills the minute list. With
        // 15-minute steps entry 3 is 45; picked first, under 10-minute steps, it would be 30.
        ChooseEntry(Steps(&dialog), 3);
        ChooseEntry(Minutes(&dialog), 3);
        Calendar(&dialog)->SetDate(wxDateTime(3, wxDateTime::Mar, 2026));
        ClickButton(TimeCheck(&dialog));
        listsAfterOff = Hours(&dialog)->IsEnabled() || Minutes(&dialog)->IsEnabled() || Steps(&dialog)->IsEnabled();
        // Time is switched on a second time so that it is saved as on; the lists must still hold
        // 14 and 45 after having been off.
        ClickButton(TimeCheck(&dialog));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(calendar);
    EXPECT_TRUE(lists);
    EXPECT_FALSE(listsAfterOff);
    // The getter gives the day set in the calendar, while the file keeps the 2025/7/20 written at
    // the start.
    EXPECT_EQ(dialog.GetCalendarDate(), wxDateTime(3, wxDateTime::Mar, 2026));
    const std::map<std::string, std::string> expected{
        {"HourIdx", "14"}, {"Min", "45"},      {"MinStepIdx", "3"}, {"m_bDate", "1"},
        {"m_bTime", "1"},  {"m_year", "2025"}, {"m_month", "7"},    {"m_day", "20"}};
    EXPECT_EQ(ReadSettings(), expected);

    // The second dialog starts from the file the first one saved, which proves that the choices
    // survive from one opening to the next.
    CInputDateDlg again;
    std::string hour;
    std::string minute;
    bool dateOn = false;
    RunModal(again, [&] {
        hour = Selected(Hours(&again));
        minute = Selected(Minutes(&again));
        dateOn = DateCheck(&again)->GetValue() && Calendar(&again)->IsEnabled();
        ClickButton(again.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(hour, "14");
    EXPECT_EQ(minute, "45");
    EXPECT_TRUE(dateOn);
}

TEST_F(InputDateDlgTest, TheMinuteListSelectsTheFirstMinuteNotBelowTheRememberedOne)
{
    // Minute 7 in a list of 12 entries, 5 minutes apart, selects 10, and 10 is what the dialog
    // returns. Minute 58 lies above 45, the last 15-minute entry, so nothing is selected and 58 is
    // kept. An exact match, such as 0 in the 60-entry list, stays as it is.
    struct Case {
        int minute;
        int stepIndex;
        std::string selected;
        int minuteAfter;
        unsigned count;
    };
    const Case cases[] = {
        {7, 1, "10", 10, 12},
        {58, 3, "(none)", 58, 4},
        {0, 0, "00", 0, 60},
        {45, 2, "50", 50, 6},
    };
    for (const Case& c : cases) {
        WriteSettings({{"Min", c.minute}, {"MinStepIdx", c.stepIndex}, {"m_bTime", 1}});
        CInputDateDlg dialog;
        std::string selected;
        unsigned count = 0;
        RunModal(dialog, [&] {
            selected = Selected(Minutes(&dialog));
            count = Minutes(&dialog)->GetCount();
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        EXPECT_EQ(selected, c.selected) << c.minute;
        EXPECT_EQ(count, c.count) << c.minute;
        EXPECT_EQ(dialog.GetMinute(), c.minuteAfter) << c.minute;
    }
}

TEST_F(InputDateDlgTest, ANewStepRefillsTheMinutesFromTheCurrentMinute)
{
    // Opens on 20 in 10-minute steps. The refill has to start from the minute chosen since then:
    // from 40 the next 15-minute entry is 45, whereas the remembered 20 would give 30.
    WriteSettings({{"Min", 20}, {"MinStepIdx", 2}, {"m_bTime", 1}});
    CInputDateDlg dialog;
    std::string selected;
    unsigned count = 0;
    RunModal(dialog, [&] {
        ChooseEntry(Minutes(&dialog), 4); // 40
        ChooseEntry(Steps(&dialog), 3);   // 15-minute steps: 45 is the first not below 40
        selected = Selected(Minutes(&dialog));
        count = Minutes(&dialog)->GetCount();
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(selected, "45");
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(dialog.GetMinute(), 45);
    EXPECT_EQ(dialog.GetMinuteStepIndex(), 3);
}

TEST_F(InputDateDlgTest, ARememberedDayNoDateCanHoldFallsBackToToday)
{
    // The expected value is that of GetCalendarDate. February 2023 has 28 days, so day 30 runs two
    // days over and becomes 2 March, while a month of 13 or a year of 0, 1969 or 3001 gives today.
    struct Case {
        int year;
        int month;
        int day;
        wxDateTime expected;
    };
    const Case cases[] = {
        {2024, 4, 1, wxDateTime(1, wxDateTime::Apr, 2024)},
        {2023, 2, 30, wxDateTime(2, wxDateTime::Mar, 2023)}, // rolls over as a date does
        {0, 1, 1, today},                      // the clock could not be read
        {1969, 12, 31, today},
        {3001, 1, 1, today},
        {2024, 13, 1, today},
    };
    for (const Case& c : cases) {
        WriteSettings({{"m_year", c.year}, {"m_month", c.month}, {"m_day", c.day}});
        CInputDateDlg dialog;
        wxDateTime shown;
        wxDateTime member;
        RunModal(dialog, [&] {
            // Taken before the button is clicked, because control and member differ: the calendar
            // shows today in every case, even where the member holds the remembered date.
            shown = Calendar(&dialog)->GetDate();
            member = dialog.GetCalendarDate();
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(member, c.expected) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_TRUE(shown.IsSameDate(today)) << c.year;
        const std::map<std::string, std::string> settings = ReadSettings();
        // The numbers in the file stay as written even when today was used in their place; month
        // 13 is still 13 after Cancel.
        EXPECT_EQ(settings.at("m_year"), std::to_string(c.year));
        EXPECT_EQ(settings.at("m_month"), std::to_string(c.month));
        EXPECT_EQ(settings.at("m_day"), std::to_string(c.day));
    }
}

TEST_F(InputDateDlgTest, EnterAndEscapeDoNotCloseIt)
{
    CInputDateDlg dialog;
    // Starting values are the opposite of the expected ones, so a lambda that does not run cannot
    // pass.
    bool enterPassed = true;
    bool escapePassed = true;
    bool open = false;
    const int result = RunModal(dialog, [&] {
        enterPassed = PressKey(Hours(&dialog), WXK_RETURN);
        escapePassed = PressKey(Hours(&dialog), WXK_ESCAPE);
        // Lets events queued by the two keys be handled first; otherwise a close still on its way
        // would go unnoticed by IsModal.
        Pump();
        open = dialog.IsModal();
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_FALSE(enterPassed);
    EXPECT_FALSE(escapePassed);
    EXPECT_TRUE(open);
    EXPECT_EQ(result, wxID_OK);
}

} // namespace
