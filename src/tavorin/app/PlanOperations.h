#pragma once

#include <string>

// The two document operations the main view's buttons start after their own questions: the plan
// update when the timetable is locked (with the text of the application period) and the rebuild of
// the teachers' daily schedules. The program plugs the document's operations in; without them the
// lock goes ahead as a lock alone and the rebuild does nothing.
class PlanOperations {
public:
    virtual ~PlanOperations() = default;
    // False when the user cancelled: the timetable then stays unlocked.
    virtual bool UpdatePlan(const std::string& periodText) = 0;
    virtual bool RebuildTeacherSchedules() = 0;
};
