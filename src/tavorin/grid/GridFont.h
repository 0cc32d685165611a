#pragma once

// The grids' fonts are given by a line height and a half-width character width (14 x 4, 16 x 5, 18 x 6):
// a narrow face, far narrower than the installed UI face at its natural width, and the cell sizes are
// drawn for it. GridFont renders the UI face to those metrics: its glyphs are sized to sit inside the
// line, every text is squeezed horizontally by scaleX, and each line of text steps by lineHeight.
// Measuring and drawing both go through GridDC with the same numbers, so a layout that fits, draws fit.

#include <wx/font.h>

#include <string>

struct GridFont {
    wxFont face;
    double scaleX = 1.0;
    int lineHeight = 0;
    // Added to a line's top to place the face's own line box, so that its glyphs sit inside the line.
    int shiftY = 0;
    // Names the font with its metrics in the text caches.
    std::string key;

    bool IsOk() const { return face.IsOk() && lineHeight > 0; }
};

// The UI face rendered to a line height and a half-width character width, both in pixels.
GridFont MakeGridFont(int lineHeight, int halfWidth);
