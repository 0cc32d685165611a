/*
 * Draws the text, fills and lines of grid cells on a wx device context. Text is split into
 * measured lines by the shared layout cache, then DrawSprite copies an image kept under a key of
 * everything that decides its pixels, rendering it on first use. Where no image can serve,
 * DrawLineText draws line by line. Fills and straight lines try the pixel surface first and fall
 * back to the device. Font and colour are state that later calls read, so they must be set before
 * the text is measured or drawn.
 */
#include "GridDC.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>
#include <memory>

GridTextCache& GetGridTextCache()
{
    static GridTextCache cache;
    return cache;
}

GridTextSpriteCache& GetGridTextSprites()
{
    static GridTextSpriteCache sprites;
    return sprites;
}

// The pointer holds until the entry is replaced or the cache cleared, and Add may clear it, so use
// it before the next Add.
const GridTextSpriteCache::Sprite* GridTextSpriteCache::Find(const std::string& key) const
{
    const auto it = m_sprites.find(key);
    return it == m_sprites.end() ? nullptr : &it->second;
}

// When the new image would pass the limit, the whole cache is emptied first, so the returned
// reference is always to a live entry. With the default limit of 16,777,216 pixels, 512 images of
// 256 x 128 fit and the next one clears them. DrawSprite adds only after Find missed, so each key
// is counted once.
const GridTextSpriteCache::Sprite& GridTextSpriteCache::Add(const std::string& key, Sprite sprite)
{
    const std::size_t pixels = static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height);
    if (m_pixels + pixels > m_maxPixels)
        Clear();
    m_pixels += pixels;
    return m_sprites.insert_or_assign(key, std::move(sprite)).first->second;
}

void GridTextSpriteCache::Clear()
{
    m_sprites.clear();
    m_pixels = 0;
}

namespace {

GridDC::DrawnTextObserver& DrawnTextListener()
{
    static GridDC::DrawnTextObserver observer;
    return observer;
}

// Where a line of the given width starts in a box, by the format's alignment.
int AlignedX(unsigned format, int left, int boxWidth, int lineWidth)
{
    // In a box at 10 that is 50 wide, a line of 20 starts at 25 centred and at 40 right-aligned. A
    // centred line of 60 starts at 5, left of the box, and relies on clipping. Center wins if both
    // flags are set.
    if (format & GridTextFormat::Center)
        return left + (boxWidth - lineWidth) / 2;
    if (format & GridTextFormat::Right)
        return left + boxWidth - lineWidth;
    return left;
}

// Marks that join the character before them (accents, voicing marks, variation selectors).
bool JoinsPrevious(wxUniChar c)
{
    const unsigned long u = c.GetValue();
    return (u >= 0x300 && u <= 0x36F) || u == 0x3099 || u == 0x309A || (u >= 0xFE00 && u <= 0xFE0F) ||
           (u >= 0xE0100 && u <= 0xE01EF);
}

// A line squeezed horizontally by the scale. The toolkit squeezes the glyphs of a text drawn under a
// scaled transform but still places them at their unscaled advances, so each character is placed here
// at its own scaled offset.
void DrawSqueezedLine(wxGraphicsContext& gc, const wxString& text, double x, double y, double scale)
{
    // The translation comes before the scale so that the offset itself is not squeezed, and the
    // saved state gives every piece the same starting transform.
    const auto drawAt = [&](const wxString& piece, double left) {
        gc.PushState();
        gc.Translate(left, y);
        gc.Scale(scale, 1.0);
        gc.DrawText(piece, 0, 0);
        gc.PopState();
    };
    wxArrayDouble ends;
    gc.GetPartialTextExtents(text, ends);
    // Each entry is the width up to the end of its character. Without one entry per character the
    // offsets cannot be looked up, so the line is drawn in one piece.
    if (ends.size() != text.length()) {
        drawAt(text, x);
        return;
    }
    for (size_t start = 0; start < text.length();) {
        size_t end = start + 1;
        while (end < text.length() && JoinsPrevious(text[end]))
            ++end;
        // The end of the preceding character is this one's start: with ends 10, 20, 30, x 1 and
        // scale 0.8, the pieces go to 1, 9 and 17. Joining marks travel with their base character
        // and get no offset of their own.
        drawAt(text.Mid(start, end - start), x + (start == 0 ? 0.0 : ends[start - 1]) * scale);
        start = end;
    }
}

// Boxes larger than this are drawn directly: their images would crowd the cache for one use.
constexpr int kMaxSpritePixels = 256 * 128;

} // namespace

GridDC::GridDC(wxDC& dc, GridTextCache& cache) : m_dc(dc), m_cache(cache), m_pixels(dc)
{
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    SetFont(dc.GetFont());
}

