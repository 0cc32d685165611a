/*
 * Fits a summary's grid to its header lists, keeps it registered with the matrices it counts and
 * supplies the helpers for counting: rank marks, grade runs, the range of counted periods and the
 * record of changed places. Inserts, deletions and swaps on an axis go to MatrixBase2 first and
 * then ask for a full count through OnChanged(nullptr). Results worth keeping carry stamps of a
 * list pointer and its revision, and are reused only while those still match. Where single places
 * can be followed, they are collected in ToldPlaces until following them would cost more than
 * counting whole.
 */
#include "MatrixSumBase.h"

#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocumentServices.h"
#include "ItemChange.h"
#include "MatrixSumHost.h"
#include "SubjectRoomWatch.h"

#include <algorithm>
#include <limits>

// Works on distinct values, so ties share a mark. With 2, 5, 5, 9 the 2 gets -1, the 9 gets 1 and
// both 5s keep their 0; with 2, 5, 5 only the 2 is marked, since no value lies between the lowest
// and the highest.
void MatrixSumBase::ApplyRankRule(const std::vector<RankEntry>& entries)
{
    if (entries.empty())
        return;
    int low = entries.front().value;
    int high = low;
    for (const RankEntry& e : entries) {
        low = std::min(low, e.value);
        high = std::max(high, e.value);
    }
    if (low == high)
        return;
    bool third = false;
    for (const RankEntry& e : entries)
        if (e.value != low && e.value != high) {
            third = true;
            break;
        }
    for (const RankEntry& e : entries) {
        if (e.value == low)
            *e.mark = -1;
        else if (third && e.value == high)
            *e.mark = 1;
    }
}

// Widths are compared on the first row alone, so the rows of a grid are taken to be equally wide.
// Both grids are checked for emptiness before their row 0 is read.
bool MatrixSumBase::SameDatedShape(MatrixBase2& actual, MatrixBase2& plan)
{
    const CellGrid& a = actual.GetCells();
    const CellGrid& p = plan.GetCells();
    return plan.GetRowHeaderList() && plan.GetColHeaderList() && !a.empty() && !p.empty() && a.size() == p.size() &&
           a[0].size() == p[0].size();
}

// Unmarks just the cells noted last time, so a small update does not pay for the whole grid. The
// values in was are left stale on purpose: they mean something only for a marked cell, and Note
// writes them when it sets the mark.
void MatrixSumBase::ChangedCells::Reset(size_t cellCount)
{
    for (std::uint32_t i : cells)
        if (i < marked.size())
            marked[i] = 0;
    cells.clear();
    if (marked.size() != cellCount) {
        marked.assign(cellCount, 0);
        was[0].assign(cellCount, 0);
        was[1].assign(cellCount, 0);
    }
}

// Gives up only past both bounds. A source of 100 rows and 200 columns has 20000 places, so 5000
// are kept and the next one empties the set and returns false; a small source still gets 4096. A
// place told twice counts twice here, as duplicates go only in SortByColumn.
bool MatrixSumBase::ToldPlaces::Note(int set, const CPoint& pos, MatrixBase2& source)
{
    std::vector<CPoint>& told = places[set];
    told.push_back(pos);
    constexpr size_t kMinBound = 4096;
    if (told.size() <= kMinBound)
        return true;
    const size_t sourcePlaces = static_cast<size_t>(source.GetRowCount()) * source.GetColCount();
    if (told.size() <= sourcePlaces / 4)
        return true;
    told.clear();
    return false;
}

void MatrixSumBase::ToldPlaces::NoteAll(const std::vector<CPoint> (&told)[2], MatrixBase2& actual, bool& actualWhole,
                                        MatrixBase2& plan, bool& planWhole)
{
    for (int set = 0; set < 2; ++set) {
        MatrixBase2& source = set == 0 ? actual : plan;
        bool& whole = set == 0 ? actualWhole : planWhole;
        // Once the flag is up the remaining places are skipped; noting them would refill a set
        // that Note has just emptied.
        for (const CPoint& place : told[set])
            if (!whole && !Note(set, place, source))
                whole = true;
    }
}

