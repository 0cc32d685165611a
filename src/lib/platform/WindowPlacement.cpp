#include "WindowPlacement.h"

#include "IniFile.h"
#include "MonitorFit.h"
#include "TextUtils.h"

#include <wx/toplevel.h>

#include <cstdio>

std::string WindowPlacement::Format() const
{
    return FormatStr("%d,%d,%d,%d,%d", rect.x, rect.y, rect.width, rect.height, maximised ? 1 : 0);
}

std::optional<WindowPlacement> WindowPlacement::Parse(const std::string& text)
{
    int values[5] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d %c", &values[0], &values[1], &values[2], &values[3], &values[4],
                    &tail) != 5)
        return std::nullopt;
    if (values[2] <= 0 || values[3] <= 0 || values[4] < 0 || values[4] > 2)
        return std::nullopt;
    WindowPlacement placement;
    placement.rect = wxRect(values[0], values[1], values[2], values[3]);
    placement.maximised = values[4] == 1;
    return placement;
}

PlacementKeeper::PlacementKeeper(wxTopLevelWindow* window, std::string key)
    : m_window(window), m_key(std::move(key)), m_normal(window->GetRect())
{
    m_window->Bind(wxEVT_SIZE, &PlacementKeeper::OnSize, this);
    m_window->Bind(wxEVT_MOVE, &PlacementKeeper::OnMove, this);
}

PlacementKeeper::~PlacementKeeper()
{
    m_window->Unbind(wxEVT_SIZE, &PlacementKeeper::OnSize, this);
    m_window->Unbind(wxEVT_MOVE, &PlacementKeeper::OnMove, this);
}

void PlacementKeeper::Follow()
{
    if (!m_window->IsMaximized() && !m_window->IsIconized() && !m_window->IsFullScreen())
        m_normal = m_window->GetRect();
}

void PlacementKeeper::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Follow();
}

void PlacementKeeper::OnMove(wxMoveEvent& event)
{
    event.Skip();
    Follow();
}

WindowPlacement PlacementKeeper::Current() const
{
    WindowPlacement placement;
    placement.rect = m_normal;
    placement.maximised = m_window->IsMaximized() && !m_window->IsIconized();
    return placement;
}

bool PlacementKeeper::Restore(const IniFile& profile)
{
    const auto placement = WindowPlacement::Parse(profile.GetString(WindowPlacement::kSection, m_key, std::string()));
    if (!placement)
        return false;
    m_window->SetSize(placement->rect);
    m_normal = placement->rect;
    FitRectToMonitor(m_window);
    m_normal = m_window->GetRect();
    if (placement->maximised)
        m_window->Maximize();
    return true;
}

void PlacementKeeper::Store(IniFile& profile) const
{
    profile.SetString(WindowPlacement::kSection, m_key, Current().Format());
}
