#pragma once

#include "CellBlockPool.h"
#include "ColorRef.h"
#include "SerializeArchive.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CellBase2;
using CellPtr = std::shared_ptr<CellBase2>;
using CellVector = std::vector<CellPtr>;

// The fixed kind of every cell class, written as one byte in front of its record.
struct CellKind {
    enum : int {
        None = 0,
        Subject = 1,             // CellSubject2
        Room = 2,                // CellRoom2
        Teacher = 3,             // CellTeacher2
        Hour = 4,                // CellHour2
        HourType = 5,            // CellHourType
        Lesson = 6,              // CellClass2
        SumRoomSubject = 7,      // CellSumRoomSubject2
        SubjectRoom = 8,         // CellSubjectRoom
        SumSubjectRoomWeek = 9,  // CellSumSubjectRoomWeek
        YearScheduleSum = 10,    // CellYearScheduleSum
        Week = 11,               // CellWeek
        YearType = 12,           // CellYearType
        Date = 13,               // CellDate
        Text = 14,               // CellText
        Int = 15,                // CellInt
        FldName = 16,            // CellFldName
        HourTypeRef = 17,        // CellHourTypeRef
        SumTeacherSubject = 18,  // CellSumTeacherSubject
        SimpleHour = 19,         // CellSimpleHour, memory only
        SimpleDayOfWeek = 20,    // CellSimpleDayOfWeek, memory only
        LastStored = 18,         // the highest kind a file may hold
    };
};

// A weak reference that remembers the kind and name of the cell it was made from. When the cell has left
// its master list (deleted, its addition undone), Lock finds the cell of that kind and of the name the
// reference gives (GivenName) in the active document's master list instead, or none. A master list that
// marks its leavers keeps them while its contents live, so what a reference to a teacher, class or
// subject stands for does not depend on how long an undo step holds the item.
// Periods repeat their names every week, so a reference to a period re-binds by its date and period
// number instead.
class CellWeakRef {
public:
    CellWeakRef() = default;
    explicit CellWeakRef(const CellPtr& cell);

    CellPtr Lock() const;
    // The cell object itself, without any re-binding.
    CellPtr LockDirect() const { return m_cell.lock(); }
    // What Lock answers, without taking a reference: for counting loops, which change nothing while
    // they read, so the list or matrix that holds the cell keeps it alive.
    inline CellBase2* Peek() const;

    int GetKind() const { return m_kind; }
    // The name the reference was made with.
    const std::string& GetName() const { return m_name; }
    // The name of the item as the user last saw it: the cell's own name while the object lives (one that
    // left its list keeps the name it left with, renames since the reference was made included), else
    // the name the reference was made with. Also what a save writes for an item no longer listed.
    std::string GivenName() const;
    // Forgets the object but keeps kind and name, so the next Lock binds by name. Writes nothing when
    // already cleared, so that readers on two threads do not race on a reference that stays lost.
    void ClearPointer()
    {
        const std::weak_ptr<CellBase2> none;
        if (m_cell.owner_before(none) || none.owner_before(m_cell)) {
            m_cell.reset();
            m_raw = nullptr;
        }
    }
    bool IsMadeFromCell() const { return m_kind != 0; }

private:
    std::weak_ptr<CellBase2> m_cell;
    CellBase2* m_raw = nullptr; // the object m_cell was made from; read only while m_cell lives
    std::string m_name;
    // Re-binding key of a period reference.
    std::int64_t m_periodDate = 0;
    int m_period = 0;
    int m_kind = 0;
};

using CellWeakRefList = std::vector<CellWeakRef>;

// The reference slots of a cell: a vector that can start in storage it does not own, the tail of the
// cell's own allocation (MakeCellWithSlots). A year's timetables hold lessons by the hundred thousand,
// and a second allocation for each lesson's slots cost as much to make and free as the lesson itself.
// Grows onto the heap like a vector when it outgrows that storage.
class CellRefSlots {
public:
    CellRefSlots() : m_capacity(0), m_owned(0) {}
    CellRefSlots(const CellRefSlots&) = delete;
    CellRefSlots& operator=(const CellRefSlots& other)
    {
        if (this != &other)
            Assign(other.begin(), other.end());
        return *this;
    }
    ~CellRefSlots();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CellWeakRef& operator[](std::size_t index) { return m_data[index]; }
    const CellWeakRef& operator[](std::size_t index) const { return m_data[index]; }
    CellWeakRef* begin() { return m_data; }
    CellWeakRef* end() { return m_data + m_size; }
    const CellWeakRef* begin() const { return m_data; }
    const CellWeakRef* end() const { return m_data + m_size; }

