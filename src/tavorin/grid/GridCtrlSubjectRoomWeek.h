#pragma once

// The pair-by-week summary ("個別週集計"): one row per subject-class-teacher pair, one column per week
// of the year, in each cell the pair's hours of that week and its running total over the year or the
// term. The hosting pane sets every option; the grid asks its summary only for the places it shows.

#include "GridCtrlBase2.h"
#include "GridSumTexts.h"

class CellWeek;
class MatrixSumSubjectRoomWeek;

class CGridCtrlSubjectRoomWeek : public CGridCtrlBase2 {
public:
    enum ColorType : int { COLOR_NONE = 0, COLOR_WEEKS = 1, COLOR_TOTALS = 2 };

    CGridCtrlSubjectRoomWeek() = default;

    // Each answers whether the value changed; a change lays the grid out again.
    bool SetDrawAllCell(bool flag);
    bool SetDrawTeacher(bool flag);
    bool SetDrawRoom(bool flag);
    bool SetDrawTeacherRoom(bool flag);
    bool SetDrawPlan(bool flag);
    // Take effect at the next paint.
    void SetColorType(int type);
    void SetDrawTermTotal(bool flag);

    bool GetDrawAllCell() const { return m_drawAll; }
    bool GetDrawTeacher() const { return m_drawTeacher; }
    bool GetDrawRoom() const { return m_drawRoom; }
    bool GetDrawTeacherRoom() const { return m_drawTeacherRoom; }
    bool GetDrawPlan() const { return m_drawPlan; }
    bool GetDrawTermTotal() const { return m_termTotal; }
    int GetColorType() const { return m_colorType; }
    MatrixSumSubjectRoomWeek* GetSumMatrix() const;

    // False without a matrix or when the week is no column; scrolls to it and, with the focus in the
    // grid, selects its column header.
    bool ScrollToWeek(const CellWeek* week);
    // The row of exactly that pair, else the first of its subject and class, else the first of its
    // subject; with firstDisplayed moved on to the first row shown. -1 when none.
    int FindRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher, bool firstDisplayed);
    bool ScrollToRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher);

    SumTexts CellTexts(const CPoint& pos, CellBase2* cell, int paneKind);

    // --- the grid control ---
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;
    void OnPaint(CGridMatrixBase2* pane, const CPoint& first, const CPoint& end) override;

    // --- the display delegate ---
    void BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow, std::vector<int>& dispColToCol,
                         std::vector<int>& rowToDispRow, std::vector<int>& colToDispCol) override;
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind) override;

private:
    bool SetFlag(bool& flag, bool value);
    void Relayout();
    void RefreshPanes();
    bool IsRowShown(int row) const;

    int m_colorType = COLOR_NONE;
    bool m_drawAll = false;
    bool m_drawTeacher = true;
    bool m_drawRoom = true;
    bool m_drawTeacherRoom = true;
    bool m_drawPlan = false;
    bool m_termTotal = false;
    std::vector<int> m_rowToDisp;
};
