/*
 * Tests the dialog that runs an export job on a worker thread while the user-interface thread
 * shows its progress and takes the cancel button. The job reports through DocProgress, whose steps
 * reach the dialog as queued events and whose return value tells the job whether to go on.
 * ScriptedJob holds the worker at numbered gates, so a test can look at the text, bar and button
 * while a state stands still, then open the next gate. Conditions that depend on the worker are
 * awaited with WaitFor, since they come true at no fixed moment.
 */
#include "DialogTestFixture.h"

#include "ProgressExportDlg.h"
#include "RecordingDocShell.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace gui_test;

namespace {

// A job scripted by the test: it runs its body on the worker, and the body may stop at gates the
// test opens from the user-interface thread, so that each state can be looked at while it stands.
class ScriptedJob : public CProgressExportDlg::ExecBase {
public:
    explicit ScriptedJob(std::function<void(ScriptedJob&)> body) : m_body(std::move(body)) {}

    // Leaves the document argument unused. ended is set last, so it stays false when the body
    // throws.
    void Run(CTavorinDoc*) override
    {
        workerThread = std::this_thread::get_id();
        m_body(*this);
        ended = true;
    }

    // On the worker: waits until the test has opened gate n.
    void Wait(int gate)
    {
        // Announced before the wait, so the test can tell that the worker has come to this gate.
        reached = gate;
        std::unique_lock<std::mutex> lock(m_mutex);
        // Opening a gate also opens those below it, and a gate opened before the worker arrives
        // does not hold it at all. The predicate also covers spurious wake-ups.
        m_open.wait(lock, [&] { return m_opened >= gate; });
    }
    // On the test's thread.
    void Open(int gate)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_opened = gate;
        }
        m_open.notify_all();
    }

    std::atomic<int> reached{0};
    std::atomic<bool> ended{false};
    // Not atomic: the worker writes it before it sets ended, and the test reads it after seeing
    // ended.
    std::thread::id workerThread;

private:
    std::function<void(ScriptedJob&)> m_body;
    std::mutex m_mutex;
    std::condition_variable m_open;
    // Number of the highest gate opened, guarded by m_mutex.
    int m_opened = 0;
};

class ProgressExportDlgTest : public DialogTest {
protected:
    // Waits instead of comparing at once, because a step taken on the worker shows only after its
    // event has been handled here.
    bool ShowsStatus(CProgressExportDlg& dialog, const std::string& text)
    {
        return WaitFor([&] { return dialog.GetStatusText() == text; });
    }
    bool BarAt(CProgressExportDlg& dialog, int value, int range)
    {
        return WaitFor([&] { return dialog.GetBar()->GetValue() == value && dialog.GetBar()->GetRange() == range; });
    }
    bool CancelEnabled(CProgressExportDlg& dialog) { return dialog.FindWindow(wxID_CANCEL)->IsEnabled(); }
    bool Ended(CProgressExportDlg& dialog)
    {
        return WaitFor([&] { return !dialog.IsModal(); });
    }

    RecordingDocShell shell;
};

