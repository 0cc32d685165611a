#pragma once

// What a window's controls show as it was just built from its layout: each control's check, text,
// list entries and selection, label, enabled and shown state. A dialog kept
// hidden between showings takes it once when built and puts it back before each later showing, so
// that its set-up runs over the same controls as in a new dialog and shows what a new one would. Its size
// is the set-up's to fit: one put back before it shows would stand on the display for a moment.

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

class PristineControls {
public:
    void Take(wxWindow& top);
    void Restore() const;

private:
    struct Control {
        wxWeakRef<wxWindow> window;
        bool enabled = true;
        bool shown = true;
        wxString label;
        bool checked = false;
        wxString text;
        std::vector<wxString> entries;
        int selection = wxNOT_FOUND;
    };

    wxWeakRef<wxWindow> m_top;
    std::vector<Control> m_controls;
};
