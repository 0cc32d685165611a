#pragma once

#include "CellSum.h"
#include "ListedItems.h"
#include "Date.h"
#include "MatrixSumBase.h"
#include "RankEnds.h"
#include "RoomSubjectCorrections.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Classes x subjects: the lesson periods of each class in each subject, in the actual and the planned
// dated timetables over a counting period and in the current week pattern, with the corrections the
// user enters per class and subject (the only part of it the document file keeps). The corrections live
// in their own store (the document's); every place shows what the store holds for its class and subject,
// however it was made (a rebuild of the axes, a list's new item, an undo putting a row back).
//
// It counts lazily: its sources only mark it dirty. A change of single lessons is followed by
// reading just the places that changed, which gives the counts a full recount would; anything else
// (a source's shape, a list, the members of a class, the counting period) recounts everything.
class MatrixSumRoomSubject2 : public MatrixSumBase {
public:
    static constexpr const char* kOffsetTag = "MatrixSumRoomSubject2_OffsetInfo";

    MatrixSumRoomSubject2();
    ~MatrixSumRoomSubject2() override;

    int GetMatrixType() const override { return MatrixKind::SumRoomSubject; }
    void WriteExtra(SerializeArchive& ar) override;
    bool ReadExtra(const std::string& tag, SerializeArchive& ar) override;
    bool onUpdate() override;
    void OnInit() override;
    // A correction was edited: the marks by corrected count follow at the next read.
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;

    // The store the places show (the document's), given before they are made; without one, the summary
    // keeps its own.
    void SetCorrections(std::shared_ptr<RoomSubjectCorrections> corrections);
    const RoomSubjectCorrections& GetCorrections() const { return *m_corrections; }
    // The store's one writer: gives exactly these objects their own entry (none takes it away) and shows
    // it on their place, told to the receivers as a change of that place.
    void PutCorrection(const CellPtr& room, const CellPtr& subject, const std::optional<CorrectionValues>& values);
    // Empties the store and shows it.
    void ClearCorrections();
    // What the place of a listed class and subject shows.
    CorrectionValues CorrectionOf(const CellBase2* room, const CellBase2* subject);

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
    // Moves whenever a class's corrections may have changed: a cell replaced, or places made or
    // dropped. No two summaries ever share one.
    std::uint64_t GetCorrectionsRevision() const { return m_correctionsRevision; }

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
    struct DatedCache {
        bool valid = false;
        Lookup lookup;
        ListStamp rows; // the lists the lookup was made from
        ListStamp cols;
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
    // The value a cell ranks by in a dated kind when its actual count is count: the corrected kind adds
    // the corrections to a count that is not 0.
    static int RankValue(const CellSumRoomSubject2& cell, int kind, int count);
    void StampChanged(const std::vector<std::vector<int>>& before, long long sumBefore, int kind);
    std::vector<std::vector<int>> Snapshot(int kind, long long& sum);

    // What the store gives each listed class and subject, kept while the store and both lists stay.
    struct Resolution {
        bool valid = false;
        std::uint64_t generation = 0; // moves with every resolving
        std::uint64_t storeRevision = 0;
        ListStamp rows;
        ListStamp cols;
        ListedItems rooms;
        ListedItems subjects;
        CorrectionStore<2>::Resolved values;
    };
    const Resolution& Resolved();
    // Sets every place's corrections from the store; true when one changed. Walks the grid only when it,
    // the store or a list changed since the last walk.
    bool ShowCorrections();
    // The corrections of the place's class and subject, into the cell at it.
    void ShowCorrection(const CPoint& pos, CellSumRoomSubject2& cell);
    // A correction shown anew: the marks by corrected count follow at the next read.
    void NoteCorrectionsShown();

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
    bool m_rankCorrected = false;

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
    static std::uint64_t NextCorrectionsRevision();
    std::uint64_t m_correctionsRevision = NextCorrectionsRevision();
    std::uint32_t m_seenMark = 0;

    std::shared_ptr<RoomSubjectCorrections> m_corrections = std::make_shared<RoomSubjectCorrections>();
    Resolution m_resolution;
    // The grid store revision and the resolution the places were last all shown at (0: never).
    std::uint64_t m_shownGrid = 0;
    std::uint64_t m_shownGeneration = 0;
};

// The corrections a class-by-subject summary holds, looked up by class and subject cell many times in a
// row. Reading it brings the summary up to date.
class RoomSubjectOffsets {
public:
    explicit RoomSubjectOffsets(MatrixSumRoomSubject2* sum);
    // 0 without a class or a subject, or where the summary holds no class-by-subject cell for them.
    int Get(const CellBase2* room, const CellBase2* subject, bool plan) const;
    // The summary's place of a class and a subject: their own cells, else those of the same names.
    // False without one.
    bool Place(const CellBase2* room, const CellBase2* subject, int& y, int& x) const;

private:
    const CellGrid* m_grid = nullptr;
    HeaderCellListBase* m_rowList = nullptr;
    HeaderCellListBase* m_colList = nullptr;
    std::unordered_map<const CellBase2*, int> m_rows;
    std::unordered_map<const CellBase2*, int> m_cols;
};
