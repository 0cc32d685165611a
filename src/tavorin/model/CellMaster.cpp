/*
 * Implements the master cells that lessons refer to, namely subjects, classes, teachers and
 * grades, with the grade lookups they share. Classes and teachers hold their grade by name and
 * work out its index from the active document's grade list on demand, so sort keys and grade tests
 * depend on which document is active. A subject may count as another and a class may be a group of
 * classes; IsSameSubject and IsRoomOverlap apply these rules for the cells' IsSameCell. Each cell
 * reads and writes its fields by the archive's version, and both directions must keep the same
 * order and version limits.
 */
#include "CellMaster.h"

#include "Archive.h"
#include "Corrections.h"
#include "DocumentServices.h"

#include <algorithm>

namespace {

// Shared by the whole program: while it is on, it changes every index that GetYearTypeIndex
// returns, including those used for sorting and those written to files.
bool g_lastYearRoom2Default = false;

// Subjects whose names hold one of these are checked for repetition on one day when a file predates
// the flag.
bool HasSameDayCheckKanji(const std::string& name)
{
    // A plain substring search, so longer names count as well: "数学" matches through "数".
    static const char* const kKanji[] = {"国", "算", "数", "理", "社", "英"};
    return std::any_of(std::begin(kKanji), std::end(kKanji),
                       [&](const char* k) { return name.find(k) != std::string::npos; });
}

// Only subjects are redirected; other kinds and null come back unchanged, which lets IsSameSubject
// take any cell.
const CellBase2* SameOrSelf(const CellBase2* cell)
{
    if (const auto* subject = dynamic_cast<const CellSubject2*>(cell))
        return subject->GetSameSubjectOrSelf();
    return cell;
}

// The grade fields of classes and teachers: index (for old readers), later the name, which wins.
void SerializeGradeIndex(SerializeArchive& ar, CellHeaderWRef& grade)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(GetYearTypeIndex(grade.GetName()));
    } else {
        // The name is looked up in the active document, so its grade list must be filled before
        // classes and teachers are read. An index outside the list gives an empty name.
        grade.SetName(GetYearTypeName(ar.ReadInt32()));
    }
}

// Needs no grade list in either direction, so the stored value does not depend on the order of the
// grades.
void SerializeGradeName(SerializeArchive& ar, CellHeaderWRef& grade)
{
    if (ar.IsStoring())
        ar.WriteString(grade.GetName());
    else
        grade.SetName(ar.ReadString());
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Grades by name

void SetLastYearRoom2DefaultFlag(bool on) { g_lastYearRoom2Default = on; }
bool GetLastYearRoom2DefaultFlag() { return g_lastYearRoom2Default; }

int GetYearTypeIndex(const std::string& gradeName)
{
    DocumentServices* doc = GetActiveDocServices();
    if (!doc)
        return -1;
    int index = doc->IndexOfMasterName(CellKind::YearType, gradeName);
    // With the flag on, a grade that is not found becomes the last one: with 3 grades, -1 turns
    // into 2. With an empty list the result is still -1.
    if (g_lastYearRoom2Default) {
        const int count = doc->GetMasterCount(CellKind::YearType);
        if (index < 0 || index >= count)
            index = count - 1;
    }
    return index;
}

// The inverse of GetYearTypeIndex for indexes inside the list; without a document, or for -1, it
// returns an empty string.
std::string GetYearTypeName(int index)
{
    DocumentServices* doc = GetActiveDocServices();
    if (!doc || index < 0 || index >= doc->GetMasterCount(CellKind::YearType))
        return {};
    CellPtr grade = doc->GetMasterCell(CellKind::YearType, index);
    return grade ? grade->GetName() : std::string();
}

// ---------------------------------------------------------------------------------------------------
// CellSubject2

CellSubject2::CellSubject2() { SetRefSlotCount(1); }

// Team teaching, the two limits and the two corrections are not parameters and keep their member
// defaults.
CellSubject2::CellSubject2(const std::string& name, const std::string& shortName, bool standard,
                           bool sharedWithHourTypes, bool alwaysInSums, bool alwaysInTeacherSums,
                           bool teacherSumsNoCount, bool teacherSumsFreeHours, bool sameDayCheck, ColorRef textColor)
    : CellBase2(name, textColor), m_standard(standard), m_sharedWithHourTypes(sharedWithHourTypes),
      m_alwaysInSums(alwaysInSums), m_alwaysInTeacherSums(alwaysInTeacherSums),
      m_teacherSumsNoCount(teacherSumsNoCount), m_teacherSumsFreeHours(teacherSumsFreeHours),
      m_sameDayCheck(sameDayCheck)
{
    SetRefSlotCount(1);
    // An empty short name falls back to the full name, so names joined from short names still show
    // the subject.
    SetShortName(shortName.empty() ? name : shortName);
}

CellPtr CellSubject2::CreateNew() const { return std::make_shared<CellSubject2>(); }

// Being shared with hour types outweighs being standard: standard gives 0, non-standard 1, shared
// standard 2 and shared non-standard 3.
int CellSubject2::GetSortKey() const
{
    return (m_standard ? 0 : 1) + 2 * (m_sharedWithHourTypes ? 1 : 0);
}

// Serves both copy directions. A new field has to be added here, in IsEqualFields and in both
// halves of SerializeFields. The subject this one counts as lives in slot 0 and is not copied
// here.
void CellSubject2::CopyOwn(const CellSubject2& from)
{
    m_standard = from.m_standard;
    m_sharedWithHourTypes = from.m_sharedWithHourTypes;
    m_alwaysInSums = from.m_alwaysInSums;
    m_alwaysInTeacherSums = from.m_alwaysInTeacherSums;
    m_teacherSumsNoCount = from.m_teacherSumsNoCount;
    m_teacherSumsFreeHours = from.m_teacherSumsFreeHours;
    m_sameDayCheck = from.m_sameDayCheck;
    m_teamTeaching = from.m_teamTeaching;
    m_maxPerGrade = from.m_maxPerGrade;
    m_maxOverall = from.m_maxOverall;
    m_currOffset = from.m_currOffset;
    m_planOffset = from.m_planOffset;
}

void CellSubject2::CopyFields(const CellBase2& other) { CopyOwn(static_cast<const CellSubject2&>(other)); }

void CellSubject2::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellSubject2&>(newCell).CopyOwn(*this); }

