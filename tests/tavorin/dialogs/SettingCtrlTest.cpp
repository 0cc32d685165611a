/*
 * Exercises the settings pane through simulated clicks and keys, checking both what its lists show
 * and what reaches the shared settings or the document. Options and colours live in the
 * SettingInfo singleton, which the fixture saves before each test and restores afterwards;
 * conditions live in the document and change through undoable commands. A test sets up its options
 * and conditions, calls Open, acts on the pane, and pumps events so that change notices arrive
 * before it looks. Dialogs the pane opens are answered by a DriveModal object that must exist
 * before the click that opens them.
 */
#include "EditCustomCondTestSupport.h"

#include "OpenerTestSupport.h"

#include "ColorChooserDlg.h"
#include "IniFile.h"
#include "EditCustomCondMaxNumDlg.h"
#include "SettingCtrl.h"
#include "SettingInfo.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <array>

using namespace gui_test;
using namespace condtest;

// The settings pane in a window of its own, on a small school whose conditions the tests add.

namespace {

using S = SettingInfo;

class SettingCtrlTest : public CondDlgTest {
protected:
    void SetUp() override
    {
        CondDlgTest::SetUp();
        // The singleton outlives the test, so each value is remembered here, before the test body
        // can change it.
        for (unsigned i = 0; i < S::BOOL_NUM; ++i)
            m_bools[i] = S::Instance().GetBool(i);
        for (unsigned i = 0; i < S::COLOR_NUM; ++i)
            m_colors[i] = S::Instance().GetColor(i);
        m_custom = S::Instance().GetCustomColors();
    }
    void TearDown() override
    {
        // Null when a test never called Open.
        if (frame)
            frame->Destroy();
        // Destroy may leave the deletion to the event loop. Pumping lets the pane go before the
        // settings are restored and the document is torn down.
        Pump();
        for (unsigned i = 0; i < S::BOOL_NUM; ++i)
            S::Instance().SetBool(i, m_bools[i]);
        for (unsigned i = 0; i < S::COLOR_NUM; ++i)
            S::Instance().SetColor(i, m_colors[i]);
        // GetCustomColors returns a reference, so assigning to it writes the saved colours back
        // into the singleton.
        S::Instance().GetCustomColors() = m_custom;
        CondDlgTest::TearDown();
    }

    // Settings and conditions that a test expects in the first display must be in place before
    // this call. The accessors below use the pane and so need it to have run.
    CSettingCtrl& Open()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "settings", wxDefaultPosition, wxSize(360, 700));
        pane = new CSettingCtrl(frame, doc);
        // Called by hand because the pane is an ordinary child window, not a dialog that gets this
        // call when shown.
        pane->InitDialog();
        frame->Show();
        Pump();
        return *pane;
    }

    CCheckListBoxEx* Options() const { return List(pane, "IDC_LIST2"); }
    CCheckListBoxEx* Conditions() const { return List(pane, "IDC_LIST3"); }
    bool Enabled(const char* name) const { return pane->FindWindow(XRCID(name))->IsEnabled(); }

    // The user scrolls the item into view.
    static void ScrollTo(CCheckListBoxEx* list, int index)
    {
        if (!list->IsRowVisible(static_cast<size_t>(index))) {
            list->ScrollToRow(static_cast<size_t>(index));
            // Lets the scroll take effect, since the callers ask for the item's rectangle next.
            Pump();
        }
    }
    // The user clicks an item's text (not its box), with the modifiers held.
    static void ClickItem(CCheckListBoxEx* list, int index, int modifiers = 0)
    {
        ScrollTo(list, index);
        const wxRect item = list->GetItemRect(static_cast<size_t>(index));
        // Four pixels inside the right edge and halfway down the row. For a row at y 40 with
        // height 18, the press lands at y 49.
        const wxPoint at(item.GetRight() - 4, item.y + item.height / 2);
        MousePress(list, at, modifiers);
        MouseRelease(list, at, modifiers);
        Pump();
    }
    // Colour tests click the item first, so that the selection is already made when the double
    // click arrives. With Control held, the double click joins its item to that selection.
    static void DoubleClickItem(CCheckListBoxEx* list, int index, int modifiers = 0)
    {
        ScrollTo(list, index);
        const wxRect item = list->GetItemRect(static_cast<size_t>(index));
        MouseDoubleClick(list, wxPoint(item.GetRight() - 4, item.y + item.height / 2), modifiers);
        Pump();
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < Conditions()->GetCount(); ++i)
            items.push_back(Conditions()->GetString(i).utf8_string());
        return items;
    }
    // The position is the index of the last command done, -1 when there is none, so adding one
    // gives the number of steps that can be undone. An undo lowers it again.
    size_t UndoSteps() { return static_cast<size_t>(doc.GetCommandManager().GetPosition() + 1); }

    // The window system owns both windows: the frame is released through Destroy in TearDown and
    // takes its child pane with it.
    wxFrame* frame = nullptr;
    CSettingCtrl* pane = nullptr;

