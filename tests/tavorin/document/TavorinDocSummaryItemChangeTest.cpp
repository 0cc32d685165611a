// A class, subject or teacher set anew in its list, with the summaries read before: a change that keeps
// the name and what is counted (colours, a short name, a subject's own correction), one that keeps the
// name but not what is counted (team teaching, a combined class's members, a teacher's subjects, a
// subject's working time), and renames onto and away from a deleted item's name, which lessons, a
// combined class and a week pattern still name. After each series of such changes, its undo and its
// redo, every summary holds what counting afresh gives and the pairs are those of a fresh build.

#include "TavorinDoc.h"

#include "CellSum.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DocStateText.h"
#include "ListedReferences.h"
#include "MatrixSumHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One change of an item: its kind and name, and what is done to a copy of it.
struct ItemEdit {
    int kind;
    const char* name;
    std::function<void(CTavorinDoc&, CellBase2&)> change;
};

struct ItemChangeCase {
    const char* title;
    std::vector<ItemEdit> edits;
};

void PrintTo(const ItemChangeCase& c, std::ostream* out) { *out << c.title; }

ItemEdit Rename(int kind, const char* from, const char* to)
{
    return {kind, from, [to](CTavorinDoc&, CellBase2& item) { item.SetName(to); }};
}

ItemEdit Recolour(int kind, const char* name)
{
    return {kind, name, [](CTavorinDoc&, CellBase2& item) { item.SetTextColor(item.GetTextColor() ^ 0x0000FF); }};
}

template <class Item>
ItemEdit Change(int kind, const char* name, std::function<void(CTavorinDoc&, Item&)> change)
{
    return {kind, name, [change](CTavorinDoc& doc, CellBase2& item) { change(doc, static_cast<Item&>(item)); }};
}

// Grade 1年 with classes 1-1 to 1-4 and 1選 (1-1, 1-2 and 1-4 combined), subjects A, B, X and C,
// teachers T1 (A, B, X) and T2 (A, C); lessons of every class and subject in both dated timetables and
// the week pattern; then 1-4 and C deleted, so that lessons, the week pattern and 1選 name them by name.
class ItemChangeSchool : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        BuildSchool(*doc, OneGradeShape({"1-1", "1-2", "1-3", "1-4"}, {"A", "B", "X", "C"}, {"T1", "T2"},
                                        {{"A", "B", "X"}, {"A", "C"}}));
        auto combined = std::make_shared<CellRoom2>();
        combined->SetName("1選");
        combined->GetYearTypeRef().SetName("1年");
        combined->SetMemberCells({Item(CellKind::Room, "1-1"), Item(CellKind::Room, "1-2"), Item(CellKind::Room, "1-4")});
        CellVector rooms = doc->GetRoomList()->GetCells();
        rooms.push_back(combined);
        doc->GetRoomList()->SetCells(rooms, true);
        doc->RebuildReferenceMap();
        doc->RebuildDerivedHeaders();
        statetext::CountWholeYear(*doc);

        MatrixBase2& actual = *doc->GetMatrixTeacherHour();
        MatrixBase2& plan = *doc->GetMatrixTeacherHourPlan();
        const std::vector<DatedLesson> lessons = {
            {&actual, 0, "T1", "1-1", "A"}, {&actual, 1, "T1", "1-2", "B"}, {&actual, 2, "T2", "1選", "A"},
            {&actual, 3, "T1", "1-3", "X"}, {&actual, 4, "T2", "1-4", "C"}, {&actual, 5, "T1", "1-4", "A"},
            {&actual, 6, "T2", "1-3", "C"}, {&plan, 0, "T2", "1-4", "A"}, {&plan, 1, "T1", "1-3", "B"},
        };
        ASSERT_EQ(PutDatedLessons(*doc, lessons), "");
        MatrixBase2& week = *doc->GetTeacherScheduleMatrix(-1);
        ASSERT_TRUE(PutLesson(*doc, week, CPoint(0, Row("T1")), "T1", "1-4", "A"));
        ASSERT_TRUE(PutLesson(*doc, week, CPoint(1, Row("T2")), "T2", "1-3", "C"));
        Read();
        ASSERT_TRUE(DeleteListItem(*doc, CellKind::Room, "1-4"));
        ASSERT_TRUE(DeleteListItem(*doc, CellKind::Subject, "C"));
        Read();
    }
    void TearDown() override
    {
        doc.reset();
        SetActiveDoc(nullptr);
    }

    CellPtr Item(int kind, const std::string& name) { return Master(*doc, kind, name); }
    int Row(const std::string& teacher) { return doc->GetTeacherList()->IndexOfName(teacher); }
    // As the panes read the summaries between the user's steps.
    void Read() { statetext::SummaryLines(*doc); }
    // The change of one item, as its dialog makes it.
    bool Edit(const ItemEdit& edit)
    {
        const HeaderCellListPtr list = doc->GetHeaderCellList(edit.kind);
        const int at = list->IndexOfName(edit.name);
        if (at < 0)
            return false;
        CellPtr changed = list->GetCells()[static_cast<size_t>(at)]->Clone();
        edit.change(*doc, *changed);
        return DocOperations(*doc).SetHeaderCells({at}, {changed});
    }
    // Empty when every summary holds what counting afresh gives and the pairs are a fresh build's.
    std::string Fault()
    {
        std::vector<std::string> pairs;
        doc->BuildSubjectRoomList();
        for (const CellPtr& pair : doc->GetSubjectRoomList()->GetCells())
            pairs.push_back(statetext::Place(*doc, pair.get(), false));
        std::vector<std::string> fresh;
        for (const CellPtr& pair :
             MakeSubjectRoomCells(*doc->GetTeacherList(), *doc->GetRoomList(), *doc->GetSubjectList(),
                                  doc->GetMatrixTeacherHour().get(), doc->GetMatrixTeacherHourPlan().get(), {}))
            fresh.push_back(statetext::Place(*doc, pair.get(), false));
        if (pairs != fresh)
            return "the pairs are not a fresh build's";
        const statetext::Lines kept = statetext::SummaryLines(*doc);
        statetext::RecountAfresh(*doc);
        return statetext::FirstDifference(statetext::SummaryLines(*doc), kept);
    }

    std::unique_ptr<CTavorinDoc> doc;
};

