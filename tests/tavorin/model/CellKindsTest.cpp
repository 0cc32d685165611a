/*
 * Checks how master, period, lesson, date and summary cells derive their names, sort keys and
 * flags, and when two cells count as the same. The tests build cells in memory, mostly through
 * Named, link them by shared pointer and compare what the getters return. IsSameName, IsSameCell
 * and IsEqual answer different questions, so one pair of cells may pass one and fail another.
 * Several setters return whether they changed anything, which is why some tests repeat a call and
 * expect true, then false.
 */
#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Returns a shared pointer because cells refer to each other that way. T needs a default
// constructor and SetName.
template <class T>
std::shared_ptr<T> Named(const std::string& name)
{
    auto cell = std::make_shared<T>();
    cell->SetName(name);
    return cell;
}

// ---------------------------------------------------------------------------------------------------
// Master cells

TEST(MasterCells, SubjectSortKeysByStandardAndShared)
{
    // The key is 1 for a non-standard subject plus 2 for a shared one, so neither standard nor
    // shared gives 1 + 0 = 1, and a shared non-standard one gives 1 + 2 = 3.
    struct Case {
        bool standard, shared;
        int key;
    } cases[] = {{true, false, 0}, {false, false, 1}, {true, true, 2}, {false, true, 3}};
    for (const Case& c : cases) {
        CellSubject2 s;
        s.m_standard = c.standard;
        s.m_sharedWithHourTypes = c.shared;
        EXPECT_EQ(s.GetSortKey(), c.key);
    }
}

TEST(MasterCells, SameSubjectIsOneStepDeep)
{
    auto a = Named<CellSubject2>("A");
    auto b = Named<CellSubject2>("B");
    auto c = Named<CellSubject2>("C");
    // a and b both point at c and not at each other, so they can match only through the common
    // target.
    a->SetSameSubject(c);
    b->SetSameSubject(c);
    EXPECT_TRUE(IsSameSubject(a.get(), b.get()));
    EXPECT_TRUE(IsSameSubject(a.get(), c.get()));
    EXPECT_TRUE(a->IsSameCell(*b));
    // One step from a now leads to b. The link from b on to c is not followed, so a matches b but
    // no longer c.
    a->SetSameSubject(b);
    EXPECT_TRUE(IsSameSubject(a.get(), b.get()));
    EXPECT_FALSE(IsSameSubject(a.get(), c.get()));
    EXPECT_FALSE(IsSameSubject(a.get(), nullptr));
    // A subject of the same name counts as already set.
    auto b2 = Named<CellSubject2>("B");
    a->SetSameSubject(b2);
    EXPECT_EQ(a->GetSameSubject(), b);
    // Null removes the link, and GetSameSubjectOrSelf then falls back to the subject itself.
    a->SetSameSubject(nullptr);
    EXPECT_EQ(a->GetSameSubjectOrSelf(), a.get());
}

TEST(MasterCells, CompositeClassesOverlapThroughASharedMember)
{
    auto x = Named<CellRoom2>("1-1");
    auto y = Named<CellRoom2>("1-2");
    auto z = Named<CellRoom2>("1-3");
    auto xy = Named<CellRoom2>("1-1+1-2");
    auto yz = Named<CellRoom2>("1-2+1-3");
    xy->SetMemberCells({x, y});
    yz->SetMemberCells({y, z});
    // The two composites differ in name and share only y, which is enough for them to be the same
    // cell.
    EXPECT_TRUE(xy->IsSameCell(*yz));
    EXPECT_TRUE(IsRoomOverlap(x.get(), xy.get()));
    EXPECT_FALSE(IsRoomOverlap(x.get(), yz.get()));
    EXPECT_FALSE(IsRoomOverlap(x.get(), nullptr));
    // The composite itself comes first, followed by its members in the order they were set.
    EXPECT_EQ(xy->GetMemberRooms(), (std::vector<CellRoom2*>{xy.get(), x.get(), y.get()}));
    // xy expands to itself, x and y, z adds only itself, and the null entry is skipped: 3 + 1 = 4.
    EXPECT_EQ(ExpandRooms({xy, z, nullptr}).size(), 4u);
}

