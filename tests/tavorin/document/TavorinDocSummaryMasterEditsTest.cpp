// The summaries stay exact through master-list changes, correction edits and their undo: each case is
// a short series of document edits after which the counts, the corrections and the pair rows are what
// counting afresh gives.

#include "TavorinDoc.h"

#include "CellSum.h"
#include "DocFileTestSupport.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DocStateText.h"
#include "ListedReferences.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Grade 1年 with classes 1-1 and 1-2, subject A, teachers T1 (A in charge) and T2 (nothing in charge);
// every summary bound as its pane binds it, over the whole year.
class MasterEditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        SchoolShape shape;
        shape.grades = {"1年"};
        shape.rooms = {"1-1", "1-2"};
        shape.subjects = subjects;
        shape.teachers = {"T1", "T2"};
        shape.teacherSubjects = {{"A"}, {}};
        BuildSchool(*doc, shape);
        Prepare();
        classSum = doc->GetSummary<MatrixSumRoomSubject2>();
        weekSum = doc->GetSummary<MatrixSumSubjectRoomWeek>();
        teacherSum = doc->GetSummary<MatrixSumTeacherSubject>();
        classSum->SetWholeYear(true);
        teacherSum->SetWholeYear(true);
    }
    void TearDown() override
    {
        classSum.reset();
        weekSum.reset();
        teacherSum.reset();
        doc.reset();
        SetActiveDoc(nullptr);
    }
    // Changes to the school before anything is counted.
    virtual void Prepare() {}

    CellPtr Item(int kind, const std::string& name) { return Master(*doc, kind, name); }
    MatrixBase2& Actual() { return *doc->GetMatrixTeacherHour(); }
    int TeacherRow(const std::string& name) { return doc->GetTeacherList()->IndexOfName(name); }
    bool Put(MatrixBase2& m, int day, const std::string& teacher, const std::string& room, const std::string& subject)
    {
        return PutLesson(*doc, m, CPoint(PeriodColumn(*doc, day, 1), TeacherRow(teacher)), teacher, room, subject);
    }

    // The pair rows as "subject class teacher curr/plan", "-" for none.
    std::vector<std::string> Pairs()
    {
        doc->BuildSubjectRoomList();
        std::vector<std::string> out;
        for (const CellPtr& cell : doc->GetSubjectRoomList()->GetCells())
            out.push_back(Describe(static_cast<const CellSubjectRoom&>(*cell), true));
        return out;
    }
    // The rows a fresh build from the current lists and timetables gives.
    std::vector<std::string> FreshPairs()
    {
        std::vector<std::string> out;
        for (const CellPtr& cell :
             MakeSubjectRoomCells(*doc->GetTeacherList(), *doc->GetRoomList(), *doc->GetSubjectList(),
                                  doc->GetMatrixTeacherHour().get(), doc->GetMatrixTeacherHourPlan().get(), {}))
            out.push_back(Describe(static_cast<const CellSubjectRoom&>(*cell), false));
        return out;
    }
    std::vector<std::string> PairTriples()
    {
        std::vector<std::string> out;
        doc->BuildSubjectRoomList();
        for (const CellPtr& cell : doc->GetSubjectRoomList()->GetCells())
            out.push_back(Describe(static_cast<const CellSubjectRoom&>(*cell), false));
        return out;
    }
    std::string Describe(const CellSubjectRoom& pair, bool corrections)
    {
        auto name = [](const CellBase2* c) { return c ? c->GetName() : std::string("-"); };
        std::string text = name(pair.GetSubject()) + " " + name(pair.GetRoom()) + " " + name(pair.GetTeacher());
        if (corrections) {
            const CorrectionValues shown =
                doc->GetCorrections().OfPair(pair.PeekRefCell(0), pair.PeekRefCell(1), pair.PeekRefCell(2));
            text += " " + std::to_string(shown.curr) + "/" + std::to_string(shown.plan);
        }
        return text;
    }
    // Enters a pair correction on the weekly summary as its pane does.
    bool SetPairCorrection(const std::string& subject, const std::string& room, const std::string& teacher, int curr)
    {
        weekSum->Update();
        const int row = weekSum->FindRow(Item(CellKind::Subject, subject).get(),
                                         room.empty() ? nullptr : Item(CellKind::Room, room).get(),
                                         teacher.empty() ? nullptr : Item(CellKind::Teacher, teacher).get());
        if (row < 0)
            return false;
        const CellPtr& pair = doc->GetSubjectRoomList()->GetCells()[static_cast<size_t>(row)];
        return DocOperations(*doc).SetCorrections({{*CorrectionPlace::Of(*pair), CorrectionValues{curr, 0}}});
    }
    const CellSumRoomSubject2* ClassCell(const std::string& room, const std::string& subject)
    {
        const CPoint at(doc->GetSubjectList()->IndexOfName(subject), doc->GetRoomList()->IndexOfName(room));
        return dynamic_cast<const CellSumRoomSubject2*>(classSum->GetCell(at));
    }
    const CellSumTeacherSubject* TeacherCell(const std::string& teacher, const std::string& subject)
    {
        const CPoint at(doc->GetSubjectList()->IndexOfName(subject), TeacherRow(teacher));
        return dynamic_cast<const CellSumTeacherSubject*>(teacherSum->GetCell(at));
    }
    bool AddItem(int index, const CellPtr& cell)
    {
        DocEdit edit(*doc);
        edit.AddHeaderCell(index, cell);
        return edit.Commit();
    }
    bool DeleteItem(int kind, const std::string& name)
    {
        HeaderCellListBase* list = doc->GetHeaderCellList(kind).get();
        DocEdit edit(*doc);
        edit.DelHeaderCells(list, {list->IndexOfName(name)});
        return edit.Commit();
    }
    // Runs read on the document as a save and an open give it back, every summary counting the whole year.
    void OnReopened(const std::function<void(CTavorinDoc&)>& read)
    {
        const docfile::Bytes bytes = docfile::SaveDocument(*doc);
        CTavorinDoc reopened;
        SetActiveDoc(&reopened);
        docfile::LoadDocument(reopened, bytes);
        statetext::CountWholeYear(reopened);
        read(reopened);
        reopened.ClearAll();
        SetActiveDoc(doc.get());
    }
    // The summaries as the reopened file of the document counts them.
    statetext::Lines Reopened()
    {
        statetext::Lines lines;
        OnReopened([&](CTavorinDoc& reopened) { lines = statetext::SummaryLines(reopened); });
        return lines;
    }
    CellPtr NewRoom(const std::string& name)
    {
        auto room = std::make_shared<CellRoom2>();
        room->SetName(name);
        room->GetYearTypeRef().SetName("1年");
        return room;
    }
    CellPtr NewSubject(const std::string& name)
    {
        return std::make_shared<CellSubject2>(name, "", true, false, true, true, false, false, false, 0);
    }

    std::vector<std::string> subjects = {"A"};
    std::unique_ptr<CTavorinDoc> doc;
    std::shared_ptr<MatrixSumRoomSubject2> classSum;
    std::shared_ptr<MatrixSumSubjectRoomWeek> weekSum;
    std::shared_ptr<MatrixSumTeacherSubject> teacherSum;
};

