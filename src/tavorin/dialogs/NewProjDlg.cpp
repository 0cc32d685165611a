/*
 * Collects the settings of a new school year and returns them when the user goes on with OK. The
 * members hold the state: a handler changes them, ShowValues writes them into the edits and
 * UpdateControls sets what is enabled and shown. Moving the year sets m_termsChanged, which keeps
 * OK disabled until the term editor has been confirmed. The school name and the grades do not
 * travel with the settings: the name is stored on OK, and the grades are edited in the document
 * through a callback.
 */
#include "NewProjDlg.h"

#include "DocUserSettings.h"
#include "TavorinDoc.h"
#include "TermEditDlg.h"
#include "Wareki.h"
#include "WxColorRef.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr ColorRef kNoteColor = 255;
// In the order of the combo's entries. OnInitDialog turns a count into a position by subtracting
// 6, so the values must run on from 6 without gaps.
constexpr int kPeriodChoices[] = {6, 7, 8};
constexpr int kWeekPatterns[] = {1, 2, 3};
const char* const kNotes[] = {"IDC_STATIC_SET_TERMS", "IDC_STATIC_PRESS_OK"};

std::string TermText(int termCount)
{
    switch (termCount) {
    case 2: return "2学期制";
    case 3: return "3学期制";
    default: return "未指定";
    }
}

void SetText(wxTextCtrl* edit, const std::string& text)
{
    // Rewriting the same text would move the caret of the edit being typed in.
    const wxString value = wxString::FromUTF8(text);
    if (edit->GetValue() != value)
        edit->ChangeValue(value);
}

} // namespace

// A currentYear of 0 means the year of a default Date. m_year is computed from m_currentYear, so
// that member must be declared first; m_currentYear itself is not clamped.
CNewProjDlg::CNewProjDlg(wxWindow* parent, CTavorinDoc& doc, int currentYear)
    : CDialogBase("IDD_NEW_PROJ_DLG", parent), m_doc(doc),
      m_currentYear(currentYear != 0 ? currentYear : Date().GetYear()),
      m_year(std::clamp(m_currentYear, kFirstYear, kLastYear))
{
    wxSpinButton* spin = YearSpin();
    // The arrows are read as steps. The value is never put back (the toolkit would report that as a
    // step too): a range wider than any year's distance keeps both arrows live.
    spin->SetRange(-100000, 100000);
    spin->SetValue(0);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { OnSpin(1); }, spin->GetId());
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { OnSpin(-1); }, spin->GetId());
    Bind(wxEVT_TEXT, &CNewProjDlg::OnEraYearEdited, this, XRCID("IDC_EDIT_ERA_YEAR"));
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
            if (!m_showing)
                m_schoolName = XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl)->GetValue().utf8_string();
        },
        XRCID("IDC_EDIT_SCHOOL_NAME"));
    Bind(wxEVT_CHECKBOX, &CNewProjDlg::OnPrevEra, this, XRCID("IDC_CHECK_USE_PREV_GENGO"));
    Bind(wxEVT_CHOICE, &CNewProjDlg::OnPeriods, this, XRCID("IDC_COMBO_PERIODS"));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateControls(); }, XRCID("IDC_COMBO_WEEK_PATTERN"));
    Bind(wxEVT_BUTTON, &CNewProjDlg::OnEditGrades, this, XRCID("IDC_BUTTON_EDIT_GRADES"));
    Bind(wxEVT_BUTTON, &CNewProjDlg::OnEditTerms, this, XRCID("IDC_BUTTON_EDIT_TERMS"));
    Bind(wxEVT_BUTTON, &CNewProjDlg::OnNext, this, wxID_OK);
    for (const char* note : kNotes)
        FindWindow(XRCID(note))->SetForegroundColour(ToWxColour(kNoteColor));
}

wxSpinButton* CNewProjDlg::YearSpin() const
{
    return XRCCTRL(*this, "IDC_SPIN_YEAR", wxSpinButton);
}

wxTextCtrl* CNewProjDlg::EraYearEdit() const
{
    return XRCCTRL(*this, "IDC_EDIT_ERA_YEAR", wxTextCtrl);
}

wxCheckBox* CNewProjDlg::PrevEraCheck() const
{
    return XRCCTRL(*this, "IDC_CHECK_USE_PREV_GENGO", wxCheckBox);
}

wxChoice* CNewProjDlg::PeriodsCombo() const
{
    return XRCCTRL(*this, "IDC_COMBO_PERIODS", wxChoice);
}

