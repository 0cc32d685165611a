#include "DocShell.h"

namespace {

DocShell* g_shell = nullptr;
int g_busyDepth = 0; // wait cursors open; the shell sees one begin and one end for the outermost

// Takes the wait cursor down for the length of a modal window.
class ModalScope {
public:
    ModalScope()
        : m_hidden(g_shell && g_busyDepth > 0)
    {
        if (m_hidden)
            g_shell->EndBusy();
    }
    ~ModalScope()
    {
        if (m_hidden && g_shell)
            g_shell->BeginBusy();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    bool m_hidden;
};

} // namespace

void SetDocShell(DocShell* shell)
{
    g_shell = shell;
}

DocShell* GetDocShell()
{
    return g_shell;
}

void DocMessageBox(const std::string& text)
{
    if (!g_shell)
        return;
    ModalScope modal;
    g_shell->ShowMessage(text);
}

DocShell::Answer DocAskYesNoCancel(const std::string& text)
{
    if (!g_shell)
        return DocShell::Answer::Cancel;
    ModalScope modal;
    return g_shell->AskYesNoCancel(text);
}

std::optional<int> DocChooseStart(const std::vector<std::string>& recentPaths)
{
    if (!g_shell)
        return std::nullopt;
    ModalScope modal;
    return g_shell->ChooseStart(recentPaths);
}

std::optional<std::string> DocChooseOpenPath()
{
    if (!g_shell)
        return std::nullopt;
    ModalScope modal;
    return g_shell->ChooseOpenPath();
}

std::optional<std::string> DocChooseSavePath(const std::string& suggestedName)
{
    if (!g_shell)
        return std::nullopt;
    ModalScope modal;
    return g_shell->ChooseSavePath(suggestedName);
}

DocBusyCursor::DocBusyCursor()
{
    if (g_busyDepth++ == 0 && g_shell)
        g_shell->BeginBusy();
}

DocBusyCursor::~DocBusyCursor()
{
    if (--g_busyDepth == 0 && g_shell)
        g_shell->EndBusy();
}
