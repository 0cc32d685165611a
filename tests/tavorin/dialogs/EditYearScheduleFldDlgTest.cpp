/*
 * Drives the dialog that renames and shows the columns of the year schedule, and compares what it
 * stores with what was typed. Each test opens the dialog modally and acts on its controls from a
 * callback that runs while it is open, then looks at the plan, the command history or the saved
 * bytes after it has closed. The dialog edits working cells of its own, so a test can read a
 * half-finished state there, while the plan itself is expected to change on OK and to stay as it
 * was on Cancel. No document is passed to the dialog: it edits the active one, which a test
 * replaces by putting another in scope first.
 */
#include "CellPropTestSupport.h"

#include "CellField.h"
#include "EditYearScheduleFldDlg.h"
#include "YearSchedule.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

using namespace gui_test;
using namespace celltest;

namespace {

using Fld = YearScheduleFiledType;

class EditYearScheduleFldDlgTest : public CellPropDlgTest {
protected:
    YearSchedule& Plan() { return *doc.GetYearSchedule(); }
    const CellFldName& Custom(int type) { return *Plan().GetCustomFldCell(type); }
    // Reads the dialog's own cell rather than the plan's, so it tells what an edit did before OK.
    // The custom types start at 10 and the list starts at 0, hence the subtraction: type 12 is
    // entry 2. The reference points into the dialog, so copy what is needed before the dialog
    // goes.
    static const CellFldName& Working(const CEditYearScheduleFldDlg& d, int type)
    {
        return static_cast<const CellFldName&>(*d.GetCustomCells()[static_cast<size_t>(type - 10)]);
    }
    static wxTextCtrl* Edit(wxWindow* d, const char* name) { return Find<wxTextCtrl>(d, name); }
    static wxCheckBox* Check(wxWindow* d, const char* name) { return Find<wxCheckBox>(d, name); }
    // The order is that of the standard type list; the tests below rely on entry 3 being the note
    // and entry 4 the duty.
    std::vector<std::string> StdTitles() { return Plan().GetFldNameList(YearSchedule::GetStdFldTypeList()); }

