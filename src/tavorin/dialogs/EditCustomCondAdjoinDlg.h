#pragma once

#include "EditCustomCondDlgBase.h"

class AdjoinFilter;

// The adjoining-lessons condition: on the chosen days and period pairs, lessons of cell 1 with lessons
// of cell 2 in the period before, after, or either. Both cells are filtered by subjects, classes or
// grades (one kind for both) and teachers; OK needs a name, a change and a subject in each cell.
class CEditCustomCondAdjoinDlg : public CEditCustomCondDlgBase {
public:
    explicit CEditCustomCondAdjoinDlg(wxWindow* parent);

protected:
    void InitKindControls() override;
    void InitPeriodList(CCheckListBoxEx& list, int periodsPerDay, const std::vector<std::int32_t>& periods) override;
    void ApplyKindFields() override;
    void UpdateSummaryTexts() override;
    bool CanConfirm() const override;
    void UpdateKindControls() override;

private:
    struct CellLists {
        const char* subjects;
        const char* classes;
        const char* grades;
        const char* teachers;
        const char* noneTarget; // what an empty class or grade list reads as
    };
    void InitCell(const AdjoinFilter& filter, const CellLists& lists);
    void ApplyCell(AdjoinFilter& filter, const CellLists& lists, int kind);
    std::string CellSummary(const CellLists& lists) const;

    static const CellLists kCell1;
    static const CellLists kCell2;
};
