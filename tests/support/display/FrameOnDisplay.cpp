/*
 * Answers what the X server and the window manager have really done with a GTK window: whether it
 * is shown and framed, where its frame lies and whether it fills the work area. MaximisedOnDisplay
 * combines the other queries. Since a window manager acts some time after a request, PollFromLoop
 * repeats a check from the running GLib main loop until it holds or time is up.
 */
#include "FrameOnDisplay.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <utility>

bool WindowManagerOnDisplay()
{
    GdkScreen* screen = gdk_screen_get_default();
    return screen && GDK_IS_X11_SCREEN(screen) &&
           gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

bool IsFramedOnDisplay(GtkWidget* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(window) : nullptr;
    if (!shown || !GDK_IS_X11_WINDOW(shown))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(shown);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, GDK_WINDOW_XID(shown), &attributes) || attributes.map_state != IsViewable)
        return false;
    GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
    // A window manager that does not announce frame extents can't be asked for them, so being
    // viewable has to do.
    if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(shown), extents))
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The property holds four numbers, one for each side. While it is not set, the call still
    // succeeds but with a count of 0, so the count decides.
    const bool framed = XGetWindowProperty(display, GDK_WINDOW_XID(shown), gdk_x11_atom_to_xatom(extents), 0, 4, False,
                                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                        count == 4;
    if (data)
        XFree(data);
    return framed;
}

FrameRect FrameOnDisplay(GtkWidget* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(window) : nullptr;
    if (!shown)
        return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return {frame.x, frame.y, frame.width, frame.height};
}

FrameRect WorkAreaOf(GtkWidget* window)
{
    GdkDisplay* display = gtk_widget_get_display(window);
    GdkWindow* shown = gtk_widget_get_window(window);
    // A window not yet realized has no GdkWindow to locate, so the primary monitor stands in; with
    // no monitor the area is all zeros.
    GdkMonitor* monitor =
        shown ? gdk_display_get_monitor_at_window(display, shown) : gdk_display_get_primary_monitor(display);
    GdkRectangle area = {0, 0, 0, 0};
    if (monitor)
        gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.width, area.height};
}

bool MaximisedOnDisplay(GtkWidget* window)
{
    // The frame check comes first because it also ensures that the GdkWindow exists. The state
    // flag alone is not enough: the frame must match the work area too.
    if (!IsFramedOnDisplay(window) || !(gdk_window_get_state(gtk_widget_get_window(window)) & GDK_WINDOW_STATE_MAXIMIZED))
        return false;
    const FrameRect frame = FrameOnDisplay(window);
    const FrameRect area = WorkAreaOf(window);
    return frame.x == area.x && frame.y == area.y && frame.width == area.width && frame.height == area.height;
}

int OffCentre(const FrameRect& inner, const FrameRect& outer)
{
    // Compares doubled centres to stay in whole numbers: x 100 and width 301 inside x 0 and width
    // 500 gives |200 + 301 - 500| / 2 = 0, so half a pixel counts as centred.
    const int dx = std::abs(2 * inner.x + inner.width - 2 * outer.x - outer.width) / 2;
    const int dy = std::abs(2 * inner.y + inner.height - 2 * outer.y - outer.height) / 2;
    return dx > dy ? dx : dy;
}

namespace {

struct Poll {
    std::function<bool()> ready;
    std::function<void()> done;
    gint64 giveUp = 0;
};

gboolean PollOnce(gpointer data)
{
    auto* poll = static_cast<Poll*>(data);
    if (!poll->ready() && g_get_monotonic_time() < poll->giveUp)
        return G_SOURCE_CONTINUE;
    // Called after a timeout as well as after success, so done must check for itself which it was.
    poll->done();
    delete poll;
    return G_SOURCE_REMOVE;
}

} // namespace

void PollFromLoop(std::function<bool()> ready, std::function<void()> done)
{
    // Returns at once; PollOnce owns and deletes the Poll. Whatever the two functions refer to
    // must live until done has run, which may take 30 seconds or more.
    auto* poll = new Poll{std::move(ready), std::move(done), g_get_monotonic_time() + 30 * G_USEC_PER_SEC};
    g_timeout_add(10, &PollOnce, poll);
}
