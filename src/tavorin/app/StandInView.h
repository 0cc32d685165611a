#pragma once

#include <wx/panel.h>

class CTavorinDoc;

// The centre of the main window until the main view exists: a plain window that takes the focus,
// so that the edit commands with the focus here go to the document as they will from the grids.
class StandInView : public wxPanel {
public:
    StandInView(wxWindow* parent, CTavorinDoc& doc);

    bool AcceptsFocus() const override { return true; }

private:
    CTavorinDoc& m_doc;
};
