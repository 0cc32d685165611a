/*
 * Runs the year-plan import, the timetable import or both as one recorded edit, then shows a
 * single message. RunWorkbookImport creates its guards before the edit, so they unwind in reverse:
 * the edit ends first, then the timetable locks return, then the view and the move-limit option,
 * and the wait cursor goes last. Both imports share one folding, whose findings are added to
 * whatever message the run ended with.
 */
#include "WorkbookImportRun.h"

#include "DocEdit.h"
#include "DocShell.h"
#include "ImportedTextFolding.h"
#include "MatrixBase2.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TimetableImport.h"
#include "YearScheduleImport.h"

#include <array>
#include <exception>
#include <string>

namespace {

// The timetables may be locked read-only; the import writes them all the same and puts each lock back.
class TimetableLocksLifted {
public:
    explicit TimetableLocksLifted(CTavorinDoc& doc) : m_doc(doc)
    {
        // Flags are kept by pattern index, so the destructor finds each one again; a pattern
        // without a matrix is skipped in both loops.
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
            if (MatrixBase2* matrix = m_doc.GetTeacherScheduleMatrix(i).get()) {
                m_locked[static_cast<size_t>(i)] = matrix->IsSharedCells();
                matrix->SetSharedCells(false);
            }
    }
    ~TimetableLocksLifted()
    {
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
            if (MatrixBase2* matrix = m_doc.GetTeacherScheduleMatrix(i).get())
                matrix->SetSharedCells(m_locked[static_cast<size_t>(i)]);
    }
    TimetableLocksLifted(const TimetableLocksLifted&) = delete;
    TimetableLocksLifted& operator=(const TimetableLocksLifted&) = delete;

private:
    CTavorinDoc& m_doc;
    std::array<bool, CTavorinDoc::kWeekPatternCount> m_locked{};
};

// The timetable import may switch the move limit off for its time and shows the patterns one by one.
class ViewAndOptionKept {
public:
    explicit ViewAndOptionKept(CTavorinDoc& doc)
        : m_doc(doc), m_viewType(doc.GetViewMatrixType()), m_pattern(doc.GetTeacherScheduleIndex()),
          m_moveLimit(SettingInfo::Instance().GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT))
    {
    }
    ~ViewAndOptionKept()
    {
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, m_moveLimit);
        m_doc.SetTeacherScheduleIndex(m_pattern);
        m_doc.SetViewMatrixType(m_viewType);
    }
    ViewAndOptionKept(const ViewAndOptionKept&) = delete;
    ViewAndOptionKept& operator=(const ViewAndOptionKept&) = delete;

private:
    CTavorinDoc& m_doc;
    int m_viewType;
    int m_pattern;
    bool m_moveLimit;
};

} // namespace

void RunWorkbookImport(CTavorinDoc& doc, const WorkbookImportChoice& choice)
{
    // Declared outside the try because the message box needs both after the guards have unwound.
    ImportedTextFolding folding;
    std::string message;
    try {
        DocBusyCursor busy;
        ViewAndOptionKept view(doc);
        TimetableLocksLifted locks(doc);
        DocEdit edit(doc);
        // The inner try catches a failed import while the edit still exists, so Commit is reached.
        // Exceptions from the guards, the edit's constructor or Commit go to the outer catch.
        try {
            bool changed = false;
            if (choice.importType != WorkbookImportChoice::TimetableOnly)
                changed = ImportXlsYearSchedule(edit, choice.path, choice.start, choice.end, choice.periodType,
                                                folding) ||
                          changed;
            // The import stands left of ||, so it runs even when the plan import already set
            // changed. If the plan import throws, this step is skipped.
            if (choice.importType != WorkbookImportChoice::PlanOnly)
                changed = ImportTimetableAskingMoveLimit(doc, *edit.GetCommandList(), choice.path, choice.start,
                                                         choice.end, choice.periodType, choice.teachers, folding) ||
                          changed;
            message = changed ? kImportDoneMessage : kImportNoChangeMessage;
        } catch (const std::exception& e) {
            message = e.what();
        }
        // Also after a failure: what was recorded until then is one step the user can undo.
        edit.Commit();
    } catch (const std::exception& e) {
        message = e.what();
    }
    DocMessageBox(folding.AppendTo(message));
}
