#pragma once

#include "DocShell.h"

// The document's shell on the screen: message boxes under the program's caption over the main
// window, the wait cursor and the file dialogs for document files.
class WxDocShell : public DocShell {
public:
    void ShowMessage(const std::string& text) override;
    Answer AskYesNoCancel(const std::string& text) override;
    void BeginBusy() override;
    void EndBusy() override;
    // The start-choice dialog does not exist yet: File > New goes straight on as if cancelled.
    std::optional<int> ChooseStart(const std::vector<std::string>& recentPaths) override;
    std::optional<std::string> ChooseOpenPath() override;
    std::optional<std::string> ChooseSavePath(const std::string& suggestedName) override;
};
