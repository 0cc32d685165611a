/*
 * Implements the lesson and the subject-class pair, the two cells that tie a teacher, a class and
 * a subject together. Both reach the three through reference slots, which the getters look up
 * again on every call, so names, comparisons and selection follow whatever the slots hold at that
 * moment. A lesson may also carry a free comment, which is tested before the three when the name
 * is built and when lessons are compared. Selection spreads from either cell to the bound cells
 * and to the cells that the active document finds referring to the class.
 */
#include "CellLesson.h"

#include "CellMaster.h"
#include "DocumentServices.h"

namespace {

// These numbers must match the order of the lists passed to BindNewRefs in both classes; if they
// differ, SlotCell meets the wrong kind and returns null.
enum Slot : unsigned { SlotTeacher = 0, SlotRoom = 1, SlotSubject = 2 };

// An empty slot and a slot holding another kind both give null, so callers need one test only.
template <class T>
T* SlotCell(const CellBase2& cell, unsigned slot, int kind)
{
    // The master list holds the cell; the plain pointer stays valid while it does. Each kind is made
    // by its one class, so the kind tells the class.
    CellBase2* ref = cell.PeekRefCell(slot);
    return ref && ref->GetCellType() == kind ? static_cast<T*>(ref) : nullptr;
}

// Yields the address of the cell's own name, not a copy; null marks an absent part for
// StoreJoinedName.
template <class T>
const std::string* NamePart(const T* cell)
{
    return cell ? &cell->GetName() : nullptr;
}

// An unset slot and a bound cell that is itself empty count as the same thing.
bool IsBlank(const CellBase2* cell) { return !cell || cell->IsEmpty(); }

// Compares by object, not by name: two distinct non-empty cells with equal names do not match.
bool BlankOrSameObject(const CellBase2* a, const CellBase2* b)
{
    return (IsBlank(a) && IsBlank(b)) || a == b;
}

// Without an active document this does nothing, which is why callers also set the flag on the
// class itself.
void SelectRelatedRooms(CellRoom2* room, bool select)
{
    if (!room)
        return;
    if (DocumentServices* doc = GetActiveDocServices())
        for (const CellPtr& related : doc->FindReferringCells(room))
            related->SetSelect(select);
}

void SelectIf(CellBase2* cell, bool select)
{
    if (cell)
        cell->SetSelect(select);
}

std::string NameOf(const CellBase2* cell) { return cell ? cell->GetName() : std::string(); }

} // namespace

// ---------------------------------------------------------------------------------------------------
// CellClass2

CellClass2::CellClass2() { SetRefSlotCount(3); }

CellClass2::CellClass2(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
    : CellClass2(CellSlotStorage(), teacher, room, subject)
{
}

CellClass2::CellClass2(const CellSlotStorage& slots, const CellPtr& teacher, const CellPtr& room,
                       const CellPtr& subject)
    : CellBase2(slots)
{
    SetRefSlotCount(3);
    BindNewRefs({{teacher, CellKind::Teacher}, {room, CellKind::Room}, {subject, CellKind::Subject}});
}

std::shared_ptr<CellClass2> CellClass2::Make(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
{
    // One bound cell is enough to take the path with slots; the missing ones are then passed on as
    // null.
    if (!teacher && !room && !subject)
        return std::allocate_shared<CellClass2>(CellPoolAllocator<CellClass2>());
    return MakeCellWithSlots<CellClass2>(3, teacher, room, subject);
}

CellPtr CellClass2::CreateNew() const { return std::make_shared<CellClass2>(); }

CellTeacher2* CellClass2::GetTeacher() const
{
    return SlotCell<CellTeacher2>(*this, SlotTeacher, CellKind::Teacher);
}
CellRoom2* CellClass2::GetRoom() const { return SlotCell<CellRoom2>(*this, SlotRoom, CellKind::Room); }
CellSubject2* CellClass2::GetSubject() const
{
    return SlotCell<CellSubject2>(*this, SlotSubject, CellKind::Subject);
}

// Returns true only when the text really changed, so a caller can tell an edit from a repeat of
// the same comment.
bool CellClass2::SetFreeComment(const std::string& comment)
{
    if (comment == m_freeComment.Get())
        return false;
    m_freeComment.Set(comment);
    return true;
}

void CellClass2::UpdateName() const
{
    if (!m_freeComment.IsEmpty()) {
        StoreJoinedName({&m_freeComment.Get()});
        return;
    }
    const CellSubject2* subject = GetSubject();
    // The order is class, subject, teacher, and the subject gives its short name, whereas GetText
    // uses its full name.
    StoreJoinedName({NamePart(GetRoom()), subject ? &subject->GetShortName() : nullptr, NamePart(GetTeacher())});
}

// Missing parts leave their line empty, so each part keeps its position: a lesson with only the
// subject "Math" gives "\nMath\n\n".
std::string CellClass2::GetText() const
{
    return NameOf(GetRoom()) + "\n" + NameOf(GetSubject()) + "\n" + NameOf(GetTeacher()) + "\n" + m_freeComment.Get();
}

// The cast is unchecked, so the other cell must be a lesson. The slots are not copied here, only
// the comment and the emphasis.
void CellClass2::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellClass2&>(other);
    m_freeComment = o.m_freeComment;
    m_emphasis = o.m_emphasis;
}

void CellClass2::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellClass2&>(newCell).CopyFields(*this); }

