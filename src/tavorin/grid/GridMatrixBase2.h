#pragma once

// One pane of a grid control: the column header (kind 0), the row header (kind 1) or the body (kind 2)
// of the matrix the control shows.
//
// The pane owns its geometry (display map, boundaries, hit tests), paints the visible cells through its
// display delegate, turns mouse and keys into a current cell, the document's selection, drags, edit
// requests and context menus, and raises pane events (GridEventReceivers.h) to its control. The only
// model data it changes itself are the document's selection and, for the Delete key, the deletion of
// the selection through the document's operations.
//
// Files: GridMatrixBase2.cpp (binding, geometry, model events, timers, tip), GridMatrixPaint.cpp,
// GridMatrixSelection.cpp, GridMatrixInput.cpp.

#include "GridDispClassBase.h"
#include "GridEventReceivers.h"
#include "GridFont.h"
#include "GridGeometry.h"
#include "GridTypes.h"
#include "MatrixBase2.h"
#include "SelCellInfo.h"
#include "WndUtilsBase.h"

#include <wx/font.h>
#include <wx/pen.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class CGridCtrlBase2;
class CTavorinDoc;
class GridDC;
class GridToolTipWindow;
class wxMenu;

// Makes the menu of a context-menu id that a receiver answered (the popup itself, not a menu bar);
// none installed, or an empty answer, shows no menu.
using GridContextMenuLoader = std::function<std::unique_ptr<wxMenu>(int menuId)>;
void SetGridContextMenuLoader(GridContextMenuLoader loader);