// Resets every metric to the font's natural one; a line height of -1 makes LineHeight measure on
// demand. An invalid font leaves the device's font as it was and keeps CanUseSprites false.
void GridDC::SetFont(const wxFont& font)
{
    m_font = font;
    if (font.IsOk()) {
        m_dc.SetFont(font);
        m_fontKey = font.GetNativeFontInfoDesc().utf8_string();
    } else {
        m_fontKey.clear();
    }
    m_lineHeight = -1;
    m_fixedLineHeight = false;
    m_scaleX = 1.0;
    m_shiftY = 0;
}

// The plain overload must run first, because it resets the values set below. The face's
// description tells neither scale nor line pitch, so the grid font's own key replaces it in the
// caches.
void GridDC::SetFont(const GridFont& font)
{
    SetFont(font.face);
    if (!font.IsOk())
        return;
    m_fontKey = font.key;
    m_lineHeight = font.lineHeight;
    m_fixedLineHeight = true;
    m_scaleX = font.scaleX;
    m_shiftY = font.shiftY;
}

void GridDC::SetTextColor(ColorRef color)
{
    // Only text drawn directly takes the colour from the device: on a graphics context each new text colour
    // makes a font, and most text is drawn from cached images.
    m_textColor = color;
}

void GridDC::MoveTo(int x, int y)
{
    m_cur = wxPoint(x, y);
    m_runLeft = x;
}

int GridDC::TextWidth(std::string_view text)
{
    if (text.empty())
        return 0;
    wxCoord w = 0;
    wxCoord h = 0;
    m_dc.GetTextExtent(wxString::FromUTF8(text.data(), text.size()), &w, &h);
    // Rounds up so that the squeezed text fits, with a small allowance for floating-point noise:
    // at scale 0.8 a width of 50 gives 40 and 51 gives 41.
    if (m_scaleX != 1.0)
        return static_cast<int>(std::ceil(w * m_scaleX - 0.01));
    return w;
}

int GridDC::LineHeight()
{
    if (m_lineHeight < 0 && !m_fixedLineHeight)
        m_lineHeight = m_dc.GetCharHeight();
    return m_lineHeight;
}

void GridDC::SetDrawnTextObserver(DrawnTextObserver observer)
{
    DrawnTextListener() = std::move(observer);
}

void GridDC::NoteDrawn(std::string_view text, int x, int y, int width)
{
    if (DrawnTextListener() && !text.empty())
        DrawnTextListener()(text, GridRect(x, y, x + width, y + LineHeight()));
}

void GridDC::DrawLineText(std::string_view text, int x, int y)
{
    if (text.empty())
        return;
    // Reported before the drawing way is chosen, so each line is told once. DrawText reports by
    // itself only when its own image was drawn.
    NoteDrawn(text, x, y, m_cache.Width(text, *this));
    if (CanUseSprites()) {
        GridTextLayoutResult line;
        // A layout of one line whose box is exactly the text's size, so alignment plays no part
        // and the image can be shared between positions.
        line.lineHeight = LineHeight();
        line.lines.push_back(GridTextLine{std::string(text), m_cache.Width(text, *this)});
        line.width = line.lines.back().width;
        if (DrawSprite(line, text, GridRect(x, y, x + line.width, y + line.lineHeight), GridTextFormat::SingleLine, 0))
            return;
    }
    if (IsNarrow()) {
        // Only an image takes the squeeze where the context cannot.
        GridTextLayoutResult line;
        line.lineHeight = LineHeight();
        line.lines.push_back(GridTextLine{std::string(text), m_cache.Width(text, *this)});
        if (line.lines.back().width > 0)
            m_dc.DrawBitmap(wxBitmap(RenderLines(line, line.lines.back().width, line.lineHeight, 0, 0)), x, y, true);
        return;
    }
    m_dc.SetTextForeground(ToWxColour(m_textColor));
    m_dc.DrawText(wxString::FromUTF8(text.data(), text.size()), x, y);
}

