/*
 * Edits the start and end dates of the terms of one school year, for a system of two or three
 * terms or none. m_dates holds starts and ends by turns and is the working copy between the
 * pickers and m_terms. OnTermSystemChanged fills it, ShowDates and ReadDates carry it to and from
 * the pickers, OnDateChanged pushes later dates on, and OnOK stores it in m_terms once the dates
 * are in order.
 */
#include "TermEditDlg.h"

#include "DateTimeCtrlEx.h"
#include "Wareki.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>

namespace {

const char* const kPickerNames[CTermEditDlg::kDateCount] = {
    "IDC_DATETIMEPICKER_TERM1_START", "IDC_DATETIMEPICKER_TERM1_END", "IDC_DATETIMEPICKER_TERM2_START",
    "IDC_DATETIMEPICKER_TERM2_END",   "IDC_DATETIMEPICKER_TERM3_START", "IDC_DATETIMEPICKER_TERM3_END"};
// Each term row's label and the "～" between its dates.
const char* const kRowStatics[3][2] = {{"IDC_STATIC_TERM1", "IDC_STATIC_TERM1_TO"},
                                       {"IDC_STATIC_TERM2", "IDC_STATIC_TERM2_TO"},
                                       {"IDC_STATIC_TERM3", "IDC_STATIC_TERM3_TO"}};
// The term count of each entry of the combo.
constexpr int kTermCounts[] = {0, 2, 3};

Date NextDay(const Date& date)
{
    return Date(date).AddTimeSpan(std::chrono::hours(24));
}

} // namespace

CTermEditDlg::CTermEditDlg(wxWindow* parent) : CDialogBase("IDD_TERM_EDIT_DLG", parent)
{
    for (const char* name : kPickerNames)
        Bind(EVT_DATETIMECHANGE, &CTermEditDlg::OnDateChanged, this, XRCID(name));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTermSystemChanged(); }, XRCID("IDC_COMBO_TERM_SYSTEM"));
    Bind(wxEVT_BUTTON, &CTermEditDlg::OnOK, this, wxID_OK);
}

CDateTimeCtrlEx* CTermEditDlg::Picker(int index) const
{
    return XRCCTRL(*this, kPickerNames[index], CDateTimeCtrlEx);
}

wxChoice* CTermEditDlg::TermSystemCombo() const
{
    return XRCCTRL(*this, "IDC_COMBO_TERM_SYSTEM", wxChoice);
}

bool CTermEditDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // A count missing from kTermCounts, such as 1, keeps row 0, the entry without terms; a count
    // of 3 selects row 2.
    int selection = 0;
    for (int i = 0; i < static_cast<int>(std::size(kTermCounts)); ++i)
        if (kTermCounts[i] == m_termCount)
            selection = i;
    TermSystemCombo()->SetSelection(selection);
    SetDefaultDates();
    // For m_year 2024 the range is 1 April 2024 to 31 March 2025. It is set before
    // OnTermSystemChanged puts dates into the pickers, so that stored dates already meet the
    // limits.
    const Date first(m_year, 4, 1);
    const Date last(m_year + 1, 3, 31);
    for (int i = 0; i < kDateCount; ++i)
        Picker(i)->SetRange(first, last);
    OnTermSystemChanged();
    const Wareki era(m_year);
    SetItemText(XRCID("IDC_STATIC_SCHOOL_YEAR"),
                era.GetGengoName() + std::to_string(era.GetGengoYear()) + "年度");
    // The layout was measured before the program's face was applied.
    FitInsideFrame();
    return true;
}

void CTermEditDlg::SetDefaultDates()
{
    const Date lastDay(m_year + 1, 3, 31);
    // Filling with the last day first gives the last term its end and parks the unused entries
    // there. Two terms in 2024 become 1 April to 30 September and 1 October to 31 March.
    m_dates.fill(lastDay);
    m_dates[0] = Date(m_year, 4, 1);
    if (m_termCount == 2) {
        m_dates[1] = Date(m_year, 9, 30);
        m_dates[2] = Date(m_year, 10, 1);
    } else if (m_termCount == 3) {
        m_dates[1] = Date(m_year, 8, 31);
        m_dates[2] = Date(m_year, 9, 1);
        m_dates[3] = Date(m_year, 12, 31);
        m_dates[4] = Date(m_year + 1, 1, 1);
    }
}

