/*
 * Edits the class, subject, comment and emphasis of one or several lessons through working copies
 * kept by the base dialog. Opening binds the combos to the document's lists and feeds them the
 * lessons' present values; from then on the handlers pass through ReadControls, which rebuilds the
 * working copies from the reference copies, and then UpdateControls, which decides on the OK
 * button. Class and subject each have a short and a full combo of which one is shown, and only the
 * shown one is read. The initializing flag must be down before any control is read, since
 * ReadControls does nothing while it is up.
 */
#include "CellPropClassDlg.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "HeaderListComboBox.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "MultiValueControls.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "WordHistory.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <set>

namespace {

constexpr const char* kSection = "Setting";
// The timetable of a week pattern: its lessons carry no free comment, colour or teacher change.
constexpr int kWeekPatternView = 1;

// Cells are matched by address in the combos, so an empty reference becomes a null key and two
// cells with equal contents still count as different. The key does not own the cell.
const CellBase2* KeyOf(const CellPtr& cell) { return cell.get(); }

// Adds the names of the member classes, so that compound classes sharing a member can be found to
// overlap. A null cell, or one that is not a class, adds nothing.
void AddGroupNames(const CellBase2* room, std::set<std::string>& names)
{
    if (const auto* group = dynamic_cast<const CellRoom2*>(room))
        for (const CellRoom2* member : group->GetMemberRooms())
            names.insert(member->GetName());
}

// Shows the lessons' values again, then the entry the user chose in the other combo of the place.
void ShowValues(CHeaderListComboBox* combo, const std::vector<const CellBase2*>& values, const CellBase2* chosen,
                bool userChose)
{
    combo->Reset();
    // The flag marks the last value of the round: with three lessons the calls carry false, false,
    // true.
    for (size_t i = 0; i < values.size(); ++i)
        combo->AddValue(i + 1 == values.size(), values[i]);
    // With no lessons no value is ever added, so the first entry is chosen directly.
    if (values.empty())
        combo->SetSelection(0);
    if (!userChose)
        return;
    // A choice that this combo does not list finds no match, and the combo stays on the lessons'
    // own values.
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemData(static_cast<int>(i)) == chosen) {
            combo->SetSelection(static_cast<int>(i));
            return;
        }
}

} // namespace

CCellPropClassDlg::CCellPropClassDlg(const MatrixPtr& matrix) : CCellPropDlgBase(matrix, "IDD_CELL_CLASS_PROP_DLG")
{
    m_room = XRCCTRL(*this, "IDC_COMBO_ROOM", CHeaderListComboBox);
    m_allRoom = XRCCTRL(*this, "IDC_COMBO_ALL_ROOM", CHeaderListComboBox);
    m_teacher = XRCCTRL(*this, "IDC_COMBO_TEACHER", CHeaderListComboBox);
    m_subject = XRCCTRL(*this, "IDC_COMBO_SUBJECT", CHeaderListComboBox);
    m_allSubject = XRCCTRL(*this, "IDC_COMBO_ALL_SUBJECT", CHeaderListComboBox);
    m_allRoomCheck = XRCCTRL(*this, "IDC_CHECK_ALL_ROOM", wxCheckBox);
    m_allSubjectCheck = XRCCTRL(*this, "IDC_CHECK_ALL_SUBJECT", wxCheckBox);
    m_emphasis = XRCCTRL(*this, "IDC_CHECK_EMPHASIS", CSCheckBtn);
    m_comment = XRCCTRL(*this, "IDC_COMBO_FREE_COMMENT", wxComboBox);
    m_teacherNames = XRCCTRL(*this, "IDC_STATIC_TEACHERS", wxStaticText);
    for (const char* combo : {"IDC_COMBO_ROOM", "IDC_COMBO_ALL_ROOM", "IDC_COMBO_TEACHER", "IDC_COMBO_SUBJECT",
                              "IDC_COMBO_ALL_SUBJECT"})
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelChange(); }, XRCID(combo));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSelChange(); }, XRCID("IDC_CHECK_EMPHASIS"));
    // The member vectors are passed by reference when the box is clicked, so the handler sees the
    // values gathered at opening, not the empty ones of construction time.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSwitchCombo(m_allRoomCheck, m_room, m_allRoom, m_roomValues); },
         XRCID("IDC_CHECK_ALL_ROOM"));
    Bind(wxEVT_CHECKBOX,
         [this](wxCommandEvent&) { OnSwitchCombo(m_allSubjectCheck, m_subject, m_allSubject, m_subjectValues); },
         XRCID("IDC_CHECK_ALL_SUBJECT"));
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCommentSelChange(); }, XRCID("IDC_COMBO_FREE_COMMENT"));
    // wxEVT_TEXT is sent for typing but not for ChangeValue, which is why the code sets the box
    // with ChangeValue throughout.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCommentEditChange(); }, XRCID("IDC_COMBO_FREE_COMMENT"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteHistory(); }, XRCID("IDC_BUTTON_CLEAR_HISTORY"));
}