// The strictest comparison of the lesson: the three cells must be the same objects, and comment
// and emphasis must match too.
bool CellClass2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellClass2&>(other);
    return GetTeacher() == o.GetTeacher() && GetRoom() == o.GetRoom() && GetSubject() == o.GetSubject() &&
           m_freeComment.Get() == o.m_freeComment.Get() && m_emphasis == o.m_emphasis;
}

// A teacher alone does not fill a lesson; it stays empty until it has a class, a subject or a
// comment.
bool CellClass2::IsEmpty() const
{
    return !GetRoom() && !GetSubject() && m_freeComment.IsEmpty();
}

bool CellClass2::IsSameName(const CellBase2& other) const
{
    const auto& o = static_cast<const CellClass2&>(other);
    if (!m_freeComment.IsEmpty())
        return m_freeComment.Get() == o.m_freeComment.Get();
    const CellSubject2* subject = GetSubject();
    const CellSubject2* otherSubject = o.GetSubject();
    // The teacher is left out on purpose of the test: the same class and subject under two
    // teachers pass, and so do two lessons lacking both class and subject.
    if (BlankOrSameObject(GetRoom(), o.GetRoom()) && BlankOrSameObject(subject, otherSubject))
        return true;
    // Team-teaching lessons count as the same lesson whatever their classes.
    return subject && otherSubject && subject->GetCellType() == otherSubject->GetCellType() &&
           subject->IsSameCell(*otherSubject) && (subject->m_teamTeaching || otherSubject->m_teamTeaching);
}

// Looser than IsSameName, since classes match when their groups overlap and subjects when one
// counts as the other. A lesson of a group thus matches a lesson of one member class in the same
// subject.
bool CellClass2::IsSameCell(const CellBase2& other) const
{
    const auto& o = static_cast<const CellClass2&>(other);
    if (!m_freeComment.IsEmpty())
        return m_freeComment.Get() == o.m_freeComment.Get();
    const CellRoom2* room = GetRoom();
    const CellRoom2* otherRoom = o.GetRoom();
    // Without a comment, both classes are required, so a lesson without a class matches nothing
    // here, not even itself.
    if (!room || !otherRoom)
        return false;
    const CellSubject2* subject = GetSubject();
    const CellSubject2* otherSubject = o.GetSubject();
    return room->GetCellType() == otherRoom->GetCellType() && room->IsSameCell(*otherRoom) && subject &&
           otherSubject && subject->GetCellType() == otherSubject->GetCellType() && subject->IsSameCell(*otherSubject);
}

// Passes on deselection as well as selection, without regard to other selected lessons that share
// the same cells.
void CellClass2::PropagateSelect()
{
    const bool select = IsSelect();
    CellRoom2* room = GetRoom();
    if (room) {
        SelectRelatedRooms(room, select);
        room->SetSelect(select);
    }
    SelectIf(GetSubject(), select);
    SelectIf(GetTeacher(), select);
}

