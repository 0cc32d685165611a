#pragma once

#include "CellSum.h"
#include "MatrixSumBase.h"

class YearSchedule;

// Hour types x grades: how many periods of the school year the yearly plan gives each grade with each
// hour type. Unlike the other summaries it counts at once whenever the plan's matrix changes, and
// follows a single changed period by moving one count from the old hour type to the new one.
class MatrixYearScheduleSum : public MatrixSumBase {
public:
    MatrixYearScheduleSum();
    ~MatrixYearScheduleSum() override;

    int GetMatrixType() const override { return MatrixKind::YearScheduleSum; }
    bool onUpdate() override { return true; }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    // A year-plan run is rare and its recount cheap: it counts afresh instead of replaying the places.
    void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& /*changes*/) override { OnChanged(matrix); }

    // The year-plan matrix and the plan whose day rows are counted; binding counts.
    void Bind(const MatrixPtr& source, YearSchedule* plan);
    void Unbind();

    const MatrixPtr& GetSource() const { return m_source; }
    YearSchedule* GetPlan() const { return m_plan; }

protected:
    // Its cells name their grade first.
    PlaceRefs GetPlaceRefs() const override { return {1, CellKind::HourType, 0, CellKind::YearType}; }

private:
    // The count cell of a grade column and an hour-type row; null outside the grid.
    CellYearScheduleSum* CountCell(unsigned grade, int hourType);
    int HourTypeRow(const CellBase2* hourType) const;

    MatrixPtr m_source;
    YearSchedule* m_plan = nullptr; // not owned
};
