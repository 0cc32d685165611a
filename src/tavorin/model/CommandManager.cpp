/*
 * Keeps done and undone steps in one vector split by an index: AddCommand cuts off the tail beyond
 * it, while Undo and Redo run the step at the border and move the index. An open group diverts
 * recorded lists until EndGroup feeds it back through AddCommand or CancelGroup reverts it. Undo,
 * redo and the taking of undone steps are refused in the meantime.
 */
#include "CommandManager.h"

#include "Log.h"

#include <algorithm>

CommandManager::~CommandManager()
{
    Log log("CommandManager::~CommandManager Start", true, true);
    m_ptrCommandList.clear();
    log.Write("m_ptrCommandList.clearEnd");
}

bool CommandManager::AddCommand(const CommandListPtr& list)
{
    if (!list)
        return false;
    if (m_group)
        return m_group->Add(list);
    ++m_position;
    // With five steps and position 1, the position becomes 2, steps 2 to 4 are dropped and the new
    // list lands at index 2.
    if (static_cast<size_t>(m_position) < m_ptrCommandList.size())
        m_ptrCommandList.resize(static_cast<size_t>(m_position));
    m_ptrCommandList.push_back(list);
    m_position = static_cast<int>(m_ptrCommandList.size()) - 1;
    return true;
}

bool CommandManager::CanUndo() const
{
    return !m_group && m_position >= 0 && static_cast<size_t>(m_position) < m_ptrCommandList.size();
}

bool CommandManager::CanRedo() const
{
    return !m_group && static_cast<size_t>(m_position + 1) < m_ptrCommandList.size();
}

bool CommandManager::Undo()
{
    if (!CanUndo())
        return false;
    // Held: the step must outlive its own run even if a receiver clears the history.
    CommandListPtr step = m_ptrCommandList[static_cast<size_t>(m_position)];
    // The position moves only after the step has run, so a step that throws still counts as done.
    step->Undo();
    --m_position;
    return true;
}

bool CommandManager::Redo()
{
    if (!CanRedo())
        return false;
    ++m_position;
    CommandListPtr step = m_ptrCommandList[static_cast<size_t>(m_position)];
    step->Do();
    return true;
}

void CommandManager::Clear()
{
    m_ptrCommandList.clear();
    m_position = -1;
}

void CommandManager::DropUndone()
{
    TakeUndone();
}

std::vector<CommandListPtr> CommandManager::TakeUndone()
{
    std::vector<CommandListPtr> undone;
    const size_t kept = static_cast<size_t>(m_position + 1);
    if (m_group || kept >= m_ptrCommandList.size())
        return undone;
    // Of five steps at position 2, kept is 3 and the last two move out; the position needs no
    // change.
    undone.assign(std::make_move_iterator(m_ptrCommandList.begin() + static_cast<std::ptrdiff_t>(kept)),
                  std::make_move_iterator(m_ptrCommandList.end()));
    m_ptrCommandList.resize(kept);
    return undone;
}

void DroppedSteps::DropPart()
{
    DropLastPart(m_steps);
}

void CommandManager::BeginGroup()
{
    m_group = std::make_shared<CommandList>();
}

void CommandManager::EndGroup()
{
    CommandListPtr group;
    // m_group is emptied first; otherwise AddCommand would put the group into itself instead of
    // into the history.
    group.swap(m_group);
    if (group && !group->IsEmpty())
        AddCommand(group);
}

// The group never reaches the history, so steps undone before it opened can still be redone.
void CommandManager::CancelGroup()
{
    CommandListPtr group;
    group.swap(m_group);
    if (group && !group->IsEmpty())
        group->Undo();
}

void CommandManager::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(static_cast<std::int32_t>(m_ptrCommandList.size()));
        ar.WriteInt32(m_position);
    } else {
        ar.ReadInt32(); // the file holds no steps
        const std::int32_t position = ar.ReadInt32();
        // A position beyond the steps held would let the next AddCommand pad the history with empty steps.
        m_position = std::clamp<std::int32_t>(position, -1, static_cast<std::int32_t>(m_ptrCommandList.size()) - 1);
    }
}
