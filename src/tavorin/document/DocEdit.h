#pragma once

#include "CellBase2.h"
#include "CellPosition.h"
#include "Command.h"
#include "Corrections.h"
#include "Date.h"
#include "DocumentBase.h"
#include "SelCellInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DroppedSteps;

class CTavorinDoc;
class DocBusyCursor;
class HeaderCellListBase;
class WarningConditionBase;
using WarningConditionPtr = std::shared_ptr<WarningConditionBase>;
class MatrixBase2;
class YearSchedule;

// Ordered by row, then column (signed), as the recalculation walks the changes.
struct PointLessYX {
    bool operator()(const CPoint& a, const CPoint& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};

// One edit of the document: construct it on the stack, call primitives, then Commit (or let the
// destructor commit). Every primitive asks the model for the change, which is made at once, and
// records the done command; true when it recorded at least one. The commit first carries an edited
// timetable into the teachers' dated schedules, then hands the whole list to the undo history as one
// step, marks the document modified, sets or refreshes the selection and sends the redraw event.
//
// Constructed with another transaction's command list, the transaction nests: its commit only runs
// the recalculation and leaves the undo step, the modified flag and the events to the owner of the
// list. Committed once; later commits return false.
//
// The changed-cell map keeps, for each position of the main matrix changed in this transaction, the
// cell that stood there before the first change, so that the recalculation finds in the dated
// schedules the lesson they held before the edit even when a move clears and then rewrites a place.
class DocEdit {
public:
    explicit DocEdit(CTavorinDoc& doc, CommandList* list = nullptr);
    virtual ~DocEdit();
    DocEdit(const DocEdit&) = delete;
    DocEdit& operator=(const DocEdit&) = delete;

    bool Commit(const std::vector<SelCellInfo>& selection = {});
    bool IsCommitted() const { return m_committed != 0; }

    CTavorinDoc& GetDoc() const { return m_doc; }
    CommandList* GetCommandList() const { return m_list; }
    // Appends a done command; false for an empty one.
    bool Record(const CommandPtr& command);
    const std::map<CPoint, CellPtr, PointLessYX>& GetChangedCells() const { return m_changed; }
    const std::vector<SelCellInfo>& GetNewSelection() const { return m_newSelection; }

    // --- cells of the main matrix and the holding place (DocEditPrimitives.cpp) ---
    bool SetCell(const CPoint& pos, const CellPtr& cell);
    bool SetCells(const std::vector<CPoint>& positions, const CellVector& cells);
    bool SetCellFromText(const CPoint& pos, const std::string& text);
    bool MoveCellToWorkArea(const CPoint& pos, bool deleteOnly, int index);
    bool MoveCellsToWorkArea(const std::vector<CPoint>& positions, bool deleteOnly, int firstIndex);
    bool DeleteWorkAreaCell(const CPoint& pos);
    // Takes a held item out of the holding place once it is in the grid; the lessons a held column could
    // not put back (no row of their teacher) stay held in its place, each on its own, without a teacher.
    bool ReleaseHeldCell(int row);
    bool RemoveCellsFromWorkArea(const CellVector& cells);
    bool MoveConflictsToWorkArea(const CellPtr& lesson, const CPoint& pos);
    bool MoveCells(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets);
    bool SwapCandidates(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets);
    bool MoveWorkAreaCell(const CPoint& source, const CPoint& target);
    bool SwapHourColumns(int first, int second);
    bool RevertCellToPlan(const CPoint& pos);
    // Moves a lesson that a drop or paste is about to overwrite into the holding place.
    bool HoldDisplacedLesson(const CPoint& pos);
    int UpdatePlanFromActual(bool all, const Date& start);

    // --- warning conditions (DocEditWarningConditions.cpp) ---
    bool AddWarninigCondition(const WarningConditionPtr& condition, int index);
    bool SetWarninigCondition(int index, const WarningConditionPtr& condition);
    bool DelWarninigCondition(int index);
    bool UpWarninigConditionIdx(int index);
    bool DownWarninigConditionIdx(int index);
    bool ShowWarninigConditionFlag(int index, bool show);
    bool SetEnableWarninigConditionFlag(bool enable);

    // --- master lists, year plan and timetables (DocEditPlanPrimitives.cpp) ---
    bool AddHeaderCell(int index, const CellPtr& cell);
    bool FillTeacherRow(int teacher);
    bool SetHeaderCell(int index, const CellPtr& cell);
    bool SetHeaderCells(const std::vector<int>& indices, const CellVector& cells);
    bool DelHeaderCells(HeaderCellListBase* list, std::vector<int> indices);
    bool SetStandardHourType(const CPoint& pos);
    // Rebuilds both teacher-hour matrices from the timetables over the dates; recorded nowhere, the
    // undo history is emptied.
    void RebuildTeacherHourMatrices(const Date& start, const Date& end);
    bool SwapHeaderCell(HeaderCellListBase* list, int first, int second);
    bool SetHourType(int day, int grade, int period, CellBase2* hourType);
    bool SetFldText(int day, int type, const std::string& text);
    bool SetDefaultHourType(const CPoint& pos, const CellPtr& hourType);
    // A subject or class cell of the class-by-subject summary's axes: the master item.
    bool SetSumCell(const CPoint& pos, const CellPtr& cell);
    // Gives the place (a class and subject, or a pair's items) its corrections in the document's store;
    // the summaries and the pair list show them whatever rebuilds them. Its items are found again when
    // done and undone. A value beyond the bound is refused.
    bool SetCorrection(const CorrectionPlace& place, const CorrectionValues& values);
    bool SetWeekNoAB(int day, int type, const std::string& text, bool reletter);
    bool CopyYearScheduleCell(const CPoint& source, const CPoint& target);
    bool ClearYearScheduleCell(int day, int type);
    bool CopyTeacherSchedule(int source, int target, bool keep);
    // Takes the days of the plan's rows [firstDay, endDay) from an imported plan (matched by date;
    // days it lacks stay) and works the lessons of those days out again from the timetables with the
    // document's remembered answers, keeping the actual lessons where the settings ask for that.
    bool ImportYearScheduleDays(const YearSchedule& source, int firstDay, int endDay);

private:
    // Lets a part of `dropped` go before each dated store.
    bool Recalculate(DroppedSteps& dropped);
    // Keeps the first previous cell of a position.
    void NoteChanged(const CPoint& pos, const CellPtr& previous);
    // Sets a place of the main matrix and, when that recorded a change, notes its previous cell.
    bool SetNotingChange(const CPoint& pos, const CellPtr& cell);
    void AddNewSelection(const CPoint& pos);
    bool IsMainReadOnly() const;
    // Rewrites both teacher-hour matrices for the days [first, end) from the timetables.
    bool ReapplyTimetables(int firstDay, int endDay, int& doubleAnswer, int& overwriteAnswer);
    bool ClearDaysOfTeacherHours(int firstDay, int endDay);

    std::vector<SelCellInfo> m_newSelection;
    std::map<CPoint, CellPtr, PointLessYX> m_changed;
    CTavorinDoc& m_doc;
    DocUseGuard m_use; // no autosave while the transaction is open
    CommandListPtr m_ownList;
    CommandList* m_list;
    unsigned char m_committed = 0;
    std::unique_ptr<DocBusyCursor> m_busy;
};
