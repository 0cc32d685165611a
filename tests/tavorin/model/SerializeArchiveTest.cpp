/*
 * Pins down the bytes SerializeArchive exchanges with an in-memory CArchive. Numbers travel as
 * decimal texts behind a length prefix, byte blocks behind a four-byte count with the low byte
 * first. Store captures what a writer produces, while the reading tests feed hand-built bytes to a
 * loading archive. Each read consumes one record, so the calls must follow the order in which the
 * records were laid down. Texts repaired during reading are remembered by the archive and reported
 * later by CollectWarnings.
 */
#include "SerializeArchive.h"

#include "Archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the short form: one length byte, then the characters, so "-1" becomes 2, '-', '1'. It
// fits texts of up to 254 characters, since a first byte of 0xFF announces a longer length field.
Bytes TextRecord(const std::string& ascii)
{
    Bytes b(ascii.begin(), ascii.end());
    b.insert(b.begin(), static_cast<std::uint8_t>(ascii.size()));
    return b;
}

// Each call uses a fresh archive, so the result holds just what fn wrote.
template <class Fn>
Bytes Store(Fn fn)
{
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    fn(sa);
    return ar.GetData();
}

TEST(SerializeArchive, NumberTextsAreDecimalTexts)
{
    EXPECT_EQ(Store([](SerializeArchive& a) { a.WriteIntText(5); }), (Bytes{0x01, '5'}));
    EXPECT_EQ(Store([](SerializeArchive& a) { a.WriteIntText(-1); }), TextRecord("-1"));
    EXPECT_EQ(Store([](SerializeArchive& a) { a.WriteUIntText(4294967295u); }), TextRecord("4294967295"));
    EXPECT_EQ(Store([](SerializeArchive& a) { a.WriteByteText(200); }), TextRecord("200"));
}

struct ReadCase {
    const char* text;
    std::uint32_t asUInt;
    std::uint16_t asShort;
    std::uint8_t asByte;
    bool asBool;
};

TEST(SerializeArchive, ReadsNumberTextsClampedAndCutToWidth)
{
    // The text is first clamped to the signed 32-bit range, then cut to the target's width. 70000
    // is 0x11170, which leaves 0x1170 = 4464 as a short and 0x70 as a byte; 300 leaves 300 - 256 =
    // 44. The lower clamp 0x80000000 has only zeros in its low 16 bits. A bool is true for the
    // exact text "1" alone, so "01" and "true" are false.
    const ReadCase cases[] = {
        {"5", 5, 5, 5, false},
        {"1", 1, 1, 1, true},
        {"-1", 0xFFFFFFFFu, 0xFFFF, 0xFF, false},
        {"200", 200, 200, 200, false},
        {"300", 300, 300, 44, false},
        {"70000", 70000, 4464, 0x70, false},
        {"4294967295", 0x7FFFFFFF, 0xFFFF, 0xFF, false},
        {"99999999999", 0x7FFFFFFF, 0xFFFF, 0xFF, false},
        {"-99999999999999999999999", 0x80000000u, 0, 0, false},
        {"12abc", 12, 12, 12, false},
        {"  \t+7", 7, 7, 7, false},
        {"abc", 0, 0, 0, false},
        {"", 0, 0, 0, false},
        {"01", 1, 1, 1, false},
        {"0", 0, 0, 0, false},
        {"true", 0, 0, 0, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        Bytes data;
        // Four copies of the text, one for each of the readers called below.
        for (int i = 0; i < 4; ++i) {
            Bytes t = TextRecord(c.text);
            data.insert(data.end(), t.begin(), t.end());
        }
        CArchive ar(CArchive::load, data);
        SerializeArchive sa(ar, DocFormat::kCurrent);
        // The numbers start at 1 so that an expected 0 has to come from the reader.
        std::uint32_t u = 1;
        std::uint16_t s = 1;
        std::uint8_t b = 1;
        bool f = false;
        sa.ReadUIntText(u);
        sa.ReadShortText(s);
        sa.ReadNumberText(b);
        sa.ReadBoolText(f);
        EXPECT_EQ(u, c.asUInt);
        EXPECT_EQ(s, c.asShort);
        EXPECT_EQ(b, c.asByte);
        EXPECT_EQ(f, c.asBool);
    }
}

TEST(SerializeArchive, IndexTextAboveSignedRangeIsMinusOne)
{
    Bytes data = TextRecord("-1");
    for (const char* t : {"4294967295", "2147483646", "0"}) {
        Bytes r = TextRecord(t);
        data.insert(data.end(), r.begin(), r.end());
    }
    CArchive ar(CArchive::load, data);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    EXPECT_EQ(sa.ReadIndexText(), -1);
    // This is 4294967295, above the signed maximum of 2147483647; the next text, one below that
    // maximum, passes unchanged.
    EXPECT_EQ(sa.ReadIndexText(), -1);
    EXPECT_EQ(sa.ReadIndexText(), 2147483646);
    EXPECT_EQ(sa.ReadIndexText(), 0);
}

TEST(SerializeArchive, ByteBlocksRoundTripAndEmptyIsFourZeros)
{
    EXPECT_EQ(Store([](SerializeArchive& a) { a.WriteBytes({}); }), (Bytes{0, 0, 0, 0}));
    const Bytes block{1, 2, 0xFF};
    Bytes data = Store([&](SerializeArchive& a) { a.WriteBytes(block); });
    EXPECT_EQ(data, (Bytes{3, 0, 0, 0, 1, 2, 0xFF}));
    CArchive ar(CArchive::load, data);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    // Starts with a leftover byte: reading must replace the content, not append to it.
    Bytes back{9};
    sa.ReadBytes(back);
    EXPECT_EQ(back, block);
}

TEST(SerializeArchive, ByteBlockCountBeyondDataIsReadErrorBeforeAllocating)
{
    // In turn: a count of 4 with three bytes left, two huge counts with almost nothing behind
    // them, and a count cut off after two bytes. Sizing the buffer by the count first could fail
    // with an allocation error instead of the archive's exception.
    for (Bytes data : {Bytes{4, 0, 0, 0, 1, 2, 3}, Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}, Bytes{1, 0}}) {
        CArchive ar(CArchive::load, data);
        SerializeArchive sa(ar, DocFormat::kCurrent);
        Bytes back;
        EXPECT_THROW(sa.ReadBytes(back), CArchiveException);
    }
}