private:
    std::array<bool, S::BOOL_NUM> m_bools{};
    std::array<ColorRef, S::COLOR_NUM> m_colors{};
    std::array<ColorRef, S::CUSTOM_COLOR_NUM> m_custom{};
};

TEST_F(SettingCtrlTest, ListsEveryOptionWithItsSampleAndTheConditionTypes)
{
    // Set before Open, so the colour must be picked up by the first fill of the list rather than
    // by a change notice.
    S::Instance().SetColor(S::COLOR_CLASS_DUPULICATE_ROOM_DAY, RgbColor(1, 2, 3));
    Open();
    ASSERT_EQ(Options()->GetCount(), unsigned(S::BOOL_NUM));
    for (unsigned i = 0; i < S::BOOL_NUM; ++i) {
        // An option's row number equals its index in SettingInfo, which is why the tests pass the
        // BOOL_ constants as rows.
        EXPECT_EQ(Options()->GetString(i).utf8_string(), S::GetBoolLabel(i));
        EXPECT_EQ(Options()->IsChecked(i), S::Instance().GetBool(i));
    }
    EXPECT_EQ(Options()->GetDrawBits()[S::BOOL_DISP_CLASS_DUPULICATE_ROOM], 4);
    // The background is read from the option's colour slot. Option and slot have separate
    // numbering, so the two constants differ.
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_DISP_CLASS_DUPULICATE_ROOM], RgbColor(1, 2, 3));
    EXPECT_EQ(Options()->GetDrawBits()[S::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR], 1);
    EXPECT_EQ(Options()->GetDrawBits()[S::BOOL_DISP_DUPLICATE_CLASS_DAY], 16);
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_DISP_EMPHASIS_CLASS], RgbColor(0, 0, 0));
    auto* type = Find<wxChoice>(pane, "IDC_COMBO_TYPE");
    // Entry n stands for warning kind n + 1, hence the "- 1" wherever a test picks or compares a
    // kind.
    ASSERT_EQ(type->GetCount(), 4u);
    EXPECT_EQ(type->GetString(0).utf8_string(), "隣接コマ警告");
    EXPECT_EQ(type->GetString(3).utf8_string(), "特定コマ警告");
    EXPECT_EQ(type->GetSelection(), 0);
}

TEST_F(SettingCtrlTest, TheMoveLimitSubOptionsFollowTheMoveLimitAndKeepTheirChecks)
{
    S::Instance().SetBool(S::BOOL_ENABLE_MOVE_LIMIT, true);
    S::Instance().SetBool(S::BOOL_LIMIT_SAME_TEACHER, true);
    S::Instance().SetBool(S::BOOL_LIMIT_SAME_TEACHERS_SUBJECT, false);
    Open();
    // Rows 1 to 4 depend on the move limit. Row 5 is the first that does not, and serves below as
    // the control.
    for (unsigned i = 1; i <= 4; ++i)
        EXPECT_TRUE(Options()->IsItemEnabled(i)) << i;

    ClickCheck(pane, "IDC_LIST2", S::BOOL_ENABLE_MOVE_LIMIT);
    EXPECT_FALSE(S::Instance().GetBool(S::BOOL_ENABLE_MOVE_LIMIT));
    for (unsigned i = 1; i <= 4; ++i)
        EXPECT_FALSE(Options()->IsItemEnabled(i)) << i;
    EXPECT_TRUE(Options()->IsItemEnabled(5));
    // Disabling must not touch the stored checks: one sub-option was on and one off, and both stay
    // so.
    EXPECT_TRUE(Options()->IsChecked(S::BOOL_LIMIT_SAME_TEACHER));
    EXPECT_FALSE(Options()->IsChecked(S::BOOL_LIMIT_SAME_TEACHERS_SUBJECT));
    // A greyed option does not toggle.
    ClickCheck(pane, "IDC_LIST2", S::BOOL_LIMIT_SAME_TEACHER);
    // Still true, so the click on the disabled row reached neither the box nor the setting.
    EXPECT_TRUE(S::Instance().GetBool(S::BOOL_LIMIT_SAME_TEACHER));

    // A change made elsewhere reaches the list.
    S::Instance().SetBool(S::BOOL_ENABLE_MOVE_LIMIT, true);
    // The setting was changed behind the pane's back; the list follows once the pending events
    // have run.
    Pump();
    EXPECT_TRUE(Options()->IsChecked(S::BOOL_ENABLE_MOVE_LIMIT));
    EXPECT_TRUE(Options()->IsItemEnabled(S::BOOL_LIMIT_SAME_TEACHER));
}

