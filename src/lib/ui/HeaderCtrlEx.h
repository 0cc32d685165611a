#pragma once

// The column titles of CListCtrlEx: one push button per column, drawn by the platform's renderer,
// each title centred in its button on one line, or on two when it holds a line feed. The strip
// is as high as its tallest title needs and follows the table's horizontal scrolling.

#include <wx/control.h>

#include <vector>

class CHeaderCtrlEx : public wxControl {
public:
    CHeaderCtrlEx() = default;
    CHeaderCtrlEx(wxWindow* parent, wxWindowID id);
    bool Create(wxWindow* parent, wxWindowID id);

    // Titles and widths, one each per column.
    void SetColumns(const std::vector<wxString>& titles, const std::vector<int>& widths);
    int GetItemCount() const { return static_cast<int>(m_titles.size()); }
    wxString GetItemText(int column) const;
    int GetItemWidth(int column) const;
    // One or two: the lines of the tallest title.
    int GetLineCount() const;
    // The left edge of the first column, moved left by the table's scrolling.
    void SetScrollOffset(int offset);

    // Draws the strip into any device context.
    void PaintStrip(wxDC& dc) const;

    // The titles only name the columns: the keyboard goes to the table's rows.
    bool AcceptsFocus() const override { return false; }

    // The width of a title: its wider line.
    static int MeasureTitle(wxDC& dc, const wxString& title);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    std::vector<wxString> m_titles;
    std::vector<int> m_widths;
    int m_offset = 0;
};
