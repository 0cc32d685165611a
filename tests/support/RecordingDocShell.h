#pragma once

#include "DocShell.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The one fake shell of every test program. Installs itself for its lifetime (putting back what was
// installed before), takes the constructing thread as the user-interface thread, records every call
// it gets and answers from scripts; a script that has run out gives the cautious answer.
//
// Tasks queued for the user-interface thread wait until the test runs them (RunPending, PumpUntil), as
// an event loop would. All members may be read and scripted between calls; while other threads call
// the shell, use Calls() and the scripts only through the shell's lock (WithLock).
class RecordingDocShell : public DocShell {
public:
    struct Call {
        std::string verb;    // "message", "yesno", "yesnocancel", "busy+", "progress", a hook's name...
        std::string text;    // the message, question, hint or step text
        std::string caption; // the caption or title
        // "OK", "YesNo", "YesNoCancel" for messages and questions; a yes/no/cancel question whose
        // preset answer is not Yes adds it: "YesNoCancel/No"
        std::string buttons;
        std::string answer;  // the answer given, as text
        std::thread::id thread;
        bool onUiThread = false;
    };
    // The password prompt tries its entry and ends as told (an entry of none: Cancel).
    struct Prompt {
        std::optional<std::string> entry;
        bool endsWithOk = true;
    };
    struct Edit {
        std::string password;
        std::string hint;
    };

    RecordingDocShell();
    ~RecordingDocShell() override;

    void ShowMessage(const std::string& text, const std::string& caption) override;
    bool AskYesNo(const std::string& text, const std::string& caption, Answer preset) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption, Answer preset) override;
    void BeginBusy() override;
    void EndBusy() override;
    void BeginProgress(const std::string& title, int total) override;
    bool StepProgress(const std::string& text) override;
    bool IsProgressCancelled() override;
    void FinishProgress() override;
    void EndProgress() override;
    bool OpenWithDesktop(const std::string& path) override;
    bool IsUiThread() override;
    void RunOnUiThread(std::function<void()> task) override;
    std::optional<std::string> ChoosePath(const DocFileChoice& choice) override;
    bool PutClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;

    // Runs the queued tasks, also those they queue; the number run.
    int RunPending();
    // Runs queued tasks as they come until the condition holds; false when it still fails after ten
    // seconds (a test that waits longer has hung).
    bool PumpUntil(const std::function<bool()>& condition);
    // Throws the queued tasks away unrun.
    void DropPending();

    // The calls of one verb, in order.
    std::vector<Call> CallsOf(const std::string& verb) const;
    void WithLock(const std::function<void()>& action);

    // --- what was asked ---
    std::vector<Call> calls;
    // One line per call: "message:<text>", "yesno:<text>", "ask:<text>" (yes/no/cancel), "busy+",
    // "busy-", "open?", "save?<name>", "plan?<application period>", "start", "dialog" (new year), "editor" (master lists)...
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<std::string> questions; // both kinds
    std::vector<std::string> offeredRecent;
    std::vector<std::string> askedHints;
    std::vector<std::string> clipboardPuts;
    std::vector<std::string> opened; // what OpenWithDesktop was given, never launched
    std::vector<std::string> saveFolders; // where each document save choice was to open

    // --- the scripts ---
    std::deque<Answer> answers;     // yes/no/cancel
    std::deque<bool> yesNoAnswers; // yes/no
    std::deque<std::optional<int>> startChoices;
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;
    std::deque<Prompt> prompts;
    std::deque<std::optional<Edit>> edits;
    std::deque<ImportConfirmAnswer> importAnswers;
    std::deque<std::optional<PlanUpdateChoice>> planUpdates; // empty: Cancel
    std::deque<std::optional<WorkbookImportChoice>> importChoices; // empty: Cancel; the run is not installed
    std::optional<NewYearSettings> newYearSettings; // empty: Cancel
    std::function<void(CTavorinDoc&)> onNewYear;
    std::function<void(CTavorinDoc&)> onMasterListEditor;
    int newYearDialogs = 0;
    int masterListEditors = 0;
    std::optional<std::string> clipboardText;
    bool clipboardWorks = true;
    int cancelAtStep = 0; // the progress step (1 the first) at which the user cancels; 0 never

private:
    void Record(Call call, const std::string& line);
    void InstallRecordingDialogs();

    DocShell* m_previous;
    std::thread::id m_uiThread;
    mutable std::recursive_mutex m_mutex;
    std::mutex m_queueMutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_tasks;
    int m_stepsTaken = 0;
    bool m_cancelled = false;
};
