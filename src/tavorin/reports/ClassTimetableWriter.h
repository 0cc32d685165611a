#pragma once

#include "ClassTimetableInput.h"
#include "ReportFill.h"
#include "ReportResult.h"

// The class timetables of one week, one workbook per class in the week's folder, each announced as a
// step. A refused step or a workbook the office cannot open ends the week; what was saved stays. The
// result's path is the week's folder.
ReportResult ExportXlsClassSchedule(const ClassTimetableInput& in, const ReportFillContext& context);
