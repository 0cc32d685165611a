#pragma once

#include <string>

class ExcelAccess;

// Copies the template over the report workbook. A workbook another user's office holds open (its lock
// file lies beside it) raises error type 12: that office would later save its own copy over the new
// report. A missing template raises type 3, a failed copy type 13.
void CopyTemplateToReport(const std::string& templatePath, const std::string& reportPath);

// A report workbook filled under a hidden name beside the report: the template is copied there (with
// CopyTemplateToReport's checks and errors against the report's own name), the office loads, fills and
// stores that copy once, and Commit moves it over the report. A cancelled, failed or interrupted export
// therefore never leaves a part-written workbook under the report's name; an uncommitted copy is
// removed when the object goes.
class StagedReport {
public:
    StagedReport(const std::string& templatePath, const std::string& reportPath);
    ~StagedReport();
    StagedReport(const StagedReport&) = delete;
    StagedReport& operator=(const StagedReport&) = delete;

    // The copy to open, fill and store.
    const std::string& Path() const { return m_staged; }
    // Makes the stored copy the report, replacing an earlier one; false when it cannot be moved.
    bool Commit();
    // Stores the workbook opened on Path(), closes it and commits; false when any of that failed.
    bool Store(ExcelAccess& excel);

private:
    std::string m_report;
    std::string m_staged;
    bool m_committed = false;
};

// The hidden name beside a report under which it is filled.
std::string StagedReportPath(const std::string& reportPath);
