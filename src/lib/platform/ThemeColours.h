#pragma once

// Colours of native controls, which the toolkit tells only by making a control of the kind and asking
// its style: each is asked once per theme (its name and dark preference) and kept for every control
// after it.

#include <wx/window.h>

// wxComboBox::GetClassDefaultAttributes() of the theme in use.
const wxVisualAttributes& ComboBoxColours();
