// The three lazily counting summaries against a recount written out plainly from the rules, on a
// generated school after every step of a seeded series of edits, undos and redos.

#include "MatrixSumTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

using sumtest::School;

namespace {

int IndexIn(const HeaderCellListBase& list, const CellBase2* cell)
{
    if (!cell)
        return -1;
    const CellVector& cells = list.GetCells();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].get() == cell)
            return static_cast<int>(i);
    return -1;
}

// What a reference stands for: the item while its list holds it; an item that left the list stands for
// the listed item of the name the reference was made with, or for none. So a deleted item is no longer
// named, however long an undo step or the deleting call still holds it.
template <class Item>
const Item* Named(const CellBase2& cell, unsigned slot, const HeaderCellListBase& list)
{
    const CellPtr item = cell.GetRefCell(slot);
    if (!item)
        return nullptr;
    if (IndexIn(list, item.get()) >= 0)
        return static_cast<const Item*>(item.get());
    for (const CellPtr& listed : list.GetCells())
        if (listed && listed->GetName() == cell.GetRefList()[slot].GetName())
            return static_cast<const Item*>(listed.get());
    return nullptr;
}

// A lesson's teacher, class and subject as the summaries count them.
struct LessonNames {
    const CellTeacher2* teacher;
    const CellRoom2* room;
    const CellSubject2* subject;
};

const CellClass2* LessonAt(MatrixBase2& m, size_t col, size_t row)
{
    const CellGrid& grid = m.GetCells();
    if (row >= grid.size() || col >= grid[row].size())
        return nullptr;
    const CellBase2* cell = grid[row][col].get();
    return cell && cell->GetCellType() == CellKind::Lesson ? static_cast<const CellClass2*>(cell) : nullptr;
}

std::vector<int> PlainRanks(const std::vector<int>& values, const std::vector<bool>& takesPart)
{
    std::set<int> distinct;
    for (size_t i = 0; i < values.size(); ++i)
        if (takesPart[i])
            distinct.insert(values[i]);
    std::vector<int> marks(values.size(), 0);
    if (distinct.size() < 2)
        return marks;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!takesPart[i])
            continue;
        if (values[i] == *distinct.begin())
            marks[i] = -1;
        else if (distinct.size() >= 3 && values[i] == *distinct.rbegin())
            marks[i] = 1;
    }
    return marks;
}

// Runs of equal grade names; a row of another grade starts a run.
std::vector<std::pair<int, int>> GradeRuns(const HeaderCellListBase& list)
{
    std::vector<std::pair<int, int>> runs;
    const CellVector& cells = list.GetCells();
    int start = 0;
    for (size_t i = 1; i <= cells.size(); ++i) {
        auto grade = [&](size_t k) {
            const CellBase2* c = cells[k].get();
            if (const auto* r = dynamic_cast<const CellRoom2*>(c))
                return r->GetYearTypeRef().GetName();
            return static_cast<const CellTeacher2*>(c)->GetYearTypeRef().GetName();
        };
        if (i == cells.size() || grade(i) != grade(i - 1)) {
            runs.emplace_back(start, static_cast<int>(i));
            start = static_cast<int>(i);
        }
    }
    return runs;
}

class Generated : public School {
public:
    std::mt19937 rng;
    std::vector<CellPtr> subjectCells, roomCells, teacherCells;

    // With master edits, classes and subjects are also added and deleted, and whole histories undone
    // and redone. With the whole year kept, a change of the counting period keeps counting every dated
    // lesson, as the panes set it by default, so that every change set reaches the counts.
    // With an optional subject first, no subjects rank together: every subject of the teacher summary
    // ranks alone. With pair corrections, they are entered on random pairs too. Without entered
    // corrections the store stays empty: the subjects' own corrections are changed instead, through
    // their list, as their dialog does. With renames, master edits also rename classes and subjects, mostly
    // to the name of one deleted before.
    explicit Generated(unsigned seed, bool masterEdits = false, bool keepWholeYear = false, bool optionalFirst = false,
                       bool pairCorrections = false, bool enteredCorrections = true, bool renames = false)
        : rng(seed), m_masterEdits(masterEdits), m_keepWholeYear(keepWholeYear), m_pairCorrections(pairCorrections),
          m_enteredCorrections(enteredCorrections), m_renames(renames)
    {
        // As the document's lists, an undone deletion puts back the very item: a copy would leave what
        // named the item standing for the listed one of its name, which a rename takes away.
        if (renames)
            for (HeaderCellListBase* list : {static_cast<HeaderCellListBase*>(subjects.get()),
                                             static_cast<HeaderCellListBase*>(rooms.get()),
                                             static_cast<HeaderCellListBase*>(teachers.get())})
                list->SetMarksLeavers(true);
        subjectCells = {AddSubject("国語", !optionalFirst), AddSubject("数学"), AddSubject("英語"), AddSubject("TT英"),
                        AddSubject("体育", false), AddSubject("学活", false)};
        auto& tt = static_cast<CellSubject2&>(*subjectCells[3]);
        tt.m_teamTeaching = true;
        tt.SetSameSubject(subjectCells[2]);
        static_cast<CellSubject2&>(*subjectCells[4]).m_teacherSumsFreeHours = true;
        static_cast<CellSubject2&>(*subjectCells[5]).m_teacherSumsNoCount = true;
        static_cast<CellSubject2&>(*subjectCells[0]).m_currOffset = 2;
        static_cast<CellSubject2&>(*subjectCells[4]).m_planOffset = 1;
        CellPtr a = AddRoom("1-1", "1年");
        CellPtr b = AddRoom("1-2", "1年");
        CellPtr c = AddRoom("1-3", "1年");
        CellPtr ab = AddRoom("1-12", "1年", {a, b});
        CellPtr d = AddRoom("2-1", "2年");
        CellPtr e = AddRoom("2-2", "2年");
        roomCells = {a, b, c, ab, d, e};
        const std::vector<std::vector<int>> taught{{0}, {1}, {2, 3}, {2}, {4, 5}, {0, 1}, {3}, {4}};
        for (size_t t = 0; t < taught.size(); ++t) {
            CellVector subjectsOf;
            for (int s : taught[t])
                subjectsOf.push_back(subjectCells[static_cast<size_t>(s)]);
            teacherCells.push_back(AddTeacher("T" + std::to_string(t), t < 5 ? "1年" : "2年", subjectsOf));
        }
        SetCalendar(Date(2026, 4, 6), 18, 3);
        terms = {{Date(2026, 4, 6), Date(2026, 4, 14)}, {Date(2026, 4, 20), Date(2026, 4, 30)}};
        Wire();
        // Only the lists hold their items: a deleted one goes.
        subjectCells.clear();
        roomCells.clear();
    }

