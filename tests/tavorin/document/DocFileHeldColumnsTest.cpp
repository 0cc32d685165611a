// The section that keeps the hour types held with their columns of a week pattern: lessons come back
// with the teacher, class and subject they name, also after a reader that kept the section as tags
// changed the lists, and damage inside it is named in the warning after opening.

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"

#include "DocOperations.h"
#include "MatrixWorkAreaList2.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace docfile;

namespace {

class DocFileHeldColumns : public ::testing::Test {
protected:
    // Each held hour type of the timetable view's holding place: its name, then each place it carries
    // as teacher/class/subject, "-" for none.
    std::vector<std::string> Held()
    {
        std::vector<std::string> out;
        for (const CellRow& row : doc.GetWorkArea(1)->GetCells()) {
            if (row.empty() || !row[0] || row[0]->GetCellType() != CellKind::HourType)
                continue;
            std::string text = row[0]->GetName() + ":";
            for (const CellPtr& cell : *row[0]->GetCellList())
                text += " " + PlaceText(cell.get());
            out.push_back(text);
        }
        return out;
    }

    static std::string PlaceText(const CellBase2* cell)
    {
        const auto* lesson = dynamic_cast<const CellClass2*>(cell);
        if (!lesson)
            return "-";
        const auto name = [](const CellBase2* item) { return item ? item->GetName() : std::string(); };
        return name(lesson->GetTeacher()) + "/" + name(lesson->GetRoom()) + "/" + name(lesson->GetSubject()) +
               (lesson->GetFreeComment().empty() ? "" : "[" + lesson->GetFreeComment() + "]");
    }

