#include "MatrixSumHost.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "DocumentServices.h"
#include "FlatIndex.h"
#include "HeaderCellListBase.h"
#include "ListedItems.h"
#include "MatrixBase2.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

MatrixSumHost* GetMatrixSumHost()
{
    return dynamic_cast<MatrixSumHost*>(GetActiveDocServices());
}

namespace {

using PairKey = std::pair<const CellBase2*, const CellBase2*>; // (subject, class or none)
using Triple = std::tuple<const void*, const void*, const void*>;

std::size_t Mix(std::size_t seed, const void* p)
{
    return (seed ^ std::hash<const void*>()(p)) * 0x9E3779B97F4A7C15ull;
}

struct PairKeyHash {
    std::size_t operator()(const PairKey& key) const { return Mix(Mix(0, key.first), key.second); }
};

struct TripleHash {
    std::size_t operator()(const Triple& key) const
    {
        return Mix(Mix(Mix(0, std::get<0>(key)), std::get<1>(key)), std::get<2>(key));
    }
};

// Teacher rows per pair, in the order they were met; sorted and made unique when the pairs are made.
using TeacherSets = std::unordered_map<PairKey, std::vector<int>, PairKeyHash>;

// A lesson names the listed subject and class its references stand for (ListedItems).
void AddLessons(MatrixBase2* matrix, const ListedItems& rooms, const ListedItems& subjects, TeacherSets& sets)
{
    if (!matrix)
        return;
    const CellGrid& grid = matrix->GetCells();
    for (size_t t = 0; t < grid.size(); ++t) {
        // A teacher's row repeats a few lessons all year; each subject and class is added once.
        std::unordered_set<PairKey, PairKeyHash> added;
        for (const CellPtr& cell : grid[t]) {
            if (!cell || cell->GetCellType() != CellKind::Lesson)
                continue;
            const CellBase2* subject = subjects.ItemOfRef(*cell, 2);
            if (!subject)
                continue;
            const auto* room = static_cast<const CellRoom2*>(rooms.ItemOfRef(*cell, 1));
            if (!added.insert({subject, room}).second)
                continue;
            const int teacher = static_cast<int>(t);
            sets[{subject, nullptr}].push_back(teacher);
            if (room)
                for (const CellRoom2* r : room->GetMemberRooms())
                    if (rooms.IndexOf(r) >= 0)
                        sets[{subject, r}].push_back(teacher);
        }
    }
}

// The previous pairs a rebuild may hand out again: the first live pair of each triple. Every edit that
// adds or drops a pair rebuilds the list: the lookup keeps its table from one rebuild to the next
// instead of making and freeing a node per pair.
class ReusablePairs {
public:
    explicit ReusablePairs(const CellVector& previous);
    ~ReusablePairs();
    ReusablePairs(const ReusablePairs&) = delete;
    ReusablePairs& operator=(const ReusablePairs&) = delete;
    CellPtr Make(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);

private:
    struct Kept {
        FlatIndex<Triple, TripleHash> index; // triple -> its place in first
        CellVector first;                    // null once handed out
        bool inUse = false;
    };
    // Per thread, so that rebuilds on two threads do not share it; a rebuild within a rebuild makes
    // its own.
    static Kept& KeptTables(std::unique_ptr<Kept>& own)
    {
        thread_local Kept kept;
        if (kept.inUse) {
            own = std::make_unique<Kept>();
            return *own;
        }
        kept.inUse = true;
        return kept;
    }
    std::unique_ptr<Kept> m_own;
    Kept& m_kept;
};

// The pair's triple; false when the pair stands for an item by name (the item it was made from left its
// list or is gone, as a pair of a document that is gone does). Handed out for the listed item of that
// name, it would follow the name: a rename away from it leaves the pair without that item, a rename
// onto it gives the pair another one, and no rename tells the pair list.
bool LiveTriple(const CellSubjectRoom& pair, Triple& triple)
{
    const CellRefSlots& refs = pair.GetRefList();
    const CellBase2* items[3] = {};
    for (unsigned i = 0; i < refs.size(); ++i) {
        if (refs[i].StandsByName())
            return false;
        CellBase2* item = refs[i].Peek();
        if (i < 3)
            items[i] = item;
    }
    const auto ofKind = [&](unsigned slot, int kind) -> const void* {
        return items[slot] && items[slot]->GetCellType() == kind ? items[slot] : nullptr;
    };
    // Slots: teacher, class, subject.
    triple = Triple(ofKind(0, CellKind::Teacher), ofKind(1, CellKind::Room), ofKind(2, CellKind::Subject));
    return true;
}

// Calls f(triple, cell) for every previous pair bound to its items themselves, in list order (so the
// first call per triple is the pair the reuse goes by).
template <class F>
void ForEachLivePair(const CellVector& previous, F f)
{
    for (const CellPtr& cell : previous) {
        if (!cell || cell->GetCellType() != CellKind::SubjectRoom)
            continue;
        Triple triple;
        if (LiveTriple(static_cast<const CellSubjectRoom&>(*cell), triple))
            f(triple, cell);
    }
}

ReusablePairs::ReusablePairs(const CellVector& previous) : m_kept(KeptTables(m_own))
{
    m_kept.index.clear();
    m_kept.first.clear();
    m_kept.index.reserve(previous.size());
    ForEachLivePair(previous, [&](const Triple& triple, const CellPtr& cell) {
        if (m_kept.index.emplace(triple, static_cast<int>(m_kept.first.size())))
            m_kept.first.push_back(cell);
    });
}

ReusablePairs::~ReusablePairs()
{
    // The previous pairs not handed out go with the previous list.
    m_kept.first.clear();
    m_kept.inUse = false;
}

// Every pair is rebuilt after each edit that adds or drops one: making, naming and freeing thousands of
// pairs costs more than the rest of the rebuild. A previous pair of the triple is handed out again
// when it holds nothing a new pair would lack (it takes a new pair's change time).
CellPtr ReusablePairs::Make(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
{
    const auto ofKind = [](const CellPtr& item, int kind) -> const void* {
        return item && item->GetCellType() == kind ? item.get() : nullptr;
    };
    const int found = m_kept.index.find(
        Triple(ofKind(teacher, CellKind::Teacher), ofKind(room, CellKind::Room), ofKind(subject, CellKind::Subject)));
    if (found >= 0 && m_kept.first[static_cast<size_t>(found)]) {
        CellPtr cell = std::move(m_kept.first[static_cast<size_t>(found)]);
        m_kept.first[static_cast<size_t>(found)].reset();
        // Bound to the very items given (slots: teacher, class, subject), as a new pair would be, and
        // held by nothing but the previous list: a holder of the old pair must not find it listed again.
        if (cell->PeekRefCell(0) == teacher.get() && cell->PeekRefCell(1) == room.get() &&
            cell->PeekRefCell(2) == subject.get() && cell->GetRefCount() == 3 && cell.use_count() == 2 &&
            cell->RestartAsNew())
            return cell;
    }
    return CellSubjectRoom::Make(teacher, room, subject);
}

} // namespace

CellVector MakeSubjectRoomCells(HeaderCellListBase& teachers, HeaderCellListBase& rooms, HeaderCellListBase& subjects,
                                MatrixBase2* actual, MatrixBase2* plan, const CellVector& previous,
                                const std::vector<LessonCombination>* combinations)
{
    TeacherSets sets;
    const CellVector& teacherCells = teachers.GetCells();
    for (size_t t = 0; t < teacherCells.size(); ++t) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teacherCells[t].get());
        if (!teacher)
            continue;
        for (const CellPtr& subject : teacher->GetSubjects())
            for (const CellPtr& room : rooms.GetCells())
                if (subject && room)
                    sets[{subject.get(), room.get()}].push_back(static_cast<int>(t));
    }
    ListedItems listedRooms;
    ListedItems listedSubjects;
    listedRooms.Assign(rooms.GetCells());
    listedSubjects.Assign(subjects.GetCells());
    if (combinations) {
        for (const auto& [subject, room, teacher] : *combinations)
            sets[{subject, room}].push_back(teacher);
    } else {
        AddLessons(actual, listedRooms, listedSubjects, sets);
        AddLessons(plan, listedRooms, listedSubjects, sets);
    }

    CellVector out;
    ReusablePairs reusable(previous);
    auto addTeachers = [&](const CellPtr& subject, const CellPtr& room) {
        auto it = sets.find({subject.get(), room.get()});
        if (it == sets.end())
            return;
        std::vector<int>& rows = it->second;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int t : rows)
            if (t < static_cast<int>(teacherCells.size()) && teacherCells[static_cast<size_t>(t)])
                out.push_back(reusable.Make(teacherCells[static_cast<size_t>(t)], room, subject));
    };
    for (const CellPtr& subject : subjects.GetCells()) {
        if (!subject)
            continue;
        addTeachers(subject, nullptr);
        for (const CellPtr& room : rooms.GetCells()) {
            if (!room)
                continue;
            out.push_back(reusable.Make(nullptr, room, subject));
            addTeachers(subject, room);
        }
    }
    return out;
}
