#pragma once

// A fixed-size dialog takes the size its layout needs before the display first shows it.
//
// The toolkit measures some controls (a text field's height, a link) by where their own parts stand,
// which is known only once the dialog's controls have been given their places, and by the face the
// program gives them, which the toolkit takes up only as the dialog is realised. It fits the dialog again
// just after showing it: the window manager framed it first at the smaller size, and a moment later it
// grew by up to a line per field, jumping on the screen. Fitted once more as it is realised, with its
// controls placed, it comes up at the size it keeps.

class wxTopLevelWindow;

void FitWhenRealised(wxTopLevelWindow& dialog);