bool CellSubject2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellSubject2&>(other);
    return m_standard == o.m_standard && m_sharedWithHourTypes == o.m_sharedWithHourTypes &&
           m_alwaysInSums == o.m_alwaysInSums && m_alwaysInTeacherSums == o.m_alwaysInTeacherSums &&
           m_teacherSumsNoCount == o.m_teacherSumsNoCount && m_teacherSumsFreeHours == o.m_teacherSumsFreeHours &&
           m_sameDayCheck == o.m_sameDayCheck && m_teamTeaching == o.m_teamTeaching &&
           m_maxPerGrade == o.m_maxPerGrade && m_maxOverall == o.m_maxOverall && m_currOffset == o.m_currOffset &&
           m_planOffset == o.m_planOffset;
}

bool CellSubject2::IsSameCell(const CellBase2& other) const { return IsSameSubject(this, &other); }

// Follows slot 0 for one step only: if A counts as B and B counts as C, A yields B. An empty slot
// yields the subject itself, so the result is never null.
const CellSubject2* CellSubject2::GetSameSubjectOrSelf() const
{
    // The subject lives on in its master list; the plain pointer is valid as long as the list holds it.
    CellPtr same = GetRefCell(0);
    if (const auto* subject = dynamic_cast<const CellSubject2*>(same.get()))
        return subject;
    return this;
}

void CellSubject2::SetSameSubject(const CellPtr& subject)
{
    CellPtr current = GetRefCell(0);
    if (current == subject)
        return;
    // A different object of the same kind and name does not replace the bound one.
    if (current && subject && current->GetCellType() == subject->GetCellType() && current->IsSameName(*subject))
        return;
    // A null subject arrives here when something is bound, and is then assigned in its place.
    AssignRefSlot(0, subject);
}

