#pragma once

#include "ExcelAccess.h"
#include "ReportFill.h"
#include "ReportResult.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A report workbook filled under a hidden name beside the report: the template is copied there, the
// office loads, fills and stores that copy once, and Commit moves it over the report. A cancelled,
// failed or interrupted export therefore never leaves a part-written workbook under the report's name;
// an uncommitted copy is removed when the object goes.
// A report another user's office holds open (its lock file lies beside it) raises error type 12: that
// office would later save its own copy over the new report; so does a folder of the report's name. A
// report name that is, or leads through a link to, a pipe, a socket or a device raises type 11 saying
// so, and Commit never moves the copy onto one. A
// missing template raises type 3, a failed copy type 13, a damaged template (ThrowIfPackageDamaged) type
// 19 with the message naming it, before anything is copied.
// Sheets the fill would only delete are left out of the copy where the template allows it for sure, so
// that the office never loads them; otherwise the copy is whole and the fill deletes them itself.
class StagedReport {
public:
    StagedReport(const std::string& templatePath, const std::string& reportPath,
                 const std::vector<std::string>& sheetsLeftOut = {});
    ~StagedReport();
    StagedReport(const StagedReport&) = delete;
    StagedReport& operator=(const StagedReport&) = delete;

    // The copy to fill and store.
    const std::string& Path() const { return m_staged; }
    // Opens the copy in excel. A copy the office would load only in part (a sheet that is not well-formed
    // or whose part is missing, shared strings missing) raises the program's exception naming the template
    // instead, and so does a copy the office does not load.
    void Open(ExcelAccess& excel, ExcelAccess::Loading loading = ExcelAccess::Loading::WithView);
    // Makes the stored copy the report, replacing an earlier one; false when it cannot be moved.
    bool Commit();
    // Stores the workbook opened on Path(), closes it and commits; false when any of that failed.
    bool Store(ExcelAccess& excel);

private:
    std::string m_template;
    std::string m_report;
    std::string m_staged;
    bool m_committed = false;
};

// The hidden name beside a report under which it is filled.
std::string StagedReportPath(const std::string& reportPath);

// One report workbook from its template, loaded and stored once: the template is staged beside the
// report (without sheetsLeftOut, as StagedReport allows), beforeFill runs, and unless the run was
// cancelled meanwhile (Cancelled, nothing opened) the copy is opened, filled by fill and stored. fill may add to the result (its left-out names) and answers
// whether every step succeeded, or nothing when the workbook is not worth storing: the result then
// stays as fill left it. Once stored the result is Written or Failed with the report's path; a copy
// that does not store gives Failed without one. A template whose package the staging, the opening or
// the fill finds broken (package_xml::BrokenPackage), or that the office does not load, raises the
// program's exception naming the template, with nothing stored.
ReportResult WriteStagedReport(const std::string& templatePath, const std::string& reportPath,
                               const ReportFillContext& context,
                               const std::function<std::optional<bool>(ExcelAccess&, ReportResult&)>& fill,
                               const std::function<void()>& beforeFill = nullptr,
                               const std::vector<std::string>& sheetsLeftOut = {});