TEST_F(MasterEditFixture, UndoingAPairCorrectionAfterThePairsWereRebuiltPutsBackThatPairAlone)
{
    ASSERT_TRUE(SetPairCorrection("A", "1-2", "T1", 5));
    // T2 has no pair for 1-1 yet: the pairs are rebuilt when next read.
    ASSERT_TRUE(Put(Actual(), 0, "T2", "1-1", "A"));
    const std::vector<std::string> after = Pairs();
    EXPECT_EQ(std::count(after.begin(), after.end(), "A 1-2 T1 5/0"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "A 1-1 T2 0/0"), 1);

    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Undo());
    const std::vector<std::string> undone = Pairs();
    EXPECT_EQ(PairTriples(), FreshPairs());
    EXPECT_EQ(std::count(undone.begin(), undone.end(), "A 1-2 T1 0/0"), 1);
    for (const std::string& pair : undone)
        EXPECT_EQ(pair.find("5/"), std::string::npos) << pair;

    ASSERT_TRUE(doc->Redo());
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(Pairs(), after);
}

TEST_F(MasterEditFixture, AddedClassAndSubjectPlacesReferToTheirItemsAndKeepCorrectionsThroughSave)
{
    ASSERT_TRUE(AddItem(2, NewRoom("1-3")));
    const CellSumRoomSubject2* added = ClassCell("1-3", "A");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetRefCell(0), Item(CellKind::Room, "1-3"));
    EXPECT_EQ(added->GetRefCell(1), Item(CellKind::Subject, "A"));

    ASSERT_TRUE(AddItem(1, NewSubject("B")));
    for (const char* room : {"1-1", "1-2", "1-3"}) {
        const CellSumRoomSubject2* cell = ClassCell(room, "B");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetRefCell(0), Item(CellKind::Room, room)) << room;
        EXPECT_EQ(cell->GetRefCell(1), Item(CellKind::Subject, "B")) << room;
    }
    for (const char* teacher : {"T1", "T2"}) {
        const CellSumTeacherSubject* cell = TeacherCell(teacher, "B");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetRefCell(0), Item(CellKind::Teacher, teacher)) << teacher;
        EXPECT_EQ(cell->GetRefCell(1), Item(CellKind::Subject, "B")) << teacher;
    }

    // A correction entered on the added class is written with the file and read back.
    ASSERT_TRUE(CorrectClassOnSummary(*doc, "1-3", "A", 3, 0));
    const docfile::Bytes bytes = docfile::SaveDocument(*doc);
    CTavorinDoc reopened;
    SetActiveDoc(&reopened);
    docfile::LoadDocument(reopened, bytes);
    EXPECT_EQ(reopened.GetSumRoomSubjectMatrix()
                  ->CorrectionAt(CPoint(reopened.GetSubjectList()->IndexOfName("A"), reopened.GetRoomList()->IndexOfName("1-3")))
                  .curr,
              3);
    reopened.ClearAll();
    SetActiveDoc(doc.get());
}

