#include "MatrixSumSmallSchool.h"

#include "Corrections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using sumtest::SmallSchool;

namespace {

std::string NameOf(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string();
}

// "teacher/class/subject" of every pair of the subject, in list order.
std::vector<std::string> PairsOf(const CellVector& pairs, const CellPtr& subject)
{
    std::vector<std::string> out;
    for (const CellPtr& cell : pairs) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        if (pair.GetSubject() == subject.get())
            out.push_back(NameOf(pair.GetTeacher()) + "/" + NameOf(pair.GetRoom()) + "/" + NameOf(pair.GetSubject()));
    }
    return out;
}

// A stored correction stands for the pair its references stand for among the listed items: a class
// listed in the place of its name takes the correction of the one it replaced, an entry made for the
// listed objects themselves comes first, and an item gone with nothing of its name listed gives no pair.
TEST(Corrections, APairEntryStandsForThePairOfTheListedItemsItsReferencesStandFor)
{
    SmallSchool s;
    using Values = CorrectionValues;
    Corrections store(*s.teachers, *s.rooms, *s.subjects);
    const auto put = [&](const CellPtr& teacher, const CellPtr& room, const CellPtr& subject,
                         const std::optional<Values>& values) {
        store.Put(CorrectionPlace::OfPair(teacher, room, subject), values);
    };
    // Asked after each change of the store or the lists, as the readers ask.
    const auto shown = [&](const CellPtr& teacher, const CellPtr& room, const CellPtr& subject) {
        const Values values = store.OfPair(teacher.get(), room.get(), subject.get());
        return std::to_string(values.curr) + "/" + std::to_string(values.plan);
    };
    put(s.tA, s.c11, s.kokugo, Values{2, 1});
    put(s.tA, nullptr, s.kokugo, Values{4, 0});
    EXPECT_EQ(shown(s.tA, s.c11, s.kokugo), "2/1");
    EXPECT_EQ(shown(s.tA, nullptr, s.kokugo), "4/0");
    EXPECT_EQ(shown(s.tA, s.c12, s.kokugo), "0/0");
    EXPECT_EQ(store.FindOwn(CorrectionPlace::OfPair(s.tA, s.c11, s.kokugo)), (std::optional<Values>(Values{2, 1})));
    EXPECT_EQ(store.FindOwn(CorrectionPlace::OfPair(s.tB, s.c11, s.kokugo)), std::nullopt);

    // Another class takes 1-1's place under its name.
    auto other = std::make_shared<CellRoom2>();
    other->SetName("1-1");
    CellVector rooms = s.rooms->GetCells();
    std::replace(rooms.begin(), rooms.end(), s.c11, CellPtr(other));
    s.rooms->SetCells(rooms, true);
    EXPECT_EQ(shown(s.tA, other, s.kokugo), "2/1");
    // Its own entry comes first, whichever was entered last; taken away, the other shows again.
    put(s.tA, other, s.kokugo, Values{5, 5});
    put(s.tA, s.c11, s.kokugo, Values{7, 7});
    EXPECT_EQ(shown(s.tA, other, s.kokugo), "5/5");
    put(s.tA, other, s.kokugo, std::nullopt);
    EXPECT_EQ(shown(s.tA, other, s.kokugo), "7/7");

    // No class of the name listed: the entry stands for no pair, not for the class-less one.
    rooms.erase(std::find(rooms.begin(), rooms.end(), CellPtr(other)));
    s.rooms->SetCells(rooms, true);
    put(s.tA, nullptr, s.kokugo, std::nullopt);
    EXPECT_EQ(shown(s.tA, nullptr, s.kokugo), "0/0");
}

} // namespace

