/*
 * Reads and changes the controls of m_owner by id, and works out scroll distances and free control
 * ids for callers outside the class. The item methods find their control through GetItem; an unset
 * owner or an unknown id makes them do nothing or return an empty string. Texts go in and out as
 * UTF-8.
 */
#include "WndUtilsBase.h"

#include "MessageBox.h"
#include "TextUtils.h"

#include <wx/textentry.h>
#include <wx/window.h>

#include <cstdarg>

wxWindow* CWndUtilsBase::GetItem(int id) const
{
    return m_owner ? m_owner->FindWindow(id) : nullptr;
}

wxRect CWndUtilsBase::GetOwnerClientRect() const
{
    if (!m_owner)
        return {};
    return wxRect(wxPoint(0, 0), m_owner->GetClientSize());
}

wxRect CWndUtilsBase::GetChildClientRect(const wxWindow* child) const
{
    if (!child)
        return {};
    const wxRect client(wxPoint(0, 0), child->GetClientSize());
    if (!m_owner)
        return client;
    // Going through screen coordinates gives the right offset however deeply the child is nested
    // in the owner.
    return wxRect(m_owner->ScreenToClient(child->ClientToScreen(wxPoint(0, 0))), client.GetSize());
}

void CWndUtilsBase::EnableItem(int id, bool enable)
{
    if (wxWindow* item = GetItem(id))
        item->Enable(enable);
}

void CWndUtilsBase::SetItemText(int id, const std::string& text)
{
    wxWindow* item = GetItem(id);
    if (!item)
        return;
    const wxString value = wxString::FromUTF8(text);
    // ChangeValue sends no text event, so filling a field from code does not look like typing to
    // its handlers.
    if (auto* entry = dynamic_cast<wxTextEntry*>(item))
        entry->ChangeValue(value);
    else
        item->SetLabel(value);
}

std::string CWndUtilsBase::GetItemText(int id) const
{
    return GetWindowTextStr(GetItem(id));
}

void CWndUtilsBase::MessageBoxF(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatStrV(format, args);
    va_end(args);
    ShowMessageBox(wxString::FromUTF8(text), wxEmptyString, wxOK, m_owner);
}

bool CWndUtilsBase::InvalidateAll()
{
    if (!m_owner)
        return true;
    m_owner->Refresh(true);
    for (wxWindow* child : m_owner->GetChildren())
        child->Refresh(true);
    return true;
}

std::string GetWindowTextStr(const wxWindow* window)
{
    if (!window)
        return {};
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(window))
        return entry->GetValue().utf8_string();
    return window->GetLabel().utf8_string();
}

int CalcScrollDelta(ScrollCode code, int thumbPos, const ScrollInfo& info, int line, int page)
{
    int delta = 0;
    switch (code) {
    case ScrollCode::LineUp: delta = -line; break;
    case ScrollCode::LineDown: delta = line; break;
    case ScrollCode::PageUp: delta = -page; break;
    case ScrollCode::PageDown: delta = page; break;
    // thumbPos is an absolute position, so the current one is taken off to make it a distance.
    case ScrollCode::ThumbTrack: delta = thumbPos - info.nPos; break;
    case ScrollCode::Other: break;
    }
    // The limits apply to the resulting position: with nMin 0, nMax 100, nPage 10 and nPos 85, a
    // PageDown of 10 would reach 105, so the second check cuts delta to 5 and the position ends at
    // 90.
    if (info.nPos + delta < info.nMin)
        delta = info.nMin - info.nPos;
    if (info.nPos + info.nPage + delta > info.nMax)
        delta = info.nMax - info.nPage - info.nPos;
    return delta;
}

int GetUnusedDlgCtrlId(const wxWindow* dialog)
{
    // 0 lies outside 100 to 999, so it can stand both for no free id and for no dialog.
    if (!dialog)
        return 0;
    for (int id = 100; id <= 999; ++id) {
        bool used = false;
        for (const wxWindow* child : dialog->GetChildren())
            used = used || child->GetId() == id;
        if (!used)
            return id;
    }
    return 0;
}
