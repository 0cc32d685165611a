/*
 * Gives cells their shared behaviour and implements the references between them. A reference keeps
 * the kind and name of its cell, so locking it can fall back on the active document when the
 * object is gone or has left its list. Cells keep such references in slots that may lie in their
 * own memory block, and derived names are rebuilt through UpdateName when read. Setters update
 * flags or contents and, depending on the change, stamp the cell through Touch or tell its parent.
 * While an edit is open, Touch also lists the cell in a process-wide registry, and closing the
 * edit gives the listed survivors one common change time.
 */
#include "CellBase2.h"

#include "CellLesson.h"
#include "CellPeriod.h"
#include "Clock.h"
#include "DocumentServices.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <unordered_set>
#include <typeinfo>

namespace {

// The cells touched while an edit is open, each listed once (its m_tracked mark): an edit stores tens
// of thousands, and a node per cell in a tree cost more than the store. A listed cell that dies keeps
// its entry, which `dead` then skips; a new cell made at that address and touched is listed again and
// leaves `dead`.
struct ChangeRegistry {
    // True from EnableCellChangeTracking(true) until it is called with false. Touch lists cells
    // only in that span, and GetElapsedSec reads it to treat cells as just changed.
    bool on = false;
    std::vector<CellBase2*> cells;
    // Holds addresses for lookup only. What they point to is gone, so they must not be
    // dereferenced.
    std::unordered_set<const CellBase2*> dead;
};

// Never destroyed: cells held by statics may die after it would have.
ChangeRegistry& Registry()
{
    static ChangeRegistry* registry = new ChangeRegistry;
    return *registry;
}

// The time of the outermost creation-time scope of this thread; none outside every scope.
thread_local std::optional<std::int64_t> t_creationTime;

// Cells may be made on one thread and dropped on another.
std::atomic<std::int64_t> g_selectedCells{0};

std::int64_t CreationTime()
{
    return t_creationTime ? *t_creationTime : CellBase2::ClockNowMs();
}

// Shared pointers compare by address, so this asks for the same objects in the same order, not for
// equal contents.
bool SameCells(const CellVector& a, const CellVector& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// SameCells of both lists locked, without locking: a store compares every cell it replaces.
template <class A, class B>
bool SameLiveTargets(const A& a, const B& b)
{
    // Both lists are walked in step, passing over references that resolve to nothing. For a = {X,
    // lost, Y} and b = {X, Y} the pairs are X/X, Y/Y and null/null, so they are equal. A null
    // after the inner loop means that list is used up, and one list ending before the other shows
    // up as x != y.
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        const CellBase2* x = nullptr;
        while (i < a.size() && !(x = a[i++].Peek())) {
        }
        const CellBase2* y = nullptr;
        while (j < b.size() && !(y = b[j++].Peek())) {
        }
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// CellWeakRef

CellWeakRef::CellWeakRef(const CellPtr& cell) : m_cell(cell), m_raw(cell.get())
{
    if (!cell)
        return;
    // Kind and name are copied now because they have to outlive the cell: Lock searches with them
    // once the object is gone.
    m_kind = cell->GetCellType();
    m_name = cell->GetName();
    if (m_kind != CellKind::Hour)
        return;
    if (const auto* hour = dynamic_cast<const CellHour2*>(cell.get())) {
        m_periodDate = hour->GetDate().GetTime();
        m_period = hour->GetPeriod();
    }
}

CellPtr CellWeakRef::Lock() const
{
    // The object itself wins while it lives and is still listed. Otherwise the answer depends on
    // the active document, so the same reference can resolve differently, or to nothing, when
    // another document is active.
    const CellPtr cell = m_cell.lock();
    if (cell && !cell->HasLeftList())
        return cell;
    // Without a kind there is no list to search, and an empty name could not tell items apart.
    // This also ends the call early for a default-made reference.
    if (m_kind == 0 || m_name.empty())
        return {};
    DocumentServices* doc = GetActiveDocServices();
    if (!doc)
        return {};
    if (m_kind == CellKind::Hour)
        return doc->FindPeriodCell(m_periodDate, m_period);
    // By the name the item left with rather than the one it had when the reference was made: a question
    // naming the item, and the file, use that one, and a rename between must not part them.
    return doc->FindMasterCell(m_kind, cell ? cell->GetName() : m_name);
}

std::string CellWeakRef::GivenName() const
{
    if (const CellPtr cell = m_cell.lock())
        return cell->GetName();
    return m_name;
}

// ---------------------------------------------------------------------------------------------------
// CellRefSlots

CellRefSlots::~CellRefSlots() { Release(); }

// Destroys the slots in either case but frees the memory only when it came from the heap. Storage
// in the cell's own block is released with that block, and freeing it here would corrupt it.
// Afterwards the object holds nothing and has capacity 0.
void CellRefSlots::Release()
{
    std::destroy(begin(), end());
    if (m_owned)
        ::operator delete(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_owned = 0;
}

// The capacity must be at least the current size, since the old slots are moved over before
// anything else is added. Pointers and references to slots are invalid afterwards. Storage in the
// cell's block is simply left unused once outgrown.
void CellRefSlots::Grow(std::size_t capacity)
{
    auto* data = static_cast<CellWeakRef*>(::operator new(capacity * sizeof(CellWeakRef)));
    std::uninitialized_move(begin(), end(), data);
    // Release sets the size to 0, so it is saved first and put back with the new buffer.
    const std::uint32_t size = m_size;
    Release();
    m_data = data;
    m_size = size;
    m_capacity = static_cast<std::uint32_t>(capacity);
    m_owned = 1;
}

void CellRefSlots::reserve(std::size_t count)
{
    if (count > m_capacity)
        Grow(count);
}

// Grows to exactly the count asked for, with no spare room, and fills new slots with empty
// references. Shrinking destroys the tail but keeps the capacity.
void CellRefSlots::resize(std::size_t count)
{
    reserve(count);
    if (count < m_size)
        std::destroy(m_data + count, end());
    else
        std::uninitialized_value_construct(end(), m_data + count);
    m_size = static_cast<std::uint32_t>(count);
}

void CellRefSlots::Assign(const CellWeakRef* first, const CellWeakRef* last)
{
    const auto count = static_cast<std::size_t>(last - first);
    if (count > m_capacity) {
        auto* data = static_cast<CellWeakRef*>(::operator new(count * sizeof(CellWeakRef)));
        // The copy is finished before the old slots are released, so an exception during copying
        // leaves the present contents untouched and frees just the new buffer.
        try {
            std::uninitialized_copy(first, last, data);
        } catch (...) {
            ::operator delete(data);
            throw;
        }
        Release();
        m_data = data;
        m_capacity = static_cast<std::uint32_t>(count);
        m_owned = 1;
        m_size = static_cast<std::uint32_t>(count);
        return;
    }
    // With enough room the buffer is kept: slots on both sides are assigned and the rest destroyed
    // or constructed. Going from 3 slots to 1 assigns one and destroys two; going from 1 to 3
    // assigns one and constructs two in raw memory, where an assignment would be undefined.
    const std::size_t common = std::min<std::size_t>(count, m_size);
    std::copy(first, first + common, m_data);
    if (count < m_size)
        std::destroy(m_data + count, end());
    else
        std::uninitialized_copy(first + common, last, end());
    m_size = static_cast<std::uint32_t>(count);
}

void CellRefSlots::UseStorage(CellWeakRef* storage, std::size_t capacity)
{
    // Refused once a capacity exists, because replacing m_data would lose slots or heap memory
    // already held.
    if (m_size != 0 || m_capacity != 0 || !storage)
        return;
    m_data = storage;
    m_capacity = static_cast<std::uint32_t>(capacity);
    m_owned = 0;
}

// ---------------------------------------------------------------------------------------------------
// CellHeaderWRef

CellHeaderWRef::CellHeaderWRef(const CellPtr& cell) : m_ref(cell)
{
    if (cell) {
        m_kind = cell->GetCellType();
        m_cachedName = cell->GetName();
    }
}

CellHeaderWRef::CellHeaderWRef(const std::string& gradeName) : m_kind(CellKind::YearType), m_cachedName(gradeName) {}

CellPtr CellHeaderWRef::Lock() const
{
    // A cell that is still found hands over its present name, so the cached name follows renames
    // and is the latest one known when the cell is lost later.
    if (CellPtr cell = m_ref.Lock()) {
        if (m_cachedName != cell->GetName())
            m_cachedName = cell->GetName();
        return cell;
    }
    m_ref.ClearPointer();
    DocumentServices* doc = GetActiveDocServices();
    if (!doc || m_cachedName.empty())
        return {};
    CellPtr found = doc->FindMasterCell(m_kind, m_cachedName);
    // Binding to the cell found spares the next call the search by name and makes it follow that
    // object's renames.
    if (found)
        m_ref = CellWeakRef(found);
    return found;
}

// Returns the cache itself, so the text a caller holds by reference can change with a later Lock,
// GetName or SetName.
const std::string& CellHeaderWRef::GetName() const
{
    // Lock has refreshed the cached name of a live grade.
    if (!Lock() && !m_cachedName.empty())
        m_cachedName.clear();
    return m_cachedName;
}

void CellHeaderWRef::SetName(const std::string& name)
{
    if (name == m_cachedName)
        return;
    m_cachedName = name;
    m_ref.ClearPointer();
}

// ---------------------------------------------------------------------------------------------------
// CellBase2: construction, copies, identity

CellBase2::CellBase2() : m_changeTime(CreationTime()) {}

// The storage is taken here because a derived constructor runs afterwards. Once that has bound a
// slot, UseStorage would ignore the storage and the slots would stay on the heap.
CellBase2::CellBase2(const CellSlotStorage& slots) : CellBase2() { m_refs.UseStorage(slots.at, slots.count); }

CellBase2::CellBase2(const std::string& name, ColorRef textColor)
    : m_name(name), m_textColor(textColor), m_changeTime(CreationTime())
{
    m_shortName.Set(name);
}

CellBase2::~CellBase2()
{
    // A listed cell is still in the registry by address. Marking it dead keeps
    // EnableCellChangeTracking from writing to freed memory.
    if (m_tracked)
        Registry().dead.insert(this);
    if (m_flags & FlagSelect) {
        StoreFlags(m_flags & ~FlagSelect);
        m_selectDirty = true;
        // The parent hears of this with the select bit already cleared. The derived part of the
        // cell is gone by now, so a receiver must not call the cell's derived operations, such as
        // GetCellType.
        if (m_parent)
            m_parent->OnCellSelectChanged(this);
    }
}

CellBase2& CellBase2::operator=(const CellBase2& other)
{
    // Cells of different kinds (a holding place mixes them) are never copied into each other.
    if (this == &other || GetCellType() != other.GetCellType())
        return *this;
    m_name = other.m_name;
    m_shortName = other.m_shortName;
    m_selectDirty = other.m_selectDirty;
    // Goes through StoreFlags because the copy may select or deselect this cell, and the
    // process-wide count has to follow.
    StoreFlags(other.m_flags);
    m_textColor = other.m_textColor;
    m_bkColor = other.m_bkColor;
    m_members = other.m_members;
    m_refs = other.m_refs;
    // Derived fields arrive through CopyFields here but through CopyFieldsTo in Clone. Both do
    // nothing in the base, so a kind with fields to copy has to cover both ways.
    CopyFields(other);
    return *this;
}

CellPtr CellBase2::Clone() const
{
    // A lesson's copy keeps its slots in its own block, as one read from a file does: edits, undo and
    // pastes copy lessons by the block.
    CellPtr cell = !m_refs.empty() && typeid(*this) == typeid(CellClass2)
                       ? MakeCellWithSlots<CellClass2>(m_refs.size(), CellPtr(), CellPtr(), CellPtr())
                       : CreateNew();
    // The stored name is taken as it stands, without UpdateName. A derived name that is out of
    // date is put right when the copy's name is first read.
    cell->m_name = m_name;
    cell->m_shortName = m_shortName;
    cell->m_textColor = m_textColor;
    cell->m_bkColor = m_bkColor;
    cell->m_members = m_members;
    cell->m_refs = m_refs;
    cell->StoreFlags(0);
    CopyFieldsTo(*cell);
    return cell;
}

bool CellBase2::IsEqual(const CellBase2& other) const
{
    return m_flags == other.m_flags && IsEqualButFlags(other);
}

bool CellBase2::IsEqualAsClone(const CellBase2& other) const
{
    return other.m_flags == 0 && IsEqualButFlags(other);
}

bool CellBase2::IsEqualButFlags(const CellBase2& other) const
{
    if (GetCellType() != other.GetCellType())
        return false;
    // The names go through GetName, so derived ones are rebuilt before comparing. References count
    // by the cell they stand for now, and empty ones are skipped, so a cell whose slots are not
    // made yet equals one whose slots are empty.
    return GetName() == other.GetName() && m_shortName.Get() == other.m_shortName.Get() &&
           m_textColor == other.m_textColor && m_bkColor == other.m_bkColor &&
           SameLiveTargets(m_members.Get(), other.m_members.Get()) && SameLiveTargets(m_refs, other.m_refs) &&
           IsEqualFields(other);
}

bool CellBase2::IsSameTypeAndName(const CellBase2* other) const
{
    return other && other->GetCellType() == GetCellType() && IsSameName(*other);
}

bool CellBase2::IsSameTypeAndCell(const CellBase2* other) const
{
    return other && other->GetCellType() == GetCellType() && IsSameCell(*other);
}

const CellPtr& CellBase2::EmptyCell()
{
    static const CellPtr empty;
    return empty;
}

// ---------------------------------------------------------------------------------------------------
// Base behaviour of the virtual operations

void CellBase2::SerializeText(SerializeArchive& ar) { SerializeTextFields(ar); }
// The defaults from here on describe a kind without lists: setters report no change and readers
// give empty results. GetCellList, GetRefListA and GetRefListB return null, so callers holding a
// plain cell have to check.
int CellBase2::GetSortKey() const { return -1; }
std::string CellBase2::GetText() const { return GetName(); }
bool CellBase2::SetCellList(const CellVector&) { return false; }
CellVector* CellBase2::GetCellList() { return nullptr; }
bool CellBase2::IsCellListEmpty() const { return true; }
bool CellBase2::SetRefListA(const CellVector&) { return false; }
CellWeakRefList* CellBase2::GetRefListA() { return nullptr; }
CellVector CellBase2::GetRefCellsA() const { return {}; }
bool CellBase2::SetRefListB(const CellVector&) { return false; }
CellWeakRefList* CellBase2::GetRefListB() { return nullptr; }
CellVector CellBase2::GetRefCellsB() const { return {}; }
bool CellBase2::SetListFlag(bool) { return false; }
bool CellBase2::GetListFlag() const { return false; }
void CellBase2::CopyFields(const CellBase2&) {}
bool CellBase2::IsEqualFields(const CellBase2&) const { return true; }
void CellBase2::CopyFieldsTo(CellBase2&) const {}
void CellBase2::UpdateName() const {}
std::string CellBase2::GetExpandedName() const { return GetText(); }
void CellBase2::SerializeFields(SerializeArchive&) {}
void CellBase2::SerializeTextFields(SerializeArchive&) {}

bool CellBase2::IsEmpty() const
{
    return GetName().empty();
}

bool CellBase2::IsSameName(const CellBase2& other) const
{
    // The caches are compared directly below, so both sides are brought up to date first.
    other.UpdateName();
    UpdateName();
    return m_name == other.m_name;
}

bool CellBase2::IsSameCell(const CellBase2& other) const { return IsSameName(other); }
// The largest value leaves the choice to the cell's own change time when GetElapsedSec takes the
// smaller of the two.
double CellBase2::GetRelatedElapsedSec() const { return std::numeric_limits<double>::max(); }
void CellBase2::PropagateSelect() {}
void CellBase2::UpdateByName() {}
void CellBase2::OnSelectChanged() {}
void CellBase2::RefreshSelect() {}
void CellBase2::BringUpToDate() const
{
    // Called for its side effect: it makes slots still missing, which would otherwise be allocated
    // by a later reader.
    GetRefList();
    ConsumeSelectDirty();
    UpdateName();
}

// ---------------------------------------------------------------------------------------------------
// Names and colours

const std::string& CellBase2::GetName() const
{
    UpdateName();
    return m_name;
}

const std::string& CellBase2::GetShortName() const
{
    if (!m_shortName.IsEmpty())
        return m_shortName.Get();
    UpdateName();
    return m_name;
}

bool CellBase2::SetShortName(const std::string& shortName)
{
    if (shortName == m_shortName.Get())
        return false;
    // With no short name stored, the name already serves as the short one. Asking for the short
    // name "Maths" on a cell named "Maths" therefore changes nothing, while the same request over
    // a stored "Ma" clears it and reports a change.
    if (m_shortName.IsEmpty()) {
        UpdateName();
        if (shortName == m_name)
            return false;
    }
    if (shortName.empty() || shortName == m_name) {
        m_shortName.Clear();
        return true;
    }
    m_shortName.Set(shortName);
    return true;
}

bool CellBase2::SetName(const std::string& name, const std::string& shortName)
{
    // A name derived from references is made when first read.
    UpdateName();
    if (name == m_name)
        return SetShortName(shortName);
    // The new name has to be in place before SetShortName, which compares against it. Renaming "A"
    // to "B" with short name "B" then stores no short name. An empty shortName, the default, drops
    // the old one.
    m_name = name;
    SetShortName(shortName);
    // The cell finishes its own follow-up to the rename before the parent is told, so the parent
    // sees it complete.
    UpdateByName();
    Touch();
    if (m_parent)
        m_parent->OnCellChanged(this);
    return true;
}

bool CellBase2::SetTextColor(ColorRef color)
{
    if (color == m_textColor)
        return false;
    m_textColor = color;
    Touch();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Flags

void CellBase2::ConsumeSelectDirty() const
{
    if (m_selectDirty) {
        // Cleared before the hook runs: a RefreshSelect that asks IsSelect would otherwise come
        // back here without end.
        m_selectDirty = false;
        // The hook may update cached state; the cell objects themselves are never const.
        const_cast<CellBase2*>(this)->RefreshSelect();
    }
}

bool CellBase2::SetSelect(bool select)
{
    if (((m_flags & FlagSelect) != 0) == select) {
        // Passed on even when this cell already has the state, since the cells it propagates to
        // may have been changed separately. The return value speaks for this cell alone.
        PropagateSelect();
        return false;
    }
    StoreFlags(select ? (m_flags | FlagSelect) : (m_flags & ~FlagSelect));
    PropagateSelect();
    m_selectDirty = true;
    OnSelectChanged();
    if (m_parent)
        m_parent->OnCellSelectChanged(this);
    return true;
}

void CellBase2::StoreFlags(std::uint32_t flags)
{
    const bool was = (m_flags & FlagSelect) != 0;
    const bool now = (flags & FlagSelect) != 0;
    // Counted only when the bit flips, so storing the same state twice does not count twice.
    // Relaxed order is enough because the counter guards no other data.
    if (was != now)
        g_selectedCells.fetch_add(now ? 1 : -1, std::memory_order_relaxed);
    m_flags = flags;
}

std::int64_t CellBase2::SelectedCellCount() { return g_selectedCells.load(std::memory_order_relaxed); }

// Unlike SetSelect, this does not call PropagateSelect: the drag and candidate marks stay with
// this cell. The parent hears of them through the same event as a selection.
void CellBase2::ChangeFlag(std::uint32_t bit, bool on)
{
    StoreFlags(on ? (m_flags | bit) : (m_flags & ~bit));
    m_selectDirty = true;
    OnSelectChanged();
    if (m_parent)
        m_parent->OnCellSelectChanged(this);
}

bool CellBase2::SetFlag3(bool mark)
{
    if (((m_flags & FlagDrag) != 0) == mark)
        return false;
    ChangeFlag(FlagDrag, mark);
    return true;
}

bool CellBase2::SetFlag4(bool mark)
{
    if (((m_flags & FlagCandidate) != 0) == mark)
        return false;
    ChangeFlag(FlagCandidate, mark);
    return true;
}

bool CellBase2::IsSelect() const
{
    // Has to come before the bit is read, since the pending RefreshSelect may still update the
    // state. A const read can therefore change the cell.
    ConsumeSelectDirty();
    return (m_flags & FlagSelect) != 0;
}

bool CellBase2::GetFlag3() const
{
    ConsumeSelectDirty();
    return (m_flags & FlagDrag) != 0;
}

bool CellBase2::GetFlag4() const
{
    ConsumeSelectDirty();
    return (m_flags & FlagCandidate) != 0;
}

// ---------------------------------------------------------------------------------------------------
// References and members

CellPtr CellBase2::GetRefCell(unsigned index) const
{
    // GetRefCount may promise more slots than have been made. Those read as empty, without being
    // allocated.
    if (index >= m_refs.size())
        return {};
    return m_refs[index].Lock();
}

const CellRefSlots& CellBase2::GetRefList() const
{
    // Making the slots can move them, so a pointer taken earlier from PeekRefStorage may no longer
    // be valid.
    if (m_refs.size() < m_refSlots)
        m_refs.resize(m_refSlots);
    return m_refs;
}

CellWeakRef& CellBase2::RefSlot(unsigned index)
{
    // Makes the full set at once: with m_refSlots 3, asking for index 0 gives 3 slots, and asking
    // for index 3 gives 4. The reference returned holds until the slots next grow.
    if (m_refs.size() <= index)
        m_refs.resize(std::max<size_t>(index + 1, m_refSlots));
    return m_refs[index];
}

void CellBase2::AppendRefSlot(const CellPtr& cell)
{
    // The fixed slots must exist first, or the appended reference would take one of their places.
    // With m_refSlots 2 and none made, the new one lands at index 2.
    if (m_refs.size() < m_refSlots)
        m_refs.resize(m_refSlots);
    m_refs.emplace_back(cell);
}

bool CellBase2::SetRefCell(unsigned index, const CellPtr& cell, int requiredKind)
{
    if (index >= GetRefCount())
        return false;
    CellPtr current = GetRefCell(index);
    if (current == cell) {
        // Standing for it by name alone (what it was made from left the list): bound to it itself, so
        // that a rename of it takes the reference along. What the reference stands for is unchanged.
        if (cell && index < m_refs.size() && m_refs[index].LockDirect() != cell)
            RefSlot(index) = CellWeakRef(cell);
        return false;
    }
    // A cell of the wrong kind is turned down before anything changes, so the old target keeps its
    // selection. A null cell passes and empties the slot.
    if (cell && cell->GetCellType() != requiredKind)
        return false;
    if (current)
        current->SetSelect(false);
    RefSlot(index) = CellWeakRef(cell);
    UpdateName();
    return true;
}

void CellBase2::ForgetRefCell(unsigned index)
{
    if (index >= m_refs.size())
        return;
    if (CellPtr current = GetRefCell(index))
        current->SetSelect(false);
    ClearRefSlot(index);
    UpdateName();
}

void CellBase2::ClearRefSlot(unsigned index)
{
    // The slot is emptied rather than removed, because the others are found by their index.
    if (index < m_refs.size())
        m_refs[index] = CellWeakRef();
}

void CellBase2::AssignRefSlot(unsigned index, const CellPtr& cell)
{
    if (index < GetRefCount())
        RefSlot(index) = CellWeakRef(cell);
}

void CellBase2::BindNewRefs(std::initializer_list<NewRef> refs)
{
    auto binds = [](const NewRef& ref) { return ref.cell && ref.cell->GetCellType() == ref.kind; };
    // A cell with nothing to bind keeps no slots; otherwise they are made once, in place, at their size.
    if (std::none_of(refs.begin(), refs.end(), binds))
        return;
    const unsigned count = GetRefCount();
    m_refs.reserve(count);
    unsigned index = 0;
    for (const NewRef& ref : refs) {
        if (index >= count)
            break;
        if (index < m_refs.size()) {
            if (binds(ref))
                m_refs[index] = CellWeakRef(ref.cell);
        } else if (binds(ref)) {
            m_refs.emplace_back(ref.cell);
        } else {
            // An empty slot holds the place. With three slots and only the first and third cells
            // fit to bind, the third must still land at index 2.
            m_refs.emplace_back();
        }
        ++index;
    }
    if (m_refs.size() < count)
        m_refs.resize(count);
    // The name is left to its first reader (GetName rebuilds it anyway): a file's lessons are made by
    // the hundred thousand and most are not read by name before they are shown.
}

// Walks the stored name part by part. For "MathsA" and the parts "Maths" and "A", at goes 0, 5, 6
// and meets the length, so nothing is written. For a stored "MathsAB" both parts match but 6 is
// not 7, and the name is rebuilt. As at advances only over matched text, it cannot pass the end of
// the name, where compare would throw.
void CellBase2::StoreJoinedName(std::initializer_list<const std::string*> parts) const
{
    size_t at = 0;
    bool same = true;
    for (const std::string* part : parts) {
        if (!part)
            continue;
        if (m_name.compare(at, part->size(), *part) != 0) {
            same = false;
            break;
        }
        at += part->size();
    }
    if (same && at == m_name.size())
        return;
    std::string name;
    // After a mismatch this is just the length matched so far, a lower bound; the string grows by
    // itself beyond it.
    name.reserve(at);
    for (const std::string* part : parts)
        if (part)
            name += *part;
    m_name = std::move(name);
}

CellVector CellBase2::GetMemberCells() const
{
    // An item is never its own member (a file cannot hold that): a member that stands for it, since it
    // took a deleted member's name, is none.
    CellVector members = LockCellWeakRefsOnce(m_members.Get());
    const auto itself = [this](const CellPtr& cell) { return cell.get() == this; };
    members.erase(std::remove_if(members.begin(), members.end(), itself), members.end());
    return members;
}

bool CellBase2::SetMemberCells(const CellVector& cells)
{
    // Compared with what the members stand for now, order included. If one of two members can no
    // longer be found, setting the remaining one alone changes nothing, and the lost member's
    // reference is kept.
    if (SameCells(LockCellWeakRefsOnce(m_members.Get()), cells))
        return false;
    m_members.Set(MakeCellWeakRefs(cells));
    Touch();
    return true;
}

CellVector CellBase2::LockCellWeakRefs(const CellWeakRefList& refs)
{
    CellVector out;
    out.reserve(refs.size());
    for (const CellWeakRef& ref : refs)
        if (CellPtr cell = ref.Lock())
            out.push_back(std::move(cell));
    return out;
}

CellVector CellBase2::LockCellWeakRefsOnce(const CellWeakRefList& refs)
{
    CellVector out;
    out.reserve(refs.size());
    // Lists of items are short: a search beats a set.
    for (const CellWeakRef& ref : refs)
        if (CellPtr cell = ref.Lock(); cell && std::find(out.begin(), out.end(), cell) == out.end())
            out.push_back(std::move(cell));
    return out;
}

// Null entries are left out, so the result can be shorter than the input and positions need not
// match.
CellWeakRefList CellBase2::MakeCellWeakRefs(const CellVector& cells)
{
    CellWeakRefList out;
    out.reserve(cells.size());
    for (const CellPtr& cell : cells)
        if (cell)
            out.emplace_back(cell);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Change tracking

std::int64_t CellBase2::ClockNowMs()
{
    return Clock::SteadyMs();
}

void CellBase2::Touch()
{
    // The registry has no lock, so cells are to be touched, and listed ones destroyed, on one
    // thread at a time while an edit is open.
    ChangeRegistry& registry = Registry();
    if (registry.on && !m_tracked) {
        if (!registry.dead.empty())
            registry.dead.erase(this);
        registry.cells.push_back(this);
        m_tracked = true;
    }
    m_changeTime = ClockNowMs();
}

bool CellBase2::RestartAsNew()
{
    // The references are not looked at: the caller answers for their being the same.
    if (m_flags != 0 || m_selectDirty || m_tracked || m_textColor != 0 || m_bkColor != 0xFFFFFF ||
        !m_shortName.IsEmpty() || !m_members.IsEmpty())
        return false;
    m_changeTime = CreationTime();
    return true;
}

double CellBase2::GetElapsedSec() const
{
    const double related = GetRelatedElapsedSec();
    const std::int64_t now = ClockNowMs();
    // While an edit is open every cell reads as just changed.
    const std::int64_t changed = Registry().on ? now : m_changeTime;
    // The more recent of the two changes counts. With a change time of 10000 and now at 12500 the
    // cell's own age is 2.5 seconds; a related age of 1.0 would win over it.
    return std::min(related, static_cast<double>(now - changed) / 1000.0);
}

void CellBase2::EnableCellChangeTracking(bool on)
{
    ChangeRegistry& registry = Registry();
    registry.on = on;
    const std::int64_t now = ClockNowMs();
    for (CellBase2* cell : registry.cells) {
        // Checked before the cell is touched, since its memory may be freed. An address reused by
        // a newer cell can be listed twice, which just sets the same values again.
        if (!registry.dead.empty() && registry.dead.count(cell))
            continue;
        if (!on)
            cell->m_changeTime = now;
        // Cleared in both directions, or Touch would take the cell for already listed in the next
        // edit and leave it out.
        cell->m_tracked = false;
    }
    registry.cells.clear();
    registry.dead.clear();
}

bool CellBase2::IsCellChangeTrackingOn() { return Registry().on; }

CellBase2::CreationTimeScope::CreationTimeScope() : m_outer(t_creationTime)
{
    // An outer scope's time is kept, so nested reads give their cells one common time. With an
    // outer time of 100, a scope made without a time stays at 100; one made with 50 gives 50 until
    // it ends, then 100 returns.
    if (!m_outer)
        t_creationTime = ClockNowMs();
}

CellBase2::CreationTimeScope::CreationTimeScope(std::int64_t time) : m_outer(t_creationTime)
{
    t_creationTime = time;
}

// Puts back what was there before, so scopes have to end in the reverse order of their making, as
// local variables do.
CellBase2::CreationTimeScope::~CreationTimeScope() { t_creationTime = m_outer; }

// The short name goes in as given, without the comparison with the name that SetShortName makes.
void CellBase2::SetNamesRaw(const std::string& name, const std::string& shortName)
{
    m_name = name;
    m_shortName.Set(shortName);
}

void CellBase2::SetColorsRaw(ColorRef textColor, ColorRef bkColor)
{
    m_textColor = textColor;
    m_bkColor = bkColor;
}
