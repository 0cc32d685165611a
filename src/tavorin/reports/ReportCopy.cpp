#include "ReportCopy.h"

#include "ExcelAccess.h"
#include "FileUtils.h"
#include "ThrowException.h"
#include "WorkbookLock.h"

#include <filesystem>

namespace {

// Another user's office would later save its own copy over the new report.
void RefuseReportInUse(const std::string& reportPath)
{
    if (IsLockedByAnotherUser(reportPath))
        THROW_ERROR(ERRTYPE_FILE_DELETE, reportPath.c_str());
}

} // namespace

void CopyTemplateToReport(const std::string& templatePath, const std::string& reportPath)
{
    RefuseReportInUse(reportPath);
    CopyFileReplace(templatePath, reportPath);
}

std::string StagedReportPath(const std::string& reportPath)
{
    const std::filesystem::path report(reportPath);
    // The workbook's own extension stays last: the office tells the format by it.
    const std::string name = "." + report.stem().string() + ".filling" + report.extension().string();
    return (report.parent_path() / name).string();
}

StagedReport::StagedReport(const std::string& templatePath, const std::string& reportPath)
    : m_report(reportPath), m_staged(StagedReportPath(reportPath))
{
    RefuseReportInUse(reportPath);
    std::error_code error;
    if (std::filesystem::is_directory(reportPath, error))
        THROW_ERROR(ERRTYPE_FILE_DELETE, reportPath.c_str());
    CopyFileReplace(templatePath, m_staged);
}

StagedReport::~StagedReport()
{
    if (m_committed)
        return;
    std::error_code error;
    std::filesystem::remove(m_staged, error);
}

bool StagedReport::Commit()
{
    std::error_code error;
    std::filesystem::rename(m_staged, m_report, error);
    m_committed = !error;
    return m_committed;
}

bool StagedReport::Store(ExcelAccess& excel)
{
    if (!excel.Save())
        return false;
    excel.Close();
    return Commit();
}
