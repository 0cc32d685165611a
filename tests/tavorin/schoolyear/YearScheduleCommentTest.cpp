/*
 * Checks how two comment parts are packed into one stored text, read back from it and laid out as
 * lines for display. MakeCommentText quotes and escapes the parts, ParseCommentText and
 * FindCommentText undo that by sub-key, and GetCommentLines and FormatCommentText build on the
 * same stored form. Types 10 to 13 have two parts each; other types are shown as plain text
 * without being split.
 */
#include "YearScheduleComment.h"

#include <gtest/gtest.h>

namespace {

using C = YearScheduleComment;
using Map = C::CommentMap;

// No sub-key belongs to two types, so a part stored under another type's key can be told apart and
// left out. The types 9 and 14 are the neighbours of the valid range.
TEST(YearScheduleCommentTest, SubKeysPerType)
{
    EXPECT_EQ(C::GetCommentSubKeys(10), (std::vector<int>{1, 2}));
    EXPECT_EQ(C::GetCommentSubKeys(11), (std::vector<int>{16, 17}));
    EXPECT_EQ(C::GetCommentSubKeys(12), (std::vector<int>{256, 257}));
    EXPECT_EQ(C::GetCommentSubKeys(13), (std::vector<int>{4096, 4097}));
    for (unsigned type : {0u, 9u, 14u, 30u, 0xFFFFFFFFu}) {
        EXPECT_TRUE(C::GetCommentSubKeys(type).empty()) << type;
        EXPECT_TRUE(C::ParseCommentText("\"a\",\"b\"", type).empty()) << type;
        EXPECT_TRUE(C::SplitCommentItems("\"a\",\"b\"", type).empty()) << type;
        EXPECT_EQ(C::MakeCommentText(type, Map{{1, "a"}}), "") << type;
    }
}

// The comma is written as soon as one part has text, so the reader can tell which part is missing:
// a lone second part becomes ,"xyz". If both are empty the result is an empty text, not a bare
// comma. Commas, quotes and backslashes inside a part get a backslash.
TEST(YearScheduleCommentTest, MakeCommentTextLayout)
{
    const struct {
        unsigned type;
        Map parts;
        std::string stored;
    } cases[] = {
        {10, {{1, "abc"}}, "\"abc\","},
        {10, {{1, "abc"}, {2, ""}}, "\"abc\","},
        {10, {{2, "xyz"}}, ",\"xyz\""},
        {11, {{16, "h"}, {17, "r"}}, "\"h\",\"r\""},
        {12, {{256, "a,b"}}, "\"a\\,b\","},
        {13, {{4096, "q\"q"}, {4097, "c:\\x"}}, "\"q\\\"q\",\"c:\\\\x\""},
        {10, {}, ""},
        {10, {{1, ""}, {2, ""}}, ""},
        // Keys of another type are not this type's parts.
        {10, {{16, "h"}, {17, "r"}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C::MakeCommentText(c.type, c.parts), c.stored) << c.stored;
}

TEST(YearScheduleCommentTest, PartsSurviveWriteAndRead)
{
    // The backslash cases must not be taken for escapes when read back. The last two texts have an
    // ideographic space at an edge, which survives although ordinary spaces there are trimmed.
    const std::string texts[] = {
        "abc",
        "a,b",
        "say \"hi\"",
        "C:\\data\\new",
        "back\\",
        "\\n is not a line break",
        "一行目\r\n二行目",
        "全角，読点と「括弧」",
        "\xE3\x80\x80字下げ",
        "全角\xE3\x80\x80空白\xE3\x80\x80",
    };
    for (unsigned type = 10; type <= 13; ++type) {
        const std::vector<int> keys = C::GetCommentSubKeys(type);
        for (const std::string& t : texts) {
            // The second part differs from the first by its ending, so exchanged parts would be
            // noticed.
            const std::string stored = C::MakeCommentText(type, Map{{keys[0], t}, {keys[1], t + "2"}});
            const Map parts = C::ParseCommentText(stored, type);
            EXPECT_EQ(parts, (Map{{keys[0], t}, {keys[1], t + "2"}})) << stored;
            EXPECT_EQ(C::FindCommentText(stored, type, keys[0]), t);
            EXPECT_EQ(C::FindCommentText(stored, type, keys[1]), t + "2");
        }
    }
}

TEST(YearScheduleCommentTest, ParseCommentTextShapes)
{
    EXPECT_TRUE(C::ParseCommentText("", 10).empty());
    EXPECT_EQ(C::FindCommentText("", 10, 1), "");
    EXPECT_EQ(C::FindCommentText("", 10, 2), "");

    // The trailing comma decides whether the second key is there: with it the part exists and is
    // empty, without it the key is absent. Items after the second are dropped.
    EXPECT_EQ(C::ParseCommentText("\"abc\",", 10), (Map{{1, "abc"}, {2, ""}}));
    EXPECT_EQ(C::ParseCommentText("\"abc\"", 10), (Map{{1, "abc"}}));
    EXPECT_EQ(C::ParseCommentText("a,b,c,d", 11), (Map{{16, "a"}, {17, "b"}}));
    // Read through CSVLine: each part comes back trimmed.
    EXPECT_EQ(C::ParseCommentText("\"  x  \",\" y\"", 10), (Map{{1, "x"}, {2, "y"}}));
    // A sub-key of another type is not found.
    EXPECT_EQ(C::FindCommentText("\"a\",\"b\"", 10, 16), "");
}

TEST(YearScheduleCommentTest, MalformedStoredTextNeverThrows)
{
    const std::string texts[] = {"\\", "\"unterminated", "a\\qb,c", "\",\",\"", "\\\\\\", ",,,,"};
    for (const std::string& t : texts) {
        EXPECT_NO_THROW({
            C::ParseCommentText(t, 13);
            C::FormatCommentText(t, 13, 0);
            C::GetCommentLines(13, 2, t);
        }) << t;
        // However broken the text is, no more than the type's two parts may come back.
        EXPECT_LE(C::ParseCommentText(t, 13).size(), 2u) << t;
    }
}

// Mode 0 puts a title line before each part, mode 1 gives the parts alone, and mode 2 cuts each
// part down to its first line with text. Empty parts keep their entries, so two of them joined in
// mode 1 still give one line break.
TEST(YearScheduleCommentTest, CommentLinesPerMode)
{
    const std::string stored = C::MakeCommentText(12, Map{{256, "A"}, {257, "B"}});
    EXPECT_EQ(C::GetCommentLines(12, 0, stored),
              (std::vector<std::string>{"【先生週日課表ヘッダ】", "A", "【クラス週日課表ヘッダ】", "B"}));
    EXPECT_EQ(C::FormatCommentText(stored, 12, 0),
              "【先生週日課表ヘッダ】\r\nA\r\n【クラス週日課表ヘッダ】\r\nB");
    EXPECT_EQ(C::GetCommentLines(12, 1, stored), (std::vector<std::string>{"A", "B"}));

    EXPECT_EQ(C::GetCommentLines(10, 0, ""), (std::vector<std::string>{"【ヘッダ】", "", "【備考欄】", ""}));
    EXPECT_EQ(C::GetCommentLines(13, 0, "")[0], "【先生週日課表備考欄】");
    EXPECT_EQ(C::GetCommentLines(13, 0, "")[2], "【クラス週日課表備考欄】");
    EXPECT_EQ(C::FormatCommentText("", 11, 1), "\r\n");

    // The leading line breaks are gone in mode 1 as well, because parts are trimmed when read.
    const std::string multi = C::MakeCommentText(11, Map{{16, "\r\n\r\nfirst\r\nsecond"}, {17, "only"}});
    EXPECT_EQ(C::GetCommentLines(11, 2, multi), (std::vector<std::string>{"first", "only"}));
    EXPECT_EQ(C::GetCommentLines(11, 1, multi), (std::vector<std::string>{"first\r\nsecond", "only"}));
}

// Quotes and commas are kept as they are for these types, and mode 2 does not cut the text to one
// line.
TEST(YearScheduleCommentTest, OtherFieldsShowTheirText)
{
    EXPECT_EQ(C::GetCommentLines(5, 0, "a,\"b\""), (std::vector<std::string>{"a,\"b\""}));
    EXPECT_EQ(C::FormatCommentText("x\r\ny", 14, 2), "x\r\ny");
}

}  // namespace
