/*
 * Turns each change to the document's warning conditions into an undoable command. Each DocEdit
 * method builds a local command that captures what undo will need before anything changes, runs Do
 * at once, and hands it to Record only if Do succeeded, so a refused or empty change leaves no
 * command behind. The DocOperations methods wrap one such edit each in a DocEdit of their own and
 * return what Commit reports, not the edit's own result.
 */
#include "DocEdit.h"

#include "DocOperations.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "WarningConditionManager.h"

#include <algorithm>

// Each command holds copies of the conditions it puts in place, so later edits of the live list never
// reach the history; index-based commands replay in history order and so hit the same entries.

namespace {

// Null stays null, so a command can hold a missing condition and refuse it in Do instead of
// failing while it is being built.
WarningConditionPtr CopyOf(const WarningConditionPtr& condition)
{
    return condition ? CopyWarningCondition(condition) : nullptr;
}

} // namespace

bool DocEdit::AddWarninigCondition(const WarningConditionPtr& condition, int index)
{
    class CommandAdd : public CommandBase {
    public:
        // The index is clamped once, against the count before insertion: with 3 entries, 7 becomes
        // 3. Undo deletes at this same index, so it must name the place where the entry really
        // lands.
        CommandAdd(WarningConditionManager& manager, WarningConditionPtr condition, unsigned index)
            : m_manager(manager), m_condition(std::move(condition)), m_index(std::min(index, manager.GetCount()))
        {
        }
        // Every run inserts a fresh copy, so a redo restores the condition as first given, even if
        // the entry inserted earlier was changed in the list. A null condition fails before the
        // manager is touched.
        bool Do() override { return m_condition && m_manager.AddCondition(CopyOf(m_condition), m_index); }
        bool Undo() override { return m_manager.DelCondition(m_index); }
        std::string Describe() override { return FormatStr("AddWarninigCondition(%u)", m_index); }

    private:
        WarningConditionManager& m_manager;
        WarningConditionPtr m_condition;
        unsigned m_index;
    };
    // A new condition opened with nothing selected comes with -1: it goes to the end.
    const unsigned at = index < 0 ? m_doc.GetWarningConditions().GetCount() : static_cast<unsigned>(index);
    auto command = std::make_shared<CommandAdd>(m_doc.GetWarningConditions(), CopyOf(condition), at);
    return command->Do() && Record(command);
}

bool DocEdit::SetWarninigCondition(int index, const WarningConditionPtr& condition)
{
    class CommandSet : public CommandBase {
    public:
        // The old condition is copied here, before Do overwrites it. If the manager gives null for
        // the index, m_old stays null and Do refuses, as there would be nothing to restore.
        CommandSet(WarningConditionManager& manager, unsigned index, WarningConditionPtr condition)
            : m_manager(manager), m_old(CopyOf(manager.GetCondition(index))), m_new(std::move(condition)), m_index(index)
        {
        }
        bool Do() override { return m_old && m_new && m_manager.SetCondition(m_index, CopyOf(m_new)); }
        bool Undo() override { return m_old && m_manager.SetCondition(m_index, CopyOf(m_old)); }
        std::string Describe() override { return FormatStr("SetWarninigCondition(%u)", m_index); }

    private:
        WarningConditionManager& m_manager;
        WarningConditionPtr m_old;
        WarningConditionPtr m_new;
        unsigned m_index;
    };
    // Unlike adding, where a negative index means the end, replacing needs an existing entry. The
    // check must precede the cast, which would turn -1 into a huge unsigned position.
    if (index < 0)
        return false;
    auto command = std::make_shared<CommandSet>(m_doc.GetWarningConditions(), static_cast<unsigned>(index),
                                                CopyOf(condition));
    return command->Do() && Record(command);
}

bool DocEdit::DelWarninigCondition(int index)
{
    class CommandDel : public CommandBase {
    public:
        // The copy must be taken at construction, since after Do the entry is gone from the list
        // and undo could no longer read it.
        CommandDel(WarningConditionManager& manager, unsigned index)
            : m_manager(manager), m_old(CopyOf(manager.GetCondition(index))), m_index(index)
        {
        }
        bool Do() override { return m_old && m_manager.DelCondition(m_index); }
        // Reinserts at the old position: deleting 1 from A B C leaves A C, and adding B at 1 gives
        // A B C again.
        bool Undo() override { return m_old && m_manager.AddCondition(CopyOf(m_old), m_index); }
        std::string Describe() override { return FormatStr("DelWarninigCondition(%u)", m_index); }

    private:
        WarningConditionManager& m_manager;
        WarningConditionPtr m_old;
        unsigned m_index;
    };
    if (index < 0)
        return false;
    auto command = std::make_shared<CommandDel>(m_doc.GetWarningConditions(), static_cast<unsigned>(index));
    return command->Do() && Record(command);
}

bool DocEdit::UpWarninigConditionIdx(int index)
{
    class CommandUpIdx : public CommandBase {
    public:
        CommandUpIdx(WarningConditionManager& manager, unsigned index) : m_manager(manager), m_index(index) {}
        // The stored index does not follow the moved entry. With A B C and index 2, Do gives A C
        // B, and the same call at 2 brings back A B C.
        bool Do() override { return m_manager.UpConditionIdx(m_index); }
        // Swapping with the previous entry undoes itself.
        bool Undo() override { return m_manager.UpConditionIdx(m_index); }
        std::string Describe() override { return FormatStr("UpWarninigConditionIdx(%u)", m_index); }

    private:
        WarningConditionManager& m_manager;
        unsigned m_index;
    };
    if (index < 0)
        return false;
    auto command = std::make_shared<CommandUpIdx>(m_doc.GetWarningConditions(), static_cast<unsigned>(index));
    return command->Do() && Record(command);
}

