#pragma once

// The program's own choices of how the desktop toolkit runs, made in the environment before the
// toolkit starts, each only where the user has not chosen, and taken out of the environment again
// once the toolkit has started, so the browser and the office that the program starts choose their
// own.
// - GDK_BACKEND "x11,*": popups, floating panes and restored window positions need X11 (under
//   Wayland a program may neither place its windows nor learn where they are), so X11 first,
//   falling back to whatever else is there.
// - GDK_GL "disable": the program draws with cairo alone, yet the toolkit would load the system's
//   OpenGL driver on opening the display to pick visuals fit for it (a fifth of the start's work).

// Before the toolkit starts: sets each variable above that is unset.
void PrepareToolkitEnvironment();
// Once the toolkit runs: removes again what PrepareToolkitEnvironment set.
void ForgetToolkitEnvironment();