class CGridMatrixBase2 : public wxWindow,
                         public CWndUtilsBase,
                         public EventSenderT<CGridMatrixBase2, CGridMatrixBase2EventReceiver>,
                         public MatrixBase2EventReceiver {
public:
    using DispClassBase = GridDispClassBase;

    static constexpr int kTipTimerId = 654;
    static constexpr int kFlashTimerId = 999;
    static constexpr int kTipDelayMs = 500;
    static constexpr int kFlashIntervalMs = 100;
    static constexpr int kTipMaxWidth = 512;

    explicit CGridMatrixBase2(int kind);
    ~CGridMatrixBase2() override;
    CGridMatrixBase2(const CGridMatrixBase2&) = delete;
    CGridMatrixBase2& operator=(const CGridMatrixBase2&) = delete;

    // The window, a child of the grid control (or of any window in tests), with its fonts and tip.
    bool Create(wxWindow* parent, wxWindowID id);

    // --- binding and sizes ---
    void SetMatrix(const MatrixPtr& matrix);
    const MatrixPtr& GetMatrix() const { return m_matrix; }
    MatrixBase2* GetMatrixRaw() const { return m_matrix.get(); }
    int GetKind() const { return m_kind; }
    // Where the pane reads its scroll positions; none: the pane does not scroll.
    void SetGrid(CGridCtrlBase2* grid) { m_grid = grid; }
    CGridCtrlBase2* GetGrid() const { return m_grid; }
    void SetDispClass(DispClassBase* delegate);
    DispClassBase& GetDispClass() const { return m_disp ? *m_disp : GetDefaultGridDispClass(); }
    bool SetCellSize(const GridSize& size);
    GridSize GetDefaultCellSize() const { return m_geometry.GetDefaultCellSize(); }
    bool SetRowHeights(const std::vector<int>& heights);
    bool SetColWidths(const std::vector<int>& widths);
    const std::vector<int>& GetRowHeights() const { return m_geometry.GetRowHeights(); }
    const std::vector<int>& GetColWidths() const { return m_geometry.GetColWidths(); }
    void SetBandSize(const GridSize& size) { m_bandSize = size; }
    const GridSize& GetBandSize() const { return m_bandSize; }
    // 0, 1, 2 for the pixel heights 14, 16, 18; false when unchanged.
    bool SetFontIndex(int index);
    int GetFontIndex() const { return m_fontIndex; }
    const GridFont& GetPaneFont() const;
    void SetScrollUnits(int horizontal, int vertical);
    void InvalidateLayout();

    // --- what the owners switch ---
    void SetSelectEnabled(bool on) { m_selectEnabled = on; }
    bool IsSelectEnabled() const { return m_selectEnabled; }
    void SetDragEnabled(bool on) { m_dragEnabled = on; }
    bool IsDragEnabled() const { return m_dragEnabled; }
    void SetMultiCellDrag(bool on) { m_multiCellDrag = on; }
    bool IsMultiCellDrag() const { return m_multiCellDrag; }

    // --- display map and positions ---
    void EnsureDisplayMap();
    void BuildPositions();
    CPoint DisplayToMatrix(const CPoint& disp);
    CPoint MatrixToDisplay(const CPoint& pos);
    // (displayed columns, displayed rows).
    GridSize GetDisplayCount();
    bool IsValidPos(const CPoint& pos);
    CellPtr GetCellPtr(const CPoint& pos);
    CellBase2* GetCell(const CPoint& pos);
    GridSize GetCellSize(const CPoint& pos) const { return m_geometry.GetCellSize(pos); }
    GridRect GetDisplayCellRect(const CPoint& disp);
    GridRect GetCellRect(const CPoint& pos);
    // The content pixel at the client's top-left corner.
    wxPoint GetScrollOrigin() const;
    CPoint HitTest(const CPoint& content, bool boundaryMode);
    using wxWindow::HitTest;
    CPoint DisplayCellAtClientPoint(const wxPoint& client);
    CPoint CellAtClientPoint(const wxPoint& client);
    wxPoint CellOriginAtScreenPoint(const wxPoint& screen);
    void InvalidateCell(const CPoint& pos);
    // Row 0 in a column header, column 0 in a row header.
    CPoint Normalize(const CPoint& pos) const;
    const GridGeometry& Geometry() const { return m_geometry; }
    bool IsTeacherHoursBody() const;
    bool IsMatrixReadOnly() const { return m_matrix && m_matrix->IsSharedCells(); }

    // --- marks the paint hook adds (emptied at the start of every paint) ---
    struct FrameMark {
        CPoint pos;
        ColorRef color;
        int width; // of a frame's pen, or a bar's height
    };
    struct LinkMark {
        CPoint first;
        CPoint second;
        ColorRef color;
        int width;
    };
    void AddFrameMarkA(const CPoint& pos, ColorRef color, int width);
    void AddFrameMarkB(const CPoint& pos, ColorRef color, int width);
    void AddFillMark(const CPoint& pos, ColorRef color);
    void AddBarMark(const CPoint& pos, ColorRef color, int height);
    void AddLinkMark(const CPoint& first, ColorRef color, int width, const CPoint& second);

    // What the last paint's hook added, until the next paint.
    const std::vector<FrameMark>& GetFrameMarksA() const { return m_framesA; }
    const std::vector<FrameMark>& GetFrameMarksB() const { return m_framesB; }
    const std::map<CPoint, ColorRef>& GetFillMarks() const { return m_fills; }
    const std::vector<FrameMark>& GetBarMarks() const { return m_bars; }
    const std::vector<LinkMark>& GetLinkMarks() const { return m_links; }

    static void DrawRectOutline(GridDC& dc, const GridRect& rect, ColorRef color, int width, wxPenStyle style);
    static void DrawLink(GridDC& dc, const GridRect& a, const GridRect& b, ColorRef color, int size);

    // Paints the pane as its paint handler does, into any device context of the client size.
    void PaintTo(wxDC& dc);
    // Repaints before the next message. Inside a paint (a paint hook, say) the toolkit forbids nested
    // drawing, so the repaint is then deferred until the paint is over.
    void RepaintNow();
    // Repaints the panes (none may be null) as RepaintNow does, each once: every pane is marked before any
    // is painted, since the toolkit paints every marked window of the frame at the first Update.
    static void RepaintNow(std::initializer_list<CGridMatrixBase2*> panes);
    // Whether some grid pane is painting at the moment.
    static bool IsPainting();

    // --- current cell (GridMatrixSelection.cpp) ---
    void SetCurrentCell(const CPoint& pos, bool force = false, bool silent = false);
    CPoint GetCurrentCell();
    CPoint GetCurrentDisplayCell() const { return m_curDisp; }
    void EnsureCurrentCellSelected();
    CPoint GetLastPressedPos() const { return m_lastPressed; }
    // The 7 x 7 square on the current cell's bottom-right corner, in content pixels.
    GridRect GetFillHandleRect();

    // --- selection (GridMatrixSelection.cpp) ---
    bool SelectCell(const CPoint& pos, bool add);
    void QueryCompanions(const CPoint& pos, CellBase2* cell);
    bool SelectRange(const CPoint& anchorDisp, const CPoint& endDisp, bool add);
    bool SelectPositions(const std::vector<CPoint>& positions, bool add);
    // Ends a drag from outside (the drag popup's cancel): clears the selection and the press.
    bool CancelDrag();
    std::vector<CPoint>& GetCompanions() { return m_companions; }
    // Only the body searches; the text is half-width and lower case, as the names are compared.
    CPoint FindText(const std::string& text, const CPoint& step, const CPoint* start);

    // --- input state (GridMatrixInput.cpp) ---
    bool IsDragging() const { return m_dragging; }
    bool IsDragAllowed() const { return m_dragAllowed; }
    bool IsHandleDrag() const { return m_handleDrag; }
    bool IsKeyboardRange() const { return m_keyboardRange; }
    void ShowContextMenu(const wxPoint& client);

    // --- tip and timers ---
    const std::string& GetTipText() const { return m_tipText; }
    CPoint GetTipPos() const { return m_tipPos; }
    bool IsTipShown() const;
    bool IsTipTimerRunning() const { return m_tipTimer.IsRunning(); }
    bool IsFlashTimerRunning() const { return m_flashTimer.IsRunning(); }
    // Takes the tip down, and one still due with it.
    void HideTip();
    // Whether the last paint found recently changed cells to flash.
    bool WasFlashing() const { return m_lastPaintFlashing; }

    // --- the bound matrix's events ---
    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnSizeChanged(MatrixBase2* matrix) override;
    bool OnRefresh(MatrixBase2* matrix) override;

private:
    struct PaintState;

    // --- painting (GridMatrixPaint.cpp) ---
    void OnPaintEvent(wxPaintEvent& event);
    void PaintCells(GridDC& dc, PaintState& ps);
    void PaintCellMarks(GridDC& dc, PaintState& ps, const CPoint& disp, const CPoint& pos, CellBase2* cell,
                        const GridRect& rect);
    void PaintGridLines(GridDC& dc, PaintState& ps);
    void PaintFieldGroups(GridDC& dc, PaintState& ps);
    void PaintBand(GridDC& dc, PaintState& ps);
    void PaintFrames(GridDC& dc, PaintState& ps);
    void PaintCurrentCell(GridDC& dc, PaintState& ps);
    void AddSelectionFrames(PaintState& ps, const CPoint& pos, CellBase2* cell, const GridRect& rect);
    GridRect ClientRectOfPos(const CPoint& pos, const wxPoint& origin);

    // --- input (GridMatrixInput.cpp) ---
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnKeyHook(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);
    void MoveCurrentCell(int dx, int dy, bool shift, bool ctrl);
    void RaiseKeyEditRequest(int keyCode, const std::string& typed);
    // The edit request for the text typed so far, if any.
    void RaiseTypedEditRequest();
    void RaiseEditRequest(unsigned keyFlags, const wxPoint& screen, const CPoint& pos, CellBase2* cell, int keyCode,
                          const std::string& typed);
    // Ends a press: drag allowed, dragging, handle drag and keyboard range; releases the capture;
    // raises OnEndDrag once when a drag had started.
    void EndPressState();
    // OnEndDrag at most once per press.
    void RaiseEndDrag();
    void ReleaseCapture();
    void SetPaneCursor(int cursorId);
    bool IsYearPlan() const;

    // --- timers and tip ---
    void OnTimer(wxTimerEvent& event);
    void ShowTip();

    CTavorinDoc* Doc() const;
    // The selection entry for a position of this pane: the cell, or the whole row or column of a header.
    std::optional<SelCellInfo> EntryOf(const CPoint& pos);

    int m_kind;
    CGridCtrlBase2* m_grid = nullptr;
    MatrixPtr m_matrix;
    DispClassBase* m_disp = nullptr;
    GridGeometry m_geometry;
    GridSize m_bandSize;
    bool m_repaintPending = false;
    bool m_selectEnabled = false;
    bool m_dragEnabled = false;
    bool m_multiCellDrag = true;
    // Made when first drawn in: making one measures the face at several sizes, and most panes only ever
    // draw in one of the three.
    mutable std::array<std::optional<GridFont>, 3> m_fonts;
    int m_fontIndex = 0;
    int m_scrollUnitH = 1;
    int m_scrollUnitV = 1;

    // current cell and press state
    CPoint m_cur{-1, -1};
    CPoint m_curDisp{-1, -1};
    CPoint m_lastPressed{-1, -1};
    CPoint m_prevMouse{-1, -1};
    CPoint m_pressed{-1, -1};
    wxPoint m_pressPoint;
    CPoint m_anchor{-1, -1};
    CPoint m_rangeAnchor{-1, -1};
    CPoint m_rangeEnd{-1, -1};
    std::vector<CPoint> m_companions;
    bool m_dragAllowed = false;
    bool m_dragging = false;
    bool m_moved = false;
    bool m_keyboardRange = false;
    bool m_handleDrag = false;
    bool m_dragBegun = false;      // OnBeginDrag was accepted and OnEndDrag is owed
    bool m_endDragRaised = false;  // this press has had its OnEndDrag
    std::string m_typedText;       // text typed on the year plan, not yet handed to its editor
    int m_cursorId = 0; // a wxStockCursor, 0 for the default arrow
    CPoint m_kbAnchor{-1, -1};
    CPoint m_kbAnchorDisp{-1, -1};

    // marks of the current paint
    std::vector<FrameMark> m_framesA;
    std::vector<FrameMark> m_framesB;
    std::map<CPoint, ColorRef> m_fills;
    std::vector<FrameMark> m_bars;
    std::vector<LinkMark> m_links;
    bool m_lastPaintFlashing = false;

    // tip
    std::string m_tipText;
    CPoint m_tipPos{-1, -1};
    GridToolTipWindow* m_tipWindow = nullptr;
    wxTimer m_tipTimer;
    wxTimer m_flashTimer;
};