TEST_F(SettingCtrlTest, TheWeekLetterOptionsNeedMoreThanOneWeekKind)
{
    // With a single week kind the week-letter options have nothing to tell apart, while the plan
    // option below stays usable.
    doc.SetWeekPatternCount(1, false);
    Open();
    EXPECT_FALSE(Options()->IsItemEnabled(S::BOOL_DISP_DIFF_WEEKAB_CLASS));
    EXPECT_FALSE(Options()->IsItemEnabled(S::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS));
    EXPECT_TRUE(Options()->IsItemEnabled(S::BOOL_DISP_DIFF_PLAN_CLASS));
    doc.SetWeekPatternCount(2, false);
    // The pane is already open, so the rows are re-enabled by the document's change notice and not
    // by a new fill.
    Pump();
    EXPECT_TRUE(Options()->IsItemEnabled(S::BOOL_DISP_DIFF_WEEKAB_CLASS));
    EXPECT_TRUE(Options()->IsItemEnabled(S::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS));
}

TEST_F(SettingCtrlTest, ADoubleClickOnAnOptionWithoutColourOpensNothing)
{
    Open();
    int opened = 0;
    // Counts openings without closing anything, as no dialog is expected.
    DriveModal<CColorChooserDlg> drive([&](CColorChooserDlg&) { ++opened; });
    ClickItem(Options(), S::BOOL_MOVE_SERIES_CLASS);
    DoubleClickItem(Options(), S::BOOL_MOVE_SERIES_CLASS);
    EXPECT_EQ(opened, 0);
}

TEST_F(SettingCtrlTest, AColourChosenForOneOptionStartsAtItsSlotAndGoesToTheSlot)
{
    S::Instance().SetColor(S::COLOR_CANDIDATE_SWAP_ROOM, RgbColor(10, 20, 30));
    Open();
    ColorRef shown = 0;
    DriveModal<CColorChooserDlg> drive([&](CColorChooserDlg& dialog) {
        // The colour is read before it is replaced, so it shows what the pane passed in.
        shown = dialog.GetColor();
        dialog.SetMadeColor(RgbColor(200, 100, 50));
        dialog.EndModal(wxID_OK);
    });
    ClickItem(Options(), S::BOOL_DISP_CANDIDATE_SWAP_CLASS);
    DoubleClickItem(Options(), S::BOOL_DISP_CANDIDATE_SWAP_CLASS);
    EXPECT_EQ(shown, RgbColor(10, 20, 30));
    EXPECT_EQ(S::Instance().GetColor(S::COLOR_CANDIDATE_SWAP_ROOM), RgbColor(200, 100, 50));
    // The list must repaint its sample from the slot, not merely store the new value.
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_DISP_CANDIDATE_SWAP_CLASS], RgbColor(200, 100, 50));
}

TEST_F(SettingCtrlTest, AColourChosenForSeveralOptionsStartsBlackAndGoesToEachSlot)
{
    // Not black, so a dialog that started from the first option's colour would be noticed.
    S::Instance().SetColor(S::COLOR_DIFF_WEEKAB_CLASS, RgbColor(1, 1, 1));
    Open();
    // Starts at a value other than black, so the check fails if the dialog never opens.
    ColorRef shown = 1;
    DriveModal<CColorChooserDlg> drive([&](CColorChooserDlg& dialog) {
        shown = dialog.GetColor();
        dialog.SetMadeColor(RgbColor(0, 128, 255));
        dialog.EndModal(wxID_OK);
    });
    // The month reports' emphasis option has slot 17, which the teachers' duplicate-day option shares.
    ClickItem(Options(), S::BOOL_DISP_DIFF_WEEKAB_CLASS);
    // Control adds to the selection, so with the double click below three options are selected,
    // and the colour goes to the slot of each.
    ClickItem(Options(), S::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT, wxMOD_CONTROL);
    DoubleClickItem(Options(), S::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT, wxMOD_CONTROL);
    EXPECT_EQ(shown, RgbColor(0, 0, 0));
    for (unsigned slot : {S::COLOR_DIFF_WEEKAB_CLASS, S::COLOR_UNUSED17, S::COLOR_UNUSED19})
        EXPECT_EQ(S::Instance().GetColor(slot), RgbColor(0, 128, 255)) << slot;
    // This option was not clicked. It changes because it shares slot 17 with one that was, and the
    // next one does the same through slot 19.
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT], RgbColor(0, 128, 255));
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT], RgbColor(0, 128, 255));
    // Slots 17 and 19 have no place in the settings file: the colour lasts for this run.
    IniFile ini;
    S::Instance().Save(ini);
    // "-" is the default handed to GetString, so getting it back means that the key was not
    // written.
    EXPECT_EQ(ini.GetString("ColorVal", "COLOR_UNUSED17", "-"), "-");
}

