/*
 * Carries an edit of the grid from the public call down to the stored cells, and back again on
 * undo. SetCell, Fill, FillEach, SwapCell and SwapCol bring the matrix up to date, check the
 * positions, build a command, run it at once and hand it back already done. A set or fill command
 * must be built before its first Do, because its constructor reads the cells that an undo will
 * need. Do and Undo go through the same primitives, which change the grid, note the places for a
 * muted run and tell the receivers. Inserts into a bound header list reshape the grid directly,
 * while deletes first empty the row or column through a command given to the followers, so that
 * its content can come back.
 */
#include "MatrixBase2.h"

#include "TextUtils.h"

#include <algorithm>

namespace {

CellPtr CloneOf(const CellPtr& cell)
{
    return cell ? cell->Clone() : nullptr;
}

std::string NameOf(const CellPtr& cell)
{
    return cell ? cell->GetName() : std::string();
}

// A null place and a place holding an empty cell both count as having no content, although
// SameForMerge tells the two apart.
bool HasContent(const CellPtr& cell)
{
    return cell && !cell->IsEmpty();
}

// The same cell for a merge: both absent, or the same kind and the same name.
bool SameForMerge(const CellPtr& a, const CellPtr& b)
{
    // When just one side is absent the two differ; past this line both pointers can be followed.
    if (!a || !b)
        return !a && !b;
    // Differences beyond kind and name do not count: they neither mark a place as changed by the
    // user nor cause the incoming cell to be stored.
    return a->GetCellType() == b->GetCellType() && a->IsSameName(*b);
}

} // namespace

// ---- primitives ----

bool MatrixBase2::StoreCell(const CPoint& pos, const CellPtr& cell, CellPtr& oldCopy, bool evenIfEqual)
{
    // The result stays false, with the grid untouched, for a position outside it, for an equal
    // cell without evenIfEqual, and for an empty place given null or an empty cell. A null cell
    // over an existing one is not compared at all: it always goes on to clear the place.
    oldCopy.reset();
    if (!IsPosIn(pos))
        return false;
    // Hold the original: deselecting it tells receivers, which may redraw from the grid.
    const CellPtr current = m_cells[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)];
    if (current) {
        if (cell && !evenIfEqual && current->IsEqualAsClone(*cell))
            return false;
        // The original leaves the matrix, and the events and the muted run's list get it itself rather
        // than a copy: out of the grid nothing changes it before they are told. Only a cell stored over
        // itself needs a copy of how it was. A cell locked in (shared) keeps its selection, but never
        // keeps a link to this matrix once it is out of the grid.
        oldCopy = cell == current ? current->Clone() : current;
        if (!m_sharedCells)
            current->SetSelect(false);
        DetachCell(current.get());
    } else if (!cell || cell->IsEmpty()) {
        return false;
    }
    // The position is checked again, and the reference to the place taken only now, because
    // deselecting the cell runs receivers; if one of them reshaped the grid, an earlier reference
    // would dangle.
    if (!IsPosIn(pos))
        return false;
    CellPtr& place = m_cells[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)];
    NoteStored();
    // Null means "clear": with a template the place gets its own copy of it, and without one it
    // becomes null. A cell that was passed in is stored as the very object given, so the commands
    // pass their own clones.
    if (cell || !m_template) {
        place = cell;
        if (place)
            place->Touch();
    } else {
        place = MakeTemplateCopy();
    }
    if (!m_sharedCells && cell)
        AttachCell(cell.get());
    NoteMutedPlace(pos, oldCopy);
    NoteRenamed(pos);
    return true;
}

// The hook and the receivers get the cell as it was passed, so a clear is reported with a null new
// cell even when the place now holds a template copy. Nothing is told when the store left the
// place as it was.
bool MatrixBase2::DoSetCell(const CPoint& pos, const CellPtr& cell, bool evenIfEqual)
{
    CellPtr oldCopy;
    if (!StoreCell(pos, cell, oldCopy, evenIfEqual))
        return false;
    OnCellReplaced(pos, oldCopy.get(), cell.get());
    SendCellChanged(pos, oldCopy.get(), cell.get());
    return true;
}

