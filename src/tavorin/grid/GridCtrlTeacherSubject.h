#pragma once

// The teacher-by-subject summary ("先生教科集計"): one row per teacher, one column per subject, in each
// cell the teacher's actual and planned hours of the subject over the sum period (or the weekly
// timetable's count while the timetable is shown), under each name the teacher's free or working hours.

#include "GridCtrlBase2.h"
#include "GridSumTexts.h"

class MatrixSumTeacherSubject;

class CGridCtrlTeacherSubject : public CGridCtrlBase2 {
public:
    enum ColorType : int { COLOR_NONE = 0, COLOR_GRADE = 1, COLOR_PLAN = 2 };
    enum CountType : int { COUNT_FREE = 0, COUNT_WORK = 1, COUNT_FREE_SHARE = 2, COUNT_WORK_SHARE = 3 };

    CGridCtrlTeacherSubject() = default;

    // A change lays the grid out again; answers whether it changed.
    bool SetDrawAllCell(bool drawAll);
    // Take effect at the next paint.
    void SetColorType(int type);
    void SetCountType(int type);

    bool GetDrawAllCell() const { return m_drawAll; }
    int GetColorType() const { return m_colorType; }
    int GetCountType() const { return m_countType; }
    MatrixSumTeacherSubject* GetSumMatrix() const;

    // The free or working hours under the teacher's name; empty without an entry for the row.
    std::string GetTeacherCountText(int row);
    SumTexts CellTexts(const CPoint& pos, CellBase2* cell, int paneKind);

    // --- the grid control ---
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;

    // --- the display delegate ---
    void BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow, std::vector<int>& dispColToCol,
                         std::vector<int>& rowToDispRow, std::vector<int>& colToDispCol) override;
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind) override;

private:
    void RefreshPanes();

    int m_colorType = COLOR_GRADE;
    bool m_drawAll = false;
    int m_countType = COUNT_FREE;
};
