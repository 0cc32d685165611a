#pragma once

// "個別週集計": the pair-by-week summary with a subject to jump to, a week to scroll to and the rows,
// emphasis, correction, count set and running total to show.
//
// Its summary is costly to build on a large school, so the pane reads nothing of it while nobody
// looks: the grid is bound when the pane is first shown and, after new contents, again only while
// it is shown.

#include "SummaryPaneBase.h"

class CGridCtrlSubjectRoomWeek;
class CHeaderListComboBox;
class wxCheckBox;
class wxChoice;

class CGridSubjectRoomWeekSumCtrl : public CSummaryPaneBase {
public:
    static constexpr const char* kTemplate = "IDD_GRID_ROOM_WEEK_SUBJECT_SUM_CTRL";
    static constexpr const char* kFontSizeKey = "CGridSubjectRoomWeekSumCtrlFontSize";

    CGridSubjectRoomWeekSumCtrl(wxWindow* parent, CTavorinDoc& doc);
    CGridCtrlSubjectRoomWeek* GetGrid() const { return m_grid; }
    void BindWhenShown();
    bool IsBound() const { return m_bound; }

    // --- the grid ---
    bool OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                       const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;
    void OnScrolled(CGridCtrlBase2* grid, int bar, int pos) override;

    // --- the document ---
    void OnCurDateChanged(CTavorinDoc* doc, const Date& date) override;
    void OnDispRangeChanged(CTavorinDoc* doc) override;
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnMatrixUndoRedo(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnDrawSumOffsetTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;
    void OnDrawSettingChanged(CTavorinDoc* doc) override;

protected:
    void OnInitPane() override;

private:
    void BindGrid();
    void FillWeeks();
    void TakeRowKinds();
    void OnSubjectSelected();
    void SelectWeek(int index);
    void OnRowKindClicked(wxCheckBox* box, bool (CGridCtrlSubjectRoomWeek::*gridSetter)(bool),
                          bool (CTavorinDoc::*docSetter)(bool));

    CGridCtrlSubjectRoomWeek* m_grid;
    CHeaderListComboBox* m_subjects = nullptr;
    wxChoice* m_weeks = nullptr;
    wxChoice* m_colorCombo = nullptr;
    wxChoice* m_offsetCombo = nullptr;
    const CellBase2* m_subject = nullptr;
    const CellBase2* m_room = nullptr;
    const CellBase2* m_teacher = nullptr;
    bool m_guard = false;
    bool m_bound = false;
    bool m_started = false;
};
