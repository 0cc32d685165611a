// The sections that keep what the holding places' block cannot: the hour types held with their columns
// of a week pattern, whose lessons come back with the teacher, class and subject they name, also after a
// reader that kept the section as tags changed the lists; and the teachers, no longer listed, of lessons
// that held columns carry. Damage inside them is named in the warning after opening, and so is what a
// file holding a section more than once had dropped.

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"

#include "DocHeldColumnReturn.h"
#include "DocOperations.h"
#include "MatrixWorkAreaList2.h"
#include "TextCodec.h"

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

    // A teacher no longer listed shows by the name the lesson was given, in brackets.
    static std::string PlaceText(const CellBase2* cell)
    {
        const auto* lesson = dynamic_cast<const CellClass2*>(cell);
        if (!lesson)
            return "-";
        const auto name = [](const CellBase2* item) { return item ? item->GetName() : std::string(); };
        const std::string given = DocRules::GivenName(*lesson, 0);
        const std::string teacher = lesson->GetTeacher() || given.empty() ? name(lesson->GetTeacher()) : "(" + given + ")";
        return teacher + "/" + name(lesson->GetRoom()) + "/" + name(lesson->GetSubject()) +
               (lesson->GetFreeComment().empty() ? "" : "[" + lesson->GetFreeComment() + "]");
    }

    // Holds a period column of the view with its lessons, at the end of its holding place; the teacher
    // of its first lesson.
    std::string HoldAColumn(int view)
    {
        doc.SetViewMatrixType(view, true);
        const int column = view == 2 ? static_cast<int>(doc.GetPeriodsPerDay()) * 3 + 1 : 0;
        EXPECT_TRUE(DocOperations(doc).MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1)));
        for (const CellPtr& cell : *HeldColumnCell()->GetCellList())
            if (const auto* lesson = dynamic_cast<const CellClass2*>(cell.get()); lesson && lesson->GetTeacher())
                return lesson->GetTeacher()->GetName();
        ADD_FAILURE() << "the held column carries no lesson";
        return {};
    }
    CellBase2* HeldColumnCell()
    {
        MatrixWorkAreaList2& area = *doc.GetCurrentWorkArea();
        return area.GetCell(CPoint(0, static_cast<int>(area.GetRowCount()) - 1));
    }
    std::string HeldColumn()
    {
        std::string text = HeldColumnCell()->GetName() + ":";
        for (const CellPtr& cell : *HeldColumnCell()->GetCellList())
            text += " " + PlaceText(cell.get());
        return text;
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
// meanwhile a teacher was deleted there, which moves every later teacher up a place. The deleted
// teacher's lesson keeps the name of its teacher and stays held, as it does when the teacher is deleted
// here; every other lesson keeps its own teacher.
TEST_F(DocFileHeldColumns, ALessonOfATeacherDeletedByAReaderNotKnowingTheSectionKeepsItsTeachersName)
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

    std::string expected = held[0];
    const std::string deleted = " 先生1/";
    expected.replace(expected.find(deleted), deleted.size(), " (先生1)/");
    EXPECT_EQ(Held(), std::vector<std::string>{expected});
    EXPECT_EQ(warnings, std::vector<std::string>());
}

