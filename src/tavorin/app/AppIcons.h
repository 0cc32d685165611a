#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/iconbndl.h>

#include <string>

// The pictures the program draws itself rather than ships: one character on a rounded tile, for
// the program's icon and the toolbar buttons that have no picture of the desktop's theme.
wxBitmap MakeGlyphBitmap(const std::string& glyph, int size, const wxColour& background);
wxBitmap MakeAppBitmap(int size);
wxIconBundle MakeAppIcons();
