#pragma once

class wxComboCtrl;

// While the drop-down list of a combo drawn by the program is open, Escape and Enter belong to the
// list (closing it, taking the entry) and never reach the dialog, which would be cancelled or
// confirmed with the list still open.
void KeepListKeysInList(wxComboCtrl& combo);