// The archive holds no field tags, so every version test and its position must agree between the
// writing half and the reading half; one field out of step shifts all that follow.
void CellSubject2::SerializeFields(SerializeArchive& ar)
{
    const std::uint32_t v = ar.version;
    if (ar.IsStoring()) {
        if (v >= 2)
            ar.WriteBool(m_standard);
        if (v >= 3)
            ar.WriteBool(m_sharedWithHourTypes);
        if (v >= 6)
            ar.WriteBool(m_alwaysInSums);
        if (v >= 21)
            ar.WriteBool(m_sameDayCheck);
        if (v >= 22) {
            ar.WriteByte(m_maxPerGrade);
            ar.WriteByte(m_maxOverall);
            ar.WriteBool(m_teamTeaching);
        }
        if (v >= 24)
            ar.WriteBool(m_alwaysInTeacherSums);
        if (v >= 26)
            ar.WriteBool(m_teacherSumsFreeHours);
        if (v >= 27)
            ar.WriteBool(m_teacherSumsNoCount);
        if (v >= 0x20000) {
            ar.WriteInt32(m_currOffset);
            ar.WriteInt32(m_planOffset);
        }
        return;
    }
    if (v >= 2) {
        m_standard = ar.ReadBool();
        // Versions 2 to 5 have no value of their own for this flag and take it from the standard
        // flag; from version 6 on the stored value overwrites it below.
        m_alwaysInSums = m_standard;
    }
    if (v >= 3)
        m_sharedWithHourTypes = ar.ReadBool();
    if (v >= 6)
        m_alwaysInSums = ar.ReadBool();
    // Older files derive the flag from the name, so the name must already be set when the fields
    // are read.
    m_sameDayCheck = v >= 21 ? ar.ReadBool() : HasSameDayCheckKanji(GetName());
    if (v >= 22) {
        m_maxPerGrade = ar.ReadByte();
        m_maxOverall = ar.ReadByte();
        m_teamTeaching = ar.ReadBool();
    } else {
        // Set explicitly, so that loading an old file does not leave earlier values in the cell.
        m_maxPerGrade = 0;
        m_maxOverall = 0;
        m_teamTeaching = false;
    }
    // The defaults for older files differ: counting in teacher sums is on before version 24, while
    // the two flags that follow are off.
    m_alwaysInTeacherSums = v >= 24 ? ar.ReadBool() : true;
    m_teacherSumsFreeHours = v >= 26 ? ar.ReadBool() : false;
    m_teacherSumsNoCount = v >= 27 ? ar.ReadBool() : false;
    if (v >= 0x20000) {
        // Reads back the two corrections written above; the function passed along builds a label
        // naming this subject.
        const CorrectionValues values = ReadCorrectionValues(ar, [this] { return "教科「" + GetName() + "」"; });
        m_currOffset = values.curr;
        m_planOffset = values.plan;
    } else {
        m_currOffset = 0;
        m_planOffset = 0;
    }
}

// Only reports whether both corrections are within bounds; it changes neither.
bool CellSubject2::HasCorrectionsInBounds() const
{
    return IsCorrectionInBounds(m_currOffset) && IsCorrectionInBounds(m_planOffset);
}

bool IsSameSubject(const CellBase2* a, const CellBase2* b)
{
    if (!a || !b)
        return false;
    const CellBase2* sameA = SameOrSelf(a);
    const CellBase2* sameB = SameOrSelf(b);
    // Two subjects match if they are one object, count as the same third one, or one counts as the
    // other. The rule is not transitive: if A counts as B and B as C, then A matches B and B
    // matches C, but A does not match C.
    return a == b || sameA == sameB || a == sameB || b == sameA;
}

// ---------------------------------------------------------------------------------------------------
// CellRoom2

CellRoom2::CellRoom2() = default;

CellPtr CellRoom2::CreateNew() const { return std::make_shared<CellRoom2>(); }

int CellRoom2::GetYearTypeIndex() const { return ::GetYearTypeIndex(m_yearType.GetName()); }

int CellRoom2::GetSortKey() const { return GetYearTypeIndex(); }

void CellRoom2::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellRoom2&>(other);
    m_yearType = o.m_yearType;
    m_lessonCheck = o.m_lessonCheck;
    m_alwaysInSums = o.m_alwaysInSums;
}

void CellRoom2::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellRoom2&>(newCell).CopyFields(*this); }

// Compares the cached grade names, not the result of a fresh GetName, so both sides should have
// been brought up to date first.
bool CellRoom2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellRoom2&>(other);
    return m_yearType.GetCachedName() == o.m_yearType.GetCachedName() &&
           m_yearType.GetKind() == o.m_yearType.GetKind() && m_lessonCheck == o.m_lessonCheck &&
           m_alwaysInSums == o.m_alwaysInSums;
}

