/*
 * Arranges three panes and two scroll bars in one window and keeps them on a common scroll
 * position. Create builds the children, SetMatrix binds the data, and RecalcLayout turns cell
 * sizes into the extent, the scroll units, the ranges and the visible bars that the scrolling code
 * reads afterwards. Bar and wheel input goes through ApplyScrollPos, which stores the position,
 * repaints and notifies the receivers, while ScrollToCell sets both positions itself. In the
 * paired arrays index 0 is horizontal and index 1 vertical.
 */
#include "GridCtrlBase2.h"

#include "GridDialogKeys.h"

#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>

#include <cmath>

namespace {

int FontIndexOf(int fontSize)
{
    // Sizes other than 16 and 18, the initial 14 among them, fall to index 0.
    return fontSize == 16 ? 1 : fontSize == 18 ? 2 : 0;
}

} // namespace

CGridCtrlBase2::CGridCtrlBase2()
{
    m_owner = this;
}

CGridCtrlBase2::~CGridCtrlBase2()
{
    // The panes go first, while the control they report to is still whole.
    for (CGridMatrixBase2** pane : {&m_colHeader, &m_rowHeader, &m_body}) {
        // Null when Create has not run or failed before making the panes.
        if (!*pane)
            continue;
        (*pane)->RemoveReceiver(this);
        // A pane is a child window: deleting it takes it off this window's child list, so the base
        // destructor does not delete it a second time.
        delete *pane;
        *pane = nullptr;
    }
}

bool CGridCtrlBase2::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxWindow::Create(parent, id, pos, size, wxCLIP_CHILDREN | wxBORDER_NONE))
        return false;
    // wxAutoBufferedPaintDC in OnPaintEvent needs this style, which also keeps the system from
    // erasing the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_hBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_vBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    // Both bars stay hidden until RecalcLayout finds something to scroll.
    m_hBar->Hide();
    m_vBar->Hide();
    for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                             wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP,
                             wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
        for (wxScrollBar* bar : {m_hBar, m_vBar})
            bar->Bind(type, &CGridCtrlBase2::OnScrollEvent, this);

    m_colHeader = new CGridMatrixBase2(GRID_PANE_COL_HEADER);
    m_rowHeader = new CGridMatrixBase2(GRID_PANE_ROW_HEADER);
    m_body = new CGridMatrixBase2(GRID_PANE_BODY);
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body}) {
        pane->Create(this, GetUnusedDlgCtrlId(this));
        pane->SetGrid(this);
        pane->AddReceiver(this);
    }
    // The sizes come from virtual operations. They are asked for here and not in the constructor,
    // where a derived grid's overrides would not be reached yet.
    ApplyCellSizes();
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body}) {
        pane->SetSelectEnabled(true);
        pane->SetDispClass(this);
    }
    m_body->SetDragEnabled(true);
    m_colHeader->SetDragEnabled(true);

    // Bound only now that the panes and bars exist, since a size event runs RecalcLayout, which
    // uses all of them. OnCreated comes last so that an override finds the control complete.
    Bind(wxEVT_SIZE, &CGridCtrlBase2::OnSizeEvent, this);
    Bind(wxEVT_PAINT, &CGridCtrlBase2::OnPaintEvent, this);
    PassCtrlTabAround(*this);
    OnCreated();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Sizes

GridSize CGridCtrlBase2::GetColHeaderCellSize()
{
    return GridSizeByFont(m_fontSize, {40, 30}, {46, 34}, {50, 38});
}

GridSize CGridCtrlBase2::GetRowHeaderCellSize()
{
    return GridSizeByFont(m_fontSize, {40, 16}, {46, 20}, {50, 23});
}

GridSize CGridCtrlBase2::GetBodyCellSize()
{
    return GridSizeByFont(m_fontSize, {40, 16}, {46, 20}, {50, 23});
}

// ---------------------------------------------------------------------------------------------------
// Binding and layout

void CGridCtrlBase2::SetMatrix(const MatrixPtr& matrix, bool showRowHeader, bool showColHeader)
{
    // Both headers are unbound first, so one that is not to be shown keeps no hold on the previous
    // matrix.
    m_rowHeader->SetMatrix(nullptr);
    m_colHeader->SetMatrix(nullptr);
    m_showRowHeader = showRowHeader;
    m_showColHeader = showColHeader;
    if (showRowHeader)
        m_rowHeader->SetMatrix(matrix);
    if (showColHeader)
        m_colHeader->SetMatrix(matrix);
    m_body->SetMatrix(matrix);
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body}) {
        // This only marks the layout stale. Pane positions, bars and ranges follow the new matrix
        // and header flags at the next RecalcLayout.
        pane->InvalidateLayout();
        pane->Refresh();
    }
    OnMatrixAttached(matrix, showRowHeader, showColHeader);
}

