/*
 * Pins down the byte format of CArchive and the way it fails, by storing values to compare raw
 * bytes and loading raw bytes to compare values. Stored collects the bytes of a storing archive,
 * Hex makes them readable, and CauseOf turns a thrown archive error into a value that can be
 * compared. The stored numbers carry no type tags, so a load has to ask for the same types in the
 * same order as the store; BytesLeft at zero then shows that the sizes agreed. The file cases work
 * in a scratch folder and expect ThrowException where the stream cases expect CArchiveException.
 */
#include "Archive.h"
#include "ScratchFolder.h"
#include "ThrowException.h"
#include "../../support/FileKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stops after limit bytes, so a long string shows just its prefix and first characters; a caller
// that needs more passes a larger limit.
std::string Hex(const Bytes& bytes, std::size_t limit = 16)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        char item[4];
        std::snprintf(item, sizeof item, "%02x", bytes[i]);
        text += item;
    }
    return text;
}

// The archive exists only inside this call, so the result is exactly what fill wrote, with nothing
// before or after it.
template <class Fill>
Bytes Stored(Fill fill)
{
    CArchive ar(CArchive::store);
    fill(ar);
    return ar.GetData();
}

// The cause none stands for an action that returned normally. An exception of another type is not
// caught and fails the test that called this.
CArchiveException::Cause CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.GetCause();
    }
    return CArchiveException::none;
}

// The width comes from the C++ type, not from the value: int16 -2 is 0xFFFE and gives fe ff, while
// int32 -2 gives fe ff ff ff. The braces and the u suffix pick the overload, so changing a
// literal's type changes the expected bytes.
TEST(Archive, NumbersAreLittleEndianInTheirTypesWidth)
{
    struct Case {
        Bytes bytes;
        std::string hex;
    };
    const Case cases[] = {
        {Stored([](CArchive& ar) { ar << std::uint8_t{0xAB}; }), "ab"},
        {Stored([](CArchive& ar) { ar << true << false; }), "0100"},
        {Stored([](CArchive& ar) { ar << 'A'; }), "41"},
        {Stored([](CArchive& ar) { ar << std::uint16_t{0x1234}; }), "3412"},
        {Stored([](CArchive& ar) { ar << std::int16_t{-2}; }), "feff"},
        {Stored([](CArchive& ar) { ar << std::int32_t{-2}; }), "feffffff"},
        {Stored([](CArchive& ar) { ar << 0x0A000080u; }), "8000000a"},
        {Stored([](CArchive& ar) { ar << std::int64_t{0x66097A70}; }), "707a096600000000"},
        {Stored([](CArchive& ar) { ar << std::int64_t{-1}; }), "ffffffffffffffff"},
        {Stored([](CArchive& ar) { ar << 1.0; }), "000000000000f03f"},
        {Stored([](CArchive& ar) { ar << 1.0f; }), "0000803f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(c.bytes), c.hex);
}

TEST(Archive, NumbersReadBack)
{
    CArchive out(CArchive::store);
    // These take 1 + 2 + 4 + 4 + 8 + 8 + 1 = 28 bytes. A type read at the wrong width would shift
    // the values after it and leave BytesLeft off zero.
    out << std::uint8_t{200} << std::int16_t{-3} << std::int32_t{-70000} << std::uint32_t{0xDEADBEEF}
        << std::int64_t{-1234567890123} << 2.5 << true;
    CArchive in(CArchive::load, out.GetData());
    std::uint8_t u8;
    std::int16_t i16;
    std::int32_t i32;
    std::uint32_t u32;
    std::int64_t i64;
    double d;
    bool b;
    in >> u8 >> i16 >> i32 >> u32 >> i64 >> d >> b;
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -3);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(u32, 0xDEADBEEF);
    EXPECT_EQ(i64, -1234567890123);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(Archive, AnyNonZeroByteReadsAsTrue)
{
    CArchive in(CArchive::load, Bytes{0x00, 0x01, 0x02, 0xFF});
    bool values[4];
    for (bool& value : values)
        in >> value;
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1]);
    EXPECT_TRUE(values[2]);
    EXPECT_TRUE(values[3]);
}

