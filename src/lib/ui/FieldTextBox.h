#pragma once

// A small sunken box showing a read-only text, its line breaks (CR LF or LF) as lines, that the user
// double-clicks to edit the text elsewhere: a label cannot take double clicks under GTK. A double
// click sends wxEVT_COMMAND_LEFT_DCLICK from the box's id.

#include <wx/control.h>

#include <string>

class CFieldTextBox : public wxControl {
public:
    CFieldTextBox() = default;
    CFieldTextBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "CFieldTextBox");
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "CFieldTextBox");

    // The text as the document stores it.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    // The lines it shows.
    const wxArrayString& GetLines() const { return m_lines; }

protected:
    wxSize DoGetBestClientSize() const override;
    wxBorder GetDefaultBorder() const override { return wxBORDER_SUNKEN; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnDoubleClick(wxMouseEvent& event);

    std::string m_text;
    wxArrayString m_lines;
    // False until the first text: an empty text has no lines, yet an unchanged one needs no repaint.
    bool m_shown = false;
};