wxChoice* CNewProjDlg::WeekPatternCombo() const
{
    return XRCCTRL(*this, "IDC_COMBO_WEEK_PATTERN", wxChoice);
}

bool CNewProjDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_schoolName = ReadSchoolName();
    XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl)->SetMaxLength(kSchoolNameMaxLength);
    const YearSchedule* plan = m_doc.GetYearSchedule().get();
    // Periods the list does not offer start at its first entry rather than at none.
    const int periodIndex = plan ? static_cast<int>(plan->GetHourNum()) - 6 : 0;
    // Seven periods give position 1; five give -1 and fall back to position 0, which makes
    // m_periods 6.
    PeriodsCombo()->SetSelection(periodIndex >= 0 && periodIndex < 3 ? periodIndex : 0);
    m_periods = kPeriodChoices[PeriodsCombo()->GetSelection()];
    // Two alternating weeks give position 1; a count above three is held at the last entry, and
    // without a plan the first is taken.
    WeekPatternCombo()->SetSelection(std::clamp(plan ? plan->GetWeekABNum() - 1 : 0, 0, 2));
    m_termCount = m_doc.GetTermCount();
    m_terms = m_doc.GetTerms();
    // A list whose length differs from the term count would keep OK disabled, so default terms
    // replace it.
    if (m_terms.size() != static_cast<size_t>(m_termCount))
        m_terms = MakeDefaultTermList(m_year, m_termCount);
    // Called directly and not through MoveYear, which would mark the terms as changed and disable
    // OK from the start.
    ShiftTermListToYear(m_year, m_terms);
    SetTermText();
    SetGradesText();
    PrevEraCheck()->SetValue(Wareki::UsePrevGengo);
    ShowEra();
    ShowValues();
    UpdateControls();
    // The layout was measured before the program's face was applied: the texts are measured again.
    for (wxWindow* child : GetChildren())
        if (dynamic_cast<wxStaticText*>(child)) {
            child->SetMinSize(wxDefaultSize);
            child->InvalidateBestSize();
        }
    FitInsideFrame();
    return true;
}

// Works out the era name and year from m_year into the members only; ShowValues must follow for
// the edits to change.
void CNewProjDlg::ShowEra()
{
    const Wareki era(m_year);
    m_eraName = era.GetGengoName();
    m_eraYear = era.GetGengoYear();
}

// m_showing is up while the edits are written, so that a text event in that time is not taken for
// typing.
void CNewProjDlg::ShowValues()
{
    m_showing = true;
    SetText(EraYearEdit(), std::to_string(m_eraYear));
    SetText(XRCCTRL(*this, "IDC_EDIT_ERA_NAME", wxTextCtrl), m_eraName);
    SetText(XRCCTRL(*this, "IDC_EDIT_YEAR", wxTextCtrl), std::to_string(m_year));
    SetText(XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl), m_schoolName);
    SetText(XRCCTRL(*this, "IDC_EDIT_TERMS", wxTextCtrl), m_termText);
    SetText(XRCCTRL(*this, "IDC_EDIT_GRADES", wxTextCtrl), m_gradesText);
    m_showing = false;
}

void CNewProjDlg::SetTermText()
{
    m_termText = TermText(m_termCount);
}

// Joins the grade names with commas. A null cell counts as an empty name: A, null, B gives "A,,B".
void CNewProjDlg::SetGradesText()
{
    m_gradesText.clear();
    for (const CellPtr& grade : m_doc.GetYearTypeListPtr()->GetCells()) {
        if (!m_gradesText.empty())
            m_gradesText += ",";
        m_gradesText += grade ? grade->GetName() : std::string();
    }
}

void CNewProjDlg::UpdateControls()
{
    // The first year of the newest era and the year after, when documents may still use the previous one.
    const int sinceEra = m_currentYear - Wareki::GetEraStartYear(Wareki::GetEraCount() - 1);
    // Judged by the current year, not the chosen one: for an era that starts in 2019 the box shows
    // in 2019 and 2020.
    PrevEraCheck()->Show(sinceEra >= 0 && sinceEra < 2);
    EnableItem(XRCID("IDC_BUTTON_EDIT_GRADES"), static_cast<bool>(m_gradeEditor));
    // The terms must have been confirmed since the last move of the year and match the term count;
    // until then the notes show and OK is off.
    const bool ready = !m_termsChanged && m_terms.size() == static_cast<size_t>(m_termCount);
    EnableItem(wxID_OK, ready);
    for (const char* note : kNotes)
        FindWindow(XRCID(note))->Show(!ready);
    // Showing or hiding the notes changes the space they need, so the sizer has to run again.
    Layout();
}

