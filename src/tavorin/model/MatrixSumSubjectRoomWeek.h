#pragma once

#include "CellSum.h"
#include "FlatIndex.h"
#include "ListedItems.h"
#include "MatrixSumBase.h"
#include "RankEnds.h"
#include "SparseRowArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Corrections.h"

// Subject-class pairs x weeks: the lessons of each (subject, class, teacher) pair per week in the
// actual (set 0) and the planned (set 1) dated timetables, with running totals over the year and within
// each term, the pair's corrections, and per week the ranking of the pairs of one subject and grade.
//
// Its rows are the document's pair list, which the document rebuilds lazily; a lesson whose pair has no
// row asks for that rebuild. Counts follow lazily like the other summaries, single lesson changes by
// recounting the weeks they fall in, a rename by following the lessons that name the old or the new name
// by name; rankings are computed later still, week by week, on request.
//
// A year of pairs by weeks is hundreds of thousands of places: the counts live in a compact array
// that holds the places of the pairs that count some lesson (most count none), and a place's cell is
// made only when it is read (GetCell, or GetCells for all of them) and from then on kept in step with
// the array. Readers that walk many places ask GetCounts instead.
class MatrixSumSubjectRoomWeek : public MatrixSumBase, public CorrectionsReceiver {
public:
    // A row's key: subject, class, teacher, any of them none. Compared by identity.
    class CellTrio {
    public:
        CellTrio() = default;
        CellTrio(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher)
            : m_subject(subject), m_room(room), m_teacher(teacher)
        {
        }
        virtual ~CellTrio() = default;
        CellTrio(const CellTrio&) = default;
        CellTrio& operator=(const CellTrio&) = default;

        bool operator==(const CellTrio& o) const
        {
            return m_subject == o.m_subject && m_room == o.m_room && m_teacher == o.m_teacher;
        }
        bool operator<(const CellTrio& o) const;
        size_t Hash() const;

        const CellBase2* m_subject = nullptr;
        const CellBase2* m_room = nullptr;
        const CellBase2* m_teacher = nullptr;
    };

    MatrixSumSubjectRoomWeek();
    ~MatrixSumSubjectRoomWeek() override;

    int GetMatrixType() const override { return MatrixKind::SumSubjectRoomWeek; }
    bool onUpdate() override;
    void OnInit() override;
    bool MakesPlacesOnRead() const override { return true; }
    // A recount of changed weeks tells the places whose counts it changed.
    bool TellsRenamedPlaces() const override { return true; }
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes) override;
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    // A teacher set anew is followed through the teacher list.
    void OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;

    void Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week, HeaderCellListBase* teachers,
              HeaderCellListBase* rooms, HeaderCellListBase* subjects);
    void Unbind();
    // The corrections the rows carry (the document's, followed); none without them.
    void SetCorrections(Corrections* corrections);
    const Corrections* GetCorrections() const { return m_corrections; }
    // The rows' corrections follow at the next read, without counting a lesson again.
    void OnCorrectionsChanged(Corrections* corrections) override;

    // The row of exactly that key; -1 when there is none or no class list is bound.
    int FindRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher);
    // Ranks every week still pending; the grid runs it before painting, reports before reading ranks.
    void RecalcPendingRows();
    // The counts, the row index, every pending ranking and every cell's name, so that a reader on
    // another thread finds nothing left to compute. Hides the base's, which knows no rankings.
    void BringUpToDate();
    // The counts of one place as its cell shows them, without making the cell; false outside the grid.
    bool GetCounts(int row, int week, CellSumSubjectRoomWeek::Counts& out);
    // Whether the row counts a lesson in some week of either set, as GetCounts' year totals of the
    // last week tell; for walks over every row after one Update (nothing is brought up to date here).
    bool CountsSomeWeek(int row) const;

    const MatrixPtr& GetActualSource() const { return m_actual; }
    const MatrixPtr& GetPlanSource() const { return m_plan; }
    const MatrixPtr& GetWeekSource() const { return m_week; }
    const std::vector<std::vector<int>>& GetMemberRows() const { return m_memberRows; }
    const std::vector<int>& GetGroupEnds() const { return m_groupEnds; }
    bool IsWeekPending(int week) const;

