/*
 * Keeps, for an actual and a plan matrix, the places of lessons with a reference that stands by
 * name, and finds those giving a certain name. Follow subscribes to the matrices and lists; Naming
 * scans a matrix through Find when its places are not known. Change notices then either update
 * single places through Note or mark the whole set unknown. The slot order teacher, class, subject
 * is shared by the references, m_lists and SlotOfKind and must stay the same in all three.
 */
#include "ByNameLessons.h"

namespace {

// A lesson's slots: teacher, class, subject.
int SlotOfKind(int kind)
{
    switch (kind) {
    case CellKind::Teacher: return 0;
    case CellKind::Room: return 1;
    case CellKind::Subject: return 2;
    default: return -1;
    }
}

} // namespace

// Leaves the old sources before joining the new, so following the same ones again does not
// register twice. Null is allowed for each argument. The old pointers are called here, so they
// must still be valid.
void ByNameLessons::Follow(MatrixBase2* actual, MatrixBase2* plan, HeaderCellListBase* teachers,
                           HeaderCellListBase* rooms, HeaderCellListBase* subjects)
{
    for (MatrixBase2* matrix : m_sources)
        if (matrix)
            matrix->RemoveReceiver(this);
    for (HeaderCellListBase* list : m_lists)
        if (list)
            list->RemoveReceiver(this);
    m_sources[0] = actual;
    m_sources[1] = plan;
    m_lists[0] = teachers;
    m_lists[1] = rooms;
    m_lists[2] = subjects;
    for (MatrixBase2* matrix : m_sources)
        if (matrix)
            matrix->AddReceiver(this);
    for (HeaderCellListBase* list : m_lists)
        if (list)
            list->AddReceiver(this);
    Forget();
}

bool ByNameLessons::StandsByName(const CellWeakRef& ref, size_t slot) const
{
    if (ref.StandsByName())
        return true;
    // A list that does not mark its leavers leaves a deleted item looking bound: it is asked.
    HeaderCellListBase* list = slot < 3 ? m_lists[slot] : nullptr;
    // Only a reference made from a cell is looked up; a negative index means the list no longer
    // holds that cell.
    return list && !list->MarksLeavers() && ref.IsMadeFromCell() && list->IndexOf(ref.Peek()) < 0;
}

bool ByNameLessons::StandsByName(const CellBase2* cell) const
{
    if (!cell || cell->GetCellType() != CellKind::Lesson)
        return false;
    const size_t count = cell->PeekRefStorageCount();
    const CellWeakRef* refs = cell->PeekRefStorage();
    // One such reference is enough to note the lesson. The limit of 3 matches the slots that have
    // a list.
    for (size_t i = 0; i < count && i < 3; ++i)
        if (StandsByName(refs[i], i))
            return true;
    return false;
}

void ByNameLessons::Find(int set)
{
    m_places[set].clear();
    m_known[set] = true;
    MatrixBase2* source = m_sources[set];
    if (!source)
        return;
    const CellGrid& grid = source->GetCells();
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x)
            if (StandsByName(grid[y][x].get()))
                m_places[set].insert(Key(CPoint(static_cast<int>(x), static_cast<int>(y))));
}

void ByNameLessons::Note(int set, const CPoint& pos)
{
    // An unknown set needs no upkeep, since the next Naming scans the whole matrix anyway.
    if (!m_known[set] || pos.x < 0 || pos.y < 0)
        return;
    const CellGrid& grid = m_sources[set]->GetCells();
    const size_t y = static_cast<size_t>(pos.y);
    const size_t x = static_cast<size_t>(pos.x);
    if (y < grid.size() && x < grid[y].size() && StandsByName(grid[y][x].get()))
        m_places[set].insert(Key(pos));
    else
        m_places[set].erase(Key(pos));
}

std::vector<CPoint> ByNameLessons::Naming(int set, int kind, const std::string& one, const std::string& other)
{
    std::vector<CPoint> out;
    const int slot = SlotOfKind(kind);
    if (set < 0 || set > 1 || slot < 0 || !m_sources[set])
        return out;
    if (!m_known[set])
        Find(set);
    const CellGrid& grid = m_sources[set]->GetCells();
    for (std::uint64_t key : m_places[set]) {
        // The key holds y in the upper 32 bits and x in the lower: x 3, y 2 is 2 * 2^32 + 3 =
        // 8589934595. It must match what Key builds.
        const CPoint pos(static_cast<int>(key & 0xffffffffu), static_cast<int>(key >> 32));
        const size_t y = static_cast<size_t>(pos.y);
        const size_t x = static_cast<size_t>(pos.x);
        const CellBase2* cell = y < grid.size() && x < grid[y].size() ? grid[y][x].get() : nullptr;
        if (!cell || static_cast<size_t>(slot) >= cell->PeekRefStorageCount())
            continue;
        const CellWeakRef& ref = cell->PeekRefStorage()[slot];
        // A place is noted for whichever slot stands by name, so the wanted one is checked again:
        // a lesson with only its teacher by name is no match for a subject.
        if (!StandsByName(ref, static_cast<size_t>(slot)))
            continue;
        const std::string name = ref.GivenName();
        if (name == one || name == other)
            out.push_back(pos);
    }
    return out;
}

void ByNameLessons::OnChanged(MatrixBase2* matrix)
{
    // Only marks the set, so several whole-matrix changes in a row cost one scan, at the next
    // Naming.
    if (const int set = SetOf(matrix); set >= 0)
        m_known[set] = false;
}

void ByNameLessons::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2*, CellBase2*)
{
    // Note reads the cell from the grid, not from the arguments, so the grid must already hold the
    // new cell when this is called.
    if (const int set = SetOf(matrix); set >= 0 && pos)
        Note(set, *pos);
}

void ByNameLessons::OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes)
{
    if (const int set = SetOf(matrix); set >= 0)
        for (const MutedChange& change : changes)
            Note(set, change.pos);
}
