#pragma once

// The drawing surface the grid painters get: a wx device context with the few things the painters
// rely on that wx does not keep, chiefly a current text position. Text outputs continue where the
// previous one ended (the x cursor advances by the measured width); a CR LF or lone LF inside an
// output goes one line down, back to the left edge where the run began (the last MoveTo).
//
// Axis-aligned solid lines are filled rectangles so that a 1-pixel line covers exactly one row or
// column of pixels.

#include "GridFont.h"
#include "GridPixelSurface.h"
#include "GridTextLayout.h"
#include "GridTypes.h"
#include "WxColorRef.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Text once rendered, by what decides its pixels (text, font, colour, layout, box size). A grid paints
// the same few hundred texts thousands of times, and laying text out through the toolkit costs far
// more than copying a small image; the cache is bounded by the pixels it holds.
class GridTextSpriteCache {
public:
    struct Sprite {
        wxGraphicsBitmap bitmap;
        int width = 0;
        int height = 0;
    };
    explicit GridTextSpriteCache(std::size_t maxPixels = 16u << 20) : m_maxPixels(maxPixels) {}

    const Sprite* Find(const std::string& key) const;
    const Sprite& Add(const std::string& key, Sprite sprite);
    void Clear();
    std::size_t Count() const { return m_sprites.size(); }

private:
    std::size_t m_maxPixels;
    std::size_t m_pixels = 0;
    std::unordered_map<std::string, Sprite> m_sprites;
};

class GridDC : private GridTextMeasurer {
public:
    GridDC(wxDC& dc, GridTextCache& cache);
    GridDC(const GridDC&) = delete;
    GridDC& operator=(const GridDC&) = delete;

    wxDC& Dc() { return m_dc; }

    // The font texts are drawn in; the key names it in the layout cache. A wx font draws at its natural
    // metrics, a grid font at its own (narrowed, on a fixed line pitch).
    void SetFont(const wxFont& font);
    void SetFont(const GridFont& font);
    const wxFont& GetFont() const { return m_font; }
    void SetTextColor(ColorRef color);
    ColorRef GetTextColor() const { return m_textColor; }

    // --- current position ---
    void MoveTo(int x, int y);
    wxPoint GetCurrentPos() const { return m_cur; }
    // On (the painters' default): OutputText draws at the current position and moves it.
    void SetUpdateCurrentPos(bool on) { m_updateCurrentPos = on; }
    bool IsUpdateCurrentPos() const { return m_updateCurrentPos; }
    void OutputText(std::string_view text);

    // --- text in a rectangle ---
    // Draws the lines of the text laid out for the rectangle, clipped to it; with the calculate flag
    // draws nothing. Answers the rectangle the text takes (left and top of the given one).
    GridRect DrawText(std::string_view text, const GridRect& rect, unsigned format);
    int TextWidth(std::string_view text) override;
    int LineHeight() override;

    // --- shapes ---
    void FillRect(const GridRect& rect, ColorRef color);
    // A line of the given width along the left, top, right or bottom side, covering [x - width / 2,
    // x - width / 2 + width) across it.
    void HLine(int x1, int x2, int y, ColorRef color, int width = 1);
    void VLine(int x, int y1, int y2, ColorRef color, int width = 1);
    // A closed outline through the four corners.
    void RectOutline(const GridRect& rect, ColorRef color, int width, wxPenStyle style);
    void Line(int x1, int y1, int x2, int y2, ColorRef color, int width);

    // Told of every text line drawn, with the extent its glyphs take before any clipping; a check of
    // whether texts fit their cells listens here. Empty by default.
    using DrawnTextObserver = std::function<void(std::string_view text, const GridRect& extent)>;
    static void SetDrawnTextObserver(DrawnTextObserver observer);

    GridTextCache& Cache() { return m_cache; }
    // The colour of the last FillRect: what a cell was last filled with, so that a flash can darken it
    // without reading pixels back.
    void ResetLastFill(ColorRef color) { m_lastFill = color; }
    ColorRef LastFill() const { return m_lastFill; }

private:
    const std::string& FontKey() const override { return m_fontKey; }
    void DrawLineText(std::string_view text, int x, int y);
    void NoteDrawn(std::string_view text, int x, int y, int width);
    // Draws through a cached image when the context can; false when the caller must draw itself.
    bool DrawSprite(const GridTextLayoutResult& layout, std::string_view text, const GridRect& box, unsigned format,
                    int firstLineY);
    bool CanUseSprites();
    // The lines drawn into a transparent image of the box's size, at the font's metrics.
    wxImage RenderLines(const GridTextLayoutResult& layout, int w, int h, unsigned format, int firstLineY);
    bool IsNarrow() const { return m_scaleX != 1.0 || m_shiftY != 0; }

    wxDC& m_dc;
    GridTextCache& m_cache;
    GridPixelSurface m_pixels;
    wxFont m_font;
    std::string m_fontKey;
    int m_lineHeight = -1;
    bool m_fixedLineHeight = false;
    double m_scaleX = 1.0;
    int m_shiftY = 0;
    ColorRef m_textColor = kGridBlack;
    wxPoint m_cur;
    int m_runLeft = 0;
    bool m_updateCurrentPos = true;
    ColorRef m_lastFill = kGridWhite;
    std::string m_spriteKey;
};

// The text helpers every cell painter shares.
void DrawTextRun(GridDC& dc, const wxPoint& point, std::string_view text, ColorRef color);
void DrawTextRuns2(GridDC& dc, const wxPoint& point, std::string_view text1, ColorRef color1, std::string_view text2,
                   ColorRef color2);
void DrawTextRuns3(GridDC& dc, const wxPoint& point, std::string_view text1, ColorRef color1, std::string_view text2,
                   ColorRef color2, std::string_view text3, ColorRef color3);
// Measures the text for the rectangle into measured, draws it into out (both start as the
// rectangle) and answers out with its left edge moved right by the measured width.
GridRect DrawTextInRect(GridRect& out, GridDC& dc, std::string_view text, ColorRef color, const GridRect& rect,
                        GridRect& measured, unsigned format);

// The caches the panes of the user-interface thread share.
GridTextCache& GetGridTextCache();
GridTextSpriteCache& GetGridTextSprites();