// A deletion recounts what it touched, and so does its undo.
class DeletionFixture : public MasterEditFixture {
protected:
    void Prepare() override
    {
        // X: team teaching that counts as A; 1-12: the two classes together; G: a week-pattern subject.
        auto& x = static_cast<CellSubject2&>(*Item(CellKind::Subject, "X"));
        x.m_teamTeaching = true;
        x.SetSameSubject(Item(CellKind::Subject, "A"));
        doc->GetRoomList()->SetCells({Item(CellKind::Room, "1-1"), Item(CellKind::Room, "1-2"), NewRoom("1-12")}, true);
        Item(CellKind::Room, "1-12")->SetMemberCells({Item(CellKind::Room, "1-1"), Item(CellKind::Room, "1-2")});
        doc->RebuildReferenceMap();
        doc->RebuildDerivedHeaders();
    }

public:
    DeletionFixture() { subjects = {"A", "X", "G"}; }
};

TEST_F(DeletionFixture, DeletingATeamTeachingSubjectTakesItsLessonsOutOfTheSubjectTheyStoodFor)
{
    ASSERT_TRUE(Put(Actual(), 0, "T1", "1-1", "X"));
    ASSERT_TRUE(Put(Actual(), 1, "T2", "1-2", "X"));
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 1);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 1);
    ASSERT_TRUE(DeleteItem(CellKind::Subject, "X"));
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 0);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 0);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 1);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 1);
}

TEST_F(DeletionFixture, DeletingACombinedClassTakesItsLessonsOutOfItsMembersAndRanksTheRestAgain)
{
    ASSERT_TRUE(Put(Actual(), 0, "T1", "1-12", "A"));
    ASSERT_TRUE(Put(Actual(), 1, "T1", "1-12", "A"));
    ASSERT_TRUE(Put(Actual(), 2, "T1", "1-1", "A"));
    // 1-1 3, 1-2 2 and 1-12 2: two values, the lower marked.
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 3);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 2);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currRank, -1);
    ASSERT_TRUE(DeleteItem(CellKind::Room, "1-12"));
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 1);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 0);
    // One class with a count: nothing to rank.
    EXPECT_EQ(ClassCell("1-2", "A")->m_currRank, 0);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 3);
    EXPECT_EQ(ClassCell("1-2", "A")->m_currNum, 2);
    EXPECT_EQ(ClassCell("1-12", "A")->m_currNum, 2);
}

TEST_F(DeletionFixture, DeletingTheSubjectOfAWeekPatternLessonFreesItsTeacher)
{
    MatrixBase2& week = *doc->GetTeacherScheduleMatrix(0);
    ASSERT_TRUE(PutLesson(*doc, week, CPoint(0, TeacherRow("T1")), "T1", "1-1", "G"));
    EXPECT_EQ(teacherSum->GetWorkSlotCount(), 1);
    EXPECT_EQ(teacherSum->GetFreeSlots(), (std::vector<std::int32_t>{0, 1}));
    ASSERT_TRUE(DeleteItem(CellKind::Subject, "G"));
    EXPECT_EQ(teacherSum->GetWorkSlotCount(), 0);
    EXPECT_EQ(teacherSum->GetFreeSlots(), (std::vector<std::int32_t>{0, 0}));
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(teacherSum->GetWorkSlotCount(), 1);
    EXPECT_EQ(teacherSum->GetFreeSlots(), (std::vector<std::int32_t>{0, 1}));
}

// A lesson of T1 in A, whose own planned correction is 2, brings it through every pair with a class
// it counts for: that of its class and, for a combined class, those of its members. A deletion, its
// undo and its redo leave every summary as a save and an open of the document count it, whether the
// store of entered corrections is empty or holds an entry of other places.
enum class Placed { InAClass, InACombinedClass, InTheWeekPattern };
enum class Deleted { Class, Teacher, Subject };

class DeletionWithASubjectsCorrection : public DeletionFixture,
                                        public ::testing::WithParamInterface<std::tuple<Placed, Deleted, bool>> {
protected:
    int PlannedCorrection(const std::string& teacher, const std::string& subject)
    {
        teacherSum->Update();
        const CellSumTeacherSubject* cell = TeacherCell(teacher, subject);
        return cell ? cell->m_planOffset : -1;
    }
};

