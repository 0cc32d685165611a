#include "ReportCopy.h"

#include "ExcelAccess.h"
#include "FileUtils.h"
#include "PackageCells.h"
#include "PackageDamage.h"
#include "PackageSheets.h"
#include "PackageXml.h"
#include "PathEntry.h"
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

std::string StagedReportPath(const std::string& reportPath)
{
    const std::filesystem::path report(reportPath);
    // The workbook's own extension stays last: the office tells the format by it.
    const std::string name = "." + report.stem().string() + ".filling" + report.extension().string();
    return (report.parent_path() / name).string();
}

StagedReport::StagedReport(const std::string& templatePath, const std::string& reportPath,
                           const std::vector<std::string>& sheetsLeftOut)
    : m_template(templatePath), m_report(reportPath), m_staged(StagedReportPath(reportPath))
{
    RefuseReportInUse(reportPath);
    std::error_code error;
    if (std::filesystem::is_directory(reportPath, error))
        THROW_ERROR(ERRTYPE_FILE_DELETE, reportPath.c_str());
    // Nothing is ever moved onto a pipe, a socket or a device, nor onto a link leading to one.
    ReplaceablePathOrThrow(reportPath, ERRTYPE_FILE_WRITE);
    try {
        // Before anything is copied: neither the package readers nor the office see such a template.
        ThrowIfPackageDamaged(templatePath);
    } catch (const package_xml::BrokenPackage& broken) {
        THROW_ERROR(ERRTYPE_MESSAGE, broken.Message(templatePath).c_str());
    }
    CopyFileReplace(templatePath, m_staged);
    try {
        // A copy the removal refused is still the whole template.
        RemoveSheetsFromPackage(m_staged, sheetsLeftOut);
    } catch (...) {
        // No object holds the copy yet to remove it.
        std::filesystem::remove(m_staged, error);
        throw;
    }
}

StagedReport::~StagedReport()
{
    if (m_committed)
        return;
    std::error_code error;
    std::filesystem::remove(m_staged, error);
}

void StagedReport::Open(ExcelAccess& excel, ExcelAccess::Loading loading)
{
    try {
        ThrowIfSheetsBroken(m_staged);
    } catch (const package_xml::BrokenPackage& broken) {
        // The user knows the template, not its copy.
        THROW_ERROR(ERRTYPE_MESSAGE, broken.Message(m_template).c_str());
    }
    // A copy the office cannot load at all is its template's fault (or the office's), not the report's.
    if (!excel.Open(m_staged, loading))
        THROW_ERROR(ERRTYPE_MESSAGE, ("[" + m_template + "]ひな形ファイルを読み込めませんでした。").c_str());
}

bool StagedReport::Commit()
{
    PathEntry found;
    // A link keeps its link: the report goes where it leads, as every other writer puts a file.
    const std::string writePath = ReplaceablePathOf(m_report, found);
    if (writePath.empty())
        return false;
    std::error_code error;
    std::filesystem::rename(m_staged, writePath, error);
    if (error == std::errc::cross_device_link) {
        // Where the link leads to another file system the copy is written there whole instead.
        try {
            CopyFileReplace(m_staged, m_report);
        } catch (const ThrowException&) {
            return false;
        }
        std::filesystem::remove(m_staged, error);
        error.clear();
    }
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

namespace {

ReportResult WriteStaged(const std::string& templatePath, const std::string& reportPath, const ReportFillContext& context,
                         const std::function<std::optional<bool>(ExcelAccess&, ReportResult&)>& fill,
                         const std::function<void()>& beforeFill, const std::vector<std::string>& sheetsLeftOut)
{
    StagedReport staged(templatePath, reportPath, sheetsLeftOut);
    if (beforeFill)
        beforeFill();
    ReportResult result;
    if (context.Cancelled()) {
        result.status = ReportStatus::Cancelled;
        return result;
    }
    ExcelAccess excel;
    // No one looks at a workbook being filled: without a view the office paints and tracks nothing for one.
    staged.Open(excel, ExcelAccess::Loading::ModelOnly);
    const std::optional<bool> ok = fill(excel, result);
    if (!ok || !staged.Store(excel))
        return result;
    result.path = reportPath;
    result.status = *ok ? ReportStatus::Written : ReportStatus::Failed;
    return result;
}

} // namespace

ReportResult WriteStagedReport(const std::string& templatePath, const std::string& reportPath,
                               const ReportFillContext& context,
                               const std::function<std::optional<bool>(ExcelAccess&, ReportResult&)>& fill,
                               const std::function<void()>& beforeFill,
                               const std::vector<std::string>& sheetsLeftOut)
{
    try {
        return WriteStaged(templatePath, reportPath, context, fill, beforeFill, sheetsLeftOut);
    } catch (const package_xml::BrokenPackage& broken) {
        // The copy went with the staging; the user knows the template.
        THROW_ERROR(ERRTYPE_MESSAGE, broken.Message(templatePath).c_str());
    }
}
