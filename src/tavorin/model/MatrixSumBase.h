#pragma once

#include "Date.h"
#include "MatrixBase2.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the summary matrices share: they listen to the matrices they count, mark themselves dirty when
// those change and recount when next read (the hour-type summary counts at once instead).
class MatrixSumBase : public MatrixBase2, public MatrixBase2EventReceiver {
public:
    using MatrixBase2::OnCellChanged;
    using MatrixBase2EventReceiver::OnCellChanged;

    // Registering with a source marks the counts that come from it dirty.
    void OnAddSender(MatrixBase2* sender) override { OnChanged(sender); }
    using MatrixBase2::OnAddSender;
    // The places of a muted run, followed one by one as if each had been told alone with its cell as it
    // is now: for summaries that recount a told place from their source (not by its old cell).
    void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes) override;

    // A row or column added by following a list refers to its header cells like every other place.
    // An item added to or deleted from an axis changes what lessons count for (a deleted class or
    // subject is no longer named by its lessons), so everything is counted again.
    void OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    // Swapped rows change the runs of a grade that the marks of the highest and lowest counts rank in,
    // and the rows the members of a combined class are found at: everything is counted again.
    void OnSwap(HeaderCellListBase* list, int first, int second) override;

    // One participant of a rank block: its value and the mark to set.
    struct RankEntry {
        int value;
        std::int32_t* mark;
    };
    // Among K distinct values: K >= 3 marks the highest 1 and the lowest -1; K = 2 marks only the
    // lower -1; fewer marks nothing. The caller leaves out the cells that take no part and has reset
    // every mark of the block to 0.
    static void ApplyRankRule(const std::vector<RankEntry>& entries);
    // Resets a summary cell's mark of a kind (0 actual, 1 corrected, 2 week) and enters the cell into
    // its block's entries when it takes part (value not 0).
    template <class Cell>
    static void EnterRank(std::vector<RankEntry>& entries, Cell& cell, int kind, int value)
    {
        std::int32_t* mark = kind == 0 ? &cell.m_currRank : kind == 1 ? &cell.m_offsetRank : &cell.m_weekRank;
        *mark = 0;
        if (value != 0)
            entries.push_back({value, mark});
    }

    // Ends of the runs of equal grade names, the row count last. A row without a cell (null name) never
    // ends a run.
    static std::vector<int> MakeGradeEnds(const std::vector<const std::string*>& gradeNames);
    // The grade name of a class or teacher row (empty without a grade); null without a cell.
    static const std::string* GradeNameOf(const CellBase2* cell);

    // [first, end) of the dated periods that count: all with whole year, else those from..to (in either
    // order), trimmed from the front and the back.
    static std::pair<int, int> CountedColumns(MatrixBase2& source, bool wholeYear, const Date& from, const Date& to);
    // Whether the planned timetable has its lists and both dated timetables the same shape, so that a
    // place is the same teacher and period in both.
    static bool SameDatedShape(MatrixBase2& actual, MatrixBase2& plan);