TEST_P(DeletionWithASubjectsCorrection, LeavesEverySummaryAsAReopenCountsIt)
{
    const auto [placed, deleted, storeFilled] = GetParam();
    statetext::CountWholeYear(*doc);
    CellPtr a = Item(CellKind::Subject, "A")->Clone();
    static_cast<CellSubject2&>(*a).m_planOffset = 2;
    ASSERT_TRUE(DocOperations(*doc).SetHeaderCells({doc->GetSubjectList()->IndexOfName("A")}, {a}));
    if (storeFilled) {
        ASSERT_TRUE(CorrectClassOnSummary(*doc, "1-1", "G", 1, 1));
    }
    const std::string room = placed == Placed::InACombinedClass ? "1-12" : "1-2";
    if (placed == Placed::InTheWeekPattern) {
        doc->SetViewMatrixType(1);
        MatrixBase2* week = doc->GetCurrentMatrix().get();
        auto lesson = std::make_shared<CellClass2>(Item(CellKind::Teacher, "T1"), Item(CellKind::Room, room),
                                                   Item(CellKind::Subject, "A"));
        ASSERT_TRUE(DocOperations(*doc).SetCells({CPoint(0, TeacherRow("T1"))}, {lesson}, week));
        teacherSum->Update();
        ASSERT_GT(TeacherCell("T1", "A")->m_planNum, 0) << "the dated timetables take the week pattern's lesson";
    } else {
        ASSERT_TRUE(Put(doc->GetMatrixTeacherHourPlan().operator*(), 0, "T1", room, "A"));
    }
    // 1-12 counts for its members 1-1 and 1-2 too.
    const int before = placed == Placed::InACombinedClass ? 6 : 2;
    EXPECT_EQ(PlannedCorrection("T1", "A"), before);
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "");

    const char* names[] = {"1-2", "T1", "A"};
    const int kinds[] = {CellKind::Room, CellKind::Teacher, CellKind::Subject};
    const size_t which = static_cast<size_t>(deleted);
    ASSERT_TRUE(DeleteListItem(*doc, kinds[which], names[which]));
    // Without 1-2 the lesson of 1-2 names no class, and one of 1-12 counts for 1-12 and 1-1 alone.
    if (deleted == Deleted::Class) {
        EXPECT_EQ(PlannedCorrection("T1", "A"), placed == Placed::InACombinedClass ? 4 : 0);
    }
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "") << "deleted " << names[which];
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(PlannedCorrection("T1", "A"), before);
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "") << "undone deletion of " << names[which];
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "") << "redone deletion of " << names[which];
}

std::string DeletionCaseName(const ::testing::TestParamInfo<std::tuple<Placed, Deleted, bool>>& info)
{
    const char* placed[] = {"InAClass", "InACombinedClass", "InTheWeekPattern"};
    const char* deleted[] = {"ClassDeleted", "TeacherDeleted", "SubjectDeleted"};
    return std::string(placed[static_cast<int>(std::get<0>(info.param))]) +
           deleted[static_cast<int>(std::get<1>(info.param))] + (std::get<2>(info.param) ? "StoreFilled" : "StoreEmpty");
}

INSTANTIATE_TEST_SUITE_P(Cases, DeletionWithASubjectsCorrection,
                         ::testing::Combine(::testing::Values(Placed::InAClass, Placed::InACombinedClass,
                                                              Placed::InTheWeekPattern),
                                            ::testing::Values(Deleted::Class, Deleted::Teacher, Deleted::Subject),
                                            ::testing::Bool()),
                         DeletionCaseName);