wxImage GridDC::RenderLines(const GridTextLayoutResult& layout, int w, int h, unsigned format, int firstLineY)
{
    wxImage image(w, h);
    image.InitAlpha();
    // Fully transparent at the start, so that only the glyphs cover the cell's fill.
    std::fill_n(image.GetAlpha(), static_cast<size_t>(w) * static_cast<size_t>(h), static_cast<unsigned char>(0));
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc)
        return image;
    gc->SetFont(m_font, ToWxColour(m_textColor));
    int y = firstLineY + m_shiftY;
    for (const GridTextLine& line : layout.lines) {
        const int x = AlignedX(format, 0, w, line.width);
        if (!line.text.empty()) {
            // A squeezed glyph keeps hardly any side bearing: its run is drawn a pixel narrower than its
            // advance, starting a pixel in, so that nothing touches the grid line at the cell's left edge.
            const double inset = IsNarrow() && line.width > 1 ? 1.0 : 0.0;
            const wxString wide = wxString::FromUTF8(line.text);
            // The inset is taken out of the scale as well, so the run still ends within its
            // advance: width 41 at scale 0.8 gives 0.8 * 40 / 41, about 0.78. Without narrowing
            // the result is exactly 1.0 and the line is drawn whole. The maximum avoids dividing
            // by zero.
            const double scale = m_scaleX * (line.width - inset) / std::max(line.width, 1);
            if (scale == 1.0)
                gc->DrawText(wide, x + inset, y);
            else
                DrawSqueezedLine(*gc, wide, x + inset, y, scale);
        }
        y += layout.lineHeight;
    }
    // The context writes its pixels back to the image when destroyed, so it has to go before the
    // image is returned.
    gc.reset();
    return image;
}

bool GridDC::CanUseSprites()
{
    return m_dc.GetGraphicsContext() != nullptr && m_font.IsOk();
}

bool GridDC::DrawSprite(const GridTextLayoutResult& layout, std::string_view text, const GridRect& box, unsigned format,
                        int firstLineY)
{
    const int w = box.Width();
    const int h = box.Height();
    if (w <= 0 || h <= 0 || w * h > kMaxSpritePixels)
        return false;
    wxGraphicsContext* target = m_dc.GetGraphicsContext();
    if (!target)
        return false;
    // Whatever changes the pixels must be part of this key, or a stale image would be drawn. The
    // box's position is left out, so equal cells share one image. The separators keep neighbouring
    // numbers apart: format 1 with width 12 must not read like format 11 with width 2.
    m_spriteKey.clear();
    m_spriteKey += m_fontKey;
    m_spriteKey += '\x1f';
    m_spriteKey += std::to_string(m_textColor);
    m_spriteKey += '\x1f';
    m_spriteKey += std::to_string(format);
    m_spriteKey += '\x1f';
    m_spriteKey += std::to_string(w);
    m_spriteKey += 'x';
    m_spriteKey += std::to_string(h);
    m_spriteKey += '\x1f';
    m_spriteKey += std::to_string(firstLineY);
    m_spriteKey += '\x1f';
    m_spriteKey += text;
    GridTextSpriteCache& sprites = GetGridTextSprites();
    const GridTextSpriteCache::Sprite* sprite = sprites.Find(m_spriteKey);
    if (!sprite) {
        const wxImage image = RenderLines(layout, w, h, format, firstLineY);
        sprite = &sprites.Add(m_spriteKey, GridTextSpriteCache::Sprite{target->CreateBitmapFromImage(image), w, h});
    }
    // The context draws the image only when the pixel surface did not take it.
    if (!m_pixels.Blend(sprite->bitmap, GridRect(box.left, box.top, box.left + sprite->width, box.top + sprite->height)))
        target->DrawBitmap(sprite->bitmap, box.left, box.top, sprite->width, sprite->height);
    return true;
}

// After MoveTo(10, 5), with line height 16, the text "ab\ncd" draws "ab" at (10, 5) and "cd" at
// (10, 21). If "cd" is 12 wide, the position ends at (22, 21). With updating off the text still
// starts at the current position but leaves it unmoved.
void GridDC::OutputText(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitGridTextLines(text);
    wxPoint at = m_cur;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            at.x = m_runLeft;
            at.y += LineHeight();
        }
        DrawLineText(lines[i], at.x, at.y);
        at.x += m_cache.Width(lines[i], *this);
    }
    if (m_updateCurrentPos)
        m_cur = at;
}

GridRect GridDC::DrawText(std::string_view text, const GridRect& rect, unsigned format)
{
    const GridTextLayoutResult& layout = m_cache.Layout(text, format, rect.Width(), *this);
    const int height = layout.Height();
    // Answered before the empty check below, so a text can be measured against a rectangle of no
    // height.
    if (format & GridTextFormat::CalcRect)
        return GridRect(rect.left, rect.top, rect.left + layout.width, rect.top + height);
    int y = rect.top;
    // In a rectangle from 100 to 120, text 12 high starts at 104 centred and at 108 at the bottom.
    // Text 30 high starts at 95 centred, and its overhang is cut off.
    if (format & GridTextFormat::VCenter)
        y = rect.top + (rect.Height() - height) / 2;
    else if (format & GridTextFormat::Bottom)
        y = rect.bottom - height;
    if (rect.IsEmpty())
        return GridRect(rect.left, rect.top, rect.left, rect.top);
    const GridRect measured(rect.left, rect.top, rect.left + layout.width, rect.top + height);
    // The first line is passed relative to the box, since the image has its own origin. The
    // image's edges do the clipping that the direct way below needs a clipper for.
    if (CanUseSprites() && DrawSprite(layout, text, rect, format, y - rect.top)) {
        int lineY = y;
        for (const GridTextLine& line : layout.lines) {
            NoteDrawn(line.text, AlignedX(format, rect.left, rect.Width(), line.width), lineY, line.width);
            lineY += layout.lineHeight;
        }
        return measured;
    }
    wxDCClipper clip(m_dc, wxRect(rect.left, rect.top, rect.Width(), rect.Height()));
    for (const GridTextLine& line : layout.lines) {
        DrawLineText(line.text, AlignedX(format, rect.left, rect.Width(), line.width), y);
        y += layout.lineHeight;
    }
    return GridRect(rect.left, rect.top, rect.left + layout.width, rect.top + height);
}

