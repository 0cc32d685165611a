/*
 * Checks the dialog that edits the week number and week letter of several days at once, and the
 * opener that shows it for a selection in the year plan. A test hands the dialog each day's
 * current state, acts on its controls inside the modal loop and then reads what the dialog reports
 * as changed. The opener tests select plan cells, check which dialog appears, and check that an
 * accepted result reaches the selected days and can be undone. Dialog tests share a global
 * setting, which the fixture fixes before each test and puts back afterwards.
 */
#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellFldWeekNoABDlg.h"
#include "CellPropOpeners.h"
#include "IniFile.h"
#include "MultiValueControls.h"
#include "PopupHourType.h"
#include "SettingInfo.h"
#include "YearSchedule.h"

#include <wx/app.h>
#include <wx/checkbox.h>

using namespace gui_test;
using namespace celltest;

namespace {

// The per-week option lives in a singleton that outlasts a test, so it is saved, set to off as a
// known start, and restored.
class CellFldWeekNoABDlgTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        m_perWeekBefore = SettingInfo::Instance().GetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK);
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, false);
    }
    void TearDown() override
    {
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, m_perWeekBefore);
        CellPropDlgTest::TearDown();
    }

    static CSCheckBtn* DeleteCheck(wxWindow* d) { return Find<CSCheckBtn>(d, "IDC_CHECK_DEL_WEEK_NO"); }
    static CSCombBox* Letters(wxWindow* d) { return Find<CSCombBox>(d, "IDC_COMBO_WEEK_AB"); }
    static wxCheckBox* PerWeek(wxWindow* d) { return Find<wxCheckBox>(d, "IDC_CHECK_SEL_WEEK"); }
    static wxCheckBox* Update(wxWindow* d) { return Find<wxCheckBox>(d, "IDC_CHECK_UPDATE_WEEKAB"); }

    // Read while the dialog is open and copied to plain strings, so the result can be compared
    // after the dialog has closed.
    static std::vector<std::string> Items(CSCombBox* combo)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetString(i).utf8_string());
        return items;
    }

    bool m_perWeekBefore = false;
};

