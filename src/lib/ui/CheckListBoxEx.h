#pragma once

#include <wx/checklst.h>

#include <vector>

// The check list of the editing dialogs.
class CCheckListBoxEx : public wxCheckListBox {
public:
    using wxCheckListBox::wxCheckListBox;

    // The ticked entries in list order, zero-based; empty when every entry is ticked (or the
    // list is empty), which means no restriction.
    std::vector<int> GetCheckedIndexes() const;
    // The same, one-based.
    std::vector<int> GetCheckedNumbers() const;
};
