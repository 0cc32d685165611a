#include "WindowOnScreen.h"

#include "FrameMargins.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>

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

bool IsMappedOnDisplay(GtkWidget* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(window) : nullptr;
    if (!shown || !gdk_window_is_viewable(shown))
        return false;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(shown)) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown), &attributes) &&
               attributes.map_state == IsViewable;
    }
#endif
    return true;
}

namespace {

const char* const kFollowedFrame = "tavorin-normal-frame";

// One window's normal frame; the toolkit frees it with the window.
struct FrameFollow {
    GtkWidget* window = nullptr;
    NormalFrame normal;
    // The last frame taken that did not cover the work area, before the one taken last.
    wxRect before;
    guint pending = 0;
};

const GdkWindowState kNotNormal = GdkWindowState(GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN |
                                                 GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                                 GDK_WINDOW_STATE_TILED);

// Whether the frame covers the whole work area of the window's monitor, as a maximised one does.
bool CoversWorkArea(GdkWindow* shown, const wxRect& frame)
{
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(shown), shown);
    if (!monitor || frame.IsEmpty())
        return false;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return frame.Contains(wxRect(area.x, area.y, area.width, area.height));
}

// Once the reports of a change are in: a manager that maximises a window may report its new frame before
// its new state, and the other way round.
gboolean TakeFrame(gpointer data)
{
    auto* follow = static_cast<FrameFollow*>(data);
    follow->pending = 0;
    GdkWindow* shown = gtk_widget_get_window(follow->window);
    if (!shown || !IsMappedOnDisplay(follow->window))
        return G_SOURCE_REMOVE;
    const GdkWindowState state = gdk_window_get_state(shown);
    if (state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN))
        return G_SOURCE_REMOVE;
    follow->normal.maximised = (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) != 0;
    if (!(state & kNotNormal)) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(shown, &frame);
        // A manager maximising a window may report its new size, its new margins and its new state one after
        // another: frames taken on the way cover the work area, and the one before them is kept.
        if (!CoversWorkArea(shown, follow->normal.frame))
            follow->before = follow->normal.frame;
        follow->normal.frame = wxRect(frame.x, frame.y, frame.width, frame.height);
    } else if (follow->normal.maximised && CoversWorkArea(shown, follow->normal.frame) &&
               !follow->before.IsEmpty()) {
        // The frame last taken was the maximised one on its way, reported before the state that said so: the
        // manager returns to the one before.
        follow->normal.frame = follow->before;
    }
    return G_SOURCE_REMOVE;
}

gboolean OnFollowedWindowChanged(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* follow = static_cast<FrameFollow*>(data);
    if (!follow->pending)
        follow->pending = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, TakeFrame, follow, nullptr);
    return FALSE;
}

void FreeFollow(gpointer data)
{
    auto* follow = static_cast<FrameFollow*>(data);
    if (follow->pending)
        g_source_remove(follow->pending);
    delete follow;
}

} // namespace

void FollowNormalFrame(wxTopLevelWindow& window, const NormalFrame& given)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget)
        return;
    if (auto* follow = static_cast<FrameFollow*>(g_object_get_data(G_OBJECT(widget), kFollowedFrame))) {
        follow->normal = given;
        follow->before = wxRect();
        return;
    }
    auto* follow = new FrameFollow;
    follow->window = widget;
    follow->normal = given;
    // Freed after the window's handlers are gone.
    g_object_set_data_full(G_OBJECT(widget), kFollowedFrame, follow, FreeFollow);
    gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
    for (const char* signal : {"configure-event", "window-state-event", "map-event", "property-notify-event"})
        g_signal_connect(widget, signal, G_CALLBACK(OnFollowedWindowChanged), follow);
}

std::optional<NormalFrame> FollowedNormalFrame(GtkWidget* window)
{
    auto* follow = window ? static_cast<FrameFollow*>(g_object_get_data(G_OBJECT(window), kFollowedFrame)) : nullptr;
    if (!follow)
        return std::nullopt;
    // Asked for, the reports in so far are taken.
    if (follow->pending) {
        g_source_remove(follow->pending);
        TakeFrame(follow);
    }
    return follow->normal;
}

