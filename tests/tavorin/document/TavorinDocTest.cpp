/*
 * Runs a real document through edits, undo, rebuilds and selection changes, and checks what its
 * cells and references report afterwards. An edit goes from a master list, which returns a done
 * command, through Record into the undo history, where Undo and Redo can reach it; contents set
 * with Load stay outside that history. References held by cells are expected to find their targets
 * again through the document's lists, so the fixture keeps its document active during a test.
 * Tests that need a target to vanish first drop their own shared pointers to it. The selection
 * tests add a one-row timetable and a receiver that counts notifications.
 */
#include "TavorinDoc.h"

#include "ActiveDocumentScope.h"
#include "Archive.h"
#include "CellSum.h"
#include "MatrixKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts notifications without looking at the document, so the tests can compare exact totals and
// notice both a missing and an extra one.
class SelectionSpy : public CTavorinDocReceiver {
public:
    void OnSelectionChanged(CTavorinDoc*) override { ++changed; }
    int changed = 0;
};

// A real document, active for the test, with helpers that add master cells the way the editor does.
class DocFixture : public ::testing::Test {
protected:
    // Appends a named cell as one undo step and returns what the list holds under that name, not
    // the object made here. The name should be new to the list, since the result is found by name
    // alone. The list is chosen by the cell's own type, so T must be a kind that has a master
    // list.
    template <class T>
    std::shared_ptr<T> Add(const std::string& name)
    {
        auto cell = std::make_shared<T>();
        cell->SetName(name);
        HeaderCellListPtr list = doc.GetHeaderCellList(cell->GetCellType());
        Record(list->AddCell(list->GetCount(), cell));
        return std::dynamic_pointer_cast<T>(list->GetCellByName(name));
    }

    // Builds a list outside the undo history (as loading does), so only the document holds its cells.
    template <class T>
    void Load(const std::vector<std::string>& names)
    {
        // At least one name is needed: the list is chosen from the first cell, and front() on an
        // empty vector is undefined.
        CellVector cells;
        for (const std::string& name : names) {
            auto cell = std::make_shared<T>();
            cell->SetName(name);
            cells.push_back(cell);
        }
        doc.GetHeaderCellList(cells.front()->GetCellType())->SetCells(cells, false);
    }
    template <class T>
    std::shared_ptr<T> Get(int kind, const std::string& name)
    {
        // The result is null both when the name is not found and when the cell found is not a T,
        // so kind and T have to agree.
        return std::dynamic_pointer_cast<T>(doc.GetHeaderCellList(kind)->GetCellByName(name));
    }

    // Records a done command as one undo step, as the edit transaction does.
    void Record(const std::shared_ptr<CommandBase>& command)
    {
        // A fatal assertion in a helper leaves only the helper. After a null command the test is
        // marked as failed, but the calling code still runs on.
        ASSERT_TRUE(command);
        auto step = std::make_shared<CommandList>();
        step->Add(command);
        doc.GetCommandManager().AddCommand(step);
    }

    // Takes a copy of the names in list order, so a later state can be compared with it even after
    // the cells themselves were replaced. A null entry shows as "<empty>" and still keeps its
    // place.
    std::vector<std::string> Names(int kind)
    {
        std::vector<std::string> names;
        for (const CellPtr& cell : doc.GetHeaderCellList(kind)->GetCells())
            names.push_back(cell ? cell->GetName() : "<empty>");
        return names;
    }

