#pragma once

#include "ReportFill.h"
#include "ReportResult.h"
#include "WeekTimetablesInput.h"

// The teachers' and classes' weekly timetables of one week in one workbook. Templates of revision 11
// or less have no grade rows: those and the group lines are then left out whatever the options say.
// Teachers and classes beyond the twenty rows of their group are named as left out.
ReportResult ExportXlsTeacherWeekSchedule(const WeekTimetablesInput& in, const ReportFillContext& context);
