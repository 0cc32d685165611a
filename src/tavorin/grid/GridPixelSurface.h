#pragma once

// The pixels of the in-memory image a grid pane is painted into, written directly for solid fills. A pane
// paints thousands of rectangles, and the toolkit's graphics library spends far longer checking and
// routing each one than setting its pixels. Only where the result is the same as the library's: an image
// of 32-bit pixels, drawn unscaled at whole-pixel offsets; every other surface leaves the fill to the
// caller.
// Texts' images are laid over the image the same way, through the library's own pixel compositor.

#include "ColorRef.h"
#include "GridTypes.h"

class wxDC;
class wxGraphicsBitmap;
struct _cairo;
struct _cairo_surface;
union pixman_image;

class GridPixelSurface {
public:
    // Unusable unless the context draws into such an image and nothing clips it yet.
    explicit GridPixelSurface(wxDC& dc);
    ~GridPixelSurface();
    GridPixelSurface(const GridPixelSurface&) = delete;
    GridPixelSurface& operator=(const GridPixelSurface&) = delete;

    bool IsOk() const { return m_cr != nullptr; }
    // Fills [left, right) x [top, bottom) of the context's coordinates with the opaque colour, within the
    // image and the context's current clip; false (nothing drawn) where the context's state no longer
    // allows it (a scaled or fractional transform, a clip that is not a whole-pixel rectangle).
    bool Fill(const GridRect& rect, ColorRef color);
    // Lays the image (made by the same library, its size the box's) over the box as the library would,
    // within the image and the clip; false (nothing drawn) where it cannot.
    bool Blend(const wxGraphicsBitmap& bitmap, const GridRect& box);

private:
    // The part of the rectangle (the context's coordinates) that may be drawn, in the image's pixels, and
    // the offset from those to the context's; false where the context's state does not allow it.
    bool Target(const GridRect& rect, GridRect& pixels, int& dx, int& dy) const;
    // Tells the library the pixels (of the image) changed behind its back.
    void MarkDirty(const GridRect& pixels);

    _cairo* m_cr = nullptr;
    _cairo_surface* m_surface = nullptr;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    pixman_image* m_image = nullptr; // the target, for blending
};
