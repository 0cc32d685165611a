/*
 * Holds a grid of cells between a row list and a column list, recounts it on demand and passes
 * changes on to receivers. Init binds lists and grid and marks the matrix dirty; the getters for
 * cells and headers then call Update, which runs the kind's onUpdate. OnBegin and OnEnd bracket a
 * muted run, during which changed places are collected and afterwards told in one call. Cells and
 * header cells point back to the matrix as their parent, so those links are cut before the grid
 * and the lists are released.
 */
#include "MatrixBase2.h"

#include <algorithm>
#include <set>
#include <utility>

MatrixBase2::MatrixBase2(bool sharedCells) : m_sharedCells(sharedCells)
{
}

MatrixBase2::~MatrixBase2()
{
    // Receivers go first, so nothing the teardown below sends can reach them.
    EventSenderT<MatrixBase2, MatrixBase2EventReceiver>::RemoveAllReceivers();
    // Before the grid goes: a selected cell that dies tells its parent.
    DetachCells(true);
    if (m_rowList)
        m_rowList->RemoveReceiver(this);
    if (m_colList)
        m_colList->RemoveReceiver(this);
    m_rowList.reset();
    m_colList.reset();
    m_template.reset();
    m_cells.clear();
}

// ---- kinds' hooks ----

void MatrixBase2::WriteExtra(SerializeArchive& /*ar*/)
{
}

bool MatrixBase2::ReadExtra(const std::string& /*tag*/, SerializeArchive& /*ar*/)
{
    return false;
}

// True lets Update clear the dirty flag; an override that returns false is asked again at the next
// read.
bool MatrixBase2::onUpdate()
{
    return true;
}

void MatrixBase2::OnInit()
{
}

void MatrixBase2::OnCellReplaced(const CPoint& /*pos*/, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/)
{
}

// ---- state ----

void MatrixBase2::Update()
{
    // A recount that reads the matrix must not start itself again.
    if (!m_dirty || m_updating)
        return;
    m_updating = true;
    const bool done = onUpdate();
    m_updating = false;
    // A kind that does not tell which places it renamed has all of them treated as renamed after a
    // recount.
    if (!TellsRenamedPlaces())
        NoteAllRenamed();
    if (done)
        m_dirty = false;
}

void MatrixBase2::NoteRenamed(const CPoint& pos)
{
    // Until names have been made once, BringUpToDate walks the whole grid anyway, so single places
    // need no noting.
    if (!m_namesMade)
        return;
    // Past the size of a row or two, walking everything costs less than keeping the list.
    if (m_renamed.size() >= 4096) {
        NoteAllRenamed();
        // Swapping with an empty vector frees the memory, which clear() would keep.
        std::vector<CPoint>().swap(m_renamed);
        return;
    }
    m_renamed.push_back(pos);
}

void MatrixBase2::BringUpToDate()
{
    BringUpToDate({});
}

void MatrixBase2::BringUpToDate(const std::vector<const HeaderCellListBase*>& listsDone)
{
    // The recount comes first because it may itself note renamed places, which the walk below has
    // to cover.
    Update();
    auto done = [&](const HeaderCellListPtr& list) {
        return std::find(listsDone.begin(), listsDone.end(), list.get()) != listsDone.end();
    };
    if (m_rowList && !done(m_rowList))
        m_rowList->BringUpToDate();
    if (m_colList && !done(m_colList))
        m_colList->BringUpToDate();
    if (m_namesMade) {
        // A noted place may lie outside a grid that has been replaced since, hence the bounds
        // check.
        for (const CPoint& pos : m_renamed)
            if (IsPosIn(pos))
                if (const CellPtr& cell = m_cells[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)])
                    cell->BringUpToDate();
    } else {
        for (const CellRow& row : m_cells)
            for (const CellPtr& cell : row)
                if (cell)
                    cell->BringUpToDate();
    }
    m_renamed.clear();
    m_namesMade = true;
}

bool MatrixBase2::SetSharedCells(bool shared)
{
    if (m_sharedCells == shared)
        return false;
    m_sharedCells = shared;
    return true;
}

// ---- reads ----

bool MatrixBase2::IsPosIn(const CPoint& pos) const
{
    if (pos.x < 0 || pos.y < 0)
        return false;
    const size_t y = static_cast<size_t>(pos.y);
    // Rows may differ in length, as Init widens short rows and never cuts long ones, so the row's
    // own size is what counts.
    return y < m_cells.size() && static_cast<size_t>(pos.x) < m_cells[y].size();
}