// C is in charge of neither subject: C's pairs come from C's lessons alone, which repeat through the
// year, mix the combined class with other classes in one row and run in both timetables.
TEST(SubjectRoomPairs, LessonsAddTheirTeacherUnderTheSubjectAndEveryClassOfTheLessonsGroup)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.actual, s.Col(0, 2), s.tC, s.c1x, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tC, s.c21, nullptr);
    s.Put(*s.actual, s.Col(1, 2), s.tC, s.c21, s.kokugo);
    s.Put(*s.actual, s.Col(2, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.plan, s.Col(3, 1), s.tC, s.c11, s.sugaku);

    const CellVector pairs =
        MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), CellVector());

    EXPECT_EQ(PairsOf(pairs, s.kokugo),
              (std::vector<std::string>{"C//国語", "/1-1/国語", "A/1-1/国語", "C/1-1/国語", "/1-2/国語", "A/1-2/国語",
                                        "C/1-2/国語", "/1-12/国語", "A/1-12/国語", "C/1-12/国語", "/2-1/国語",
                                        "A/2-1/国語", "C/2-1/国語"}));
    EXPECT_EQ(PairsOf(pairs, s.sugaku),
              (std::vector<std::string>{"C//数学", "/1-1/数学", "B/1-1/数学", "C/1-1/数学", "/1-2/数学", "B/1-2/数学",
                                        "/1-12/数学", "B/1-12/数学", "/2-1/数学", "B/2-1/数学"}));
}

// A rebuild hands a previous pair out again when it can: whatever a reader sees must be what a new
// pair of the triple would show (change time, selection, name).
TEST(SubjectRoomPairs, ARebuildShowsTheSameAsNewPairsWhetherOrNotItReusesThePrevious)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.plan, s.Col(3, 1), s.tC, s.c11, s.sugaku);
    CellVector previous;
    {
        CellBase2::CreationTimeScope made(1000);
        previous = MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), CellVector());
    }
    const auto pairAt = [&](const CellVector& pairs, const std::string& name) -> CellSubjectRoom* {
        for (const CellPtr& cell : pairs)
            if (cell->GetName() == name)
                return static_cast<CellSubjectRoom*>(cell.get());
        return nullptr;
    };
    CellSubjectRoom* corrected = pairAt(previous, "国語1-1A");
    CellSubjectRoom* selected = pairAt(previous, "国語1-2A");
    CellSubjectRoom* plain = pairAt(previous, "数学1-1B");
    ASSERT_TRUE(corrected && selected && plain);
    selected->SetSelect(true);
    // Read once, as a window would: the flag alone is left to tell the pair apart.
    ASSERT_TRUE(selected->IsSelect());
    // A lesson of another class adds pairs: the rebuild an edit brings.
    s.Put(*s.actual, s.Col(1, 1), s.tC, s.c21, s.sugaku);

    CellVector fresh;
    {
        // Held elsewhere too, no previous pair is handed out again: every pair is new.
        const CellVector held = previous;
        CellBase2::CreationTimeScope made(5000);
        fresh = MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), previous);
    }
    CellVector rebuilt;
    {
        CellBase2::CreationTimeScope made(5000);
        rebuilt = MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), previous);
    }
    ASSERT_EQ(rebuilt.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        const auto& a = static_cast<const CellSubjectRoom&>(*fresh[i]);
        const auto& b = static_cast<const CellSubjectRoom&>(*rebuilt[i]);
        SCOPED_TRACE(a.GetName());
        EXPECT_EQ(std::find(previous.begin(), previous.end(), fresh[i]), previous.end());
        EXPECT_TRUE(a.IsSameTriple(b));
        EXPECT_EQ(b.GetName(), a.GetName());
        EXPECT_EQ(b.GetShortName(), a.GetShortName());
        EXPECT_EQ(b.IsSelect(), a.IsSelect());
        EXPECT_EQ(b.GetFlags(), a.GetFlags());
        EXPECT_EQ(b.GetChangeTime(), 5000);
        EXPECT_EQ(a.GetChangeTime(), 5000);
    }
    // The unselected pairs were handed out again, the selected one was not.
    const auto listed = [&](const CellSubjectRoom* pair) {
        return std::any_of(rebuilt.begin(), rebuilt.end(), [&](const CellPtr& cell) { return cell.get() == pair; });
    };
    EXPECT_TRUE(listed(corrected));
    EXPECT_TRUE(listed(plain));
    EXPECT_FALSE(listed(selected));
    EXPECT_TRUE(selected->IsSelect());
    selected->SetSelect(false);
}

