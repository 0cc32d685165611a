#pragma once

#include "EditCustomCondDlgBase.h"

// Lessons at the same hour: on the chosen days and periods, the chosen classes or grades having the
// chosen subjects in one period at least the limit times. Confirmable with a name or a change.
class CEditCustomCondSameNumDlg : public CEditCustomCondDlgBase {
public:
    explicit CEditCustomCondSameNumDlg(wxWindow* parent);

protected:
    void InitKindControls() override;
    void ApplyKindFields() override;
    void UpdateSummaryTexts() override;
    void UpdateKindControls() override;
};