bool MatrixBase2::DoFill(const std::vector<CPoint>& positions, const CellVector& cells, bool notify)
{
    struct Stored {
        CPoint pos;
        CellPtr oldCopy;
        CellPtr newCell;
    };
    std::vector<Stored> stored;
    // Positions and cells are paired by index and the longer list is cut: 3 positions with 2 cells
    // fill 2 places.
    const size_t n = std::min(positions.size(), cells.size());
    for (size_t i = 0; i < n; ++i) {
        CellPtr oldCopy;
        if (StoreCell(positions[i], cells[i], oldCopy) && notify)
            stored.push_back({positions[i], oldCopy, cells[i]});
    }
    // The count is of places really changed, not of positions given: with 10 positions of which 7
    // already hold an equal cell, 3 single messages go out, while 5 changed places give one whole
    // change. Without notify nothing is sent here, and telling the receivers is left to the
    // caller.
    if (notify) {
        // Many places redraw once; a few are reported one by one so summaries can follow them.
        if (stored.size() >= 5) {
            SendChanged();
        } else {
            for (const Stored& s : stored)
                SendCellChanged(s.pos, s.oldCopy.get(), s.newCell.get());
        }
    }
    return true;
}

bool MatrixBase2::DoSwapCell(const CPoint& first, const CPoint& second)
{
    if (!IsPosIn(first) || !IsPosIn(second))
        return false;
    CellPtr& a = m_cells[static_cast<size_t>(first.y)][static_cast<size_t>(first.x)];
    CellPtr& b = m_cells[static_cast<size_t>(second.y)][static_cast<size_t>(second.x)];
    // The clones keep how both cells were before the swap, for the muted run and the events. The
    // cells themselves trade places and stay in this grid, so their parent links need no change.
    const CellPtr copyA = CloneOf(a);
    const CellPtr copyB = CloneOf(b);
    std::swap(a, b);
    NoteStored();
    if (a)
        a->Touch();
    if (b)
        b->Touch();
    NoteMutedPlace(first, copyA);
    NoteMutedPlace(second, copyB);
    NoteRenamed(first);
    NoteRenamed(second);
    // Each place gets its own message, with old and new crossed: where first held A and second
    // held B, the first message says A to B and the second B to A.
    SendCellChanged(first, copyA.get(), copyB.get());
    SendCellChanged(second, copyB.get(), copyA.get());
    return true;
}

bool MatrixBase2::DoSwapCol(int first, int second)
{
    const unsigned colCount = m_colList ? m_colList->GetCount() : 0;
    // The cast also refuses negative indices: -1 becomes the largest unsigned value and so lies
    // beyond any column count it is compared with here.
    if (static_cast<unsigned>(first) >= colCount || static_cast<unsigned>(second) >= colCount)
        return false;
    // Goes row by row through DoSwapCell, so every swapped pair is noted and reported as two
    // changed places. A row too short to hold both columns is passed over by the position check
    // there.
    for (size_t y = 0; y < m_cells.size(); ++y)
        DoSwapCell(CPoint(first, static_cast<int>(y)), CPoint(second, static_cast<int>(y)));
    return true;
}

// ---- operations ----

std::shared_ptr<CommandBase> MatrixBase2::SetCell(const CPoint& pos, const CellPtr& cell)
{
    Update();
    if (!IsPosIn(pos))
        return nullptr;
    // The constructor copies the old content before Do overwrites it. If Do changes nothing the
    // command is dropped, so no empty step reaches the caller's history.
    auto command = std::make_shared<CommandSet>(this, pos, cell);
    return command->Do() ? command : nullptr;
}

std::shared_ptr<CommandBase> MatrixBase2::Fill(const std::vector<CPoint>& positions, const CellPtr& cell)
{
    Update();
    std::vector<CPoint> valid;
    for (const CPoint& p : positions)
        if (IsPosIn(p))
            valid.push_back(p);
    if (valid.empty())
        return nullptr;
    // The same pointer is repeated for every place, but CommandFill clones each entry, so the
    // filled places do not share one object.
    CellVector cells;
    cells.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i)
        cells.push_back(cell);
    // Runs without notify, so a caller has to tell the receivers itself, as OnDelete does after a
    // column was emptied. The command is returned once at least one position was valid, whether or
    // not its place changed.
    auto command = std::make_shared<CommandFill>(this, std::move(valid), cells, false);
    command->Do();
    return command;
}

