/*
 * Pins the small text helpers and the two readers built for delimited text, mostly as tables of
 * input and expected output. CSVLine reads a comma-separated line that CsvEscape can write, with
 * backslash escapes; TSVMatrix reads clipboard rows whose cells QuoteCell can write, with doubled
 * quotes. Both pairs are also run as round trips, since a change to one side alone would lose the
 * user's text. The number helpers edit their argument in place and return a flag, so both are
 * checked.
 */
#include "CSVLine.h"
#include "TSVMatrix.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

TEST(CSVLineTest, SplitsQuotesEscapesAndTrims)
{
    // An empty line has no fields, yet a comma always separates two, so "x," ends with an empty
    // one. Trimming takes full-width blanks as well, and inside a field a full-width blank or a
    // tab becomes a plain blank.
    const std::pair<std::string, Fields> cases[] = {
        {"a, b ,\"c,d\"", {"a", "b", "c,d"}},
        {"", {}},
        {"x,", {"x", ""}},
        {",", {"", ""}},
        {"\\\\,\\,,\\\",\\n", {"\\", ",", "\"", ""}}, // "\n" trims away at the field's end
        {"a\\nb", {"a\nb"}},
        {"\xE3\x80\x80全角\xE3\x80\x80空白\t,\ttab\tin ", {"全角 空白", "tab in"}},
        {"\"quoted \\\" inside\"", {"quoted \" inside"}},
        {"表,ソ,能", {"表", "ソ", "能"}},
    };
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(static_cast<const Fields&>(CSVLine(line)), fields) << line;
}

TEST(CSVLineTest, StrayBackslashesStayLiteralInsteadOfThrowing)
{
    // A backslash that starts no known escape is kept along with the next character, so "C:\data"
    // survives. A quote left open runs to the end of the line.
    const std::pair<std::string, Fields> cases[] = {
        {"C:\\data", {"C:\\data"}},
        {"end\\", {"end\\"}},
        {"\\", {"\\"}},
        {"a\\x,b", {"a\\x", "b"}},
        {"\"open quote", {"open quote"}},
        {"\"in quotes \\q\",z", {"in quotes \\q", "z"}},
    };
    for (const auto& [line, fields] : cases) {
        Fields got;
        EXPECT_NO_THROW(got = CSVLine(line)) << line;
        EXPECT_EQ(got, fields) << line;
    }
}

TEST(CSVLineTest, EscapedFieldsReadBack)
{
    EXPECT_EQ(CsvEscape(""), "");
    EXPECT_EQ(CsvEscape("a\\b"), "\"a\\\\b\"");
    // The comma is escaped even though the field is quoted too.
    EXPECT_EQ(CsvEscape("a,b"), "\"a\\,b\"");
    const std::string fields[] = {"a,b", "C:\\data\\", "say \"hi\"", "two\nlines", "\\n literal", "表示,\"能\"\\"};
    std::string line;
    // The separator test relies on the first field escaping to something: with an empty first
    // field, line would still be empty and the comma would be left out.
    for (const std::string& field : fields)
        line += (line.empty() ? "" : ",") + CsvEscape(field);
    EXPECT_EQ(static_cast<const Fields&>(CSVLine(line)), Fields(std::begin(fields), std::end(fields)));
}