TEST_F(DeletionFixture, NoSummaryKeepsADeletedClassAliveAndItsLessonsCountWithoutIt)
{
    ASSERT_TRUE(Put(Actual(), 0, "T1", "1-2", "A"));
    weekSum->Update();
    teacherSum->Update();
    std::weak_ptr<CellBase2> deleted = Item(CellKind::Room, "1-2");
    ASSERT_TRUE(DeleteItem(CellKind::Room, "1-2"));
    weekSum->Update();
    teacherSum->Update();
    classSum->Update();
    // The lesson names no class now: the teacher's class-less row has it.
    const int row = weekSum->FindRow(Item(CellKind::Subject, "A").get(), nullptr, Item(CellKind::Teacher, "T1").get());
    ASSERT_GE(row, 0);
    const auto* first = dynamic_cast<const CellSumSubjectRoomWeek*>(weekSum->GetCell(CPoint(0, row)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWeekNum(false, false, 0), 1);
    EXPECT_EQ(PairTriples(), FreshPairs());
    // The deletion's undo step keeps the class for its undo, and the class list what left it, so that a
    // reference stands for the class listed under the name it left with; nothing else does.
    doc->GetCommandManager().Clear();
    ASSERT_FALSE(deleted.expired());
    EXPECT_EQ(deleted.lock().use_count(), 2);
}

TEST_F(MasterEditFixture, PairRowsAreThoseOfAFreshBuildWhateverTheHistory)
{
    ASSERT_TRUE(Put(Actual(), 0, "T1", "1-1", "A"));
    EXPECT_EQ(PairTriples(), FreshPairs());
    const int correction = (weekSum->Update(), TeacherCell("T1", "A")->m_currOffset);
    ASSERT_TRUE(Put(Actual(), 1, "T2", "1-2", "A"));
    EXPECT_EQ(PairTriples(), FreshPairs());
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(PairTriples(), FreshPairs());
    EXPECT_EQ(TeacherCell("T1", "A")->m_currOffset, correction);
}

// Classes 1-1 to 1-6 and X, team teaching that counts as A: lessons, summary places and pairs keep
// naming the listed items through additions, deletions, renames, their undo and redo.
class ClassListFixture : public MasterEditFixture {
protected:
    void Prepare() override
    {
        auto& x = static_cast<CellSubject2&>(*Item(CellKind::Subject, "X"));
        x.m_teamTeaching = true;
        x.SetSameSubject(Item(CellKind::Subject, "A"));
        CellVector rooms{Item(CellKind::Room, "1-1"), Item(CellKind::Room, "1-2")};
        for (const char* name : {"1-3", "1-4", "1-5", "1-6"})
            rooms.push_back(NewRoom(name));
        doc->GetRoomList()->SetCells(rooms, true);
        doc->RebuildReferenceMap();
        doc->RebuildDerivedHeaders();
    }
    bool Put(int day, const std::string& teacher, const std::string& room, const std::string& subject)
    {
        return MasterEditFixture::Put(Actual(), day, teacher, room, subject);
    }
    std::string RoomAt(MatrixBase2& m, int day, const std::string& teacher)
    {
        const auto* lesson = dynamic_cast<const CellClass2*>(m.GetCell(CPoint(PeriodColumn(*doc, day, 1), TeacherRow(teacher))));
        return lesson && lesson->GetRoom() ? lesson->GetRoom()->GetName() : std::string("-");
    }
    bool AddRoom(const std::string& name) { return AddItem(-1, NewRoom(name)); }
    // One deletion of every class named, as the list editor deletes its selected rows.
    bool DeleteRooms(const std::vector<std::string>& names)
    {
        std::vector<int> rows;
        for (const std::string& name : names)
            rows.push_back(doc->GetRoomList()->IndexOfName(name));
        return DocOperations(*doc).DelHeaderCells(CellKind::Room, rows);
    }
    bool RenameRoom(const std::string& from, const std::string& to)
    {
        const int at = doc->GetRoomList()->IndexOfName(from);
        CellPtr renamed = doc->GetRoomList()->GetCells()[static_cast<size_t>(at)]->Clone();
        renamed->SetName(to);
        return DocOperations(*doc).SetHeaderCells({at}, {renamed});
    }
    // The class-by-subject places as "class subject actual/plan/week", as the summary keeps them.
    std::vector<std::string> ClassCounts()
    {
        std::vector<std::string> out;
        for (const CellRow& row : classSum->GetCells())
            for (const CellPtr& c : row) {
                const auto& cell = static_cast<const CellSumRoomSubject2&>(*c);
                const CellPtr room = cell.GetRefCell(0);
                const CellPtr subject = cell.GetRefCell(1);
                out.push_back(FormatStr("%s %s %d/%d/%d", room ? room->GetName().c_str() : "-",
                                        subject ? subject->GetName().c_str() : "-", cell.m_currNum, cell.m_planNum,
                                        cell.m_weekNum));
            }
        return out;
    }
    // The same after binding the summary afresh, which counts everything again.
    std::vector<std::string> RecountedClassCounts()
    {
        statetext::RecountAfresh(*doc);
        return ClassCounts();
    }

public:
    ClassListFixture() { subjects = {"A", "X"}; }
};

TEST_F(ClassListFixture, ALessonOfADeletedAddedClassStandsForTheClassListedUnderItsNameThroughASave)
{
    ASSERT_TRUE(AddRoom("1-7"));
    ASSERT_TRUE(Put(0, "T1", "1-7", "A"));
    // The addition's undo step still holds the class it added.
    ASSERT_TRUE(DeleteRooms({"1-7", "1-2"}));
    EXPECT_EQ(RoomAt(Actual(), 0, "T1"), "-");
    ExpectReferencesAreListed(*doc);
    ASSERT_TRUE(AddRoom("1-7"));
    EXPECT_EQ(RoomAt(Actual(), 0, "T1"), "1-7");
    ExpectReferencesAreListed(*doc);
    EXPECT_EQ(ClassCounts(), RecountedClassCounts());
    EXPECT_EQ(ClassCell("1-7", "A")->m_currNum, 1);

    const docfile::Bytes bytes = docfile::SaveDocument(*doc);
    CTavorinDoc reopened;
    SetActiveDoc(&reopened);
    docfile::LoadDocument(reopened, bytes);
    EXPECT_EQ(RoomAt(*reopened.GetMatrixTeacherHour(), 0, "T1"), "1-7");
    reopened.ClearAll();
    SetActiveDoc(doc.get());
}

TEST_F(ClassListFixture, RedoBringsBackAPairCorrectionWhenNothingReadThePairsBetween)
{
    ASSERT_TRUE(SetPairCorrection("A", "1-2", "T1", 5));
    // T2 has no pair for 1-1 yet: the lesson adds one.
    ASSERT_TRUE(Put(0, "T2", "1-1", "A"));
    const std::vector<std::string> after = Pairs();
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Redo());
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(Pairs(), after);
}

