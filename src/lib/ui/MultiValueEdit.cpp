/*
 * Gathers the texts of several selected items, shows the one they share or nothing, and detects a
 * change by comparing the field with what was collected. In the filtered fields a key press first
 * saves the selection; the text event that follows tests the whole text against the rule and
 * either keeps it as the last valid one or puts that one back. Texts are held and compared as
 * UTF-8.
 */
#include "MultiValueEdit.h"

#include "TextUtils.h"

#include <cstdarg>

namespace {

bool DiffersFromFirst(const std::vector<std::string>& values)
{
    for (const std::string& value : values) {
        if (value != values.front())
            return true;
    }
    return false;
}

} // namespace

CSEditBase::CSEditBase(const std::string& rule) : m_rule(rule)
{
}

CSEditBase::CSEditBase(wxWindow* parent, wxWindowID id, const std::string& rule, const wxPoint& pos,
                       const wxSize& size, long style)
    : m_rule(rule)
{
    Create(parent, id, wxEmptyString, pos, size, style);
}

bool CSEditBase::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                        const wxSize& size, long style, const wxValidator& validator,
                        const wxString& name)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style, validator, name))
        return false;
    m_lastValidText = value.utf8_string();
    BindFilter();
    return true;
}

void CSEditBase::BindFilter()
{
    Bind(wxEVT_KEY_DOWN, &CSEditBase::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CSEditBase::OnSetFocus, this);
    Bind(wxEVT_TEXT, &CSEditBase::OnText, this);
}

int CSEditBase::AddValue(bool update, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStrV(format, args);
    va_end(args);
    // Trimmed before it is stored, so the comparison and the shown text both use the trimmed form.
    if (m_trimLeadingZeros)
        TrimLeadingZeros(text);
    m_values.push_back(text);
    m_undecided = DiffersFromFirst(m_values);
    m_commonText = m_undecided ? std::string() : m_values.front();
    if (update) {
        ChangeValue(wxString::FromUTF8(m_commonText));
        // ChangeValue raises no text event, so OnText does not record this text; a refused key
        // would otherwise bring back the one from before.
        m_lastValidText = m_commonText;
    }
    return static_cast<int>(m_values.size());
}

bool CSEditBase::IsValidText() const
{
    return IsValidText(GetValue().utf8_string(), m_rule);
}

// Checks character by character, so unfinished input such as a lone minus passes under "-d", and
// an empty text passes under any rule. Under " -d" the text " -5" passes: a blank at 0, a minus
// after a blank, a digit. "5-" fails, as its minus follows a digit.
bool CSEditBase::IsValidText(const std::string& text, const std::string& rule)
{
    auto allows = [&rule](char letter) { return rule.find(letter) != std::string::npos; };
    if (allows('s'))
        return true;
    bool pointSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (!allows('d'))
                return false;
        } else if (IsBlankChar(c)) {
            if (!allows(' ') || i != 0)
                return false;
        } else if (c == '-') {
            if (!allows('-') || (i != 0 && !IsBlankChar(text[i - 1])))
                return false;
        } else if (c == '.') {
            if (!allows('.') || pointSeen)
                return false;
            pointSeen = true;
        } else {
            return false;
        }
    }
    return true;
}

void CSEditBase::Reset()
{
    // The text in the field stays; until new values come, IsChanged compares it with an empty
    // text.
    m_values.clear();
    m_commonText.clear();
    m_undecided = false;
}

bool CSEditBase::IsChanged() const
{
    const std::string text = GetValue().utf8_string();
    // An empty field stands for differing texts, so typing something and clearing it again counts
    // as no change.
    if (m_undecided)
        return !text.empty();
    return text != m_commonText;
}

void CSEditBase::OnKeyDown(wxKeyEvent& event)
{
    // Runs before the key alters the text, so OnText can put the selection back after refusing it;
    // Skip lets the control handle the key.
    GetSelection(&m_savedFrom, &m_savedTo);
    event.Skip();
}

void CSEditBase::OnSetFocus(wxFocusEvent& event)
{
    m_lastValidText = GetValue().utf8_string();
    event.Skip();
}

void CSEditBase::OnText(wxCommandEvent& event)
{
    // Programmatic texts go in through ChangeValue and raise no event: this is the user's.
    const std::string text = GetValue().utf8_string();
    if (IsValidText(text, m_rule)) {
        m_lastValidText = text;
        event.Skip();
        return;
    }
    // ChangeValue keeps this from calling OnText again, and without Skip the refused text is not
    // passed on to further handlers.
    ChangeValue(wxString::FromUTF8(m_lastValidText));
    SetSelection(m_savedFrom, m_savedTo);
}

CSEditInt::CSEditInt() : CSEditBase("-d")
{
    m_trimLeadingZeros = true;
}

CSEditInt::CSEditInt(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style)
    : CSEditBase(parent, id, "-d", pos, size, style)
{
    m_trimLeadingZeros = true;
}

CSEditUInt::CSEditUInt() : CSEditBase("d")
{
    m_trimLeadingZeros = true;
}

CSEditUInt::CSEditUInt(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : CSEditBase(parent, id, "d", pos, size, style)
{
    m_trimLeadingZeros = true;
}

CSEditStr::CSEditStr(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style)
{
    Create(parent, id, wxEmptyString, pos, size, style);
}

int CSEditStr::AddValue(bool update, const std::string& text)
{
    m_values.push_back(text);
    m_undecided = DiffersFromFirst(m_values);
    m_commonText = m_undecided ? std::string() : m_values.front();
    // Tells items that are all empty from differing ones, for which m_commonText is empty too: ""
    // and "a" give false.
    m_allEmpty = !m_undecided && m_commonText.empty();
    if (update)
        ChangeValue(wxString::FromUTF8(m_commonText));
    return static_cast<int>(m_values.size());
}

void CSEditStr::Reset()
{
    m_values.clear();
    m_commonText.clear();
    m_undecided = false;
    m_allEmpty = true;
}

bool CSEditStr::IsChanged() const
{
    const std::string text = GetValue().utf8_string();
    if (m_undecided)
        return !text.empty();
    return text != m_commonText;
}

// Suits writing back item by item: with "a" and "b" collected and "a" typed, the answer is false
// for "a" and true for "b".
bool CSEditStr::IsChangedFrom(const std::string& text) const
{
    return IsChanged() && GetValue().utf8_string() != text;
}
