/*
 * Counts the lessons of an actual plan, a second plan and a week pattern into a grid with a row
 * per teacher and a column per subject, adds corrections to the dated counts and ranks cells
 * within groups of rows. Setters and change callbacks count nothing themselves: they raise dirty
 * flags or note changed places, and onUpdate does the work when a reader calls Update. The dated
 * sources are recounted whole or, while m_cache still fits the lists, cells and date range, from
 * the noted places alone. Both ways must leave the same counts, free and work periods, rank spans
 * and sums, because the next partial recount builds on them. The week pattern is counted apart and
 * whole each time.
 */
#include "MatrixSumTeacherSubject.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "MatrixSumHost.h"
#include "Corrections.h"
#include "RankEnds.h"
#include "SubjectRoomWatch.h"

#include <algorithm>

namespace {

// The first two values also index m_rankSpans and the earlier values kept in Touched::was, so
// their numbers matter. KindWeek has no entry in either, as the week is ranked from scratch.
enum Kind { KindActual = 0, KindCorrected = 1, KindWeek = 2 };

// Sets a flag for the length of a scope, also when it is left by an exception.
class AutoFlag {
public:
    explicit AutoFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    // Writes false rather than the value found at construction, so two of these nested on one flag
    // would clear it too early. onUpdate tests the flag before it creates one.
    ~AutoFlag() { m_flag = false; }
    AutoFlag(const AutoFlag&) = delete;
    AutoFlag& operator=(const AutoFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

MatrixSumTeacherSubject::MatrixSumTeacherSubject() : MatrixSumBase(false)
{
}

MatrixSumTeacherSubject::~MatrixSumTeacherSubject()
{
    Unbind();
}

// ---- binding and parameters ----

void MatrixSumTeacherSubject::Bind(const MatrixPtr& actual, const MatrixPtr& plan, const MatrixPtr& week)
{
    ReplaceSources(m_actual, m_plan, m_week, actual, plan, week);
    // The mapped places in m_cache belong to the lessons of the former sources. Without a valid
    // cache RecountDated cannot take its partial path and goes through the whole counted range.
    m_cache.valid = false;
}

void MatrixSumTeacherSubject::Unbind()
{
    SetCorrectionHost(nullptr);
    ReplaceSources(m_actual, m_plan, m_week, nullptr, nullptr, nullptr);
    UnbindLists();
    m_gradeEnds.clear();
    // The stamp has to go together with m_gradeEnds: RebuildGrades(true) keeps the ends while the
    // stamp stands, and would otherwise keep the emptied list.
    m_gradeRuns = GradeRunsStamp();
    m_freePeriods.clear();
    m_workPeriods.clear();
    m_workPeriodCount = 0;
    m_freeSlots.clear();
    m_workSlots.clear();
    m_workSlotCount = 0;
    m_cache = DatedCache();
    m_lookupValid = false;
}

void MatrixSumTeacherSubject::SetCorrections(Corrections* corrections)
{
    FollowCorrections(*this, m_corrections, corrections);
    // DeriveCorrections recognises unchanged corrections by their revision number alone. Another
    // Corrections object may have the same number, so the derivation is dropped here explicitly.
    m_derived.valid = false;
    m_correctionsDirty = true;
    SetDirty();
}

void MatrixSumTeacherSubject::SetCorrectionHost(MatrixSumHost* host)
{
    if (host == m_host)
        return;
    m_host = host;
    // The derived offsets rest on the SubjectRoomWatch of the former host, and its revision says
    // nothing about the watch of another one.
    m_derived.valid = false;
    m_correctionsDirty = true;
    SetDirty();
}

void MatrixSumTeacherSubject::OnCorrectionsChanged(Corrections* /*corrections*/)
{
    // The derivation stays marked valid here, because DeriveCorrections compares the revision
    // itself. With no source flag raised, onUpdate tries the partial recount, which can do without
    // mapping any lesson again.
    m_correctionsDirty = true;
    SetDirty();
}

bool MatrixSumTeacherSubject::SetDateRange(const Date& from, const Date& to)
{
    if (from == m_from && to == m_to)
        return false;
    SetDirty();
    m_from = from;
    m_to = to;
    // Flagging the actual plan is enough for a full dated recount, since onUpdate counts both
    // dated sources when either flag is up. The week pattern does not depend on the dates and
    // stays as it is, unless there is no actual plan: then the null pointer makes OnChanged mark
    // everything.
    OnChanged(m_actual.get());
    return true;
}

void MatrixSumTeacherSubject::SetWholeYear(bool wholeYear)
{
    if (wholeYear == m_wholeYear)
        return;
    m_wholeYear = wholeYear;
    OnChanged(m_actual.get());
}

void MatrixSumTeacherSubject::CopyParamsTo(const std::shared_ptr<MatrixBase2>& other)
{
    auto* to = dynamic_cast<MatrixSumTeacherSubject*>(other.get());
    if (!to)
        return;
    to->m_from = m_from;
    to->m_to = m_to;
    to->m_actual = m_actual;
    to->m_plan = m_plan;
    to->m_week = m_week;
    to->SetDirty(false);
}

void MatrixSumTeacherSubject::OnInit()
{
    OnChanged(m_actual.get());
    OnChanged(m_week.get());
}

// The cache keeps plain pointers to the grid's cells and counts straight into them. After a
// replacement one of them may point to a cell that is no longer in the grid, so the next dated
// recount must collect them anew.
void MatrixSumTeacherSubject::OnCellReplaced(const CPoint& /*pos*/, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/)
{
    m_cache.valid = false;
}

// ---- reads of the grid ----

const std::vector<std::int32_t>& MatrixSumTeacherSubject::GetFreePeriods()
{
    // Holds per row the number of working periods in which that row is not busy. The reference
    // leads to the member itself, so its contents change with the next recount.
    Update();
    return m_freePeriods;
}

const std::vector<bool>& MatrixSumTeacherSubject::GetWorkPeriods()
{
    // Indexed by period column. A period is true when at least one actual lesson in it has a
    // subject that counts as work; lessons of the second plan have no say.
    Update();
    return m_workPeriods;
}

int MatrixSumTeacherSubject::GetWorkPeriodCount()
{
    Update();
    return m_workPeriodCount;
}

const std::vector<std::int32_t>& MatrixSumTeacherSubject::GetFreeSlots()
{
    Update();
    return m_freeSlots;
}

const std::vector<bool>& MatrixSumTeacherSubject::GetWorkSlots()
{
    Update();
    return m_workSlots;
}

int MatrixSumTeacherSubject::GetWorkSlotCount()
{
    Update();
    return m_workSlotCount;
}

// ---- marking dirty ----

void MatrixSumTeacherSubject::MarkAll()
{
    // With the derivation dropped and all three source flags up, the next update takes nothing
    // over from earlier counts or corrections.
    m_derived.valid = false;
    m_actualDirty = m_planDirty = m_weekDirty = true;
    SetDirty();
}

void MatrixSumTeacherSubject::OnChanged(MatrixBase2* matrix)
{
    if (!matrix) {
        MarkAll();
        return;
    }
    // The three tests are independent, not alternatives, because one matrix may be bound in more
    // than one role and then has to raise the flag of each.
    bool any = false;
    if (matrix == m_actual.get()) {
        m_actualDirty = true;
        any = true;
    }
    if (matrix == m_plan.get()) {
        m_planDirty = true;
        any = true;
    }
    if (matrix == m_week.get()) {
        m_weekDirty = true;
        any = true;
    }
    if (any)
        SetDirty();
}

void MatrixSumTeacherSubject::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* /*oldCell*/,
                                            CellBase2* /*newCell*/)
{
    if (!m_actual || !m_plan || !m_week || !matrix || !pos)
        return;
    // The source is brought up to date first, as its column count is read below and the place is
    // noted against its present state.
    matrix->Update();
    if (matrix == m_week.get()) {
        m_weekDirty = true;
        SetDirty();
        return;
    }
    if (pos->x < 0 || static_cast<unsigned>(pos->x) >= matrix->GetColCount())
        return;
    bool any = false;
    // The same matrix can be both the actual plan and the second one, in which case the place is
    // noted in both sets. When Note refuses a place, the full flag takes over; once that is up,
    // single places need no noting, since a full recount clears them.
    for (int set = 0; set < 2; ++set) {
        if (matrix != (set == 0 ? m_actual : m_plan).get())
            continue;
        bool& full = set == 0 ? m_actualDirty : m_planDirty;
        if (!full && !m_changedPlaces.Note(set, *pos, *matrix))
            full = true;
        any = true;
    }
    if (any)
        SetDirty();
}

void MatrixSumTeacherSubject::OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
                                    CommandList* /*followers*/)
{
    // Only the grid's own two header lists matter here. A null list or a foreign one leaves the
    // counts alone and sends no change.
    if (!list || (list != MutableRowList().get() && list != MutableColList().get()))
        return;
    // A renamed teacher or subject is what the lessons naming a deleted one of its new name stand for
    // now, and no longer what those naming its old name stand for.
    if (SetNeedsRecount(*list, index, oldCopy, newCell, m_cache,
                        [this](int kind, const std::string& was, const std::string& now) {
                            return FollowRename(kind, was, now);
                        }))
        MarkAll();
    SendChanged();
}

// Returns true when the rename is covered, either by a full recount that is already pending or by
// noting the lessons affected. False means it could not be followed place by place: the cache was
// not valid or the lessons naming the item could not be collected.
bool MatrixSumTeacherSubject::FollowRename(int kind, const std::string& was, const std::string& now)
{
    // The week pattern is counted whole, which costs little; the corrections are derived again, since
    // the pairs a lesson names may be others now.
    m_weekDirty = true;
    m_derived.valid = false;
    m_correctionsDirty = true;
    SetDirty();
    // A pending full recount maps every counted lesson again under the new names, so searching for
    // single places would be wasted.
    if (m_actualDirty || m_planDirty)
        return true;
    if (!m_cache.valid)
        return false;
    std::vector<CPoint> places[2];
    if (!PlacesNamingByName(m_actual.get(), m_plan.get(), kind, was, now, places))
        return false;
    m_changedPlaces.NoteAll(places, *m_actual, m_actualDirty, *m_plan, m_planDirty);
    return true;
}

// Messages about the grid's own row list are passed over. Anything else, a null list included, is
// treated as a change of the given matrix, and a null matrix marks everything.
void MatrixSumTeacherSubject::OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list)
{
    if (!list || list != MutableRowList().get())
        OnChanged(matrix);
}

