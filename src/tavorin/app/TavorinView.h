#pragma once

// The main view: the row of controls along the top of the main window's centre and three grids below
// it, the year plan (view type 0), the timetable or the teachers' daily schedules (types 1 to 3) and
// the holding place at the timetable's right edge. The document's view type decides which grid shows.
// The row switches the view type, moves the shown date and the application period of the timetable,
// locks and unlocks the timetable, copies one week pattern's timetable onto another, rebuilds the
// teachers' daily schedules and changes the grids' font size; every control follows the document.
//
// Use: construct on the frame, then OnInitialUpdate once (it makes the year plan's grid; the other two are
// made when the view first leaves the year plan); Detach before the document's model goes. The plan update
// and the rebuild are reached through PlanOperations, plugged from outside; without them the lock locks
// alone and the rebuild does nothing.
//
// The grids' events become document operations here: which context menu a pane shows and what its
// commands do, which editor a double click or a key opens, which cells join a clicked one, and at
// the drop the one operation that moves the dragged cells. While a drag runs the view hands the
// pointer to the drag feedback (DragFeedback.h), which the frame owns.
//
// Files: TavorinView.cpp (making, layout, the row's states, the document's events),
// TavorinViewCommands.cpp (what the row's controls do), TavorinViewGrid.cpp (the grids' events).

#include "ColorRef.h"
#include "FormViewBase.h"
#include "GridEventReceivers.h"
#include "MainViewRules.h"
#include "MatrixBase2.h"
#include "TavorinDocReceiver.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDateTimeCtrlEx;
class CGridCtrlBase2;
class CGridCtrlEditClass2;
class CGridCtrlWorkArea2;
class CGridCtrlYearSchedule;
class CTavorinDoc;
class CWeekABIdxComboBox;
class DragFeedback;
class MatrixWorkAreaList2;
class PlanOperations;
class wxButton;
class wxComboBox;
class wxWrapSizer;

