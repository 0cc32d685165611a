/*
 * Looks up tip texts in a settings file by section and key and puts them on the controls of
 * m_tipOwner. The file is loaded on first use and held by the object from then on. A text with a
 * dollar sign is also kept unexpanded by control id, so that it can be expanded again when
 * ToolTipVariables publishes new values. Until m_tipOwner is set, no control is found and nothing
 * is loaded.
 */
#include "ToolTipsBase.h"

#include "IniFile.h"
#include "PathUtils.h"

#include <wx/tooltip.h>
#include <wx/window.h>

std::string ToolTipsBase::s_toolTipFile;

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

std::string ToolTipFilePath()
{
    if (!ToolTipsBase::s_toolTipFile.empty())
        return ToolTipsBase::s_toolTipFile;
    return (GetSettingFolderPath() / "TavorinTooltip.ini").string();
}

} // namespace

ToolTipsBase::ToolTipsBase()
    : m_subscription(ToolTipVariables::Subscribe([this] { RefreshVariableTips(); }))
{
}

ToolTipsBase::~ToolTipsBase() = default;

std::string ToolTipsBase::UnescapeLineBreaks(const std::string& text)
{
    // GTK breaks tip lines at a line feed alone; a carriage return would show as a glyph.
    std::string result = text;
    // The longer escape goes first: replacing \n first would leave the \r of a\r\nb standing in
    // the tip as plain characters.
    ReplaceAll(result, "\\r\\n", "\n");
    ReplaceAll(result, "\\n", "\n");
    return result;
}

wxWindow* ToolTipsBase::FindControl(int id) const
{
    return m_tipOwner ? m_tipOwner->FindWindow(id) : nullptr;
}

void ToolTipsBase::InitToolTips()
{
    if (!m_tipOwner || m_file)
        return;
    m_file = std::make_unique<IniFile>();
    m_file->Load(ToolTipFilePath());
}

std::string ToolTipsBase::GetToolTipText(const std::string& section, int id, const std::string& key)
{
    if (section.empty() || key.empty() || !FindControl(id))
        return {};
    // A control was found, so there is an owner and m_file is set after this call.
    InitToolTips();
    return UnescapeLineBreaks(m_file->GetString(section, key, std::string()));
}

bool ToolTipsBase::AddToolTip(const std::string& section, int id, const std::string& key)
{
    std::string text = GetToolTipText(section, id, key);
    if (text.empty())
        return false;
    if (text.find('$') != std::string::npos) {
        // The unexpanded text is kept because expansion replaces the names that a later refresh
        // needs.
        m_variableTips[id] = text;
        ToolTipVariables::Expand(text);
    }
    FindControl(id)->SetToolTip(wxString::FromUTF8(text));
    return true;
}

void ToolTipsBase::SetToolTip(int id, const std::string& text)
{
    wxWindow* control = FindControl(id);
    if (!control)
        return;
    InitToolTips();
    const std::string shown = UnescapeLineBreaks(text);
    if (shown.empty())
        control->UnsetToolTip();
    else
        control->SetToolTip(wxString::FromUTF8(shown));
}

void ToolTipsBase::RefreshVariableTips()
{
    for (const auto& [id, stored] : m_variableTips) {
        wxWindow* control = FindControl(id);
        if (!control)
            continue;
        std::string text = stored;
        if (ToolTipVariables::Expand(text))
            control->SetToolTip(wxString::FromUTF8(text));
    }
}

void ToolTipsBase::SetVariables(const ToolTipVariables::Map& values)
{
    ToolTipVariables::Publish(values);
}
