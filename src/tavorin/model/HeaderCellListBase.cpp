/*
 * Keeps an ordered list of shared cells, finds them by name or address, and changes them through
 * undoable commands. AddCell, DelCell, SetCell and SwapCell each build a command and run its Do,
 * which calls the matching primitive (DoInsert, DoDelete, DoSet, DoSwap). The primitive edits
 * m_cells, empties the index and tells the receivers; all but DoSwap also hand them a list for
 * follow-up commands. Undo runs the reverse primitive, and after a delete or a set also undoes
 * those follow-ups. Clear and SetCells make no command, so they leave nothing to undo. Lookups
 * refill the index on demand, so a change of m_cells must be followed by InvalidateIndex.
 */
#include "HeaderCellListBase.h"

#include "CellBase2.h"
#include "TextUtils.h"

#include <algorithm>
#include <atomic>

namespace {

// Empty for a null cell, so that Describe can print a command that holds none.
std::string NameOf(const std::shared_ptr<CellBase2>& cell)
{
    return cell ? cell->GetName() : std::string();
}

std::shared_ptr<CellBase2> CloneOf(const std::shared_ptr<CellBase2>& cell)
{
    return cell ? cell->Clone() : nullptr;
}

} // namespace

namespace {

std::uint64_t NextRevision()
{
    // One counter for all lists: no two lists, nor two states of one list, share a revision.
    // Relaxed order is enough, since only the number's uniqueness counts and no other data is
    // published through it.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

HeaderCellListBase::HeaderCellListBase(CellPtr prototype, bool uniqueNames)
    : m_prototype(std::move(prototype)), m_uniqueNames(uniqueNames), m_revision(NextRevision())
{
}

HeaderCellListBase::~HeaderCellListBase()
{
    // The index refers to the cells by plain pointer, so it is emptied before they are released.
    InvalidateIndex();
    m_cells.clear();
    m_prototype.reset();
}

// Every change of the cells empties the indexes, so the revision moves here too.
void HeaderCellListBase::InvalidateIndex()
{
    m_revision = NextRevision();
    m_index.Clear();
}

// Fills the index only when it is empty, so a list without a single named cell is walked again at
// each lookup. Positions count the skipped entries too: in [A, null, B], B is entered with 2, its
// place in m_cells.
void HeaderCellListBase::UpdateIndex()
{
    if (!m_index.Empty())
        return;
    m_index.Clear();
    m_index.Reserve(m_cells.size());
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CellBase2* cell = m_cells[i].get();
        if (!cell)
            continue;
        const std::string& name = cell->GetName();
        if (name.empty())
            continue;
        m_index.Add(name, cell, static_cast<int>(i));
    }
}

// Lookups write the index when it is empty; filling it here leaves later readers nothing to build,
// as long as some cell has a name and the list stays unchanged.
void HeaderCellListBase::BringUpToDate()
{
    for (const CellPtr& cell : m_cells)
        if (cell)
            cell->BringUpToDate();
    UpdateIndex();
}

int HeaderCellListBase::IndexOfName(const std::string& name)
{
    UpdateIndex();
    return m_index.FindName(name);
}

// Nameless cells are not entered in the index, so one is not found here or by GetSharedCell even
// while it is listed.
int HeaderCellListBase::IndexOf(const CellBase2* cell)
{
    UpdateIndex();
    return m_index.FindCell(cell);
}

CellPtr HeaderCellListBase::GetCellByName(const std::string& name)
{
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : m_cells[static_cast<size_t>(i)];
}

CellPtr HeaderCellListBase::GetSharedCell(const CellBase2* cell)
{
    const int i = IndexOf(cell);
    return i < 0 ? nullptr : m_cells[static_cast<size_t>(i)];
}

// The kept leavers go even when the list is already empty; in that case nothing is sent and the
// answer is false. Otherwise receivers are told once the list is empty.
bool HeaderCellListBase::Clear()
{
    m_leavers.clear();
    if (m_cells.empty())
        return false;
    for (const CellPtr& cell : m_cells)
        MarkLeft(cell, true);
    m_cells.clear();
    InvalidateIndex();
    Send(&HeaderCellListBaseEventReceiver::OnClear, this);
    return true;
}

bool HeaderCellListBase::SetCells(const CellVector& cells, bool asGiven)
{
    m_leavers.clear();
    // All old cells are marked as left first and the new ones unmarked below: a cell in both sets
    // ends up unmarked. The other order would leave it marked.
    for (const CellPtr& cell : m_cells)
        MarkLeft(cell, true);
    // Taken as given, nulls and repeated names stay. Otherwise nulls drop out and the first cell
    // of each name wins: A, B, A becomes A, B. The empty name counts as a name here, so at most
    // one nameless cell remains.
    if (asGiven || !m_uniqueNames) {
        m_cells = cells;
    } else {
        CellVector kept;
        std::map<std::string, bool> seen;
        for (const CellPtr& cell : cells) {
            if (!cell)
                continue;
            if (!seen.emplace(cell->GetName(), true).second)
                continue;
            kept.push_back(cell);
        }
        m_cells.swap(kept);
    }
    for (const CellPtr& cell : m_cells)
        MarkLeft(cell, false);
    InvalidateIndex();
    Send(&HeaderCellListBaseEventReceiver::OnReset, this);
    return true;
}

// Limits later AddCell calls only: cells already beyond the new maximum stay, and DoInsert does
// not look at it, so undoing a deletion is not held back by it.
bool HeaderCellListBase::SetMaxCount(int maxCount)
{
    if (maxCount == m_maxCount)
        return false;
    m_maxCount = maxCount;
    return true;
}

// ---- undoable changes ----

std::shared_ptr<CommandBase> HeaderCellListBase::AddCell(unsigned index, const CellPtr& cell, bool allowDuplicate)
{
    // The cast turns a negative maximum into a huge unsigned number, which in effect means no
    // limit.
    if (!cell || GetCount() >= static_cast<unsigned>(m_maxCount))
        return nullptr;
    auto command = std::make_shared<CommandAdd>(this, index, cell, allowDuplicate);
    // The first Do runs here. A refused change answers null, so a caller gets a command only for a
    // change that took place.
    return command->Do() ? command : nullptr;
}

std::shared_ptr<CommandBase> HeaderCellListBase::DelCell(unsigned index)
{
    if (index >= GetCount())
        return nullptr;
    auto command = std::make_shared<CommandDel>(this, index);
    return command->Do() ? command : nullptr;
}

std::shared_ptr<CommandBase> HeaderCellListBase::SetCell(unsigned index, const CellPtr& cell, bool allowDuplicate)
{
    if (index >= GetCount() || !cell)
        return nullptr;
    auto command = std::make_shared<CommandSet>(this, index, cell, allowDuplicate);
    return command->Do() ? command : nullptr;
}

std::shared_ptr<CommandBase> HeaderCellListBase::SwapCell(unsigned first, unsigned second)
{
    if (first >= GetCount() || second >= GetCount())
        return nullptr;
    auto command = std::make_shared<CommandSwap>(this, first, second);
    return command->Do() ? command : nullptr;
}

// ---- primitives ----

bool HeaderCellListBase::DoInsert(unsigned index, const CellPtr& cell, CommandList* followers, bool allowDuplicate)
{
    // Receivers mirror the insert at the position they are told: tell them where it really goes.
    const size_t pos = std::min<size_t>(index, m_cells.size());
    const int at = static_cast<int>(pos);
    // Sent before the checks below: a receiver may hear of an insert that is then refused, and the
    // cell it is given may be null.
    Send(&HeaderCellListBaseEventReceiver::OnBeforeInsert, this, at, cell.get(), followers);
    if (!cell)
        return false;
    const std::string& name = cell->GetName();
    // Only a check for a taken name needs the index, which every insert drops again: a list that allows
    // the same name twice (a holding place taking a paste's displaced lessons) would rebuild it per insert.
    if (m_uniqueNames && !allowDuplicate) {
        UpdateIndex();
        if (m_index.FindName(name) >= 0)
            return false;
    }
    if (name.empty() && !m_takesNameless)
        return false;
    cell->Touch();
    MarkLeft(cell, false);
    // An undone deletion may bring back the very object kept as a leaver; it is listed again, so
    // it leaves that store.
    TakeBackLeaver(cell.get());
    // Clamped once more, because a receiver of OnBeforeInsert may have shortened the list since
    // pos was taken.
    m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(std::min(pos, m_cells.size())), cell);
    InvalidateIndex();
    // Hold the cell: a receiver may drop the list's entry while it is being told.
    const CellPtr hold = cell;
    Send(&HeaderCellListBaseEventReceiver::OnInsert, this, at, hold.get(), followers);
    // A second round: by now each receiver still registered has handled OnInsert.
    Send(&HeaderCellListBaseEventReceiver::OnAfterInsert, this, at, hold.get(), followers);
    return true;
}

