/*
 * Keeps the document's selection as a list of records and mirrors it in the select flags of the
 * cells, so the two have to change together. SetSelection, RemoveFromSelection and ClearSelection
 * adjust the flags, update m_selection and then tell the receivers. Drag marks and swap marks work
 * in a similar way, each with its own cell flag and a set of weak pointers. The remaining helpers
 * turn a header cell into the cells it stands for and pass a swap question to the planner.
 */
#include "TavorinDoc.h"

#include "DocCandidateSwap.h"
#include "DocPlacementRules.h"
#include "YearScheduleFiledType.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// Selection

bool CTavorinDoc::SetSelection(const std::vector<SelCellInfo>& records, bool add)
{
    // Only the first record is asked for its kind. 0 means there is nothing to compare with, and
    // then no kind can turn an addition into a replacement.
    int rememberedKind = 0;
    if (!m_selection.empty())
        if (CellPtr first = m_selection.front().GetCell())
            rememberedKind = first->GetCellType();

    // Old and new records are counted together, because an addition is allowed only while all of
    // them lie in one matrix.
    std::set<MatrixBase2*> matrices;
    for (const SelCellInfo& record : m_selection)
        matrices.insert(record.GetMatrix());

    std::vector<SelCellInfo> fresh;
    for (SelCellInfo record : records) {
        matrices.insert(record.GetMatrix());
        if (CellPtr cell = record.GetCell()) {
            const int kind = cell->GetCellType();
            // A single cell of another kind turns the whole call into a replacement, not just its
            // own record.
            if (rememberedKind != 0 && kind != rememberedKind)
                add = false;
            if (kind == CellKind::Hour || kind == CellKind::HourType)
                record = SelCellInfo(record.GetMatrix(), record.GetPos(), SELKIND_COL);
            else if (kind == CellKind::Date)
                record = SelCellInfo(record.GetMatrix(), record.GetPos(), SELKIND_ROW);
        }
        fresh.push_back(record);
    }
    // An empty list leaves the selection as it is and sends nothing; emptying it is left to
    // ClearSelection.
    if (fresh.empty())
        return false;

    if (add && matrices.size() <= 1) {
        // Collected before anything is appended, so that a cell already selected gets no second
        // record: with A and B selected, adding B and C appends only C. A record without a cell
        // cannot be compared and is appended regardless.
        const std::set<CellPtr> current = GetSelCellInfoCells(m_selection);
        SetSelectOfSelCellInfos(fresh, true);
        for (SelCellInfo& record : fresh) {
            CellPtr cell = record.GetCell();
            if (!cell || current.count(cell) == 0)
                m_selection.push_back(record);
        }
    } else {
        // The old flags are dropped before the new ones are set; the other way round, a cell in
        // both lists would end up unselected.
        SetSelectOfSelCellInfos(m_selection, false);
        SetSelectOfSelCellInfos(fresh, true);
        m_selection = std::move(fresh);
    }
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return true;
}

bool CTavorinDoc::SelectCell(const SelCellInfo& record, bool add)
{
    return SetSelection(std::vector<SelCellInfo>{record}, add);
}

