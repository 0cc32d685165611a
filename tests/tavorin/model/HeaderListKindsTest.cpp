/*
 * Checks what the specialised header lists keep when they are written to an archive and read back,
 * in the current format and in older ones. Store and Load pass several lists through one archive
 * in memory, so reading has to follow the order of writing. Teachers refer to subjects and rooms
 * by position in two linked lists, which therefore have to be linked and filled before the
 * teachers are read. The last test matches the editor's column titles with its row texts.
 */
#include "MatrixTestSupport.h"

#include "Archive.h"
#include "HeaderLists.h"
#include "SerializeArchive.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

using namespace mtest;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kCurrent = DocFormat::kCurrent;

// Writes the lists back to back into one archive. Load needs the same order and the same version
// to make sense of the bytes.
Bytes Store(std::initializer_list<HeaderCellListBase*> lists, std::uint32_t version)
{
    CArchive ar(CArchive::store);
    SerializeArchive sa(ar, version);
    for (HeaderCellListBase* list : lists)
        list->Serialize(sa);
    return ar.GetData();
}

void Load(std::initializer_list<HeaderCellListBase*> lists, const Bytes& bytes, std::uint32_t version)
{
    CArchive ar(CArchive::load, bytes);
    SerializeArchive sa(ar, version);
    for (HeaderCellListBase* list : lists)
        list->Serialize(sa);
    // Catches a reader that takes less than the writer wrote, even where the cells look right.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

std::shared_ptr<CellSubject2> NewSubject(const std::string& name)
{
    auto s = std::make_shared<CellSubject2>();
    s->SetName(name);
    return s;
}

// Subjects, classes and linked teachers, as the document sets them up.
struct Masters {
    HeaderSubjectCellList subjects;
    HeaderCellListT<CellRoom2> rooms;
    HeaderTeacherCellList teachers;
    Masters()
    {
        // Linked by address to the two lists beside it; without these links no subjects or
        // homeroom are written.
        teachers.SetSubjectList(&subjects);
        teachers.SetRoomList(&rooms);
    }
    // Teachers come last, because their positions are looked up in the subjects and rooms already
    // read.
    Bytes Save() { return Store({&subjects, &rooms, &teachers}, kCurrent); }
    void Read(const Bytes& b) { Load({&subjects, &rooms, &teachers}, b, kCurrent); }
};

} // namespace

TEST(HeaderListKinds, LoadingTheHourListRenamesEachPeriodFromItsDateAndNumber)
{
    HeaderHourCellList hours;
    auto second = std::make_shared<CellHour2>(Date(2026, 4, 6), 2); // a Monday
    auto tenth = std::make_shared<CellHour2>(Date(2026, 4, 7), 10);
    // Neither name survives loading: the name is made anew from date and number, and the short
    // name comes back empty.
    second->SetName("x", "short");
    // The null entry has to keep its place through saving and loading.
    hours.SetCells({second, tenth, nullptr}, true);
    const Bytes bytes = Store({&hours}, kCurrent);

    HeaderHourCellList back;
    Load({&back}, bytes, kCurrent);
    // As a period made anew is named: the tenth is 火＊.
    EXPECT_EQ(Names(back), (std::vector<std::string>{"月２", "火＊", "<null>"}));
    EXPECT_EQ(back.GetCells()[0]->GetRawShortName(), "");
    // Periods repeat their names every week.
    EXPECT_FALSE(back.IsUniqueNames());
}

TEST(HeaderListKinds, SubjectListKeepsWhatEachSubjectCountsAsFromFormatThree)
{
    // Format 2 has no place for the link, format 3 is the first with it, and the current one must
    // still keep it.
    for (std::uint32_t version : {2u, 3u, kCurrent}) {
        HeaderSubjectCellList subjects;
        auto math = NewSubject("数学");
        auto algebra = NewSubject("代数");
        algebra->SetSameSubject(math);
        subjects.SetCells({math, algebra}, true);
        const Bytes bytes = Store({&subjects}, version);

        HeaderSubjectCellList back;
        Load({&back}, bytes, version);
        const CellPtr same = static_cast<CellSubject2&>(*back.GetCells()[1]).GetSameSubject();
        if (version < 3) {
            EXPECT_EQ(same, nullptr);
        } else {
            // Compares pointers: the link has to lead to the cell in the loaded list, not merely
            // to one of the same name.
            EXPECT_EQ(same, back.GetCells()[0]) << version;
        }
    }
}