TEST_F(ClassListFixture, RenamingAClassWhoseDeletionWasUndoneKeepsItsLessons)
{
    ASSERT_TRUE(Put(0, "T1", "1-3", "A"));
    ASSERT_TRUE(Put(1, "T1", "1-3", "A"));
    ASSERT_TRUE(DeleteRooms({"1-3"}));
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(RenameRoom("1-3", "1-9"));
    EXPECT_EQ(RoomAt(Actual(), 0, "T1"), "1-9");
    EXPECT_EQ(RoomAt(Actual(), 1, "T1"), "1-9");
    ExpectReferencesAreListed(*doc);
    EXPECT_EQ(ClassCell("1-9", "A")->m_currNum, 2);
    EXPECT_EQ(ClassCounts(), RecountedClassCounts());
}

TEST_F(ClassListFixture, TeamTeachingCountsFollowTheSwitchAcrossAnUndoneClassDeletion)
{
    ASSERT_TRUE(Put(0, "T1", "1-1", "X"));
    classSum->SetSumWithTT(false);
    (void)ClassCounts();
    ASSERT_TRUE(AddRoom("1-7"));
    ASSERT_TRUE(DeleteRooms({"1-1"}));
    (void)ClassCounts();
    classSum->SetSumWithTT(true);
    (void)ClassCounts();
    ASSERT_TRUE(doc->Undo());
    const std::vector<std::string> kept = ClassCounts();
    EXPECT_EQ(kept, RecountedClassCounts());
    EXPECT_EQ(ClassCell("1-1", "A")->m_currNum, 1);
}

TEST_F(ClassListFixture, UndoneClassDeletionsGiveEverySummaryPlaceItsOwnClass)
{
    ASSERT_TRUE(Put(0, "T1", "1-5", "A"));
    ASSERT_TRUE(AddRoom("1-7"));
    ASSERT_TRUE(DeleteRooms({"1-7", "1-3"}));
    ASSERT_TRUE(doc->Undo());
    ExpectReferencesAreListed(*doc);
    EXPECT_EQ(ClassCell("1-5", "A")->m_currNum, 1);
    EXPECT_EQ(ClassCounts(), RecountedClassCounts());
}

// The actual lessons a document's class-by-subject summary counts for a class and subject, and its
// weekly summary for a pair over every week; -1 where there is no such place.
int ClassCount(CTavorinDoc& d, const std::string& room, const std::string& subject)
{
    const CPoint at(d.GetSubjectList()->IndexOfName(subject), d.GetRoomList()->IndexOfName(room));
    const auto* cell = dynamic_cast<const CellSumRoomSubject2*>(d.GetSummary<MatrixSumRoomSubject2>()->GetCell(at));
    return cell ? cell->m_currNum : -1;
}

int WeekTotal(CTavorinDoc& d, const std::string& subject, const std::string& room, const std::string& teacher)
{
    MatrixSumSubjectRoomWeek& sum = *d.GetSummary<MatrixSumSubjectRoomWeek>();
    sum.Update();
    const int row = sum.FindRow(Master(d, CellKind::Subject, subject).get(), Master(d, CellKind::Room, room).get(),
                                Master(d, CellKind::Teacher, teacher).get());
    if (row < 0)
        return -1;
    sum.RecalcPendingRows();
    int total = 0;
    for (const CellPtr& cell : sum.GetCells()[static_cast<size_t>(row)])
        total += static_cast<const CellSumSubjectRoomWeek&>(*cell).GetWeekNum(false, false, 0);
    return total;
}

// An item renamed to the name of a deleted one takes over the lessons that named the deleted one: every
// summary counts them at once, as a reopen does, whether or not a pane read its summary between the
// steps; the undo and redo of the rename likewise.
struct RenameToDeletedCase {
    int kind;
    const char* deleted;
    const char* renamed;
    // The lesson of T1, named after the deletion by the renamed item.
    const char* room;
    const char* subject;
    bool readBetween;
};

void PrintTo(const RenameToDeletedCase& c, std::ostream* out)
{
    *out << "rename " << c.renamed << " to deleted " << c.deleted << (c.readBetween ? ", read between" : "");
}

class RenameToDeletedName : public ClassListFixture, public ::testing::WithParamInterface<RenameToDeletedCase> {
protected:
    RenameToDeletedName() { subjects = {"A", "X", "B"}; }
    void ReadSummaries()
    {
        if (!GetParam().readBetween)
            return;
        classSum->Update();
        weekSum->Update();
        weekSum->RecalcPendingRows();
        teacherSum->Update();
    }
};

