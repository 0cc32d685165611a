#include "DocEdit.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "DocPlacementRules.h"
#include "DocShell.h"
#include "Log.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <unordered_map>

namespace {

void TraceCommitFailure(const char* what) noexcept
{
    try {
        Log log("DocEdit", true, false);
        log.Write("commit failed: %s", what);
    } catch (...) {
    }
}

} // namespace

DocEdit::DocEdit(CTavorinDoc& doc, CommandList* list)
    : m_doc(doc), m_use(doc), m_list(list), m_busy(std::make_unique<DocBusyCursor>())
{
    CellBase2::EnableCellChangeTracking(true);
    if (!m_list) {
        m_ownList = std::make_shared<CommandList>();
        m_list = m_ownList.get();
    }
}

DocEdit::~DocEdit()
{
    // An exception leaving an operation still commits what was recorded; nothing may escape from here.
    try {
        Commit();
    } catch (const std::exception& e) {
        TraceCommitFailure(e.what());
    } catch (...) {
        TraceCommitFailure("unknown exception");
    }
    CellBase2::EnableCellChangeTracking(false);
    m_busy.reset();
}

bool DocEdit::Record(const CommandPtr& command)
{
    return m_list->Add(command);
}

void DocEdit::NoteChanged(const CPoint& pos, const CellPtr& previous)
{
    m_changed.emplace(pos, previous);
}

void DocEdit::AddNewSelection(const CPoint& pos)
{
    m_newSelection.emplace_back(m_doc.GetCurrentMatrix().get(), pos, SELKIND_CELL);
}

bool DocEdit::IsMainReadOnly() const
{
    const MatrixPtr& main = m_doc.GetCurrentMatrix();
    return !main || main->IsSharedCells();
}

bool DocEdit::Commit(const std::vector<SelCellInfo>& selection)
{
    if (m_committed)
        return false;
    m_committed = 1;
    bool result = false;
    // Recording drops the undone steps anyway; dropped while the dated copies are made, their memory
    // serves those copies instead of fresh pages.
    DroppedSteps dropped(m_ownList && !m_list->IsEmpty() ? m_doc.GetCommandManager().TakeUndone()
                                                         : std::vector<CommandListPtr>());
    if (!m_changed.empty())
        result = Recalculate(dropped);
    if (!m_ownList)
        return result;
    if (!m_list->IsEmpty())
        result |= m_doc.GetCommandManager().AddCommand(m_ownList);
    if (!result)
        return false;
    m_doc.SetModifiedFlag(true);
    if (!m_newSelection.empty()) {
        m_doc.ClearSelection();
        m_doc.SetSelection(m_newSelection, false);
    } else if (selection.empty()) {
        m_doc.RefreshSelection();
    } else {
        m_doc.SetSelection(selection, false);
    }
    m_doc.NotifyDataChanged();
    return true;
}

namespace {

bool SameKindAndName(const CellBase2* a, const CellBase2* b)
{
    return a && b && a->GetCellType() == b->GetCellType() && a->IsSameName(*b);
}

// Both absent, or both present with the same kind and name.
bool SameOrBothAbsent(const CellBase2* a, const CellBase2* b)
{
    if (!a || !b)
        return !a && !b;
    return SameKindAndName(a, b);
}

// The grade whose hour type decides where a timetable lesson of that row lands in the dated schedules;
// gradeCount (the common hour type) when none applies.
int LessonGradeIndex(const CellBase2* cell, const CellBase2* rowTeacher, int gradeCount)
{
    int index = -1;
    // Only CellClass2 is of the lesson kind.
    const auto* lesson =
        cell && cell->GetCellType() == CellKind::Lesson ? static_cast<const CellClass2*>(cell) : nullptr;
    if (lesson && lesson->GetRoom()) {
        index = lesson->GetRoom()->GetMinYearTypeIndex();
    } else if (const auto* teacher = dynamic_cast<const CellTeacher2*>(rowTeacher)) {
        const CellPtr home = teacher->GetHomeRoom();
        if (const auto* room = dynamic_cast<const CellRoom2*>(home.get()))
            index = room->GetMinYearTypeIndex();
        else
            index = teacher->GetYearTypeIndex();
    }
    if (index < 0 || index >= gradeCount)
        return gradeCount;
    return index;
}

// LessonGradeIndex remembered for each class and each row teacher it was asked for: a grade is found by
// its name, and a timetable edit asks for every dated place it rewrites. The lists do not change while
// the dated places are rewritten.
class GradeIndexCache {
public:
    explicit GradeIndexCache(int gradeCount) : m_gradeCount(gradeCount) {}
    int operator()(const CellBase2* cell, const CellBase2* rowTeacher)
    {
        const CellBase2* room = nullptr;
        if (cell && cell->GetCellType() == CellKind::Lesson)
            room = static_cast<const CellClass2*>(cell)->GetRoom();
        // A class and a teacher are different objects, so one list serves both.
        const CellBase2* key = room ? room : rowTeacher;
        for (const auto& [known, index] : m_known)
            if (known == key)
                return index;
        const int index = LessonGradeIndex(cell, rowTeacher, m_gradeCount);
        m_known.emplace_back(key, index);
        return index;
    }

private:
    int m_gradeCount;
    std::vector<std::pair<const CellBase2*, int>> m_known;
};

bool SameHourType(const CellBase2* a, const CellBase2* b)
{
    return a && b && (a == b || a->IsSameTypeAndName(b));
}

// Mutes a matrix for its lifetime; unmuting sends nothing.
class MuteScope {
public:
    explicit MuteScope(MatrixBase2* matrix) : m_matrix(matrix), m_was(matrix && matrix->IsMuted())
    {
        if (m_matrix)
            m_matrix->SetMute(true);
    }
    ~MuteScope()
    {
        if (m_matrix)
            m_matrix->SetMute(m_was);
    }
    MuteScope(const MuteScope&) = delete;
    MuteScope& operator=(const MuteScope&) = delete;

private:
    MatrixBase2* m_matrix;
    bool m_was;
};

} // namespace

