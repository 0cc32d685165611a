/*
 * Checks that what the document code asks of its user interface comes up as real wx windows and
 * that the answers find their way back. A WxDocShell is installed with InstallDocShell, after
 * which free functions such as DocDialog, DocRunAndWait and DocProgress reach it. Modal dialog
 * hooks and the recorders of gui_test answer in place of a user, so that no test hangs on an open
 * dialog. In the last tests worker threads wait for the main thread, which therefore has to keep
 * handling events and must not block on their results.
 */
#include "WxDocShell.h"

#include "DocPassword.h"
#include "EditPasswordDlg.h"
#include "GuiHarness.h"
#include "ImportPatternConfirmDlg.h"
#include "IniFile.h"
#include "MainFrame.h"
#include "MasterEditListDlg.h"
#include "NewProjDlg.h"
#include "PasswordDlg.h"
#include "SelFileDlg.h"
#include "TavorinDoc.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

// While it lives, every modal dialog is refused at once (as if cancelled) and noted by its kind.
class DialogRefuser : public wxModalDialogHook {
public:
    DialogRefuser() { Register(); }
    ~DialogRefuser() override { Unregister(); }
    std::vector<std::string> seen;

protected:
    // wxWidgets calls this before a modal dialog is shown. A result other than wxID_NONE becomes
    // the result of ShowModal, and the dialog never appears.
    int Enter(wxDialog* dialog) override
    {
        // A dialog of an unlisted kind is noted as "other", so an unexpected one still shows up
        // when a test compares the whole list.
        if (dynamic_cast<CPasswordDlg*>(dialog))
            seen.push_back("CPasswordDlg");
        else if (dynamic_cast<CEditPasswordDlg*>(dialog))
            seen.push_back("CEditPasswordDlg");
        else if (dynamic_cast<CMasterEditListDlg*>(dialog))
            seen.push_back("CMasterEditListDlg");
        else if (dynamic_cast<CSelFileDlg*>(dialog))
            seen.push_back("CSelFileDlg");
        else if (dynamic_cast<CImportPatternConfirmDlg*>(dialog))
            seen.push_back("CImportPatternConfirmDlg");
        else if (dynamic_cast<CNewProjDlg*>(dialog))
            seen.push_back("CNewProjDlg");
        else
            seen.push_back(dynamic_cast<wxMessageDialog*>(dialog) ? "message" : "other");
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The shell as the application installs it at start, uninstalled again at the end of the test.
class InstalledShell : public ::testing::Test {
protected:
    void SetUp() override { InstallDocShell(&shell); }
    // Runs before the fixture's members are destroyed, so no pointer to a dead shell stays
    // installed.
    void TearDown() override { InstallDocShell(nullptr); }

    IniFile user;
    IniFile installation;
    // Declared after the two settings because it holds pointers to them: members are destroyed in
    // reverse order, so the settings outlive the shell.
    WxDocShell shell{&user, &installation};
};

// Gives the first progress dialog that is visible, or null. A hidden one counts as gone, which
// lets a test wait for its end. It walks wx windows, so call it on the main thread.
wxProgressDialog* FindProgressDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxProgressDialog*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

} // namespace

TEST(WxDocShell, QuestionsAndMessagesGoIntoBoxesUnderTheProgramsCaption)
{
    // This shell is not installed and has no settings; the questions and messages are put to it
    // directly.
    WxDocShell shell(nullptr, nullptr);
    const std::pair<int, DocShell::Answer> answers[] = {
        {wxID_YES, DocShell::Answer::Yes},
        {wxID_NO, DocShell::Answer::No},
        {wxID_CANCEL, DocShell::Answer::Cancel},
    };
    for (const auto& [button, answer] : answers) {
        gui_test::MessageBoxRecorder boxes(button);
        // The last argument names the answer that Enter gives, and the empty caption stands for
        // the program's title.
        EXPECT_EQ(shell.AskYesNoCancel("復元しますか？", "", DocShell::Answer::Yes), answer);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, "復元しますか？");
        EXPECT_EQ(boxes.Boxes()[0].caption, CMainFrame::kTitle);
        EXPECT_TRUE(boxes.Boxes()[0].style & wxCANCEL);
        // Yes is the default button of a wx message box, so a default of Yes shows as the absence
        // of both flags.
        EXPECT_FALSE(boxes.Boxes()[0].style & (wxNO_DEFAULT | wxCANCEL_DEFAULT));
    }
    {
        // A question whose safe answer is No has Enter give No.
        gui_test::MessageBoxRecorder boxes(wxID_NO);
        EXPECT_EQ(shell.AskYesNoCancel("古い方を復元しますか？", "", DocShell::Answer::No), DocShell::Answer::No);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].style & wxNO_DEFAULT);
    }
    {
        gui_test::MessageBoxRecorder boxes(wxID_NO);
        EXPECT_FALSE(shell.AskYesNo("削除しますか？", "", DocShell::Answer::No));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].style & wxNO_DEFAULT);
        // The question with two answers offers no Cancel button, unlike the one above.
        EXPECT_FALSE(boxes.Boxes()[0].style & wxCANCEL);
    }
    // One recorder collects all three boxes, so the indexes below follow the order of the calls:
    // the question, the message without a caption, the message with its own.
    gui_test::MessageBoxRecorder boxes(wxID_YES);
    EXPECT_TRUE(shell.AskYesNo("新規作成しますか？", "", DocShell::Answer::Yes));
    shell.ShowMessage("読み取りエラーです。", "");
    shell.ShowMessage("取り込みました。", "取り込み");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_FALSE(boxes.Boxes()[0].style & wxCANCEL);
    EXPECT_EQ(boxes.Boxes()[1].caption, CMainFrame::kTitle);
    EXPECT_FALSE(boxes.Boxes()[1].style & wxCANCEL);
    EXPECT_EQ(boxes.Boxes()[2].caption, "取り込み");
}