TEST_F(ProgressExportDlgTest, ShowsEachStepsCountAndTextAndEndsWithOkAfterTheWorker)
{
    ScriptedJob job([](ScriptedJob& self) {
        DocProgress progress("", 3);
        self.Wait(1);
        for (const char* text : {"a", "b", "c"}) {
            EXPECT_TRUE(progress.Step(text));
            // The first Wait left reached at 1, so steps a, b and c stop at gates 2, 3 and 4, and
            // gate 5 holds the worker after Finish.
            self.Wait(self.reached + 1);
        }
        progress.Finish();
        self.Wait(5);
    });
    CProgressExportDlg dialog(nullptr, job);
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "エクセルファイル出力中（処理中エクセルは開かないで下さい）");
        // Before the first step the count stands at -1 and the bar at 0. The bar's range is one
        // more than the total, 4 for 3 steps, which leaves its last position for Finish.
        EXPECT_TRUE(ShowsStatus(dialog, "-1/3 "));
        EXPECT_TRUE(BarAt(dialog, 0, 4));
        EXPECT_TRUE(CancelEnabled(dialog)) << "steps are to come";
        const std::pair<const char*, int> steps[] = {{"0/3 a", 1}, {"1/3 b", 2}, {"2/3 c", 3}};
        int gate = 1;
        for (const auto& [text, bar] : steps) {
            job.Open(gate);
            EXPECT_TRUE(ShowsStatus(dialog, text));
            EXPECT_TRUE(BarAt(dialog, bar, 4));
            // During "2/3 c" the bar is at 3 and no step is left that could be refused, so Cancel
            // is disabled.
            EXPECT_EQ(CancelEnabled(dialog), bar < 3) << text;
            // Lets the worker reach its next gate before the following pass opens it.
            WaitFor([&] { return job.reached == gate + 1; });
            ++gate;
        }
        job.Open(4);
        EXPECT_TRUE(BarAt(dialog, 4, 4));
        // Finish fills the bar but leaves the last step's text standing.
        EXPECT_EQ(dialog.GetStatusText(), "2/3 c");
        EXPECT_TRUE(dialog.IsModal()) << "the worker has not ended yet";
        job.Open(5);
        EXPECT_TRUE(Ended(dialog));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(job.ended);
    EXPECT_NE(job.workerThread, std::this_thread::get_id());
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(GetDocShell().GetProgressView(), nullptr) << "the view goes with the run";
}

TEST_F(ProgressExportDlgTest, CancelConfirmedDuringTheSecondOfFiveStepsRefusesTheNextAndEndsWithCancel)
{
    // Starts as true, so that only a refused third step can make it false.
    std::atomic<bool> third{true};
    ScriptedJob job([&](ScriptedJob& self) {
        DocProgress progress("", 5);
        progress.Step("一");
        progress.Step("二");
        self.Wait(1);
        // The cancel takes effect here: steps one and two are already done, and the job learns of
        // it from the next Step returning false.
        third = progress.Step("三");
        EXPECT_TRUE(progress.IsCancelled());
    });
    CProgressExportDlg dialog(nullptr, job);
    MessageBoxRecorder user(wxID_YES);
    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(ShowsStatus(dialog, "1/5 二"));
        EXPECT_TRUE(CancelEnabled(dialog));
        ClickButton(dialog.FindWindow(wxID_CANCEL));
        ASSERT_EQ(user.Messages(), std::vector<std::string>{"処理をキャンセルしますか？"});
        EXPECT_EQ(user.Captions(), std::vector<std::string>{wxTheApp->GetAppDisplayName().utf8_string()});
        EXPECT_EQ(dialog.GetStatusText(), "キャンセル処理中");
        EXPECT_FALSE(CancelEnabled(dialog));
        // The confirmed cancel does not close the dialog by itself; the worker has to be let go
        // and end first.
        job.Open(1);
        EXPECT_TRUE(Ended(dialog));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(third);
}

TEST_F(ProgressExportDlgTest, CancelAnsweredNoChangesNothingAndEscAndTheCloseBoxOnlyAsk)
{
    std::vector<bool> answers;
    ScriptedJob job([&](ScriptedJob& self) {
        DocProgress progress("", 3);
        answers.push_back(progress.Step("a"));
        self.Wait(1);
        answers.push_back(progress.Step("b"));
        answers.push_back(progress.Step("c"));
        // A fourth step of three is still accepted, and the count stays at 2/3 with the new text,
        // as the last check shows.
        answers.push_back(progress.Step("over"));
        progress.Finish();
    });
    CProgressExportDlg dialog(nullptr, job);
    MessageBoxRecorder user(wxID_NO);
    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(ShowsStatus(dialog, "0/3 a"));
        // The button, Escape and the close box each ask the question once. All three are answered
        // No, so the dialog, its text and the button stay as they were.
        ClickButton(dialog.FindWindow(wxID_CANCEL));
        PressKey(&dialog, WXK_ESCAPE);
        dialog.Close();
        Pump();
        EXPECT_EQ(user.Boxes().size(), 3u);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_TRUE(CancelEnabled(dialog));
        EXPECT_EQ(dialog.GetStatusText(), "0/3 a");
        job.Open(1);
        EXPECT_TRUE(Ended(dialog));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true})) << "a step past the total still goes on";
    EXPECT_EQ(dialog.GetStatusText(), "2/3 over");
}