    // Building the school may leave commands behind, so the history is cleared and a later count
    // of 1 means the dialog's own step.
    static void Rebuild(CTavorinDoc& target, const std::vector<std::string>& grades)
    {
        SchoolShape shape;
        shape.grades = grades;
        BuildSchool(target, shape);
        target.GetCommandManager().Clear();
    }
};

TEST_F(EditYearScheduleFldDlgTest, OpeningAndConfirmingUnchangedRecordsNothing)
{
    // Comparing the saved bytes catches a change that leaves no command, which the count alone
    // would miss.
    const docfile::Bytes before = Saved();
    CEditYearScheduleFldDlg dialog(nullptr);
    std::vector<std::string> shown;
    std::string custom3;
    const int result = RunModal(dialog, [&] {
        for (const char* name : {"IDC_EDIT_SCHOOL_EVENT", "IDC_EDIT_OUTSIDE_EVENT", "IDC_EDIT_WEEK_PLAN_EVENT",
                                 "IDC_EDIT_NOTE", "IDC_EDIT_DUTY", "IDC_EDIT_CUSTOM_NAME1"})
            shown.push_back(Edit(&dialog, name)->GetValue().utf8_string());
        custom3 = Edit(&dialog, "IDC_EDIT_CUSTOM_NAME3")->GetValue().utf8_string();
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // Line breaks show as the control's; the grade placeholder is not shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"校内行事", "校外行事", "週案行事", "備考", "日直", "任意\n１"}));
    EXPECT_EQ(custom3, "任意３");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_EQ(Saved(), before);
}

TEST_F(EditYearScheduleFldDlgTest, CustomNamesSetTheWidthsFromTheirLongestLineInFileBytes)
{
    struct Case {
        std::string typed; // as the user types it, line breaks as the control's
        std::vector<std::uint32_t> widths;
    };
    // Kanji count two bytes, half-width kana one, whatever their length in memory.
    const Case cases[] = {
        {"ab\n日本", {24, 28, 32}},
        {"行事予定\nx", {48, 56, 64}},
        {"ｱｲｳ", {18, 21, 24}},
        {"", {0, 0, 0}},
    };
    // A new dialog for each case starts again from the stored name, so no case sees the text of
    // the one before.
    for (const Case& c : cases) {
        CEditYearScheduleFldDlg dialog(nullptr);
        std::vector<std::uint32_t> working;
        RunModal(dialog, [&] {
            Edit(&dialog, "IDC_EDIT_CUSTOM_NAME2")->SetValue(wxString::FromUTF8(c.typed));
            // Copied while the dialog is still open, straight after the text is set: the widths
            // follow the typing, not the OK. They are 6, 7 and 8 times the longest line's bytes,
            // so "ab\n日本" has lines of 2 and 4 bytes and gives 24, 28 and 32.
            working = Working(dialog, Fld::FLD_CUSTOM2).m_widths;
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(working, c.widths) << c.typed;
        EXPECT_EQ(Custom(Fld::FLD_CUSTOM2).m_widths, (std::vector<std::uint32_t>{30, 36, 42})) << "cancel keeps";
    }

    // The same text once more, now confirmed: the control's "\n" is stored as "\r\n", and the
    // break does not count towards the width.
    CEditYearScheduleFldDlg dialog(nullptr);
    RunModal(dialog, [&] {
        Edit(&dialog, "IDC_EDIT_CUSTOM_NAME1")->SetValue(wxString::FromUTF8("ab\n日本"));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM1).GetName(), "ab\r\n日本");
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM1).m_widths, (std::vector<std::uint32_t>{24, 28, 32}));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
}

TEST_F(EditYearScheduleFldDlgTest, APerGradeColumnIsAsWideAsItsGradesNameAndKeepsItsPlaceholder)
{
    // "一年" is four bytes in the file, "1年" three; slots past the last grade take the text's width.
    CTavorinDoc school;
    // The dialog is given no document, so this scope has to be open before it is constructed, or
    // it would edit the fixture's.
    ActiveDocumentScope active(school);
    Rebuild(school, {"一年", "1年"});
    CEditYearScheduleFldDlg dialog(nullptr);
    RunModal(dialog, [&] {
        Edit(&dialog, "IDC_EDIT_CUSTOM_NAME3")->SetValue(wxString::FromUTF8("学年行事"));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    // With a grade the widths are 6, 7 and 8 times its name's bytes plus 2, 3 and 4: four bytes
    // give 24+2, 28+3 and 32+4, three bytes give 18+2, 21+3 and 24+4. Without a grade the eight
    // bytes of the typed text give 48, 56 and 64.
    const std::vector<std::vector<std::uint32_t>> widths{{26, 31, 36}, {20, 24, 28}, {48, 56, 64}};
    // One typed name goes to all seven slots, each with its own number after the placeholder.
    // Slots 2 to 6 have no grade here and share the third set of widths.
    for (int slot = 0; slot < 7; ++slot) {
        const CellFldName& cell = *school.GetYearSchedule()->GetCustomFldCell(Fld::FLD_CUSTOM3 + slot);
        EXPECT_EQ(cell.GetName(), "学年行事\r\n$YEAR" + std::to_string(slot)) << slot;
        EXPECT_EQ(cell.m_widths, widths[static_cast<size_t>(std::min(slot, 2))]) << slot;
    }
    // The neighbouring per-grade column keeps its name, so the edit did not run on past the
    // seventh slot.
    EXPECT_EQ(school.GetYearSchedule()->GetCustomFldCell(Fld::FLD_CUSTOM4)->GetName(), "任意４\r\n$YEAR0");
}

TEST_F(EditYearScheduleFldDlgTest, ShowingAPerGradeColumnShowsOneCellPerGradeAndPerWeekSetsAllSeven)
{
    const std::vector<std::vector<std::string>> schools = {{"1年"}, {"1年", "2年", "3年"},
                                                           {"1年", "2年", "3年", "4年", "5年", "6年", "7年"}};
    for (const std::vector<std::string>& grades : schools) {
        CTavorinDoc school;
        ActiveDocumentScope active(school);
        Rebuild(school, grades);
        CEditYearScheduleFldDlg dialog(nullptr);
        std::vector<bool> shown;
        std::vector<bool> perWeek;
        std::vector<bool> shownAfterUncheck;
        RunModal(dialog, [&] {
            // Both boxes are clicked rather than set, because the dialog copies their state to the
            // cells when it handles the click.
            ClickButton(Check(&dialog, "IDC_CHECK_FLD_CUSTOM4"));
            ClickButton(Check(&dialog, "IDC_CHECK_CUSTOM_WEEK4"));
            for (int slot = 0; slot < 7; ++slot) {
                shown.push_back(Working(dialog, Fld::FLD_CUSTOM4 + slot).IsShow());
                perWeek.push_back(Working(dialog, Fld::FLD_CUSTOM4 + slot).IsWeekUnit());
            }
            ClickButton(Check(&dialog, "IDC_CHECK_FLD_CUSTOM4"));
            for (int slot = 0; slot < 7; ++slot)
                shownAfterUncheck.push_back(Working(dialog, Fld::FLD_CUSTOM4 + slot).IsShow());
            // Ticked a third time so that OK stores a shown column; the per-week mark is not
            // touched again and has to survive the hiding in between.
            ClickButton(Check(&dialog, "IDC_CHECK_FLD_CUSTOM4"));
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        std::vector<bool> expected(7, false);
        // Three grades give three true entries followed by four false ones. The grade count must
        // not exceed seven, or the fill would run past the end.
        std::fill_n(expected.begin(), grades.size(), true);
        EXPECT_EQ(shown, expected) << grades.size();
        EXPECT_EQ(perWeek, std::vector<bool>(7, true)) << grades.size();
        EXPECT_EQ(shownAfterUncheck, std::vector<bool>(7, false)) << grades.size();
        const YearSchedule& plan = *school.GetYearSchedule();
        for (int slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(plan.GetCustomFldCell(Fld::FLD_CUSTOM4 + slot)->IsShow(), expected[static_cast<size_t>(slot)]);
            EXPECT_TRUE(plan.GetCustomFldCell(Fld::FLD_CUSTOM4 + slot)->IsWeekUnit());
            EXPECT_FALSE(plan.GetCustomFldCell(Fld::FLD_CUSTOM3 + slot)->IsShow());
        }
        EXPECT_EQ(school.GetCommandManager().GetCount(), 1u);
    }
}

TEST_F(EditYearScheduleFldDlgTest, EnterConfirmsFromEveryControl)
{
    const char* const controls[] = {
        "IDC_EDIT_SCHOOL_EVENT", "IDC_EDIT_OUTSIDE_EVENT", "IDC_EDIT_WEEK_PLAN_EVENT", "IDC_EDIT_NOTE",
        "IDC_EDIT_DUTY",         "IDC_EDIT_CUSTOM_NAME1",  "IDC_EDIT_CUSTOM_NAME2",    "IDC_EDIT_CUSTOM_NAME3",
        "IDC_EDIT_CUSTOM_NAME4", "IDC_CHECK_FLD_CUSTOM1",  "IDC_CHECK_CUSTOM_WEEK2",   "IDC_CHECK_FLD_CUSTOM3",
        "IDC_CHECK_CUSTOM_WEEK4", "wxID_CANCEL",
    };
    for (const char* name : controls) {
        CEditYearScheduleFldDlg dialog(nullptr);
        // Starts as true so that leaving the callback early, when a control is not found, also
        // fails the check below.
        bool passed = true;
        const int result = RunModal(dialog, [&] {
            wxWindow* control = dialog.FindWindow(XRCID(name));
            ASSERT_NE(control, nullptr) << name;
            control->SetFocus();
            // Focus can arrive some time after SetFocus, and a key pressed before that would not
            // test this control. Even with Cancel focused, Enter is expected to confirm.
            WaitFor([&] { return wxWindow::FindFocus() == control; });
            passed = PressKey(control, WXK_RETURN);
        });
        EXPECT_EQ(result, wxID_OK) << name;
        EXPECT_FALSE(passed) << name;
    }
    CEditYearScheduleFldDlg dialog(nullptr);
    EXPECT_EQ(RunModal(dialog, [&] { PressKey(Edit(&dialog, "IDC_EDIT_NOTE"), WXK_ESCAPE); }), wxID_CANCEL);
}

TEST_F(EditYearScheduleFldDlgTest, AltOrShiftEnterBreaksTheLineOfAMultiLineTitleOnly)
{
    CEditYearScheduleFldDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        // The first three edits take a line break, the fourth holds a single line. Its key press
        // is swallowed all the same, so the character written next simply follows the name.
        const std::pair<const char*, int> presses[] = {
            {"IDC_EDIT_NOTE", wxMOD_SHIFT},
            {"IDC_EDIT_DUTY", wxMOD_ALT},
            {"IDC_EDIT_CUSTOM_NAME1", wxMOD_SHIFT},
            {"IDC_EDIT_CUSTOM_NAME3", wxMOD_ALT},
        };
        for (const auto& [name, modifier] : presses) {
            wxTextCtrl* edit = Edit(&dialog, name);
            edit->SetFocus();
            WaitFor([&] { return wxWindow::FindFocus() == edit; });
            // The break and the character go in at the insertion point, so it is moved behind the
            // existing text first.
            edit->SetInsertionPointEnd();
            EXPECT_FALSE(PressKey(edit, WXK_RETURN, modifier)) << name;
            edit->WriteText(wxString::FromUTF8("欄"));
        }
        // None of the modified presses may have closed the dialog; the plain Enter that follows
        // does.
        EXPECT_TRUE(dialog.IsModal());
        PressKey(Edit(&dialog, "IDC_EDIT_NOTE"), WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(StdTitles()[3], "備考\r\n欄");
    EXPECT_EQ(StdTitles()[4], "日直\r\n欄");
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM1).GetName(), "任意\r\n１\r\n欄");
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM3).GetName(), "任意３欄\r\n$YEAR0");
    // Titles and custom columns are one step, which undo takes back whole.
    ASSERT_EQ(doc.GetCommandManager().GetCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(StdTitles(), (std::vector<std::string>{"校内行事", "校外行事", "週案行事", "備考", "日直"}));
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM1).GetName(), "任意\r\n１");
    EXPECT_EQ(Custom(Fld::FLD_CUSTOM3).GetName(), "任意３\r\n$YEAR0");
}

TEST_F(EditYearScheduleFldDlgTest, ARepeatedTitleIsRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char* edit;
        const char* check; // shows the custom column first, or none
        std::string text;
    };
    // The first text equals the duty column's title. The second equals a standard title too, but
    // belongs to a custom column, which is shown before it is renamed.
    const Case cases[] = {
        {"IDC_EDIT_NOTE", nullptr, "日直"},
        {"IDC_EDIT_CUSTOM_NAME1", "IDC_CHECK_FLD_CUSTOM1", "校内行事"},
    };
    for (const Case& c : cases) {
        const docfile::Bytes before = Saved();
        CEditYearScheduleFldDlg dialog(nullptr);
        MessageBoxRecorder boxes;
        bool open = false;
        const int result = RunModal(dialog, [&] {
            if (c.check)
                ClickButton(Check(&dialog, c.check));
            Edit(&dialog, c.edit)->SetValue(wxString::FromUTF8(c.text));
            ClickButton(dialog.FindWindow(wxID_OK));
            // Read between OK and Cancel, since the final result is Cancel whether or not the
            // refusal worked as expected.
            open = dialog.IsModal();
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_TRUE(open) << c.edit;
        EXPECT_EQ(result, wxID_CANCEL);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.edit;
        EXPECT_EQ(boxes.Boxes()[0].message, CEditYearScheduleFldDlg::kDuplicateName);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        EXPECT_EQ(Saved(), before);
    }
}

} // namespace
