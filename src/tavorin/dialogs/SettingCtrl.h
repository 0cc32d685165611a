#pragma once

#include "ColorRef.h"
#include "DialogBase.h"
#include "SettingInfo.h"
#include "TavorinDocReceiver.h"

#include <vector>

class CCheckListBoxEx;
class CTavorinDoc;
class wxCheckBox;
class wxChoice;

// The settings pane: the program's display and behaviour options as a check list with a sample of
// each option's mark (a double click chooses the colour of the selected options), and the document's
// own warning conditions with their show flags, the type of a new one and the buttons to add, edit,
// delete and reorder them. Every change to the conditions is one undo step; the options are the
// user's, outside the document's history.
class CSettingCtrl : public CPaneDialogBase, public SettingInfoEventReceiver, public CTavorinDocReceiver {
public:
    // The colour slot of an option; kNoSlot when the option has none.
    static constexpr unsigned kNoSlot = SettingInfo::COLOR_NUM;
    static unsigned ColorSlotOf(unsigned option);

    CSettingCtrl(wxWindow* parent, CTavorinDoc& doc);
    ~CSettingCtrl() override;

    void UpdateControls() override;

    // The colour choice for the selected options, as a double click on the options list starts it.
    void ChooseColor();
    // Opens the condition dialog of the chosen type for a new condition, or of the selected one.
    void EditCustomCondition(bool isNew);

    void OnSettingChanged(SettingInfo* setting) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnWarningConditionChanged(CTavorinDoc* doc, int index) override;
    void OnWarningConditionShowChanged(CTavorinDoc* doc, int index) override;
    void OnWeekABCountChanged(CTavorinDoc* doc) override;

protected:
    bool OnInitDialog() override;

private:
    CCheckListBoxEx* Options() const { return m_options; }
    CCheckListBoxEx* Conditions() const { return m_conditions; }

    void FillOptionChecks();
    void FillConditions();
    // Each option's sample from its colour slot.
    void ApplySamples();
    // Selects only the item and makes it current; -1 selects nothing.
    void SelectCondition(int index);

    void OnOptionChecked();
    void OnConditionChecked();
    void OnConditionSelected();
    void OnDelete();
    void OnMove(bool up);
    void OnCharHook(wxKeyEvent& event);

    CTavorinDoc& m_doc;
    CCheckListBoxEx* m_options = nullptr;
    CCheckListBoxEx* m_conditions = nullptr;
    wxChoice* m_type = nullptr;
    wxCheckBox* m_showCustom = nullptr;
};
