/*
 * Checks how a teacher schedule pattern is stored as a binary record and read back. Records are
 * either written by Serialize or assembled byte by byte with Record, then read into a new pattern
 * whose target matrix is chosen by doc.current. From format 8 on, columns are matched by the
 * stored hour type names; a version 7 record has none and relies on fixed column positions.
 * Content that cannot be placed gives a default pattern and a warning, while a truncated or
 * impossible record throws.
 */
#include "Archive.h"
#include "TeacherScheduleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace wtest;

namespace {

using Texts = std::vector<std::string>;
using Pair = std::pair<Texts, Texts>;

// A pattern record built by hand from its layout: three leading integers, the row count, the byte-counted
// row pairs, then (from format 8) the hour-type names.
std::vector<std::uint8_t> Record(const std::vector<Pair>& pairs, const std::optional<Texts>& names)
{
    CArchive out(CArchive::store);
    out << std::int32_t{2} << std::int32_t{5} << std::int32_t{20} << static_cast<std::int32_t>(pairs.size());
    for (const Pair& p : pairs) {
        for (const Texts* row : {&p.first, &p.second}) {
            // The text count takes a single byte, so a row can hold at most 255 texts.
            out << static_cast<std::uint8_t>(row->size());
            for (const std::string& t : *row)
                out.WriteString(t);
        }
    }
    // No value and an empty list are different records: nullopt writes nothing here, as in version
    // 7, while an empty list writes a count of 0.
    if (names) {
        out << static_cast<std::int32_t>(names->size());
        for (const std::string& t : *names)
            out.WriteString(t);
    }
    return out.GetData();
}

// Two periods a day, Monday to Friday, then the named hours HR (twin subject HR) and Event (none).
class TeacherScheduleRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order fixes the columns: two periods on five days give ten weekday types, then the
        // two named hours follow, twelve in all.
        AddPatternSchool(doc);
        doc.AddWeekSlots({1, 2, 3, 4, 5});
        doc.AddHourType("HR");
        doc.AddHourType("Event");
    }

    std::unique_ptr<TeacherSchedule> MakePattern() { return MakeTeacherSchedule(doc); }

    // Reads one record into a new pattern for week pattern `current`.
    std::unique_ptr<TeacherSchedule> Read(const std::vector<std::uint8_t>& bytes, std::uint32_t version, int current = 0)
    {
        // Serialize takes its week pattern from the document, so this has to be set before the
        // call.
        doc.current = current;
        CArchive in(CArchive::load, bytes);
        SerializeArchive ar(in, version);
        auto pattern = MakePattern();
        pattern->Serialize(ar);
        // Replaced on every read, so a test sees only the warnings of its latest record.
        warnings = ar.warnings;
        // Bytes left over would shift whatever is read next from the same archive.
        EXPECT_EQ(in.BytesLeft(), 0u);
        return pattern;
    }

    const CellClass2* Lesson(const TeacherSchedule& p, const std::string& teacher, const std::string& hourType)
    {
        // The member keeps the cell alive for the raw pointer returned, so use that pointer before
        // the next call replaces it. The result is null if the cell is not a CellClass2.
        hold = p.GetCell(doc.Teacher(teacher).get(), hourType);
        return dynamic_cast<const CellClass2*>(hold.get());
    }

    TestDoc doc;
    std::vector<std::string> warnings;
    CellPtr hold;
};

