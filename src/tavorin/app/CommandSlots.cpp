/*
 * Keeps one handler per command id in a map, where a missing entry means unplugged, so queries and
 * runs all start from a lookup.
 */
#include "CommandSlots.h"

void CommandSlots::Plug(int id, Handler handler, EnabledCheck enabled)
{
    // An empty handler unplugs instead, so a stored slot holds something Run can call.
    if (!handler) {
        Unplug(id);
        return;
    }
    m_slots[id] = Slot{std::move(handler), std::move(enabled)};
}

void CommandSlots::Unplug(int id)
{
    m_slots.erase(id);
}

bool CommandSlots::IsPlugged(int id) const
{
    return m_slots.count(id) > 0;
}

bool CommandSlots::IsEnabled(int id) const
{
    const auto found = m_slots.find(id);
    return found != m_slots.end() && (!found->second.enabled || found->second.enabled());
}

bool CommandSlots::Run(int id) const
{
    if (!IsEnabled(id))
        return false;
    // A copy: the handler may plug or unplug slots while it runs.
    const Handler handler = m_slots.at(id).handler;
    handler();
    return true;
}
