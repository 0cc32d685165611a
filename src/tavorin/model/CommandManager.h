#pragma once

#include "Command.h"
#include "SerializeArchive.h"

#include <memory>
#include <vector>

// The undo history of one document: one CommandList per committed edit, oldest first. Steps up to the
// position are done, those after it can be redone; recording a new step drops the undone ones for good.
// While a group is open, recorded lists go into the group and undo/redo are off; ending the group makes
// it one step, cancelling it reverts it.
class CommandManager : public SerializeBase {
public:
    CommandManager() = default;
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;
    ~CommandManager() override;

    // Refuses an empty pointer. The list must already be done.
    bool AddCommand(const CommandListPtr& list);

    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();

    // Drops every step; an open group stays open.
    void Clear();
    // Drops the undone steps now, as the next AddCommand outside a group would.
    void DropUndone();
    // Takes the undone steps out of the history, as DropUndone, for the caller to drop (none while a
    // group is open).
    std::vector<CommandListPtr> TakeUndone();

    void BeginGroup();
    void EndGroup();
    void CancelGroup();
    bool IsGroupOpen() const { return static_cast<bool>(m_group); }

    // Writes the step count and the position; reading skips the count (the file holds no steps).
    void Serialize(SerializeArchive& ar) override;

    int GetPosition() const { return m_position; }
    size_t GetCount() const { return m_ptrCommandList.size(); }
    const std::vector<CommandListPtr>& GetSteps() const { return m_ptrCommandList; }

private:
    int m_position = -1;
    std::vector<CommandListPtr> m_ptrCommandList;
    CommandListPtr m_group;
};

// Steps taken out of the history, dropped a part at a time, the rest when this goes. An edit that
// makes a copy per store lets a part go before each store: the block a dropped copy leaves is taken
// straight back, while it is still in the cache, instead of ten thousand blocks freed at once and
// taken back cold through the allocator's bins.
class DroppedSteps {
public:
    DroppedSteps() = default;
    explicit DroppedSteps(std::vector<CommandListPtr> steps) : m_steps(std::move(steps)) {}
    DroppedSteps(const DroppedSteps&) = delete;
    DroppedSteps& operator=(const DroppedSteps&) = delete;

    // One part of the last step (one store of a run, or one command), or the step itself when others
    // hold it too; nothing once all are gone.
    void DropPart();
    bool IsEmpty() const { return m_steps.empty(); }

private:
    std::vector<CommandListPtr> m_steps;
};
