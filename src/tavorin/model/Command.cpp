#include "Command.h"


bool CommandList::Add(const CommandPtr& command)
{
    if (!command)
        return false;
    m_commands.push_back(command);
    return true;
}

// OnEnd is sent also when a command throws: the listeners muted by OnBegin must hear the end.
bool CommandList::Do()
{
    Send(&CommandListEventReceiver::OnBegin, this);
    bool changed = false;
    try {
        for (size_t i = 0; i < m_commands.size(); ++i) {
            CommandPtr command = m_commands[i]; // held: a command may drop the list's last reference to it
            if (command->Do())
                changed = true;
        }
    } catch (...) {
        Send(&CommandListEventReceiver::OnEnd, this);
        throw;
    }
    Send(&CommandListEventReceiver::OnEnd, this);
    return changed;
}

bool CommandList::Undo()
{
    Send(&CommandListEventReceiver::OnBegin, this);
    try {
        for (size_t i = m_commands.size(); i-- > 0;) {
            CommandPtr command = m_commands[i];
            command->Undo();
        }
    } catch (...) {
        Send(&CommandListEventReceiver::OnEnd, this);
        throw;
    }
    Send(&CommandListEventReceiver::OnEnd, this);
    return true;
}

std::string CommandList::Describe()
{
    std::string out;
    for (const CommandPtr& command : m_commands) {
        out += '<';
        out += command->Describe();
        out += '>';
    }
    return out;
}

bool CommandList::DropPart()
{
    return DropLastPart(m_commands);
}