bool MatrixBase2::IsValidPos(const CPoint& pos) const
{
    return IsPosIn(pos);
}

const CellPtr& MatrixBase2::GetCellPtr(const CPoint& pos)
{
    // A negative position is answered before Update, so it never sets off a recount.
    if (pos.x < 0 || pos.y < 0)
        return CellBase2::EmptyCell();
    Update();
    if (!IsPosIn(pos))
        return CellBase2::EmptyCell();
    // Taken by reference to the slot, so a cell that MakePlace puts there is the one returned. The
    // reference holds only until the grid is resized or replaced.
    const CellPtr& cell = m_cells[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)];
    if (!cell && MakesPlacesOnRead())
        MakePlace(pos);
    return cell;
}

CellBase2* MatrixBase2::GetCell(const CPoint& pos)
{
    return GetCellPtr(pos).get();
}

const HeaderCellListPtr& MatrixBase2::GetRowHeaderList()
{
    Update();
    return m_rowList;
}

const HeaderCellListPtr& MatrixBase2::GetColHeaderList()
{
    Update();
    return m_colList;
}

unsigned MatrixBase2::GetRowCount()
{
    Update();
    // Counts the headers, not the grid's rows: the grid may hold more rows than the list.
    return m_rowList ? m_rowList->GetCount() : 0;
}

unsigned MatrixBase2::GetColCount()
{
    Update();
    return m_colList ? m_colList->GetCount() : 0;
}

CellPtr MatrixBase2::GetRowHeaderCell(const CPoint& pos)
{
    Update();
    if (!m_rowList || pos.y < 0 || static_cast<unsigned>(pos.y) >= m_rowList->GetCount())
        return nullptr;
    return m_rowList->GetCells()[static_cast<size_t>(pos.y)];
}

CellPtr MatrixBase2::GetColHeaderCell(const CPoint& pos)
{
    Update();
    if (!m_colList || pos.x < 0 || static_cast<unsigned>(pos.x) >= m_colList->GetCount())
        return nullptr;
    return m_colList->GetCells()[static_cast<size_t>(pos.x)];
}