// The rebuild keeps its lookup from one edit to the next: it must hold no pair past the rebuild (a
// dropped pair goes with the previous list), and the next rebuild finds only its own previous pairs.
TEST(SubjectRoomPairs, ARebuildHoldsNoPairAfterwardsAndTheNextOneHandsOutOnlyItsOwnPrevious)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.plan, s.Col(3, 1), s.tC, s.c11, s.sugaku);
    const auto rebuild = [&](const CellVector& previous) {
        return MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), previous);
    };
    CellVector previous = rebuild({});
    std::vector<std::weak_ptr<CellBase2>> before(previous.begin(), previous.end());
    // C's lesson of the combined class goes: C's pairs of 国語 are dropped.
    s.Put(*s.actual, s.Col(0, 1), s.tC, nullptr, nullptr);

    CellVector rebuilt = rebuild(previous);
    previous.clear();
    ASSERT_LT(rebuilt.size(), before.size());
    size_t handedOut = 0;
    for (const std::weak_ptr<CellBase2>& old : before) {
        const CellPtr pair = old.lock();
        if (!pair)
            continue;
        // Alive only as a pair of the rebuilt list, held by it alone.
        ASSERT_NE(std::find(rebuilt.begin(), rebuilt.end(), pair), rebuilt.end());
        EXPECT_EQ(pair.use_count(), 2);
        ++handedOut;
    }
    EXPECT_GT(handedOut, 0u);
    EXPECT_LT(handedOut, before.size());

    // Nothing changed since: the next rebuild hands out every pair of the last one, in the same order,
    // and none of the pairs dropped before.
    EXPECT_EQ(rebuild(rebuilt), rebuilt);
}

// A listed pair that stands for a teacher by the name the teacher left with, as a rebuild once handed a
// deleted teacher's pair to the teacher renamed onto that name: a rename onto that name or away from it
// marks the pair list to be built again; a rename between names no pair stands by keeps it.
TEST(SubjectRoomPairs, ARenameOntoOrAwayFromANameAPairStandsByMarksThePairListStale)
{
    SmallSchool s;
    // As the document's lists do: a deleted teacher is found by the name it left with.
    s.teachers->SetMarksLeavers(true);
    const CellPtr leftWith = CellSubjectRoom::Make(s.tA, s.c11, s.kokugo);
    ASSERT_TRUE(s.teachers->DelCell(static_cast<unsigned>(s.teachers->IndexOf(s.tA.get()))));
    ASSERT_TRUE(leftWith->GetRefList()[0].StandsByName());
    const auto listWithIt = [&] {
        s.BuildSubjectRoomList();
        CellVector listed = s.pairs->GetCells();
        listed.push_back(leftWith);
        s.pairs->SetCells(listed, true);
    };
    const auto rename = [&](const CellPtr& teacher, const std::string& to) {
        CellPtr renamed = teacher->Clone();
        renamed->SetName(to);
        return s.teachers->SetCell(static_cast<unsigned>(s.teachers->IndexOf(teacher.get())), renamed) != nullptr;
    };
    const struct {
        const char* step;
        CellPtr teacher;
        const char* to;
        bool stale;
    } renames[] = {{"between other names", s.tC, "D", false},
                   {"onto the name", s.tB, "A", true},
                   {"away from it", s.tB, "B", true}};
    for (const auto& r : renames) {
        listWithIt();
        ASSERT_TRUE(rename(r.teacher, r.to)) << r.step;
        EXPECT_EQ(s.pairsStale, r.stale) << r.step;
    }
}

