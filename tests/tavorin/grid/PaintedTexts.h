#pragma once

// Where a painted pane's texts put their ink: a text a cell cannot hold reaches past the cell or is
// cut off by it, which only the pixels show (what the code measures is what it sized the cell by).

#include "GridDC.h"
#include "GridMatrixBase2.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace painted_texts {

struct DrawnText {
    std::string text;
    GridRect extent; // in the pane's client coordinates
};

struct Painted {
    std::vector<DrawnText> texts;
    wxImage image;
};

// What the pane draws when painted: its pixels and where it placed each line of text.
inline Painted PaintPane(CGridMatrixBase2* pane)
{
    Painted painted;
    GridDC::SetDrawnTextObserver([&](std::string_view text, const GridRect& extent) {
        painted.texts.push_back({std::string(text), extent});
    });
    const wxSize size = pane->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        pane->PaintTo(dc);
    }
    GridDC::SetDrawnTextObserver({});
    painted.image = bitmap.ConvertToImage();
    return painted;
}

// The box holding the pixels of an image that differ from the background by more than a faint edge of
// smoothing; empty when there are none.
inline GridRect InkBox(const wxImage& image, const GridRect& area, ColorRef background)
{
    GridRect box(area.right, area.bottom, area.left, area.top);
    for (int y = std::max(0, area.top); y < std::min(area.bottom, image.GetHeight()); ++y)
        for (int x = std::max(0, area.left); x < std::min(area.right, image.GetWidth()); ++x) {
            const int distance = std::abs(image.GetRed(x, y) - RedOf(background)) +
                                 std::abs(image.GetGreen(x, y) - GreenOf(background)) +
                                 std::abs(image.GetBlue(x, y) - BlueOf(background));
            if (distance <= 96)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.IsEmpty() ? GridRect() : box;
}

// The colour most pixels of the area have.
inline ColorRef Background(const wxImage& image, const GridRect& area)
{
    std::map<ColorRef, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[RgbColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))];
    ColorRef most = kGridWhite;
    int best = -1;
    for (const auto& [color, count] : counts)
        if (count > best) {
            most = color;
            best = count;
        }
    return most;
}

// The cell less its last column and row where a separator line is drawn over them.
inline GridRect Unlined(const wxImage& image, const GridRect& cell)
{
    const auto dark = [&](int x, int y) { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 96; };
    GridRect inside = cell;
    bool line = true;
    for (int y = cell.top; y < cell.bottom && line; ++y)
        line = dark(cell.right - 1, y);
    if (line)
        --inside.right;
    line = true;
    for (int x = cell.left; x < cell.right && line; ++x)
        line = dark(x, cell.bottom - 1);
    if (line)
        --inside.bottom;
    return inside;
}

inline GridRect Union(const GridRect& a, const GridRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return GridRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

// A box relative to the cell's top left corner.
inline std::string Describe(const GridRect& r, const GridRect& cell)
{
    std::ostringstream out;
    out << "[" << r.left - cell.left << "," << r.top - cell.top << " - " << r.right - cell.left << ","
        << r.bottom - cell.top << ")";
    return out.str();
}

// The ink of a line of text drawn alone in the pane's font, in a box far wider than the text: where its
// glyphs reach, relative to where the text is placed.
inline GridRect LooseInk(CGridMatrixBase2* pane, const std::string& text)
{
    static std::map<std::string, GridRect> known;
    const std::string key = std::to_string(pane->GetFontIndex()) + '\x1f' + text;
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    constexpr int kPad = 40;
    wxBitmap bitmap(20 * kPad, 3 * kPad, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        GridDC dc(memory, GetGridTextCache());
        dc.SetFont(pane->GetPaneFont());
        dc.SetTextColor(kGridBlack);
        dc.DrawText(text, GridRect(kPad, kPad, bitmap.GetWidth() - kPad, kPad + dc.LineHeight()),
                    GridTextFormat::Left | GridTextFormat::SingleLine);
    }
    const wxImage image = bitmap.ConvertToImage();
    const GridRect ink = InkBox(image, GridRect(0, 0, image.GetWidth(), image.GetHeight()), kGridWhite);
    return known[key] = ink.IsEmpty() ? ink : ink.Offset(-kPad, -kPad);
}

// Why the texts the painted pane drew in the cell (client coordinates, a text belonging to the cell its
// middle lies in) do not fit it: their ink reaches past the cell or is not all drawn. Empty when they fit
// or none was drawn there; drawn, when given, gets the texts found.
inline std::string TextInkFault(CGridMatrixBase2* pane, const Painted& painted, const GridRect& cell,
                                std::vector<std::string>* drawn = nullptr)
{
    GridRect expected;
    std::string found;
    for (const DrawnText& t : painted.texts) {
        const int cx = (t.extent.left + t.extent.right) / 2;
        const int cy = (t.extent.top + t.extent.bottom) / 2;
        if (cx < cell.left || cx >= cell.right || cy < cell.top || cy >= cell.bottom)
            continue;
        if (drawn)
            drawn->push_back(t.text);
        found += "'" + t.text + "' ";
        const GridRect ink = LooseInk(pane, t.text);
        if (!ink.IsEmpty())
            expected = Union(expected, ink.Offset(t.extent.left, t.extent.top));
    }
    if (expected.IsEmpty())
        return {};
    const GridRect inside = Unlined(painted.image, cell);
    const GridRect ink = InkBox(painted.image, inside, Background(painted.image, inside));
    if (expected.left < inside.left || expected.top < inside.top || expected.right > inside.right ||
        expected.bottom > inside.bottom)
        return found + "needs the ink " + Describe(expected, cell);
    if (ink.IsEmpty() || ink.left > expected.left + 1 || ink.top > expected.top + 1 || ink.right < expected.right - 1 ||
        ink.bottom < expected.bottom - 1)
        return found + "is cut: drawn " + Describe(ink, cell) + " of " + Describe(expected, cell);
    return {};
}

} // namespace painted_texts
