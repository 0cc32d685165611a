#pragma once

// Controls that show the value shared by several selected items, or an undecided state when
// their values differ. A dialog calls Reset, feeds one value per item with AddValue (the
// update flag set at least on the last call), and after the user's edit writes the control's
// value to every item only when IsChanged says so.

#include "MultiValueBase.h"
#include "MultiValueCombo.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <vector>

// Always created three-state; the user can reach the undecided state only while the values
// differ, so a box whose items agree toggles between ticked and not ticked.
class CSCheckBtn : public wxCheckBox, public CSCtrlMultiDataBase {
public:
    CSCheckBtn() = default;
    CSCheckBtn(wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = wxASCII_STR(wxCheckBoxNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxCheckBoxNameStr));

    int AddValue(bool update, bool value);
    // The state shown for the values: not ticked, ticked or undecided.
    wxCheckBoxState GetShownState() const { return m_state; }

    void Reset() override;
    bool IsChanged() const override;

private:
    std::vector<bool> m_values;
    wxCheckBoxState m_state = wxCHK_UNCHECKED;
};

// A drop-down list whose entries carry an integer (item data). When the values differ, or
// agree on a value that no entry carries, a blank entry with item data -1 at the top is shown.
class CSCombBox : public CSCombBoxT<wxChoice, int> {
public:
    static constexpr int BlankItemData = -1;

    CSCombBox() = default;
    CSCombBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxASCII_STR(wxChoiceNameStr));
};
