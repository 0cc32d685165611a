#pragma once

#include "CellSum.h"
#include "ListedItems.h"
#include "Date.h"
#include "MatrixSumBase.h"
#include "RankEnds.h"
#include "Corrections.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Classes x subjects: the lesson periods of each class in each subject, in the actual and the planned
// dated timetables over a counting period and in the current week pattern. The corrections the user
// enters per class and subject are the document's (Corrections): a place shows what they hold for its
// class and subject, however it was made (a rebuild of the axes, a list's new item, an undo putting a
// row back), and ranks its corrected count by them.
//
// It counts lazily: its sources only mark it dirty. A change of single lessons is followed by
// reading just the places that changed, which gives the counts a full recount would, and so is a
// rename (the places whose lessons name the old or the new name by name); a class or subject set anew
// that changes only what shows counts nothing. Anything else (a source's shape, a list, the members of
// a class, the counting period) recounts everything.
class MatrixSumRoomSubject2 : public MatrixSumBase, public CorrectionsReceiver {
public:
    MatrixSumRoomSubject2();
    ~MatrixSumRoomSubject2() override;

    int GetMatrixType() const override { return MatrixKind::SumRoomSubject; }
    bool onUpdate() override;
    void OnInit() override;
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    // The marks by corrected count follow at the next read.
    void OnCorrectionsChanged(Corrections* corrections) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    // The teachers of the sources count for nothing here.
    void OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list) override;

    // The corrections the places show (the document's, followed); none without them.
    void SetCorrections(Corrections* corrections);
    const Corrections* GetCorrections() const { return m_corrections; }
    // What the place's class and subject show (the subject's own correction not added); 0/0 outside
    // the grid.
    CorrectionValues CorrectionAt(const CPoint& pos);
    // The counts of the place's cell with the place's and its subject's corrections added.
    CorrectionValues CorrectedCountsAt(const CPoint& pos);

    void Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week);
    void Unbind();
    bool SetDateRange(const Date& from, const Date& to);
    void SetWholeYear(bool wholeYear);
    void SetSumWithTT(bool sumWithTT);

    const Date& GetDateFrom() const { return m_from; }
    const Date& GetDateTo() const { return m_to; }
    bool IsWholeYear() const { return m_wholeYear; }
    bool IsSumWithTT() const { return m_sumWithTT; }
    const MatrixPtr& GetActualSource() const { return m_actual; }
    const MatrixPtr& GetPlanSource() const { return m_plan; }
    const MatrixPtr& GetWeekSource() const { return m_week; }
    const std::vector<std::vector<int>>& GetMemberRows() const { return m_memberRows; }
    const std::vector<int>& GetGradeEnds() const { return m_gradeEnds; }

protected:
    PlaceRefs GetPlaceRefs() const override { return {0, CellKind::Room, 1, CellKind::Subject}; }

