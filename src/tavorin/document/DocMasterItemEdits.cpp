#include "DocOperations.h"

#include "DocEdit.h"
#include "TavorinDoc.h"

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
    if (!list)
        return false;
    DocEdit edit(m_doc);
    edit.SwapHeaderCell(list.get(), first, second);
    return edit.Commit();
}