TEST_F(InstalledShell, EveryDialogHookIsAWxDialog)
{
    // The document functions must hand out the very objects given to the shell, not copies, hence
    // the comparison of addresses.
    EXPECT_EQ(DocUserSettings(), &user);
    EXPECT_EQ(DocInstallSettings(), &installation);
    EXPECT_TRUE(shell.GetPlaceholders().empty());
    const DocDialogs& hooks = shell.Dialogs();
    EXPECT_TRUE(hooks.askPassword && hooks.editPassword && hooks.chooseStart && hooks.newYear &&
                hooks.masterListEditor && hooks.confirmImport);

    // Every hook comes up as its dialog.
    DialogRefuser dialogs;
    CTavorinDoc doc;
    const DocPassword password;
    const std::vector<std::uint8_t> digest(32, 1);
    PasswordCheck check(password, 0, digest);
    // A refused dialog must come back as a refusal: false, an empty choice, or an answer whose yes
    // is false. The result of the master list editor is not looked at; its entry in the list shows
    // that it came up.
    EXPECT_FALSE(DocDialog(&DocDialogs::askPassword, std::string("ヒント"), check));
    std::string word;
    std::string hint;
    EXPECT_FALSE(DocDialog(&DocDialogs::editPassword, word, hint));
    DocDialog(&DocDialogs::masterListEditor, doc);
    EXPECT_FALSE(DocDialog(&DocDialogs::chooseStart, std::vector<std::string>{"/s/a.tavo"}));
    EXPECT_FALSE(DocDialog(&DocDialogs::newYear, doc));
    EXPECT_FALSE(DocDialog(&DocDialogs::confirmImport, std::string("t"), std::string("m")).yes);
    // The entries follow the order of the calls above. Comparing the whole list also shows that no
    // hook opened a second dialog or a message box.
    EXPECT_EQ(dialogs.seen, (std::vector<std::string>{"CPasswordDlg", "CEditPasswordDlg", "CMasterEditListDlg",
                                                      "CSelFileDlg", "CNewProjDlg", "CImportPatternConfirmDlg"}));
}

