/*
 * Checks the plan update dialog in its two layouts, one a plain question and one a choice of three
 * methods. Tests write the settings file first, drive the open dialog through Click, then compare
 * the dialog's members with what the file holds after closing. Besides that file, the dialog
 * shares a static remembered day between openings, which the fixture saves and puts back.
 */
#include "DialogTestFixture.h"

#include "DateTimeCtrlEx.h"
#include "IniFile.h"
#include "UpdatePlanDlg.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

using namespace gui_test;

namespace {

// The remembered day outlives each dialog, so it is restored after every test; the last test
// compares it with the program's start and would fail on a day left by another.
class UpdatePlanDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        DatePickerRange::Clear();
        m_keptDay = CUpdatePlanDlg::GetRememberedDay();
    }
    void TearDown() override
    {
        CUpdatePlanDlg::SetRememberedDay(m_keptDay);
        DatePickerRange::Clear();
        DialogTest::TearDown();
    }

    std::string IniPath() const { return m_folder.Folder() + "UpdatePlanDlg.ini"; }
    void WriteIni(const std::string& text) const { WriteFile(IniPath(), text); }
    // Loads the file anew on each call, so it sees what the dialog really wrote. A missing key
    // gives "-", which matches no expected value.
    std::string Stored(const char* key) const
    {
        IniFile ini;
        ini.Load(IniPath());
        return ini.GetString("Setting", key, "-");
    }

    // SetValue changes a control without sending an event, so the event is built and sent by hand
    // for the dialog's handlers to run. A radio button is always switched on, while a check box is
    // toggled: a second click undoes the first. Other kinds of control are left alone.
    static void Click(wxWindow* dialog, const char* name)
    {
        wxWindow* control = dialog->FindWindow(XRCID(name));
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            radio->SetValue(true);
            wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
            event.SetEventObject(radio);
            event.SetInt(1);
            radio->ProcessWindowEvent(event);
        } else if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
            check->SetValue(!check->GetValue());
            wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
            event.SetEventObject(check);
            event.SetInt(check->GetValue());
            check->ProcessWindowEvent(event);
        }
        Pump();
    }
    static bool Enabled(wxWindow* dialog, const char* name) { return dialog->FindWindow(XRCID(name))->IsEnabled(); }
    // One digit per method in the order update, apply, lock only, so "001" means that only lock
    // only is selected.
    static std::string Methods(wxWindow* dialog)
    {
        std::string text;
        for (const char* name : {"IDC_RADIO_UPDATE_PLAN", "IDC_RADIO_APPLY_PLAN", "IDC_RADIO_LOCK_ONLY"})
            text += XRCCTRL(*dialog, name, wxRadioButton)->GetValue() ? "1" : "0";
        return text;
    }

    Date::TimeValue m_keptDay = 0;
};

// This layout has no use for the stored method: the file says 1, yet the dialog opens with
// UpdatePlan and OK stores 0. The stored whole-period check is honoured, and while it is set the
// day picker is disabled.
TEST_F(UpdatePlanDlgTest, TheQuestionIsAboutMethodZeroAndItsPickerFollowsTheWholePeriodCheck)
{
    WriteIni("[Setting]\nm_bChkAllTerm=True\nm_radioType=1\n");
    CUpdatePlanDlg dialog(nullptr, CUpdatePlanDlg::kQuestionTemplate);
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "計画時数の更新(実績→計画)");
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_method, CUpdatePlanDlg::UpdatePlan);
        EXPECT_TRUE(XRCCTRL(dialog, "IDC_CHECK_ALL_TERM", wxCheckBox)->GetValue());
        EXPECT_FALSE(dialog.Picker()->IsEnabled());
        Click(&dialog, "IDC_CHECK_ALL_TERM");
        EXPECT_TRUE(dialog.Picker()->IsEnabled());
        EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel().utf8_string(), "はい");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_method, CUpdatePlanDlg::UpdatePlan);
    EXPECT_FALSE(dialog.m_wholePeriod);
    EXPECT_EQ(Stored("m_bChkAllTerm"), "False");
    EXPECT_EQ(Stored("m_radioType"), "0");
}