bool CCellPropClassDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::Lesson;
}

CHeaderListComboBox* CCellPropClassDlg::ShownRoomCombo() const
{
    return m_allRoomCheck->GetValue() ? m_allRoom : m_room;
}

CHeaderListComboBox* CCellPropClassDlg::ShownSubjectCombo() const
{
    return m_allSubjectCheck->GetValue() ? m_allSubject : m_subject;
}

void CCellPropClassDlg::LoadSetting(IniFile& file)
{
    LoadWordHistory(file, kSection, *m_comment);
}

void CCellPropClassDlg::SaveSetting(IniFile& file)
{
    SaveWordHistory(file, kSection, *m_comment, kMaxHistory);
}

// Works in three steps: collect the member names taught anywhere in the columns, take out those of
// the edited lessons, then keep the classes with no busy member. If a lesson in the column has
// members A and B, a class made of B and C is left out, while one made of C alone stays.
CellVector CCellPropClassDlg::FreeRooms(MatrixBase2& matrix, const std::vector<CPoint>& positions,
                                        const CellVector& edited, const CellVector& rooms)
{
    std::set<std::string> busy;
    std::set<int> columns;
    // A set, so several selected lessons in one column cause only one scan of it.
    for (const CPoint& position : positions)
        columns.insert(position.x);
    const int rows = static_cast<int>(matrix.GetRowCount());
    for (int column : columns)
        for (int row = 0; row < rows; ++row)
            if (const auto* lesson = dynamic_cast<const CellClass2*>(matrix.GetCell(CPoint(column, row))))
                AddGroupNames(lesson->GetRoom(), busy);
    std::set<std::string> own;
    for (const CellPtr& cell : edited)
        if (const auto* lesson = dynamic_cast<const CellClass2*>(cell.get()))
            AddGroupNames(lesson->GetRoom(), own);
    // The edited lessons stand in the matrix too; without this step their present class would
    // count as busy and drop out of its own combo.
    for (const std::string& name : own)
        busy.erase(name);
    CellVector free;
    for (const CellPtr& room : rooms) {
        std::set<std::string> group;
        AddGroupNames(room.get(), group);
        // A class without members passes as well, as none_of is true for an empty set.
        if (std::none_of(group.begin(), group.end(), [&](const std::string& name) { return busy.count(name) > 0; }))
            free.push_back(room);
    }
    return free;
}

