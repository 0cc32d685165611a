/*
 * Exercises the free functions through which document code asks questions, reaches the clipboard
 * and settings, reports progress and hands work to the user-interface thread. Constructing a
 * RecordingDocShell installs it and leaving its scope brings back whatever was installed before,
 * so a test picks its shell by scope alone. The shell answers from scripts set beforehand and logs
 * what it was asked, and the tests compare those logs with exact lists. In the threaded tests the
 * test's own thread plays the user-interface thread, and where workers queue calls to it, it must
 * pump or drop them before it collects their results.
 */
#include "DocShell.h"

#include "DocPassword.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "TavorinDoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// What each question and hook answers through the helpers, as text.
struct Question {
    const char* name;
    std::function<std::string()> ask;
};

// A string literal passed to Text would pick this overload, because pointer to bool beats the
// conversion to optional; pass a std::string or an optional instead.
std::string Text(bool value)
{
    return value ? "true" : "false";
}

std::string Text(const std::optional<std::string>& value)
{
    return value ? *value : "none";
}

// The order is a contract: kCautious is compared entry by entry, and the throwing test patches
// index 6, the password editor. Insert a question here and both must follow.
std::vector<Question> EveryQuestion()
{
    // Static, so the lambdas below can use them without capturing and they outlive this call.
    static const DocPassword password;
    static const std::vector<std::uint8_t> digest(32, 1);
    return {
        {"yes/no", [] { return Text(DocAskYesNo("続けますか？")); }},
        {"yes/no/cancel",
         [] { return std::to_string(static_cast<int>(DocAskYesNoCancel("保存しますか？"))); }},
        {"open path", [] { return Text(DocChooseOpenPath()); }},
        {"save path", [] { return Text(DocChooseSavePath("無題")); }},
        {"clipboard text", [] { return Text(DocGetClipboardText()); }},
        {"password",
         [] {
             PasswordCheck check(password, 0, digest);
             return Text(DocDialog(&DocDialogs::askPassword, std::string("ヒント"), check));
         }},
        {"password editor",
         [] {
             std::string word;
             std::string hint;
             const bool ok = DocDialog(&DocDialogs::editPassword, word, hint);
             // Both strings are appended to the result, so anything the dialog wrote shows up: an
             // untouched pair gives plain "false", a half-written word gives "falsehalf".
             return Text(ok) + word + hint;
         }},
        {"start choice",
         [] {
             const std::optional<int> choice = DocDialog(&DocDialogs::chooseStart, std::vector<std::string>{"/a.tavo"});
             return choice ? std::to_string(*choice) : "none";
         }},
        {"new year",
         [] {
             CTavorinDoc doc;
             return Text(DocDialog(&DocDialogs::newYear, doc).has_value());
         }},
        {"import confirmation",
         [] {
             const ImportConfirmAnswer answer = DocDialog(&DocDialogs::confirmImport, std::string("t"), std::string("m"));
             return Text(answer.yes) + Text(answer.remember);
         }},
    };
}

// Holds the enumerator's number as text, matching how the yes/no/cancel question prints its
// answer. It must stay above kCautious, which copies it during initialisation.
const std::string kCancel = std::to_string(static_cast<int>(DocShell::Answer::Cancel));

// The cautious answers, in the order of EveryQuestion.
const std::vector<std::string> kCautious = {"false", kCancel, "none", "none", "none",
                                            "false", "false", "none", "false", "falsefalse"};

std::vector<std::string> AskEveryQuestion()
{
    std::vector<std::string> answers;
    for (const Question& question : EveryQuestion())
        answers.push_back(question.ask());
    return answers;
}

} // namespace

TEST(DocShell, WithNoWindowEveryQuestionGetsItsCautiousAnswer)
{
    // A shell left installed by another test would answer instead of the defaults, so the test
    // stops here rather than compare the wrong answers.
    ASSERT_EQ(GetInstalledDocShell(), nullptr);
    EXPECT_EQ(AskEveryQuestion(), kCautious);
    // Nothing to show, nowhere to keep settings; a copy still counts as put, and work runs at once.
    DocMessageBox("だれも見ない");
    CTavorinDoc doc;
    DocDialog(&DocDialogs::masterListEditor, doc);
    EXPECT_TRUE(DocPutClipboardText("a"));
    EXPECT_EQ(DocUserSettings(), nullptr);
    EXPECT_EQ(DocInstallSettings(), nullptr);
    bool ran = false;
    // The flag is captured by reference and checked on the next line, which holds only if the work
    // has finished before the call returns.
    DocRunOnUiThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(DocRunAndWait([] { return 7; }), 7);
    DocProgress progress("出力", 2);
    EXPECT_TRUE(progress.Step("1"));
    EXPECT_FALSE(progress.IsCancelled());
}

