/*
 * Shows a text table as three child windows: a title strip, a list of rows and a horizontal scroll
 * bar. SetTable stores the texts, measures the columns and restores the selection, then
 * LayoutParts places the children and settles the scroll offset. That offset, in pixels, is shared
 * by the strip and by PaintRow, which the row list calls back for each row it draws. Create must
 * have succeeded before the table is filled, because filling and selecting work directly on the
 * children.
 */
#include "ListCtrlEx.h"

#include "HeaderCtrlEx.h"
#include "UiFont.h"
#include "WxColorRef.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <map>

namespace {

// Colours hold blue in the high byte, so 0xFF0000 below is the blue of a selected row's first
// cell.
constexpr ColorRef kEvenLabel = 0xF0F0F0;
constexpr ColorRef kOddLabel = 0xE6E6E6;
constexpr ColorRef kSelectedLabel = 0xFF0000;
// Space around the first text inside its shaded area, and around the others inside their cells.
constexpr int kLabelExtra = 6;
// Both insets, counted on two sides, stay below kColumnPadding (4 and 12 against 16), so a
// column's widest text is not clipped.
constexpr int kLabelInset = 2;
constexpr int kCellInset = 6;

} // namespace

// The rows under the title strip.
class ListCtrlRows : public wxVListBox {
public:
    explicit ListCtrlRows(CListCtrlEx* table)
        : wxVListBox(table, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE | wxBORDER_NONE), m_table(table)
    {
        ApplyUiFontFace(this);
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override { m_table->PaintRow(dc, rect, n); }
    // Left empty because PaintRow fills the whole row rectangle, selection colour included.
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
    wxCoord OnMeasureItem(size_t) const override { return m_table->GetRowHeight(); }

private:
    // Not owned: the table is this window's parent.
    CListCtrlEx* m_table;
};

CListCtrlEx::CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool CListCtrlEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style | wxBORDER_THEME, name))
        return false;
    ApplyUiFontFace(this);
    m_header = new CHeaderCtrlEx(this, wxID_ANY);
    m_body = new ListCtrlRows(this);
    m_sideways = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // Hidden until LayoutParts finds the columns wider than the control.
    m_sideways->Hide();
    Bind(wxEVT_SIZE, &CListCtrlEx::OnSize, this);
    m_sideways->Bind(wxEVT_SCROLL_CHANGED, &CListCtrlEx::OnScroll, this);
    // Thumb tracking moves the table while the thumb is still being dragged, not just on release.
    m_sideways->Bind(wxEVT_SCROLL_THUMBTRACK, &CListCtrlEx::OnScroll, this);
    m_sideways->Bind(wxEVT_SCROLL_LINEUP, &CListCtrlEx::OnScroll, this);
    m_sideways->Bind(wxEVT_SCROLL_LINEDOWN, &CListCtrlEx::OnScroll, this);
    m_sideways->Bind(wxEVT_SCROLL_PAGEUP, &CListCtrlEx::OnScroll, this);
    m_sideways->Bind(wxEVT_SCROLL_PAGEDOWN, &CListCtrlEx::OnScroll, this);
    m_body->Bind(wxEVT_LISTBOX, &CListCtrlEx::Forward, this);
    m_body->Bind(wxEVT_LISTBOX_DCLICK, &CListCtrlEx::Forward, this);
    LayoutParts();
    return true;
}