bool HeaderCellListBase::DoDelete(unsigned index, CommandList* followers)
{
    if (index >= m_cells.size() || !m_cells[index])
        return false;
    const CellPtr hold = m_cells[index];
    const int at = static_cast<int>(index);
    Send(&HeaderCellListBaseEventReceiver::OnBeforeDelete, this, at, hold.get(), followers);
    // Emptied after the announcement, since a receiver that looked up a name during it would have
    // filled the index again with the old positions.
    InvalidateIndex();
    // A receiver of OnBeforeDelete may have changed the list; delete the cell that was announced.
    auto it = std::find(m_cells.begin(), m_cells.end(), hold);
    // The announced position is preferred over the search's first hit, which matters when the same
    // cell object stands in the list twice.
    if (index < m_cells.size() && m_cells[index] == hold)
        it = m_cells.begin() + static_cast<std::ptrdiff_t>(index);
    if (it == m_cells.end())
        return false;
    m_cells.erase(it);
    MarkLeft(hold, true);
    KeepLeaver(hold);
    Send(&HeaderCellListBaseEventReceiver::OnDelete, this, at, hold.get(), followers);
    Send(&HeaderCellListBaseEventReceiver::OnAfterDelete, this, at, hold.get(), followers);
    return true;
}

// Holds a deleted cell alive, once, in a list that marks its leavers. It stays until it is
// inserted again or until Clear or SetCells empties the store.
void HeaderCellListBase::KeepLeaver(const CellPtr& cell)
{
    if (m_marksLeavers && std::find(m_leavers.begin(), m_leavers.end(), cell) == m_leavers.end())
        m_leavers.push_back(cell);
}

