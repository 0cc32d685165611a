#pragma once

// The term system of one school year: none, two or three terms, and the first and last day of each.
// The caller sets the year, the count and the list, runs the dialog and after OK reads the count and
// the rebuilt list back. The dates stay inside the school year (1 April Y to 31 March Y + 1) and are
// kept in order: a date that no longer follows the one before it moves to the next day.

#include "DialogBase.h"
#include "TermInfo.h"

#include <array>
#include <vector>

class CDateTimeCtrlEx;
class wxChoice;

class CTermEditDlg : public CDialogBase {
public:
    static constexpr int kDateCount = 6;

    explicit CTermEditDlg(wxWindow* parent);

    // The calendar year of April of the school year; 1970 or later.
    int m_year = 0;
    // 0, 2 or 3.
    int m_termCount = 0;
    std::vector<TermInfo> m_terms;

    // The pickers in walking order: term 1 start and end, term 2 start and end, term 3 start and end.
    CDateTimeCtrlEx* Picker(int index) const;
    wxChoice* TermSystemCombo() const;

    void UpdateControls() override;

protected:
    bool OnInitDialog() override;

private:
    // The dates of the count before any list is taken.
    void SetDefaultDates();
    void ShowDates();
    void ReadDates();
    // Whether the used terms' dates run strictly forward.
    bool DatesInOrder() const;
    void OnTermSystemChanged();
    void OnDateChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    std::array<Date, kDateCount> m_dates;
    bool m_changingDate = false;
};