// ---- recount ----

bool MatrixSumTeacherSubject::onUpdate()
{
    // A recount sends change messages, and a listener that reads the grid may come back here
    // through Update. The nested call returns at once instead of starting a second count over
    // half-written cells.
    if (m_updating)
        return false;
    AutoFlag updating(m_updating);
    const HeaderCellListPtr& rows = MutableRowList();
    // With fewer row headers than stored rows the grid and its list do not match yet. The flags
    // stay raised, so a later update does the work.
    if ((rows ? rows->GetCount() : 0u) < StoredCells().size())
        return false;
    if (m_actualDirty || m_planDirty) {
        // Flags are lowered before counting, not after, so that a change told during the recount
        // is kept for the next update. The noted places are dropped because the full count covers
        // them.
        m_actualDirty = m_planDirty = false;
        m_changedPlaces.Clear();
        m_correctionsDirty = false;
        RecountDated(false);
    } else if (!m_changedPlaces.Empty() || m_correctionsDirty) {
        // This is only a request for the partial way: RecountDated goes on to count everything
        // when the cache no longer fits.
        RecountDated(true);
    }
    if (m_weekDirty) {
        m_weekDirty = false;
        RecountWeek();
    }
    return true;
}

// Builds the index of teachers and subjects once and reuses it while the stamps of both lists
// hold. Both lists must exist; the recounts check that before they get here.
const MatrixSumTeacherSubject::Lookup& MatrixSumTeacherSubject::CurrentLookup()
{
    const HeaderCellListBase* rowList = MutableRowList().get();
    const HeaderCellListBase* colList = MutableColList().get();
    if (m_lookupValid && m_lookup.rowStamp.Holds(rowList) && m_lookup.colStamp.Holds(colList))
        return m_lookup;
    Lookup& lookup = m_lookup;
    lookup = Lookup();
    lookup.rowStamp = ListStamp::Of(rowList);
    lookup.colStamp = ListStamp::Of(colList);
    lookup.rows.Assign(rowList->GetCells());
    lookup.cols.Assign(colList->GetCells());
    // One entry per column is pushed into both flag lists, also for a cell that is no subject,
    // which gets false twice. This keeps their index equal to the column number.
    for (const CellBase2* cell : lookup.cols.Items()) {
        const auto* subject = dynamic_cast<const CellSubject2*>(cell);
        lookup.noWork.push_back(subject && subject->m_teacherSumsNoCount);
        lookup.freeTime.push_back(subject && subject->m_teacherSumsFreeHours);
    }
    lookup.colCount = static_cast<int>(lookup.cols.Items().size());
    m_lookupValid = true;
    return lookup;
}