class SummaryItemChange : public ItemChangeSchool, public ::testing::WithParamInterface<ItemChangeCase> {};

TEST_P(SummaryItemChange, EverySummaryHoldsWhatCountingAfreshGives)
{
    const std::vector<ItemEdit>& edits = GetParam().edits;
    for (const ItemEdit& edit : edits) {
        ASSERT_TRUE(Edit(edit)) << edit.name;
        Read();
    }
    ExpectReferencesAreListed(*doc);
    EXPECT_EQ(Fault(), "");
    for (size_t i = 0; i < edits.size(); ++i) {
        ASSERT_TRUE(doc->Undo());
        Read();
    }
    EXPECT_EQ(Fault(), "") << "undone";
    for (size_t i = 0; i < edits.size(); ++i) {
        ASSERT_TRUE(doc->Redo());
        Read();
    }
    EXPECT_EQ(Fault(), "") << "redone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryItemChange,
    ::testing::Values(
        ItemChangeCase{"ColoursAndAShortName",
                       {Recolour(CellKind::Room, "1-1"), Recolour(CellKind::Subject, "A"), Recolour(CellKind::Teacher, "T1"),
                        Change<CellSubject2>(CellKind::Subject, "B",
                                             [](CTavorinDoc&, CellSubject2& s) { s.SetShortName("びー"); })}},
        ItemChangeCase{"ASubjectsOwnCorrection",
                       {Change<CellSubject2>(CellKind::Subject, "A", [](CTavorinDoc&, CellSubject2& s) {
                           s.m_currOffset = 3;
                           s.m_planOffset = -1;
                       })}},
        ItemChangeCase{"TeamTeachingCountedAsAnotherSubject",
                       {Change<CellSubject2>(CellKind::Subject, "X", [](CTavorinDoc& doc, CellSubject2& s) {
                           s.m_teamTeaching = true;
                           s.SetSameSubject(Master(doc, CellKind::Subject, "A"));
                       })}},
        ItemChangeCase{"ACombinedClassesMembers",
                       {Change<CellRoom2>(CellKind::Room, "1選", [](CTavorinDoc& doc, CellRoom2& r) {
                           r.SetMemberCells({Master(doc, CellKind::Room, "1-2"), Master(doc, CellKind::Room, "1-3")});
                       })}},
        ItemChangeCase{"ATeachersSubjects",
                       {Change<CellTeacher2>(CellKind::Teacher, "T2", [](CTavorinDoc& doc, CellTeacher2& t) {
                           t.AddSubject(Master(doc, CellKind::Subject, "B"));
                       })}},
        ItemChangeCase{"ASubjectThatIsNoWork",
                       {Change<CellSubject2>(CellKind::Subject, "B",
                                             [](CTavorinDoc&, CellSubject2& s) { s.m_teacherSumsNoCount = true; })}},
        ItemChangeCase{"AClassOntoADeletedClassesName", {Rename(CellKind::Room, "1-3", "1-4")}},
        ItemChangeCase{"ASubjectOntoADeletedSubjectsName", {Rename(CellKind::Subject, "B", "C")}},
        ItemChangeCase{"AColourThenAClassOntoADeletedNameAndAwayAgain",
                       {Recolour(CellKind::Room, "1-3"), Rename(CellKind::Room, "1-3", "1-4"),
                        Recolour(CellKind::Subject, "X"), Rename(CellKind::Room, "1-4", "1-9")}},
        ItemChangeCase{"ACorrectionThenASubjectOntoADeletedName",
                       {Change<CellSubject2>(CellKind::Subject, "B",
                                             [](CTavorinDoc&, CellSubject2& s) { s.m_currOffset = 2; }),
                        Rename(CellKind::Subject, "B", "C")}},
        ItemChangeCase{"AClassAndATeacherNoLessonNamesByName",
                       {Rename(CellKind::Room, "1-1", "1-8"), Rename(CellKind::Teacher, "T2", "T9")}}),
    [](const ::testing::TestParamInfo<ItemChangeCase>& info) { return std::string(info.param.title); });

