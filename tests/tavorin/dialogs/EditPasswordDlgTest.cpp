/*
 * Tests a dialog that takes a password twice with a hint, or a tick for having none. While the
 * dialog is open the tests watch when OK becomes available; after it closes they read the result
 * through its getters. Message boxes are answered and recorded by MessageBoxRecorder, which lets a
 * test count the questions asked and check their wording.
 */
#include "DialogTestFixture.h"
#include "EditPasswordDlg.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

const char* const kAskNone = "パスワード無しで登録しますか？";

class EditPasswordDlgTest : public DialogTest {
protected:
    static wxTextCtrl* Password(wxWindow* d) { return Find<wxTextCtrl>(d, "IDC_EDIT_PASSWORD"); }
    static wxTextCtrl* Again(wxWindow* d) { return Find<wxTextCtrl>(d, "IDC_EDIT_PASSWORD_AGAIN"); }
    static wxTextCtrl* Hint(wxWindow* d) { return Find<wxTextCtrl>(d, "IDC_EDIT_HINT"); }
    static wxCheckBox* NoPassword(wxWindow* d) { return Find<wxCheckBox>(d, "IDC_CHECK_NO_PASSWORD"); }
    static bool OkEnabled(wxWindow* d) { return d->FindWindow(wxID_OK)->IsEnabled(); }

    // Selects the old text first, so that typing replaces it instead of adding to it.
    static void Type(wxTextCtrl* edit, const std::string& text)
    {
        edit->SelectAll();
        TypeText(edit, text);
    }
};

// OK depends on an exact match of two non-empty texts. The rows include a last letter that
// differs, a shorter repeat, a difference in case only and one side left empty.
TEST_F(EditPasswordDlgTest, OkNeedsThePasswordTypedTheSameTwice)
{
    struct Case {
        const char* password;
        const char* again;
        bool ok;
    };
    const Case cases[] = {
        {"", "", false},
        {"abc", "", false},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"abc", "ABC", false},
        {"", "abc", false},
        {"abc", "abc", true},
        {"ひみつ", "ひみつ", true},
    };
    // One dialog serves all the rows, so OK has to follow every change in both directions and not
    // only the first one.
    CEditPasswordDlg dialog(nullptr);
    RunModal(dialog, [&] {
        EXPECT_FALSE(OkEnabled(&dialog));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.password) + " / " + c.again);
            Type(Password(&dialog), c.password);
            Type(Again(&dialog), c.again);
            EXPECT_EQ(OkEnabled(&dialog), c.ok);
            // The hint changes nothing.
            Type(Hint(&dialog), "ヒント");
            EXPECT_EQ(OkEnabled(&dialog), c.ok);
        }
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
}

TEST_F(EditPasswordDlgTest, NoPasswordEmptiesTheTextsAndDisablesTheEdits)
{
    CEditPasswordDlg dialog(nullptr);
    RunModal(dialog, [&] {
        // The two passwords differ on purpose, so OK is disabled until the tick enables it.
        Type(Password(&dialog), "abc");
        Type(Again(&dialog), "abd");
        Type(Hint(&dialog), "ヒント");
        ClickButton(NoPassword(&dialog));
        ASSERT_TRUE(NoPassword(&dialog)->GetValue());
        for (wxTextCtrl* edit : {Password(&dialog), Again(&dialog), Hint(&dialog)}) {
            EXPECT_TRUE(edit->IsEmpty());
            EXPECT_FALSE(edit->IsEnabled());
        }
        EXPECT_TRUE(OkEnabled(&dialog));

        // Taking the tick away enables the edits but does not bring the old texts back. With both
        // passwords empty, OK is disabled again.
        ClickButton(NoPassword(&dialog));
        for (wxTextCtrl* edit : {Password(&dialog), Again(&dialog), Hint(&dialog)}) {
            EXPECT_TRUE(edit->IsEmpty());
            EXPECT_TRUE(edit->IsEnabled());
        }
        EXPECT_FALSE(OkEnabled(&dialog));
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
}

// The question is answered once with No and once with Yes. After No the dialog is still open, so
// the test cancels it and gets wxID_CANCEL; after Yes it has closed with wxID_OK.
TEST_F(EditPasswordDlgTest, NoPasswordIsConfirmedAndNoKeepsTheDialogOpen)
{
    struct Case {
        int answer;
        int result;
    };
    for (const Case& c : {Case{wxID_NO, wxID_CANCEL}, Case{wxID_YES, wxID_OK}}) {
        SCOPED_TRACE(c.answer);
        // Made anew for each answer, so the count of one box below holds for each round
        // separately.
        MessageBoxRecorder boxes(c.answer);
        CEditPasswordDlg dialog(nullptr);
        const int result = RunModal(dialog, [&] {
            ClickButton(NoPassword(&dialog));
            ClickButton(dialog.FindWindow(wxID_OK));
            // Cancel is pressed only if the dialog is still modal; after Yes it has already ended,
            // and a second click might overwrite its result.
            if (dialog.IsModal())
                ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, kAskNone);
        EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
        EXPECT_TRUE(boxes.Boxes()[0].style & wxYES_NO);
        if (result == wxID_OK) {
            EXPECT_TRUE(dialog.IsNoPassword());
            EXPECT_EQ(dialog.GetPassword(), "");
            EXPECT_EQ(dialog.GetHint(), "");
        }
    }
}

// The getters are read after the dialog has closed, when both password edits are already empty.
// The values therefore have to be kept apart from the controls, and must be taken before the edits
// are emptied.
TEST_F(EditPasswordDlgTest, OkGivesPasswordAndHintAndEmptiesTheMaskedEdits)
{
    MessageBoxRecorder boxes;
    CEditPasswordDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        Type(Password(&dialog), "ひみつ2024");
        Type(Again(&dialog), "ひみつ2024");
        Type(Hint(&dialog), "担任の名前");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog.GetPassword(), "ひみつ2024");
    EXPECT_EQ(dialog.GetHint(), "担任の名前");
    EXPECT_FALSE(dialog.IsNoPassword());
    // The dialog object outlives its modal run, so its controls can still be examined here.
    EXPECT_TRUE(Password(&dialog)->IsEmpty());
    EXPECT_TRUE(Again(&dialog)->IsEmpty());
}

// Presses Enter twice in the second edit. The first time the repeat lacks its last character, OK
// is disabled and the dialog has to stay open; once the texts match, the same key closes it with
// wxID_OK and no question is asked.
TEST_F(EditPasswordDlgTest, EnterInAnEditPressesOkOnceItIsEnabled)
{
    MessageBoxRecorder boxes;
    CEditPasswordDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        Type(Password(&dialog), "ひみつ");
        Type(Again(&dialog), "ひみ");
        PressKeyThrough(Again(&dialog), WXK_RETURN);
        EXPECT_TRUE(dialog.IsModal());
        Type(Again(&dialog), "ひみつ");
        PressKeyThrough(Again(&dialog), WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog.GetPassword(), "ひみつ");
}

} // namespace