void CListCtrlEx::SetTable(const std::vector<std::vector<std::string>>& rows)
{
    Freeze();
    // Collects the selected rows by their texts, since row numbers may shift in a refill. It has
    // to run before m_rows is replaced, while the list's indexes still refer to the old rows.
    std::map<std::vector<std::string>, int> selectedBefore;
    for (int row : GetSelectedIndexes())
        ++selectedBefore[m_rows[static_cast<size_t>(row)]];

    m_titles = rows.empty() ? std::vector<std::string>() : rows.front();
    // An empty table leaves neither titles nor rows; a table with just its title row leaves no
    // rows.
    m_rows.assign(rows.empty() ? rows.end() : rows.begin() + 1, rows.end());
    // Colours belong to row positions of the old contents, so the caller sets them again after
    // each refill.
    m_rowColors.clear();

    wxClientDC dc(m_body);
    dc.SetFont(m_body->GetFont());
    // The cache is keyed by text alone, so widths measured in another font must be discarded
    // before any lookup.
    if (m_measuredFont != m_body->GetFont()) {
        m_textWidths.clear();
        m_measuredFont = m_body->GetFont();
    }
    std::vector<wxString> titles;
    m_widths.assign(m_titles.size(), 0);
    for (size_t column = 0; column < m_titles.size(); ++column) {
        titles.push_back(wxString::FromUTF8(m_titles[column]));
        m_widths[column] = CHeaderCtrlEx::MeasureTitle(dc, titles.back());
    }
    // One entry for each row, as PaintRow indexes this list by row; a row without cells keeps 0.
    m_labelWidths.assign(m_rows.size(), 0);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<std::string>& texts = m_rows[row];
        // Rows may be shorter or longer than the title row; cells beyond the last title are
        // neither measured nor painted.
        for (size_t column = 0; column < texts.size() && column < m_widths.size(); ++column) {
            const int width = TextWidth(dc, texts[column]);
            m_widths[column] = std::max(m_widths[column], width);
            if (column == 0)
                m_labelWidths[row] = width;
        }
    }
    // Padding comes after the maximum is known: a title of 50 pixels over cells of 70 and 40 gives
    // 70 + 16 = 86.
    for (int& width : m_widths)
        width += kColumnPadding;
    m_header->SetColumns(titles, m_widths);

    m_body->SetItemCount(m_rows.size());
    // The list keeps its selection by index, so old marks are cleared before rows are selected
    // again by their texts.
    m_body->DeselectAll();
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (selectedBefore.count(m_rows[row]) != 0)
            m_body->Select(row, true);
    }
    // Needs the new titles and widths: they decide the strip's height and whether the scroll bar
    // shows.
    LayoutParts();
    Thaw();
    m_body->Refresh();
}

void CListCtrlEx::SetRowColors(std::vector<ColorRef> colors)
{
    m_rowColors = std::move(colors);
    m_body->Refresh();
}

std::string CListCtrlEx::GetItemText(int row, int column) const
{
    if (row < 0 || row >= GetItemCount() || column < 0)
        return std::string();
    const std::vector<std::string>& texts = m_rows[static_cast<size_t>(row)];
    // A row shorter than the title row reads as empty text in its missing columns.
    return static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)] : std::string();
}

int CListCtrlEx::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_widths[static_cast<size_t>(column)] : 0;
}

std::vector<int> CListCtrlEx::GetSelectedIndexes() const
{
    std::vector<int> selected;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_body->IsSelected(row))
            selected.push_back(static_cast<int>(row));
    }
    return selected;
}

void CListCtrlEx::SetSelected(bool select, int index)
{
    if (index < 0) {
        if (select)
            m_body->SelectAll();
        else
            m_body->DeselectAll();
    } else if (index < GetItemCount()) {
        m_body->Select(static_cast<size_t>(index), select);
    }
}

void CListCtrlEx::EnsureVisible(int row)
{
    // A row already visible is left where it is, so the list does not jump.
    if (row >= 0 && row < GetItemCount() && !m_body->IsRowVisible(static_cast<size_t>(row)))
        m_body->ScrollToRow(static_cast<size_t>(row));
}

int CListCtrlEx::GetRowHeight() const
{
    // The 6 extra pixels are split evenly by PaintRow's centring: a 16 pixel font gives rows of 22
    // with the text 3 pixels down.
    return m_body->GetCharHeight() + 6;
}

