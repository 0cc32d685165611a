#pragma once

// The tip of a grid pane: a small popup that wraps its text at a given width, which the native tips
// of the toolkit cannot do.

#include <wx/popupwin.h>

#include <string>

class GridToolTipWindow : public wxPopupWindow {
public:
    explicit GridToolTipWindow(wxWindow* parent);

    // Whether the text shows anything: a tip of line breaks and spaces alone would be an empty box.
    static bool HasText(const std::string& text);

    // Shows the text below and right of the screen point, kept on its display.
    void ShowText(const std::string& text, const wxPoint& screenPoint, int maxWidth);
    const std::string& GetText() const { return m_text; }

private:
    void OnPaint(wxPaintEvent& event);
    wxSize LayoutSize();

    std::string m_text;
    int m_maxWidth = 512;
};