TEST_F(SettingCtrlTest, ACancelledColourChoiceChangesNothing)
{
    S::Instance().SetColor(S::COLOR_DIFF_PLAN_CLASS, RgbColor(9, 9, 9));
    Open();
    DriveModal<CColorChooserDlg> drive([&](CColorChooserDlg& dialog) {
        // A colour is really made before cancelling, so the test shows that the dialog's result
        // decides and not its colour.
        dialog.SetMadeColor(RgbColor(200, 0, 0));
        dialog.EndModal(wxID_CANCEL);
    });
    ClickItem(Options(), S::BOOL_DISP_DIFF_PLAN_CLASS);
    DoubleClickItem(Options(), S::BOOL_DISP_DIFF_PLAN_CLASS);
    EXPECT_EQ(S::Instance().GetColor(S::COLOR_DIFF_PLAN_CLASS), RgbColor(9, 9, 9));
    EXPECT_EQ(Options()->GetBackColors()[S::BOOL_DISP_DIFF_PLAN_CLASS], RgbColor(9, 9, 9));
}

TEST_F(SettingCtrlTest, ConditionsAreListedWithTheirShowFlagsAndTheEnabledFlag)
{
    AddCondition(WARNING_KIND_MAX_NUM, "甲");
    AddCondition(WARNING_KIND_PINPOINT, "乙");
    // Hides the second condition before the pane opens, to give the two rows different checks.
    DocOperations(doc).ShowWarninigConditionFlag(1, false);
    Open();
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(Conditions()->IsChecked(0));
    EXPECT_FALSE(Conditions()->IsChecked(1));
    auto* show = Find<wxCheckBox>(pane, "IDC_CHECK_SHOW_CUSTOM_COND");
    EXPECT_EQ(show->GetValue(), doc.GetWarningConditions().IsEnable());

    const bool before = doc.GetWarningConditions().IsEnable();
    show->SetValue(!before);
    // SetValue sends no event in wxWidgets, so the click a user would make is built and sent by
    // hand.
    wxCommandEvent click(wxEVT_CHECKBOX, show->GetId());
    click.SetEventObject(show);
    click.SetInt(!before);
    show->ProcessWindowEvent(click);
    Pump();
    EXPECT_EQ(doc.GetWarningConditions().IsEnable(), !before);
    // The flag belongs to the document, so the tick goes through the undo history, and the box
    // must follow it back.
    doc.Undo();
    Pump();
    EXPECT_EQ(show->GetValue(), before);

    // Selecting a condition shows its type; nothing selected leaves only adding.
    EXPECT_FALSE(Enabled("IDC_BUTTON_EDIT_CUSTOM"));
    EXPECT_FALSE(Enabled("IDC_BUTTON_DEL_CUSTOM"));
    ClickItem(Conditions(), 1);
    // Selecting the second condition moves the type choice to its kind.
    EXPECT_EQ(Find<wxChoice>(pane, "IDC_COMBO_TYPE")->GetSelection(), WARNING_KIND_PINPOINT - 1);
    EXPECT_TRUE(Enabled("IDC_BUTTON_EDIT_CUSTOM"));
    EXPECT_TRUE(Enabled("IDC_BUTTON_DEL_CUSTOM"));
    // Row 1 is the last of two, so it can go up but not down.
    EXPECT_TRUE(Enabled("IDC_BUTTON_CUSTOM_UP"));
    EXPECT_FALSE(Enabled("IDC_BUTTON_CUSTOM_DOWN"));
    ClickItem(Conditions(), 0, wxMOD_CONTROL);
    // With two rows selected, editing and moving have no single target, but deleting still
    // applies.
    EXPECT_FALSE(Enabled("IDC_BUTTON_EDIT_CUSTOM"));
    EXPECT_TRUE(Enabled("IDC_BUTTON_DEL_CUSTOM"));
    EXPECT_FALSE(Enabled("IDC_BUTTON_CUSTOM_UP"));

    // Escape clears both lists' selections.
    ClickItem(Options(), 3, wxMOD_CONTROL);
    // The key goes to the conditions list alone, yet the options list must lose its selection as
    // well.
    PressKey(Conditions(), WXK_ESCAPE);
    Pump();
    EXPECT_TRUE(Conditions()->GetSelections().empty());
    EXPECT_TRUE(Options()->GetSelections().empty());
    EXPECT_FALSE(Enabled("IDC_BUTTON_DEL_CUSTOM"));
}

