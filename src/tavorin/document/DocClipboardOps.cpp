/*
 * Copies the selection to the document's clipboard and the desktop's, and cuts or deletes it. Both
 * paths fill the same document state: the clipboard cells, the copied selection and the clipboard
 * text, with LastCutCells noting what a cut moved into the holding place. A cut fills the
 * clipboard before it edits anything, because the clones must be taken while the cells are still
 * in place. The edits then go through one DocEdit, which is committed at the end, in some cases
 * with a new selection.
 */
#include "DocOperations.h"

#include "DocClipboardText.h"
#include "DocEdit.h"
#include "DocShell.h"
#include "MatrixWorkAreaList2.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The cells a whole selected row or column stands for; none for a single cell.
void AppendLineCells(SelCellInfo& record, CellVector& out)
{
    if (record.GetKind() == SELKIND_CELL)
        return;
    for (const CellPtr& cell : record.GetCells())
        out.push_back(cell);
}

// Empties only the text the document remembers; nothing is sent to the desktop clipboard here.
void ForgetClipboardText(CTavorinDoc& doc)
{
    doc.SetClipboardText(std::string());
}

// Nothing copied is left to paste.
void ForgetCopies(CTavorinDoc& doc)
{
    doc.GetClipboardCells().clear();
    doc.GetCopiedSelection().clear();
    ForgetClipboardText(doc);
}

// A null matrix is no holding place, so a missing work area cannot match a record without a
// matrix.
bool IsHoldingPlace(CTavorinDoc& doc, const MatrixBase2* matrix)
{
    return matrix && (matrix == doc.GetWorkArea(0).get() || matrix == doc.GetWorkArea(1).get());
}

// What the clipboard keeps of a selected entry: a copy, so that reading for the clipboard changes
// nothing it reads and no later edit reaches what was copied. A period's or a day's header in a grid
// carries copies of the cells it stands for now; a held column carries what it holds.
CellPtr ClipboardCopyOf(CTavorinDoc& doc, SelCellInfo& record)
{
    const CellPtr cell = record.GetCell();
    if (!cell)
        return nullptr;
    CellPtr copy = cell->Clone();
    if (copy->GetCellList() && !IsHoldingPlace(doc, record.GetMatrix())) {
        CellVector standsFor;
        // Null entries are kept as null, so the list keeps the length and order of the cells the
        // header stands for.
        for (const CellPtr& c : doc.CellsOfHeaderCell(cell.get(), record.GetPos()))
            standsFor.push_back(c ? c->Clone() : nullptr);
        copy->SetCellList(standsFor);
    }
    return copy;
}

} // namespace

std::string DocOperations::CopyText()
{
    // Forgotten first and set again only after the desktop has taken the text, so a failed attempt
    // leaves no text behind that the desktop does not hold.
    ForgetClipboardText(m_doc);
    std::vector<SelCellInfo>& selection = m_doc.GetSelection();
    if (selection.empty())
        return std::string();
    const std::string text = SelectionClipboardText(selection);
    if (!DocPutClipboardText(text))
        return std::string();
    m_doc.SetClipboardText(text);
    return text;
}

bool DocOperations::Copy()
{
    std::vector<SelCellInfo>& selection = m_doc.GetSelection();
    if (selection.empty())
        return false;
    CellVector& cells = m_doc.GetClipboardCells();
    cells.clear();
    // Held cells noted by an earlier cut no longer belong to what the clipboard now holds, so a
    // paste must not take them back.
    LastCutCells::Clear(m_doc);
    // This works on the document's own selection, which stays sorted and without repeats
    // afterwards. std::unique drops only neighbours, so the sort has to come first.
    std::stable_sort(selection.begin(), selection.end(), SelCellInfoPosLess());
    selection.erase(std::unique(selection.begin(), selection.end(),
                                [](const SelCellInfo& a, const SelCellInfo& b) { return a.GetPos() == b.GetPos(); }),
                    selection.end());
    // One entry per record, null included, so clipboard entry i belongs to record i. The cells of
    // whole rows and columns follow in a second pass: two selected headers give header, header,
    // then the cells of the first and those of the second.
    for (SelCellInfo& record : selection)
        cells.push_back(ClipboardCopyOf(m_doc, record));
    for (SelCellInfo& record : selection)
        AppendLineCells(record, cells);
    m_doc.GetCopiedSelection() = selection;
    // The result is not looked at: the cells can be pasted within the document even when the
    // desktop refuses the text.
    CopyText();
    return true;
}