bool CTavorinDoc::RemoveFromSelection(const std::vector<SelCellInfo>& records)
{
    bool removed = false;
    for (const SelCellInfo& record : records) {
        // Runs from the back so that erasing entry i shifts only entries already looked at. The
        // search goes on after a hit, so equal records are all removed.
        for (size_t i = m_selection.size(); i-- > 0;) {
            if (m_selection[i] == record) {
                m_selection[i].SetSelect(false);
                m_selection.erase(m_selection.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (removed)
        Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return removed;
}

bool CTavorinDoc::ClearSelection()
{
    // Going through the records first also reaches matrices the loop below does not name, such as
    // the teacher schedules.
    SetSelectOfSelCellInfos(m_selection, false);
    m_selection.clear();
    for (MatrixBase2* matrix : std::initializer_list<MatrixBase2*>{
             m_matrixYearHour.get(), m_matrixTeacherHour.get(), m_matrixTeacherHourPlan.get(), m_workAreas[0].get(),
             m_workAreas[1].get(), m_matrixYearSchedule.get(), m_sumRoomSubject.get(), m_sumSubjectRoomWeek.get(),
             m_sumYearSchedule.get()})
        matrix->ClearAllSelect();
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return true;
}

void CTavorinDoc::RefreshSelection()
{
    for (SelCellInfo& record : m_selection)
        record.SetNeedsRefresh();
    SetSelectOfSelCellInfos(m_selection, true);
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
}

bool CTavorinDoc::IsCellSelected(const CellBase2* cell)
{
    return std::any_of(m_selection.begin(), m_selection.end(), [&](SelCellInfo& record) {
        record.SetNeedsRefresh();
        return record.GetCell().get() == cell;
    });
}

int CTavorinDoc::GetSelectedCells(MatrixBase2* matrix, std::vector<CPoint>& positions, CellVector& cells,
                                  bool onlyThisMatrix)
{
    positions.clear();
    cells.clear();
    // Positions and cells stay parallel: a record without a cell adds to neither, so the result
    // can be smaller than the selection.
    for (SelCellInfo& record : m_selection) {
        if (onlyThisMatrix && record.GetMatrix() != matrix)
            continue;
        if (CellPtr cell = record.GetCell()) {
            positions.push_back(record.GetPos());
            cells.push_back(std::move(cell));
        }
    }
    return static_cast<int>(positions.size());
}

bool CTavorinDoc::EnsureCellVisible(MatrixBase2* matrix, const CPoint& pos)
{
    return SendUntilTrue(&CTavorinDocReceiver::ShowCell, this, matrix, pos);
}

// ---------------------------------------------------------------------------------------------------
// Drag and candidate marks

void CTavorinDoc::ClearMarks(MarkSet& marks, bool candidate)
{
    // The marks do not keep their cells alive; a cell deleted in the meantime fails to lock and is
    // skipped.
    for (const std::weak_ptr<CellBase2>& w : marks)
        if (CellPtr cell = w.lock())
            candidate ? cell->SetFlag4(false) : cell->SetFlag3(false);
    marks.clear();
}

size_t CTavorinDoc::SetMarks(MarkSet& marks, const MarkEntries& entries, bool candidate)
{
    // Clearing first takes the flag from cells that are no longer marked, and cells in both the
    // old and the new set get it back below.
    ClearMarks(marks, candidate);
    for (const auto& entry : entries)
        if (entry.second)
            marks.insert(entry.second);
    for (const std::weak_ptr<CellBase2>& w : marks)
        if (CellPtr cell = w.lock())
            candidate ? cell->SetFlag4(true) : cell->SetFlag3(true);
    return marks.size();
}

size_t CTavorinDoc::SetDragMarks(const MarkEntries& entries) { return SetMarks(m_dragMarks, entries, false); }
void CTavorinDoc::ClearDragMarks() { ClearMarks(m_dragMarks, false); }
size_t CTavorinDoc::SetSwapMarks(const MarkEntries& entries) { return SetMarks(m_swapMarks, entries, true); }
void CTavorinDoc::ClearSwapMarks() { ClearMarks(m_swapMarks, true); }

// ---------------------------------------------------------------------------------------------------
// What a selected header stands for

CellVector CTavorinDoc::GetColumnCells(MatrixBase2* matrix, int col)
{
    CellVector cells;
    if (!matrix || col < 0)
        return cells;
    const unsigned rows = matrix->GetRowCount();
    for (unsigned row = 0; row < rows; ++row) {
        const CPoint pos(col, static_cast<int>(row));
        if (matrix->IsValidPos(pos))
            if (const CellPtr& cell = matrix->GetCellPtr(pos))
                cells.push_back(cell);
    }
    return cells;
}

CellVector CTavorinDoc::CellsOfHeaderCell(const CellBase2* cell, const CPoint& pos)
{
    if (!cell)
        return {};
    switch (cell->GetCellType()) {
    // An hour header stands for its column in the matrix currently shown, so the same header gives
    // other cells after a view switch.
    case CellKind::Hour:
    case CellKind::HourType: return GetColumnCells(m_currentMatrix.get(), pos.x);
    case CellKind::Date: {
        // The grid is indexed directly below, so the row has to be checked here, negative values
        // before the cast to unsigned.
        if (pos.y < 0 || static_cast<unsigned>(pos.y) >= m_matrixYearSchedule->GetRowCount())
            return {};
        const CellGrid& grid = m_matrixYearSchedule->GetCells();
        CellVector cells;
        for (const CellPtr& c : grid[static_cast<size_t>(pos.y)])
            if (c)
                cells.push_back(c);
        return cells;
    }
    default: return {};
    }
}

bool CTavorinDoc::CanSwapWithCandidates(const CPoint& position, const MovePlan& plan, const PlannedSet& planned)
{
    return DocSwapPlanner(*this).CheckSwapPlan({position}, plan, planned);
}
