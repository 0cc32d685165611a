#pragma once

// The grid window: one matrix shown through three panes (column header on top, row header on the
// left, body in the rest) with two scroll bars. The control lays the panes out, scrolls them together,
// keeps the headers' current cells in step with the body's, and relays the panes' events to its own
// receivers (the view, the panes that host grids); see GridEventReceivers.h for the events and their
// rules. It is also the display delegate of its panes, so a concrete grid changes sizes through the
// virtual operations below and drawing through the GridDispClassBase operations.
//
// Use: construct, Create(parent), SetMatrix(matrix, rowHeader, colHeader), then RecalcLayout after
// every change of a display option (the control runs it itself on resize). Scroll positions count
// units of 1, 2 or 4 pixels (GridScrollMath.h).
//
// Files: GridCtrlBase2.cpp (layout, scrolling), GridCtrlEvents.cpp (the relays, header sync, scrolling
// a rectangle into view).

#include "GridDispClassBase.h"
#include "GridEventReceivers.h"
#include "GridMatrixBase2.h"
#include "GridScrollMath.h"
#include "WndUtilsBase.h"

#include <wx/window.h>

#include <array>

class wxScrollBar;
class wxScrollEvent;

class CGridCtrlBase2 : public wxWindow,
                       public CWndUtilsBase,
                       public EventSenderT<CGridCtrlBase2, CGridCtrlBase2EventReceiver>,
                       public CGridMatrixBase2EventReceiver,
                       public GridDispClassBase {
public:
    enum Bar : int { BAR_HORZ = 0, BAR_VERT = 1 };

    CGridCtrlBase2();
    ~CGridCtrlBase2() override;
    CGridCtrlBase2(const CGridCtrlBase2&) = delete;
    CGridCtrlBase2& operator=(const CGridCtrlBase2&) = delete;

    // Makes the window, its panes and bars; ends with OnCreated.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // --- what a concrete grid specialises ---
    // Whether a dragged cell may be dropped at the screen point (a drag from another grid).
    virtual bool CanDropAt(const wxPoint& /*screen*/, CellBase2* /*dragged*/) { return false; }
    // The same for a drag that began in this grid.
    virtual bool CanDropRangeAt(const wxPoint& /*screen*/, const CPoint& /*pressed*/, const CPoint& /*target*/,
                                CellBase2* /*dragged*/)
    {
        return false;
    }
    // Called by the view after a scroll; grids that want their panes repainted before the next
    // message call RepaintAfterScroll.
    virtual void RedrawAfterScroll(CGridCtrlBase2* /*sender*/, int /*bar*/, int /*pos*/) {}
    virtual GridSize GetColHeaderCellSize();
    virtual GridSize GetRowHeaderCellSize();
    virtual GridSize GetBodyCellSize();
    // One entry per matrix column (row); empty for the default size everywhere.
    virtual std::vector<int> GetColWidths() { return {}; }
    virtual std::vector<int> GetRowHeights() { return {}; }
    // Added below and right of the cells; a height is also the band below a weekly timetable.
    virtual GridSize GetExtraHeaderSize() { return GridSize{0, 0}; }
    virtual void BeforeRefreshCellSizes() {}
    virtual void OnCreated() {}
    virtual void OnMatrixAttached(const MatrixPtr& /*matrix*/, bool /*rowHeader*/, bool /*colHeader*/) {}

    // --- operations ---
    void SetMatrix(const MatrixPtr& matrix, bool showRowHeader, bool showColHeader);
    const MatrixPtr& GetMatrix() const { return m_body->GetMatrix(); }
    void RecalcLayout();
    void RefreshCellSizes();
    // False when the size is already set. The button (a child of the parent) shows the size.
    bool SetGridFontSize(int size, int buttonId = 0);
    int GetGridFontSize() const { return m_fontSize; }
    void UpdateFontSizeButton(int buttonId);
    // Does nothing while OnScrolled is being raised; -1 leaves an axis alone.
    void ScrollToCell(int col, int row, bool force);
    // Makes the position of the bound matrix current and scrolls it into view: (column, -1) a column
    // header, (-1, row) a row header. False for another matrix.
    bool ShowMatrixPos(MatrixBase2* matrix, const CPoint& pos);
    // The body cell under the point, (column, -1) over the column header, (-1, row) over the row
    // header, else (-1, -1).
    CPoint HitTestScreen(const wxPoint& screen);
    CellPtr GetTopRowHeaderCell();
    CellPtr GetLeftColumnHeaderCell();
    bool ContainsScreenPoint(const wxPoint& screen) const;
    CPoint FindText(const std::string& text, const CPoint& step, const CPoint* start);
    // The line step of the vertical bar in units (negative going up).
    int RowLineStep(bool down);

    // --- panes ---
    CGridMatrixBase2* GetColHeader() const { return m_colHeader; }
    CGridMatrixBase2* GetRowHeader() const { return m_rowHeader; }
    CGridMatrixBase2* GetBody() const { return m_body; }
    bool IsRowHeaderShown() const { return m_showRowHeader; }
    bool IsColHeaderShown() const { return m_showColHeader; }

    // --- scrolling ---
    int GetScrollPosition(int bar) const { return m_pos[bar == BAR_VERT ? 1 : 0]; }
    int GetScrollUnit(int bar) const { return bar == BAR_VERT ? m_unitV : m_unitH; }
    const GridScrollRange& GetBarRange(int bar) const { return m_range[bar == BAR_VERT ? 1 : 0]; }
    wxScrollBar* GetBarWindow(int bar) const { return bar == BAR_VERT ? m_vBar : m_hBar; }
    bool IsNotifyingScroll() const { return m_notifyingScroll; }
    // A wheel rotation from a pane (axis 0 horizontal, 1 vertical); acts per whole notch.
    void HandlePaneWheel(int axis, int rotation);
    // One row up (delta > 0) or down whatever the number of notches.
    void OnGridVWheel(int delta);
    // Columns right (delta > 0) or left, one per notch.
    void OnGridHWheel(int delta);
    // Moves the bar by delta units, clamped, repaints the panes it moves and raises OnScrolled.
    void ScrollBy(int bar, int delta);
    void ScrollRectIntoView(CGridMatrixBase2* pane, const GridRect& rect, bool band);
    void SyncHeaderCurrentCell(CGridMatrixBase2* pane, const CPoint& pos);

    // --- the panes' events ---
    void OnScrollToRect(CGridMatrixBase2* pane, const GridRect& rect, bool band) override;
    void OnCurCellChanged(CGridMatrixBase2* pane, const CPoint& pos) override;
    void OnMatrixRefreshed(CGridMatrixBase2* pane, MatrixBase2* matrix) override;
    void OnEndDrag(CGridMatrixBase2* pane) override;
    int GetContextMenuId(CGridMatrixBase2* pane, const wxPoint& screen, const CPoint& pos,
                         std::vector<CPoint>& companions, CellBase2* cell) override;
    void OnPrepareContextMenu(CGridMatrixBase2* pane, wxMenu* menu, const wxPoint& screen, const CPoint& pos,
                              std::vector<CPoint>& companions, CellBase2* cell) override;
    bool OnMenuCommand(CGridMatrixBase2* pane, int commandId, long param) override;
    void OnQueryCompanions(CGridMatrixBase2* pane, const CPoint& pos, CellBase2* cell,
                           std::vector<CPoint>& companions) override;
    bool OnBeginDrag(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& pressPoint, const CPoint& pressed,
                     std::vector<CPoint>& companions, CellBase2* pressedCell) override;
    void OnDragOver(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint& pressed,
                    const CPoint& pos, const CPoint& previous, std::vector<CPoint>& companions,
                    CellBase2* pressedCell) override;
    void OnDrop(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint& pressed,
                const CPoint& drop, std::vector<CPoint>& companions, CellBase2* pressedCell) override;
    void OnLButtonDown(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen) override;
    void OnRButtonDown(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen) override;
    bool OnEditRequest(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint& pos,
                       std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                       const std::string& typed) override;

protected:
    // Repaints, before the next message, the header pane of the bar and then the body. Not inside a
    // paint handler (the toolkit forbids nested drawing): callers there defer it.
    void RepaintAfterScroll(int bar);

private:
    void OnSizeEvent(wxSizeEvent& event);
    void OnPaintEvent(wxPaintEvent& event);
    void OnScrollEvent(wxScrollEvent& event);
    // Sets a bar's position, repaints the panes it moves and raises OnScrolled.
    void ApplyScrollPos(int bar, int pos);
    void RepaintPanes();
    // The default cell sizes and the per-column and per-row sizes of the virtual operations.
    void ApplyCellSizes();

    CGridMatrixBase2* m_colHeader = nullptr;
    CGridMatrixBase2* m_rowHeader = nullptr;
    CGridMatrixBase2* m_body = nullptr;
    wxScrollBar* m_hBar = nullptr;
    wxScrollBar* m_vBar = nullptr;
    std::array<ThumbDragGuard, 2> m_thumbGuard;
    std::array<WheelAccumulator, 2> m_wheel;
    std::array<GridScrollRange, 2> m_range;
    std::array<int, 2> m_pos = {0, 0};
    int m_fontSize = 14;
    bool m_showRowHeader = true;
    bool m_showColHeader = true;
    bool m_notifyingScroll = false;
    int m_unitH = 1;
    int m_unitV = 1;
};
