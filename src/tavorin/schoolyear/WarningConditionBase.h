#pragma once

#include "CellBase2.h"
#include "CellPosition.h"
#include "ColorRef.h"
#include "HeaderCellListBase.h"
#include "SerializeArchive.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class MatrixBase2;
class WarningConditionGrid;

// What a warning condition and the condition list ask of their document. The document implements it;
// GetHeaderCellList is the same operation the model's DocumentServices asks for.
class WarningConditionDocument {
public:
    virtual ~WarningConditionDocument() = default;
    // The master list of a cell kind (subjects, classes, teachers, grades are the ones used here).
    virtual HeaderCellListPtr GetHeaderCellList(int kind) = 0;
    // The periods per day of the year schedule.
    virtual int GetPeriodsPerDay() = 0;
    // Tells the document's receivers that the condition list changed (-1: added, removed or moved;
    // otherwise the index of a replaced entry). The document skips it while its sender is muted.
    virtual void NotifyWarningConditionChanged(int index) = 0;
};

// One entry of a parameter list: a master cell named by kind and name. It is resolved against the
// document each time a check runs, so a condition keeps working after a master cell was deleted and the
// deletion undone (the list then holds a new object of the same name), and follows a rename while the
// cell object lives. A name that resolves to nothing matches nothing; it is kept and written back.
class WarningCellRef {
public:
    WarningCellRef() = default;
    explicit WarningCellRef(const CellPtr& cell);
    WarningCellRef(int kind, std::string name);

    // The master cell now, or empty.
    CellPtr Resolve(WarningConditionDocument* doc) const;
    // The live cell's name, else the name last seen.
    std::string GetName() const;
    int GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == 0 && m_name.empty(); }

private:
    mutable std::weak_ptr<CellBase2> m_cell;
    int m_kind = 0;
    mutable std::string m_name;
};

using WarningCellList = std::vector<WarningCellRef>;

WarningCellList MakeWarningCellList(const CellVector& cells);
// The cells the entries resolve to now, in list order; entries that resolve to nothing are left out.
CellVector ResolveWarningCellList(WarningConditionDocument* doc, const WarningCellList& list);
// Same length and, position by position, both empty or both naming the same cell (kind and name).
bool CellListEqual(const WarningCellList& a, const WarningCellList& b);

// A position set in row-major order: x the column, y the row.
using WarningResult = std::set<Utils::CPointCmp>;

// How marked lessons are drawn.
enum WarningDrawType : std::int32_t {
    WARNING_DRAW_BOLD = 1,
    WARNING_DRAW_BACKGROUND = 2,
    WARNING_DRAW_FRAME = 4,
    WARNING_DRAW_CORNER = 8,
    WARNING_DRAW_UNDERLINE = 16,
};

class WarningConditionBase;
using WarningConditionPtr = std::shared_ptr<WarningConditionBase>;

// A user-defined rule on the lessons of a timetable: every lesson that breaks it is drawn in the
// condition's colour and style. Each kind is one small class with its parameters and one Check.
//
// Mask: bit 16 + d for every weekday d (1 Monday .. 7 Sunday), bit p for every 0-based period p; an empty
// list contributes all bits of its half.
class WarningConditionBase {
public:
    WarningConditionBase(WarningConditionDocument* doc, std::string name, const std::vector<std::int32_t>& days,
                         const std::vector<std::int32_t>& periods, ColorRef color, std::int32_t drawType);
    WarningConditionBase(const WarningConditionBase&) = delete;
    WarningConditionBase& operator=(const WarningConditionBase&) = delete;
    virtual ~WarningConditionBase() = default;