    // The order of these two members matters: members are destroyed in reverse, so the scope ends
    // while the document it refers to still exists.
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST(TavorinDocActive, FirstDocumentBecomesActiveAndLeavesWhenDestroyed)
{
    // Starts with no active document, so that the first one constructed below can take the place.
    SetActiveDoc(nullptr);
    {
        CTavorinDoc first;
        CTavorinDoc second;
        // Constructing the second document did not take the active place from the first.
        EXPECT_EQ(GetActiveDoc(), &first);
        EXPECT_EQ(GetActiveDocServices(), &first);
    }
    // Locals are destroyed in reverse, so the second document went before the first. Once the
    // active one is gone, neither getter may still return its address.
    EXPECT_EQ(GetActiveDoc(), nullptr);
    EXPECT_EQ(GetActiveDocServices(), nullptr);
}

TEST_F(DocFixture, MasterListsByKind)
{
    // These kinds have a master list, and its prototype reports the same kind it was asked for.
    // Add relies on this match when it picks a list from a new cell's type.
    for (int kind : {1, 2, 3, 4, 5, 8, 11, 12, 13, 16}) {
        HeaderCellListPtr list = doc.GetHeaderCellList(kind);
        ASSERT_TRUE(list) << kind;
        EXPECT_EQ(list->GetPrototype()->GetCellType(), kind);
    }
    for (int kind : {0, 6, 7, 9, 10, 14, 15, 17, 18, 19, 20})
        EXPECT_FALSE(doc.GetHeaderCellList(kind)) << kind;
    EXPECT_EQ(doc.GetYearTypeList()->GetMaxCount(), 7);
    EXPECT_EQ(doc.GetHourTypeList()->GetMaxCount(), 60);
}

TEST_F(DocFixture, LessonFindsItsSubjectAgainAfterDeleteIsUndone)
{
    auto teacher = Add<CellTeacher2>("佐藤");
    auto room = Add<CellRoom2>("1-1");
    // The subjects are loaded, not added, so that the undo history keeps no hold on them and the
    // deletion below can really let the object go.
    Load<CellSubject2>({"数学", "国語"});
    auto subject = Get<CellSubject2>(CellKind::Subject, "国語");
    CellClass2 lesson(teacher, room, subject);
    // The plain pointer serves only for comparison. The shared one has to be dropped, or this test
    // itself would keep the deleted subject alive.
    CellSubject2* original = subject.get();
    subject.reset();
    EXPECT_EQ(lesson.GetSubject(), original);

    Record(doc.GetSubjectList()->DelCell(1));
    EXPECT_EQ(lesson.GetSubject(), nullptr);
    // The name is put together from class, subject and teacher, here "1-1" + "国語" + "佐藤". With the
    // subject gone its part drops out and the other two remain.
    EXPECT_EQ(lesson.GetName(), "1-1佐藤");

    ASSERT_TRUE(doc.Undo());
    ASSERT_NE(lesson.GetSubject(), nullptr);
    // Compared by name and not with the earlier pointer, because the subject that undo puts back
    // need not be the same object.
    EXPECT_EQ(lesson.GetSubject()->GetName(), "国語");
    EXPECT_EQ(lesson.GetName(), "1-1国語佐藤");
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(lesson.GetSubject(), nullptr);
}

TEST_F(DocFixture, PeriodReferenceReBindsByDateAndPeriodNotByName)
{
    const Date week1(2024, 4, 1);
    const Date week2(2024, 4, 8);
    // Both periods have number 1 and differ only in their date, so a lookup that ignored the date
    // could return the wrong week.
    doc.GetHourList()->SetCells({std::make_shared<CellHour2>(week1, 1), std::make_shared<CellHour2>(week2, 1)}, true);
    CellPtr second = doc.GetHourList()->GetCells()[1];
    CellWeakRef ref(second);
    second.reset();
    // Replace both period objects by copies, as an undo would.
    CellVector copies;
    for (const CellPtr& c : doc.GetHourList()->GetCells())
        copies.push_back(c->Clone());
    doc.GetHourList()->SetCells(copies, true);
    CellPtr found = ref.Lock();
    ASSERT_TRUE(found);
    // The match is the copy at index 1, dated 8 April; the copy at index 0 has the same period
    // number but is dated 1 April.
    EXPECT_EQ(found, copies[1]);
    EXPECT_EQ(std::static_pointer_cast<CellHour2>(found)->GetDate(), week2);
    doc.GetHourList()->SetCells({copies[0]}, true);
    // The copy for the second week is still alive in copies and found, yet the reference gives
    // null: what counts is whether the list holds the period, not whether the object exists.
    EXPECT_EQ(ref.Lock(), nullptr);
}

TEST_F(DocFixture, GradeReferenceForgetsADeletedGradeAndFindsItWhenReAdded)
{
    Load<CellYearType>({"1年", "2年"});
    auto room = Add<CellRoom2>("2-1");
    room->GetYearTypeRef().SetName("2年");
    // "2年" is the second of the two grades, hence index 1, and the class takes its sort key from
    // the same position.
    EXPECT_EQ(room->GetYearTypeIndex(), 1);
    EXPECT_EQ(room->GetSortKey(), 1);

    Record(doc.GetYearTypeList()->DelCell(1));
    // With the grade gone the reference reads as empty and the index as -1, though the room itself
    // was not edited.
    EXPECT_EQ(room->GetYearTypeRef().GetName(), "");
    EXPECT_EQ(room->GetYearTypeIndex(), -1);
    Add<CellYearType>("2年");
    // The room's reference is not set again. A new grade with the old name is enough, and as it is
    // appended after "1年" it gets index 1 once more.
    EXPECT_EQ(room->GetYearTypeRef().GetName(), "2年");
    EXPECT_EQ(room->GetYearTypeIndex(), 1);
}

TEST_F(DocFixture, LastGradeSettingMapsUnknownGradesToTheLast)
{
    for (const char* g : {"1年", "2年", "3年"})
        Add<CellYearType>(g);
    EXPECT_EQ(GetYearTypeIndex("4年"), -1);
    EXPECT_EQ(GetYearTypeIndex("2年"), 1);
    SetLastYearRoom2DefaultFlag(true);
    // With the flag set, the unknown "4年" gives 2, the last index of three grades, where it gave
    // -1 before. Known names keep their own index.
    EXPECT_EQ(GetYearTypeIndex("4年"), 2);
    EXPECT_EQ(GetYearTypeIndex("2年"), 1);
    EXPECT_EQ(GetYearTypeName(2), "3年");
    // Indexes just past the end and below zero give an empty name instead of reading outside the
    // list.
    EXPECT_EQ(GetYearTypeName(3), "");
    EXPECT_EQ(GetYearTypeName(-1), "");
}

TEST_F(DocFixture, CompositeClassLowestGradeIgnoresNoGrade)
{
    for (const char* g : {"1年", "2年", "3年"})
        Add<CellYearType>(g);
    auto a = Add<CellRoom2>("3-1");
    auto b = Add<CellRoom2>("1-1");
    a->GetYearTypeRef().SetName("3年");
    b->GetYearTypeRef().SetName("1年");
    CellRoom2 joint;
    joint.SetMemberCells({a, b});
    // The composite has no grade of its own, so its plain index is -1. The lowest grade comes from
    // the members, with indexes 2 and 0, which makes 0.
    EXPECT_EQ(joint.GetYearTypeIndex(), -1);
    EXPECT_EQ(joint.GetMinYearTypeIndex(), 0);
    EXPECT_TRUE(joint.HasYearType(2));
    EXPECT_FALSE(joint.HasYearType(1));
    CellRoom2 alone;
    // Without members or a grade the answer has to stay -1; a 0 would claim the first grade.
    EXPECT_EQ(alone.GetMinYearTypeIndex(), -1);
}

TEST_F(DocFixture, ClassRecordStoresGradeIndexAndNameAndOldRecordsBindByIndex)
{
    Add<CellYearType>("1年");
    Add<CellYearType>("2年");
    CellRoom2 room;
    room.SetName("A");
    room.GetYearTypeRef().SetName("2年");
    CArchive out(CArchive::store);
    SerializeArchive so(out, DocFormat::kCurrent);
    room.Serialize(so);
    // grade index 1, lesson check, always in sums, then "2年" in CP932
    const std::vector<std::uint8_t> tail{1, 0, 0, 0, 1, 1, 3, '2', 0x94, 0x4E};
    const std::vector<std::uint8_t>& data = out.GetData();
    // Guards the pointer arithmetic below, which steps back ten bytes from the end. Only this tail
    // is compared, so the test does not fix the fields before it.
    ASSERT_GE(data.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), data.end() - static_cast<std::ptrdiff_t>(tail.size())));

    // Format 5 has the index only; the kind byte is read by the list reader before the cell exists.
    CArchive in(CArchive::load, {1, 'B', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 1, 1});
    SerializeArchive si(in, 5);
    CellRoom2 loaded;
    loaded.Serialize(si);
    // Nothing may be left over: a reader that expected the newer grade name here would not end
    // exactly at the last byte.
    EXPECT_EQ(in.BytesLeft(), 0u);
    // The record has only index 1, so the name has to come from the document's grade list. The
    // grades must therefore be in place before such a record is read.
    EXPECT_EQ(loaded.GetYearTypeRef().GetName(), "2年");
}

