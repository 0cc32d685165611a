/*
 * Pins down the stored bytes of a header list against records built by hand with ByteWriter. A
 * record is a cell count and the cells, each led by its kind byte; from format 3 a section with
 * the names of each entry's members follows. Comparing Store with such bytes and reading the same
 * bytes back checks writer and reader apart from each other, so that the two can't drift together
 * unnoticed. Damaged records must end in the archive's exception.
 */
#include "MatrixTestSupport.h"

#include "Archive.h"
#include "SerializeArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace mtest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a record by hand, in the file's own byte forms.
struct ByteWriter {
    Bytes bytes;
    // Returns the writer, as the other appends do, so a record can be written as one chain that
    // ends in .bytes.
    ByteWriter& u8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteWriter& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        // Lowest byte first: 2 becomes 02 00 00 00, and -1 becomes four times FF.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteWriter& text(const std::string& ascii)
    {
        // One length byte, then the characters: "AB" gives 02 41 42, and an empty text a single 0.
        // The length must fit in that byte.
        bytes.push_back(static_cast<std::uint8_t>(ascii.size()));
        bytes.insert(bytes.end(), ascii.begin(), ascii.end());
        return *this;
    }
    // A grade cell (kind 12) as a file of format 2 or later holds it: no short name, number -1.
    ByteWriter& grade(const std::string& name)
    {
        return u8(12).text(name).i32(0).i32(0xFFFFFF).text("").i32(-1);
    }
    // A class (kind 2) as format 3 and 4 hold it: grade index -1, lesson check on.
    ByteWriter& room(const std::string& name)
    {
        return u8(2).text(name).i32(0).i32(0xFFFFFF).text("").i32(-1).u8(1);
    }
};

Bytes Store(HeaderCellListBase& list, std::uint32_t version)
{
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, version);
    list.Serialize(sa);
    return ar.GetData();
}

// Reads into the list; answers the bytes left after it.
size_t Load(HeaderCellListBase& list, const Bytes& bytes, std::uint32_t version)
{
    CArchive ar(CArchive::load, bytes);
    SerializeArchive sa(ar, version);
    list.Serialize(sa);
    // Left to the caller to check; 0 means that the record was read exactly to its end.
    return ar.BytesLeft();
}

} // namespace

TEST(HeaderListRecord, FormatTwoHoldsCellsAndEmptyEntriesWithoutMemberNames)
{
    HeaderCellListT<CellYearType> list;
    auto a = std::make_shared<CellYearType>();
    a->SetName("A");
    list.SetCells({a, nullptr}, true);

    // The null entry is the lone kind byte 0. That makes 4 bytes for the count, 16 for the grade
    // and 1 for the null, 21 in all, with no member section.
    const Bytes expected = ByteWriter().i32(2).grade("A").u8(0).bytes;
    EXPECT_EQ(Store(list, 2), expected);

    HeaderCellListT<CellYearType> back;
    EXPECT_EQ(Load(back, expected, 2), 0u);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"A", "<null>"}));
}

TEST(HeaderListRecord, MemberNamesFollowTheCellsFromFormatThree)
{
    auto list = std::make_shared<HeaderCellListT<CellRoom2>>();
    auto a = Room("A");
    auto b = Room("B");
    auto ab = Room("AB");
    ab->SetMemberCells({a, b});
    list->SetCells({a, b, ab}, true);

    // The second 3 opens the member section, with one entry per cell: no members for A, none for
    // B, and two names for AB.
    const Bytes expected = ByteWriter()
                               .i32(3)
                               .room("A")
                               .room("B")
                               .room("AB")
                               .i32(3)
                               .i32(0)
                               .i32(0)
                               .i32(2)
                               .text("A")
                               .text("B")
                               .bytes;
    EXPECT_EQ(Store(*list, 4), expected);

    // Format 4 predates the stored flag: a class is always summed exactly when it has no members.
    HeaderCellListT<CellRoom2> back;
    EXPECT_EQ(Load(back, expected, 4), 0u);
    ASSERT_EQ(back.GetCount(), 3u);
    const CellVector members = back.GetCells()[2]->GetMemberCells();
    ASSERT_EQ(members.size(), 2u);
    // The stored names are resolved to the cells of the list just read, so pointers are compared.
    EXPECT_EQ(members[0], back.GetCells()[0]);
    EXPECT_EQ(members[1], back.GetCells()[1]);
    EXPECT_TRUE(static_cast<CellRoom2&>(*back.GetCells()[0]).m_alwaysInSums);
    EXPECT_FALSE(static_cast<CellRoom2&>(*back.GetCells()[2]).m_alwaysInSums);
}

