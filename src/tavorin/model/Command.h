#pragma once

#include "EventSender.h"

#include <memory>
#include <string>
#include <vector>

// A change of model data that can be done, undone and done again, any number of times alternately.
// Editing operations build their command, Do() it at once and hand it back; the caller records it.
class CommandBase {
public:
    CommandBase() = default;
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;
    virtual ~CommandBase() = default;

    // Performs the change; also the redo. True when anything changed.
    virtual bool Do() = 0;
    // Reverts what the last Do() performed.
    virtual bool Undo() = 0;
    // One line describing the command (UTF-8).
    virtual std::string Describe() = 0;
    // For a command dropped from the history and held by nothing else: lets go of one part of what it
    // holds; false when nothing is left that it lets go of part by part (the rest goes with it).
    virtual bool DropPart() { return false; }
};

using CommandPtr = std::shared_ptr<CommandBase>;

// Lets go of a part of the last of commands, or of the last whole when something else holds it too
// (it is never taken apart under its other holder) or it has no part left; false when there is none.
template <class Ptr>
bool DropLastPart(std::vector<Ptr>& commands)
{
    if (commands.empty())
        return false;
    if (commands.back().use_count() != 1 || !commands.back()->DropPart())
        commands.pop_back();
    return true;
}

class CommandList;
class CommandListEventReceiver;

class CommandListEventReceiver : public EventSenderT<CommandList, CommandListEventReceiver>::EventReceiver {
public:
    virtual void OnBegin(CommandList* /*list*/) {}
    virtual void OnEnd(CommandList* /*list*/) {}
};

// A command made of commands, run as one. Its receivers (the matrices an edit touches) hear OnBegin
// and OnEnd around every run, so they can hold their own events back until the run is over. OnEnd is
// sent also when a command throws, so a failed run never leaves a listener muted.
class CommandList : public CommandBase, public EventSenderT<CommandList, CommandListEventReceiver> {
public:
    CommandList() = default;
    ~CommandList() override = default;

    // Refuses an empty pointer. The command must already be done.
    bool Add(const CommandPtr& command);

    bool Do() override;
    bool Undo() override;
    std::string Describe() override;
    // A part of its last command, or the last command whole.
    bool DropPart() override;
    virtual bool IsEmpty() const { return m_commands.empty(); }

    size_t GetCount() const { return m_commands.size(); }
    const std::vector<CommandPtr>& GetCommands() const { return m_commands; }

private:
    std::vector<CommandPtr> m_commands;
};

using CommandListPtr = std::shared_ptr<CommandList>;
