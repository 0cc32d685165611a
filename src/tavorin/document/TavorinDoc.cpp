/*
 * Builds the document's matrices, lists and schedules, empties them for new contents, tears them
 * down, and answers lookups of master cells, periods and timetables. The constructor wires
 * everything together once; a reset keeps the matrix and list objects, and so their receivers, but
 * makes the schedules again. New contents are filled in between ResetContents and FinishLoading,
 * which rebuilds what is derived from them. Undo and Redo go through the command manager and then
 * bring the selection and the windows up to date.
 */
#include "TavorinDoc.h"

#include "DocNewYear.h"
#include "DocShell.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "Log.h"
#include "RecentFileList.h"

namespace {

// Not owned. The first document constructed claims it, and that document's destructor clears it.
CTavorinDoc* g_activeDoc = nullptr;

} // namespace

CTavorinDoc* GetActiveDoc() { return g_activeDoc; }

// Sets both the pointer that windows use and the one behind DocumentServices; setting one alone
// would let windows and model work on different documents.
void SetActiveDoc(CTavorinDoc* doc)
{
    g_activeDoc = doc;
    SetActiveDocServices(doc);
}

int GetPeriodsPerDay()
{
    // Matches the 6 that CreateSchedules gives a fresh year plan, so callers see the same count
    // with no document and with an empty one.
    return g_activeDoc ? g_activeDoc->GetPeriodsPerDay() : 6;
}

// ---------------------------------------------------------------------------------------------------
// Construction and teardown

CTavorinDoc::CTavorinDoc()
{
    m_password = DocPassword().NoPassword();
    // The order matters: RegisterReceivers dereferences both matrices and lists, and the
    // corrections it hands to the summaries are made in CreateLists.
    CreateMatrices();
    CreateLists();
    RegisterReceivers();

    const DocDisplaySettings settings = DocDisplaySettings::Read();
    // Nobody listens yet: the binding follows the stored type without telling anyone. A value that
    // names no view is kept until it is changed.
    m_viewType = settings.viewMatrixType;
    // Needs the matrices made above, since it chooses among them.
    ApplyViewBinding(m_viewType);
    m_workAreaDistType = settings.workAreaDistType;
    m_drawSumOffsetType = settings.drawSumOffsetType;
    m_drawAllCell = settings.drawAllCell;
    m_drawTeacher = settings.drawTeacher;
    m_drawRoom = settings.drawRoom;
    m_drawTeacherRoom = settings.drawTeacherRoom;

    m_warningConditions.Clear();
    // The schedules share the lists, so they can be made only after CreateLists.
    CreateSchedules();

    m_fontSize = settings.fontSize;
    m_sumPeriodType = DocDateRules::SUM_YEAR;
    SettingInfo::Instance().AddReceiver(this);
    m_rememberedAnswers = {-1, -1, -1};
    // A further document made while one is active, such as a temporary one, does not take its
    // place; SetActiveDoc has to be called for that.
    if (!g_activeDoc)
        SetActiveDoc(this);
}

// Takes the document out of reach before its members die: first the lock file, then the global
// pointer, then the cells held by selection and undo history, and last the links from summaries
// back into the document. The summaries are shared pointers, so a window can still hold one after
// this body ends.
CTavorinDoc::~CTavorinDoc()
{
    if (m_fileIO)
        m_fileIO->ReleaseLock();
    // The cells that die with the lists must not re-bind their references through a dying document.
    if (g_activeDoc == this)
        SetActiveDoc(nullptr);
    m_selection.clear();
    m_carriedSelection.clear();
    m_copiedSelection.clear();
    // Undo commands can hold cells, so they go while the lists and matrices still exist.
    m_commandManager.Clear();
    // A window may keep the summary longer than the plan it counts, and the other summaries longer than
    // the document whose corrections (and pair watch) they read.
    m_sumYearSchedule->Unbind();
    m_sumTeacherSubject->SetCorrectionHost(nullptr);
    m_sumRoomSubject->SetCorrections(nullptr);
    m_sumSubjectRoomWeek->SetCorrections(nullptr);
    m_sumTeacherSubject->SetCorrections(nullptr);
}