// The result can hold a subject more than once, for example when two of the lessons have the same
// teacher.
CellVector CCellPropClassDlg::OfferedSubjects(const CellVector& lessons, const CellVector& subjects)
{
    CellVector offered;
    for (const CellPtr& cell : lessons)
        if (const auto* lesson = dynamic_cast<const CellClass2*>(cell.get()))
            if (const CellTeacher2* teacher = lesson->GetTeacher())
                for (const CellPtr& subject : teacher->GetSubjects())
                    offered.push_back(subject);
    // Stops before the general subjects are added, so that the result is really empty when no
    // teacher has subjects, instead of a list of non-standard subjects only.
    if (offered.empty())
        return offered;
    // Standard subjects therefore get in only through a teacher who has them.
    for (const CellPtr& subject : subjects)
        if (const auto* s = dynamic_cast<const CellSubject2*>(subject.get()); s && !s->IsStdSubject())
            offered.push_back(subject);
    return offered;
}

bool CCellPropClassDlg::OnInitDialog()
{
    // Reading the history sets the comment box, which must not count as the user's typing.
    m_initializing = true;
    // Runs the base initialization, which already calls UpdateControls and so CanApply of this
    // class, before any list is bound.
    CTavorinDoc* doc = BeginInit(nullptr, {m_emphasis});
    const CellVector rooms = doc ? doc->GetRoomList()->GetCells() : CellVector();
    CellVector freeRooms;
    if (m_matrix)
        freeRooms = FreeRooms(*m_matrix, m_cellPositions, m_workCells, rooms);
    const HeaderCellListPtr roomList = doc ? doc->GetRoomList() : nullptr;
    const HeaderCellListPtr subjectList = doc ? doc->GetSubjectList() : nullptr;
    BindListCombo(m_room, roomList, freeRooms);
    BindListCombo(m_allRoom, roomList);
    BindListCombo(m_teacher, doc ? doc->GetTeacherList() : nullptr);
    BindListCombo(m_subject, subjectList,
                  OfferedSubjects(m_workCells, doc ? doc->GetSubjectList()->GetCells() : CellVector()));
    BindListCombo(m_allSubject, subjectList);

    m_roomValues.clear();
    m_subjectValues.clear();
    std::set<std::string> comments;
    std::vector<std::string> teachers;
    // Reference 0 is the teacher, 1 the class and 2 the subject; ReadControls writes back with the
    // same numbers. Each class and subject goes to both combos of its place, whichever is shown.
    ForEachWorkCell<CellClass2>(CellKind::Lesson, [&](CellClass2& lesson, bool last) {
        const CellBase2* room = KeyOf(lesson.GetRefCell(1));
        const CellBase2* subject = KeyOf(lesson.GetRefCell(2));
        m_room->AddValue(last, room);
        m_allRoom->AddValue(last, room);
        m_teacher->AddValue(last, KeyOf(lesson.GetRefCell(0)));
        m_subject->AddValue(last, subject);
        m_allSubject->AddValue(last, subject);
        m_emphasis->AddValue(last, lesson.IsEmphasis());
        m_roomValues.push_back(room);
        m_subjectValues.push_back(subject);
        comments.insert(lesson.GetFreeComment());
        if (const CellTeacher2* teacher = lesson.GetTeacher())
            teachers.push_back(teacher->GetName());
    });
    // Lessons with differing comments give an empty common text. The box then starts empty and
    // equals this text, so ReadControls sees no change and each lesson keeps its own comment.
    m_commonComment = comments.size() == 1 ? *comments.begin() : std::string();
    m_comment->ChangeValue(wxString::FromUTF8(m_commonComment));

    m_room->Enable(m_classChoice);
    m_allRoom->Enable(m_classChoice);
    m_teacher->Enable(m_teacherChoice);
    m_subject->Enable(m_subjectChoice);
    m_allSubject->Enable(m_subjectChoice);
    // Comes after the enabling above, because it must overrule the permission given for the
    // teacher.
    if (doc && doc->GetViewMatrixType() == kWeekPatternView) {
        m_comment->Disable();
        EnableItem(XRCID("IDC_BUTTON_COLOR"), false);
        m_teacher->Disable();
    }
    // No static controls show the colour here (both ids are 0); the comment box itself is painted
    // with it.
    SetColorCtrls(0, 0, m_comment);

    m_room->Show(!m_allRoomCheck->GetValue());
    m_allRoom->Show(m_allRoomCheck->GetValue());
    // Several lessons can have different teachers, so their joined names take the place of the
    // combo; the tooltip carries the same full text.
    const bool several = m_workCells.size() > 1;
    const wxString names = wxString::FromUTF8(JoinUniqueNames(teachers));
    m_teacherNames->SetLabel(names);
    m_teacherNames->SetToolTip(names);
    m_teacherNames->Show(several);
    m_teacher->Show(!several);
    // Must be cleared before the switch below, whose ReadControls would otherwise return at once.
    m_initializing = false;
    OnSwitchCombo(m_allSubjectCheck, m_subject, m_allSubject, m_subjectValues);
    return true;
}

