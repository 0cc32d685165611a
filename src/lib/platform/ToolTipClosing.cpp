#include "ToolTipClosing.h"

#include <wx/dialog.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

bool IsToolTipWindow(GtkWidget* widget)
{
    return std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkTooltipWindow") == 0;
}

// GTK draws its tips in windows of a type of its own, among the program's top-level windows.
void ForEachShownToolTip(const std::function<void(GtkWidget*)>& action)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (IsToolTipWindow(window) && gtk_widget_get_visible(window))
            action(window);
    }
    g_list_free(windows);
}

// Whether the display's pointer is over the window: a tip GTK shows is the one of the widget under it.
bool PointerOver(GtkWidget* window)
{
    GdkWindow* shown = window ? gtk_widget_get_window(window) : nullptr;
    if (!shown || !gdk_window_is_visible(shown))
        return false;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(shown)));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height;
}

gboolean CloseSoon(gpointer)
{
    CloseToolTips();
    return G_SOURCE_REMOVE;
}

} // namespace

void CloseToolTips()
{
    ForEachShownToolTip([](GtkWidget* window) { gtk_widget_hide(window); });
}

bool IsToolTipShown()
{
    bool shown = false;
    ForEachShownToolTip([&shown](GtkWidget*) { shown = true; });
    return shown;
}

ToolTipsClosedForDialogs::ToolTipsClosedForDialogs()
{
    Register();
    // A tip coming up while a modal window is up, for a widget of a window under it, goes again at once.
    const guint mapped = g_signal_lookup("map", GTK_TYPE_WIDGET);
    m_mapHook = g_signal_add_emission_hook(
        mapped, 0,
        [](GSignalInvocationHint*, guint, const GValue* values, gpointer self) -> gboolean {
            auto* widget = GTK_WIDGET(g_value_get_object(&values[0]));
            const auto& modal = static_cast<ToolTipsClosedForDialogs*>(self)->m_modal;
            if (!modal.empty() && IsToolTipWindow(widget) && !PointerOver(modal.back()->GetHandle()))
                g_idle_add_full(G_PRIORITY_HIGH_IDLE, CloseSoon, nullptr, nullptr);
            return TRUE;
        },
        this, nullptr);
}

ToolTipsClosedForDialogs::~ToolTipsClosedForDialogs()
{
    g_signal_remove_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), m_mapHook);
    Unregister();
}

int ToolTipsClosedForDialogs::Enter(wxDialog* dialog)
{
    CloseToolTips();
    m_modal.push_back(dialog);
    return wxID_NONE;
}

void ToolTipsClosedForDialogs::Exit(wxDialog* dialog)
{
    m_modal.erase(std::remove(m_modal.begin(), m_modal.end(), dialog), m_modal.end());
}
