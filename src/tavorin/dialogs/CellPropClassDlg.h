#pragma once

#include "CellPropDlgBase.h"

#include <string>
#include <vector>

class CHeaderListComboBox;
class CSCheckBtn;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

// Lessons (kind 6) of the main timetable: class, subject, free comment, emphasis and colour of one or
// several lessons. The class combo offers only the classes still free in the lessons' periods, the
// subject combo the subjects of the lessons' teachers; a check switches each to the whole list. A
// free comment replaces class and subject. The teacher is shown, never changed. The last 20 free
// comments are kept in the dialog's settings file, the most recent first.
class CCellPropClassDlg : public CCellPropDlgBase {
public:
    static constexpr int kMaxHistory = 20;

    explicit CCellPropClassDlg(const MatrixPtr& matrix);

    void SetClassChoice(bool allowed) { m_classChoice = allowed; }
    void SetTeacherChoice(bool allowed) { m_teacherChoice = allowed; }
    void SetSubjectChoice(bool allowed) { m_subjectChoice = allowed; }

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;
    std::string GetIniFileName() override { return "CellPropClassDlg.ini"; }
    void LoadSetting(IniFile& file) override;
    void SaveSetting(IniFile& file) override;

    // Moves the controls into the working copies; with ask, a free comment that would clear a class or
    // subject is asked about first, and Cancel there answers false with nothing changed.
    bool ReadControls(bool ask);

    CHeaderListComboBox* RoomCombo() const { return m_room; }
    CHeaderListComboBox* AllRoomCombo() const { return m_allRoom; }
    CHeaderListComboBox* TeacherCombo() const { return m_teacher; }
    CHeaderListComboBox* SubjectCombo() const { return m_subject; }
    CHeaderListComboBox* AllSubjectCombo() const { return m_allSubject; }
    wxCheckBox* AllRoomCheck() const { return m_allRoomCheck; }
    wxCheckBox* AllSubjectCheck() const { return m_allSubjectCheck; }
    CSCheckBtn* EmphasisCheck() const { return m_emphasis; }
    wxComboBox* CommentCombo() const { return m_comment; }
    wxStaticText* TeacherNames() const { return m_teacherNames; }
    // The combos the user sees now.
    CHeaderListComboBox* ShownRoomCombo() const;
    CHeaderListComboBox* ShownSubjectCombo() const;

    // Classes not taught in any of the columns by a lesson other than the edited ones, members counted
    // with their compound classes, in list order.
    static CellVector FreeRooms(MatrixBase2& matrix, const std::vector<CPoint>& positions, const CellVector& edited,
                                const CellVector& rooms);
    // The subjects of the lessons' teachers, then every subject that is not a standard one; empty when
    // the teachers have none.
    static CellVector OfferedSubjects(const CellVector& lessons, const CellVector& subjects);

protected:
    bool OnInitDialog() override;

private:
    void OnSelChange();
    void OnSwitchCombo(wxCheckBox* check, CHeaderListComboBox* part, CHeaderListComboBox* all,
                       const std::vector<const CellBase2*>& values);
    void OnCommentSelChange();
    void OnCommentEditChange();
    void OnDeleteHistory();
    // The history entry the comment stands on: the chosen one, or the one the text was typed to match.
    int SelectedHistoryEntry() const;
    void MoveCommentToTop();

    CHeaderListComboBox* m_room = nullptr;
    CHeaderListComboBox* m_allRoom = nullptr;
    CHeaderListComboBox* m_teacher = nullptr;
    CHeaderListComboBox* m_subject = nullptr;
    CHeaderListComboBox* m_allSubject = nullptr;
    wxCheckBox* m_allRoomCheck = nullptr;
    wxCheckBox* m_allSubjectCheck = nullptr;
    CSCheckBtn* m_emphasis = nullptr;
    wxComboBox* m_comment = nullptr;
    wxStaticText* m_teacherNames = nullptr;
    bool m_classChoice = true;
    bool m_teacherChoice = true;
    bool m_subjectChoice = true;
    std::string m_commonComment;
    // The lessons' own classes and subjects, which a combo shows again when it is switched in.
    std::vector<const CellBase2*> m_roomValues;
    std::vector<const CellBase2*> m_subjectValues;
};