TEST(MasterCells, TeacherSubjectsAreUniqueByNameAndKind)
{
    CellTeacher2 t;
    auto math = Named<CellSubject2>("数学");
    EXPECT_TRUE(t.AddSubject(math));
    // This is another object, so the refusal rests on the name and not on the pointer.
    EXPECT_FALSE(t.AddSubject(Named<CellSubject2>("数学")));
    // A class is refused for its kind, since no subject of that name is in the list.
    EXPECT_FALSE(t.AddSubject(Named<CellRoom2>("1-1")));
    EXPECT_FALSE(t.AddSubject(nullptr));
    EXPECT_EQ(t.GetSubjects(), (CellVector{math}));
    auto room = Named<CellRoom2>("1-1");
    EXPECT_TRUE(t.SetHomeRoom(room));
    // Setting the same home room again is no change, so it returns false.
    EXPECT_FALSE(t.SetHomeRoom(room));
    EXPECT_EQ(t.GetHomeRoom(), room);
    EXPECT_EQ(t.GetSortKey(), 9999);
    // The flag lifts the key from 9999 to 99999, above that of a teacher without it.
    t.m_last = true;
    EXPECT_EQ(t.GetSortKey(), 99999);
}

TEST(MasterCells, ClearingSubjectsKeepsTheHomeRoom)
{
    CellTeacher2 t;
    auto room = Named<CellRoom2>("1-1");
    auto math = Named<CellSubject2>("数学");
    t.SetHomeRoom(room);
    t.AddSubject(math);
    t.AddSubject(Named<CellSubject2>("国語"));
    t.ClearSubjects();
    EXPECT_TRUE(t.GetSubjects().empty());
    EXPECT_EQ(t.GetHomeRoom(), room);
    // The duplicate check must not remember cleared subjects: a leftover 数学 would make this return
    // false.
    EXPECT_TRUE(t.AddSubject(math));
    EXPECT_EQ(t.GetSubjects(), (CellVector{math}));
}

// ---------------------------------------------------------------------------------------------------
// Periods and hour types

TEST(PeriodCells, PeriodNamesByWeekdayAndPeriod)
{
    const Date monday(2024, 4, 1);
    // Periods here count from 1. 1 to 8 show as a full-width digit, a higher one as ＊, and 0 or
    // less leaves only the weekday.
    struct Case {
        int period;
        const char* name;
    } cases[] = {{1, "月１"}, {8, "月８"}, {9, "月＊"}, {12, "月＊"}, {0, "月"}, {-1, "月"}};
    for (const Case& c : cases)
        EXPECT_EQ(CellHour2(monday, c.period).GetName(), c.name) << c.period;
    EXPECT_EQ(CellHour2(Date(2024, 4, 7), 2).GetName(), "日２");
}

TEST(PeriodCells, HourTypeDerivesWeekdayAndPeriodFromItsName)
{
    // Weekdays run from 1 for Monday to 7 for Sunday, with 0 for none, and periods count from 0
    // with -1 for none: 水３ gives weekday 3 and period 2. The digit may be full or half width. A
    // weekday followed by one other character still gives the weekday, as 月０ and 火ｱ show, but 月１０
    // is too long and 月 too short to give either. The sort key is 0 when a weekday was found and 1
    // otherwise.
    struct Case {
        const char* name;
        int weekday, period, sortKey;
    } cases[] = {
        {"水３", 3, 2, 0}, {"月１", 1, 0, 0}, {"月1", 1, 0, 0},   {"日９", 7, 8, 0}, {"月０", 1, -1, 0},
        {"月１０", 0, -1, 1}, {"行事", 0, -1, 1}, {"月", 0, -1, 1}, {"", 0, -1, 1}, {"火ｱ", 2, -1, 0},
    };
    for (const Case& c : cases) {
        CellHourType h(c.name);
        EXPECT_EQ(h.GetWeekday(), c.weekday) << c.name;
        EXPECT_EQ(h.GetPeriod(), c.period) << c.name;
        EXPECT_EQ(h.GetSortKey(), c.sortKey) << c.name;
    }
    CellHourType renamed("月１");
    // The derived values must be worked out again on a rename. Kept from the constructor, they
    // would stay at 1 and 0.
    renamed.SetName("金６");
    EXPECT_EQ(renamed.GetWeekday(), 5);
    EXPECT_EQ(renamed.GetPeriod(), 5);
}

