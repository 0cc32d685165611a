#include "GridFont.h"

#include "UiFont.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The share of the line the glyphs' em takes, and where the baseline sits in the line: an ideograph's
// ink spans about 0.88 em above the baseline and 0.12 em below it.
constexpr double kEmPerLine = 0.9;
constexpr double kBaselinePerLine = 0.86;

struct FaceMetrics {
    int em = 0;     // advance of a full-width character
    int ascent = 0; // top of the face's line box to its baseline
};

FaceMetrics Measure(const wxFont& font)
{
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    wxCoord w = 0;
    wxCoord h = 0;
    wxCoord descent = 0;
    dc.GetTextExtent(wxString::FromUTF8("月月月月"), &w, &h, &descent);
    return FaceMetrics{std::max(1, static_cast<int>(std::lround(w / 4.0))), h - descent};
}

} // namespace

GridFont MakeGridFont(int lineHeight, int halfWidth)
{
    // Every pane makes the three fonts; finding a face's size measures text several times.
    static std::map<std::string, GridFont> made;
    const std::string key = GetUiFontFace() + "/" + std::to_string(lineHeight) + "/" + std::to_string(halfWidth);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    GridFont font;
    font.lineHeight = std::max(1, lineHeight);
    const double em = kEmPerLine * font.lineHeight;
    // Find the face's pixel size by its measured em: what the toolkit makes of a nominal size differs by
    // face. Pixel sizes, unlike points, mean the same on the screen and in the images texts are drawn in.
    // Squeezed to about two thirds of their width, a regular face's upright strokes fall below a pixel and
    // fade; the bold face keeps them as strong as the unsqueezed regular one.
    constexpr int kProbePixels = 40;
    const FaceMetrics probe = Measure(MakeUiFontPx(kProbePixels, true));
    int pixels = std::max(1, static_cast<int>(std::lround(kProbePixels * em / probe.em)));
    wxFont face = MakeUiFontPx(pixels, true);
    FaceMetrics metrics = Measure(face);
    while (metrics.em > em + 0.5 && pixels > 1) {
        face = MakeUiFontPx(--pixels, true);
        metrics = Measure(face);
    }
    font.face = face;
    font.scaleX = std::min(1.0, 2.0 * halfWidth / std::max(1, metrics.em));
    font.shiftY = static_cast<int>(std::lround(kBaselinePerLine * font.lineHeight)) - metrics.ascent;
    font.key = face.GetNativeFontInfoDesc().utf8_string() + "/" + std::to_string(font.lineHeight) + "/" +
               std::to_string(halfWidth);
    return made[key] = font;
}
