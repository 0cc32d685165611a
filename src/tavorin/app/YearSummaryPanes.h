#pragma once

// The two small panes of the year: the year plan's hours per hour type and grade, docked with the
// other summaries, and the standard week, which lives only inside the standard-hours dialog.

#include "ResizeDialog.h"
#include "SummaryPaneBase.h"

class CGridCtrlYearScheduleSum;
class CGridCtrlYearHour;

class CGridYearScheduleSumCtrl : public CSummaryPaneBase {
public:
    static constexpr const char* kTemplate = "IDD_GRID_YEAR_SCHEDULE_SUM_CTRL";
    static constexpr const char* kFontSizeKey = "CGridYearScheduleSumCtrlFontSize";

    CGridYearScheduleSumCtrl(wxWindow* parent, CTavorinDoc& doc);
    CGridCtrlYearScheduleSum* GetGrid() const { return m_grid; }

    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnDispRangeChanged(CTavorinDoc* doc) override;
    void OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnFontSizeChanged(CTavorinDoc* doc) override;

protected:
    void OnInitPane() override;
    wxRect GridRect() override;

private:
    CGridCtrlYearScheduleSum* m_grid;
};

class CGridYearHourCtrl : public CSummaryPaneBase {
public:
    static constexpr const char* kTemplate = "IDD_GRID_YEAR_HOUR_CTRL";
    static constexpr const char* kFontSizeKey = "CGridYearHourCtrlFontSize";

    CGridYearHourCtrl(wxWindow* parent, CTavorinDoc& doc);
    ~CGridYearHourCtrl() override;
    CGridCtrlYearHour* GetGrid() const { return m_grid; }

    // --- the grid ---
    bool OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                       const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;

    // --- the document ---
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnEditLockChanged(CTavorinDoc* doc) override;
    void OnMatrixUndoRedo(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnDrawSumOffsetTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

protected:
    void OnInitPane() override;
    wxRect GridRect() override;

private:
    CGridCtrlYearHour* m_grid;
};

// "標準コマ設定": the standard week in a resizable dialog. It applies nothing itself; the frame's
// standard-hours edit reads the matrix after OK.
class CEditDefaoutYearHourDlg : public CResizeDialog {
public:
    static constexpr const char* kTemplate = "IDD_EDIT_DEFAOUT_YEAR_HOUR_DLG";

    CEditDefaoutYearHourDlg(wxWindow* parent, CTavorinDoc& doc);
    CGridYearHourCtrl* GetPane() const { return m_pane; }

protected:
    bool OnInitDialog() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;

private:
    void PlacePane();

    CTavorinDoc& m_doc;
    MatrixPtr m_matrix; // held while the dialog is open
    CGridYearHourCtrl* m_pane = nullptr;
};
