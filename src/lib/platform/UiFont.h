#pragma once

// The one face every window draws its text in. The installation settings name it (it stands for
// the proportional Japanese UI faces the layouts were drawn for); the application sets it once at
// start, before the first window.

#include <wx/font.h>

#include <string>

class wxWindow;

constexpr const char* kDefaultUiFontFace = "Noto Sans CJK JP";

void SetUiFontFace(const std::string& face);
const std::string& GetUiFontFace();

// The face at a character height in pixels (the grids' 14, 16, 18) or at a size in points.
wxFont MakeUiFontPx(int pixelHeight, bool bold = false);
wxFont MakeUiFontPt(double points, bool bold = false);

// The font with the face, keeping its size, weight and style.
wxFont WithUiFontFace(wxFont font);

// Gives the window and every child the face, keeping each one's size, weight and style.
void ApplyUiFontFace(wxWindow* window);
