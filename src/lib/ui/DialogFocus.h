#pragma once

// Where a dialog's keys go: when it comes up, and Escape.

class wxDialog;
class wxWindow;

// The first control of the window's children, in tab order, that a user can change: shown, enabled,
// taking the focus and holding a value (a text that is not read only, a choice, a check, a list...),
// not a button. Null when there is none.
wxWindow* FirstChangeableControl(wxWindow& parent);

// Whether the control is a text a user can only read.
bool IsReadOnlyText(const wxWindow& control);
// Whether the control is a button, which starts something rather than holding a value.
bool IsButton(const wxWindow& control);

// Presses the dialog's Cancel button as a click does, when it is shown and enabled; false when there is
// none to press (never falling back to another button, as the toolkit's own Escape would).
bool PressCancelButton(wxDialog& dialog);
