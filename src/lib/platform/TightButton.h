#pragma once

// A button as small as the text it shows: the toolkit's theme pads buttons to well over a grid
// header's 16 pixels, which would leave a header-corner button without its label.

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

void MakeButtonTight(wxWindow* button);

// The size the button needs for its label: its best size without the toolkit's default button size,
// which pads every button to a width and height of its own.
wxSize ButtonSizeForLabel(wxWindow* button);

// Puts a tight button on the rectangle, its label drawn as much smaller than the UI font as the
// rectangle's height needs (a grid corner at the smallest font size is 16 pixels high).
void PlaceTightButton(wxWindow* button, const wxRect& rect);

// The label's size in points: the first of start, start - 0.5, start - 1, ... (none below 5 points)
// at which the label fits, or the last of them when none does. fits must hold at every size below
// one it holds at; the sizes are tried from guess outwards, so a good guess measures two or three.
double TightLabelPoints(double start, double guess, const std::function<bool(double)>& fits);
