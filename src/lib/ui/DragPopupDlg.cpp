/*
 * Paints the boxes of a cell drag and wraps each cell's text inside its box. SetItems replaces the
 * three parallel lists and asks for a repaint; the paint handler clears the window and calls
 * PaintBoxes, which fills the boxes and then draws the text, wrapped to widths measured on the
 * same device context. Key handling is separate and touches none of the lists.
 */
#include "DragPopupDlg.h"

#include "UiFont.h"
#include "WxColorRef.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

wxDEFINE_EVENT(EVT_DRAG_CANCEL, wxCommandEvent);

namespace {

constexpr ColorRef kDroppable = 0xDCDCDC;
// Red is the lowest byte, so this is red 200 without green or blue.
constexpr ColorRef kRefused = 0x0000C8;
// The popup's own font: the dialog font it was laid out for.
constexpr double kFontPoints = 9;

// Every CR LF, lone CR and lone LF becomes one LF.
wxString NormaliseBreaks(const wxString& text)
{
    wxString normal;
    normal.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r') {
            // The LF of a CR LF is skipped here, so "a\r\n\rb" becomes "a\n\nb", with two breaks
            // and not three.
            normal += '\n';
            if (i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else {
            normal += c;
        }
    }
    return normal;
}

} // namespace

DragPopupDlg::DragPopupDlg(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE), m_owner(owner)
{
    SetFont(MakeUiFontPt(kFontPoints));
    // wxAutoBufferedPaintDC in the paint handler requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (CanSetTransparent())
        SetTransparent(kOpacity);
    Bind(wxEVT_PAINT, &DragPopupDlg::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &DragPopupDlg::OnKey, this);
    Bind(wxEVT_KEY_DOWN, &DragPopupDlg::OnKey, this);
}

void DragPopupDlg::SetItems(std::vector<std::string> lines, std::vector<wxRect> boxes, std::vector<bool> flags)
{
    m_lines = std::move(lines);
    m_boxes = std::move(boxes);
    m_flags = std::move(flags);
    Refresh();
}

// Adds characters one by one until the next would pass the width. With one unit per character and
// width 5, "ab cdef" gives "ab" and "cdef", and "abcdefg" gives "abcde" and "fg". An empty text
// gives one empty line. A line takes at least one character however narrow the width, so the loop
// ends.
std::vector<wxString> DragPopupDlg::WrapText(const wxString& text, int width,
                                             const std::function<int(const wxString&)>& measure)
{
    std::vector<wxString> wrapped;
    const wxString normal = NormaliseBreaks(text);
    size_t start = 0;
    while (true) {
        const size_t end = normal.find('\n', start);
        const wxString paragraph = normal.substr(start, end == wxString::npos ? wxString::npos : end - start);
        wxString line;
        // Index in the line of its latest blank. A break cuts just after that blank, so the rest
        // holds none and the index is reset.
        size_t lastSpace = wxString::npos;
        for (const wxUniChar c : paragraph) {
            if (!line.empty() && measure(line + c) > width) {
                // Break after the last blank when there is one, else between characters.
                if (c != ' ' && lastSpace != wxString::npos && lastSpace > 0) {
                    wrapped.push_back(line.substr(0, lastSpace));
                    line = line.substr(lastSpace + 1);
                } else {
                    wrapped.push_back(line);
                    line.clear();
                }
                lastSpace = wxString::npos;
                // The blank that did not fit is dropped, as the line break takes its place.
                if (c == ' ' && line.empty())
                    continue;
            }
            if (c == ' ')
                lastSpace = line.length();
            line += c;
        }
        wrapped.push_back(line);
        if (end == wxString::npos)
            break;
        start = end + 1;
    }
    return wrapped;
}

void DragPopupDlg::PaintBoxes(wxDC& dc) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The two loops have different bounds: a box without a flag still gets its text, and one
    // without a line is still filled.
    for (size_t i = 0; i < m_boxes.size() && i < m_flags.size(); ++i) {
        dc.SetBrush(wxBrush(ToWxColour(m_flags[i] ? kDroppable : kRefused)));
        dc.DrawRectangle(m_boxes[i]);
    }
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const int lineHeight = dc.GetCharHeight();
    const auto measure = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    for (size_t i = 0; i < m_boxes.size() && i < m_lines.size(); ++i) {
        const wxRect& box = m_boxes[i];
        dc.SetClippingRegion(box);
        int y = box.y;
        for (const wxString& line : WrapText(wxString::FromUTF8(m_lines[i]), box.width, measure)) {
            dc.DrawText(line, box.x, y);
            y += lineHeight;
        }
        // wx intersects a new clipping region with the current one, so without this the next box's
        // text would be cut to this box as well.
        dc.DestroyClippingRegion();
    }
}

void DragPopupDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    PaintBoxes(dc);
}

void DragPopupDlg::OnKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        if (m_owner) {
            // Queued, so the owner's handler runs after this one has returned; wxQueueEvent takes
            // ownership of the event.
            auto* cancel = new wxCommandEvent(EVT_DRAG_CANCEL, m_owner->GetId());
            cancel->SetEventObject(m_owner);
            wxQueueEvent(m_owner, cancel);
        }
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        break;
    default:
        event.Skip();
    }
}