TEST(SerializeArchive, WritingToLoadingArchiveAndReadingFromStoringFail)
{
    // Holds a valid record, so the failure below comes from the direction of the archive and not
    // from missing data.
    CArchive loading(CArchive::load, Bytes{1, '1'});
    SerializeArchive in(loading, DocFormat::kCurrent);
    // Caught by hand because the cause is compared too; FAIL leaves the test if nothing is thrown.
    try {
        in.WriteIntText(1);
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::readOnly);
    }
    CArchive storing(CArchive::store);
    SerializeArchive out(storing, DocFormat::kCurrent);
    bool flag = false;
    try {
        out.ReadBoolText(flag);
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::writeOnly);
    }
}

TEST(SerializeArchive, TextPrefixesAtTheLengthBoundaries)
{
    // 254 is the longest text with a one-byte prefix: 1 + 254 = 255 bytes. At 255 the prefix
    // becomes 0xFF followed by a two-byte length, low byte first.
    Bytes b254 = Store([](SerializeArchive& a) { a.WriteString(std::string(254, 'x')); });
    EXPECT_EQ(b254[0], 0xFE);
    EXPECT_EQ(b254.size(), 255u);
    Bytes b255 = Store([](SerializeArchive& a) { a.WriteString(std::string(255, 'x')); });
    EXPECT_EQ((Bytes{b255[0], b255[1], b255[2]}), (Bytes{0xFF, 0xFF, 0x00}));
}

} // namespace

namespace {

// Repaired texts make one line after the readers' notes, each item once, named as the caller can.
TEST(SerializeArchive, WarningsCollectReaderNotesAndOneLineForRepairedTexts)
{
    // Lone CP932 lead bytes: "田" + 0x81, 0x81 alone twice, then a long text cut at its 0xFF.
    Bytes bytes{3, 0x93, 0x63, 0x81, 1, 0x81, 1, 0x81, 1, 'a', 30};
    for (int i = 0; i < 29; ++i)
        bytes.push_back('x');
    // Completes the 30 bytes announced by the last length byte above: 29 letters and this one.
    bytes.push_back(0xFF);
    CArchive ar(CArchive::load, bytes);
    SerializeArchive sa(ar, DocFormat::kCurrent);
    sa.AddWarning("first");
    EXPECT_EQ(sa.ReadString(), "田〓");
    EXPECT_EQ(sa.ReadString(), "〓");
    EXPECT_EQ(sa.ReadString(), "〓");
    EXPECT_EQ(sa.ReadString(), "a");
    EXPECT_EQ(sa.ReadString(), std::string(29, 'x') + "〓");

    // Of the five texts read, "a" needed no repair and the repeated "〓" is listed once. The long
    // text is shortened to its first 20 characters and "…".
    EXPECT_EQ(sa.CollectWarnings(), (std::vector<std::string>{
                                        "first", "読めない文字を「〓」に置き換えました。(「田〓」、「〓」、「" +
                                                     std::string(20, 'x') + "…」)"}));
    // An empty result means the caller has no name for the text, which is then quoted as it was
    // read.
    const auto teacher = [](const std::string& text) { return text == "田〓" ? "先生「田〓」" : std::string(); };
    // Collecting does not use the notes up: this second call still reports the same repairs.
    EXPECT_EQ(sa.CollectWarnings(teacher).back(),
              "読めない文字を「〓」に置き換えました。(先生「田〓」、「〓」、「" + std::string(20, 'x') + "…」)");
}

} // namespace