// Each call starts again from the reference copies and applies only the fields that changed, so
// lessons with differing values keep them where the user chose nothing. Typing a comment clears
// class and subject in the working copies; deleting the text again brings them back from the
// reference copies.
bool CCellPropClassDlg::ReadControls(bool ask)
{
    if (m_initializing)
        return true;
    CHeaderListComboBox* roomCombo = ShownRoomCombo();
    CHeaderListComboBox* subjectCombo = ShownSubjectCombo();
    bool roomChanged = roomCombo->IsChanged();
    bool subjectChanged = subjectCombo->IsChanged();
    // An entry without a cell gives null here, which together with the changed flag clears the
    // class.
    CellPtr newRoom = roomChanged ? roomCombo->GetSelectedCell() : nullptr;
    CellPtr newSubject = subjectChanged ? subjectCombo->GetSelectedCell() : nullptr;
    const std::string comment = m_comment->GetValue().utf8_string();
    const bool commentChanged = comment != m_commonComment;
    const bool emphasisChanged = m_emphasis->IsChanged();
    const bool emphasis = m_emphasis->Get3StateValue() == wxCHK_CHECKED;

    // Only a non-empty comment replaces class and subject. Emptying a common comment is a change
    // too, but leaves both as they are.
    if (commentChanged && !comment.empty()) {
        if (ask) {
            // Looks at what each lesson would hold after the choices made in the combos. If the
            // user has already set class and subject to nothing, there is nothing left to lose and
            // no question appears.
            const bool keepsSome = std::any_of(m_refCells.begin(), m_refCells.end(), [&](const CellPtr& cell) {
                const auto* lesson = dynamic_cast<const CellClass2*>(cell.get());
                return lesson && ((roomChanged ? newRoom.get() : lesson->GetRoom()) ||
                                  (subjectChanged ? newSubject.get() : lesson->GetSubject()));
            });
            const wxString question =
                wxString::FromUTF8("フリーコメントを記入すると クラス、教科はクリアされます。よろしいですか？");
            // Returns before the loop below, so a cancelled question leaves the working copies as
            // they were.
            if (keepsSome && ShowMessageBox(question, wxString(), wxOK | wxCANCEL, this) != wxOK)
                return false;
        }
        roomChanged = subjectChanged = true;
        newRoom = newSubject = nullptr;
    }

    for (size_t i = 0; i < m_workCells.size(); ++i) {
        if (!m_workCells[i] || !m_refCells[i] || m_workCells[i]->GetCellType() != CellKind::Lesson)
            continue;
        // The cast relies on the kind check just above, and the restart needs both copies to be
        // non-null.
        auto& lesson = static_cast<CellClass2&>(RestartWorkCell(i));
        if (roomChanged)
            lesson.SetRefCell(1, newRoom, CellKind::Room);
        if (subjectChanged)
            lesson.SetRefCell(2, newSubject, CellKind::Subject);
        if (commentChanged)
            lesson.SetFreeComment(comment);
        if (emphasisChanged)
            lesson.SetEmphasis(emphasis);
    }
    return true;
}

