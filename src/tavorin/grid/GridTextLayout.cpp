/*
 * Turns UTF-8 text into measured lines and keeps the results for reuse. LayoutGridText splits the
 * text into paragraphs; with word break they go through WrapParagraph, where SplitUnits yields the
 * breakable pieces and a greedy loop packs them into lines, otherwise a paragraph becomes one
 * line. Widths come from the measurer passed in, so nothing here draws. GridTextCache stands in
 * front: it builds a key from the font key, the layout inputs and the text, and runs the layout on
 * a miss. Layout and Width build their keys in the same member buffer, so one cache cannot serve
 * two threads at once.
 */
#include "GridTextLayout.h"

#include "GridTypes.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

constexpr std::u32string_view kNoBreakBefore =
    U"、。，．・：；？！ー）」』】〕〉》］｝ゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]},.;:!?";
constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《［｛([{";

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A unit with text.size() equal to trimmed has no trailing blanks; one with trimmed 0 consists of
// blanks alone, which happens for an indent at the start of a paragraph.
struct Unit {
    std::string text;    // with its trailing blanks
    std::size_t trimmed; // bytes without them
    char32_t first = 0;
    char32_t last = 0;   // last non-blank
};

// Breakable pieces of one paragraph: a run of non-CJK characters, or one CJK character, each with the
// blanks after it.
std::vector<Unit> SplitUnits(std::string_view text)
{
    std::vector<Unit> units;
    std::size_t pos = 0;
    bool inWord = false;
    while (pos < text.size()) {
        std::size_t len = 0;
        const char32_t c = Utf8CharAt(text, pos, len);
        const std::string_view piece = text.substr(pos, len);
        // Blanks must be tested before CJK: U+3000 also lies in the first range of IsCjkBreakChar
        // and would otherwise become a unit of its own.
        if (IsBlank(c)) {
            // Leading blanks have no unit to hang on, so they open one with trimmed 0, which keeps
            // the indent.
            if (units.empty())
                units.push_back(Unit{std::string(), 0, c, 0});
            units.back().text += piece;
            inWord = false;
        } else if (IsCjkBreakChar(c)) {
            units.push_back(Unit{std::string(piece), piece.size(), c, c});
            inWord = false;
        } else {
            // A word starts anew after a blank or a CJK character: "ab cd" gives "ab " with
            // trimmed 2, then "cd". Punctuation inside a run does not split it, so "a,b" is one
            // unit.
            if (!inWord || units.empty() || units.back().text.size() != units.back().trimmed)
                units.push_back(Unit{std::string(), 0, c, c});
            units.back().text += piece;
            units.back().trimmed = units.back().text.size();
            units.back().last = c;
            inWord = true;
        }
        pos += len;
    }
    // Closing punctuation stays with what it closes, opening punctuation with what it opens.
    std::vector<Unit> merged;
    for (Unit& u : units) {
        // A closer joins the previous unit even across blanks, while an opener holds the next unit
        // only when no blank follows it: "a )" stays together, "( a" may break after the blank.
        const bool glueToPrevious =
            !merged.empty() && (kNoBreakBefore.find(u.first) != std::u32string_view::npos ||
                                (merged.back().text.size() == merged.back().trimmed &&
                                 kNoBreakAfter.find(merged.back().last) != std::u32string_view::npos));
        // An indent unit takes no punctuation in, since its trimmed of 0 marks it as blanks alone.
        if (glueToPrevious && merged.back().trimmed > 0) {
            Unit& prev = merged.back();
            prev.text += u.text;
            // Blanks of the earlier unit are now inside the text and count as core; only those of
            // the added unit still trail. "a " plus ") " gives 4 bytes with trimmed 4 - (2 - 1) =
            // 3.
            prev.trimmed = prev.text.size() - (u.text.size() - u.trimmed);
            if (u.trimmed > 0)
                prev.last = u.last;
        } else {
            merged.push_back(std::move(u));
        }
    }
    return merged;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty()) {
        if (s.back() == ' ' || s.back() == '\t') {
            s.remove_suffix(1);
        } else if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") { // ideographic space
            s.remove_suffix(3);
        } else {
            break;
        }
    }
    return s;
}

// The longest start of the text that fits with "..." after it.
std::string CutWithEllipsis(std::string_view text, int width, GridTextMeasurer& m)
{
    // Cuts are made at these ends only, so a multi-byte character is never split.
    std::vector<std::size_t> ends; // byte ends of each character
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = 0;
        Utf8CharAt(text, pos, len);
        pos += len;
        ends.push_back(pos);
    }
    // Binary search over the number of characters kept, which relies on the width not shrinking as
    // the text grows. lo characters are known to fit, or lo is 0; then the result is "..." alone,
    // even if that is wider than the width.
    std::size_t lo = 0;
    std::size_t hi = ends.size();
    while (lo < hi) {
        // Rounding up keeps the search moving: with lo 0 and hi 1, mid is 1, while rounding down
        // would test 0 for ever.
        const std::size_t mid = (lo + hi + 1) / 2;
        const std::string candidate = std::string(text.substr(0, ends[mid - 1])) + kGridEllipsis;
        if (m.TextWidth(candidate) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return std::string(text.substr(0, lo == 0 ? 0 : ends[lo - 1])) + kGridEllipsis;
}

void WrapParagraph(std::string_view para, unsigned format, int wrapWidth, GridTextMeasurer& m,
                   std::vector<GridTextLine>& out)
{
    const bool ellipsis = (format & (GridTextFormat::WordEllipsis | GridTextFormat::EndEllipsis)) != 0;
    const std::vector<Unit> units = SplitUnits(para);
    // out already holds the lines of earlier paragraphs, so an empty paragraph is recognised by
    // comparing with this count, not with zero.
    const std::size_t firstLine = out.size();
    std::string line;
    int lineFull = 0; // width of the line with the trailing blanks of its last unit
    bool empty = true;
    // Only the right end is trimmed, so an indent stays in the line and counts in its width.
    const auto flush = [&] {
        const std::string_view trimmed = TrimRight(line);
        out.push_back(GridTextLine{std::string(trimmed), m.TextWidth(trimmed)});
        line.clear();
        lineFull = 0;
        empty = true;
    };
    for (const Unit& u : units) {
        const std::string_view core(u.text.data(), u.trimmed);
        const int coreWidth = m.TextWidth(core);
        // Only the core has to fit; trailing blanks may hang over the edge, as flush trims them.
        // They count once another unit follows: at 50 wide, a 40 wide word with a 10 wide blank
        // leaves no room for more.
        if (!empty && lineFull + coreWidth > wrapWidth)
            flush();
        // Tested after the flush above, so a unit that is too wide first gets a line of its own.
        // Without an ellipsis format it is kept whole, and the line ends up wider than wrapWidth.
        if (empty && coreWidth > wrapWidth && ellipsis && u.trimmed > 0) {
            line = CutWithEllipsis(core, wrapWidth, m);
            flush();
            continue;
        }
        line += u.text;
        lineFull += m.TextWidth(u.text);
        empty = false;
    }
    // An empty paragraph is still one (empty) line.
    if (!empty || out.size() == firstLine)
        flush();
}

} // namespace

bool IsCjkBreakChar(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The views point into the given text, which must outlive them. There is at least one: an empty
// text gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string_view> SplitGridTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break; without the extra step it would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

GridTextLayoutResult LayoutGridText(std::string_view text, unsigned format, int wrapWidth, GridTextMeasurer& measurer)
{
    GridTextLayoutResult result;
    result.lineHeight = measurer.LineHeight();
    const bool ellipsis = (format & (GridTextFormat::WordEllipsis | GridTextFormat::EndEllipsis)) != 0;
    std::vector<std::string_view> paragraphs;
    // Declared outside the branch because paragraphs holds a view into it until the loop below is
    // done.
    std::string joined;
    if (format & GridTextFormat::SingleLine) {
        // Breaks are dropped with nothing in their place: "a\r\nb" becomes "ab".
        for (std::string_view part : SplitGridTextLines(text))
            joined += part;
        paragraphs.push_back(joined);
    } else {
        paragraphs = SplitGridTextLines(text);
    }
    for (std::string_view para : paragraphs) {
        if ((format & GridTextFormat::WordBreak) && !(format & GridTextFormat::SingleLine)) {
            WrapParagraph(para, format, std::max(wrapWidth, 0), measurer, result.lines);
            continue;
        }
        GridTextLine line{std::string(para), measurer.TextWidth(para)};
        // Without an ellipsis format the line keeps its full text and width, so the result can be
        // wider than wrapWidth.
        if (ellipsis && line.width > wrapWidth) {
            line.text = CutWithEllipsis(para, std::max(wrapWidth, 0), measurer);
            line.width = measurer.TextWidth(line.text);
        }
        result.lines.push_back(std::move(line));
    }
    for (const GridTextLine& line : result.lines)
        result.width = std::max(result.width, line.width);
    return result;
}

// The reference stays good while other entries are added, but ends when the map is emptied, by
// Clear or by a later miss on a full cache. Copy the result if it must live longer.
const GridTextLayoutResult& GridTextCache::Layout(std::string_view text, unsigned format, int wrapWidth,
                                                  GridTextMeasurer& measurer)
{
    // Alignment and CalcRect do not change the lines, so formats differing only in those share one
    // entry.
    const unsigned layoutBits = format & (GridTextFormat::WordBreak | GridTextFormat::SingleLine |
                                          GridTextFormat::WordEllipsis | GridTextFormat::EndEllipsis);
    // When the width has no effect, -1 stands in for it, so the same text in cells of different
    // widths is laid out once.
    const bool widthMatters = (layoutBits & ~GridTextFormat::SingleLine) != 0;
    m_key.clear();
    m_key += measurer.FontKey();
    // The separator keeps neighbouring parts of the key from running together, such as the format
    // number and a text that starts with digits.
    m_key += '\x1f';
    m_key += std::to_string(widthMatters ? wrapWidth : -1);
    m_key += '\x1f';
    m_key += std::to_string(layoutBits);
    m_key += '\x1f';
    m_key += text;
    auto it = m_layouts.find(m_key);
    if (it != m_layouts.end()) {
        ++m_hits;
        return it->second;
    }
    ++m_misses;
    // Emptied before the new entry goes in, so the one returned survives.
    if (m_layouts.size() >= m_maxEntries)
        m_layouts.clear();
    // Takes layoutBits rather than format, so the stored result depends on nothing that the key
    // leaves out.
    return m_layouts.emplace(m_key, LayoutGridText(text, layoutBits, wrapWidth, measurer)).first->second;
}

// A separate map with a shorter key, as a plain width depends on font and text alone. Hits and
// misses are not counted here.
int GridTextCache::Width(std::string_view text, GridTextMeasurer& measurer)
{
    m_key.clear();
    m_key += measurer.FontKey();
    m_key += '\x1f';
    m_key += text;
    auto it = m_widths.find(m_key);
    if (it != m_widths.end())
        return it->second;
    if (m_widths.size() >= m_maxEntries)
        m_widths.clear();
    const int width = measurer.TextWidth(text);
    m_widths.emplace(m_key, width);
    return width;
}

// The hit and miss counts carry on; references handed out by Layout become invalid.
void GridTextCache::Clear()
{
    m_layouts.clear();
    m_widths.clear();
}
