#include "WindowPlacement.h"

#include "DialogCentring.h"
#include "IniFile.h"
#include "MonitorFit.h"
#include "TextUtils.h"
#include "WindowOnScreen.h"

#include <gtk/gtk.h>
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

PlacementKeeper::PlacementKeeper(wxTopLevelWindow& window) : m_window(window)
{
    if (!FollowedNormalFrame(window.GetHandle()))
        FollowNormalFrame(window, {wxRect(), window.IsMaximized()});
}

void PlacementKeeper::Restore(const WindowPlacement& placement)
{
    const wxRect frame = RectOnMonitor(placement.rect);
    GtkWidget* widget = m_window.GetHandle();
    const bool dialog = widget && gtk_window_get_transient_for(GTK_WINDOW(widget));
    // A dialog is kept at its corner as the manager frames it; a maximised one stands where the manager
    // puts it. A window of its own (the main window) is sized by the toolkit, which keeps the frame given
    // once the manager tells it, before showing the window.
    if (!dialog) {
        m_window.SetSize(frame);
    } else if (!placement.maximised) {
        PlaceFrame(m_window, frame);
    } else {
        SizeToFrame(m_window, frame.GetSize());
        m_window.Move(frame.GetPosition());
    }
    FollowNormalFrame(m_window, {frame, placement.maximised});
    // Asked before the window shows, the manager brings it up filling the screen, with no flash of its
    // normal frame, and keeps the frame given for un-maximising.
    if (placement.maximised)
        m_window.Maximize();
}

bool PlacementKeeper::Restore(const IniFile& profile, const std::string& key)
{
    const auto placement = WindowPlacement::Parse(profile.GetString(WindowPlacement::kSection, key, std::string()));
    if (!placement)
        return false;
    Restore(*placement);
    return true;
}

WindowPlacement PlacementKeeper::Current() const
{
    WindowPlacement placement;
    const std::optional<NormalFrame> normal = FollowedNormalFrame(m_window.GetHandle());
    placement.rect = normal && !normal->frame.IsEmpty() ? normal->frame : m_window.GetRect();
    placement.maximised = normal && normal->maximised && !m_window.IsIconized();
    // Shown normal, the frame as the display has it now, to its last pixel, or as the toolkit has it while
    // the display has not yet taken a size the program gave.
    wxRect frame;
    if (!placement.maximised && m_window.IsShown() && !m_window.IsMaximized() && !m_window.IsIconized())
        placement.rect = FrameOnScreen(m_window, frame) ? frame : m_window.GetRect();
    return placement;
}

void PlacementKeeper::Store(IniFile& profile, const std::string& key) const
{
    profile.SetString(WindowPlacement::kSection, key, Current().Format());
}