void HeaderCellListBase::TakeBackLeaver(const CellBase2* cell)
{
    std::erase_if(m_leavers, [cell](const CellPtr& leaver) { return leaver.get() == cell; });
}

bool HeaderCellListBase::DoSet(unsigned index, const CellPtr& cell, CommandList* followers, bool allowDuplicate)
{
    if (index >= m_cells.size() || !cell)
        return false;
    // Contents copy only between cells of one kind; anything else would report a change it never made.
    if (m_cells[index] && m_cells[index]->GetCellType() != cell->GetCellType())
        return false;
    if (m_uniqueNames && !allowDuplicate) {
        UpdateIndex();
        const int held = m_index.FindName(cell->GetName());
        // A name found at the cell's own position is no clash: setting position 2 to the name it
        // already has passes, while the same name at position 0 refuses the change.
        if (held >= 0 && held != static_cast<int>(index))
            return false;
    }
    CellPtr& stored = m_cells[index];
    // Cloned before the contents are overwritten, as receivers are told the old state and the
    // stored object will no longer have it.
    CellPtr oldCopy = CloneOf(stored);
    InvalidateIndex();
    // Copied into the listed object instead of replacing it, so that pointers to it held elsewhere
    // stay valid and see the new contents.
    if (stored)
        *stored = *cell;
    else
        stored = cell->Clone();
    stored->Touch();
    InvalidateIndex();
    // The new cell handed over is the caller's, not the listed object; a receiver that needs the
    // listed one takes it from the index.
    Send(&HeaderCellListBaseEventReceiver::OnSet, this, static_cast<int>(index), oldCopy.get(), cell.get(), followers);
    return true;
}

bool HeaderCellListBase::DoSwap(unsigned first, unsigned second)
{
    if (first >= m_cells.size() || second >= m_cells.size())
        return false;
    std::swap(m_cells[first], m_cells[second]);
    if (m_cells[first])
        m_cells[first]->Touch();
    if (m_cells[second])
        m_cells[second]->Touch();
    InvalidateIndex();
    Send(&HeaderCellListBaseEventReceiver::OnSwap, this, static_cast<int>(first), static_cast<int>(second));
    return true;
}

// ---- commands ----

HeaderCellListBase::CommandAdd::CommandAdd(HeaderCellListBase* list, unsigned index, const CellPtr& cell,
                                           bool allowDuplicate)
    : m_followers(std::make_shared<CommandList>()), m_list(list), m_index(std::min(index, list->GetCount())),
      m_cell(CloneOf(cell)), m_allowDuplicate(allowDuplicate)
{
}

