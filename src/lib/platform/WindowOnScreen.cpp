#include "WindowOnScreen.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// One wait for one window; the toolkit frees it with the last of its handlers.
struct MapWait {
    wxWeakRef<wxTopLevelWindow> window;
    std::function<void()> task;
    gulong mapped = 0;
    gulong minimised = 0;
    guint bound = 0;
};

// Hands the task to the window's loop once, and ends the wait.
void Finish(GtkWidget* widget, MapWait* wait)
{
    if (wait->bound != 0)
        g_source_remove(wait->bound);
    wait->bound = 0;
    if (wxTopLevelWindow* window = wait->window.get())
        window->CallAfter(std::move(wait->task));
    g_signal_handler_disconnect(widget, wait->minimised);
    // Frees the wait: nothing of it is used after this line.
    g_signal_handler_disconnect(widget, wait->mapped);
}

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    Finish(widget, static_cast<MapWait*>(data));
    return FALSE;
}

gboolean OnStateChanged(GtkWidget* widget, GdkEventWindowState* event, gpointer data)
{
    if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
        Finish(widget, static_cast<MapWait*>(data));
    return FALSE;
}

gboolean OnBound(gpointer data)
{
    auto* wait = static_cast<MapWait*>(data);
    wait->bound = 0;
    if (wxTopLevelWindow* window = wait->window.get())
        Finish(window->GetHandle(), wait);
    return G_SOURCE_REMOVE;
}

void FreeWait(gpointer data, GClosure*)
{
    auto* wait = static_cast<MapWait*>(data);
    if (wait->bound != 0)
        g_source_remove(wait->bound);
    delete wait;
}

} // namespace

bool IsOnScreen(const wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    return window.IsShown() && shown && gtk_widget_get_mapped(widget) && gdk_window_is_viewable(shown);
}

void CallWhenOnScreen(wxTopLevelWindow& window, std::function<void()> task, std::chrono::milliseconds bound)
{
    GtkWidget* widget = window.GetHandle();
    if (IsOnScreen(window) || !widget) {
        window.CallAfter(std::move(task));
        return;
    }
    auto* wait = new MapWait{&window, std::move(task)};
    wait->mapped = g_signal_connect_data(widget, "map-event", G_CALLBACK(OnMapped), wait, FreeWait, GConnectFlags(0));
    wait->minimised = g_signal_connect(widget, "window-state-event", G_CALLBACK(OnStateChanged), wait);
    wait->bound = g_timeout_add(guint(bound.count()), &OnBound, wait);
}

void ForgetLateMapping(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (window.IsShown() && widget && !gtk_widget_get_visible(widget))
        window.Hide();
}

namespace {

const char* const kPlacedFrame = "tavorin-placed-frame";

// A window on the screen that fills none of it is kept at its frame as the display has it.
gboolean OnPlacedWindowChanged(GtkWidget* widget, GdkEvent*, gpointer)
{
    GdkWindow* shown = gtk_widget_get_window(widget);
    auto* frame = static_cast<GdkRectangle*>(g_object_get_data(G_OBJECT(widget), kPlacedFrame));
    if (frame && shown && gdk_window_is_viewable(shown) &&
        !(gdk_window_get_state(shown) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN |
                                         GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)))
        gdk_window_get_frame_extents(shown, frame);
    return FALSE;
}

// The toolkit's own idea of a window never mapped leaves out the frame it guessed, or counts the frame
// alone once the manager told it: the frame given is kept from the showing on.
void KeepPlacedFrame(wxTopLevelWindow& window, const wxRect& place)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || window.IsMaximized() || window.IsFullScreen() || place.GetPosition() == wxDefaultPosition)
        return;
    const bool followed = g_object_get_data(G_OBJECT(widget), kPlacedFrame) != nullptr;
    g_object_set_data_full(G_OBJECT(widget), kPlacedFrame, new GdkRectangle{place.x, place.y, place.width, place.height},
                           [](gpointer frame) { delete static_cast<GdkRectangle*>(frame); });
    if (!followed)
        g_signal_connect(widget, "configure-event", G_CALLBACK(OnPlacedWindowChanged), nullptr);
}

} // namespace

bool FrameToComeBack(GtkWidget* window, wxRect& frame)
{
    GdkWindow* shown = window ? gtk_widget_get_window(window) : nullptr;
    const auto* placed =
        window ? static_cast<const GdkRectangle*>(g_object_get_data(G_OBJECT(window), kPlacedFrame)) : nullptr;
    if (!placed ||
        (shown && (gdk_window_get_state(shown) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))))
        return false;
    frame = wxRect(placed->x, placed->y, placed->width, placed->height);
    return true;
}

bool ShowAsPlaced(wxTopLevelWindow& window)
{
    const wxRect place = window.GetRect();
    const wxSize inside = window.GetClientSize();
    KeepPlacedFrame(window, place);
    const bool changed = window.Show();
    GtkWidget* widget = window.GetHandle();
    GdkWindow* held = widget ? gtk_widget_get_window(widget) : nullptr;
    if (changed && held && !gtk_widget_get_visible(widget)) {
        // The toolkit's window stands for the area inside the frame, whose corner the manager puts at
        // the place asked for.
        if (place.GetPosition() == wxDefaultPosition)
            gdk_window_resize(held, inside.x, inside.y);
        else
            gdk_window_move_resize(held, place.x, place.y, inside.x, inside.y);
    }
    return changed;
}