TEST(NumberTextTest, TrimDecimalZeros)
{
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    };
    // Zeros go only after a decimal point, so "100" stays. A point left bare goes too, blanks are
    // trimmed, and text with nothing in it becomes "0". The sign is kept: "-.0" gives "-0".
    const Case cases[] = {
        {"0.0", "0", true},    {".5", ".5", false},   {"   ", "0", true},   {"1.500", "1.5", true},
        {"2.000", "2", true},  {"2.", "2", true},     {"100.0", "100", true}, {"100", "100", false},
        {"-.0", "-0", true},   {".0", "0", true},     {" 7 ", "7", true},     {"", "0", true},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(TrimDecimalZeros(text), c.changed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(NumberTextTest, TrimLeadingZeros)
{
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    };
    // The flag doesn't mean that the text differs: "0", "-0", "+0" and "0.25" return true and come
    // out as they were. One zero remains before a point and is added where missing, so "-.5"
    // becomes "-0.5".
    const Case cases[] = {
        {"-0", "-0", true},    {"000", "0", true},    {"-5", "-5", false},     {"007", "7", true},
        {"-00.5", "-0.5", true}, {"-.5", "-0.5", true}, {"+0", "+0", true},    {" -5 ", "-5", true},
        {"0.25", "0.25", true}, {"0", "0", true},     {"12", "12", false},     {"", "0", true},
        {"-", "-0", true},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(TrimLeadingZeros(text), c.changed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(TextHelpersTest, SmallConversions)
{
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(FormatStr("%03d-%s", 7, "x"), "007-x");
    EXPECT_EQ(FormatStr("%s", std::string(5000, 'a').c_str()).size(), 5000u);
    EXPECT_EQ(ParseIntPrefix("  -42abc"), -42);
    // Out-of-range numbers stop at the smallest int, written as a subtraction because 2147483648
    // itself doesn't fit an int.
    EXPECT_EQ(ParseIntPrefix("-99999999999"), -2147483647 - 1);

    // Leading empty lines are skipped, and text made of line breaks alone gives an empty result.
    EXPECT_EQ(GetFirstLine("\r\n\r\nab\r\ncd"), "ab");
    EXPECT_EQ(GetFirstLine("a"), "a");
    EXPECT_EQ(GetFirstLine("only"), "only");
    EXPECT_EQ(GetFirstLine("\r\n\r\n"), "");

    EXPECT_EQ(UnquoteField("\"\""), "");
    EXPECT_EQ(UnquoteField("\"a\"\"b\""), "a\"b");
    // A lone quote can't be both opening and closing, so it stays; doubled quotes are reduced only
    // inside an enclosing pair.
    EXPECT_EQ(UnquoteField("\""), "\"");
    EXPECT_EQ(UnquoteField("a\"\"b"), "a\"\"b");

    EXPECT_EQ(FixSignedZero("-0", "0"), "0");
    EXPECT_EQ(FixSignedZero("+0", "zero"), "zero");
    // The match is on the whole text, so a zero with decimals keeps its sign.
    EXPECT_EQ(FixSignedZero("-0.0", "0"), "-0.0");
}

TEST(TextHelpersTest, ToHalfWidth)
{
    // A voiced kana becomes two characters, the base and its mark. Hiragana, kanji and broken
    // bytes pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"月１", "月1"},
        {"ＡＢＣ　ｘｙｚ！～", "ABC xyz!~"},
        {"カタカナ・ガギグゲゴ", "ｶﾀｶﾅ･ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        {"パピプペポ バビブベボ ヴ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ ｳﾞ"},
        {"ァッャー「。」、", "ｧｯｬｰ｢｡｣､"},
        {"ひらがな漢字", "ひらがな漢字"},
        {"bad\x80" "byte", "bad\x80" "byte"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ToHalfWidth(in), out) << in;

    // The limit counts characters, so a cut never splits one.
    std::string many;
    for (int i = 0; i < 1100; ++i)
        many += "漢";
    const std::string cut = ToHalfWidth(many);
    // The kanji takes three bytes in UTF-8, so a limit counted in bytes would fail here.
    EXPECT_EQ(cut.size(), ToHalfWidthMaxChars * 3);
    EXPECT_TRUE(IsValidUtf8(cut));
}

TEST(ClipboardCellTest, QuoteAndUnquote)
{
    // Line breaks and quotes cause quoting; a tab does not.
    EXPECT_EQ(QuoteCell("a\nb"), "\"a\nb\"");
    EXPECT_EQ(QuoteCell("x\"y"), "\"x\"\"y\"");
    EXPECT_EQ(QuoteCell("a\tb"), "a\tb");
    EXPECT_EQ(QuoteCell("a\rb"), "\"a\rb\"");

    EXPECT_EQ(UnquoteMultilineCell("\"x\ny\""), "x\ny");
    // Without a line break inside, the quotes count as the cell's own text and stay.
    EXPECT_EQ(UnquoteMultilineCell("\"xy\""), "\"xy\"");
    EXPECT_EQ(UnquoteMultilineCell("\"\n\""), "\"\n\"");
    EXPECT_EQ(UnquoteMultilineCell("\"\"\""), "\"\"\"");
}

TEST(TSVMatrixTest, ParsesRowsCellsAndQuotedLines)
{
    using Rows = std::vector<std::vector<std::string>>;
    // A closing line break adds no row and a closing tab no cell, but "\n\n" is two rows of one
    // empty cell. In the "say" row the doubled quotes shrink while the outer ones stay, as the
    // cell has no line break. An unclosed quote takes the rest, tabs and line breaks included, as
    // one cell.
    const std::pair<std::string, Rows> cases[] = {
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\t\"x\ny\"\tb", {{"a", "x\ny", "b"}}},
        {"a\t", {{"a"}}},
        {"", {}},
        {"\n\n", {{""}, {""}}},
        {"\"say \"\"hi\"\"\"\tz", {{"\"say \"hi\"\"", "z"}}},
        {"\"open\tstill\nopen", {{"open\tstill\nopen"}}},
        {"表\t能\n", {{"表", "能"}}},
    };
    for (const auto& [text, rows] : cases) {
        TSVMatrix matrix;
        EXPECT_EQ(matrix.Parse(text), static_cast<int>(rows.size())) << text;
        EXPECT_EQ(static_cast<const Rows&>(matrix), rows) << text;
    }

    // What a copy writes comes back as it was.
    const std::vector<std::string> cells = {"plain", "two\nlines", "tab\tinside"};
    std::string copied;
    for (const std::string& cell : cells)
        copied += (copied.empty() ? "" : "\t") + QuoteCell(cell);
    TSVMatrix matrix;
    matrix.Parse(copied);
    // A tab is not quoted, so it still splits its cell.
    EXPECT_EQ(static_cast<const Rows&>(matrix), (Rows{{"plain", "two\nlines", "tab", "inside"}}));
}

} // namespace
