/*
 * Collects a method, a whole-period check and a start day, and keeps the last confirmed day in one
 * file-level variable that every instance shares. The radio and checkbox handlers read the check
 * into m_wholePeriod first and then call UpdateControls, which decides from the members alone what
 * is enabled. Only OnOK takes the picked day and moves the remembered one.
 */
#include "UpdatePlanDlg.h"

#include "DateTimeCtrlEx.h"
#include "IniFile.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

namespace {

// Indexed by Method, so the order has to follow UpdatePlan, ApplyPlan, LockOnly.
const char* const kRadioNames[] = {"IDC_RADIO_UPDATE_PLAN", "IDC_RADIO_APPLY_PLAN", "IDC_RADIO_LOCK_ONLY"};

// The program's start, until a day is confirmed.
Date::TimeValue s_rememberedDay = Date(std::string()).GetTime();

} // namespace

CUpdatePlanDlg::CUpdatePlanDlg(wxWindow* parent, const char* templateName, std::string applyRange)
    : CDialogBase(templateName, parent), m_applyRange(std::move(applyRange))
{
    // The handlers sit on the dialog and are keyed by id, so binding does not need the buttons to
    // exist in the layout. The method is captured by value because the loop variable moves on.
    for (int method = UpdatePlan; method <= LockOnly; ++method)
        Bind(wxEVT_RADIOBUTTON, [this, method](wxCommandEvent&) { OnMethod(method); }, XRCID(kRadioNames[method]));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ReadControls();
        UpdateControls();
    }, XRCID("IDC_CHECK_ALL_TERM"));
    Bind(wxEVT_BUTTON, &CUpdatePlanDlg::OnOK, this, wxID_OK);
}

Date::TimeValue CUpdatePlanDlg::GetRememberedDay()
{
    return s_rememberedDay;
}

void CUpdatePlanDlg::SetRememberedDay(Date::TimeValue time)
{
    s_rememberedDay = time;
}

CDateTimeCtrlEx* CUpdatePlanDlg::Picker() const
{
    return XRCCTRL(*this, "IDC_DATETIMEPICKER_FROM", CDateTimeCtrlEx);
}

void CUpdatePlanDlg::LoadSetting(IniFile& file)
{
    m_wholePeriod = file.GetString("Setting", "m_bChkAllTerm", "False") == "True";
    if (!m_applyRange.empty())
        m_method = file.GetInt("Setting", "m_radioType", m_method);
}

void CUpdatePlanDlg::SaveSetting(IniFile& file)
{
    file.SetString("Setting", "m_bChkAllTerm", m_wholePeriod ? "True" : "False");
    file.SetInt("Setting", "m_radioType", m_method);
}

bool CUpdatePlanDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // The methods are offered starting from the one that changes no data, whatever was chosen last.
    m_method = m_applyRange.empty() ? UpdatePlan : LockOnly;
    Picker()->SetTime(s_rememberedDay);
    XRCCTRL(*this, "IDC_CHECK_ALL_TERM", wxCheckBox)->SetValue(m_wholePeriod);
    if (!m_applyRange.empty()) {
        SetItemText(XRCID("IDC_STATIC_APPLY_RANGE"), m_applyRange);
        // SetValue sends no radio event, so OnMethod does not run here; m_method was set to the
        // same method above.
        XRCCTRL(*this, kRadioNames[LockOnly], wxRadioButton)->SetValue(true);
    }
    // The layout was measured before the program's face was applied.
    FitInsideFrame();
    UpdateControls();
    return true;
}

void CUpdatePlanDlg::ReadControls()
{
    m_wholePeriod = XRCCTRL(*this, "IDC_CHECK_ALL_TERM", wxCheckBox)->GetValue();
}

void CUpdatePlanDlg::UpdateControls()
{
    // The start day counts only for UpdatePlan without the whole period. In the question layout
    // m_method is UpdatePlan from OnInitDialog on, so there the check alone decides.
    Picker()->Enable(m_method == UpdatePlan && !m_wholePeriod);
    if (m_applyRange.empty())
        return;
    for (const char* name : {"IDC_CHECK_ALL_TERM", "IDC_STATIC_UPDATE_NOTE1", "IDC_STATIC_UPDATE_NOTE2",
                             "IDC_STATIC_UPDATE_FROM"})
        EnableItem(XRCID(name), m_method == UpdatePlan);
    for (const char* name : {"IDC_STATIC_APPLY_NOTE1", "IDC_STATIC_APPLY_NOTE2", "IDC_STATIC_APPLY_RANGE_TITLE",
                             "IDC_STATIC_APPLY_RANGE"})
        EnableItem(XRCID(name), m_method == ApplyPlan);
}

void CUpdatePlanDlg::OnMethod(int method)
{
    ReadControls();
    m_method = method;
    UpdateControls();
}

// Takes the check over on closing as well, so m_wholePeriod matches the screen without OK;
// m_fromDay and the remembered day stay as they were.
void CUpdatePlanDlg::OnDialogClosing()
{
    ReadControls();
    CDialogBase::OnDialogClosing();
}

void CUpdatePlanDlg::OnOK(wxCommandEvent&)
{
    ReadControls();
    // Read even while the picker is disabled, so a confirmation for the whole period also sets the
    // remembered day.
    m_fromDay = Picker()->GetDate();
    s_rememberedDay = m_fromDay.GetTime();
    EndModal(wxID_OK);
}
