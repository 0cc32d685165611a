/*
 * Tests of the cell classes: their names and short names, selection and mark flags, copying and
 * comparing, references to other cells, and change times. Cells are owned through shared pointers,
 * while the references between them are weak, so several tests drop an owner to see what the
 * referring cell still reports. Two things are shared by the whole process: the count of selected
 * cells, which its test therefore compares with a starting value, and change tracking, which each
 * test that turns it on turns off again. Where times matter exactly, a pinned clock moves only
 * when told to.
 */
#include "CellBase2.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

// Declare it before the cells that report to it, so that it outlives them: a selected cell still
// calls its parent while being destroyed.
class ParentSpy : public CellBase2ParentEventReceiver {
public:
    void OnCellSelectChanged(CellBase2*) override { ++selectChanged; }
    void OnCellChanged(CellBase2*) override { ++changed; }
    int selectChanged = 0;
    int changed = 0;
};

// A subject that counts its hook calls.
class HookedSubject : public CellSubject2 {
public:
    // The overrides count and do nothing else, so a test sees when the cell calls each hook
    // without any effect of the base class's hooks.
    void PropagateSelect() override { ++propagated; }
    void RefreshSelect() override { ++refreshed; }
    int propagated = 0;
    int refreshed = 0;
};

// Gives back a shared owner because references are weak: the caller has to keep it for as long as
// a reference should resolve.
std::shared_ptr<CellSubject2> Subject(const std::string& name)
{
    auto s = std::make_shared<CellSubject2>();
    s->SetName(name);
    return s;
}

TEST(CellBase, ShortNameFollowsTheNameUntilSetApart)
{
    auto s = std::make_shared<CellTeacher2>();
    s->SetName("佐藤", "佐藤花子");
    EXPECT_EQ(s->GetShortName(), "佐藤花子");
    // The short name changes from 佐藤花子 to 佐藤, so the call reports a change. As it now equals the
    // name, nothing is stored: the raw short name is empty and reading falls back to the name.
    EXPECT_TRUE(s->SetShortName("佐藤"));
    EXPECT_FALSE(s->SetShortName("佐藤"));
    EXPECT_EQ(s->GetRawShortName(), "");
    EXPECT_EQ(s->GetShortName(), "佐藤");
    EXPECT_TRUE(s->SetShortName("花子"));
    // Clearing a short name that was set apart counts as a change, and the name 佐藤 shows through
    // again.
    EXPECT_TRUE(s->SetShortName(""));
    EXPECT_EQ(s->GetShortName(), "佐藤");
}

TEST(CellBase, SetNameWithTheSameNameOnlySetsTheShortNameAndDoesNotTouch)
{
    PinnedSteadyClock clock;
    ParentSpy parent;
    auto s = Subject("国語");
    s->SetParent(&parent);
    const std::int64_t before = s->GetChangeTime();
    // The clock has to move first, else a touch would write the same time as before and go
    // unnoticed.
    clock.Advance(std::chrono::milliseconds(5));
    // True tells of the changed short name only; the change time and the parent's count below stay
    // as they were. A new name moves both.
    EXPECT_TRUE(s->SetName("国語", "国"));
    EXPECT_FALSE(s->SetName("国語", "国"));
    EXPECT_EQ(s->GetChangeTime(), before);
    EXPECT_EQ(parent.changed, 0);
    EXPECT_TRUE(s->SetName("数学", "数"));
    EXPECT_GT(s->GetChangeTime(), before);
    EXPECT_EQ(parent.changed, 1);
    s->SetParent(nullptr);
}