TEST_F(InstalledShell, ADocumentSaveOpensInItsFolderOrElseInTheHomeNeverInTheWorkingFolder)
{
    gui_test::TempDir folder;
    // The home folder is the fallback both for an empty folder and for one that does not exist;
    // the third case names a subfolder that was never created.
    const std::string home = wxGetHomeDir().utf8_string();
    const struct {
        std::string folder;
        std::string start;
    } cases[] = {
        {folder.Path().string(), folder.Path().string()},
        {"", home},
        {(folder.Path() / "消えた").string(), home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        gui_test::FileDialogAnswer answer("");
        // The file dialog is answered without a path, so nothing is chosen. What counts is the
        // folder it started in.
        EXPECT_FALSE(DocChooseSavePath("年間", c.folder));
        EXPECT_EQ(answer.StartFolder(), c.start);
    }
}

TEST_F(InstalledShell, TheStartChoiceOffersTheOldImportOnlyWhenTheInstallationSettingAllowsIt)
{
    // Drives the start choice: notes whether the old-import button shows and clicks it when it does.
    class Choose : public wxModalDialogHook {
    public:
        Choose() { Register(); }
        ~Choose() override { Unregister(); }
        bool shown = false;

    protected:
        // Returning wxID_NONE lets the dialog run as usual. The click is queued with CallAfter so
        // that it happens inside the dialog's own event loop; at this point the dialog is not yet
        // shown and could not be ended by a button.
        int Enter(wxDialog* dialog) override
        {
            if (!dynamic_cast<CSelFileDlg*>(dialog))
                return wxID_NONE;
            dialog->CallAfter([this, dialog] {
                wxWindow* oldImport = dialog->FindWindow(XRCID("IDC_BUTTON_NEW_YEAR_OLD_XLS"));
                // The button is expected to exist in either case and merely be hidden, since the
                // pointer is used without a check.
                shown = oldImport->IsShown();
                gui_test::ClickButton(shown ? oldImport : dialog->FindWindow(XRCID("IDC_BUTTON_RECENT_FILE1")));
            });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
    };
    // Just the text "true" allows the old import; an empty setting counts as a no, like "false".
    for (const char* setting : {"", "false", "true"}) {
        installation.SetString("Setting", "EnableOldXlsImportFlag", setting);
        Choose choose;
        const std::optional<int> choice = DocDialog(&DocDialogs::chooseStart, std::vector<std::string>{"/s/a.tavo"});
        const bool allowed = std::string(setting) == "true";
        EXPECT_EQ(choose.shown, allowed) << setting;
        // The old import comes back as -1 and the first recent file as 1, so the result also
        // proves which button was clicked.
        EXPECT_EQ(choice, std::optional<int>(allowed ? -1 : 1)) << setting;
    }
}

TEST_F(InstalledShell, FileNewReachesTheNewYearFlowWhichACancelledInitialSettingsDialogStops)
{
    // Yes to a new year, No to taking one over: a fresh year, whose initial-settings dialog is cancelled.
    class Answers : public DialogRefuser {
    protected:
        // The base class is called to note the kind of dialog, and its result is dropped. The text
        // is added before the count is tested, so the first box sees a size of 1 and gets Yes, and
        // later ones get No.
        int Enter(wxDialog* dialog) override
        {
            DialogRefuser::Enter(dialog);
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            if (!box)
                return wxID_CANCEL;
            texts.push_back(box->GetMessage().utf8_string());
            return texts.size() == 1 ? wxID_YES : wxID_NO;
        }

    public:
        std::vector<std::string> texts;
    } answers;
    CTavorinDoc doc;
    doc.OnCreateNewYear();
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"新規作成しますか？",
                                                       "既存のファイルから学年、時間コマ、教室、教科、先生、時間割を"
                                                       "引き継ぎますか？"}));
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"message", "message", "CNewProjDlg"}));
    // Cancelling must leave the document as it was: no edit lock held, nothing marked as modified
    // and no days created.
    EXPECT_EQ(doc.GetEditLock(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetYearSchedule()->GetDayCount(), 0u);
}

TEST_F(InstalledShell, RunAndWaitFromWorkersRunsOnTheEventLoopAndRethrows)
{
    constexpr int kWorkers = 6;
    std::vector<std::future<int>> results;
    // The async policy is needed: a deferred task would not start until get() and would then run
    // on the main thread, and the polling below would never see it ready.
    for (int i = 0; i < kWorkers; ++i)
        results.push_back(std::async(std::launch::async, [i] {
            return DocRunAndWait([i] {
                // A logic_error is not a runtime_error, so a call on the wrong thread fails the
                // test for worker 3 as well.
                if (!wxIsMainThread())
                    throw std::logic_error("not on the user-interface thread");
                if (i == 3)
                    throw std::runtime_error("失敗");
                return i + 100;
            });
        }));
    // Asks without blocking. The workers wait for functions that run on this thread, so calling
    // get() too early would leave both sides waiting for each other.
    auto ready = [&] {
        for (const std::future<int>& result : results)
            if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
        return true;
    };
    ASSERT_TRUE(gui_test::WaitFor(ready));
    // Worker 3 must get its own exception back through DocRunAndWait and the future, while the
    // others get their numbers, such as 105 for worker 5.
    for (int i = 0; i < kWorkers; ++i) {
        if (i == 3)
            EXPECT_THROW(results[static_cast<size_t>(i)].get(), std::runtime_error);
        else
            EXPECT_EQ(results[static_cast<size_t>(i)].get(), i + 100);
    }
}

TEST_F(InstalledShell, CancellingTheProgressDialogRefusesTheWorkersNextStep)
{
    // The two flags fix the order between the threads: the worker takes its first step, the main
    // thread clicks Cancel, and only then does the worker ask for the second step.
    std::atomic<bool> firstStepTaken = false;
    std::atomic<bool> clicked = false;
    auto job = std::async(std::launch::async, [&] {
        DocProgress progress("出力中", 3);
        std::vector<bool> granted{progress.Step("年間計画")};
        firstStepTaken = true;
        while (!clicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        granted.push_back(progress.Step("月報"));
        granted.push_back(progress.IsCancelled());
        return granted;
    });
    // Both conditions are awaited because the step and the visible dialog belong to different
    // threads, and either may come first.
    ASSERT_TRUE(gui_test::WaitFor([&] { return firstStepTaken && FindProgressDialog(); }));
    wxProgressDialog* dialog = FindProgressDialog();
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "出力中");
    auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    gui_test::ClickButton(cancel);
    clicked = true;
    ASSERT_TRUE(gui_test::WaitFor([&] { return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // The first step was granted, the one after the click was refused, and the progress reports
    // itself as cancelled.
    EXPECT_EQ(job.get(), (std::vector<bool>{true, false, true}));
    // The job has ended, but the dialog may need further events to close, so its end is awaited
    // instead of expected at once.
    EXPECT_TRUE(gui_test::WaitFor([] { return FindProgressDialog() == nullptr; }));
}
