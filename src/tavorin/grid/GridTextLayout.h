#pragma once

// The text layer's layout: where the lines of a text go in a rectangle, given a way to measure.
//
// Lines break at CR LF, at a lone LF or CR (unless the format is single-line) and, with the word-break
// format, between words: at blanks, and between any two CJK characters, except before closing and after
// opening punctuation. A word that cannot fit a line alone is cut with "..." when an ellipsis format is
// given. Layouts are cached by (text, font, wrap width, format) because a grid paints the same short
// texts over and over.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// How wide a text is in one font. FontKey names the font in cache keys.
class GridTextMeasurer {
public:
    virtual ~GridTextMeasurer() = default;
    virtual int TextWidth(std::string_view utf8) = 0;
    virtual int LineHeight() = 0;
    virtual const std::string& FontKey() const = 0;
};

struct GridTextLine {
    std::string text;
    int width = 0;
};

struct GridTextLayoutResult {
    std::vector<GridTextLine> lines;
    int width = 0;      // of the widest line
    int lineHeight = 0;
    int Height() const { return lineHeight * static_cast<int>(lines.size()); }
};

constexpr const char* kGridEllipsis = "...";

// Lines of the text for a rectangle wrapWidth wide (ignored without word break and ellipsis).
GridTextLayoutResult LayoutGridText(std::string_view text, unsigned format, int wrapWidth, GridTextMeasurer& measurer);

// The paragraphs of a text: split at CR LF, lone LF and lone CR.
std::vector<std::string_view> SplitGridTextLines(std::string_view text);

// Whether a line may break between two characters of this kind (CJK scripts, full-width forms).
bool IsCjkBreakChar(char32_t c);

// Layouts and widths by (text, font, wrap width, format); bounded, emptied when full.
class GridTextCache {
public:
    explicit GridTextCache(std::size_t maxEntries = 40000) : m_maxEntries(maxEntries) {}

    const GridTextLayoutResult& Layout(std::string_view text, unsigned format, int wrapWidth,
                                       GridTextMeasurer& measurer);
    int Width(std::string_view text, GridTextMeasurer& measurer);
    void Clear();
    std::size_t LayoutCount() const { return m_layouts.size(); }
    std::size_t Hits() const { return m_hits; }
    std::size_t Misses() const { return m_misses; }

private:
    std::size_t m_maxEntries;
    std::unordered_map<std::string, GridTextLayoutResult> m_layouts;
    std::unordered_map<std::string, int> m_widths;
    std::string m_key;
    std::size_t m_hits = 0;
    std::size_t m_misses = 0;
};
