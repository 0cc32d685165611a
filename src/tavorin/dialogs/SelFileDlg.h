#pragma once

// The start choice of the first File > New of a run: one of the recent files, a new school year,
// another file, or (when the installation allows it) a new year by the older workbook import. It only
// answers the choice; the document acts on it.

#include "ResizeDialog.h"

#include <optional>
#include <string>
#include <vector>

class wxButton;

class CSelFileDlg : public CResizeDialog {
public:
    // What the buttons answer.
    static constexpr int kNewYear = 0;
    static constexpr int kNewYearOldImport = -1;
    static constexpr int kChooseFile = 5;
    static constexpr int kRecentCount = 4;

    // recentPaths: the recent-file list, most recent first (entries beyond four are not offered).
    CSelFileDlg(wxWindow* parent, std::vector<std::string> recentPaths, bool offerOldImport);

    // Preset to 0; set by the button that ends the dialog.
    int m_choice = kNewYear;

    wxButton* RecentButton(int index) const;

protected:
    bool OnInitDialog() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;
    void OnControlsMoved() override;

private:
    void UpdateRecentButtons();
    void Choose(int choice);

    std::vector<std::string> m_recentPaths;
    bool m_offerOldImport = false;
};

// The dialog as the document's start-choice hook: the choice, or empty for Cancel.
std::optional<int> ChooseStartWithDialog(wxWindow* parent, const std::vector<std::string>& recentPaths,
                                         bool offerOldImport);
