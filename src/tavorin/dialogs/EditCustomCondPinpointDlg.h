#pragma once

#include "EditCustomCondDlgBase.h"

// Lessons at given places: on the chosen days and periods, any lesson of the chosen subjects, classes
// or grades and teachers. Confirmable with a name or a change.
class CEditCustomCondPinpointDlg : public CEditCustomCondDlgBase {
public:
    explicit CEditCustomCondPinpointDlg(wxWindow* parent);

protected:
    void InitKindControls() override;
    void ApplyKindFields() override;
    void UpdateSummaryTexts() override;
    void UpdateKindControls() override;
};