// Runs once per document: the timetable matrices are appended, so a second call would leave six in
// a vector meant for three.
void CTavorinDoc::CreateMatrices()
{
    m_matrixYearHour = std::make_shared<MatrixYearHour>();
    m_matrixTeacherHour = std::make_shared<MatrixTeacherHour2>();
    for (int i = 0; i < kWeekPatternCount; ++i)
        m_matrixTeacherSchedules.push_back(std::make_shared<MatrixTeacherSchedule>());
    m_currentMatrix = m_matrixTeacherHour;
    // The plan shares the lessons of the actual matrix and is never edited.
    m_matrixTeacherHourPlan = std::make_shared<MatrixTeacherHour2>(true);
    m_workAreas[0] = std::make_shared<MatrixWorkAreaList2>();
    m_workAreas[1] = std::make_shared<MatrixWorkAreaList2>();
    m_sumRoomSubject = std::make_shared<MatrixSumRoomSubject2>();
    m_sumTeacherSubject = std::make_shared<MatrixSumTeacherSubject>();
    m_sumSubjectRoomWeek = std::make_shared<MatrixSumSubjectRoomWeek>();
    m_matrixYearSchedule = std::make_shared<MatrixYearSchedule>();
    m_sumYearSchedule = std::make_shared<MatrixYearScheduleSum>();
    m_currentWorkArea = m_workAreas[0];
}

// Makes empty lists that live as long as the document. Later resets clear their cells but keep the
// objects, so the raw pointers given to the teacher list, the corrections and the pair watch stay
// valid.
void CTavorinDoc::CreateLists()
{
    m_dateList = std::make_shared<DateList>();
    m_hourTypeList = std::make_shared<HourTypeList>();
    m_hourList = std::make_shared<HeaderHourCellList>();
    m_simpleHourList = std::make_shared<SimpleHourList>();
    m_weekdayList = std::make_shared<WeekdayList>();
    m_roomList = std::make_shared<RoomList>();
    m_subjectList = std::make_shared<SubjectList>();
    m_teacherList = std::make_shared<TeacherList>();
    // Lessons, summary places and pairs name these: what leaves them must stop standing for itself.
    for (HeaderCellListBase* list : {static_cast<HeaderCellListBase*>(m_roomList.get()),
                                     static_cast<HeaderCellListBase*>(m_subjectList.get()),
                                     static_cast<HeaderCellListBase*>(m_teacherList.get())})
        list->SetMarksLeavers(true);
    m_teacherList->SetSubjectList(m_subjectList.get());
    m_teacherList->SetRoomList(m_roomList.get());
    m_weekList = std::make_shared<WeekList>();
    // Two subjects of one short name give pairs of one name: the pair list keeps them apart by triple.
    m_subjectRoomList = std::make_shared<HeaderCellListBase>(std::make_shared<CellSubjectRoom>(), false);
    // Nothing has been paired yet; the stale mark leaves the work to the first
    // BuildSubjectRoomList.
    m_subjectRoomStale = true;
    m_yearTypeList = std::make_shared<GradeList>();
    // Built from references to these three lists, so it comes after them, and the lists must not
    // be replaced while it exists.
    m_corrections = std::make_unique<Corrections>(*m_teacherList, *m_roomList, *m_subjectList);
}

// Connects what CreateMatrices and CreateLists made. The document listens to its matrices and
// lists so that one edit can update dependent data; the plan matrix gets no receiver here, but the
// pair watch follows it beside the actual one.
void CTavorinDoc::RegisterReceivers()
{
    m_sumRoomSubject->SetCorrections(m_corrections.get());
    m_sumSubjectRoomWeek->SetCorrections(m_corrections.get());
    m_sumTeacherSubject->SetCorrections(m_corrections.get());
    m_matrixTeacherHour->AddReceiver(this);
    for (const auto& matrix : m_matrixTeacherSchedules)
        matrix->AddReceiver(this);
    m_matrixYearSchedule->AddReceiver(this);
    m_sumRoomSubject->AddReceiver(this);
    m_sumTeacherSubject->AddReceiver(this);
    m_sumSubjectRoomWeek->AddReceiver(this);
    m_sumYearSchedule->AddReceiver(this);
    m_matrixYearHour->AddReceiver(this);
    m_workAreas[0]->AddReceiver(this);
    m_workAreas[1]->AddReceiver(this);

    m_yearTypeList->AddReceiver(this);
    m_teacherList->AddReceiver(this);
    m_subjectList->AddReceiver(this);
    m_hourTypeList->AddReceiver(this);
    m_roomList->AddReceiver(this);
    // Not a receiver of the hour list for the document's rules: only its period lookup follows it.
    m_hourList->AddReceiver(this);
    m_subjectRoomWatch.Watch(m_matrixTeacherHour.get(), m_matrixTeacherHourPlan.get(), m_teacherList.get(),
                             m_roomList.get(), m_subjectList.get());
    // The limits belong to the list objects, which a reset clears without replacing, so they are
    // set just this once.
    m_yearTypeList->SetMaxCount(kMaxGradeCount);
    m_hourTypeList->SetMaxCount(kMaxHourTypeCount);
    m_teacherList->SetMaxCount(kMaxMasterCount);
    m_roomList->SetMaxCount(kMaxMasterCount);
    m_subjectList->SetMaxCount(kMaxMasterCount);
}