// With discard the cells are gone for good and no copy is kept; without it, lessons from the main
// matrix go to the work area and can be pasted back. The first record's matrix decides whether
// anything is done at all.
bool DocOperations::DeleteSelection(bool discard)
{
    // A copy of the list, so the loops below do not depend on the document's selection, which is
    // replaced further down.
    std::vector<SelCellInfo> selection = m_doc.GetSelection();
    if (selection.empty() || !selection.front().GetMatrix() || selection.front().GetMatrix()->IsSharedCells())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    MatrixBase2* yearPlan = m_doc.GetMatrixYearSchedule().get();
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (selection.front().GetMatrix() == area && discard)
        return DeleteSameWorkAreaCells();

    // A cut is a copy first.
    CellVector& clipboard = m_doc.GetClipboardCells();
    clipboard.clear();
    m_doc.GetCopiedSelection().clear();
    LastCutCells::Clear(m_doc);
    // Builds its text from the document's selection and the cells in it, so it has to run before
    // the edits remove them.
    CopyText();
    m_doc.GetCopiedSelection() = selection;
    for (SelCellInfo& record : selection)
        clipboard.push_back(ClipboardCopyOf(m_doc, record));
    for (SelCellInfo& record : selection)
        AppendLineCells(record, clipboard);

    // Marks where the rows added by this cut begin: with 5 rows before and 7 after, rows 5 and 6
    // are the ones noted for LastCutCells.
    const int heldBefore = area ? static_cast<int>(area->GetRowCount()) : 0;
    DocEdit edit(m_doc);
    bool mainRemoved = false;
    std::set<int> heldRows;
    std::map<int, std::set<CellPtr>> displayRows;
    for (SelCellInfo& record : selection) {
        const CellPtr cell = record.GetCell();
        if (!cell)
            continue;
        MatrixBase2* matrix = record.GetMatrix();
        const CPoint pos = record.GetPos();
        if (matrix == main) {
            // The call stands on the left of || so that it runs for every record; the other way
            // round, the first success would stop the remaining moves.
            mainRemoved = edit.MoveCellToWorkArea(pos, discard, -1) || mainRemoved;
        } else if (matrix == area) {
            // Held rows are only noted in this loop. Deleting at once would shift the rows that
            // the queries and the later records refer to.
            heldRows.insert(pos.y);
            const CPoint shown = m_doc.Query(&CTavorinDocReceiver::QueryDropPos, CPoint(-1, -1), &m_doc,
                                             static_cast<MatrixBase2*>(area), CPoint(0, pos.y));
            if (shown != CPoint(-1, -1)) {
                // Keeps the cells sharing a display row, the one to be deleted among them, as
                // pointers: their row numbers change with the deletion, the pointers do not.
                auto& noted = displayRows[shown.y];
                const std::vector<int> rows = m_doc.Query(&CTavorinDocReceiver::QueryDropCells, std::vector<int>(),
                                                          &m_doc, static_cast<MatrixBase2*>(area), shown);
                for (int row : rows)
                    if (CellPtr held = area->IsValidPos(CPoint(0, row)) ? area->GetCellPtr(CPoint(0, row)) : nullptr)
                        noted.insert(held);
            }
        } else if (matrix == yearPlan && plan) {
            // A negative column is the row's header and stands for the whole row: each field is
            // cleared except the week number and the A/B week.
            if (pos.x < 0) {
                const int cols = static_cast<int>(yearPlan->GetColCount());
                for (int x = 0; x < cols; ++x) {
                    const int type = plan->GetColFldType(x);
                    if (type != YearScheduleFiledType::FLD_WEEK_NO && type != YearScheduleFiledType::FLD_WEEK_AB)
                        edit.ClearYearScheduleCell(pos.y, type);
                }
            } else {
                edit.ClearYearScheduleCell(pos.y, plan->GetColFldType(pos.x));
            }
        }
    }
    if (!heldRows.empty()) {
        // From the highest row down, so that a deletion leaves the rows still to come in place:
        // for rows 2 and 5, 5 goes first and 2 is still row 2.
        for (auto it = heldRows.rbegin(); it != heldRows.rend(); ++it)
            edit.DeleteWorkAreaCell(CPoint(0, *it));
        ForgetCopies(m_doc);
    }
    if (discard) {
        ForgetCopies(m_doc);
        // A deletion from the main matrix ends here; the reselection below concerns the work area
        // only.
        if (mainRemoved)
            return edit.Commit();
    } else if (mainRemoved && area) {
        CellVector held;
        for (int row = heldBefore; row < static_cast<int>(area->GetRowCount()); ++row)
            held.push_back(area->GetCellPtr(CPoint(0, row)));
        LastCutCells::Set(m_doc, held);
    }
    // Deleting held cells would leave nothing selected, so under this distribution type the
    // selection is rebuilt from the display rows they were taken from.
    if (m_doc.GetWorkAreaDistType() == 1 && area && !displayRows.empty()) {
        std::vector<SelCellInfo> next;
        if (displayRows.size() > 1) {
            for (auto it = displayRows.begin(); it != displayRows.end();) {
                // The count was taken before the deletion, so a row with one noted cell has lost
                // it and offers nothing to select. Rows noting 3 and 1 cells leave only the first.
                if (it->second.size() <= 1) {
                    it = displayRows.erase(it);
                    continue;
                }
                for (const CellPtr& cell : it->second) {
                    const CPoint at = area->FindCell(cell.get());
                    // The deleted cells are still in the set but no longer in the area; the search
                    // goes on to the first one that is, and one per display row is enough.
                    if (!area->IsValidPos(at))
                        continue;
                    const CPoint shown = m_doc.Query(&CTavorinDocReceiver::QueryDropPos, CPoint(-1, -1), &m_doc,
                                                     static_cast<MatrixBase2*>(area), at);
                    const CPoint back = m_doc.Query(&CTavorinDocReceiver::QueryDropPos2, CPoint(-1, -1), &m_doc,
                                                    static_cast<MatrixBase2*>(area), shown);
                    if (area->IsValidPos(back)) {
                        next.emplace_back(area, back, SELKIND_CELL);
                        cell->Touch();
                        break;
                    }
                }
                ++it;
            }
            // No remaining cell could be selected, so only the topmost display row is kept for the
            // search by position below.
            if (next.empty() && !displayRows.empty())
                displayRows.erase(std::next(displayRows.begin()), displayRows.end());
        }
        // Reached with a single display row, or when no cell was found above: selects whatever is
        // now shown at the old place, which may be another cell.
        if (next.empty())
            for (const auto& entry : displayRows) {
                const CPoint back = m_doc.Query(&CTavorinDocReceiver::QueryDropPos2, CPoint(-1, -1), &m_doc,
                                                static_cast<MatrixBase2*>(area), CPoint(0, entry.first));
                if (back != CPoint(-1, -1))
                    next.emplace_back(area, back, SELKIND_CELL);
            }
        m_doc.SetSelection(next, false);
        return edit.Commit(next);
    }
    return edit.Commit();
}
