#pragma once

#include "DocShell.h"

#include <memory>
#include <string>
#include <vector>

class WxDocProgress;

// The document's shell on the screen: message boxes under the program's caption over the main window,
// the wait cursor, a progress dialog, the event loop's queue for the user-interface thread, the file
// dialogs, the system clipboard, and the document's dialogs: the wx ones that exist, a placeholder
// answering Cancel for each of the others (the list is in the constructor).
class WxDocShell : public DocShell {
public:
    // The settings files are not owned; they outlive the shell.
    WxDocShell(IniFile* userSettings, const IniFile* installSettings);
    ~WxDocShell() override;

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

    // The dialog hooks that answer through a placeholder, by their member names in DocDialogs.
    const std::vector<std::string>& GetPlaceholders() const { return m_placeholders; }

private:
    // Fills the hook with an answer of Cancel (the default result) until its dialog exists.
    template <class R, class... A>
    void Placeholder(std::function<R(A...)>& hook, const char* name);

    std::vector<std::string> m_placeholders;
    std::unique_ptr<WxDocProgress> m_progress;
};
