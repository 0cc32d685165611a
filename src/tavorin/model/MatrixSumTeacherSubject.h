#pragma once

#include "CellSum.h"
#include "ListedItems.h"
#include "Date.h"
#include "MatrixSumBase.h"
#include "RankEnds.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CellSubject2;
class CellTeacher2;
class MatrixSumHost;
#include "Corrections.h"
class SubjectRoomWatch;

// Teachers x subjects: each teacher's lesson periods per subject in the actual and the planned dated
// timetables over a counting period and in the current week pattern, the corrections of the classes
// the teacher teaches, and per teacher the free periods (periods in which someone works and this
// teacher does not).
//
// A teacher's correction in a subject sums, over the subject-class-teacher pairs some dated lesson of
// the year names (as the pair-by-week summary counts them in some week), the pair's own correction and,
// for a pair with a class, the class's and the subject's. Which pairs the lessons name comes from the
// host's pair watch, which follows every lesson anyway, so the corrections cost no count of the
// pair-by-week summary and do not depend on which summary is read first.
//
// Lazy like the other summaries. Single lesson changes recount just their places and the corrections of
// their teachers, a rename the places whose lessons name the old or the new name by name; a change of the
// entered corrections (Corrections) or the subjects renews the corrections and the ranks that use them,
// which is all of this matrix that depends on them.
class MatrixSumTeacherSubject : public MatrixSumBase, public CorrectionsReceiver {
public:
    MatrixSumTeacherSubject();
    ~MatrixSumTeacherSubject() override;

    int GetMatrixType() const override { return MatrixKind::SumTeacherSubject; }
    bool onUpdate() override;
    void OnInit() override;
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    // A teacher set anew is followed through the teacher list, which is this summary's rows.
    void OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list) override;

    void Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week);
    void Unbind();
    // Where the corrections come from: the entered corrections (the document's), and the host's pair
    // watch, which tells which pairs the lessons name. The document sets the host when it rebuilds its
    // summaries.
    void SetCorrections(Corrections* corrections);
    void SetCorrectionHost(MatrixSumHost* host);
    // The corrections are derived again at the next read, where they changed.
    void OnCorrectionsChanged(Corrections* corrections) override;
    bool SetDateRange(const Date& from, const Date& to);
    void SetWholeYear(bool wholeYear);

    const Date& GetDateFrom() const { return m_from; }
    const Date& GetDateTo() const { return m_to; }
    bool IsWholeYear() const { return m_wholeYear; }
    const std::vector<int>& GetGradeEnds() const { return m_gradeEnds; }
    // Read by the teacher summary grid; each brings the counts up to date first.
    const std::vector<std::int32_t>& GetFreePeriods();
    const std::vector<bool>& GetWorkPeriods();
    int GetWorkPeriodCount();
    const std::vector<std::int32_t>& GetFreeSlots();
    const std::vector<bool>& GetWorkSlots();
    int GetWorkSlotCount();

protected:
    PlaceRefs GetPlaceRefs() const override { return {0, CellKind::Teacher, 1, CellKind::Subject}; }

