#pragma once

#include "DialogBase.h"

class CTavorinDoc;
class CWeekABIdxComboBox;
class wxCheckBox;

// Copies the timetable of one week pattern onto another: the caller sets the source, the target and
// whether only the target's empty slots take lessons, shows the dialog, and after OK reads them back and
// makes the copy. OK is offered only while source and target differ. Both pattern lists follow the
// document while the dialog is open.
class CCoptTeacherScheduleDlg : public CDialogBase {
public:
    CCoptTeacherScheduleDlg(wxWindow* parent, CTavorinDoc& doc);
    ~CCoptTeacherScheduleDlg() override;

    int m_sourceIndex = 0;
    int m_targetIndex = 1;
    bool m_emptySlotsOnly = true;

    CWeekABIdxComboBox* SourceCombo() const;
    CWeekABIdxComboBox* TargetCombo() const;
    wxCheckBox* EmptySlotsCheck() const;

    void UpdateControls() override;

protected:
    bool OnInitDialog() override;

private:
    bool CanCopy() const;
    void ReadControls();
    void OnChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CTavorinDoc& m_doc;
};