TEST(HeaderListKinds, FilesBeforeFormat22MarkSubjectsCountingAsArithmeticAsTeamTaught)
{
    // The two sides of the boundary: 21 sets the mark while loading, 22 leaves the stored value
    // alone.
    for (auto [version, expected] : {std::pair{21u, true}, {22u, false}}) {
        HeaderSubjectCellList subjects;
        auto math = NewSubject("算数");
        auto other = NewSubject("少人数");
        // What matters is the subject it counts as, not its own name. 算数 itself stays unmarked in
        // both formats.
        other->SetSameSubject(math);
        subjects.SetCells({math, other}, true);
        HeaderSubjectCellList back;
        Load({&back}, Store({&subjects}, version), version);
        EXPECT_EQ(static_cast<CellSubject2&>(*back.GetCells()[1]).m_teamTeaching, expected) << version;
        EXPECT_FALSE(static_cast<CellSubject2&>(*back.GetCells()[0]).m_teamTeaching);
    }
}

TEST(HeaderListKinds, TeachersKeepTheirSubjectsAndHomeroomByPosition)
{
    Masters m;
    auto jp = NewSubject("国語");
    auto ma = NewSubject("数学");
    m.subjects.SetCells({jp, ma}, true);
    auto r1 = Room("1A");
    auto r2 = Room("1B");
    m.rooms.SetCells({r1, r2}, true);
    auto t = std::make_shared<CellTeacher2>();
    t->SetName("山田");
    // Added against the order of the subject list, so the positions are 1, then 0. This shows that
    // the teacher's own order is kept.
    t->AddSubject(ma);
    t->AddSubject(jp);
    t->SetHomeRoom(r2);
    m.teachers.SetCells({t}, true);

    Masters back;
    back.Read(m.Save());
    auto& teacher = static_cast<CellTeacher2&>(*back.teachers.GetCells()[0]);
    const CellVector subjects = teacher.GetSubjects();
    ASSERT_EQ(subjects.size(), 2u);
    // The cells must be those of the newly read lists, so the order of reading in Masters matters.
    EXPECT_EQ(subjects[0], back.subjects.GetCells()[1]);
    EXPECT_EQ(subjects[1], back.subjects.GetCells()[0]);
    EXPECT_EQ(teacher.GetHomeRoom(), back.rooms.GetCells()[1]);
}

TEST(HeaderListKinds, ASubjectInChargeThatLeftTheListIsDroppedAndTheFileStillSavesAndLoads)
{
    Masters m;
    auto jp = NewSubject("国語");
    auto gone = NewSubject("書写");
    m.subjects.SetCells({jp}, true);
    auto t = std::make_shared<CellTeacher2>();
    t->SetName("山田");
    // Never put into the subject list, so it has no position that could be written.
    t->AddSubject(gone);
    t->AddSubject(jp);
    m.teachers.SetCells({t}, true);

    Bytes bytes;
    // The lost subject must not stop the whole file from being saved.
    ASSERT_NO_THROW(bytes = m.Save());
    Masters back;
    back.Read(bytes);
    const CellVector subjects = static_cast<CellTeacher2&>(*back.teachers.GetCells()[0]).GetSubjects();
    // ASSERT, because the next line would index an empty vector.
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0]->GetName(), "国語");
}

TEST(HeaderListKinds, ASubjectIndexBeyondTheListIsTheReadError)
{
    Masters m;
    m.subjects.SetCells({NewSubject("国語")}, true);
    auto t = std::make_shared<CellTeacher2>();
    t->SetName("山田");
    t->AddSubject(m.subjects.GetCells()[0]);
    m.teachers.SetCells({t}, true);
    // Only the teachers are stored, so they can be read against other lists than those they were
    // written with.
    const Bytes teachersOnly = Store({&m.teachers}, kCurrent);

    // The stored position is 0, which already lies beyond an empty list.
    HeaderSubjectCellList noSubjects;
    HeaderCellListT<CellRoom2> rooms;
    HeaderTeacherCellList back;
    back.SetSubjectList(&noSubjects);
    back.SetRoomList(&rooms);
    // Caught by hand, since the type, text and source of the error are compared as well as its
    // being thrown.
    try {
        Load({&back}, teachersOnly, kCurrent);
        FAIL() << "no error";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_MESSAGE);
        EXPECT_NE(e.GetMessage().find(" 該当するインデックスが見つかりません。"), std::string::npos);
        EXPECT_EQ(e.GetSourceFile(), "headercelllist");
    }
}

