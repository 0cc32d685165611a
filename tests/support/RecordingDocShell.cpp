/*
 * Plays the user and the desktop for tests: each question takes its answer from the front of a
 * scripted queue or from a settable member, and Record notes the call in calls and mostly in log.
 * Both the shell's methods and the dialog hooks set in InstallRecordingDialogs work this way.
 * State seen by tests is guarded by the recursive m_mutex, which methods hold while they call
 * Record. Queued tasks have a lock of their own, m_queueMutex, and run only when RunPending or
 * PumpUntil is called.
 */
#include "RecordingDocShell.h"

#include "DocPassword.h"

#include <chrono>

namespace {

template <class T, class D>
T Pop(std::deque<T>& queue, const D& otherwise)
{
    // One object for both outcomes: g++ at -O1 took the move out of a second one for a read of an
    // uninitialised optional.
    T value = otherwise;
    // An empty queue is no error: the fallback is returned and nothing is consumed. In a queue of
    // optionals, a scripted empty entry is consumed and gives the same Cancel as a script that has
    // run out.
    if (!queue.empty()) {
        value = std::move(queue.front());
        queue.pop_front();
    }
    return value;
}

RecordingDocShell::Call Entry(std::string verb, std::string text = "", std::string caption = "",
                              std::string buttons = "", std::string answer = "")
{
    RecordingDocShell::Call call;
    call.verb = std::move(verb);
    call.text = std::move(text);
    call.caption = std::move(caption);
    call.buttons = std::move(buttons);
    call.answer = std::move(answer);
    return call;
}

const char* AnswerText(DocShell::Answer answer)
{
    switch (answer) {
    case DocShell::Answer::Yes: return "Yes";
    case DocShell::Answer::No: return "No";
    case DocShell::Answer::Cancel: break;
    }
    return "Cancel";
}

std::string PathText(const std::optional<std::string>& path)
{
    return path ? *path : "Cancel";
}

} // namespace

// The previous shell is read before InstallDocShell replaces it; read later, it would be this
// object itself.
RecordingDocShell::RecordingDocShell() : m_previous(GetInstalledDocShell()), m_uiThread(std::this_thread::get_id())
{
    InstallRecordingDialogs();
    InstallDocShell(this);
}

RecordingDocShell::~RecordingDocShell()
{
    // A shell installed after this one stays in place; only this one's own installation is undone.
    if (GetInstalledDocShell() == this)
        InstallDocShell(m_previous);
}

void RecordingDocShell::Record(Call call, const std::string& line)
{
    // Callers often hold this mutex already, which is why it is recursive. Taking it here as well
    // covers those that do not, such as BeginBusy, and keeps calls and log in the same order.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    call.thread = std::this_thread::get_id();
    call.onUiThread = call.thread == m_uiThread;
    calls.push_back(std::move(call));
    // RunOnUiThread passes an empty line, so its calls show in calls but not in log.
    if (!line.empty())
        log.push_back(line);
}

void RecordingDocShell::WithLock(const std::function<void()>& action)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    action();
}

std::vector<RecordingDocShell::Call> RecordingDocShell::CallsOf(const std::string& verb) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.verb == verb)
            found.push_back(call);
    return found;
}

void RecordingDocShell::ShowMessage(const std::string& text, const std::string& caption)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    messages.push_back(text);
    Record(Entry("message", text, caption, "OK", "OK"), "message:" + text);
}

bool RecordingDocShell::AskYesNo(const std::string& text, const std::string& caption, Answer preset)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    questions.push_back(text);
    const bool yes = Pop(yesNoAnswers, false);
    // Only a preset of No is marked: it gives "YesNo/No", while Yes and Cancel both give "YesNo".
    const std::string buttons = preset == Answer::No ? "YesNo/No" : "YesNo";
    Record(Entry("yesno", text, caption, buttons, yes ? "Yes" : "No"), "yesno:" + text);
    return yes;
}

DocShell::Answer RecordingDocShell::AskYesNoCancel(const std::string& text, const std::string& caption, Answer preset)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    questions.push_back(text);
    const Answer answer = Pop(answers, Answer::Cancel);
    const std::string buttons =
        preset == Answer::Yes ? std::string("YesNoCancel") : std::string("YesNoCancel/") + AnswerText(preset);
    Record(Entry("yesnocancel", text, caption, buttons, AnswerText(answer)), "ask:" + text);
    return answer;
}