TEST_F(CellFldWeekNoABDlgTest, MixedDaysShowUndecidedAndAnUntouchedOkChangesNothing)
{
    // The argument is the number of week patterns: 2 offers A and B, 3 adds C, and 1 leaves
    // nothing to choose.
    CCellFldWeekNoABDlg dialog(2);
    // Two parallel lists with one element per day: whether its week number is deleted, and its
    // letter counted from 0 for A. These two days differ in both.
    dialog.SetDays({true, false}, {0, 1});
    // Starts with values the checks would reject, so a modal callback that did not run cannot
    // pass.
    wxCheckBoxState shown = wxCHK_UNCHECKED;
    std::vector<std::string> items;
    int selected = -2;
    const int result = RunModal(dialog, [&] {
        shown = DeleteCheck(&dialog)->Get3StateValue();
        items = Items(Letters(&dialog));
        selected = Letters(&dialog)->GetSelection();
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(shown, wxCHK_UNDETERMINED);
    // The blank at the top is there because the letters differ; days that agree get a list
    // starting with なし.
    EXPECT_EQ(items, (std::vector<std::string>{"", "なし", "A週", "B週"}));
    EXPECT_EQ(selected, 0);
    // A caller must ask these before it uses the values. Here the deletion reads as true and the
    // letter as -1 although nothing is to be written.
    EXPECT_FALSE(dialog.IsWeekNoChanged());
    EXPECT_FALSE(dialog.IsLetterChanged());
    EXPECT_TRUE(dialog.IsDeleteWeekNo()); // undecided counts as ticked
    EXPECT_EQ(dialog.GetLetter(), -1);
}

TEST_F(CellFldWeekNoABDlgTest, AChosenLetterAndDeletionAreReportedAndTheUpdateFlagIsKept)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, true);
    CCellFldWeekNoABDlg dialog(3);
    dialog.SetDays({false, false}, {0, 0});
    bool updateEnabledAtA = true;
    bool updateEnabledAtNone = true;
    std::vector<std::string> items;
    RunModal(dialog, [&] {
        items = Items(Letters(&dialog));
        updateEnabledAtA = Update(&dialog)->IsEnabled();
        // Entry 0 is なし. With no letter to continue from, the update box must be disabled.
        ChooseEntry(Letters(&dialog), 0);
        updateEnabledAtNone = Update(&dialog)->IsEnabled();
        // Entry 3 is C週, reported as letter 3 - 1 = 2. It is chosen before the click on the update
        // box, which was disabled at なし.
        ChooseEntry(Letters(&dialog), 3);
        ClickButton(DeleteCheck(&dialog));
        ClickButton(Update(&dialog));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(items, (std::vector<std::string>{"なし", "A週", "B週", "C週"}));
    EXPECT_TRUE(updateEnabledAtA);
    EXPECT_FALSE(updateEnabledAtNone);
    EXPECT_TRUE(dialog.IsWeekNoChanged());
    EXPECT_TRUE(dialog.IsDeleteWeekNo());
    EXPECT_TRUE(dialog.IsLetterChanged());
    EXPECT_EQ(dialog.GetLetter(), 2);
    EXPECT_TRUE(dialog.IsUpdateFollowing());
    // The update flag is the dialog's own preference, kept in its ini file and not in the days, so
    // it is read from there once the dialog has closed.
    IniFile file;
    file.Load((m_folder.Path() / "CellFldWeekNoABDlg.ini").string());
    EXPECT_EQ(file.GetString("Setting", "m_bUpdateWeekAB", ""), "True");

    // A new dialog with other days must take the flag from the file, as nothing else passes it on.
    CCellFldWeekNoABDlg again(3);
    again.SetDays({false}, {1});
    bool updateShown = false;
    RunModal(again, [&] {
        updateShown = Update(&again)->GetValue();
        ClickButton(again.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(updateShown);
}

TEST_F(CellFldWeekNoABDlgTest, AYearWithoutWeekPatternsDisablesTheLetterControls)
{
    CCellFldWeekNoABDlg dialog(1);
    // -1 means the day has no letter.
    dialog.SetDays({false}, {-1});
    bool letters = true;
    bool perWeek = true;
    bool update = true;
    // A count the combo could not plausibly have, so the 0 below must come from the dialog.
    unsigned count = 99;
    RunModal(dialog, [&] {
        letters = Letters(&dialog)->IsEnabled();
        perWeek = PerWeek(&dialog)->IsEnabled();
        update = Update(&dialog)->IsEnabled();
        count = Letters(&dialog)->GetCount();
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(letters);
    EXPECT_FALSE(perWeek);
    EXPECT_FALSE(update);
    EXPECT_EQ(count, 0u);
}

TEST_F(CellFldWeekNoABDlgTest, TurningThePerWeekOptionOffEndsTheDialogWithItsMessage)
{
    // Set before the dialog is built, so the per-week box starts ticked and the click below turns
    // it off.
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, true);
    CCellFldWeekNoABDlg dialog(2);
    dialog.SetDays({false}, {0});
    // Must exist before the modal loop starts, so that it catches the message box.
    MessageBoxRecorder boxes;
    const int result = RunModal(dialog, [&] {
        // Entry 2 is B週, a real change from A, so the check below proves that the choice is thrown
        // away.
        ChooseEntry(Letters(&dialog), 2);
        ClickButton(PerWeek(&dialog));
    });
    // The dialog ends with OK although no one pressed the button. Since it reports no changes, a
    // caller that checks them writes nothing, yet the option itself stays off.
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message,
              "現在週単位で選択している状態です。\n変更したい日付のみ選択し直してから再設定してください。");
    EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
    EXPECT_FALSE(dialog.IsWeekNoChanged());
    EXPECT_FALSE(dialog.IsLetterChanged());
    EXPECT_FALSE(SettingInfo::Instance().GetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK));
}

// The year plan's cells as the openers see them selected.
class CellPropFldOpenerTest : public YearPlanSelection<CellFldWeekNoABDlgTest> {};

TEST_F(CellPropFldOpenerTest, TheSelectionChoosesTheDialogOrNone)
{
    Plan().SetWeekABNum(2);
    const std::vector<int> widths = Widths();
    const std::vector<int> heights = Heights();
    // x is the column and y the day's row. Despite its name, weekAB is the week-number cell of the
    // next day, so the selection covers two days in one column.
    const CPoint weekNo(Col(YearScheduleFiledType::FLD_WEEK_NO), 8);
    const CPoint weekAB(Col(YearScheduleFiledType::FLD_WEEK_NO), 9);
    ASSERT_GE(weekNo.x, 0);
    // Week cells open the week dialog with one entry per selected cell.
    Select({weekNo, weekAB});
    bool opened = false;
    // The macro expects exactly this dialog type to open and answers it with Cancel, which is why
    // the opener returns false. The callback proves that the dialog was reached.
    wxTEST_DIALOG(EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, "")),
                  ExpectOpened<CCellFldWeekNoABDlg>([&](CCellFldWeekNoABDlg&) { opened = true; }, wxID_CANCEL));
    EXPECT_TRUE(opened);
    // Hour types open the picker.
    Select({HourCell(2), HourCell(3)});
    // Reset, or the flag from the week dialog would satisfy the next check.
    opened = false;
    wxTEST_DIALOG(EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, "")),
                  ExpectOpened<CPopupHourType>([&](CPopupHourType&) { opened = true; }, wxID_CANCEL));
    EXPECT_TRUE(opened);
    // A typed character opens neither; mixed kinds and nothing open nothing.
    EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, "a"));
    Select({HourCell(2), weekNo});
    EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, ""));
    Select({weekNo});
    EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, "a"));
    // An empty selection must return false and not look at a first cell.
    Select({});
    EXPECT_FALSE(ShowCellPropFldDlg(widths, heights, ""));
}

TEST_F(CellPropFldOpenerTest, TheWeekDialogsResultsGoToTheSelectedDays)
{
    const std::vector<int> widths = Widths();
    const std::vector<int> heights = Heights();
    const int weekNo = Col(YearScheduleFiledType::FLD_WEEK_NO);
    Select({CPoint(weekNo, 8), CPoint(weekNo, 9)});
    const std::string before8 = Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_NO);
    // If the day had no week number to begin with, the empty text after the edit would prove
    // nothing.
    ASSERT_NE(before8, "");
    bool changed = false;
    {
        // The opener blocks in the modal loop until the dialog closes, so the steps are set up
        // before the call. The scope ends the driver right after it.
        DriveModal<CCellFldWeekNoABDlg> drive([](CCellFldWeekNoABDlg& d) {
            // Both days start with a week number shown, so one click ticks the box for deletion.
            ClickButton(Find<CSCheckBtn>(&d, "IDC_CHECK_DEL_WEEK_NO"));
            ClickButton(d.FindWindow(wxID_OK));
        });
        changed = ShowCellPropFldDlg(widths, heights, "");
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_NO), "");
    EXPECT_EQ(Plan().GetDayList()[9].GetFldText(YearScheduleFiledType::FLD_WEEK_NO), "");
    // A single undo brings the text back, so the edit was recorded as a command of the document.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_NO), before8);
}

} // namespace
