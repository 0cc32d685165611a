#pragma once

// Lets layouts name the controls bound to the document ("CDateTimeCtrlEx",
// "CHeaderListComboBox", "CHeaderListCheckListBox", "CWeekABIdxComboBox") besides those of RegisterUiXmlHandlers,
// which it registers too. The application and every GUI test program call it before their
// first layout is loaded; later calls do nothing.
void RegisterDialogXmlHandlers();
