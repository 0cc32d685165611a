/*
 * Carries out drags within the main timetable and the copying of one teacher's schedule onto
 * another. Each operation gathers its changes in one DocEdit and returns what Commit answers.
 */
#include "DocOperations.h"

#include "DocDragPlan.h"
#include "DocEdit.h"
#include "DocShell.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "ThrowException.h"

#include <algorithm>

bool DocOperations::MoveHourColumns(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main)
        return false;
    const int delta = drop.x - grabbed.x;
    std::vector<int> columns{grabbed.x};
    // A column is listed once however many of its cells were dragged, since a second swap would
    // undo the first.
    for (const CPoint& p : dragged)
        if (std::find(columns.begin(), columns.end(), p.x) == columns.end())
            columns.push_back(p.x);
    // Against the direction of the move, so that a block of neighbouring columns arrives intact.
    if (delta > 0)
        std::sort(columns.rbegin(), columns.rend());
    else
        std::sort(columns.begin(), columns.end());
    DocEdit edit(m_doc);
    // Columns 2 and 3 dragged by 1 swap as 3 with 4, then 2 with 3: the old 2 and 3 end at 3 and
    // 4, and the old 4 at 2.
    for (int column : columns)
        edit.SwapHourColumns(column, column + delta);
    return edit.Commit({SelCellInfo(main, CPoint(drop.x, -1), SELKIND_COL)});
}

bool DocOperations::MoveCellsInMatrix(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main)
        return false;
    CPoint target = drop;
    const SettingInfo& settings = SettingInfo::Instance();
    // With both settings on, the drop keeps its column but stays in the grabbed row, so a purely
    // vertical drag ends at the test below.
    if (settings.GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) && settings.GetBool(SettingInfo::BOOL_LIMIT_SAME_TEACHER))
        target.y = grabbed.y;
    if (target == grabbed)
        return false;
    const DocDragPlan plan = DocDragPlan::Make(main, grabbed, dragged, target);
    DocEdit edit(m_doc);
    if (!plan.sources.empty())
        edit.MoveCells(plan.sources, plan.targets);
    return edit.Commit(plan.selection);
}

bool DocOperations::CopyTeacherSchedule(int source, int target, bool keep)
{
    try {
        DocEdit edit(m_doc);
        edit.CopyTeacherSchedule(source, target, keep);
        return edit.Commit();
    } catch (const ThrowException& e) {
        const std::string& message = e.GetMessage();
        // Only what follows the first " : " is shown; the 3 is that separator's length.
        const size_t at = message.find(" : ");
        DocMessageBox(at == std::string::npos ? message : message.substr(at + 3));
        return false;
    }
}