TEST_F(ProgressExportDlgTest, ProgressQueuedWhileTheQuestionIsOpenDoesNotHang)
{
    std::atomic<bool> posted{false};
    std::atomic<bool> inSecondStep{false};
    std::atomic<bool> secondReturned{false};
    ScriptedJob job([&](ScriptedJob& self) {
        DocProgress progress("", 4);
        progress.Step("a");
        posted = true;
        self.Wait(1);
        inSecondStep = true;
        progress.Step("b");
        secondReturned = true;
        progress.Step("c");
        progress.Finish();
    });
    CProgressExportDlg dialog(nullptr, job);
    // This runs while the question is open. It lets the worker go on into its second step, then
    // checks that the first step's text arrives and that the second step has not returned.
    MessageBoxRecorder user(wxID_NO, [&] {
        job.Open(1);
        EXPECT_TRUE(WaitFor([&] { return inSecondStep.load(); }));
        // The queued progress is handled inside the question's loop; the worker waits for the answer.
        EXPECT_TRUE(ShowsStatus(dialog, "0/4 a"));
        EXPECT_TRUE(dialog.IsQuestionOpen());
        EXPECT_FALSE(secondReturned);
    });
    const int result = RunModal(dialog, [&] {
        // Not pumped: the first step's progress is still queued when the question opens.
        while (!posted)
            std::this_thread::yield();
        // Handed straight to the handler, which returns only after the question is answered; no
        // event loop runs before the question opens.
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(dialog.FindWindow(wxID_CANCEL));
        dialog.GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(user.Boxes().size(), 1u);
        EXPECT_TRUE(Ended(dialog));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(secondReturned);
    // Step c alone would read "2/4 c"; Finish moves the count on to 3, the last one of a total of
    // 4.
    EXPECT_EQ(dialog.GetStatusText(), "3/4 c") << "finished early: the count shows the total";
}

TEST_F(ProgressExportDlgTest, AJobThatThrowsEndsWithOkAndTheFileCreationMessage)
{
    ScriptedJob job([](ScriptedJob&) {
        DocProgress progress("", 2);
        progress.Step("a");
        throw std::runtime_error("ブック壊れ");
    });
    CProgressExportDlg dialog(nullptr, job);
    const int result = RunModal(dialog, [&] { EXPECT_TRUE(Ended(dialog)); });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(shell.messages.size(), 1u);
    // The exception's own text follows the general message in brackets on a new line. The result
    // is still wxID_OK, so the message is what tells the user of the failure.
    EXPECT_EQ(shell.messages[0], "ファイル作成中にエラーが発生しました。出力ファイルを開いている場合は閉じてからやり直して下さい。"
                                 "\r\n[ブック壊れ]");
    // The exception is thrown on the worker, but the message has to be shown from the
    // user-interface thread.
    EXPECT_TRUE(shell.CallsOf("message")[0].onUiThread);
}

TEST_F(ProgressExportDlgTest, SettingTheTotalAgainClearsAConfirmedCancel)
{
    std::vector<bool> answers;
    ScriptedJob job([&](ScriptedJob& self) {
        DocProgress progress("", 3);
        progress.Step("a");
        self.Wait(1);
        answers.push_back(progress.Step("b"));
        // Only a new total is set here; the next step goes through the first object. That it is
        // accepted shows that the cancel is kept outside the single DocProgress.
        DocProgress again("", 2);
        answers.push_back(progress.Step("c"));
    });
    CProgressExportDlg dialog(nullptr, job);
    MessageBoxRecorder user(wxID_YES);
    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(ShowsStatus(dialog, "0/3 a"));
        ClickButton(dialog.FindWindow(wxID_CANCEL));
        job.Open(1);
        EXPECT_TRUE(Ended(dialog));
    });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(result, wxID_OK) << "the cancel was forgotten";
}

} // namespace
