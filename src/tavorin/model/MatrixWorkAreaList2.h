#pragma once

#include "MatrixBase2.h"

#include <memory>
#include <string>

// The holding place: lessons, hour types and periods the user cut out of a grid and may paste back.
// It builds its own header lists: one row per held cell and exactly one column, headed by a copy of
// the first cell put into it while empty. Removing the last row drops both lists. Held lessons have
// no teacher.
class MatrixWorkAreaList2 : public MatrixBase2 {
public:
    class CommandInsert;
    class CommandDel;

    MatrixWorkAreaList2() : MatrixBase2(false) {}
    int GetMatrixType() const override { return MatrixKind::WorkArea; }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    // An index above the row count, -1 included, appends. Empty when the cell was refused.
    std::shared_ptr<CommandBase> Insert(int index, const CellPtr& cell);
    std::shared_ptr<CommandBase> Delete(int index);

    // A cell without a name is refused, unless it is put back (the undo of its removal): a held lesson
    // loses its name when its class and subject leave their lists, and its removal must still undo.
    bool DoInsertRow(int index, const CellPtr& cell, bool putBack = false);
    bool DoDeleteRow(int index);
};

class MatrixWorkAreaList2::CommandInsert : public CommandBase {
public:
    CommandInsert(MatrixWorkAreaList2* matrix, int index, const CellPtr& cell);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    MatrixWorkAreaList2* m_matrix;
    int m_index;
    CellPtr m_cell;
};

class MatrixWorkAreaList2::CommandDel : public CommandBase {
public:
    CommandDel(MatrixWorkAreaList2* matrix, int index, const CellPtr& cell);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    MatrixWorkAreaList2* m_matrix;
    int m_index;
    CellPtr m_cell;
};
