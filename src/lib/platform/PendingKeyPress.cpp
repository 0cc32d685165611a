#include "PendingKeyPress.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/weakref.h>

namespace {

struct Delivery {
    GdkEvent* event = nullptr;
    wxWeakRef<wxDialog> dialog;
};

gboolean Deliver(gpointer data);

void Schedule(Delivery* delivery, int priority)
{
    g_idle_add_full(priority, Deliver, delivery, nullptr);
}

gboolean Deliver(gpointer data)
{
    auto* delivery = static_cast<Delivery*>(data);
    wxDialog* dialog = delivery->dialog.get();
    GdkWindow* window = dialog ? gtk_widget_get_window(dialog->GetHandle()) : nullptr;
    if (dialog && !dialog->IsModal() && dialog->IsShown()) {
        // Something ran the loop before the dialog's own: wait for it among the other events, never
        // holding them up.
        Schedule(delivery, G_PRIORITY_DEFAULT);
        return G_SOURCE_REMOVE;
    }
    if (dialog && window && dialog->IsModal()) {
        // Sent to the dialog's window, whose focused control takes it as a key typed there.
        GdkEventKey& key = delivery->event->key;
        g_object_unref(key.window);
        key.window = GDK_WINDOW(g_object_ref(window));
        gtk_main_do_event(delivery->event);
    }
    gdk_event_free(delivery->event);
    delete delivery;
    return G_SOURCE_REMOVE;
}

// A copy of the key press the toolkit is handling, when the event is made from it: an event the program
// makes up has no such press (or another one's, whose key differs).
GdkEvent* CurrentPressOf(const wxKeyEvent& event)
{
    GdkEvent* current = gtk_get_current_event();
    if (current && current->type == GDK_KEY_PRESS && current->key.keyval == event.GetRawKeyCode())
        return current;
    if (current)
        gdk_event_free(current);
    return nullptr;
}

} // namespace

bool IsTypedCharacter(unsigned ch)
{
    return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0);
}

bool KeyTypesCharacter(const wxKeyEvent& event)
{
    if (GdkEvent* press = CurrentPressOf(event)) {
        const bool types = IsTypedCharacter(gdk_keyval_to_unicode(press->key.keyval));
        gdk_event_free(press);
        return types;
    }
    const wxChar ch = event.GetUnicodeKey();
    if (ch != WXK_NONE)
        return IsTypedCharacter(static_cast<unsigned>(ch));
    const int key = event.GetKeyCode();
    return key >= 0x20 && key < 0x7F;
}

std::unique_ptr<PendingKeyPress> PendingKeyPress::Take(const wxKeyEvent& event)
{
    GdkEvent* press = CurrentPressOf(event);
    return press ? std::unique_ptr<PendingKeyPress>(new PendingKeyPress(press)) : nullptr;
}

PendingKeyPress::~PendingKeyPress()
{
    if (m_event)
        gdk_event_free(static_cast<GdkEvent*>(m_event));
}

void PendingKeyPress::HandTo(std::unique_ptr<PendingKeyPress> key, wxDialog& dialog)
{
    auto* delivery = new Delivery;
    delivery->event = static_cast<GdkEvent*>(key->m_event);
    key->m_event = nullptr;
    delivery->dialog = &dialog;
    // Above the display's events: the first thing the dialog's loop does.
    Schedule(delivery, G_PRIORITY_HIGH);
}