private:
    // Row and column lookups of one recount; a pair is row * columns + column.
    struct Lookup {
        ListedItems rows;
        ListedItems cols;
        std::vector<int> colMap; // the column a subject counts in (team teaching), -1 for none
        int colCount = 0;
    };
    // What a dated recount counted, so that changed periods can be recounted alone.
    struct DatedCache : CountedAxes {
        Lookup lookup; // made from the lists the counts were made from
        std::vector<std::vector<int>> memberRows;
        int first = 0;
        int end = 0;
        size_t sourceRows = 0;
        size_t sourceWidth = 0;
        CountedPlaces mapped;                             // the pair of each counted place
        std::vector<CellSumRoomSubject2*> cells;          // the cells counted, row-major
        std::uint64_t cellsChecked = 0;                   // the store revision HoldsCells found them at
        long long sum = 0;                                // of their actual counts
    };

    void MarkDirty(MatrixBase2* matrix);
    // After a class or subject of the axes was renamed and nothing else changed: reads again only the
    // places whose lessons name one of the two names by name. False when the counts must be made afresh.
    bool FollowRename(int kind, const std::string& was, const std::string& now);
    Lookup MakeLookup();
    int MapLesson(const CellBase2* cell, const Lookup& lookup) const;
    // What each row's place of one period counts for, into mapped (left as it is where a row is short).
    void MapColumn(const CellGrid& grid, int col, const Lookup& lookup, std::int32_t* mapped) const;
    void CollectHits(MatrixBase2& source, int col, const Lookup& lookup, std::vector<std::uint32_t>& out);
    // The pairs of one period's places as mapped, each once.
    void CollectHits(const std::int32_t* mapped, size_t rows, std::vector<std::uint32_t>& out);
    // The member rows and grade runs of the rows; an update of some periods keeps those that still stand.
    void RebuildMembersAndGrades(bool keepStanding = false);
    std::vector<CellSumRoomSubject2*> SumCells();
    void RecountDated(bool changedOnly);
    // An update that only changed some periods' lessons, counted on the cells last counted.
    void RecountChangedPlaces(ToldPlaces& changed);
    // The pairs a period no longer counts for and those it counts for newly, after its moved rows
    // changed in column (as mapped now).
    void PairsLostAndGained(const std::int32_t* column, size_t rows, const std::vector<RowChange>& moved,
                            std::vector<std::uint32_t>& lost, std::vector<std::uint32_t>& gained);
    // Adds the pairs a period hit, to their classes and the classes those are members of; touched notes
    // each cell first.
    void ApplyHits(const std::vector<std::uint32_t>& hits, int set, int delta,
                   const std::vector<CellSumRoomSubject2*>& cells, ChangedCells* touched);
    void RecountWeek();
    // Ranks each subject's classes grade by grade, each (subject, grade) group alone.
    void RankColumns(const std::vector<CellSumRoomSubject2*>& cells, int kind);
    // Ranks the classes of one grade in column x; of the dated kinds it keeps the group's ends.
    void RankGroup(const std::vector<CellSumRoomSubject2*>& cells, int kind, size_t x, size_t grade);
    // After an update that changed the counts of the touched cells alone: a group whose ends keep their
    // shape marks only those cells again; the others rank whole.
    void RankTouched(const std::vector<CellSumRoomSubject2*>& cells, const ChangedCells& touched);
    // The value the cell at i (row-major) ranks by in a dated kind when its actual count is count: the
    // corrected kind adds the actual corrections of its place and subject to a count that is not 0.
    int RankValue(size_t i, int kind, int count);
    // The actual corrections of the place of row y and column x and of its subject.
    int ActualCorrection(size_t y, size_t x);
    // What a class's lessons in the subject bring: the class's correction and the subject's own.
    CorrectionValues ClassTotal(const CellBase2* room, const CellBase2* subject) const;
    void StampChanged(const std::vector<std::vector<int>>& before, long long sumBefore, int kind);
    std::vector<std::vector<int>> Snapshot(int kind, long long& sum);

    Date m_from;
    Date m_to;
    bool m_wholeYear = false;
    bool m_sumWithTT = true;
    MatrixPtr m_actual;
    MatrixPtr m_plan;
    MatrixPtr m_week;
    std::vector<std::vector<int>> m_memberRows;
    std::vector<int> m_gradeEnds;
    GradeRunsStamp m_gradeRuns; // also of the member rows: both follow the class list
    // The grades the dated ranks were last made with.
    std::vector<int> m_rankedGradeEnds;
    bool m_actualDirty = true;
    bool m_planDirty = true;
    bool m_weekDirty = true;
    // The corrections' revision the marks by corrected count were made at.
    std::uint64_t m_rankedCorrections = 0;

    // Source places changed one at a time since the last recount.
    ToldPlaces m_changedPlaces;
    DatedCache m_cache;
    ChangedCells m_touched;
    std::vector<std::uint32_t> m_seen; // per pair, the last period that marked it
    std::vector<std::int32_t> m_mappedScratch;
    // RecountChangedPlaces' lists, kept between updates.
    struct MovedRows {
        std::vector<RowChange> rows;
        std::vector<std::uint32_t> lost;
        std::vector<std::uint32_t> gained;
    };
    MovedRows m_moved;
    // PairsLostAndGained's tallies by pair, all 0 between calls.
    struct PairTally {
        std::vector<int> now;
        std::vector<int> more;
    };
    PairTally m_pairTally;
    // Per dated kind (actual, corrected) and (subject, grade) group, numbered subject by subject, the
    // ends of its ranking as last ranked or followed.
    using RankEnds = rank_ends::Ends;
    std::vector<RankEnds> m_rankEnds[2];
    std::vector<RankEntry> m_rankEntries;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_touchedByGroup;
    std::uint32_t m_seenMark = 0;

    Corrections* m_corrections = nullptr;
};
