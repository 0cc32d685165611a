#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Tells whenever the system clipboard gets a new owner (a copy here or in any other program), with
// the plain text it now offers, or none when it offers no text. The text arrives a little later,
// from the event loop, never inside the copy that changed the clipboard. Stops when destroyed; a
// text still on its way is then dropped.
class ClipboardMonitor {
public:
    using Handler = std::function<void(const std::optional<std::string>& text)>;

    explicit ClipboardMonitor(Handler handler);
    ~ClipboardMonitor();
    ClipboardMonitor(const ClipboardMonitor&) = delete;
    ClipboardMonitor& operator=(const ClipboardMonitor&) = delete;

    // Asks for the current text as if the owner had just changed.
    void Refresh();

    struct State;

private:
    std::shared_ptr<State> m_state;
    unsigned long m_signal = 0;
};