TEST(DocShell, InstallingAgainReplacesAndUninstallingBringsTheCautiousAnswersBack)
{
    RecordingDocShell first;
    // Two answers for the two questions this shell gets: "1" takes the first and "3" the second,
    // while "2" goes to the other shell.
    first.yesNoAnswers = {true, true};
    EXPECT_TRUE(DocAskYesNo("1"));
    {
        RecordingDocShell second; // answers No: its script is empty
        EXPECT_FALSE(DocAskYesNo("2"));
        EXPECT_EQ(second.questions, std::vector<std::string>{"2"});
    }
    // The inner shell's scope has ended, and the outer one is back without being installed by
    // hand.
    EXPECT_EQ(GetInstalledDocShell(), &first);
    InstallDocShell(&first);
    EXPECT_TRUE(DocAskYesNo("3"));
    // Null uninstalls while first is still alive. The full round of questions that follows must
    // not reach it, so its record stays at "1" and "3".
    InstallDocShell(nullptr);
    EXPECT_EQ(AskEveryQuestion(), kCautious);
    EXPECT_EQ(first.questions, (std::vector<std::string>{"1", "3"}));
}

// The fake's own recording hooks answer from their empty scripts; each is replaced by one that throws.
TEST(DocShell, AWindowThatThrowsIsTracedAndCountsAsCancel)
{
    class Failing : public RecordingDocShell {
    public:
        bool AskYesNo(const std::string&, const std::string&, Answer) override { throw std::runtime_error("yes/no"); }
        Answer AskYesNoCancel(const std::string&, const std::string&, Answer) override { throw std::runtime_error("ync"); }
        std::optional<std::string> ChoosePath(const DocFileChoice&) override { throw std::runtime_error("path"); }
        std::optional<std::string> GetClipboardText() override { throw std::runtime_error("clipboard"); }
    } shell;
    // These scripts would yield "true" and "text" if the base hooks answered, so getting the
    // cautious answers shows that the throwing overrides were reached.
    shell.yesNoAnswers = {true};
    shell.clipboardText = "text";
    // The dialogs are replaceable function members, so they are swapped by assignment where the
    // hooks above are overridden.
    DocDialogs& dialogs = shell.Dialogs();
    dialogs.askPassword = [](const std::string&, PasswordCheck&) -> bool { throw std::runtime_error("password"); };
    dialogs.editPassword = [](std::string& word, std::string&) -> bool {
        word = "half";
        // An int is not a std::exception, so a handler that caught only that base class would let
        // this one through.
        throw 42;
    };
    dialogs.chooseStart = [](const std::vector<std::string>&) -> std::optional<int> { throw std::bad_alloc(); };
    dialogs.newYear = [](CTavorinDoc&) -> std::optional<NewYearSettings> { throw std::runtime_error("new year"); };
    dialogs.confirmImport = [](const std::string&, const std::string&) -> ImportConfirmAnswer {
        throw std::runtime_error("import");
    };
    std::vector<std::string> expected = kCautious;
    expected[6] = "falsehalf"; // what the editor wrote before it failed stays with the caller, who wipes it
    EXPECT_EQ(AskEveryQuestion(), expected);
}

TEST(DocShell, ModalWindowsComeUpWithoutTheWaitCursor)
{
    RecordingDocShell shell;
    {
        DocBusyCursor outer;
        {
            DocBusyCursor inner;
            DocMessageBox("止まりました");
            CTavorinDoc doc;
            DocDialog(&DocDialogs::masterListEditor, doc);
        }
    }
    // Nested cursors show as one: inner adds no entry, and each modal window is wrapped in "busy-"
    // and "busy+" even at depth two. The last "busy-" comes when outer ends.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"busy+", "busy-", "message:止まりました", "busy+", "busy-", "editor",
                                                   "busy+", "busy-"}));
}

TEST(DocShell, TheInstalledSettingsFilesReachTheDocument)
{
    RecordingDocShell shell;
    IniFile user;
    IniFile installation;
    user.SetInt("Setting", "FontSize", 18);
    shell.SetSettingFiles(&user, &installation);
    EXPECT_EQ(DocUserSettings(), &user);
    EXPECT_EQ(DocInstallSettings(), &installation);
    CTavorinDoc doc;
    EXPECT_EQ(doc.GetFontSize(), 18);
    EXPECT_TRUE(doc.SetFontSize(16));
    // The fallback is 0, so reading 16 proves the new size was stored in the user file.
    EXPECT_EQ(user.GetInt("Setting", "FontSize", 0), 16);
}

TEST(DocShell, RunAndWaitFromManyWorkersGivesEachItsOwnResultOnTheUiThread)
{
    RecordingDocShell shell;
    const std::thread::id ui = std::this_thread::get_id();
    constexpr int kWorkers = 8;
    std::vector<std::future<int>> results;
    std::atomic<int> finished = 0;
    for (int i = 0; i < kWorkers; ++i)
        results.push_back(std::async(std::launch::async, [&, i] {
            const int result = DocRunAndWait([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), ui);
                return i * i;
            });
            // Counted only after the worker has its result back, so pumping goes on until all
            // eight have been released.
            ++finished;
            return result;
        }));
    // Workers block until this thread runs their queued calls, so calling get() before pumping
    // would wait forever.
    ASSERT_TRUE(shell.PumpUntil([&] { return finished == kWorkers; }));
    for (int i = 0; i < kWorkers; ++i)
        EXPECT_EQ(results[static_cast<size_t>(i)].get(), i * i);
    // On the user-interface thread it runs at once, queueing nothing.
    EXPECT_EQ(DocRunAndWait([] { return std::string("now"); }), "now");
    // Still eight after the ninth call above, which shows that call was not queued.
    EXPECT_EQ(shell.CallsOf("run").size(), static_cast<size_t>(kWorkers));
}