    static Bytes Renamed(Bytes bytes, const std::string& from, const std::string& to)
    {
        const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(at, bytes.end()) << from;
        if (at != bytes.end())
            std::copy(to.begin(), to.end(), at);
        return bytes;
    }

    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

// A reader that does not know the section (here: its tag renamed) keeps it as tags and writes them back;
// meanwhile a teacher was deleted there, which moves every later teacher up a place.
TEST_F(DocFileHeldColumns, ALessonOfATeacherDeletedByAReaderNotKnowingTheSectionIsLeftOutAndNamed)
{
    BuildSchool(doc, SchoolSize{.teachers = 6, .calendar = false});
    doc.SetViewMatrixType(1, true);
    ASSERT_TRUE(DocOperations(doc).MoveCellsToWorkArea(CPoint(0, -1), {}, CPoint(0, -1)));
    const std::vector<std::string> held = Held();
    ASSERT_EQ(held.size(), 1u);
    ASSERT_NE(held[0].find(" 先生1/"), std::string::npos) << held[0];
    ASSERT_NE(held[0].find(" 先生3/"), std::string::npos) << held[0];

    LoadDocument(doc, Renamed(SaveDocument(doc), "WorkAreaHourTypeList2", "WorkAreaHourTypeLisX2"));
    ASSERT_TRUE(DocOperations(doc).DelHeaderCells(CellKind::Teacher, {0}));
    const std::vector<std::string> warnings =
        LoadDocument(doc, Renamed(SaveDocument(doc), "WorkAreaHourTypeLisX2", "WorkAreaHourTypeList2"));

    // The deleted teacher's place is empty; every other lesson keeps its own teacher.
    std::string expected = held[0];
    const size_t first = expected.find(" 先生1/");
    expected.replace(first + 1, expected.find(' ', first + 1) - first - 1, "-");
    EXPECT_EQ(Held(), std::vector<std::string>{expected});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("先生「先生1」"), std::string::npos) << warnings[0];
}

// Texts as the file holds them (CP932).
const std::string kMon1 = "\x8C\x8E\x82\x50";      // 月１
const std::string kMon2 = "\x8C\x8E\x82\x51";      // 月２
const std::string kTeacher1 = "\x90\xE6\x90\xB6" "1"; // 先生1
const std::string kTeacher9 = "\x90\xE6\x90\xB6" "9"; // 先生9
const std::string kSubject1 = "\x8B\xB3\x89\xC8" "1"; // 教科1

// A place of the section's first form, a cell record of the holding place's block: a lesson of class
// 1-1 and subject 教科1, its teacher by list position.
FixtureBytes ByPosition(std::uint8_t teacher, const std::string& comment = "")
{
    return FixtureBytes().U8(CellKind::Lesson).U8(teacher).U8(0).U8(0).Text(comment).U32(0).U32(0xFFFFFF).U8(0);
}

// A place of the second form: the lesson's items by name.
FixtureBytes ByName(const std::string& teacher)
{
    return FixtureBytes().U8(CellKind::Lesson).Text(teacher).Text("1-1").Text(kSubject1).Text("").U32(0).U32(0xFFFFFF)
        .U8(0);
}

// A period of 8 April carrying a lesson of teacher position 1.
FixtureBytes CarriedPeriod()
{
    return FixtureBytes().U8(CellKind::Hour).Text("").Day(2024, 4, 8).I32(1).U32(1).Append(ByPosition(1).Get());
}

const FixtureBytes kNone = FixtureBytes().U8(CellKind::None);

// An entry held in the timetable view's holding place.
FixtureBytes Entry(const std::string& name, const std::vector<FixtureBytes>& places, std::uint32_t row = 0)
{
    FixtureBytes bytes;
    bytes.U32(1).U32(row).Text(name).U32(static_cast<std::uint32_t>(places.size()));
    for (const FixtureBytes& place : places)
        bytes.Append(place.Get());
    return bytes;
}

FixtureBytes Record(std::uint32_t count, const std::vector<FixtureBytes>& entries)
{
    FixtureBytes bytes;
    bytes.U32(count);
    for (const FixtureBytes& entry : entries)
        bytes.Append(entry.Get());
    return bytes;
}

// Sections written by the layout, each appended to the file of a school that holds no hour type: what
// comes back into the holding place, and the one warning that names the damage (none for a sound one).
TEST_F(DocFileHeldColumns, DamageInsideTheSectionIsNamedAndTheRestIsRead)
{
    const FixtureBytes first = Entry(kMon1, {ByPosition(0), kNone, ByPosition(2)});
    const FixtureBytes second = Entry(kMon2, {ByPosition(2)}, 1);
    const std::string held1 = "月１: 先生1/1-1/教科1 - 先生3/1-1/教科1";
    const std::string held2 = "月２: 先生3/1-1/教科1";
    const char* const byPosition = "WorkAreaHourTypeList";
    const char* const byName = "WorkAreaHourTypeList2";
    const struct {
        const char* what;
        const char* tag;
        FixtureBytes record;
        std::vector<std::string> held;
        const char* warning;
    } cases[] = {
        {"the first form, sound", byPosition, Record(2, {first, second}), {held1, held2}, ""},
        {"the second form, sound", byName, Record(1, {Entry(kMon1, {ByName(kTeacher1), kNone})}),
         {"月１: 先生1/1-1/教科1 -"}, ""},
        {"an entry count one short", byPosition, Record(1, {first, second}), {held1}, "2列目から後"},
        {"an entry count of 0", byPosition, Record(0, {first}), {}, "1列目から後"},
        {"an entry without a name", byPosition, Record(2, {Entry("", {ByPosition(0)}), second}), {held2},
         "1列目は名前"},
        {"a period carried", byPosition, Record(1, {Entry(kMon1, {ByPosition(0), CarriedPeriod()})}),
         {"月１: 先生1/1-1/教科1 -"}, "コマでない記録"},
        {"a comment of unreadable bytes", byPosition, Record(1, {Entry(kMon1, {ByPosition(0, "\x81")})}),
         {"月１: 先生1/1-1/教科1[〓]"}, "読めない文字"},
        {"a teacher not listed", byName, Record(1, {Entry(kMon1, {ByName(kTeacher9), ByName(kTeacher1)})}),
         {"月１: - 先生1/1-1/教科1"}, "先生「先生9」"},
        {"a period carried in the second form", byName, Record(1, {Entry(kMon1, {CarriedPeriod()})}), {},
         "1列目から後"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSchool(doc, SchoolSize{.teachers = 4, .calendar = false});
        FixtureBytes file;
        file.Append(SaveDocument(doc)).Text(c.tag).Append(HeldColumnsSection(c.record));
        std::vector<std::string> warnings;
        ASSERT_NO_THROW(warnings = LoadDocument(doc, file.Get()));
        EXPECT_EQ(Held(), c.held);
        if (std::string(c.warning).empty()) {
            EXPECT_EQ(warnings, std::vector<std::string>());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
    }
}

// Texts that are not the writer's hexadecimal digits: the file opens without the held columns, which
// the warning names.
TEST_F(DocFileHeldColumns, TextsThatSpellNoRecordAreNamed)
{
    BuildSchool(doc, SchoolSize{.teachers = 4, .calendar = false});
    FixtureBytes file;
    file.Append(SaveDocument(doc)).Text("WorkAreaHourTypeList2").Text("2").Text("0100").Text("0G");
    std::vector<std::string> warnings;
    ASSERT_NO_THROW(warnings = LoadDocument(doc, file.Get()));
    EXPECT_EQ(Held(), std::vector<std::string>());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("1列目から後"), std::string::npos) << warnings[0];
}

} // namespace