// Paints in layers: row background, shaded label, cell texts, then the focus rectangle. Each layer
// covers the one before, so the order matters.
void CListCtrlEx::PaintRow(wxDC& dc, const wxRect& rect, size_t row) const
{
    if (row >= m_rows.size())
        return;
    const bool highlighted = m_body->IsSelected(row);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    wxColour text = row < m_rowColors.size() ? ToWxColour(m_rowColors[row])
                                             : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(highlighted ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : window));
    dc.DrawRectangle(rect);
    // Replaces the row's own colour too, so the text stays readable on the highlight.
    if (highlighted)
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);

    // The row list itself does not scroll sideways; moving the drawing left by the offset does it.
    const int left = rect.x - m_offset;
    // The shade follows this row's own first text, not the column: a text of 40 pixels gets a
    // label of 46, with 2 before the text and 4 after it.
    const wxRect label(left, rect.y, m_labelWidths[row] + kLabelExtra, rect.height);
    const ColorRef shade = highlighted ? kSelectedLabel : (row % 2 == 0 ? kEvenLabel : kOddLabel);
    dc.SetBrush(wxBrush(ToWxColour(shade)));
    dc.DrawRectangle(label);

    dc.SetFont(m_body->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(text);
    const int y = rect.y + std::max(0, (rect.height - dc.GetCharHeight()) / 2);
    const std::vector<std::string>& texts = m_rows[row];
    int x = left;
    for (size_t column = 0; column < m_widths.size(); ++column) {
        const wxRect cell(x, rect.y, m_widths[column], rect.height);
        x += m_widths[column];
        // Skips missing cells and those scrolled wholly out of the row; x has already moved on, so
        // later cells keep their places.
        if (column >= texts.size() || cell.GetRight() < rect.x || cell.x > rect.GetRight())
            continue;
        const int inset = column == 0 ? kLabelInset : kCellInset;
        // Cuts the text at the cell's inner edge; the width is held at 0 or more for cells
        // narrower than their insets.
        dc.SetClippingRegion(wxRect(cell.x + inset, cell.y, std::max(0, cell.width - 2 * inset), cell.height));
        dc.DrawText(wxString::FromUTF8(texts[column]), cell.x + inset, y);
        dc.DestroyClippingRegion();
    }

    if (m_body->IsCurrent(row) && m_body->HasFocus())
        wxRendererNative::Get().DrawFocusRect(m_body, dc, rect, 0);
}

// The context must already carry the rows' font, as the result is stored for later refills.
int CListCtrlEx::TextWidth(wxDC& dc, const std::string& text)
{
    const auto known = m_textWidths.find(text);
    if (known != m_textWidths.end())
        return known->second;
    const int width = dc.GetTextExtent(wxString::FromUTF8(text)).x;
    m_textWidths.emplace(text, width);
    return width;
}

int CListCtrlEx::TableWidth() const
{
    int width = 0;
    for (int w : m_widths)
        width += w;
    return width;
}

void CListCtrlEx::LayoutParts()
{
    // The children are null until Create has made them.
    if (!m_body)
        return;
    const wxSize size = GetClientSize();
    const int headerHeight = m_header->GetBestSize().y;
    const bool sideways = TableWidth() > size.x;
    const int barHeight = sideways ? m_sideways->GetBestSize().y : 0;
    m_header->SetSize(0, 0, size.x, headerHeight);
    m_body->SetSize(0, headerHeight, size.x, std::max(0, size.y - headerHeight - barHeight));
    m_sideways->Show(sideways);
    if (sideways) {
        m_sideways->SetSize(0, size.y - barHeight, size.x, barHeight);
        // Pulls the offset back when the control grows or the table shrinks: a 500 pixel table in
        // a 300 pixel control scrolls at most 200, so an offset of 260 becomes 200. The thumb is
        // read back so that bar, strip and rows share one value.
        m_sideways->SetScrollbar(std::min(m_offset, TableWidth() - size.x), size.x, TableWidth(), size.x);
        m_offset = m_sideways->GetThumbPosition();
    } else {
        // When everything fits there is no bar to scroll back with, so the table returns to its
        // left edge.
        m_offset = 0;
    }
    m_header->SetScrollOffset(m_offset);
    m_body->Refresh();
}

void CListCtrlEx::OnSize(wxSizeEvent& event)
{
    LayoutParts();
    // Lets the panel's own size handling run as well.
    event.Skip();
}

void CListCtrlEx::OnScroll(wxScrollEvent& event)
{
    // The position is in pixels, because LayoutParts gives the bar its range in pixels.
    m_offset = event.GetPosition();
    m_header->SetScrollOffset(m_offset);
    m_body->Refresh();
}

void CListCtrlEx::Forward(wxCommandEvent& event)
{
    // Sends a new event of the same type under the table's id, with the integer passed on. The
    // list's event is not skipped, so it stops here and parents do not receive both.
    wxCommandEvent forwarded(event.GetEventType(), GetId());
    forwarded.SetEventObject(this);
    forwarded.SetInt(event.GetInt());
    ProcessWindowEvent(forwarded);
}