TEST(PeriodCells, DigitAndDayHourTexts)
{
    // Only 1 to 9 have a digit here, and a number outside that range gives an empty text.
    EXPECT_EQ(GetFullWidthDigit(0), "");
    EXPECT_EQ(GetFullWidthDigit(10), "");
    EXPECT_EQ(GetFullWidthDigit(5), "５");
    // The weekday counts from 1 and the period from 0, so (1, 0) is 月１ and (7, 8) is 日９. One value
    // out of range empties the whole text, with no weekday left standing alone.
    EXPECT_EQ(DayHourText(1, 0), "月１");
    EXPECT_EQ(DayHourText(7, 8), "日９");
    EXPECT_EQ(DayHourText(8, 0), "");
    EXPECT_EQ(DayHourText(1, 9), "");
    EXPECT_EQ(DayHourText(0, 0), "");
    EXPECT_EQ(DayHourText(1, -1), "");
}

TEST(PeriodCells, SimpleHeadersParseTheirNames)
{
    // The whole name has to be one digit from 1 to 9, in either width, and the period is that
    // digit less one. "10" is therefore no period at all, not period 0 read from its first
    // character.
    struct Case {
        const char* name;
        int period;
    } hours[] = {{"３", 2}, {"1", 0}, {"9", 8}, {"0", -1}, {"10", -1}, {"", -1}};
    for (const Case& c : hours) {
        CellSimpleHour h;
        h.SetName(c.name);
        EXPECT_EQ(h.GetPeriod(), c.period) << c.name;
    }
    // The name must be the weekday character alone, so 火曜 gives 0 although it begins with a
    // weekday.
    struct Day {
        const char* name;
        int weekday;
    } days[] = {{"火", 2}, {"日", 7}, {"火曜", 0}, {"X", 0}};
    for (const Day& d : days) {
        CellSimpleDayOfWeek w;
        w.SetName(d.name);
        EXPECT_EQ(w.GetWeekday(), d.weekday) << d.name;
    }
}

TEST(PeriodCells, ListFlagAndClassLists)
{
    CellHour2 hour;
    EXPECT_TRUE(hour.GetListFlag());
    EXPECT_TRUE(hour.SetListFlag(false));
    EXPECT_FALSE(hour.SetListFlag(false));
    auto a = Named<CellRoom2>("1-1");
    auto b = Named<CellRoom2>("1-2");
    // Null entries are dropped on the way in. The list is stored as {a, b}, so setting {a, b} next
    // is no change and returns false.
    EXPECT_TRUE(hour.SetRefListA({a, nullptr, b}));
    EXPECT_FALSE(hour.SetRefListA({a, b}));
    EXPECT_EQ(hour.GetRefCellsA(), (CellVector{a, b}));
    EXPECT_EQ(hour.GetRefListA()->size(), 2u);
    // List B is kept apart from list A and takes a class that is already in A.
    EXPECT_TRUE(hour.SetRefListB({b}));
    EXPECT_EQ(hour.GetRefCellsB(), (CellVector{b}));
    // A cell of a kind without these lists refuses the flag and returns null for them, so a caller
    // holding a general cell must test the pointer before using it.
    CellInt other;
    EXPECT_FALSE(other.SetListFlag(true));
    EXPECT_EQ(other.GetRefListA(), nullptr);
    EXPECT_EQ(other.GetCellList(), nullptr);
}

