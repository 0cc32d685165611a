#include "WindowPlacement.h"

#include "DialogCentring.h"
#include "IniFile.h"
#include "MonitorFit.h"
#include "TextUtils.h"
#include "WindowOnScreen.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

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

namespace {

// One window to maximise once the display shows it at its normal frame; freed with the first handler.
struct MaximiseWait {
    GtkWidget* widget = nullptr;
    wxWeakRef<wxTopLevelWindow> window;
    gulong changed = 0;
    gulong stateChanged = 0;
    guint pending = 0;
};

// Once the toolkit has taken in the display's reports.
gboolean MaximiseIfFramed(gpointer data)
{
    auto* wait = static_cast<MaximiseWait*>(data);
    wait->pending = 0;
    GdkWindow* shown = gtk_widget_get_window(wait->widget);
    wxTopLevelWindow* window = wait->window.get();
    if (!shown || !window)
        return G_SOURCE_REMOVE;
    const GdkWindowState state = gdk_window_get_state(shown);
    // A manager that starts the window minimised maps nothing: it keeps the frame the window was given.
    bool now = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    if (!now && IsMappedOnDisplay(wait->widget)) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(shown, &frame);
        now = wxSize(frame.width, frame.height) == window->GetSize();
    }
    if (now) {
        g_signal_handler_disconnect(wait->widget, wait->stateChanged);
        // Frees the wait: nothing of it is used after this line.
        g_signal_handler_disconnect(wait->widget, wait->changed);
        window->Maximize();
    }
    return G_SOURCE_REMOVE;
}

gboolean OnWaitingWindowChanged(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* wait = static_cast<MaximiseWait*>(data);
    if (!wait->pending)
        wait->pending = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, MaximiseIfFramed, wait, nullptr);
    return FALSE;
}

void FreeWait(gpointer data, GClosure*)
{
    auto* wait = static_cast<MaximiseWait*>(data);
    if (wait->pending)
        g_source_remove(wait->pending);
    delete wait;
}

// Maximised before the toolkit has fitted its area to the manager's frame, the window's normal frame would
// be the one the toolkit guessed, which the manager would keep for un-maximising: it is maximised once the
// display shows it at the frame the toolkit means.
void MaximiseOnceFramed(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget)
        return;
    auto* wait = new MaximiseWait{widget, &window};
    wait->changed = g_signal_connect_data(widget, "configure-event", G_CALLBACK(OnWaitingWindowChanged), wait,
                                          FreeWait, GConnectFlags(0));
    wait->stateChanged = g_signal_connect(widget, "window-state-event", G_CALLBACK(OnWaitingWindowChanged), wait);
    // A window the display shows at its frame already reports nothing more.
    OnWaitingWindowChanged(widget, nullptr, wait);
}

} // namespace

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
    bool sized = false;
    if (!dialog) {
        m_window.SetSize(frame);
    } else if (!placement.maximised) {
        sized = PlaceFrame(m_window, frame);
    } else {
        sized = SizeToFrame(m_window, frame.GetSize());
        m_window.Move(frame.GetPosition());
    }
    FollowNormalFrame(m_window, {frame, placement.maximised});
    if (!placement.maximised)
        return;
    if (sized && !m_window.IsShown()) {
        m_window.Maximize();
        return;
    }
    MaximiseOnceFramed(m_window);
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