TEST_F(TeacherScheduleRecordTest, PatternsABCReadBackEqual)
{
    // The second line of each table names the hour types. After that every teacher takes two
    // lines: name and classes, then homeroom and subjects.
    const std::vector<TeacherSchedule::TextTable> tables = {
        {{"", "", ""}, {"", "月１", "HR"}, {"Tanaka", "1-1", ""}, {"1-1", "Kokugo", "HR"}},
        {{"", "", ""}, {"", "火２", "Event"}, {"Suzuki", "2-1", "1-1"}, {"", "Kokugo", "Event"}},
        {{"", ""}, {"", "金１"}, {"Tanaka", "2-1"}, {"1-1", "Kokugo"}, {"Suzuki", "1-1"}, {"", ""}},
    };
    std::vector<std::unique_ptr<TeacherSchedule>> written;
    CArchive out(CArchive::store);
    SerializeArchive ar(out, DocFormat::kCurrent);
    for (int i = 0; i < 3; ++i) {
        written.push_back(MakePattern());
        ASSERT_TRUE(written.back()->LoadTextGrid(doc.GetTeacherScheduleMatrix(i), tables[static_cast<size_t>(i)], i));
        // The loop writes the three patterns one after another into the same archive, so reading
        // must use the same order.
        doc.current = i;
        written.back()->Serialize(ar);
    }
    const std::vector<std::uint8_t> bytes = out.GetData();
    {
        CArchive head(CArchive::load, bytes);
        std::int32_t grades = 0, five = 0, twenty = 0, rows = 0;
        head >> grades >> five >> twenty >> rows;
        // The row count is 2 because it counts teachers, each with a class row and a subject row.
        EXPECT_EQ((std::vector<std::int32_t>{grades, five, twenty, rows}), (std::vector<std::int32_t>{2, 5, 20, 2}));
        std::uint8_t classCount = 0;
        head >> classCount;
        EXPECT_EQ(classCount, 13); // the teacher's name and one text per hour type
    }

    CArchive in(CArchive::load, bytes);
    SerializeArchive rd(in, DocFormat::kCurrent);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A new matrix replaces the one written from, so equal texts can only come from the
        // record.
        doc.m_matrices[static_cast<size_t>(i)] = std::make_shared<MatrixTeacherSchedule>();
        doc.current = i;
        auto read = MakePattern();
        read->Serialize(rd);
        EXPECT_EQ(read->GetMatrix(), doc.m_matrices[static_cast<size_t>(i)]);
        EXPECT_EQ(RowTexts(*read), RowTexts(*written[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_TRUE(rd.warnings.empty());
    // A free comment does not travel in this record.
    EXPECT_EQ(Lesson(*written[1], "Suzuki", "Event")->GetFreeComment(), "Event");
}

TEST_F(TeacherScheduleRecordTest, NamesPutEachColumnUnderItsHourType)
{
    // Columns: 月２, a removed hour type, 月１; rows longer or shorter than the names; a teacher who left.
    const auto bytes = Record(
        {
            {{"Retired", "1-1", "", ""}, {"", "Kokugo", "", ""}},
            {{"Tanaka", "2-1", "x", "1-1", "extra"}, {"1-1", "Kokugo", "y", "HR", "extra"}},
            {{"Suzuki", "2-1"}, {"", "Kokugo"}},
        },
        Texts{"月２", "Gone", "月１"});
    // Column 0 holds the teacher's name or homeroom, so name i belongs to column i + 1: "1-1" in
    // column 3 goes to 月１. The "x" under the removed type and the "extra" texts past the last name
    // are dropped without a warning.
    auto pattern = Read(bytes, 8);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月２")->GetRoom(), doc.Room("2-1").get());
    // HR is the twin subject of a named hour: the teacher's homeroom class.
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月１")->GetSubject(), doc.Subject("HR").get());
    EXPECT_EQ(Lesson(*pattern, "Suzuki", "月２")->GetRoom(), doc.Room("2-1").get());
    // This teacher's row ends after 月２, so 月１ stays without a room.
    EXPECT_EQ(Lesson(*pattern, "Suzuki", "月１")->GetRoom(), nullptr);
    // Rows follow the teachers of the document; the one who left gets none.
    EXPECT_EQ(pattern->GetMatrix()->GetRowCount(), 2u);
}

TEST_F(TeacherScheduleRecordTest, AVersion7RecordFollowsTheOldColumnLayout)
{
    // Ten weekday columns, then HR's column, a column of no hour type, and Event's column.
    Texts classes(14), subjects(14);
    // Index 0 holds name and homeroom, and the weekday columns follow, two for each day: 金２ is 4 *
    // 2 + 2 = 10.
    classes[0] = "Tanaka";
    subjects[0] = "1-1";
    classes[1] = "1-1";
    subjects[1] = "Kokugo";
    classes[10] = "2-1"; // 金２
    subjects[10] = "Kokugo";
    classes[11] = "1-1";
    subjects[11] = "HR";
    // Text in the column without an hour type must be skipped without a warning and must not push
    // Event out of place.
    subjects[12] = "junk";
    classes[13] = "1-1";
    subjects[13] = "Event";
    auto pattern = Read(Record({{classes, subjects}}, std::nullopt), 7);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月１")->GetSubject(), doc.Subject("Kokugo").get());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "金２")->GetRoom(), doc.Room("2-1").get());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "HR")->GetSubject(), doc.Subject("HR").get());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "Event")->GetRoom(), doc.Room("1-1").get());
    // Event has no twin subject, so its text comes back as the free comment.
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "Event")->GetFreeComment(), "Event");
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "火１")->GetRoom(), nullptr);
}