// Searches row by row, so a cell standing at several places is found at the topmost, then leftmost
// one. The answer has the column in x and the row in y, or (-1, -1) for null or a cell not in the
// grid.
CPoint MatrixBase2::FindCell(const CellBase2* cell)
{
    Update();
    if (cell) {
        for (size_t y = 0; y < m_cells.size(); ++y) {
            const CellRow& row = m_cells[y];
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x].get() == cell)
                    return CPoint(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return CPoint(-1, -1);
}

const CellGrid& MatrixBase2::GetCells()
{
    Update();
    // Callers walk the grid directly and would meet slots not yet filled, so a kind that makes
    // places on read makes them all here.
    if (MakesPlacesOnRead())
        MakeEveryPlace();
    return m_cells;
}

// ---- events ----

void MatrixBase2::SendChanged()
{
    if (!TellsRenamedPlaces())
        NoteAllRenamed();
    // A whole change outweighs single places: the muted run will end with OnChanged instead of a
    // list.
    if (IsMuted())
        m_mutedWhole = true;
    Send(&MatrixBase2EventReceiver::OnChanged, this);
}

void MatrixBase2::SendSizeChanged()
{
    NoteAllRenamed();
    if (IsMuted())
        m_mutedWhole = true;
    Send(&MatrixBase2EventReceiver::OnSizeChanged, this);
}

void MatrixBase2::NoteMutedPlace(const CPoint& pos, const CellPtr& before)
{
    if (!IsMuted() || m_mutedWhole)
        return;
    // The constant is tested first because MaxToldPlaces walks all rows; it is asked only once the
    // list has reached kMaxToldPlaces. Past the limit the list is dropped and the run counts as a
    // whole change.
    if (m_muted.size() >= kMaxToldPlaces && m_muted.size() >= MaxToldPlaces()) {
        m_mutedWhole = true;
        std::vector<MutedChange>().swap(m_muted);
        return;
    }
    m_muted.push_back({pos, before});
}

size_t MatrixBase2::MaxToldPlaces() const
{
    size_t places = 0;
    for (const CellRow& row : m_cells)
        places += row.size();
    // An eighth of the grid, but at least kMaxToldPlaces: 80,000 places allow 10,000 entries if
    // the constant is not larger.
    return std::max(kMaxToldPlaces, places / 8);
}

void MatrixBase2::SendMutedChanges()
{
    std::vector<MutedChange> changes;
    // List and flag are taken and reset before anything is sent, so changes that receivers cause
    // start a fresh record.
    changes.swap(m_muted);
    const bool whole = m_mutedWhole;
    m_mutedWhole = false;
    if (whole) {
        SendChanged();
        return;
    }
    // A place stored twice keeps its first entry: what it held before the run.
    std::stable_sort(changes.begin(), changes.end(), [](const MutedChange& a, const MutedChange& b) {
        return a.pos.y < b.pos.y || (a.pos.y == b.pos.y && a.pos.x < b.pos.x);
    });
    // unique keeps the first of equal neighbours, and the stable sort left them in the order
    // stored: a place that went from A to B to C is told once, with A as its earlier cell.
    changes.erase(std::unique(changes.begin(), changes.end(),
                              [](const MutedChange& a, const MutedChange& b) { return a.pos == b.pos; }),
                  changes.end());
    // A run that stored nothing still sends this, with an empty list.
    Send(&MatrixBase2EventReceiver::OnCellsChanged, this, changes);
}

void MatrixBase2::SendCellChanged(const CPoint& pos, CellBase2* oldCell, CellBase2* newCell)
{
    const CPoint* where = &pos;
    Send(&MatrixBase2EventReceiver::OnCellChanged, this, where, oldCell, newCell);
}

bool MatrixBase2::SendRefresh()
{
    // A pane that closes while it redraws is not called again.
    bool answer = false;
    // With several receivers the last one's answer is returned; with none it is false.
    EventSenderT<MatrixBase2, MatrixBase2EventReceiver>::ForEachReceiver(
        [&](MatrixBase2EventReceiver* r) { answer = r->OnRefresh(this); });
    return answer;
}

void MatrixBase2::OnCellSelectChanged(CellBase2* /*cell*/)
{
    // The changed cell's position is not known here, so every place is marked.
    NoteAllRenamed();
    SendRefresh();
}

void MatrixBase2::OnCellChanged(CellBase2* /*cell*/)
{
    NoteAllRenamed();
    // A cell changed in place is no stored place: a muted run then ends with a whole change.
    if (IsMuted())
        m_mutedWhole = true;
}

void MatrixBase2::OnAddSender(CommandList* /*list*/)
{
    // The edit that registers the matrix has just changed it muted.
    SendMutedChanges();
}

void MatrixBase2::OnBegin(CommandList* /*list*/)
{
    SetMute(true);
}

void MatrixBase2::OnEnd(CommandList* /*list*/)
{
    // Unmuting has to come first: while muted, SendChanged would set m_mutedWhole again and the
    // next run would end as a whole change.
    SetMute(false);
    SendMutedChanges();
}

// ---- parent links ----

void MatrixBase2::AttachCell(CellBase2* cell)
{
    if (cell)
        cell->SetParent(this);
}

void MatrixBase2::AttachHeaderCell(const CellPtr& cell)
{
    if (!cell)
        return;
    cell->SetParent(this);
    // Keep the memory bounded for a holding place that is filled and emptied for a whole session.
    if (m_headerLinks.size() >= 64 && m_headerLinks.size() == m_headerLinks.capacity())
        std::erase_if(m_headerLinks, [](const std::weak_ptr<CellBase2>& w) { return w.expired(); });
    // Held weakly, so the link does not keep alive a header cell that its list has dropped.
    m_headerLinks.push_back(cell);
}

void MatrixBase2::DetachCell(CellBase2* cell)
{
    // A header cell shared by several matrices reports to the one bound last; leave its link alone.
    if (cell && cell->GetParent() == static_cast<CellBase2ParentEventReceiver*>(this))
        cell->SetParent(nullptr);
}

void MatrixBase2::DetachCells(bool includeHeaders)
{
    if (includeHeaders) {
        for (const HeaderCellListPtr* list : {&m_rowList, &m_colList})
            if (*list)
                for (const CellPtr& cell : (*list)->GetCells())
                    DetachCell(cell.get());
        // Reaches header cells that have left the lists since they were attached but still live
        // elsewhere; without this they would keep pointing at this matrix.
        for (const std::weak_ptr<CellBase2>& link : m_headerLinks)
            if (const CellPtr cell = link.lock())
                DetachCell(cell.get());
        m_headerLinks.clear();
    }
    // Also with shared cells: the check above leaves the owner's links alone, and a matrix switched to
    // shared cells after binding must not leave its own links behind.
    for (const CellRow& row : m_cells)
        for (const CellPtr& cell : row)
            DetachCell(cell.get());
}

// ---- binding ----

CellPtr MatrixBase2::MakeTemplateCopy() const
{
    return m_template ? m_template->Clone() : nullptr;
}

bool MatrixBase2::Init(const HeaderCellListPtr& colList, const HeaderCellListPtr& rowList, CellGrid cells,
                       const CellPtr& cellTemplate)
{
    // Must run while m_rowList, m_colList and m_cells still hold the old binding, since it walks
    // them to find the cells to release.
    DetachCells(true);
    m_rowList = rowList;
    m_colList = colList;
    m_cells = std::move(cells);
    NoteStored();
    m_template = cellTemplate;
    if (m_rowList)
        m_rowList->AddReceiver(this);
    if (m_colList)
        m_colList->AddReceiver(this);

    const size_t rowCount = m_rowList ? m_rowList->GetCount() : 0;
    const size_t colCount = m_colList ? m_colList->GetCount() : 0;
    // The grid is only ever grown to fit the lists: 3 rows under 5 row headers gain 2 empty ones,
    // which the loop below widens to the column count. Surplus rows and columns stay.
    if (m_cells.size() < rowCount)
        m_cells.resize(rowCount);
    for (CellRow& row : m_cells) {
        if (row.size() < colCount)
            row.resize(colCount);
        // Each empty slot gets a clone of its own. Kinds that make places on read keep the slots
        // null until they are asked for.
        if (m_template && !MakesPlacesOnRead())
            for (CellPtr& cell : row)
                if (!cell)
                    cell = m_template->Clone();
    }

    // Header cells are attached even when the grid's cells are shared; the sharing flag concerns
    // only the grid.
    for (const HeaderCellListPtr* list : {&m_rowList, &m_colList})
        if (*list)
            for (const CellPtr& cell : (*list)->GetCells())
                AttachHeaderCell(cell);
    if (!m_sharedCells)
        for (const CellRow& row : m_cells)
            for (const CellPtr& cell : row)
                AttachCell(cell.get());

    // Set before OnInit and SendChanged, so that a receiver reading the matrix in answer gets a
    // recount first.
    m_dirty = true;
    NoteAllRenamed();
    OnInit();
    SendChanged();
    return true;
}

void MatrixBase2::UnbindLists()
{
    NoteAllRenamed();
    // Each cell lets go of the matrix and is released in the same walk: a timetable's cells are
    // spread over far more memory than the caches hold, and a second walk would fetch them again.
    CellGrid cells;
    // With the grid moved out, DetachCells below finds only header cells to release, and anything
    // that reads the matrix meanwhile sees an empty grid.
    cells.swap(m_cells);
    NoteStored();
    DetachCells(true);
    for (CellRow& row : cells)
        for (CellPtr& cell : row) {
            DetachCell(cell.get());
            cell.reset();
        }
    // The lists may be held elsewhere and outlive this binding, so they must forget the matrix
    // before the pointers are dropped.
    if (m_rowList)
        m_rowList->RemoveReceiver(this);
    if (m_colList)
        m_colList->RemoveReceiver(this);
    m_rowList.reset();
    m_colList.reset();
}

void MatrixBase2::Reset()
{
    UnbindLists();
    // The next read recounts even though nothing is bound now; the template is kept.
    m_dirty = true;
    SendChanged();
}

// ---- selection ----

bool MatrixBase2::ClearAllSelect()
{
    bool any = false;
    // Deselecting tells receivers, which may redraw from the grid: hold each cell while it is told and
    // re-check the bounds on every step rather than trusting iterators across the calls. Once no cell
    // anywhere is selected the rest of the walk, propagation included, would change nothing: a dated
    // matrix holds a lesson for every teacher and period, and clicking a cell clears the selection.
    for (size_t y = 0; y < m_cells.size() && CellBase2::AnySelected(); ++y)
        for (size_t x = 0; y < m_cells.size() && x < m_cells[y].size() && CellBase2::AnySelected(); ++x)
            if (const CellPtr cell = m_cells[y][x]; cell && cell->SetSelect(false))
                any = true;
    // The braces copy both list pointers, so the lists stay alive even if a receiver unbinds them
    // during the calls.
    for (const HeaderCellListPtr& list : {m_rowList, m_colList})
        if (list && CellBase2::AnySelected()) {
            // A copy, because telling receivers may change the list while it is walked.
            const CellVector headers = list->GetCells();
            for (const CellPtr& cell : headers)
                if (cell && cell->SetSelect(false))
                    any = true;
        }
    return any;
}

// False for a place outside the grid or without a cell, which is what ends a run at a gap. The
// kinds are compared before IsSameCell is asked.
bool MatrixBase2::Matches(CellBase2* cell, const CPoint& pos) const
{
    if (!cell || !IsPosIn(pos))
        return false;
    const CellBase2* other = m_cells[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)].get();
    return other && other->GetCellType() == cell->GetCellType() && cell->IsSameCell(*other);
}