// A lesson naming the deleted subject by name, copied to another day after a rename had the lessons that
// name items by name found, is read again by the next rename onto that name too.
TEST_F(ItemChangeSchool, ALessonCopiedAfterARenameIsReadAgainByTheNext)
{
    ASSERT_TRUE(Edit(Rename(CellKind::Subject, "A", "A2")));
    Read();
    MatrixBase2& actual = *doc->GetMatrixTeacherHour();
    const CellBase2* named = actual.GetCell(CPoint(PeriodColumn(*doc, 6, 1), Row("T2")));
    ASSERT_TRUE(named && named->GetRefList()[2].StandsByName());
    auto copy = std::make_shared<CommandList>();
    copy->Add(actual.SetCell(CPoint(PeriodColumn(*doc, 9, 2), Row("T2")), named->Clone()));
    ASSERT_TRUE(RecordAsEdit(*doc, copy));
    Read();
    ASSERT_TRUE(Edit(Rename(CellKind::Subject, "B", "C")));
    Read();
    EXPECT_EQ(Fault(), "");
}

// An item renamed and then deleted is named by its lessons, and by a combined class or a teacher, under
// the name it left with, not the one they were made with: a rename of another item onto the first gives
// them that item, one onto the second none.
struct LeftWithCase {
    int kind;
    const char* item;
    const char* leftWith;
    const char* other;
};

void PrintTo(const LeftWithCase& c, std::ostream* out) { *out << c.item << " left as " << c.leftWith; }

class NameItLeftWith : public ItemChangeSchool, public ::testing::WithParamInterface<LeftWithCase> {};

TEST_P(NameItLeftWith, IsWhatARenameGivesItsLessons)
{
    const LeftWithCase& c = GetParam();
    ASSERT_TRUE(Edit(Rename(c.kind, c.item, c.leftWith)));
    Read();
    ASSERT_TRUE(DeleteListItem(*doc, c.kind, c.leftWith));
    Read();
    ASSERT_TRUE(Edit(Rename(c.kind, c.other, c.leftWith)));
    Read();
    EXPECT_EQ(Fault(), "") << "onto the name it left with";
    ASSERT_TRUE(Edit(Rename(c.kind, c.leftWith, c.item)));
    Read();
    EXPECT_EQ(Fault(), "") << "onto the name they were made with";
}

INSTANTIATE_TEST_SUITE_P(Cases, NameItLeftWith,
                         ::testing::Values(LeftWithCase{CellKind::Room, "1-2", "1-7", "1-3"},
                                           LeftWithCase{CellKind::Subject, "B", "B7", "X"}),
                         [](const ::testing::TestParamInfo<LeftWithCase>& info) {
                             return std::string(info.param.kind == CellKind::Room ? "Class" : "Subject");
                         });

// A class that only a combined class names, renamed and then deleted: a rename onto the name it left
// with makes another class the member, whose pairs and counts follow.
TEST_F(ItemChangeSchool, AMemberNamedOnlyByACombinedClassGoesByTheNameItLeftWith)
{
    auto room = std::make_shared<CellRoom2>();
    room->SetName("1-5");
    room->GetYearTypeRef().SetName("1年");
    ASSERT_TRUE(DocOperations(*doc).AddHeaderCell(-1, room));
    ASSERT_TRUE(Edit(Change<CellRoom2>(CellKind::Room, "1選", [](CTavorinDoc& d, CellRoom2& r) {
        r.SetMemberCells({Master(d, CellKind::Room, "1-1"), Master(d, CellKind::Room, "1-5")});
    })));
    Read();
    ASSERT_TRUE(Edit(Rename(CellKind::Room, "1-5", "1-7")));
    Read();
    ASSERT_TRUE(DeleteListItem(*doc, CellKind::Room, "1-7"));
    Read();
    ASSERT_TRUE(Edit(Rename(CellKind::Room, "1-3", "1-7")));
    Read();
    EXPECT_EQ(Fault(), "");
}

} // namespace