TEST(PeriodCells, CloneClonesCarriedLessonsAssignmentSharesThem)
{
    auto lesson = std::make_shared<CellClass2>();
    lesson->SetFreeComment("行事");
    CellHour2 hour(Date(2024, 4, 1), 1);
    EXPECT_TRUE(hour.IsCellListEmpty());
    // Unlike the class lists, the lesson list keeps null entries, so each lesson stays at its
    // position. The clone below must still have two entries.
    EXPECT_TRUE(hour.SetCellList({lesson, nullptr}));
    EXPECT_FALSE(hour.SetCellList({lesson, nullptr}));
    EXPECT_FALSE(hour.IsCellListEmpty());

    CellPtr clone = hour.Clone();
    const CellVector& cloned = *clone->GetCellList();
    ASSERT_EQ(cloned.size(), 2u);
    // The clone holds a lesson of its own with equal content, so editing it leaves the original
    // hour's lesson alone.
    EXPECT_NE(cloned[0], lesson);
    EXPECT_TRUE(cloned[0]->IsEqual(*lesson));
    EXPECT_EQ(cloned[1], nullptr);

    CellHour2 assigned;
    // Assignment copies the pointers, so a later edit of the lesson shows in both hours.
    assigned = hour;
    EXPECT_EQ((*assigned.GetCellList())[0], lesson);
    EXPECT_TRUE(assigned.IsSameName(hour));
}

TEST(PeriodCells, HourTypeReferenceFollowsAndSelectsItsHourType)
{
    auto type = std::make_shared<CellHourType>("月１");
    CellHourTypeRef ref(type);
    EXPECT_EQ(ref.GetName(), "月１");
    // The reference keeps no copy of the name, so a rename of the hour type shows at once.
    type->SetName("月２");
    EXPECT_EQ(ref.GetName(), "月２");
    // Selection is passed on to the hour type, where its other users see it too.
    EXPECT_TRUE(ref.SetSelect(true));
    EXPECT_TRUE(type->IsSelect());
    ref.SetSelect(false);
    EXPECT_FALSE(type->IsSelect());
    // A cell of another kind can be handed in, but the reference then reads as having no hour type
    // and an empty name.
    CellHourTypeRef wrongKind(Named<CellSubject2>("国語"));
    EXPECT_EQ(wrongKind.GetHourType(), nullptr);
    EXPECT_EQ(wrongKind.GetName(), "");
}

TEST(PeriodCells, TwinHourTypeAndSubjectCarryTheCountFlags)
{
    auto subject = std::make_shared<CellSubject2>("総合", "総", true, true, true, false, true, false, true, 0x123);
    auto same = Named<CellSubject2>("学活");
    subject->SetSameSubject(same);
    auto type = std::dynamic_pointer_cast<CellHourType>(CreateHourTypeFromSubject(subject));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetName(), "総合");
    EXPECT_EQ(type->GetShortName(), "総");
    // The linked subject is carried over as a name, not as a pointer, so the way back has to look
    // it up.
    EXPECT_EQ(type->m_twinSubjectName, "学活");
    EXPECT_EQ(type->GetTextColor(), 0x123u);
    // The four expected flags alternate between true and false, so copying one into its
    // neighbour's place would fail here.
    EXPECT_TRUE(type->m_alwaysInSums);
    EXPECT_FALSE(type->m_alwaysInTeacherSums);
    EXPECT_TRUE(type->m_teacherSumsNoCount);
    EXPECT_FALSE(type->m_teacherSumsFreeHours);
    // Each conversion takes one kind only and returns null for the other, so callers must check
    // the result.
    EXPECT_FALSE(CreateHourTypeFromSubject(type));

    auto back = std::dynamic_pointer_cast<CellSubject2>(CreateSubjectFromHourType(type));
    ASSERT_TRUE(back);
    // The way back is not a full inverse: the subject comes out non-standard and shared with hour
    // types.
    EXPECT_FALSE(back->m_standard);
    EXPECT_TRUE(back->m_sharedWithHourTypes);
    EXPECT_FALSE(back->m_sameDayCheck);
    EXPECT_TRUE(back->m_teacherSumsNoCount);
    EXPECT_EQ(back->GetSameSubject(), nullptr); // no document to find 学活 in
    EXPECT_FALSE(CreateSubjectFromHourType(subject));
}

