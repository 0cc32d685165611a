#include "DialogCentring.h"

#include "PopupPlacement.h"
#include "WindowOnScreen.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// What a window manager puts around a window's own area.
struct FrameMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The margins of the last dialog of each kind the manager framed: it gives a resizable window
// handles a fixed-size one lacks.
std::optional<FrameMargins>& LastFramed(bool resizable)
{
    static std::optional<FrameMargins> framed[2];
    return framed[resizable ? 1 : 0];
}

// The margins the manager framed the window with; none while a manager that tells them has not done
// so yet. Without such a manager a window has no frame.
std::optional<FrameMargins> MarginsOf(GdkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_window_get_display(window))) {
        GdkAtom property = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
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
            margins = FrameMargins{int(values[0]) / scale, int(values[1]) / scale, int(values[2]) / scale,
                                   int(values[3]) / scale};
        }
        g_free(data);
        return margins;
    }
#endif
    return FrameMargins{};
}

// The window's frame as the display has it, while the window is on the screen.
std::optional<GdkRectangle> FrameOnScreen(GtkWindow* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (!shown || !gdk_window_is_viewable(shown) ||
        (gdk_window_get_state(shown) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)))
        return std::nullopt;
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return frame;
}

GdkRectangle WorkAreaFor(GtkWindow* dialog, GtkWindow* parent)
{
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(dialog));
    GdkWindow* at = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    GdkMonitor* monitor = at ? gdk_display_get_monitor_at_window(display, at) : nullptr;
    if (!monitor)
        monitor = gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area = {0, 0, 0, 0};
    if (monitor)
        gdk_monitor_get_workarea(monitor, &area);
    return area;
}

// Where the frame of a dialog of this outer size has its top-left corner.
GdkPoint CentredCorner(GtkWindow* dialog, int width, int height)
{
    GtkWindow* parent = gtk_window_get_transient_for(dialog);
    const GdkRectangle area = WorkAreaFor(dialog, parent);
    // A minimised parent that the manager brings back with its dialog comes back where it was: the dialog
    // comes up there at once rather than in the middle of the screen first. A manager may draw a window
    // coming back from minimised from off the screen.
    std::optional<GdkRectangle> frame = FrameOnScreen(parent);
    wxRect coming;
    if (!frame && parent && FrameToComeBack(GTK_WIDGET(parent), coming))
        frame = GdkRectangle{coming.x, coming.y, coming.width, coming.height};
    const GdkRectangle over = frame && gdk_rectangle_intersect(&*frame, &area, nullptr) ? *frame : area;
    const auto within = [](int place, int length, int from, int span) {
        return std::max(from, std::min(place, from + span - length));
    };
    return {within(over.x + (over.width - width) / 2, width, area.x, area.width),
            within(over.y + (over.height - height) / 2, height, area.y, area.height)};
}

// Where the frame of a popup of this outer size has its top-left corner: at the point, unless it would
// reach the primary monitor's work area's right or bottom edge.
GdkPoint CornerAt(GtkWindow* popup, const GdkPoint& point, int width, int height)
{
    const GdkRectangle area = WorkAreaFor(popup, nullptr);
    const wxPoint corner =
        PlacePopup(wxPoint(point.x, point.y), wxSize(width, height), wxRect(area.x, area.y, area.width, area.height));
    return {corner.x, corner.y};
}

// One dialog being kept in the middle, and the parent it stands over, or a popup at a point; the toolkit
// frees it with the dialog's last handler.
struct Centring {
    GtkWindow* dialog = nullptr;
    std::optional<GdkPoint> at;
    // Cleared by the toolkit when the parent goes.
    GtkWidget* parent = nullptr;
    bool resizable = false;
    // The corners asked for so far: the display reports one of them until someone else moves the dialog.
    // The first report of the dialog in its frame may stand elsewhere: the toolkit maps the first window
    // it holds back at the screen's corner, and a manager may ignore the corner asked for.
    std::vector<GdkPoint> asked;
    bool framed = false;
    // A resizable dialog that has stood as placed: changes of its size from then on are the user's.
    bool settled = false;
    int width = 0;
    int height = 0;
    gulong changed = 0;
    gulong mapped = 0;
    gulong hidden = 0;
    gulong parentChanged = 0;
    gulong parentMapped = 0;
    gulong parentState = 0;
    // The corner to move to once the toolkit has sent the size changes the same report led to.
    GdkPoint pending = {0, 0};
    guint pendingMove = 0;

    bool Asked(const GdkPoint& corner) const
    {
        return std::any_of(asked.begin(), asked.end(),
                           [&](const GdkPoint& p) { return p.x == corner.x && p.y == corner.y; });
    }
};

gboolean MovePending(gpointer data)
{
    auto* centring = static_cast<Centring*>(data);
    centring->pendingMove = 0;
    gtk_window_move(centring->dialog, centring->pending.x, centring->pending.y);
    return G_SOURCE_REMOVE;
}

