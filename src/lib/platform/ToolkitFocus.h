#pragma once

// The toolkit's own focus of a top-level window: the control that takes the keyboard whenever the
// window has it. It is kept while the window is hidden and does not wait for the display to give
// the window the keyboard, unlike wxWindow::FindFocus.

class wxWindow;

// The control of the top-level window holding it (or holding the part that has it); null for none.
wxWindow* GetToolkitFocus(wxWindow& topLevel);
// Makes the control (null: none) the one that takes the keyboard within its top-level window.
void SetToolkitFocus(wxWindow& topLevel, wxWindow* control);