std::shared_ptr<CommandBase> MatrixBase2::FillEach(const std::vector<CPoint>& positions, const CellVector& cells)
{
    Update();
    std::vector<CPoint> valid;
    CellVector validCells;
    const size_t n = std::min(positions.size(), cells.size());
    // A position outside the grid is dropped together with its cell, which keeps the remaining
    // pairs aligned by index.
    for (size_t i = 0; i < n; ++i)
        if (IsPosIn(positions[i])) {
            valid.push_back(positions[i]);
            validCells.push_back(cells[i]);
        }
    if (valid.empty())
        return nullptr;
    auto command = std::make_shared<CommandFill>(this, std::move(valid), validCells, true);
    command->Do();
    return command;
}

std::shared_ptr<CommandBase> MatrixBase2::SwapCell(const CPoint& first, const CPoint& second)
{
    Update();
    if (!IsPosIn(first) || !IsPosIn(second))
        return nullptr;
    auto command = std::make_shared<CommandSwapCell>(this, first, second);
    command->Do();
    return command;
}

std::shared_ptr<CommandBase> MatrixBase2::SwapCol(int first, int second)
{
    Update();
    // Negative values are refused before the casts to size_t below. DoSwapCol then checks against
    // the column list, which may be shorter than a grid row.
    if (m_cells.empty() || first < 0 || second < 0)
        return nullptr;
    const size_t width = m_cells.front().size();
    if (static_cast<size_t>(first) >= width || static_cast<size_t>(second) >= width)
        return nullptr;
    auto command = std::make_shared<CommandSwapCol>(this, first, second);
    return command->Do() ? command : nullptr;
}

bool MatrixBase2::ApplyCells(CommandList* list, const CellGrid& cells, int first, int end, const CellGrid* base)
{
    Update();
    // Both grids must have the same number of rows and one common row width, or nothing is merged;
    // the loop below indexes them with the same y and x and relies on this.
    if (m_cells.empty() || cells.size() != m_cells.size())
        return false;
    const size_t width = m_cells.front().size();
    auto rowsAreWidth = [width](const CellGrid& grid) {
        return std::all_of(grid.begin(), grid.end(), [width](const CellRow& row) { return row.size() == width; });
    };
    if (!rowsAreWidth(m_cells) || !rowsAreWidth(cells))
        return false;
    // A base of another shape is ignored rather than refused. The merge is then two-way: the
    // incoming cell wins wherever it differs from the current one.
    if (base && (base->size() != m_cells.size() || !rowsAreWidth(*base)))
        base = nullptr;
    const int c = static_cast<int>(width);
    // The range is cut to the grid: with 40 columns, first = -2 and end = 50 become 0 and 40. A
    // range left empty changes nothing.
    end = std::min(end, c);
    first = std::max(first, 0);
    if (first >= end)
        return false;

    bool changed = false;
    for (size_t y = 0; y < m_cells.size(); ++y) {
        for (int x = first; x < end; ++x) {
            const size_t ux = static_cast<size_t>(x);
            // With a base of A, a place now holding B keeps B even if C comes in; a place still
            // holding A takes C. Without a base, B would be replaced by C.
            const CellPtr current = m_cells[y][ux];
            const CellPtr& incoming = cells[y][ux];
            // The user changed this place after the base was taken: the user's version stays.
            if (base && !SameForMerge(current, (*base)[y][ux]))
                continue;
            // Needed before the comparison below, which would call a null place and an empty cell
            // different and so try to store one over the other.
            if (!HasContent(current) && !HasContent(incoming))
                continue;
            if (SameForMerge(current, incoming))
                continue;
            // SetCell has already done the store when the command is added, so the list only
            // records it. Without a list the change is made but leaves no command for an undo.
            auto command = SetCell(CPoint(x, static_cast<int>(y)), incoming);
            if (command) {
                if (list)
                    list->Add(command);
                changed = true;
            }
        }
    }
    // Marking the matrix dirty waits until the loop is over: each SetCell runs Update first, so
    // setting it earlier would start a recount in the middle of the merge.
    if (changed) {
        m_dirty = true;
        SendChanged();
    }
    return changed;
}