void GridDC::FillRect(const GridRect& rect, ColorRef color)
{
    if (rect.IsEmpty())
        return;
    // Recorded whichever way the fill is done; an empty rectangle leaves it unchanged. HLine and
    // VLine fill through here too, so they also set it.
    m_lastFill = color;
    if (m_pixels.Fill(rect, color))
        return;
    const wxColour c = ToWxColour(color);
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(c));
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void GridDC::HLine(int x1, int x2, int y, ColorRef color, int width)
{
    if (x2 < x1)
        std::swap(x1, x2);
    // Row 10 with width 3 covers rows 9 to 11, with width 2 rows 9 and 10. The end x2 is
    // exclusive.
    const int top = y - width / 2;
    FillRect(GridRect(x1, top, x2, top + width), color);
}

void GridDC::VLine(int x, int y1, int y2, ColorRef color, int width)
{
    if (y2 < y1)
        std::swap(y1, y2);
    const int left = x - width / 2;
    FillRect(GridRect(left, y1, left + width, y2), color);
}

void GridDC::RectOutline(const GridRect& r, ColorRef color, int width, wxPenStyle style)
{
    if (style == wxPENSTYLE_SOLID) {
        // The horizontal sides reach over the corners: from left 10 to right 50 at width 3 they
        // run from 9 up to 52, which meets the outer edges of both vertical sides.
        const int a = width / 2;
        HLine(r.left - a, r.right - a + width, r.top, color, width);
        HLine(r.left - a, r.right - a + width, r.bottom, color, width);
        VLine(r.left, r.top, r.bottom, color, width);
        VLine(r.right, r.top, r.bottom, color, width);
        return;
    }
    m_dc.SetPen(wxPen(ToWxColour(color), width, style));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxPoint corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                {r.left, r.top}};
    m_dc.DrawLines(5, corners);
}

void GridDC::Line(int x1, int y1, int x2, int y2, ColorRef color, int width)
{
    m_dc.SetPen(wxPen(ToWxColour(color), width, wxPENSTYLE_SOLID));
    m_dc.DrawLine(x1, y1, x2, y2);
}

void DrawTextRun(GridDC& dc, const wxPoint& point, std::string_view text, ColorRef color)
{
    dc.SetTextColor(color);
    dc.MoveTo(point.x, point.y);
    dc.OutputText(text);
}

// The second text continues where the first ended, which needs position updating to be on.
void DrawTextRuns2(GridDC& dc, const wxPoint& point, std::string_view text1, ColorRef color1, std::string_view text2,
                   ColorRef color2)
{
    dc.MoveTo(point.x, point.y);
    dc.SetTextColor(color1);
    dc.OutputText(text1);
    dc.SetTextColor(color2);
    dc.OutputText(text2);
}

void DrawTextRuns3(GridDC& dc, const wxPoint& point, std::string_view text1, ColorRef color1, std::string_view text2,
                   ColorRef color2, std::string_view text3, ColorRef color3)
{
    DrawTextRuns2(dc, point, text1, color1, text2, color2);
    dc.SetTextColor(color3);
    dc.OutputText(text3);
}

GridRect DrawTextInRect(GridRect& out, GridDC& dc, std::string_view text, ColorRef color, const GridRect& rect,
                        GridRect& measured, unsigned format)
{
    out = rect;
    measured = rect;
    dc.SetUpdateCurrentPos(false);
    dc.SetTextColor(color);
    // Measured first with the calculate flag, then drawn with the flag removed, so a caller's
    // format may carry it or not.
    measured = dc.DrawText(text, measured, format | GridTextFormat::CalcRect);
    dc.DrawText(text, out, format & ~GridTextFormat::CalcRect);
    dc.SetUpdateCurrentPos(true);
    // Leaves the room to the right for a following text: left 10 and a measured width of 30 give
    // 40.
    out.left += measured.Width();
    return out;
}