TEST_F(DocFixture, SelectingALessonSelectsRelatedCompositeClasses)
{
    auto teacher = Add<CellTeacher2>("佐藤");
    auto subject = Add<CellSubject2>("体育");
    auto r1 = Add<CellRoom2>("1-1");
    auto r2 = Add<CellRoom2>("1-2");
    auto joint = std::make_shared<CellRoom2>();
    joint->SetName("1-1+1-2");
    joint->SetMemberCells({r1, r2});
    Record(doc.GetRoomList()->AddCell(2, joint));
    auto stored = doc.GetRoomList()->GetCellByName("1-1+1-2");
    // The relation works in both directions: a member class finds the composite, and the composite
    // finds its two members.
    EXPECT_EQ(doc.FindReferringCells(r1.get()), (CellVector{stored}));
    EXPECT_EQ(doc.FindReferringCells(stored.get()).size(), 2u);

    CellClass2 lesson(teacher, r1, subject);
    lesson.SetSelect(true);
    // Selecting the lesson of 1-1 also marks the composite that contains 1-1, but does not go on
    // from there to the other member, 1-2.
    EXPECT_TRUE(stored->IsSelect());
    EXPECT_TRUE(r1->IsSelect());
    EXPECT_FALSE(r2->IsSelect());
    EXPECT_TRUE(subject->IsSelect());
    EXPECT_TRUE(teacher->IsSelect());
    lesson.SetSelect(false);
    EXPECT_FALSE(stored->IsSelect());

    // Deleting the composite class drops the relation.
    Record(doc.GetRoomList()->DelCell(2));
    EXPECT_TRUE(doc.FindReferringCells(r1.get()).empty());
}