void MatrixSumBase::ToldPlaces::SortByColumn()
{
    std::vector<std::uint64_t> keys;
    for (std::vector<CPoint>& told : places) {
        // Sorted as one number each: an edit tells thousands of places.
        keys.clear();
        // The column takes the high 32 bits and the row the low ones, so plain number order is
        // column first, then row. The row passes through an unsigned 32-bit type so that a
        // negative one could not spill its sign into the column bits.
        for (const CPoint& p : told)
            keys.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32 |
                           static_cast<std::uint32_t>(p.y));
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        told.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            told[i] = CPoint(static_cast<int>(keys[i] >> 32), static_cast<int>(keys[i] & 0xffffffffu));
    }
}

// Each end is the index just past its run. Names A, A, B, null, B, C give 2, 5, 6: the null row
// joins the run around it. No rows at all give the single end 0.
std::vector<int> MatrixSumBase::MakeGradeEnds(const std::vector<const std::string*>& gradeNames)
{
    std::vector<int> ends;
    const int count = static_cast<int>(gradeNames.size());
    // A missing first name starts as the empty name, so a named grade in the next row ends a run
    // at 1.
    std::string current = (count > 0 && gradeNames[0]) ? *gradeNames[0] : std::string();
    for (int i = 1; i < count; ++i) {
        const std::string* name = gradeNames[static_cast<size_t>(i)];
        if (name && *name != current) {
            ends.push_back(i);
            current = *name;
        }
    }
    ends.push_back(count);
    return ends;
}

namespace {

// A class's or teacher's grade reference; null for any other row.
const CellHeaderWRef* GradeRefOf(const CellBase2* cell)
{
    if (cell && cell->GetCellType() == CellKind::Room)
        return &static_cast<const CellRoom2*>(cell)->GetYearTypeRef();
    if (cell && cell->GetCellType() == CellKind::Teacher)
        return &static_cast<const CellTeacher2*>(cell)->GetYearTypeRef();
    return nullptr;
}

HeaderCellListPtr DocumentGrades()
{
    DocumentServices* doc = GetActiveDocServices();
    return doc ? doc->GetHeaderCellList(CellKind::YearType) : nullptr;
}

} // namespace

// Null and empty differ for MakeGradeEnds: a null name joins the current run, while the empty name
// of a row without a grade forms a run of its own. The result points into the cell's reference or
// at a static string, so it must not outlive the cell.
const std::string* MatrixSumBase::GradeNameOf(const CellBase2* cell)
{
    static const std::string none;
    if (!cell)
        return nullptr;
    const CellHeaderWRef* ref = GradeRefOf(cell);
    return ref ? &ref->GetName() : &none;
}

bool MatrixSumBase::GradeRunsStand(const GradeRunsStamp& stamp, size_t rowCount) const
{
    if (!stamp.valid || stamp.rowCount != rowCount || !stamp.rows.Holds(GetBoundRowList().get()))
        return false;
    const HeaderCellListPtr grades = DocumentGrades();
    if (!grades || !stamp.grades.Holds(grades.get()))
        return false;
    // The expiry test has to come first, because raw is a plain pointer that may be read only
    // while the grade lives.
    for (const GradeRunsStamp::Named& named : stamp.named)
        if (named.grade.expired() || named.raw->GetName() != named.name)
            return false;
    return true;
}

