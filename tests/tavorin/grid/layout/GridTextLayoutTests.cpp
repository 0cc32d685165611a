#include "GridTextLayout.h"

#include "GridTypes.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

namespace {

// ASCII 5 pixels a character, everything else 10; lines 12 high. Counts its measurements.
class FixedMeasurer : public GridTextMeasurer {
public:
    int TextWidth(std::string_view text) override
    {
        ++calls;
        int width = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t len = 0;
            const char32_t c = Utf8CharAt(text, pos, len);
            width += c < 0x80 ? 5 : 10;
            pos += len;
        }
        return width;
    }
    int LineHeight() override { return 12; }
    const std::string& FontKey() const override { return key; }

    std::string key = "fixed";
    int calls = 0;
};

std::vector<std::string> Lines(std::string_view text, unsigned format, int width)
{
    FixedMeasurer m;
    std::vector<std::string> out;
    for (const GridTextLine& line : LayoutGridText(text, format, width, m).lines)
        out.push_back(line.text);
    return out;
}

using V = std::vector<std::string>;
constexpr unsigned kWrap = GridTextFormat::WordBreak;
constexpr unsigned kWrapEllipsis = GridTextFormat::WordBreak | GridTextFormat::WordEllipsis;

struct WrapCase {
    const char* name;
    std::string text;
    unsigned format;
    int width;
    V lines;
};

class GridTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(GridTextWrap, BreaksAsTheFormatSays)
{
    EXPECT_EQ(Lines(GetParam().text, GetParam().format, GetParam().width), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridTextWrap,
    ::testing::Values(
        // Japanese breaks between any two characters.
        WrapCase{"cjk", "今日は晴れです", kWrap, 40, V{"今日は晴", "れです"}},
        // ...but a closing mark stays with what it closes, an opening one with what it opens.
        WrapCase{"closing", "あいう。えお", kWrap, 30, V{"あい", "う。え", "お"}},
        WrapCase{"opening", "あい「う", kWrap, 30, V{"あい", "「う"}},
        // Latin text breaks at blanks; the blank at the break is not drawn.
        WrapCase{"words", "abc def ghi", kWrap, 30, V{"abc", "def", "ghi"}},
        WrapCase{"words fit", "abc def ghi", kWrap, 40, V{"abc def", "ghi"}},
        WrapCase{"mixed", "1-1国語 佐藤", kWrap, 40, V{"1-1国語", "佐藤"}},
        // Line breaks: CR LF, a lone LF and a lone CR each start a line; an empty first line stays.
        WrapCase{"crlf", "a\r\nb\nc\rd", 0, 100, V{"a", "b", "c", "d"}},
        WrapCase{"leading break", "\r\n備考", kWrapEllipsis, 100, V{"", "備考"}},
        WrapCase{"single line", "a\r\nb", GridTextFormat::SingleLine, 100, V{"ab"}},
        // A word too long for a line is cut with an ellipsis when asked, else left whole.
        WrapCase{"cut word", "abcdefghij", kWrapEllipsis, 30, V{"abc..."}},
        WrapCase{"long word", "abcdefghij", kWrap, 30, V{"abcdefghij"}},
        WrapCase{"cut line", "abcdefghij", GridTextFormat::WordEllipsis, 32, V{"abc..."}},
        WrapCase{"empty", "", kWrap, 30, V{""}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(GridTextLayout, MeasuresTheWidestLineAndTheLines)
{
    FixedMeasurer m;
    const GridTextLayoutResult r = LayoutGridText("ab\r\n国語数学\r\nc", 0, 0, m);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.lines[0].width, 10);
    EXPECT_EQ(r.lineHeight, 12);
    EXPECT_EQ(r.Height(), 36);
}

TEST(GridTextLayout, CacheKeysByTextFontWidthAndFormat)
{
    FixedMeasurer m;
    GridTextCache cache;
    const std::string text = "今日は晴れです";
    EXPECT_EQ(cache.Layout(text, kWrap, 40, m).lines.size(), 2u);
    const int measured = m.calls;
    EXPECT_EQ(cache.Layout(text, kWrap, 40, m).lines.size(), 2u);
    EXPECT_EQ(m.calls, measured) << "a repeated layout is not measured again";
    EXPECT_EQ(cache.Layout(text, kWrap, 80, m).lines.size(), 1u);
    m.key = "other font";
    cache.Layout(text, kWrap, 80, m);
    EXPECT_EQ(cache.Misses(), 3u);
    EXPECT_EQ(cache.Hits(), 1u);
    // Without wrapping the width takes no part in the key.
    cache.Layout(text, 0, 10, m);
    cache.Layout(text, 0, 500, m);
    EXPECT_EQ(cache.Hits(), 2u);
}

TEST(GridTextLayout, CacheStaysBounded)
{
    FixedMeasurer m;
    GridTextCache cache(4);
    for (int i = 0; i < 10; ++i)
        cache.Layout(std::to_string(i), 0, 0, m);
    EXPECT_LE(cache.LayoutCount(), 4u);
}

TEST(GridTextLayout, SplitsLinesAtEveryBreakKind)
{
    const std::vector<std::string_view> lines = SplitGridTextLines("x\r\n\ny\r");
    EXPECT_EQ(lines, (std::vector<std::string_view>{"x", "", "y", ""}));
}

} // namespace
