#include "DialogCentring.h"

#include "FrameMargins.h"
#include "PopupPlacement.h"
#include "WindowOnScreen.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#include <poll.h>
#endif
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The margins of the last dialog of each kind the manager framed: it gives a resizable window
// handles a fixed-size one lacks.
std::optional<FrameMargins>& LastFramed(bool resizable)
{
    static std::optional<FrameMargins> framed[2];
    return framed[resizable ? 1 : 0];
}

// The window's frame as the display has it, while the display shows the window.
std::optional<GdkRectangle> FrameOnScreen(GtkWindow* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (!shown || !IsMappedOnDisplay(GTK_WIDGET(window)) ||
        (gdk_window_get_state(shown) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)))
        return std::nullopt;
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return frame;
}

#ifdef GDK_WINDOWING_X11
struct AnswerAwaited {
    Window window;
    Atom property;
};

Bool IsAnswer(Display*, XEvent* event, XPointer data)
{
    const auto* awaited = reinterpret_cast<const AnswerAwaited*>(data);
    return event->type == PropertyNotify && event->xproperty.window == awaited->window &&
           event->xproperty.atom == awaited->property;
}
#endif

// The margins the manager says it will put around a dialog like this one, asked before the dialog shows, of
// a window made for the asking: a fixed-size window's frame can differ from a resizable one's (no handles),
// and the first dialog of a kind would otherwise come up a few pixels off and move once framed. None from
// a manager that does not answer.
std::optional<FrameMargins> AskMargins(GtkWindow* like)
{
    std::optional<FrameMargins> margins;
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(like));
    if (!GDK_IS_X11_SCREEN(screen) ||
        !gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
        return margins;
    GtkWindow* probe = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_type_hint(probe, gtk_window_get_type_hint(like));
    gtk_window_set_transient_for(probe, gtk_window_get_transient_for(like));
    gtk_widget_add_events(GTK_WIDGET(probe), GDK_PROPERTY_CHANGE_MASK);
    gtk_widget_realize(GTK_WIDGET(probe));
    GdkWindow* asking = gtk_widget_get_window(GTK_WIDGET(probe));
    // The manager tells a window of a size fixed by its hints apart.
    if (!gtk_window_get_resizable(like)) {
        GdkGeometry fixed{};
        fixed.min_width = fixed.max_width = 100;
        fixed.min_height = fixed.max_height = 100;
        gdk_window_set_geometry_hints(asking, &fixed, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }
    if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(like))) {
        GdkWMDecoration decorations;
        if (gdk_window_get_decorations(shown, &decorations))
            gdk_window_set_decorations(asking, decorations);
    }
    Display* display = GDK_WINDOW_XDISPLAY(asking);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = GDK_WINDOW_XID(asking);
    request.xclient.message_type =
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(asking), "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &request);
    XFlush(display);
    // The manager answers by setting the margins on the window asked for: the report of that is waited for,
    // at most a second from a manager that says it answers and does not.
    AnswerAwaited awaited{request.xclient.window,
                          gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(asking), "_NET_FRAME_EXTENTS")};
    const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC;
    XEvent answer;
    bool answered = false;
    while (!(answered = XCheckIfEvent(display, &answer, IsAnswer, reinterpret_cast<XPointer>(&awaited)))) {
        const gint64 left = until - g_get_monotonic_time();
        if (left <= 0)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(left / 1000) + 1);
    }
    if (answered)
        margins = ToldFrameMargins(asking);
    gtk_widget_destroy(GTK_WIDGET(probe));
#endif
    return margins;
}

// What the manager will put around the window before it has framed it: what it put around the last
// window of its kind, else what it says it will, else what it puts around the window it stands over (told
// also while that is minimised); none while nothing is known.
std::optional<FrameMargins> MarginsToExpect(GtkWindow* window)
{
    const bool resizable = gtk_window_get_resizable(window);
    std::optional<FrameMargins>& framed = LastFramed(resizable);
    GtkWindow* parent = gtk_window_get_transient_for(window);
    // The program's first window learns them from the manager as it shows. A manager that did not answer
    // is asked no more: each dialog would wait for it.
    static bool asked[2] = {false, false};
    if (!framed && parent && !std::exchange(asked[resizable ? 1 : 0], true))
        framed = AskMargins(window);
    if (framed)
        return framed;
    GdkWindow* over = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    if (over && !(gdk_window_get_state(over) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)))
        return ToldFrameMargins(over);
    return std::nullopt;
}