TEST(HeaderListRecord, UnknownAndOwnMemberNamesAreSkippedAndExtraEntriesAreReadThrough)
{
    // Four member entries for a list of two: the fourth names a class and must still be consumed.
    const Bytes bytes = ByteWriter()
                            .i32(2)
                            .room("A")
                            .room("B")
                            .i32(4)
                            .i32(2)
                            .text("A")
                            .text("ZZ")
                            .i32(1)
                            .text("A")
                            .i32(0)
                            .i32(1)
                            .text("B")
                            .bytes;
    HeaderCellListT<CellRoom2> list;
    EXPECT_EQ(Load(list, bytes, 4), 0u);
    // A names itself and the unknown ZZ; both are dropped without an error.
    EXPECT_TRUE(list.GetCells()[0]->GetMemberCells().empty());
    const CellVector members = list.GetCells()[1]->GetMemberCells();
    // B keeps A, its only entry.
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], list.GetCells()[0]);
}

// One damaged record; the text identifies the case when its test fails.
struct BadRecord {
    const char* what;
    Bytes bytes;
};

class HeaderListBadRecord : public ::testing::TestWithParam<BadRecord> {};

TEST_P(HeaderListBadRecord, IsTheArchiveReadError)
{
    HeaderCellListT<CellRoom2> list;
    // Read as format 4, so a member section is expected after the cells, and its absence is an
    // error too.
    EXPECT_THROW(Load(list, GetParam().bytes, 4), CArchiveException) << GetParam().what;
}

// A complete record of 50 bytes: 4 for the count, 17 for each room and 12 for the member section.
Bytes TwoRooms()
{
    return ByteWriter().i32(2).room("A").room("B").i32(2).i32(0).i32(0).bytes;
}

// Keeps the first bytes only. The number must not exceed the size, since resize would then add
// zeros.
Bytes Cut(Bytes b, size_t keep)
{
    b.resize(keep);
    return b;
}

// The counts are far larger than the bytes that follow, so they must be refused and not believed.
// Of the cuts of the 50 bytes, 9 ends in the number after the first name, 38 exactly where the
// member section would begin, and 48 inside its last count.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderListBadRecord,
    ::testing::Values(BadRecord{"negative count", ByteWriter().i32(-1).bytes},
                      BadRecord{"count beyond the data", ByteWriter().i32(1000000).room("A").bytes},
                      BadRecord{"kind above the known kinds", ByteWriter().i32(1).u8(19).text("x").bytes},
                      BadRecord{"kind 200", ByteWriter().i32(1).u8(200).bytes},
                      BadRecord{"member count beyond the data", ByteWriter().i32(1).room("A").i32(1).i32(0x7FFFFFFF).bytes},
                      BadRecord{"member section count beyond the data", ByteWriter().i32(0).i32(0x40000000).bytes},
                      BadRecord{"cut inside the count", Cut(TwoRooms(), 2)},
                      BadRecord{"cut inside a cell", Cut(TwoRooms(), 9)},
                      BadRecord{"cut before the member section", Cut(TwoRooms(), TwoRooms().size() - 12)},
                      BadRecord{"cut inside the member section", Cut(TwoRooms(), TwoRooms().size() - 2)}));

TEST(HeaderListRecord, ReadingReplacesTheCellsAndTellsReceiversOnce)
{
    HeaderCellListT<CellRoom2> list;
    list.SetCells({Room("old")}, true);
    struct ResetCounter : HeaderCellListBaseEventReceiver {
        void OnReset(HeaderCellListBase*) override { ++resets; }
        int resets = 0;
    } counter;
    // Registered after the first SetCells, so that only what the load reports is counted.
    list.AddReceiver(&counter);
    Load(list, TwoRooms(), 4);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
    // One report for the whole load, not one for each cell.
    EXPECT_EQ(counter.resets, 1);
    // Reading replaces the contents and doesn't append to them.
    EXPECT_EQ(list.IndexOfName("old"), -1);
}