bool IsSameClassAndSubject(const CellBase2* a, const CellBase2* b)
{
    const auto* lessonA = dynamic_cast<const CellClass2*>(a);
    const auto* lessonB = dynamic_cast<const CellClass2*>(b);
    if (!lessonA || !lessonB)
        return false;
    // Needed because two empty lessons would otherwise pass below, having equal null subjects and
    // no classes.
    if (lessonA->IsEmpty() && lessonB->IsEmpty())
        return false;
    const CellSubject2* subjectA = lessonA->GetSubject();
    const CellSubject2* subjectB = lessonB->GetSubject();
    // The pointer test covers two missing subjects, for which IsSameSubject returns false.
    const bool sameSubject = subjectA == subjectB || IsSameSubject(subjectA, subjectB);
    const CellRoom2* roomA = lessonA->GetRoom();
    const CellRoom2* roomB = lessonB->GetRoom();
    // If just one lesson has a class, IsRoomOverlap gets a null and returns false, so the pair is
    // rejected whatever the subjects.
    if ((!roomA && !roomB) || IsRoomOverlap(roomA, roomB))
        return sameSubject;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// CellSubjectRoom

CellSubjectRoom::CellSubjectRoom() { SetRefSlotCount(3); }

CellSubjectRoom::CellSubjectRoom(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
    : CellSubjectRoom(CellSlotStorage(), teacher, room, subject)
{
}

CellSubjectRoom::CellSubjectRoom(const CellSlotStorage& slots, const CellPtr& teacher, const CellPtr& room,
                                 const CellPtr& subject)
    : CellBase2(slots)
{
    SetRefSlotCount(3);
    BindNewRefs({{teacher, CellKind::Teacher}, {room, CellKind::Room}, {subject, CellKind::Subject}});
}

std::shared_ptr<CellSubjectRoom> CellSubjectRoom::Make(const CellPtr& teacher, const CellPtr& room,
                                                       const CellPtr& subject)
{
    return MakeCellWithSlots<CellSubjectRoom>(3, teacher, room, subject);
}

CellPtr CellSubjectRoom::CreateNew() const { return std::make_shared<CellSubjectRoom>(); }

CellTeacher2* CellSubjectRoom::GetTeacher() const
{
    return SlotCell<CellTeacher2>(*this, SlotTeacher, CellKind::Teacher);
}
CellRoom2* CellSubjectRoom::GetRoom() const { return SlotCell<CellRoom2>(*this, SlotRoom, CellKind::Room); }
CellSubject2* CellSubjectRoom::GetSubject() const
{
    return SlotCell<CellSubject2>(*this, SlotSubject, CellKind::Subject);
}

// Unlike a lesson's name, this one puts the subject before the class.
void CellSubjectRoom::UpdateName() const
{
    const CellSubject2* subject = GetSubject();
    StoreJoinedName({subject ? &subject->GetShortName() : nullptr, NamePart(GetRoom()), NamePart(GetTeacher())});
}

bool CellSubjectRoom::IsEmpty() const { return !GetRoom() && !GetSubject(); }

bool CellSubjectRoom::IsSameName(const CellBase2& other) const
{
    const auto& o = static_cast<const CellSubjectRoom&>(other);
    const CellRoom2* room = GetRoom();
    const CellSubject2* subject = GetSubject();
    // An empty pair matches nothing, itself included.
    if (!room && !subject)
        return false;
    // The teacher is ignored here; IsSameTriple is the test that tells apart two teachers of the
    // same class and subject.
    return o.GetRoom() == room && o.GetSubject() == subject;
}

bool CellSubjectRoom::IsSameTriple(const CellSubjectRoom& other) const
{
    return GetTeacher() == other.GetTeacher() && GetRoom() == other.GetRoom() && GetSubject() == other.GetSubject();
}

void CellSubjectRoom::PropagateSelect()
{
    const bool select = IsSelect();
    SelectIf(GetSubject(), select);
    CellRoom2* room = GetRoom();
    if (room) {
        SelectRelatedRooms(room, select);
        room->SetSelect(select);
    }
    SelectIf(GetTeacher(), select);
}

// Compares objects, and a null argument asks for an empty slot: a null teacher finds only a pair
// without a teacher. Cells of other classes are skipped, and the first match in list order is
// returned.
CellPtr FindSubjectRoom(const CellVector& pairs, const CellBase2* teacher, const CellBase2* room,
                        const CellBase2* subject)
{
    for (const CellPtr& cell : pairs) {
        const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get());
        if (pair && pair->GetTeacher() == teacher && pair->GetRoom() == room && pair->GetSubject() == subject)
            return cell;
    }
    return {};
}