// ---- following the header lists ----

void MatrixBase2::OnSet(HeaderCellListBase* list, int /*index*/, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/,
                        CommandList* /*followers*/)
{
    if (list && (list == m_rowList.get() || list == m_colList.get())) {
        // No place changed: a muted run need not end with a whole change for it.
        NoteAllRenamed();
        Send(&MatrixBase2EventReceiver::OnHeaderCellChanged, this, static_cast<const HeaderCellListBase*>(list));
    }
}

void MatrixBase2::OnSwap(HeaderCellListBase* list, int first, int second)
{
    if (!list || first < 0 || second < 0)
        return;
    const size_t a = static_cast<size_t>(first);
    const size_t b = static_cast<size_t>(second);
    NoteAllRenamed();
    NoteStored();
    // A row swap exchanges whole row vectors, while a column swap has to exchange two entries in
    // every row. The cells stay in the grid, so no links are touched.
    if (list == m_rowList.get() && a < m_cells.size() && b < m_cells.size()) {
        if (a != b)
            std::swap(m_cells[a], m_cells[b]);
        SendChanged();
    }
    if (list == m_colList.get() && !m_cells.empty() && a < m_cells.front().size() && b < m_cells.front().size()) {
        for (CellRow& row : m_cells)
            if (a != b && a < row.size() && b < row.size())
                std::swap(row[a], row[b]);
        SendChanged();
    }
}

void MatrixBase2::FollowRowInsert(int index)
{
    const size_t colCount = m_colList ? m_colList->GetCount() : 0;
    CellRow row(colCount);
    for (CellPtr& cell : row)
        cell = MakeTemplateCopy();
    // The index is clamped: in a grid of 5 rows, 9 appends at 5 and -1 inserts at 0.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), m_cells.size());
    m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    NoteStored();
}

void MatrixBase2::FollowColInsert(int index)
{
    if (m_cells.empty())
        return;
    // The grid may have more rows than the row list; those extra rows are left as they are.
    const size_t rows = std::min<size_t>(m_rowList ? m_rowList->GetCount() : 0, m_cells.size());
    const size_t wanted = static_cast<size_t>(std::max(index, 0));
    NoteStored();
    for (size_t y = 0; y < rows; ++y) {
        CellRow& row = m_cells[y];
        const size_t at = std::min(wanted, row.size());
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), MakeTemplateCopy());
    }
}

void MatrixBase2::OnInsert(HeaderCellListBase* list, int index, CellBase2* /*cell*/, CommandList* /*followers*/)
{
    const bool isRow = list && list == m_rowList.get();
    const bool isCol = list && list == m_colList.get();
    if (!isRow && !isCol)
        return;
    // Two separate tests, not an else, because one list may be bound to both rows and columns. The
    // receivers are told only after the grid has its new shape.
    if (isRow)
        FollowRowInsert(index);
    if (isCol)
        FollowColInsert(index);
    SendChanged();
    SendSizeChanged();
}

void MatrixBase2::FollowRowDelete(int index, CommandList* followers)
{
    if (index < 0)
        return;
    const size_t y = static_cast<size_t>(index);
    const int colCount = m_colList ? static_cast<int>(m_colList->GetCount()) : 0;
    // Every place is kept, even one that already equals the template: an undo puts the row back after the
    // list's insert, whose receivers may have filled the new row as for a new item (a week pattern gives a
    // new teacher the named hours).
    auto run = std::make_shared<CommandSetRun>();
    // The row is emptied while it still exists, since each step needs a valid position to record
    // the old cell. On an undo the steps write to the same positions, so the list must have
    // inserted the row again by then.
    for (int x = 0; x < colCount; ++x)
        run->Replace(this, CPoint(x, index), m_template);
    if (!run->IsEmpty() && followers)
        followers->Add(run);
    if (y < m_cells.size()) {
        // The row now holds the cells the steps stored, and these were linked to this matrix in
        // turn; they must let go of it before the row is erased.
        for (const CellPtr& cell : m_cells[y])
            DetachCell(cell.get());
        m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(y));
        NoteStored();
    }
}