// Makes an empty year plan and one timetable for each week pattern over the document's existing
// lists. ResetContents calls it too, so a pointer to a schedule taken before a reset still refers
// to the old year's object.
void CTavorinDoc::CreateSchedules()
{
    m_yearSchedule = std::make_shared<YearSchedule>(m_hourTypeList, m_yearTypeList, m_dateList);
    m_yearSchedule->SetYearNum(7);
    m_yearSchedule->SetHourNum(6);
    // Emptied first because every reset comes through here again; otherwise the new timetables
    // would be appended behind the old ones.
    m_teacherSchedules.clear();
    for (int i = 0; i < kWeekPatternCount; ++i)
        m_teacherSchedules.push_back(std::make_shared<TeacherSchedule>(
            this, m_teacherList, m_roomList, m_subjectList, m_hourList, m_hourTypeList, m_yearTypeList));
}

// Puts back the plain values a file or a new year brings with it. View type, font size and the
// drawing flags are left alone, as they come from the user's settings and outlast a change of
// document.
void CTavorinDoc::ResetDocumentData()
{
    m_password = DocPassword().NoPassword();
    m_termCount = 0;
    m_terms.clear();
    m_currentDate = Date();
    m_sumPeriodType = DocDateRules::SUM_YEAR;
    m_sumStart = Date();
    m_sumEnd = Date();
    m_scheduleStart = Date();
    m_scheduleEnd = Date();
    m_scheduleRangeType = DocDateRules::RANGE_WHOLE_YEAR;
    m_weekPatternIndex = 0;
    m_editLock = 0;
    m_moveLimitSuspended = false;
    m_customCountSubjects.clear();
    m_unclaimedTags.clear();
    m_carriedSelection.clear();
    for (const auto& matrix : m_matrixTeacherSchedules)
        matrix->SetSharedCells(false);
    m_workAreas[1]->SetSharedCells(false);
}

// Works from the outside in: first what refers to cells (selection, history, clipboard, marks),
// then the matrices, then the lists, and last the plain values and the pair list. Turning this
// order round would leave references or grids pointing at rows that are gone.
bool CTavorinDoc::ResetContents()
{
    // The flag sits on the cells themselves, so it is taken off while the records still say which
    // cells carry it.
    SetSelectOfSelCellInfos(m_selection, false);
    m_selection.clear();
    m_commandManager.Clear();
    m_clipboardCells.clear();
    m_copiedSelection.clear();
    m_clipboardText.clear();
    m_lastPutText.clear();
    ClearDragMarks();
    ClearSwapMarks();
    m_referenceMap.clear();
    // The corrections belong to the contents that go; the next contents bring their own.
    m_corrections->Clear();
    m_previousSubjectRooms.clear();
    // Read now, because ResetSubjectRoomList at the end empties the list that the answer is about.
    const bool pairsHeld = m_subjectRoomList->GetCount() != 0;

    // Everything below is replaced by what comes next, and none of it may be seen by it: the matrices
    // let go of their lists before the lists are emptied, so no grid outlives its rows.
    const bool wasGuarded = m_guard;
    // The former value is put back afterwards instead of false, so a reset inside an already
    // guarded operation does not lift the outer guard.
    m_guard = true;
    // What they count is replaced below; they are bound again once the new contents are in place.
    UnbindSummaries();
    {
        // Both dated timetables go: their lessons are counted once, when both are empty.
        SubjectRoomWatch::DeferScope countOnce(m_subjectRoomWatch);
        for (const MatrixPtr& matrix :
             std::initializer_list<MatrixPtr>{m_matrixTeacherHour, m_matrixTeacherHourPlan, m_matrixYearHour,
                                              m_matrixYearSchedule, m_workAreas[0], m_workAreas[1], m_sumRoomSubject,
                                              m_sumTeacherSubject, m_sumSubjectRoomWeek, m_sumYearSchedule})
            matrix->Reset();
        // Ended by hand so that the count runs here, with the timetables reset but the master
        // lists still filled.
        countOnce.End();
    }
    for (const auto& matrix : m_matrixTeacherSchedules)
        matrix->Reset();
    // The week list and the pair list are missing here on purpose of order: they are derived from
    // other data and are emptied further down, once the guard is back to its former state.
    for (HeaderCellListBase* list :
         std::initializer_list<HeaderCellListBase*>{m_yearTypeList.get(), m_teacherList.get(), m_subjectList.get(),
                                                    m_roomList.get(), m_hourTypeList.get(), m_hourList.get(),
                                                    m_dateList.get(), m_simpleHourList.get(), m_weekdayList.get()})
        list->Clear();
    // Its values are indexes into the hour list just emptied.
    m_periodIndex.clear();
    CreateSchedules();
    m_guard = wasGuarded;

    m_warningConditions.Clear();
    m_weekList->Clear();
    ResetDocumentData();
    ResetSubjectRoomList();
    return pairsHeld;
}