std::vector<int> MatrixSumBase::FindGradeRuns(GradeRunsStamp& stamp, size_t rowCount)
{
    const HeaderCellListPtr grades = DocumentGrades();
    const HeaderCellListBase* rowList = GetBoundRowList().get();
    // Without either list the stamp stays invalid, so GradeRunsStand refuses it and the runs are
    // found anew next time.
    stamp.valid = grades && rowList;
    stamp.rows = ListStamp::Of(rowList);
    stamp.grades = ListStamp::Of(grades.get());
    stamp.rowCount = rowCount;
    stamp.named.clear();
    // Rows beyond the end of the list keep a null name and so fall into the last run; without a
    // row list all rows form one run.
    std::vector<const std::string*> names(rowCount, nullptr);
    if (!rowList)
        return MakeGradeEnds(names);
    const CellVector& rows = rowList->GetCells();
    for (size_t r = 0; r < rowCount && r < rows.size(); ++r) {
        const CellBase2* cell = rows[r].get();
        names[r] = GradeNameOf(cell);
        const CellHeaderWRef* ref = GradeRefOf(cell);
        // Bound by the name just read, if its grade lives.
        const CellPtr grade = ref ? ref->GetRef().LockDirect() : nullptr;
        if (!grade)
            continue;
        // Rows sharing a grade object add it once, which keeps the later check as short as the
        // number of grades.
        const auto known = std::find_if(stamp.named.begin(), stamp.named.end(),
                                        [&](const GradeRunsStamp::Named& n) { return n.raw == grade.get(); });
        if (known == stamp.named.end())
            stamp.named.push_back({grade, grade.get(), grade->GetName()});
    }
    return MakeGradeEnds(names);
}

// Only the two ends are trimmed, so the periods are taken to be in date order. With times 10, 20,
// 30, 40 and a range given as 35 to 15, the bounds are swapped to 15 and 35 and the result is {1,
// 3}. When no period fits, first and end meet and the range is empty.
std::pair<int, int> MatrixSumBase::CountedColumns(MatrixBase2& source, bool wholeYear, const Date& from, const Date& to)
{
    const HeaderCellListPtr& cols = source.GetColHeaderList();
    if (!cols)
        return {0, 0};
    const CellVector& cells = cols->GetCells();
    int first = 0;
    int end = static_cast<int>(cells.size());
    if (wholeYear)
        return {first, end};
    Date::TimeValue lo = from.GetTime();
    Date::TimeValue hi = to.GetTime();
    if (lo > hi)
        std::swap(lo, hi);
    // A column that is no dated period sorts before every date.
    auto timeOf = [&](int i) {
        const CellBase2* cell = cells[static_cast<size_t>(i)].get();
        if (cell && cell->GetCellType() == CellKind::Hour)
            return static_cast<const CellHour2*>(cell)->GetDate().GetTime();
        return std::numeric_limits<Date::TimeValue>::min();
    };
    while (first < end && timeOf(first) < lo)
        ++first;
    while (end > first && timeOf(end - 1) > hi)
        --end;
    return {first, end};
}

void MatrixSumBase::OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    const bool isRow = list && list == MutableRowList().get();
    const bool isCol = list && list == MutableColList().get();
    MatrixBase2::OnInsert(list, index, cell, followers);
    if (!isRow && !isCol)
        return;
    const PlaceRefs refs = GetPlaceRefs();
    static const CellVector none;
    const CellVector& rowCells = MutableRowList() ? MutableRowList()->GetCells() : none;
    const CellVector& colCells = MutableColList() ? MutableColList()->GetCells() : none;
    CellGrid& grid = MutableCells();
    // Skips places that are out of range or empty, and leaves a slot alone when its header cell is
    // missing.
    auto bind = [&](size_t y, size_t x) {
        if (y >= grid.size() || x >= grid[y].size() || !grid[y][x])
            return;
        if (y < rowCells.size() && rowCells[y])
            grid[y][x]->SetRefCell(refs.rowSlot, rowCells[y], refs.rowKind);
        if (x < colCells.size() && colCells[x])
            grid[y][x]->SetRefCell(refs.colSlot, colCells[x], refs.colKind);
    };
    const size_t at = static_cast<size_t>(std::max(index, 0));
    if (isRow && !grid.empty()) {
        // An index past the end means the last row, and a negative one has already become 0.
        const size_t y = std::min(at, grid.size() - 1);
        for (size_t x = 0; x < grid[y].size(); ++x)
            bind(y, x);
    }
    if (isCol)
        for (size_t y = 0; y < grid.size() && y < rowCells.size(); ++y)
            if (!grid[y].empty())
                bind(y, std::min(at, grid[y].size() - 1));
    // Asked for after the new places are bound, so a count made at once finds their header cells
    // in place.
    OnChanged(nullptr);
}