// ---------------------------------------------------------------------------------------------------
// Lessons and pairs

struct LessonFixture : ::testing::Test {
    // The tests rename these cells and give them short names. GoogleTest builds a new fixture for
    // each TEST_F, so no such change reaches another test.
    std::shared_ptr<CellTeacher2> t1 = Named<CellTeacher2>("佐藤");
    std::shared_ptr<CellTeacher2> t2 = Named<CellTeacher2>("鈴木");
    std::shared_ptr<CellRoom2> r1 = Named<CellRoom2>("1-1");
    std::shared_ptr<CellRoom2> r2 = Named<CellRoom2>("1-2");
    std::shared_ptr<CellSubject2> math = Named<CellSubject2>("数学");
    std::shared_ptr<CellSubject2> japanese = Named<CellSubject2>("国語");
};

TEST_F(LessonFixture, NameTextAndEmptiness)
{
    math->SetShortName("数");
    CellClass2 lesson(t1, r1, math);
    // The name uses the subject's short name when there is one, while the text below keeps the
    // full name and puts each part on its own line.
    EXPECT_EQ(lesson.GetName(), "1-1数佐藤");
    EXPECT_EQ(lesson.GetText(), "1-1\n数学\n佐藤\n");
    lesson.SetFreeComment("遠足");
    EXPECT_EQ(lesson.GetName(), "遠足");
    EXPECT_FALSE(lesson.SetFreeComment("遠足"));
    // A teacher alone does not make a lesson, but a class alone does.
    EXPECT_TRUE(CellClass2(t1, nullptr, nullptr).IsEmpty());
    EXPECT_FALSE(CellClass2(nullptr, r1, nullptr).IsEmpty());
    CellClass2 wrong(r1, t1, math); // teacher and class in each other's slot
    // A cell of the wrong kind for its slot reads as null and drops out of the name, so only the
    // subject remains.
    EXPECT_EQ(wrong.GetTeacher(), nullptr);
    EXPECT_EQ(wrong.GetRoom(), nullptr);
    EXPECT_EQ(wrong.GetName(), "数");
}

// A lesson's name is made from its cells when read and kept; every later change of a part, whatever its
// length, must still show.
TEST_F(LessonFixture, NameFollowsEveryChangeOfItsCells)
{
    // Lesson and pair share the same three cells, so one rename must reach two kept names.
    CellClass2 lesson(t1, r1, math);
    CellSubjectRoom pair(t1, r1, math);
    struct Step {
        std::function<void()> change;
        const char* lessonName;
        const char* pairName;
    };
    // The steps build on each other and must stay in this order. The first changes nothing, so
    // both names are read once before a part changes. The free comment and the emptied class slot
    // belong to the lesson alone, and the pair's name must not move with them.
    const Step steps[] = {
        {[] {}, "1-1数学佐藤", "数学1-1佐藤"},
        {[&] { r1->SetName("1-2"); }, "1-2数学佐藤", "数学1-2佐藤"},          // same length
        {[&] { math->SetShortName("数"); }, "1-2数佐藤", "数1-2佐藤"},         // shorter
        {[&] { t1->SetName("佐藤花子"); }, "1-2数佐藤花子", "数1-2佐藤花子"}, // longer
        {[&] { math->SetShortName(""); }, "1-2数学佐藤花子", "数学1-2佐藤花子"},
        {[&] { lesson.SetFreeComment("遠足"); }, "遠足", "数学1-2佐藤花子"},
        {[&] { lesson.SetFreeComment(""); }, "1-2数学佐藤花子", "数学1-2佐藤花子"},
        {[&] { lesson.SetRefCell(1, nullptr, CellKind::Room); }, "数学佐藤花子", "数学1-2佐藤花子"},
        {[&] { t1->SetName("佐藤"); }, "数学佐藤", "数学1-2佐藤"}, // the old name begins with the new
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(lesson.GetName(), step.lessonName);
        EXPECT_EQ(pair.GetName(), step.pairName);
    }
}