void CGridCtrlBase2::RefreshCellSizes()
{
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body})
        pane->InvalidateLayout();
    // Runs before the sizes are asked for, so a grid can prepare whatever its size operations
    // read.
    BeforeRefreshCellSizes();
    ApplyCellSizes();
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body})
        pane->Refresh();
}

void CGridCtrlBase2::ApplyCellSizes()
{
    m_colHeader->SetCellSize(GetColHeaderCellSize());
    m_rowHeader->SetCellSize(GetRowHeaderCellSize());
    m_body->SetCellSize(GetBodyCellSize());
    // The column header and the body get the same widths, and the row header and the body the same
    // heights below; otherwise headers would drift away from their cells.
    const std::vector<int> widths = GetColWidths();
    m_colHeader->SetColWidths(widths);
    m_body->SetColWidths(widths);
    const std::vector<int> heights = GetRowHeights();
    m_rowHeader->SetRowHeights(heights);
    m_body->SetRowHeights(heights);
}

void CGridCtrlBase2::RecalcLayout()
{
    // No panes yet: nothing to lay out before Create has made them.
    if (!m_body)
        return;
    // Taken while the old sizes still hold, so that the cell at the top left can be brought back
    // at the end.
    const CPoint topLeft = m_body->CellAtClientPoint(wxPoint(0, 0));

    const int fontIndex = FontIndexOf(m_fontSize);
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body})
        pane->SetFontIndex(fontIndex);
    RefreshCellSizes();

    const GridSize colHeaderCell = m_colHeader->GetCellSize(CPoint(0, 0));
    const GridSize rowHeaderCell = m_rowHeader->GetCellSize(CPoint(0, 0));
    // Without a matrix the extent stays one pixel each way, before the extra size is added.
    GridSize extent{1, 1};
    if (m_body->GetMatrix()) {
        m_body->BuildPositions();
        const std::vector<int>& cols = m_body->Geometry().GetDisplayColBounds();
        const std::vector<int>& rows = m_body->Geometry().GetDisplayRowBounds();
        // The bounds are edge positions counted from 0, so a last edge at 80 makes an extent of 81
        // pixels.
        extent.cx = (cols.empty() ? 0 : cols.back()) + 1;
        extent.cy = (rows.empty() ? 0 : rows.back()) + 1;
    }
    const GridSize extra = GetExtraHeaderSize();
    extent.cx += extra.cx;
    extent.cy += extra.cy;
    // An extra width alone only widens the extent; the band is handed to the panes that show rows
    // only when there is a height.
    if (extra.cy > 0) {
        m_rowHeader->SetBandSize(extra);
        m_body->SetBandSize(extra);
    }

    // The bars take room only when there is something to scroll; showing one can make the other needed.
    const wxSize client = GetClientSize();
    const int h = m_showColHeader ? colHeaderCell.cy : 0;
    const int w = m_showRowHeader ? rowHeaderCell.cx : 0;
    // The units depend on the extent and must be set before the ranges, which are counted in them.
    m_unitH = ScrollUnitForExtent(extent.cx);
    m_unitV = ScrollUnitForExtent(extent.cy);
    const int barW = m_vBar->GetBestSize().x;
    const int barH = m_hBar->GetBestSize().y;
    // The first test assumes that neither bar takes room. If just one is needed, the other axis is
    // tested again with the space that bar uses up. With an extent 350 wide, a client 400 wide and
    // a row header of 40, the 360 left suffice; a vertical bar of 17 leaves 343, and the
    // horizontal bar is needed too. No third test is required, as by then both bars show.
    bool needH = MakeScrollRange(extent.cx, client.x - w, m_unitH).IsScrollable();
    bool needV = MakeScrollRange(extent.cy, client.y - h, m_unitV).IsScrollable();
    if (needH && !needV)
        needV = MakeScrollRange(extent.cy, client.y - h - barH, m_unitV).IsScrollable();
    if (needV && !needH)
        needH = MakeScrollRange(extent.cx, client.x - w - barW, m_unitH).IsScrollable();
    // W and H are what the bars leave of the client area, kept at 0 or more for a window smaller
    // than a bar.
    const int W = std::max(0, client.x - (needV ? barW : 0));
    const int H = std::max(0, client.y - (needH ? barH : 0));

    if (m_showColHeader) {
        // The column header starts right of the row header. With both shown, the w by h corner
        // belongs to no pane and shows this window's own background.
        m_colHeader->SetSize(w, 0, std::max(0, W - w), h);
        m_colHeader->Show();
    } else {
        m_colHeader->Hide();
    }
    if (m_showRowHeader) {
        m_rowHeader->SetSize(0, h, w, std::max(0, H - h));
        m_rowHeader->Show();
    } else {
        m_rowHeader->Hide();
    }
    m_body->SetSize(w, h, std::max(0, W - w), std::max(0, H - h));
    m_body->Show();
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body})
        pane->Raise();

    // The ranges are rebuilt for the final view size, and the old positions are clamped to them,
    // so a grid that shrank is not left scrolled past its end. An axis without a bar goes back to
    // 0.
    m_range[0] = MakeScrollRange(extent.cx, W - w, m_unitH);
    m_range[1] = MakeScrollRange(extent.cy, H - h, m_unitV);
    m_pos[0] = needH ? m_range[0].Clamp(m_pos[0]) : 0;
    m_pos[1] = needV ? m_range[1].Clamp(m_pos[1]) : 0;
    m_hBar->SetSize(0, H, W, barH);
    m_vBar->SetSize(W, 0, barW, H);
    // The arguments are position, thumb size, range and page size. The lower bound of 1 covers a
    // window so small that the view has no room.
    m_hBar->SetScrollbar(m_pos[0], std::max(1, m_range[0].nPage), std::max(1, m_range[0].nMax),
                         std::max(1, m_range[0].nPage));
    m_vBar->SetScrollbar(m_pos[1], std::max(1, m_range[1].nPage), std::max(1, m_range[1].nMax),
                         std::max(1, m_range[1].nPage));
    m_hBar->Show(needH);
    m_vBar->Show(needV);

    if (m_showColHeader)
        m_colHeader->SetScrollUnits(m_unitH, m_unitV);
    if (m_showRowHeader)
        m_rowHeader->SetScrollUnits(m_unitH, m_unitV);
    m_body->SetScrollUnits(m_unitH, m_unitV);

    // New sizes can put another cell at the top left. The scroll is forced because the former cell
    // may be fully visible and still not be first; an axis that had no cell (-1) is left alone.
    if (m_body->CellAtClientPoint(wxPoint(0, 0)) != topLeft)
        ScrollToCell(topLeft.x, topLeft.y, true);
}

