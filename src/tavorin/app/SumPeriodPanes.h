#pragma once

// The class-by-subject and the teacher-by-subject panes: a summary over the document's sum period,
// which both choose with the same controls (two dates, "今月末", the term combo), and the colour,
// correction and count choices of their grids.

#include "SummaryPaneBase.h"

#include <functional>

class CDateTimeCtrlEx;
class CGridCtrlRoomSubject2;
class CGridCtrlTeacherSubject;
class CTavorinView;
class MatrixBase2;
class wxChoice;
class wxCheckBox;

class CSumPeriodPaneBase : public CSummaryPaneBase {
public:
    using CSummaryPaneBase::CSummaryPaneBase;

    // Enables the controls for the view type and the period type.
    void UpdateControls() override;

    // --- the document ---
    void OnDispRangeChanged(CTavorinDoc* doc) override;
    void OnTermListChanged(CTavorinDoc* doc) override;
    void OnEditLockChanged(CTavorinDoc* doc) override;
    void OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnMatrixUndoRedo(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;
    void OnDrawSumOffsetTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

protected:
    // The controls shared by both panes; the derived pane names its correction combo.
    void InitPeriodControls(const char* offsetCombo, const char* colorKey);
    // The summary's own period: its range and whole-year option from the document's.
    virtual void ApplyPeriod(const Date& from, const Date& to, bool wholeYear) = 0;
    virtual int GridColorType() const = 0;
    virtual void SetGridColorType(int type) = 0;
    // The first selected cell, for scrolling to it.
    CellBase2* FirstSelectedCell();

    wxChoice* m_termCombo = nullptr;
    wxChoice* m_colorCombo = nullptr;
    wxChoice* m_offsetCombo = nullptr;
    CDateTimeCtrlEx* m_start = nullptr;
    CDateTimeCtrlEx* m_end = nullptr;
    int m_periodType = 6;
    const char* m_colorKey = "";

private:
    void OnTermSelected();
    void OnColorSelected();
};

// "ｸﾗｽ教科集計". Its "エクセル出力" button stays disabled until the workbook export plugs its handler in
// with SetExportHandler; the export reads the grid (GetGrid) for what the pane shows.
class CGridRoomSubjectCtrl2 : public CSumPeriodPaneBase {
public:
    static constexpr const char* kTemplate = "IDD_GLID_ROOM_SUBJECT_CTRL";
    static constexpr const char* kFontSizeKey = "CGridRoomSubjectCtrl2";
    static constexpr const char* kCustomSubjectMessage =
        "「任意教科設定」ボタンを押して、集計対象の教科を設定してください。";

    CGridRoomSubjectCtrl2(wxWindow* parent, CTavorinDoc& doc, CTavorinView* view);
    CGridCtrlRoomSubject2* GetGrid() const { return m_grid; }
    // Enables "エクセル出力" and runs the handler on its click; an empty handler disables it again.
    void SetExportHandler(std::function<void()> handler);

    void UpdateControls() override;

    // --- the grid ---
    bool OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                       const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;
    int GetContextMenuId(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const wxPoint& screen, const CPoint& pos,
                         std::vector<CPoint>& companions, CellBase2* cell) override;
    bool OnMenuCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, long param) override;

    // --- the document ---
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnCustomCountSubjectsChanged(CTavorinDoc* doc) override;

protected:
    void OnInitPane() override;
    void ApplyPeriod(const Date& from, const Date& to, bool wholeYear) override;
    int GridColorType() const override;
    void SetGridColorType(int type) override;

private:
    void TakeCustomSubjects();
    void OnCountTypeSelected();

    CGridCtrlRoomSubject2* m_grid;
    CTavorinView* m_view;
    std::function<void()> m_exportHandler;
};

// "先生教科集計".
class CGridTeacherSubjectCtrl : public CSumPeriodPaneBase, public MatrixBase2EventReceiver {
public:
    static constexpr const char* kTemplate = "IDD_GLID_TEACHER_SUBJECT_CTRL";
    static constexpr const char* kFontSizeKey = "CGridTeacherSubjectCtrlFontSize";
    static constexpr const char* kAllShownMessage =
        "すべての教科の「先生集計表で常に表示する」にチェックが入っているため、\r\n"
        "全表示のチェックを外してもすべての教科が表示されます。\r\n"
        "教科を絞り込む場合はマスタ設定＞教科編集から各教科の「先生集計表で常に表示する」のチェックを適宜設定してください。\r\n"
        "この表の教科名をダブルクリックしても編集可能です。";

    CGridTeacherSubjectCtrl(wxWindow* parent, CTavorinDoc& doc, CTavorinView* view);
    ~CGridTeacherSubjectCtrl() override;
    CGridCtrlTeacherSubject* GetGrid() const { return m_grid; }

    void UpdateControls() override;
    // Its summary counts every dated lesson of its period: the pane binds its grid only once it is first
    // shown, and again after new contents only while shown.
    void BindWhenShown();
    bool IsBound() const { return m_bound; }
    // The term list and the controls; the grid only once bound, so that a hidden pane reads nothing.
    void RefreshGrid() override;

    // --- the grid ---
    bool OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                       const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;
    int GetContextMenuId(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const wxPoint& screen, const CPoint& pos,
                         std::vector<CPoint>& companions, CellBase2* cell) override;
    bool OnMenuCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, long param) override;

    // --- the document ---
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;

    // --- the summary ---
    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;

protected:
    void OnInitPane() override;
    void AfterLayout() override { UpdateControls(); }
    void ApplyPeriod(const Date& from, const Date& to, bool wholeYear) override;
    int GridColorType() const override;
    void SetGridColorType(int type) override;

private:
    void BindGrid();
    void OnDrawAllClicked();
    void OnCountTypeSelected();
    void UpdateControlsLater();

    CGridCtrlTeacherSubject* m_grid;
    CTavorinView* m_view;
    bool m_initialising = true;
    bool m_bound = false;
    MatrixBase2* m_listened = nullptr;
    bool m_updatePending = false;
};