    CellPtr RandomOf(const HeaderCellListBase& list)
    {
        return list.GetCount() ? list.GetCells()[static_cast<size_t>(Pick(static_cast<int>(list.GetCount())))] : nullptr;
    }
    void Record(const CommandPtr& command)
    {
        auto list = std::make_shared<CommandList>();
        if (list->Add(command))
            history.AddCommand(list);
    }

    // One change of the class or subject list, or a whole history undone or redone.
    std::string MasterStep(int op)
    {
        std::ostringstream what;
        if (op == 0) {
            auto room = std::make_shared<CellRoom2>();
            room->SetName("C" + std::to_string(++m_added));
            room->GetYearTypeRef() = CellHeaderWRef(Grade(Pick(2) ? "1年" : "2年"));
            if (Pick(3) == 0 && rooms->GetCount() >= 2)
                room->SetMemberCells({RandomOf(*rooms), RandomOf(*rooms)});
            Record(rooms->AddCell(static_cast<unsigned>(Pick(static_cast<int>(rooms->GetCount()) + 1)), room));
            what << "add class " << room->GetName();
        } else if (op == 1 && rooms->GetCount() > 1) {
            const int index = Pick(static_cast<int>(rooms->GetCount()));
            what << "delete class " << rooms->GetCells()[static_cast<size_t>(index)]->GetName();
            m_deletedNames[0].push_back(rooms->GetCells()[static_cast<size_t>(index)]->GetName());
            Record(rooms->DelCell(static_cast<unsigned>(index)));
        } else if (op == 2) {
            auto subject = std::make_shared<CellSubject2>();
            subject->SetName("S" + std::to_string(++m_added));
            subject->m_standard = Pick(2) == 0;
            if (Pick(3) == 0) {
                subject->m_teamTeaching = true;
                subject->SetSameSubject(RandomOf(*subjects));
            }
            subject->m_currOffset = Pick(3);
            Record(subjects->AddCell(static_cast<unsigned>(Pick(static_cast<int>(subjects->GetCount()) + 1)), subject));
            what << "add subject " << subject->GetName();
        } else if (op == 3 && subjects->GetCount() > 1) {
            const int index = Pick(static_cast<int>(subjects->GetCount()));
            what << "delete subject " << subjects->GetCells()[static_cast<size_t>(index)]->GetName();
            m_deletedNames[1].push_back(subjects->GetCells()[static_cast<size_t>(index)]->GetName());
            Record(subjects->DelCell(static_cast<unsigned>(index)));
        } else if (op == 6) {
            return RenameStep(*rooms, m_deletedNames[0]);
        } else if (op == 7) {
            return RenameStep(*subjects, m_deletedNames[1]);
        } else if (op == 4) {
            while (history.CanUndo())
                history.Undo();
            what << "undo all";
        } else {
            while (history.CanRedo())
                history.Redo();
            what << "redo all";
        }
        return what.str();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // An item of the list renamed as its dialog renames it, mostly to the name of an item deleted before
    // (the lessons, members and team-teaching subjects that named that one stand for it then), else to a
    // new name.
    std::string RenameStep(HeaderCellListBase& list, const std::vector<std::string>& deleted)
    {
        std::vector<std::string> free;
        for (const std::string& name : deleted)
            if (list.IndexOfName(name) < 0 && std::find(free.begin(), free.end(), name) == free.end())
                free.push_back(name);
        const int index = Pick(static_cast<int>(list.GetCount()));
        CellPtr renamed = list.GetCells()[static_cast<size_t>(index)]->Clone();
        const std::string was = renamed->GetName();
        renamed->SetName(!free.empty() && Pick(4) != 0 ? free[static_cast<size_t>(Pick(static_cast<int>(free.size())))]
                                                       : "N" + std::to_string(++m_added));
        Record(list.SetCell(static_cast<unsigned>(index), renamed));
        return "rename " + was + " to " + renamed->GetName();
    }

    // One random step; returns a description for failure messages.
    std::string Step()
    {
        std::ostringstream what;
        if (m_pairCorrections && Pick(8) == 0)
            return PairCorrectionStep();
        const int op = Pick(m_masterEdits ? (m_renames ? 28 : 26) : 20);
        if (op >= 20)
            return MasterStep(op - 20);
        if (op < 11) {
            MatrixBase2& m = op < 6 ? static_cast<MatrixBase2&>(*actual) : op < 9 ? static_cast<MatrixBase2&>(*plan)
                                                                                  : static_cast<MatrixBase2&>(*week);
            const int cols = static_cast<int>(m.GetColCount());
            const int col = Pick(cols);
            const CellPtr teacher = teacherCells[static_cast<size_t>(Pick(static_cast<int>(teacherCells.size())))];
            CellPtr room = Pick(6) == 0 ? nullptr : RandomOf(*rooms);
            CellVector own = static_cast<const CellTeacher2&>(*teacher).GetSubjects();
            own.erase(std::remove(own.begin(), own.end(), nullptr), own.end());
            // Mostly a subject in the teacher's charge; now and then another (which has no pair yet).
            CellPtr subject = Pick(5) == 0 || own.empty() ? RandomOf(*subjects)
                                                          : own[static_cast<size_t>(Pick(static_cast<int>(own.size())))];
            if (Pick(8) == 0)
                subject = room = nullptr;
            Put(m, col, teacher, room, subject);
            what << "put m" << m.GetMatrixType() << " col " << col << " " << teacher->GetName() << " "
                 << (room ? room->GetName() : "-") << " " << (subject ? subject->GetName() : "-");
        } else if (op < 13) {
            MatrixBase2& m = Pick(2) ? static_cast<MatrixBase2&>(*actual) : static_cast<MatrixBase2&>(*plan);
            const int cols = static_cast<int>(m.GetColCount());
            const CPoint a(Pick(cols), Pick(static_cast<int>(teacherCells.size())));
            const CPoint b(Pick(cols), Pick(static_cast<int>(teacherCells.size())));
            auto list = std::make_shared<CommandList>();
            if (auto command = m.SwapCell(a, b))
                list->Add(command);
            if (!list->IsEmpty())
                history.AddCommand(list);
            what << "swap";
        } else if (op < 15) {
            // As an edit transaction does: the timetables listen to the undone list.
            if (history.CanUndo()) {
                const CommandListPtr& step = history.GetSteps()[static_cast<size_t>(history.GetPosition())];
                if (Pick(2)) {
                    step->AddReceiver(actual.get());
                    step->AddReceiver(plan.get());
                }
                history.Undo();
            }
            what << "undo";
        } else if (op < 17) {
            history.Redo();
            what << "redo";
        } else if (op < 18) {
            const int x = Pick(static_cast<int>(subjects->GetCount()));
            const int y = Pick(static_cast<int>(rooms->GetCount()));
            const int curr = Pick(5) - 2;
            const int plan = Pick(3);
            if (!m_enteredCorrections) {
                CellPtr subject = subjects->GetCells()[static_cast<size_t>(x)]->Clone();
                static_cast<CellSubject2&>(*subject).m_currOffset = curr;
                static_cast<CellSubject2&>(*subject).m_planOffset = plan;
                Record(subjects->SetCell(static_cast<unsigned>(x), subject));
                what << "subject correction " << x << " " << curr << "/" << plan;
                return what.str();
            }
            CorrectClass(rooms->GetCells()[static_cast<size_t>(y)], subjects->GetCells()[static_cast<size_t>(x)], curr, plan);
            what << "correction " << x << "," << y;
        } else if (op < 19) {
            const bool whole = m_keepWholeYear || Pick(3) == 0;
            Date from = static_cast<const CellHour2&>(*hours->GetCells()[static_cast<size_t>(Pick(static_cast<int>(hours->GetCount())))]).GetDate();
            Date to = static_cast<const CellHour2&>(*hours->GetCells()[static_cast<size_t>(Pick(static_cast<int>(hours->GetCount())))]).GetDate();
            classSum->SetWholeYear(whole);
            classSum->SetDateRange(from, to);
            teacherSum->SetWholeYear(whole);
            teacherSum->SetDateRange(from, to);
            what << "range";
        } else {
            classSum->SetSumWithTT(!classSum->IsSumWithTT());
            what << "tt";
        }
        return what.str();
    }

    // A correction entered on a listed pair with a teacher (with a class or without), or one taken back to
    // nothing; the pairs are made first, as the pane that shows them does.
    std::string PairCorrectionStep()
    {
        BuildSubjectRoomList();
        std::vector<CellPtr> withTeacher;
        for (const CellPtr& cell : pairs->GetCells())
            if (static_cast<const CellSubjectRoom&>(*cell).GetTeacher())
                withTeacher.push_back(cell);
        if (withTeacher.empty())
            return "no pair to correct";
        const CellPtr& pair = withTeacher[static_cast<size_t>(Pick(static_cast<int>(withTeacher.size())))];
        const int curr = Pick(7) - 3;
        const int plan = Pick(3) - 1;
        CorrectPair(pair->GetRefCell(2), pair->GetRefCell(1), pair->GetRefCell(0), curr, plan);
        return "pair correction " + pair->GetName() + " " + std::to_string(curr) + "/" + std::to_string(plan);
    }

    // As an edit transaction's recalculation does: places of both dated timetables set while they are
    // muted, told when the list takes them; a large block changes places over hundreds of periods, and
    // a huge one stores more often than a matrix tells place by place, so it, its undo and its redo are
    // told as a whole change. A lesson of a subject its teacher
    // does not teach asks for a new pair.
    std::string MutedBlock()
    {
        const int size = Pick(6);
        const bool large = size < 2;
        const int count = size == 0 ? 4500 : large ? 600 : 1 + Pick(12);
        auto list = std::make_shared<CommandList>();
        actual->SetMute(true);
        plan->SetMute(true);
        for (int i = 0; i < count; ++i) {
            MatrixBase2& m = Pick(2) ? static_cast<MatrixBase2&>(*actual) : static_cast<MatrixBase2&>(*plan);
            const CellPtr teacher = teacherCells[static_cast<size_t>(Pick(static_cast<int>(teacherCells.size())))];
            CellVector own = static_cast<const CellTeacher2&>(*teacher).GetSubjects();
            own.erase(std::remove(own.begin(), own.end(), nullptr), own.end());
            const CellPtr subject = Pick(5) == 0 || own.empty()
                                        ? RandomOf(*subjects)
                                        : own[static_cast<size_t>(Pick(static_cast<int>(own.size())))];
            const CellPtr room = RandomOf(*rooms);
            const CPoint pos(Pick(static_cast<int>(m.GetColCount())), teachers->IndexOf(teacher.get()));
            CellPtr cell = Pick(4) == 0 ? std::make_shared<CellClass2>() : Lesson(teacher, room, subject);
            if (auto command = m.SetCell(pos, cell))
                list->Add(command);
        }
        actual->SetMute(false);
        plan->SetMute(false);
        list->AddReceiver(actual.get());
        list->AddReceiver(plan.get());
        if (!list->IsEmpty())
            history.AddCommand(list);
        return std::string(size == 0 ? "huge" : large ? "large" : "small") + " muted block of " + std::to_string(count);
    }

    // A muted run that stores in one dated timetable more often than it tells place by place: told as
    // a whole change, so that nothing read before at any of its places may be trusted. Not muted, each
    // store is told alone, more of them than the summaries follow one by one before they recount.
    std::string WholeBlock(bool muted = true)
    {
        MatrixBase2& m = Pick(2) ? static_cast<MatrixBase2&>(*actual) : static_cast<MatrixBase2&>(*plan);
        const int cols = static_cast<int>(m.GetColCount());
        const size_t places = static_cast<size_t>(cols) * teacherCells.size();
        // Past the most places a matrix tells one by one; a store over an equal cell stores nothing.
        const size_t count = std::max<size_t>(4096, places / (muted ? 8 : 4)) + 1;
        auto list = std::make_shared<CommandList>();
        m.SetMute(muted);
        for (size_t i = 0; list->GetCount() < count && i < 4 * count; ++i) {
            const CellPtr teacher = teacherCells[static_cast<size_t>(Pick(static_cast<int>(teacherCells.size())))];
            const CPoint pos(Pick(cols), teachers->IndexOf(teacher.get()));
            CellPtr cell = Pick(4) == 0 ? std::make_shared<CellClass2>()
                                        : Lesson(teacher, RandomOf(*rooms), RandomOf(*subjects));
            if (auto command = m.SetCell(pos, cell))
                list->Add(command);
        }
        m.SetMute(false);
        if (muted)
            list->AddReceiver(&m);
        if (!list->IsEmpty())
            history.AddCommand(list);
        return std::string(muted ? "" : "unmuted ") + "whole block of " + std::to_string(count) + " in m" + std::to_string(m.GetMatrixType());
    }

    // ---- the plain recount ----

    LessonNames NamesOf(const CellClass2* l) const
    {
        if (!l)
            return {nullptr, nullptr, nullptr};
        return {Named<CellTeacher2>(*l, 0, *teachers), Named<CellRoom2>(*l, 1, *rooms),
                Named<CellSubject2>(*l, 2, *subjects)};
    }

    // The pair rows are those a fresh build gives, whatever the history.
    void CheckPairs()
    {
        BuildSubjectRoomList();
        auto triples = [](const CellVector& cells) {
            std::vector<std::tuple<const void*, const void*, const void*>> out;
            for (const CellPtr& cell : cells) {
                const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
                out.emplace_back(pair.GetSubject(), pair.GetRoom(), pair.GetTeacher());
            }
            return out;
        };
        ASSERT_EQ(triples(pairs->GetCells()), triples(MakeSubjectRoomCells(*teachers, *rooms, *subjects, actual.get(),
                                                                           plan.get(), {})));
    }

    void CheckPairsAndSums()
    {
        CheckPairs();
        CheckClassSum();
        CheckWeekSum();
        CheckTeacherSum();
    }

    std::vector<int> CountedCols(bool wholeYear, const Date& from, const Date& to)
    {
        std::vector<int> out;
        Date lo = from;
        Date hi = to;
        if (hi < lo)
            std::swap(lo, hi);
        for (size_t p = 0; p < hours->GetCount(); ++p) {
            const Date& d = static_cast<const CellHour2&>(*hours->GetCells()[p]).GetDate();
            if (wholeYear || (!(d < lo) && !(hi < d)))
                out.push_back(static_cast<int>(p));
        }
        return out;
    }

    // (row, column) pairs a source period marks in the class-by-subject summary.
    std::set<std::pair<int, int>> ClassPairs(MatrixBase2& m, int col)
    {
        std::set<std::pair<int, int>> marks;
        for (size_t t = 0; t < teachers->GetCount(); ++t) {
            const CellClass2* l = LessonAt(m, static_cast<size_t>(col), t);
            const LessonNames n = NamesOf(l);
            if (!l || !n.room || !n.subject)
                continue;
            const int r = IndexIn(*rooms, n.room);
            int x = IndexIn(*subjects, n.subject);
            if (r < 0 || x < 0)
                continue;
            if (classSum->IsSumWithTT() && n.subject->m_teamTeaching)
                if (const auto* same = Named<CellSubject2>(*n.subject, 0, *subjects))
                    x = IndexIn(*subjects, same);
            if (x >= 0)
                marks.emplace(r, x);
        }
        return marks;
    }

    // The listed classes a class's lessons count for besides itself, each once: a combined class may
    // name one class twice (two members standing for one class since a rename) or name itself.
    std::set<const CellBase2*> MembersOf(const CellBase2& room)
    {
        std::set<const CellBase2*> members;
        for (const CellPtr& member : room.GetMemberCells())
            if (member && member.get() != &room && IndexIn(*rooms, member.get()) >= 0)
                members.insert(member.get());
        return members;
    }

    void AddClassPairs(const std::set<std::pair<int, int>>& marks, std::vector<std::vector<int>>& counts)
    {
        for (const auto& [r, x] : marks) {
            ++counts[static_cast<size_t>(r)][static_cast<size_t>(x)];
            for (const CellBase2* member : MembersOf(*rooms->GetCells()[static_cast<size_t>(r)]))
                ++counts[static_cast<size_t>(IndexIn(*rooms, member))][static_cast<size_t>(x)];
        }
    }

    void CheckClassSum()
    {
        const size_t R = rooms->GetCount();
        const size_t X = subjects->GetCount();
        std::vector<std::vector<int>> act(R, std::vector<int>(X, 0)), pln = act, wk = act;
        for (int p : CountedCols(classSum->IsWholeYear(), classSum->GetDateFrom(), classSum->GetDateTo())) {
            AddClassPairs(ClassPairs(*actual, p), act);
            AddClassPairs(ClassPairs(*plan, p), pln);
        }
        for (int s = 0; s < static_cast<int>(week->GetColCount()); ++s)
            AddClassPairs(ClassPairs(*week, s), wk);
        const CellGrid& grid = classSum->GetCells();
        for (size_t x = 0; x < X; ++x) {
            for (const auto& [from, to] : GradeRuns(*rooms)) {
                std::vector<int> a, corr, w;
                std::vector<bool> aIn, corrIn, wIn;
                for (int r = from; r < to; ++r) {
                    a.push_back(act[static_cast<size_t>(r)][x]);
                    const CellBase2* subject = subjects->GetCells()[x].get();
                    const int corrected = corrections.OfClass(rooms->GetCells()[static_cast<size_t>(r)].get(), subject).curr +
                                          static_cast<const CellSubject2&>(*subject).m_currOffset + a.back();
                    corr.push_back(corrected);
                    w.push_back(wk[static_cast<size_t>(r)][x]);
                    aIn.push_back(a.back() != 0);
                    corrIn.push_back(a.back() != 0 && corrected != 0);
                    wIn.push_back(w.back() != 0);
                }
                const std::vector<int> ra = PlainRanks(a, aIn), rc = PlainRanks(corr, corrIn), rw = PlainRanks(w, wIn);
                for (int r = from; r < to; ++r) {
                    const size_t i = static_cast<size_t>(r - from);
                    const auto& cell = static_cast<const CellSumRoomSubject2&>(*grid[static_cast<size_t>(r)][x]);
                    ASSERT_EQ(cell.m_currNum, act[static_cast<size_t>(r)][x]) << "class actual " << r << "," << x;
                    ASSERT_EQ(cell.m_planNum, pln[static_cast<size_t>(r)][x]) << "class plan " << r << "," << x;
                    ASSERT_EQ(cell.m_weekNum, wk[static_cast<size_t>(r)][x]) << "class week " << r << "," << x;
                    ASSERT_EQ(cell.m_currRank, ra[i]) << "class rank " << r << "," << x;
                    ASSERT_EQ(cell.m_offsetRank, rc[i]) << "class corrected rank " << r << "," << x;
                    ASSERT_EQ(cell.m_weekRank, rw[i]) << "class week rank " << r << "," << x;
                }
            }
        }
    }

    int PairRow(const CellBase2* s, const CellBase2* c, const CellBase2* t)
    {
        const CellVector& rows = pairs->GetCells();
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& p = static_cast<const CellSubjectRoom&>(*rows[i]);
            if (p.GetSubject() == s && p.GetRoom() == c && p.GetTeacher() == t)
                return static_cast<int>(i);
        }
        return -1;
    }

