#pragma once

#include "CellBase2.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The cells of the master lists: subjects, classes, teachers and grades.

// A subject (kind 1). Reference slot 0: the subject it counts as (same-kind lesson).
class CellSubject2 : public CellBase2 {
public:
    CellSubject2();
    CellSubject2(const std::string& name, const std::string& shortName, bool standard, bool sharedWithHourTypes,
                 bool alwaysInSums, bool alwaysInTeacherSums, bool teacherSumsNoCount, bool teacherSumsFreeHours,
                 bool sameDayCheck, ColorRef textColor);

    int GetCellType() const override { return CellKind::Subject; }
    CellPtr CreateNew() const override;
    int GetSortKey() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameCell(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;

    bool IsStdSubject() const { return m_standard; }
    bool IsSumAlwaysShow() const { return m_alwaysInSums; }
    CellPtr GetSameSubject() const { return GetRefCell(0); }
    // The subject it counts as while that lives, else itself.
    const CellSubject2* GetSameSubjectOrSelf() const;
    void SetSameSubject(const CellPtr& subject);

    // Flags and numbers are plain fields that the property dialog and the document set directly.
    bool m_standard = false;
    bool m_sharedWithHourTypes = false;
    bool m_alwaysInSums = false;
    bool m_alwaysInTeacherSums = true;
    bool m_teacherSumsNoCount = false;
    bool m_teacherSumsFreeHours = false;
    bool m_sameDayCheck = false;
    bool m_teamTeaching = false;
    std::uint8_t m_maxPerGrade = 0;
    std::uint8_t m_maxOverall = 0;
    std::int32_t m_currOffset = 0; // actual correction
    std::int32_t m_planOffset = 0; // planned correction
    // Both within the bound every correction keeps (kMaxCorrection).
    bool HasCorrectionsInBounds() const;

private:
    void CopyOwn(const CellSubject2& from);
};

// One step deep: a and b are the same, or one counts as the other, or both count as the same third one.
bool IsSameSubject(const CellBase2* a, const CellBase2* b);

// A class (kind 2). Its member cells are the classes combined into it (a composite class).
class CellRoom2 : public CellBase2 {
public:
    CellRoom2();

    int GetCellType() const override { return CellKind::Room; }
    CellPtr CreateNew() const override;
    int GetSortKey() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameCell(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;
    void BringUpToDate() const override;

    CellHeaderWRef& GetYearTypeRef() { return m_yearType; }
    const CellHeaderWRef& GetYearTypeRef() const { return m_yearType; }
    int GetYearTypeIndex() const;
    // The class itself first, then its live members.
    std::vector<CellRoom2*> GetMemberRooms() const;
    bool HasYearType(int gradeIndex) const;
    // Compared unsigned, so "no grade" (-1) wins only when no class of the group has a grade.
    int GetMinYearTypeIndex() const;

    bool m_lessonCheck = true;
    bool m_alwaysInSums = true;

private:
    CellHeaderWRef m_yearType{std::string()};
};

// Every non-null class of the vector and its live members.
std::set<CellRoom2*> ExpandRooms(const CellVector& rooms);
// Some class of a's group (itself and members) is some class of b's group.
bool IsRoomOverlap(const CellBase2* a, const CellBase2* b);

// A teacher (kind 3). Slot 0: home-room class; slots 1 and up: subjects in charge. The short name holds
// the full name.
class CellTeacher2 : public CellBase2 {
public:
    CellTeacher2();

    int GetCellType() const override { return CellKind::Teacher; }
    CellPtr CreateNew() const override;
    int GetSortKey() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void SerializeFields(SerializeArchive& ar) override;
    void BringUpToDate() const override;

    bool SetHomeRoom(const CellPtr& room);
    CellPtr GetHomeRoom() const { return GetRefCell(0); }
    bool AddSubject(const CellPtr& subject);
    // The live subjects in charge, each once.
    CellVector GetSubjects() const;
    // Whether this very subject cell is among the subjects in charge; takes no references, for hot loops.
    bool TeachesSubject(const CellBase2* subject) const;
    // Drops every subject in charge; the home room stays.
    void ClearSubjects();

    CellHeaderWRef& GetYearTypeRef() { return m_yearType; }
    const CellHeaderWRef& GetYearTypeRef() const { return m_yearType; }
    int GetYearTypeIndex() const;

    bool m_last = false; // sorts after all others; set only by loading

private:
    CellHeaderWRef m_yearType{std::string()};
};

// A grade (kind 12).
class CellYearType : public CellBase2 {
public:
    CellYearType() = default;

    int GetCellType() const override { return CellKind::YearType; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void SerializeFields(SerializeArchive& ar) override;

    std::int32_t m_gradeNumber = -1; // stored and compared, read by nothing
};

// Index of a grade name in the active document's grade list, -1 when absent. With the last-grade
// setting on, an absent name or an index past the end maps to the last grade.
int GetYearTypeIndex(const std::string& gradeName);
// Name of the grade at that index of the active document's grade list; empty when out of range.
std::string GetYearTypeName(int index);

// The process-wide setting stored with the document under "LastYearRoom2DefaultFlag".
void SetLastYearRoom2DefaultFlag(bool on);
bool GetLastYearRoom2DefaultFlag();
