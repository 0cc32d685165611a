#pragma once

#include "EditCustomCondDlgBase.h"

// Too many lessons: on the chosen days, a teacher, class or grade having the chosen subjects in a run
// or a sum of the counting mode at least the threshold times. Confirmable with a name or a change.
class CEditCustomCondMaxNumDlg : public CEditCustomCondDlgBase {
public:
    explicit CEditCustomCondMaxNumDlg(wxWindow* parent);

protected:
    void InitKindControls() override;
    void ApplyKindFields() override;
    void UpdateSummaryTexts() override;
    void UpdateKindControls() override;
};
