#pragma once

// The base of every dialog, and of the panels hosted in docking panes, on a layout loaded
// from the resources by its resource name (IDD_...).
//
// A showing reads the dialog's settings file into LoadSetting when the window is
// initialised and rewrites the file from SaveSetting when it closes: OK, Cancel, Escape,
// the close box, Hide, Destroy, or the pane's teardown calling StoreSettings. Closing by
// Cancel saves too, with what the controls held. Settings are never written from the window
// destructor, where the derived dialog no longer exists.
//
// Escape and Enter are kept from the toolkit unless the dialog sets m_allowEscape / m_allowEnter in
// its constructor; Escape kept so in a modal dialog presses its Cancel button, if it can be pressed,
// unless the dialog also sets m_keepEscape. Escape let through presses the Cancel button too, never
// another; a dialog without a Cancel button it closes as cancelled.
//
// A dialog comes up in the middle of the window it stands over, frame on frame as the display has both
// (DialogCentring.h), unless it places itself (PlacesItself).

#include "DialogCentring.h"
#include "DialogFitting.h"
#include "DialogFocus.h"
#include "DialogSettings.h"
#include "FileChoice.h"
#include "LayoutCatalog.h"
#include "ToolTipClosing.h"
#include "ToolkitFocus.h"
#include "UserLanguage.h"
#include "ToolTipsBase.h"
#include "WndUtilsBase.h"

#include "UiFont.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <type_traits>

template <class Window>
class CDialogBaseT : public Window, public CWndUtilsBase, public ToolTipsBase, public DialogBaseCore {
public:
    CDialogBaseT(const char* templateName, wxWindow* parent)
        : m_templateName(templateName), m_templateId(XRCID(templateName))
    {
        bool loaded = false;
        PrepareLayout(templateName);
        if constexpr (std::is_base_of_v<wxDialog, Window>)
            loaded = wxXmlResource::Get()->LoadDialog(this, parent, templateName);
        else
            loaded = wxXmlResource::Get()->LoadPanel(this, parent, templateName);
        if (!loaded)
            wxFAIL_MSG(wxString("no layout named ") + templateName);
        ApplyUiFontFace(this);
        KeepButtonCaptions(*this);
        CWndUtilsBase::m_owner = this;
        ToolTipsBase::m_tipOwner = this;
        this->Bind(wxEVT_INIT_DIALOG, &CDialogBaseT::OnInitDialogEvent, this);
        this->Bind(wxEVT_CHAR_HOOK, &CDialogBaseT::OnCharHook, this);
    }

    // A window's own tip and a control's tip by id.
    using Window::SetToolTip;
    using ToolTipsBase::SetToolTip;

    const std::string& GetTemplateName() const { return m_templateName; }
    int GetTemplateId() const { return m_templateId; }

    // Writes the settings of this showing, once; panes call it from their teardown.
    void StoreSettings()
    {
        if (!m_settingsOpen)
            return;
        m_settingsOpen = false;
        OnDialogClosing();
        this->TransferDataFromWindow();
        WriteSettingsFile();
    }

    bool Destroy() override
    {
        StoreSettings();
        return Window::Destroy();
    }

protected:
    // After the layout is up: the settings are read and the controls filled from the members.
    // Dialogs extend it and call it first. A panel's host calls InitDialog() to start it.
    virtual bool OnInitDialog()
    {
        ReadSettingsFile();
        this->TransferDataToWindow();
        return true;
    }

    // Closing, before the settings are written.
    virtual void OnDialogClosing() {}

    // Sizes the area inside the frame to what the layout's controls need. The toolkit's own fitting sizes
    // the whole window from its idea of the frame, which before the window manager has told it is
    // another window's or none: the area would come out smaller, cutting texts, or larger at each showing.
    void FitInsideFrame()
    {
        if (wxSizer* sizer = this->GetSizer()) {
            this->SetClientSize(sizer->GetMinSize());
            this->Layout();
        }
    }

    bool BrowseExcelFile(std::string& path, bool open)
    {
        if (!this->TransferDataFromWindow())
            return false;
        if (!ChooseExcelFile(this, path, open))
            return false;
        this->TransferDataToWindow();
        UpdateControls();
        return true;
    }