TEST_F(DocFixture, FieldNameExpandsGradePlaceholder)
{
    Add<CellYearType>("中1");
    CellFldName field("任意３\r\n$YEAR0/$YEAR0", 12, 1, 2, 3);
    field.m_gradeSlot = 0;
    // Slot 0 puts the name of the first grade in both places where the placeholder stands.
    EXPECT_EQ(field.GetExpandedName(), "任意３\r\n中1/中1");
    field.m_gradeSlot = 1;
    // The only grade has index 0, so slot 1 leaves the text as it is, placeholder included.
    EXPECT_EQ(field.GetExpandedName(), "任意３\r\n$YEAR0/$YEAR0");
}

TEST_F(DocFixture, SubjectFromHourTypeFindsItsTwinByName)
{
    auto same = Add<CellSubject2>("学活");
    // The third string names the subject already in the list. The subject made from this type must
    // lead back to that very object, not to an equal one.
    auto type = std::make_shared<CellHourType>("学級", "", "学活", 0, false, true, false, false);
    auto subject = std::dynamic_pointer_cast<CellSubject2>(CreateSubjectFromHourType(type));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->GetSameSubject(), same);
}

TEST_F(DocFixture, UndoAndRedoReturnTheListsToEqualStates)
{
    Add<CellSubject2>("国語");
    Add<CellSubject2>("数学");
    const std::vector<std::string> before = Names(CellKind::Subject);
    auto renamed = std::make_shared<CellSubject2>();
    renamed->SetName("算数");
    renamed->m_currOffset = 4;
    // The three steps in order: "国語, 数学" becomes "国語, 算数", the swap makes it "算数, 国語", and the
    // last one appends "理科".
    Record(doc.GetSubjectList()->SetCell(1, renamed));
    Record(doc.GetSubjectList()->SwapCell(0, 1));
    Add<CellSubject2>("理科");
    const std::vector<std::string> after = Names(CellKind::Subject);
    EXPECT_EQ(after, (std::vector<std::string>{"算数", "国語", "理科"}));

    // Three undos take back just these steps and leave the two additions from the start of the
    // test in place.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Names(CellKind::Subject), before);
    // The names alone would not show whether other fields return too, so the offset is checked: 0
    // after undo and, after redo, 4 at index 0, where the swap moved the cell.
    EXPECT_EQ(std::static_pointer_cast<CellSubject2>(doc.GetSubjectList()->GetCells()[1])->m_currOffset, 0);
    while (doc.Redo()) {
    }
    EXPECT_EQ(Names(CellKind::Subject), after);
    EXPECT_EQ(std::static_pointer_cast<CellSubject2>(doc.GetSubjectList()->GetCells()[0])->m_currOffset, 4);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocFixture, PairListKeepsPairsWhoseSubjectsShareAShortName)
{
    auto teacher = Add<CellTeacher2>("佐藤");
    auto room = Add<CellRoom2>("1-1");
    // Both subjects have the short name "数", and pair names are built from it, so the two pairs
    // end up with one name and only their teacher, room and subject tell them apart.
    auto a = std::make_shared<CellSubject2>("数学", "数", true, false, true, true, false, false, false, 0);
    auto b = std::make_shared<CellSubject2>("数学演習", "数", true, false, true, true, false, false, false, 0);
    doc.GetSubjectList()->SetCells({a, b}, false);
    teacher->AddSubject(a);
    teacher->AddSubject(b);
    // The pair list is built by the document from the teachers' subjects.
    HeaderCellListPtr pairs = doc.GetHeaderCellList(CellKind::SubjectRoom);
    CellPtr pairA = FindSubjectRoom(pairs->GetCells(), teacher.get(), room.get(), a.get());
    CellPtr pairB = FindSubjectRoom(pairs->GetCells(), teacher.get(), room.get(), b.get());
    ASSERT_TRUE(pairA && pairB);
    ASSERT_NE(pairA, pairB);
    EXPECT_EQ(pairA->GetName(), pairB->GetName());
    // By name the first pair answers, as files that name a pair only by its name expect.
    EXPECT_EQ(doc.FindMasterCell(CellKind::SubjectRoom, "数1-1佐藤"), pairA);

    // Corrections follow each pair by its triple through a rebuild, not by the shared name.
    const auto shown = [&](const CellPtr& pair) {
        // Reads the correction through the pair's own three references, so the same check works
        // for a pair from before or after the rebuild.
        return doc.GetCorrections().OfPair(pair->PeekRefCell(0), pair->PeekRefCell(1), pair->PeekRefCell(2)).curr;
    };
    doc.PutCorrection(CorrectionPlace::OfPair(teacher, room, b), CorrectionValues{2, 0});
    EXPECT_EQ(shown(pairB), 2);
    EXPECT_EQ(shown(pairA), 0);
    EXPECT_TRUE(doc.ResetSubjectRoomList());
    pairs = doc.GetHeaderCellList(CellKind::SubjectRoom);
    auto rebuiltA = std::dynamic_pointer_cast<CellSubjectRoom>(FindSubjectRoom(pairs->GetCells(), teacher.get(), room.get(), a.get()));
    auto rebuiltB = std::dynamic_pointer_cast<CellSubjectRoom>(FindSubjectRoom(pairs->GetCells(), teacher.get(), room.get(), b.get()));
    ASSERT_TRUE(rebuiltA && rebuiltB);
    // The old pair is still held here, so its address cannot have been reused and a different
    // pointer proves that a new object was made.
    EXPECT_NE(rebuiltB, pairB);
    EXPECT_EQ(shown(rebuiltA), 0);
    EXPECT_EQ(shown(rebuiltB), 2);
}