    void reserve(std::size_t count);
    void resize(std::size_t count);
    template <class... Args>
    CellWeakRef& emplace_back(Args&&... args)
    {
        if (m_size == m_capacity)
            Grow(m_capacity ? 2u * m_capacity : 1u);
        CellWeakRef* slot = ::new (static_cast<void*>(m_data + m_size)) CellWeakRef(std::forward<Args>(args)...);
        ++m_size;
        return *slot;
    }
    void Assign(const CellWeakRef* first, const CellWeakRef* last);
    // Takes raw storage for `capacity` slots that outlives this object; only while nothing is held.
    void UseStorage(CellWeakRef* storage, std::size_t capacity);

private:
    void Grow(std::size_t capacity);
    void Release();

    CellWeakRef* m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity : 31;
    std::uint32_t m_owned : 1; // m_data is this object's to free
};

// Where a cell made by MakeCellWithSlots finds its slots' storage: filled in when the memory is
// allocated, which is before the cell is constructed.
struct CellSlotStorage {
    std::size_t count = 0;
    CellWeakRef* at = nullptr;
};

// Allocates the shared_ptr block with room for the slots behind it. The copy kept in the block is only
// asked to free it, which needs no storage record.
template <class U>
class CellSlotAllocator {
public:
    using value_type = U;
    explicit CellSlotAllocator(CellSlotStorage& storage) : m_storage(&storage) {}
    template <class V>
    CellSlotAllocator(const CellSlotAllocator<V>& other) : m_storage(other.m_storage)
    {
    }
    U* allocate(std::size_t n)
    {
        constexpr std::size_t align = alignof(CellWeakRef);
        static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned cell");
        const std::size_t head = (n * sizeof(U) + align - 1) / align * align;
        void* block = CellBlockPool::Allocate(head + m_storage->count * sizeof(CellWeakRef));
        m_storage->at = reinterpret_cast<CellWeakRef*>(static_cast<char*>(block) + head);
        return static_cast<U*>(block);
    }
    void deallocate(U* p, std::size_t) noexcept { CellBlockPool::Free(p); }
    template <class V>
    bool operator==(const CellSlotAllocator<V>&) const
    {
        return true;
    }
    template <class V>
    bool operator!=(const CellSlotAllocator<V>&) const
    {
        return false;
    }

    CellSlotStorage* m_storage;
};

// Allocates a cell's shared_ptr block from the cells' pool.
template <class U>
class CellPoolAllocator {
public:
    using value_type = U;
    CellPoolAllocator() = default;
    template <class V>
    CellPoolAllocator(const CellPoolAllocator<V>&)
    {
    }
    U* allocate(std::size_t n)
    {
        static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned cell");
        return static_cast<U*>(CellBlockPool::Allocate(n * sizeof(U)));
    }
    void deallocate(U* p, std::size_t) noexcept { CellBlockPool::Free(p); }
    template <class V>
    bool operator==(const CellPoolAllocator<V>&) const
    {
        return true;
    }
    template <class V>
    bool operator!=(const CellPoolAllocator<V>&) const
    {
        return false;
    }
};

// A cell whose slot storage lives in its own allocation: T takes the storage as its first constructor
// argument and hands it to CellBase2 before binding anything.
template <class T, class... Args>
std::shared_ptr<T> MakeCellWithSlots(std::size_t slots, Args&&... args)
{
    CellSlotStorage storage;
    storage.count = slots;
    return std::allocate_shared<T>(CellSlotAllocator<T>(storage), storage, std::forward<Args>(args)...);
}