TEST(CellBase, SetSelectPropagatesAlwaysAndTellsTheParentOnChangeOnly)
{
    ParentSpy parent;
    HookedSubject s;
    s.SetParent(&parent);
    EXPECT_TRUE(s.SetSelect(true));
    EXPECT_EQ(parent.selectChanged, 1);
    EXPECT_FALSE(s.SetSelect(true));
    EXPECT_EQ(parent.selectChanged, 1);
    // Both calls propagated, although the second changed nothing and returned false.
    EXPECT_EQ(s.propagated, 2);
    EXPECT_TRUE(s.IsSelect());
    // The first read after selecting brings the refresh count to 1; the second read must not
    // refresh again.
    EXPECT_EQ(s.refreshed, 1);
    EXPECT_TRUE(s.IsSelect());
    EXPECT_EQ(s.refreshed, 1);
    EXPECT_TRUE(s.SetFlag3(true));
    EXPECT_FALSE(s.SetFlag3(true));
    EXPECT_TRUE(s.SetFlag4(true));
    // One call for the selection and one for each of the two marks; the repeated SetFlag3 adds
    // none.
    EXPECT_EQ(parent.selectChanged, 3);
    EXPECT_EQ(s.propagated, 2); // marks do not propagate
    EXPECT_TRUE(s.GetFlag3());
    EXPECT_TRUE(s.GetFlag4());
    // The marks occupy bits of their own beside the selection, so setting one leaves the others
    // standing.
    EXPECT_EQ(s.GetFlags(), CellBase2::FlagSelect | CellBase2::FlagDrag | CellBase2::FlagCandidate);
    s.SetParent(nullptr);
}

TEST(CellBase, DestroyingASelectedCellTellsItsParent)
{
    ParentSpy parent;
    {
        auto s = Subject("国語");
        s->SetParent(&parent);
        s->SetSelect(true);
    }
    // One call came from selecting, the second from the destruction, which takes a selected cell
    // away.
    EXPECT_EQ(parent.selectChanged, 2);
    {
        auto s = Subject("数学");
        s->SetParent(&parent);
    }
    // This cell was never selected, so its end goes unreported and the count stays at 2.
    EXPECT_EQ(parent.selectChanged, 2);
}

TEST(CellBase, CloneIsUnselectedAndAssignmentCopiesSelection)
{
    auto room = std::make_shared<CellRoom2>();
    room->SetName("1-1");
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName("佐藤");
    auto subject = Subject("国語");
    CellClass2 lesson(teacher, room, subject);
    lesson.SetFreeComment("");
    lesson.SetEmphasis(true);

    CellPtr clone = lesson.Clone();
    EXPECT_TRUE(clone->IsEqual(lesson));
    lesson.SetSelect(true);
    // Cloning drops the selection while equality compares it, so a clone of a selected cell
    // differs from its original until that is deselected.
    CellPtr selectedClone = lesson.Clone();
    EXPECT_FALSE(selectedClone->IsSelect());
    EXPECT_FALSE(selectedClone->IsEqual(lesson));
    lesson.SetSelect(false);
    lesson.SetFlag3(true);
    // The same holds for a mark: the clone does not carry it, and equality notices.
    EXPECT_FALSE(lesson.Clone()->IsEqual(lesson));
    lesson.SetFlag3(false);
    lesson.SetSelect(true);

    CellClass2 target;
    target = lesson;
    EXPECT_TRUE(target.IsSelect());
    EXPECT_TRUE(target.IsEqual(lesson));
    // Assignment copies the references, not the cells behind them: both lessons name the same
    // subject object.
    EXPECT_EQ(target.GetSubject(), subject.get());
    // The name is put together as room, subject, teacher, which is not the constructor's order of
    // teacher, room, subject.
    EXPECT_EQ(target.GetName(), "1-1国語佐藤");
    target.SetSelect(false);
    lesson.SetSelect(false);
}

TEST(CellBase, TheCountOfSelectedCellsFollowsEveryWayTheFlagChanges)
{
    // The count covers every live cell of the process, so only the difference from here is
    // compared.
    const std::int64_t before = CellBase2::SelectedCellCount();
    std::shared_ptr<CellSubject2> a = Subject("国語");
    std::shared_ptr<CellSubject2> b = Subject("数学");
    CellPtr clone;
    const struct {
        const char* step;
        std::function<void()> act;
        int selected;
    } steps[] = {
        {"select", [&] { a->SetSelect(true); }, 1},
        {"select again", [&] { a->SetSelect(true); }, 1},
        {"clone of a selected cell", [&] { clone = a->Clone(); }, 1},
        {"assign a selected cell", [&] { *b = *a; }, 2},
        {"assign it again", [&] { *b = *a; }, 2},
        {"destroy a selected cell", [&] { a.reset(); }, 1},
        {"assign an unselected cell", [&] { static_cast<CellBase2&>(*b) = *clone; }, 0},
        {"a mark is no selection", [&] { b->SetFlag3(true); }, 0},
    };
    // The steps build on each other and must run in this order. Assigning makes b the second
    // selected cell; destroying a leaves one; the clone taken in the third step is unselected, so
    // assigning it to b brings the count to 0.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(CellBase2::SelectedCellCount() - before, s.selected) << s.step;
    }
}

