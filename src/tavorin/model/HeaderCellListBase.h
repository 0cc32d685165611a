#pragma once

#include "CellBase2.h"
#include "Command.h"
#include "EventSender.h"
#include "ListIndex.h"
#include "SerializeArchive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class HeaderCellListBase;

// What a header list tells its receivers. The command list handed with a change is where a receiver
// that changes other data in response records the commands it has already done, so that the list's
// own command undoes them together with the change. Cells passed are valid for the call only.
class HeaderCellListBaseEventReceiver
    : public EventSenderT<HeaderCellListBase, HeaderCellListBaseEventReceiver>::EventReceiver {
public:
    virtual void OnSet(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/,
                       CommandList* /*followers*/) {}
    virtual void OnBeforeDelete(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                                CommandList* /*followers*/) {}
    // Also sent for an insert that is then refused: do not act as if it had happened.
    virtual void OnBeforeInsert(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                                CommandList* /*followers*/) {}
    virtual void OnDelete(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                          CommandList* /*followers*/) {}
    virtual void OnInsert(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                          CommandList* /*followers*/) {}
    virtual void OnAfterDelete(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                               CommandList* /*followers*/) {}
    virtual void OnAfterInsert(HeaderCellListBase* /*list*/, int /*index*/, CellBase2* /*cell*/,
                               CommandList* /*followers*/) {}
    virtual void OnSwap(HeaderCellListBase* /*list*/, int /*first*/, int /*second*/) {}
    virtual void OnClear(HeaderCellListBase* /*list*/) {}
    virtual void OnReset(HeaderCellListBase* /*list*/) {}
};

// An ordered list of shared cells of one kind: a master list of the document and an axis of matrices.
//
// Lookups by name and by cell identity go through two lazily rebuilt indexes. Every undoable change
// builds its command, runs it once and hands it back (empty when nothing changed); the caller records
// it. Entries are never empty except after a load or a SetCells(asGiven) that handed empty pointers:
// every walk over the cells skips them.
class HeaderCellListBase : public SerializeBase, public EventSenderT<HeaderCellListBase, HeaderCellListBaseEventReceiver> {
public:
    class CommandAdd;
    class CommandDel;
    class CommandSet;
    class CommandSwap;

    HeaderCellListBase(CellPtr prototype, bool uniqueNames);
    HeaderCellListBase(const HeaderCellListBase&) = delete;
    HeaderCellListBase& operator=(const HeaderCellListBase&) = delete;
    ~HeaderCellListBase() override;

    void Serialize(SerializeArchive& ar) override;
    // Hook right after each cell's record, both directions.
    virtual void SerializeCellExtra(SerializeArchive& ar, CellPtr& entry);
    // Hook at the end of the record, both directions.
    virtual void SerializeExtra(SerializeArchive& ar);

    unsigned GetCount() const { return static_cast<unsigned>(m_cells.size()); }
    const CellVector& GetCells() const { return m_cells; }
    const CellPtr& GetPrototype() const { return m_prototype; }
    // Changes whenever the cells do, and no two lists ever share one: a reader that kept the cells it
    // saw with the revision knows they still stand without walking them.
    std::uint64_t GetRevision() const { return m_revision; }
    // While an item's set is told (OnSet), the revision before it: a receiver that kept that one knows
    // that the set is all that came since.
    std::uint64_t GetRevisionBeforeSet() const { return m_revisionBeforeSet; }
    bool IsUniqueNames() const { return m_uniqueNames; }
    int GetMaxCount() const { return m_maxCount; }

    // -1 when absent. Both bring the indexes up to date first.
    int IndexOfName(const std::string& name);
    int IndexOf(const CellBase2* cell);
    CellPtr GetCellByName(const std::string& name);
    // The list's own shared pointer of that object; empty when the object is not in the list.
    CellPtr GetSharedCell(const CellBase2* cell);
    // Rebuilds the indexes when a change emptied them; lookups call it.
    void UpdateIndex();
    // Rebuilds every derived name and the indexes, so that readers on another thread (the export
    // worker) find nothing left to write while the list stays unchanged.
    void BringUpToDate();