    void CheckWeekSum()
    {
        weekSum->RecalcPendingRows();
        const CellGrid& grid = weekSum->GetCells();
        const CellVector& rows = pairs->GetCells();
        const size_t R = rows.size();
        const size_t W = weeks->GetCount();
        ASSERT_EQ(grid.size(), R);
        for (int set = 0; set < 2; ++set) {
            MatrixBase2& m = set == 0 ? static_cast<MatrixBase2&>(*actual) : static_cast<MatrixBase2&>(*plan);
            std::vector<std::vector<int>> count(R, std::vector<int>(W, 0));
            for (size_t p = 0; p < hours->GetCount(); ++p) {
                const Date monday = static_cast<const CellHour2&>(*hours->GetCells()[p]).GetDate().GetMonday();
                int w = -1;
                for (size_t k = 0; k < W; ++k)
                    if (static_cast<const CellWeek&>(*weeks->GetCells()[k]).GetDate() == monday)
                        w = static_cast<int>(k);
                if (w < 0)
                    continue;
                std::set<int> hit;
                for (size_t t = 0; t < teachers->GetCount(); ++t) {
                    const CellClass2* l = LessonAt(m, p, t);
                    const LessonNames n = NamesOf(l);
                    if (!l || !n.subject)
                        continue;
                    const CellBase2* own = n.teacher;
                    const CellBase2* teacher = own ? own : teachers->GetCells()[t].get();
                    const int first = PairRow(n.subject, n.room, teacher);
                    if (first < 0)
                        continue;
                    for (int r : {first, n.room ? PairRow(n.subject, n.room, nullptr) : -1,
                                  PairRow(n.subject, nullptr, teacher), PairRow(n.subject, n.room, own)})
                        if (r >= 0)
                            hit.insert(r);
                }
                for (int r : hit) {
                    ++count[static_cast<size_t>(r)][static_cast<size_t>(w)];
                    const auto& pr = static_cast<const CellSubjectRoom&>(*rows[static_cast<size_t>(r)]);
                    if (pr.GetRoom())
                        for (const CellBase2* member : MembersOf(*pr.GetRoom())) {
                            const int mr = PairRow(pr.GetSubject(), member, pr.GetTeacher());
                            if (mr >= 0)
                                ++count[static_cast<size_t>(mr)][static_cast<size_t>(w)];
                        }
                }
            }
            for (size_t r = 0; r < R; ++r) {
                const auto& pr = static_cast<const CellSubjectRoom&>(*rows[r]);
                const CorrectionValues own = corrections.OfPair(pr.GetTeacher(), pr.GetRoom(), pr.GetSubject());
                int correction = set == 0 ? own.curr : own.plan;
                if (pr.GetSubject())
                    correction += set == 0 ? pr.GetSubject()->m_currOffset : pr.GetSubject()->m_planOffset;
                if (pr.GetRoom() && pr.GetSubject()) {
                    const CorrectionValues ofClass = corrections.OfClass(pr.GetRoom(), pr.GetSubject());
                    correction += set == 0 ? ofClass.curr : ofClass.plan;
                }
                int year = 0, term = 0;
                for (size_t w = 0; w < W; ++w) {
                    const Date monday = static_cast<const CellWeek&>(*weeks->GetCells()[w]).GetDate();
                    if (w == 0 || FindTermIndex(monday) !=
                                      FindTermIndex(static_cast<const CellWeek&>(*weeks->GetCells()[w - 1]).GetDate()))
                        term = 0;
                    year += count[r][w];
                    term += count[r][w];
                    const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*grid[r][w]);
                    ASSERT_EQ(cell.GetWeekNum(false, false, set), count[r][w]) << "week " << set << " " << r << "," << w;
                    ASSERT_EQ(cell.GetYearTotalNum(false, false, set), year) << "year " << set << " " << r << "," << w;
                    ASSERT_EQ(cell.GetTermTotalNum(false, false, set), term) << "term " << set << " " << r << "," << w;
                    ASSERT_EQ(cell.GetCorrectionNum(set), correction) << "correction " << set << " " << r;
                }
            }
        }
        // Rankings: groups of one subject and grade.
        const std::vector<int>& ends = weekSum->GetGroupEnds();
        for (size_t w = 0; w < W; ++w)
            for (int kind = 0; kind < 2; ++kind)
                for (int set = 0; set < 2; ++set) {
                    int start = 0;
                    for (int end : ends) {
                        for (int measure = 0; measure < 3; ++measure) {
                            std::vector<int> values;
                            std::vector<bool> in;
                            for (int r = start; r < end; ++r) {
                                const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*grid[static_cast<size_t>(r)][w]);
                                const int plain = measure == 0   ? cell.GetWeekNum(false, false, set)
                                                  : measure == 1 ? cell.GetYearTotalNum(false, false, set)
                                                                 : cell.GetTermTotalNum(false, false, set);
                                values.push_back(plain + (kind == 1 ? cell.GetCorrectionNum(set) : 0));
                                in.push_back(plain > 0);
                            }
                            const std::vector<int> marks = PlainRanks(values, in);
                            for (int r = start; r < end; ++r) {
                                const auto& cell = static_cast<const CellSumSubjectRoomWeek&>(*grid[static_cast<size_t>(r)][w]);
                                const int got = measure == 0   ? cell.GetOrder1Num(kind, false, set)
                                                : measure == 1 ? cell.GetOrder2Num(kind, false, set)
                                                               : cell.GetOrder3Num(kind, false, set);
                                ASSERT_EQ(got, marks[static_cast<size_t>(r - start)])
                                    << "order " << measure << " kind " << kind << " set " << set << " row " << r << " week " << w;
                            }
                        }
                        start = end;
                    }
                }
    }

    void CheckTeacherSum()
    {
        const size_t T = teachers->GetCount();
        const size_t X = subjects->GetCount();
        std::vector<std::vector<int>> act(T, std::vector<int>(X, 0)), pln = act, wk = act;
        std::vector<int> free(T, 0), freeSlots(T, 0);
        int work = 0, workSlots = 0;
        auto place = [&](const CellClass2* l, size_t t, int& row, int& x) {
            row = x = -1;
            const LessonNames n = NamesOf(l);
            if (!l || !n.subject)
                return false;
            const CellBase2* teacher = n.teacher ? static_cast<const CellBase2*>(n.teacher) : teachers->GetCells()[t].get();
            row = IndexIn(*teachers, teacher);
            x = IndexIn(*subjects, n.subject);
            return row >= 0 && x >= 0;
        };
        auto period = [&](MatrixBase2& m, size_t col, std::vector<std::vector<int>>& counts, std::vector<int>* freeOut,
                          int* workOut) {
            bool worked = false;
            std::vector<bool> busy(T, false);
            for (size_t t = 0; t < T; ++t) {
                int row, x;
                const CellClass2* l = LessonAt(m, col, t);
                if (!place(l, t, row, x))
                    continue;
                ++counts[static_cast<size_t>(row)][static_cast<size_t>(x)];
                const CellSubject2* subject = NamesOf(l).subject;
                if (!subject->m_teacherSumsNoCount) {
                    worked = true;
                    if (!subject->m_teacherSumsFreeHours)
                        busy[t] = true;
                }
            }
            if (freeOut && worked) {
                ++*workOut;
                for (size_t u = 0; u < T; ++u)
                    if (!busy[u])
                        ++(*freeOut)[u];
            }
        };
        for (int p : CountedCols(teacherSum->IsWholeYear(), teacherSum->GetDateFrom(), teacherSum->GetDateTo())) {
            period(*actual, static_cast<size_t>(p), act, &free, &work);
            period(*plan, static_cast<size_t>(p), pln, nullptr, nullptr);
        }
        for (size_t s = 0; s < week->GetColCount(); ++s)
            period(*week, s, wk, &freeSlots, &workSlots);
        ASSERT_EQ(teacherSum->GetFreePeriods(), std::vector<std::int32_t>(free.begin(), free.end()));
        ASSERT_EQ(teacherSum->GetWorkPeriodCount(), work);
        ASSERT_EQ(teacherSum->GetFreeSlots(), std::vector<std::int32_t>(freeSlots.begin(), freeSlots.end()));
        ASSERT_EQ(teacherSum->GetWorkSlotCount(), workSlots);

        // Corrections from the classes each teacher has in some week.
        std::vector<std::vector<int>> corr(T, std::vector<int>(X, 0)), planCorr = corr;
        const CellGrid& weekGrid = weekSum->GetCells();
        const CellVector& rows = pairs->GetCells();
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& pr = static_cast<const CellSubjectRoom&>(*rows[r]);
            if (!pr.GetTeacher() || !pr.GetSubject())
                continue;
            bool taught = false;
            for (const CellPtr& c : weekGrid[r]) {
                const auto& wc = static_cast<const CellSumSubjectRoomWeek&>(*c);
                taught = taught || wc.GetWeekNum(false, false, 0) > 0 || wc.GetWeekNum(false, false, 1) > 0;
            }
            if (!taught)
                continue;
            const size_t t = static_cast<size_t>(IndexIn(*teachers, pr.GetTeacher()));
            const size_t x = static_cast<size_t>(IndexIn(*subjects, pr.GetSubject()));
            const CorrectionValues ofClass =
                pr.GetRoom() ? corrections.OfClass(pr.GetRoom(), pr.GetSubject()) : CorrectionValues();
            const CorrectionValues own = corrections.OfPair(pr.GetTeacher(), pr.GetRoom(), pr.GetSubject());
            // A pair's own correction; the class's and the subject's for a pair with a class only.
            corr[t][x] += ofClass.curr + own.curr;
            planCorr[t][x] += ofClass.plan + own.plan;
            if (pr.GetRoom()) {
                corr[t][x] += pr.GetSubject()->m_currOffset;
                planCorr[t][x] += pr.GetSubject()->m_planOffset;
            }
        }

        const CellGrid& grid = teacherSum->GetCells();
        size_t standardEnd = 0;
        while (standardEnd < X && static_cast<const CellSubject2&>(*subjects->GetCells()[standardEnd]).IsStdSubject())
            ++standardEnd;
        for (const auto& [from, to] : GradeRuns(*teachers)) {
            std::vector<std::pair<size_t, size_t>> blocks{{0, standardEnd}};
            for (size_t x = standardEnd; x < X; ++x)
                blocks.emplace_back(x, x + 1);
            for (int kind = 0; kind < 3; ++kind) {
                std::vector<std::pair<size_t, size_t>> use = blocks;
                if (kind == 2) {
                    use.clear();
                    for (size_t x = 0; x < X; ++x)
                        use.emplace_back(x, x + 1);
                }
                for (const auto& [x0, x1] : use) {
                    std::vector<int> values;
                    std::vector<bool> in;
                    std::vector<const CellSumTeacherSubject*> cells;
                    for (int t = from; t < to; ++t)
                        for (size_t x = x0; x < x1; ++x) {
                            const size_t ti = static_cast<size_t>(t);
                            const int v = kind == 0 ? act[ti][x] : kind == 1 ? act[ti][x] + corr[ti][x] : wk[ti][x];
                            values.push_back(v);
                            in.push_back(v != 0);
                            cells.push_back(static_cast<const CellSumTeacherSubject*>(grid[ti][x].get()));
                        }
                    const std::vector<int> marks = PlainRanks(values, in);
                    for (size_t i = 0; i < cells.size(); ++i) {
                        const int got = kind == 0 ? cells[i]->m_currRank : kind == 1 ? cells[i]->m_offsetRank : cells[i]->m_weekRank;
                        ASSERT_EQ(got, marks[i]) << "teacher rank kind " << kind;
                    }
                }
            }
        }
        for (size_t t = 0; t < T; ++t)
            for (size_t x = 0; x < X; ++x) {
                const auto& cell = static_cast<const CellSumTeacherSubject&>(*grid[t][x]);
                ASSERT_EQ(cell.m_currNum, act[t][x]) << "teacher actual " << t << "," << x;
                ASSERT_EQ(cell.m_planNum, pln[t][x]) << "teacher plan " << t << "," << x;
                ASSERT_EQ(cell.m_weekNum, wk[t][x]) << "teacher week " << t << "," << x;
                ASSERT_EQ(cell.m_currOffset, corr[t][x]) << "teacher correction " << t << "," << x;
                ASSERT_EQ(cell.m_planOffset, planCorr[t][x]) << "teacher plan correction " << t << "," << x;
            }
    }

