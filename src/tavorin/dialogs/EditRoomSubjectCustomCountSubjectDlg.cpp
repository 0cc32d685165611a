/*
 * Lets the user tick the subjects to be counted and keeps the result in m_chosenSubjects for the
 * opener. The list box holds the ticks; a user's tick or the standard-subjects button goes through
 * TakeChecks, which reads the whole list back, and then UpdateControls decides whether OK may be
 * pressed. The opener must set m_initialSubjects before the dialog is shown, since OnInitDialog
 * ticks from it.
 */
#include "EditRoomSubjectCustomCountSubjectDlg.h"

#include "CellMaster.h"
#include "HeaderListCheckListBox.h"
#include "TavorinDoc.h"

#include <wx/button.h>

#include <stdexcept>

CEditRoomSubjectCustomCountSubjectDlg::CEditRoomSubjectCustomCountSubjectDlg(wxWindow* parent)
    : CDialogBase("IDD_EDIT_ROOM_SUBJECT_CUSTOM_COUNT_SUBJECT_DLG", parent)
{
    // Neither key closes it: only its buttons do.
    m_keepEscape = true;
    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) {
        TakeChecks();
        UpdateControls();
    }, XRCID("IDC_LIST_SUBJECT"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CHeaderListCheckListBox* list = SubjectList();
        // Adds the standard subjects to the ticks already there; nothing is unticked first.
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            const auto subject = std::dynamic_pointer_cast<CellSubject2>(list->GetCell(static_cast<int>(i)));
            if (subject && subject->IsStdSubject())
                list->Check(i);
        }
        TakeChecks();
        UpdateControls();
    }, XRCID("IDC_BUTTON_SEL_STANDARD_SUBJECT"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        SubjectList()->UncheckAll();
        // With every tick gone the answer is known to be empty, so the list is not read back.
        m_chosenSubjects.clear();
        UpdateControls();
    }, XRCID("IDC_BUTTON_CLEAR"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        EndModal(wxID_OK);
    }, wxID_OK);
}

CHeaderListCheckListBox* CEditRoomSubjectCustomCountSubjectDlg::SubjectList() const
{
    return XRCCTRL(*this, "IDC_LIST_SUBJECT", CHeaderListCheckListBox);
}

bool CEditRoomSubjectCustomCountSubjectDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        throw std::logic_error("the count-subject dialog needs the active document");
    SubjectList()->SetHeaderCellList(doc->GetSubjectList());
    SubjectList()->SetCheckedCells(m_initialSubjects);
    // Read back from the list instead of copied from m_initialSubjects, so it comes in list order.
    // An initial list in another order therefore enables OK at once.
    TakeChecks();
    UpdateControls();
    // Registered under the adjoining-lessons dialog's section, where the tool-tip file keeps them.
    for (const char* key : {"IDC_BUTTON_SEL_STANDARD_SUBJECT", "IDC_BUTTON_CLEAR"})
        AddToolTip("IDD_EDIT_CUSTOM_COND_ADJOIN_DLG", XRCID(key), key);
    return true;
}

void CEditRoomSubjectCustomCountSubjectDlg::TakeChecks()
{
    m_chosenSubjects = SubjectList()->GetCheckedCells();
}

void CEditRoomSubjectCustomCountSubjectDlg::UpdateControls()
{
    EnableItem(wxID_OK, m_chosenSubjects != m_initialSubjects);
}
