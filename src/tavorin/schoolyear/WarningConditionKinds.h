#pragma once

#include "WarningConditionBase.h"

#include <cstdint>
#include <set>
#include <vector>

// The four kinds of warning condition. Their parameters are plain fields that the condition dialogs
// set directly; parameter lists name master cells (see WarningCellRef). An empty list means "no
// restriction"; a list whose names no longer resolve restricts to nothing.

enum WarningConditionKind : int {
    WARNING_KIND_ADJOIN = 1,
    WARNING_KIND_MAX_NUM = 2,
    WARNING_KIND_SAME_HOUR = 3,
    WARNING_KIND_PINPOINT = 4,
};

// A parameter list resolved for one check: the cells it names, and whether it restricts at all.
struct WarningCellSet {
    bool restricted = false;
    std::set<const CellBase2*> cells;

    bool Contains(const CellBase2* cell) const { return cell && cells.count(cell) != 0; }
    // Some cell of the cell's expansion (itself, then its members) is in the set.
    bool Matches(const CellBase2* cell) const;
    bool AcceptsExpanded(const CellBase2* cell) const { return !restricted || Matches(cell); }
    bool AcceptsExact(const CellBase2* cell) const { return !restricted || Contains(cell); }
};

// The cells of the list with their members (expanded), or without (exact).
WarningCellSet ExpandWarningCellList(WarningConditionDocument* doc, const WarningCellList& list);
WarningCellSet ExactWarningCellList(WarningConditionDocument* doc, const WarningCellList& list);

// One side of an adjoining pair: which subjects, for which classes or grades, taught by which teachers.
class AdjoinFilter {
public:
    // What a check uses: built afresh for every check, so master-list changes are always seen.
    struct Prepared {
        std::vector<const CellBase2*> subjects; // resolved, in list order
        WarningCellSet classes;                 // compared with the lesson's own class
        WarningCellSet teachers;                // compared with the lesson's own teacher
    };

    explicit AdjoinFilter(WarningConditionDocument* doc = nullptr) : m_doc(doc) {}

    Prepared Prepare() const;
    void Assign(const AdjoinFilter& other);
    bool IsEqual(const AdjoinFilter& other) const;
    void Write(SerializeArchive& ar) const;
    bool Read(SerializeArchive& ar);

    WarningConditionDocument* m_doc; // not owned
    std::int32_t m_targetKind = 0;   // 0 classes, 1 grades
    WarningCellList m_subjects;
    WarningCellList m_targets;       // classes or grades by the target kind
    WarningCellList m_teachers;
};

// Lessons of given subjects in adjoining periods of a day.
class WarningConditionAdjoin : public WarningConditionBase {
public:
    static constexpr std::uint8_t DIRECTION_2_AFTER_1 = 2; // filter 1, then filter 2 in the next period
    static constexpr std::uint8_t DIRECTION_1_AFTER_2 = 1; // filter 2, then filter 1

    explicit WarningConditionAdjoin(WarningConditionDocument* doc);

    int GetType() const override { return WARNING_KIND_ADJOIN; }
    int CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                  WarningResult& result) const override;
    WarningConditionPtr CreateNew(WarningConditionDocument* doc) const override;
    void Assign(const WarningConditionBase& other) override;
    bool IsEqual(const WarningConditionBase& other) const override;
    void WriteParam(SerializeArchive& ar) const override;
    bool ReadParam(SerializeArchive& ar, WarningConditionDocument* doc) override;
    bool UsesNextPeriod() const override { return true; }

    std::uint8_t m_direction = 3;
    AdjoinFilter m_filter1;
    AdjoinFilter m_filter2;
};

// Too many lessons of given subjects for a teacher, a class or a grade within a span.
class WarningConditionMaxNum : public WarningConditionBase {
public:
    enum Selector : std::int32_t { SEL_TEACHER = 0, SEL_CLASS = 1, SEL_GRADE = 2 };
    enum CountMode : std::int32_t {
        MODE_MORNING_RUN = 0,   // "午前に連続"
        MODE_AFTERNOON_RUN = 1, // "午後に連続"
        MODE_DAY_RUN = 2,       // "1日の中で連続"
        MODE_MORNING_SUM = 3,   // "午前に合計"
        MODE_AFTERNOON_SUM = 4, // "午後に合計"
        MODE_DAY_SUM = 5,       // "1日に合計"
        MODE_WEEK_SUM = 6,      // "1週間に合計"
    };

    explicit WarningConditionMaxNum(WarningConditionDocument* doc);

    int GetType() const override { return WARNING_KIND_MAX_NUM; }
    int CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                  WarningResult& result) const override;
    WarningConditionPtr CreateNew(WarningConditionDocument* doc) const override;
    void Assign(const WarningConditionBase& other) override;
    bool IsEqual(const WarningConditionBase& other) const override;
    void WriteParam(SerializeArchive& ar) const override;
    bool ReadParam(SerializeArchive& ar, WarningConditionDocument* doc) override;

    std::int32_t m_selector = SEL_TEACHER;
    WarningCellList m_targets; // teachers, classes or grades by the selector
    WarningCellList m_subjects;
    bool m_anySubject = false; // the listed subjects count together
    std::int32_t m_countMode = MODE_MORNING_RUN;
    std::int32_t m_threshold = 1;
};

// Too many classes having given subjects in the same period.
class WarningConditionSameHour : public WarningConditionBase {
public:
    enum Selector : std::int32_t { SEL_CLASS = 0, SEL_GRADE = 1 };

    explicit WarningConditionSameHour(WarningConditionDocument* doc);

    int GetType() const override { return WARNING_KIND_SAME_HOUR; }
    int CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                  WarningResult& result) const override;
    WarningConditionPtr CreateNew(WarningConditionDocument* doc) const override;
    void Assign(const WarningConditionBase& other) override;
    bool IsEqual(const WarningConditionBase& other) const override;
    void WriteParam(SerializeArchive& ar) const override;
    bool ReadParam(SerializeArchive& ar, WarningConditionDocument* doc) override;

    WarningCellList m_subjects; // empty: the check finds nothing
    std::int32_t m_selector = SEL_CLASS;
    WarningCellList m_targets;  // classes or grades by the selector
    bool m_ignoreSubject = false;
    bool m_ignoreClass = false;
    std::int32_t m_limit = 1;
};

// Any lesson of given subjects, classes or grades and teachers on given days and periods.
class WarningConditionPinpoint : public WarningConditionBase {
public:
    enum Selector : std::int32_t { SEL_CLASS = 0, SEL_GRADE = 1 };

    explicit WarningConditionPinpoint(WarningConditionDocument* doc);

    int GetType() const override { return WARNING_KIND_PINPOINT; }
    int CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                  WarningResult& result) const override;
    WarningConditionPtr CreateNew(WarningConditionDocument* doc) const override;
    void Assign(const WarningConditionBase& other) override;
    bool IsEqual(const WarningConditionBase& other) const override;
    void WriteParam(SerializeArchive& ar) const override;
    bool ReadParam(SerializeArchive& ar, WarningConditionDocument* doc) override;

    std::int32_t m_selector = SEL_CLASS;
    WarningCellList m_subjects;
    WarningCellList m_targets; // classes or grades by the selector
    WarningCellList m_teachers;
};
