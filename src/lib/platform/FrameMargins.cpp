/*
 * Reads the frame margins from the window's _NET_FRAME_EXTENTS property on X11, and gives zero
 * margins on other displays.
 */
#include "FrameMargins.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>

std::optional<FrameMargins> ToldFrameMargins(GdkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_window_get_display(window))) {
        GdkAtom property = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
        // A manager that does not list the hint will never set the property, so zero margins are
        // the final answer, while an empty result means ask again later.
        if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window), property))
            return FrameMargins{};
        GdkAtom type = nullptr;
        gint format = 0;
        gint length = 0;
        guchar* data = nullptr;
        std::optional<FrameMargins> margins;
        // Four 32-bit values, which the toolkit hands over as longs.
        if (gdk_property_get(window, property, gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &type,
                             &format, &length, &data) &&
            format == 32 && length >= gint(4 * sizeof(gulong))) {
            const auto* values = reinterpret_cast<const gulong*>(data);
            const int scale = std::max(1, gdk_window_get_scale_factor(window));
            // The property's order is left, right, top, bottom, in device pixels; at scale 2 a top
            // of 74 becomes 37.
            margins = FrameMargins{int(values[0]) / scale, int(values[1]) / scale, int(values[2]) / scale,
                                   int(values[3]) / scale};
        }
        g_free(data);
        return margins;
    }
#endif
    return FrameMargins{};
}
