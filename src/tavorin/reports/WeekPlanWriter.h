#pragma once

#include "ReportFill.h"
#include "ReportResult.h"
#include "WeekPlanInput.h"

// The weekly plans of one week, one workbook per teacher in the week's folder, each announced as a
// step. A refused step or a workbook the office cannot open ends the week; what was saved stays. The
// result's path is the week's folder; lines the template has no room for are named as left out.
ReportResult ExportXlsWeekPlan(const WeekPlanInput& in, const ReportFillContext& context);
