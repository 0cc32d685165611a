#pragma once

// The hour-type picker: one toggle button per weekday and period of the year (the hour types that
// lead the hour-type list, Monday periods 1..P first), a list of the other hour types and "空白" for
// none. A click closes it with OK; Enter closes it with OK and no choice, Escape cancels.

#include "DialogBase.h"

#include <vector>

class HeaderCellListBase;
class wxChoice;
class wxToggleButton;

class CPopupHourType : public CDialogBase {
public:
    CPopupHourType(HeaderCellListBase& hourTypes, int periodsPerDay);

    // The hour-type index shown pressed or chosen at opening; -1 for none.
    void SetInitialIndex(int index) { m_initialIndex = index; }
    // The hour-type index chosen; -1 for none (also after Enter without a click).
    int GetChosenIndex() const { return m_chosenIndex; }

    wxToggleButton* Button(int weekday, int period) const;
    wxChoice* OtherTypes() const { return m_others; }

protected:
    bool OnInitDialog() override;
    // At the cursor.
    bool PlacesItself() const override { return true; }

private:
    void OnHourButton(wxCommandEvent& event);
    void OnOtherType(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    HeaderCellListBase& m_hourTypes;
    int m_periods;
    int m_initialIndex = -1;
    int m_chosenIndex = -1;
    std::vector<wxToggleButton*> m_buttons;
    wxChoice* m_others = nullptr;
};