// Short names, members and comments are held apart from the cell; a copy must own its own.
TEST(CellBase, CopiesOwnTheirShortNameMembersAndComment)
{
    auto a = Subject("国語");
    auto b = Subject("数学");
    CellRoom2 composite;
    composite.SetName("1-1");
    composite.SetShortName("一");
    composite.SetMemberCells({a, b});
    CellPtr clone = composite.Clone();
    CellRoom2 assigned;
    assigned = composite;
    // The clone and the assigned copy go through the same changes. The original is checked after
    // each, so the second pass would also show damage done by the first.
    for (CellBase2* copy : {clone.get(), static_cast<CellBase2*>(&assigned)}) {
        EXPECT_TRUE(copy->IsEqual(composite));
        copy->SetShortName("壱");
        copy->SetMemberCells({b});
        EXPECT_EQ(composite.GetShortName(), "一");
        EXPECT_EQ(composite.GetMemberCells(), (CellVector{a, b}));
        copy->SetShortName("");
        EXPECT_EQ(copy->GetShortName(), "1-1");
        EXPECT_EQ(copy->GetRawShortName(), "");
    }

    CellClass2 lesson;
    lesson.SetFreeComment("遠足");
    // Cloned before the comment is cleared, so the clone must still hold 遠足 afterwards.
    CellPtr lessonClone = lesson.Clone();
    lesson.SetFreeComment("");
    EXPECT_EQ(static_cast<CellClass2&>(*lessonClone).GetFreeComment(), "遠足");
    EXPECT_EQ(lesson.GetName(), "");
}

TEST(CellBase, AssignmentAndEqualityRefuseOtherKinds)
{
    auto subject = Subject("国語");
    CellRoom2 room;
    room.SetName("1-1");
    // Through the base reference the assignment compiles for any kind of cell; a subject given to
    // a room must then leave the room unchanged.
    CellBase2& base = room;
    base = *subject;
    EXPECT_EQ(room.GetName(), "1-1");
    EXPECT_FALSE(room.IsEqual(*subject));
    EXPECT_FALSE(room.IsSameTypeAndName(subject.get()));
    EXPECT_FALSE(room.IsSameTypeAndName(nullptr));
}

TEST(CellBase, SetRefCellChecksSlotAndKindAndDeselectsTheOldCell)
{
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName("佐藤");
    auto subject = Subject("国語");
    auto other = Subject("数学");
    CellClass2 lesson;
    EXPECT_EQ(lesson.GetRefCount(), 3u);
    EXPECT_EQ(lesson.GetRefList().size(), 3u);
    // A teacher is refused where a subject is asked for. The next two calls fail for their slot: a
    // lesson has three, numbered 0 to 2.
    EXPECT_FALSE(lesson.SetRefCell(2, teacher, CellKind::Subject));
    EXPECT_FALSE(lesson.SetRefCell(3, subject, CellKind::Subject));
    EXPECT_FALSE(lesson.SetRefCell(99, subject, CellKind::Subject));
    EXPECT_TRUE(lesson.SetRefCell(2, subject, CellKind::Subject));
    EXPECT_FALSE(lesson.SetRefCell(2, subject, CellKind::Subject));
    subject->SetSelect(true);
    // Replacing a selected cell deselects it, though the cell itself lives on in its other owner.
    EXPECT_TRUE(lesson.SetRefCell(2, other, CellKind::Subject));
    EXPECT_FALSE(subject->IsSelect());
    EXPECT_EQ(lesson.GetName(), "数学");
    EXPECT_TRUE(lesson.SetRefCell(2, nullptr, CellKind::Subject));
    EXPECT_EQ(lesson.GetRefCell(2), nullptr);
    // Reading past the last slot answers null, like an empty slot.
    EXPECT_EQ(lesson.GetRefCell(7), nullptr);
}

