#include "DocOperations.h"

#include "DocEdit.h"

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