// Gives the flat place of a lesson, row * colCount + col, or -1 when it is no lesson or its
// subject or teacher is not listed. With 12 columns, row 3 and column 5 give 41; callers get the
// column back as 41 % 12 = 5. The same number indexes the list made by SumCells.
int MatrixSumTeacherSubject::MapLesson(const CellBase2* cell, const CellBase2* rowTeacher, const Lookup& lookup) const
{
    if (!cell || cell->GetCellType() != CellKind::Lesson)
        return -1;
    const int col = lookup.cols.IndexOfRef(*cell, 2);
    if (col < 0)
        return -1;
    // A lesson's own teacher that is gone is none: the lesson is its row teacher's.
    int row = lookup.rows.IndexOfRef(*cell, 0);
    if (row < 0)
        row = lookup.rows.IndexOf(rowTeacher);
    if (row < 0)
        return -1;
    return row * lookup.colCount + col;
}

// Fills one column of the cache for both dated sources. Source rows too short to reach the column
// are skipped and keep what Reset put there. A row without a header cell is mapped with a null row
// teacher, so its lesson counts only through a teacher of its own.
void MatrixSumTeacherSubject::MapPeriod(int col, const Lookup& lookup)
{
    const size_t x = static_cast<size_t>(col);
    for (int set = 0; set < 2; ++set) {
        MatrixBase2& source = set == 0 ? *m_actual : *m_plan;
        const CellGrid& grid = source.GetCells();
        const CellVector& teachers = source.GetRowHeaderList()->GetCells();
        std::int32_t* mapped = m_cache.mapped.Period(set, col);
        for (size_t t = 0; t < grid.size() && t < m_cache.mapped.rows; ++t)
            if (x < grid[t].size())
                mapped[t] = MapLesson(grid[t][x].get(), t < teachers.size() ? teachers[t].get() : nullptr, lookup);
    }
}

// Turns one mapped column into the places to count and the rows that are busy. Lessons of both
// sources are counted, but whether the period works, and who is busy in it, follows from the
// actual ones alone.
void MatrixSumTeacherSubject::CountPeriod(const std::int32_t* actual, const std::int32_t* plan, const Lookup& lookup,
                                          PeriodHits& out) const
{
    out.actual.clear();
    out.plan.clear();
    out.busy.clear();
    out.work = false;
    const size_t cols = static_cast<size_t>(lookup.colCount);
    const size_t rows = m_cache.mapped.rows;
    for (size_t t = 0; t < rows; ++t) {
        if (const std::int32_t place = actual[t]; place >= 0) {
            out.actual.push_back(static_cast<std::uint32_t>(place));
            const size_t subject = static_cast<size_t>(place) % cols;
            // A subject marked noWork is still counted in its cell but does not make the period a
            // working one. One marked freeTime does, yet leaves its row free. What goes into busy
            // is the source row t, not the row of the teacher the lesson counts for.
            if (!lookup.noWork[subject]) {
                out.work = true;
                if (!lookup.freeTime[subject])
                    out.busy.push_back(static_cast<int>(t));
            }
        }
        if (const std::int32_t place = plan[t]; place >= 0)
            out.plan.push_back(static_cast<std::uint32_t>(place));
    }
}

void MatrixSumTeacherSubject::ApplyPeriod(const PeriodHits& hits, int col,
                                          const std::vector<CellSumTeacherSubject*>& cells)
{
    for (std::uint32_t place : hits.actual)
        if (CellSumTeacherSubject* cell = cells[place])
            ++cell->m_currNum;
    for (std::uint32_t place : hits.plan)
        if (CellSumTeacherSubject* cell = cells[place])
            ++cell->m_planNum;
    if (!hits.work)
        return;
    if (static_cast<size_t>(col) < m_workPeriods.size())
        m_workPeriods[static_cast<size_t>(col)] = true;
    ++m_workPeriodCount;
    // Every row is first given the period as free and the busy ones have it taken back. With three
    // rows and only row 1 busy, the free counts grow by 1, 0 and 1. A period without work never
    // gets this far and is free time for nobody.
    for (std::int32_t& free : m_freePeriods)
        ++free;
    for (int busy : hits.busy)
        if (static_cast<size_t>(busy) < m_freePeriods.size())
            --m_freePeriods[static_cast<size_t>(busy)];
}

// m_gradeEnds holds the exclusive end row of each run in ascending order, as the binary search in
// RankGroupOf needs. With keepStanding the runs are kept as long as their stamp still stands for
// this number of rows.
void MatrixSumTeacherSubject::RebuildGrades(bool keepStanding)
{
    const size_t rowCount = StoredCells().size();
    if (keepStanding && GradeRunsStand(m_gradeRuns, rowCount))
        return;
    m_gradeEnds = FindGradeRuns(m_gradeRuns, rowCount);
}

// Lays the grid out flat, so that the place from MapLesson is the index. Missing cells and cells
// of another type stay null, which is why the counting code tests each pointer. It must be called
// after FitGridRows, as that may change the cells.
std::vector<CellSumTeacherSubject*> MatrixSumTeacherSubject::SumCells()
{
    const CellGrid& grid = StoredCells();
    const size_t cols = MutableColList() ? MutableColList()->GetCount() : 0;
    std::vector<CellSumTeacherSubject*> cells(grid.size() * cols, nullptr);
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < cols && x < grid[y].size(); ++x) {
            CellBase2* cell = grid[y][x].get();
            if (cell && cell->GetCellType() == CellKind::SumTeacherSubject)
                cells[y * cols + x] = static_cast<CellSumTeacherSubject*>(cell);
        }
    return cells;
}