// A reference to a cell that is gone keeps its name, so that the cell is found again should it come
// back; setting the slot to nothing then changes nothing, forgetting it names nothing.
TEST(CellBase, ForgettingAReferenceDropsTheNameOfACellThatIsGone)
{
    CellClass2 lesson;
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName("佐藤");
    ASSERT_TRUE(lesson.SetRefCell(0, teacher, CellKind::Teacher));
    // The last owner goes, so the reference no longer resolves, but its stored name remains.
    teacher.reset();
    EXPECT_EQ(lesson.GetRefCell(0), nullptr);
    EXPECT_FALSE(lesson.SetRefCell(0, nullptr, CellKind::Teacher));
    EXPECT_EQ(lesson.GetRefList()[0].GetName(), "佐藤");
    lesson.ForgetRefCell(0);
    EXPECT_EQ(lesson.GetRefList()[0].GetName(), "");
    EXPECT_EQ(lesson.GetRefCell(0), nullptr);
    // A slot number past the end has to be tolerated; the call only needs to return.
    lesson.ForgetRefCell(9);
}

TEST(CellBase, SlotsBoundBeforeTheListIsReadKeepTheirPlaces)
{
    auto subject = Subject("国語");
    CellClass2 lesson;
    // The first access to the slots is a write to the last one. Slots 0 and 1 must exist as empty
    // ones, so that the subject is found at 2 and not at 0.
    EXPECT_TRUE(lesson.SetRefCell(2, subject, CellKind::Subject));
    ASSERT_EQ(lesson.GetRefList().size(), 3u);
    EXPECT_EQ(lesson.GetRefList()[2].LockDirect(), subject);
    EXPECT_EQ(lesson.GetRefCell(0), nullptr);
    CellTeacher2 teacher;
    EXPECT_TRUE(teacher.AddSubject(subject));
    // One added subject makes two slots; the other appears neither among the subjects nor as a
    // home room.
    EXPECT_EQ(teacher.GetRefCount(), 2u);
    EXPECT_EQ(teacher.GetSubjects(), (CellVector{subject}));
    EXPECT_EQ(teacher.GetHomeRoom(), nullptr);
}

// A lesson whose slots live in its own block must read, change, copy and die like one made plainly.
TEST(CellBase, LessonWithSlotsInItsOwnBlockBehavesAsOneMadePlainly)
{
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName("佐藤");
    auto room = std::make_shared<CellRoom2>();
    room->SetName("1年1組");
    auto subject = Subject("国語");
    auto other = Subject("数学");
    struct Case {
        CellPtr teacher, room, subject;
    };
    // All slots filled, some or all empty, and last a subject and a teacher in each other's
    // places.
    for (const Case& c : std::vector<Case>{{teacher, room, subject}, {teacher, nullptr, nullptr},
                                           {nullptr, room, subject}, {nullptr, nullptr, nullptr},
                                           {subject, room, teacher}}) {
        auto made = CellClass2::Make(c.teacher, c.room, c.subject);
        const CellClass2 plain(c.teacher, c.room, c.subject);
        EXPECT_TRUE(made->IsEqual(plain));
        EXPECT_EQ(made->GetName(), plain.GetName());
        EXPECT_EQ(made->GetRefList().size(), 3u);
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(made->GetRefCell(i), plain.GetRefCell(i));

        // No case starts with this subject in slot 2, so the call is a change every time.
        EXPECT_TRUE(made->SetRefCell(2, other, CellKind::Subject));
        EXPECT_EQ(made->GetSubject(), other.get());
        EXPECT_FALSE(made->IsEqual(plain));
        const CellPtr clone = made->Clone();
        EXPECT_TRUE(clone->IsEqual(*made));
        EXPECT_TRUE(plain.Clone()->IsEqual(plain));
        *made = plain;
        EXPECT_TRUE(made->IsEqual(plain));
        EXPECT_EQ(made->GetName(), plain.GetName());
        CellClass2 copy;
        copy = *made;
        EXPECT_TRUE(copy.IsEqual(plain));
        // The clone was taken while slot 2 held the other subject. It must still resolve that
        // after the lesson and its block are gone, so it cannot lean on the original's slots.
        made.reset();
        EXPECT_EQ(clone->PeekRefCell(2), other.get());
    }
}