    // --- what each kind adds ---
    virtual int GetType() const = 0;
    // Adds the positions of the offending lessons of grid in columns [from.x, to.x) to result (the
    // pinpoint kind also limits the rows to [from.y, to.y)); answers the size of result.
    virtual int CheckGrid(const WarningConditionGrid& grid, const CPoint& from, const CPoint& to,
                          WarningResult& result) const;
    virtual WarningConditionPtr CreateNew(WarningConditionDocument* doc) const = 0;
    // Copies the kind's own parameters from a condition of the same kind.
    virtual void Assign(const WarningConditionBase& other);
    virtual bool IsEqual(const WarningConditionBase& other) const;
    virtual void WriteParam(SerializeArchive& ar) const;
    // False when the parameters hold a selector this version does not know: nothing after it can be read.
    virtual bool ReadParam(SerializeArchive& ar, WarningConditionDocument* doc);
    // The adjoining kind's periods name the first period of a pair, so the last period cannot be one.
    virtual bool UsesNextPeriod() const;

    // CheckGrid over the matrix. Several conditions checked together share one WarningConditionGrid.
    int Check(MatrixBase2& matrix, const CPoint& from, const CPoint& to, WarningResult& result) const;

    WarningConditionDocument* GetDocument() const { return m_doc; }
    const std::string& GetName() const { return m_name; }
    bool SetName(const std::string& name);
    std::uint32_t GetMask() const { return m_mask; }
    const std::vector<std::int32_t>& GetDays() const { return m_days; }
    const std::vector<std::int32_t>& GetPeriods() const { return m_periods; }
    // Sorted, each once; an empty list becomes every weekday. Recomputes the mask.
    bool SetDays(const std::vector<std::int32_t>& days);
    // Sorted, each once; an empty list becomes every period (every first period of a pair for the
    // adjoining kind). Recomputes the mask.
    bool SetPeriods(const std::vector<std::int32_t>& periods);
    bool IsShow() const { return m_show; }
    void SetShow(bool show) { m_show = show; }
    std::int32_t GetDrawType() const { return m_drawType; }
    void SetDrawType(std::int32_t drawType) { m_drawType = drawType; }
    ColorRef GetColor() const { return m_color; }
    void SetColor(ColorRef color) { m_color = color; }

    bool IsSameCondition(const WarningConditionBase* other) const;

    // The record after the kind number: the common fields, then WriteParam.
    void Write(SerializeArchive& ar) const;
    // Reads the common fields of the record (the mask as stored, not recomputed).
    void ReadCommon(SerializeArchive& ar);

    // Copies everything but the kind's parameters; CopyWarningCondition uses it.
    void CopyCommon(const WarningConditionBase& from);

protected:
    int PeriodsPerDay() const;
    // Whether a column's weekday (WarningConditionGrid::Weekday) is one of the condition's days.
    bool PassesDayTest(int weekday) const;
    bool PassesPeriodTest(int column, int periodsPerDay) const;

private:
    WarningConditionDocument* m_doc; // not owned; outlives the condition
    std::string m_name;
    std::uint32_t m_mask = 0;
    std::vector<std::int32_t> m_days;
    std::vector<std::int32_t> m_periods;
    bool m_show = true;
    std::int32_t m_drawType = WARNING_DRAW_BACKGROUND;
    ColorRef m_color = 0;
};

std::uint32_t ComputeConditionMask(const std::vector<std::int32_t>& days, const std::vector<std::int32_t>& periods);

// A new condition of kind 1..4 with its defaults; empty for any other kind.
WarningConditionPtr CreateWarningCondition(WarningConditionDocument* doc, int kind);
// A condition of the same kind, document and contents; empty for an empty pointer.
WarningConditionPtr CopyWarningCondition(const WarningConditionPtr& condition);

// The cell-list field of the record: the count, then each entry's name.
void WriteCellList(SerializeArchive& ar, const WarningCellList& list);
// Every stored name is kept, also one the document's list of that kind lacks today.
void ReadCellList(SerializeArchive& ar, WarningCellList& list, int kind);

// The payload of the document's "WarningConditionList" section: the count, then per condition its kind
// number and its record.
void WriteWarningConditionList(SerializeArchive& ar, const std::vector<WarningConditionPtr>& conditions);
// Reads that payload into conditions. Answers false when a kind or selector this version does not know
// stopped the reading: the records have no length, so nothing after it in the file can be read. The
// conditions read before it are kept and a load warning is added to the archive.
bool ReadWarningConditionList(SerializeArchive& ar, WarningConditionDocument* doc,
                              std::vector<WarningConditionPtr>& conditions);
