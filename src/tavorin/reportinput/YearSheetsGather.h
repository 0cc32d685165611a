#pragma once

#include "Date.h"
#include "YearSheetsInput.h"

#include <string>

class CTavorinDoc;

// Copies what the day sheets writer needs from the document. Runs on the user-interface thread; the
// caller has brought the document's lazy counts up to date (GatherReportSources).

// Every lazy count and list a report reads is made up to date, so that the export worker finds
// nothing left to compute: the pair list, names, summaries, the rankings of the pair-by-week summary
// (whose places are made here when first read).
void GatherReportSources(CTavorinDoc& doc);

struct DaySheetRequest {
    DaySheetKind kind = DaySheetKind::YearPlan;
    std::string blockAddress;  // a block from A1 (for the yearly plan, as CheckYearPlanBlock gives it)
    Date start;                // the day of the first day marker
    int usedDayCount = 0;
    ReportReplacements replacements;
    bool autoFit = false;
};

YearSheetsInput GatherYearSheets(CTavorinDoc& doc, const DaySheetRequest& request);
MasterSheetInput GatherMasterSheet(CTavorinDoc& doc);
SummarySheetInput GatherSummarySheet(CTavorinDoc& doc);
// Highlighting follows the user's option of marking lessons that differ between the week patterns.
TimetableSheetsInput GatherTimetableSheets(CTavorinDoc& doc);

// The number of day markers a main-sheet block holds: 7 for the weekly report, 31 for the monthly
// report, one per row below the two title rows for the yearly plan; -1 when the yearly plan's block
// is no range from A1 ("A1:CE400").
int DayMarkerCount(DaySheetKind kind, const std::string& blockAddress);

// The yearly plan's block from the installation settings' "YearScheduleTemplateRange": the value
// when it is a range from A1, else (empty, missing or unusable, the last with a trace line)
// "A1:CE400".
std::string CheckYearPlanBlock(const std::string& configured);
extern const char* const kDefaultYearPlanBlock;
