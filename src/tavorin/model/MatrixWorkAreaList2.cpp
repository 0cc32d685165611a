/*
 * Keeps the held cells as rows of a one-column matrix and makes each insertion and removal an
 * undoable command. Insert and Delete build a command and run it once; the command calls
 * DoInsertRow or DoDeleteRow, and its undo calls the other one with the same index. A command
 * keeps its own clone of the cell, so undoing a removal does not depend on the row that was taken
 * away.
 */
#include "MatrixWorkAreaList2.h"

#include "TextUtils.h"

namespace {

bool IsHeldKind(int kind)
{
    return kind == CellKind::Lesson || kind == CellKind::HourType || kind == CellKind::Hour;
}

// Null stays null, and DoInsertRow then refuses it when the command runs.
CellPtr CloneOf(const CellPtr& cell)
{
    return cell ? cell->Clone() : nullptr;
}

} // namespace

void MatrixWorkAreaList2::CopyParamsTo(const std::shared_ptr<MatrixBase2>& /*other*/)
{
}

std::shared_ptr<CommandBase> MatrixWorkAreaList2::Insert(int index, const CellPtr& cell)
{
    Update();
    const int rows = static_cast<int>(MutableCells().size());
    // The index is settled before the command stores it, because undo deletes at the stored index:
    // with 3 rows, -1 becomes 3 and undo deletes row 3.
    if (index < 0 || index > rows)
        index = rows;
    auto command = std::make_shared<CommandInsert>(this, index, cell);
    return command->Do() ? command : nullptr;
}

std::shared_ptr<CommandBase> MatrixWorkAreaList2::Delete(int index)
{
    Update();
    const CellGrid& grid = MutableCells();
    if (index < 0 || static_cast<size_t>(index) >= grid.size() || grid[static_cast<size_t>(index)].empty())
        return nullptr;
    auto command = std::make_shared<CommandDel>(this, index, grid[static_cast<size_t>(index)].front());
    return command->Do() ? command : nullptr;
}

bool MatrixWorkAreaList2::DoInsertRow(int index, const CellPtr& cell, bool putBack)
{
    if (!cell || !IsHeldKind(cell->GetCellType()))
        return false;
    // Clearing the selection and the teacher on a clone leaves the caller's cell, and the one the
    // command keeps, as they were.
    CellPtr copy = cell->Clone();
    copy->SetSelect(false);
    if (copy->GetCellType() == CellKind::Lesson)
        copy->SetRefCell(0, nullptr, CellKind::Teacher);
    // Refuse before building anything, so a refused cell leaves no lists or column behind.
    if (copy->GetName().empty() && !putBack)
        return false;

    HeaderCellListPtr& colList = MutableColList();
    if (!colList) {
        colList = std::make_shared<HeaderCellListBase>(GetTemplate(), true);
        colList->SetTakesNameless(true);
        colList->AddReceiver(this);
    }
    // With no rows held, an existing column header is replaced rather than joined by a second one,
    // which keeps the matrix at one column.
    if (MutableCells().empty()) {
        colList->Clear();
        colList->AddCell(colList->GetCount(), copy->Clone());
    }

    HeaderCellListPtr& rowList = MutableRowList();
    if (!rowList) {
        rowList = std::make_shared<HeaderCellListBase>(GetTemplate(), false);
        rowList->SetTakesNameless(true);
        rowList->AddReceiver(this);
    }
    // Direct callers may pass any index: with 3 rows, -2 gives 0 and 9 gives 3. The cell row
    // itself is not added here; this matrix receives the list's changes, and SetCell below needs
    // the row to be there.
    const unsigned at = std::min(static_cast<unsigned>(std::max(index, 0)), rowList->GetCount());
    if (!rowList->AddCell(at, copy->Clone(), true))
        return false;
    // The list stores its own clone of the header; that is the object that must report here.
    AttachHeaderCell(rowList->GetCells()[at]);
    CellPtr held = copy->Clone();
    // SetCell leaves an empty place empty: a held lesson put back after its class and subject left their
    // lists takes its row all the same, references and all.
    if (!SetCell(CPoint(0, static_cast<int>(at)), held) && putBack && !StoredCells()[at].empty() &&
        !StoredCells()[at][0]) {
        MutableCells()[at][0] = held;
        AttachCell(held.get());
    }
    SendChanged();
    return true;
}

bool MatrixWorkAreaList2::DoDeleteRow(int index)
{
    CellGrid& grid = MutableCells();
    if (index < 0 || static_cast<size_t>(index) >= grid.size() || grid[static_cast<size_t>(index)].empty())
        return false;
    // This pointer keeps the cell alive once its row is gone, since its kind and name are still
    // compared below.
    const CellPtr removed = grid[static_cast<size_t>(index)].front();
    DetachCell(removed.get());
    if (HeaderCellListPtr rowList = MutableRowList())
        rowList->DelCell(static_cast<unsigned>(index));
    if (removed) {
        // The cells that share the removed one's name show as just changed.
        for (const CellRow& row : MutableCells()) {
            const CellPtr& held = row.empty() ? CellBase2::EmptyCell() : row.front();
            if (held && held->GetCellType() == removed->GetCellType() && held->IsSameName(*removed))
                held->Touch();
        }
    }
    // The next insertion then builds new lists and heads the column with its own cell.
    if (MutableCells().empty())
        UnbindLists();
    SendChanged();
    return true;
}

MatrixWorkAreaList2::CommandInsert::CommandInsert(MatrixWorkAreaList2* matrix, int index, const CellPtr& cell)
    : m_matrix(matrix), m_index(index), m_cell(CloneOf(cell))
{
}

bool MatrixWorkAreaList2::CommandInsert::Do()
{
    // putBack stays false, so doing an insertion again refuses a nameless cell just as the first
    // time.
    return m_matrix->DoInsertRow(m_index, m_cell);
}

bool MatrixWorkAreaList2::CommandInsert::Undo()
{
    return m_matrix->DoDeleteRow(m_index);
}

std::string MatrixWorkAreaList2::CommandInsert::Describe()
{
    return FormatStr("insert work(%d) [%s]", m_index, m_cell ? m_cell->GetName().c_str() : "");
}

MatrixWorkAreaList2::CommandDel::CommandDel(MatrixWorkAreaList2* matrix, int index, const CellPtr& cell)
    : m_matrix(matrix), m_index(index), m_cell(CloneOf(cell))
{
}

bool MatrixWorkAreaList2::CommandDel::Do()
{
    return m_matrix->DoDeleteRow(m_index);
}

bool MatrixWorkAreaList2::CommandDel::Undo()
{
    return m_matrix->DoInsertRow(m_index, m_cell, true);
}

std::string MatrixWorkAreaList2::CommandDel::Describe()
{
    return FormatStr("del work(%d)", m_index);
}
