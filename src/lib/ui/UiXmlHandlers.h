#pragma once

// Lets layouts name the system's own controls as object classes ("CSCheckBtn", "CSCombBox",
// "CSEditInt", "CSEditUInt", "CSEditStr", "CSEditBase" with an optional <rule>,
// "CCheckListBoxEx"). Call once after the standard handlers are added; later calls do nothing.
void RegisterUiXmlHandlers();
