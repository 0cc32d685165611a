#pragma once

// The frame the four warning-condition dialogs share. The opener sets the source condition (empty for
// a new one) and its index in the document's list, then runs the dialog modally. Every control writes
// into a private working copy; only OK hands that copy to the document, as one undo step, and a name
// another condition carries is refused there with a message while the dialog stays open.
//
// Cell lists of a stored condition may name master cells that no longer exist. The lists show only the
// names that resolve, and a stored list is replaced only when the user changed that list's checks, so
// editing another part keeps the names that do not resolve (the condition never widens to everyone).

#include "DialogBase.h"
#include "WarningConditionBase.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CCheckListBoxEx;
class CHeaderListCheckListBox;
class CSCombBox;
class CTavorinDoc;

class CEditCustomCondDlgBase : public CDialogBase {
public:
    WarningConditionPtr m_srcCondition;
    WarningConditionPtr m_workCondition;
    int m_index = -1;

    std::string GetIniFileName() override { return m_iniName; }
    void UpdateControls() override;

    // A summary as built, its lines joined by CR LF; empty when the layout has no such control.
    const std::string& GetSummaryText(const char* editName) const;

protected:
    struct Setup {
        const char* templateName;
        const char* iniName;
        const char* tipSection;
        int kind;
        int morningItems;   // how many leading period items "AM" checks
        bool hasPeriodList;
    };
    CEditCustomCondDlgBase(wxWindow* parent, const Setup& layout);

    bool OnInitDialog() override;

    // Fills the kind's own controls from the working condition.
    virtual void InitKindControls() = 0;
    // Writes the kind's own controls into the working condition, each field only when it differs.
    virtual void ApplyKindFields() = 0;
    virtual void UpdateSummaryTexts() = 0;
    // A name or a change; the adjoining kind asks for more.
    virtual bool CanConfirm() const { return !m_name.empty() || IsChanged(); }
    // Shows the lists of the chosen kind.
    virtual void UpdateKindControls() {}
    // Periods one to the periods per day; the adjoining kind lists pairs instead.
    virtual void InitPeriodList(CCheckListBoxEx& list, int periodsPerDay, const std::vector<std::int32_t>& periods);

    // The change handler of every list, choice, preset and clear button.
    void OnConditionChanged();
    // Whether the working condition differs from the source (always for a new condition).
    bool IsChanged() const;
    const std::string& Name() const { return m_name; }

    CTavorinDoc& Doc() const;
    CHeaderListCheckListBox* CellList(const char* name) const;
    CCheckListBoxEx* CheckList(const char* name) const;
    CSCombBox* Choice(const char* name) const;

    // Binds the list to the master list of a kind and checks the stored cells that resolve.
    void BindCellList(const char* name, int cellKind, const WarningCellList& checked);
    // Replaces the stored list by the list's checks when they differ from the stored cells that resolve,
    // or always when force (the list stands for another kind now); whether it replaced it.
    bool StoreCellList(WarningCellList& stored, const char* name, bool force = false) const;
    std::string CheckedText(const char* name, const char* noneText, const char* allText) const;
    void FillChoice(const char* name, std::initializer_list<std::pair<const char*, int>> entries, int selection);
    // Fills "1".."count" carrying the values 1..count.
    void FillNumbers(const char* name, int count);
    int SelectedValue(const char* name) const;
    void SelectValue(const char* name, int value);
    // Shows the list at shown and hides the others of the same place.
    void ShowOnly(std::initializer_list<const char*> lists, int shown);
    // The one visible list of a place.
    const char* VisibleOf(std::initializer_list<const char*> lists) const;
    void SetSummary(const char* editName, const std::string& text);

    // The button runs the action, then the change handler.
    void BindPreset(const char* buttonName, std::function<void()> action);
    void BindClear(const char* buttonName, const char* listName);
    // Clears whichever of the lists is visible.
    void BindClearVisible(const char* buttonName, std::initializer_list<const char*> lists);
    void AddToolTips(std::initializer_list<const char*> keys);

private:
    void OnNameChanged(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnColor(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void ApplyCommonFields();

    Setup m_layout;
    std::string m_iniName;
    std::string m_name;
    std::map<std::string, std::string> m_summaries;
    bool m_initialising = false;
};

// Condition days (1 Monday .. 7 Sunday) as zero-based list indexes, in the stored order.
std::vector<int> DaysToListIndices(const std::vector<std::int32_t>& days);
// Checks exactly items 0 to 4, Monday to Friday.
void SelectWeekdays(CCheckListBoxEx& list);
// Checks exactly the first count items.
void SelectMorning(CCheckListBoxEx& list, int count = 4);
// Checks exactly items 4 to the last: none when the list has four items or fewer.
void SelectAfternoon(CCheckListBoxEx& list);
