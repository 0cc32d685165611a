#pragma once

#include "CellBase2.h"

#include <cstdint>
#include <string>

class CellTeacher2;
class CellRoom2;
class CellSubject2;

// A lesson (kind 6): a teacher teaching a subject to a class in one period, or a free comment, which
// then replaces the three as the lesson's identity and name. Slots: 0 teacher, 1 class, 2 subject.
class CellClass2 : public CellBase2 {
public:
    CellClass2();
    CellClass2(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);
    // Made by MakeCellWithSlots (see Make).
    CellClass2(const CellSlotStorage& slots, const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);
    // A lesson of these cells, its slots in its own allocation; a lesson without any holds no slots.
    static std::shared_ptr<CellClass2> Make(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);

    int GetCellType() const override { return CellKind::Lesson; }
    CellPtr CreateNew() const override;
    std::string GetText() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateName() const override;
    bool IsEmpty() const override;
    bool IsSameName(const CellBase2& other) const override;
    bool IsSameCell(const CellBase2& other) const override;
    void PropagateSelect() override;

    // Live cells of the slots, or null. The master lists keep them alive.
    CellTeacher2* GetTeacher() const;
    CellRoom2* GetRoom() const;
    CellSubject2* GetSubject() const;

    const std::string& GetFreeComment() const { return m_freeComment.Get(); }
    bool SetFreeComment(const std::string& comment);
    bool IsEmphasis() const { return m_emphasis; }
    void SetEmphasis(bool emphasis) { m_emphasis = emphasis; }

private:
    RareValue<std::string> m_freeComment;
    bool m_emphasis = false;
};

// Same subject (or related through the subject each counts as) in overlapping classes, or both without
// a class; false for non-lessons and when both lessons are empty.
bool IsSameClassAndSubject(const CellBase2* a, const CellBase2* b);

// One entry of the subject-class pair list (kind 8), identified by its (teacher, class, subject) triple.
// The corrections entered on it are the document's (Corrections), never the pair's. Slots: 0 teacher,
// 1 class, 2 subject.
class CellSubjectRoom : public CellBase2 {
public:
    CellSubjectRoom();
    // A pair bound to the triple; teacher and class may be empty.
    CellSubjectRoom(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);
    // Made by MakeCellWithSlots (see Make).
    CellSubjectRoom(const CellSlotStorage& slots, const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);
    // A pair of these cells, its slots in its own allocation.
    static std::shared_ptr<CellSubjectRoom> Make(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject);

    int GetCellType() const override { return CellKind::SubjectRoom; }
    CellPtr CreateNew() const override;
    void UpdateName() const override;
    bool IsEmpty() const override;
    bool IsSameName(const CellBase2& other) const override;
    void PropagateSelect() override;

    CellTeacher2* GetTeacher() const;
    CellRoom2* GetRoom() const;
    CellSubject2* GetSubject() const;
    // Same teacher, class and subject objects: the pair's identity (the run-together name is for display).
    bool IsSameTriple(const CellSubjectRoom& other) const;
};

// The pair of that teacher, class and subject among the cells; empty when none. Lookups that know the
// triple use this: two subjects may share a short name, so pairs may share their run-together name.
CellPtr FindSubjectRoom(const CellVector& pairs, const CellBase2* teacher, const CellBase2* room,
                        const CellBase2* subject);