// Cuts the matrices off from whoever listens to them and stops the document from following its
// master lists. The objects themselves stay alive, so a window that still holds a matrix can read
// it but gets no more events from it.
void CTavorinDoc::ReleaseModel()
{
    for (const MatrixPtr& matrix :
         std::initializer_list<MatrixPtr>{m_matrixYearHour, m_sumYearSchedule, m_sumTeacherSubject, m_sumSubjectRoomWeek,
                                          m_sumRoomSubject, m_workAreas[0], m_workAreas[1], m_matrixTeacherHour,
                                          m_matrixYearSchedule})
        matrix->RemoveAllReceivers();
    for (const auto& matrix : m_matrixTeacherSchedules)
        matrix->RemoveAllReceivers();
    m_subjectRoomWatch.Watch(nullptr, nullptr, nullptr, nullptr, nullptr);
    UnbindSummaries();
    // Forgetting that they were handed out keeps a later rebinding from tying them to sources that
    // are being released.
    m_summaryHandedOut.fill(false);
    m_teacherList->RemoveReceiver(this);
    m_roomList->RemoveReceiver(this);
    m_subjectList->RemoveReceiver(this);
}

// Can run more than once: the clearing and the lock release are repeated harmlessly, while saving
// the settings and releasing the model happen on the first call alone.
void CTavorinDoc::ClearAll()
{
    ClearSelection();
    m_commandManager.Clear();
    m_clipboardCells.clear();
    m_selection.clear();
    m_copiedSelection.clear();
    m_clipboardText.clear();
    m_lastPutText.clear();
    ClearDragMarks();
    m_referenceMap.clear();

    // A second call (frame destruction, then final release) finds the settings saved already.
    if (!m_settingsSaved) {
        // Set before the work, so a call that comes back in here while the settings are saved or
        // the model is released skips this block.
        m_settingsSaved = true;
        Log trace("CTavorinDoc::~CTavorinDoc", true, false);
        // With no per-user profile installed nothing is saved, but the model is still released.
        if (IniFile* ini = DocUserSettings()) {
            SettingInfo::Instance().Save(*ini);
            ini->Save();
        }
        SettingInfo::Instance().RemoveReceiver(this);
        ReleaseModel();
        for (const char* line : {"HeaderClear4End", "HeaderClear5nd", "HeaderClear6End", "HeaderClear7End",
                                 "HeaderClear8End"})
            trace.Write("%s", line);
    }
    if (m_fileIO)
        m_fileIO->ReleaseLock();
    ClearPathName();
}

// The order carries the dependencies: the range type is settled against the new terms first, then
// the derived headers and standard hours are rebuilt. The sum period is updated without a notice
// of its own, because the reset event at the end makes the windows read everything anew.
void CTavorinDoc::FinishLoading()
{
    SetTeacherScheduleRangeType(CheckTermRangeType(m_scheduleRangeType));
    InvalidateHourCells(-1);
    InvalidateHourTypeCells(-1);
    RebuildDerivedHeaders();
    RebuildStandardHours();
    UpdateSumPeriod(false);
    NotifyDocumentReset();
}

// ---------------------------------------------------------------------------------------------------
// File > New, Open, Save

bool CTavorinDoc::CreateNewYear(bool)
{
    return DocNewYear(*this, m_fileIO).CreateNewYear();
}