TEST_F(SettingCtrlTest, EachUntickedConditionIsOneUndoStepAndUndoTicksItAgain)
{
    AddCondition(WARNING_KIND_MAX_NUM, "甲");
    AddCondition(WARNING_KIND_PINPOINT, "乙");
    Open();
    ClickCheck(pane, "IDC_LIST3", 1);
    EXPECT_FALSE(doc.GetWarningConditions().GetCondition(1)->IsShow());
    EXPECT_TRUE(doc.GetWarningConditions().GetCondition(0)->IsShow());
    EXPECT_EQ(UndoSteps(), 1u);
    ClickCheck(pane, "IDC_LIST3", 0);
    EXPECT_EQ(UndoSteps(), 2u);

    // Undo runs backwards: the tick removed last, on row 0, returns first, while row 1 stays
    // unticked until the second undo.
    doc.Undo();
    Pump();
    EXPECT_TRUE(Conditions()->IsChecked(0));
    EXPECT_FALSE(Conditions()->IsChecked(1));
    doc.Undo();
    Pump();
    EXPECT_TRUE(Conditions()->IsChecked(1));
    EXPECT_TRUE(doc.GetWarningConditions().GetCondition(1)->IsShow());
}

TEST_F(SettingCtrlTest, AddingWithNothingSelectedAppendsAndWithOneSelectedInsertsThere)
{
    AddCondition(WARNING_KIND_PINPOINT, "甲");
    AddCondition(WARNING_KIND_PINPOINT, "乙");
    Open();
    ChooseEntry(Find<wxChoice>(pane, "IDC_COMBO_TYPE"), WARNING_KIND_MAX_NUM - 1);
    Pump();
    // -2 is neither a row nor the -1 used for appending, so an unopened dialog cannot pass for
    // either.
    int index = -2;
    {
        // The block ends the driver after one dialog, so that it does not answer the later ones
        // too.
        DriveModal<CEditCustomCondMaxNumDlg> drive([&](CEditCustomCondMaxNumDlg& dialog) {
            index = dialog.m_index;
            Retype(&dialog, "丙");
            Ok(&dialog);
        });
        Click(pane, "IDC_BUTTON_ADD_CUSTOM");
    }
    // -1 tells the dialog to append. The new condition lands on row 2 and becomes the selection.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(Conditions()->GetSelections(), (std::vector<int>{2}));
    EXPECT_EQ(UndoSteps(), 1u);

    ClickItem(Conditions(), 1);
    // Chosen again because clicking a condition sets the type to that condition's own kind.
    ChooseEntry(Find<wxChoice>(pane, "IDC_COMBO_TYPE"), WARNING_KIND_MAX_NUM - 1);
    Pump();
    {
        DriveModal<CEditCustomCondMaxNumDlg> drive([&](CEditCustomCondMaxNumDlg& dialog) {
            index = dialog.m_index;
            Retype(&dialog, "丁");
            Ok(&dialog);
        });
        Click(pane, "IDC_BUTTON_ADD_CUSTOM");
    }
    // The selected row is the insertion point: "丁" takes row 1 and pushes "乙" and "丙" down by one.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "丁", "乙", "丙"}));
    EXPECT_EQ(Conditions()->GetSelections(), (std::vector<int>{1}));

    // Two selected: no new condition.
    ClickItem(Conditions(), 0, wxMOD_CONTROL);
    int opened = 0;
    {
        DriveModal<CEditCustomCondMaxNumDlg> drive([&](CEditCustomCondMaxNumDlg&) { ++opened; });
        Click(pane, "IDC_BUTTON_ADD_CUSTOM");
    }
    EXPECT_EQ(opened, 0);
}

