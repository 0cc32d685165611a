/*
 * Edits the actual and planned corrections of summary cells, which are kept in the document's
 * Corrections and not in the cells. OnInitDialog resolves every matching work cell to a place and
 * remembers its values before editing. OnChange then derives the edited values from those and the
 * two own edits, and IsNoChange and ApplyToDocument compare both sets to find what to write. The
 * two derived dialogs supply the control names and, through Describe, the read-only levels and
 * names above the edited one. In the paired arrays index 0 (false) is the actual value and 1
 * (true) the planned one.
 */
#include "CellPropSumCorrectionDlg.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPropSubjectDlg.h"
#include "CellSum.h"
#include "DocOperations.h"
#include "MultiValueEdit.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <climits>

namespace {

// A cell without a subject counts as correction 0/0, so its level still adds a value to the edits.
std::pair<int, int> SubjectCorrection(const CellSubject2* subject)
{
    return subject ? std::pair<int, int>(subject->m_currOffset, subject->m_planOffset) : std::pair<int, int>(0, 0);
}

std::string NameOf(const CellBase2* cell) { return cell ? cell->GetName() : std::string(); }

} // namespace

// The own edits and the step buttons have the same names in both layouts; the upper levels, name
// boxes and totals differ and come from the Controls.
CCellPropSumCorrectionDlg::CCellPropSumCorrectionDlg(const MatrixPtr& matrix, const Controls& controls)
    : CCellPropDlgBase(matrix, controls.templateName), m_section(controls.templateName), m_kind(controls.kind)
{
    for (int plan = 0; plan < 2; ++plan) {
        m_own[plan] = XRCCTRL(*this, plan ? "IDC_EDIT_OFFSET_PLAN" : "IDC_EDIT_OFFSET_CURR", CSEditBase);
        m_total[plan] = XRCCTRL(*this, plan ? controls.total.second : controls.total.first, CSEditBase);
    }
    for (const auto& [curr, plan] : controls.upper)
        m_upper.push_back({XRCCTRL(*this, curr, CSEditBase), XRCCTRL(*this, plan, CSEditBase)});
    for (const char* names : controls.names)
        m_names.push_back(XRCCTRL(*this, names, wxTextCtrl));
    // Text events during the filling are dropped: the targets are not complete until OnInitDialog
    // ends it.
    auto changed = [this](wxCommandEvent&) {
        if (m_initializing)
            return;
        OnChange();
        UpdateControls();
    };
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_OFFSET_CURR"));
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_OFFSET_PLAN"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(false, 1); }, XRCID("IDC_BUTTON_CURR_PLUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(false, -1); }, XRCID("IDC_BUTTON_CURR_MINUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(true, 1); }, XRCID("IDC_BUTTON_PLAN_PLUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(true, -1); }, XRCID("IDC_BUTTON_PLAN_MINUS"));
}

bool CCellPropSumCorrectionDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == m_kind;
}

const Corrections* CCellPropSumCorrectionDlg::DocCorrections() const
{
    const CTavorinDoc* doc = GetActiveDoc();
    return doc ? &doc->GetCorrections() : nullptr;
}