// The first call offers the start choice: 1 to 4 open a recent file, 5 shows the open dialog, and
// any other number starts the new-year flow. Later calls go straight to that flow. The answer is
// true even when an open or the flow fails or is cancelled, so callers cannot learn the outcome
// from it.
bool CTavorinDoc::OnNewDocument()
{
    if (m_firstNew) {
        // Cleared before the dialog, so cancelling it also uses up the one start choice.
        m_firstNew = false;
        RecentFileList* recent = GetRecentFileList();
        const std::vector<std::string> offered = recent ? recent->GetEntries() : std::vector<std::string>();
        const std::optional<int> choice = DocDialog(&DocDialogs::chooseStart, offered);
        // Cancel leaves at once: the document stays as it is and no reset event goes out.
        if (!choice)
            return true;
        // Choices count from 1 and the list from 0: choice 2 reads Get(1), the entry stored as
        // File2. An entry that does not exist comes back empty and opens nothing.
        if (*choice >= 1 && *choice <= 4) {
            // The normal open of that path, so that path, title, recent files and lock agree; a failure
            // leaves an untitled, empty document.
            const std::string path = recent ? recent->Get(static_cast<size_t>(*choice - 1)) : std::string();
            if (!path.empty())
                OpenDocumentFile(path);
        } else if (*choice == 5) {
            FileOpen();
        } else {
            CreateNewYear(*choice == -1);
        }
    } else {
        CreateNewYear(false);
    }
    m_rememberedAnswers = {-1, -1, -1};
    NotifyDocumentReset();
    return true;
}

bool CTavorinDoc::PrepareOpen(const std::string& path)
{
    return m_fileIO && m_fileIO->PrepareRead(path);
}

// The document is emptied before the file layer is even looked at, so a missing layer also ends
// with an empty document. PrepareOpen is the place to refuse while the old contents are still
// there.
bool CTavorinDoc::OnOpenDocument(const std::string& path)
{
    ResetContents();
    m_rememberedAnswers = {-1, -1, -1};
    if (!m_fileIO || !m_fileIO->Read(*this, path)) {
        // A read that fails halfway may have filled some lists already; the second reset throws
        // those away.
        ResetContents();
        return false;
    }
    return true;
}

bool CTavorinDoc::OnSaveDocument(const std::string& path)
{
    return m_fileIO && m_fileIO->Write(*this, path);
}

// ---------------------------------------------------------------------------------------------------
// Master lists

HeaderCellListPtr CTavorinDoc::GetHeaderCellList(int kind)
{
    // The pair list and the week list are built on request, so merely asking for them, or for a
    // count, name or index in them through the methods below, can do work and change the document.
    // An unknown kind gives null, which those methods turn into an empty cell, 0 or -1.
    switch (kind) {
    case CellKind::Subject: return m_subjectList;
    case CellKind::Room: return m_roomList;
    case CellKind::Teacher: return m_teacherList;
    case CellKind::Hour: return m_hourList;
    case CellKind::HourType: return m_hourTypeList;
    case CellKind::SubjectRoom: BuildSubjectRoomList(); return m_subjectRoomList;
    case CellKind::Week: BuildWeekList(); return m_weekList;
    case CellKind::YearType: return m_yearTypeList;
    case CellKind::Date: return m_dateList;
    case CellKind::FldName: return GetFieldNameList();
    default: return {};
    }
}

std::shared_ptr<HeaderCellListT<CellFldName>> CTavorinDoc::GetFieldNameList() const
{
    // The matrix is brought up to date first, so the columns are not read from before a pending
    // change.
    if (m_matrixYearSchedule)
        m_matrixYearSchedule->Update();
    return m_yearSchedule->GetFldNameListPtr();
}

CellPtr CTavorinDoc::FindMasterCell(int kind, const std::string& name)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? list->GetCellByName(name) : CellPtr();
}

// Fills the lookup in one pass over the hour list. An empty map means "not built", so clearing it
// is all that is needed to have it made again.
void CTavorinDoc::EnsurePeriodIndex()
{
    if (!m_periodIndex.empty())
        return;
    const CellVector& cells = m_hourList->GetCells();
    // The index counts every cell of the list, including those skipped for not being a CellHour2,
    // so it fits GetCells directly. When two cells share a date and period, emplace keeps the
    // first.
    for (size_t i = 0; i < cells.size(); ++i)
        if (const auto* hour = dynamic_cast<const CellHour2*>(cells[i].get()))
            m_periodIndex.emplace(std::make_pair(hour->GetDate().GetTime(), hour->GetPeriod()), static_cast<int>(i));
}

