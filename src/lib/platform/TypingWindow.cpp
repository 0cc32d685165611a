#include "TypingWindow.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

// Keys reaching one top-level window handed to another until that one has the keyboard.
struct KeyHandOver {
    GtkWidget* from = nullptr;
    GtkWidget* to = nullptr;
    gulong fromEvent = 0;
    guint pressSignal = 0;
    gulong pressHook = 0;
    gulong toMapped = 0;
    gulong toFocused = 0;
    gulong toHidden = 0;
};

void OnGone(gpointer data, GObject* gone);

void End(KeyHandOver* handOver)
{
    g_signal_remove_emission_hook(handOver->pressSignal, handOver->pressHook);
    if (handOver->from) {
        g_signal_handler_disconnect(handOver->from, handOver->fromEvent);
        g_object_weak_unref(G_OBJECT(handOver->from), OnGone, handOver);
    }
    if (handOver->to) {
        g_signal_handler_disconnect(handOver->to, handOver->toMapped);
        g_signal_handler_disconnect(handOver->to, handOver->toFocused);
        g_signal_handler_disconnect(handOver->to, handOver->toHidden);
        g_object_weak_unref(G_OBJECT(handOver->to), OnGone, handOver);
    }
    delete handOver;
}

void OnGone(gpointer data, GObject* gone)
{
    auto* handOver = static_cast<KeyHandOver*>(data);
    if (G_OBJECT(handOver->from) == gone)
        handOver->from = nullptr;
    if (G_OBJECT(handOver->to) == gone)
        handOver->to = nullptr;
    End(handOver);
}

// A key goes to the top-level window before any control of it.
gboolean OnFromEvent(GtkWidget*, GdkEvent* event, gpointer data)
{
    auto* handOver = static_cast<KeyHandOver*>(data);
    if (event->type != GDK_KEY_PRESS && event->type != GDK_KEY_RELEASE)
        return FALSE;
    GdkWindow* target = gtk_widget_get_window(handOver->to);
    if (!target)
        return FALSE;
    // Sent to the window, whose focused control takes it as a key typed there.
    GdkEvent* key = gdk_event_copy(event);
    g_object_unref(key->key.window);
    key->key.window = GDK_WINDOW(g_object_ref(target));
    gtk_main_do_event(key);
    gdk_event_free(key);
    return TRUE;
}

// A click anywhere in the window the keys came to: the user works there again.
gboolean OnPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    auto* handOver = static_cast<KeyHandOver*>(data);
    auto* widget = count > 0 ? static_cast<GtkWidget*>(g_value_get_object(&values[0])) : nullptr;
    if (widget && handOver->from && gtk_widget_get_toplevel(widget) == handOver->from)
        End(handOver); // removes this hook, which the emission allows
    return TRUE;
}

gboolean OnToMapped(GtkWidget* widget, GdkEvent*, gpointer)
{
    // Asked for with the time of the user's last key or click, which a manager's focus stealing
    // prevention weighs against the window the user was working in.
    gtk_window_present(GTK_WINDOW(widget));
    return FALSE;
}

gboolean OnToFocused(GtkWidget*, GdkEvent*, gpointer data)
{
    End(static_cast<KeyHandOver*>(data));
    return FALSE;
}

void OnToHidden(GtkWidget*, gpointer data)
{
    End(static_cast<KeyHandOver*>(data));
}

} // namespace

void BringUpForTyping(wxTopLevelWindow& window, wxWindow* focus, wxTopLevelWindow& from)
{
    if (focus)
        focus->SetFocus();
    GtkWidget* to = window.GetHandle();
    GtkWidget* source = from.GetHandle();
    if (!to || !source || to == source || gtk_window_is_active(GTK_WINDOW(to)))
        return;
    auto* handOver = new KeyHandOver;
    handOver->from = source;
    handOver->to = to;
    g_object_weak_ref(G_OBJECT(source), OnGone, handOver);
    g_object_weak_ref(G_OBJECT(to), OnGone, handOver);
    handOver->fromEvent = g_signal_connect(source, "event", G_CALLBACK(OnFromEvent), handOver);
    handOver->pressSignal = g_signal_lookup("button-press-event", GTK_TYPE_WIDGET);
    handOver->pressHook = g_signal_add_emission_hook(handOver->pressSignal, 0, OnPress, handOver, nullptr);
    handOver->toMapped = g_signal_connect(to, "map-event", G_CALLBACK(OnToMapped), handOver);
    handOver->toFocused = g_signal_connect(to, "focus-in-event", G_CALLBACK(OnToFocused), handOver);
    handOver->toHidden = g_signal_connect(to, "hide", G_CALLBACK(OnToHidden), handOver);
    // Once the display has mapped it; the toolkit maps it in its own time.
    if (GdkWindow* shown = gtk_widget_get_window(to); shown && gdk_window_is_viewable(shown))
        gtk_window_present(GTK_WINDOW(to));
}