// The terms move along with the year, but the user still has to confirm them: each call sets
// m_termsChanged, even if the clamp leaves the year as it was.
void CNewProjDlg::MoveYear(int year)
{
    m_year = std::clamp(year, kFirstYear, kLastYear);
    ShiftTermListToYear(m_year, m_terms);
    m_termsChanged = true;
}

void CNewProjDlg::OnSpin(int step)
{
    MoveYear(m_year + step);
    ShowEra();
    ShowValues();
    UpdateControls();
}

void CNewProjDlg::OnEraYearEdited(wxCommandEvent&)
{
    if (m_showing)
        return;
    long eraYear = 0;
    // Half-typed text ("", "-") moves nothing until it is a number.
    if (!EraYearEdit()->GetValue().ToLong(&eraYear))
        return;
    Wareki era;
    // The number is read within the era now shown. The clamp comes before the cast because a long
    // may not fit an int.
    era.SetGengoYear(m_eraName, static_cast<int>(std::clamp(eraYear, -10000L, 10000L)));
    MoveYear(era.GetYear());
    // A year pushed back into the range shows as it is; otherwise the typed era year stays as typed.
    if (m_year != era.GetYear())
        ShowEra();
    else
        m_eraYear = static_cast<int>(eraYear);
    // m_eraYear already equals the typed number unless the year was pushed back, so SetText leaves
    // that edit and its caret alone.
    ShowValues();
    UpdateControls();
}

// Changes only how the year is named: m_year and the terms stay, so OK is not disabled. The flag
// is set before ShowEra builds the era anew.
void CNewProjDlg::OnPrevEra(wxCommandEvent&)
{
    Wareki::UsePrevGengo = PrevEraCheck()->GetValue();
    ShowEra();
    ShowValues();
    UpdateControls();
}

void CNewProjDlg::OnPeriods(wxCommandEvent&)
{
    const int selection = PeriodsCombo()->GetSelection();
    if (selection >= 0)
        m_periods = kPeriodChoices[selection];
    UpdateControls();
}

void CNewProjDlg::OnEditGrades(wxCommandEvent&)
{
    if (!m_gradeEditor)
        return;
    // The editor gets the document itself, so the text is built again from its grade list whatever
    // the editor did.
    m_gradeEditor(this, m_doc);
    SetGradesText();
    ShowValues();
    UpdateControls();
}

// The term editor works on copies, and Cancel drops them. Any other result takes over the count
// and the list together and clears m_termsChanged, the one place that lets OK become available
// after a year move.
void CNewProjDlg::OnEditTerms(wxCommandEvent&)
{
    CTermEditDlg dialog(this);
    dialog.m_year = m_year;
    dialog.m_termCount = m_termCount;
    dialog.m_terms = m_terms;
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    m_termCount = dialog.m_termCount;
    m_terms = dialog.m_terms;
    m_termsChanged = false;
    SetTermText();
    ShowValues();
    UpdateControls();
}

void CNewProjDlg::OnNext(wxCommandEvent&)
{
    // The name is program-wide, stored where File > 学校名の設定... stores it.
    if (m_schoolName != ReadSchoolName())
        StoreEnteredSchoolName(m_schoolName);
    // The term editor may have replaced the list since the last move of the year, so it is brought
    // to m_year once more.
    ShiftTermListToYear(m_year, m_terms);
    const int selection = WeekPatternCombo()->GetSelection();
    // m_weekPattern is set only here, so GetSettings has the chosen pattern only after OK.
    m_weekPattern = kWeekPatterns[selection >= 0 ? selection : 0];
    EndModal(wxID_OK);
}

NewYearSettings CNewProjDlg::GetSettings() const
{
    NewYearSettings settings;
    settings.schoolYear = m_year;
    settings.periodsPerDay = m_periods;
    settings.weekPatternCount = m_weekPattern;
    settings.termCount = m_termCount;
    settings.terms = m_terms;
    return settings;
}

std::optional<NewYearSettings> NewYearWithDialog(wxWindow* parent, CTavorinDoc& doc,
                                                 CNewProjDlg::GradeEditor gradeEditor)
{
    CNewProjDlg dialog(parent, doc);
    // Set before ShowModal, because UpdateControls enables the grades button only when there is an
    // editor.
    dialog.SetGradeEditor(std::move(gradeEditor));
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetSettings();
}
