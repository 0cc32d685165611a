#include "DocShell.h"

#include "Log.h"

#include <atomic>
#include <exception>

namespace {

// No window: nothing is shown, every question gets its cautious answer, and there is no other thread
// to hand work to.
class NoWindowShell : public DocShell {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&, Answer) override { return false; }
    Answer AskYesNoCancel(const std::string&, const std::string&, Answer) override { return Answer::Cancel; }
    void BeginBusy() override {}
    void EndBusy() override {}
    void BeginProgress(const std::string&, int) override {}
    // True means go on: a job without a window must not take the missing display for a cancel.
    bool StepProgress(const std::string&) override { return true; }
    bool IsProgressCancelled() override { return false; }
    void FinishProgress() override {}
    void EndProgress() override {}
    bool OpenWithDesktop(const std::string&) override { return false; }
    bool IsUiThread() override { return true; }
    void RunOnUiThread(std::function<void()> task) override { task(); }
    std::optional<std::string> ChoosePath(const DocFileChoice&) override { return std::nullopt; }
    // The text counts as put, so that a copy still works as an internal copy.
    bool PutClipboardText(const std::string&) override { return true; }
    std::optional<std::string> GetClipboardText() override { return std::nullopt; }
};

NoWindowShell& Cautious()
{
    // Built on first use, so it is ready even for a call made while other static objects are still
    // being set up.
    static NoWindowShell shell;
    return shell;
}

// Atomic because worker threads read it through GetDocShell.
std::atomic<DocShell*> g_installed{nullptr};
// A plain int is enough: DocBusyCursor counts only on that thread, and ModalScope is created
// inside calls that DocRunAndWait brings there.
int g_busyDepth = 0; // wait cursors open on the user-interface thread

// Runs a verb on the user-interface thread; a failing window counts as the cautious answer.
template <class R, class Verb>
R Ask(const char* what, const R& cautious, Verb verb, bool modal)
{
    // Capturing by reference works because DocRunAndWait does not return before the call has run
    // or been dropped.
    return DocRunAndWait([&]() -> R {
        // Declared outside the try block, so the wait cursor comes back only after a failure has
        // been traced.
        std::optional<docshell_detail::ModalScope> scope;
        if (modal)
            scope.emplace();
        try {
            return verb(GetDocShell());
        } catch (const std::exception& e) {
            docshell_detail::TraceFailure(what, e.what());
        } catch (...) {
            docshell_detail::TraceFailure(what, "unknown exception");
        }
        return cautious;
    });
}

} // namespace

void InstallDocShell(DocShell* shell)
{
    g_installed = shell;
}

DocShell* GetInstalledDocShell()
{
    return g_installed;
}

DocShell& GetDocShell()
{
    DocShell* shell = g_installed;
    return shell ? *shell : Cautious();
}

namespace docshell_detail {

// The count itself stays as it is, so the busy cursors open around the window still balance when
// they close. m_hidden makes the destructor put back only what was taken down here.
ModalScope::ModalScope() : m_hidden(g_busyDepth > 0)
{
    if (m_hidden)
        GetDocShell().EndBusy();
}

ModalScope::~ModalScope()
{
    if (m_hidden)
        GetDocShell().BeginBusy();
}

void TraceFailure(const char* what, const char* detail) noexcept
{
    // The function is noexcept, so an exception from the log would end the program; a failed trace
    // is dropped instead.
    try {
        Log log("DocShell", true, false);
        log.Write("%s: %s", what, detail);
    } catch (...) {
    }
}

} // namespace docshell_detail

void DocMessageBox(const std::string& text, const std::string& caption)
{
    // The bool has no meaning for the caller; Ask just needs a value to return.
    Ask<bool>("message failed", false, [&](DocShell& shell) {
        shell.ShowMessage(text, caption);
        return true;
    }, true);
}

bool DocAskYesNo(const std::string& text, const std::string& caption, DocShell::Answer preset)
{
    // The preset only picks the button Enter gives; a failing window answers No even when the
    // preset is Yes.
    return Ask<bool>("question failed", false, [&](DocShell& shell) { return shell.AskYesNo(text, caption, preset); },
                     true);
}