// A held column (a period of a date, an hour type of a week pattern) whose lesson's teacher was deleted:
// the lesson keeps its teacher's name through a save and an open, and a save right after writes the
// bytes read. A reader not knowing the teachers' section (here: its tag renamed) gets every lesson, the
// deleted teacher's without a teacher, as the reader before did, and nothing to warn of.
TEST_F(DocFileHeldColumns, AHeldColumnsLessonKeepsTheNameOfItsDeletedTeacher)
{
    for (const auto& [what, view] : {std::pair{"a period of a date", 2}, std::pair{"an hour type", 1}}) {
        SCOPED_TRACE(what);
        BuildSchool(doc, SchoolSize{.teachers = 4});
        const std::string teacher = HoldAColumn(view);
        ASSERT_TRUE(DocOperations(doc).DelHeaderCells(CellKind::Teacher, {doc.GetTeacherList()->IndexOfName(teacher)}));
        const std::string kept = HeldColumn();
        ASSERT_NE(kept.find(" (" + teacher + ")/"), std::string::npos) << kept;

        const Bytes saved = SaveDocument(doc);
        EXPECT_EQ(LoadDocument(doc, saved), std::vector<std::string>());
        EXPECT_EQ(HeldColumn(), kept);
        EXPECT_TRUE(SaveDocument(doc) == saved);

        const Bytes keptAsTags = Renamed(saved, "WorkAreaHeldColumnTeachers", "WorkAreaHeldColumnTeacherX");
        EXPECT_EQ(LoadDocument(doc, keptAsTags), std::vector<std::string>());
        std::string teacherless = kept;
        teacherless.replace(teacherless.find(" (" + teacher + ")/"), teacher.size() + 4, " /");
        EXPECT_EQ(HeldColumn(), teacherless);
        EXPECT_TRUE(SaveDocument(doc) == keptAsTags);
    }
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
         {"月１: (先生9)/1-1/教科1 先生1/1-1/教科1"}, ""},
        {"a class not listed", byName,
         Record(1, {Entry(kMon1, {FixtureBytes().U8(CellKind::Lesson).Text(kTeacher1).Text("9-9").Text(kSubject1).Text("")
                                      .U32(0).U32(0xFFFFFF).U8(0), ByName(kTeacher1)})}),
         {"月１: - 先生1/1-1/教科1"}, "クラス「9-9」"},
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

// A file holding the held hour types' section more than once: in both forms when a reader of the first
// form only saved a file of this one (its own section first, then the other kept as tags), or twice.
// The first is the last writer's and is read; each later one is dropped and its columns named.
TEST_F(DocFileHeldColumns, OfSectionsFoundMoreThanOnceTheFirstIsReadAndTheRestNamed)
{
    const char* const byPosition = "WorkAreaHourTypeList";
    const char* const byName = "WorkAreaHourTypeList2";
    const FixtureBytes mon1ByName = Record(1, {Entry(kMon1, {ByName(kTeacher1)})});
    const FixtureBytes mon2ByPosition = Record(1, {Entry(kMon2, {ByPosition(2)})});
    const struct {
        const char* what;
        std::vector<std::pair<const char*, FixtureBytes>> sections;
        std::vector<std::string> held;
        const char* dropped; // named in the one warning
    } cases[] = {
        {"the first form, then the second kept as tags", {{byPosition, mon2ByPosition}, {byName, mon1ByName}},
         {"月２: 先生3/1-1/教科1"}, "「月１」"},
        {"the second form, then the first", {{byName, mon1ByName}, {byPosition, mon2ByPosition}},
         {"月１: 先生1/1-1/教科1"}, "「月２」"},
        {"the same column twice", {{byName, mon1ByName}, {byName, mon1ByName}}, {"月１: 先生1/1-1/教科1"}, "「月１」"},
        {"three sections", {{byName, mon1ByName}, {byPosition, mon2ByPosition}, {byName, Record(1, {Entry(kMon2, {kNone})})}},
         {"月１: 先生1/1-1/教科1"}, "「月２」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSchool(doc, SchoolSize{.teachers = 4, .calendar = false});
        FixtureBytes file;
        file.Append(SaveDocument(doc));
        for (const auto& [tag, record] : c.sections)
            file.Text(tag).Append(HeldColumnsSection(record));
        std::vector<std::string> warnings;
        ASSERT_NO_THROW(warnings = LoadDocument(doc, file.Get()));
        EXPECT_EQ(Held(), c.held);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("の列") + c.dropped + "は読み込みませんでした"), std::string::npos) << warnings[0];
        // Only the section read is written back.
        EXPECT_EQ(LoadDocument(doc, SaveDocument(doc)), std::vector<std::string>());
        EXPECT_EQ(Held(), c.held);
    }
}