TEST_F(LessonFixture, SameNameAndSameCell)
{
    auto tt = Named<CellSubject2>("TT英語");
    auto tt2 = Named<CellSubject2>("TT英語B");
    // Only tt has the flag. tt2 reaches it through its same-subject link, so the team teaching
    // case below also covers a linked subject.
    tt->m_teamTeaching = true;
    tt2->SetSameSubject(tt);

    CellClass2 comment1, comment2;
    comment1.SetFreeComment("集会");
    comment2.SetFreeComment("集会");
    // Only one of the two has a class, so their equal free comments must decide both comparisons
    // by themselves.
    comment2.SetRefCell(1, r2, CellKind::Room);

    // A differing teacher does not part two lessons. Team teaching lessons share a name across
    // classes but are not the same cell, and without a class even equal lessons are not the same
    // cell.
    struct Case {
        const char* label;
        CellClass2 a, b;
        bool sameName, sameCell;
    } cases[] = {
        {"same objects", CellClass2(t1, r1, math), CellClass2(t2, r1, math), true, true},
        {"other class", CellClass2(t1, r1, math), CellClass2(t1, r2, math), false, false},
        {"other subject", CellClass2(t1, r1, math), CellClass2(t1, r1, japanese), false, false},
        {"team teaching", CellClass2(t1, r1, tt), CellClass2(t2, r2, tt2), true, false},
        {"no class", CellClass2(t1, nullptr, math), CellClass2(t1, nullptr, math), true, false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.a.IsSameName(c.b), c.sameName) << c.label;
        EXPECT_EQ(c.a.IsSameCell(c.b), c.sameCell) << c.label;
    }
    EXPECT_TRUE(comment1.IsSameName(comment2));
    EXPECT_TRUE(comment1.IsSameCell(comment2));
}

TEST_F(LessonFixture, CompositeClassLessonMatchesItsMemberClass)
{
    auto both = Named<CellRoom2>("1-1+1-2");
    both->SetMemberCells({r1, r2});
    // The teachers differ and r1 is only a member of the joint class, so the match comes from
    // class overlap and the equal subject.
    CellClass2 joint(t1, both, math);
    CellClass2 single(t2, r1, math);
    EXPECT_TRUE(joint.IsSameCell(single));
    EXPECT_TRUE(IsSameClassAndSubject(&joint, &single));
    // An argument that is not a lesson gives false.
    EXPECT_FALSE(IsSameClassAndSubject(&joint, math.get()));
    // Two missing classes and subjects must not count as equal, or empty lessons would match each
    // other.
    CellClass2 emptyA, emptyB;
    EXPECT_FALSE(IsSameClassAndSubject(&emptyA, &emptyB));
    CellClass2 otherClass(t2, r2, japanese);
    EXPECT_FALSE(IsSameClassAndSubject(&single, &otherClass));
}

TEST_F(LessonFixture, SelectingALessonSelectsItsClassSubjectAndTeacher)
{
    CellClass2 lesson(t1, r1, math);
    // The lesson passes its selection on to the cells it refers to, and clearing it must reach all
    // three as well.
    lesson.SetSelect(true);
    EXPECT_TRUE(r1->IsSelect());
    EXPECT_TRUE(math->IsSelect());
    EXPECT_TRUE(t1->IsSelect());
    lesson.SetSelect(false);
    EXPECT_FALSE(r1->IsSelect() || math->IsSelect() || t1->IsSelect());
}