bool CellRoom2::IsSameCell(const CellBase2& other) const { return IsRoomOverlap(this, &other); }

void CellRoom2::BringUpToDate() const
{
    CellBase2::BringUpToDate();
    // The result is dropped; the call is made for its effect on the cached name that IsEqualFields
    // compares.
    m_yearType.GetName();
}

// The class itself comes first, so the list is never empty; a plain class gives a list of one.
// Members are added one level deep, without following members of members.
std::vector<CellRoom2*> CellRoom2::GetMemberRooms() const
{
    std::vector<CellRoom2*> rooms;
    // Cells are never const objects; the group is handed out for selection and comparison.
    rooms.push_back(const_cast<CellRoom2*>(this));
    for (const CellPtr& member : GetMemberCells())
        if (auto* room = dynamic_cast<CellRoom2*>(member.get()))
            rooms.push_back(room);
    return rooms;
}

// True if the class itself or one of its members is in that grade.
bool CellRoom2::HasYearType(int gradeIndex) const
{
    for (const CellRoom2* room : GetMemberRooms())
        if (room->GetYearTypeIndex() == gradeIndex)
            return true;
    return false;
}

int CellRoom2::GetMinYearTypeIndex() const
{
    // Taken as unsigned, -1 is the largest value, so classes whose grade is not found lose to any
    // real index: -1, 2 and 1 give 1. If none is found, the cast back gives -1.
    unsigned lowest = static_cast<unsigned>(-1);
    for (const CellRoom2* room : GetMemberRooms())
        lowest = std::min(lowest, static_cast<unsigned>(room->GetYearTypeIndex()));
    return static_cast<int>(lowest);
}

void CellRoom2::SerializeFields(SerializeArchive& ar)
{
    const std::uint32_t v = ar.version;
    if (v >= 2) {
        SerializeGradeIndex(ar, m_yearType);
        if (ar.IsStoring())
            ar.WriteBool(m_lessonCheck);
        else
            m_lessonCheck = ar.ReadBool();
    }
    if (v >= 5) {
        if (ar.IsStoring())
            ar.WriteBool(m_alwaysInSums);
        else
            m_alwaysInSums = ar.ReadBool();
    } else if (ar.IsLoading()) {
        // Before version 5 a single class counts in the sums and a group with members does not.
        // The member list must therefore be in place before the fields are read.
        m_alwaysInSums = GetMemberList().empty();
    }
    // Read after the index, so the stored name replaces the one derived from it.
    if (v >= 7)
        SerializeGradeName(ar, m_yearType);
}

// The set drops classes reached through several groups. It is ordered by address, so its order
// means nothing for display.
std::set<CellRoom2*> ExpandRooms(const CellVector& rooms)
{
    std::set<CellRoom2*> out;
    for (const CellPtr& cell : rooms)
        if (const auto* room = dynamic_cast<const CellRoom2*>(cell.get()))
            for (CellRoom2* member : room->GetMemberRooms())
                out.insert(member);
    return out;
}

bool IsRoomOverlap(const CellBase2* a, const CellBase2* b)
{
    const auto* roomA = dynamic_cast<const CellRoom2*>(a);
    const auto* roomB = dynamic_cast<const CellRoom2*>(b);
    if (!roomA || !roomB)
        return false;
    // Each list includes the class itself, so a class overlaps itself and any group it belongs to.
    // Groups of classes 1, 2 and 2, 3 overlap through 2, while classes 1 and 3 alone do not.
    const std::vector<CellRoom2*> groupB = roomB->GetMemberRooms();
    for (CellRoom2* x : roomA->GetMemberRooms())
        if (std::find(groupB.begin(), groupB.end(), x) != groupB.end())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// CellTeacher2

CellTeacher2::CellTeacher2() { SetRefSlotCount(1); }

CellPtr CellTeacher2::CreateNew() const { return std::make_shared<CellTeacher2>(); }

int CellTeacher2::GetYearTypeIndex() const { return ::GetYearTypeIndex(m_yearType.GetName()); }

// Teachers flagged as last get the highest key, those without a known grade come just before them,
// and the others use their grade index.
int CellTeacher2::GetSortKey() const
{
    if (m_last)
        return 99999;
    const int grade = GetYearTypeIndex();
    return grade == -1 ? 9999 : grade;
}

void CellTeacher2::CopyFields(const CellBase2& other)
{
    const auto& o = static_cast<const CellTeacher2&>(other);
    m_yearType = o.m_yearType;
    m_last = o.m_last;
}

void CellTeacher2::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellTeacher2&>(newCell).CopyFields(*this); }