bool CGridCtrlBase2::SetGridFontSize(int size, int buttonId)
{
    if (size == m_fontSize)
        return false;
    // Set before RecalcLayout, which reads it for the font index and, through the size operations,
    // for the cell sizes.
    m_fontSize = size;
    RecalcLayout();
    UpdateFontSizeButton(buttonId);
    return true;
}

void CGridCtrlBase2::UpdateFontSizeButton(int buttonId)
{
    wxWindow* parent = GetParent();
    if (buttonId == 0 || !parent)
        return;
    wxWindow* button = nullptr;
    // Only direct children of the parent are searched; if several share the id, the last one is
    // used.
    for (wxWindow* child : parent->GetChildren())
        if (child->GetId() == buttonId)
            button = child;
    if (!button)
        return;
    const char* label = m_fontSize == 16 ? "中" : m_fontSize == 18 ? "大" : "小";
    button->SetLabel(wxString::FromUTF8(label));
    // The button is placed at the grid's own top left corner, as wide as the row header's cells
    // and as high as the column header's, so that it fits the corner between the headers.
    const wxPoint at = GetPosition();
    button->SetSize(at.x, at.y, GetRowHeaderCellSize().cx, GetColHeaderCellSize().cy);
    button->Refresh();
}

void CGridCtrlBase2::OnSizeEvent(wxSizeEvent& event)
{
    RecalcLayout();
    // Skipped so that the default handling of the resize still takes place.
    event.Skip();
}

