#pragma once

// How the teachers' daily schedule and its plan are brought together, and from which day on. One class
// on two layouts: a yes/no question whether the actual state becomes the plan (no apply range given),
// or a choice of three methods shown with the apply range. It only collects the choice. The picked day
// is offered again by every later opening in the run; the whole-period check and the method are kept in
// the dialog's settings file.

#include "Date.h"
#include "DialogBase.h"

#include <string>

class CDateTimeCtrlEx;

class CUpdatePlanDlg : public CDialogBase {
public:
    // The yes/no question and the choice of methods.
    static constexpr const char* kQuestionTemplate = "IDD_UPDATE_PLAN_DLG";
    static constexpr const char* kMethodTemplate = "IDD_UPDATE_PLAN_METHOD_DLG";

    enum Method { UpdatePlan = 0, ApplyPlan = 1, LockOnly = 2 };

    // applyRange: empty for the question, the apply range's text for the choice of methods.
    CUpdatePlanDlg(wxWindow* parent, const char* templateName, std::string applyRange = std::string());

    // After OK.
    int m_method = UpdatePlan;
    bool m_wholePeriod = false;
    Date m_fromDay;

    // The day every opening offers: the program's start at first, then the last day confirmed.
    static Date::TimeValue GetRememberedDay();
    static void SetRememberedDay(Date::TimeValue time);

    CDateTimeCtrlEx* Picker() const;

    std::string GetIniFileName() override { return "UpdatePlanDlg.ini"; }
    void LoadSetting(IniFile& file) override;
    void SaveSetting(IniFile& file) override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void OnDialogClosing() override;

private:
    void ReadControls();
    void OnMethod(int method);
    void OnOK(wxCommandEvent& event);

    std::string m_applyRange;
};