// Asks for the corner where a dialog of this outer size stands, unless it stands there already.
void Place(Centring& centring, int width, int height, const GdkPoint* standing)
{
    const GdkPoint corner = centring.at ? CornerAt(centring.dialog, *centring.at, width, height)
                                        : CentredCorner(centring.dialog, width, height);
    centring.width = width;
    centring.height = height;
    if (!centring.Asked(corner))
        centring.asked.push_back(corner);
    if (standing && standing->x == corner.x && standing->y == corner.y)
        return;
    // The frame's corner: the toolkit's windows keep the north-west gravity.
    if (!standing) {
        gtk_window_move(centring.dialog, corner.x, corner.y);
        return;
    }
    // A window on the display is moved after the toolkit has asked for the size the same report made
    // the program give it (a frame told late): a move asked for first is taken for the answer to that
    // size, which the display then never gives.
    centring.pending = corner;
    if (!centring.pendingMove)
        centring.pendingMove = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, MovePending, &centring, nullptr);
}

void Stop(Centring* centring)
{
    GtkWidget* widget = GTK_WIDGET(centring->dialog);
    g_signal_handler_disconnect(widget, centring->hidden);
    g_signal_handler_disconnect(widget, centring->mapped);
    // Frees the centring: nothing of it is used after this line.
    g_signal_handler_disconnect(widget, centring->changed);
}

// Places the dialog again from where and how large the display has it in its frame, or ends the
// centring when someone else has moved it. A settled dialog is placed again only when its parent moved.
void Follow(Centring* centring, bool parentMoved)
{
    GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(centring->dialog));
    const std::optional<FrameMargins> margins = shown ? MarginsOf(shown) : std::nullopt;
    if (!margins)
        return;
    LastFramed(centring->resizable) = *margins;
    GdkPoint standing = {0, 0};
    gdk_window_get_origin(shown, &standing.x, &standing.y);
    standing.x -= margins->left;
    standing.y -= margins->top;
    const int width = gdk_window_get_width(shown) + margins->left + margins->right;
    const int height = gdk_window_get_height(shown) + margins->top + margins->bottom;
    const bool first = !centring->framed;
    centring->framed = true;
    if (!first && !centring->Asked(standing)) {
        Stop(centring);
        return;
    }
    // Where the display first framed it is no one's move: it may report that place again before the
    // move asked for now is done.
    if (first && !centring->Asked(standing))
        centring->asked.insert(centring->asked.begin(), standing);
    if (!centring->settled || parentMoved)
        Place(*centring, width, height, &standing);
    const GdkPoint& last = centring->asked.back();
    if (centring->resizable && last.x == standing.x && last.y == standing.y)
        centring->settled = true;
}

gboolean OnDialogPlaced(GtkWidget*, GdkEvent*, gpointer data)
{
    Follow(static_cast<Centring*>(data), false);
    return FALSE;
}

// The parent may come on the screen, move or go after the dialog came: a minimised one that a manager
// brings back with its dialog, or minimises only once it was shown.
gboolean OnParentPlaced(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* centring = static_cast<Centring*>(data);
    if (centring->framed)
        Follow(centring, true);
    return FALSE;
}

void OnHidden(GtkWidget*, gpointer data)
{
    Stop(static_cast<Centring*>(data));
}

void FreeCentring(gpointer data, GClosure*)
{
    auto* centring = static_cast<Centring*>(data);
    if (centring->pendingMove)
        g_source_remove(centring->pendingMove);
    if (centring->parent) {
        g_signal_handler_disconnect(centring->parent, centring->parentChanged);
        g_signal_handler_disconnect(centring->parent, centring->parentMapped);
        g_signal_handler_disconnect(centring->parent, centring->parentState);
        g_object_remove_weak_pointer(G_OBJECT(centring->parent), reinterpret_cast<gpointer*>(&centring->parent));
    }
    delete centring;
}