// Works in one of three ways. Without a host or rows it sets the offsets to zero; if nothing but
// lessons changed since the last derivation, it redoes just the rows told; otherwise it collects
// all corrections again and derives every row. Cells whose offsets change are reported to touched,
// if given, so that the caller ranks them again.
void MatrixSumTeacherSubject::DeriveCorrections(const std::vector<CellSumTeacherSubject*>& cells, const ToldPlaces* told,
                                                 Touched* touched, std::uint64_t generation)
{
    Derived& d = m_derived;
    const HeaderCellListPtr& colList = MutableColList();
    const size_t cols = colList ? colList->GetCount() : 0;
    const size_t rowCount = cols ? cells.size() / cols : 0;
    if (!m_host || rowCount == 0) {
        d.valid = false;
        for (size_t i = 0; i < cells.size(); ++i)
            if (CellSumTeacherSubject* cell = cells[i]; cell && (cell->m_currOffset != 0 || cell->m_planOffset != 0)) {
                // Noting comes before writing, because Touched has to keep the values from before
                // the change for ranking and highlighting.
                if (touched)
                    touched->Note(static_cast<std::uint32_t>(i), *cell);
                cell->m_currOffset = cell->m_planOffset = 0;
            }
        return;
    }
    SubjectRoomWatch& watch = m_host->GetSubjectRoomWatch();
    // The watch must be current before its rooms and its moved revision are read, or the
    // comparison below would be made with outdated values.
    watch.BringUpToDate();
    const CellVector& subjects = colList->GetCells();

    // The corrections (the entered ones and the subjects' own, whose revision moves with either) and the
    // classes as they stand: a derivation holds while they do.
    std::vector<std::int32_t>& given = d.givenNow;
    given.clear();
    const std::uint64_t revision = m_corrections ? m_corrections->GetRevision() : 0;
    // A 64-bit revision is stored as two 32-bit entries, the low 31 bits and then the rest.
    // Revision 0x80000001 becomes 1 and 1, so it stays distinct from revision 1, which becomes 1
    // and 0.
    given.push_back(static_cast<std::int32_t>(revision & 0x7FFFFFFF));
    given.push_back(static_cast<std::int32_t>(revision >> 31));
    const ListedItems& listedRooms = watch.ListedRooms();
    const std::vector<const CellBase2*>& rooms = listedRooms.Items();
    const std::uint64_t moved = watch.GetMovedRevision();
    given.push_back(static_cast<std::int32_t>(moved & 0x7FFFFFFF));
    given.push_back(static_cast<std::int32_t>(moved >> 31));
    // Cells found equal to the kept ones of a generation are not compared again while it lasts.
    if (d.cellsGeneration != generation)
        d.cellsGeneration = 0;
    // Generation 0 stands for no known generation and always leads to a full comparison. For
    // another number, the pointers are compared once and the number remembered, so later partial
    // recounts skip that pass over the grid.
    auto sameCells = [&] {
        if (generation != 0 && d.cellsGeneration == generation)
            return true;
        if (d.cells != cells)
            return false;
        d.cellsGeneration = generation;
        return true;
    };
    if (told && d.valid && d.given == given && d.rooms == rooms && d.classParts.size() == cols &&
        d.pairParts.size() == rowCount && sameCells()) {
        // Only lessons changed: the rows they were told in.
        std::vector<std::uint32_t>& rows = d.rows;
        rows.clear();
        for (const std::vector<CPoint>& places : told->places)
            for (const CPoint& place : places)
                if (place.y >= 0 && static_cast<size_t>(place.y) < rowCount)
                    rows.push_back(static_cast<std::uint32_t>(place.y));
        // Several lessons may have changed in one row. Rows 4, 2 and 4 become 2 and 4, so no row
        // is derived twice.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (std::uint32_t y : rows)
            DeriveRow(cells, y, watch, touched);
        return;
    }

    // Stays false until all parts are collected. If an exception interrupts the collecting, the
    // next call starts over instead of using an incomplete set.
    d.valid = false;
    d.cells = cells;
    d.cellsGeneration = generation;
    d.given.swap(given);
    d.rooms = rooms;
    const Lookup& lookup = CurrentLookup();
    // A class's lessons bring its correction and the subject's; a subject with neither brings nothing.
    d.classParts.assign(cols, {});
    const bool anyEntered = m_corrections && !m_corrections->NoEntryShown();
    if (anyEntered)
        m_corrections->ForEachClass([&](const CellBase2* room, const CellBase2* subject, const CorrectionValues& values) {
            // Parts are filed by column and hold the index of the class in the listed rooms, the
            // same index DeriveRow uses on d.rooms. Entries for a subject or class that is not
            // listed have no place and are left out.
            const int x = lookup.cols.IndexOf(subject);
            const int r = listedRooms.IndexOf(room);
            if (x >= 0 && r >= 0 && static_cast<size_t>(x) < cols)
                d.classParts[static_cast<size_t>(x)].push_back({static_cast<std::uint32_t>(r), values.curr, values.plan});
        });
    for (size_t x = 0; x < cols; ++x) {
        const CellBase2* subject = subjects[x].get();
        std::vector<ClassPart>& parts = d.classParts[x];
        if (!subject || subject->GetCellType() != CellKind::Subject) {
            parts.clear();
            continue;
        }
        const CorrectionValues own = Corrections::OfSubject(subject);
        if (own == CorrectionValues()) {
            // With no correction of its own the subject keeps the entered parts, less those that
            // are zero both ways, which would cost a check per row and add nothing.
            parts.erase(std::remove_if(parts.begin(), parts.end(),
                                       [](const ClassPart& part) { return part.curr == 0 && part.plan == 0; }),
                        parts.end());
            continue;
        }
        // The subject's own correction comes with every class's lessons.
        parts.clear();
        // Entered parts were cleared because each class now gets one part holding its total. A
        // class whose total is zero gets none, for instance where an entry cancels the subject's
        // own correction.
        for (size_t r = 0; r < rooms.size(); ++r) {
            const CorrectionValues total = m_corrections ? m_corrections->ClassTotalOf(rooms[r], subject) : own;
            if (total != CorrectionValues())
                parts.push_back({static_cast<std::uint32_t>(r), total.curr, total.plan});
        }
    }
    // A pair's own correction, by the teacher and subject of the listed items it stands for.
    d.pairParts.assign(rowCount, {});
    if (anyEntered)
        m_corrections->ForEachPair([&](const CellBase2* teacher, const CellBase2* room, const CellBase2* subject,
                                       const CorrectionValues& values) {
            const int y = lookup.rows.IndexOf(teacher);
            const int x = lookup.cols.IndexOf(subject);
            if (y < 0 || x < 0 || static_cast<size_t>(y) >= rowCount || (values.curr == 0 && values.plan == 0))
                return;
            d.pairParts[static_cast<size_t>(y)].push_back({static_cast<std::uint32_t>(x), room, values.curr, values.plan});
        });
    d.valid = true;
    for (size_t y = 0; y < rowCount; ++y)
        DeriveRow(cells, y, watch, touched);
}

// Sums for one row the class parts and pair parts whose pairs the watch counts for this teacher,
// then writes the sums as offsets. Class parts of +2 and -1 and a pair part of +1, all counted,
// give an offset of 2. The sums are built afresh and not added to the old offset, so deriving a
// row again is harmless.
void MatrixSumTeacherSubject::DeriveRow(const std::vector<CellSumTeacherSubject*>& cells, size_t row,
                                        const SubjectRoomWatch& watch, Touched* touched)
{
    Derived& d = m_derived;
    const size_t cols = d.classParts.size();
    const CellVector& subjects = MutableColList()->GetCells();
    const int teacherRow = static_cast<int>(row);
    d.curr.assign(cols, 0);
    d.plan.assign(cols, 0);
    for (size_t x = 0; x < cols; ++x)
        for (const ClassPart& part : d.classParts[x])
            if (watch.CountsPair(subjects[x].get(), d.rooms[part.room], teacherRow)) {
                d.curr[x] += part.curr;
                d.plan[x] += part.plan;
            }
    for (const PairPart& part : d.pairParts[row])
        if (watch.CountsPair(subjects[part.col].get(), part.room, teacherRow)) {
            d.curr[part.col] += part.curr;
            d.plan[part.col] += part.plan;
        }
    for (size_t x = 0; x < cols; ++x) {
        const size_t i = row * cols + x;
        CellSumTeacherSubject* cell = cells[i];
        if (!cell)
            continue;
        // A cell not bound to its teacher and subject takes none.
        const bool bound = (d.curr[x] == 0 && d.plan[x] == 0) || (cell->GetRefCell(0) && cell->GetRefCell(1));
        const std::int32_t curr = bound ? d.curr[x] : 0;
        const std::int32_t plan = bound ? d.plan[x] : 0;
        // An unchanged cell is not reported, so its rank group need not be looked at on its
        // account.
        if (cell->m_currOffset == curr && cell->m_planOffset == plan)
            continue;
        if (touched)
            touched->Note(static_cast<std::uint32_t>(i), *cell);
        cell->m_currOffset = curr;
        cell->m_planOffset = plan;
    }
}

