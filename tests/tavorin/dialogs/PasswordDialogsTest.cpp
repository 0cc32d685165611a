/*
 * Drives the real password dialogs end to end: the command that sets or changes a document's
 * password, the opening of a protected file, and the place on the screen where the dialogs come
 * up. The modal calls block, so each test registers a hook first, and the hook arranges for the
 * typing, clicking or measuring to run inside the dialog's own loop. The fixture makes its
 * document the active one and points the recording shell's password callbacks at the real dialogs.
 */
#include "DialogTestFixture.h"
#include "DocFileIO.h"
#include "EditPasswordDlg.h"
#include "FrameOnDisplay.h"
#include "NewProjDlg.h"
#include "PasswordDialogs.h"
#include "PasswordDlg.h"
#include "RecordingDocShell.h"
#include "WindowOnScreen.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <deque>

using namespace gui_test;

namespace {

// While it lives, each of our dialogs that opens is driven by the next action, from inside its loop.
class DialogScript : public wxModalDialogHook {
public:
    using Action = std::function<void(wxDialog&)>;

    explicit DialogScript(std::deque<Action> actions) : m_actions(std::move(actions)) { Register(); }
    ~DialogScript() override
    {
        // Unregistered first, so that no further dialog can take an action while the leftovers are
        // counted. As this is the destructor, the check runs where the test's inner block closes,
        // before the lines after it look at the document.
        Unregister();
        EXPECT_TRUE(m_actions.empty()) << m_actions.size() << " dialogs did not open";
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // Dialogs not derived from CDialogBase pass by without using up an action, and so does one
        // of ours once the actions have run out. wxID_NONE tells wxWidgets to run the dialog as
        // usual.
        if (!dynamic_cast<CDialogBase*>(dialog) || m_actions.empty())
            return wxID_NONE;
        Action action = m_actions.front();
        m_actions.pop_front();
        // Enter is called before the dialog's loop starts, so the action is queued for that loop.
        // The lambda holds its own copy, as the deque has already dropped the entry.
        dialog->CallAfter([dialog, action] {
            Pump();
            action(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Action> m_actions;
};

void Type(wxDialog& dialog, const char* name, const std::string& text)
{
    auto* edit = Find<wxTextCtrl>(&dialog, name);
    ASSERT_NE(edit, nullptr) << name;
    // With everything selected, the typed text replaces what the field held instead of adding to
    // it.
    edit->SelectAll();
    TypeText(edit, text);
}

// Answers the password dialog with the entries, pressing OK after each.
DialogScript::Action EnterPasswords(std::vector<std::string> entries)
{
    return [entries](wxDialog& dialog) {
        ASSERT_NE(dynamic_cast<CPasswordDlg*>(&dialog), nullptr);
        // One dialog takes all the entries, since a wrong one leaves it open for the next try.
        for (const std::string& entry : entries) {
            Type(dialog, "IDC_EDIT_PASSWORD", entry);
            ClickButton(dialog.FindWindow(wxID_OK));
        }
    };
}

// Types the same password into both fields, so that the repetition agrees, then the hint, and
// presses OK once.
DialogScript::Action EditPassword(std::string password, std::string hint)
{
    return [password, hint](wxDialog& dialog) {
        ASSERT_NE(dynamic_cast<CEditPasswordDlg*>(&dialog), nullptr);
        Type(dialog, "IDC_EDIT_PASSWORD", password);
        Type(dialog, "IDC_EDIT_PASSWORD_AGAIN", password);
        Type(dialog, "IDC_EDIT_HINT", hint);
        ClickButton(dialog.FindWindow(wxID_OK));
    };
}

class PasswordDialogsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetActiveDoc(&doc);
        shell.Dialogs().askPassword = AskPasswordWithDialog;
        shell.Dialogs().editPassword = EditPasswordWithDialog;
    }
    void TearDown() override
    {
        // The document is a member and outlives TearDown, so it stops being the active one while
        // it still exists.
        SetActiveDoc(nullptr);
        DialogTest::TearDown();
    }

    RecordingDocShell shell;
    CTavorinDoc doc;
};

TEST_F(PasswordDialogsTest, TheCommandSetsAndChangesThePasswordThroughTheDialogs)
{
    MessageBoxRecorder boxes;
    {
        DialogScript script({EditPassword("ひみつ", "いつもの")});
        doc.OnSetPassword();
    }
    ASSERT_TRUE(doc.GetPasswordState().HasPassword());
    EXPECT_EQ(doc.GetPasswordState().hint, "いつもの");
    const DocPassword password;
    EXPECT_TRUE(password.Verify("ひみつ", doc.GetPasswordState().method, doc.GetPasswordState().digest));

    {
        // Now that a password is set, the command asks for the old one before it offers the new.
        // The wrong first entry costs one message box, the single one counted below, and the empty
        // hint replaces the earlier hint.
        DialogScript script({EnterPasswords({"ちがう", "ひみつ"}), EditPassword("あたらしい", "")});
        doc.OnSetPassword();
    }
    EXPECT_TRUE(password.Verify("あたらしい", doc.GetPasswordState().method, doc.GetPasswordState().digest));
    EXPECT_EQ(doc.GetPasswordState().hint, "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "パスワードが違います。");
}

TEST_F(PasswordDialogsTest, OpeningAProtectedFileAsksThroughThePasswordDialog)
{
    const std::string path = (m_folder.Path() / "school.tavo").string();
    ASSERT_EQ(DocPassword().SetPassword(doc.GetPasswordState(), "ひみつ", "いつもの"), DocPassword::SetResult::Set);
    {
        DocFileIO writer;
        ASSERT_TRUE(writer.Write(doc, path));
        // Given up before the readers below open the same path through a DocFileIO of their own.
        writer.ReleaseLock();
    }

    struct Case {
        std::vector<std::string> entries;
        bool opens;
    };
    // Two wrong entries leave the third try for the right one, and the file opens. Three wrong
    // ones use up the tries, so the right fourth entry comes too late and the reader ends up
    // without a password state.
    for (const Case& c : {Case{{"1", "2", "ひみつ"}, true}, Case{{"1", "2", "3", "ひみつ"}, false}}) {
        SCOPED_TRACE(c.opens);
        MessageBoxRecorder boxes;
        DocFileIO io;
        CTavorinDoc reader;
        reader.SetFileIO(&io);
        {
            DialogScript script({EnterPasswords(c.entries)});
            EXPECT_EQ(reader.OpenDocumentFile(path), c.opens);
        }
        EXPECT_EQ(reader.GetPasswordState().HasPassword(), c.opens);
        reader.SetFileIO(nullptr);
        io.ReleaseLock();
        // The reader is destroyed at the end of this pass, so the fixture's document is made the
        // active one again before that.
        SetActiveDoc(&doc);
    }
}

// From inside its loop: how far off the middle of the main window the dialog stands once the display
// shows it framed there (or after a while when it never comes there); then it is cancelled.
class OffCentreLook : public wxModalDialogHook {
public:
    explicit OffCentreLook(wxWindow& main) : m_main(main) { Register(); }
    ~OffCentreLook() override { Unregister(); }
    // Stays -1 if the dialog was never seen framed, which the test's comparison with 0 then
    // reports.
    int offCentre = -1;

protected:
    int Enter(wxDialog* dialog) override
    {
        PollFromLoop(
            [this, dialog] {
                if (!IsFramedOnDisplay(dialog->GetHandle()))
                    return false;
                offCentre = OffCentre(FrameOnDisplay(dialog->GetHandle()), FrameOnDisplay(m_main.GetHandle()));
                // False keeps the polling going, so a dialog that is moved into place late is
                // measured again; if it never gets there, the last distance stays for the test to
                // show.
                return offCentre == 0;
            },
            [dialog] { dialog->EndModal(wxID_CANCEL); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxWindow& m_main;
};

// Under a window manager the setting dialog and the new year's settings came up a title bar low (where
// the toolkit centres a dialog without its frame) and the password prompt at start anywhere.
TEST_F(PasswordDialogsTest, ThePasswordAndNewYearDialogsComeUpInTheMiddleOfTheMainWindow)
{
    auto* main = new wxFrame(nullptr, wxID_ANY, "main");
    main->SetSize(wxRect(200, 120, 1000, 760));
    // The prompt and the setting dialog are opened without a parent argument, so the frame has to
    // be known as the application's top window.
    wxTheApp->SetTopWindow(main);
    ShowAsPlaced(*main);
    ASSERT_TRUE(WaitFor([&] { return IsFramedOnDisplay(main->GetHandle()); }));
    const DocPassword password;
    const std::vector<std::uint8_t> digest = DocPassword::PlainDigest("合言葉");
    PasswordCheck check(password, password.Words().digestMethod, digest);
    const struct {
        const char* name;
        std::function<bool()> show;
    } dialogs[] = {
        {"prompt", [&] { return AskPasswordWithDialog("ヒント", check); }},
        {"setting",
         [] {
             std::string entered;
             std::string hint;
             return EditPasswordWithDialog(entered, hint);
         }},
        {"new year", [&] { return NewYearWithDialog(main, doc, {}).has_value(); }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        OffCentreLook look(*main);
        // The look cancels each dialog, so each opener has to report that nothing was entered.
        EXPECT_FALSE(dialog.show());
        EXPECT_EQ(look.offCentre, 0);
    }
    wxTheApp->SetTopWindow(nullptr);
    // Destroy only schedules the deletion of a top-level window; pumping the events lets it happen
    // before the test ends.
    main->Destroy();
    Pump();
}

} // namespace