protected:
    PlaceRefs GetPlaceRefs() const override { return {0, CellKind::SubjectRoom, 1, CellKind::Week}; }
    void MakePlace(const CPoint& pos) override;
    void MakeEveryPlace() override;

private:
    struct TrioHash {
        size_t operator()(const CellTrio& k) const { return k.Hash(); }
    };
    struct HitKeyHash {
        size_t operator()(const std::pair<CellTrio, bool>& k) const { return k.first.Hash() * 2 + (k.second ? 1 : 0); }
    };
    // What the last recount of one set was built on, so that changed weeks can be recounted alone.
    struct SetCache {
        bool valid = false;
        std::vector<const CellBase2*> rowCells;
        std::uint64_t rowRevision = 0; // the pair list's revision when rowCells were taken from it
        std::vector<const CellBase2*> colCells;
        size_t sourceRows = 0;
        size_t sourceWidth = 0;
        std::vector<int> weekOfCol;           // per source column, the week column or -1
        std::vector<std::vector<int>> colsOfWeek;
        // Per source column, the rows it counted in (PeriodRows): its hit rows, each once, then their
        // member rows; hitsOfCol tells where the members start.
        std::vector<std::vector<int>> rowsOfCol;
        std::vector<std::uint32_t> hitsOfCol;
        // Per source column, each hit row once more for every further place that hits it, so that a
        // place can be followed to its new lesson without reading the rest of the period.
        std::vector<std::vector<int>> moreHitsOfCol;
        std::vector<int> termOfWeek;
        std::vector<int> rowCorrections;
        long long weekSum = 0;                // sum of the week counts
        long long weekOffsetSum = 0;          // sum of the week counts with corrections
    };

    // One place's counts of both sets; the corrections are the row's and kept per row.
    struct PlaceCounts {
        std::int32_t weekNum[2] = {0, 0};
        std::int32_t yearTotal[2] = {0, 0};
        std::int32_t termTotal[2] = {0, 0};
        // Rank marks by measure (week, year, term), kind (plain, corrected), set: read only where the
        // group-week's marks do not follow its ends (not ranked since the groups were built, or written).
        std::int8_t order[3][2][2] = {};
    };
    static bool IsEmptyPlace(const PlaceCounts& c);

    void MarkDirty(MatrixBase2* matrix);
    // Queues a told period of the set for a recount of changed periods, or the set for a full one.
    void NoteChangedPeriod(int set, int col);
    // The sources and lists a told place is followed with are bound (the actual set brought up to date).
    bool CanFollowPlaces();
    // A told place of the set's source: its key is read again and its period queued.
    void NoteChangedPlace(int set, const CPoint& pos);
    // A lesson whose pair has no row yet makes the document rebuild its pairs; rowTeacher() names the
    // teacher of a lesson that has none of its own. True when it asked.
    template <class RowTeacher>
    bool AskForMissingPair(const CellBase2* lesson, RowTeacher rowTeacher);
    void ListsChanged();
    // After a teacher, class or subject was renamed and nothing else changed: reads again only the
    // places whose lessons name one of the two names by name. False when the lists' change must be
    // followed whole.
    bool FollowRename(const HeaderCellListBase& list, int kind, const std::string& was, const std::string& now);
    void BuildRowIndex();
    std::vector<int> RowCorrections(int set);
    void DropCells();
    // Gives the grid one row per pair and each row a place per week, made or not.
    void FitRows();
    // Sizes the count array to the grid; false when it had another size (its counts are gone).
    bool FitPlaces();
    bool PlacesFitGrid();
    void ExpandCounts(size_t y, size_t x, CellSumSubjectRoomWeek::Counts& out) const;
    // The made cells of a row from fromWeek on take the array's counts; touched where the week count
    // of the set (touchWeek) or that count with the correction (touchOffset) changed.
    void SyncRow(size_t y, size_t fromWeek = 0, int set = -1, bool touchWeek = false, bool touchOffset = false);
    CellSumSubjectRoomWeek* MadeCell(size_t y, size_t x);
    // The rows one period of the source counts in: a row once per period (the first hits of out), each
    // member row of a combined class's row again (after them); more gets a hit row once for every
    // further place that hits it. Nothing counted.
    void PeriodRows(MatrixBase2& source, int col, std::vector<int>& out, std::uint32_t& hits, std::vector<int>& more);
    struct KeyHits;
    using HitNode = std::pair<const std::pair<CellTrio, bool>, KeyHits>;
    // The hit entry of a lesson's key, made when new; null when the lesson names an item that left its
    // list (such a lesson is keyed by the listed items of its names, its rows then in rows).
    HitNode* LessonHits(const CellBase2& lesson, const CellBase2* rowTeacher, std::array<int, 4>& rows);
    // A told place of the set, with the key it was counted with.
    struct ToldPlace {
        std::uint32_t at;  // column * source rows + row
        std::uint32_t key; // as m_placeKeys held it
    };
    // One period's count follows its few told places from the keys they were counted with to the
    // lessons they hold now, without reading its other places; the rows it counts less or more often
    // go to delta and touched. False, with nothing changed, where that cannot be done exactly.
    bool FollowPlaces(int set, int col, const ToldPlace* begin, const ToldPlace* end,
                      std::vector<std::pair<int, int>>& delta, std::vector<int>& touched);
    // The rows a lesson of the key hits through the row index, before members are added.
    std::array<int, 4> KeyRows(const CellTrio& key, bool ownTeacher) const;
    // Before a pass over the set's periods: forgets the keys read at its places when the source's
    // shape, its teachers or the listed items they were read with are no longer those.
    void CheckPlaceKeys(int set, MatrixBase2& source);
    void ForgetPlaceKeys(int set);
    // 1 + the key's index in m_placeKeyList, added when new.
    std::uint32_t PlaceKeyOf(const std::pair<CellTrio, bool>& key);
    // The same for a key of the hit map, which remembers it: a changed place is keyed without a
    // second lookup.
    std::uint32_t PlaceKeyOf(std::pair<const std::pair<CellTrio, bool>, KeyHits>& hit);
    // After the pair list was rebuilt with pairs added or dropped: carries the counts, corrections and
    // rank marks of the pairs that stay over to their new rows, and queues for recounting only the
    // periods whose lessons hit other rows now. False when that cannot be done exactly (the caller then
    // recounts fully); the pair list is rebuilt either way. A set already due for a full recount
    // is left to it.
    enum class Remap { NotTried, RecountAll, Done };
    Remap RemapRows();
    // Renews the rank marks of every week in the new groups that the remap changed. The groups that
    // keep their marks keep their ends, known or not, and whether their marks follow them (as of the
    // old groups).
    void RemapRanks(const std::vector<int>& newToOld, const std::vector<int>& oldToNew,
                    const std::vector<int>& oldGroupEnds, const std::vector<char>& oldEndsKnown,
                    const std::vector<char>& oldMarksFromEnds);
    void CountRows(const std::vector<int>& rows, int week, int set, int delta);
    void TotalsOfRow(int set, size_t row, size_t fromWeek);
    void Recount(int set);
    bool RecountChanged(int set, std::vector<int>& changedCols, bool corrections);

    struct PendingGroups {
        bool all = false;
        std::vector<int> groups;
    };
    int GroupOf(size_t row) const;
    void ClearPending();
    void MarkPending(size_t fromWeek, const std::vector<int>& groups, bool all);
    // Renews the rankings of one group in the given weeks.
    void RankGroup(size_t group, const std::vector<size_t>& weeks);

    // One ranking's values taking part in one group and week: the lowest and the highest, how many
    // sit at each and how many in all.
    using RankEnds = rank_ends::Ends;
    // Twelve rankings per group and week: three measures (week count, year total, term total), plain
    // and corrected, of both sets.
    static constexpr int kRanks = 12;
    // A place's values of one set as last ranked, logged before a recount of changed weeks changes them.
    struct RankChange {
        std::uint32_t row;
        std::uint32_t week;
        std::int32_t set;
        std::int32_t plain[3]; // week count, year total, term total
        std::int32_t offset;
    };
    // Logs the row's places from fromWeek on before their values of the set change.
    void LogRankChanges(int set, size_t row, size_t fromWeek);
    // The logged changes become pending groups, for when the rows are about to be rebuilt.
    void FlushRankLog();
    void ForgetRankEnds();
    // Renews the marks the logged changes touch where the group's ends allow; adds to weeksOf the
    // weeks of groups that must be ranked whole.
    void ApplyRankLog(std::vector<std::vector<size_t>>& weeksOf);
    // RecalcPendingRows' weeks per group (empty between calls) and the groups given some.
    std::vector<std::vector<size_t>> m_weeksOf;
    std::vector<std::uint32_t> m_weeksGiven;
    bool RenewFromLog(size_t group, size_t week, const RankChange* begin, const RankChange* end);
    // The place's rank marks: from its group-week's ends where its marks follow them, else as stored.
    void MarksOf(size_t y, size_t x, std::int32_t (&order1)[2][2], std::int32_t (&order2)[2][2],
                 std::int32_t (&order3)[2][2]) const;
    // The ends the group-week's marks follow; null where they are stored in the places.
    const RankEnds* EndsOfMarks(size_t group, size_t week) const;
    // The group-week's marks are stored in its places again, as its ends give them.
    void StoreMarks(size_t group, size_t week);
    // The made cells of the group's rows in the week show the counts and marks they have now.
    void RefreshMadeCells(size_t group, size_t week);
    // The rows of the group a ranking must visit: its live rows where known, else all of them.
    const std::vector<std::uint32_t>& RowsToRank(size_t group);
    void ForgetLiveRows();
    // After every pending ranking is done: drops the logged rows that count nothing any more and lists
    // the live rows of the ranked groups that had no list.
    void KeepLiveRows();

    MatrixPtr m_actual;
    MatrixPtr m_plan;
    MatrixPtr m_week;
    HeaderCellListBase* m_teachers = nullptr; // not owned
    HeaderCellListBase* m_rooms = nullptr;    // not owned
    HeaderCellListBase* m_subjects = nullptr; // not owned
    std::vector<std::vector<int>> m_memberRows;
    std::vector<int> m_groupEnds;
    FlatIndex<CellTrio, TrioHash> m_rowIndex;
    std::vector<bool> m_pendingWeeks;
    bool m_actualDirty = true;
    bool m_planDirty = true;
    Corrections* m_corrections = nullptr; // not owned
    // Their revision when the rows' corrections were last asked for.
    std::uint64_t m_correctionsSeen = 0;

    // Per set: lessons changed one place at a time since the last recount, and whether a correction
    // changed (which needs no lesson counted again).
    std::vector<int> m_changedCols[2];
    // Past this many told periods the list is made distinct again.
    size_t m_changedBound[2] = {0, 0};
    bool m_changedOnly[2] = {false, false};
    SetCache m_cache[2];
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_seenMark = 0;
    std::vector<int> m_hits;
    std::vector<int> m_periodScratch;
    // Per lesson key (subject, class, teacher, whether the lesson names its teacher), the rows it hits,
    // and per set the periods it was counted in (some perhaps no longer), for a remap of the rows.
    struct KeyHits {
        std::array<int, 4> rows;
        std::vector<int> periods[2];
        // Per set, the last of periods (-1 while none): read beside the rows, not from the list.
        int lastPeriod[2] = {-1, -1};
        // Per set, how many periods were distinct when last made so.
        std::uint32_t distinct[2] = {0, 0};
        // PlaceKeyOf's answer for this key, while m_placeKeyList is the one of placeKeyEpoch (0: none).
        std::uint32_t placeKey = 0;
        std::uint32_t placeKeyEpoch = 0;
        void AddPeriod(int set, int col)
        {
            if (lastPeriod[set] == col)
                return;
            periods[set].push_back(col);
            lastPeriod[set] = col;
            // Recounts of changed periods add a key's periods again: kept distinct, so that the list
            // does not grow with every edit.
            if (periods[set].size() > 2 * static_cast<size_t>(distinct[set]) + 16) {
                std::sort(periods[set].begin(), periods[set].end());
                periods[set].erase(std::unique(periods[set].begin(), periods[set].end()), periods[set].end());
                distinct[set] = static_cast<std::uint32_t>(periods[set].size());
            }
        }
    };
    // The map holds the entries; they are found in one probe of a flat table in front of it (index
    // into nodes): the told lessons of a paste's thousands of periods are looked up without the map's
    // bucket and chain, each a cache miss of its own. The map's nodes stay where they are through its
    // swaps, so the three are emptied, set aside and put back together.
    struct HitTable {
        std::unordered_map<std::pair<CellTrio, bool>, KeyHits, HitKeyHash> map;
        FlatIndex<std::pair<CellTrio, bool>, HitKeyHash> front;
        std::vector<HitNode*> nodes;
        // Puts the map's node of key in front, unless it is there already.
        void PutInFront(const std::pair<CellTrio, bool>& key, HitNode* node)
        {
            if (front.emplace(key, static_cast<int>(nodes.size())))
                nodes.push_back(node);
        }
        void swap(HitTable& other)
        {
            map.swap(other.map);
            std::swap(front, other.front);
            nodes.swap(other.nodes);
        }
    };
    HitTable m_hitRows;
    HitNode* FindHit(const std::pair<CellTrio, bool>& key);
    // The entry of a key FindHit did not find, made empty.
    HitNode* AddHit(const std::pair<CellTrio, bool>& key);
    void ForgetHits();
    // Per place key (its index in m_placeKeyList), its entry in m_hitRows once looked up; emptied
    // whenever m_hitRows or m_placeKeyList is.
    std::vector<KeyHits*> m_keyHitsOf;
    // Per set: every lesson it counted is in m_hitRows with its periods; and whether some lesson was
    // not (it names an item that left its list), which rules the remap out.
    bool m_hitsCover[2] = {false, false};
    // Per set and source place (period by period: column * source rows + row), the key of the lesson
    // last read there, so that a pass over all periods reads only the lessons told as changed since:
    // kPlaceUnread, kPlaceCountsNothing, or 1 + its index in m_placeKeyList. Only keys of lessons that
    // name listed items are kept; a key does not depend on the pairs, so it outlives the row index.
    static constexpr std::uint32_t kPlaceUnread = 0;
    static constexpr std::uint32_t kPlaceCountsNothing = 0xffffffffu;
    std::vector<std::uint32_t> m_placeKeys[2];
    size_t m_placeKeyRows[2] = {0, 0};
    std::vector<const CellBase2*> m_placeKeyTeachers[2];
    // The source's row list revision m_placeKeyTeachers was last found equal to (0: none), and the
    // listed items' epoch m_placeKeyItems was: while both stand neither is compared again.
    std::uint64_t m_placeKeyTeachersRevision[2] = {0, 0};
    std::uint64_t m_listedEpoch = 1;
    std::uint64_t m_placeKeyItemsEpoch = 0;
    std::vector<std::pair<CellTrio, bool>> m_placeKeyList;
    std::unordered_map<std::pair<CellTrio, bool>, std::uint32_t, HitKeyHash> m_placeKeyIndex;
    std::uint32_t m_placeKeyEpoch = 1; // moves whenever m_placeKeyList is emptied
    std::vector<const CellBase2*> m_placeKeyItems[3];
    bool m_uncachedLessons[2] = {false, false};
    // Per set: every place of a counted period holds the key it was counted with, or is told with it
    // in m_toldPlaces (since a full recount read them all and met no lesson it could not key).
    bool m_keysComplete[2] = {false, false};
    // Per set, the places told since the last recount that held a key, in the order told; and whether
    // the next recount of changed periods must read every changed period whole (rows rebuilt, too
    // many places told).
    std::vector<ToldPlace> m_toldPlaces[2];
    bool m_followOff[2] = {true, true};
    std::vector<std::pair<int, int>> m_followRows; // scratch of FollowPlaces: (row, change of its hits)
    std::vector<int> m_followScratch;
    std::vector<HitNode*> m_followNodes;
    std::vector<int> m_followRecord;
    std::vector<size_t> m_followAt;
    std::vector<size_t> m_followGone;
    int m_countingSet = 0;
    // A remap's changed weeks are recounted without the change highlight, as a full recount after a
    // pair list of another size shows none either.
    bool m_touchless = false;
    // The teachers, classes and subjects that lessons name, as of the last row index.
    ListedItems m_listedTeachers;
    ListedItems m_listedRooms;
    ListedItems m_listedSubjects;
    // A place's week count, with and without correction, before a recount of changed weeks.
    struct Before {
        size_t y;
        size_t x;
        int week;
        int weekWithOffset;
    };
    std::vector<Before> m_before;
    // Scratch of RecountChanged, kept between recounts: a paste's recount fills tens of thousands of
    // entries, which fresh vectors would ask the allocator for again at every bring-up.
    struct RecountScratch {
        std::vector<int> periods;
        std::vector<char> told;
        std::vector<size_t> deltaEnd;
        std::vector<std::vector<int>> rowsOfWeek;
        std::vector<std::pair<size_t, size_t>> touched;     // (row, week)
        std::vector<std::pair<size_t, size_t>> firstWeeks;  // (row, its first touched week)
        std::vector<std::pair<size_t, size_t>> rowsCounted; // (row, first changed week)
        std::vector<std::pair<size_t, size_t>> synced;
    };
    RecountScratch m_recount;
    // Per row, zero between the uses of a recount of changed periods.
    std::vector<std::int32_t> m_rowTally;
    std::vector<std::uint32_t> m_rowFirstWeek;
    std::vector<std::pair<int, int>> m_rowDelta;
    // The pairs the row index was built from, and whether a recount of the other set built it just now.
    std::vector<const CellBase2*> m_indexedRows;
    // Their keys and member rows, which a remap maps to the rebuilt pairs.
    std::vector<CellTrio> m_indexedKeys;
    std::vector<std::vector<int>> m_indexedMembers;
    bool m_indexFresh = false;
    // Per pending week, the groups whose ranks must be renewed (all of them, or those listed).
    std::vector<PendingGroups> m_pendingGroups;
    // Per group and week, each ranking's ends. Where m_marksFromEnds is set, the group-week's marks
    // are read from them (a place holds no marks of its own: when an end moves while dozens of rows tie
    // there, no place is written), else from the places. Known (m_rankEndsKnown) where they are also in
    // step with the values since the group-week was last ranked whole; then a change is applied to them
    // alone. Ends that marks follow stay as they are until ranked again, known or not.
    std::vector<RankEnds> m_rankEnds;
    std::vector<char> m_rankEndsKnown;
    std::vector<char> m_marksFromEnds;
    // Some place of the grid may have its cell: a ranking shows new marks in them.
    bool m_cellsMade = false;
    // Per group while known: the rows that count in some week, ascending, and perhaps a few that no
    // longer do. Every other row of the group takes part in no ranking of any week and holds no mark,
    // so a walk over the group's places needs only these: most pairs of a large school count nothing
    // (a teacher's subjects make pairs with every class), and the share grows with the school.
    // Known from the end of a ranking on, kept by the logged rows; lost wherever rankings are
    // marked pending without the rows that changed.
    std::vector<std::vector<std::uint32_t>> m_liveRows;
    std::vector<char> m_liveRowsKnown;
    // Whether each set's year totals follow from its week counts (not so after a place was written),
    // which tells a row's liveness.
    bool m_totalsExact[2] = {false, false};
    std::vector<std::uint32_t> m_rankedGroups;   // scratch of RecalcPendingRows: groups ranked in any way
    std::vector<std::uint32_t> m_loggedRows;     // scratch of RecalcPendingRows: rows of the applied log
    std::vector<std::uint32_t> m_allGroupRows;   // scratch of RowsToRank
    // Changes of values since the last ranking, in rows of the current groups.
    std::vector<RankChange> m_rankLog;
    // The counts, rows x weeks, and per set each row's correction. A row that never counted a lesson
    // holds no places (all zero).
    SparseRowArray<PlaceCounts> m_places;
    std::vector<std::int32_t> m_rowOffsets[2];
    size_t m_placeRows = 0;
    size_t m_placeCols = 0;
    // The pairs the counts belong to: a pair list rebuilt with as many pairs holds other ones.
    std::vector<std::weak_ptr<CellBase2>> m_countedPairs;
    std::uint64_t m_countedRevision = 0; // the pair list's revision when m_countedPairs were taken
    // Every place of the grid has its cell (GetCells was asked); dropped when the grid changes shape.
    bool m_allMade = false;
};