// Returns the length of the leading run of standard subjects, which are ranked together as one
// block. It ends at the first column that is not standard: standard, standard, other, standard
// gives 2, and the last column is ranked alone. For the week it is 0, so there each column stands
// alone.
size_t MatrixSumTeacherSubject::StandardEnd(int kind)
{
    const CellVector& subjects = MutableColList()->GetCells();
    const size_t cols = subjects.size();
    size_t standardEnd = 0;
    if (kind != KindWeek)
        while (standardEnd < cols && subjects[standardEnd] &&
               subjects[standardEnd]->GetCellType() == CellKind::Subject &&
               static_cast<const CellSubject2*>(subjects[standardEnd].get())->IsStdSubject())
            ++standardEnd;
    return standardEnd;
}

// Numbers the groups block by block and, within a block, grade by grade. With grade ends 3 and 7
// and standardEnd 2, row 3 is in grade 1, as the ends are exclusive, and column 4 is block 4 - 2 +
// 1 = 3, giving group 3 * 2 + 1 = 7. Rank and RankGroup must keep to this order.
size_t MatrixSumTeacherSubject::RankGroupOf(size_t y, size_t x, size_t standardEnd) const
{
    const size_t grade = static_cast<size_t>(
        std::upper_bound(m_gradeEnds.begin(), m_gradeEnds.end(), static_cast<int>(y)) - m_gradeEnds.begin());
    const size_t block = x < standardEnd ? 0 : x - standardEnd + (standardEnd > 0 ? 1 : 0);
    return block * m_gradeEnds.size() + grade;
}

void MatrixSumTeacherSubject::RankBlock(const std::vector<CellSumTeacherSubject*>& cells, int kind, int rowStart,
                                        int rowEnd, size_t from, size_t to, RankSpan* span)
{
    const size_t cols = MutableColList()->GetCount();
    // The entry list is a member so that its memory serves the many small blocks again. It has to
    // be cleared on each call.
    std::vector<RankEntry>& entries = m_rankScratch.entries;
    entries.clear();
    for (int y = rowStart; y < rowEnd; ++y)
        for (size_t x = from; x < to; ++x) {
            CellSumTeacherSubject* cell = cells[static_cast<size_t>(y) * cols + x];
            if (!cell)
                continue;
            EnterRank(entries, *cell, kind,
                      kind == KindActual      ? cell->m_currNum
                      : kind == KindCorrected ? cell->m_currNum + cell->m_currOffset
                                              : cell->m_weekNum);
        }
    ApplyRankRule(entries);
    // The span is rebuilt from the same entries that were just ranked, so it matches the marks.
    // RankTouched later relies on it to tell whether a changed value affects the group.
    if (span) {
        *span = RankSpan();
        for (const RankEntry& e : entries)
            rank_ends::AddValue(*span, e.value);
    }
}

void MatrixSumTeacherSubject::Rank(const std::vector<CellSumTeacherSubject*>& cells, int kind)
{
    const size_t cols = MutableColList()->GetCount();
    const size_t standardEnd = StandardEnd(kind);
    // The standard block comes first, if there is one, then one block per remaining column. This
    // order, with grades as the inner loop, yields the group numbers of RankGroupOf.
    std::vector<std::pair<size_t, size_t>> blocks;
    if (standardEnd > 0)
        blocks.emplace_back(0, standardEnd);
    for (size_t x = standardEnd; x < cols; ++x)
        blocks.emplace_back(x, x + 1);

    // Spans serve partial ranking, which the week does not have.
    std::vector<RankSpan>* spans = kind == KindWeek ? nullptr : &m_rankSpans[kind];
    if (spans)
        spans->assign(blocks.size() * m_gradeEnds.size(), RankSpan());
    size_t group = 0;
    for (const auto& [from, to] : blocks) {
        int start = 0;
        for (int end : m_gradeEnds) {
            RankBlock(cells, kind, start, end, from, to, spans ? &(*spans)[group] : nullptr);
            ++group;
            start = end;
        }
    }
}

// Undoes the numbering of RankGroupOf. With two grades and standardEnd 2, group 7 is grade 1 and
// block 3, so it covers the one column 2 + 3 - 1 = 4. Without standard subjects block 0 is simply
// column 0.
void MatrixSumTeacherSubject::RankGroup(const std::vector<CellSumTeacherSubject*>& cells, int kind, size_t group,
                                        size_t standardEnd)
{
    const size_t grades = m_gradeEnds.size();
    const size_t grade = group % grades;
    const size_t block = group / grades;
    size_t from = 0;
    size_t to = standardEnd;
    if (standardEnd == 0 || block > 0) {
        from = standardEnd + block - (standardEnd > 0 ? 1 : 0);
        to = from + 1;
    }
    RankBlock(cells, kind, grade == 0 ? 0 : m_gradeEnds[grade - 1], m_gradeEnds[grade], from, to,
              &m_rankSpans[kind][group]);
}

