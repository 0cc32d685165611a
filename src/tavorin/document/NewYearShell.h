#pragma once

#include "TermInfo.h"

#include <optional>
#include <string>
#include <vector>

class CTavorinDoc;

// What the initial-settings dialog ("初期設定") hands back on OK.
struct NewYearSettings {
    int schoolYear = 0;       // the calendar year in which the school year begins
    int periodsPerDay = 6;    // 6, 7 or 8
    int weekPatternCount = 1; // 1 none, 2 A/B, 3 A/B/C
    int termCount = 0;
    std::vector<TermInfo> terms; // already moved into the school year
};

// The windows of the new-school-year flow beyond the document's own shell: its yes/no questions and
// its two modal dialogs. The application installs the real one; tests install one that answers from
// a script. With none installed every question is answered No and every dialog is cancelled.
class NewYearShell {
public:
    virtual ~NewYearShell() = default;

    virtual bool AskYesNo(const std::string& text) = 0;
    // The initial-settings dialog over the document, whose grade list it may edit; empty for Cancel.
    virtual std::optional<NewYearSettings> ShowNewYearDialog(CTavorinDoc& doc) = 0;
    // The master-list launcher ("マスタ情報編集"); it edits the document itself.
    virtual void ShowMasterListEditor(CTavorinDoc& doc) = 0;
};

// Installs the shell (null: none). The caller keeps it alive while installed.
void SetNewYearShell(NewYearShell* shell);
NewYearShell* GetNewYearShell();