// Walks right from pos and then left, stopping each way at the first cell that does not match; pos
// itself is not taken. With columns 1 to 5 alike, pos.x 3 and firstCol 0 the run comes out as 4,
// 5, 2, 1.
void MatrixBase2::CollectRun(CellBase2* cell, const CPoint& pos, int firstCol, int endCol,
                             std::vector<CPoint>& runPos, std::vector<CellBase2*>& runCells)
{
    if (!cell)
        return;
    const int colCount = m_colList ? static_cast<int>(m_colList->GetCount()) : 0;
    // endCol is exclusive and may exceed the number of columns.
    const int end = std::min(endCol, colCount);
    auto take = [&](int x) {
        const CPoint p(x, pos.y);
        if (!Matches(cell, p))
            return false;
        runPos.push_back(p);
        runCells.push_back(m_cells[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)].get());
        return true;
    };
    for (int x = pos.x + 1; x < end; ++x)
        if (!take(x))
            break;
    for (int x = pos.x - 1; x >= firstCol; --x)
        if (!take(x))
            break;
}

// Collects the places whose cells match the given one, beside pos, above and below it, or both;
// pos itself is left out. If columns 2 to 4 of the row match, a search both ways also looks
// through the other rows in columns 2, 3 and 4, and follows the run sideways from each match.
bool MatrixBase2::CollectSameCells(CellBase2* cell, bool vertical, bool horizontal, const CPoint& pos,
                                   std::vector<CPoint>& out, int firstCol, int endCol)
{
    // Needed up front because Matches and CollectRun read the grid without updating it.
    Update();
    std::vector<CPoint> found;
    std::set<const CellBase2*> excluded;
    int left = pos.x;
    int right = pos.x;
    bool answer = false;

    if (horizontal && cell) {
        // A horizontal search with a cell answers true even if no neighbour matches; a vertical
        // one alone needs a match.
        answer = true;
        std::vector<CPoint> runPos;
        std::vector<CellBase2*> runCells;
        CollectRun(cell, pos, firstCol, endCol, runPos, runCells);
        for (size_t i = 0; i < runPos.size(); ++i) {
            found.push_back(runPos[i]);
            excluded.insert(runCells[i]);
            // The run's outer columns become the range that the vertical search covers; without a
            // horizontal search it stays at pos.x.
            left = std::min(left, runPos[i].x);
            right = std::max(right, runPos[i].x);
        }
    }

    if (vertical && cell) {
        for (int c = left; c <= right; ++c) {
            std::vector<CPoint> column;
            for (size_t y = 0; y < m_cells.size(); ++y) {
                const CPoint p(c, static_cast<int>(y));
                // Rows need not be adjacent: the whole column is searched, and a row that does not
                // match is skipped.
                if (p.y != pos.y && Matches(cell, p))
                    column.push_back(p);
            }
            if (!column.empty())
                answer = true;
            for (const CPoint& p : column) {
                const CellBase2* there = m_cells[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)].get();
                // Compared by object, not position: a shared cell already in the run is not taken
                // again from another row.
                if (excluded.count(there))
                    continue;
                found.push_back(p);
                if (!horizontal)
                    continue;
                std::vector<CPoint> runPos;
                std::vector<CellBase2*> runCells;
                CollectRun(cell, p, firstCol, endCol, runPos, runCells);
                for (size_t i = 0; i < runPos.size(); ++i)
                    if (!excluded.count(runCells[i]))
                        found.push_back(runPos[i]);
            }
        }
    }

    // Earlier contents of out are replaced, not added to.
    out.swap(found);
    return answer;
}
