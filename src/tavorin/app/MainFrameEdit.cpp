// The edit commands: copy, cut and paste go to the focused text control or to the document, and
// the document hears of every change of the system clipboard.

#include "MainFrame.h"

#include "Clipboard.h"
#include "ClipboardMonitor.h"
#include "CommandIds.h"
#include "DocOperations.h"
#include "EditTarget.h"
#include "TavorinDoc.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// A cast across the class tree: wxTextEntry is no wxWindow but a second base of the text controls.
// A null window or a control without that base gives null.
wxTextEntry* TextEntryOf(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window);
}

// Tells whether there is something to copy in any of the toolkit's three kinds of combo; another
// window counts as having nothing.
bool ComboHasCurrentItem(wxWindow* window)
{
    // Tested before wxChoice, from which wxComboBox derives on some platforms: the plain choice
    // test would miss typed text. A typed "3A" that is not in the list has no selection, yet its
    // value is not empty, so it counts.
    if (auto* combo = dynamic_cast<wxComboBox*>(window))
        return combo->GetSelection() != wxNOT_FOUND || !combo->GetValue().empty();
    if (auto* choice = dynamic_cast<wxChoice*>(window))
        return choice->GetSelection() != wxNOT_FOUND;
    if (auto* combo = dynamic_cast<wxComboCtrl*>(window))
        return !combo->GetValue().empty();
    return false;
}

// The date as the picker shows it.
std::string PickerText(wxWindow* window)
{
    // Tries the picker itself as a text control, then its direct children, where the first text
    // found wins.
    if (wxTextEntry* entry = TextEntryOf(window))
        return entry->GetValue().utf8_string();
    for (wxWindow* child : window->GetChildren())
        if (wxTextEntry* entry = TextEntryOf(child))
            return entry->GetValue().utf8_string();
    // No text control is at hand, so the value is written in the locale's date format.
    if (auto* picker = dynamic_cast<wxDatePickerCtrlBase*>(window))
        return picker->GetValue().FormatDate().utf8_string();
    return std::string();
}

// The grids' context menus are prepared by the view, which knows the pane's matrix; the window
// menu's rules would undo that.
bool IsGridContextMenu(const wxUpdateUIEvent& event)
{
    // Only a menu popped up over a window has an invoking window. The menu bar's menus have none,
    // and a toolbar's event object is no menu, so both keep to the window's rules.
    const auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
    return menu && menu->GetInvokingWindow();
}

} // namespace

void CMainFrame::BindEditCommands()
{
    Bind(wxEVT_MENU, &CMainFrame::OnEditCopy, this, Cmd::EditCopy);
    Bind(wxEVT_MENU, &CMainFrame::OnEditCut, this, Cmd::EditCut);
    Bind(wxEVT_MENU, &CMainFrame::OnEditPaste, this, Cmd::EditPaste);
    // Copy and cut share one update handler, so the same focus turns both on or off.
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCopyCut, this, Cmd::EditCopy);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCopyCut, this, Cmd::EditCut);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdatePaste, this, Cmd::EditPaste);
    // The toolkit's text fields copy and cut on their own keys; the document must forget its cells.
    Bind(wxEVT_TEXT_COPY, &CMainFrame::OnTextCopied, this);
    Bind(wxEVT_TEXT_CUT, &CMainFrame::OnTextCopied, this);
}

void CMainFrame::OnTextCopied(wxClipboardTextEvent& event)
{
    // Without this the control's own copying or cutting would not take place, since a handled
    // event stops there.
    event.Skip();
    if (!m_tornDown)
        m_doc.ClearInternalClipboard();
}

void CMainFrame::OnEditCopy(wxCommandEvent&)
{
    const EditTarget target = EditTarget::OfFocus();
    switch (target.kind) {
    case EditTarget::Kind::None:
        return;
    case EditTarget::Kind::TextField:
    case EditTarget::Kind::ComboBox:
        if (wxTextEntry* entry = TextEntryOf(target.window))
            entry->Copy();
        m_doc.ClearInternalClipboard();
        return;
    case EditTarget::Kind::DatePicker:
        // A picker need not be a text control with a Copy of its own, so its text is put on the
        // clipboard directly.
        SetClipboardText(PickerText(target.window));
        m_doc.ClearInternalClipboard();
        return;
    case EditTarget::Kind::Document:
        DocOperations(m_doc).Copy();
        return;
    }
}