void MatrixSumTeacherSubject::RankTouched(const std::vector<CellSumTeacherSubject*>& cells, const Touched& touched,
                                         size_t standardEnd)
{
    const size_t cols = MutableColList()->GetCount();
    // Counts the groups as Rank lays them out: 5 columns with standardEnd 2 and two grades make (5
    // - 2 + 1) * 2 = 8. Kept spans of another size do not belong to this layout, and that kind is
    // then ranked whole.
    const size_t groups = (cols - standardEnd + (standardEnd > 0 ? 1 : 0)) * m_gradeEnds.size();
    // The touched cells by group, for each group's changes together.
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& byGroup = m_rankScratch.byGroup;
    byGroup.clear();
    for (std::uint32_t i : touched.cells)
        byGroup.emplace_back(static_cast<std::uint32_t>(RankGroupOf(i / cols, i % cols, standardEnd)), i);
    // Sorting by group number first puts the changes of a group next to each other, as
    // FollowGroups is to see them together.
    std::sort(byGroup.begin(), byGroup.end());
    for (int kind : {KindActual, KindCorrected}) {
        std::vector<RankSpan>& spans = m_rankSpans[kind];
        if (spans.size() != groups) {
            Rank(cells, kind);
            continue;
        }
        rank_ends::FollowGroups(
            spans, byGroup, [&](std::uint32_t i) { return touched.was[kind][i]; },
            [&](std::uint32_t i) {
                const CellSumTeacherSubject& cell = *cells[i];
                return kind == KindActual ? cell.m_currNum : cell.m_currNum + cell.m_currOffset;
            },
            [&](std::uint32_t i, int mark) { (kind == KindActual ? cells[i]->m_currRank : cells[i]->m_offsetRank) = mark; },
            [&](size_t g) { RankGroup(cells, kind, g, standardEnd); });
    }
}

void MatrixSumTeacherSubject::RecountDated(bool changedOnly)
{
    ToldPlaces changed;
    // The places are moved to a local, so whatever is noted while this runs is collected
    // separately for the next update.
    std::swap(changed, m_changedPlaces);
    m_correctionsDirty = false;
    const bool cacheWasValid = m_cache.valid;
    // The cache counts as invalid from here until a recount reaches its end. Each early return,
    // and an exception too, therefore leads to a full count next time.
    m_cache.valid = false;

    if (!m_actual || !m_plan || !m_week)
        return;
    if (!m_actual->GetRowHeaderList() || !m_actual->GetColHeaderList())
        return;
    if (!MutableRowList() || !MutableColList() || StoredCells().empty())
        return;

    const CellGrid& actual = m_actual->GetCells();
    const bool shapesMatch = SameDatedShape(*m_actual, *m_plan);
    // The partial way writes through cached pointers and cached places, so all they rest on must
    // be unchanged: both header lists, the shape of the sources, the number of rows and the cells
    // themselves. The counted columns are compared last, as the mapped places cover just that
    // range.
    if (changedOnly && cacheWasValid && shapesMatch && m_cache.rows.Holds(MutableRowList().get()) &&
        m_cache.cols.Holds(MutableColList().get()) && m_cache.sourceRows == actual.size() &&
        m_cache.sourceWidth == actual[0].size() && m_freePeriods.size() == StoredCells().size() &&
        HoldsCells(m_cache.cells, MutableColList()->GetCount(), m_cache.cellsChecked)) {
        const auto [first, end] = KeptCountedColumns(*m_actual, m_wholeYear, m_from, m_to);
        if (m_cache.first == first && m_cache.end == end) {
            RecountChangedPlaces(changed);
            return;
        }
    }

    // Snapshot of the actual counts and the corrected ones, for the change highlight.
    std::vector<std::vector<int>> before[2];
    // The totals tell a grid that had counts from one that had none. With a total of 0 no cell is
    // highlighted below, so a first count does not mark the whole grid as changed.
    long long sumBefore[2] = {0, 0};
    for (const CellRow& row : StoredCells()) {
        std::vector<int> line[2] = {std::vector<int>(row.size(), 0), std::vector<int>(row.size(), 0)};
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] && row[x]->GetCellType() == CellKind::SumTeacherSubject) {
                const auto& cell = static_cast<const CellSumTeacherSubject&>(*row[x]);
                line[0][x] = cell.m_currNum;
                line[1][x] = cell.m_currNum + cell.m_currOffset;
                sumBefore[0] += line[0][x];
                sumBefore[1] += line[1][x];
            }
        before[0].push_back(std::move(line[0]));
        before[1].push_back(std::move(line[1]));
    }
    FitGridRows(0, CellKind::Teacher, 1, CellKind::Subject);
    if (!m_plan->GetRowHeaderList() || !m_plan->GetColHeaderList())
        return;

    const Lookup& lookup = CurrentLookup();
    const auto [first, end] = KeptCountedColumns(*m_actual, m_wholeYear, m_from, m_to);
    // Collected after the grid has been fitted, so the pointers belong to the cells that will be
    // counted into.
    std::vector<CellSumTeacherSubject*> cells = SumCells();
    const size_t rowCount = StoredCells().size();

    for (CellSumTeacherSubject* cell : cells)
        if (cell)
            cell->m_currNum = cell->m_planNum = 0;
    auto clearRanks = [&] {
        for (CellSumTeacherSubject* cell : cells)
            if (cell)
                cell->m_currRank = cell->m_offsetRank = 0;
    };
    m_workPeriodCount = 0;
    m_freePeriods.assign(rowCount, 0);
    m_workPeriods.assign(m_plan->GetColCount(), false);
    // Runs before the shape test, so corrections are set even if no lesson can be counted, and
    // before ranking, which reads the offsets for the corrected kind.
    DeriveCorrections(cells);
    if (!shapesMatch) {
        clearRanks();
        return;
    }
    RebuildGrades();

    // The three steps per period are the full counterpart of RemapColumn and FollowWork in
    // RecountChangedPlaces. The mapped columns stay in the cache as the state later changes are
    // compared with.
    m_cache.mapped.Reset(actual.size(), first, end);
    PeriodHits hits;
    for (int p = first; p < end; ++p) {
        MapPeriod(p, lookup);
        CountPeriod(m_cache.mapped.Period(0, p), m_cache.mapped.Period(1, p), lookup, hits);
        ApplyPeriod(hits, p, cells);
    }
    m_cache.first = first;
    m_cache.end = end;
    m_cache.rows = lookup.rowStamp;
    m_cache.cols = lookup.colStamp;
    m_cache.sourceRows = actual.size();
    m_cache.sourceWidth = actual[0].size();

    clearRanks();
    Rank(cells, KindActual);
    Rank(cells, KindCorrected);
    // The grouping used for the ranks is remembered on its own, because RecountWeek can rebuild
    // m_gradeEnds without ranking the dated counts again.
    m_rankedGradeEnds = m_gradeEnds;
    m_rankedStandardEnd = StandardEnd(KindActual);

    m_cache.cells = cells;
    m_cache.cellsChecked = 0;
    // A new number makes DeriveCorrections compare the cell pointers once more before it trusts
    // them.
    m_cache.generation = ++m_lastGeneration;
    m_cache.sums[0] = m_cache.sums[1] = 0;
    for (const CellSumTeacherSubject* cell : cells)
        if (cell) {
            m_cache.sums[0] += cell->m_currNum;
            m_cache.sums[1] += cell->m_currNum + cell->m_currOffset;
        }
    m_cache.valid = true;

    const CellGrid& grid = StoredCells();
    // Places can be compared only if the grid kept its size; after a fit with other dimensions the
    // same index may mean another teacher or subject.
    if (grid.size() == before[0].size() && !grid.empty() && grid[0].size() == before[0][0].size()) {
        for (size_t y = 0; y < grid.size(); ++y)
            for (size_t x = 0; x < grid[y].size() && x < before[0][y].size(); ++x) {
                CellBase2* cell = grid[y][x].get();
                if (!cell || cell->GetCellType() != CellKind::SumTeacherSubject)
                    continue;
                const auto* sum = static_cast<const CellSumTeacherSubject*>(cell);
                if ((sumBefore[0] != 0 && sum->m_currNum != before[0][y][x]) ||
                    (sumBefore[1] != 0 && sum->m_currNum + sum->m_currOffset != before[1][y][x]))
                    cell->Touch();
            }
    }
    SendChanged();
}

