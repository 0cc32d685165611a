/*
 * Drives the export dialog through its controls, from the defaults of a first run to the start of
 * an export. Settings come from a file in a temporary folder, and the document shell records
 * messages, questions and opened folders, so tests compare these with expected lists. The export
 * itself is replaced by a preparer function: the dialog calls it once its checks have passed, and
 * then runs the job it returns on another thread. Settings that a dialog should start from have to
 * be written before it is constructed. Program-wide options and the era switch outlive a test, so
 * the fixture puts them back.
 */
#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "DateTimeCtrlEx.h"
#include "DocSchoolBuilder.h"
#include "ExportFileDlg.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "SettingInfo.h"
#include "TemplateFiles.h"
#include "ToolkitFocus.h"
#include "Wareki.h"
#include "../../lib/utils/TestClock.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>

using namespace gui_test;

namespace {

class ExportFileDlgTest : public DialogTest {
protected:
    // Wednesday 15 May 2024 is the document's date, from which the expected start week of 13 May
    // and the folder name of the year 2024 follow. The options are copied last, before any test
    // can flip one.
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSchool(doc, SchoolShape());
        doc.SetCurrentDate(Date(2024, 5, 15));
        settings.SetPath((m_folder.Path() / "Tavorin.ini").string());
        shell.SetSettingFiles(&settings, nullptr);
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            options[i] = SettingInfo::Instance().GetBool(i);
    }
    void TearDown() override
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            SettingInfo::Instance().SetBool(i, options[i]);
        // A static switch that ticking the era's check box turns on; left on, it would change the
        // year names in later tests.
        Wareki::UsePrevGengo = false;
        DialogTest::TearDown();
    }

    static wxCheckBox* Check(wxWindow& dialog, const char* name) { return Find<wxCheckBox>(&dialog, name); }
    // Enabled states are worked out in update-UI handlers, which normally run when the program is
    // idle. Running them here for the dialog and its children makes the answer reflect the latest
    // change.
    static bool Enabled(wxWindow& dialog, const char* name)
    {
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog.FindWindow(XRCID(name))->IsEnabled();
    }
    // Clicks instead of calling SetValue, which would change the box without an event, and so
    // without the dialog noticing. A box that already has the wanted state is left alone, since a
    // click would flip it.
    static void Tick(wxWindow& dialog, const char* name, bool on)
    {
        if (Check(dialog, name)->GetValue() != on)
            ClickButton(Check(dialog, name));
    }
    static CDateTimeCtrlEx* Picker(wxWindow& dialog)
    {
        return Find<CDateTimeCtrlEx>(&dialog, "IDC_DATETIMEPICKER_START_WEEK");
    }
    static std::string Text(wxWindow& dialog, const char* name)
    {
        return Find<wxTextCtrl>(&dialog, name)->GetValue().utf8_string();
    }

    // The document is declared before the scope that refers to it, so it is constructed first and
    // destroyed after the scope.
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    IniFile settings;
    bool options[SettingInfo::BOOL_NUM] = {};
};

// Everything of the dialog's controls a user meets, one line each: kind, name, place, enabled and shown
// states, label, value, entries and selection, insertion point, and which control has the focus.
std::vector<std::string> WhatIsShown(wxDialog& dialog)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    const auto place = [](const wxRect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    };
    // Only the size is taken, as the place on the screen may differ between two dialogs that
    // otherwise look alike. Size and focus are always the first two lines, which the caller relies
    // on.
    std::vector<std::string> lines{"size " + place(wxRect(dialog.GetSize()))};
    const wxWindow* focus = GetToolkitFocus(dialog);
    lines.push_back("focus " + (focus ? focus->GetName().utf8_string() : std::string("none")));
    // A std::function, because the lambda has to call itself by name. A window's line comes before
    // those of its children, so two dialogs built alike give lists that match line by line.
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* window : parent->GetChildren()) {
            std::string line = wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " " +
                               window->GetName().utf8_string() + " " + place(window->GetRect()) +
                               (window->IsEnabled() ? " on" : " off") + (window->IsShown() ? " shown" : " hidden") +
                               " [" + window->GetLabel().utf8_string() + "]";
            // These are separate tests, not a chain, so a control that is of several of these
            // kinds gets a part for each.
            if (auto* check = dynamic_cast<wxCheckBox*>(window))
                line += check->GetValue() ? " checked" : " unchecked";
            if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
                long from = 0;
                long to = 0;
                edit->GetSelection(&from, &to);
                line += " text " + edit->GetValue().utf8_string() + " at " + std::to_string(edit->GetInsertionPoint()) +
                        " selected " + std::to_string(from) + "-" + std::to_string(to);
            }
            if (auto* choice = dynamic_cast<wxChoice*>(window)) {
                // The number kept behind an entry is listed as well as its text, so entries that
                // read alike but stand for different values show up as a difference.
                for (unsigned i = 0; i < choice->GetCount(); ++i)
                    line += " " + choice->GetString(i).utf8_string() + "=" +
                            (choice->HasClientUntypedData()
                                 ? std::to_string(reinterpret_cast<intptr_t>(choice->GetClientData(i)))
                                 : std::string("-"));
                line += " chosen " + std::to_string(choice->GetSelection());
            }
            if (auto* picker = dynamic_cast<CDateTimeCtrlEx*>(window))
                line += " date " + CDateTimeCtrlEx::FormatDate(picker->GetDate()) + " text " +
                        picker->GetValue().utf8_string();
            lines.push_back(line);
            walk(window);
        }
    };
    walk(&dialog);
    return lines;
}

