/*
 * Passes the clipboard's text to a handler whenever GTK reports a new owner. The signal and
 * Refresh both start a request, which OnText answers later from the event loop. The handler lives
 * in a shared state that requests refer to only weakly, so an answer can outlast the monitor.
 */
#include "ClipboardMonitor.h"

#include <gtk/gtk.h>

struct ClipboardMonitor::State : std::enable_shared_from_this<ClipboardMonitor::State> {
    Handler handler;
};

namespace {

using WeakState = std::weak_ptr<ClipboardMonitor::State>;

GtkClipboard* SystemClipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void OnText(GtkClipboard*, const gchar* text, gpointer data)
{
    auto* weak = static_cast<WeakState*>(data);
    // The lock keeps the state, and the handler in it, alive through the call even if the handler
    // destroys the monitor.
    if (const auto state = weak->lock()) {
        if (text)
            state->handler(std::string(text));
        else
            state->handler(std::nullopt);
    }
    delete weak;
}

void RequestText(ClipboardMonitor::State& state)
{
    // Each request carries its own weak reference: the monitor may be gone when the text comes.
    gtk_clipboard_request_text(SystemClipboard(), OnText, new WeakState(state.weak_from_this()));
}

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer data)
{
    RequestText(*static_cast<ClipboardMonitor::State*>(data));
}

} // namespace

ClipboardMonitor::ClipboardMonitor(Handler handler) : m_state(std::make_shared<State>())
{
    m_state->handler = std::move(handler);
    // Disconnected in the destructor, before the state can go.
    m_signal = g_signal_connect(SystemClipboard(), "owner-change", G_CALLBACK(OnOwnerChange), m_state.get());
}

ClipboardMonitor::~ClipboardMonitor()
{
    if (m_signal != 0)
        g_signal_handler_disconnect(SystemClipboard(), m_signal);
}

void ClipboardMonitor::Refresh()
{
    RequestText(*m_state);
}
