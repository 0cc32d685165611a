#pragma once

// What a control bound to a master list keeps of the list, without the control: the list it is
// registered with, the optional restriction, the items a refill shows and the way back from an
// item's key to the list's cell.
//
// A control derives from it, refills itself in OnListChanged (called when binding and after
// every insertion, deletion, replacement, swap, clear or reset of the list) from MakeRefillPlan,
// and keeps only each item's key: the raw cell pointer, never dereferenced. Resolve turns a key
// back into the list's shared cell and answers empty for a cell that has left the list, so a
// key held across a change can never reach a freed cell. The registration ends with UnbindList or
// with the object.

#include "ColorRef.h"
#include "HeaderCellListBase.h"

#include <string>
#include <vector>

class HeaderListBinding : public HeaderCellListBaseEventReceiver {
public:
    struct Item {
        std::string name;
        ColorRef textColor = 0;
        const CellBase2* key = nullptr;
    };
    struct Plan {
        std::vector<Item> items;
        // The item named as the remembered text, -1 when none is.
        int current = -1;
    };

    HeaderListBinding() = default;
    HeaderListBinding(const HeaderListBinding&) = delete;
    HeaderListBinding& operator=(const HeaderListBinding&) = delete;
    ~HeaderListBinding() override;

    // Leaves the old list, keeps the restriction (only cells of the same kind and name as one of
    // its cells are shown; empty shows all) and the cell left out (that very cell is not shown; none
    // when empty), registers with the new list and refills.
    void BindList(const HeaderCellListPtr& list, CellVector restriction = {}, CellPtr leftOut = nullptr);
    // Leaves the list and lets it go; the control's items stay as they are.
    void UnbindList();

    const HeaderCellListPtr& GetBoundList() const { return m_list; }
    const CellVector& GetRestriction() const { return m_restriction; }

    // The shown cells of the list in order. current: the last item named rememberedName when
    // lastMatch, else the first; -1 when none is or the name is empty.
    Plan MakeRefillPlan(const std::string& rememberedName, bool lastMatch) const;
    // The list's cell for a key; empty when unbound, for no key, or when the cell left the list.
    CellPtr Resolve(const CellBase2* key) const;
    // The list's index of the name of a cell (its own name brought up to date), -1 when absent.
    int IndexOfNameIn(const CellBase2& cell) const;

    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnClear(HeaderCellListBase* list) override;
    void OnReset(HeaderCellListBase* list) override;

protected:
    virtual void OnListChanged() = 0;

private:
    bool IsShown(const CellBase2& cell) const;

    HeaderCellListPtr m_list;
    CellVector m_restriction;
    CellPtr m_leftOut;
};
