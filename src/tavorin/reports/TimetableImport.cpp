/*
 * Turns the timetable sheets of a workbook into edits of the document's week patterns. A sheet
 * becomes a grid of texts, is folded, and is loaded into a schedule of its own; that schedule is
 * compared with the document's, and just the slots that differ are written. Reading and comparing
 * are finished before the first edit. The edits go to the document's current matrix, so a pattern
 * has to be made current before its changes are set, and two scope objects put the view and the
 * move limit back afterwards, also when an exception passes through.
 */
#include "TimetableImport.h"

#include "CellLesson.h"
#include "DocEdit.h"
#include "DocShell.h"
#include "ExcelAccess.h"
#include "ImportedTextFolding.h"
#include "IniFile.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TeacherSchedule.h"
#include "ThrowException.h"
#include "YearSchedule.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTimetableRange = "B2:BZ255";
constexpr int kMaxPatterns = 3;

// One non-empty text is enough. A grid that was never read has no rows and so counts as saying
// nothing.
bool HasText(const TextGrid& grid)
{
    return std::any_of(grid.begin(), grid.end(), [](const TextRow& row) {
        return std::any_of(row.begin(), row.end(), [](const std::string& text) { return !text.empty(); });
    });
}

// One slot to write: where, and what (never null: an empty lesson of the row's teacher clears).
struct Change {
    CPoint pos;
    CellPtr cell;
};

// Null when the teacher has no row or the row is shorter than the week, so that Differences can
// treat a missing row and a free slot alike.
CellPtr LessonAt(const TeacherSchedule::TeacherRow* row, size_t slot)
{
    if (!row || slot >= row->GetLessons().size())
        return {};
    return row->GetLessons()[slot];
}

// The row must refer to the very same teacher object; a teacher of the same name from another list
// does not match. The pointer leads into the vector and holds only while the vector is left
// unchanged.
TeacherSchedule::TeacherRow* RowOf(std::vector<TeacherSchedule::TeacherRow>& rows, const CellPtr& teacher)
{
    for (TeacherSchedule::TeacherRow& row : rows)
        if (row.GetTeacher().Lock() == teacher)
            return &row;
    return nullptr;
}

// A slot is a change when just one side has a lesson or the two lessons are unequal. If teacher 5
// has a lesson in slot 3 and the import has none, the change is an empty lesson of that teacher at
// (3, 5); equal lessons on both sides give nothing. The numbers in teachers must be valid
// positions in the teacher list.
std::vector<Change> Differences(CTavorinDoc& doc, const TeacherSchedule& imported, const TeacherSchedule& current,
                                const std::vector<int>& teachers)
{
    std::vector<Change> changes;
    std::vector<TeacherSchedule::TeacherRow> newRows = imported.GetTeacherRows();
    // Without this return an import with no rows would clear every lesson of the given teachers.
    if (newRows.empty())
        return changes;
    std::vector<TeacherSchedule::TeacherRow> oldRows = current.GetTeacherRows();
    const size_t slots = doc.GetHourTypeList()->GetCount();
    for (int t : teachers) {
        const CellPtr teacher = doc.GetTeacherList()->GetCells()[static_cast<size_t>(t)];
        TeacherSchedule::TeacherRow* newRow = RowOf(newRows, teacher);
        TeacherSchedule::TeacherRow* oldRow = RowOf(oldRows, teacher);
        // Both rows go through the same step before the comparison, so that a difference comes
        // from the lessons and not from the step.
        if (newRow)
            newRow->MakeClassCells();
        if (oldRow)
            oldRow->MakeClassCells();
        for (size_t k = 0; k < slots; ++k) {
            const CellPtr next = LessonAt(newRow, k);
            const CellPtr previous = LessonAt(oldRow, k);
            if ((!next && !previous) || (next && previous && next->IsEqual(*previous)))
                continue;
            const CellPtr cell = next ? next : CellClass2::Make(teacher, CellPtr(), CellPtr());
            changes.push_back(Change{CPoint(static_cast<int>(k), t), cell});
        }
    }
    return changes;
}

// The week pattern and view type the import moves through, put back on every way out.
class PatternScope {
public:
    explicit PatternScope(CTavorinDoc& doc)
        : m_doc(doc), m_pattern(doc.GetTeacherScheduleIndex()), m_viewType(doc.GetViewMatrixType())
    {
    }
    ~PatternScope()
    {
        // When Show was never called nothing was switched, and the view is left untouched.
        if (!m_moved)
            return;
        // The same order as in Show: the pattern is chosen before the view type is set.
        m_doc.SetTeacherScheduleIndex(m_pattern);
        m_doc.SetViewMatrixType(m_viewType, true);
    }
    PatternScope(const PatternScope&) = delete;
    PatternScope& operator=(const PatternScope&) = delete;

