#include "ReportCopy.h"

#include "FileUtils.h"
#include "ThrowException.h"
#include "WorkbookLock.h"

void CopyTemplateToReport(const std::string& templatePath, const std::string& reportPath)
{
    if (IsLockedByAnotherUser(reportPath))
        THROW_ERROR(ERRTYPE_FILE_DELETE, reportPath.c_str());
    CopyFileReplace(templatePath, reportPath);
}
