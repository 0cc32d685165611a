#include "DocNewYear.h"

#include "CellLesson.h"
#include "CellPeriod.h"
#include "DocEdit.h"
#include "DocHistoryGroup.h"
#include "DocImportExport.h"
#include "DocNewYearDefaults.h"
#include "DocShell.h"
#include "ThrowException.h"
#include "Wareki.h"
#include "YearScheduleFiledType.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

int g_running = 0;

class RunningScope {
public:
    RunningScope() { ++g_running; }
    ~RunningScope() { --g_running; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// Mutes a list's receivers for its lifetime (or until Restore), leaving an outer mute in place.
class MuteScope {
public:
    explicit MuteScope(HeaderCellListBase& list) : m_list(list), m_wasMuted(list.IsMuted()) { list.SetMute(true); }
    ~MuteScope() { Restore(); }
    MuteScope(const MuteScope&) = delete;
    MuteScope& operator=(const MuteScope&) = delete;
    void Restore() { m_list.SetMute(m_wasMuted); }

private:
    HeaderCellListBase& m_list;
    bool m_wasMuted;
};

} // namespace

const char* const DocNewYear::kAskCreate = "新規作成しますか？";
const char* const DocNewYear::kAskTakeOverOpen =
    "現在読み込み中のファイルから学年、時間コマ、教室、教科、先生、時間割を引き継ぎますか？";
const char* const DocNewYear::kAskTakeOverFile =
    "既存のファイルから学年、時間コマ、教室、教科、先生、時間割を引き継ぎますか？";

DocNewYear::DocNewYear(CTavorinDoc& doc, CTavorinDoc::FileIO* fileIO) : m_doc(doc), m_fileIO(fileIO)
{
}

bool DocNewYear::IsRunning()
{
    return g_running > 0;
}

bool DocNewYear::CreateNewYear()
{
    RunningScope running;
    const Source source = ChooseSource();
    if (source == Source::Declined || source == Source::OpenFailed)
        return false;
    try {
        if (!BuildYear(source == Source::Fresh, source == Source::TakeOverFile))
            return true;
    } catch (const ThrowException& e) {
        DocMessageBox(e.GetMessage());
        m_doc.ResetContents();
    }
    Finish();
    return true;
}

DocNewYear::Source DocNewYear::ChooseSource()
{
    if (!DocAskYesNo(kAskCreate))
        return Source::Declined;
    if (!m_doc.GetPathName().empty() && DocAskYesNo(kAskTakeOverOpen))
        return Source::TakeOver;
    if (!DocAskYesNo(kAskTakeOverFile))
        return Source::Fresh;
    // A File > Open given up on the way (no file chosen, Cancel at the save prompt) leaves the
    // document as it was, and the new year takes over from it.
    const std::optional<std::string> path = DocChooseOpenPath();
    if (!path || path->empty() || !m_doc.SaveModified())
        return Source::TakeOver;
    // The user has chosen what becomes of the changes; the open must not ask again.
    m_doc.SetModifiedFlag(false);
    if (!m_doc.OpenDocumentFile(*path))
        return Source::OpenFailed;
    // The new year is not that file: only its contents are taken over.
    m_doc.ClearPathName();
    m_doc.SetModifiedFlag(false);
    return Source::TakeOverFile;
}

bool DocNewYear::BuildYear(bool fresh, bool openedOtherFile)
{
    CTavorinDoc::GradeList& grades = *m_doc.GetYearTypeListPtr();
    const CellVector keptGrades = grades.GetCells();
    CellVector keptContents;
    for (const CellPtr& grade : keptGrades)
        keptContents.push_back(grade ? grade->Clone() : CellPtr());

    const NewYearDefaults defaults = NewYearDefaults::Read(DocInstallSettings());
    if (fresh || grades.GetCount() == 0) {
        SetLastYearRoom2DefaultFlag(defaults.lastGradeIsStandard);
        grades.SetCells(defaults.MakeGrades(), false);
    }

    const int keptLock = m_doc.GetEditLock();
    const bool keptModified = m_doc.IsModified();
    m_doc.SetEditLock(kEditLockDialog);
    std::optional<NewYearSettings> settings;
    {
        // Cancel takes back what the dialog recorded; anything else (OK, an exception) keeps it as one step.
        DocHistoryGroup group(m_doc);
        MuteScope mute(grades);
        settings = DocDialog(&DocDialogs::newYear, m_doc);
        if (!settings) {
            m_doc.SetEditLock(keptLock);
            group.Cancel();
            // The same objects with their old contents: whatever points at a grade stays bound.
            for (size_t i = 0; i < keptGrades.size(); ++i)
                if (keptGrades[i] && keptContents[i])
                    *keptGrades[i] = *keptContents[i];
            grades.SetCells(keptGrades, true);
            mute.Restore();
            m_doc.SetModifiedFlag(keptModified);
            // The document was detached from the file it was read from: nothing may keep that file locked.
            if (openedOtherFile)
                ReleaseLock();
            return false;
        }
        group.End();
    }

    std::optional<DocBusyCursor> busy(std::in_place);
    YearSchedule& plan = *m_doc.GetYearSchedule();
    const int periods = std::clamp(settings->periodsPerDay, 1, 9);
    settings->weekPatternCount = std::clamp(settings->weekPatternCount, 1, CTavorinDoc::kWeekPatternCount);
    const int oldPeriods = static_cast<int>(plan.GetHourNum());

    ClearTransientState();
    ResetMatrices(fresh);
    if (fresh) {
        for (HeaderCellListBase* list :
             std::initializer_list<HeaderCellListBase*>{m_doc.GetHourTypeList().get(), m_doc.GetSubjectList().get(),
                                                        m_doc.GetTeacherList().get(), m_doc.GetRoomList().get()})
            list->Clear();
        m_doc.GetWarningConditions().Clear();
        // A year made from nothing is nobody's protected file; only a take-over keeps the password.
        m_doc.GetPasswordState() = (m_fileIO ? m_fileIO->Password() : DocPassword()).NoPassword();
    } else {
        AdjustPeriods(periods, oldPeriods);
    }
    plan.SetHourNum(static_cast<unsigned>(periods));

    CTavorinDoc::HourTypeList& hourTypes = *m_doc.GetHourTypeList();
    const bool builtHourTypes = hourTypes.GetCount() == 0;
    if (builtHourTypes)
        hourTypes.SetCells(defaults.MakeHourTypes(periods, CTavorinDoc::kMaxHourTypeCount), true);
    if (m_doc.GetSubjectList()->GetCount() == 0)
        m_doc.GetSubjectList()->SetCells(defaults.MakeSubjects(hourTypes.GetCells(), periods), false);

    m_doc.SetWeekPatternCount(settings->weekPatternCount, false);
    plan.InitCalendar(m_doc.GetMatrixYearSchedule(), settings->schoolYear, grades.GetCount(), nullptr);
    // A timetable whose hour types were only made now has nothing to keep.
    if (fresh || builtHourTypes)
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
            m_doc.GetTeacherSchedule(i)->InitEmpty(i);
    BuildHourList(periods);
    ApplyDates(*settings);

    {
        DocEdit edit(m_doc);
        RebuildTeacherHourMatrices(plan.GetStartDate(), plan.GetEndDate());
        m_doc.SetEditLock(kEditLockNewYear);
        m_doc.SetViewMatrixType(0);
        m_doc.NotifyDocumentReset();
        busy.reset();
        ShowMasterListEditor();
        plan.InitCalendar(m_doc.GetMatrixYearSchedule(), settings->schoolYear, grades.GetCount(),
                          m_doc.GetMatrixYearHour());
    }
    return true;
}

void DocNewYear::AdjustPeriods(int periods, int oldPeriods)
{
    // Slots are found by name: a list whose slots stand elsewhere loses no other hour type. Removing
    // happens while the year still has the old count, so the document takes none of them for the hour
    // type of a shared subject.
    CTavorinDoc::HourTypeList& hourTypes = *m_doc.GetHourTypeList();
    CellVector inserted;
    for (int weekday = 5; weekday >= 1; --weekday) {
        if (periods < oldPeriods) {
            for (int period = oldPeriods - 1; period >= periods; --period) {
                const int index = hourTypes.IndexOfName(DayHourText(weekday, period));
                if (index >= 0)
                    hourTypes.DoDelete(static_cast<unsigned>(index), nullptr);
            }
        } else if (periods > oldPeriods) {
            const int last = hourTypes.IndexOfName(DayHourText(weekday, oldPeriods - 1));
            unsigned at = last >= 0 ? static_cast<unsigned>(last + 1)
                                    : std::min(static_cast<unsigned>(weekday * oldPeriods), hourTypes.GetCount());
            for (int period = oldPeriods; period < periods; ++period) {
                auto slot = std::make_shared<CellHourType>(DayHourText(weekday, period));
                if (hourTypes.DoInsert(at, slot, nullptr, false)) {
                    inserted.push_back(slot);
                    ++at;
                }
            }
        }
    }
    // The timetables gave the new columns bare placeholders: make them the teacher's free periods,
    // as an empty timetable has them and as they read back from the file.
    for (int pattern = 0; pattern < CTavorinDoc::kWeekPatternCount; ++pattern) {
        MatrixBase2& timetable = *m_doc.GetTeacherScheduleMatrix(pattern);
        const unsigned rows = timetable.GetRowCount();
        for (const CellPtr& slot : inserted) {
            const int col = hourTypes.IndexOf(slot.get());
            for (unsigned row = 0; col >= 0 && row < rows; ++row) {
                const CPoint pos(col, static_cast<int>(row));
                if (timetable.IsValidPos(pos))
                    timetable.DoSetCell(pos, CellClass2::Make(timetable.GetRowHeaderCell(pos), CellPtr(), CellPtr()));
            }
        }
    }
}

void DocNewYear::ClearTransientState()
{
    m_doc.ClearSelection();
    m_doc.GetCommandManager().Clear();
    m_doc.GetClipboardCells().clear();
    m_doc.ClearInternalClipboard();
    m_doc.ClearDragMarks();
}

void DocNewYear::ResetMatrices(bool fresh)
{
    m_doc.GetMatrixTeacherHour()->Reset();
    m_doc.GetMatrixTeacherHourPlan()->Reset();
    m_doc.GetMatrixYearHour()->Reset();
    // Holding places go in both cases: what they hold belongs to the dates of the old year.
    m_doc.GetWorkArea(0)->Reset();
    m_doc.GetWorkArea(1)->Reset();
    if (fresh) {
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
            m_doc.GetTeacherScheduleMatrix(i)->Reset();
        m_doc.GetMatrixYearSchedule()->Reset();
    }
    m_doc.GetWeekList()->Clear();
    m_doc.ResetSubjectRoomList();
    // A new year counts its classes afresh: the class-by-subject corrections stay with the old one (the
    // pairs' go over to the new year's pairs of the same items).
    m_doc.ClearClassCorrections();
}

void DocNewYear::BuildHourList(int periods)
{
    CellVector hours;
    for (const YearSchedule::DayInfo& day : m_doc.GetYearSchedule()->GetDayList()) {
        if (ParseDayOfWeek(day.GetFldText(YearScheduleFiledType::FLD_DAYOFWEEK)) == DAYOF_NULL)
            continue;
        const Date date = day.GetDate();
        for (int period = 1; period <= periods; ++period)
            hours.push_back(std::make_shared<CellHour2>(date, period));
    }
    m_doc.GetHourList()->SetCells(hours, true);
}

void DocNewYear::ApplyDates(const NewYearSettings& settings)
{
    const YearSchedule& plan = *m_doc.GetYearSchedule();
    const Date first = plan.GetStartDate();
    m_doc.SetCurrentDate(first);
    m_doc.SetSumStartDate(first);
    m_doc.SetSumEndDate(plan.GetEndDate());
    m_doc.SetSumPeriodType(DocDateRules::SUM_YEAR);
    // The teacher-schedule range of the old year would name days the new one does not have.
    m_doc.SetTeacherScheduleRangeType(DocDateRules::RANGE_WHOLE_YEAR);
    m_doc.SetTeacherScheduleDateStart(first);
    m_doc.SetTeacherScheduleDateEnd(plan.GetEndDate());
    m_doc.SetWeekPatternCount(settings.weekPatternCount, true);
    m_doc.SetTerms(settings.termCount, settings.terms);
    m_doc.InvalidateHourCells(-1);
    m_doc.InvalidateHourTypeCells(-1);
    m_doc.RebuildDerivedHeaders();
    m_doc.RebuildStandardHours();
}

void DocNewYear::RebuildTeacherHourMatrices(const Date& start, const Date& end)
{
    DocBusyCursor busy;
    YearSchedule& plan = *m_doc.GetYearSchedule();
    const int periods = static_cast<int>(plan.GetHourNum());
    if (m_doc.GetHourList()->GetCount() == 0)
        BuildHourList(periods);
    const int firstDay = plan.GetDayIdx(start.GetTime());
    const int lastDay = plan.GetDayIdx(end.GetTime());
    const int endDay = lastDay < 0 ? -1 : lastDay + 1;

    CellGrid filled;
    DocImportExport(m_doc).SetImportedHoursForDays(filled, firstDay, endDay);

    const std::shared_ptr<MatrixTeacherHour2>& actual = m_doc.GetMatrixTeacherHour();
    const std::shared_ptr<MatrixTeacherHour2>& planned = m_doc.GetMatrixTeacherHourPlan();
    const size_t rows = m_doc.GetTeacherList()->GetCount();
    const size_t cols = m_doc.GetHourList()->GetCount();
    const int firstCol = std::max(firstDay, 0) * periods;
    const int endCol = std::max(endDay, 0) * periods;
    CellGrid actualGrid(rows, CellRow(cols));
    CellGrid plannedGrid(rows, CellRow(cols));
    auto cloneOf = [](const CellPtr& cell) { return cell ? cell->Clone() : CellPtr(); };
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < cols; ++x) {
            const CPoint pos(static_cast<int>(x), static_cast<int>(y));
            if (static_cast<int>(x) >= firstCol && static_cast<int>(x) < endCol) {
                const CellPtr lesson = y < filled.size() && x < filled[y].size() ? filled[y][x] : CellPtr();
                actualGrid[y][x] = lesson;
                plannedGrid[y][x] = cloneOf(lesson);
            } else {
                actualGrid[y][x] = cloneOf(actual->GetCellPtr(pos));
                plannedGrid[y][x] = cloneOf(planned->GetCellPtr(pos));
            }
        }
    actual->Init(m_doc.GetHourList(), m_doc.GetTeacherList(), actualGrid, std::make_shared<CellClass2>());
    planned->Init(m_doc.GetHourList(), m_doc.GetTeacherList(), plannedGrid, std::make_shared<CellClass2>());

    m_doc.SetCurrentDate(plan.GetStartDate());
    m_doc.SetSumStartDate(plan.GetStartDate());
    m_doc.SetSumEndDate(plan.GetEndDate());
    m_doc.InvalidateHourCells(-1);
    m_doc.InvalidateHourTypeCells(-1);
    m_doc.GetCommandManager().Clear();
    m_doc.RebuildDerivedHeaders();
    m_doc.SetModifiedFlag();
    m_doc.NotifyDocumentReset();
}

void DocNewYear::ShowMasterListEditor()
{
    DocDialog(&DocDialogs::masterListEditor, m_doc);
}

void DocNewYear::Finish()
{
    const std::string title = m_doc.GetYearSchedule()->GetWarekiNendoFullText() + " 無題";
    ReleaseLock();
    m_doc.ClearPathName();
    m_doc.SetTitle(title);
}

void DocNewYear::ReleaseLock()
{
    if (m_fileIO)
        m_fileIO->ReleaseLock();
}
