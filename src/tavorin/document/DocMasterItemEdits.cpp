/*
 * Edits the document's header cell lists: each operation hands its change to a DocEdit of its own
 * and returns what Commit answers. Delete and swap look the list up by kind first, and answer
 * false before opening an edit when there is none.
 */
#include "DocOperations.h"

#include "CellMaster.h"
#include "DocEdit.h"
#include "TavorinDoc.h"

namespace {

// A null cell, or one of another class, fails the cast and counts as not shared.
bool IsShared(const CellPtr& cell)
{
    const auto* subject = dynamic_cast<const CellSubject2*>(cell.get());
    return subject && subject->m_sharedWithHourTypes;
}

// The subjects shared with hour types close the subject list: the twins are paired by position from the
// first of them, and reading a file rebuilds everything from there on.
bool SwapsAcrossSharedSubjects(HeaderCellListBase& list, int first, int second)
{
    const CellVector& cells = list.GetCells();
    auto at = [&cells](int index) {
        // An index outside the list gives a null cell, so it counts as not shared instead of
        // reading past the end.
        return index >= 0 && static_cast<size_t>(index) < cells.size() ? cells[static_cast<size_t>(index)] : CellPtr();
    };
    // With shared subjects from index 5 on, swapping 3 and 6 is refused, while 5 and 6 pass.
    return IsShared(at(first)) != IsShared(at(second));
}

} // namespace

bool DocOperations::AddHeaderCell(int index, const CellPtr& cell)
{
    DocEdit edit(m_doc);
    edit.AddHeaderCell(index, cell);
    return edit.Commit();
}

bool DocOperations::SetHeaderCells(const std::vector<int>& indexes, const CellVector& cells)
{
    DocEdit edit(m_doc);
    edit.SetHeaderCells(indexes, cells);
    return edit.Commit();
}

bool DocOperations::DelHeaderCells(int kind, const std::vector<int>& indexes)
{
    const HeaderCellListPtr list = m_doc.GetHeaderCellList(kind);
    if (!list)
        return false;
    DocEdit edit(m_doc);
    edit.DelHeaderCells(list.get(), indexes);
    return edit.Commit();
}

bool DocOperations::SwapHeaderCell(int kind, int first, int second)
{
    const HeaderCellListPtr list = m_doc.GetHeaderCellList(kind);
    // The null test must stay first, since the subject check dereferences the list.
    if (!list || (kind == CellKind::Subject && SwapsAcrossSharedSubjects(*list, first, second)))
        return false;
    DocEdit edit(m_doc);
    edit.SwapHeaderCell(list.get(), first, second);
    return edit.Commit();
}