void MatrixSumBase::OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    const bool isAxis = list && (list == MutableRowList().get() || list == MutableColList().get());
    MatrixBase2::OnDelete(list, index, cell, followers);
    if (isAxis)
        OnChanged(nullptr);
}

void MatrixSumBase::OnSwap(HeaderCellListBase* list, int first, int second)
{
    const bool isAxis = list && (list == MutableRowList().get() || list == MutableColList().get());
    MatrixBase2::OnSwap(list, first, second);
    if (isAxis)
        OnChanged(nullptr);
}

void MatrixSumBase::OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes)
{
    if (!matrix)
        return;
    for (const MutedChange& change : changes)
        OnCellChanged(matrix, &change.pos, change.before.get(), matrix->GetCell(change.pos));
}

// Compares addresses and asks nothing of the matrix itself. The pointer is first converted to the
// sender base that the list stores, as that base can sit at another address than the matrix.
bool MatrixSumBase::IsListeningTo(const MatrixBase2* matrix) const
{
    using Sender = EventSenderT<MatrixBase2, MatrixBase2EventReceiver>;
    if (!matrix)
        return false;
    const auto& senders = MatrixBase2EventReceiver::GetSenders();
    return std::find(senders.begin(), senders.end(), static_cast<const Sender*>(matrix)) != senders.end();
}

bool MatrixSumBase::IsListeningTo(const HeaderCellListBase* list) const
{
    using Sender = EventSenderT<HeaderCellListBase, HeaderCellListBaseEventReceiver>;
    if (!list)
        return false;
    const auto& senders = HeaderCellListBaseEventReceiver::GetSenders();
    return std::find(senders.begin(), senders.end(), static_cast<const Sender*>(list)) != senders.end();
}

// The row count must be settled first, since FillEmptyPlaces fills the rows it finds and adds
// none.
bool MatrixSumBase::FitGridRows(unsigned rowSlot, int rowKind, unsigned colSlot, int colKind)
{
    if (!MutableRowList() || !MutableColList() || !GetTemplate())
        return false;
    FitGridRowCount();
    return FillEmptyPlaces(rowSlot, rowKind, colSlot, colKind);
}

void MatrixSumBase::FitGridRowCount()
{
    const HeaderCellListPtr& rows = MutableRowList();
    if (!rows)
        return;
    CellGrid& grid = MutableCells();
    const size_t rowCount = rows->GetCount();
    // Rows leave from the bottom, whichever header went. Their cells are detached before the pop,
    // which may release the last reference to them.
    while (grid.size() > rowCount) {
        for (const CellPtr& cell : grid.back())
            DetachCell(cell.get());
        grid.pop_back();
    }
    // New rows start without any places; FillEmptyPlaces widens and fills them.
    grid.resize(rowCount);
}

bool MatrixSumBase::FillEmptyPlaces(unsigned rowSlot, int rowKind, unsigned colSlot, int colKind)
{
    const HeaderCellListPtr& rows = MutableRowList();
    const HeaderCellListPtr& cols = MutableColList();
    if (!rows || !cols || !GetTemplate())
        return false;
    NoteAllRenamed();
    CellGrid& grid = MutableCells();
    const CellVector& rowCells = rows->GetCells();
    const CellVector& colCells = cols->GetCells();
    for (size_t y = 0; y < grid.size() && y < rowCells.size(); ++y) {
        CellRow& row = grid[y];
        // Rows are only widened: places beyond the column list stay as they are.
        if (row.size() < colCells.size())
            row.resize(colCells.size());
        // The places of a row are clones of one cell already bound to the row header.
        CellPtr rowCell;
        for (size_t x = 0; x < colCells.size(); ++x) {
            if (row[x])
                continue;
            // Made at the first empty place, so a row that is already full costs no template copy.
            if (!rowCell) {
                rowCell = MakeTemplateCopy();
                if (rowCells[y])
                    rowCell->SetRefCell(rowSlot, rowCells[y], rowKind);
            }
            row[x] = rowCell->Clone();
            if (colCells[x])
                row[x]->SetRefCell(colSlot, colCells[x], colKind);
            if (!IsSharedCells())
                AttachCell(row[x].get());
        }
    }
    return true;
}

