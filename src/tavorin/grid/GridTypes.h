#pragma once

// Small value types shared by the grid control, its panes and the painters.

#include "CellPosition.h"
#include "ColorRef.h"

#include <algorithm>

// A rectangle by its edges. Right and bottom are outside it: a fill covers [left, right) x [top, bottom),
// while a 1-pixel outline through the four corners puts its right and bottom lines on right and bottom.
struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr GridRect() = default;
    constexpr GridRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr GridRect Offset(int dx, int dy) const { return GridRect(left + dx, top + dy, right + dx, bottom + dy); }
    constexpr GridRect Inflate(int l, int t, int r, int b) const { return GridRect(left - l, top - t, right + r, bottom + b); }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr GridRect Union(const GridRect& o) const
    {
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return GridRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                        std::max(bottom, o.bottom));
    }
    constexpr bool operator==(const GridRect&) const = default;
};

struct GridSize {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const GridSize&) const = default;
};

// The cell size of a font size; a size other than 16 or 18 counts as 14.
constexpr GridSize GridSizeByFont(int fontSize, GridSize s14, GridSize s16, GridSize s18)
{
    return fontSize == 16 ? s16 : fontSize == 18 ? s18 : s14;
}

// Which part of a matrix a pane shows.
enum GridPaneKind : int {
    GRID_PANE_COL_HEADER = 0,
    GRID_PANE_ROW_HEADER = 1,
    GRID_PANE_BODY = 2,
};

// Key flags carried by the mouse events of the grids (the buttons and modifiers held).
struct GridKeyFlags {
    enum : unsigned {
        LButton = 0x01,
        RButton = 0x02,
        Shift = 0x04,
        Control = 0x08,
        MButton = 0x10,
        Alt = 0x20,
    };
};

// Layout flags of the text layer, with the values the painters' arithmetic was written against.
struct GridTextFormat {
    enum : unsigned {
        Left = 0x0,
        Center = 0x1,
        Right = 0x2,
        VCenter = 0x4,
        Bottom = 0x8,
        WordBreak = 0x10,
        SingleLine = 0x20,
        CalcRect = 0x400,
        EndEllipsis = 0x8000,
        WordEllipsis = 0x40000,
    };
};

// Colour arithmetic of the painters: channels stay within 0..255.
inline ColorRef DarkenColor(ColorRef color, int red, int green, int blue)
{
    return RgbColor(std::max(0, RedOf(color) - red), std::max(0, GreenOf(color) - green),
                    std::max(0, BlueOf(color) - blue));
}

constexpr ColorRef kGridBlack = RgbColor(0, 0, 0);
constexpr ColorRef kGridWhite = RgbColor(255, 255, 255);