void CMainFrame::OnEditCut(wxCommandEvent&)
{
    // Shift+Delete is the grids' complete deletion, never a move to the holding place.
    if (wxGetKeyState(WXK_SHIFT))
        return;
    const EditTarget target = EditTarget::OfFocus();
    switch (target.kind) {
    case EditTarget::Kind::TextField:
        if (wxTextEntry* entry = TextEntryOf(target.window))
            entry->Cut();
        return;
    case EditTarget::Kind::Document:
        DocOperations(m_doc).DeleteSelection(false);
        return;
    // Combo boxes, date pickers and a missing focus end here, and nothing is cut.
    default:
        return;
    }
}

void CMainFrame::OnEditPaste(wxCommandEvent&)
{
    const EditTarget target = EditTarget::OfFocus();
    switch (target.kind) {
    case EditTarget::Kind::TextField:
        if (wxTextEntry* entry = TextEntryOf(target.window))
            entry->Paste();
        return;
    case EditTarget::Kind::Document:
        // Must come before Paste: the monitor's notice of the latest change may not have arrived
        // yet, and the document would then work from an older state of the clipboard.
        HandClipboardToDocument();
        DocOperations(m_doc).Paste();
        return;
    default:
        return;
    }
}

void CMainFrame::OnUpdateCopyCut(wxUpdateUIEvent& event)
{
    // Returning without a call to Enable leaves the item as the view prepared it.
    if (IsGridContextMenu(event))
        return;
    const EditTarget target = EditTarget::OfFocus();
    switch (target.kind) {
    case EditTarget::Kind::None:
        // No focused window, so no answer: the item keeps the state it had.
        return;
    case EditTarget::Kind::TextField:
    case EditTarget::Kind::DatePicker:
        // On without asking for a selection; copying with nothing selected does no harm to the
        // field.
        event.Enable(true);
        return;
    case EditTarget::Kind::ComboBox:
        event.Enable(ComboHasCurrentItem(target.window));
        return;
    case EditTarget::Kind::Document:
        // The document has something to copy or cut only while cells are selected.
        event.Enable(!m_doc.GetSelection().empty());
        return;
    }
}

void CMainFrame::OnUpdatePaste(wxUpdateUIEvent& event)
{
    if (IsGridContextMenu(event))
        return;
    const EditTarget target = EditTarget::OfFocus();
    switch (target.kind) {
    case EditTarget::Kind::None:
        return;
    case EditTarget::Kind::TextField:
        event.Enable(true);
        return;
    case EditTarget::Kind::ComboBox:
    case EditTarget::Kind::DatePicker:
        // Matches OnEditPaste, which does nothing for these two kinds.
        event.Enable(false);
        return;
    case EditTarget::Kind::Document:
        // The cached answer: asking the clipboard's owner at every idle pass would be slow.
        event.Enable(!m_doc.GetCopiedSelection().empty() || m_clipboardOffersText);
        return;
    }
}

void CMainFrame::OnClipboardText(const std::optional<std::string>& text)
{
    // An empty string still counts as text on offer; only a missing value means none. The flag is
    // kept for OnUpdatePaste, which runs far more often than the clipboard changes.
    m_clipboardOffersText = text.has_value();
    if (!m_tornDown)
        m_doc.OnClipboardUpdate(text);
}

// Does the work of OnClipboardText with text read at this moment. The cached flag is renewed too,
// so that the paste item agrees with what the document was just told.
void CMainFrame::HandClipboardToDocument()
{
    const std::optional<std::string> text = GetClipboardText();
    m_clipboardOffersText = text.has_value();
    m_doc.OnClipboardUpdate(text);
}