TEST_F(LessonFixture, PairNamedBySubjectClassTeacherAndIdentifiedByTriple)
{
    math->SetShortName("数");
    CellSubjectRoom pair;
    // Slot 0 holds the teacher, 1 the class and 2 the subject, and the kind passed along goes with
    // the slot.
    pair.SetRefCell(0, t1, CellKind::Teacher);
    pair.SetRefCell(1, r1, CellKind::Room);
    pair.SetRefCell(2, math, CellKind::Subject);
    EXPECT_EQ(pair.GetName(), "数1-1佐藤");
    CellSubjectRoom other;
    other.SetRefCell(0, t2, CellKind::Teacher);
    other.SetRefCell(1, r1, CellKind::Room);
    other.SetRefCell(2, math, CellKind::Subject);
    EXPECT_TRUE(pair.IsSameName(other)); // the teacher does not count for the name
    // The triple includes the teacher, so t1 against t2 parts two pairs that share a name.
    EXPECT_FALSE(pair.IsSameTriple(other));
    EXPECT_TRUE(pair.IsSameTriple(*std::static_pointer_cast<CellSubjectRoom>(pair.Clone())));
    // Pairs without any cells do not share a name, not even with each other.
    EXPECT_FALSE(CellSubjectRoom().IsSameName(CellSubjectRoom()));
    EXPECT_TRUE(CellSubjectRoom().IsEmpty());
}

