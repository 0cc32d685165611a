#pragma once

// The initial settings of a new school year ("初期設定"): the school year as era year and Western year,
// the periods per day, A/B or A/B/C weeks, the term system with its dates, and the grades. It starts
// from the open document's values; the grades are edited in the document itself (through the grade
// editor, also when the dialog is then cancelled), the rest is handed back to the new-year flow after
// "次へ". The year's terms must be confirmed in the term dialog after every change of the year.

#include "DialogBase.h"
#include "DocDialogs.h"
#include "TermInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTavorinDoc;
class wxCheckBox;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;

class CNewProjDlg : public CDialogBase {
public:
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2999;

    // The grade list editor over the document, modal over the given parent.
    using GradeEditor = std::function<void(wxWindow* parent, CTavorinDoc& doc)>;

    // currentYear: the calendar year of today (0: the clock's); the dialog starts on it.
    CNewProjDlg(wxWindow* parent, CTavorinDoc& doc, int currentYear = 0);

    // Without one the grade button is disabled.
    void SetGradeEditor(GradeEditor editor) { m_gradeEditor = std::move(editor); }

    // What the flow applies after "次へ".
    NewYearSettings GetSettings() const;

    int GetYear() const { return m_year; }
    bool IsTermsChanged() const { return m_termsChanged; }

    wxSpinButton* YearSpin() const;
    wxTextCtrl* EraYearEdit() const;
    wxCheckBox* PrevEraCheck() const;
    wxChoice* PeriodsCombo() const;
    wxChoice* WeekPatternCombo() const;

    void UpdateControls() override;

protected:
    bool OnInitDialog() override;

private:
    void ShowEra();
    void ShowValues();
    void SetTermText();
    void SetGradesText();
    // Takes a new Western year: the term dates follow it and must be confirmed again.
    void MoveYear(int year);
    void OnSpin(int step);
    void OnEraYearEdited(wxCommandEvent& event);
    void OnPrevEra(wxCommandEvent& event);
    void OnPeriods(wxCommandEvent& event);
    void OnEditGrades(wxCommandEvent& event);
    void OnEditTerms(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);

    CTavorinDoc& m_doc;
    GradeEditor m_gradeEditor;
    int m_currentYear = 0;
    int m_year = 0;
    int m_eraYear = 0;
    std::string m_eraName;
    std::string m_schoolName;
    int m_periods = 6;
    int m_weekPattern = 1;
    int m_termCount = 3;
    std::vector<TermInfo> m_terms;
    std::string m_termText;
    std::string m_gradesText;
    bool m_termsChanged = false;
    bool m_showing = false;
};

// The dialog as the document's new-year hook: its values after "次へ", empty for Cancel.
std::optional<NewYearSettings> NewYearWithDialog(wxWindow* parent, CTavorinDoc& doc,
                                                 CNewProjDlg::GradeEditor gradeEditor);