private:
    bool m_masterEdits = false;
    bool m_keepWholeYear = false;
    bool m_pairCorrections = false;
    bool m_enteredCorrections = true;
    bool m_renames = false;
    int m_added = 0;
    // The names of the classes and of the subjects deleted so far.
    std::vector<std::string> m_deletedNames[2];
};

} // namespace

namespace {

// A run of a generated school, each seed with the periods its steps choose and with the whole year kept
// (now and then with an optional subject first):
// random edits (undo and redo among them) read now and then, or with a block told at the end of a muted
// run every third step, or with a whole change of one dated timetable every fourth, or with more single
// stores than the summaries follow one by one every fourth (their undo and redo tell them one by one again).
enum class RunKind { RandomEdits, MutedBlocks, WholeChanges, SingleChanges };

struct CrossCheckRun {
    RunKind kind;
    unsigned seed;
    bool keepWholeYear;
    bool optionalFirst;
    // Pair corrections entered now and then, and the teacher summary read before the others each time.
    bool pairsTeacherFirst = false;
};

const CrossCheckRun kCrossCheckRuns[] = {
    {RunKind::RandomEdits, 1u, false, false},   {RunKind::RandomEdits, 7u, false, false},
    {RunKind::RandomEdits, 42u, false, false},  {RunKind::RandomEdits, 1u, true, false},
    {RunKind::RandomEdits, 7u, true, false},    {RunKind::RandomEdits, 42u, true, false},
    {RunKind::RandomEdits, 13u, true, true},    {RunKind::RandomEdits, 31u, false, true},
    {RunKind::MutedBlocks, 3u, false, false},   {RunKind::MutedBlocks, 11u, false, false},
    {RunKind::MutedBlocks, 29u, false, false},  {RunKind::MutedBlocks, 3u, true, false},
    {RunKind::MutedBlocks, 11u, true, false},   {RunKind::MutedBlocks, 29u, true, false},
    {RunKind::MutedBlocks, 19u, true, true},    {RunKind::WholeChanges, 5u, false, false},
    {RunKind::WholeChanges, 17u, false, false}, {RunKind::WholeChanges, 5u, true, false},
    {RunKind::WholeChanges, 17u, true, false},  {RunKind::SingleChanges, 6u, false, false},
    {RunKind::SingleChanges, 23u, true, false},  {RunKind::RandomEdits, 3u, true, false, true},
    {RunKind::RandomEdits, 37u, false, true, true}, {RunKind::MutedBlocks, 41u, true, false, true},
};

std::string RunName(const ::testing::TestParamInfo<CrossCheckRun>& info)
{
    const CrossCheckRun& run = info.param;
    const char* kind = run.kind == RunKind::RandomEdits ? "RandomEdits"
                       : run.kind == RunKind::MutedBlocks  ? "MutedBlocks"
                       : run.kind == RunKind::WholeChanges ? "WholeChanges"
                                                           : "SingleChanges";
    return std::string(kind) + "Seed" + std::to_string(run.seed) + (run.keepWholeYear ? "WholeYear" : "") +
           (run.optionalFirst ? "OptionalFirst" : "") + (run.pairsTeacherFirst ? "PairCorrectionsTeacherFirst" : "");
}

class SummaryCrossCheckRun : public ::testing::TestWithParam<CrossCheckRun> {};

} // namespace