// New contents (a file read over the open one) bring their own corrections: the pairs of the contents
// before, whose items have the same names, give them none.
TEST_F(DocFixture, NewContentsStartWithoutTheCorrectionsOfTheContentsBefore)
{
    // The full names differ while the short name given below is the same for the three, so pair
    // names cannot tell the pairs apart.
    const std::vector<std::string> subjectNames = {"数学", "数学演習", "数学基礎"};
    // Fresh objects each time, as a load makes them.
    const auto fill = [&](size_t subjects) {
        auto room = std::make_shared<CellRoom2>();
        room->SetName("1-1");
        doc.GetRoomList()->SetCells({room}, false);
        CellVector list;
        for (size_t i = 0; i < subjects; ++i)
            list.push_back(std::make_shared<CellSubject2>(subjectNames[i], "数", true, false, true, true, false, false,
                                                          false, 0));
        doc.GetSubjectList()->SetCells(list, false);
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName("佐藤");
        for (const CellPtr& subject : list)
            teacher->AddSubject(subject);
        doc.GetTeacherList()->SetCells({teacher}, false);
    };
    // Looks the pair up anew on each call, so no pair from before ResetContents is used after it.
    // The result can be null; shown does not check that, which is why the loops assert the pair
    // first.
    const auto pair = [&](size_t subject) {
        HeaderCellListPtr pairs = doc.GetHeaderCellList(CellKind::SubjectRoom);
        return std::dynamic_pointer_cast<CellSubjectRoom>(
            FindSubjectRoom(pairs->GetCells(), doc.GetTeacherList()->GetCells()[0].get(),
                            doc.GetRoomList()->GetCells()[0].get(), doc.GetSubjectList()->GetCells()[subject].get()));
    };
    const auto shown = [&](size_t subject) {
        const auto p = pair(subject);
        return doc.GetCorrections().OfPair(p->PeekRefCell(0), p->PeekRefCell(1), p->PeekRefCell(2));
    };
    fill(2);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(pair(i));
        doc.PutCorrection(CorrectionPlace::OfPair(doc.GetTeacherList()->GetCells()[0], doc.GetRoomList()->GetCells()[0],
                                                  doc.GetSubjectList()->GetCells()[i]),
                          CorrectionValues{3 - static_cast<int>(i), -1});
        EXPECT_EQ(shown(i).curr, 3 - static_cast<int>(i));
    }
    doc.ResetContents();
    // The first two subjects repeat the old names and the third is new. A correction kept by name
    // would turn up again here as 3 or 2 instead of 0.
    fill(3);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(pair(i));
        EXPECT_EQ(shown(i).curr, 0) << subjectNames[i];
        EXPECT_EQ(shown(i).plan, 0) << subjectNames[i];
    }
    EXPECT_TRUE(doc.GetCorrections().NoEntryShown());
    doc.ResetContents();
}

