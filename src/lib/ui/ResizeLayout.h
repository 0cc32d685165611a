#pragma once

// Anchored resizing: each listed control follows the dialog's right and bottom edges as its
// flags say. Rectangles are measured once when the dialog opens and from then on only
// shifted by the size changes, never measured again.

#include "WindowPlacement.h"

#include <wx/gdicmn.h>

#include <map>
#include <vector>

class wxWindow;

struct CtrlLayout {
    int id = 0;
    bool followTop = false;    // the top edge moves with the dialog's bottom edge
    bool followBottom = false; // the bottom edge moves with the dialog's bottom edge
    bool followLeft = false;   // the left edge moves with the dialog's right edge
    bool followRight = false;  // the right edge moves with the dialog's right edge
    wxRect current;            // in the dialog's client coordinates
    wxRect start;
};

class ResizeLayout {
public:
    // Where each resizable dialog stood when it last closed (its normal frame in screen coordinates, and
    // whether it was maximised), by template id; for the run only.
    static std::map<int, WindowPlacement> s_lastPlacements;

    // Takes the records and measures the controls that exist; missing ones keep zero rects.
    void Measure(wxWindow* dialog, std::vector<CtrlLayout> layouts);
    // Shifts the edges of each existing control by the size change and moves it there.
    void MoveControls(wxWindow* dialog, int dx, int dy);
    const std::vector<CtrlLayout>& GetLayouts() const { return m_layouts; }

private:
    std::vector<CtrlLayout> m_layouts;
};