void CGridCtrlBase2::OnPaintEvent(wxPaintEvent&)
{
    // Paints only what the panes and bars leave free, such as the corner between the headers; the
    // window was created with wxCLIP_CHILDREN.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Queries

void CGridCtrlBase2::ScrollToCell(int col, int row, bool force)
{
    // The flag is set while ApplyScrollPos notifies the receivers, so a receiver cannot start
    // another scroll from inside the notification.
    if (m_notifyingScroll || !m_body->GetMatrix())
        return;
    // The bounds read below are only current once the positions have been built.
    m_body->BuildPositions();
    const CPoint disp = m_body->MatrixToDisplay(CPoint(col, row));
    const GridGeometry& geometry = m_body->Geometry();
    const wxPoint origin = m_body->GetScrollOrigin();
    const wxSize view = m_body->GetClientSize();
    const std::vector<int>& cols = geometry.GetDisplayColBounds();
    const std::vector<int>& rows = geometry.GetDisplayRowBounds();
    // Cell i lies between bounds i and i + 1, so there is one more bound than there are cells and
    // both must exist. A negative column, or one that is not displayed, leaves this axis where it
    // was.
    if (col >= 0 && disp.x >= 0 && static_cast<size_t>(disp.x) + 1 < cols.size()) {
        const int left = cols[static_cast<size_t>(disp.x)] + 1;
        const int right = cols[static_cast<size_t>(disp.x) + 1];
        // Unless forced, a cell already in full view does not move the grid. Otherwise it goes to
        // the left edge, as far as the range allows. The division rounds down so that its start is
        // not cut off: a left of 121 with a unit of 4 gives position 30, which is pixel 120.
        if (force || left < origin.x || right > origin.x + view.x)
            m_pos[0] = m_range[0].Clamp(left / m_unitH);
    }
    if (row >= 0 && disp.y >= 0 && static_cast<size_t>(disp.y) + 1 < rows.size()) {
        const int top = rows[static_cast<size_t>(disp.y)] + 1;
        const int bottom = rows[static_cast<size_t>(disp.y) + 1];
        if (force || top < origin.y || bottom > origin.y + view.y)
            m_pos[1] = m_range[1].Clamp(top / m_unitV);
    }
    // The thumbs are set and the panes repainted directly, not through ApplyScrollPos, so this
    // method itself raises no OnScrolled.
    m_hBar->SetThumbPosition(m_pos[0]);
    m_vBar->SetThumbPosition(m_pos[1]);
    RepaintPanes();
}

CPoint CGridCtrlBase2::HitTestScreen(const wxPoint& screen)
{
    // A hidden pane still has a client rectangle, hence the test for being shown.
    const auto inside = [&](CGridMatrixBase2* pane) {
        return pane->IsShown() && wxRect(wxPoint(0, 0), pane->GetClientSize()).Contains(pane->ScreenToClient(screen));
    };
    if (inside(m_body)) {
        const CPoint p = m_body->CellAtClientPoint(m_body->ScreenToClient(screen));
        // Over the body but off its cells the answer is final; over a header without a cell, the
        // search goes on below.
        return p.x >= 0 && p.y >= 0 ? p : CPoint(-1, -1);
    }
    if (m_showColHeader && inside(m_colHeader)) {
        const CPoint p = m_colHeader->CellAtClientPoint(m_colHeader->ScreenToClient(screen));
        if (p.x >= 0)
            return CPoint(p.x, -1);
    }
    if (m_showRowHeader && inside(m_rowHeader)) {
        const CPoint p = m_rowHeader->CellAtClientPoint(m_rowHeader->ScreenToClient(screen));
        if (p.y >= 0)
            return CPoint(-1, p.y);
    }
    return CPoint(-1, -1);
}

CellPtr CGridCtrlBase2::GetTopRowHeaderCell()
{
    const CPoint p = m_body->CellAtClientPoint(wxPoint(0, 0));
    const MatrixPtr& matrix = m_body->GetMatrix();
    // Null without a matrix, or when no row lies at the body's top edge.
    if (!matrix || p.y < 0)
        return CellPtr();
    return matrix->GetRowHeaderCell(p);
}

CellPtr CGridCtrlBase2::GetLeftColumnHeaderCell()
{
    const CPoint p = m_body->CellAtClientPoint(wxPoint(0, 0));
    const MatrixPtr& matrix = m_body->GetMatrix();
    if (!matrix || p.x < 0)
        return CellPtr();
    return matrix->GetColHeaderCell(p);
}

bool CGridCtrlBase2::ContainsScreenPoint(const wxPoint& screen) const
{
    return wxRect(wxPoint(0, 0), GetClientSize()).Contains(ScreenToClient(screen));
}

CPoint CGridCtrlBase2::FindText(const std::string& text, const CPoint& step, const CPoint* start)
{
    // The body is searched before the headers, and the first pane with a match decides. Only a
    // pair of -1 means no match; with -1 on one axis, ScrollToCell moves just the other.
    for (CGridMatrixBase2* pane : {m_body, m_rowHeader, m_colHeader}) {
        const CPoint p = pane->FindText(text, step, start);
        if (p != CPoint(-1, -1)) {
            ScrollToCell(p.x, p.y, false);
            return p;
        }
    }
    return CPoint(-1, -1);
}

// ---------------------------------------------------------------------------------------------------
// Scrolling

int CGridCtrlBase2::RowLineStep(bool down)
{
    // A row header that is shown is bound to the same matrix and row heights as the body; a hidden
    // one has no matrix after SetMatrix, so the body stands in.
    CGridMatrixBase2* pane = m_showRowHeader ? m_rowHeader : m_body;
    if (!pane->GetMatrix())
        return 0;
    pane->BuildPositions();
    const wxPoint origin = pane->GetScrollOrigin();
    // Finds the row at the top edge of the view; the step is worked out from that row's edges and
    // the height of the one above.
    const CPoint disp = pane->HitTest(CPoint(0, origin.y), false);
    if (disp.y < 0)
        return 0;
    const GridRect rect = pane->GetDisplayCellRect(CPoint(0, disp.y));
    int above = 0;
    if (disp.y > 0) {
        const GridRect prev = pane->GetDisplayCellRect(CPoint(0, disp.y - 1));
        // Both edges belong to the cell, so a top of 20 and a bottom of 39 make 20 pixels. In the
        // first row the height above stays 0.
        above = prev.bottom - prev.top + 1;
    }
    return RowLineStepUnits(rect.top, rect.bottom, disp.y == 0, above, m_pos[1], m_unitV, down);
}

void CGridCtrlBase2::ScrollBy(int bar, int delta)
{
    const int index = bar == BAR_VERT ? 1 : 0;
    // Clamped here because ApplyScrollPos does not do it: a step past either end stops at the end.
    ApplyScrollPos(bar, m_range[index].Clamp(m_pos[index] + delta));
}

void CGridCtrlBase2::ApplyScrollPos(int bar, int pos)
{
    const int index = bar == BAR_VERT ? 1 : 0;
    // Stored as given, so the caller must pass a position within the bar's range.
    m_pos[index] = pos;
    (index == 1 ? m_vBar : m_hBar)->SetThumbPosition(pos);
    for (CGridMatrixBase2* pane : {m_colHeader, m_rowHeader, m_body})
        pane->HideTip();
    // A vertical scroll moves the row header and the body, a horizontal one the column header and
    // the body; the remaining header stays as it is.
    if (index == 1 && m_showRowHeader)
        m_rowHeader->Refresh();
    if (index == 0 && m_showColHeader)
        m_colHeader->Refresh();
    m_body->Refresh();
    // Makes ScrollToCell do nothing until all receivers have been told.
    m_notifyingScroll = true;
    Send(&CGridCtrlBase2EventReceiver::OnScrolled, this, bar, pos);
    m_notifyingScroll = false;
}

void CGridCtrlBase2::OnScrollEvent(wxScrollEvent& event)
{
    const int bar = event.GetOrientation() == wxVERTICAL ? BAR_VERT : BAR_HORZ;
    const int index = bar == BAR_VERT ? 1 : 0;
    const wxEventType type = event.GetEventType();
    ThumbDragGuard& guard = m_thumbGuard[static_cast<size_t>(index)];
    const wxPoint mouse = wxGetMousePosition();
    const int cursor = bar == BAR_VERT ? mouse.y : mouse.x;
    if (type == wxEVT_SCROLL_THUMBTRACK) {
        guard.Begin(cursor, m_pos[index]);
        // A track event the guard rejects changes nothing: the thumb is put back to the stored
        // position, and no receiver hears of it.
        if (guard.ShouldIgnore(event.GetPosition(), m_pos[index], cursor)) {
            (index == 1 ? m_vBar : m_hBar)->SetThumbPosition(m_pos[index]);
            return;
        }
    }
    ScrollCode code = ScrollCode::Other;
    int line = 0;
    int page = 0;
    if (bar == BAR_VERT) {
        // A vertical page is half the window's height in units: 600 pixels at a unit of 2 give
        // 150. RowLineStep is negative going up and is negated below, so line is a plain size and
        // the scroll code carries the direction.
        page = (GetClientSize().y / 2) / m_unitV;
        if (type == wxEVT_SCROLL_LINEUP)
            line = -RowLineStep(false);
        else if (type == wxEVT_SCROLL_LINEDOWN)
            line = RowLineStep(true);
    } else {
        // A line is one default column: 40 pixels at a unit of 4 are 10 units.
        line = m_body->GetDefaultCellSize().cx / m_unitH;
        page = m_body->GetDefaultCellSize().cx;
    }
    if (type == wxEVT_SCROLL_LINEUP)
        code = ScrollCode::LineUp;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        code = ScrollCode::LineDown;
    else if (type == wxEVT_SCROLL_PAGEUP)
        code = ScrollCode::PageUp;
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        code = ScrollCode::PageDown;
    else if (type == wxEVT_SCROLL_THUMBTRACK)
        code = ScrollCode::ThumbTrack;
    // Either event closes the drag, so the next track event starts from a new cursor and position.
    if (type == wxEVT_SCROLL_THUMBRELEASE || type == wxEVT_SCROLL_CHANGED)
        guard.End();
    const GridScrollRange& range = m_range[static_cast<size_t>(index)];
    const int delta = CalcScrollDelta(code, event.GetPosition(),
                                      ScrollInfo{range.nMin, range.nMax, range.nPage, m_pos[index]}, line, page);
    ApplyScrollPos(bar, m_pos[index] + delta);
}

void CGridCtrlBase2::HandlePaneWheel(int axis, int rotation)
{
    const int index = axis == 0 ? 0 : 1;
    // Small rotations, as from a touchpad, add up per axis; nothing moves until they make a whole
    // notch.
    const int notches = m_wheel[static_cast<size_t>(index)].Add(rotation);
    if (notches == 0)
        return;
    if (index == 1)
        OnGridVWheel(notches);
    else
        OnGridHWheel(notches);
}

void CGridCtrlBase2::OnGridVWheel(int delta)
{
    if (delta == 0)
        return;
    // Only the sign of delta counts. RowLineStep returns a signed step, so going up needs no
    // negation here.
    ScrollBy(BAR_VERT, RowLineStep(delta < 0));
}

void CGridCtrlBase2::OnGridHWheel(int delta)
{
    if (delta == 0)
        return;
    // Rounded up, so that any delta other than 0 moves by at least one notch; one more than kNotch
    // already counts as two.
    const int notches = (std::abs(delta) + WheelAccumulator::kNotch - 1) / WheelAccumulator::kNotch;
    CGridMatrixBase2* pane = m_showColHeader ? m_colHeader : m_body;
    if (!pane->GetMatrix())
        return;
    pane->BuildPositions();
    const wxPoint origin = pane->GetScrollOrigin();
    // Finds the column at the left edge of the view, from which the distance is measured, as
    // RowLineStep does for rows.
    const CPoint disp = pane->HitTest(CPoint(origin.x, 0), false);
    if (disp.x < 0)
        return;
    const GridRect c = pane->GetDisplayCellRect(CPoint(disp.x, 0));
    int before = 0;
    if (disp.x > 0) {
        const GridRect prev = pane->GetDisplayCellRect(CPoint(disp.x - 1, 0));
        before = prev.right - prev.left + 1;
    }
    const bool right = delta > 0;
    const int distance = ColumnWheelDistancePx(c.left, c.right, disp.x == 0, before, m_pos[0], m_unitH, right);
    // Multiplied before dividing, so the rounding loss does not grow with the notches: 3 notches
    // of 41 pixels at a unit of 2 give 61 units, where 3 times 20 would give 60.
    const int move = notches * distance / m_unitH;
    ScrollBy(BAR_HORZ, right ? move : -move);
}

void CGridCtrlBase2::RepaintPanes()
{
    CGridMatrixBase2::RepaintNow({m_colHeader, m_rowHeader, m_body});
}

void CGridCtrlBase2::RepaintAfterScroll(int bar)
{
    // The header that does not move with this bar is left out.
    CGridMatrixBase2::RepaintNow({bar == BAR_VERT ? m_rowHeader : m_colHeader, m_body});
}
