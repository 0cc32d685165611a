#pragma once

#include "CellDate.h"
#include "CellField.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "Command.h"
#include "Date.h"
#include "HeaderCellListT.h"
#include "MatrixBase2.h"
#include "MatrixKinds.h"
#include "SerializeArchive.h"
#include "YearScheduleComment.h"

#include <boost/noncopyable.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The yearly plan of one school year: one day row per calendar day, each holding the texts of
// the plan's fields (see YearScheduleFiledType) and, from FLD_HOUR on, the name of the hour type
// that each grade slot follows at each period. The year-plan matrix shows the rows as a grid
// whose columns are the field-name cells of the plan's own field-name list.
//
// S is the grade-slot count (never below the grade count), P the periods per day. A day row
// holds 30 + S * P texts; the hour field of grade slot g at period p is 30 + g * P + p.
//
// Days come only from RebuildMatrix (new year, loading, import). Between rebuilds the plan is
// changed by the editing operations, each returning its done command for the caller to record,
// and by the handlers that follow the hour-type, grade and field-name lists.
//
// Several operations reach the document through the active document (YearScheduleHost). A plan
// marked detached (an import's temporary plan with its own date list) never does, so building
// it leaves the open document as it was.
class YearSchedule : private boost::noncopyable,
                     public SerializeBase,
                     public MatrixBase2EventReceiver,
                     public HeaderCellListBaseEventReceiver,
                     public YearScheduleComment {
public:
    using HourTypeList = HeaderCellListT<CellHourType>;
    using GradeList = HeaderCellListT<CellYearType>;
    using DateList = HeaderCellListT<CellDate>;
    using FldNameList = HeaderCellListT<CellFldName>;
    using TextRow = std::vector<std::string>;
    using TextTable = std::vector<TextRow>;
    using MatrixHolder = std::shared_ptr<MatrixYearSchedule>;

    class DayInfo;
    class CommandSwapHour;
    class CommandSetHourType;
    class CommandSetFldText;
    class CommandSetElem;

    YearSchedule(const std::shared_ptr<HourTypeList>& hourTypes, const std::shared_ptr<GradeList>& grades,
                 const std::shared_ptr<DateList>& dates);
    ~YearSchedule() override;

    // --- record (YearScheduleRecord.cpp) ---
    void Serialize(SerializeArchive& ar) override;
    void WriteTaggedSections(SerializeArchive& ar);
    // False, without reading, for a tag that is not the plan's.
    bool ReadTaggedSection(const std::string& tag, SerializeArchive& ar);

    // --- counts ---
    std::vector<DayInfo>& GetDayList() { return m_days; }
    const std::vector<DayInfo>& GetDayList() const { return m_days; }
    unsigned GetDayCount() const; // out of line: DayInfo is complete only further down
    // Periods are named "月１" to "月９": a plan has 1 to 9 of them a day.
    static constexpr unsigned kMaxHourNum = 9;
    unsigned GetHourNum() const { return m_hourNum; }
    unsigned GetYearNum() const { return m_yearNum; }
    bool SetHourNum(unsigned hourNum);
    bool SetYearNum(unsigned yearNum);
    int GetWeekABNum() const { return m_weekABNum; }
    void SetWeekABNum(int count) { m_weekABNum = count; }
    unsigned GetGradeCount() const;
    // 30 + S * P: the length of a filled day row and of the column index.
    unsigned GetFldCount() const { return FLD_HOUR + m_yearNum * m_hourNum; }

    // --- field types ---
    static bool IsTextFld(unsigned type);
    static bool IsCustomFld(unsigned type);
    bool IsHourFld(unsigned type) const;
    unsigned GetHourFldYearIdx(unsigned type) const;
    unsigned GetHourFldHourIdx(unsigned type) const;
    static bool IsValidWeekAB(int weekABNum, const std::string& text);
    // The five fields whose column titles the user may change.
    static std::vector<FiledType> GetStdFldTypeList();

    // --- columns ---
    int GetFldColIdx(int type) const;
    int GetColFldType(int col) const;
    int GetTableValue(unsigned gradeSlot, unsigned period) const;
    int GetSchoolEventColIdx() const { return GetFldColIdx(FLD_SCHOOL_EVENT); }
    int GetOutsideEventColIdx() const { return GetFldColIdx(FLD_OUTSIDE_EVENT); }
    int GetWeekPlanEventColIdx() const { return GetFldColIdx(FLD_WEEK_PLAN_EVENT); }
    int GetNoteColIdx() const { return GetFldColIdx(FLD_NOTE); }
    int GetDutyColIdx() const { return GetFldColIdx(FLD_DUTY); }
    int GetWeekABColIdx() const { return GetFldColIdx(FLD_WEEK_AB); }
    int GetWeekScheduleCommentColIdx() const { return GetFldColIdx(FLD_WEEK_SCHEDULE_COMMENT); }
    // Does nothing while both index vectors are filled: empty them first for a rebuild. One
    // entry per column; a per-grade column of a grade that is gone has type -1 there.
    void RebuildColIndex(const CellVector& cells);
    void ClearColIndex();
    const std::vector<int>& GetColIndex() const { return m_colIndex; }
    const std::vector<int>& GetColTypes() const { return m_colTypes; }
    // The current column titles of the types; empty for a type without a column.
    std::vector<std::string> GetFldNameList(const std::vector<FiledType>& types);
    // The column of field type 30; -1 when the index is too short or the type has no column.
    int GetFirstHourCol() const;

    // --- days (dates as the time value of their midnight) ---
    int GetDayIdx(Date::TimeValue time) const;
    DayInfo* GetDayInfo(Date::TimeValue time);
    Date GetStartDate() const;
    Date GetEndDate() const;
    // (first, end), end exclusive, clipped to the plan; (0, 0) for a day out of range.
    std::pair<unsigned, unsigned> GetWeekRange(unsigned day) const;
    std::pair<unsigned, unsigned> GetMonthRange(unsigned day) const;
    std::string GetWeekABText(Date::TimeValue date, unsigned count, const std::string& prefix,
                              const std::string& suffix, const std::string& defaultText) const;
    // The day's weekly-timetable header text, CR LF, its remarks text (both as stored); empty for a
    // day outside the plan.
    std::string GetWeekScheduleText(unsigned day) const;

    // --- the lists, the matrix and the cells of the columns ---
    HourTypeList* GetHourTypeList() const { return m_hourTypeList; }
    GradeList* GetGradeList() const { return m_gradeList; }
    const std::shared_ptr<DateList>& GetDateList() const { return m_dateList; }
    const std::shared_ptr<FldNameList>& GetFldNameListPtr() const { return m_fldNameList; }
    MatrixYearSchedule* GetMatrix() const { return m_matrix.get(); }
    const CellVector& GetColCells() const { return m_colCells; }
    const CellVector& GetCustomFldCells() const { return m_customCells; }
    // The custom field cell of a type 10 to 29; null otherwise.
    CellFldName* GetCustomFldCell(int type) const;

    // --- calendar and rebuild (YearScheduleCalendar.cpp) ---
    bool InitCalendar(MatrixHolder& holder, int year, unsigned gradeCount,
                      const std::shared_ptr<MatrixYearHour>& stdHours);
    // False without a message when a row has an empty date or too few texts: the plan is then
    // built from the rows before it (GetCutRow names the row). Raises ThrowException for
    // every error in the table.
    bool RebuildMatrix(MatrixHolder& holder, const TextTable& rows, const TextRow& header,
                       const CellVector& colCells);
    // The row at which the last rebuild stopped; -1 when it read every row.
    int GetCutRow() const { return m_cutRow; }
    // The number in a week-number text; the largest double when it is no number.
    static double ParseWeekNumber(const std::string& text);
    // The field type each header cell carries, up to the first hour column ("１"). Raises
    // ThrowException when no cell starts the hour columns.
    static std::vector<int> MakeColumnMap(const TextRow& header);
    // The title of an hour column: the grade's name, CR LF and the period as a full-width number.
    static std::string MakeHourColTitle(const std::string& gradeName, unsigned period);

    void SetDetached(bool detached) { m_detached = detached; }
    bool IsDetached() const { return m_detached; }

    // --- edits (YearScheduleEdits.cpp): each returns its done command, or empty ---
    CommandPtr SwapHour(unsigned firstPos, unsigned secondPos);
    CommandPtr SetHourType(unsigned day, unsigned grade, unsigned period, CellBase2* hourType);
    CommandPtr SetFldText(unsigned day, int type, const std::string& text);
    CommandPtr SetElem(unsigned day, const DayInfo& row);
    // Refused (empty) when the new titles would repeat a column title: see HasDuplicateFldNames.
    CommandPtr SetFldStdNameList(const std::vector<FiledType>& types, const std::vector<std::string>& names);
    // Refused (empty) when a shown field's title would repeat another column's title.
    CommandPtr SetFldCustomNameList(const CellVector& cells);
    bool HasDuplicateCustomFldNames(const CellVector& cells) const;
    // Whether giving the columns of the types these titles would leave two columns with one title.
    bool HasDuplicateFldNames(const std::vector<FiledType>& types, const std::vector<std::string>& names) const;

    bool DoSwapHour(unsigned dayA, unsigned dayB, unsigned periodA, unsigned periodB);
    bool DoSetHourType(unsigned day, unsigned grade, unsigned period, const std::string& name);
    bool DoSetFldText(unsigned day, int type, const std::string& text);
    bool DoSetElem(unsigned day, const DayInfo& row);
    bool DoSetFldStdNameList(const std::vector<FiledType>& types, const std::vector<std::string>& names);
    bool DoSetFldCustomNameList(const CellVector& cells);
    // Publishes the titles of the five renamable columns as tool-tip variables.
    void PublishStdFldNames();
    // The days a text of the type set on that day reaches: the month for the monthly report, the
    // week for the weekly report and header and per-week custom fields, else the day alone.
    std::pair<unsigned, unsigned> GetFldTextRange(unsigned day, int type) const;

    // --- week numbers, copies, school-year texts (YearScheduleWeeks.cpp) ---
    void RenumberWeekNo(CommandList* list);
    bool RenumberWeekAB(CommandList* list, unsigned day);
    bool CopyDays(CommandList* list, const YearSchedule& source, unsigned first, unsigned end);
    int GetYearOfMonth(unsigned month) const;
    std::string GetGengoText() const;
    int GetWarekiNendo() const;
    std::string GetWarekiNendoText() const;
    std::string GetWarekiNendoFullText() const;

    // --- following the lists (YearScheduleFollow.cpp) ---
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void RenumberHourFldCells(int firstCol, CommandList* followers);

private:
    class CommandRestoreState;
    class CommandRestoreTexts;
    struct PlanState;

    // Default columns of a new plan (standard, then hour columns) and fresh custom field cells.
    void MakeDefaultColumns();
    static CellVector MakeDefaultCustomCells();
    static void MakeTitlesDistinct(CellVector& cells);
    CellPtr MakeHourColCell(unsigned grade, unsigned period) const;
    // The first column whose field type is an hour field; the column count when none.
    int FindFirstHourColInList() const;
    // The last column carrying that field type; -1 when none.
    int FindLastColOfType(int type) const;
    // The column where the hour columns start, taken before a change of the grades: the column
    // of field type 30, or the one after the last standard or custom column.
    int FirstHourColumn() const;
    void FollowHourTypeDelete(const std::string& name, CommandList* followers);
    void FollowGradeDelete(unsigned grade, const CellBase2* cell, CommandList* followers);
    void FollowGradeInsert(unsigned grade, CommandList* followers);
    void FollowCustomGrades(int firstType, int insertedGrade, int deletedGrade, CommandList* followers);
    void FollowGradeSwap(unsigned a, unsigned b);
    // Sets each day's text of the type with its matrix cell (and date cell for the holiday).
    bool SetFldTextOnDays(int type, const std::vector<std::pair<unsigned, std::string>>& texts);
    PlanState CaptureState() const;
    void RestoreState(const PlanState& state);
    // Whether the plan's texts, columns and custom cells are those of the state.
    bool IsInState(const PlanState& state) const;
    void PublishRange() const;

    HourTypeList* m_hourTypeList; // not owned
    GradeList* m_gradeList;       // not owned
    std::shared_ptr<DateList> m_dateList;
    std::vector<DayInfo> m_days;
    unsigned m_yearNum = 7;
    unsigned m_hourNum = 6;
    std::map<Date::TimeValue, int> m_dateMap;
    int m_weekABNum = 1;
    std::shared_ptr<FldNameList> m_fldNameList;
    MatrixHolder m_matrix;
    std::vector<int> m_colIndex;
    std::vector<int> m_colTypes;
    CellVector m_colCells;
    CellVector m_customCells;
    bool m_detached = false;
    int m_cutRow = -1;
    // The plan as it was before each recent grade insertion, so that the deletion that undoes
    // the insertion restores it exactly.
    struct InsertMemo;
    std::vector<std::shared_ptr<InsertMemo>> m_insertMemos;
};