// The outer size of the window as it comes up, the frame as expected.
void ExpectedOuterSize(GtkWindow* window, int& width, int& height)
{
    const FrameMargins frame = MarginsToExpect(window).value_or(FrameMargins{});
    gtk_window_get_size(window, &width, &height);
    width += frame.left + frame.right;
    height += frame.top + frame.bottom;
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

// What a dialog is centred in: the frame its parent stands in, or comes back with when the display does not
// show it (minimised, or not yet mapped), or the work area when the parent comes back filling it or there is
// none; kept within the work area.
struct Middle {
    GdkRectangle over;
    GdkRectangle area;
    // Whether over is the frame a parent not on the display comes back with.
    bool coming = false;
};

Middle MiddleFor(GtkWindow* dialog)
{
    GtkWindow* parent = gtk_window_get_transient_for(dialog);
    const GdkRectangle area = WorkAreaFor(dialog, parent);
    std::optional<GdkRectangle> frame = FrameOnScreen(parent);
    wxRect coming;
    const bool comingBack = !frame && parent && FrameToComeBack(GTK_WIDGET(parent), coming);
    if (comingBack)
        frame = GdkRectangle{coming.x, coming.y, coming.width, coming.height};
    const bool within = frame && gdk_rectangle_intersect(&*frame, &area, nullptr);
    return {within ? *frame : area, area, within && comingBack};
}

// Where the frame of a dialog of this outer size has its top-left corner.
GdkPoint CentredCorner(const Middle& middle, int width, int height)
{
    const auto within = [](int place, int length, int from, int span) {
        return std::max(from, std::min(place, from + span - length));
    };
    const GdkRectangle& over = middle.over;
    return {within(over.x + (over.width - width) / 2, width, middle.area.x, middle.area.width),
            within(over.y + (over.height - height) / 2, height, middle.area.y, middle.area.height)};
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

// One dialog being kept in the middle of its parent, or a popup at a point; the toolkit frees it with the
// dialog's last handler.
struct Centring {
    GtkWindow* dialog = nullptr;
    std::optional<GdkPoint> at;
    Middle middle;
    // Cleared by the toolkit when the parent goes.
    GtkWidget* parent = nullptr;
    gulong parentChanged = 0;
    bool resizable = false;
    // The corners asked for so far: the display reports one of them until someone else moves the dialog.
    // The first report of the dialog in its frame may stand elsewhere: the toolkit maps the first window
    // it holds back at the screen's corner, and a manager may ignore the corner asked for.
    std::vector<GdkPoint> asked;
    bool framed = false;
    // A resizable dialog that has stood as placed: changes of its size from then on are the user's.
    bool settled = false;
    gulong changed = 0;
    gulong mapped = 0;
    gulong hidden = 0;
    gulong realised = 0;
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
    // A parent on the display is taken as it stands now; one coming back, as it comes back.
    if (!centring.at && !centring.middle.coming)
        centring.middle = MiddleFor(centring.dialog);
    const GdkPoint corner = centring.at ? CornerAt(centring.dialog, *centring.at, width, height)
                                        : CentredCorner(centring.middle, width, height);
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

// Where the dialog is to come up, for the size the toolkit gives it as it comes up.
void PlaceToComeUp(Centring& centring)
{
    int width = 0;
    int height = 0;
    ExpectedOuterSize(centring.dialog, width, height);
    Place(centring, width, height, nullptr);
}

void Stop(Centring* centring)
{
    GtkWidget* widget = GTK_WIDGET(centring->dialog);
    g_signal_handler_disconnect(widget, centring->hidden);
    g_signal_handler_disconnect(widget, centring->mapped);
    if (centring->realised)
        g_signal_handler_disconnect(widget, centring->realised);
    // Frees the centring: nothing of it is used after this line.
    g_signal_handler_disconnect(widget, centring->changed);
}

// Places the dialog again from where and how large the display has it in its frame, or ends the
// centring when someone else has moved it. A settled dialog is placed again only when its parent moved.
void Follow(Centring* centring, bool parentMoved)
{
    GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(centring->dialog));
    const std::optional<FrameMargins> margins = shown ? ToldFrameMargins(shown) : std::nullopt;
    // A dialog that fills the screen has the manager's place and the frame it gives such a window.
    if (!margins || (gdk_window_get_state(shown) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)))
        return;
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
    // Margins told with a move the program did not ask for can be those of a frame filling the screen,
    // whose state the toolkit has not heard of yet.
    LastFramed(centring->resizable) = *margins;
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

// The toolkit fits a fixed-size dialog again as it realises it (DialogFitting.h), after the place it is
// to come up at was worked out: the place is worked out again for the size it comes up with, so that
// the manager frames it there first and it does not move after.
void OnDialogRealised(GtkWidget*, gpointer data)
{
    auto* centring = static_cast<Centring*>(data);
    if (!centring->framed)
        PlaceToComeUp(*centring);
}

void OnHidden(GtkWidget*, gpointer data)
{
    Stop(static_cast<Centring*>(data));
}

void ForgetParent(Centring& centring)
{
    if (!centring.parent)
        return;
    g_signal_handler_disconnect(centring.parent, centring.parentChanged);
    g_object_remove_weak_pointer(G_OBJECT(centring.parent), reinterpret_cast<gpointer*>(&centring.parent));
    centring.parent = nullptr;
}

// The parent moved or changed its size on the display: the dialog goes to its middle again. A parent that
// comes back is drawn coming from anywhere on the way: only once it lands at the place it comes back to,
// in another size than it was given (a frame the toolkit guessed), does the dialog go to its middle.
gboolean OnParentChanged(GtkWidget* parent, GdkEvent*, gpointer data)
{
    auto* centring = static_cast<Centring*>(data);
    const std::optional<GdkRectangle> frame = FrameOnScreen(GTK_WINDOW(parent));
    const GdkRectangle& over = centring->middle.over;
    if (!frame || !centring->framed)
        return FALSE;
    if (centring->middle.coming) {
        if (frame->x != over.x || frame->y != over.y)
            return FALSE;
        centring->middle.coming = false;
        if (frame->width == over.width && frame->height == over.height)
            return FALSE;
    }
    Follow(centring, true);
    return FALSE;
}

void FreeCentring(gpointer data, GClosure*)
{
    auto* centring = static_cast<Centring*>(data);
    if (centring->pendingMove)
        g_source_remove(centring->pendingMove);
    ForgetParent(*centring);
    delete centring;
}

void KeepPlaced(GtkWindow* dialog, std::optional<GdkPoint> at)
{
    GtkWidget* widget = GTK_WIDGET(dialog);
    auto* centring = new Centring;
    centring->dialog = dialog;
    centring->at = at;
    centring->resizable = gtk_window_get_resizable(dialog);
    if (!at)
        centring->middle = MiddleFor(dialog);
    PlaceToComeUp(*centring);
    if (GtkWindow* parent = gtk_window_get_transient_for(dialog); parent && !at) {
        centring->parent = GTK_WIDGET(parent);
        g_object_add_weak_pointer(G_OBJECT(parent), reinterpret_cast<gpointer*>(&centring->parent));
        centring->parentChanged = g_signal_connect(parent, "configure-event", G_CALLBACK(OnParentChanged), centring);
    }
    centring->changed = g_signal_connect_data(widget, "configure-event", G_CALLBACK(OnDialogPlaced), centring,
                                              FreeCentring, GConnectFlags(0));
    centring->mapped = g_signal_connect(widget, "map-event", G_CALLBACK(OnDialogPlaced), centring);
    centring->hidden = g_signal_connect(widget, "hide", G_CALLBACK(OnHidden), centring);
    // After the fitting's own handler, connected as the dialog was made.
    if (!gtk_widget_get_realized(widget))
        centring->realised = g_signal_connect(widget, "realize", G_CALLBACK(OnDialogRealised), centring);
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
    int width = 0;
    int height = 0;
    ExpectedOuterSize(dialog, width, height);
    const GdkPoint corner = CentredCorner(MiddleFor(dialog), width, height);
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
    // A size the program gave that the toolkit has not given the window's area yet is the toolkit's to tell.
    // One the manager gave (un-maximising) the display tells first: the toolkit takes it in a while after.
    GdkWindow* area = window.GTKGetDrawingWindow();
    if (area && wxSize(gdk_window_get_width(area), gdk_window_get_height(area)) != window.GetClientSize())
        return false;
    frame = wxRect(shown->x, shown->y, shown->width, shown->height);
    return true;
}

void SizeToFrame(wxTopLevelWindow& window, const wxSize& frame)
{
    GtkWidget* widget = window.GetHandle();
    const std::optional<FrameMargins> margins = widget ? MarginsToExpect(GTK_WINDOW(widget)) : std::nullopt;
    if (!margins) {
        window.SetSize(frame);
        return;
    }
    window.SetClientSize(std::max(1, frame.x - margins->left - margins->right),
                         std::max(1, frame.y - margins->top - margins->bottom));
}

void PlaceFrame(wxTopLevelWindow& dialog, const wxRect& frame)
{
    GtkWidget* widget = dialog.GetHandle();
    if (!widget)
        return;
    SizeToFrame(dialog, frame.GetSize());
    KeepPlaced(GTK_WINDOW(widget), GdkPoint{frame.x, frame.y});
}

void PlaceAtPoint(wxTopLevelWindow& popup, const wxPoint& point)
{
    if (GtkWidget* widget = popup.GetHandle())
        KeepPlaced(GTK_WINDOW(widget), GdkPoint{point.x, point.y});
}