void RecordingDocShell::BeginBusy()
{
    Record(Entry("busy+"), "busy+");
}

void RecordingDocShell::EndBusy()
{
    Record(Entry("busy-"), "busy-");
}

void RecordingDocShell::BeginProgress(const std::string& title, int total)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Each progress run starts afresh: a cancel in the run before does not carry over, and
    // cancelAtStep counts from this run's first step.
    m_stepsTaken = 0;
    m_cancelled = false;
    Record(Entry("progress", std::to_string(total), title), "progress:" + title);
}

bool RecordingDocShell::StepProgress(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // With cancelAtStep 2, the first step counts to 1 and returns true, and the second reaches 2
    // and returns false. Later steps are no longer counted and stay cancelled until the next
    // BeginProgress. With 0 the counter is never touched.
    if (!m_cancelled && cancelAtStep > 0 && ++m_stepsTaken >= cancelAtStep)
        m_cancelled = true;
    Record(Entry("step", text, "", "", m_cancelled ? "Cancel" : "OK"), "step:" + text);
    return !m_cancelled;
}

bool RecordingDocShell::IsProgressCancelled()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_cancelled;
}

void RecordingDocShell::FinishProgress()
{
    Record(Entry("finish"), "finish");
}

bool RecordingDocShell::OpenWithDesktop(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    opened.push_back(path);
    Record(Entry("open", path), "open:" + path);
    return true;
}

void RecordingDocShell::EndProgress()
{
    Record(Entry("progress-"), "progress-");
}

bool RecordingDocShell::IsUiThread()
{
    // Needs no lock, as m_uiThread is set in the constructor and not changed afterwards.
    return std::this_thread::get_id() == m_uiThread;
}

void RecordingDocShell::RunOnUiThread(std::function<void()> task)
{
    {
        // This lock is released before Record takes m_mutex, so no thread waits for m_mutex while
        // it holds the queue.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_tasks.push_back(std::move(task));
        m_queued.notify_all();
    }
    // Recorded last: a test that sees the call may drop what is queued and end this shell at once.
    Record(Entry("run"), "");
}

int RecordingDocShell::RunPending()
{
    int run = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_tasks.empty())
                return run;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs with the queue unlocked, because a task may call RunOnUiThread, which locks
        // m_queueMutex, and that mutex is not recursive. What it queues is run by a later turn of
        // this loop.
        task();
        ++run;
    }
}

void RecordingDocShell::DropPending()
{
    // Declared outside the locked block so that the tasks, and whatever they captured, are
    // destroyed after the lock is released; a destructor among them may then use the queue.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped.swap(m_tasks);
    }
}

bool RecordingDocShell::PumpUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        RunPending();
        if (condition())
            return true;
        // The condition gets one last look after the deadline. The time is checked only between
        // rounds, so a task that blocks is not cut short.
        if (std::chrono::steady_clock::now() > end)
            return condition();
        // The condition may turn true without a task (a worker finishing): look again every few ms.
        std::unique_lock<std::mutex> lock(m_queueMutex);
        // The predicate catches a task queued between RunPending and this lock, whose notification
        // would otherwise be missed. The lock ends with this turn of the loop, before RunPending
        // takes it again.
        m_queued.wait_for(lock, std::chrono::milliseconds(5), [this] { return !m_tasks.empty(); });
    }
}

std::optional<std::string> RecordingDocShell::ChoosePath(const DocFileChoice& choice)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::optional<std::string> path;
    std::string line;
    switch (choice.kind) {
    case DocFileChoice::Kind::Document:
        // Saving and opening have separate scripts, but documents to open, workbooks and folders
        // all draw on openPaths, so that script must follow the order in which they are asked for.
        path = Pop(choice.save ? savePaths : openPaths, std::optional<std::string>());
        line = choice.save ? "save?" + choice.suggested : "open?";
        if (choice.save)
            saveFolders.push_back(choice.folder);
        break;
    case DocFileChoice::Kind::Workbook:
    case DocFileChoice::Kind::Folder:
        path = Pop(openPaths, std::optional<std::string>());
        line = choice.kind == DocFileChoice::Kind::Folder ? "folder?" : "workbook?";
        break;
    }
    // The verb is the whole log line, so a save with the suggested name "plan" is found by
    // CallsOf("save?plan"), not by "save?".
    Record(Entry(line, choice.suggested, choice.title, "", PathText(path)), line);
    return path;
}