bool DocEdit::DownWarninigConditionIdx(int index)
{
    class CommandDownIdx : public CommandBase {
    public:
        CommandDownIdx(WarningConditionManager& manager, unsigned index) : m_manager(manager), m_index(index) {}
        bool Do() override { return m_manager.DownConditionIdx(m_index); }
        // Undo repeats the call at the unchanged index, so it relies on DownConditionIdx being its
        // own inverse.
        bool Undo() override { return m_manager.DownConditionIdx(m_index); }
        std::string Describe() override { return FormatStr("DownWarninigConditionIdx(%u)", m_index); }

    private:
        WarningConditionManager& m_manager;
        unsigned m_index;
    };
    if (index < 0)
        return false;
    auto command = std::make_shared<CommandDownIdx>(m_doc.GetWarningConditions(), static_cast<unsigned>(index));
    return command->Do() && Record(command);
}

bool DocEdit::ShowWarninigConditionFlag(int index, bool show)
{
    class CommandShowFlag : public CommandBase {
    public:
        CommandShowFlag(CTavorinDoc& doc, unsigned index, bool show)
            : m_doc(doc), m_index(index), m_new(show)
        {
            // If there is no such entry, m_old keeps its default of false; that value is never
            // used, because Do then fails and the command is not recorded.
            const WarningConditionPtr condition = doc.GetWarningConditions().GetCondition(index);
            m_old = condition && condition->IsShow();
        }
        bool Do() override { return Apply(m_new); }
        bool Undo() override { return Apply(m_old); }
        std::string Describe() override { return FormatStr("ShowWarninigConditionFlag(%u)", m_index); }

    private:
        // The entry is looked up by index on each run instead of being kept as a pointer, because
        // undoing or redoing other commands puts new copies in the list. An unchanged flag counts
        // as failure, so a recorded command has differing old and new values.
        bool Apply(bool show)
        {
            const WarningConditionPtr condition = m_doc.GetWarningConditions().GetCondition(m_index);
            if (!condition || condition->IsShow() == show)
                return false;
            condition->SetShow(show);
            // Comes after the flag is set, so whatever the notification triggers reads the new
            // state.
            m_doc.NotifyWarningConditionShowChanged(static_cast<int>(m_index));
            return true;
        }

        CTavorinDoc& m_doc;
        unsigned m_index;
        bool m_old = false;
        bool m_new;
    };
    if (index < 0)
        return false;
    auto command = std::make_shared<CommandShowFlag>(m_doc, static_cast<unsigned>(index), show);
    return command->Do() && Record(command);
}

bool DocEdit::SetEnableWarninigConditionFlag(bool enable)
{
    class CommandShowFlag : public CommandBase {
    public:
        // The current switch state is read before Do changes it; asking for the state already in
        // force makes Apply return false.
        CommandShowFlag(CTavorinDoc& doc, bool enable)
            : m_doc(doc), m_new(enable), m_old(doc.GetWarningConditions().IsEnable())
        {
        }
        bool Do() override { return Apply(m_new); }
        bool Undo() override { return Apply(m_old); }
        std::string Describe() override { return FormatStr("SetEnableWarninigConditionFlag(%d)", m_new ? 1 : 0); }

    private:
        bool Apply(bool enable)
        {
            WarningConditionManager& manager = m_doc.GetWarningConditions();
            if (manager.IsEnable() == enable)
                return false;
            manager.SetEnable(enable);
            // The switch belongs to the manager and not to one entry, so -1 is passed where the
            // single-entry command gives its index.
            m_doc.NotifyWarningConditionShowChanged(-1);
            return true;
        }

        CTavorinDoc& m_doc;
        bool m_new;
        bool m_old;
    };
    auto command = std::make_shared<CommandShowFlag>(m_doc, enable);
    return command->Do() && Record(command);
}

// The DocEdit lives only for this call, so its Commit covers this one change.
bool DocOperations::AddWarninigCondition(const WarningConditionPtr& condition, int index)
{
    DocEdit edit(m_doc);
    edit.AddWarninigCondition(condition, index);
    return edit.Commit();
}

bool DocOperations::SetWarninigCondition(int index, const WarningConditionPtr& condition)
{
    DocEdit edit(m_doc);
    edit.SetWarninigCondition(index, condition);
    return edit.Commit();
}

bool DocOperations::SetEnableWarninigConditionFlag(bool enable)
{
    DocEdit edit(m_doc);
    edit.SetEnableWarninigConditionFlag(enable);
    return edit.Commit();
}

// A negative index is turned away inside the edit, and Commit then runs with no command recorded.
bool DocOperations::DelWarninigCondition(int index)
{
    DocEdit edit(m_doc);
    edit.DelWarninigCondition(index);
    return edit.Commit();
}

bool DocOperations::UpWarninigConditionIdx(int index)
{
    DocEdit edit(m_doc);
    edit.UpWarninigConditionIdx(index);
    return edit.Commit();
}

bool DocOperations::DownWarninigConditionIdx(int index)
{
    DocEdit edit(m_doc);
    edit.DownWarninigConditionIdx(index);
    return edit.Commit();
}

// Asking for the visibility an entry already has records nothing, yet Commit is still called and
// decides the result.
bool DocOperations::ShowWarninigConditionFlag(int index, bool show)
{
    DocEdit edit(m_doc);
    edit.ShowWarninigConditionFlag(index, show);
    return edit.Commit();
}
