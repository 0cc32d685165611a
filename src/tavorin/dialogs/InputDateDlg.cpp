/*
 * Lets the user choose a calendar day and a time of day, and carries the choices through one
 * section of an ini file. The members are the meeting point: LoadSetting fills them, OnInitDialog
 * moves them into the controls, the handlers and OnDialogClosing copy the controls back, and
 * SaveSetting writes them. The hour and the minute step are held as list positions, while the
 * minute is held as a value, so that it can be found again when the step changes.
 */
#include "InputDateDlg.h"

#include "Clock.h"
#include "Date.h"
#include "IniFile.h"

#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <ctime>
#include <iterator>

namespace {
constexpr const char* kSection = "Setting";
// The list runs from 00 to 24, so an hour's position in it equals the hour.
constexpr int kHours = 25;

// 0 when the clock cannot be read as local time.
int CurrentYear()
{
    const auto now = static_cast<std::time_t>(Clock::WallSeconds());
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
        return 0;
    // tm_year counts from 1900: 100 stands for the year 2000.
    return local.tm_year + 1900;
}

// The machine's today, as the calendar control counts days.
wxDateTime Today()
{
    // ResetTime sets the time to midnight, leaving a plain day.
    return wxDateTime(static_cast<time_t>(Clock::WallSeconds())).ResetTime();
}

wxString TwoDigits(int value)
{
    return wxString::Format("%02d", value);
}
} // namespace

// The year starts as the current one, so with nothing stored the remembered day is 1 January of
// this year.
CInputDateDlg::CInputDateDlg() : CDialogBase("IDD_INPUT_DATE_DLG", nullptr), m_year(CurrentYear())
{
    // Neither key closes it: only its buttons do.
    m_keepEscape = true;
    m_dateCheck = XRCCTRL(*this, "IDC_CHECK_DATE", wxCheckBox);
    m_calendar = XRCCTRL(*this, "IDC_MONTHCALENDAR", wxCalendarCtrl);
    m_timeCheck = XRCCTRL(*this, "IDC_CHECK_TIME", wxCheckBox);
    m_hours = XRCCTRL(*this, "IDC_COMBO_HOUR", wxChoice);
    m_minutes = XRCCTRL(*this, "IDC_COMBO_MIN", wxChoice);
    m_minuteSteps = XRCCTRL(*this, "IDC_COMBO_MIN_STEP", wxChoice);
    // The members are taken first because UpdateControls enables the controls by m_dateOn and
    // m_timeOn, not by the check boxes themselves.
    const auto takeAndUpdate = [this](wxCommandEvent&) {
        TakeControlValues();
        UpdateControls();
    };
    Bind(wxEVT_CHECKBOX, takeAndUpdate, m_dateCheck->GetId());
    Bind(wxEVT_CHECKBOX, takeAndUpdate, m_timeCheck->GetId());
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_hourIndex = m_hours->GetSelection(); }, m_hours->GetId());
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent&) {
            // The minute is the position times the step: position 3 at a step of 10 is 30. With
            // nothing selected the old minute stays.
            const int selected = m_minutes->GetSelection();
            if (selected != wxNOT_FOUND)
                m_minute = selected * kMinuteSteps[m_minuteStepIndex];
        },
        m_minutes->GetId());
    Bind(wxEVT_CHOICE, &CInputDateDlg::OnMinuteStep, this, m_minuteSteps->GetId());
}

void CInputDateDlg::LoadSetting(IniFile& file)
{
    // Each member serves as its own default, so a key that is not in the file leaves the value as
    // it was.
    m_hourIndex = file.GetInt(kSection, "HourIdx", m_hourIndex);
    m_minute = file.GetInt(kSection, "Min", m_minute);
    m_minuteStepIndex = file.GetInt(kSection, "MinStepIdx", m_minuteStepIndex);
    m_dateOn = file.GetInt(kSection, "m_bDate", m_dateOn) != 0;
    m_timeOn = file.GetInt(kSection, "m_bTime", m_timeOn) != 0;
    m_year = file.GetInt(kSection, "m_year", m_year);
    m_month = file.GetInt(kSection, "m_month", m_month);
    m_day = file.GetInt(kSection, "m_day", m_day);
}