// Inserts the command's own clone, so the caller's cell never enters the list. The list and the
// command then share that object, and a redo puts the same one back.
bool HeaderCellListBase::CommandAdd::Do()
{
    // A redo records its followers afresh; the set of an earlier run must never be replayed.
    m_followers = std::make_shared<CommandList>();
    return m_list->DoInsert(m_index, m_cell, m_followers.get(), m_allowDuplicate);
}

bool HeaderCellListBase::CommandAdd::Undo()
{
    CommandList discarded;
    return m_list->DoDelete(m_index, &discarded);
}

std::string HeaderCellListBase::CommandAdd::Describe()
{
    return FormatStr("Add(%d) [%s]", static_cast<int>(m_index), NameOf(m_cell).c_str());
}

// A list that marks its leavers keeps the removed object itself here, so that undo returns the
// same cell to whoever still points to it; other lists keep a clone.
HeaderCellListBase::CommandDel::CommandDel(HeaderCellListBase* list, unsigned index)
    : m_followers(std::make_shared<CommandList>()), m_list(list), m_index(index),
      m_cell(index >= list->GetCount() ? nullptr
             : list->m_marksLeavers ? list->GetCells()[index]
                                    : CloneOf(list->GetCells()[index]))
{
}

bool HeaderCellListBase::CommandDel::Do()
{
    m_followers = std::make_shared<CommandList>();
    return m_list->DoDelete(m_index, m_followers.get());
}

// The cell comes back first, then the follow-ups recorded by Do are undone. What receivers record
// during the insert is discarded, as those follow-ups already restore the earlier state. An empty
// set of follow-ups does not count as restored, so success then rests on the insert alone.
bool HeaderCellListBase::CommandDel::Undo()
{
    CommandList discarded;
    const bool inserted = m_list->DoInsert(m_index, m_cell, &discarded, false);
    const bool restored = m_followers->Undo() && !m_followers->IsEmpty();
    return inserted || restored;
}

std::string HeaderCellListBase::CommandDel::Describe()
{
    return FormatStr("Del(%d) [%s]", static_cast<int>(m_index), NameOf(m_cell).c_str());
}

HeaderCellListBase::CommandSet::CommandSet(HeaderCellListBase* list, unsigned index, const CellPtr& cell,
                                           bool allowDuplicate)
    : m_followers(std::make_shared<CommandList>()), m_list(list), m_index(index),
      m_oldCell(index < list->GetCount() ? CloneOf(list->GetCells()[index]) : nullptr), m_newCell(CloneOf(cell)),
      m_allowDuplicate(allowDuplicate)
{
}

bool HeaderCellListBase::CommandSet::Do()
{
    m_followers = std::make_shared<CommandList>();
    return m_list->DoSet(m_index, m_newCell, m_followers.get(), m_allowDuplicate);
}

// Writes the old contents back before undoing the follow-ups, as in CommandDel. Duplicates are not
// allowed here, so in a list of unique names the old name must be free again, or the set is
// refused.
bool HeaderCellListBase::CommandSet::Undo()
{
    CommandList discarded;
    const bool reset = m_list->DoSet(m_index, m_oldCell, &discarded, false);
    const bool restored = m_followers->Undo() && !m_followers->IsEmpty();
    return reset || restored;
}

std::string HeaderCellListBase::CommandSet::Describe()
{
    return FormatStr("Set(%d) [%s]->[%s]", static_cast<int>(m_index), NameOf(m_oldCell).c_str(),
                     NameOf(m_newCell).c_str());
}

// The two clones serve Describe only; the swap itself works by position.
HeaderCellListBase::CommandSwap::CommandSwap(HeaderCellListBase* list, unsigned first, unsigned second)
    : m_list(list), m_first(first), m_second(second),
      m_firstCell(first < list->GetCount() ? CloneOf(list->GetCells()[first]) : nullptr),
      m_secondCell(second < list->GetCount() ? CloneOf(list->GetCells()[second]) : nullptr)
{
}

bool HeaderCellListBase::CommandSwap::Do()
{
    return m_list->DoSwap(m_first, m_second);
}

// Swapping the same two positions again restores the order, so no earlier state is needed.
bool HeaderCellListBase::CommandSwap::Undo()
{
    return m_list->DoSwap(m_first, m_second);
}

std::string HeaderCellListBase::CommandSwap::Describe()
{
    return FormatStr("Swap(%d<->%d) [%s]<->[%s]", static_cast<int>(m_first), static_cast<int>(m_second),
                     NameOf(m_firstCell).c_str(), NameOf(m_secondCell).c_str());
}