// All old registrations go before any new one is made. Done slot by slot, a matrix moving from
// plan to actual would be registered for its new slot and then dropped again with its old one. The
// slots are also filled before AddReceiver, so that a handler called during registration already
// sees the new sources.
void MatrixSumBase::ReplaceSources(MatrixPtr& actual, MatrixPtr& plan, MatrixPtr& week,
                                   const MatrixPtr& newActual, const MatrixPtr& newPlan, const MatrixPtr& newWeek)
{
    for (MatrixPtr* slot : {&actual, &plan, &week})
        if (*slot)
            (*slot)->RemoveReceiver(this);
    actual = newActual;
    plan = newPlan;
    week = newWeek;
    for (MatrixPtr* slot : {&actual, &plan, &week})
        if (*slot)
            (*slot)->AddReceiver(this);
}

// On false the output is left untouched, so the caller must not read it. Follows makes sure the
// index was built over this very pair of sources.
bool MatrixSumBase::PlacesNamingByName(MatrixBase2* actual, MatrixBase2* plan, int kind, const std::string& one,
                                       const std::string& other, std::vector<CPoint> (&out)[2])
{
    MatrixSumHost* host = GetMatrixSumHost();
    if (!host)
        return false;
    ByNameLessons& lessons = host->GetSubjectRoomWatch().ByName();
    if (!lessons.Follows(actual, plan))
        return false;
    for (int set = 0; set < 2; ++set)
        out[set] = lessons.Naming(set, kind, one, other);
    return true;
}

// followRename is called only when the name is all that changed, and by then the stamps have been
// brought up to date or counted has gone invalid. A change of More asks for a full count straight
// away and leaves counted as it was; no relevant change returns false.
bool MatrixSumBase::SetNeedsRecount(const HeaderCellListBase& list, int index, const CellBase2* oldCopy,
                                    const CellBase2* newCell, CountedAxes& counted, const RenameFollower& followRename)
{
    const CellBase2* listed = ListedItemOfSet(list, index, newCell);
    const ItemChange change = ItemChangeOf(oldCopy, listed);
    if (change != ItemChange::More && counted.valid && !StampsFollowSet(list, counted))
        counted.valid = false;
    return change == ItemChange::More ||
           (change == ItemChange::Name && !followRename(listed->GetCellType(), oldCopy->GetName(), listed->GetName()));
}

bool MatrixSumBase::StampsFollowSet(const HeaderCellListBase& list, CountedAxes& counted)
{
    // A set keeps every item in its place, so what was counted by place stays: the set list's stamp is
    // taken again, as of now, when the set is all that came to the axes since the stamps were taken.
    const HeaderCellListBase* rowList = MutableRowList().get();
    const HeaderCellListBase* colList = MutableColList().get();
    // A list other than the row list is treated as the column list; the comparison with the
    // stamped list then turns away one the counts were not made from.
    const bool isRow = &list == rowList;
    ListStamp& set = isRow ? counted.rows : counted.cols;
    // With a stamp at revision 7 and a set that moved the list from 7 to 8, the revision before
    // the set matches and the stamp moves to 8. Had an insert come in between, the set would start
    // from 8, miss the stamped 7 and return false. The other axis must not have moved at all.
    if (set.list != &list || set.revision != list.GetRevisionBeforeSet() ||
        !(isRow ? counted.cols : counted.rows).Holds(isRow ? colList : rowList))
        return false;
    set.revision = list.GetRevision();
    return true;
}
