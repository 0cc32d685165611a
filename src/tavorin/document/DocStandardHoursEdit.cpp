/*
 * Wraps the edits of a modal dialog in one command group and keeps a cloned snapshot to tell what
 * changed. Begin must succeed first; then either Finish or Cancel closes the group, and both do
 * nothing when no edit is open. The destructor cancels an edit that neither has closed.
 */
#include "DocStandardHoursEdit.h"

#include "DocOperations.h"
#include "DocShell.h"
#include "TavorinDoc.h"

#include <algorithm>

namespace {

// Compared as fresh copies, so that a selection made in the dialog's grid counts as no change.
bool SameCell(const CellPtr& a, const CellPtr& b)
{
    // Two blank places match; a blank and a filled one differ.
    if (!a || !b)
        return !a && !b;
    return a->Clone()->IsEqual(*b);
}

} // namespace

DocStandardHoursEdit::DocStandardHoursEdit(CTavorinDoc& doc) : m_doc(doc) {}

DocStandardHoursEdit::~DocStandardHoursEdit()
{
    if (m_open)
        Cancel();
}

bool DocStandardHoursEdit::Begin()
{
    const auto& matrix = m_doc.GetMatrixYearHour();
    const bool made = matrix && matrix->GetRowHeaderList() && matrix->GetColHeaderList() &&
                      matrix->GetRowCount() > 0 && matrix->GetColCount() > 0;
    if (!made) {
        DocMessageBox(kNoYearMessage);
        return false;
    }
    m_snapshot.clear();
    const unsigned rows = matrix->GetRowCount();
    const unsigned cols = matrix->GetColCount();
    for (unsigned y = 0; y < rows; ++y) {
        CellRow row;
        for (unsigned x = 0; x < cols; ++x) {
            const CellPtr& cell = matrix->GetCellPtr(CPoint(static_cast<int>(x), static_cast<int>(y)));
            // Clones keep the old values even if a cell is later changed in place.
            row.push_back(cell ? cell->Clone() : CellPtr());
        }
        m_snapshot.push_back(std::move(row));
    }
    // Read before the group opens, so that Cancel can restore the state from before the dialog.
    m_wasModified = m_doc.IsModified();
    m_doc.GetCommandManager().BeginGroup();
    m_open = true;
    return true;
}

std::vector<CPoint> DocStandardHoursEdit::ChangedPlaces()
{
    std::vector<CPoint> places;
    const auto& matrix = m_doc.GetMatrixYearHour();
    if (!matrix)
        return places;
    // The larger of both sizes is walked, so a place on one side only is compared with a blank:
    // with 5 rows in the snapshot and 6 now, the filled cells of row 5 count as changed.
    const unsigned rows = std::max<unsigned>(matrix->GetRowCount(), static_cast<unsigned>(m_snapshot.size()));
    for (unsigned y = 0; y < rows; ++y) {
        const unsigned cols = std::max<unsigned>(matrix->GetColCount(),
                                                 y < m_snapshot.size() ? static_cast<unsigned>(m_snapshot[y].size()) : 0);
        for (unsigned x = 0; x < cols; ++x) {
            const CPoint pos(static_cast<int>(x), static_cast<int>(y));
            const CellPtr now = matrix->IsValidPos(pos) ? matrix->GetCellPtr(pos) : CellPtr();
            const CellPtr before = y < m_snapshot.size() && x < m_snapshot[y].size() ? m_snapshot[y][x] : CellPtr();
            if (!SameCell(now, before))
                places.push_back(pos);
        }
    }
    return places;
}

void DocStandardHoursEdit::Finish(bool ask)
{
    if (!m_open)
        return;
    // Runs while the group is still open, so that one undo takes back the dialog's edits and the
    // year's hours together. Without ask, no question appears and the year stays as it is.
    if (ask && DocAskYesNo(kApplyQuestion))
        DocOperations(m_doc).ApplyDefaultYearHours(ChangedPlaces());
    m_open = false;
    m_doc.GetCommandManager().EndGroup();
}

void DocStandardHoursEdit::Cancel()
{
    if (!m_open)
        return;
    // Cleared first, so the destructor does not cancel a second time.
    m_open = false;
    m_doc.GetCommandManager().CancelGroup();
    // Set after CancelGroup, so the remembered flag stands whatever the undoing did to it.
    m_doc.SetModifiedFlag(m_wasModified);
    m_doc.RefreshSelection();
    m_doc.NotifyDataChanged();
}
