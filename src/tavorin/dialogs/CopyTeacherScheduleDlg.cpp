/*
 * Lets the user pick a source and a target week pattern and an empty-slots option, and hands the
 * choice back through public members. The caller's values go into the controls at initialisation;
 * each change, and OK, reads the controls back into the members. Both lists are registered with
 * the document from initialisation to destruction.
 */
#include "CopyTeacherScheduleDlg.h"

#include "TavorinDoc.h"
#include "WeekABIdxComboBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>

CCoptTeacherScheduleDlg::CCoptTeacherScheduleDlg(wxWindow* parent, CTavorinDoc& doc)
    : CDialogBase("IDD_COPY_TEACHER_SCHEDULE_DLG", parent), m_doc(doc)
{
    Bind(wxEVT_CHOICE, &CCoptTeacherScheduleDlg::OnChanged, this, XRCID("IDC_COMBO_SRC_WEEK_AB"));
    Bind(wxEVT_CHOICE, &CCoptTeacherScheduleDlg::OnChanged, this, XRCID("IDC_COMBO_DST_WEEK_AB"));
    Bind(wxEVT_CHECKBOX, &CCoptTeacherScheduleDlg::OnChanged, this, XRCID("IDC_CHECK_EMPTY_ONLY"));
    Bind(wxEVT_BUTTON, &CCoptTeacherScheduleDlg::OnOK, this, wxID_OK);
    // The lists refill themselves when the document's patterns change; OK follows them there too.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanCopy()); }, wxID_OK);
}

CCoptTeacherScheduleDlg::~CCoptTeacherScheduleDlg()
{
    // The lists are child controls, which wxWidgets destroys only in the window base destructor,
    // so they can still be looked up here. Skipping this would leave the document holding
    // receivers that no longer exist.
    m_doc.RemoveReceiver(SourceCombo());
    m_doc.RemoveReceiver(TargetCombo());
}

CWeekABIdxComboBox* CCoptTeacherScheduleDlg::SourceCombo() const
{
    return XRCCTRL(*this, "IDC_COMBO_SRC_WEEK_AB", CWeekABIdxComboBox);
}

CWeekABIdxComboBox* CCoptTeacherScheduleDlg::TargetCombo() const
{
    return XRCCTRL(*this, "IDC_COMBO_DST_WEEK_AB", CWeekABIdxComboBox);
}

wxCheckBox* CCoptTeacherScheduleDlg::EmptySlotsCheck() const
{
    return XRCCTRL(*this, "IDC_CHECK_EMPTY_ONLY", wxCheckBox);
}

bool CCoptTeacherScheduleDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_doc.AddReceiver(SourceCombo());
    m_doc.AddReceiver(TargetCombo());
    SourceCombo()->SetSelection(m_sourceIndex);
    TargetCombo()->SetSelection(m_targetIndex);
    EmptySlotsCheck()->SetValue(m_emptySlotsOnly);
    UpdateControls();
    return true;
}

void CCoptTeacherScheduleDlg::ReadControls()
{
    m_sourceIndex = SourceCombo()->GetSelection();
    m_targetIndex = TargetCombo()->GetSelection();
    m_emptySlotsOnly = EmptySlotsCheck()->GetValue();
}

bool CCoptTeacherScheduleDlg::CanCopy() const
{
    const int source = SourceCombo()->GetSelection();
    const int target = TargetCombo()->GetSelection();
    // A missing selection is -1 and fails the first tests; 0 and 1 pass, 1 and 1 do not.
    return source >= 0 && target >= 0 && source != target;
}

void CCoptTeacherScheduleDlg::UpdateControls()
{
    EnableItem(wxID_OK, CanCopy());
}

void CCoptTeacherScheduleDlg::OnChanged(wxCommandEvent&)
{
    ReadControls();
    UpdateControls();
}

void CCoptTeacherScheduleDlg::OnOK(wxCommandEvent&)
{
    // The members are read once more, so they match the controls at closing even if a selection
    // moved without a choice event.
    ReadControls();
    EndModal(wxID_OK);
}
