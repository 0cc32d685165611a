#pragma once

// Where a dialog's keys go when it comes up.

class wxWindow;

// The first control of the window's children, in tab order, that a user can change: shown, enabled,
// taking the focus and holding a value (a text that is not read only, a choice, a check, a list...),
// not a button. Null when there is none.
wxWindow* FirstChangeableControl(wxWindow& parent);

// Whether the control is a text a user can only read.
bool IsReadOnlyText(const wxWindow& control);