TEST_F(TeacherScheduleRecordTest, AVersion7RecordWithShortRowsIsPadded)
{
    // The rows hold 3 texts instead of 14; the columns they do not reach are read as empty.
    auto pattern = Read(Record({{{"Tanaka", "1-1", "2-1"}, {"1-1", "Kokugo", ""}}}, std::nullopt), 7);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月１")->GetSubject(), doc.Subject("Kokugo").get());
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月２")->GetRoom(), doc.Room("2-1").get());
}

TEST_F(TeacherScheduleRecordTest, APatternThatCannotBeBuiltIsMadeEmptyWithAWarning)
{
    // No column names at all, but lessons: nothing can be placed.
    auto pattern = Read(Record({{{"Tanaka", "1-1"}, {"1-1", "Kokugo"}}}, Texts{}), 8, 1);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the week pattern, here the second one because current was 1.
    EXPECT_NE(warnings[0].find("B週"), std::string::npos);
    ASSERT_EQ(pattern->GetMatrix(), doc.m_matrices[1]);
    // Even after the failure the pattern has a usable matrix with all twelve hour type columns and
    // default lessons for the document's teachers.
    EXPECT_EQ(pattern->GetMatrix()->GetColCount(), 12u);
    EXPECT_EQ(Lesson(*pattern, "Tanaka", "月１")->GetTeacher(), doc.Teacher("Tanaka").get());

    // Without lessons nothing is lost: no warning.
    Read(Record({}, Texts{}), 8, 2);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(doc.m_matrices[2]->GetRowCount(), 2u);
}

TEST_F(TeacherScheduleRecordTest, AnUnboundPatternReadsBackAsDefaultLessons)
{
    // This pattern was never loaded, so it has no matrix; it is written with zero rows but with
    // the full list of hour type names.
    auto unbound = MakePattern();
    CArchive out(CArchive::store);
    SerializeArchive ar(out, DocFormat::kCurrent);
    unbound->Serialize(ar);
    std::vector<std::string> names;
    for (const CellPtr& h : doc.m_hourTypes->GetCells())
        names.push_back(h->GetName());
    EXPECT_EQ(out.GetData(), Record({}, names));

    auto read = Read(out.GetData(), DocFormat::kCurrent);
    ASSERT_TRUE(read->GetMatrix());
    // The record held no rows, so the names and the homeroom 1-1 are filled in from the document's
    // teachers.
    EXPECT_EQ(RowTexts(*read), (std::vector<std::string>{"Tanaka,,,,,,,,,,,,,|1-1,,,,,,,,,,,,,",
                                                          "Suzuki,,,,,,,,,,,,,|,,,,,,,,,,,,,"}));
    EXPECT_EQ(Lesson(*read, "Tanaka", "HR")->GetTeacher(), nullptr);
}

TEST_F(TeacherScheduleRecordTest, ARecordThatEndsEarlyIsTheArchivesReadError)
{
    std::vector<std::uint8_t> bytes = Record({{{"Tanaka", "1-1"}, {"1-1", "Kokugo"}}}, Texts{"月１"});
    // The cuts fall inside the first integer, right after the first row's count byte (16 bytes of
    // integers plus 1), and inside the last name.
    for (size_t cut : {size_t{3}, size_t{17}, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        CArchive in(CArchive::load, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        SerializeArchive ar(in, DocFormat::kCurrent);
        auto pattern = MakePattern();
        EXPECT_THROW(pattern->Serialize(ar), CArchiveException);
    }
    // A negative row count is refused the same way.
    std::vector<std::uint8_t> negative = Record({}, Texts{});
    // The row count follows three 4-byte integers, so it starts at byte 12; four bytes of 0xFF
    // make it -1.
    negative[12] = 0xFF;
    negative[13] = 0xFF;
    negative[14] = 0xFF;
    negative[15] = 0xFF;
    CArchive neg(CArchive::load, negative);
    SerializeArchive ar(neg, DocFormat::kCurrent);
    EXPECT_THROW(MakePattern()->Serialize(ar), CArchiveException);
}

} // namespace
