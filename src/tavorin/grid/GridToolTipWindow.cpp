/*
 * Shows a text in a borderless popup that it paints itself. ShowText stores the text and the width
 * limit, has LayoutSize measure the wrapped text, then places, sizes and shows the window; OnPaint
 * wraps the stored text again. Both must use the same font, format and wrap width, or the lines
 * would not fit the box.
 */
#include "GridToolTipWindow.h"

#include "GridDC.h"
#include "UiFont.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>

namespace {

constexpr int kPadding = 4;
constexpr unsigned kTipFormat = GridTextFormat::WordBreak | GridTextFormat::Left;

} // namespace

GridToolTipWindow::GridToolTipWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE)
{
    // wxAutoBufferedPaintDC in OnPaint needs this style; OnPaint fills the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeUiFontPt(9));
    Bind(wxEVT_PAINT, &GridToolTipWindow::OnPaint, this);
}

wxSize GridToolTipWindow::LayoutSize()
{
    wxClientDC client(this);
    client.SetFont(GetFont());
    GridDC dc(client, GetGridTextCache());
    const int wrap = m_maxWidth - 2 * kPadding;
    const GridRect measured = dc.DrawText(m_text, GridRect(0, 0, wrap, 10000), kTipFormat | GridTextFormat::CalcRect);
    // Padding and a 1-pixel frame on both sides add 10 each way: a text of 200 x 30 gives a window
    // of 210 x 40.
    return wxSize(measured.Width() + 2 * kPadding + 2, measured.Height() + 2 * kPadding + 2);
}

bool GridToolTipWindow::HasText(const std::string& text)
{
    // The tips indent their lines with ideographic spaces (U+3000).
    static const std::string kIdeographicSpace = "\xE3\x80\x80";
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, kIdeographicSpace.size(), kIdeographicSpace) == 0)
            i += kIdeographicSpace.size();
        else if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
            ++i;
        else
            return true;
    }
    return false;
}

void GridToolTipWindow::ShowText(const std::string& text, const wxPoint& screenPoint, int maxWidth)
{
    m_text = text;
    m_maxWidth = maxWidth;
    const wxSize size = LayoutSize();
    wxPoint at(screenPoint.x, screenPoint.y + 20);
    const int display = wxDisplay::GetFromPoint(screenPoint);
    if (display != wxNOT_FOUND) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        // The left edge wins when the tip is wider than the display, so the start of its lines
        // stays visible.
        if (at.x + size.x > area.GetRight())
            at.x = std::max(area.GetLeft(), area.GetRight() - size.x);
        // Flips above the point when there is no room below: at y 1000 with a height of 60 and a
        // bottom of 1040, 1020 + 60 is too low, so the top becomes 936.
        if (at.y + size.y > area.GetBottom())
            at.y = std::max(area.GetTop(), screenPoint.y - size.y - 4);
    }
    SetSize(at.x, at.y, size.x, size.y);
    // A tip already on show with an unchanged size would otherwise keep its old text.
    Refresh();
    if (!IsShown())
        Show();
}

void GridToolTipWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC paint(this);
    GridDC dc(paint, GetGridTextCache());
    const wxSize size = GetClientSize();
    dc.FillRect(GridRect(0, 0, size.x, size.y), ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
    // The outline's right and bottom lines fall on the given edges, so they are one less than the
    // size to stay inside the window.
    dc.RectOutline(GridRect(0, 0, size.x - 1, size.y - 1), ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)),
                   1, wxPENSTYLE_SOLID);
    dc.SetFont(GetFont());
    dc.SetTextColor(ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)));
    const int wrap = m_maxWidth - 2 * kPadding;
    dc.DrawText(m_text, GridRect(kPadding + 1, kPadding + 1, kPadding + 1 + wrap, size.y - kPadding), kTipFormat);
}
