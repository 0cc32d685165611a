/*
 * Writes fills and bitmaps straight into the memory of the Cairo image behind a memory context.
 * The constructor checks that the image can be written this way and leaves the object unusable
 * otherwise, as it does on builds other than GTK 3. Fill and Blend then ask Target for the pixels
 * they may touch, flush Cairo, write, and report the change through MarkDirty. The context,
 * surface and pixels are borrowed, so the object must not be used after they are gone.
 */
#include "GridPixelSurface.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

// A whole number of pixels, or false.
bool Whole(double value, int& out)
{
    // 2.0 passes and 2.5 does not; NaN fails too, being unequal to itself. The bound keeps the
    // cast to int defined and leaves room for adding offsets.
    const double rounded = std::nearbyint(value);
    if (rounded != value || std::fabs(rounded) > 1e7)
        return false;
    out = static_cast<int>(rounded);
    return true;
}

} // namespace

GridPixelSurface::GridPixelSurface(wxDC& dc)
{
#if defined(__WXGTK3__)
    // A memory context starts without a clip; a window's may hold the damaged region, which is no rectangle.
    if (!dynamic_cast<wxMemoryDC*>(&dc))
        return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The native context is a cairo_t just for the Cairo renderer, and the cast below depends on
    // that.
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return;
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_t* surface = cairo_get_group_target(cr);
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    double scaleX = 0;
    double scaleY = 0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    if (scaleX != 1.0 || scaleY != 1.0)
        return;
    // Cairo requires a flush before the pixels are accessed directly, so that pending drawing has
    // reached them.
    cairo_surface_flush(surface);
    m_data = cairo_image_surface_get_data(surface);
    m_stride = cairo_image_surface_get_stride(surface);
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    if (!m_data)
        return;
    // Set after the checks have passed, since a non-null m_cr is what marks the object as usable.
    m_cr = cr;
    m_surface = surface;
    // Wraps the same memory without copying or clearing it. Should this fail, Blend refuses but
    // Fill still works.
    m_image = pixman_image_create_bits_no_clear(format == CAIRO_FORMAT_ARGB32 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                                m_width, m_height, reinterpret_cast<std::uint32_t*>(m_data), m_stride);
#else
    (void)dc;
#endif
}

GridPixelSurface::~GridPixelSurface()
{
    if (m_image)
        pixman_image_unref(m_image);
}

bool GridPixelSurface::Target(const GridRect& rect, GridRect& pixels, int& dx, int& dy) const
{
    if (!m_cr)
        return false;
    // Checked on each call because the context's state can change between calls. Another operator
    // would give another result than a plain overwrite, and a pushed group would send the drawing
    // to another surface.
    if (cairo_get_operator(m_cr) != CAIRO_OPERATOR_OVER || cairo_get_group_target(m_cr) != m_surface)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    int tx = 0;
    int ty = 0;
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0 || !Whole(m.x0, tx) || !Whole(m.y0, ty))
        return false;
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(m_surface, &offsetX, &offsetY);
    int ox = 0;
    int oy = 0;
    if (!Whole(offsetX, ox) || !Whole(offsetY, oy))
        return false;
    // The clip in the context's coordinates: whole pixels, and a rectangle (the only clips the grids set).
    double cx1 = 0;
    double cy1 = 0;
    double cx2 = 0;
    double cy2 = 0;
    cairo_clip_extents(m_cr, &cx1, &cy1, &cx2, &cy2);
    GridRect clip;
    if (!Whole(cx1, clip.left) || !Whole(cy1, clip.top) || !Whole(cx2, clip.right) || !Whole(cy2, clip.bottom))
        return false;
    // Added to the context's coordinates these give image pixels: with a translation of 10 and a
    // device offset of -4, x = 20 is pixel 26. The clip is in the context's coordinates, so it is
    // applied before the shift and the image's bounds after it.
    dx = tx + ox;
    dy = ty + oy;
    const GridRect r = GridRect(std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                                std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom))
                           .Offset(dx, dy);
    pixels = GridRect(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, m_width), std::min(r.bottom, m_height));
    return true;
}

void GridPixelSurface::MarkDirty(const GridRect& pixels)
{
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(m_surface, &offsetX, &offsetY);
    // Cairo adds the device offset to this rectangle itself, so it is taken off here. The casts
    // lose nothing, as Target has found the offset to be whole.
    cairo_surface_mark_dirty_rectangle(m_surface, pixels.left - static_cast<int>(offsetX),
                                       pixels.top - static_cast<int>(offsetY), pixels.Width(), pixels.Height());
}

bool GridPixelSurface::Fill(const GridRect& rect, ColorRef color)
{
    GridRect r;
    int dx = 0;
    int dy = 0;
    if (!Target(rect, r, dx, dy))
        return false;
    // Nothing visible to fill counts as done, so the caller does not draw it again.
    if (r.IsEmpty())
        return true;
    // Opaque, as the library stores a solid colour in either format.
    const std::uint32_t pixel = 0xFF000000u | (static_cast<std::uint32_t>(RedOf(color)) << 16) |
                                (static_cast<std::uint32_t>(GreenOf(color)) << 8) |
                                static_cast<std::uint32_t>(BlueOf(color));
    cairo_surface_flush(m_surface);
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "a pixel per wide character");
    for (int y = r.top; y < r.bottom; ++y) {
        // The stride counts bytes and may exceed the width's, so the row is found on the byte
        // pointer before the cast.
        auto* row = reinterpret_cast<wchar_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride);
        std::wmemset(row + r.left, static_cast<wchar_t>(pixel), static_cast<std::size_t>(r.Width()));
    }
    MarkDirty(r);
    return true;
}

bool GridPixelSurface::Blend(const wxGraphicsBitmap& bitmap, const GridRect& box)
{
    if (!m_image)
        return false;
    auto* source = static_cast<cairo_surface_t*>(bitmap.GetNativeBitmap());
    // The bitmap is laid on pixel for pixel without scaling, hence the exact match in size.
    if (!source || cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32 ||
        cairo_image_surface_get_width(source) != box.Width() || cairo_image_surface_get_height(source) != box.Height())
        return false;
    GridRect r;
    int dx = 0;
    int dy = 0;
    if (!Target(box, r, dx, dy))
        return false;
    if (r.IsEmpty())
        return true;
    cairo_surface_flush(source);
    pixman_image_t* image = pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, box.Width(), box.Height(), reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source)),
        cairo_image_surface_get_stride(source));
    if (!image)
        return false;
    cairo_surface_flush(m_surface);
    // Where the bitmap's first column and row fall in the image. If the clip cuts off 5 pixels on
    // the left, r.left - left is 5 and copying starts at the bitmap's column 5.
    const int left = box.left + dx;
    const int top = box.top + dy;
    pixman_image_composite32(PIXMAN_OP_OVER, image, nullptr, m_image, r.left - left, r.top - top, 0, 0, r.left, r.top,
                             r.Width(), r.Height());
    // Releases the wrapper alone; the pixels belong to the bitmap.
    pixman_image_unref(image);
    MarkDirty(r);
    return true;
}