TEST_F(SettingCtrlTest, EditOpensTheSelectedConditionsOwnDialog)
{
    // The two conditions have different kinds, so opening the dialog of the wrong one would not be
    // answered by the driver below.
    AddCondition(WARNING_KIND_PINPOINT, "甲");
    AddCondition(WARNING_KIND_MAX_NUM, "乙");
    Open();
    std::string name;
    int index = -2;
    DriveModal<CEditCustomCondMaxNumDlg> drive([&](CEditCustomCondMaxNumDlg& dialog) {
        // The source condition may be null, in which case the name stays empty and the comparison
        // below fails cleanly.
        name = dialog.m_srcCondition ? dialog.m_srcCondition->GetName() : "";
        index = dialog.m_index;
        Retype(&dialog, "乙2");
        Ok(&dialog);
    });
    // The double click alone both selects the row and opens its dialog.
    DoubleClickItem(Conditions(), 1);
    EXPECT_EQ(name, "乙");
    EXPECT_EQ(index, 1);
    // The edit replaces the condition in place and keeps it selected, instead of adding a new one.
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙2"}));
    EXPECT_EQ(Conditions()->GetSelections(), (std::vector<int>{1}));
}

TEST_F(SettingCtrlTest, UpAndDownMoveTheCurrentConditionAndDoNothingAtTheEnds)
{
    AddCondition(WARNING_KIND_PINPOINT, "甲");
    AddCondition(WARNING_KIND_PINPOINT, "乙");
    AddCondition(WARNING_KIND_PINPOINT, "丙");
    Open();
    ClickItem(Conditions(), 0);
    EXPECT_FALSE(Enabled("IDC_BUTTON_CUSTOM_UP"));
    Click(pane, "IDC_BUTTON_CUSTOM_UP");
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙", "丙"}));
    // A press at the top leaves no empty step in the history.
    EXPECT_EQ(UndoSteps(), 0u);

    Click(pane, "IDC_BUTTON_CUSTOM_DOWN");
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙", "甲", "丙"}));
    // The selection travels with the condition: "甲" goes from row 0 to row 1, so the next press
    // moves the same one again.
    EXPECT_EQ(Conditions()->GetCurrentItem(), 1);
    Click(pane, "IDC_BUTTON_CUSTOM_DOWN");
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙", "丙", "甲"}));
    EXPECT_EQ(Conditions()->GetSelections(), (std::vector<int>{2}));
    EXPECT_FALSE(Enabled("IDC_BUTTON_CUSTOM_DOWN"));
    Click(pane, "IDC_BUTTON_CUSTOM_DOWN");
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙", "丙", "甲"}));
    // Four presses so far, of which two moved something; the ones at the top and bottom added no
    // step.
    EXPECT_EQ(UndoSteps(), 2u);

    Click(pane, "IDC_BUTTON_CUSTOM_UP");
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙", "甲", "丙"}));
    EXPECT_EQ(UndoSteps(), 3u);
    doc.Undo();
    Pump();
    // Undo takes back the single move up, not the whole series.
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙", "丙", "甲"}));
}

TEST_F(SettingCtrlTest, DeletingTheLastConditionMakesTheNewLastOneCurrent)
{
    AddCondition(WARNING_KIND_PINPOINT, "甲");
    AddCondition(WARNING_KIND_PINPOINT, "乙");
    AddCondition(WARNING_KIND_PINPOINT, "丙");
    Open();
    ClickItem(Conditions(), 2);
    Click(pane, "IDC_BUTTON_DEL_CUSTOM");
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙"}));
    // Row 2 no longer exists after the deletion, so the current row falls back to 1.
    EXPECT_EQ(Conditions()->GetCurrentItem(), 1);
    EXPECT_EQ(Conditions()->GetSelections(), (std::vector<int>{1}));
    EXPECT_EQ(UndoSteps(), 1u);

    ClickItem(Conditions(), 0);
    Click(pane, "IDC_BUTTON_DEL_CUSTOM");
    EXPECT_EQ(Items(), (std::vector<std::string>{"乙"}));
    // Deleting the first of two keeps row 0 current, which now holds "乙".
    EXPECT_EQ(Conditions()->GetCurrentItem(), 0);

    // The first undo brings "甲" back at the top, the second "丙" at the end, so each returns to the
    // row it had.
    doc.Undo();
    doc.Undo();
    Pump();
    EXPECT_EQ(Items(), (std::vector<std::string>{"甲", "乙", "丙"}));
}

} // namespace
