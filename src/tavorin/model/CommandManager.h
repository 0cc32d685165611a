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
