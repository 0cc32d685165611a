#pragma once

// The desktop toolkit's display backend. Popups, floating panes and restored window positions need
// X11 (under Wayland a program may neither place its windows nor learn where they are), so the
// program asks for X11 first, falling back to whatever else is there, unless the user chose a
// backend. The choice is the program's own: once the toolkit has started it is taken out of the
// environment again, so the browser and the office that the program starts choose their own.

// Before the toolkit starts: sets GDK_BACKEND to "x11,*" when it is unset; true when it set it.
bool PreferX11Backend();
// Once the toolkit runs: removes GDK_BACKEND again when PreferX11Backend set it.
void ForgetPreferredBackend();