// Adjusts the work and free counts of one period for the rows whose actual lesson now counts
// elsewhere. The cached column must already hold the new places, because the scan below reads it.
void MatrixSumTeacherSubject::FollowWork(int col, const std::vector<RowChange>& moved, const Lookup& lookup)
{
    const size_t x = static_cast<size_t>(col);
    if (x >= m_workPeriods.size())
        return;
    const size_t cols = static_cast<size_t>(lookup.colCount);
    auto works = [&](std::int32_t place) { return place >= 0 && !lookup.noWork[static_cast<size_t>(place) % cols]; };
    auto busy = [&](std::int32_t place) { return works(place) && !lookup.freeTime[static_cast<size_t>(place) % cols]; };
    auto moveFree = [&](std::uint32_t row, int delta) {
        if (row < m_freePeriods.size())
            m_freePeriods[row] += delta;
    };
    bool movedWorked = false;
    bool movedWorks = false;
    for (const RowChange& change : moved) {
        movedWorked = movedWorked || works(change.was);
        movedWorks = movedWorks || works(change.now);
    }
    // The other rows work as before: the period still works where it worked and no moved row did, else
    // where one of the others works, which is any row working now when no moved row does.
    const bool worked = m_workPeriods[x];
    // If the period worked although no moved row did, an unmoved row must have, and it still does.
    // Only when a moved row worked before and none does now must the column be searched for
    // another working one.
    bool worksNow = movedWorks || (worked && !movedWorked);
    if (!worksNow && worked) {
        const std::int32_t* column = m_cache.mapped.Period(0, col);
        for (size_t t = 0; t < m_cache.mapped.rows && !worksNow; ++t)
            worksNow = works(column[t]);
    }
    // If the period works before and after, just the moved rows can differ: one that stops being
    // busy gains a free period, one that becomes busy loses it. If it works neither time, nothing
    // was counted and nothing changes.
    if (worked == worksNow) {
        if (worked)
            for (const RowChange& change : moved)
                if (busy(change.was) != busy(change.now))
                    moveFree(change.row, busy(change.was) ? 1 : -1);
        return;
    }
    // The period starts or stops working: it is free time for every row but the busy ones, which are
    // moved rows alone (the others did not work).
    const int delta = worksNow ? 1 : -1;
    m_workPeriods[x] = worksNow;
    m_workPeriodCount += delta;
    for (std::int32_t& free : m_freePeriods)
        free += delta;
    // A busy row takes no part in the change just given to everyone. When the period starts
    // working, a row busy now goes up and down again, net 0; when it stops, a row busy before gets
    // back the 1 it never had.
    for (const RowChange& change : moved)
        if (busy(worksNow ? change.now : change.was))
            moveFree(change.row, -delta);
}

// Expects the checks in RecountDated to have passed, since it indexes the cached cells and places
// without testing them again. Each count or offset that changes is noted in touched first, and
// ranks, highlights and sums are then brought up to date from that list alone.
void MatrixSumTeacherSubject::RecountChangedPlaces(ToldPlaces& changed)
{
    const std::vector<CellSumTeacherSubject*>& cells = m_cache.cells;
    const Lookup& lookup = CurrentLookup();
    Touched& touched = m_touched;
    touched.Reset(cells.size());
    DeriveCorrections(cells, &changed, &touched, m_cache.generation);
    RebuildGrades(true);

    // Column by column, both sources together: a period's work and busy rows come from both. Only the
    // rows whose lessons count otherwise are looked at.
    changed.SortByColumn();
    const size_t rows = m_cache.mapped.rows;
    const CellGrid* grids[2] = {&m_actual->GetCells(), &m_plan->GetCells()};
    const CellVector* teachers[2] = {&m_actual->GetRowHeaderList()->GetCells(), &m_plan->GetRowHeaderList()->GetCells()};
    size_t next[2] = {0, 0};
    std::vector<RowChange>* moved = m_rowChanges;
    for (;;) {
        const std::vector<CPoint>* places = changed.places;
        // Merges the two sorted lists by taking the smallest next column of either. Actual places
        // in columns 3, 3 and 8 and a plan place in 5 are handled as 3, 5, 8.
        int x = -1;
        for (int set = 0; set < 2; ++set)
            if (next[set] < places[set].size() && (x < 0 || places[set][next[set]].x < x))
                x = places[set][next[set]].x;
        if (x < 0)
            break;
        for (int set = 0; set < 2; ++set) {
            moved[set].clear();
            const size_t begin = next[set];
            size_t end = begin;
            while (end < places[set].size() && places[set][end].x == x)
                ++end;
            next[set] = end;
            // Places outside the counted range have been stepped over already and must not be
            // mapped, as the cache has no column for them.
            if (x < m_cache.first || x >= m_cache.end)
                continue;
            const CellGrid& grid = *grids[set];
            const CellVector& rowTeachers = *teachers[set];
            RemapColumn(places[set], begin, end, m_cache.mapped.Period(set, x), rows, moved[set], [&](size_t t) {
                return static_cast<size_t>(x) < grid[t].size()
                           ? MapLesson(grid[t][static_cast<size_t>(x)].get(),
                                       t < rowTeachers.size() ? rowTeachers[t].get() : nullptr, lookup)
                           : -1;
            });
            auto count = [&](std::int32_t place, int delta) {
                if (place < 0)
                    return;
                if (CellSumTeacherSubject* cell = cells[static_cast<size_t>(place)]) {
                    touched.Note(static_cast<std::uint32_t>(place), *cell);
                    (set == 0 ? cell->m_currNum : cell->m_planNum) += delta;
                }
            };
            for (const RowChange& change : moved[set]) {
                // A changed lesson is taken from its old place and added to its new one. Either
                // may be -1, for a lesson that appeared, vanished or is not listed, and then that
                // half is skipped.
                count(change.was, -1);
                count(change.now, 1);
            }
        }
        // Work and busy rows come from the actual lessons, so a column with changes in the second
        // plan alone moves counts but no free or work periods.
        if (!moved[0].empty())
            FollowWork(x, moved[0], lookup);
    }

    // A group none of whose values changed keeps its marks: only the others rank again.
    const size_t cols = static_cast<size_t>(lookup.colCount);
    const size_t standardEnd = StandardEnd(KindActual);
    // The kept spans are usable only if the groups are cut as they were when last ranked and reach
    // down to the last row. Otherwise all marks are cleared and both kinds ranked whole.
    if (m_rankedGradeEnds == m_gradeEnds && m_rankedStandardEnd == standardEnd && !m_gradeEnds.empty() &&
        static_cast<size_t>(m_gradeEnds.back()) * cols == cells.size()) {
        RankTouched(cells, touched, standardEnd);
    } else {
        for (CellSumTeacherSubject* cell : cells)
            cell->m_currRank = cell->m_offsetRank = 0;
        Rank(cells, KindActual);
        Rank(cells, KindCorrected);
        m_rankedGradeEnds = m_gradeEnds;
        m_rankedStandardEnd = standardEnd;
    }

    // The grid was not fitted again, so the places whose names change are told one by one.
    const long long sumBefore[2] = {m_cache.sums[0], m_cache.sums[1]};
    for (std::uint32_t i : touched.cells) {
        CellSumTeacherSubject& cell = *cells[i];
        const int now[2] = {cell.m_currNum, cell.m_currNum + cell.m_currOffset};
        NoteRenamed(CPoint(static_cast<int>(i % cols), static_cast<int>(i / cols)));
        if ((sumBefore[0] != 0 && now[0] != touched.was[0][i]) || (sumBefore[1] != 0 && now[1] != touched.was[1][i]))
            cell.Touch();
        // Just the difference is added: a cell going from 3 to 5 raises the total by 2, without a
        // pass over the whole grid.
        m_cache.sums[0] += now[0] - touched.was[0][i];
        m_cache.sums[1] += now[1] - touched.was[1][i];
    }
    // RecountDated lowered this on entry. Counts, places, spans and sums agree again here, so the
    // next change can take the partial way too.
    m_cache.valid = true;
    SendChanged();
}