protected:
    explicit MatrixSumBase(bool sharedCells = false) : MatrixBase2(sharedCells) {}

    // The reference slots (and kinds) of a place's row and column header cells.
    struct PlaceRefs {
        unsigned rowSlot;
        int rowKind;
        unsigned colSlot;
        int colKind;
    };
    virtual PlaceRefs GetPlaceRefs() const = 0;

    // A summary or list held by plain pointer is usable only while it exists; one that goes drops its
    // registrations, which is what these look at.
    bool IsListeningTo(const MatrixBase2* matrix) const;
    bool IsListeningTo(const HeaderCellListBase* list) const;

    // Moves this summary's registration from the source matrices held in the three slots to the new
    // ones (null drops a source), storing the new ones in the slots.
    void ReplaceSources(MatrixPtr& actual, MatrixPtr& plan, MatrixPtr& week, const MatrixPtr& newActual,
                        const MatrixPtr& newPlan, const MatrixPtr& newWeek);

    // The places of the dated sources (actual, plan) whose lessons name an item of the kind by name
    // alone under one or the other name, which a rename between the two gives another item (or none):
    // all that such a rename changes of the counts. False when no host follows these sources.
    static bool PlacesNamingByName(MatrixBase2* actual, MatrixBase2* plan, int kind, const std::string& one,
                                   const std::string& other, std::vector<CPoint> (&out)[2]);

    // Gives the grid exactly one row per cell of the row list and makes every new place a copy of the
    // template bound to its row and column header cells. False without lists or template.
    bool FitGridRows(unsigned rowSlot, int rowKind, unsigned colSlot, int colKind);
    // Gives the grid exactly one row per cell of the row list, letting go of the rows beyond it.
    void FitGridRowCount();
    // Makes every empty place of the grid's rows a copy of the template bound to its row and column
    // header cells, leaving the number of rows alone. False without lists or template.
    bool FillEmptyPlaces(unsigned rowSlot, int rowKind, unsigned colSlot, int colKind);

    // A header list as it was seen: its revision moves with every change of its cells.
    struct ListStamp {
        const HeaderCellListBase* list = nullptr;
        std::uint64_t revision = 0;
        static ListStamp Of(const HeaderCellListBase* list) { return {list, list ? list->GetRevision() : 0}; }
        bool Holds(const HeaderCellListBase* other) const
        {
            return other == list && (!other || other->GetRevision() == revision);
        }
    };

    // The axes a summary's dated counts were made under, for a summary that keeps them by place.
    struct CountedAxes {
        bool valid = false;
        ListStamp rows; // the lists the counts were made from
        ListStamp cols;
    };
    using RenameFollower = std::function<bool(int kind, const std::string& was, const std::string& now)>;
    // Whether an item of an axis set anew (OnSet) has everything counted afresh: the item changed more
    // than its name, or followRename did not follow its rename. What was counted by place stays true to
    // the lists only while such sets are all that came to them since: counted goes invalid otherwise.
    bool SetNeedsRecount(const HeaderCellListBase& list, int index, const CellBase2* oldCopy, const CellBase2* newCell,
                         CountedAxes& counted, const RenameFollower& followRename);

    // CountedColumns, kept while the source's period list (by its revision) and the counting period are
    // those it was found for: every update of one lesson asks, and finding it walks the dated periods.
    std::pair<int, int> KeptCountedColumns(MatrixBase2& source, bool wholeYear, const Date& from, const Date& to)
    {
        const HeaderCellListBase* cols = source.GetColHeaderList().get();
        CountedColumnsKept& k = m_countedColumns;
        if (!k.valid || !k.cols.Holds(cols) || k.wholeYear != wholeYear || k.from != from.GetTime() ||
            k.to != to.GetTime()) {
            k.range = CountedColumns(source, wholeYear, from, to);
            k.cols = ListStamp::Of(cols);
            k.wholeYear = wholeYear;
            k.from = from.GetTime();
            k.to = to.GetTime();
            k.valid = true;
        }
        return k.range;
    }

    // Whether every place of the grid still holds the cell counted there (row-major, cols wide, none
    // missing), so that it needs no fitting. The places are walked only when the grid was stored into
    // since the last walk that found them all: checked keeps that walk's store revision (0 for none,
    // and the caller sets it back to 0 whenever it takes other cells).
    template <class Cell>
    bool HoldsCells(const std::vector<Cell*>& cells, size_t cols, std::uint64_t& checked)
    {
        const CellGrid& grid = StoredCells();
        if (cols == 0 || grid.size() * cols != cells.size())
            return false;
        if (checked != 0 && checked == GetStoreRevision())
            return true;
        checked = 0;
        for (size_t y = 0; y < grid.size(); ++y) {
            const CellRow& row = grid[y];
            if (row.size() != cols)
                return false;
            for (size_t x = 0; x < cols; ++x)
                if (!cells[y * cols + x] || row[x].get() != cells[y * cols + x])
                    return false;
        }
        checked = GetStoreRevision();
        return true;
    }

    // What the grade runs of the rows were found under. They stand while the row list and the open
    // document's grade list stay as they were (a row's grade changes its row, a grade's rename or
    // removal the grade list) and every grade the rows named still lives under the same name (one
    // renamed outside the list, or let go of after its removal, names its rows differently).
    // Without a grade list nothing stands.
    struct GradeRunsStamp {
        struct Named {
            std::weak_ptr<CellBase2> grade;
            const CellBase2* raw;
            std::string name;
        };
        bool valid = false;
        ListStamp rows;
        ListStamp grades;
        size_t rowCount = 0;
        std::vector<Named> named;
    };
    bool GradeRunsStand(const GradeRunsStamp& stamp, size_t rowCount) const;
    // The grade runs of the first rowCount rows (MakeGradeEnds of each row's GradeNameOf), with the
    // stamp they stand under.
    std::vector<int> FindGradeRuns(GradeRunsStamp& stamp, size_t rowCount);

    struct CountedColumnsKept {
        bool valid = false;
        ListStamp cols;
        bool wholeYear = false;
        Date::TimeValue from = 0;
        Date::TimeValue to = 0;
        std::pair<int, int> range;
    };
    CountedColumnsKept m_countedColumns;

    // The dated places told one by one since the last recount, per source (actual, plan). Past a
    // quarter of a source's places a full recount is cheaper than following them.
    struct ToldPlaces {
        std::vector<CPoint> places[2];
        // False when the place made the set too large: the caller recounts whole.
        bool Note(int set, const CPoint& pos, MatrixBase2& source);
        // Notes the told places of both sources (told[0] of actual, told[1] of plan) as if each had been
        // told alone. A source already to be counted whole (its flag set) takes none; one they make too
        // many places of has its flag set.
        void NoteAll(const std::vector<CPoint> (&told)[2], MatrixBase2& actual, bool& actualWhole, MatrixBase2& plan,
                     bool& planWhole);
        bool Empty() const { return places[0].empty() && places[1].empty(); }
        void Clear()
        {
            places[0].clear();
            places[1].clear();
        }
        // Sorts each set's places by column, then row, each once.
        void SortByColumn();
    };

    // What each dated place of the counted periods counted for when last read (-1 for nothing), per
    // source (actual, plan), period by period: a change of some places reads only their lessons again.
    struct CountedPlaces {
        size_t rows = 0;
        int first = 0;
        std::vector<std::int32_t> values[2];
        void Reset(size_t rowCount, int firstCol, int endCol)
        {
            rows = rowCount;
            first = firstCol;
            for (std::vector<std::int32_t>& v : values)
                v.assign(rowCount * static_cast<size_t>(std::max(0, endCol - firstCol)), -1);
        }
        std::int32_t* Period(int set, int col)
        {
            return values[set].data() + static_cast<size_t>(col - first) * rows;
        }
    };
    // A row of one period counting for another place (-1 for none) than it did.
    struct RowChange {
        std::uint32_t row;
        std::int32_t was;
        std::int32_t now;
    };
    // Maps the told places of one column (places[begin, end) of a set, all in one column) again with
    // map(row), storing what each counts for now in column; moved gets the rows that count otherwise.
    template <class Map>
    static void RemapColumn(const std::vector<CPoint>& places, size_t begin, size_t end, std::int32_t* column,
                            size_t rows, std::vector<RowChange>& moved, Map map)
    {
        moved.clear();
        for (size_t i = begin; i < end; ++i) {
            const size_t row = static_cast<size_t>(places[i].y);
            if (row >= rows)
                continue;
            const std::int32_t now = map(row);
            if (now == column[row])
                continue;
            moved.push_back({static_cast<std::uint32_t>(row), column[row], now});
            column[row] = now;
        }
    }

    // The cells an update changed, by index, each with two of its values from before it.
    struct ChangedCells {
        std::vector<std::uint32_t> cells;
        std::vector<char> marked;
        std::vector<int> was[2];
        void Reset(size_t cellCount);
        void Note(std::uint32_t i, int first, int second)
        {
            if (marked[i])
                return;
            marked[i] = 1;
            cells.push_back(i);
            was[0][i] = first;
            was[1][i] = second;
        }
    };

private:
    bool StampsFollowSet(const HeaderCellListBase& list, CountedAxes& counted);
};