void CInputDateDlg::SaveSetting(IniFile& file)
{
    file.SetInt(kSection, "HourIdx", m_hourIndex);
    file.SetInt(kSection, "Min", m_minute);
    file.SetInt(kSection, "MinStepIdx", m_minuteStepIndex);
    file.SetInt(kSection, "m_bDate", m_dateOn ? 1 : 0);
    file.SetInt(kSection, "m_bTime", m_timeOn ? 1 : 0);
    file.SetInt(kSection, "m_year", m_year);
    file.SetInt(kSection, "m_month", m_month);
    file.SetInt(kSection, "m_day", m_day);
}

bool CInputDateDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_dateCheck->SetValue(m_dateOn);
    m_timeCheck->SetValue(m_timeOn);
    m_calendar->SetDate(Today());
    // Stored numbers that name no day, such as month 13, make Date throw, and today is used
    // instead. wxDateTime counts months from 0, hence the minus one: April, 4, becomes 3.
    try {
        const Date remembered(m_year, m_month, m_day);
        m_calendarDate = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(remembered.GetDay()),
                                    static_cast<wxDateTime::Month>(remembered.GetMonth() - 1), remembered.GetYear());
    } catch (const DateException&) {
        m_calendarDate = Today();
    }
    m_hours->Clear();
    for (int hour = 0; hour < kHours; ++hour)
        m_hours->Append(TwoDigits(hour));
    m_hours->SetSelection(m_hourIndex >= 0 && m_hourIndex < kHours ? m_hourIndex : wxNOT_FOUND);
    // A step the list does not have would leave the minutes without a step: the usual one stands in.
    if (m_minuteStepIndex < 0 || m_minuteStepIndex >= static_cast<int>(std::size(kMinuteSteps)))
        m_minuteStepIndex = 2;
    m_minuteSteps->Clear();
    for (const int step : kMinuteSteps)
        m_minuteSteps->Append(wxString::Format("%d", step) + wxString::FromUTF8("分"));
    m_minuteSteps->SetSelection(m_minuteStepIndex);
    // The step index must be within kMinuteSteps by now, as FillMinuteCombo indexes the array
    // without a check.
    FillMinuteCombo();
    UpdateControls();
    return true;
}

// Rebuilds the minutes for the current step and selects the first entry not below m_minute, which
// then takes that entry's value: 7 at a step of 5 becomes 10. When no entry is high enough, as
// with 50 at a step of 15 (the last is 45), nothing is selected and m_minute stays 50.
void CInputDateDlg::FillMinuteCombo()
{
    const int step = kMinuteSteps[m_minuteStepIndex];
    m_minutes->Clear();
    int selected = wxNOT_FOUND;
    for (int minute = 0; minute < 60; minute += step) {
        const int index = static_cast<int>(m_minutes->Append(TwoDigits(minute)));
        if (selected == wxNOT_FOUND && minute >= m_minute)
            selected = index;
    }
    m_minutes->SetSelection(selected);
    if (selected != wxNOT_FOUND)
        m_minute = selected * step;
}

void CInputDateDlg::OnMinuteStep(wxCommandEvent&)
{
    const int selected = m_minuteSteps->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    m_minuteStepIndex = selected;
    FillMinuteCombo();
}

void CInputDateDlg::UpdateControls()
{
    m_calendar->Enable(m_dateOn);
    m_hours->Enable(m_timeOn);
    m_minutes->Enable(m_timeOn);
    m_minuteSteps->Enable(m_timeOn);
}

// The minute and its step are not read here; their own handlers keep those members current.
void CInputDateDlg::TakeControlValues()
{
    m_dateOn = m_dateCheck->GetValue();
    m_timeOn = m_timeCheck->GetValue();
    m_hourIndex = m_hours->GetSelection();
    m_calendarDate = m_calendar->GetDate();
}

void CInputDateDlg::OnDialogClosing()
{
    // OK and Cancel alike keep what the controls hold; the year, month and day stay as they were read.
    TakeControlValues();
    UpdateControls();
}