    // Makes pattern i's timetable the matrix the edits write; false when a view refused the switch.
    bool Show(int pattern)
    {
        // Set before the switch is tried, so that a refused one is put back as well.
        m_moved = true;
        m_doc.SetTeacherScheduleIndex(pattern);
        m_doc.SetViewMatrixType(1, true);
        // A refusal shows itself only here: the current matrix is then not the one of the wanted
        // pattern.
        return m_doc.GetCurrentMatrix() == m_doc.GetTeacherScheduleMatrix(pattern);
    }

private:
    CTavorinDoc& m_doc;
    int m_pattern;
    int m_viewType;
    bool m_moved = false;
};

// The move limit lifted for the import's time on the user's word; on again on every way out.
class MoveLimitLifted {
public:
    // To be built only when the option is on, because the destructor switches it on without having
    // kept the earlier value.
    MoveLimitLifted() { SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, false); }
    ~MoveLimitLifted() { SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, true); }
    MoveLimitLifted(const MoveLimitLifted&) = delete;
    MoveLimitLifted& operator=(const MoveLimitLifted&) = delete;
};

// An empty selection stands for all teachers, but a selection in which no name is known gives an
// empty list, and then nothing is imported. Null entries and unknown names are passed over.
std::vector<int> TeacherIndexes(CTavorinDoc& doc, const CellVector& selected)
{
    std::vector<int> indexes;
    const int count = static_cast<int>(doc.GetTeacherList()->GetCount());
    if (selected.empty()) {
        for (int t = 0; t < count; ++t)
            indexes.push_back(t);
        return indexes;
    }
    for (const CellPtr& teacher : selected) {
        const int index = teacher ? doc.GetTeacherList()->IndexOfName(teacher->GetName()) : -1;
        if (index >= 0 && index < count)
            indexes.push_back(index);
    }
    return indexes;
}

} // namespace

ImportedTimetables ReadTimetableSheets(CTavorinDoc& doc, ExcelAccess& excel, const IniFile* installSettings,
                                       ImportedTextFolding& folding)
{
    ImportedTimetables out;
    std::array<TextGrid, kMaxPatterns> grids;
    std::array<std::string, kMaxPatterns> ranges;
    // The presence of this sheet decides which of the two workbook layouts is read.
    if (excel.SelectSheet("時間割")) {
        const int weekKinds = doc.GetWeekPatternCount();
        const char* const sheets[kMaxPatterns] = {"時間割", "時間割2", "時間割3"};
        // The first sheet is already selected by the test above. With two week kinds the second
        // sheet is tried and the third is not; a sheet that is missing leaves its grid empty.
        for (int i = 0; i < std::min(weekKinds, kMaxPatterns); ++i)
            if (i == 0 || excel.SelectSheet(sheets[i])) {
                ranges[static_cast<size_t>(i)] = std::string(sheets[i]) + "!" + kTimetableRange;
                grids[static_cast<size_t>(i)] = excel.ReadValues(kTimetableRange);
            }
    } else {
        // This layout fills the first pattern only. The range is kept as text because the folding
        // below is given it along with the grid.
        ranges[0] = installSettings ? installSettings->GetString("ExcelSetting", "TeacherDayMasterRange",
                                                                 "日課マスター!B2:BJ171")
                                    : std::string("日課マスター!B2:BJ171");
        grids[0] = excel.ReadValues(ranges[0]);
    }
    // Every pattern gets a schedule object, even without texts; the matrix is what tells
    // ImportXlsTeacherSchedule that there is something to import.
    for (size_t i = 0; i < grids.size(); ++i) {
        out.schedules[i] = std::make_shared<TeacherSchedule>(&doc, doc.GetTeacherList(), doc.GetRoomList(),
                                                             doc.GetSubjectList(), doc.GetHourList(),
                                                             doc.GetHourTypeList(), doc.GetYearTypeListPtr());
        // A sheet that says nothing must not read as "every teacher free".
        if (!HasText(grids[i]))
            continue;
        // Folded as typed input is, so that the names match the master lists and what is stored can be saved.
        folding.Fold(grids[i], ranges[i]);
        std::shared_ptr<MatrixTeacherSchedule> matrix = std::make_shared<MatrixTeacherSchedule>();
        // A grid that does not load leaves the matrix null, so the pattern is skipped and its
        // lessons stay.
        if (out.schedules[i]->LoadTextGrid(matrix, grids[i], static_cast<int>(i)))
            out.matrices[i] = matrix;
    }
    return out;
}

