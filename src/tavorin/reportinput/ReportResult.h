#pragma once

#include <string>
#include <vector>

// How a report writer ended. Beside the workbook's path the export run needs to tell a report that
// had nothing to write (a week outside the plan) from one that failed, and to name what the template
// had no room for.
enum class ReportStatus {
    Written,
    NothingToWrite,
    Failed,    // workbook not opened, sheet missing, the office refused a step
    Cancelled,
};

struct ReportResult {
    ReportStatus status = ReportStatus::Failed;
    std::string path;                  // the workbook written; empty unless Written
    std::vector<std::string> leftOut;  // teachers, classes, subjects that found no place
};

// What the user is told when a report job ends on an error: the office's workbook may be open.
std::string ReportJobErrorText(const std::string& message);