DocShell::Answer DocAskYesNoCancel(const std::string& text, const std::string& caption, DocShell::Answer preset)
{
    return Ask<DocShell::Answer>("question failed", DocShell::Answer::Cancel,
                                 [&](DocShell& shell) { return shell.AskYesNoCancel(text, caption, preset); }, true);
}

std::optional<std::string> DocChoosePath(const DocFileChoice& choice)
{
    return Ask<std::optional<std::string>>("file choice failed", std::nullopt,
                                           [&](DocShell& shell) { return shell.ChoosePath(choice); }, true);
}

std::optional<std::string> DocChooseOpenPath()
{
    return DocChoosePath(DocFileChoice());
}

std::optional<std::string> DocChooseSavePath(const std::string& suggestedName, const std::string& folder)
{
    DocFileChoice choice;
    choice.save = true;
    choice.suggested = suggestedName;
    choice.folder = folder;
    return DocChoosePath(choice);
}

bool DocPutClipboardText(const std::string& text)
{
    // Not modal: no window comes up, so a wait cursor may stay.
    return Ask<bool>("clipboard failed", false, [&](DocShell& shell) { return shell.PutClipboardText(text); },
                     false);
}

std::optional<std::string> DocGetClipboardText()
{
    return Ask<std::optional<std::string>>("clipboard failed", std::nullopt,
                                           [&](DocShell& shell) { return shell.GetClipboardText(); }, false);
}

IniFile* DocUserSettings()
{
    // Read directly on the calling thread, without Ask. The result is null as long as the shell
    // has no settings file, so callers must check it.
    return GetDocShell().GetUserSettings();
}

const IniFile* DocInstallSettings()
{
    return GetDocShell().GetInstallSettings();
}

void DocRunOnUiThread(std::function<void()> task)
{
    // Nobody waits for this task, so its exceptions have to end here; DocRunAndWait hands them to
    // its caller instead.
    GetDocShell().RunOnUiThread([task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& e) {
            docshell_detail::TraceFailure("task failed", e.what());
        } catch (...) {
            docshell_detail::TraceFailure("task failed", "unknown exception");
        }
    });
}

DocBusyCursor::DocBusyCursor() : m_counted(GetDocShell().IsUiThread())
{
    // Only the outermost cursor reaches the shell: two nested ones take the depth from 0 to 1 to 2
    // with one BeginBusy, and EndBusy comes when it is back at 0.
    if (m_counted && g_busyDepth++ == 0)
        GetDocShell().BeginBusy();
}

DocBusyCursor::~DocBusyCursor()
{
    if (m_counted && --g_busyDepth == 0)
        GetDocShell().EndBusy();
}

// Shell and view are picked once, so the job ends on the display it began on even if another is
// set meanwhile; both must outlive this object. m_shell has to be declared before m_view, which is
// read from it.
DocProgress::DocProgress(const std::string& title, int total)
    : m_shell(GetDocShell()), m_view(m_shell.GetProgressView())
{
    if (m_view)
        m_view->SetTotal(total);
    else
        m_shell.BeginProgress(title, total);
}

DocProgress::~DocProgress()
{
    // The view belongs to whoever set it, so there is nothing to close here.
    if (m_view)
        return;
    // An exception leaving a destructor would end the program.
    try {
        m_shell.EndProgress();
    } catch (...) {
        docshell_detail::TraceFailure("progress failed", "end");
    }
}

bool DocProgress::Step(const std::string& text)
{
    try {
        return m_view ? m_view->Step(text) : m_shell.StepProgress(text);
    } catch (const std::exception& e) {
        // A progress window that fails can no longer be cancelled: stop rather than run on blind.
        docshell_detail::TraceFailure("progress failed", e.what());
    }
    return false;
}

bool DocProgress::IsCancelled()
{
    try {
        return m_view ? m_view->IsCancelled() : m_shell.IsProgressCancelled();
    } catch (const std::exception& e) {
        docshell_detail::TraceFailure("progress failed", e.what());
    }
    // A failed query counts as cancelled, in line with the false that Step gives.
    return true;
}

void DocProgress::Finish()
{
    try {
        if (m_view)
            m_view->Finish();
        else
            m_shell.FinishProgress();
    } catch (const std::exception& e) {
        docshell_detail::TraceFailure("progress failed", e.what());
    }
}
