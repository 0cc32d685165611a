/*
 * Binds keys to a window's menu commands through a GTK accelerator group. Add turns a wxWidgets
 * key and flags into GTK's values and connects a closure that carries an Entry; a press reaches
 * OnAccelerator, which passes the entry's window and id to RunCommand. The closures hold bare
 * pointers to the entries, so m_entries must keep each one for as long as the group can fire.
 */
#include "FallbackAccelerators.h"

#include <wx/accel.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

struct FallbackAccelerators::Entry {
    wxTopLevelWindow* window;
    int commandId;
};

namespace {

// Letters arrive as capitals and leave as small-letter key values: 'C' is 'A' + 2, so it gives
// GDK_KEY_a + 2, which is GDK_KEY_c. Zero means the key has no mapping, and Add then connects
// nothing.
guint KeyValue(int keyCode)
{
    if (keyCode >= 'A' && keyCode <= 'Z')
        return GDK_KEY_a + static_cast<guint>(keyCode - 'A');
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return GDK_KEY_F1 + static_cast<guint>(keyCode - WXK_F1);
    switch (keyCode) {
    case WXK_INSERT: return GDK_KEY_Insert;
    case WXK_DELETE: return GDK_KEY_Delete;
    case WXK_BACK: return GDK_KEY_BackSpace;
    default: return 0;
    }
}

GdkModifierType Modifiers(int flags)
{
    unsigned mods = 0;
    if (flags & wxACCEL_CTRL)
        mods |= GDK_CONTROL_MASK;
    if (flags & wxACCEL_SHIFT)
        mods |= GDK_SHIFT_MASK;
    if (flags & wxACCEL_ALT)
        mods |= GDK_MOD1_MASK;
    return static_cast<GdkModifierType>(mods);
}

gboolean OnAccelerator(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data)
{
    const auto* entry = static_cast<const FallbackAccelerators::Entry*>(data);
    return FallbackAccelerators::RunCommand(entry->window, entry->commandId) ? TRUE : FALSE;
}

} // namespace

FallbackAccelerators::FallbackAccelerators(wxTopLevelWindow* window) : m_window(window)
{
    GtkAccelGroup* group = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(window->GetHandle()), group);
    m_group = group;
}

FallbackAccelerators::~FallbackAccelerators()
{
    // The group holds the only other reference once the window lets go; the closures, which point
    // at the entries of this object, go with it.
    auto* group = static_cast<GtkAccelGroup*>(m_group);
    // The window object must still exist here, though its widget may already be gone.
    if (GtkWidget* widget = m_window->GetHandle(); widget && GTK_IS_WINDOW(widget))
        gtk_window_remove_accel_group(GTK_WINDOW(widget), group);
    g_object_unref(group);
}

bool FallbackAccelerators::Add(int flags, int keyCode, int commandId)
{
    const guint key = KeyValue(keyCode);
    if (key == 0)
        return false;
    // Each entry has its own allocation, so its address in the closure stays valid when the vector
    // grows.
    m_entries.push_back(std::make_unique<Entry>(Entry{m_window, commandId}));
    GClosure* closure = g_cclosure_new(G_CALLBACK(OnAccelerator), m_entries.back().get(), nullptr);
    gtk_accel_group_connect(static_cast<GtkAccelGroup*>(m_group), key, Modifiers(flags), GtkAccelFlags(0), closure);
    return true;
}

bool FallbackAccelerators::RunCommand(wxTopLevelWindow* window, int commandId)
{
    wxUpdateUIEvent update(commandId);
    update.SetEventObject(window);
    window->ProcessWindowEvent(update);
    // Only an update handler that disabled the command stops it; a command without one runs.
    if (update.GetSetEnabled() && !update.GetEnabled())
        return false;
    wxCommandEvent command(wxEVT_MENU, commandId);
    command.SetEventObject(window);
    window->ProcessWindowEvent(command);
    return true;
}
