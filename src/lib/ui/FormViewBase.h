#pragma once

// The base of the main form view, on a layout loaded by its resource name. It has no
// settings file of its own.

#include "ToolTipsBase.h"
#include "WndUtilsBase.h"

#include <wx/scrolwin.h>

class CFormViewBase : public wxScrolledWindow, public CWndUtilsBase, public ToolTipsBase {
public:
    CFormViewBase(const char* templateName, wxWindow* parent);

    using wxScrolledWindow::SetToolTip;
    using ToolTipsBase::SetToolTip;

    virtual void UpdateControls() {}
};