// A large edit told at the end of a muted run, as a pasted block's dated stores are: rows whose
// lessons name more (subject, class) combinations than the watch keeps apart per row, combinations
// that go, stay, come and come back within a row. The pairs are always those a fresh build gives.
TEST(SubjectRoomPairs, ARunOfManyCombinationsPerRowLeavesThePairsOfAFreshBuild)
{
    sumtest::School s;
    CellVector subjects, rooms, teachers;
    for (int i = 0; i < 15; ++i)
        subjects.push_back(s.AddSubject("S" + std::to_string(i)));
    for (int i = 0; i < 12; ++i)
        rooms.push_back(s.AddRoom("1-" + std::to_string(i + 1), "1年"));
    // In charge of no subject: every pair comes from lessons.
    for (int i = 0; i < 3; ++i)
        teachers.push_back(s.AddTeacher("T" + std::to_string(i), "1年"));
    s.SetCalendar(Date(2026, 4, 6), 60, 6);
    s.Wire();
    const int places = static_cast<int>(s.actual->GetColCount());
    ASSERT_GE(places, 300);

    auto fresh = [&] {
        std::vector<std::string> out;
        for (const CellPtr& cell : MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(),
                                                        s.plan.get(), {}))
            out.push_back(cell->GetName());
        return out;
    };
    auto listed = [&] {
        s.BuildSubjectRoomList();
        std::vector<std::string> out;
        for (const CellPtr& cell : s.pairs->GetCells())
            out.push_back(cell->GetName());
        return out;
    };
    // Place x of a row gets combination (x * step + shift) of the 180, or stays empty where the
    // combination's number is a multiple of `gap`.
    auto block = [&](MatrixBase2& m, std::vector<int> rows, int step, int shift, int gap) {
        auto list = std::make_shared<CommandList>();
        m.SetMute(true);
        for (int row : rows)
            for (int x = 0; x < places; ++x) {
                const int combo = (x * step + shift + row * 7) % 180;
                const size_t t = static_cast<size_t>(row);
                CellPtr cell = combo % gap == 0 ? std::make_shared<CellClass2>()
                                                : s.Lesson(teachers[t], rooms[static_cast<size_t>(combo / 15)],
                                                           subjects[static_cast<size_t>(combo % 15)]);
                if (auto command = m.SetCell(CPoint(x, row), cell))
                    list->Add(command);
            }
        m.SetMute(false);
        list->AddReceiver(&m);
        if (!list->IsEmpty())
            s.history.AddCommand(list);
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Step> steps{
        {"fill two rows with 170 combinations each", [&] { block(*s.actual, {0, 1}, 1, 0, 50); }},
        {"the same rows with every other combination", [&] { block(*s.actual, {0, 1}, 2, 1, 7); }},
        {"a few combinations over many places", [&] { block(*s.actual, {1, 2}, 0, 4, 1000); }},
        {"the plan's rows", [&] { block(*s.plan, {0, 2}, 3, 2, 5); }},
        {"undo", [&] { s.history.Undo(); }},
        {"undo", [&] { s.history.Undo(); }},
        {"redo", [&] { s.history.Redo(); }},
        {"undo to the start", [&] { while (s.history.Undo()) {} }},
        {"redo to the end", [&] { while (s.history.Redo()) {} }},
    };
    // The combinations the lessons name now, as the watch keeps them: with and without the class.
    auto named = [&] {
        std::set<LessonCombination> out;
        for (MatrixBase2* m : {static_cast<MatrixBase2*>(s.actual.get()), static_cast<MatrixBase2*>(s.plan.get())})
            for (size_t row = 0; row < m->GetCells().size(); ++row)
                for (const CellPtr& cell : m->GetCells()[row])
                    if (const CellBase2* subject = cell ? cell->PeekRefCell(2) : nullptr) {
                        out.emplace(subject, nullptr, static_cast<int>(row));
                        if (const CellBase2* room = cell->PeekRefCell(1))
                            out.emplace(subject, room, static_cast<int>(row));
                    }
        return out;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        std::vector<LessonCombination> followed;
        ASSERT_TRUE(s.watch.CollectCombinations(followed));
        EXPECT_EQ(std::set<LessonCombination>(followed.begin(), followed.end()), named());
        const std::vector<std::string> expected = fresh();
        ASSERT_GT(expected.size(), 20u);
        EXPECT_EQ(listed(), expected);
    }
}
