#pragma once

#include "CellPropDlgBase.h"

#include <array>
#include <initializer_list>

class CHeaderListComboBox;
class CSCheckBtn;
class CSEditBase;
class CSEditStr;

// Subjects (kind 1): names, colour, the subject counted as the same in the filled-period check, eight
// flags, two limits of lessons at one period and the two corrections of the counted periods. A
// team-teaching subject must name its same subject.
class CCellPropSubjectDlg : public CCellPropDlgBase {
public:
    // The flags in the order of their boxes: 1059, 1132, 1024, 1025, 1027, 1026, 1060, 1062.
    enum Flag { Standard, SharedWithHourTypes, AlwaysInSums, AlwaysInTeacherSums, TeacherNoCount, TeacherFreeHours,
                SameDayCheck, TeamTeaching, FlagCount };

    explicit CCellPropSubjectDlg(const HeaderCellListPtr& subjects);

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;
    // Comes up with the focus on the actual correction, its value selected, instead of on the name.
    void OpenOnCorrection() { m_openOnCorrection = true; }

    CSEditStr* NameEdit() const { return m_name; }
    CSEditStr* ShortNameEdit() const { return m_shortName; }
    CHeaderListComboBox* SameSubjectCombo() const { return m_sameSubject; }
    CSCheckBtn* FlagCheck(Flag flag) const { return m_flags[flag]; }
    CSEditBase* MaxPerGradeEdit() const { return m_maxPerGrade; }
    CSEditBase* MaxOverallEdit() const { return m_maxOverall; }
    CSEditBase* ActualCorrectionEdit() const { return m_currOffset; }
    CSEditBase* PlannedCorrectionEdit() const { return m_planOffset; }

protected:
    bool OnInitDialog() override;

private:
    void ReadControls();
    void OnExclusiveFlag(Flag clicked, Flag other);
    void OnStep(CSEditBase* edit, int step);

    CSEditStr* m_name = nullptr;
    CSEditStr* m_shortName = nullptr;
    CHeaderListComboBox* m_sameSubject = nullptr;
    std::array<CSCheckBtn*, FlagCount> m_flags{};
    CSEditBase* m_maxPerGrade = nullptr;
    CSEditBase* m_maxOverall = nullptr;
    CSEditBase* m_currOffset = nullptr;
    CSEditBase* m_planOffset = nullptr;
    bool m_openOnCorrection = false;
};

// A correction typed or stepped: the text read as a decimal number without failing (empty or mixed
// reads 0), plus the step, held within the signed 32-bit range.
int CorrectionValue(const std::string& text, int step = 0);
// Writes the edit's correction moved by the step, held within the bound of every correction; differing
// values show no text, which reads 0.
void StepCorrectionEdit(CSEditBase* edit, int step);
// False, after telling the user the bound and putting the focus there, when one of the edits that
// changed holds a correction beyond the bound of every correction.
bool CheckCorrectionEdits(CWndUtilsBase& dialog, std::initializer_list<CSEditBase*> edits);
// A limit typed: the text read as a decimal number, held within 0 to 255.
int LimitValue(const std::string& text);
