#pragma once

#include <functional>

class wxWindow;

// Where the edit commands (copy, cut, paste) go: the focused window decides. Walking up from it to
// its top-level window, a date picker (the program's own date field or the toolkit's) wins over
// the text and combo parts it is built of, and a combo box over its text part; a text field counts
// next; anything else means the document.
struct EditTarget {
    enum class Kind { None, Document, TextField, ComboBox, DatePicker };

    Kind kind = Kind::None;
    wxWindow* window = nullptr; // the control found, or the focused window for the document

    // None without a focused window.
    static EditTarget Of(wxWindow* focus);
    static EditTarget OfFocus();

    // Where the focus is looked up: the toolkit's focused window unless replaced. The display's
    // focus is shared by every program on it, so tests say where their focus is instead.
    using FocusFinder = std::function<wxWindow*()>;
    static void SetFocusFinder(FocusFinder finder);
};
