#pragma once

// A date and a time of day to insert into a text: a month calendar, an hour and a minute on a chosen
// minute step, each part switched on by its check box. It keeps its choices in its settings file;
// nothing reads its result.

#include "DialogBase.h"

#include <wx/calctrl.h>
#include <wx/datetime.h>

class wxCheckBox;
class wxChoice;

class CInputDateDlg : public CDialogBase {
public:
    static constexpr int kMinuteSteps[] = {1, 5, 10, 15};

    CInputDateDlg();

    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetMinuteStepIndex() const { return m_minuteStepIndex; }
    int GetMinute() const { return m_minute; }
    int GetHourIndex() const { return m_hourIndex; }
    bool IsDateOn() const { return m_dateOn; }
    bool IsTimeOn() const { return m_timeOn; }
    // The remembered year, month and day, or today when they name no day a date can hold; the
    // calendar's choice once the dialog has closed.
    const wxDateTime& GetCalendarDate() const { return m_calendarDate; }

    std::string GetIniFileName() override { return "InputDateDlg"; }
    void LoadSetting(IniFile& file) override;
    void SaveSetting(IniFile& file) override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void OnDialogClosing() override;

private:
    void FillMinuteCombo();
    void TakeControlValues();
    void OnMinuteStep(wxCommandEvent& event);

    int m_year = 0;
    int m_month = 1;
    int m_day = 1;
    int m_minuteStepIndex = 2;
    int m_minute = 0;
    int m_hourIndex = 11;
    wxDateTime m_calendarDate;
    bool m_dateOn = false;
    bool m_timeOn = false;
    wxCheckBox* m_dateCheck = nullptr;
    wxCalendarCtrl* m_calendar = nullptr;
    wxCheckBox* m_timeCheck = nullptr;
    wxChoice* m_hours = nullptr;
    wxChoice* m_minutes = nullptr;
    wxChoice* m_minuteSteps = nullptr;
};
