#pragma once

// What every summary pane shares: a caption-less panel from its layout hosting one summary grid,
// listening to the grid and to the document, with a font-size button in the grid's header corner
// whose size (14, 16, 18) it keeps in the per-user settings under its own key.
//
// A derived pane makes its grid (new, not yet created), hands it to the constructor and does its own
// start in OnInitPane, which runs after the grid window exists with its font size.

#include "DialogBase.h"
#include "GridCtrlBase2.h"
#include "TavorinDocReceiver.h"

#include <functional>
#include <vector>

class CTavorinDoc;
class wxButton;

class CSummaryPaneBase : public CPaneDialogBase, public CGridCtrlBase2EventReceiver, public CTavorinDocReceiver {
public:
    static constexpr const char* kFontButton = "IDC_BUTTON_FONT_SIZE";

    CSummaryPaneBase(const char* templateName, wxWindow* parent, CTavorinDoc& doc, CGridCtrlBase2* grid,
                     const char* fontSizeKey);
    ~CSummaryPaneBase() override;

    CGridCtrlBase2* GetGridBase() const { return m_gridBase; }
    wxButton* GetFontButton() const { return m_fontButton; }
    // Next font size, 14 then 16 then 18 then 14, stored under the pane's key.
    void StepFontSize();
    // The frame's refresh after the views were updated: the grid takes its summary's rows, columns and
    // cell sizes afresh, the controls follow and everything is repainted.
    virtual void RefreshGrid();

    // --- the document ---
    void OnRedraw(CTavorinDoc* doc) override;

protected:
    bool OnInitDialog() override;
    virtual void OnInitPane() {}
    // Where the grid goes in the pane's client area; by default below the colour combo box.
    virtual wxRect GridRect();
    virtual void AfterLayout() {}

    // Runs the check whenever the pane may have come into view: its page shown, a paint, idle time.
    void WatchShowing(std::function<void()> check);
    // The layout's control by resource name.
    wxWindow* Ctrl(const char* name) const;
    void LayoutGrid();
    // The grid's three panes forget their layout and are laid out again.
    void ResetGridLayout();
    void RepaintGrid();
    // The font size the document's view uses rather than the pane's own.
    void FollowFontSize(int size);

    CTavorinDoc& m_doc;

private:
    void PlaceFontButton();

    CGridCtrlBase2* m_gridBase;
    const char* m_fontSizeKey;
    wxButton* m_fontButton = nullptr;
    bool m_registered = false;
};

// The period-type items of the term combo for a term count, each with its period type.
struct TermComboItem {
    const char* text;
    int periodType;
};
std::vector<TermComboItem> TermComboItems(int termCount);
