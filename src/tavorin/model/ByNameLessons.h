#pragma once

#include "CellPosition.h"
#include "HeaderCellListBase.h"
#include "MatrixBase2.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// The places of both dated timetables whose lesson names its teacher, class or subject by name alone
// (CellWeakRef::StandsByName: the item it was made from left its list or is gone). They are the only
// lessons whose meaning a rename changes, so a summary reads just them again after one. Followed
// through the timetables' told places; a whole change, or an item added to, removed from or moved in
// a list (which binds references anew or leaves them by name), has them found again when next asked.
class ByNameLessons : public MatrixBase2EventReceiver, public HeaderCellListBaseEventReceiver {
public:
    ByNameLessons() = default;
    ByNameLessons(const ByNameLessons&) = delete;
    ByNameLessons& operator=(const ByNameLessons&) = delete;

    // Follows these (any may be null) from now on.
    void Follow(MatrixBase2* actual, MatrixBase2* plan, HeaderCellListBase* teachers, HeaderCellListBase* rooms,
                HeaderCellListBase* subjects);
    bool Follows(const MatrixBase2* actual, const MatrixBase2* plan) const
    {
        return actual && plan && actual == m_sources[0] && plan == m_sources[1];
    }
    // The places of the source (0 actual, 1 plan) whose lesson stands by name for an item of the kind
    // (teacher, class or subject) under one or the other name (the name its reference gives,
    // CellWeakRef::GivenName).
    std::vector<CPoint> Naming(int set, int kind, const std::string& one, const std::string& other);

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes) override;
    void OnSizeChanged(MatrixBase2* matrix) override { OnChanged(matrix); }
    // A set item stays listed: no reference comes to stand by name or stops doing so.
    void OnHeaderCellChanged(MatrixBase2* /*matrix*/, const HeaderCellListBase* /*list*/) override {}

    void OnAfterDelete(HeaderCellListBase*, int, CellBase2*, CommandList*) override { Forget(); }
    void OnAfterInsert(HeaderCellListBase*, int, CellBase2*, CommandList*) override { Forget(); }
    void OnSwap(HeaderCellListBase*, int, int) override { Forget(); }
    void OnClear(HeaderCellListBase*) override { Forget(); }
    void OnReset(HeaderCellListBase*) override { Forget(); }

private:
    int SetOf(const MatrixBase2* matrix) const
    {
        return !matrix ? -1 : matrix == m_sources[0] ? 0 : matrix == m_sources[1] ? 1 : -1;
    }
    void Forget() { m_known[0] = m_known[1] = false; }
    void Find(int set);
    void Note(int set, const CPoint& pos);
    static std::uint64_t Key(const CPoint& pos)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pos.y)) << 32) |
               static_cast<std::uint32_t>(pos.x);
    }
    // Whether the reference in the lesson's slot (teacher, class, subject), or some of them, names its
    // item by name alone.
    bool StandsByName(const CellWeakRef& ref, size_t slot) const;
    bool StandsByName(const CellBase2* cell) const;

    MatrixBase2* m_sources[2] = {nullptr, nullptr};
    HeaderCellListBase* m_lists[3] = {nullptr, nullptr, nullptr};
    // Per source, while known: the places (row above, column below) whose lesson stands by name.
    std::unordered_set<std::uint64_t> m_places[2];
    bool m_known[2] = {false, false};
};