void CTermEditDlg::ShowDates()
{
    for (int i = 0; i < kDateCount; ++i)
        Picker(i)->SetDate(m_dates[static_cast<size_t>(i)]);
}

void CTermEditDlg::ReadDates()
{
    for (int i = 0; i < kDateCount; ++i)
        m_dates[static_cast<size_t>(i)] = Picker(i)->GetDate();
}

bool CTermEditDlg::DatesInOrder() const
{
    // Only the entries in use are compared: two terms check indexes 1 to 3, and no terms check
    // nothing and pass. Each date must be later than the one before, so a term cannot start and
    // end on the same day.
    for (size_t i = 1; i < static_cast<size_t>(2 * m_termCount); ++i)
        if (!(m_dates[i] > m_dates[i - 1]))
            return false;
    return true;
}

void CTermEditDlg::UpdateControls()
{
    for (int row = 0; row < 3; ++row) {
        const bool used = m_termCount > row;
        EnableItem(XRCID(kRowStatics[row][0]), used);
        EnableItem(XRCID(kRowStatics[row][1]), used);
        Picker(2 * row)->Enable(used);
        Picker(2 * row + 1)->Enable(used);
    }
    EnableItem(wxID_OK, DatesInOrder());
}

void CTermEditDlg::OnTermSystemChanged()
{
    const int selection = TermSystemCombo()->GetSelection();
    m_termCount = selection >= 0 ? kTermCounts[selection] : 0;
    SetDefaultDates();
    // Stored terms replace the defaults only when their number matches the system chosen. Three
    // stored terms are left alone while two is selected, so going back to three shows them again.
    if ((m_termCount == 2 || m_termCount == 3) && m_terms.size() == static_cast<size_t>(m_termCount)) {
        for (size_t i = 0; i < m_terms.size(); ++i) {
            m_dates[2 * i] = m_terms[i].GetStart();
            m_dates[2 * i + 1] = m_terms[i].GetEnd();
        }
    } else if (m_termCount == 3) {
        m_terms.clear();
    }
    ShowDates();
    // A stored date outside the year shows at the nearer end of it.
    ReadDates();
    UpdateControls();
}

void CTermEditDlg::OnDateChanged(wxCommandEvent&)
{
    // Drops change events that arrive while ShowDates is writing to the pickers below, which would
    // otherwise start this handler again halfway through.
    if (m_changingDate)
        return;
    m_changingDate = true;
    ReadDates();
    // A push stops at the year's last day rather than leave the school year; OK then waits until the
    // user puts the dates in order.
    const Date lastDay(m_year + 1, 3, 31);
    // One pass forward is enough, as each date is compared with a neighbour already put right. An
    // end moved to 5 October pushes a next start of 1 October to 6 October; earlier dates are not
    // moved.
    for (size_t i = 1; i < m_dates.size(); ++i)
        if (!(m_dates[i] > m_dates[i - 1]))
            m_dates[i] = std::min(NextDay(m_dates[i - 1]), lastDay);
    ShowDates();
    UpdateControls();
    m_changingDate = false;
}

void CTermEditDlg::OnOK(wxCommandEvent&)
{
    ReadDates();
    if (!DatesInOrder())
        return;
    m_terms.resize(static_cast<size_t>(m_termCount));
    // Term i takes dates 2i and 2i + 1, so the second term (i = 1) gets number 2 and dates 2 and
    // 3. Without terms the list is left empty.
    for (size_t i = 0; i < m_terms.size(); ++i) {
        m_terms[i].SetNumber(static_cast<int>(i) + 1);
        m_terms[i].SetStart(m_dates[2 * i]);
        m_terms[i].SetEnd(m_dates[2 * i + 1]);
    }
    EndModal(wxID_OK);
}