void MatrixBase2::FollowColDelete(int index, CommandList* followers)
{
    if (index < 0)
        return;
    const size_t x = static_cast<size_t>(index);
    const size_t rows = std::min<size_t>(m_rowList ? m_rowList->GetCount() : 0, m_cells.size());
    std::vector<CPoint> positions;
    for (size_t y = 0; y < rows; ++y)
        positions.emplace_back(index, static_cast<int>(y));
    // Fill records the old cells by position, so it has to run before the column is erased. It
    // sends no events itself; OnDelete reports the whole change afterwards.
    auto command = Fill(positions, m_template);
    if (command && followers)
        followers->Add(command);
    NoteStored();
    for (size_t y = 0; y < rows; ++y) {
        CellRow& row = m_cells[y];
        if (x < row.size()) {
            DetachCell(row[x].get());
            row.erase(row.begin() + static_cast<std::ptrdiff_t>(x));
        }
    }
}

void MatrixBase2::OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    const bool isRow = list && list == m_rowList.get();
    const bool isCol = list && list == m_colList.get();
    if (!isRow && !isCol)
        return;
    // The header cell may live on elsewhere; it must not report to a matrix it has left.
    DetachCell(cell);
    if (isRow)
        FollowRowDelete(index, followers);
    if (isCol)
        FollowColDelete(index, followers);
    SendChanged();
    SendSizeChanged();
}

// ---- commands ----

MatrixBase2::SetStep::SetStep(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell, bool evenIfEqual,
                              bool keepLeaving)
    : matrix(matrix), pos(pos), newCell(CloneOf(cell)), evenIfEqual(evenIfEqual)
{
    const CellPtr& current = matrix->GetCellPtr(pos);
    // In a matrix with shared cells the old cell is always cloned at once, as its object may be
    // held elsewhere too.
    oldIsLeaving = keepLeaving && current && !matrix->IsSharedCells();
    oldCell = oldIsLeaving ? current : CloneOf(current);
}

bool MatrixBase2::SetStep::Undo()
{
    // The cell that left is put back as a fresh copy, as if copied when it left: its marks and the
    // references to it do not come back with it.
    if (oldIsLeaving) {
        // The copy is made on the first undo only. Later undos put back that same object, so redo
        // and undo alternate between two fixed cells.
        oldCell = CloneOf(oldCell);
        oldIsLeaving = false;
    }
    undone = true;
    return matrix->DoSetCell(pos, oldCell, true);
}

std::string MatrixBase2::SetStep::Describe() const
{
    // Gives the column before the row, and empty brackets for an absent cell: clearing A at column
    // 3, row 1 reads "Set(3,1) [A]->[]".
    return FormatStr("Set(%d,%d) [%s]->[%s]", pos.x, pos.y, NameOf(oldCell).c_str(), NameOf(newCell).c_str());
}

MatrixBase2::CommandSet::CommandSet(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell)
    : m_step(matrix, pos, cell, false, false)
{
}

bool MatrixBase2::CommandSet::Do()
{
    return m_step.Do();
}

bool MatrixBase2::CommandSet::Undo()
{
    return m_step.Undo();
}

std::string MatrixBase2::CommandSet::Describe()
{
    return m_step.Describe();
}

bool MatrixBase2::CommandSetRun::Set(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell)
{
    return Add(matrix, pos, cell, false);
}

bool MatrixBase2::CommandSetRun::Replace(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell)
{
    return Add(matrix, pos, cell, true);
}