// Finds the hour cell of a date and period without walking the list, and gives null when there is
// none.
CellPtr CTavorinDoc::FindPeriodCell(std::int64_t dateTime, int period)
{
    EnsurePeriodIndex();
    const CellVector& cells = m_hourList->GetCells();
    auto it = m_periodIndex.find({dateTime, period});
    // The bounds check comes before the cell is touched, as the list may have become shorter since
    // the index was made.
    if (it == m_periodIndex.end() || static_cast<size_t>(it->second) >= cells.size())
        return {};
    // A list changed while muted sends no event: check the hit before trusting it.
    const auto* hour = dynamic_cast<const CellHour2*>(cells[static_cast<size_t>(it->second)].get());
    if (!hour || hour->GetDate().GetTime() != dateTime || hour->GetPeriod() != period) {
        // One wrong hit makes the other entries doubtful too, so the whole lookup goes; this call
        // answers null and the next one builds it afresh.
        m_periodIndex.clear();
        return {};
    }
    return cells[static_cast<size_t>(it->second)];
}

int CTavorinDoc::GetMasterCount(int kind)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? static_cast<int>(list->GetCount()) : 0;
}

int CTavorinDoc::IndexOfMasterName(int kind, const std::string& name)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? list->IndexOfName(name) : -1;
}

CellPtr CTavorinDoc::GetMasterCell(int kind, int index)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    // The negative test must come before the cast, which would turn -1 into a very large number.
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return {};
    return list->GetCells()[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------------
// Matrices and schedules

const std::shared_ptr<TeacherSchedule>& CTavorinDoc::GetTeacherSchedule(int index) const
{
    // Here -1 falls back to pattern 0 like any other index out of range; it does not mean the
    // current pattern, as it does in GetTeacherScheduleMatrix.
    return m_teacherSchedules[index >= 0 && index < kWeekPatternCount ? static_cast<size_t>(index) : 0];
}

std::shared_ptr<MatrixTeacherSchedule>& CTavorinDoc::GetTeacherScheduleMatrix(int index)
{
    // Resolved before the range check below, so the current pattern is checked like an index
    // passed in.
    if (index == -1)
        index = m_weekPatternIndex;
    return m_matrixTeacherSchedules[index >= 0 && index < kWeekPatternCount ? static_cast<size_t>(index) : 0];
}

int CTavorinDoc::GetPeriodsPerDay()
{
    return static_cast<int>(m_yearSchedule->GetHourNum());
}

// ---------------------------------------------------------------------------------------------------
// Undo history

void CTavorinDoc::SendUndoRedoEvents()
{
    // The timetable matrices and the year schedule are not in this list; it covers the holding
    // places, the summaries and the year-hour matrix.
    for (MatrixBase2* matrix : std::initializer_list<MatrixBase2*>{
             m_workAreas[0].get(), m_workAreas[1].get(), m_sumRoomSubject.get(), m_sumTeacherSubject.get(),
             m_sumSubjectRoomWeek.get(), m_sumYearSchedule.get(), m_matrixYearHour.get()})
        Send(&CTavorinDocReceiver::OnMatrixUndoRedo, this, matrix);
}

// Refuses while a command group is open, since its commands are not yet one complete step. True
// means that a step was undone and the windows were told.
bool CTavorinDoc::Undo()
{
    if (m_commandManager.IsGroupOpen() || !m_commandManager.CanUndo())
        return false;
    DocBusyCursor busy;
    if (!m_commandManager.Undo())
        return false;
    // The selection is refreshed before the events go out, so windows that redraw on them find it
    // matching the cells now in place.
    RefreshSelection();
    SendUndoRedoEvents();
    // Going back is a change as well: the contents may now differ from the file last saved.
    SetModifiedFlag();
    return true;
}

// The mirror of Undo, with the same refusals and the same order of selection, events and modified
// flag.
bool CTavorinDoc::Redo()
{
    if (m_commandManager.IsGroupOpen() || !m_commandManager.CanRedo())
        return false;
    DocBusyCursor busy;
    if (!m_commandManager.Redo())
        return false;
    RefreshSelection();
    SendUndoRedoEvents();
    SetModifiedFlag();
    return true;
}