    bool BrowseFolder(const std::string& title, std::string& path)
    {
        if (!this->TransferDataFromWindow())
            return false;
        if (!ChooseFolder(this, title, path))
            return false;
        this->TransferDataToWindow();
        UpdateControls();
        return true;
    }

private:
    void OnInitDialogEvent(wxInitDialogEvent&)
    {
        m_settingsOpen = true;
        OnInitDialog();
        this->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }

    void OnCharHook(wxKeyEvent& event)
    {
        if (!SwallowsKey(event.GetKeyCode())) {
            // The toolkit presses the Cancel button for Escape (never OK: see CDialogBase); a dialog
            // without one closes as its close box closes it.
            if constexpr (std::is_base_of_v<wxDialog, Window>) {
                if (event.GetKeyCode() == WXK_ESCAPE && !m_keepEscape && !this->FindWindow(wxID_CANCEL)) {
                    this->Close();
                    return;
                }
            }
            event.Skip();
            return;
        }
        // A pane hosted in a dialog leaves the key to the dialog's own filter: Escape there is its Cancel.
        if constexpr (!std::is_base_of_v<wxDialog, Window>) {
            if (wxDynamicCast(wxGetTopLevelParent(this), wxDialog)) {
                event.Skip();
                return;
            }
        }
        // The filter keeps a pane from closing and Enter from confirming by accident; a modal dialog the
        // user wants out of still has its Cancel button for Escape.
        if constexpr (std::is_base_of_v<wxDialog, Window>) {
            if (event.GetKeyCode() == WXK_ESCAPE && this->IsModal() && !m_keepEscape)
                PressCancelButton(*this);
        }
    }

    std::string m_templateName;
    int m_templateId = 0;
    bool m_settingsOpen = false;
};

class CDialogBase : public CDialogBaseT<wxDialog> {
public:
    CDialogBase(const char* templateName, wxWindow* parent) : CDialogBaseT<wxDialog>(templateName, parent)
    {
        // The toolkit's Escape and close box press the Cancel button, never OK, which they would press
        // where no Cancel button can be: Escape then does nothing, the close box closes as cancelled.
        SetEscapeId(wxID_CANCEL);
        FitWhenRealised(*this);
        Bind(wxEVT_SHOW, &CDialogBase::OnShowEvent, this);
    }

    void EndModal(int retCode) override
    {
        StoreSettings();
        CDialogBaseT<wxDialog>::EndModal(retCode);
    }

    bool Show(bool show = true) override
    {
        if (!show && IsShown())
            StoreSettings();
        if (show && !IsShown()) {
            // Modal or not, the window a button opens takes the button's tip down.
            CloseToolTips();
            if (!PlacesItself())
                CentreOverParent(*this);
        }
        return CDialogBaseT<wxDialog>::Show(show);
    }

protected:
    // Whether the dialog stands where it puts itself as it comes up (at the pointer, or where it was last
    // left) rather than in the middle of the window it stands over, frame on frame.
    virtual bool PlacesItself() const { return false; }

private:
    void OnShowEvent(wxShowEvent& event)
    {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] { TakeFocusIfNone(); });
    }

    // The toolkit focuses the first control it reaches itself. Where it reaches none (a disabled list
    // first, then lists drawn by the program), the keys, Escape too, would go nowhere: the dialog takes
    // the focus, which gives it to its first control. Where it reaches a text shown read only (the names
    // whose corrections a dialog edits), the user would tab past it to the first value, and where it
    // reaches a button past a list or grid the program draws (the master lists, the standard hours),
    // the keys would press the button: the first control a user can change takes it.
    void TakeFocusIfNone()
    {
        if (!IsShown())
            return;
        wxWindow* focus = GetToolkitFocus(*this);
        if (!focus) {
            SetFocus();
        } else if (IsReadOnlyText(*focus) || IsButton(*focus)) {
            if (wxWindow* first = FirstChangeableControl(*this))
                first->SetFocus();
        }
    }
};

// A dialog layout hosted as a panel, in a docking pane.
class CPaneDialogBase : public CDialogBaseT<wxPanel> {
public:
    using CDialogBaseT<wxPanel>::CDialogBaseT;
};