bool FrameToComeBack(GtkWidget* window, wxRect& frame)
{
    const std::optional<NormalFrame> normal = FollowedNormalFrame(window);
    if (!normal || normal->maximised || normal->frame.IsEmpty())
        return false;
    frame = normal->frame;
    return true;
}

#ifdef GDK_WINDOWING_X11
namespace {

const char* const kHeldPlace = "tavorin-held-place";

// The place and frame size of a window the toolkit holds back until the manager tells its frame.
struct HeldPlace {
    wxRect frame;
    bool placed = false;
};

// The toolkit shows the window it held back as it takes in the frame the manager tells, before the
// window gets the report: the window's own area is given the frame's size less those margins just before,
// as the manager takes it when it maps the window. A window that comes up maximised returns to that size.
GdkFilterReturn SizeHeldWindow(GdkXEvent* native, GdkEvent*, gpointer data)
{
    auto* widget = static_cast<GtkWidget*>(data);
    const XEvent* event = static_cast<const XEvent*>(native);
    GdkWindow* held = gtk_widget_get_window(widget);
    if (event->type != PropertyNotify ||
        event->xproperty.atom != gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(held),
                                                                        "_NET_FRAME_EXTENTS"))
        return GDK_FILTER_CONTINUE;
    gdk_window_remove_filter(held, SizeHeldWindow, widget);
    const auto* place = static_cast<const HeldPlace*>(g_object_get_data(G_OBJECT(widget), kHeldPlace));
    const std::optional<FrameMargins> margins = ToldFrameMargins(held);
    if (place && margins && !gtk_widget_get_visible(widget)) {
        const int width = std::max(1, place->frame.width - margins->left - margins->right);
        const int height = std::max(1, place->frame.height - margins->top - margins->bottom);
        if (place->placed)
            gdk_window_move_resize(held, place->frame.x, place->frame.y, width, height);
        else
            gdk_window_resize(held, width, height);
    }
    g_object_set_data(G_OBJECT(widget), kHeldPlace, nullptr);
    return GDK_FILTER_CONTINUE;
}

} // namespace
#endif

bool ShowAsPlaced(wxTopLevelWindow& window)
{
    const wxRect place = window.GetRect();
    GtkWidget* widget = window.GetHandle();
    // The toolkit's own idea of a window never mapped leaves out the frame it guessed, or counts the frame
    // alone once the manager told it: the frame given is kept from the showing on.
    // A window whose keeper had no place for it stands where the manager puts it.
    const std::optional<NormalFrame> followed = FollowedNormalFrame(widget);
    if (widget && place.GetPosition() != wxDefaultPosition && (!followed || !followed->frame.IsEmpty()))
        FollowNormalFrame(window, {place, followed ? followed->maximised : window.IsMaximized()});
    const wxSize inside = window.GetClientSize();
    const bool changed = window.Show();
    GdkWindow* held = widget ? gtk_widget_get_window(widget) : nullptr;
    if (changed && held && !gtk_widget_get_visible(widget)) {
        // The toolkit's window stands for the area inside the frame, whose corner the manager puts at
        // the place asked for.
        const bool placed = place.GetPosition() != wxDefaultPosition;
        if (!placed)
            gdk_window_resize(held, inside.x, inside.y);
        else
            gdk_window_move_resize(held, place.x, place.y, inside.x, inside.y);
#ifdef GDK_WINDOWING_X11
        if (GDK_IS_X11_WINDOW(held)) {
            g_object_set_data_full(G_OBJECT(widget), kHeldPlace, new HeldPlace{place, placed},
                                   [](gpointer data) { delete static_cast<HeldPlace*>(data); });
            gdk_window_add_filter(held, SizeHeldWindow, widget);
        }
#endif
    }
    return changed;
}