TEST_F(DocFixture, BringUpToDateRefreshesCachedGradeNames)
{
    Load<CellYearType>({"1年"});
    auto room = Add<CellRoom2>("1-1");
    room->GetYearTypeRef().SetName("1年");
    // Called only for its effect: it leaves "1年" as the cached name that the rename below makes
    // outdated.
    room->GetYearTypeRef().GetName();
    auto renamed = std::make_shared<CellYearType>();
    renamed->SetName("第1学年");
    Record(doc.GetYearTypeList()->SetCell(0, renamed));
    // Replacing the grade does not touch the cached name; it changes only when BringUpToDate runs.
    EXPECT_EQ(room->GetYearTypeRef().GetCachedName(), "1年");
    doc.BringUpToDate();
    EXPECT_EQ(room->GetYearTypeRef().GetCachedName(), "第1学年");
}

// A teachers x periods timetable bound to the document's lists.
class SelectionFixture : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        teacher = Add<CellTeacher2>("佐藤");
        room = Add<CellRoom2>("1-1");
        subject = Add<CellSubject2>("国語");
        // The timetable takes the period and teacher lists, so both are filled before Init: one
        // teacher row by two periods, matching the grid of one row with two lessons.
        doc.GetHourList()->SetCells({std::make_shared<CellHour2>(Date(2024, 4, 1), 1),
                                     std::make_shared<CellHour2>(Date(2024, 4, 1), 2)},
                                    true);
        lessonA = std::make_shared<CellClass2>(teacher, room, subject);
        lessonB = std::make_shared<CellClass2>(teacher, room, subject);
        CellGrid grid{CellRow{lessonA, lessonB}};
        matrix.Init(doc.GetHourList(), doc.GetTeacherList(), grid, std::make_shared<CellClass2>());
        doc.AddReceiver(&spy);
    }

    std::shared_ptr<CellTeacher2> teacher;
    std::shared_ptr<CellRoom2> room;
    std::shared_ptr<CellSubject2> subject;
    std::shared_ptr<CellClass2> lessonA, lessonB;
    MatrixTeacherHour2 matrix;
    SelectionSpy spy;
};

