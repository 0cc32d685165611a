/*
 * Shortens a path to the number of character cells that fit a control, working the cell width out
 * from its font height.
 */
#include "CompactPathForWnd.h"

#include "PathUtils.h"

#include <wx/font.h>
#include <wx/window.h>

#include <cmath>
#include <cstdlib>

int PathCellsForWidth(int clientWidth, int fontPixelHeight)
{
    // For a height of 16: 16 / 2 = 8, times 96 / 72 is 10.67, rounded up to 11. A client width of
    // 200 then holds 200 / 11 - 1 = 17 cells.
    const int cellWidth = static_cast<int>(std::ceil(std::abs(fontPixelHeight / 2) * 96.0 / 72.0));
    // A height of 0 or 1 halves to 0, which would otherwise divide by zero below.
    if (cellWidth <= 0 || clientWidth <= 0)
        return 0;
    return clientWidth / cellWidth - 1;
}

std::string CompactPathForWnd(const std::string& path, const wxWindow* control)
{
    if (control == nullptr)
        return path;
    const wxFont font = control->GetFont();
    if (!font.IsOk())
        return path;
    // The font's em height in pixels at 96 dots per inch, the height the cells derive from.
    const int pixelHeight = font.IsUsingSizeInPixels()
                                ? font.GetPixelSize().GetHeight()
                                : static_cast<int>(std::lround(font.GetFractionalPointSize() * 96.0 / 72.0));
    return CompactPath(path, PathCellsForWidth(control->GetClientSize().GetWidth(), pixelHeight));
}
