#pragma once

// A window the program brings up for the user to type in (a pane in a frame of its own) comes to the front
// with the keyboard, as a dialog does. The display gives it the keyboard only once a window manager has
// mapped and activated it, a while after the key that asked for it; keys typed meanwhile still go to the
// window that had the keyboard, where they would do something else (open an editor on the selected cell).

class wxTopLevelWindow;
class wxWindow;

// Asks for the window in front with the keyboard, its focus on the control given, and until the window
// has the keyboard hands every key that reaches `from` to that control, in the order typed. The hand-over
// ends once the window has the keyboard, hides or goes, or the user clicks in `from`.
void BringUpForTyping(wxTopLevelWindow& window, wxWindow* focus, wxTopLevelWindow& from);
