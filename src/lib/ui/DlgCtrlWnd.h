#pragma once

// The content of a docking pane: a host for one panel made from its layout (a CPaneDialogBase),
// kept filling the host. The main frame puts hosts where it lays out its panes (a page of its tab
// group, or an AUI pane of their own); the host needs nothing of either.
//
// SetHostedDialog starts the panel (InitDialog, which wx does not send to panels) and the host
// owns it from then on; the panel's settings are stored when the host is torn down. A context
// menu the panel leaves unhandled stops at the host (the panel handles its own).
//
// A floating pane is kept on its display: shortly after the host is made, and whenever the
// displays change, the floating frame that holds the host (if any) is moved inside its display.

#include <wx/panel.h>

class CPaneDialogBase;

class CDlgCtrlWnd : public wxPanel {
public:
    explicit CDlgCtrlWnd(wxWindow* parent, wxWindowID id = wxID_ANY,
                         const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~CDlgCtrlWnd() override;

    // The panel must be a child of this host.
    void SetHostedDialog(CPaneDialogBase* dialog);
    CPaneDialogBase* GetHostedDialog() const { return m_dialog; }

    // Moves the floating frame holding the host inside its display; false when the host is
    // docked or its frame already lies inside.
    bool FitFloatingFrame();

private:
    void OnSize(wxSizeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnDisplayChanged(wxDisplayChangedEvent& event);
    void FillWithDialog();

    CPaneDialogBase* m_dialog = nullptr;
};
