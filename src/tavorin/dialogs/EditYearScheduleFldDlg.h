#pragma once

// The titles of the year plan's columns: the five standard text columns are renamed, and the four
// custom columns named, shown or hidden and kept per week or per day. The custom controls work on
// copies of the plan's custom field cells; OK applies the titles and the copies as one edit.

#include "DialogBase.h"
#include "YearScheduleFiledType.h"

#include "CellBase2.h"

#include <vector>

class wxCheckBox;
class wxTextCtrl;

class CEditYearScheduleFldDlg : public CDialogBase {
public:
    using FiledType = YearScheduleFiledType::FiledType;
    // Shown when the new titles would give two columns one title.
    static constexpr const char* kDuplicateName = "同じ項目名があります。別の名前を入力してください。";

    explicit CEditYearScheduleFldDlg(wxWindow* parent);

    // The copies of the custom field cells (types 10 to 29, the cell of type t at t - 10).
    const CellVector& GetCustomCells() const { return m_customCells; }

    std::string GetIniFileName() override { return "EditYearScheduleFldDlg"; }

protected:
    bool OnInitDialog() override;

private:
    // The custom group of a field type 14, 15, 16 or 23.
    struct CustomGroup {
        int type;
        wxTextCtrl* name;
        wxCheckBox* shown;
        wxCheckBox* perWeek;
    };

    void SetCustomShow(int type, bool shown);
    void SetCustomWeekUnit(int type, bool perWeek);
    void SetCustomName(int type, const std::string& text);
    CellBase2* CustomCell(int type) const;
    void OnCharHook(wxKeyEvent& event);
    void OnOK(wxCommandEvent& event);

    std::vector<FiledType> m_stdTypes;
    std::vector<wxTextCtrl*> m_stdEdits;
    std::vector<CustomGroup> m_groups;
    CellVector m_customCells;
};
