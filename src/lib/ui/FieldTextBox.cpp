/*
 * Draws a text that cannot be typed into, one row per line and without wrapping. SetText keeps the
 * string as given for comparison and splits a copy into the lines that the paint handler draws, in
 * colours that follow the enabled state.
 */
#include "FieldTextBox.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

CFieldTextBox::CFieldTextBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool CFieldTextBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CFieldTextBox::OnPaint, this);
    Bind(wxEVT_LEFT_DCLICK, &CFieldTextBox::OnDoubleClick, this);
    return true;
}

void CFieldTextBox::SetText(const std::string& text)
{
    // Setting the same text again costs no repaint, but equality counts only once m_shown is set.
    if (text == m_text && m_shown)
        return;
    m_shown = true;
    m_text = text;
    wxString shown = wxString::FromUTF8(text);
    // CR LF has to go first: replacing single CRs first would turn each CR LF into two breaks.
    shown.Replace("\r\n", "\n");
    shown.Replace("\r", "\n");
    // The null escape character turns off wxSplit's escaping, so a backslash before a break stays
    // in the text.
    m_lines = wxSplit(shown, '\n', '\0');
    SetLabel(shown);
    Refresh();
}

wxSize CFieldTextBox::DoGetBestClientSize() const
{
    return wxSize(80, GetCharHeight() + 4);
}

void CFieldTextBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
    dc.SetClippingRegion(0, 0, size.GetWidth(), size.GetHeight());
    const int lineHeight = dc.GetCharHeight();
    int y = 1;
    // Stops at the first row that would start below the window; a row that fits only partly is cut
    // by the clipping region.
    for (const wxString& line : m_lines) {
        if (y >= size.GetHeight())
            break;
        dc.DrawText(line, 2, y);
        y += lineHeight;
    }
}

void CFieldTextBox::OnDoubleClick(wxMouseEvent&)
{
    // A mouse event stays with this window, while a command event travels up to the parents, so a
    // dialog can handle the double click by control id.
    wxCommandEvent event(wxEVT_COMMAND_LEFT_DCLICK, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
