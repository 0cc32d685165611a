/*
 * Answers what the panes of the grid control, the column header, the row header and the body,
 * report to their owner. Changes of the current cell and requests to bring a rectangle into view
 * are handled here, because they affect more than the reporting pane. The other notifications are
 * handed on to the control's receivers, through Send where nothing comes back and through Query
 * with a fallback value where the pane needs an answer. ShowMatrixPos works the other way round
 * and lets a caller select and show a position.
 */
#include "GridCtrlBase2.h"

#include <wx/settings.h>

namespace {

// The margin a pane keeps free on its right and bottom edge when a cell is brought into view: the
// toolkit's scroll-bar sizes, or 17 where it answers none (overlay bars).
int ScrollMargin(wxSystemMetric metric)
{
    const int value = wxSystemSettings::GetMetric(metric);
    return value > 0 ? value : 17;
}

// Rounds up, provided a is not negative and b is positive; the callers test for both. CeilDiv(30,
// 27) is 56 / 27 = 2, and the exact CeilDiv(54, 27) is 80 / 27 = 2 as well.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Handled here

void CGridCtrlBase2::OnScrollToRect(CGridMatrixBase2* pane, const GridRect& rect, bool band)
{
    ScrollRectIntoView(pane, rect, band);
}

void CGridCtrlBase2::OnCurCellChanged(CGridMatrixBase2* pane, const CPoint& pos)
{
    SyncHeaderCurrentCell(pane, pos);
}

// Keeps one selection across the three panes. A current cell (3, 5) in the body marks (3, 0) in
// the column header and (0, 5) in the row header, while a current cell in one header puts (-1, -1)
// into the other two panes. A pane that is none of the three changes nothing.
void CGridCtrlBase2::SyncHeaderCurrentCell(CGridMatrixBase2* pane, const CPoint& pos)
{
    CGridMatrixBase2* changed[2] = {nullptr, nullptr};
    if (pane == m_body) {
        m_colHeader->SetCurrentCell(CPoint(pos.x, 0), false, true);
        m_rowHeader->SetCurrentCell(CPoint(0, pos.y), false, true);
        changed[0] = m_colHeader;
        changed[1] = m_rowHeader;
    } else if (pane == m_rowHeader) {
        m_colHeader->SetCurrentCell(CPoint(-1, -1), false, true);
        m_body->SetCurrentCell(CPoint(-1, -1), false, true);
        changed[0] = m_colHeader;
        changed[1] = m_body;
    } else if (pane == m_colHeader) {
        m_rowHeader->SetCurrentCell(CPoint(-1, -1), false, true);
        m_body->SetCurrentCell(CPoint(-1, -1), false, true);
        changed[0] = m_rowHeader;
        changed[1] = m_body;
    }
    // Both entries are set together, so testing the first is enough. The repaint waits until both
    // panes have their new cell.
    if (changed[0])
        CGridMatrixBase2::RepaintNow({changed[0], changed[1]});
}

void CGridCtrlBase2::ScrollRectIntoView(CGridMatrixBase2* pane, const GridRect& rect, bool band)
{
    if (!pane || !pane->GetMatrix())
        return;
    // Holds back painting while up to four scroll steps run. It has to be paired with the Thaw
    // below, so a return between the two would leave the control frozen.
    Freeze();
    const wxSize size = pane->GetClientSize();
    const GridRect visible(0, 0, size.x - ScrollMargin(wxSYS_VSCROLL_ARROW_Y), size.y - ScrollMargin(wxSYS_HSCROLL_Y));
    const GridSize cell = pane->GetDefaultCellSize();
    const GridSize displayed = pane->GetDisplayCount();
    const int kind = pane->GetKind();
    // The column header takes part in horizontal scrolling only and the row header in vertical
    // scrolling only, whereas the body can need both. The test of the cell size keeps CeilDiv from
    // dividing by zero.
    if ((kind == GRID_PANE_COL_HEADER || (kind == GRID_PANE_BODY && displayed.cx > 0)) && cell.cx > 0) {
        // The distance is rounded up to whole cells before it becomes scroll units. With rect.left
        // -30, cells 27 wide and m_unitH 9, that is 2 cells, 54 pixels and a scroll of -6 units.
        if (rect.left < visible.left)
            ScrollBy(BAR_HORZ, -(CeilDiv(visible.left - rect.left, cell.cx) * cell.cx / m_unitH));
        if (rect.right > visible.right)
            ScrollBy(BAR_HORZ, CeilDiv(rect.right - visible.right, cell.cx) * cell.cx / m_unitH);
    }
    // With band set, the vertical position is left as it is.
    if (!band && (kind == GRID_PANE_ROW_HEADER || (kind == GRID_PANE_BODY && displayed.cy > 0)) && cell.cy > 0) {
        if (rect.top < visible.top)
            ScrollBy(BAR_VERT, -(CeilDiv(visible.top - rect.top, cell.cy) * cell.cy / m_unitV));
        if (rect.bottom > visible.bottom)
            ScrollBy(BAR_VERT, CeilDiv(rect.bottom - visible.bottom, cell.cy) * cell.cy / m_unitV);
    }
    Thaw();
    Refresh();
    for (CGridMatrixBase2* p : {m_colHeader, m_rowHeader, m_body})
        p->Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Relayed to the control's receivers

void CGridCtrlBase2::OnMatrixRefreshed(CGridMatrixBase2* pane, MatrixBase2* matrix)
{
    Send(&CGridCtrlBase2EventReceiver::OnMatrixRefreshed, this, pane, matrix);
}

void CGridCtrlBase2::OnEndDrag(CGridMatrixBase2* pane)
{
    Send(&CGridCtrlBase2EventReceiver::OnEndDrag, this, pane);
}

int CGridCtrlBase2::GetContextMenuId(CGridMatrixBase2* pane, const wxPoint& screen, const CPoint& pos,
                                     std::vector<CPoint>& companions, CellBase2* cell)
{
    return Query(&CGridCtrlBase2EventReceiver::GetContextMenuId, 0, this, pane, screen, pos, companions, cell);
}

void CGridCtrlBase2::OnPrepareContextMenu(CGridMatrixBase2* pane, wxMenu* menu, const wxPoint& screen,
                                          const CPoint& pos, std::vector<CPoint>& companions, CellBase2* cell)
{
    Send(&CGridCtrlBase2EventReceiver::OnPrepareContextMenu, this, pane, menu, screen, pos, companions, cell);
}

bool CGridCtrlBase2::OnMenuCommand(CGridMatrixBase2* pane, int commandId, long param)
{
    // The fallback handed over here is false, whereas OnBeginDrag and OnEditRequest hand over
    // true.
    return Query(&CGridCtrlBase2EventReceiver::OnMenuCommand, false, this, pane, commandId, param);
}

void CGridCtrlBase2::OnQueryCompanions(CGridMatrixBase2* pane, const CPoint& pos, CellBase2* cell,
                                       std::vector<CPoint>& companions)
{
    Send(&CGridCtrlBase2EventReceiver::OnQueryCompanions, this, pane, pos, cell, companions);
}

bool CGridCtrlBase2::OnBeginDrag(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& pressPoint,
                                 const CPoint& pressed, std::vector<CPoint>& companions, CellBase2* pressedCell)
{
    return Query(&CGridCtrlBase2EventReceiver::OnBeginDrag, true, this, pane, keyFlags, pressPoint, pressed,
                 companions, pressedCell);
}

void CGridCtrlBase2::OnDragOver(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint&,
                                const CPoint& pos, const CPoint& previous, std::vector<CPoint>& companions,
                                CellBase2* pressedCell)
{
    // The unnamed position is not passed on; receivers get only pos and previous.
    Send(&CGridCtrlBase2EventReceiver::OnDragOver, this, pane, keyFlags, screen, pos, previous, companions,
         pressedCell);
}

void CGridCtrlBase2::OnDrop(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint& pressed,
                            const CPoint& drop, std::vector<CPoint>& companions, CellBase2* pressedCell)
{
    Send(&CGridCtrlBase2EventReceiver::OnDrop, this, pane, keyFlags, screen, pressed, drop, companions, pressedCell);
}

void CGridCtrlBase2::OnLButtonDown(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen)
{
    Send(&CGridCtrlBase2EventReceiver::OnLButtonDown, this, pane, keyFlags, screen);
}

void CGridCtrlBase2::OnRButtonDown(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen)
{
    Send(&CGridCtrlBase2EventReceiver::OnRButtonDown, this, pane, keyFlags, screen);
}

bool CGridCtrlBase2::OnEditRequest(CGridMatrixBase2* pane, unsigned keyFlags, const wxPoint& screen, const CPoint& pos,
                                   std::vector<CPoint>& companions, CellBase2* cell, int keyCode,
                                   const std::string& typed)
{
    return Query(&CGridCtrlBase2EventReceiver::OnEditRequest, true, this, pane, keyFlags, screen, pos, companions, cell,
                 keyCode, typed);
}

bool CGridCtrlBase2::ShowMatrixPos(MatrixBase2* matrix, const CPoint& pos)
{
    // A position means something only in the matrix it belongs to, so a matrix other than the one
    // in the body is refused. The comparison is by address.
    if (!GetBody() || !matrix || matrix != GetBody()->GetMatrixRaw())
        return false;
    // A -1 in one coordinate marks a header position: (4, -1) selects cell (4, 0) of the column
    // header, and (-1, 4) selects cell (0, 4) of the row header.
    if (pos.y == -1) {
        GetColHeader()->SetCurrentCell(CPoint(pos.x, 0));
        ScrollToCell(pos.x, -1, false);
    } else if (pos.x == -1) {
        GetRowHeader()->SetCurrentCell(CPoint(0, pos.y));
        ScrollToCell(-1, pos.y, false);
    } else {
        GetBody()->SetCurrentCell(pos);
        ScrollToCell(pos.x, pos.y, false);
    }
    return true;
}
