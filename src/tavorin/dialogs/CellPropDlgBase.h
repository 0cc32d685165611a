#pragma once

// The base of the small modal property popups that edit one kind of cell: master items (subjects,
// classes, teachers, grades, hour types) through their master list, or cells of a matrix (lessons,
// correction values). The popup opens at the mouse cursor and shows the values of all targets at
// once; on OK it applies every target's change as one undo step of the document.
//
// The targets are never touched: the dialog keeps two clones of each, a reference copy that stays as
// it was and a working copy the controls write into; the working copies are what is applied. A
// derived dialog fills its controls from the working copies in OnInitDialog (after the base's, with
// m_initializing set), and on every change of a control (not while initialising) rebuilds each
// working copy from its reference copy (RestartWorkCell) and writes only the controls that report a
// change, so a control left mixed leaves each copy its own value; then it calls UpdateControls.
//
// OK: the controls are read, CheckBeforeApply may refuse, the texts are folded and checked against
// what the document file can hold, an unchanged state does nothing; then the item is added (add
// mode), the items replaced, or the cells set, each as one document edit. A duplicate name or an
// edit the document refuses keeps the dialog open with a message.

#include "CellPosition.h"
#include "ColorRef.h"
#include "DialogBase.h"
#include "HeaderCellListBase.h"
#include "MatrixBase2.h"

#include <functional>
#include <string>
#include <vector>

class CHeaderListCheckListBox;
class CHeaderListComboBox;
class CSCtrlMultiDataBase;
class CTavorinDoc;
class HeaderListBinding;

class CCellPropDlgBase : public CDialogBase {
public:
    // The common colour while the working copies' colours differ (any value with a high byte).
    static constexpr ColorRef kMixedColor = 0xFF000000;
    // The background of the colour controls while the colours differ.
    static constexpr ColorRef kMixedBackColor = 0xC0C0C0;

    // Master items of the list.
    CCellPropDlgBase(const HeaderCellListPtr& list, const char* templateName);
    // Cells of the matrix; without a matrix OK applies nothing and the caller takes the working copies.
    CCellPropDlgBase(const MatrixPtr& matrix, const char* templateName);
    ~CCellPropDlgBase() override;

    // The targets: each is cloned twice. Items come with their indexes in the master list; in add
    // mode only the first index counts, the index after which the new item goes (-1: none).
    void SetTargetItems(const std::vector<int>& indexes, const CellVector& items);
    void SetTargetCells(const std::vector<CPoint>& positions, const CellVector& cells);
    void SetAddMode(bool addMode) { m_addMode = addMode; }

    // Whether the working copies are the targets as they were and no watched control reports a change.
    virtual bool IsNoChange() const;
    // OK is offered exactly while something changed and CanApply agrees.
    void UpdateControls() override;

    const CellVector& GetWorkCells() const { return m_workCells; }
    const std::vector<int>& GetItemIndexes() const { return m_itemIndexes; }
    const std::vector<CPoint>& GetCellPositions() const { return m_cellPositions; }
    ColorRef GetCommonColor() const { return m_commonColor; }
    bool IsColorChanged() const { return m_colorChanged; }

    // Where an added item is asked to go: after the index, and an hour type never among the first
    // five days' periods (the index compared unsigned, so -1 stays -1); -1 when no place is asked for.
    static int AddPosition(int index, bool hourType, int periodsPerDay);

    // The kind of cell the dialog edits.
    virtual bool IsEditableCell(const CellPtr& cell) const = 0;
    // Reads the controls into the working copies, validates and asks; false keeps the dialog open.
    virtual bool CheckBeforeApply() { return true; }
    // Enables the controls for the current state; whether OK may be offered.
    virtual bool CanApply() { return true; }

protected:
    bool OnInitDialog() override;
    // At the cursor.
    bool PlacesItself() const override { return true; }
    // The item or cell edit on the document; false when it refused or applied nothing.
    virtual bool ApplyToDocument();
    // The start of a derived OnInitDialog: the base's, then, with the initialising flag raised, the
    // same-subject combo (when there is one) bound to the document's subjects and the controls emptied of
    // collected values. The open document, or null.
    CTavorinDoc* BeginInit(CHeaderListComboBox* sameSubject, const std::vector<CSCtrlMultiDataBase*>& controls);

    // The controls drawn in the common colour (0 / null for none): resource ids and a window.
    void SetColorCtrls(int id1, int id2, wxWindow* window);
    // A control whose own change counts as a change even when the working copies do not show one.
    void AddWatchedCtrl(CSCtrlMultiDataBase* control);
    // Binds a combo to a master list (only the restriction's cells when it is not empty), its empty
    // first entry shown and no values collected yet, and a check list to one (without the item left
    // out, when one is); the bindings end with the dialog.
    void BindListCombo(CHeaderListComboBox* combo, const HeaderCellListPtr& list, CellVector restriction = {});
    void BindCheckList(CHeaderListCheckListBox* checkList, const HeaderCellListPtr& list, CellPtr leftOut = nullptr);
    // Sets the common colour and shows it in the colour controls.
    void SetCommonColor(ColorRef color);
    // Working copy i made again from its reference copy, with the chosen colour when one was chosen.
    CellBase2& RestartWorkCell(size_t i);
    // The dialog's own working copies of that kind, with update set on the last of them: how the
    // controls collect the targets' values.
    template <class Cell>
    void ForEachWorkCell(int kind, const std::function<void(Cell& cell, bool last)>& collect)
    {
        size_t last = m_workCells.size();
        for (size_t i = 0; i < m_workCells.size(); ++i)
            if (m_workCells[i] && m_workCells[i]->GetCellType() == kind)
                last = i;
        for (size_t i = 0; i < m_workCells.size(); ++i)
            if (m_workCells[i] && m_workCells[i]->GetCellType() == kind)
                collect(static_cast<Cell&>(*m_workCells[i]), i == last);
    }
    // In add mode, until a colour is chosen, the chosen grade lends its colour to the new item.
    void TakeGradeColor(const CellPtr& grade);
    bool IsOneTarget() const { return m_workCells.size() == 1; }
    // With the first entry of the grade list chosen (no grade, or grades that differ) and the last
    // grade not standing in for a missing one, asks whether to go on; false to stay in the dialog.
    bool ConfirmGradeless(int gradeSelection);

    CellVector m_refCells;
    CellVector m_workCells;
    HeaderCellListPtr m_list;
    MatrixPtr m_matrix;
    std::vector<int> m_itemIndexes;
    std::vector<CPoint> m_cellPositions;
    bool m_addMode = false;
    bool m_colorChanged = false;
    bool m_initializing = false;

private:
    void BindCommon();
    void ApplyCommonColor();
    void OnColorButton(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void ApplyIfChanged();

    int m_colorId1 = 0;
    int m_colorId2 = 0;
    wxWindow* m_colorWindow = nullptr;
    std::vector<CSCtrlMultiDataBase*> m_watched;
    std::vector<HeaderListBinding*> m_bindings;
    ColorRef m_commonColor = kMixedColor;
    // The working copies are rebuilt after a grade lent its colour: they keep it.
    bool m_gradeColorTaken = false;
};

// Names joined by ",", each once, in order of first appearance; empty names are left out.
std::string JoinUniqueNames(const std::vector<std::string>& names);