// The stored 0 would mean UpdatePlan, but this layout opens on LockOnly all the same.
TEST_F(UpdatePlanDlgTest, TheChoiceOfMethodsAlwaysOpensOnLockOnlyAndEnablesEachMethodsControls)
{
    WriteIni("[Setting]\nm_bChkAllTerm=False\nm_radioType=0\n");
    CUpdatePlanDlg dialog(nullptr, CUpdatePlanDlg::kMethodTemplate, "2025/4/1～2026/3/31");
    const char* const methodZero[] = {"IDC_CHECK_ALL_TERM", "IDC_STATIC_UPDATE_NOTE1", "IDC_STATIC_UPDATE_NOTE2",
                                      "IDC_STATIC_UPDATE_FROM"};
    const char* const methodOne[] = {"IDC_STATIC_APPLY_NOTE1", "IDC_STATIC_APPLY_NOTE2",
                                     "IDC_STATIC_APPLY_RANGE_TITLE", "IDC_STATIC_APPLY_RANGE"};
    // The picker is tested apart from the controls of method zero because it needs two things:
    // that method selected and the whole-period check off.
    auto expectEnabled = [&](bool zero, bool one, bool picker) {
        for (const char* name : methodZero)
            EXPECT_EQ(Enabled(&dialog, name), zero) << name;
        for (const char* name : methodOne)
            EXPECT_EQ(Enabled(&dialog, name), one) << name;
        EXPECT_EQ(dialog.Picker()->IsEnabled(), picker);
    };
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.m_method, CUpdatePlanDlg::LockOnly);
        EXPECT_EQ(Methods(&dialog), "001");
        EXPECT_EQ(dialog.GetItemText(XRCID("IDC_STATIC_APPLY_RANGE")), "2025/4/1～2026/3/31");
        expectEnabled(false, false, false);
        Click(&dialog, "IDC_RADIO_UPDATE_PLAN");
        expectEnabled(true, false, true);
        Click(&dialog, "IDC_CHECK_ALL_TERM");
        // Setting the check disables the picker alone; the other controls of the method stay
        // enabled.
        expectEnabled(true, false, false);
        Click(&dialog, "IDC_RADIO_APPLY_PLAN");
        expectEnabled(false, true, false);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_method, CUpdatePlanDlg::ApplyPlan);
    // The check set under UpdatePlan is kept and stored although ApplyPlan was confirmed.
    EXPECT_TRUE(dialog.m_wholePeriod);
    EXPECT_EQ(Stored("m_bChkAllTerm"), "True");
    EXPECT_EQ(Stored("m_radioType"), "1");

    // The stored method is not where the next opening starts; cancelling still writes the choice.
    CUpdatePlanDlg again(nullptr, CUpdatePlanDlg::kMethodTemplate, "2025/4/1～2026/3/31");
    RunModal(again, [&] {
        EXPECT_EQ(Methods(&again), "001");
        // Unlike the method, the whole-period check does come back from the file.
        EXPECT_TRUE(XRCCTRL(again, "IDC_CHECK_ALL_TERM", wxCheckBox)->GetValue());
        Click(&again, "IDC_RADIO_UPDATE_PLAN");
        // Turns the restored check off, so the values expected after Cancel, False and 0, both
        // differ from the True and 1 stored before.
        Click(&again, "IDC_CHECK_ALL_TERM");
        ClickButton(again.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(Stored("m_bChkAllTerm"), "False");
    EXPECT_EQ(Stored("m_radioType"), "0");
}

// The day passes from one opening to the next through the static value, not through either dialog
// object: 6/2 is set, 9/16 is confirmed in the method layout, and the question layout then offers
// 9/16.
TEST_F(UpdatePlanDlgTest, TheDayConfirmedInOneOpeningIsOfferedByTheNextOfEitherLayout)
{
    // The program's start at first: taken by the static initialisers, before the harness's main began.
    EXPECT_LE(CUpdatePlanDlg::GetRememberedDay(), StartedAt());
    EXPECT_GT(CUpdatePlanDlg::GetRememberedDay(), StartedAt() - 60);
    // Replaces the start time with a fixed day, so that the first picker's date can be checked
    // exactly.
    CUpdatePlanDlg::SetRememberedDay(Date(2025, 6, 2).GetTime());
    CUpdatePlanDlg first(nullptr, CUpdatePlanDlg::kMethodTemplate, "2025/4/1～2026/3/31");
    RunModal(first, [&] {
        EXPECT_EQ(first.Picker()->GetDate(), Date(2025, 6, 2));
        Click(&first, "IDC_RADIO_UPDATE_PLAN");
        first.Picker()->SetDate(Date(2025, 9, 16));
        ClickButton(first.FindWindow(wxID_OK));
    });
    // OK also hands the picker's day to the caller in m_fromDay.
    EXPECT_EQ(first.m_fromDay, Date(2025, 9, 16));

    CUpdatePlanDlg second(nullptr, CUpdatePlanDlg::kQuestionTemplate);
    RunModal(second, [&] {
        EXPECT_EQ(second.Picker()->GetDate(), Date(2025, 9, 16));
        // Differs from the remembered day, so the last check would notice if Cancel stored it.
        second.Picker()->SetDate(Date(2025, 11, 4));
        ClickButton(second.FindWindow(wxID_CANCEL));
    });
    // Only a confirmed day is remembered.
    EXPECT_EQ(Date(CUpdatePlanDlg::GetRememberedDay()), Date(2025, 9, 16));
}

} // namespace
