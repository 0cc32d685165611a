#pragma once

// A dialog comes up in the middle of the window it stands over (its transient parent): its frame in the
// middle of the parent's frame, as the display has both, kept within the work area of the parent's
// monitor. A parent that the display does not show (minimised, or not yet mapped) gives the middle of the
// frame it comes back with where the program placed it, or of that work area when it comes back filling
// it. A popup comes up at a point, its frame kept on the work area the same way.
//
// Under a window manager the program knows neither rectangle beforehand: the toolkit's idea of the
// parent's place can lag behind the display's, the dialog's frame is known only once the manager has
// framed it, and the toolkit fits a dialog's size again as it realises it. So the dialog is placed before
// it shows from what is known then (the frame of the last dialog of its kind the manager framed), again
// as the toolkit realises it, and again each time the display reports it at another outer size, until
// someone else moves it; a resizable dialog only until it stands where and how large it was placed, as
// later changes of its size are the user's. It follows its parent as the parent moves on the display,
// also when settled; a parent coming back from minimised, which a manager may draw coming from anywhere,
// only once it has landed where it comes back to, and only if in another size than it was given.

typedef struct _GtkWindow GtkWindow;
class wxPoint;
class wxRect;
class wxSize;
class wxTopLevelWindow;

// Before the dialog shows (or, for a toolkit dialog made inside its own showing, as it is realised).
void CentreOverParent(GtkWindow* dialog);
void CentreOverParent(wxTopLevelWindow& dialog);

// A popup comes up with its frame's top-left corner at the point (the pointer), moved so that its whole
// frame stays on the work area as PlacePopup says, the frame as the manager gives it.
void PlaceAtPoint(wxTopLevelWindow& popup, const wxPoint& point);

// The window's frame as the display has it (the window alone without a manager); false while it is not
// on the screen, or the display has not yet taken a size the program gave it. The toolkit's own idea of
// the frame can count a frame not yet told, or lag behind the display.
bool FrameOnScreen(wxTopLevelWindow& window, wxRect& frame);

// Before the window shows: the area inside its frame as large as the frame less the frame the manager put
// around the last window of its kind (or around the window it stands over). Where neither is known yet,
// the toolkit sizes the whole window by its own guess of the frame.
void SizeToFrame(wxTopLevelWindow& window, const wxSize& frame);

// Before the dialog shows: it comes up with the frame it had (SizeToFrame), the frame's corner where it
// stood (kept on the work area as a popup's).
void PlaceFrame(wxTopLevelWindow& dialog, const wxRect& frame);
