#pragma once

#include "CellBase2.h"
#include "CellPosition.h"
#include "Corrections.h"
#include "SelCellInfo.h"
#include "YearScheduleFiledType.h"

#include <string>
#include <utility>
#include <vector>

class CTavorinDoc;
class MatrixBase2;

// The document's editing operations: each opens one DocEdit, records its changes through the
// primitives and commits once, so each call is one undo step; each returns whether the document
// changed. Refusals found before the edit leave no trace.
class DocOperations {
public:
    explicit DocOperations(CTavorinDoc& doc) : m_doc(doc) {}

    // --- the holding place (DocWorkArea.cpp) ---
    bool MoveCellsToWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);
    bool MoveSelectionToWorkArea(const CPoint& point);
    bool MoveCellsInWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);
    // Each held cell goes to drop + (its row - the grabbed row); cells that cannot go there stay held.
    bool MoveCellsFromWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);
    bool ClearWorkArea();
    bool DeleteSameWorkAreaCells();

    // --- moves in the main grid (DocTimetableMoves.cpp) ---
    bool MoveHourColumns(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);
    bool MoveCellsInMatrix(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);

    // --- the year plan (DocYearPlanEdits.cpp) ---
    bool MoveCellsInYearSchedule(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop);
    bool SetSelectedFldText(const std::string& text);
    bool SetDayReportText(int day, int type, const std::string& text);
    bool SetSelectedHourTypes(const CellPtr& hourType);
    bool SetSelectedWeekNoAB(bool setWeekNo, bool setLetter, bool clearWeekNo, unsigned letterIndex, bool dayFlag);
    bool SetDayFldText(int day, int type, const std::string& text);
    // The hour type of one grade and period of a day (none clears it).
    bool SetDayHourType(int day, int grade, int period, const CellPtr& hourType);
    // The week-number text of a day's week.
    bool SetDayWeekNoText(int day, const std::string& text);
    bool SetSelectedDefaultHourType(const std::string& name);
    // True when the custom field list changed; a change of the standard names alone is recorded too.
    bool SetYearScheduleFldNames(const CellVector& customList, const std::vector<YearScheduleFiledType::FiledType>& stdTypes,
                                 const std::vector<std::string>& stdNames);
    // Cells of the grid's matrix; of the class-by-subject summary, its subject and class cells.
    bool SetCells(const std::vector<CPoint>& positions, const CellVector& cells, MatrixBase2* matrix);
    // Gives each place (a class and subject, or a pair's items) its corrections; a value beyond the
    // bound refuses the whole edit.
    bool SetCorrections(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& corrections);

    // Copies one week pattern's timetable onto another (the view's copy command); a teacher-schedule
    // range outside the year is refused with its message and the document left as it was.
    bool CopyTeacherSchedule(int source, int target, bool keep);

    // --- the dated schedules, the year plan's standard hours, a master list's order (DocPlanCommands.cpp) ---
    // The selected actual lessons (or whole period columns) back to the plan; only while the dated
    // schedule is the grid's matrix.
    bool RevertToPlan();
    // The standard hour type of its weekday for each selected hour-type field or day row of the plan.
    bool SetStandardHours();
    // The standard hours at these places of the standard-hours matrix, applied to every day of the year;
    // inside an open command group the step joins it.
    bool ApplyDefaultYearHours(const std::vector<CPoint>& positions);
    // Restores the key order of a master list after an add or an edit.
    bool SortHeaderCellList(int kind);

    // --- master items (DocMasterItemEdits.cpp) ---
    // Adds the item to the master list of its kind at the index (-1: where the list puts a new item);
    // refused when the list or the other of subjects and hour types holds the name.
    bool AddHeaderCell(int index, const CellPtr& cell);
    // Takes over the contents of each item into the master item at its index; an item whose name
    // another item has is left out.
    bool SetHeaderCells(const std::vector<int>& indexes, const CellVector& cells);
    // Deletes the items at the indexes from the master list of the kind, the highest first.
    bool DelHeaderCells(int kind, const std::vector<int>& indexes);
    // Swaps two items of the master list of the kind.
    bool SwapHeaderCell(int kind, int first, int second);

    // --- warning conditions (DocEditWarningConditions.cpp) ---
    bool AddWarninigCondition(const std::shared_ptr<class WarningConditionBase>& condition, int index);
    bool SetWarninigCondition(int index, const std::shared_ptr<class WarningConditionBase>& condition);
    bool SetEnableWarninigConditionFlag(bool enable);
    bool DelWarninigCondition(int index);
    // Swap the condition with the one before or after it; refused at either end.
    bool UpWarninigConditionIdx(int index);
    bool DownWarninigConditionIdx(int index);
    // Nothing is recorded when the flag already is as asked.
    bool ShowWarninigConditionFlag(int index, bool show);

    // --- delete and copy (DocClipboardOps.cpp) ---
    bool Copy();
    std::string CopyText();
    bool DeleteSelection(bool discard);

    // --- paste (DocPaste.cpp) ---
    bool Paste();
    bool PasteText();

private:
    // cells: what the clipboard keeps of each copied entry, in the order of the targets.
    bool PasteIntoMainGrid(const std::vector<SelCellInfo>& targets, const CellVector& cells);
    bool PasteIntoYearPlan(const std::vector<SelCellInfo>& targets, const std::vector<SelCellInfo>& copied,
                           const CellVector& cells);
    bool PasteTextIntoTeacherHours(const std::vector<SelCellInfo>& targets, int minX, int minY,
                                   const std::vector<std::vector<std::string>>& rows);

    CTavorinDoc& m_doc;
};