TEST(HeaderListKinds, AHomeroomIndexEqualToTheClassCountLeavesNoHomeroom)
{
    Masters m;
    m.rooms.SetCells({Room("1A"), Room("1B")}, true);
    auto t = std::make_shared<CellTeacher2>();
    t->SetName("山田");
    // Position 1 is stored. The list used for reading has one room, so the index equals its count,
    // the first value out of range.
    t->SetHomeRoom(m.rooms.GetCells()[1]);
    m.teachers.SetCells({t}, true);
    const Bytes teachersOnly = Store({&m.teachers}, kCurrent);

    HeaderSubjectCellList subjects;
    HeaderCellListT<CellRoom2> oneRoom;
    oneRoom.SetCells({Room("1A")}, true);
    HeaderTeacherCellList back;
    back.SetSubjectList(&subjects);
    back.SetRoomList(&oneRoom);
    Load({&back}, teachersOnly, kCurrent);
    // Unlike a subject position out of range, this one gives no homeroom and no error.
    EXPECT_EQ(static_cast<CellTeacher2&>(*back.GetCells()[0]).GetHomeRoom(), nullptr);
}

TEST(HeaderListKinds, UnlinkedTeacherListWritesNoLinks)
{
    HeaderTeacherCellList teachers;
    auto t = std::make_shared<CellTeacher2>();
    t->SetName("山田");
    teachers.SetCells({t}, true);
    HeaderCellListT<CellTeacher2> plain;
    // Holds the very same cell, so a difference in the bytes could only come from the kind of
    // list.
    plain.SetCells({t}, true);
    EXPECT_EQ(Store({&teachers}, kCurrent), Store({&plain}, kCurrent));
}

TEST(HeaderListKinds, EditorTitlesAndRowsLineUp)
{
    // Periods have no columns at all.
    EXPECT_TRUE(GetHeaderListColumnTitles(CellKind::Hour).empty());
    EXPECT_EQ(GetHeaderListColumnTitles(CellKind::YearType), std::vector<std::string>{"学年"});
    EXPECT_EQ(GetHeaderListColumnTitles(CellKind::Subject)[2], "標準\n教科");

    auto s = NewSubject("数学");
    s->SetShortName("数");
    s->m_maxPerGrade = 200;
    s->m_standard = true;
    auto base = NewSubject("算数");
    s->SetSameSubject(base);
    const std::vector<std::string> row = GetHeaderListRowTexts(s.get());
    // ASSERT, because the fixed column numbers below would otherwise read past the end.
    ASSERT_EQ(row.size(), GetHeaderListColumnTitles(CellKind::Subject).size());
    EXPECT_EQ(row[1], "数");
    // Flags are shown as words: はい for the one set above, いいえ for one left off.
    EXPECT_EQ(row[2], "はい");
    EXPECT_EQ(row[3], "いいえ");
    EXPECT_EQ(row[8], "算数");
    EXPECT_EQ(row[11], "200");

    auto ab = Room("1AB");
    // Replaced by the second call below: the row lists just 1A, 1B, with nothing left of the null
    // entry.
    ab->SetMemberCells({Room("1A"), nullptr});
    auto a = Room("1A");
    auto b = Room("1B");
    ab->SetMemberCells({a, b});
    const std::vector<std::string> roomRow = GetHeaderListRowTexts(ab.get());
    ASSERT_EQ(roomRow.size(), GetHeaderListColumnTitles(CellKind::Room).size());
    EXPECT_EQ(roomRow[4], "1A, 1B");

    auto hourType = std::make_shared<CellHourType>("行事");
    hourType->m_twinSubjectName = "特活";
    const std::vector<std::string> hourRow = GetHeaderListRowTexts(hourType.get());
    ASSERT_EQ(hourRow.size(), GetHeaderListColumnTitles(CellKind::HourType).size());
    EXPECT_EQ(hourRow.back(), "特活");
    EXPECT_EQ(GetHeaderListRowTexts(Teacher("t").get()).size(), GetHeaderListColumnTitles(CellKind::Teacher).size());
    // No cell gives an empty row, not a row of empty texts.
    EXPECT_TRUE(GetHeaderListRowTexts(nullptr).empty());
}