// One day of the plan: its texts by field type and its row in the matrix.
class YearSchedule::DayInfo {
public:
    explicit DayInfo(YearSchedule* owner = nullptr) : m_owner(owner) {}
    DayInfo(const DayInfo&) = default;
    // Copies the texts and the row; the row keeps its owner.
    DayInfo& operator=(const DayInfo& other);

    YearSchedule* GetOwner() const { return m_owner; }
    const TextRow& GetTexts() const { return m_texts; }
    TextRow& GetTexts() { return m_texts; }
    int GetRow() const { return m_row; }
    void SetRow(int row) { m_row = row; }

    // From text 0; throws DateException for a text that names no date.
    Date GetDate() const;
    // Empty for a type at or past 30 + S * P and for an entry the row does not hold.
    std::string GetFldText(unsigned type) const;
    void SetFldText(unsigned type, const std::string& text);
    int GetWeekNo() const;
    std::string GetWeekNoText(const std::string& defaultText) const;
    // 0 for A, 1 for B, 2 for C (either case), -1 otherwise.
    int GetWeekABIdx() const;
    void SetWeekNoAB(const std::string& weekNo, const std::string& weekAB);

    CellPtr GetHourTypeSp(unsigned gradeSlot, unsigned period, bool standard) const;
    CellBase2* GetHourType(unsigned gradeSlot, unsigned period, bool standard) const;
    // GetHourType(g, p, g == grades) for every period p below periods and every g up to grades, into
    // out[p * (grades + 1) + g]. The day's cells are asked for together first, so that a reader of the
    // whole year does not wait for them one at a time.
    void GetHourTypes(unsigned grades, unsigned periods, std::vector<CellBase2*>& out) const;

    // Fills the row from one table row; false for an empty date or too few texts.
    bool ReadRow(const TextRow& row, const std::vector<int>& colMap, int dayIndex);

    void InsertGradeTexts(unsigned grade);
    void RemoveGradeTexts(unsigned grade);

    // Comment fields (types 10 to 13).
    std::vector<std::string> GetFldItems(unsigned type) const;
    CommentMap GetCommentMap(unsigned type) const;
    std::string GetCommentText(unsigned type, int subKey) const;
    std::string GetCommentDisplayText(unsigned type) const;
    std::vector<std::string> GetCommentDisplayLines(unsigned type, int mode) const;

private:
    // Where a grade's hour type of a period is found: the reference cell of the day's row that holds it,
    // or the standard week's entry of the hour type list; neither where there is none.
    struct HourTypeAt {
        const CellBase2* ref = nullptr;
        const CellPtr* standard = nullptr;
    };
    HourTypeAt FindHourType(unsigned gradeSlot, unsigned period, bool standard) const;

    YearSchedule* m_owner;
    TextRow m_texts;
    int m_row = -1;
};

// The full-width digits "１" to "９" that title the hour columns of periods 1 to 9.
const std::vector<std::string>& PeriodDigitTexts();