// The order matters: the expected values and the ticked lists of the tests below are indexes into
// this array, so 0 is the year schedule and 5 the room week.
const char* const kReports[] = {"IDC_CHECK_YEAR_SCHEDULE",     "IDC_CHECK_MONTH_SCHEDULE",
                                "IDC_CHECK_WEEK_SCHEDULE",     "IDC_CHECK_TEACHER_WEEK",
                                "IDC_CHECK_EACH_TEACHER_WEEK", "IDC_CHECK_ROOM_WEEK"};

TEST_F(ExportFileDlgTest, AFirstRunWithoutSettingsShowsTheDefaults)
{
    CExportFileDlg dialog(nullptr, doc);
    RunModal(dialog, [&] {
        const bool expected[] = {false, false, false, true, true, false};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Check(dialog, kReports[i])->GetValue(), expected[i]) << kReports[i];
        EXPECT_TRUE(Check(dialog, "IDC_CHECK_AUTO__FIT")->GetValue());
        EXPECT_TRUE(Check(dialog, "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH")->GetValue());
        wxChoice* months = Find<wxChoice>(&dialog, "IDC_COMBO_START_MONTH");
        // The list runs in school-year order, April to March, and its numbers are padded to two
        // characters.
        ASSERT_EQ(months->GetCount(), 12u);
        EXPECT_EQ(months->GetString(0).utf8_string(), " 4");
        EXPECT_EQ(months->GetString(11).utf8_string(), " 3");
        EXPECT_EQ(months->GetSelection(), 0);
        EXPECT_EQ(Text(dialog, "IDC_EDIT_MONTH_CNT"), "1");
        EXPECT_EQ(Text(dialog, "IDC_EDIT_WEEK_CNT"), "1");
        // The picker starts at the Monday of the document's date. Counting from Monday 1 April
        // 2024 as week 1, 13 May is 42 days later and so week 7.
        EXPECT_EQ(Picker(dialog)->GetDate(), Date(2024, 5, 13));
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 5, 13));
        EXPECT_EQ(Text(dialog, "IDC_EDIT_WEEK_LABEL"), "第07週");
        EXPECT_EQ(Find<wxChoice>(&dialog, "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT")->GetStringSelection(), "A3");
        EXPECT_EQ(GetWindowTextStr(dialog.FindWindow(XRCID("IDC_STATIC_YEAR_FOLDER"))), "/令和6年度");
        EXPECT_FALSE(Enabled(dialog, "wxID_OK")) << "no folder yet";
        EXPECT_FALSE(Enabled(dialog, "IDC_EDIT_OUTPUT_DIR"));
        EXPECT_FALSE(dialog.FindWindow(XRCID("IDC_CHECK_USE_PREV_GENGO"))->IsShown()) << "2024 is no first era year";
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(ExportFileDlgTest, WhatIsEnabledFollowsTheReportsTicked)
{
    // Without a folder the start button stays disabled whatever is ticked, so one is set to let
    // the reports and the counts decide.
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    struct Case {
        std::vector<int> ticked;
        int monthCount;
        int weekCount;
        bool start, resetTicked, month, week, timetables, plan;
    };
    // The year schedule can start with both counts at 0. The monthly report needs at least one
    // month and the weekly one at least one week, while a 0 in the count that a report does not
    // use is harmless. The reset button follows the ticks alone, so it stays enabled where a count
    // of 0 stops the start.
    const Case cases[] = {
        {{}, 1, 1, false, false, false, false, false, false},
        {{0}, 0, 0, true, true, false, false, false, false},
        {{1}, 1, 1, true, true, true, false, false, false},
        {{1}, 0, 1, false, true, true, false, false, false},
        {{2}, 1, 0, false, true, false, true, false, false},
        {{3}, 1, 1, true, true, false, true, true, false},
        {{4}, 1, 1, true, true, false, true, false, true},
        {{5}, 2, 3, true, true, false, true, false, false},
    };
    CExportFileDlg dialog(nullptr, doc);
    RunModal(dialog, [&] {
        for (const Case& c : cases) {
            const std::string name = ::testing::PrintToString(c.ticked);
            // One dialog serves all the cases, so each of the six boxes is set both ways here;
            // otherwise ticks from the case before would stay.
            for (int i = 0; i < 6; ++i)
                Tick(dialog, kReports[i], std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end());
            Find<wxTextCtrl>(&dialog, "IDC_EDIT_MONTH_CNT")->SetValue(std::to_string(c.monthCount));
            Find<wxTextCtrl>(&dialog, "IDC_EDIT_WEEK_CNT")->SetValue(std::to_string(c.weekCount));
            EXPECT_EQ(Enabled(dialog, "wxID_OK"), c.start) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_BUTTON_INIT_EACH_TEMPL_FILE"), c.resetTicked) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_COMBO_START_MONTH"), c.month) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_CHECK_MONTH_SUM_DRAW_ROOM"), c.month) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_DATETIMEPICKER_START_WEEK"), c.week) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_EDIT_WEEK_CNT"), c.week) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT"), c.timetables) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_CHECK_DIFF_PLAN"), c.timetables) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_EDIT_STAMP_NAME3"), c.plan) << name;
            EXPECT_EQ(Enabled(dialog, "IDC_CHECK_WITH_OFFSET"), c.plan) << name;
            EXPECT_FALSE(Enabled(dialog, "IDC_CHECK_WEEKAB_PLAN")) << "one week kind";
        }
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(ExportFileDlgTest, TheStartWeekIsAMondayOfThePlan)
{
    CExportFileDlg dialog(nullptr, doc);
    RunModal(dialog, [&] {
        CDateTimeCtrlEx* picker = Picker(dialog);
        // Month and day without a year: the picker finds the date within the plan, here 17 April
        // 2024.
        picker->SetValue("4/17");
        ASSERT_TRUE(picker->CommitText());
        // Lets the events that follow the commit run before the date and the label are read.
        Pump();
        EXPECT_EQ(picker->GetDate(), Date(2024, 4, 15)) << "a Wednesday becomes its Monday";
        EXPECT_EQ(Text(dialog, "IDC_EDIT_WEEK_LABEL"), "第03週");

        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_PREV_WEEK")));
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 4, 8));
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_PREV_WEEK")));
        // The first of these two clicks reaches 1 April, the first week of the plan. The second
        // would go to 25 March, before the plan, and has no effect.
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_PREV_WEEK")));
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 4, 1)) << "the picker keeps the first week";
        EXPECT_EQ(Text(dialog, "IDC_EDIT_WEEK_LABEL"), "第01週");

        const Date last = doc.GetYearSchedule()->GetEndDate();
        // The plan's end is worked back to its Monday, so the test does not depend on which date
        // the plan ends.
        Date lastMonday = last;
        lastMonday.ToMonday();
        // 4/6 would be taken in the first April of the plan; the last Monday names one day only.
        picker->SetValue(wxString::Format("%d/%d", lastMonday.GetMonth(), lastMonday.GetDay()));
        ASSERT_TRUE(picker->CommitText());
        Pump();
        EXPECT_EQ(dialog.GetStartWeek(), lastMonday);
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_NEXT_WEEK")));
        // Seven days on from the last Monday would pass the end of the plan, so the result is the
        // end date itself.
        EXPECT_EQ(dialog.GetStartWeek(), last) << "no week past the plan";

        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_DISP_WEEK")));
        // This button goes by the document's date, 15 May, and needs no clock.
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 5, 13));

        // Today is a Sunday: its week began on the Monday before.
        const PinnedWallClock clock(2024, 6, 16, 23, 59, 59);
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_THIS_WEEK")));
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 6, 10));
        // The Monday after today's week: 10 June plus seven days.
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_NEXT_WEEK2")));
        EXPECT_EQ(dialog.GetStartWeek(), Date(2024, 6, 17));
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(ExportFileDlgTest, MonthButtonsSelectTheirMonth)
{
    // The last moment of a year: next month is January.
    const PinnedWallClock clock(2026, 12, 31, 23, 59, 59);
    CExportFileDlg dialog(nullptr, doc);
    RunModal(dialog, [&] {
        // The first month comes from the document's date in May, the other two from the pinned
        // clock.
        const std::pair<const char*, int> cases[] = {
            {"IDC_BUTTON_DISP_MONTH", 5}, {"IDC_BUTTON_THIS_MONTH", 12}, {"IDC_BUTTON_NEXT_MONTH", 1}};
        for (const auto& [button, month] : cases) {
            ClickButton(dialog.FindWindow(XRCID(button)));
            EXPECT_EQ(dialog.GetStartMonth(), month) << button;
            wxChoice* months = Find<wxChoice>(&dialog, "IDC_COMBO_START_MONTH");
            // The month is the number kept with the entry, not its position: as the list starts in
            // April, May is at 1, December at 8 and January at 9.
            EXPECT_EQ(reinterpret_cast<intptr_t>(months->GetClientData(months->GetSelection())), month) << button;
        }
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(ExportFileDlgTest, ChoicesAreWrittenOnCloseAndShownAgainOnReopening)
{
    // Written before the dialog is built, which reads it then. No entry stands for month 13, so
    // the selection falls back to April.
    settings.SetString("Setting", "StartMonth", "13");
    {
        // This dialog lives in a block of its own, so it is gone by the time the settings are read
        // below.
        CExportFileDlg dialog(nullptr, doc);
        RunModal(dialog, [&] {
            EXPECT_EQ(dialog.GetStartMonth(), 4) << "a month no combo holds";
            Tick(dialog, "IDC_CHECK_YEAR_SCHEDULE", true);
            Tick(dialog, "IDC_CHECK_TEACHER_WEEK", false);
            ChooseEntry(Find<wxChoice>(&dialog, "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT"), 1);
            // Entry 8 of a list that starts with April is December, which is why the settings hold
            // 12 and not 8.
            ChooseEntry(Find<wxChoice>(&dialog, "IDC_COMBO_START_MONTH"), 8);
            Find<wxTextCtrl>(&dialog, "IDC_EDIT_STAMP_NAME2")->SetValue(wxString::FromUTF8("教頭"));
            Find<wxTextCtrl>(&dialog, "IDC_EDIT_OUTPUT_DIR")->SetValue(wxString::FromUTF8((m_folder.Path() / "出力").string()));
            EXPECT_EQ(Text(dialog, "IDC_EDIT_OUTPUT_DIR"), (m_folder.Path() / "出力").string());
            // Leaving with Cancel writes the choices too; Cancel means that no export is started,
            // not that the input is dropped.
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
    EXPECT_EQ(settings.GetString("Setting", "OutputYearScheduleFlag", ""), "True");
    EXPECT_EQ(settings.GetString("Setting", "OutputTeacherWeekFlag", ""), "False");
    // A box that was not touched is written with its default, so the next dialog does not depend
    // on what the defaults are then.
    EXPECT_EQ(settings.GetString("Setting", "OutputEachTeacherWeekFlag", ""), "True");
    EXPECT_EQ(settings.GetString("Setting", "PaperSizeRoomIdx", ""), "1");
    EXPECT_EQ(settings.GetString("Setting", "PaperSizeTeacherIdx", ""), "0");
    EXPECT_EQ(settings.GetString("Setting", "StartMonth", ""), "12");
    EXPECT_EQ(settings.GetString("Setting", "StampName2", ""), "教頭");
    // Month and day are kept apart and no year is among the values checked.
    EXPECT_EQ(settings.GetString("Setting", "StartWeekM", ""), "5");
    EXPECT_EQ(settings.GetString("Setting", "StartWeekD", ""), "13");
    EXPECT_EQ(settings.GetString("Setting", "ExportDir", ""), "./出力") << "relative to the settings file";

    CExportFileDlg again(nullptr, doc);
    RunModal(again, [&] {
        EXPECT_EQ(Find<wxChoice>(&again, "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT")->GetStringSelection(), "A4");
        EXPECT_EQ(again.GetStartMonth(), 12);
        // The relative path from the settings file is turned back into the full one for display.
        EXPECT_EQ(Text(again, "IDC_EDIT_OUTPUT_DIR"), (m_folder.Path() / "出力").string());
        EXPECT_TRUE(Check(again, "IDC_CHECK_YEAR_SCHEDULE")->GetValue());
        again.EndModal(wxID_CANCEL);
    });
}

TEST_F(ExportFileDlgTest, AKeptDialogShowsAgainWhatANewOneWouldAfterTheDocumentChanged)
{
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    // The kept dialog goes with its parent.
    wxFrame parent(nullptr, wxID_ANY, "");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: none is undone before the next, so the last round runs with two week
    // kinds and a plan for 1989.
    const Change changes[] = {
        {"the display of the monthly sums",
         [&] {
             doc.SetDrawSubjectRoomWeekAllCellFlag(!doc.GetDrawSubjectRoomWeekAllCellFlag());
             doc.SetDrawSubjectRoomWeekDrawRoomFlag(!doc.GetDrawSubjectRoomWeekDrawRoomFlag());
             doc.SetDrawSumOffsetType(2);
         }},
        {"two week kinds", [&] { doc.GetYearSchedule()->SetWeekABNum(2); }},
        {"the first year of an era, whose folder may be named in the era before",
         [&] { doc.GetYearSchedule()->InitCalendar(doc.GetMatrixYearSchedule(), 1989, 3, nullptr); }},
        {"a program-wide option", [&] {
             // This local hides the fixture's array of the same name. The flipped option is
             // program-wide, and TearDown puts it back from that array.
             SettingInfo& options = SettingInfo::Instance();
             options.SetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS,
                             !options.GetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS));
         }},
    };
    CExportFileDlg& kept = CExportFileDlg::Kept(&parent, doc);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        RunModal(kept, [&] {
            // What the user leaves behind, beyond the choices the settings keep.
            Tick(kept, "IDC_CHECK_YEAR_SCHEDULE", !Check(kept, "IDC_CHECK_YEAR_SCHEDULE")->GetValue());
            Tick(kept, "IDC_CHECK_EACH_TEACHER_WEEK", !Check(kept, "IDC_CHECK_EACH_TEACHER_WEEK")->GetValue());
            ChooseEntry(Find<wxChoice>(&kept, "IDC_COMBO_START_MONTH"), 3);
            ClickButton(kept.FindWindow(XRCID("IDC_BUTTON_NEXT_WEEK")));
            wxTextCtrl* count = Find<wxTextCtrl>(&kept, "IDC_EDIT_WEEK_CNT");
            SetToolkitFocus(kept, count);
            TypeText(count, "2");
            // A typed number with its digit selected is a state that a reused control could easily
            // keep; the listing includes the selection and so would show it.
            count->SetSelection(0, 1);
            // The check first appears after the change to 1989, so it is clicked only in the last
            // round, and once only. That single click is what the final expectation rests on.
            if (wxWindow* prevGengo = kept.FindWindow(XRCID("IDC_CHECK_USE_PREV_GENGO")); prevGengo->IsShown())
                ClickButton(prevGengo);
            // Cancel through the button writes the choices to the settings, from which the new
            // dialog below is filled. Both dialogs thus have the same source to agree on.
            ClickButton(kept.FindWindow(wxID_CANCEL));
        });
        change.apply();
        // Has to be the very same object; with a new dialog here the comparison would hold without
        // testing the reuse.
        ASSERT_EQ(&CExportFileDlg::Kept(&parent, doc), &kept);
        std::vector<std::string> reopened;
        RunModal(kept, [&] {
            reopened = WhatIsShown(kept);
            kept.EndModal(wxID_CANCEL);
        });
        CExportFileDlg fresh(&parent, doc);
        std::vector<std::string> first;
        RunModal(fresh, [&] {
            first = WhatIsShown(fresh);
            fresh.EndModal(wxID_CANCEL);
        });
        // Stops here if the numbers of lines differ, as the loop below indexes both lists by the
        // length of one.
        ASSERT_EQ(reopened.size(), first.size());
        EXPECT_NE(first[1], "focus none");
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(reopened[i], first[i]);
    }
    EXPECT_TRUE(Wareki::UsePrevGengo) << "the era's check was shown and ticked";
}

TEST_F(ExportFileDlgTest, StampsAndPeriodAreCheckedBeforeAnythingRuns)
{
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    // The year schedule needs no count, so the start button stays enabled when the week count is
    // set to 0 below and the click gets as far as the period check.
    settings.SetString("Setting", "OutputYearScheduleFlag", "True");
    int prepared = 0;
    CExportFileDlg dialog(nullptr, doc);
    dialog.SetExportPreparer([&](CTavorinDoc&, ExportOptions&) {
        ++prepared;
        return std::function<void()>();
    });
    RunModal(dialog, [&] {
        // The weekly plan is ticked by default and every stamp name is empty, so this click stops
        // at the message about the stamp.
        ClickButton(dialog.FindWindow(wxID_OK));
        // One name is enough, and it need not be the first. With that check passed, the zero weeks
        // bring up the second message.
        Find<wxTextCtrl>(&dialog, "IDC_EDIT_STAMP_NAME4")->SetValue(wxString::FromUTF8("校長"));
        Find<wxTextCtrl>(&dialog, "IDC_EDIT_WEEK_CNT")->SetValue("0");
        ClickButton(dialog.FindWindow(wxID_OK));
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"週案承認印の名称を設定してください（設定値は保存されます）。",
                                                        "指定期間に時間割がありません。"}));
    EXPECT_EQ(prepared, 0);
}

TEST_F(ExportFileDlgTest, AStampNameIsAskedForOnlyWhileTheWeeklyPlanIsWanted)
{
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    // Without the weekly plan the other weekly report is still ticked by default, so there is
    // something to export and the preparer is reached once.
    for (const bool weekPlan : {false, true}) {
        SCOPED_TRACE(weekPlan);
        // The shell belongs to the fixture and collects messages over both rounds, so each round
        // starts with an empty list.
        shell.messages.clear();
        settings.SetString("Setting", "OutputEachTeacherWeekFlag", weekPlan ? "True" : "False");
        int prepared = 0;
        CExportFileDlg dialog(nullptr, doc);
        dialog.SetExportPreparer([&](CTavorinDoc&, ExportOptions&) {
            ++prepared;
            return std::function<void()>([] {});
        });
        RunModal(dialog, [&] {
            ClickButton(dialog.FindWindow(wxID_OK));
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(prepared, weekPlan ? 0 : 1);
        EXPECT_EQ(shell.messages, weekPlan ? std::vector<std::string>{"週案承認印の名称を設定してください（設定値は保存されます）。"}
                                           : std::vector<std::string>{});
    }
}

TEST_F(ExportFileDlgTest, AfterARunTheFolderOfTheYearCanBeOpened)
{
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    settings.SetString("Setting", "StampName1", "校長");
    const std::filesystem::path year = m_folder.Path() / "令和6年度";
    CExportFileDlg dialog(nullptr, doc);
    dialog.SetExportPreparer([&](CTavorinDoc&, ExportOptions&) {
        // The job runs after the preparer has returned, so it may refer to variables of the test
        // but not to the preparer's own.
        return std::function<void()>([&] { std::filesystem::create_directories(year); });
    });
    RunModal(dialog, [&] {
        EXPECT_FALSE(Enabled(dialog, "IDC_BUTTON_OPEN_DIR"));
        ClickButton(dialog.FindWindow(wxID_OK));
        // That the folder is there right after the click also shows that the click returns only
        // when the job is done.
        ASSERT_TRUE(std::filesystem::is_directory(year));
        EXPECT_TRUE(Enabled(dialog, "IDC_BUTTON_OPEN_DIR"));
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ExportFileDlgTest, StartingRunsThePreparedExportUnderTheProgressDialog)
{
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    settings.SetString("Setting", "StampName1", "校長");
    // Index 0 is A3 and 1 is A4. Only the teacher's paper is set, so the two paper flags checked
    // below must differ, which would reveal a mix-up.
    settings.SetString("Setting", "PaperSizeTeacherIdx", "1");
    ExportOptions seen;
    std::thread::id worker;
    CExportFileDlg dialog(nullptr, doc);
    dialog.SetExportPreparer([&](CTavorinDoc& prepared, ExportOptions& options) {
        EXPECT_EQ(&prepared, &doc);
        EXPECT_TRUE(doc.IsInUse()) << "no autosave from the gather on";
        // The options belong to the dialog, so they are copied here and compared once it has
        // closed.
        seen = options;
        return std::function<void()>([&] {
            // The job notes the thread it runs on; a value that stays at the default id means that
            // it never ran.
            worker = std::this_thread::get_id();
            DocProgress progress("", 1);
            progress.Step("年間計画表出力");
            progress.Finish();
        });
    });
    RunModal(dialog, [&] {
        // A path in quotation marks is accepted. They are gone from the edit after the start as
        // well as from the folder handed to the preparer.
        Find<wxTextCtrl>(&dialog, "IDC_EDIT_OUTPUT_DIR")->SetValue(wxString::FromUTF8("\"" + m_folder.Path().string() + "\""));
        ClickButton(dialog.FindWindow(wxID_OK));
        EXPECT_EQ(Text(dialog, "IDC_EDIT_OUTPUT_DIR"), m_folder.Path().string()) << "the quotes go";
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_NE(worker, std::thread::id());
    // A different thread from the test's own: the job does not run in the one that serves the
    // windows.
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(seen.outputFolder, m_folder.Path().string());
    EXPECT_EQ(seen.yearFolderName, "令和6年度");
    EXPECT_TRUE(seen.wanted[kExportWeekTimetables] && seen.wanted[kExportWeekPlan]);
    EXPECT_FALSE(seen.teacherPaperA3);
    EXPECT_TRUE(seen.classPaperA3);
    EXPECT_EQ(seen.startWeek, Date(2024, 5, 13));
    EXPECT_EQ(seen.stampNames[0], "校長");
    EXPECT_TRUE(shell.messages.empty());
    // The document is in use while it is gathered and exported, and has to be released once the
    // run is over.
    EXPECT_FALSE(doc.IsInUse());
}

TEST_F(ExportFileDlgTest, OpeningTheFolderNeedsItAndResettingAllTemplatesDeletesOnlyFiles)
{
    const std::filesystem::path templates = m_folder.Path() / "template";
    std::filesystem::create_directories(templates / "sub");
    gui_test::WriteFile(templates / "月報テンプレート.xlsx", "x");
    // The link is made before its target exists, which is allowed; the file it points to is
    // written next.
    std::filesystem::create_symlink(m_folder.Path() / "outside.txt", templates / "link.xlsx");
    gui_test::WriteFile(m_folder.Path() / "outside.txt", "keep");
    TemplateContext context;
    context.userFolder = templates;
    SetTemplateContext(context);
    settings.SetString("Setting", "ExportDir", m_folder.Path().string());
    // The answer to the one question asked, whether all templates may be reset.
    shell.yesNoAnswers = {true};

    CExportFileDlg dialog(nullptr, doc);
    RunModal(dialog, [&] {
        // The folder of the year does not exist yet, so this click gives the message. The same
        // click after the folder is made opens it.
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_OPEN_DIR")));
        std::filesystem::create_directories(m_folder.Path() / "令和6年度");
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_OPEN_DIR")));
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_INIT_TEMPL_FILE")));
        dialog.EndModal(wxID_CANCEL);
    });
    // The template context is shared beyond this test, so it is emptied again before the checks.
    SetTemplateContext(TemplateContext());
    const std::string base = m_folder.Path().string() + "/令和6年度";
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"[" + base + "]は存在しないか、アクセスできません", "初期化しました"}));
    EXPECT_EQ(shell.opened, std::vector<std::string>{base});
    EXPECT_EQ(shell.questions, std::vector<std::string>{"すべてのひな形ファイルを初期化して良いですか？"});
    EXPECT_FALSE(std::filesystem::exists(templates / "月報テンプレート.xlsx"));
    // Asks about the link itself, without following it. The regular file is deleted, while the
    // link, its target and the subfolder stay.
    EXPECT_TRUE(std::filesystem::is_symlink(templates / "link.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(templates / "sub"));
    EXPECT_EQ(gui_test::ReadFile(m_folder.Path() / "outside.txt"), "keep");
}

} // namespace
