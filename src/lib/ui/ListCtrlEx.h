#pragma once

// The table of the master-list editor: a strip of column titles (CHeaderCtrlEx) over rows of
// texts, several rows selectable at once. SetTable fills it from a text table whose first row
// holds the titles; each column becomes as wide as its widest title line or cell, plus 16 pixels,
// measured in the control's font (the UI face). Rows alternate their first cell's shade; a
// selected row is drawn in the highlight colours with its first cell blue.
//
// Refilling keeps selected every new row whose texts equal, column by column, a row selected
// before. Selection changes (by the user) send wxEVT_LISTBOX and a double click on a row
// wxEVT_LISTBOX_DCLICK, both from the control's id. A table wider than the control scrolls
// sideways.

#include "ColorRef.h"

#include <wx/font.h>
#include <wx/panel.h>

#include <string>
#include <unordered_map>
#include <vector>

class CHeaderCtrlEx;
class ListCtrlRows;
class wxScrollBar;

class CListCtrlEx : public wxPanel {
public:
    // Added to each column's widest text.
    static constexpr int kColumnPadding = 16;

    CListCtrlEx() = default;
    CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxPanelNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxPanelNameStr));

    // rows[0]: the column titles (a line feed splits one in two lines); each further row one line.
    void SetTable(const std::vector<std::vector<std::string>>& rows);
    // The text colour of each row (a row beyond them: the window-text colour).
    void SetRowColors(std::vector<ColorRef> colors);

    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_titles.size()); }
    std::string GetItemText(int row, int column) const;
    int GetColumnWidth(int column) const;
    CHeaderCtrlEx* GetHeader() const { return m_header; }

    // The selected rows in order.
    std::vector<int> GetSelectedIndexes() const;
    // Selects or clears one row, or every row when the index is negative.
    void SetSelected(bool select, int index);
    // Scrolls the row into view.
    void EnsureVisible(int row);

    // Draws one row as the table shows it, into any device context.
    void PaintRow(wxDC& dc, const wxRect& rect, size_t row) const;
    // The height of every row.
    int GetRowHeight() const;

private:
    friend class ListCtrlRows;

    void LayoutParts();
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void Forward(wxCommandEvent& event);
    int TableWidth() const;
    // The width of a cell's text in the rows' font; measured once per text and font.
    int TextWidth(wxDC& dc, const std::string& text);

    CHeaderCtrlEx* m_header = nullptr;
    ListCtrlRows* m_body = nullptr;
    wxScrollBar* m_sideways = nullptr;
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<int> m_widths;
    // The width of each row's first text, for its shaded label area.
    std::vector<int> m_labelWidths;
    std::vector<ColorRef> m_rowColors;
    // Refills mostly show the same texts again: their widths are kept for the font they were measured in.
    std::unordered_map<std::string, int> m_textWidths;
    wxFont m_measuredFont;
    int m_offset = 0;
};