void KeepPlaced(GtkWindow* dialog, std::optional<GdkPoint> at)
{
    GtkWidget* widget = GTK_WIDGET(dialog);
    auto* centring = new Centring;
    centring->dialog = dialog;
    centring->at = at;
    centring->resizable = gtk_window_get_resizable(dialog);
    // Until the manager has framed the dialog: as the last one of its kind, else as its parent.
    std::optional<FrameMargins> margins = LastFramed(centring->resizable);
    GtkWindow* parent = gtk_window_get_transient_for(dialog);
    if (!margins && FrameOnScreen(parent))
        margins = MarginsOf(gtk_widget_get_window(GTK_WIDGET(parent)));
    const FrameMargins frame = margins.value_or(FrameMargins{});
    int width = 0;
    int height = 0;
    gtk_window_get_size(dialog, &width, &height);
    Place(*centring, width + frame.left + frame.right, height + frame.top + frame.bottom, nullptr);
    centring->changed = g_signal_connect_data(widget, "configure-event", G_CALLBACK(OnDialogPlaced), centring,
                                              FreeCentring, GConnectFlags(0));
    centring->mapped = g_signal_connect(widget, "map-event", G_CALLBACK(OnDialogPlaced), centring);
    centring->hidden = g_signal_connect(widget, "hide", G_CALLBACK(OnHidden), centring);
    if (parent && !at) {
        centring->parent = GTK_WIDGET(parent);
        g_object_add_weak_pointer(G_OBJECT(parent), reinterpret_cast<gpointer*>(&centring->parent));
        centring->parentChanged =
            g_signal_connect(parent, "configure-event", G_CALLBACK(OnParentPlaced), centring);
        centring->parentMapped = g_signal_connect(parent, "map-event", G_CALLBACK(OnParentPlaced), centring);
        centring->parentState = g_signal_connect(parent, "window-state-event", G_CALLBACK(OnParentPlaced), centring);
    }
}

void FindChooserIn(GtkWidget* widget, gpointer found)
{
    auto** chooser = static_cast<GtkWidget**>(found);
    if (*chooser)
        return;
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        *chooser = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FindChooserIn, found);
}

GtkWidget* FindChooser(GtkWidget* dialog)
{
    GtkWidget* chooser = nullptr;
    gtk_container_forall(GTK_CONTAINER(dialog), FindChooserIn, &chooser);
    return chooser;
}

// Once: the window is not on the display yet, so the corner is still the one it comes up at.
void OnChooserMapped(GtkWindow* dialog)
{
    g_signal_handlers_disconnect_by_func(FindChooser(GTK_WIDGET(dialog)), reinterpret_cast<gpointer>(OnChooserMapped),
                                         dialog);
    GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(dialog));
    if (shown && gdk_window_is_viewable(shown))
        return;
    std::optional<FrameMargins> margins = LastFramed(gtk_window_get_resizable(dialog));
    const FrameMargins frame = margins.value_or(FrameMargins{});
    int width = 0;
    int height = 0;
    gtk_window_get_size(dialog, &width, &height);
    const GdkPoint corner =
        CentredCorner(dialog, width + frame.left + frame.right, height + frame.top + frame.bottom);
    gtk_window_move(dialog, corner.x, corner.y);
}

} // namespace

void CentreOverParent(GtkWindow* dialog)
{
    KeepPlaced(dialog, std::nullopt);
    // A chooser to open takes its size as its chooser maps, before the window shows: placed for the size
    // it had before, it came up far off the middle.
    if (GTK_IS_FILE_CHOOSER_DIALOG(dialog))
        if (GtkWidget* chooser = FindChooser(GTK_WIDGET(dialog)))
            g_signal_connect_object(chooser, "map", G_CALLBACK(OnChooserMapped), dialog,
                                    GConnectFlags(G_CONNECT_AFTER | G_CONNECT_SWAPPED));
}

void CentreOverParent(wxTopLevelWindow& dialog)
{
    if (GtkWidget* widget = dialog.GetHandle())
        CentreOverParent(GTK_WINDOW(widget));
}

bool FrameOnScreen(wxTopLevelWindow& window, wxRect& frame)
{
    GtkWidget* widget = window.GetHandle();
    const std::optional<GdkRectangle> shown = widget ? FrameOnScreen(GTK_WINDOW(widget)) : std::nullopt;
    if (!shown)
        return false;
    // A size the program gave that the display has not taken yet is the toolkit's to tell.
    GdkWindow* inside = gtk_widget_get_window(widget);
    if (wxSize(gdk_window_get_width(inside), gdk_window_get_height(inside)) != window.GetClientSize())
        return false;
    frame = wxRect(shown->x, shown->y, shown->width, shown->height);
    return true;
}

void PlaceFrame(wxTopLevelWindow& dialog, const wxRect& frame)
{
    GtkWidget* widget = dialog.GetHandle();
    if (!widget)
        return;
    GtkWindow* window = GTK_WINDOW(widget);
    std::optional<FrameMargins> margins = LastFramed(gtk_window_get_resizable(window));
    GtkWindow* parent = gtk_window_get_transient_for(window);
    if (!margins && FrameOnScreen(parent))
        margins = MarginsOf(gtk_widget_get_window(GTK_WIDGET(parent)));
    const FrameMargins around = margins.value_or(FrameMargins{});
    dialog.SetClientSize(std::max(1, frame.width - around.left - around.right),
                         std::max(1, frame.height - around.top - around.bottom));
    KeepPlaced(window, GdkPoint{frame.x, frame.y});
}

void PlaceAtPoint(wxTopLevelWindow& popup, const wxPoint& point)
{
    if (GtkWidget* widget = popup.GetHandle())
        KeepPlaced(GTK_WINDOW(widget), GdkPoint{point.x, point.y});
}