// A length up to 254 takes one byte. From 255 on, ff announces a 16-bit length, and ff ffff a
// 32-bit one. The 16-bit form ends at 0xFFFD because ff fffe opens the wide string form, so length
// 0xFFFE already needs the 32-bit form.
TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        std::size_t length;
        std::string prefixHex;
    };
    const Case cases[] = {
        {0, "00"},           {1, "01"},           {254, "fe"},
        {255, "ffff00"},     {256, "ff0001"},     {0xFFFD, "fffdff"},
        {0xFFFE, "ffffff feff0000"}, {0x10000, "ffffff00000100"},
    };
    for (const auto& c : cases) {
        std::string expected = c.prefixHex;
        // The space only makes the table readable. Two hex digits are one byte, so size() / 2 is
        // the prefix length: for 0xFFFE that is 7 bytes, and the whole stream is 7 + 65534.
        std::erase(expected, ' ');
        const std::string text(c.length, 'x');
        const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(Hex(bytes, expected.size() / 2), expected) << c.length;
        EXPECT_EQ(bytes.size(), expected.size() / 2 + c.length);
        CArchive in(CArchive::load, bytes);
        EXPECT_EQ(in.ReadString(), text) << c.length;
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(Archive, StringsAreCp932InTheStream)
{
    // The prefix counts encoded bytes, not characters: three characters of two bytes each give 06.
    EXPECT_EQ(Hex(Stored([](CArchive& ar) { ar << "日本〜"; })), "0693fa967b8160");
    CArchive in(CArchive::load, Bytes{0x04, 0x93, 0xFA, 0x96, 0x7B});
    EXPECT_EQ(in.ReadString(), "日本");
    EXPECT_TRUE(in.GetRepairedTexts().empty());
}

TEST(Archive, RefusesTextCp932CannotHoldAndWritesNothing)
{
    CArchive ar(CArchive::store);
    // A byte stored beforehand shows that a refused string adds neither a prefix nor its storable
    // first character: the stream is still 07 afterwards.
    ar << std::uint8_t{7};
    try {
        ar.WriteString("絵😀");
        FAIL() << "stored";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::genericException);
        EXPECT_NE(std::string(e.what()).find("U+1F600"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Hex(ar.GetData()), "07");
}

// After ff fe ff comes a second length in the same widening form, counting 16-bit units instead of
// bytes. In the first case 02 announces 41 00 and e5 65, which are U+0041 and U+65E5. In the last,
// ff 01 00 is a 16-bit length of 1.
TEST(Archive, ReadsTheWideStringForm)
{
    struct Case {
        Bytes bytes;
        std::string text;
    };
    const Case cases[] = {
        {{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xE5, 0x65}, "A日"},
        {{0xFF, 0xFE, 0xFF, 0x00}, ""},
        {{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x42, 0x00}, "B"},
    };
    for (const auto& c : cases) {
        CArchive in(CArchive::load, c.bytes);
        EXPECT_EQ(in.ReadString(), c.text);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

// A damaged byte reads as the mark the file can hold, so that the text saves again as it now reads.
TEST(Archive, DamagedTextReadsWithAStorableMarkAndIsReported)
{
    // Three strings of 4, 1 and 1 bytes. FD and FF stand for no character, and 81 is a lead byte
    // whose second byte is outside the string, so each becomes one mark. The reader must not take
    // a trail byte from beyond the announced length.
    CArchive in(CArchive::load, Bytes{0x04, 'a', 0xFD, 'b', 0xFF, 0x01, 'c', 0x01, 0x81});
    EXPECT_EQ(in.ReadString(), "a〓b〓");
    EXPECT_EQ(in.ReadString(), "c");
    EXPECT_EQ(in.ReadString(), "〓");
    // Repaired texts are listed in reading order and as repaired; the intact "c" is not among
    // them.
    EXPECT_EQ(in.GetRepairedTexts(), (std::vector<std::string>{"a〓b〓", "〓"}));

    CArchive out(CArchive::store);
    out.WriteString("a〓b〓");
    // The mark is 81 ac in the stream, so two plain letters and two marks make a length of 6,
    // longer than the 4 damaged bytes it was read from.
    EXPECT_EQ(out.GetData(), (Bytes{0x06, 'a', 0x81, 0xAC, 'b', 0x81, 0xAC}));
}

TEST(Archive, TextTheFileCannotHoldIsRefusedNamingItsCharacters)
{
    CArchive out(CArchive::store);
    try {
        out.WriteString("𠮷田と😀");
        FAIL() << "stored";
    } catch (const CArchiveTextException& e) {
        EXPECT_EQ(e.GetText(), "𠮷田と😀");
        // Only the characters that do not fit are named, in text order; 田 and と can be stored and
        // are left out.
        EXPECT_EQ(e.GetCharacters(), "𠮷😀");
    }
    EXPECT_TRUE(out.GetData().empty());
}

// Lengths and counts come from the file: one the data cannot hold is the end of
// data, raised before anything is allocated (ASan would catch a huge allocation).
TEST(Archive, LengthsBeyondTheDataAreEndOfFile)
{
    // Each entry announces more than follows it: 5 bytes with 2 present, 256 with none, then
    // 32-bit and wider lengths. The fifth is a wide string of 2 units, which needs 4 bytes and has
    // 3, so the check has to count bytes and not units.
    const Bytes cases[] = {
        {0x05, 'a', 'b'},
        {0xFF, 0x00, 0x01},
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const auto& bytes : cases) {
        CArchive in(CArchive::load, bytes);
        EXPECT_EQ(CauseOf([&] { in.ReadString(); }), CArchiveException::endOfFile) << Hex(bytes);
    }
    CArchive in(CArchive::load, Bytes(10));
    EXPECT_EQ(CauseOf([&] { in.ReadBytes(11); }), CArchiveException::endOfFile);
    // 2^62 items of 8 bytes are 2^65 bytes, which wraps to 0 in 64 bits. A check that simply
    // multiplied would let this through.
    EXPECT_EQ(CauseOf([&] { in.RequireBytes(std::uint64_t{1} << 62, 8); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf([&] { in.RequireBytes(3, 4); }), CArchiveException::endOfFile);
    // Five items of 2 bytes use up the 10 bytes exactly, which is allowed. The refused calls
    // before it consumed nothing, so ReadBytes(10) still gets the whole data.
    EXPECT_EQ(CauseOf([&] { in.RequireBytes(5, 2); }), CArchiveException::none);
    EXPECT_EQ(in.ReadBytes(10).size(), 10u);
}

// Every cut of a valid stream fails with end of data at the cut, never reads on, whether the numbers
// are read in place or through Read; the whole stream reads back the same either way.
TEST(Archive, EveryTruncationIsEndOfFile)
{
    // Mixes fixed-width numbers with one-byte and 16-bit string prefixes and a widened count, so
    // that cuts fall inside each kind of prefix as well as inside the data. The 300 letters need
    // the prefix ff 2c 01.
    const Bytes full = Stored([](CArchive& ar) {
        ar << std::int32_t{5} << std::string(300, 'y') << "漢字" << "ok";
        ar.WriteCount(0x12345);
        ar << std::int64_t{9} << "" << std::uint8_t{7};
    });
    for (const bool throughRead : {false, true}) {
        // The range includes full.size(), the uncut stream, which is the one case that must
        // succeed.
        for (std::size_t cut = 0; cut <= full.size(); ++cut) {
            CArchive in(CArchive::load, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
            if (throughRead)
                in.ReadNumbersThroughRead();
            std::int32_t i = 0;
            std::int64_t l = 0;
            std::uint8_t b = 0;
            std::string texts[4];
            std::uint64_t count = 0;
            // The reads mirror the store order above. A cut ends the chain at the first value that
            // does not fit, and the remaining variables keep their initial values.
            const auto cause = CauseOf([&] {
                in >> i >> texts[0] >> texts[1] >> texts[2];
                count = in.ReadCount();
                in >> l >> texts[3] >> b;
            });
            if (cut < full.size()) {
                ASSERT_EQ(cause, CArchiveException::endOfFile) << "cut at " << cut << ", through Read " << throughRead;
                continue;
            }
            ASSERT_EQ(cause, CArchiveException::none) << "through Read " << throughRead;
            EXPECT_EQ(i, 5);
            EXPECT_EQ(texts[0], std::string(300, 'y'));
            EXPECT_EQ(texts[1], "漢字");
            EXPECT_EQ(texts[2], "ok");
            EXPECT_EQ(count, 0x12345u);
            EXPECT_EQ(l, 9);
            EXPECT_EQ(texts[3], "");
            EXPECT_EQ(b, 7);
            EXPECT_EQ(in.BytesLeft(), 0u);
        }
    }
}

// Unlike a string length, a count starts with 16 bits. ffff announces a 32-bit count and a further
// ffffffff a 64-bit one, so a value equal to a marker must take the next form: 0xFFFF becomes ffff
// ffff0000, and 0xFFFFFFFF takes 2 + 4 + 8 bytes.
TEST(Archive, CountForm)
{
    struct Case {
        std::uint64_t count;
        std::string hex;
    };
    const Case cases[] = {
        {0, "0000"},
        {0xFFFE, "feff"},
        {0xFFFF, "ffffffff0000"},
        {0x12345, "ffff45230100"},
        {0xFFFFFFFE, "fffffeffffff"},
        {0xFFFFFFFF, "ffffffffffffffffffff00000000"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(Hex(bytes, 32), c.hex) << c.count;
        CArchive in(CArchive::load, bytes);
        EXPECT_EQ(in.ReadCount(), c.count);
    }
}

TEST(Archive, WrongDirectionIsRefused)
{
    CArchive loading(CArchive::load, Bytes{1, 2, 3, 4});
    CArchive storing(CArchive::store);
    std::int32_t value = 0;
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_EQ(CauseOf([&] { loading << std::int32_t{1}; }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { loading.WriteString("a"); }), CArchiveException::readOnly);
    EXPECT_EQ(CauseOf([&] { storing >> value; }), CArchiveException::writeOnly);
    EXPECT_EQ(CauseOf([&] { storing.ReadString(); }), CArchiveException::writeOnly);
    // The refused writes neither consumed nor changed the position of the loading archive.
    EXPECT_EQ(loading.BytesLeft(), 4u);
}

class ArchiveFileTest : public ::testing::Test {
protected:
    // Must stay declared before m_folder, which is initialised from it; members are built in
    // declaration order.
    ScratchFolder m_scratch;
    const std::filesystem::path m_folder = m_scratch.Path();
};

TEST_F(ArchiveFileTest, SavesOverTheOldFileAndLoadsBack)
{
    const auto path = (m_folder / "year.tavo").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // SaveFile runs. The new content is 4 + 1 + 4 = 9 bytes, and a leftover tail of the 24 old
    // ones would show in BytesLeft.
    std::ofstream(path) << "an older and longer file";
    CArchive out(CArchive::store);
    out << std::uint32_t{0x00020004} << "年度";
    out.SaveFile(path);
    CArchive in = CArchive::LoadFile(path);
    std::uint32_t format;
    in >> format;
    EXPECT_EQ(format, 0x00020004u);
    EXPECT_EQ(in.ReadString(), "年度");
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1); // no temporary left
}

TEST_F(ArchiveFileTest, FileFailuresAreProgramExceptions)
{
    const auto missing = (m_folder / "missing.tavo").string();
    try {
        CArchive::LoadFile(missing);
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_OPEN);
        EXPECT_NE(e.GetMessage().find("[" + missing + "] ファイルが開けません。"), std::string::npos);
    }
    try {
        // The parent folder does not exist, and saving reports a write error instead of creating
        // it.
        CArchive(CArchive::store).SaveFile((m_folder / "no-folder" / "x.tavo").string());
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_WRITE);
    }
    // A folder is refused before it is opened, in the user's words rather than as a system error.
    try {
        CArchive::LoadFile(m_folder.string());
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_OPEN);
        EXPECT_EQ(e.GetMessage(), "[" + m_folder.string() + "] ファイルが開けません。フォルダで、通常のファイルではありません。");
    }
    // Renaming over a folder fails after the write: the folder stays, no temporary is left.
    std::filesystem::create_directory(m_folder / "taken");
    try {
        CArchive(CArchive::store).SaveFile((m_folder / "taken").string());
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_WRITE);
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "taken"));
    // The one entry is the folder "taken", which also shows that "no-folder" was not created by
    // the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
}

// A document file is read no further than the bound, far above any year's file, which the refusal names;
// a pipe named as the file is refused without waiting for a writer.
TEST_F(ArchiveFileTest, OnlyARegularFileWithinTheBoundIsLoaded)
{
    EXPECT_EQ(CArchive::kMaxFileBytes, std::size_t{256} << 20);
    const std::string huge = (m_folder / "z.tavo").string();
    // 3 << 30 bytes are 3072 times 1 << 20, the 3072MB in the expected message; the bound of 256
    // << 20 bytes gives its 256MB.
    ASSERT_TRUE(file_kinds::MakeSparseFile(huge, off_t{3} << 30));
    try {
        CArchive::LoadFile(huge);
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_OPEN);
        EXPECT_EQ(e.GetMessage(),
                  "[" + huge + "] ファイルが開けません。大きさが3072MB以上あり、読み込める上限の256MBを超えています。");
    }
    const std::string pipe = (m_folder / "x.tavo").string();
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    // The watch has to be in place before LoadFile. Opening a pipe for reading normally blocks
    // until a writer comes, so the load must refuse it without opening it for reading.
    file_kinds::PipeReaderWatch watch(pipe);
    try {
        CArchive::LoadFile(pipe);
        FAIL();
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_OPEN);
        EXPECT_EQ(e.GetMessage(), "[" + pipe + "] ファイルが開けません。名前付きパイプで、通常のファイルではありません。");
    }
    EXPECT_FALSE(watch.ReaderCame());

    const std::string bound = (m_folder / "bound.tavo").string();
    std::ofstream(bound) << "1234";
    // The bound is inclusive: a file of 4 bytes loads with a bound of 4 and is refused with a
    // bound of 3.
    EXPECT_EQ(CArchive::LoadFile(bound, 4).BytesLeft(), 4u);
    EXPECT_THROW(CArchive::LoadFile(bound, 3), ThrowException);
}

} // namespace
