#include "WindowOnScreen.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// One wait for the map of one window; the toolkit frees it when the handler is disconnected.
struct MapWait {
    wxWeakRef<wxTopLevelWindow> window;
    std::function<void()> task;
    gulong handler = 0;
};

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* wait = static_cast<MapWait*>(data);
    if (wxTopLevelWindow* window = wait->window.get())
        window->CallAfter(std::move(wait->task));
    // Frees the wait: nothing of it is used after this line.
    g_signal_handler_disconnect(widget, wait->handler);
    return FALSE;
}

void FreeWait(gpointer data, GClosure*)
{
    delete static_cast<MapWait*>(data);
}

} // namespace

bool IsOnScreen(const wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    return window.IsShown() && shown && gtk_widget_get_mapped(widget) && gdk_window_is_viewable(shown);
}

void CallWhenOnScreen(wxTopLevelWindow& window, std::function<void()> task)
{
    GtkWidget* widget = window.GetHandle();
    if (IsOnScreen(window) || !widget) {
        window.CallAfter(std::move(task));
        return;
    }
    auto* wait = new MapWait{&window, std::move(task), 0};
    wait->handler = g_signal_connect_data(widget, "map-event", G_CALLBACK(OnMapped), wait, FreeWait, GConnectFlags(0));
}
