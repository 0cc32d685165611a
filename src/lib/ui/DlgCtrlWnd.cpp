#include "DlgCtrlWnd.h"

#include "DialogBase.h"
#include "MonitorFit.h"

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>

CDlgCtrlWnd::CDlgCtrlWnd(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, name)
{
    Bind(wxEVT_SIZE, &CDlgCtrlWnd::OnSize, this);
    Bind(wxEVT_CONTEXT_MENU, &CDlgCtrlWnd::OnContextMenu, this);
    // The displays' change reaches top-level windows only, and the frame holding the host changes
    // when it is floated or docked: the application sees them all.
    wxTheApp->Bind(wxEVT_DISPLAY_CHANGED, &CDlgCtrlWnd::OnDisplayChanged, this);
    // A pane restored floating gets its frame only after it is made.
    CallAfter([this] { FitFloatingFrame(); });
}

CDlgCtrlWnd::~CDlgCtrlWnd()
{
    wxTheApp->Unbind(wxEVT_DISPLAY_CHANGED, &CDlgCtrlWnd::OnDisplayChanged, this);
    // While the panel is still whole: its Destroy stores its settings.
    if (m_dialog)
        m_dialog->Destroy();
    m_dialog = nullptr;
}

void CDlgCtrlWnd::SetHostedDialog(CPaneDialogBase* dialog)
{
    wxASSERT_MSG(!dialog || dialog->GetParent() == this, "the hosted panel is a child of its host");
    m_dialog = dialog;
    if (!m_dialog)
        return;
    m_dialog->InitDialog();
    FillWithDialog();
}

bool CDlgCtrlWnd::FitFloatingFrame()
{
    for (wxWindow* window = GetParent(); window; window = window->GetParent()) {
        if (auto* floating = wxDynamicCast(window, wxAuiFloatingFrame))
            return FitRectToMonitor(floating);
        if (window->IsTopLevel())
            break;
    }
    return false;
}

void CDlgCtrlWnd::FillWithDialog()
{
    if (!m_dialog)
        return;
    const wxSize size = GetClientSize();
    m_dialog->SetSize(0, 0, size.x, size.y);
    m_dialog->Show();
}

void CDlgCtrlWnd::OnSize(wxSizeEvent& event)
{
    FillWithDialog();
    event.Skip();
}

void CDlgCtrlWnd::OnContextMenu(wxContextMenuEvent& event)
{
    if (m_dialog && event.GetEventObject() == m_dialog)
        return;
    event.Skip();
}

void CDlgCtrlWnd::OnDisplayChanged(wxDisplayChangedEvent& event)
{
    FitFloatingFrame();
    event.Skip();
}
