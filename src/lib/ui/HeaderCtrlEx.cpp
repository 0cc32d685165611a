/*
 * Draws a strip of column buttons from titles, widths and a scroll offset that its owner supplies.
 * Setting columns replaces titles and widths together and invalidates the best size, which the
 * owner reads to place the strip. Measuring, sizing and painting all split titles through the same
 * helper, so they agree on the number of lines.
 */
#include "HeaderCtrlEx.h"

#include "UiFont.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

#include <algorithm>

namespace {

// Padding above and below the title lines inside a button.
constexpr int kVerticalPadding = 8;

// Splits at the first line feed only, so there are one or two entries. Carriage returns are
// dropped from the first line: "Unit\r\nprice" gives "Unit" and "price".
std::vector<wxString> Lines(const wxString& title)
{
    const int feed = title.Find('\n');
    if (feed == wxNOT_FOUND)
        return {title};
    wxString first = title.Left(static_cast<size_t>(feed));
    first.Replace("\r", "");
    return {first, title.Mid(static_cast<size_t>(feed) + 1)};
}

} // namespace

CHeaderCtrlEx::CHeaderCtrlEx(wxWindow* parent, wxWindowID id)
{
    Create(parent, id);
}

bool CHeaderCtrlEx::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // The buffered paint context in OnPaint requires this style: the handler fills the whole
    // background itself, which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ApplyUiFontFace(this);
    Bind(wxEVT_PAINT, &CHeaderCtrlEx::OnPaint, this);
    return true;
}

void CHeaderCtrlEx::SetColumns(const std::vector<wxString>& titles, const std::vector<int>& widths)
{
    m_titles = titles;
    m_widths = widths;
    // Keeps one width per title, since painting indexes widths by title: missing widths become 0
    // and surplus ones are dropped.
    m_widths.resize(m_titles.size(), 0);
    InvalidateBestSize();
    Refresh();
}

wxString CHeaderCtrlEx::GetItemText(int column) const
{
    return column >= 0 && column < GetItemCount() ? m_titles[static_cast<size_t>(column)] : wxString();
}

int CHeaderCtrlEx::GetItemWidth(int column) const
{
    return column >= 0 && column < GetItemCount() ? m_widths[static_cast<size_t>(column)] : 0;
}

int CHeaderCtrlEx::GetLineCount() const
{
    int lines = 1;
    for (const wxString& title : m_titles)
        lines = std::max(lines, static_cast<int>(Lines(title).size()));
    return lines;
}

void CHeaderCtrlEx::SetScrollOffset(int offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Refresh();
}

int CHeaderCtrlEx::MeasureTitle(wxDC& dc, const wxString& title)
{
    int width = 0;
    for (const wxString& line : Lines(title))
        width = std::max(width, dc.GetTextExtent(line).x);
    return width;
}

wxSize CHeaderCtrlEx::DoGetBestSize() const
{
    int width = 0;
    for (int w : m_widths)
        width += w;
    return wxSize(width, GetLineCount() * GetCharHeight() + kVerticalPadding);
}

void CHeaderCtrlEx::PaintStrip(wxDC& dc) const
{
    // The renderer takes a non-const window, though painting changes nothing in this object.
    auto* self = const_cast<CHeaderCtrlEx*>(this);
    const wxSize size = GetClientSize();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int lineHeight = dc.GetCharHeight();
    // Columns are laid out from the scrolled left edge. With an offset of 120 and widths 100 and
    // 80, the first covers -120 to -21 and is skipped, and the second starts at -20 and is drawn.
    int x = -m_offset;
    for (size_t column = 0; column < m_titles.size(); ++column) {
        const wxRect button(x, 0, m_widths[column], size.y);
        // Advanced before the visibility test, so skipped columns still push the later ones along.
        x += m_widths[column];
        if (button.GetRight() < 0 || button.x >= size.x)
            continue;
        wxRendererNative::Get().DrawPushButton(self, dc, button, 0);
        const wxRect inside = wxRect(button).Deflate(2);
        const std::vector<wxString> lines = Lines(m_titles[column]);
        // Keeps a title wider than its column from running over the neighbouring buttons.
        dc.SetClippingRegion(inside);
        // Centres the lines as one block: two lines of 16 pixels in an inner height of 40 start 4
        // pixels down.
        int y = inside.y + (inside.height - static_cast<int>(lines.size()) * lineHeight) / 2;
        for (const wxString& line : lines) {
            const int width = dc.GetTextExtent(line).x;
            dc.DrawText(line, inside.x + (inside.width - width) / 2, y);
            y += lineHeight;
        }
        dc.DestroyClippingRegion();
    }
    // The strip past the last column looks like an empty button.
    if (x < size.x)
        wxRendererNative::Get().DrawPushButton(self, dc, wxRect(x, 0, size.x - x + 2, size.y), 0);
}

void CHeaderCtrlEx::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    PaintStrip(dc);
}
