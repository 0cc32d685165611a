#pragma once

// The choice of how a warning is drawn in the grids and in the check lists' samples: one draw
// bit per entry ("ボールド" 1, "背景色" 2, "枠線" 4, "コーナーマーク" 8, "アンダーライン" 16).

#include "MultiValueControls.h"

class CDrawTypeComboBox : public CSCombBox {
public:
    using CSCombBox::CSCombBox;

    // Fills the five entries and selects the one of the value; a value that is no single draw
    // bit leaves the first entry selected.
    void Init(int value);
};