TEST_P(RenameToDeletedName, EverySummaryCountsTheLessonAtOnce)
{
    const RenameToDeletedCase& c = GetParam();
    ASSERT_TRUE(Put(0, "T1", c.room, c.subject));
    ReadSummaries();
    ASSERT_TRUE(DeleteListItem(*doc, c.kind, c.deleted));
    ReadSummaries();
    const int at = doc->GetHeaderCellList(c.kind)->IndexOfName(c.renamed);
    CellPtr renamed = doc->GetHeaderCellList(c.kind)->GetCells()[static_cast<size_t>(at)]->Clone();
    renamed->SetName(c.deleted);
    ASSERT_TRUE(DocOperations(*doc).SetHeaderCells({at}, {renamed}));
    ExpectReferencesAreListed(*doc);
    EXPECT_EQ(ClassCount(*doc, c.room, c.subject), 1);
    EXPECT_EQ(WeekTotal(*doc, c.subject, c.room, "T1"), 1);
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "");
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(ClassCount(*doc, c.room, c.subject), -1);
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "") << "undone";
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(ClassCount(*doc, c.room, c.subject), 1);
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "") << "redone";
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameToDeletedName,
                         ::testing::Values(RenameToDeletedCase{CellKind::Room, "1-2", "1-3", "1-2", "A", true},
                                           RenameToDeletedCase{CellKind::Room, "1-2", "1-3", "1-2", "A", false},
                                           RenameToDeletedCase{CellKind::Subject, "A", "B", "1-1", "A", true},
                                           RenameToDeletedCase{CellKind::Subject, "A", "B", "1-1", "A", false}),
                         [](const ::testing::TestParamInfo<RenameToDeletedCase>& info) {
                             return std::string(info.param.kind == CellKind::Room ? "Class" : "Subject") +
                                    (info.param.readBetween ? "ReadBetween" : "NothingReadBetween");
                         });

// 1選 names 1-2 and 1-3; with 1-2 deleted, a rename of 1-3 to 1-2 has both its members stand for 1-2, which
// it names once, and a rename of 1選 itself to 1-2 has it name itself, which stands for no member (a file
// cannot hold it): each class its lesson counts for has one period of it, also after a reopen.
struct NamedTwiceCase {
    const char* renamed;
    // The classes the lesson counts for afterwards, the combined class first, and its members' names.
    std::vector<std::string> counted;
    std::vector<std::string> members;
};

void PrintTo(const NamedTwiceCase& c, std::ostream* out) { *out << "rename " << c.renamed << " to 1-2"; }

class CombinedClassNamingAClassTwice : public ClassListFixture, public ::testing::WithParamInterface<NamedTwiceCase> {};

