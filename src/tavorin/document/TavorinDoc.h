#pragma once

#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellPosition.h"
#include "CommandManager.h"
#include "DocDateRange.h"
#include "DocPassword.h"
#include "DocPlacementRules.h"
#include "DocumentBase.h"
#include "DocumentServices.h"
#include "EventSender.h"
#include "HeaderCellListBase.h"
#include "HeaderCellListT.h"
#include "HeaderLists.h"
#include "MatrixKinds.h"
#include "MatrixSumHost.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixWorkAreaList2.h"
#include "MatrixYearScheduleSum.h"
#include "Corrections.h"
#include "SelCellInfo.h"
#include "SettingInfo.h"
#include "SubjectRoomWatch.h"
#include "TavorinDocReceiver.h"
#include "TeacherSchedule.h"
#include "TermInfo.h"
#include "WarningConditionManager.h"
#include "YearSchedule.h"
#include "YearScheduleHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The one document of a run: it owns every list, matrix, schedule and warning condition of one school
// year, the terms and date ranges, the view state, the selection and the undo history. Windows reach it
// through GetActiveDoc, listen to its CTavorinDocReceiver events and change its data through its
// operations. File > New and Open refill the same object (ResetContents first).
//
// It is also what the model asks of the open document (DocumentServices and the hosts of the summaries,
// the year plan, the timetables and the warning conditions), and it listens to its matrices, to five of
// its master lists and to the program-wide settings to keep dependent data in step (TavorinDocEvents.cpp).
class CTavorinDoc : public DocumentBase,
                    public DocumentServices,
                    public MatrixSumHost,
                    public YearScheduleHost,
                    public TeacherScheduleDocument,
                    public WarningConditionDocument,
                    public MatrixBase2EventReceiver,
                    public SettingInfoEventReceiver,
                    public HeaderCellListBaseEventReceiver,
                    public EventSenderT<CTavorinDoc, CTavorinDocReceiver> {
public:
    using MarkEntries = std::vector<std::pair<CPoint, CellPtr>>;
    using SubjectList = HeaderSubjectCellList;
    using TeacherList = HeaderTeacherCellList;
    using RoomList = HeaderCellListT<CellRoom2>;
    using HourTypeList = HeaderCellListT<CellHourType>;
    using GradeList = HeaderCellListT<CellYearType>;
    using DateList = HeaderCellListT<CellDate>;
    using WeekList = HeaderCellListT<CellWeek>;
    using SimpleHourList = HeaderCellListT<CellSimpleHour>;
    using WeekdayList = HeaderCellListT<CellSimpleDayOfWeek>;

    // A lesson stores each master index in one byte of the file.
    static constexpr int kMaxMasterCount = 255;
    static constexpr int kMaxGradeCount = 7;
    static constexpr int kMaxHourTypeCount = 60;
    static constexpr int kWeekPatternCount = 3;
    // Edit-lock values: above kEditLockLimit the timetables are read-only.
    static constexpr int kEditUnlocked = 128;
    static constexpr int kEditLocked = 144;
    static constexpr int kEditLockLimit = 143;

    // Becomes the active document when none is.
    CTavorinDoc();
    ~CTavorinDoc() override;
    CTavorinDoc(const CTavorinDoc&) = delete;
    CTavorinDoc& operator=(const CTavorinDoc&) = delete;

    // --- life cycle (TavorinDoc.cpp) ---
    // Empties the document for new contents, sends nothing. Beyond the selection, history, clipboard,
    // marks, grades, warning conditions and derived lists it drops everything the next document must not
    // inherit: master lists, matrices, year plan, timetables, terms, ranges, password, stray file tags.
    // Answers whether the pair list held cells.
    bool ResetContents();
    // Teardown when the main frame goes: saves the per-user settings once and releases the model.
    void ClearAll();
    // What a file reader or the new-year flow runs once the new contents are in place: re-checks the
    // stored range type against the terms, rebuilds the derived lists and tells every window.
    void FinishLoading();
    // The new-school-year flow (DocNewYear) over the installed file layer. The older workbook-based
    // flow of the start choice has no flow of its own and runs the same one.
    virtual bool CreateNewYear(bool fromWorkbook);
    // Command 32784: the flow started without File > New.
    void OnCreateNewYear() { CreateNewYear(false); }
    // The start-up File > New: the start choice once per run, then the new-year flow.
    bool OnNewDocument() override;
    bool IsFirstNew() const { return m_firstNew; }

    // Reads and writes the document file at a path; installed by the file layer. None installed: opening
    // and saving fail.
    class FileIO {
    public:
        virtual ~FileIO() = default;
        virtual bool Read(CTavorinDoc& doc, const std::string& path) = 0;
        virtual bool Write(CTavorinDoc& doc, const std::string& path) = 0;
        // Before the document empties itself for a read: false leaves the open document as it was.
        virtual bool PrepareRead(const std::string& path)
        {
            (void)path;
            return true;
        }
        // The last successful Read took the document from elsewhere than the file (the whole copy of
        // a save into it that was cut short): it is not yet saved there.
        virtual bool ReadIsUnsaved() const { return false; }
        // The lock file held for the open document goes with the model.
        virtual void ReleaseLock() {}
        // The password words the files are read and written with; the password command digests
        // under the same ones.
        virtual DocPassword Password() const { return DocPassword(); }
    };
    // Not owned: it outlives the document or is uninstalled first.
    void SetFileIO(FileIO* io) { m_fileIO = io; }
    // Every open starts from a full reset; a failed read leaves the document empty.
    bool PrepareOpen(const std::string& path) override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    bool IsUnsavedAfterOpen() const override { return m_fileIO && m_fileIO->ReadIsUnsaved(); }

    // --- master lists (TavorinDoc.cpp) ---
    HeaderCellListPtr GetHeaderCellList(int kind) override;
    CellPtr FindMasterCell(int kind, const std::string& name) override;
    CellPtr FindPeriodCell(std::int64_t dateTime, int period) override;
    int GetMasterCount(int kind) override;
    int IndexOfMasterName(int kind, const std::string& name) override;
    CellPtr GetMasterCell(int kind, int index) override;

    const std::shared_ptr<SubjectList>& GetSubjectList() const { return m_subjectList; }
    const std::shared_ptr<RoomList>& GetRoomList() const { return m_roomList; }
    const std::shared_ptr<TeacherList>& GetTeacherList() const { return m_teacherList; }
    const std::shared_ptr<HeaderHourCellList>& GetHourList() const { return m_hourList; }
    const std::shared_ptr<HourTypeList>& GetHourTypeList() const { return m_hourTypeList; }
    const std::shared_ptr<GradeList>& GetYearTypeListPtr() const { return m_yearTypeList; }
    HeaderCellListBase* GetYearTypeList() const { return m_yearTypeList.get(); }
    const std::shared_ptr<DateList>& GetDateList() const { return m_dateList; }
    const std::shared_ptr<WeekList>& GetWeekList() const { return m_weekList; }
    const std::shared_ptr<SimpleHourList>& GetSimpleHourList() const { return m_simpleHourList; }
    const std::shared_ptr<WeekdayList>& GetWeekdayList() const { return m_weekdayList; }
    // Pairs are unique by (teacher, class, subject), not by their run-together name.
    const HeaderCellListPtr& GetSubjectRoomList() const { return m_subjectRoomList; }
    bool IsSubjectRoomListStale() const { return m_subjectRoomStale; }
    const CellVector& GetPreviousSubjectRooms() const { return m_previousSubjectRooms; }
    // The column list of the year-schedule matrix.
    std::shared_ptr<HeaderCellListT<CellFldName>> GetFieldNameList() const;

    // --- matrices and schedules ---
    std::shared_ptr<MatrixYearSchedule>& GetMatrixYearSchedule() override { return m_matrixYearSchedule; }
    const std::shared_ptr<YearSchedule>& GetYearSchedule() const { return m_yearSchedule; }
    const std::shared_ptr<TeacherSchedule>& GetTeacherSchedule(int index) const;
    // -1: the current week pattern. Callers pass 0 to 2 or -1; anything else is taken as pattern 0.
    std::shared_ptr<MatrixTeacherSchedule>& GetTeacherScheduleMatrix(int index) override;
    const std::shared_ptr<MatrixTeacherHour2>& GetMatrixTeacherHour() const { return m_matrixTeacherHour; }
    const std::shared_ptr<MatrixTeacherHour2>& GetMatrixTeacherHourPlan() const { return m_matrixTeacherHourPlan; }
    const std::shared_ptr<MatrixYearHour>& GetMatrixYearHour() const { return m_matrixYearHour; }
    const std::shared_ptr<MatrixWorkAreaList2>& GetWorkArea(int index) const { return m_workAreas[index == 1 ? 1 : 0]; }
    const std::shared_ptr<MatrixSumRoomSubject2>& GetSumRoomSubjectMatrix() const { return m_sumRoomSubject; }
    const std::shared_ptr<MatrixSumTeacherSubject>& GetSumTeacherSubjectMatrix() const { return m_sumTeacherSubject; }
    const std::shared_ptr<MatrixSumSubjectRoomWeek>& GetSumSubjectRoomWeekMatrix() const { return m_sumSubjectRoomWeek; }
    // Hour types x grades of the year plan; counts once bound to the year-plan matrix and the plan.
    const std::shared_ptr<MatrixYearScheduleSum>& GetSumYearScheduleMatrix() const { return m_sumYearSchedule; }
    // What the main grid shows and the holding place beside it; both follow the view type.
    const MatrixPtr& GetCurrentMatrix() const { return m_currentMatrix; }
    const std::shared_ptr<MatrixWorkAreaList2>& GetCurrentWorkArea() const { return m_currentWorkArea; }
    WarningConditionManager& GetWarningConditions() { return m_warningConditions; }
    int GetPeriodsPerDay() override;

    // --- document data kept for the file ---
    DocPasswordState& GetPasswordState() { return m_password; }
    // Each answers false when the value stored already equals the one given.
    bool SetPasswordHint(const std::string& hint);
    bool SetPasswordDigest(std::uint32_t method, const std::vector<std::uint8_t>& digest);
    // Command 32929 (File > "パスワードを設定"): sets, changes or removes the password through the
    // installed password shell, after the current password when there is one (DocPasswordCommand.cpp).
    void OnSetPassword();
    // File > "エクセルファイル出力": the export dialog, through the shell.
    void OnExportXls();
    // The notices, the import dialog, then the chosen import (a path naming no file ends silently).
    void OnImportXls();
    // The plan update (the timetable lock with its application period's text, or the menu with none):
    // the way chosen in the plan-update dialog; false only when it was cancelled (DocPlanUpdate.cpp).
    bool UpdatePlan(const std::string& applyPeriod);
    // Both teacher-hour matrices again from the timetables over the teacher-schedule range; the undo
    // history is emptied. Always true.
    bool RebuildTeacherSchedules();
    static constexpr const char* kPlanUpdatedMessage = "更新しました。";
    static constexpr const char* kImportNotices[] = {
        "！！将来廃止予定です。！！\r\n廃止後はエクセル上で項目ごとに範囲コピー → タヴォリ君へ貼り付けを行うことで代用お願いいたします。",
        "※月報、週報、週日課表の備考、カスタム項目(1～4）は\r\n取り込みできません(これらの項目は現在の状態で残ります)。",
        "※校内行事、校外行事、週案行事、備考、日直欄は名称変更していても常にD,E,F,G,H列とみなし取り込みます。"};
    std::vector<std::string>& GetUnclaimedTags() { return m_unclaimedTags; }
    std::array<int, 3>& GetRememberedAnswers() { return m_rememberedAnswers; }
    bool IsMoveLimitSuspended() const { return m_moveLimitSuspended; }
    void SetMoveLimitSuspended(bool suspended) { m_moveLimitSuspended = suspended; }
    // The internal clipboard: copies made at the last copy or cut, one per entry of the copied
    // selection in its order (none for an entry without a cell), which a paste puts down; then the
    // cells of whole copied rows and columns, kept for the entries' references.
    CellVector& GetClipboardCells() { return m_clipboardCells; }
    std::vector<SelCellInfo>& GetCopiedSelection() { return m_copiedSelection; }

    // --- events and the document as receiver (TavorinDocEvents.cpp) ---
    void NotifyDataChanged() override;
    void NotifyDocumentReset() override;
    void NotifyWarningConditionChanged(int index) override;
    void NotifyWarningConditionShowChanged(int index);
    CellVector FindReferringCells(const CellBase2* roomCell) override;
    bool RebuildReferenceMap();
    bool RebuildSharedSubjects();
    // After a read: the hour type of each shared subject takes the subject's name where an earlier build
    // renamed the subject alone (the file names the subject so everywhere, its hour type so elsewhere).
    void FollowSharedSubjectNames();
    // Teachers, classes and subjects hold at most kMaxMasterCount entries: false, after telling the
    // user, when the list is full.
    bool CheckListCapacity(HeaderCellListBase* list);
    int SubjectToHourTypeIndex(int subjectIndex);
    int HourTypeToSubjectIndex(int hourTypeIndex);
    bool InvalidateHourCells(int index);
    bool InvalidateHourTypeCells(int index);
    void RefreshOtherMatrices(MatrixBase2* matrix);
    // Runs every lazy rebuild (list indexes, derived names, the period lookup, summary recounts) so
    // that a reader on another thread finds nothing left to write.
    void BringUpToDate();

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    bool OnRefresh(MatrixBase2* matrix) override;
    void OnSettingChanged(SettingInfo* setting) override;
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnBeforeDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnBeforeInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnClear(HeaderCellListBase* list) override;
    void OnReset(HeaderCellListBase* list) override;

    // --- derived lists (TavorinDocDerived.cpp) ---
    void BuildWeekList();
    void BuildSubjectRoomList() override;
    bool ResetSubjectRoomList() override;
    SubjectRoomWatch& GetSubjectRoomWatch() override { return m_subjectRoomWatch; }
    bool PairsNameByName(int kind, const std::string& one, const std::string& other) const override;
    // Every correction entered below a subject's own (on a class and subject, on a pair): the one store
    // and the one door through which every reader takes a correction. Changed only through
    // PutCorrection(s) (an edit's command and its undo, the file reader) and emptied with the contents;
    // the classes' entries also for a new year.
    const Corrections& GetCorrections() const { return *m_corrections; }
    // Gives the place its own correction, or takes it away (none); the summaries follow the store.
    void PutCorrection(const CorrectionPlace& place, const std::optional<CorrectionValues>& values);
    // PutCorrection of many places at once (a file's).
    void PutCorrections(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& entries);
    void ClearClassCorrections();
    void RebuildDerivedHeaders();
    void RebuildStandardHours();

    // --- summaries handed to panes and reports (TavorinDocSummaries.cpp) ---
    // A summary (MatrixSumRoomSubject2, MatrixSumSubjectRoomWeek, MatrixSumTeacherSubject or
    // MatrixYearScheduleSum) bound to the document's lists and dated, planned and weekly lessons, counting
    // when read. Once asked for, the document keeps it bound through edits, undo, a change of the week
    // pattern and every new or opened year, and unbinds it itself when it resets or closes. The
    // pair-by-week summary is costly: it is bound again only when next asked for (a pane that shows it
    // is visible, a report gathers it).
    template <class Summary>
    const std::shared_ptr<Summary>& GetSummary();

    // --- dates, ranges and terms (TavorinDocDates.cpp) ---
    DateRange GetYearRange() const;
    const Date& GetCurrentDate() const { return m_currentDate; }
    bool SetCurrentDate(const Date& date);
    int GetSumPeriodType() const { return m_sumPeriodType; }
    bool SetSumPeriodType(int type);
    void UpdateSumPeriod(bool notify);
    const Date& GetSumStartDate() const { return m_sumStart; }
    const Date& GetSumEndDate() const { return m_sumEnd; }
    bool SetSumStartDate(const Date& date);
    bool SetSumEndDate(const Date& date);
    const Date& GetTeacherScheduleDateStart() const { return m_scheduleStart; }
    const Date& GetTeacherScheduleDateEnd() const { return m_scheduleEnd; }
    bool SetTeacherScheduleDateStart(const Date& date) override;
    bool SetTeacherScheduleDateEnd(const Date& date) override;
    int GetTeacherScheduleRangeType() const { return m_scheduleRangeType; }
    int CheckTermRangeType(int type) const;
    bool SetTeacherScheduleRangeType(int type);
    DateRange GetTeacherScheduleDateRange() const;
    DateRange GetPeriodDateRange(int type) const;
    int GetTermCount() const { return m_termCount; }
    const std::vector<TermInfo>& GetTerms() const { return m_terms; }
    bool SetTerms(int termCount, const std::vector<TermInfo>& terms) override;
    std::optional<TermInfo> FindTerm(const Date& date) const;
    std::optional<TermInfo> FindTermOfDay(int dayRow) const;
    int FindTermIndex(const Date& date) override;

    // --- view type and display settings (TavorinDocView.cpp) ---
    int GetViewMatrixType() const { return m_viewType; }
    // The teacher schedule, alone or beside the plan: the views where the weekly summary's pairs
    // take their corrections.
    bool ShowsTeacherSchedule() const { return m_viewType == 2 || m_viewType == 3; }
    bool IsPlanDisplay() const { return m_planDisplay; }
    bool SetViewMatrixType(int type, bool force = false);
    int GetTeacherScheduleIndex() override { return m_weekPatternIndex; }
    bool SetTeacherScheduleIndex(int index);
    int GetWeekPatternCount() const;
    bool SetWeekPatternCount(int count, bool force = false);
    int GetEditLock() const { return m_editLock; }
    bool IsEditLocked() const { return m_editLock > kEditLockLimit; }
    bool SetEditLock(int value);
    int GetFontSize() const { return m_fontSize; }
    bool SetFontSize(int size);
    int GetDrawSumOffsetType() const { return m_drawSumOffsetType; }
    bool SetDrawSumOffsetType(int type);
    int GetWorkAreaDistType() const { return m_workAreaDistType; }
    bool SetWorkAreaDistType(int type);
    bool GetDrawSubjectRoomWeekAllCellFlag() const { return m_drawAllCell; }
    bool GetDrawSubjectRoomWeekDrawTeancerFlag() const { return m_drawTeacher; }
    bool GetDrawSubjectRoomWeekDrawRoomFlag() const { return m_drawRoom; }
    bool GetDrawSubjectRoomWeekDrawTeacherRoomFlag() const { return m_drawTeacherRoom; }
    bool SetDrawSubjectRoomWeekAllCellFlag(bool flag);
    bool SetDrawSubjectRoomWeekDrawTeancerFlag(bool flag);
    bool SetDrawSubjectRoomWeekDrawRoomFlag(bool flag);
    bool SetDrawSubjectRoomWeekDrawTeacherRoomFlag(bool flag);
    const CellVector& GetCustumDispCountSubjectList() const { return m_customCountSubjects; }
    bool SetCustumDispCountSubjectList(const CellVector& subjects);
    const std::vector<SelCellInfo>& GetCarriedSelection() const { return m_carriedSelection; }

    // --- undo history ---
    CommandManager& GetCommandManager() { return m_commandManager; }
    bool Undo();
    bool Redo();

    // --- selection and marks (TavorinDocSelection.cpp) ---
    bool SetSelection(const std::vector<SelCellInfo>& records, bool add);
    bool SelectCell(const SelCellInfo& record, bool add);
    bool RemoveFromSelection(const std::vector<SelCellInfo>& records);
    bool ClearSelection();
    void RefreshSelection();
    bool IsCellSelected(const CellBase2* cell);
    int GetSelectedCells(MatrixBase2* matrix, std::vector<CPoint>& positions, CellVector& cells, bool onlyThisMatrix);
    std::vector<SelCellInfo>& GetSelection() { return m_selection; }
    bool EnsureCellVisible(MatrixBase2* matrix, const CPoint& pos);
    // Drag marks (flag 3) and candidate marks (flag 4); setting replaces the previous set.
    size_t SetDragMarks(const MarkEntries& entries);
    void ClearDragMarks();
    size_t SetSwapMarks(const MarkEntries& entries);
    void ClearSwapMarks();
    CellVector CellsOfHeaderCell(const CellBase2* cell, const CPoint& pos);
    CellVector GetColumnCells(MatrixBase2* matrix, int col);
    // Whether a swap plan made for the lesson at one position may be carried out.
    bool CanSwapWithCandidates(const CPoint& position, const MovePlan& plan, const PlannedSet& planned);

    // --- queries and the clipboard (TavorinDocQueries.cpp) ---
    bool IsSameAsPlan(const CPoint& pos);
    bool IsWeekPatternDifferent(const CPoint& pos);
    using LessonGroups = std::map<std::string, std::set<CPoint>>;
    int GroupSameDayLessons(MatrixBase2* matrix, int col, int row, LessonGroups& groups);
    int FindSameDayDuplicates(MatrixBase2* matrix, int col, int row, std::vector<CPoint>& positions);
    int FindMaxPerHourOver(MatrixBase2* matrix, int col, std::vector<CPoint>& overAll, std::vector<CPoint>& perGrade);
    // Called with the system clipboard's text (none: it holds no text) whenever it may have changed and
    // before a paste: text other than what this program put there was copied elsewhere and wins.
    void OnClipboardUpdate(const std::optional<std::string>& systemText);
    // The copy put this text on the system clipboard.
    void SetClipboardText(const std::string& text);
    const std::string& GetClipboardText() const { return m_clipboardText; }
    void ClearInternalClipboard();

private:
    struct RelatedRooms {
        std::weak_ptr<CellBase2> room; // guards against a reused address
        std::vector<std::weak_ptr<CellBase2>> related;
    };
    struct WeakCellLess {
        bool operator()(const std::weak_ptr<CellBase2>& a, const std::weak_ptr<CellBase2>& b) const
        {
            return a.owner_before(b);
        }
    };
    using MarkSet = std::set<std::weak_ptr<CellBase2>, WeakCellLess>;

    // Sets the re-entrancy guard for its lifetime; Entered() is false when it was set already.
    class Guard;

    void CreateMatrices();
    void CreateLists();
    void CreateSchedules();
    void RegisterReceivers();
    void ApplyViewBinding(int type);
    void ReleaseModel();
    void ResetDocumentData();
    void EnsurePeriodIndex();
    void ClearMarks(MarkSet& marks, bool candidate);
    size_t SetMarks(MarkSet& marks, const MarkEntries& entries, bool candidate);
    bool OnBoolDrawSetting(bool& member, bool flag, const char* key);
    void CarrySelection(int oldType, int newType);
    void AnnounceDate();
    void SelectDayRow(int day);
    void SelectDayColumn(int day);
    int FirstSharedSubjectIndex();
    void FollowHomeRoom(int teacherIndex, CellBase2* oldCopy, CellBase2* newCell);
    void SendMatrixRefreshes();
    void SendUndoRedoEvents();
    enum SummaryIndex { SUM_ROOM_SUBJECT, SUM_SUBJECT_ROOM_WEEK, SUM_TEACHER_SUBJECT, SUM_YEAR_SCHEDULE, SUM_COUNT };
    void HandOutSummary(SummaryIndex index);
    void BindSummary(SummaryIndex index);
    // Binds the summaries handed out to the current sources (the pair-by-week one only while bound).
    void RebindSummaries();
    void UnbindSummaries();
    bool IsLessonQueryMatrix(MatrixBase2* matrix) const;

    bool m_guard = false;
    bool m_firstNew = true;
    DocPasswordState m_password;
    FileIO* m_fileIO = nullptr;
    std::shared_ptr<HourTypeList> m_hourTypeList;
    std::shared_ptr<DateList> m_dateList;
    std::shared_ptr<HeaderHourCellList> m_hourList;
    std::shared_ptr<SimpleHourList> m_simpleHourList;
    std::shared_ptr<WeekdayList> m_weekdayList;
    std::shared_ptr<TeacherList> m_teacherList;
    std::shared_ptr<RoomList> m_roomList;
    std::shared_ptr<SubjectList> m_subjectList;
    std::shared_ptr<WeekList> m_weekList;
    HeaderCellListPtr m_subjectRoomList;
    bool m_subjectRoomStale = true;
    // The pairs of the last list, which the next build may hand out again.
    CellVector m_previousSubjectRooms;
    std::unique_ptr<Corrections> m_corrections; // made with the lists it follows
    SubjectRoomWatch m_subjectRoomWatch{*this};
    std::shared_ptr<GradeList> m_yearTypeList;
    std::map<const CellBase2*, RelatedRooms> m_referenceMap;
    // (date, period) -> index in the hour list; emptied on every hour-list change.
    std::map<std::pair<std::int64_t, int>, int> m_periodIndex;
    std::shared_ptr<YearSchedule> m_yearSchedule;
    std::vector<std::shared_ptr<TeacherSchedule>> m_teacherSchedules;
    MatrixPtr m_currentMatrix;
    std::shared_ptr<MatrixTeacherHour2> m_matrixTeacherHour;
    std::vector<std::shared_ptr<MatrixTeacherSchedule>> m_matrixTeacherSchedules;
    std::shared_ptr<MatrixTeacherHour2> m_matrixTeacherHourPlan;
    std::shared_ptr<MatrixWorkAreaList2> m_currentWorkArea;
    std::shared_ptr<MatrixYearHour> m_matrixYearHour;
    std::array<std::shared_ptr<MatrixWorkAreaList2>, 2> m_workAreas;
    std::shared_ptr<MatrixYearSchedule> m_matrixYearSchedule;
    std::shared_ptr<MatrixSumRoomSubject2> m_sumRoomSubject;
    std::shared_ptr<MatrixSumTeacherSubject> m_sumTeacherSubject;
    std::shared_ptr<MatrixSumSubjectRoomWeek> m_sumSubjectRoomWeek;
    std::shared_ptr<MatrixYearScheduleSum> m_sumYearSchedule;
    Date m_currentDate;
    int m_sumPeriodType = DocDateRules::SUM_YEAR;
    Date m_sumStart;
    Date m_sumEnd;
    Date m_scheduleStart;
    Date m_scheduleEnd;
    int m_scheduleRangeType = DocDateRules::RANGE_WHOLE_YEAR;
    int m_weekPatternIndex = 0;
    CellVector m_clipboardCells;
    std::vector<SelCellInfo> m_selection;
    std::string m_clipboardText;
    std::string m_lastPutText; // what the copy itself put on the system clipboard
    std::vector<SelCellInfo> m_copiedSelection;
    CommandManager m_commandManager;
    bool m_moveLimitSuspended = false;
    MarkSet m_dragMarks;
    MarkSet m_swapMarks;
    int m_viewType = 0;
    bool m_planDisplay = false;
    std::vector<SelCellInfo> m_carriedSelection;
    int m_workAreaDistType = 1;
    int m_termCount = 0;
    std::vector<TermInfo> m_terms;
    int m_fontSize = 14;
    int m_drawSumOffsetType = 1;
    bool m_drawAllCell = false;
    bool m_drawTeacher = true;
    bool m_drawRoom = true;
    bool m_drawTeacherRoom = true;
    WarningConditionManager m_warningConditions{this};
    CellVector m_customCountSubjects;
    std::vector<std::string> m_unclaimedTags;
    int m_editLock = 0;
    std::array<int, 3> m_rememberedAnswers = {-1, -1, -1};
    bool m_settingsSaved = false;
    std::array<bool, SUM_COUNT> m_summaryHandedOut{};
    std::array<bool, SUM_COUNT> m_summaryBound{};
    // What the master and derived lists held when BringUpToDate last walked them: each cell with its
    // change time and flags (a derived name follows the names of master cells, which a rename touches).
    struct ListCellStamp {
        const CellBase2* cell;
        std::int64_t changeTime;
        std::uint32_t flags;
        bool operator==(const ListCellStamp&) const = default;
    };
    std::vector<ListCellStamp> m_listStamps;
    // The stamps being taken, kept between bring-ups: a fresh list of every list's cells at each
    // bring-up cost page faults after an edit had handed heap pages back.
    std::vector<ListCellStamp> m_listStampsTaken;
};

template <>
const std::shared_ptr<MatrixSumRoomSubject2>& CTavorinDoc::GetSummary<MatrixSumRoomSubject2>();
template <>
const std::shared_ptr<MatrixSumSubjectRoomWeek>& CTavorinDoc::GetSummary<MatrixSumSubjectRoomWeek>();
template <>
const std::shared_ptr<MatrixSumTeacherSubject>& CTavorinDoc::GetSummary<MatrixSumTeacherSubject>();
template <>
const std::shared_ptr<MatrixYearScheduleSum>& CTavorinDoc::GetSummary<MatrixYearScheduleSum>();

// The open document; null when none is.
CTavorinDoc* GetActiveDoc();
// Makes a document the active one (null: none); the model reaches it through DocumentServices.
void SetActiveDoc(CTavorinDoc* doc);
// The periods per day of the active document's year plan; 6 without a document.
int GetPeriodsPerDay();
