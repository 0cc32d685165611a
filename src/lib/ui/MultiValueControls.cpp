/*
 * Folds the ticks of several selected items into one three-state box and later compares the box
 * with that result to detect an edit; the integer drop-down adds just its construction, as its
 * value logic sits in the template.
 */
#include "MultiValueControls.h"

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
    // wxWidgets treats the two-state and three-state flags as exclusive, and Set3StateValue needs
    // the latter to show an undecided box.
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
        // The flag comes off first, so a box reused after Reset for agreeing items loses the third
        // state that earlier, differing items had given it.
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
    // An undecided box left alone equals m_state and so counts as unchanged.
    return Get3StateValue() != m_state;
}

CSCombBox::CSCombBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, 0, nullptr, style, validator, name);
}
