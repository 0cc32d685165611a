#pragma once

#include "CellPosition.h"
#include "DialogBase.h"
#include "TavorinDocReceiver.h"

#include <functional>
#include <string>

class CTavorinDoc;
class wxCheckBox;
class wxComboBox;

// The search pane: the user types a keyword and presses "検索"; the main view's grid finds, selects
// and shows the next cell containing it, and the pane remembers where to go on. When a pass comes back
// to its first hit the pane says so and the next press starts a new pass; a change of date, selection,
// edit lock, view type or the whole document starts a new pass too. The keywords used are a history
// of at most kMaxWords kept in the pane's settings file.
class CSearchCtrl : public CPaneDialogBase, public CTavorinDocReceiver {
public:
    static constexpr int kMaxWords = 30;
    // The grid search of the main view: key, step, start (null: from the grid's own place); the hit,
    // or (-1, -1).
    using Finder = std::function<CPoint(const std::string& key, const CPoint& step, const CPoint* start)>;

    CSearchCtrl(wxWindow* parent, CTavorinDoc& doc, Finder finder);
    ~CSearchCtrl() override;

    std::string GetIniFileName() override { return "SearcCtrl.ini"; }
    void LoadSetting(IniFile& file) override;
    void SaveSetting(IniFile& file) override;

    // One press of "検索".
    void OnSearch();
    // What "閉じる" does: the frame hides the pane.
    void SetCloseHandler(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    void OnCurDateChanged(CTavorinDoc* doc, const Date& date) override;
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnEditLockChanged(CTavorinDoc* doc) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

protected:
    bool OnInitDialog() override;

private:
    // Tells the user in a box, then gives the keys back to the keyword.
    void Say(const wxString& message, const wxString& caption);
    void StartNewPass();

    CTavorinDoc& m_doc;
    Finder m_finder;
    std::function<void()> m_onClose;
    wxComboBox* m_keyword = nullptr;
    wxCheckBox* m_backwards = nullptr;
    bool m_searching = false;
    CPoint m_position{-1, -1};
    bool m_hasFirstHit = false;
    CPoint m_firstHit{-1, -1};
};