TEST_P(CombinedClassNamingAClassTwice, CountsItsLessonOnceForEachClass)
{
    CellPtr combined = NewRoom("1選");
    combined->SetMemberCells({Item(CellKind::Room, "1-2"), Item(CellKind::Room, "1-3")});
    ASSERT_TRUE(AddItem(-1, combined));
    ASSERT_TRUE(Put(0, "T1", "1選", "A"));
    ASSERT_TRUE(DeleteRooms({"1-2"}));
    ASSERT_TRUE(RenameRoom(GetParam().renamed, "1-2"));
    auto expectOnce = [&](CTavorinDoc& d, const char* where) {
        std::vector<std::string> members;
        for (const CellPtr& member : Master(d, CellKind::Room, GetParam().counted[0])->GetMemberCells())
            members.push_back(member->GetName());
        EXPECT_EQ(members, GetParam().members) << where;
        for (const std::string& room : GetParam().counted) {
            EXPECT_EQ(ClassCount(d, room, "A"), 1) << room << where;
            EXPECT_EQ(WeekTotal(d, "A", room, "T1"), 1) << room << where;
        }
    };
    expectOnce(*doc, "");
    EXPECT_EQ(TeacherCell("T1", "A")->m_currNum, 1);
    OnReopened([&](CTavorinDoc& reopened) { expectOnce(reopened, " reopened"); });
    EXPECT_EQ(statetext::FirstDifference(Reopened(), statetext::SummaryLines(*doc)), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CombinedClassNamingAClassTwice,
                         ::testing::Values(NamedTwiceCase{"1-3", {"1選", "1-2"}, {"1-2"}},
                                           NamedTwiceCase{"1選", {"1-2", "1-3"}, {"1-3"}}),
                         [](const ::testing::TestParamInfo<NamedTwiceCase>& info) {
                             return std::string(info.index == 0 ? "AMemberNamedTwice" : "ItselfNamed");
                         });

// Random lessons, corrections, class and subject changes, undo and redo: after every step the pair rows
// are a fresh build's and every summary holds what counting afresh gives; a whole history undone and
// redone gives back every correction.
class RandomMasterEdits : public MasterEditFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::string RandomName(int kind)
    {
        const HeaderCellListBase& list = *doc->GetHeaderCellList(kind);
        return list.GetCount() ? list.GetCells()[static_cast<size_t>(Pick(static_cast<int>(list.GetCount())))]->GetName()
                               : std::string();
    }
    std::string Step()
    {
        const int op = Pick(12);
        const std::string subject = RandomName(CellKind::Subject);
        const std::string room = Pick(5) ? RandomName(CellKind::Room) : std::string();
        const std::string teacher = Pick(2) ? "T1" : "T2";
        if (op < 4) {
            MatrixBase2& m = Pick(3) ? Actual() : *doc->GetMatrixTeacherHourPlan();
            PutLesson(*doc, m, CPoint(PeriodColumn(*doc, Pick(12), 1 + Pick(2)), TeacherRow(teacher)), teacher, room,
                      Pick(8) ? subject : std::string());
            return "lesson " + teacher + " " + room + " " + subject;
        }
        if (op == 4) {
            SetPairCorrection(subject, room, Pick(2) ? teacher : std::string(), Pick(5) - 2);
            return "pair correction " + subject + " " + room;
        }
        if (op == 5 && !room.empty()) {
            CorrectClassOnSummary(*doc, room, subject, Pick(5) - 2, 0);
            return "class correction " + subject + " " + room;
        }
        if (op == 6) {
            const std::string name = "C" + std::to_string(++added);
            AddItem(Pick(static_cast<int>(doc->GetRoomList()->GetCount()) + 1), NewRoom(name));
            return "add class " + name;
        }
        if (op == 7 && doc->GetRoomList()->GetCount() > 1) {
            DeleteItem(CellKind::Room, room.empty() ? RandomName(CellKind::Room) : room);
            return "delete class";
        }
        if (op == 8) {
            const std::string name = "S" + std::to_string(++added);
            AddItem(Pick(static_cast<int>(doc->GetSubjectList()->GetCount()) + 1), NewSubject(name));
            return "add subject " + name;
        }
        if (op == 9 && doc->GetSubjectList()->GetCount() > 1) {
            DeleteItem(CellKind::Subject, subject);
            return "delete subject " + subject;
        }
        if (op == 10) {
            doc->Undo();
            return "undo";
        }
        doc->Redo();
        return "redo";
    }
    // The counts, corrections and marks of a class or teacher summary, row by row.
    template <class Cell>
    static void AddRows(const CellGrid& grid, const std::function<CorrectionValues(const CPoint&, const Cell&)>& correction,
                        std::vector<std::string>& out)
    {
        for (size_t y = 0; y < grid.size(); ++y) {
            std::string line;
            for (size_t x = 0; x < grid[y].size(); ++x) {
                const auto& cell = static_cast<const Cell&>(*grid[y][x]);
                const CorrectionValues shown = correction(CPoint(static_cast<int>(x), static_cast<int>(y)), cell);
                line += FormatStr("%d/%d/%d/%d/%d/%d/%d/%d ", cell.m_currNum, cell.m_planNum, cell.m_weekNum, shown.curr,
                                  shown.plan, cell.m_currRank, cell.m_offsetRank, cell.m_weekRank);
            }
            out.push_back(line);
        }
    }
    // Every count, correction and mark of the three summaries, row by row.
    std::vector<std::string> Counts()
    {
        std::vector<std::string> out;
        AddRows<CellSumRoomSubject2>(
            classSum->GetCells(), [&](const CPoint& at, const CellSumRoomSubject2&) { return classSum->CorrectionAt(at); },
            out);
        AddRows<CellSumTeacherSubject>(
            teacherSum->GetCells(),
            [](const CPoint&, const CellSumTeacherSubject& cell) { return CorrectionValues{cell.m_currOffset, cell.m_planOffset}; },
            out);
        weekSum->RecalcPendingRows();
        for (const CellRow& row : weekSum->GetCells()) {
            std::string line;
            for (const CellPtr& c : row) {
                const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*c);
                for (int set = 0; set < 2; ++set)
                    line += FormatStr("%d/%d/%d/%d/%d ", cell.GetWeekNum(false, false, set),
                                      cell.GetYearTotalNum(false, false, set), cell.GetCorrectionNum(set),
                                      cell.GetOrder1Num(0, false, set), cell.GetOrder2Num(1, false, set));
            }
            out.push_back(line);
        }
        return out;
    }
    // The same after binding every summary afresh, which counts everything again.
    std::vector<std::string> Recounted()
    {
        statetext::RecountAfresh(*doc);
        return Counts();
    }
    // The corrections a user entered: the pairs' and the class-by-subject cells'.
    std::vector<std::string> Corrections()
    {
        std::vector<std::string> out = Pairs();
        const CellGrid& grid = classSum->GetCells();
        for (size_t y = 0; y < grid.size(); ++y)
            for (size_t x = 0; x < grid[y].size(); ++x) {
                const CellBase2& cell = *grid[y][x];
                out.push_back(cell.GetRefCell(0)->GetName() + " " + cell.GetRefCell(1)->GetName() + " " +
                              std::to_string(classSum->CorrectionAt(CPoint(static_cast<int>(x), static_cast<int>(y))).curr));
            }
        return out;
    }

    std::mt19937 rng{GetParam()};
    int added = 0;
};

TEST_P(RandomMasterEdits, SummariesAndPairsStayExactAndAWholeHistoryComesBack)
{
    for (int step = 0; step < 150; ++step) {
        const std::string what = Step();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_EQ(PairTriples(), FreshPairs());
        const std::vector<std::string> kept = Counts();
        ASSERT_EQ(kept, Recounted());
    }
    const std::vector<std::string> corrections = Corrections();
    // Steps undone last stay undone: redo only what undoing the whole history undid.
    int undone = 0;
    for (; doc->GetCommandManager().CanUndo(); ++undone)
        doc->Undo();
    ASSERT_EQ(PairTriples(), FreshPairs());
    for (int i = 0; i < undone; ++i)
        doc->Redo();
    EXPECT_EQ(Corrections(), corrections);
    EXPECT_EQ(Counts(), Recounted());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMasterEdits, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