// The section of the teachers of held columns' lessons names a place whose lesson a reader keeping the
// section as tags may have changed: an entry is taken only where the place holds, in a column of that
// name, a lesson of that class and subject without a teacher.
TEST_F(DocFileHeldColumns, ATeachersNameGoesOnlyToTheLessonItWasWrittenFor)
{
    BuildSchool(doc, SchoolSize{.teachers = 4});
    const std::string teacher = HoldAColumn(2);
    const std::uint32_t row = doc.GetWorkArea(0)->GetRowCount() - 1;
    const std::string period = HeldColumnCell()->GetName();
    std::uint32_t place = 0;
    std::string room;
    std::string subject;
    const CellVector& carried = *HeldColumnCell()->GetCellList();
    for (; place < carried.size(); ++place)
        if (const auto* lesson = dynamic_cast<const CellClass2*>(carried[place].get());
            lesson && lesson->GetTeacher() && lesson->GetTeacher()->GetName() == teacher) {
            room = lesson->GetRoom()->GetName();
            subject = lesson->GetSubject()->GetName();
            break;
        }
    ASSERT_LT(place, carried.size());
    ASSERT_TRUE(DocOperations(doc).DelHeaderCells(CellKind::Teacher, {doc.GetTeacherList()->IndexOfName(teacher)}));
    // As a reader that does not know the section leaves the file: its own section kept as other tags.
    const Bytes plain = Renamed(SaveDocument(doc), "WorkAreaHeldColumnTeachers", "WorkAreaHeldColumnTeacherX");
    const auto entry = [&](std::uint32_t at, std::uint32_t where, const std::string& periodName,
                           const std::string& roomName, const std::string& teacherName = "先生Y") {
        const auto file = [](const std::string& text) { return TextCodec::Utf8ToCp932(text).text; };
        return FixtureBytes().U32(0).U32(at).U32(where).Text(file(periodName)).Text(file(teacherName)).Text(file(roomName))
            .Text(file(subject));
    };
    const struct {
        const char* what;
        FixtureBytes entry;
        bool taken;
    } cases[] = {
        {"as written", entry(row, place, period, room), true},
        {"another place", entry(row, place + 1, period, room), false},
        {"another class", entry(row, place, period, "9-9"), false},
        {"another period", entry(row, place, "火６", room), false},
        {"a row not held", entry(row + 5, place, period, room), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureBytes file;
        file.Append(plain).Text("WorkAreaHeldColumnTeachers").Append(HeldColumnsSection(FixtureBytes().U32(1).Append(c.entry.Get())));
        std::vector<std::string> warnings;
        ASSERT_NO_THROW(warnings = LoadDocument(doc, file.Get()));
        EXPECT_EQ(warnings, std::vector<std::string>());
        std::string given;
        for (const CellPtr& cell : *HeldColumnCell()->GetCellList())
            if (cell && DocRules::GivenName(*cell, 0) == "先生Y")
                given = PlaceText(cell.get());
        EXPECT_EQ(given, c.taken ? "(先生Y)/" + room + "/" + subject : "");
    }

    // A later section of the names, kept from an earlier save, is dropped and its names are said.
    const Bytes first = entry(row, place, period, room).Get();
    const Bytes later = entry(row, place, period, room, "先生Z").Get();
    FixtureBytes file;
    file.Append(plain);
    for (const Bytes& section : {first, later})
        file.Text("WorkAreaHeldColumnTeachers").Append(HeldColumnsSection(FixtureBytes().U32(1).Append(section)));
    std::vector<std::string> warnings;
    ASSERT_NO_THROW(warnings = LoadDocument(doc, file.Get()));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("先生「先生Z」は読み込みませんでした"), std::string::npos) << warnings[0];
    std::string given;
    for (const CellPtr& cell : *HeldColumnCell()->GetCellList())
        if (cell && !DocRules::GivenName(*cell, 0).empty() && !static_cast<const CellClass2&>(*cell).GetTeacher())
            given += PlaceText(cell.get());
    EXPECT_EQ(given, "(先生Y)/" + room + "/" + subject);
}

} // namespace