TEST_P(SummaryCrossCheckRun, AgreesWithAPlainRecount)
{
    const CrossCheckRun& run = GetParam();
    Generated school(run.seed, false, run.keepWholeYear, run.optionalFirst, run.pairsTeacherFirst);
    const int steps = run.kind == RunKind::RandomEdits     ? 160
                      : run.kind == RunKind::MutedBlocks   ? 90
                      : run.kind == RunKind::WholeChanges  ? 24
                                                           : 12;
    for (int i = 0; i < steps; ++i) {
        std::string what;
        if (run.kind == RunKind::MutedBlocks && i % 3 == 0)
            what = school.MutedBlock();
        // Counted before each whole change, so that the summary has read every place.
        else if (run.kind == RunKind::WholeChanges && i % 4 == 1)
            what = school.WholeBlock();
        else if (run.kind == RunKind::SingleChanges && i % 4 == 1)
            what = school.WholeBlock(false);
        else
            what = school.Step();
        // Several edits before a read exercise the pending changes together.
        if (run.kind == RunKind::RandomEdits && school.Pick(3) == 0)
            continue;
        SCOPED_TRACE(std::string(run.keepWholeYear ? "whole year, " : "") +
                     (run.optionalFirst ? "optional subject first, " : "") + "seed " + std::to_string(run.seed) +
                     " step " + std::to_string(i) + ": " + what);
        if (run.pairsTeacherFirst)
            school.teacherSum->Update();
        if (run.kind == RunKind::RandomEdits) {
            school.CheckClassSum();
            school.CheckWeekSum();
            school.CheckTeacherSum();
        } else {
            school.CheckPairsAndSums();
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SummaryCrossCheckRun, ::testing::ValuesIn(kCrossCheckRuns), RunName);

// A deleted class or subject lives on for a while (in the deleting call, in an undo step); the counts
// must not depend on how long. Each seed is a run of its own, so that the runs share the processors:
// with corrections entered in the store, and with nothing entered there, only the subjects' own ones
// (a list change moves which places they reach as it moves the entries'); and with renames, an item
// taking a deleted one's name taking over what named that one.
namespace {

struct ListChangesRun {
    bool enteredCorrections;
    unsigned seed;
    // Renames among the list changes, mostly to deleted items' names, and now and then no read between
    // the steps.
    bool renames = false;
};

std::vector<ListChangesRun> ListChangesRuns()
{
    std::vector<ListChangesRun> runs;
    for (unsigned seed = 1; seed <= 16; ++seed)
        runs.push_back({true, seed});
    for (unsigned seed = 1; seed <= 8; ++seed)
        runs.push_back({false, seed});
    for (unsigned seed = 1; seed <= 8; ++seed)
        runs.push_back({true, seed, true});
    return runs;
}

std::string ListChangesRunName(const ::testing::TestParamInfo<ListChangesRun>& info)
{
    if (info.param.renames)
        return "RenamesToDeletedNamesSeed" + std::to_string(info.param.seed);
    return std::string(info.param.enteredCorrections ? "EnteredCorrections" : "OnlyTheSubjectsOwnCorrections") +
           "Seed" + std::to_string(info.param.seed);
}

void PrintTo(const ListChangesRun& run, std::ostream* out)
{
    *out << (run.enteredCorrections ? "entered corrections" : "only the subjects' own corrections")
         << (run.renames ? ", renames" : "") << ", seed " << run.seed;
}

class SummaryCrossCheck : public ::testing::TestWithParam<ListChangesRun> {};

} // namespace

TEST_P(SummaryCrossCheck, AgreeWithAPlainRecountAndFreshPairsThroughClassAndSubjectChanges)
{
    const ListChangesRun& run = GetParam();
    Generated school(run.seed * (run.renames ? 7877u : run.enteredCorrections ? 7919u : 7907u), true, false, false,
                     false, run.enteredCorrections, run.renames);
    for (int i = 0; i < 500; ++i) {
        const std::string step = school.Step();
        // Several list changes before a read exercise what each leaves for the next.
        if (run.renames && school.Pick(4) == 0)
            continue;
        SCOPED_TRACE("seed " + std::to_string(run.seed) + " step " + std::to_string(i) + ": " + step);
        if (!run.enteredCorrections) {
            ASSERT_TRUE(school.corrections.NoEntryShown());
        }
        school.CheckPairsAndSums();
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SummaryCrossCheck, ::testing::ValuesIn(ListChangesRuns()), ListChangesRunName);

namespace {

// The generated school before any random step: 体育 (subject 4) brings its own planned correction of 1
// with every class's lessons; T7 teaches it, T1 does not.
struct ScriptedSchool : Generated {
    ScriptedSchool() : Generated(1u, true) {}
    CellPtr Teacher(const char* name) const { return teachers->GetCellByName(name); }
    CellPtr Room(const char* name) const { return rooms->GetCellByName(name); }
    CellPtr Subject(const char* name) const { return subjects->GetCellByName(name); }
    int Row(const char* teacher) const { return teachers->IndexOf(Teacher(teacher).get()); }
    void Swap(MatrixBase2& m, const CPoint& a, const CPoint& b) { Record(m.SwapCell(a, b)); }
    void AddClass(const std::string& name, const CellVector& members = {})
    {
        auto room = std::make_shared<CellRoom2>();
        room->SetName(name);
        room->GetYearTypeRef() = CellHeaderWRef(Grade("2年"));
        if (!members.empty())
            room->SetMemberCells(members);
        Record(rooms->AddCell(rooms->GetCount(), room));
    }
};

} // namespace

// A swap stores both places before it tells the first: told after a list change, when the pairs are
// counted afresh, the second place must not be counted again (the lesson's subject's own correction
// would stay with its teacher once the lesson is gone).
TEST(SummaryCrossCheckScripted, ASwapToldAfterAListChangeCountsItsLessonOnce)
{
    ScriptedSchool school;
    const int row = school.Row("T7");
    school.Put(*school.actual, 0, school.Teacher("T7"), school.Room("2-2"), school.Subject("体育"));
    school.CheckPairsAndSums();
    school.AddClass("C1");
    school.Swap(*school.actual, CPoint(0, row), CPoint(1, row));
    school.CheckPairsAndSums();
    school.Put(*school.actual, 1, school.Teacher("T7"), nullptr, nullptr);
    school.CheckPairsAndSums();
    // Undone all at once, with nothing read between, as the random sessions found it.
    while (school.history.CanUndo())
        school.history.Undo();
    school.CheckPairsAndSums();
}

// A combined class that names one class twice among its members counts a lesson once for that class,
// as the pair-by-week summary does, also for a lesson standing in another teacher's row.
TEST(SummaryCrossCheckScripted, AClassNamedTwiceAmongTheMembersCountsALessonOnce)
{
    ScriptedSchool school;
    school.AddClass("C1", {school.Room("2-2"), school.Room("2-2")});
    school.Put(*school.actual, 0, school.Teacher("T7"), school.Room("C1"), school.Subject("体育"));
    school.CheckPairsAndSums();
    school.Swap(*school.actual, CPoint(0, school.Row("T7")), CPoint(0, school.Row("T1")));
    school.CheckPairsAndSums();
}

