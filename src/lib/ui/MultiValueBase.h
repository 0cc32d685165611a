#pragma once

// What every multi-value control answers its dialog (see MultiValueControls.h).
class CSCtrlMultiDataBase {
public:
    virtual ~CSCtrlMultiDataBase() = default;
    // Forget the collected values and the undecided state.
    virtual void Reset() = 0;
    // Whether the user changed the control since the values were shown.
    virtual bool IsChanged() const = 0;
};
