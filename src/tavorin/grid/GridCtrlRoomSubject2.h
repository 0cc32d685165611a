#pragma once

// The class-by-subject summary ("クラス教科集計"): one row per class, one column per subject, in each
// cell the actual and planned hours over the sum period (or the weekly timetable's count while the
// timetable is shown), under each class name the class's total over the counted subjects.
//
// The hosting pane owns the settings and writes them through the setters; the workbook export reads
// the same state through the getters, so that it writes what the grid shows.

#include "GridCtrlBase2.h"
#include "GridSumTexts.h"

#include <memory>
#include <vector>

class CellSubject2;
class MatrixSumRoomSubject2;

class CGridCtrlRoomSubject2 : public CGridCtrlBase2 {
public:
    enum ColorType : int { COLOR_NONE = 0, COLOR_GRADE = 1, COLOR_PLAN = 2 };
    enum CountType : int { COUNT_ALL = 0, COUNT_STANDARD = 1, COUNT_SELECTED = 2, COUNT_CUSTOM = 3 };

    CGridCtrlRoomSubject2() = default;

    // Each answers whether the value changed; a change lays the grid out again.
    bool SetDrawAllCell(bool drawAll);
    // Passed on to the bound summary, which then counts again when next read.
    bool SetSumWithTT(bool sumWithTT);
    bool SetDispCountType(int type);
    bool SetCustomCountSubjects(const std::vector<std::shared_ptr<CellSubject2>>& subjects);
    // Takes effect at the next paint.
    void SetColorType(int type);

    bool GetDrawAllCell() const { return m_drawAll; }
    bool GetSumWithTT() const { return m_sumWithTT; }
    int GetDispCountType() const { return m_countType; }
    int GetColorType() const { return m_colorType; }
    const std::vector<std::shared_ptr<CellSubject2>>& GetCustomCountSubjects() const { return m_customSubjects; }
    MatrixSumRoomSubject2* GetSumMatrix() const;

    // Marks the subject columns counted for the standard and the custom count types, once per change.
    void BuildCountedColumns();
    bool IsCountedColumn(int col) const;
    // The class total under the class name, or its tool-tip form.
    std::string GetClassTotalText(int row, bool toolTip);
    // What the cell at the matrix position shows in the pane.
    SumTexts CellTexts(const CPoint& pos, CellBase2* cell, int paneKind);

    // --- the grid control ---
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;
    // A master-list edit may add, move or change subjects: the marks are made again at the next paint.
    void BeforeRefreshCellSizes() override { m_countedCols.clear(); }

    // --- the display delegate ---
    void BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow, std::vector<int>& dispColToCol,
                         std::vector<int>& rowToDispRow, std::vector<int>& colToDispCol) override;
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind) override;

private:
    void Relayout();
    // Whether column col counts towards a class total, by the count type.
    bool CountsTowardsTotal(int col);

    int m_colorType = COLOR_GRADE;
    bool m_drawAll = false;
    bool m_sumWithTT = true;
    int m_countType = COUNT_ALL;
    std::vector<std::shared_ptr<CellSubject2>> m_customSubjects;
    std::vector<bool> m_countedCols;
};

// The sum cells' shared rules: the document's view shows the timetable, and its correction type.
bool SumGridTimetableMode();
int SumGridCorrectionType();