class CTavorinView : public CFormViewBase,
                     public CGridCtrlBase2EventReceiver,
                     public CTavorinDocReceiver,
                     public MatrixBase2EventReceiver {
public:
    static constexpr const char* kFormName = "IDD_TAVORIN_FORM";
    // The row's controls the view makes when it first leaves the year plan.
    static constexpr const char* kModeControlsName = "IDD_TAVORIN_FORM_MODE_CONTROLS";
    static constexpr int kTimetableGridId = 310;
    // Where the detailed year-plan columns are remembered (section "Setting" of the user's settings).
    static constexpr const char* kDetailKey = "ShowDetaliYearScheduleFlag";
    static const char* const kPastPeriodMessage;
    static const char* const kPastPeriodCaption;

    CTavorinView(wxWindow* parent, CTavorinDoc& doc);
    ~CTavorinView() override;

    // Makes the grids and binds everything to the document; only the first call does anything.
    void OnInitialUpdate();
    // Stops following the document and the grids of the panes, before the document's model goes.
    void Detach();

    void SetPlanOperations(PlanOperations* operations) { m_planOperations = operations; }
    // The popups and marks that follow a drag; none shows nothing while the drag goes on.
    void SetDragFeedback(DragFeedback* feedback) { m_dragFeedback = feedback; }
    // Called after every update of the whole view (the frame refreshes its summary panes).
    void SetAfterUpdate(std::function<void()> afterUpdate) { m_afterUpdate = std::move(afterUpdate); }

    // Places the grids and the holding-place buttons, then the row's states.
    void LayoutControls();
    // Shows and enables the row's controls for the view type and the lock, and gives them their values.
    void UpdateControls() override;
    // The document's view type, with the mode buttons following.
    void SetViewMode(int type);
    // The text search of the grid the view type shows; (-1, -1) otherwise.
    CPoint FindText(const std::string& text, const CPoint& step, const CPoint* start);
    // A grid of a summary pane whose events the view hears too (once per grid).
    void AddGridEventSource(CGridCtrlBase2* grid);

    // The timetable and the holding place are made when the view first leaves the year plan (null before).
    CGridCtrlEditClass2* GetTimetableGrid() const { return m_timetable; }
    CGridCtrlYearSchedule* GetYearPlanGrid() const { return m_yearPlan; }
    CGridCtrlWorkArea2* GetWorkAreaGrid() const { return m_workArea; }
    // The grid of the current view type (null before OnInitialUpdate).
    CGridCtrlBase2* GetCurrentGrid() const;
    bool IsWorkAreaShown() const { return m_showWorkArea; }
    bool IsShowDetailYearSchedule() const { return m_showDetailYearSchedule; }
    // The height the row of controls takes: the grids start there.
    int GetRowHeight() const { return m_rowHeight; }
    // The week label's text for the document's current date.
    std::string WeekLabelText() const;
    // The term entries the combo shows.
    const std::vector<MainView::TermItem>& GetTermItems() const { return m_termItems; }

    // --- the grids' events (TavorinViewGrid.cpp) ---
    int GetContextMenuId(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const wxPoint& screen, const CPoint& pos,
                         std::vector<CPoint>& companions, CellBase2* cell) override;
    void OnPrepareContextMenu(CGridCtrlBase2* grid, CGridMatrixBase2* pane, wxMenu* menu, const wxPoint& screen,
                              const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell) override;
    bool OnMenuCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, long param) override;
    // A command of a grid's context menu; true when the document reports a change. handled tells
    // whether the command was one of the view's.
    bool OnGridCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, bool* handled = nullptr);
    bool OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                       const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;
    void OnQueryCompanions(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const CPoint& pos, CellBase2* cell,
                           std::vector<CPoint>& companions) override;
    bool OnBeginDrag(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& pressPoint,
                     const CPoint& pressed, std::vector<CPoint>& companions, CellBase2* pressedCell) override;
    void OnDragOver(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                    const CPoint& pos, const CPoint& previous, std::vector<CPoint>& companions,
                    CellBase2* pressedCell) override;
    void OnDrop(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen,
                const CPoint& pressed, const CPoint& drop, std::vector<CPoint>& companions,
                CellBase2* pressedCell) override;
    void OnEndDrag(CGridCtrlBase2* grid, CGridMatrixBase2* pane) override;
    void OnScrolled(CGridCtrlBase2* grid, int bar, int pos) override;
    // Shows the day pane in front; true.
    bool ShowDayPane();
    // The field editor for the selected year-plan cells, sized by the year plan's columns and rows.
    // The editor of the selected year-plan fields; typed: the text that opened it, empty for none.
    bool EditYearScheduleFields(const std::string& typed);
    // The text that refuses an edit of a read-only matrix in the current view type.
    std::string ReadOnlyRefusal() const;

    // --- the document ---
    void OnCurDateChanged(CTavorinDoc* doc, const Date& date) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnRedraw(CTavorinDoc* doc) override;
    void OnEditLockChanged(CTavorinDoc* doc) override;
    void OnPeriodChanged(CTavorinDoc* doc) override;
    void OnTermListChanged(CTavorinDoc* doc) override;
    void OnFontSizeChanged(CTavorinDoc* doc) override;
    void OnWeekABCountChanged(CTavorinDoc* doc) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;
    bool VetoViewMatrixType(CTavorinDoc* doc, int oldType, int newType) override;
    void OnCurWeekABChanged(CTavorinDoc* doc, int oldIndex, int newIndex) override;

    // --- the current holding place ---
    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    bool OnRefresh(MatrixBase2* matrix) override;

