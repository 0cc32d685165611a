#pragma once

// A button as small as the text it shows: the toolkit's theme pads buttons to well over a grid
// header's 16 pixels, which would leave a header-corner button without its label.

class wxWindow;

void MakeButtonTight(wxWindow* button);