bool DocEdit::Recalculate(DroppedSteps& dropped)
{
    MatrixBase2* timetable = m_doc.GetCurrentMatrix().get();
    if (!timetable || timetable != m_doc.GetTeacherScheduleMatrix(-1).get() || timetable->IsSharedCells() ||
        m_changed.empty())
        return false;
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = m_doc.GetMatrixTeacherHourPlan().get();
    if (!plan || !actual || !planned)
        return false;

    const DateRange range = m_doc.GetTeacherScheduleDateRange();
    const int firstDay = plan->GetDayIdx(range.start.GetTime());
    const int lastDay = plan->GetDayIdx(range.end.GetTime());
    const bool guard = DocRules::KeepsActualWhereItDiffers();
    const int periods = static_cast<int>(plan->GetHourNum());
    const int grades = static_cast<int>(m_doc.GetYearTypeListPtr()->GetCount());
    const int weekKinds = plan->GetWeekABNum();
    const int pattern = m_doc.GetTeacherScheduleIndex();

    std::map<int, std::map<int, CellPtr>> byColumn;
    for (const auto& [pos, previous] : m_changed)
        byColumn[pos.x][pos.y] = previous;

    // Every dated store of this recalculation, recorded with its first store so that an edit cut short
    // still takes back what it did.
    std::shared_ptr<MatrixBase2::CommandSetRun> stores;
    auto store = [&](MatrixBase2* matrix, const CPoint& c, const CellPtr& cell, bool replace) {
        dropped.DropPart();
        if (!stores)
            stores = std::make_shared<MatrixBase2::CommandSetRun>();
        const bool first = stores->IsEmpty();
        if ((replace ? stores->Replace(matrix, c, cell) : stores->Set(matrix, c, cell)) && first)
            Record(stores);
    };
    {
        MuteScope muteActual(actual);
        MuteScope mutePlanned(planned);
        // The dated copies get the edit's time when it ends, as every cell it stores: made by the ten
        // thousand, they need not each read the clock.
        const CellBase2::CreationTimeScope madeNow;
        const int colCount = static_cast<int>(timetable->GetColCount());
        const int rowCount = static_cast<int>(timetable->GetRowCount());
        // The hour types of every (day, period) of the range, read once for all changed columns: entry
        // g is grade g's, entry `grades` the common one, each the index of its hour type among the
        // distinct ones (-1 for none). A year repeats a few dozen hour types over thousands of periods,
        // so each changed column compares its own with those few only.
        const size_t typesPerSlot = static_cast<size_t>(grades) + 1;
        struct Slot {
            int column;
            size_t types; // the first of its typesPerSlot entries in slotTypes
        };
        std::vector<Slot> slots;
        std::vector<int> slotTypes;
        std::vector<const CellBase2*> distinctTypes;
        std::unordered_map<const CellBase2*, int> typeIndex;
        std::vector<CellBase2*> dayTypes;
        for (int d = firstDay; firstDay >= 0 && d <= lastDay; ++d) {
            const YearSchedule::DayInfo& day = plan->GetDayList()[static_cast<size_t>(d)];
            if (weekKinds != 1 && day.GetWeekABIdx() != pattern)
                continue;
            day.GetHourTypes(static_cast<unsigned>(grades), static_cast<unsigned>(periods), dayTypes);
            for (int p = 0; p < periods; ++p) {
                const size_t first = slotTypes.size();
                slotTypes.resize(first + typesPerSlot, -1);
                bool any = false;
                for (int g = 0; g <= grades; ++g) {
                    const CellBase2* type = dayTypes[static_cast<size_t>(p) * typesPerSlot + static_cast<size_t>(g)];
                    if (!type)
                        continue;
                    const auto [known, added] = typeIndex.try_emplace(type, static_cast<int>(distinctTypes.size()));
                    if (added)
                        distinctTypes.push_back(type);
                    slotTypes[first + static_cast<size_t>(g)] = known->second;
                    any = true;
                }
                if (any)
                    slots.push_back({d * periods + p, first});
                else
                    slotTypes.resize(first);
            }
        }
        GradeIndexCache gradeOf(grades);
        std::vector<char> matches(static_cast<size_t>(grades) + 1);
        std::vector<char> typeMatches(distinctTypes.size());
        std::vector<const Slot*> matching;
        for (const auto& [x, rows] : byColumn) {
            if (x < 0 || x >= colCount || rows.empty())
                continue;
            const CellPtr header = timetable->GetColHeaderCell(CPoint(x, -1));
            if (!header)
                continue;
            // What a changed row brings is the same in every dated column of this weekly one: read once
            // rather than for each of the year's ~70 matching periods.
            struct Row {
                int y;
                const CellPtr& old;
                CellPtr teacher;
                CellPtr now;
                int grade;
            };
            std::vector<Row> changedRows;
            for (const auto& [y, old] : rows) {
                if (y < 0 || y >= rowCount)
                    continue;
                CellPtr teacher = timetable->GetRowHeaderCell(CPoint(0, y));
                if (!teacher)
                    continue;
                CellPtr now = timetable->GetCellPtr(CPoint(x, y));
                const int g =
                    (!now || now->GetCellType() != CellKind::Lesson) ? grades : gradeOf(now.get(), teacher.get());
                changedRows.push_back({y, old, std::move(teacher), std::move(now), g});
            }
            for (size_t t = 0; t < distinctTypes.size(); ++t)
                typeMatches[t] = SameHourType(distinctTypes[t], header.get());
            // Fills matches: whether each grade's hour type of a period is the weekly column's, the same
            // for every changed row. True when any grade's is.
            auto fillMatches = [&](const Slot& slot) {
                bool any = false;
                for (size_t g = 0; g < matches.size(); ++g) {
                    const int type = slotTypes[slot.types + g];
                    matches[g] = type >= 0 && typeMatches[static_cast<size_t>(type)];
                    any = any || matches[g];
                }
                return any;
            };
            matching.clear();
            for (const Slot& slot : slots)
                if (fillMatches(slot))
                    matching.push_back(&slot);
            for (size_t i = 0; i < matching.size(); ++i) {
                const Slot& slot = *matching[i];
                fillMatches(slot); // this period's again: a few grades, cheaper than keeping each period's
                for (const Row& row : changedRows) {
                    const CellPtr& old = row.old;
                    const CellBase2* teacher = row.teacher.get();
                    const CPoint c(slot.column, row.y);
                    CellBase2* cur = actual->GetCell(c);
                    CellBase2* plannedCur = planned->GetCell(c);
                    const bool same = !guard || SameOrBothAbsent(cur, plannedCur);
                    const bool clearActual = same && old && cur && SameKindAndName(cur, old.get()) &&
                                             matches[static_cast<size_t>(gradeOf(cur, teacher))];
                    const bool clearPlanned = old && plannedCur && SameKindAndName(plannedCur, old.get()) &&
                                              matches[static_cast<size_t>(gradeOf(plannedCur, teacher))];
                    const CellPtr& now = row.now;
                    const bool set = matches[static_cast<size_t>(row.grade)];
                    // A lesson cleared and set again is one replacement: one command, one copy of the
                    // lesson. An empty lesson still follows the clear, which leaves the schedule's own
                    // empty cell when the two are equal.
                    const bool replace = set && now && !now->IsEmpty();
                    for (auto [matrix, clear, setHere] : {std::tuple{actual, clearActual, set && same},
                                                          std::tuple{planned, clearPlanned, set}}) {
                        if (clear && setHere && replace) {
                            store(matrix, c, now, true);
                            continue;
                        }
                        if (clear)
                            store(matrix, c, nullptr, false);
                        if (setHere)
                            store(matrix, c, now, false);
                    }
                }
            }
        }
    }
    const bool recorded = stores && !stores->IsEmpty();
    if (recorded) {
        // Registering tells the matrix's receivers what it changed muted; a matrix already registered
        // (a nested transaction's second recalculation) tells them itself.
        for (MatrixBase2* dated : {actual, planned}) {
            if (!m_list->IsReceiver(dated))
                m_list->AddReceiver(dated);
            else
                dated->SendMutedChanges();
        }
    }
    return recorded;
}
