#pragma once

// The launcher of the master-list editors shown at the end of a new school year's set-up: one button
// per master list and one for the standard weekly hours. It edits the document only through what it
// opens.

#include "DialogBase.h"

#include <functional>

class CTavorinDoc;

class CMasterEditListDlg : public CDialogBase {
public:
    CMasterEditListDlg(wxWindow* parent, CTavorinDoc& doc);

    // What the standard-hours button runs (the main window's editor of the standard weekly hours);
    // without one the button does nothing.
    void SetStandardHoursEditor(std::function<void()> editor) { m_standardHours = std::move(editor); }

protected:
    bool OnInitDialog() override;

private:
    CTavorinDoc& m_doc;
    std::function<void()> m_standardHours;
};
