/*
 * Draws one scene twice, through GridPixelSurface and through the toolkit, and demands identical
 * pixels. Render sets up the bitmap, origin and clip, DrawScene paints by the chosen route, and
 * the test compares the two images. The toolkit's result is the reference, so no stored picture is
 * needed. A last test checks which contexts a surface accepts.
 */
#include "GridPixelSurface.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <functional>
#include <string>

namespace {

constexpr int kW = 40;
constexpr int kH = 30;

// A text-like image: every alpha from clear to opaque, over three colours.
wxImage SpriteImage(int w, int h)
{
    wxImage image(w, h);
    // SetAlpha needs the channel that this call creates.
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At the 12 by 9 size used here the values stay within a byte: green falls from 200 to
            // 128 and blue rises to 187.
            image.SetRGB(x, y, static_cast<unsigned char>(40 * (x % 3)), static_cast<unsigned char>(200 - 9 * y),
                         static_cast<unsigned char>(17 * x));
            image.SetAlpha(x, y, static_cast<unsigned char>((x * 37 + y * 11) % 256));
        }
    return image;
}

struct Case {
    const char* name;
    int depth;       // of the bitmap painted into
    wxPoint origin;  // the context's device origin
    wxRect clip;     // empty for none
};

// Draws the same fills and image through the surface where it can, or through the toolkit.
void DrawScene(wxMemoryDC& dc, bool direct)
{
    dc.SetBackground(wxBrush(wxColour(10, 20, 30)));
    dc.Clear();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // ASSERT macros return from the enclosing function, so this one must be void; a failure leaves
    // DrawScene but Render still carries on.
    ASSERT_NE(gc, nullptr);
    const wxGraphicsBitmap sprite = gc->CreateBitmapFromImage(SpriteImage(12, 9));
    // Rectangles are left, top, right, bottom. The second hangs over the left and bottom edges,
    // the third over the top and right, and the last is one pixel wide.
    const struct {
        GridRect rect;
        ColorRef color;
    } fills[] = {{GridRect(2, 3, 20, 9), RgbColor(255, 0, 0)},
                 {GridRect(-5, 12, 8, 40), RgbColor(1, 2, 3)},
                 {GridRect(30, -4, 60, 6), RgbColor(0, 128, 255)},
                 {GridRect(10, 10, 11, 29), RgbColor(250, 250, 250)}};
    GridPixelSurface surface(dc);
    if (direct) {
        ASSERT_TRUE(surface.IsOk());
    }
    for (const auto& fill : fills) {
        if (direct) {
            EXPECT_TRUE(surface.Fill(fill.rect, fill.color));
            continue;
        }
        // A pen would add an outline; without it the rectangle covers just its width by height, as
        // Fill does.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(RedOf(fill.color), GreenOf(fill.color), BlueOf(fill.color))));
        dc.DrawRectangle(fill.rect.left, fill.rect.top, fill.rect.Width(), fill.rect.Height());
    }
    // Drawn over the fills, so blending meets several colours. The second and third positions
    // cross the bitmap's edges (33 + 12 is past 40), and the last overlaps the first sprite.
    for (const wxPoint at : {wxPoint(4, 5), wxPoint(-3, 20), wxPoint(33, 25), wxPoint(15, 8)}) {
        if (direct)
            EXPECT_TRUE(surface.Blend(sprite, GridRect(at.x, at.y, at.x + 12, at.y + 9)));
        else
            gc->DrawBitmap(sprite, at.x, at.y, 12, 9);
    }
}

wxImage Render(const Case& c, bool direct)
{
    wxBitmap bitmap(kW, kH, c.depth);
    {
        // The context must be gone before the bitmap is converted, hence the inner block.
        wxMemoryDC dc(bitmap);
        dc.SetDeviceOrigin(c.origin.x, c.origin.y);
        // The clip is in logical coordinates, so it shifts with the origin: x 0 to 25 with origin
        // -4 covers device columns -4 to 21.
        if (!c.clip.IsEmpty())
            dc.SetClippingRegion(c.clip);
        DrawScene(dc, direct);
    }
    return bitmap.ConvertToImage();
}

TEST(GridPixelSurface, FillsAndImagesMatchTheToolkitsDrawing)
{
    const Case cases[] = {
        {"plain", 24, wxPoint(0, 0), wxRect()},
        {"with alpha", 32, wxPoint(0, 0), wxRect()},
        {"moved origin", 24, wxPoint(3, -2), wxRect()},
        {"clipped", 24, wxPoint(0, 0), wxRect(5, 4, 20, 15)},
        {"clipped, moved, alpha", 32, wxPoint(-4, 6), wxRect(0, 7, 25, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage expected = Render(c, false);
        const wxImage actual = Render(c, true);
        ASSERT_EQ(expected.GetSize(), actual.GetSize());
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool same = expected.GetRed(x, y) == actual.GetRed(x, y) &&
                                  expected.GetGreen(x, y) == actual.GetGreen(x, y) &&
                                  expected.GetBlue(x, y) == actual.GetBlue(x, y) &&
                                  (!expected.HasAlpha() || expected.GetAlpha(x, y) == actual.GetAlpha(x, y));
                // Counts each differing pixel but reports only the first, keeping a failure
                // readable.
                if (!same && differing++ == 0)
                    ADD_FAILURE() << "first differing pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(GridPixelSurface, IsUsableOnlyOverAnImage)
{
    wxBitmap bitmap(kW, kH, 24);
    wxMemoryDC memory(bitmap);
    EXPECT_TRUE(GridPixelSurface(memory).IsOk());
    // No bitmap is selected here, so there are no pixels to write to.
    wxMemoryDC empty;
    EXPECT_FALSE(GridPixelSurface(empty).IsOk());
}

} // namespace