bool ImportXlsTeacherSchedule(CTavorinDoc& doc, CommandList& commands, const std::string& path, Date start,
                              Date end, int periodType, const CellVector& selectedTeachers,
                              ImportedTextFolding& folding)
{
    if (end < start)
        std::swap(start, end);
    YearSchedule& plan = *doc.GetYearSchedule();
    if (plan.GetDayList().empty())
        THROW_ERROR(ERRTYPE_MESSAGE, "年間スケジュールがありません");
    // The start is only raised and the end only lowered. For a plan from 1 April to 31 March, 20
    // March to 10 April becomes 1 to 10 April, while a range wholly before the plan keeps its
    // early end, which is left to the index check below.
    const Date first = plan.GetStartDate();
    const Date last = plan.GetEndDate();
    if (start < first)
        start = first;
    if (end > last)
        end = last;
    // For the other period types the given dates no longer matter.
    if (periodType != 0) {
        start = first;
        end = last;
    }

    ExcelAccess excel;
    if (!excel.Open(path))
        THROW_ERROR(ERRTYPE_FILE_NOT_OPEN, path.c_str());
    const ImportedTimetables imported = ReadTimetableSheets(doc, excel, DocInstallSettings(), folding);
    const std::vector<int> teachers = TeacherIndexes(doc, selectedTeachers);

    // The dates become positions in the day list; a negative one ends the import before the
    // document's range is touched.
    const int startRow = plan.GetDayIdx(start.GetTime());
    const int endRow = plan.GetDayIdx(end.GetTime());
    if (startRow < 0 || endRow < 0)
        THROW_ERROR(ERRTYPE_MESSAGE, "指定した日付範囲にデータがありませんでした。");
    const auto& days = plan.GetDayList();
    // The range is set before the edits are committed, since their commits carry changes into the
    // dated schedules. The smaller position gives the start, whichever date it came from.
    doc.SetTeacherScheduleDateStart(days[static_cast<size_t>(std::min(startRow, endRow))].GetDate());
    doc.SetTeacherScheduleDateEnd(days[static_cast<size_t>(std::max(startRow, endRow))].GetDate());
    doc.SetTeacherScheduleRangeType(periodType);

    // At least one pattern is handled and at most three, the size of the arrays.
    const int patterns = std::clamp(doc.GetWeekPatternCount(), 1, kMaxPatterns);
    std::array<std::vector<Change>, kMaxPatterns> changes;
    // All patterns are compared before the first edit, so that no commit can influence a later
    // comparison.
    for (int i = 0; i < patterns; ++i) {
        const TeacherSchedule* current = doc.GetTeacherSchedule(i).get();
        if (imported.matrices[static_cast<size_t>(i)] && current)
            changes[static_cast<size_t>(i)] =
                Differences(doc, *imported.schedules[static_cast<size_t>(i)], *current, teachers);
    }

    bool changed = false;
    // Declared outside the loop, so it outlives each edit and restores the view after the last one
    // has ended.
    PatternScope scope(doc);
    for (int i = 0; i < patterns; ++i) {
        const std::vector<Change>& pattern = changes[static_cast<size_t>(i)];
        // If the switch was refused, writing on would put this pattern's lessons into another
        // matrix, so its changes are dropped.
        if (pattern.empty() || !scope.Show(i))
            continue;
        // One nested edit per pattern, committed while the pattern is current: its commit carries the
        // changes into the dated schedules of that pattern's weeks only.
        DocEdit edit(doc, &commands);
        // SetCell stands before the || so that it runs for every change; the other way round, the
        // first success would stop the writing.
        for (const Change& change : pattern)
            changed = edit.SetCell(change.pos, change.cell) || changed;
        edit.Commit();
    }
    return changed;
}

bool ImportTimetableAskingMoveLimit(CTavorinDoc& doc, CommandList& commands, const std::string& path, Date start,
                                    Date end, int periodType, const CellVector& selectedTeachers,
                                    ImportedTextFolding& folding)
{
    // Empty unless the user says yes. Once filled, it restores the option after the import returns
    // or throws.
    std::optional<MoveLimitLifted> lifted;
    if (SettingInfo::Instance().GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT)) {
        const DocShell::Answer answer = DocAskYesNoCancel(kMoveLimitQuestion);
        // Leaves before anything is lifted or the workbook is opened.
        if (answer == DocShell::Answer::Cancel)
            return false;
        if (answer == DocShell::Answer::Yes)
            lifted.emplace();
    }
    return ImportXlsTeacherSchedule(doc, commands, path, start, end, periodType, selectedTeachers, folding);
}
