/*
 * Updates the plan from the actual lessons or rebuilds the dated teacher hours, as the user picks
 * in a dialog, and then reports it. False means that the dialog gave no choice; Commit's answer is
 * not passed on.
 */
#include "TavorinDoc.h"

#include "DocEdit.h"
#include "DocShell.h"

bool CTavorinDoc::UpdatePlan(const std::string& applyPeriod)
{
    const std::optional<PlanUpdateChoice> choice = DocDialog(&DocDialogs::updatePlan, applyPeriod);
    if (!choice)
        return false;
    switch (choice->method) {
    case PlanUpdateChoice::ActualToPlan: {
        DocEdit edit(*this);
        edit.UpdatePlanFromActual(choice->wholePeriod, choice->start);
        edit.Commit();
        DocMessageBox(kPlanUpdatedMessage);
        break;
    }
    case PlanUpdateChoice::Rebuild:
        RebuildTeacherSchedules();
        break;
    default:
        break;
    }
    return true;
}

bool CTavorinDoc::RebuildTeacherSchedules()
{
    {
        // The inner block ends the edit before the message box opens.
        DocEdit edit(*this);
        const DateRange range = GetTeacherScheduleDateRange();
        edit.RebuildTeacherHourMatrices(range.start, range.end);
        edit.Commit();
    }
    // Also when nothing changed: the user asked for the rebuild and learns that it ran.
    DocMessageBox(kPlanUpdatedMessage);
    return true;
}