bool CCellPropSumCorrectionDlg::OnInitDialog()
{
    // The totals are not in this list, because ShowTotal computes them from the other edits.
    std::vector<CSCtrlMultiDataBase*> controls = {m_own[0], m_own[1]};
    for (auto& level : m_upper)
        controls.insert(controls.end(), level.begin(), level.end());
    BeginInit(nullptr, controls);
    const Corrections* corrections = DocCorrections();
    // Runs parallel to m_workCells. A cell of another kind keeps an entry without a place, which
    // OnChange and ApplyToDocument skip.
    m_targets.assign(m_workCells.size(), Target());
    // Ends as the index of the last matching cell, not of the last cell. With kinds match, other,
    // match, other it is 2, so the end flag of AddValue is set at a cell that really adds a value.
    // This has to be known before the first AddValue, hence the two passes.
    size_t last = m_workCells.size();
    for (size_t i = 0; i < m_workCells.size(); ++i)
        if (m_workCells[i] && m_workCells[i]->GetCellType() == m_kind) {
            Target& target = m_targets[i];
            target.place = CorrectionPlace::Of(*m_workCells[i]);
            if (target.place && corrections)
                target.before = corrections->Of(*target.place);
            target.edited = target.before;
            last = i;
        }
    std::vector<std::vector<std::string>> names(m_names.size());
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        if (!m_workCells[i] || m_workCells[i]->GetCellType() != m_kind)
            continue;
        // Describe must return at least one pair per upper level and one name per name box, as
        // both are indexed without a check.
        const CellView view = Describe(*m_workCells[i]);
        for (size_t level = 0; level < m_upper.size(); ++level) {
            m_upper[level][0]->AddValue(i == last, "%d", view.upper[level].first);
            m_upper[level][1]->AddValue(i == last, "%d", view.upper[level].second);
        }
        m_own[0]->AddValue(i == last, "%d", m_targets[i].before.curr);
        m_own[1]->AddValue(i == last, "%d", m_targets[i].before.plan);
        for (size_t level = 0; level < names.size(); ++level)
            names[level].push_back(view.names[level]);
    }
    for (size_t level = 0; level < names.size(); ++level)
        m_names[level]->ChangeValue(wxString::FromUTF8(JoinUniqueNames(names[level])));
    m_initializing = false;
    for (CSEditBase* edit : {m_own[0], m_own[1], m_total[0], m_total[1]})
        AddToolTip(m_section, edit->GetId(), edit->GetName().utf8_string());
    for (auto& level : m_upper)
        for (CSEditBase* edit : level)
            AddToolTip(m_section, edit->GetId(), edit->GetName().utf8_string());
    // Called directly, since the events were ignored so far: this fills the totals for the first
    // time.
    OnChange();
    UpdateControls();
    return true;
}

// Starts from the values before editing each time, so earlier keystrokes leave nothing behind. An
// unchanged edit leaves each target its own value: with targets 1/4 and 3/5, typing 2 as the
// actual correction gives 2/4 and 2/5.
void CCellPropSumCorrectionDlg::OnChange()
{
    TransferDataFromWindow();
    const bool changed[2] = {m_own[0]->IsChanged(), m_own[1]->IsChanged()};
    const int value[2] = {CorrectionValue(m_own[0]->GetValue().utf8_string()),
                          CorrectionValue(m_own[1]->GetValue().utf8_string())};
    for (Target& target : m_targets) {
        if (!target.place)
            continue;
        target.edited = target.before;
        if (changed[0])
            target.edited.curr = value[0];
        if (changed[1])
            target.edited.plan = value[1];
    }
    ShowTotal(false);
    ShowTotal(true);
}

// The corrections are not part of the work cells, so they are compared here before the base class
// decides on the rest.
bool CCellPropSumCorrectionDlg::IsNoChange() const
{
    for (const Target& target : m_targets)
        if (target.edited != target.before)
            return false;
    return CCellPropDlgBase::IsNoChange();
}

// Passes on only the places whose values differ, all in one call. Typing a value a target already
// had therefore writes nothing for it.
bool CCellPropSumCorrectionDlg::ApplyToDocument()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    std::vector<std::pair<CorrectionPlace, CorrectionValues>> corrections;
    for (const Target& target : m_targets)
        if (target.place && target.edited != target.before)
            corrections.emplace_back(*target.place, target.edited);
    return DocOperations(*doc).SetCorrections(corrections);
}

// Adds the own edit and the same column of every upper level: own 2 with upper 3 and -1 shows 4.
void CCellPropSumCorrectionDlg::ShowTotal(bool plan)
{
    CSEditBase* total = m_total[plan];
    total->Reset();
    std::vector<CSEditBase*> parts = {m_own[plan]};
    for (auto& level : m_upper)
        parts.push_back(level[plan]);
    // Each part can reach the limits of a 32-bit int, so their sum needs the wider type.
    long long sum = 0;
    for (CSEditBase* part : parts) {
        const std::string text = part->GetValue().utf8_string();
        // An empty edit stands for differing values or a cleared text. CorrectionValue would read
        // it as 0 and the sum would look complete, so the total is blanked instead.
        if (text.empty()) {
            total->ChangeValue(wxString());
            return;
        }
        sum += CorrectionValue(text);
    }
    total->ChangeValue(wxString::FromUTF8(FormatStr("%lld", sum)));
}

// OnChange is called explicitly so that the targets and totals follow the step without depending
// on a text event.
void CCellPropSumCorrectionDlg::OnStep(bool plan, int step)
{
    TransferDataFromWindow();
    StepCorrectionEdit(m_own[plan], step);
    OnChange();
    UpdateControls();
}