    // Not undoable: used while a document is built, loaded or rebuilt.
    bool Clear();
    bool SetCells(const CellVector& cells, bool asGiven);
    // Compared unsigned against the count, so every negative value means no limit.
    bool SetMaxCount(int maxCount);
    // A master list whose items references name: an item that leaves it is marked as having left
    // (CellBase2::HasLeftList) until a list takes it again, so that whatever still holds it (an undo
    // step) does not make references stand for it. The list keeps such an item until Clear or SetCells:
    // a reference stands for the listed item of the name it left with (CellWeakRef::GivenName), which
    // must not change when the last undo step holding it goes (the history emptied by a rebuild).
    void SetMarksLeavers(bool marks) { m_marksLeavers = marks; }
    bool MarksLeavers() const { return m_marksLeavers; }
    // The items kept since they left by an undoable deletion.
    const CellVector& GetLeavers() const { return m_leavers; }
    // A list that takes cells without a name as well (the holding place's, which checks names itself).
    void SetTakesNameless(bool takes) { m_takesNameless = takes; }

    // Undoable. Each returns the command it has done, or empty when it changed nothing.
    std::shared_ptr<CommandBase> AddCell(unsigned index, const CellPtr& cell, bool allowDuplicate = false);
    std::shared_ptr<CommandBase> DelCell(unsigned index);
    std::shared_ptr<CommandBase> SetCell(unsigned index, const CellPtr& cell, bool allowDuplicate = false);
    std::shared_ptr<CommandBase> SwapCell(unsigned first, unsigned second);

    // The primitives the commands run; followers is handed to the receivers.
    bool DoInsert(unsigned index, const CellPtr& cell, CommandList* followers, bool allowDuplicate);
    bool DoDelete(unsigned index, CommandList* followers);
    bool DoSet(unsigned index, const CellPtr& cell, CommandList* followers, bool allowDuplicate);
    bool DoSwap(unsigned first, unsigned second);

private:
    void InvalidateIndex();
    void MarkLeft(const CellPtr& cell, bool left)
    {
        if (m_marksLeavers && cell)
            cell->SetLeftList(left);
    }
    // An undoable deletion's item is kept, and let go when the list takes it again.
    void KeepLeaver(const CellPtr& cell);
    void TakeBackLeaver(const CellBase2* cell);
    void ReadMemberNames(SerializeArchive& ar);
    void WriteMemberNames(SerializeArchive& ar);

    CellPtr m_prototype;
    CellVector m_cells;
    // The items that left by an undoable deletion, in a list that marks its leavers.
    CellVector m_leavers;
    // Hashed: a file's load finds lessons' and pairs' items by name, and its save writes every
    // lesson's items by position.
    ListIndex m_index;
    bool m_uniqueNames = true;
    bool m_marksLeavers = false;
    bool m_takesNameless = false;
    int m_maxCount = -1;
    std::uint64_t m_revision;
    std::uint64_t m_revisionBeforeSet = 0;
};

using HeaderCellListPtr = std::shared_ptr<HeaderCellListBase>;

// The commands keep a plain pointer to their list: the document owns both the lists and the undo
// history, and no command outlives its list. They hold clones taken when they are built, so later
// changes of the caller's cell do not reach them.

class HeaderCellListBase::CommandAdd : public CommandBase {
public:
    CommandAdd(HeaderCellListBase* list, unsigned index, const CellPtr& cell, bool allowDuplicate);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;
    // What the receivers recorded during the last Do.
    const CommandList& GetFollowers() const { return *m_followers; }
    unsigned GetIndex() const { return m_index; }

private:
    std::shared_ptr<CommandList> m_followers;
    HeaderCellListBase* m_list;
    unsigned m_index;
    CellPtr m_cell;
    bool m_allowDuplicate;
};

// In a list that marks its leavers, holds the deleted item itself and puts that object back on undo, so
// that every reference to it is bound again as it was (a rename after the undo keeps them). Elsewhere it
// puts back a copy, which references find again by name.
class HeaderCellListBase::CommandDel : public CommandBase {
public:
    CommandDel(HeaderCellListBase* list, unsigned index);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;
    const CommandList& GetFollowers() const { return *m_followers; }

private:
    std::shared_ptr<CommandList> m_followers;
    HeaderCellListBase* m_list;
    unsigned m_index;
    CellPtr m_cell;
};

class HeaderCellListBase::CommandSet : public CommandBase {
public:
    CommandSet(HeaderCellListBase* list, unsigned index, const CellPtr& cell, bool allowDuplicate);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;
    const CommandList& GetFollowers() const { return *m_followers; }

private:
    std::shared_ptr<CommandList> m_followers;
    HeaderCellListBase* m_list;
    unsigned m_index;
    CellPtr m_oldCell;
    CellPtr m_newCell;
    bool m_allowDuplicate;
};

class HeaderCellListBase::CommandSwap : public CommandBase {
public:
    CommandSwap(HeaderCellListBase* list, unsigned first, unsigned second);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    HeaderCellListBase* m_list;
    unsigned m_first;
    unsigned m_second;
    CellPtr m_firstCell;
    CellPtr m_secondCell;
};
