#pragma once

#include <optional>
#include <string>
#include <vector>

// What the document needs of the screen: message boxes, a yes/no/cancel question, the wait cursor
// and the few modal choices of the document manager. The application installs the real one; tests
// install one that records the texts and answers from a script. With none installed, messages go
// nowhere and questions get their cautious answer (Cancel, no choice).
class DocShell {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~DocShell() = default;

    virtual void ShowMessage(const std::string& text) = 0;
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The start choice of the first File > New: 0 new year, -1 new year from the older workbook, 1 to 4
    // a recent file (only entries given are offered), 5 choose a file; empty for Cancel.
    virtual std::optional<int> ChooseStart(const std::vector<std::string>& recentPaths) = 0;
    // A file to open, or to save under; empty for Cancel.
    virtual std::optional<std::string> ChooseOpenPath() = 0;
    virtual std::optional<std::string> ChooseSavePath(const std::string& suggestedName) = 0;
};

// Installs the shell (null: none). The caller keeps it alive while installed.
void SetDocShell(DocShell* shell);
DocShell* GetDocShell();

// The helpers the document calls. A modal window never comes up under the wait cursor: the cursor
// is taken down first and put back afterwards.
void DocMessageBox(const std::string& text);
DocShell::Answer DocAskYesNoCancel(const std::string& text);
std::optional<int> DocChooseStart(const std::vector<std::string>& recentPaths);
std::optional<std::string> DocChooseOpenPath();
std::optional<std::string> DocChooseSavePath(const std::string& suggestedName);

// The wait cursor for the lifetime of the object; nests.
class DocBusyCursor {
public:
    DocBusyCursor();
    ~DocBusyCursor();
    DocBusyCursor(const DocBusyCursor&) = delete;
    DocBusyCursor& operator=(const DocBusyCursor&) = delete;
};
