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

bool ShowAsPlaced(wxTopLevelWindow& window)
{
    const wxRect place = window.GetRect();
    const wxSize inside = window.GetClientSize();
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
