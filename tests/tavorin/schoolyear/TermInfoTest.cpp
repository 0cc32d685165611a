/*
 * Checks how default school terms are laid out, how a list of terms is moved to another school
 * year, and how one term is stored and read back as bytes. The date tests compare whole terms
 * through one helper. The archive tests build the expected or incoming bytes by hand, so that a
 * mistake shared by writing and reading would still show.
 */
#include "TermInfo.h"

#include "Archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Ymd {
    int y, m, d;
};

// The dates are streamed as text so that a failure shows the calendar day.
void ExpectTerm(const TermInfo& t, int number, Ymd start, Ymd end)
{
    EXPECT_EQ(t.GetNumber(), number);
    EXPECT_EQ(t.GetStart(), Date(start.y, start.m, start.d)) << t.GetStart().Format("%04d/%02d/%02d");
    EXPECT_EQ(t.GetEnd(), Date(end.y, end.m, end.d)) << t.GetEnd().Format("%04d/%02d/%02d");
}

TEST(TermInfoTest, DefaultTermLists)
{
    auto one = MakeDefaultTermList(2020, 1);
    ASSERT_EQ(one.size(), 1u);
    // A school year runs from 1 April to 31 March, so the year 2020 ends in 2021.
    ExpectTerm(one[0], 1, {2020, 4, 1}, {2021, 3, 31});

    auto two = MakeDefaultTermList(2020, 2);
    ASSERT_EQ(two.size(), 2u);
    ExpectTerm(two[0], 1, {2020, 4, 1}, {2020, 9, 30});
    ExpectTerm(two[1], 2, {2020, 10, 1}, {2021, 3, 31});

    auto three = MakeDefaultTermList(2020, 3);
    ASSERT_EQ(three.size(), 3u);
    ExpectTerm(three[0], 1, {2020, 4, 1}, {2020, 8, 31});
    ExpectTerm(three[1], 2, {2020, 9, 1}, {2020, 12, 31});
    ExpectTerm(three[2], 3, {2021, 1, 1}, {2021, 3, 31});

    // Only one, two or three terms have a default; other counts give an empty list.
    for (int n : {0, 4, -1})
        EXPECT_TRUE(MakeDefaultTermList(2020, n).empty()) << n;
}

TEST(TermInfoTest, ShiftThreeTermsToLaterAndEarlierYear)
{
    auto terms = MakeDefaultTermList(2020, 3);
    // The return value is the number of terms moved. January to March belong to the next calendar
    // year, so the third term of 2023 starts on 2024-01-01.
    EXPECT_EQ(ShiftTermListToYear(2023, terms), 3);
    ExpectTerm(terms[0], 1, {2023, 4, 1}, {2023, 8, 31});
    ExpectTerm(terms[1], 2, {2023, 9, 1}, {2023, 12, 31});
    ExpectTerm(terms[2], 3, {2024, 1, 1}, {2024, 3, 31});

    EXPECT_EQ(ShiftTermListToYear(2019, terms), 3);
    ExpectTerm(terms[2], 3, {2020, 1, 1}, {2020, 3, 31});
}

TEST(TermInfoTest, ShiftKeepsFirstStartInTheSchoolYear)
{
    std::vector<TermInfo> terms{
        TermInfo(1, Date(2021, 1, 10), Date(2021, 3, 20)),
        TermInfo(2, Date(2021, 2, 1), Date(2021, 6, 30)),
    };
    EXPECT_EQ(ShiftTermListToYear(2024, terms), 2);
    // The first start takes the given year even in January. Each other date goes by its own month:
    // March and February land in 2025, June in 2024. The dates are not reordered.
    ExpectTerm(terms[0], 1, {2024, 1, 10}, {2025, 3, 20});
    ExpectTerm(terms[1], 2, {2025, 2, 1}, {2024, 6, 30});

    std::vector<TermInfo> none;
    EXPECT_EQ(ShiftTermListToYear(2024, none), 0);
}

TEST(TermInfoTest, ShiftFromLeapDayRollsOver)
{
    std::vector<TermInfo> terms{
        TermInfo(1, Date(2023, 4, 1), Date(2024, 2, 29)),
    };
    ShiftTermListToYear(2024, terms);
    // February 2024 moves to February 2025, which has no 29th, so the date rolls over to 1 March.
    ExpectTerm(terms[0], 1, {2024, 4, 1}, {2025, 3, 1});
}

// Writes the lowest byte first: 2 in four bytes becomes 02 00 00 00.
void AppendLe(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// 2024-04-01 and 2024-08-31 at 00:00 Japan time.
constexpr std::int64_t kApril1 = 1711897200;
// Both values fit in 32 bits, so the older, shorter form can hold them without loss.
constexpr std::int64_t kAugust31 = 1725030000;

TEST(TermInfoTest, RecordLayout)
{
    // The record is 28 bytes: the number in 4, then for each date a 4-byte marker and an 8-byte
    // time.
    std::vector<std::uint8_t> expected;
    AppendLe(expected, 2, 4);
    AppendLe(expected, 0x8000000A, 4);
    AppendLe(expected, kApril1, 8);
    AppendLe(expected, 0x8000000A, 4);
    AppendLe(expected, kAugust31, 8);

    CArchive out(CArchive::store);
    SerializeArchive sa(out, DocFormat::kCurrent);
    TermInfo written(2, Date(2024, 4, 1), Date(2024, 8, 31));
    written.Serialize(sa);
    EXPECT_EQ(out.GetData(), expected);

    CArchive in(CArchive::load, expected);
    SerializeArchive sl(in, DocFormat::kCurrent);
    TermInfo read;
    read.Serialize(sl);
    ExpectTerm(read, 2, {2024, 4, 1}, {2024, 8, 31});
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(TermInfoTest, ReadsOlderThirtyTwoBitTimes)
{
    std::vector<std::uint8_t> bytes;
    AppendLe(bytes, static_cast<std::uint32_t>(-1), 4);  // a negative number survives
    // Without the marker, the four bytes are the time itself. The reader decides for each date
    // separately, so both forms can occur in one record.
    AppendLe(bytes, static_cast<std::uint32_t>(kApril1), 4);
    AppendLe(bytes, 0x8000000A, 4);
    AppendLe(bytes, kAugust31, 8);
    AppendLe(bytes, 0xEE, 1);  // whatever follows is not the term's

    CArchive in(CArchive::load, bytes);
    SerializeArchive sl(in, DocFormat::kCurrent);
    TermInfo read;
    read.Serialize(sl);
    ExpectTerm(read, -1, {2024, 4, 1}, {2024, 8, 31});
    EXPECT_EQ(in.BytesLeft(), 1u);
}

TEST(TermInfoTest, TruncatedRecordIsAReadError)
{
    std::vector<std::uint8_t> full;
    AppendLe(full, 1, 4);
    AppendLe(full, 0x8000000A, 4);
    AppendLe(full, kApril1, 8);
    AppendLe(full, 0x8000000A, 4);
    AppendLe(full, kAugust31, 8);
    // The cuts fall before the number, inside it, right after the first marker, one byte short of
    // the first time's end, and one byte short of the record's end.
    for (std::size_t cut : {0u, 3u, 8u, 15u, 27u}) {
        CArchive in(CArchive::load, std::vector<std::uint8_t>(full.begin(), full.begin() + cut));
        SerializeArchive sl(in, DocFormat::kCurrent);
        TermInfo read;
        EXPECT_THROW(read.Serialize(sl), CArchiveException) << cut;
    }
}

}  // namespace
