/*
 * Shows the hour types as a weekday-by-period grid plus a list of the rest, and turns a click into
 * one index over both. The first kWeekdays * m_periods indexes belong to the buttons, the
 * following ones to the list entries in order. The constructor builds the grid, initialisation
 * fills the list and marks the initial index, and each handler stores its choice before it ends
 * the modal loop.
 */
#include "PopupHourType.h"

#include "CellPeriod.h"
#include "HeaderCellListBase.h"
#include "PopupPlacement.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kWeekdays = 5;
const char* const kWeekdayNames[kWeekdays] = {"月", "火", "水", "木", "金"};
} // namespace

CPopupHourType::CPopupHourType(HeaderCellListBase& hourTypes, int periodsPerDay)
    : CDialogBase("IDD_POPUP_HOUR_TYPE", nullptr), m_hourTypes(hourTypes), m_periods(periodsPerDay)
{
    m_allowEnter = true;
    m_allowEscape = true;
    m_others = XRCCTRL(*this, "IDC_COMBO_HOUR_TYPE", wxChoice);
    // Built here, not in a layout, so that the grid has exactly the year's periods and a button's place
    // is always its hour-type index.
    auto* panel = XRCCTRL(*this, "IDC_HOUR_BUTTONS", wxPanel);
    auto* grid = new wxGridSizer(kWeekdays, m_periods, 2, 2);
    for (int w = 0; w < kWeekdays; ++w)
        for (int p = 0; p < m_periods; ++p) {
            const wxString caption = wxString::FromUTF8(kWeekdayNames[w] + GetFullWidthDigit(p + 1));
            auto* button = new wxToggleButton(panel, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                                              wxBU_EXACTFIT);
            button->Bind(wxEVT_TOGGLEBUTTON, &CPopupHourType::OnHourButton, this);
            grid->Add(button, 0, wxEXPAND);
            // Pushed weekday by weekday, which keeps the position in m_buttons equal to the
            // hour-type index that Button and OnHourButton rely on.
            m_buttons.push_back(button);
        }
    panel->SetSizer(grid);
    Bind(wxEVT_CHOICE, &CPopupHourType::OnOtherType, this, m_others->GetId());
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_chosenIndex = -1;
            EndModal(wxID_OK);
        },
        XRCID("IDC_BUTTON_BLANK"));
    Bind(wxEVT_CHAR_HOOK, &CPopupHourType::OnCharHook, this);
    GetSizer()->SetSizeHints(this);
}

wxToggleButton* CPopupHourType::Button(int weekday, int period) const
{
    if (weekday < 0 || weekday >= kWeekdays || period < 0 || period >= m_periods)
        return nullptr;
    // With 6 periods, weekday 1 and period 2 (both counted from 0) give 1 * 6 + 2 = 8.
    return m_buttons[static_cast<size_t>(weekday * m_periods + period)];
}

bool CPopupHourType::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    const int first = kWeekdays * m_periods;
    const CellVector& types = m_hourTypes.GetCells();
    m_others->Clear();
    for (size_t i = static_cast<size_t>(first); i < types.size(); ++i)
        m_others->Append(wxString::FromUTF8(types[i]->GetName()));
    if (m_initialIndex >= first)
        m_others->SetSelection(m_initialIndex - first);
    else if (m_initialIndex >= 0 && m_initialIndex < first)
        m_buttons[static_cast<size_t>(m_initialIndex)]->SetValue(true);
    MovePopupToCursor(*this);
    return true;
}

void CPopupHourType::OnHourButton(wxCommandEvent& event)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool pressed = m_buttons[i] == event.GetEventObject();
        // Set for every button, the clicked one included: clicking the button already pressed at
        // opening toggles it off, and this presses it again, so it still counts as the choice.
        m_buttons[i]->SetValue(pressed);
        if (pressed)
            m_chosenIndex = static_cast<int>(i);
    }
    EndModal(wxID_OK);
}

void CPopupHourType::OnOtherType(wxCommandEvent&)
{
    const int selection = m_others->GetSelection();
    if (selection == wxNOT_FOUND) {
        EndModal(wxID_CANCEL);
        return;
    }
    // The list starts after the grid's types: with 6 periods, entry 2 is index 30 + 2 = 32.
    m_chosenIndex = kWeekdays * m_periods + selection;
    EndModal(wxID_OK);
}

void CPopupHourType::OnCharHook(wxKeyEvent& event)
{
    // The hook sees keys before the focused control does, so Enter closes the popup instead of
    // acting on a button. Other keys are skipped on, or keyboard navigation would stop working.
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: EndModal(wxID_OK); break;
    case WXK_ESCAPE: EndModal(wxID_CANCEL); break;
    default: event.Skip();
    }
}
