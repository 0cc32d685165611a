#pragma once

#include "DocDialogs.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class IniFile;

// A window that shows one job's progress in place of the shell's own while it runs the job (the
// report jobs' progress dialog). Called from the job's thread.
class DocProgressView {
public:
    virtual ~DocProgressView() = default;
    // Starts the count again with `total` steps and forgets a cancel.
    virtual void SetTotal(int total) = 0;
    // Announces the next step; false once the user has cancelled.
    virtual bool Step(const std::string& text) = 0;
    virtual bool IsCancelled() = 0;
    // The last step is done: the display shows the job complete while it ends.
    virtual void Finish() = 0;
};

// What to choose in a file dialog.
struct DocFileChoice {
    enum class Kind { Document, Workbook, Folder };
    Kind kind = Kind::Document;
    bool save = false;
    std::string title;     // empty: the usual one of such a choice ("ファイルを開く"...)
    std::string suggested; // the file name offered when saving, or the path to start from
    std::string folder;    // where a document's save opens; empty: the user's home
};

// Everything the document and the jobs above it ask of the screen, in one installed object: messages
// and questions, the wait cursor, progress, the user-interface thread, file choices and the clipboard
// (the verbs below), the document's own dialogs (DocDialogs) and the two settings files. The application
// installs the wx one at start; the tests install one recording fake. With none installed a cautious
// stand-in answers: messages go nowhere, questions get Cancel (or No), choices get nothing, tasks run at
// once on the calling thread, the clipboard takes any text and has none.
//
// Callers use the Doc... helpers below, not the verbs: the helpers take the wait cursor down for a
// modal window, bring a worker's question to the user-interface thread and wait for the answer, and
// turn a failing window into the cautious answer (traced). Implementations may assume that every verb
// but the progress ones and RunOnUiThread is called on the user-interface thread.
class DocShell {
public:
    enum class Answer { Yes, No, Cancel };

    DocShell() = default;
    virtual ~DocShell() = default;
    DocShell(const DocShell&) = delete;
    DocShell& operator=(const DocShell&) = delete;

    // An empty caption means the program's own.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // preset: the answer Enter gives, the button that has the focus when the box comes up (Yes or No
    // for a question without Cancel).
    virtual bool AskYesNo(const std::string& text, const std::string& caption, Answer preset) = 0;
    virtual Answer AskYesNoCancel(const std::string& text, const std::string& caption, Answer preset) = 0;

    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

    // A long job's progress, from any thread. Step announces the next of `total` steps and answers
    // false once the user has cancelled: the job stops there.
    virtual void BeginProgress(const std::string& title, int total) = 0;
    virtual bool StepProgress(const std::string& text) = 0;
    virtual bool IsProgressCancelled() = 0;
    // The last step is done; the display stays until EndProgress.
    virtual void FinishProgress() = 0;
    virtual void EndProgress() = 0;

    virtual bool IsUiThread() = 0;
    // Queues the task for the user-interface thread and returns at once, from any thread. A task that
    // can no longer run (the program is ending) is destroyed without running.
    virtual void RunOnUiThread(std::function<void()> task) = 0;

    // A path, or empty for Cancel.
    virtual std::optional<std::string> ChoosePath(const DocFileChoice& choice) = 0;

