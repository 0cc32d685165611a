#pragma once

#include <functional>
#include <map>

// Commands of the main window whose work another part of the program provides (the master-list
// editors, the year-plan field dialog, the imports and exports, ...). A slot is in the menus and on
// the toolbar from the start and stays disabled until a handler is plugged into it; plugging again
// replaces the handler. Handlers are plugged once the frame exists (AppSession::PlugCommands).
class CommandSlots {
public:
    using Handler = std::function<void()>;
    // Whether the command may run now; none: whenever it is plugged.
    using EnabledCheck = std::function<bool()>;

    void Plug(int id, Handler handler, EnabledCheck enabled = {});
    void Unplug(int id);
    bool IsPlugged(int id) const;
    bool IsEnabled(int id) const;
    // Runs the plugged handler; false when there is none or it is disabled.
    bool Run(int id) const;

private:
    struct Slot {
        Handler handler;
        EnabledCheck enabled;
    };
    std::map<int, Slot> m_slots;
};