TEST(CellBase, ReferenceSlotsOutgrowTheirGivenStorageAndKeepTheirContents)
{
    auto a = Subject("国語");
    auto b = Subject("数学");
    auto c = Subject("理科");
    // Raw, aligned room for two references, with none constructed in it yet. It is declared
    // outside the inner block so that it outlives the slot lists that use it.
    alignas(CellWeakRef) unsigned char raw[2 * sizeof(CellWeakRef)];
    auto* storage = reinterpret_cast<CellWeakRef*>(raw);
    const auto names = [](const CellRefSlots& slots) {
        std::vector<std::string> out;
        for (const CellWeakRef& ref : slots)
            out.push_back(ref.GetName());
        return out;
    };
    {
        CellRefSlots slots;
        slots.UseStorage(storage, 2);
        slots.emplace_back(a);
        slots.emplace_back(b);
        EXPECT_EQ(slots.begin(), storage);
        slots.emplace_back(c); // onto the heap
        EXPECT_NE(slots.begin(), storage);
        EXPECT_EQ(names(slots), (std::vector<std::string>{"国語", "数学", "理科"}));
        // Shrinking drops the later references for good: growing again below adds nameless ones,
        // not the old 数学 and 理科.
        slots.resize(1);
        EXPECT_EQ(names(slots), (std::vector<std::string>{"国語"}));
        slots.resize(3);
        EXPECT_EQ(names(slots), (std::vector<std::string>{"国語", "", ""}));

        CellRefSlots given;
        // The same storage can be given out again because the first list left it when its third
        // reference moved it to the heap.
        given.UseStorage(storage, 2);
        const CellWeakRefList two{CellWeakRef(b), CellWeakRef(c)};
        given.Assign(two.data(), two.data() + 2);
        EXPECT_EQ(given.begin(), storage);
        given = slots; // three: onto the heap
        EXPECT_EQ(names(given), names(slots));
        // A shorter list replaces the three references entirely; no old one stays behind the new
        // first.
        given.Assign(two.data(), two.data() + 1);
        EXPECT_EQ(names(given), (std::vector<std::string>{"数学"}));
        EXPECT_EQ(given[0].LockDirect(), b);
    }
}

TEST(CellBase, ReferenceMadeFromNoCellNeverResolves)
{
    CellWeakRef none;
    EXPECT_EQ(none.Lock(), nullptr);
    // The braces are needed: with parentheses this line would declare a function.
    CellWeakRef fromNull{CellPtr()};
    EXPECT_EQ(fromNull.GetKind(), 0);
    EXPECT_EQ(fromNull.Lock(), nullptr);
}

TEST(CellBase, MemberCellsCompareResolvedAndTouchOnChange)
{
    auto a = std::make_shared<CellRoom2>();
    auto b = std::make_shared<CellRoom2>();
    a->SetName("1-1");
    b->SetName("1-2");
    CellRoom2 composite;
    EXPECT_TRUE(composite.SetMemberCells({a, b}));
    EXPECT_FALSE(composite.SetMemberCells({a, b}));
    EXPECT_EQ(composite.GetMemberCells(), (CellVector{a, b}));
    b.reset();
    EXPECT_EQ(composite.GetMemberCells(), (CellVector{a}));
    // The dead cell no longer counts in the comparison, so storing the one that is left is no
    // change.
    EXPECT_FALSE(composite.SetMemberCells({a}));
    // The null cell is skipped and gets no empty reference.
    EXPECT_EQ(CellBase2::MakeCellWeakRefs({a, nullptr}).size(), 1u);
}

