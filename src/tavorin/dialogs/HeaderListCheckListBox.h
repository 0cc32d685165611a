#pragma once

// A check list of a master list's cells, each item drawn in its cell's text colour, that reads
// and writes its checks as cells. Item data is the cell's key (its raw pointer, a key only),
// resolved through the bound list before use.
//
// While bound it follows every change of the list: it refills, keeps the current item by name
// and keeps the checks of the cells still in the list. The binding ends with
// SetHeaderCellList(nullptr) or with the window.

#include "CheckListBoxEx.h"
#include "HeaderListBinding.h"

class CHeaderListCheckListBox : public CCheckListBoxEx, public HeaderListBinding {
public:
    using CCheckListBoxEx::CCheckListBoxEx;
    ~CHeaderListCheckListBox() override;

    // Binds the list and refills: the list's cells, only those of the restriction's kinds and
    // names when it is not empty, and never the cell left out.
    void SetHeaderCellList(const HeaderCellListPtr& list, CellVector restriction = {}, CellPtr leftOut = nullptr);

    // Checks exactly the items of the list's cells named as the given cells.
    void SetCheckedCells(const CellVector& cells);
    // The list's cells of the checked items, in list order.
    CellVector GetCheckedCells() const;
    // The none text when nothing is checked, the all text when everything is, else the checked
    // cells' names joined by ",".
    std::string GetCheckedText(const std::string& noneText, const std::string& allText) const;
    // The cell of an item; empty when it has left the list.
    CellPtr GetCell(int index) const;

protected:
    void OnListChanged() override;

private:
    const CellBase2* KeyOf(unsigned index) const { return reinterpret_cast<const CellBase2*>(GetItemData(index)); }
};
