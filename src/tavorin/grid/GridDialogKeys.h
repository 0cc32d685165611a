#pragma once

// In a dialog a grid's panes take Tab (their key table moves the current cell), so that the dialog's buttons
// could not be reached from the keyboard. Ctrl+Tab and Shift+Ctrl+Tab move the keyboard from control to
// control of the dialog, the grid counting as one, as GTK moves past a control that takes Tab; coming to
// the grid, the keys go to its cells.

class CGridCtrlBase2;

// For a grid standing in a dialog; nothing for one in another window.
void PassCtrlTabAround(CGridCtrlBase2& grid);
