#pragma once

// The multi-value logic of a drop-down list whose entries carry a key (their item data): an int
// for the plain lists, a cell pointer for the lists bound to a master list. Control is any item
// container with untyped client data (wxChoice, wxOwnerDrawnComboBox).
//
// When the collected values differ, or agree on a value that no entry carries, a blank entry
// whose key is BlankKey() stands at the top and is shown; choosing it again counts as no
// change. An owner that empties and refills the entries calls ShowValuesAgain afterwards, so the
// collected values, the blank entry and the user's choice survive the refill.

#include "MultiValueBase.h"

#include <wx/string.h>

#include <cstdint>
#include <type_traits>
#include <vector>

template <class Control, class Key>
class CSCombBoxT : public Control, public CSCtrlMultiDataBase {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>, "keys are whole numbers or pointers");

public:
    // The key of the blank entry: -1, or the pointer of that value, never dereferenced.
    static Key BlankKey() { return FromData(reinterpret_cast<void*>(static_cast<std::intptr_t>(-1))); }

    int AppendItem(const wxString& text, Key itemData) { return this->Append(text, ToData(itemData)); }
    // The entry's key; a zero key for an index outside the list.
    Key GetItemData(int index) const
    {
        if (index < 0 || index >= static_cast<int>(this->GetCount()) || !this->HasClientUntypedData())
            return Key{};
        return FromData(this->GetClientData(static_cast<unsigned>(index)));
    }
    // The entry's text; empty for an index outside the list.
    wxString GetItemText(int index) const
    {
        if (index < 0 || index >= static_cast<int>(this->GetCount()))
            return wxString();
        return this->GetString(static_cast<unsigned>(index));
    }

    // Collects one item's value; with update the control shows what the values so far say.
    // Answers the number of values collected.
    int AddValue(bool update, Key value)
    {
        m_values.push_back(value);
        if (!m_undecided) {
            for (Key later : m_values) {
                if (later != m_values.front()) {
                    m_undecided = true;
                    InsertBlankEntry();
                    break;
                }
            }
        }
        if (update)
            ShowCollected();
        return static_cast<int>(m_values.size());
    }

    int GetShownIndex() const { return m_shownIndex; }
    bool IsUndecided() const { return m_undecided; }
    bool HasValues() const { return !m_values.empty(); }

    // The entries, a blank entry included, stay: the dialog refills the list when it needs to.
    void Reset() override
    {
        m_values.clear();
        m_shownIndex = 0;
        m_undecided = false;
        m_shown = false;
    }

    bool IsChanged() const override
    {
        const int selected = this->GetSelection();
        if (selected < 0 || selected == m_shownIndex)
            return false;
        if (m_undecided && selected == 0 && HasBlankEntry())
            return false;
        return true;
    }

protected:
    // Whether the entry chosen now differs from the one the values showed (a refill keeps it).
    bool UserChoseOtherEntry() const { return m_shown && IsChanged(); }

    // After the entries were emptied and refilled. With values shown before, the blank entry
    // comes back when they call for it and they are shown again; an entry the user had chosen
    // instead stays chosen (chosenIndex, counted without the blank entry). Without values the
    // chosen index is selected as it is.
    void ShowValuesAgain(int chosenIndex, bool userHadChosen)
    {
        if (!m_shown) {
            this->SetSelection(chosenIndex);
            return;
        }
        const bool undecided = m_undecided;
        if (undecided)
            InsertBlankEntry();
        ShowCollected();
        if (userHadChosen && chosenIndex >= 0)
            this->SetSelection(chosenIndex + (HasBlankEntry() ? 1 : 0));
    }

private:
    static void* ToData(Key key)
    {
        if constexpr (std::is_pointer_v<Key>)
            return const_cast<void*>(static_cast<const void*>(key));
        else
            return reinterpret_cast<void*>(static_cast<std::intptr_t>(key));
    }
    static Key FromData(void* data)
    {
        if constexpr (std::is_pointer_v<Key>)
            return static_cast<Key>(data);
        else
            return static_cast<Key>(reinterpret_cast<std::intptr_t>(data));
    }

    bool HasBlankEntry() const
    {
        return this->GetCount() > 0 && this->GetString(0).empty() && GetItemData(0) == BlankKey();
    }

    void InsertBlankEntry()
    {
        if (!HasBlankEntry())
            this->Insert(wxString(), 0, ToData(BlankKey()));
    }

    void ShowCollected()
    {
        int index = -1;
        if (!m_undecided && !m_values.empty()) {
            for (int i = 0; i < static_cast<int>(this->GetCount()); ++i) {
                if (GetItemData(i) == m_values.back() && !(i == 0 && HasBlankEntry())) {
                    index = i;
                    break;
                }
            }
        }
        // Showing some real entry for a value no entry carries would let the user believe
        // that entry is the value, and could never be chosen as a change: show the blank.
        if (index < 0) {
            InsertBlankEntry();
            index = 0;
        }
        m_shownIndex = index;
        m_shown = true;
        this->SetSelection(index);
    }

    std::vector<Key> m_values;
    int m_shownIndex = 0;
    bool m_undecided = false;
    bool m_shown = false;
};
