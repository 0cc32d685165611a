#include "MultiValueControls.h"

#include <cstdint>

CSCheckBtn::CSCheckBtn(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator& validator,
                       const wxString& name)
{
    Create(parent, id, label, pos, size, style, validator, name);
}

bool CSCheckBtn::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, long style, const wxValidator& validator,
                        const wxString& name)
{
    style = (style & ~(wxCHK_2STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER)) | wxCHK_3STATE;
    return wxCheckBox::Create(parent, id, label, pos, size, style, validator, name);
}

int CSCheckBtn::AddValue(bool update, bool value)
{
    m_values.push_back(value);
    m_state = m_values.front() ? wxCHK_CHECKED : wxCHK_UNCHECKED;
    for (bool later : m_values) {
        if (later != m_values.front())
            m_state = wxCHK_UNDETERMINED;
    }
    const bool undecided = m_state == wxCHK_UNDETERMINED;
    // The user may pick the undecided state as soon as the values differ, even before the
    // values are shown.
    if (undecided || update) {
        long style = GetWindowStyleFlag() & ~wxCHK_ALLOW_3RD_STATE_FOR_USER;
        if (undecided)
            style |= wxCHK_ALLOW_3RD_STATE_FOR_USER;
        SetWindowStyleFlag(style);
    }
    if (update)
        Set3StateValue(m_state);
    return static_cast<int>(m_values.size());
}

void CSCheckBtn::Reset()
{
    m_values.clear();
    m_state = wxCHK_UNCHECKED;
}

bool CSCheckBtn::IsChanged() const
{
    return Get3StateValue() != m_state;
}

CSCombBox::CSCombBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, 0, nullptr, style, validator, name);
}

int CSCombBox::AppendItem(const wxString& text, int itemData)
{
    return Append(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(itemData)));
}

int CSCombBox::GetItemData(int index) const
{
    if (index < 0 || index >= static_cast<int>(GetCount()) || !HasClientUntypedData())
        return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(GetClientData(index)));
}

wxString CSCombBox::GetItemText(int index) const
{
    if (index < 0 || index >= static_cast<int>(GetCount()))
        return wxString();
    return GetString(index);
}

bool CSCombBox::HasBlankEntry() const
{
    return GetCount() > 0 && GetString(0).empty() && GetItemData(0) == BlankItemData;
}

void CSCombBox::InsertBlankEntry()
{
    if (!HasBlankEntry())
        Insert(wxString(), 0, reinterpret_cast<void*>(static_cast<std::intptr_t>(BlankItemData)));
}

int CSCombBox::AddValue(bool update, int value)
{
    m_values.push_back(value);
    if (!m_undecided) {
        for (int later : m_values) {
            if (later != m_values.front()) {
                m_undecided = true;
                InsertBlankEntry();
                break;
            }
        }
    }
    if (update) {
        int index = wxNOT_FOUND;
        if (!m_undecided) {
            for (int i = 0; i < static_cast<int>(GetCount()); ++i) {
                if (GetItemData(i) == value && !(i == 0 && HasBlankEntry())) {
                    index = i;
                    break;
                }
            }
        }
        // Showing some real entry for a value no entry carries would let the user believe
        // that entry is the value, and could never be chosen as a change: show the blank.
        if (index == wxNOT_FOUND) {
            InsertBlankEntry();
            index = 0;
        }
        m_shownIndex = index;
        SetSelection(index);
    }
    return static_cast<int>(m_values.size());
}

void CSCombBox::Reset()
{
    m_values.clear();
    m_shownIndex = 0;
    m_undecided = false;
}

bool CSCombBox::IsChanged() const
{
    const int selected = GetSelection();
    if (selected < 0 || selected == m_shownIndex)
        return false;
    if (m_undecided && selected == 0 && HasBlankEntry())
        return false;
    return true;
}