bool CellTeacher2::IsEqualFields(const CellBase2& other) const
{
    const auto& o = static_cast<const CellTeacher2&>(other);
    return m_yearType.GetCachedName() == o.m_yearType.GetCachedName() &&
           m_yearType.GetKind() == o.m_yearType.GetKind() && m_last == o.m_last;
}

void CellTeacher2::BringUpToDate() const
{
    CellBase2::BringUpToDate();
    m_yearType.GetName();
}

// Slot 0 is reserved for the home class; subjects start at slot 1, which is why the subject loops
// skip the first slot. Returns false when the class is already bound.
bool CellTeacher2::SetHomeRoom(const CellPtr& room)
{
    if (GetRefCell(0) == room)
        return false;
    SetRefCell(0, room, CellKind::Room);
    return true;
}

// Duplicates are judged by name, so a second object with the name of a held subject is refused.
// Null and cells of other kinds are refused as well.
bool CellTeacher2::AddSubject(const CellPtr& subject)
{
    if (!subject || subject->GetCellType() != CellKind::Subject)
        return false;
    for (unsigned i = 1; i < GetRefCount(); ++i) {
        CellPtr held = GetRefCell(i);
        if (held && held->GetCellType() == CellKind::Subject && subject->IsSameName(*held))
            return false;
    }
    AppendRefSlot(subject);
    return true;
}

// Compares objects, not names, in contrast to AddSubject.
bool CellTeacher2::TeachesSubject(const CellBase2* subject) const
{
    for (unsigned i = 1; i < GetRefCount(); ++i)
        if (PeekRefCell(i) == subject)
            return true;
    return false;
}

void CellTeacher2::ClearSubjects()
{
    const CellRefSlots& refs = GetRefList();
    // Keeps the home class in slot 0 and drops the rest; the minimum guards against reading past
    // an empty list.
    ReplaceRefList(CellWeakRefList(refs.begin(), refs.begin() + std::min<size_t>(refs.size(), 1)));
}

CellVector CellTeacher2::GetSubjects() const
{
    // Each once: two subjects stand for one since a rename gave it the name a deleted one left with.
    CellVector out;
    // Slots whose subject is gone are skipped, so the result can be shorter than the slot list,
    // and its positions are not slot numbers.
    for (unsigned i = 1; i < GetRefCount(); ++i)
        if (CellPtr subject = GetRefCell(i); subject && std::find(out.begin(), out.end(), subject) == out.end())
            out.push_back(std::move(subject));
    return out;
}

void CellTeacher2::SerializeFields(SerializeArchive& ar)
{
    const std::uint32_t v = ar.version;
    if (v >= 2)
        SerializeGradeIndex(ar, m_yearType);
    if (v >= 7)
        SerializeGradeName(ar, m_yearType);
    // Files older than version 23 leave the flag as it was before loading.
    if (v >= 23) {
        if (ar.IsStoring())
            ar.WriteBool(m_last);
        else
            m_last = ar.ReadBool();
    }
}

// ---------------------------------------------------------------------------------------------------
// CellYearType

CellPtr CellYearType::CreateNew() const { return std::make_shared<CellYearType>(); }

void CellYearType::CopyFields(const CellBase2& other)
{
    m_gradeNumber = static_cast<const CellYearType&>(other).m_gradeNumber;
}

void CellYearType::CopyFieldsTo(CellBase2& newCell) const
{
    static_cast<CellYearType&>(newCell).m_gradeNumber = m_gradeNumber;
}

bool CellYearType::IsEqualFields(const CellBase2& other) const
{
    return m_gradeNumber == static_cast<const CellYearType&>(other).m_gradeNumber;
}

void CellYearType::SerializeFields(SerializeArchive& ar)
{
    // Version 1 holds no grade number, so nothing is read or written and the member keeps its
    // value.
    if (ar.version < 2)
        return;
    if (ar.IsStoring())
        ar.WriteInt32(m_gradeNumber);
    else
        m_gradeNumber = ar.ReadInt32();
}
