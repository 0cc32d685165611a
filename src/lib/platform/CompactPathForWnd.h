#pragma once

#include <string>

class wxWindow;

// The path shortened with "..." in its middle to fit the control's client width, measured
// in character cells of half the control's font height. The path unchanged without a
// control.
std::string CompactPathForWnd(const std::string& path, const wxWindow* control);

// How many character cells of that width a client width holds, as the control's text
// room: one cell stays free, as it did for the terminating zero of the old buffer.
int PathCellsForWidth(int clientWidth, int fontPixelHeight);