// What SetCell does, with the step kept in the run rather than in a command of its own.
bool MatrixBase2::CommandSetRun::Add(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell, bool replace)
{
    matrix->Update();
    if (!matrix->IsPosIn(pos))
        return false;
    // The one flag serves two purposes: a replacement is stored even when equal, and it holds the
    // leaving cell instead of cloning it. A step that changed nothing is not kept.
    SetStep step(matrix, pos, cell, replace, replace);
    if (!step.Do())
        return false;
    m_steps.push_back(std::move(step));
    return true;
}

bool MatrixBase2::CommandSetRun::Do()
{
    bool changed = false;
    // The |= runs every step; a short-circuiting || would stop storing after the first step that
    // changed something.
    for (SetStep& step : m_steps)
        changed |= step.Do();
    return changed;
}

bool MatrixBase2::CommandSetRun::Undo()
{
    // The fresh copies are stamped as they are stored: made by the ten thousand, they need not each read
    // the clock.
    const CellBase2::CreationTimeScope madeNow;
    bool changed = false;
    // Reverse order matters when a place was set more than once: after A to B and B to C, undoing
    // backwards gives B and then A, while going forwards would end at B.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
        changed |= step->Undo();
    return changed;
}

bool MatrixBase2::CommandSetRun::DropPart()
{
    if (m_steps.empty())
        return false;
    // Only the record goes: the place keeps its present cell, and this run can no longer undo or
    // redo that store.
    m_steps.pop_back();
    return true;
}

std::string MatrixBase2::CommandSetRun::Describe()
{
    std::string out;
    for (const SetStep& step : m_steps) {
        out += '<';
        out += step.Describe();
        out += '>';
    }
    return out;
}

MatrixBase2::CommandFill::CommandFill(MatrixBase2* matrix, std::vector<CPoint> positions, const CellVector& newCells,
                                      bool notify)
    : m_matrix(matrix), m_positions(std::move(positions)), m_notify(notify)
{
    m_oldCells.reserve(m_positions.size());
    m_newCells.reserve(m_positions.size());
    // All old cells are copied before anything is stored, so a position listed twice records its
    // original content both times and an undo in forward order still restores it. A missing new
    // cell becomes null, which clears the place.
    for (size_t i = 0; i < m_positions.size(); ++i) {
        m_oldCells.push_back(CloneOf(matrix->GetCellPtr(m_positions[i])));
        m_newCells.push_back(i < newCells.size() ? CloneOf(newCells[i]) : nullptr);
    }
}

bool MatrixBase2::CommandFill::Do()
{
    return m_matrix->DoFill(m_positions, m_newCells, m_notify);
}

bool MatrixBase2::CommandFill::Undo()
{
    return m_matrix->DoFill(m_positions, m_oldCells, m_notify);
}

std::string MatrixBase2::CommandFill::Describe()
{
    return FormatStr("Fill(%d cells )", static_cast<int>(m_positions.size()));
}

MatrixBase2::CommandSwapCell::CommandSwapCell(MatrixBase2* matrix, const CPoint& first, const CPoint& second)
    : m_matrix(matrix), m_first(first), m_second(second)
{
}

bool MatrixBase2::CommandSwapCell::Do()
{
    return m_matrix->DoSwapCell(m_first, m_second);
}

bool MatrixBase2::CommandSwapCell::Undo()
{
    // A swap is its own inverse, so undo repeats it and no cells need to be kept.
    return m_matrix->DoSwapCell(m_first, m_second);
}

std::string MatrixBase2::CommandSwapCell::Describe()
{
    return FormatStr("SwapCell(%d,%d)<>(%d,%d)", m_first.x, m_first.y, m_second.x, m_second.y);
}

MatrixBase2::CommandSwapCol::CommandSwapCol(MatrixBase2* matrix, int first, int second)
    : m_matrix(matrix), m_first(first), m_second(second)
{
}

bool MatrixBase2::CommandSwapCol::Do()
{
    return m_matrix->DoSwapCol(m_first, m_second);
}

bool MatrixBase2::CommandSwapCol::Undo()
{
    return m_matrix->DoSwapCol(m_first, m_second);
}

std::string MatrixBase2::CommandSwapCol::Describe()
{
    return FormatStr("SwapCol(%d)<>(%d)", m_first, m_second);
}
