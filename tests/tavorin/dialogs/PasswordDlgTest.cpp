/*
 * Runs CPasswordDlg alone, without a document or file, against a PasswordCheck whose right answer
 * is known. RunModal opens the dialog and calls the test's lambda from inside its loop; the lambda
 * types and clicks, and the result and the check's LastMatched are compared once the dialog has
 * closed. The tests cover when OK can be pressed, how many tries there are, which messages appear,
 * and the Enter, Escape and hint controls.
 */
#include "DialogTestFixture.h"
#include "DocPassword.h"
#include "PasswordDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

// Each of the first three wrong entries brings the first text; pressing OK once more after them
// brings the second.
const char* const kWrong = "パスワードが違います。";
const char* const kTooMany = "試行回数を超えました。";

// A dialog over the plain digest of "合言葉", which checks without a slow key derivation.
class PasswordDlgTest : public DialogTest {
protected:
    static wxTextCtrl* Entry(wxWindow* dialog) { return Find<wxTextCtrl>(dialog, "IDC_EDIT_PASSWORD"); }
    static wxWindow* OkButton(wxWindow* dialog) { return dialog->FindWindow(wxID_OK); }

    // Replaces whatever the entry holds and presses OK, which is one try as a user would make it.
    static void Enter(wxWindow* dialog, const std::string& text)
    {
        Entry(dialog)->SelectAll();
        TypeText(Entry(dialog), text);
        ClickButton(OkButton(dialog));
    }

    // The order of these members matters: they are initialized from top to bottom, and the check
    // is built from the two above it.
    const DocPassword m_password;
    const std::vector<std::uint8_t> m_digest = DocPassword::PlainDigest("合言葉");
    PasswordCheck m_check{m_password, m_password.Words().digestMethod, m_digest};
};

TEST_F(PasswordDlgTest, OkIsEnabledOnlyWhileTheEntryHoldsText)
{
    CPasswordDlg dialog(nullptr, "", m_check);
    const int result = RunModal(dialog, [&] {
        EXPECT_FALSE(OkButton(&dialog)->IsEnabled());
        TypeText(Entry(&dialog), "a");
        EXPECT_TRUE(OkButton(&dialog)->IsEnabled());
        Entry(&dialog)->SelectAll();
        // Typing nothing over the selection empties the entry, so OK has to go back to disabled
        // and not merely start that way.
        TypeText(Entry(&dialog), "");
        EXPECT_FALSE(OkButton(&dialog)->IsEnabled());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(m_check.LastMatched());
}

TEST_F(PasswordDlgTest, EscapeGivesUpAsCancelDoes)
{
    CPasswordDlg dialog(nullptr, "", m_check);
    const int result = RunModal(dialog, [&] {
        // The right password is typed but never confirmed, so LastMatched staying false shows that
        // Escape closes the dialog without checking the entry.
        TypeText(Entry(&dialog), "合言葉");
        PressKey(Entry(&dialog), WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(m_check.LastMatched());
}

TEST_F(PasswordDlgTest, ThreeTriesThenTheFourthOkGivesUp)
{
    struct Case {
        std::vector<std::string> entries;
        int result;
        std::vector<std::string> boxes;
    };
    // In the last case "1", "2" and "3" each bring the wrong-password box and leave the dialog
    // open. The fourth OK brings only the too-many-tries box and ends with wxID_CANCEL, although
    // its entry is right.
    const Case cases[] = {
        {{"合言葉"}, wxID_OK, {}},
        {{"あいことば", "合言葉"}, wxID_OK, {kWrong}},
        {{"1", "2", "合言葉"}, wxID_OK, {kWrong, kWrong}},
        // Three tries: even the right entry is refused once they are used up.
        {{"1", "2", "3", "合言葉"}, wxID_CANCEL, {kWrong, kWrong, kWrong, kTooMany}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        MessageBoxRecorder boxes;
        // A new check for each case, so that a match in one cannot show up as LastMatched in the
        // next.
        PasswordCheck check(m_password, m_password.Words().digestMethod, m_digest);
        CPasswordDlg dialog(nullptr, "", check);
        const int result = RunModal(dialog, [&] {
            for (const std::string& entry : c.entries) {
                // Once the dialog has ended there is no loop left to take entries, so a dialog
                // that closes too early stops the typing and shows up in the result and the boxes.
                if (!dialog.IsModal())
                    break;
                Enter(&dialog, entry);
                if (dialog.IsModal()) {
                    // A refused entry is emptied, which leaves nothing to press OK for.
                    EXPECT_TRUE(Entry(&dialog)->IsEmpty());
                    EXPECT_FALSE(OkButton(&dialog)->IsEnabled());
                }
            }
        });
        EXPECT_EQ(result, c.result);
        // The right entry of the last case must not count as a match either, so the check has to
        // agree with the result in every case.
        EXPECT_EQ(check.LastMatched(), c.result == wxID_OK);
        std::vector<std::string> shown;
        for (const auto& box : boxes.Boxes()) {
            shown.push_back(box.message);
            EXPECT_EQ(box.caption, wxTheApp->GetAppDisplayName().utf8_string());
        }
        EXPECT_EQ(shown, c.boxes);
        // Nothing of the entry is left in the control.
        EXPECT_TRUE(Entry(&dialog)->IsEmpty());
    }
}

TEST_F(PasswordDlgTest, EnterInTheEntryPressesOk)
{
    MessageBoxRecorder boxes;
    CPasswordDlg dialog(nullptr, "", m_check);
    const int result = RunModal(dialog, [&] {
        // Nothing typed: OK is disabled and Enter does nothing.
        PressKeyThrough(Entry(&dialog), WXK_RETURN);
        EXPECT_TRUE(dialog.IsModal());
        TypeText(Entry(&dialog), "合言葉");
        // The same key that did nothing above now confirms, because the text has enabled OK.
        PressKeyThrough(Entry(&dialog), WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(m_check.LastMatched());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PasswordDlgTest, TheHintButtonShowsTheHintInABoxWithoutCaption)
{
    MessageBoxRecorder boxes;
    // The hint holds a format specifier, a percent sign and a line break, which must all reach the
    // box unchanged; a hint used as a format string would come out differently.
    CPasswordDlg dialog(nullptr, "担任の名前 %s 100%\n＋年度", m_check);
    const int result = RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_HINT")));
        // Showing the hint is not an answer: the dialog stays open and needs its own Cancel.
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "担任の名前 %s 100%\n＋年度");
    EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
    EXPECT_TRUE(boxes.Boxes()[0].style & wxOK);
}

} // namespace