TEST_F(SelectionFixture, AddingALessonAppendsAndAColumnHeaderReplaces)
{
    // An empty selection put on top of an empty one is no change: it returns false and sends no
    // notification.
    EXPECT_FALSE(doc.SetSelection({}, true));
    EXPECT_EQ(spy.changed, 0);
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(&matrix, CPoint(0, 0), SELKIND_CELL), false));
    EXPECT_TRUE(matrix.GetCell(CPoint(0, 0))->IsSelect());
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(&matrix, CPoint(1, 0), SELKIND_CELL), true));
    EXPECT_EQ(doc.GetSelection().size(), 2u);
    // Already selected: no second record.
    doc.SelectCell(SelCellInfo(&matrix, CPoint(1, 0), SELKIND_CELL), true);
    EXPECT_EQ(doc.GetSelection().size(), 2u);
    EXPECT_TRUE(doc.IsCellSelected(matrix.GetCell(CPoint(1, 0))));

    // A period header is another kind: the selection is replaced by a whole-column record.
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(&matrix, CPoint(1, -1), SELKIND_CELL), true));
    ASSERT_EQ(doc.GetSelection().size(), 1u);
    EXPECT_EQ(doc.GetSelection()[0].GetKind(), SELKIND_COL);
    EXPECT_FALSE(matrix.GetCell(CPoint(0, 0))->IsSelect());
    EXPECT_TRUE(matrix.GetCell(CPoint(1, 0))->IsSelect());
    // The total equals the four SelectCell calls so far, including the repeated one that added no
    // record.
    EXPECT_EQ(spy.changed, 4);

    // The lesson at (0, 0) has no record of its own now, so nothing is removed and the count does
    // not move; only the next call raises it to 5.
    EXPECT_FALSE(doc.RemoveFromSelection({SelCellInfo(&matrix, CPoint(0, 0), SELKIND_CELL)}));
    EXPECT_TRUE(doc.RemoveFromSelection({SelCellInfo(&matrix, CPoint(1, -1), SELKIND_COL)}));
    EXPECT_TRUE(doc.GetSelection().empty());
    EXPECT_FALSE(matrix.GetCell(CPoint(1, 0))->IsSelect());
    EXPECT_EQ(spy.changed, 5);
    doc.ClearSelection();
    // Unlike the empty SetSelection at the start, ClearSelection notifies even though nothing was
    // selected any more.
    EXPECT_EQ(spy.changed, 6);
}

TEST_F(SelectionFixture, DragAndSwapMarksReplaceTheirSets)
{
    const CellPtr a = matrix.GetCellPtr(CPoint(0, 0));
    const CellPtr b = matrix.GetCellPtr(CPoint(1, 0));
    // The return value is the number of cells marked by this call. Drag marks are kept in flag 3
    // and swap marks in flag 4.
    EXPECT_EQ(doc.SetDragMarks({{CPoint(0, 0), a}, {CPoint(1, 0), b}}), 2u);
    EXPECT_TRUE(a->GetFlag3() && b->GetFlag3());
    EXPECT_EQ(doc.SetDragMarks({{CPoint(1, 0), b}}), 1u);
    // The new set leaves out the first lesson, so its mark goes without a separate call to clear
    // it; an empty set clears what is left.
    EXPECT_FALSE(a->GetFlag3());
    EXPECT_TRUE(b->GetFlag3());
    EXPECT_EQ(doc.SetDragMarks({}), 0u);
    EXPECT_FALSE(b->GetFlag3());
    EXPECT_EQ(doc.SetSwapMarks({{CPoint(0, 0), a}}), 1u);
    EXPECT_TRUE(a->GetFlag4());
    doc.ClearSwapMarks();
    EXPECT_FALSE(a->GetFlag4());
}

} // namespace
