#pragma once

#include "Date.h"
#include "ReportSources.h"
#include "YearSheetsInput.h"

#include <string>

// Copies what the day sheets writer needs from the document, on the user-interface thread.

struct DaySheetRequest {
    DaySheetKind kind = DaySheetKind::YearPlan;
    std::string blockAddress;  // a block from A1 (for the yearly plan, as CheckYearPlanBlock gives it)
    Date start;                // the day of the first day marker
    int usedDayCount = 0;
    ReportReplacements replacements;
    bool autoFit = false;
};

YearSheetsInput GatherYearSheets(const ReportSources& sources, const DaySheetRequest& request);
MasterSheetInput GatherMasterSheet(const ReportSources& sources);
SummarySheetInput GatherSummarySheet(const ReportSources& sources);
// Highlighting follows the user's option of marking lessons that differ between the week patterns.
TimetableSheetsInput GatherTimetableSheets(const ReportSources& sources);

// The number of day markers a main-sheet block holds: 7 for the weekly report, 31 for the monthly
// report, one per row below the two title rows for the yearly plan; -1 when the yearly plan's block
// is no range from A1 ("A1:CE400").
int DayMarkerCount(DaySheetKind kind, const std::string& blockAddress);

// The yearly plan's block from the installation settings' "YearScheduleTemplateRange": the value
// when it is a range from A1, else (empty, missing or unusable, the last with a trace line)
// "A1:CE400".
std::string CheckYearPlanBlock(const std::string& configured);
extern const char* const kDefaultYearPlanBlock;