bool RecordingDocShell::PutClipboardText(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A clipboard that fails keeps its former text, and the attempt shows only in calls and log,
    // with the answer "Cancel".
    if (clipboardWorks) {
        clipboardPuts.push_back(text);
        clipboardText = text;
    }
    Record(Entry("clipboard+", text, "", "", clipboardWorks ? "OK" : "Cancel"), "clipboard+");
    return clipboardWorks;
}

std::optional<std::string> RecordingDocShell::GetClipboardText()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Record(Entry("clipboard?", "", "", "", PathText(clipboardText)), "clipboard?");
    return clipboardText;
}

void RecordingDocShell::InstallRecordingDialogs()
{
    DocDialogs& dialogs = Dialogs();
    dialogs.askPassword = [this](const std::string& hint, PasswordCheck& check) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        askedHints.push_back(hint);
        const Prompt prompt = Pop(prompts, Prompt{std::nullopt, false});
        // The entry is tried even when the prompt then ends with Cancel. What Check finds does not
        // alter the answer, which follows from the script alone; without an entry Check is not
        // called and the answer is Cancel.
        if (prompt.entry)
            check.Check(*prompt.entry);
        const bool ok = prompt.entry && prompt.endsWithOk;
        Record(Entry("askPassword", hint, "", "", ok ? "OK" : "Cancel"), "password?" + hint);
        return ok;
    };
    dialogs.editPassword = [this](std::string& password, std::string& hint) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::optional<Edit> edit = Pop(edits, std::optional<Edit>());
        // On Cancel the caller's password and hint are left as they were.
        if (edit) {
            password = edit->password;
            hint = edit->hint;
        }
        Record(Entry("editPassword", "", "", "", edit ? "OK" : "Cancel"), "editpassword");
        return edit.has_value();
    };
    dialogs.chooseStart = [this](const std::vector<std::string>& recentPaths) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Holds only the list offered last; an earlier one is overwritten.
        offeredRecent = recentPaths;
        const std::optional<int> choice = Pop(startChoices, std::optional<int>());
        Record(Entry("chooseStart", "", "", "", choice ? std::to_string(*choice) : "Cancel"), "start");
        return choice;
    };
    dialogs.newYear = [this](CTavorinDoc& doc) {
        // Recorded before onNewYear runs, so whatever the hook makes the shell do comes later in
        // the log. The settings are read again for the return, so a hook that changes
        // newYearSettings changes the result but not the recorded answer. They are no queue: each
        // dialog gets the same ones.
        Record(Entry("newYear", "", "", "", newYearSettings ? "OK" : "Cancel"), "dialog");
        ++newYearDialogs;
        if (onNewYear)
            onNewYear(doc);
        return newYearSettings;
    };
    dialogs.masterListEditor = [this](CTavorinDoc& doc) {
        Record(Entry("masterListEditor"), "editor");
        ++masterListEditors;
        if (onMasterListEditor)
            onMasterListEditor(doc);
    };
    dialogs.exportWorkbooks = [this](CTavorinDoc&) { Record(Entry("exportWorkbooks"), "export"); };
    dialogs.confirmImport = [this](const std::string& title, const std::string& message) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const ImportConfirmAnswer answer = Pop(importAnswers, ImportConfirmAnswer());
        Record(Entry("confirmImport", message, title, "YesNo", answer.yes ? "Yes" : "No"), "import?" + title);
        return answer;
    };
    dialogs.chooseImport = [this](CTavorinDoc&) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::optional<WorkbookImportChoice> choice = Pop(importChoices, std::optional<WorkbookImportChoice>());
        Record(Entry("chooseImport", "", "", "", choice ? choice->path : "Cancel"), "importdialog");
        return choice;
    };
    dialogs.updatePlan = [this](const std::string& applyPeriod) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::optional<PlanUpdateChoice> choice = Pop(planUpdates, std::optional<PlanUpdateChoice>());
        Record(Entry("updatePlan", applyPeriod, "", "", choice ? std::to_string(choice->method) : "Cancel"),
               "plan?" + applyPeriod);
        return choice;
    };
}