bool CCellPropClassDlg::CheckBeforeApply()
{
    // The only call that may ask; the handlers pass false so that the question does not come up at
    // every key typed. The history is reordered whichever answer was given.
    const bool read = ReadControls(true);
    MoveCommentToTop();
    return read;
}

void CCellPropClassDlg::MoveCommentToTop()
{
    MoveWordToTop(*m_comment, m_comment->GetValue());
}

int CCellPropClassDlg::SelectedHistoryEntry() const
{
    const int selected = m_comment->GetSelection();
    if (selected != wxNOT_FOUND)
        return selected;
    // Typing a text leaves no entry chosen, also when it is an entry's text.
    return m_comment->FindString(m_comment->GetValue(), true);
}

// Does more than answer: every UpdateControls passes here, which keeps the teacher combo disabled,
// even after OnInitDialog enabled it, and refreshes the delete button.
bool CCellPropClassDlg::CanApply()
{
    m_teacher->Disable();
    const wxString text = m_comment->GetValue();
    const int entry = SelectedHistoryEntry();
    // The text is compared as well, since a chosen entry may no longer match what stands in the
    // box.
    EnableItem(XRCID("IDC_BUTTON_CLEAR_HISTORY"),
               !text.empty() && entry != wxNOT_FOUND && m_comment->GetString(static_cast<unsigned>(entry)) == text);
    return ShownSubjectCombo()->GetSelection() >= 0;
}

void CCellPropClassDlg::OnSelChange()
{
    if (m_initializing)
        return;
    ReadControls(false);
    UpdateControls();
}

// Fills the combo that comes into view, swaps the two and reads again. If a class chosen in the
// full list is not among the free ones, switching back to the short list shows the lessons' own
// classes, and the working copies return to them.
void CCellPropClassDlg::OnSwitchCombo(wxCheckBox* check, CHeaderListComboBox* part, CHeaderListComboBox* all,
                                      const std::vector<const CellBase2*>& values)
{
    const bool showAll = check->GetValue();
    CHeaderListComboBox* shown = showAll ? all : part;
    CHeaderListComboBox* hidden = showAll ? part : all;
    // The choice made in the combo that goes is carried over, so it stays a change.
    ShowValues(shown, values, hidden->GetItemData(hidden->GetSelection()), hidden->IsChanged());
    shown->Show();
    hidden->Hide();
    // Sizers give no room to hidden windows, so the swap needs a new layout.
    Layout();
    ReadControls(false);
    UpdateControls();
}

void CCellPropClassDlg::OnCommentSelChange()
{
    if (m_initializing)
        return;
    const int selected = m_comment->GetSelection();
    // Puts the chosen entry into the text, because ReadControls takes the comment from there;
    // ChangeValue keeps OnCommentEditChange from running as well.
    if (selected != wxNOT_FOUND)
        m_comment->ChangeValue(m_comment->GetString(static_cast<unsigned>(selected)));
    ReadControls(false);
    UpdateControls();
}

void CCellPropClassDlg::OnCommentEditChange()
{
    if (m_initializing)
        return;
    ReadControls(false);
    UpdateControls();
}

void CCellPropClassDlg::OnDeleteHistory()
{
    const int entry = SelectedHistoryEntry();
    if (entry != wxNOT_FOUND) {
        const wxString text = m_comment->GetString(static_cast<unsigned>(entry));
        const std::string question = FormatStr("「%s」を履歴から削除してよろしいですか？", text.utf8_string().c_str());
        if (ShowMessageBox(wxString::FromUTF8(question), wxString(), wxYES_NO, this) == wxYES) {
            // Removing an entry can also clear the text of the box, so the text, copied
            // beforehand, is put back: the lessons keep the comment and only the history loses it.
            m_comment->Delete(static_cast<unsigned>(entry));
            m_comment->ChangeValue(text);
        }
    }
    UpdateControls();
}