    // False when the clipboard could not be opened.
    virtual bool PutClipboardText(const std::string& text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::optional<std::string> GetClipboardText() = 0;

    // Opens a folder or a file in the application the desktop chooses for it; false when none
    // could be started.
    virtual bool OpenWithDesktop(const std::string& path) = 0;

    // While a view is set, DocProgress reports to it instead of the progress verbs above.
    void SetProgressView(DocProgressView* view) { m_progressView = view; }
    DocProgressView* GetProgressView() const { return m_progressView; }

    DocDialogs& Dialogs() { return m_dialogs; }
    const DocDialogs& Dialogs() const { return m_dialogs; }

    // The per-user settings file ("Tavorin.ini": loaded at start, written when the document is torn
    // down) and the installation's read-only one ("TavorinSetting.ini"); null: defaults, nothing kept.
    void SetSettingFiles(IniFile* user, const IniFile* installation)
    {
        m_userSettings = user;
        m_installSettings = installation;
    }
    IniFile* GetUserSettings() const { return m_userSettings; }
    const IniFile* GetInstallSettings() const { return m_installSettings; }

private:
    DocDialogs m_dialogs;
    std::atomic<DocProgressView*> m_progressView{nullptr};
    IniFile* m_userSettings = nullptr;
    const IniFile* m_installSettings = nullptr;
};

// Installs the shell (null: the cautious stand-in again); installing again replaces. The caller keeps
// the shell alive while it is installed.
void InstallDocShell(DocShell* shell);
// The installed shell, or null.
DocShell* GetInstalledDocShell();
// The installed shell, or the cautious stand-in.
DocShell& GetDocShell();

// --- the helpers the document calls ---
void DocMessageBox(const std::string& text, const std::string& caption = std::string());
bool DocAskYesNo(const std::string& text, const std::string& caption = std::string(),
                 DocShell::Answer preset = DocShell::Answer::Yes);
DocShell::Answer DocAskYesNoCancel(const std::string& text, const std::string& caption = std::string(),
                                   DocShell::Answer preset = DocShell::Answer::Yes);
std::optional<std::string> DocChoosePath(const DocFileChoice& choice);
// A document file to open, or to save under (the suggested name without its extension).
std::optional<std::string> DocChooseOpenPath();
std::optional<std::string> DocChooseSavePath(const std::string& suggestedName, const std::string& folder = std::string());
bool DocPutClipboardText(const std::string& text);
std::optional<std::string> DocGetClipboardText();
IniFile* DocUserSettings();
const IniFile* DocInstallSettings();

// Queues the task for the user-interface thread; an exception it throws is traced and dropped.
void DocRunOnUiThread(std::function<void()> task);

// Runs the task on the user-interface thread and returns its result: at once when called there, else
// queued while the caller blocks until it has run. Its exception is rethrown to the caller; a task
// that could not run any more throws std::future_error.
template <class F>
std::invoke_result_t<F&> DocRunAndWait(F&& task)
{
    using R = std::invoke_result_t<F&>;
    DocShell& shell = GetDocShell();
    if (shell.IsUiThread())
        return task();
    // Shared with the queued call, so that a call the shell drops unrun breaks the promise instead of
    // leaving the caller waiting.
    auto packaged = std::make_shared<std::packaged_task<R()>>(std::forward<F>(task));
    std::future<R> result = packaged->get_future();
    shell.RunOnUiThread([packaged = std::move(packaged)] { (*packaged)(); });
    return result.get();
}

namespace docshell_detail {
// Takes the wait cursor down for a modal window and puts it back afterwards.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    bool m_hidden;
};
void TraceFailure(const char* what, const char* detail) noexcept;
} // namespace docshell_detail

// Shows one of the document's dialogs through its hook, on the user-interface thread; a hook that is
// not installed, or that throws, answers the cautious default.
template <class R, class... Params, class... Args>
R DocDialog(std::function<R(Params...)> DocDialogs::*hook, Args&&... args)
{
    auto show = [&]() -> R {
        const std::function<R(Params...)> window = GetDocShell().Dialogs().*hook;
        if (!window) {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        docshell_detail::ModalScope modal;
        try {
            return window(std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            docshell_detail::TraceFailure("dialog failed", e.what());
        } catch (...) {
            docshell_detail::TraceFailure("dialog failed", "unknown exception");
        }
        if constexpr (!std::is_void_v<R>)
            return R{};
    };
    return DocRunAndWait(show);
}

// The wait cursor for the lifetime of the object, on the user-interface thread; nests. Elsewhere it
// does nothing: a worker's progress shows that it works.
class DocBusyCursor {
public:
    DocBusyCursor();
    ~DocBusyCursor();
    DocBusyCursor(const DocBusyCursor&) = delete;
    DocBusyCursor& operator=(const DocBusyCursor&) = delete;

private:
    bool m_counted;
};

// A long job's progress for the lifetime of the object, from any thread: in the shell's progress
// view when one is set (the job runs under the report jobs' progress dialog), else through its verbs.
class DocProgress {
public:
    DocProgress(const std::string& title, int total);
    ~DocProgress();
    DocProgress(const DocProgress&) = delete;
    DocProgress& operator=(const DocProgress&) = delete;

    // Announces the next step; false once the user has cancelled, and the job then stops.
    bool Step(const std::string& text);
    bool IsCancelled();
    // The last step is done.
    void Finish();

private:
    DocShell& m_shell;
    DocProgressView* m_view;
};
