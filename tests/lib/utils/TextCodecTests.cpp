/*
 * Pins the conversions between UTF-8, CP932 and UTF-16LE with byte-exact tables and a sweep over
 * the 16-bit character range. A Conversion carries the converted text along with what went wrong:
 * characters that have no CP932 form, and offsets of broken input bytes. The encoder drops what it
 * can't convert, while the decoders put U+FFFD in its place. FoldForCp932 maps look-alike
 * characters to their Windows form, so a round trip is compared with the folded character and not
 * with the one put in.
 */
#include "TextCodec.h"

#include <gtest/gtest.h>

namespace {

using TextCodec::Conversion;

// Makes byte strings comparable and readable in failure messages, even when they are not valid
// text.
std::string Hex(const std::string& bytes)
{
    std::string text;
    // Unsigned, because a negative char would be widened to int and print as more than two digits.
    for (unsigned char b : bytes) {
        char item[4];
        std::snprintf(item, sizeof item, "%02x", b);
        text += item;
    }
    return text;
}

TEST(TextCodec, EncodesAndFoldsToWindowsForms)
{
    struct Case {
        const char* utf8;
        const char* cp932Hex;
    };
    // The half-width kana take one byte each, the other Japanese characters two. In the folded
    // rows two inputs may share one code: both the wave dash and the full-width tilde give 8160.
    const Case cases[] = {
        {"", ""},
        {"abc 123", "61626320313233"},
        {"日本語", "93fa967b8cea"},
        {"ｱｲ", "b1b2"},
        {"①", "8740"},
        {"纊", "fa5c"},
        {"～", "8160"},
        // What Linux input methods produce for characters Windows text has in another form:
        {"〜", "8160"}, {"‖", "8161"}, {"−", "817c"}, {"¢", "8191"}, {"£", "8192"},
        {"¬", "81ca"}, {"—", "815c"}, {"¥", "818f"}, {"‾", "8150"}, {"¦", "fa55"},
    };
    for (const auto& c : cases) {
        const Conversion result = TextCodec::Utf8ToCp932(c.utf8);
        EXPECT_TRUE(result.Ok()) << c.utf8;
        EXPECT_EQ(Hex(result.text), c.cp932Hex) << c.utf8;
    }
}

TEST(TextCodec, ReportsUnencodableCharactersOnceAndNeverSubstitutes)
{
    // The emoji occurs twice but is listed once, in order of first appearance, and the encodable
    // letters around it are kept.
    const Conversion result = TextCodec::Utf8ToCp932("a😀b한😀");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.unencodable, U"😀한");
    EXPECT_EQ(result.text, "ab");
    EXPECT_TRUE(result.invalidOffsets.empty());
    EXPECT_EQ(TextCodec::DescribeProblems(result, ""), "U+1F600 😀, U+D55C 한");
}

TEST(TextCodec, ReportsBrokenUtf8Input)
{
    struct Case {
        std::string utf8;
        std::vector<std::size_t> offsets;
        std::string rest;
    };
    // Each broken byte gets its own zero-based offset, so the cut sequence after "x" reports 1 and
    // 2. The first literal is split because "\xffb" would be read as one long hex escape.
    const Case cases[] = {
        {"a\xff" "b", {1}, "ab"},
        {"\xc0\xaf", {0, 1}, ""},           // overlong "/"
        {"\xed\xa0\x80", {0, 1, 2}, ""},    // a surrogate
        {"x\xe6\x97", {1, 2}, "x"},         // cut at the end
    };
    for (const auto& c : cases) {
        const Conversion result = TextCodec::Utf8ToCp932(c.utf8);
        EXPECT_EQ(result.invalidOffsets, c.offsets) << Hex(c.utf8);
        EXPECT_EQ(result.text, c.rest) << Hex(c.utf8);
        EXPECT_FALSE(result.Ok());
    }
}

TEST(TextCodec, DecodesAndReportsInvalidBytes)
{
    struct Case {
        std::string cp932;
        std::string utf8;
        std::vector<std::size_t> offsets;
    };
    // A bad byte becomes one U+FFFD (ef bf bd) and its offset refers to the CP932 input. In "a\x81
    // b" the blank can't complete the pair, so the lead byte alone is replaced and the blank
    // survives.
    const Case cases[] = {
        {"\x93\xfa\x96\x7b", "日本", {}},
        {"\x5c\x7e", "\\~", {}},
        {"\xb1\xa5", "ｱ･", {}},
        {"\x81\x60", "～", {}},
        {"\xf0\x40", "\xee\x80\x80", {}}, // user-defined area: private use, reads back the same
        {"a\x81", "a\xef\xbf\xbd", {1}},  // lead byte cut at the end
        {"a\x81 b", "a\xef\xbf\xbd b", {1}},
        {"\x80\xa0\xfd\xff", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        const Conversion result = TextCodec::Cp932ToUtf8(c.cp932);
        EXPECT_EQ(result.text, c.utf8) << Hex(c.cp932);
        EXPECT_EQ(result.invalidOffsets, c.offsets) << Hex(c.cp932);
    }
    EXPECT_EQ(TextCodec::DescribeProblems(TextCodec::Cp932ToUtf8("a\x81"), "a\x81"), "0x81 at byte 1");
}

// Whatever the encoder accepts must read back as the (folded) character itself:
// a one-way mapping of the system's tables would silently change the user's text.
TEST(TextCodec, EveryEncodableCharacterReadsBackUnchanged)
{
    int encodable = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        TextCodec::AppendUtf8(utf8, c);
        const Conversion encoded = TextCodec::Utf8ToCp932(utf8);
        if (!encoded.Ok()) {
            // A refused character must leave nothing behind, not even a substitute.
            EXPECT_TRUE(encoded.text.empty());
            continue;
        }
        ++encodable;
        std::string folded;
        // Folding first is what lets U+301C pass: it encodes to 8160, which decodes to U+FF5E.
        TextCodec::AppendUtf8(folded, TextCodec::FoldForCp932(c));
        const Conversion decoded = TextCodec::Cp932ToUtf8(encoded.text);
        ASSERT_TRUE(decoded.Ok()) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(decoded.text, folded) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_GT(encodable, 7000); // the JIS level 1 and 2 kanji at least
}

TEST(TextCodec, FoldsOnlyTheKnownTwins)
{
    EXPECT_EQ(TextCodec::FoldForCp932("〜−a"), "～－a");
    EXPECT_EQ(TextCodec::FoldForCp932("\xff〜"), "\xff～"); // broken bytes kept for the encoder to report
}

TEST(TextCodec, ReadsUtf16LittleEndian)
{
    struct Case {
        std::string bytes;
        std::string utf8;
        std::vector<std::size_t> offsets;
    };
    // Lengths are given explicitly because the bytes contain zeros, which would end a C string.
    // The units d83d and de00 form one pair, U+1F600. A high surrogate followed by "A" is replaced
    // alone and the "A" is still read; an odd last byte is reported at its own offset, 2.
    const Case cases[] = {
        {std::string("A\0\xe5\x65", 4), "A日", {}},
        {std::string("\x3d\xd8\x00\xde", 4), "😀", {}},
        {std::string("\x00\xd8" "A\0", 4), "\xef\xbf\xbd" "A", {0}},
        {std::string("A\0B", 3), "A\xef\xbf\xbd", {2}},
    };
    for (const auto& c : cases) {
        const Conversion result = TextCodec::Utf16LeToUtf8(c.bytes);
        EXPECT_EQ(result.text, c.utf8) << Hex(c.bytes);
        EXPECT_EQ(result.invalidOffsets, c.offsets) << Hex(c.bytes);
    }
}

} // namespace