TEST(CellBase, TrackingGivesEveryTouchedCellTheEditsEndTime)
{
    PinnedSteadyClock clock;
    auto a = Subject("国語");
    auto b = Subject("数学");
    auto untouched = Subject("理科");
    CellBase2::EnableCellChangeTracking(true);
    EXPECT_EQ(untouched->GetElapsedSec(), 0.0);
    a->SetName("国語2");
    clock.Advance(std::chrono::milliseconds(5));
    b->SetName("数学2");
    clock.Advance(std::chrono::milliseconds(5));
    // Ending the edit stamps the touched cells with the present time: a was touched at the start
    // and b 5 ms later, yet both get the time at 10 ms.
    CellBase2::EnableCellChangeTracking(false);
    EXPECT_FALSE(CellBase2::IsCellChangeTrackingOn());
    EXPECT_EQ(a->GetChangeTime(), b->GetChangeTime());
    EXPECT_EQ(a->GetChangeTime(), clock.Ms());
    // The untouched cell keeps the time it was made.
    EXPECT_LT(untouched->GetChangeTime(), a->GetChangeTime());
    EXPECT_GE(a->GetElapsedSec(), 0.0);
    EXPECT_LT(a->GetElapsedSec(), 1.0);
    clock.Advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(a->GetElapsedSec(), 1.5);
}

TEST(CellBase, TrackedCellThatDiesLeavesTheRegistry)
{
    const PinnedSteadyClock clock;
    CellBase2::EnableCellChangeTracking(true);
    {
        auto gone = Subject("国語");
        // The touch enters the cell into the running edit, and it dies before that edit ends.
        gone->Touch();
    }
    auto kept = Subject("数学");
    kept->Touch();
    CellBase2::EnableCellChangeTracking(false); // must not reach the dead cell (ASan)
    EXPECT_LT(kept->GetElapsedSec(), 1.0);
}

// A tracked cell that dies frees its memory for the next cell of its size, which may or may not be
// touched before the edit ends: only a touched one takes the end time.
TEST(CellBase, ACellMadeWhereATrackedOneDiedIsStampedOnlyIfTouched)
{
    for (const bool touchNew : {false, true}) {
        CellBase2::EnableCellChangeTracking(true);
        // Kept for comparing addresses only; the cell behind it is gone by then and must not be
        // read.
        const CellBase2* address = nullptr;
        {
            auto gone = std::make_shared<CellSubject2>();
            gone->Touch();
            // A second touch in the same edit must not leave an entry that outlives the cell.
            gone->Touch();
            address = gone.get();
        }
        std::shared_ptr<CellBase2> reborn;
        {
            // Gives the new cell a creation time of 1, so that a later stamp is easy to tell from
            // it.
            CellBase2::CreationTimeScope longAgo(1);
            reborn = std::make_shared<CellSubject2>();
        }
        if (touchNew)
            reborn->Touch();
        CellBase2::EnableCellChangeTracking(false);
        // Whether the allocator reused the address is only reported, since the test cannot force
        // it.
        EXPECT_EQ(reborn->GetChangeTime() != 1, touchNew) << "same address: " << (reborn.get() == address);
        // Nothing of the finished edit is left to reach the cell later.
        const std::int64_t stamped = reborn->GetChangeTime();
        // An edit that touches nothing must leave the time alone, even for the cell touched in the
        // edit before.
        CellBase2::EnableCellChangeTracking(true);
        CellBase2::EnableCellChangeTracking(false);
        EXPECT_EQ(reborn->GetChangeTime(), stamped);
    }
}

TEST(CellBase, FactoryMakesKindsOneToEighteenOnly)
{
    for (int kind = 1; kind <= 18; ++kind) {
        CellPtr cell = CreateCellByType(kind);
        ASSERT_TRUE(cell) << kind;
        EXPECT_EQ(cell->GetCellType(), kind);
        // A cell asked for a new one makes its own kind.
        EXPECT_EQ(cell->CreateNew()->GetCellType(), kind);
    }
    for (int kind : {0, 19, 20, 21, -1, 255})
        EXPECT_FALSE(CreateCellByType(kind)) << kind;
    // The factory refuses 19 and 20, but cells of these kinds can be constructed directly and
    // still make their own kind.
    EXPECT_EQ(CellSimpleHour().CreateNew()->GetCellType(), 19);
    EXPECT_EQ(CellSimpleDayOfWeek().CreateNew()->GetCellType(), 20);
}

TEST(CellBase, EmptyCellIsAlwaysEmpty)
{
    const CellPtr& empty = CellBase2::EmptyCell();
    EXPECT_FALSE(empty);
    // Each call returns a reference to the same object, so the addresses match.
    EXPECT_EQ(&empty, &CellBase2::EmptyCell());
}

} // namespace