TEST_F(LessonFixture, PairsOfSubjectsSharingAShortNameAreFoundByTriple)
{
    auto math2 = Named<CellSubject2>("数学演習");
    math->SetShortName("数");
    math2->SetShortName("数");
    auto makePair = [&](const std::shared_ptr<CellSubject2>& subject) {
        auto pair = std::make_shared<CellSubjectRoom>();
        pair->SetRefCell(0, t1, CellKind::Teacher);
        pair->SetRefCell(1, r1, CellKind::Room);
        pair->SetRefCell(2, subject, CellKind::Subject);
        return pair;
    };
    // Both pairs are named 数1-1佐藤, so a search by name could not tell them apart.
    CellVector pairs{makePair(math), makePair(math2)};
    EXPECT_EQ(pairs[0]->GetName(), pairs[1]->GetName());
    // The second pair is asked for first: a search that stopped at the first matching name would
    // return pairs[0].
    EXPECT_EQ(FindSubjectRoom(pairs, t1.get(), r1.get(), math2.get()), pairs[1]);
    EXPECT_EQ(FindSubjectRoom(pairs, t1.get(), r1.get(), math.get()), pairs[0]);
    EXPECT_EQ(FindSubjectRoom(pairs, t2.get(), r1.get(), math.get()), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Dates, fields and summaries

TEST(DateAndFieldCells, NamesAndComparisons)
{
    // The name comes from the date alone. The second argument plays no part in IsSameName but does
    // count in IsEqual.
    CellDate date(Date(2024, 4, 1), "");
    EXPECT_EQ(date.GetName(), "20240401");
    EXPECT_TRUE(date.IsSameName(CellDate(Date(2024, 4, 1), "祝日")));
    EXPECT_FALSE(date.IsEqual(CellDate(Date(2024, 4, 1), "祝日")));

    // The titles differ and the numbers agree, so the title is left out of IsSameName, while the
    // shown flag is part of it.
    CellFldName a("任意３", 22, 1, 2, 3);
    CellFldName b("別の題", 22, 1, 2, 3);
    EXPECT_TRUE(a.IsSameName(b));
    b.m_shown = false;
    EXPECT_FALSE(a.IsSameName(b));
    EXPECT_EQ(a.GetExpandedName(), "任意３");

    // Weeks are matched by number, whatever name was set.
    CellWeek w1, w2;
    w1.SetWeekNumber(3);
    w2.SetWeekNumber(3);
    w2.SetName("other");
    EXPECT_TRUE(w1.IsSameName(w2));
}

TEST(SummaryCells, NamesFromCounts)
{
    // Each count is padded to three places, so 12 and 0 give " 12/  0". A longer number is not
    // cut, as 1234 shows, and two zeros give an empty name.
    struct Case {
        int actual, planned;
        const char* name;
    } cases[] = {{12, 0, " 12/  0"}, {0, 35, "  0/ 35"}, {0, 0, ""}, {1234, 5, "1234/  5"}};
    for (const Case& c : cases) {
        CellSumRoomSubject2 room;
        room.m_currNum = c.actual;
        room.m_planNum = c.planned;
        EXPECT_EQ(room.GetName(), c.name);
        CellSumTeacherSubject teacher;
        teacher.m_currNum = c.actual;
        teacher.m_planNum = c.planned;
        EXPECT_EQ(teacher.GetName(), c.name);
    }
    // The yearly sum differs here: a zero is written out and not left empty.
    CellYearScheduleSum yearSum;
    EXPECT_EQ(yearSum.GetName(), "  0");

    CellSumSubjectRoomWeek week;
    // An offset alone leaves the cell empty and shows nothing in its name.
    week.m_counts.offset[0] = 2;
    EXPECT_TRUE(week.IsEmpty());
    EXPECT_EQ(week.GetName(), "");
    week.m_counts.weekNum[0] = 3;
    week.m_counts.yearTotal[0] = 40;
    week.m_counts.weekNum[1] = 1;
    week.m_counts.yearTotal[1] = 7;
    // Each index makes its own group, the week count in two places and the year total in three,
    // with one space between groups.
    EXPECT_EQ(week.GetName(), " 3/ 40  1/  7");
}

TEST(SummaryCells, CountReadersAndEqualityIgnoreRanks)
{
    CellSumSubjectRoomWeek w;
    w.m_counts.weekNum[0] = 5;
    w.m_counts.offset[1] = 4;
    w.m_counts.weekNum[1] = 9;
    w.m_counts.order2[1][0] = 7;
    w.m_counts.order2[0][0] = 3;
    // The first flag adds the offset and the second leaves out the count itself: for index 1 that
    // is 4 alone here, and 9 + 4 = 13 further down.
    EXPECT_EQ(w.GetWeekNum(true, true, 1), 4);
    EXPECT_EQ(w.GetWeekNum(false, false, 0), 5);
    EXPECT_EQ(w.GetWeekNum(true, false, 1), 13);
    // With the flag set the result is the step from the order before, 7 - 3 = 4. Without it, the
    // stored 7 comes back.
    EXPECT_EQ(w.GetOrder2Num(1, true, 0), 4);
    EXPECT_EQ(w.GetOrder2Num(1, false, 0), 7);
    EXPECT_EQ(w.GetWeekNum(false, false, 2), 0);
    EXPECT_EQ(w.GetOrder1Num(5, false, 0), 0);
    CellSumSubjectRoomWeek w2;
    w2 = w;
    // order3 does not count for equality, so a difference there alone leaves the cells equal.
    w2.m_counts.order3[1][1] = 99;
    EXPECT_TRUE(w.IsEqualFields(w2));

    auto subject = Named<CellSubject2>("国語");
    CellSumRoomSubject2 a, b;
    a.SetRefCell(1, subject, CellKind::Subject);
    a.m_currNum = 10;
    b = a;
    // Ranks are ignored in the same way, while a changed count such as m_weekNum makes the cells
    // differ.
    b.m_currRank = 3;
    b.m_weekRank = 1;
    EXPECT_TRUE(a.IsEqualFields(b));
    b.m_weekNum = 1;
    EXPECT_FALSE(a.IsEqualFields(b));

    CellSumTeacherSubject t;
    t.m_planOffset = 6;
    // The planned offset is returned only for true. The other reading stays at 0.
    EXPECT_EQ(t.GetOffsetNum(true), 6);
    EXPECT_EQ(t.GetOffsetNum(false), 0);
}

} // namespace