private:
    // --- making and layout (TavorinView.cpp) ---
    void CreateYearPlanGrid();
    // Makes the timetable and the holding place, once: the start shows the year plan, and they cost its time.
    void MakeTimetableGrids();
    // The grids in the document's font size.
    void ApplyFontSize();
    void BindControls();
    void RegisterToolTips();
    void OnPostInitialUpdate();
    // The whole view after new contents: laid out, grids repainted, the frame told.
    void OnUpdate();
    void OnSizeEvent(wxSizeEvent& event);
    // Lays the row out for the width and answers its height.
    int LayoutRow();
    // Lays the controls out until the grids' scroll bars have settled.
    void SettleLayout();
    void PlaceGrids();
    void PlaceFontSizeButton();
    void ApplyControlStates();
    // Makes the row's controls that the year plan never shows, once: they cost the start time for a view
    // it does not show.
    void MakeModeControls();
    // Sets a label of the row that only the row's states change.
    void SetRowLabel(const char* name, const std::string& label);
    void ShowFontSize();
    // The mode buttons and the plan display's check for the document's view type.
    void ShowModeButtons();
    void UpdateWeekLabel();
    void ScrollGridsToDate(const Date& date);
    // The timetable and holding-place grids on the document's current matrices.
    void BindCurrentMatrices();
    // The period pickers show the document's application period.
    void ShowPeriod();
    void ListenToWorkArea();
    void RepaintGrids();
    void RebuildTermCombo();
    void SelectDocumentTerm();
    MainView::RowState CurrentRowState() const;

    // --- the row's controls (TavorinViewCommands.cpp) ---
    void OnModeButton(wxCommandEvent& event);
    void OnPlanDisplay(wxCommandEvent& event);
    void OnDisplayDateButton(wxCommandEvent& event);
    void OnDisplayDatePicked(wxCommandEvent& event);
    void OnPeriodButton(wxCommandEvent& event);
    void OnPeriodPicked(wxCommandEvent& event);
    void OnTermChosen(wxCommandEvent& event);
    void OnWeekPatternChosen(wxCommandEvent& event);
    void OnLock(wxCommandEvent& event);
    void OnUnlock(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnRebuild(wxCommandEvent& event);
    void OnFontSizeButton(wxCommandEvent& event);
    void OnDetailColumns(wxCommandEvent& event);
    void OnCustomFields(wxCommandEvent& event);
    void OnShowWorkArea(bool shown);
    // Answers true (after its message) when the application period starts now or earlier.
    bool CheckPastApplyStart();
    // The selected term entry's text followed by the period, "1学期" + separator + "2024/04/08～2024/07/19".
    std::string PeriodText(const char* separator) const;
    // Opens the term list once the current message has gone.
    void ReopenTermList();
    void ShowDisplayDate(const Date& date);

    // --- the grids' events (TavorinViewGrid.cpp) ---
    bool IsMainGrid(const CGridCtrlBase2* grid) const;
    bool RunGridCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, bool& handled);
    // Drops by the grid where the drag began; positions are the dragged ones besides the pressed one.
    bool DropFromTimetable(const wxPoint& screen, const CPoint& pressed, const CPoint& drop,
                           const std::vector<CPoint>& positions, CellBase2* pressedCell);
    bool DropFromWorkArea(const wxPoint& screen, const CPoint& pressed, const CPoint& drop,
                          const std::vector<CPoint>& positions);
    bool DropInYearPlan(const CPoint& pressed, const CPoint& drop, const std::vector<CPoint>& positions,
                        CellBase2* pressedCell);
    // In the day band the clipboard commands work on the day's weekly remarks in the year plan.
    void SelectBandRemarks();
    void EndDragFeedback();

    // --- controls of the layout ---
    CDateTimeCtrlEx* DisplayPicker() const;
    CDateTimeCtrlEx* StartPicker() const;
    CDateTimeCtrlEx* EndPicker() const;
    wxComboBox* TermCombo() const;
    CWeekABIdxComboBox* WeekPatternCombo() const;
    wxButton* FontSizeButton() const { return m_fontButton; }

    CTavorinDoc& m_doc;
    CGridCtrlEditClass2* m_timetable = nullptr;
    CGridCtrlYearSchedule* m_yearPlan = nullptr;
    CGridCtrlWorkArea2* m_workArea = nullptr;
    wxButton* m_fontButton = nullptr;
    wxWrapSizer* m_row = nullptr;
    std::vector<MainView::TermItem> m_termItems;
    std::vector<CGridCtrlBase2*> m_paneGrids;
    std::weak_ptr<MatrixWorkAreaList2> m_listenedWorkArea;
    PlanOperations* m_planOperations = nullptr;
    DragFeedback* m_dragFeedback = nullptr;
    // From a drag's start to the next one: where the press was (screen) and on which position.
    wxPoint m_dragPressPoint;
    CPoint m_dragPressed{-1, -1};
    std::function<void()> m_afterUpdate;
    ColorRef m_yearPlanModeColour = 0;
    int m_rowHeight = 0;
    // The client size the grids were last placed for.
    wxSize m_placedSize;
    // The labels SetRowLabel last set, by control id.
    std::map<int, std::string> m_rowLabels;
    // While the view is being made, nothing is laid out.
    bool m_layoutHeld = false;
    bool m_modeControlsMade = false;
    bool m_showWorkArea = true;
    bool m_showDetailYearSchedule = true;
    bool m_controlsUpdateQueued = false;
    bool m_attached = true;
};
