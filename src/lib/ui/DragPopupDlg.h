#pragma once

// The caption-less popup that follows a drag of cells: one box per dragged cell with the cell's
// text word-wrapped inside it (every CR LF, lone CR and lone LF breaks the line), light grey where
// the cell can be dropped and red where it cannot. Translucent where the display can do it,
// opaque otherwise. The owner (the main frame) fills it, moves and shows it during a drag; several
// may live at once.
//
// It never takes the focus: the grid holding the mouse handles Esc. Should a key reach it anyway,
// Esc queues one EVT_DRAG_CANCEL to the owner and is consumed; Enter does nothing.

#include <wx/popupwin.h>

#include <functional>
#include <string>
#include <vector>

wxDECLARE_EVENT(EVT_DRAG_CANCEL, wxCommandEvent);

class DragPopupDlg : public wxPopupWindow {
public:
    // Alpha of the translucent popup, of 255.
    static constexpr int kOpacity = 200;

    explicit DragPopupDlg(wxWindow* owner);

    // One line, box (client coordinates) and flag per dragged cell; a flag set paints its box
    // light grey (droppable), clear red. Boxes beyond the flags are not filled.
    void SetItems(std::vector<std::string> lines, std::vector<wxRect> boxes, std::vector<bool> flags);
    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<wxRect>& GetBoxes() const { return m_boxes; }
    const std::vector<bool>& GetFlags() const { return m_flags; }

    // Draws the boxes and their lines into any device context.
    void PaintBoxes(wxDC& dc) const;

    // The text as lines no wider than the width: breaks first, then words, then characters.
    static std::vector<wxString> WrapText(const wxString& text, int width,
                                          const std::function<int(const wxString&)>& measure);

private:
    void OnPaint(wxPaintEvent& event);
    void OnKey(wxKeyEvent& event);

    wxWindow* m_owner;
    std::vector<std::string> m_lines;
    std::vector<wxRect> m_boxes;
    std::vector<bool> m_flags;
};