void MatrixSumTeacherSubject::RecountWeek()
{
    if (!m_actual || !m_plan || !m_week)
        return;
    if (!m_actual->GetRowHeaderList() || !m_actual->GetColHeaderList())
        return;
    if (!MutableRowList() || !MutableColList() || StoredCells().empty())
        return;

    std::vector<std::vector<int>> before;
    long long sumBefore = 0;
    for (const CellRow& row : StoredCells()) {
        std::vector<int> line(row.size(), 0);
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] && row[x]->GetCellType() == CellKind::SumTeacherSubject) {
                line[x] = static_cast<const CellSumTeacherSubject&>(*row[x]).m_weekNum;
                sumBefore += line[x];
            }
        before.push_back(std::move(line));
    }
    // The earlier counts are saved above because fitting may change the cells and the loop below
    // sets the counts to zero.
    FitGridRows(0, CellKind::Teacher, 1, CellKind::Subject);
    if (!m_week->GetRowHeaderList() || !m_week->GetColHeaderList())
        return;

    const size_t rowCount = StoredCells().size();
    m_workSlotCount = 0;
    m_freeSlots.assign(rowCount, 0);
    m_workSlots.assign(m_week->GetColCount(), false);
    std::vector<CellSumTeacherSubject*> cells = SumCells();
    for (CellSumTeacherSubject* cell : cells)
        if (cell)
            cell->m_weekNum = cell->m_weekRank = 0;

    // The weekday slots lead the columns; counting stops at the first hour type of no weekday.
    const CellVector& slotCells = m_week->GetColHeaderList()->GetCells();
    // A column whose cell is no hour type does not end the run. Hour types with weekdays 1, 1, 2
    // and 0 give three slots, and columns after the break are not counted even if they have a
    // weekday.
    size_t slots = 0;
    while (slots < slotCells.size()) {
        const CellBase2* cell = slotCells[slots].get();
        if (cell && cell->GetCellType() == CellKind::HourType) {
            const int weekday = static_cast<const CellHourType*>(cell)->GetWeekday();
            if (weekday < 1 || weekday > 7)
                break;
        }
        ++slots;
    }
    const CellGrid& week = m_week->GetCells();
    if (week.empty())
        return;
    // m_gradeEnds is shared with the dated ranks. If the runs come out differently here,
    // RecountChangedPlaces finds them unequal to m_rankedGradeEnds and ranks everything again.
    RebuildGrades();

    const Lookup& lookup = CurrentLookup();
    const CellVector& teachers = m_week->GetRowHeaderList()->GetCells();
    const size_t cols = static_cast<size_t>(lookup.colCount);
    std::vector<bool> busy(week.size(), false);
    for (size_t s = 0; s < slots; ++s) {
        // The busy marks belong to one slot; left standing, they would make a teacher busy in each
        // slot after the first.
        std::fill(busy.begin(), busy.end(), false);
        bool work = false;
        for (size_t t = 0; t < week.size(); ++t) {
            if (s >= week[t].size())
                continue;
            const int place = MapLesson(week[t][s].get(), t < teachers.size() ? teachers[t].get() : nullptr, lookup);
            if (place < 0)
                continue;
            if (CellSumTeacherSubject* cell = cells[static_cast<size_t>(place)])
                ++cell->m_weekNum;
            const size_t subject = static_cast<size_t>(place) % cols;
            if (!lookup.noWork[subject]) {
                work = true;
                if (!lookup.freeTime[subject])
                    busy[t] = true;
            }
        }
        if (!work)
            continue;
        if (s < m_workSlots.size())
            m_workSlots[s] = true;
        ++m_workSlotCount;
        // Every row not busy in a working slot has it free, also grid rows beyond the end of the
        // week pattern, which have no lesson there at all.
        for (size_t u = 0; u < rowCount; ++u)
            if (u >= busy.size() || !busy[u])
                ++m_freeSlots[u];
    }
    Rank(cells, KindWeek);

    const CellGrid& grid = StoredCells();
    // Cells are highlighted under the same conditions as the dated counts: the week had counts
    // before and the grid kept its size.
    if (sumBefore != 0 && grid.size() == before.size() && !grid.empty() && grid[0].size() == before[0].size())
        for (size_t y = 0; y < grid.size(); ++y)
            for (size_t x = 0; x < grid[y].size() && x < before[y].size(); ++x) {
                CellBase2* cell = grid[y][x].get();
                if (cell && cell->GetCellType() == CellKind::SumTeacherSubject &&
                    static_cast<const CellSumTeacherSubject*>(cell)->m_weekNum != before[y][x])
                    cell->Touch();
            }
    SendChanged();
}