// Brings the targets up to date with the edits first. Only the own edits are checked against the
// bound, as the upper levels cannot be changed here.
bool CCellPropSumCorrectionDlg::CheckBeforeApply()
{
    OnChange();
    return CheckCorrectionEdits(*this, {m_own[0], m_own[1]});
}

// One upper level, the subject's, and two name boxes. The control names are looked up literally,
// double underscore included, and must match the layout.
CCellPropSumRoomSubjectDlg::CCellPropSumRoomSubjectDlg(const MatrixPtr& matrix)
    : CCellPropSumCorrectionDlg(matrix, {"IDD_CELL_SUM_ROOM_SUBJECT",
                                         CellKind::SumRoomSubject,
                                         {{"IDC_EDIT_SUBJECT_OFFSET_CURR", "IDC_EDIT_SUBJECT_OFFSET_PLAN"}},
                                         {"IDC_EDIT_SUBJECT_NAME", "IDC_EDIT_SUBJECT_ROOM_NAME"},
                                         {"IDC_EDIT_TOTAL_OFFSET_CURR", "IDC_EDIT_TOTAL_OFFSET__PLAN"}})
{
}

// Reference 0 is the room and 1 the subject. Subject "Art" and room "5A" give the names "Art" and
// "Art-5A"; without a room the second is empty. If reference 1 is no subject, the correction is
// 0/0.
CCellPropSumCorrectionDlg::CellView CCellPropSumRoomSubjectDlg::Describe(const CellBase2& cell)
{
    const CellPtr room = cell.GetRefCell(0);
    const auto* subject = dynamic_cast<const CellSubject2*>(cell.GetRefCell(1).get());
    const std::string subjectName = NameOf(subject);
    return {{SubjectCorrection(subject)}, {subjectName, room ? subjectName + "-" + room->GetName() : std::string()}};
}

// Two upper levels, the subject's and then the class-subject's, and three name boxes. Describe has
// to fill its lists in this order.
CCellPropSubjectRoomTeacherDlg::CCellPropSubjectRoomTeacherDlg(const MatrixPtr& matrix)
    : CCellPropSumCorrectionDlg(matrix, {"IDD_CELL_SUBJECT_ROOM_TEACHER_PROP_DLG",
                                         CellKind::SubjectRoom,
                                         {{"IDC_EDIT_SUBJECT_OFFSET__CURR", "IDC_EDIT_SUBJECT_OFFSET__PLAN"},
                                          {"IDC_EDIT_SUBJECT_ROOM_OFFSET_CURR", "IDC_EDIT_SUBJECT_ROOM_OFFSET_PLAN"}},
                                         {"IDC_EDIT_SUBJECT_NAME", "IDC_EDIT_SUBJECT_ROOM_NAME",
                                          "IDC_EDIT_SUBJECT_ROOM_TEACHER_NAME"},
                                         {"IDC_EDIT_TOTAL_OFFSET__CURR", "IDC_EDIT_TOTAL_OFFSET_PLAN"}})
{
}

// The cast relies on OnInitDialog calling this only for cells of the kind given to the
// constructor.
CCellPropSumCorrectionDlg::CellView CCellPropSubjectRoomTeacherDlg::Describe(const CellBase2& cell)
{
    const auto& pair = static_cast<const CellSubjectRoom&>(cell);
    const CellSubject2* subject = pair.GetSubject();
    const std::string subjectName = NameOf(subject);
    const Corrections* corrections = DocCorrections();
    // Read from the document, so the level shows 0/0 when there is no document or the pair has no
    // room.
    const CorrectionValues ofClass =
        corrections && pair.GetRoom() ? corrections->OfClass(pair.GetRoom(), subject) : CorrectionValues();
    CellView view{{SubjectCorrection(subject), {ofClass.curr, ofClass.plan}}, {subjectName, std::string(), std::string()}};
    // Both longer names need room and teacher: "Art", "Art-5A", "Art-5A-Lee". If either is absent,
    // both stay empty and only the subject is named.
    if (pair.GetRoom() && pair.GetTeacher()) {
        view.names[1] = subjectName + "-" + pair.GetRoom()->GetName();
        view.names[2] = view.names[1] + "-" + pair.GetTeacher()->GetName();
    }
    return view;
}
