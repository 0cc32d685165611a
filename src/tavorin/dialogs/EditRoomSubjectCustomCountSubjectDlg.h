#pragma once

#include "CellBase2.h"
#include "DialogBase.h"

class CHeaderListCheckListBox;

// Chooses the subjects the class-by-subject summary counts. The opener fills the initial subjects,
// runs the dialog and after OK stores the chosen subjects itself; the dialog never writes to the
// document. OK is offered only when the choice differs from the initial list by cell and order.
class CEditRoomSubjectCustomCountSubjectDlg : public CDialogBase {
public:
    explicit CEditRoomSubjectCustomCountSubjectDlg(wxWindow* parent);

    CellVector m_initialSubjects;
    // The checked subjects in list order.
    CellVector m_chosenSubjects;

    std::string GetIniFileName() override { return "CEditRoomSubjectCustomCountSubjectDlg"; }
    void UpdateControls() override;
    CHeaderListCheckListBox* SubjectList() const;

protected:
    bool OnInitDialog() override;

private:
    void TakeChecks();
};