// A value most cells leave empty (a short name, a member list, a lesson's comment): one pointer while
// empty, since a year's timetables hold hundreds of thousands of cells. Copies are deep.
template <class T>
class RareValue {
public:
    RareValue() = default;
    RareValue(const RareValue& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    RareValue& operator=(const RareValue& other)
    {
        if (this != &other)
            Set(other.Get());
        return *this;
    }
    RareValue(RareValue&&) noexcept = default;
    RareValue& operator=(RareValue&&) noexcept = default;

    const T& Get() const
    {
        static const T empty;
        return m_value ? *m_value : empty;
    }
    bool IsEmpty() const { return !m_value; }
    void Set(T value)
    {
        if (value.empty())
            m_value.reset();
        else if (m_value)
            *m_value = std::move(value);
        else
            m_value = std::make_unique<T>(std::move(value));
    }
    void Clear() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

// A reference to a master-list cell kept outside a cell's reference slots (the grade of a class or a
// teacher). It remembers the name it last saw and re-binds by that name when the cell is lost.
// The cached name is a cache: Lock and GetName refresh it even on a const reference.
class CellHeaderWRef {
public:
    CellHeaderWRef() = default;
    explicit CellHeaderWRef(const CellPtr& cell);
    // A grade reference not bound yet.
    explicit CellHeaderWRef(const std::string& gradeName);
    virtual ~CellHeaderWRef() = default;
    CellHeaderWRef(const CellHeaderWRef&) = default;
    CellHeaderWRef& operator=(const CellHeaderWRef&) = default;

    CellPtr Lock() const;
    const std::string& GetName() const;
    void SetName(const std::string& name);

    int GetKind() const { return m_kind; }
    const std::string& GetCachedName() const { return m_cachedName; }
    const CellWeakRef& GetRef() const { return m_ref; }

private:
    mutable CellWeakRef m_ref;
    int m_kind = 0;
    mutable std::string m_cachedName;
};

// The holder of a cell (a matrix) hears of its cells' changes through this.
class CellBase2ParentEventReceiver {
public:
    virtual ~CellBase2ParentEventReceiver() = default;
    // A flag bit of the cell changed, or a selected cell is being destroyed.
    virtual void OnCellSelectChanged(CellBase2* cell) = 0;
    // The cell got a new name, or was stored or loaded.
    virtual void OnCellChanged(CellBase2* cell) = 0;
};

// Base of every cell. Names derived from references or counts are caches rebuilt by UpdateName before
// every read, which is why UpdateName and the name readers are const: read names through GetName.
//
// Copies: operator= copies the contents into an existing object (so references to it stay bound) and
// refuses a cell of another kind; Clone makes a new, unselected object. Neither copies the change time
// or the parent.
class CellBase2 : public SerializeBase {
public:
    static constexpr std::uint32_t FlagSelect = 1u << 0;
    static constexpr std::uint32_t FlagDrag = 1u << 3;
    static constexpr std::uint32_t FlagCandidate = 1u << 4;

    CellBase2();
    // A cell made by MakeCellWithSlots.
    explicit CellBase2(const CellSlotStorage& slots);
    CellBase2(const std::string& name, ColorRef textColor);
    CellBase2(const CellBase2&) = delete;
    CellBase2& operator=(const CellBase2& other);
    ~CellBase2() override;

    // --- virtual operations, in slot order ---
    // The cell record: kind byte (written here, read by the caller), name, colours, short name, fields.
    void Serialize(SerializeArchive& ar) final;
    virtual int GetCellType() const = 0;
    virtual CellPtr CreateNew() const = 0;
    virtual void SerializeText(SerializeArchive& ar);
    virtual int GetSortKey() const;
    virtual std::string GetText() const;
    virtual bool SetCellList(const CellVector& cells);
    virtual CellVector* GetCellList();
    virtual bool IsCellListEmpty() const;
    virtual bool SetRefListA(const CellVector& cells);
    virtual CellWeakRefList* GetRefListA();
    virtual CellVector GetRefCellsA() const;
    virtual bool SetRefListB(const CellVector& cells);
    virtual CellWeakRefList* GetRefListB();
    virtual CellVector GetRefCellsB() const;
    virtual bool SetListFlag(bool flag);
    virtual bool GetListFlag() const;
    virtual void CopyFields(const CellBase2& other);
    virtual bool IsEqualFields(const CellBase2& other) const;
    virtual void CopyFieldsTo(CellBase2& newCell) const;
    virtual void UpdateName() const;
    virtual std::string GetExpandedName() const;
    virtual void SerializeFields(SerializeArchive& ar);
    virtual void SerializeTextFields(SerializeArchive& ar);
    virtual bool IsEmpty() const;
    virtual bool IsSameName(const CellBase2& other) const;
    virtual bool IsSameCell(const CellBase2& other) const;
    virtual double GetRelatedElapsedSec() const;
    virtual void PropagateSelect();
    virtual void UpdateByName();
    virtual void OnSelectChanged();
    virtual void RefreshSelect();
    // Brings every lazily derived value up to date (names, cached grade names), so that a reader on
    // another thread finds nothing left to rebuild.
    virtual void BringUpToDate() const;

    // --- identity ---
    bool IsSameTypeAndName(const CellBase2* other) const;
    bool IsSameTypeAndCell(const CellBase2* other) const;
    bool IsEqual(const CellBase2& other) const;
    // What IsEqual of a clone of this cell answers (a clone has no flags), without making the clone.
    bool IsEqualAsClone(const CellBase2& other) const;
    CellPtr Clone() const;

    // --- names and colours ---
    const std::string& GetName() const;
    const std::string& GetShortName() const;
    std::string GetShortNameCopy() const { return GetShortName(); }
    // The short name as stored: empty when it is the same as the name.
    const std::string& GetRawShortName() const { return m_shortName.Get(); }
    bool SetName(const std::string& name, const std::string& shortName = std::string());
    bool SetShortName(const std::string& shortName);
    ColorRef GetTextColor() const { return m_textColor; }
    bool SetTextColor(ColorRef color);
    ColorRef GetBkColor() const { return m_bkColor; }

    // --- flags ---
    bool SetSelect(bool select);
    bool IsSelect() const;
    // False when no cell of the process holds the selected flag: a walk that deselects cells (and
    // whatever they propagate to) would then change nothing.
    static bool AnySelected() { return SelectedCellCount() != 0; }
    static std::int64_t SelectedCellCount();
    bool SetFlag3(bool mark);
    bool GetFlag3() const;
    bool SetFlag4(bool mark);
    bool GetFlag4() const;
    std::uint32_t GetFlags() const { return m_flags; }

    // --- references and members ---
    CellPtr GetRefCell(unsigned index) const;
    // GetRefCell without a reference taken (CellWeakRef::Peek): for loops that change nothing.
    CellBase2* PeekRefCell(unsigned index) const { return index < m_refs.size() ? m_refs[index].Peek() : nullptr; }
    // Where the references live (null while there are none), so that a loop over many cells can have
    // them fetched ahead of reading them.
    const CellWeakRef* PeekRefStorage() const { return m_refs.begin(); }
    size_t PeekRefStorageCount() const { return m_refs.size(); }
    // False when the slot does not exist, the cell is already there, or it is of another kind.
    bool SetRefCell(unsigned index, const CellPtr& cell, int requiredKind);
    // Makes the slot refer to nothing, also where it names a cell no longer listed, whose name SetRefCell
    // keeps so that the cell is found again should it come back.
    void ForgetRefCell(unsigned index);
    unsigned GetRefCount() const { return std::max<unsigned>(m_refSlots, static_cast<unsigned>(m_refs.size())); }
    // Every slot; slots are allocated on first use (a file reader makes many cells whose references
    // are bound later or never), so this may allocate them.
    const CellRefSlots& GetRefList() const;
    CellVector GetMemberCells() const;
    bool SetMemberCells(const CellVector& cells);
    const CellWeakRefList& GetMemberList() const { return m_members.Get(); }

    static CellVector LockCellWeakRefs(const CellWeakRefList& refs);
    // The same, each cell once: two references stand for one item once a rename gave a listed item the
    // name a deleted one left with, and a list of items (members, a period's classes) names each once.
    static CellVector LockCellWeakRefsOnce(const CellWeakRefList& refs);
    static CellWeakRefList MakeCellWeakRefs(const CellVector& cells);

    // --- change tracking ---
    void Touch();
    double GetElapsedSec() const;
    std::int64_t GetChangeTime() const { return m_changeTime; }
    // Lets a derived cell that is rebuilt from the same references be handed out again in place of a
    // new one: false when it holds what a new cell lacks (flags, colours, short name, members, a mark
    // of an open edit); otherwise it takes the change time a cell made now would have.
    bool RestartAsNew();
    // On: every cell touched from now is collected; off: all of them get one change time, now.
    static void EnableCellChangeTracking(bool on);
    static bool IsCellChangeTrackingOn();
    // Milliseconds of the steady clock that change times use.
    static std::int64_t ClockNowMs();
    // While one lives on this thread, new cells take the time it was made as their change time rather
    // than reading the clock each: a file read makes hundreds of thousands of cells within a moment,
    // and the clock costs more than the rest of a summary cell's making. Scopes may nest.
    class CreationTimeScope {
    public:
        CreationTimeScope();
        // New cells take this time instead: a cell made for a place that did not change just now.
        explicit CreationTimeScope(std::int64_t time);
        ~CreationTimeScope();
        CreationTimeScope(const CreationTimeScope&) = delete;
        CreationTimeScope& operator=(const CreationTimeScope&) = delete;

    private:
        std::optional<std::int64_t> m_outer;
    };

    // --- master-list membership ---
    // Set while the cell has left a master list that marks its leavers, until a list takes it again:
    // references to it then stand for the listed cell of its name (CellWeakRef).
    bool HasLeftList() const { return m_leftList; }
    void SetLeftList(bool left) { m_leftList = left; }

    // --- parent ---
    void SetParent(CellBase2ParentEventReceiver* parent) { m_parent = parent; }
    CellBase2ParentEventReceiver* GetParent() const { return m_parent; }

    // The one always-empty cell pointer lookups hand out for a place outside a matrix.
    static const CellPtr& EmptyCell();

protected:
    // Kinds with reference slots size them in their constructors; teachers append.
    void SetRefSlotCount(unsigned count) { m_refSlots = static_cast<std::uint16_t>(count); }
    void AppendRefSlot(const CellPtr& cell);
    void ReplaceRefList(const CellWeakRefList& refs) { m_refs.Assign(refs.data(), refs.data() + refs.size()); }
    void ClearRefSlot(unsigned index);
    // Binds a slot without the kind check and side effects of SetRefCell.
    void AssignRefSlot(unsigned index, const CellPtr& cell);
    // What SetRefCell does to the slots of a new cell, slot 0 first, with the name built once at the end
    // rather than after every slot: a file holds lessons and pairs by the ten thousand.
    struct NewRef {
        const CellPtr& cell;
        int kind;
    };
    void BindNewRefs(std::initializer_list<NewRef> refs);
    // The name as stored, for UpdateName overrides that rebuild it.
    std::string& NameCache() const { return m_name; }
    // Sets the name to the parts run together (a null part adds nothing); writes nothing when it already
    // reads so, which is the usual case: names derived from references are checked on every read.
    void StoreJoinedName(std::initializer_list<const std::string*> parts) const;
    // Record readers set these without touching the cell or telling its parent.
    void SetNamesRaw(const std::string& name, const std::string& shortName);
    void SetColorsRaw(ColorRef textColor, ColorRef bkColor);
    // Handles the select-dirty mark as the flag readers do.
    void ConsumeSelectDirty() const;

private:
    bool IsEqualButFlags(const CellBase2& other) const;
    void ChangeFlag(std::uint32_t bit, bool on);
    // Every write of the select bit goes through here, so that AnySelected stays true to the flags.
    void StoreFlags(std::uint32_t flags);
    CellWeakRef& RefSlot(unsigned index);

    // Packed: every lesson of the year is one of these.
    mutable std::string m_name;
    RareValue<std::string> m_shortName;
    ColorRef m_textColor = 0;
    ColorRef m_bkColor = 0xFFFFFF;
    std::uint32_t m_flags = 0;
    std::uint16_t m_refSlots = 0;
    mutable bool m_selectDirty = false;
    bool m_tracked : 1 = false; // listed among the cells an open edit touched
    bool m_leftList : 1 = false;
    RareValue<CellWeakRefList> m_members;
    std::int64_t m_changeTime = 0;
    mutable CellRefSlots m_refs;
    CellBase2ParentEventReceiver* m_parent = nullptr;
};

CellBase2* CellWeakRef::Peek() const
{
    if (m_raw && !m_cell.expired() && !m_raw->HasLeftList())
        return m_raw;
    return Lock().get();
}

// A default cell of the kind for kinds 1 to 18; empty for every other value (19 and 20 live in memory only).
CellPtr CreateCellByType(int kind);

// Reads one cell record, kind byte first. A kind byte of 0 is an empty entry (empty pointer, nothing
// more read); one above the stored kinds is the archive's read error, since nothing after it could be read.
CellPtr ReadCellRecord(SerializeArchive& ar);