private:
    using RankSpan = rank_ends::Ends;
    struct Lookup {
        ListStamp rowStamp;
        ListStamp colStamp;
        ListedItems rows;
        ListedItems cols;
        std::vector<bool> noWork;   // per column: the subject's lessons are no working time
        std::vector<bool> freeTime; // per column: its lessons count as free time
        int colCount = 0;
    };
    // What one period added: the (teacher, subject) places of both sources, whether anyone worked and
    // the source rows that were busy.
    struct PeriodHits {
        std::vector<std::uint32_t> actual;
        std::vector<std::uint32_t> plan;
        bool work = false;
        std::vector<int> busy;
    };
    struct DatedCache : CountedAxes {
        int first = 0;
        int end = 0;
        size_t sourceRows = 0;
        size_t sourceWidth = 0;
        CountedPlaces mapped; // the (teacher, subject) place of each counted place
        std::vector<CellSumTeacherSubject*> cells;
        std::uint64_t cellsChecked = 0; // the store revision HoldsCells found them at
        std::uint64_t generation = 0;   // moves whenever other cells are kept; 0 for none
        long long sums[2] = {0, 0}; // of the actual and the corrected counts
    };
    // The cells an update changed, each with its actual and corrected count from before it.
    struct Touched : ChangedCells {
        void Note(std::uint32_t i, const CellSumTeacherSubject& cell)
        {
            ChangedCells::Note(i, cell.m_currNum, cell.m_currNum + cell.m_currOffset);
        }
    };

    // The class-by-subject summary while it exists.
    void MarkAll();
    // After a teacher or subject of the axes was renamed and nothing else changed: reads again only the
    // places whose lessons name one of the two names by name. False when the counts must be made afresh.
    bool FollowRename(int kind, const std::string& was, const std::string& now);
    // Made again only when the teacher or the subject list changed.
    const Lookup& CurrentLookup();
    int MapLesson(const CellBase2* cell, const CellBase2* rowTeacher, const Lookup& lookup) const;
    // Maps the places of one period of both sources into m_cache.mapped.
    void MapPeriod(int col, const Lookup& lookup);
    // What a period's places, as mapped (actual, plan), add to the counts, the work and free periods.
    void CountPeriod(const std::int32_t* actual, const std::int32_t* plan, const Lookup& lookup, PeriodHits& out) const;
    // Adds them.
    void ApplyPeriod(const PeriodHits& hits, int col, const std::vector<CellSumTeacherSubject*>& cells);
    // The grade runs of the rows; an update of some periods keeps those that still stand.
    void RebuildGrades(bool keepStanding = false);
    // Sets every cell's corrections; with told, when nothing they are derived from but lessons changed
    // since the last derivation, only those of the teachers whose lessons were told. touched: noted
    // before each cell whose corrections change. generation: that of the kept cells when cells are they
    // (0 otherwise), so that cells known to be those derived from are not compared.
    void DeriveCorrections(const std::vector<CellSumTeacherSubject*>& cells, const ToldPlaces* told = nullptr,
                           Touched* touched = nullptr, std::uint64_t generation = 0);
    // The corrections of one teacher row from what the last derivation gathered.
    void DeriveRow(const std::vector<CellSumTeacherSubject*>& cells, size_t row, const SubjectRoomWatch& watch,
                   Touched* touched);
    std::vector<CellSumTeacherSubject*> SumCells();
    // An update that only changed some places' lessons and followed the rows counted again.
    void RecountChangedPlaces(ToldPlaces& changed);
    // Follows the actual period's work and the rows' free periods through the moved rows' changes.
    void FollowWork(int col, const std::vector<RowChange>& moved, const Lookup& lookup);
    // Ranks the groups of one grade and block of subjects, each alone.
    void Rank(const std::vector<CellSumTeacherSubject*>& cells, int kind);
    // Ranks one group by RankGroupOf's numbering, keeping its ends.
    void RankGroup(const std::vector<CellSumTeacherSubject*>& cells, int kind, size_t group, size_t standardEnd);
    // Ranks the cells of columns [from, to) in rows [rowStart, rowEnd) together; span, when given,
    // takes their ends.
    void RankBlock(const std::vector<CellSumTeacherSubject*>& cells, int kind, int rowStart, int rowEnd, size_t from,
                   size_t to, RankSpan* span);
    // After an update that changed the values of the touched cells alone: a group whose ends keep
    // their shape marks only those cells again; the others rank whole.
    void RankTouched(const std::vector<CellSumTeacherSubject*>& cells, const Touched& touched, size_t standardEnd);
    // The standard subjects lead the list and rank together; every later subject ranks alone.
    size_t StandardEnd(int kind);
    size_t RankGroupOf(size_t y, size_t x, size_t standardEnd) const;
    void RecountDated(bool changedOnly);
    void RecountWeek();

    Date m_from;
    Date m_to;
    bool m_wholeYear = false;
    MatrixPtr m_actual;
    MatrixPtr m_plan;
    MatrixPtr m_week;
    std::vector<int> m_gradeEnds;
    GradeRunsStamp m_gradeRuns;
    // The grades and standard subjects the dated ranks were last made with.
    std::vector<int> m_rankedGradeEnds;
    size_t m_rankedStandardEnd = 0;
    // Per dated kind (actual, corrected) and group by RankGroupOf's numbering, its ranking's ends as
    // last ranked; every cell value change after that goes through RankTouched.
    std::vector<RankSpan> m_rankSpans[2];
    bool m_actualDirty = true;
    bool m_planDirty = true;
    bool m_weekDirty = true;
    std::vector<std::int32_t> m_freePeriods;
    std::vector<bool> m_workPeriods;
    int m_workPeriodCount = 0;
    std::vector<std::int32_t> m_freeSlots;
    std::vector<bool> m_workSlots;
    int m_workSlotCount = 0;
    Corrections* m_corrections = nullptr; // not owned
    MatrixSumHost* m_host = nullptr;            // not owned; the document that owns this
    bool m_updating = false;

    ToldPlaces m_changedPlaces;
    // The entered corrections changed: the corrections may have to be derived again.
    bool m_correctionsDirty = false;
    DatedCache m_cache;
    Lookup m_lookup;
    bool m_lookupValid = false;
    Touched m_touched;

    // What the last derivation gathered, valid while the entered and the subjects' corrections and the
    // classes are those: per subject column the classes whose lessons bring the
    // class's and the subject's corrections (the watch's index of the class, and the two values), and
    // per teacher row the pair corrections (subject column, class or none, values). The corrections
    // it gave stay in the cells, which only it writes.
    struct ClassPart {
        std::uint32_t room;
        std::int32_t curr;
        std::int32_t plan;
    };
    struct PairPart {
        std::uint32_t col;
        const CellBase2* room;
        std::int32_t curr;
        std::int32_t plan;
    };
    struct Derived {
        bool valid = false;
        std::vector<CellSumTeacherSubject*> cells;
        std::uint64_t cellsGeneration = 0; // the kept cells' generation they were found equal to
        std::vector<std::int32_t> given;   // the corrections' revision derived from
        std::vector<const CellBase2*> rooms; // the watch's classes derived with
        std::vector<std::vector<ClassPart>> classParts;
        std::vector<std::vector<PairPart>> pairParts;
        // Scratch of every derivation, kept so that a single lesson's update asks the heap for nothing.
        std::vector<std::int32_t> givenNow;
        std::vector<std::uint32_t> rows;
        std::vector<std::int32_t> curr;
        std::vector<std::int32_t> plan;
    };
    Derived m_derived;
    // RankTouched's lists, kept between updates.
    struct RankScratch {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> byGroup;
        std::vector<RankEntry> entries;
    };
    RankScratch m_rankScratch;
    std::vector<RowChange> m_rowChanges[2]; // RecountChangedPlaces' per source, kept between updates
    std::uint64_t m_lastGeneration = 0;
};