TEST(DocShell, RunAndWaitRethrowsOnTheWorkerAndAQuestionFromAWorkerIsAskedOnTheUiThread)
{
    RecordingDocShell shell;
    shell.answers = {DocShell::Answer::No};
    auto failing = std::async(std::launch::async, [] {
        // The int return type is spelled out because a body that only throws would deduce void.
        return DocRunAndWait([]() -> int { throw std::runtime_error("壊れた"); });
    });
    auto asking = std::async(std::launch::async, [] { return DocAskYesNoCancel("保存しますか？"); });
    ASSERT_TRUE(shell.PumpUntil([&] {
        // A zero timeout polls without blocking, which leaves this thread free to run the calls
        // both workers wait for.
        return failing.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               asking.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(asking.get(), DocShell::Answer::No);
    const std::vector<RecordingDocShell::Call> asked = shell.CallsOf("yesnocancel");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].onUiThread);
    EXPECT_EQ(asked[0].text, "保存しますか？");
    EXPECT_EQ(asked[0].buttons, "YesNoCancel");
    EXPECT_EQ(asked[0].answer, "No");
}

TEST(DocShell, ACallTheUiThreadNeverRunsReleasesItsWaitingWorker)
{
    // Declared outside the shell's scope so that the result is collected after the shell is gone.
    std::future<int> waiting;
    {
        RecordingDocShell shell;
        waiting = std::async(std::launch::async, [] { return DocRunAndWait([] { return 1; }); });
        // Waits until the worker's call is recorded; dropping earlier would find nothing queued
        // and leave the worker waiting.
        while (shell.CallsOf("run").empty())
            std::this_thread::yield();
        // What an event loop that has ended does with the calls still queued.
        shell.DropPending();
    }
    EXPECT_THROW(waiting.get(), std::future_error);
}

TEST(DocShell, ACancelledProgressStopsTheJobAtItsNextStep)
{
    RecordingDocShell shell;
    // Step 1 is granted and step 2 refused, so "月報" appears in the shell's log but not in written.
    shell.cancelAtStep = 2;
    std::vector<std::string> written;
    // The job runs on a worker and writes each step only after the step was granted.
    std::thread job([&] {
        DocProgress progress("帳票出力", 4);
        for (const char* step : {"年間計画", "月報", "週報", "週案"}) {
            if (!progress.Step(step))
                return;
            written.push_back(step);
        }
    });
    // Joining first makes written and the log readable here without a race. Nothing is pumped
    // meanwhile, so the progress calls must run on the worker itself.
    job.join();
    EXPECT_EQ(written, std::vector<std::string>{"年間計画"});
    // There is no "finish" entry: the job returned early, and "progress-" comes from the
    // destructor alone.
    EXPECT_EQ(shell.log,
              (std::vector<std::string>{"progress:帳票出力", "step:年間計画", "step:月報", "progress-"}));
    for (const RecordingDocShell::Call& call : shell.calls)
        EXPECT_FALSE(call.onUiThread) << call.verb;
}

TEST(DocShell, ProgressGoesToTheViewWhileOneIsSetAndToTheShellOtherwise)
{
    struct View : DocProgressView {
        void SetTotal(int total) override { log.push_back("total:" + std::to_string(total)); }
        bool Step(const std::string& text) override
        {
            log.push_back("step:" + text);
            return text != "refused";
        }
        // Answers true even when no step was refused, so the check below can tell that the reply
        // came from the view.
        bool IsCancelled() override { return true; }
        void Finish() override { log.push_back("finish"); }
        std::vector<std::string> log;
    } view;
    RecordingDocShell shell;
    shell.SetProgressView(&view);
    {
        DocProgress progress("帳票出力", 3);
        EXPECT_TRUE(progress.Step("年間計画"));
        EXPECT_FALSE(progress.Step("refused"));
        EXPECT_TRUE(progress.IsCancelled());
        progress.Finish();
    }
    // One "finish" only, although the progress object is also destroyed after the explicit call.
    EXPECT_EQ(view.log, (std::vector<std::string>{"total:3", "step:年間計画", "step:refused", "finish"}));
    EXPECT_TRUE(shell.log.empty());

    // Null hands progress back to the shell, which then logs "finish" for the explicit call and
    // "progress-" at the end of the scope.
    shell.SetProgressView(nullptr);
    {
        DocProgress progress("帳票出力", 1);
        progress.Step("月報");
        progress.Finish();
    }
    EXPECT_EQ(shell.log, (std::vector<std::string>{"progress:帳票出力", "step:月報", "finish", "progress-"}));
}
