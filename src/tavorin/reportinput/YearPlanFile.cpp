/*
 * Saves a workbook path in the user settings, made relative by the settings file, or nothing
 * without that file.
 */
#include "YearPlanFile.h"

#include "DocShell.h"
#include "DocUserSettings.h"
#include "IniFile.h"

const char* const kLastYearScheduleFileKey = "ExportLastYearScheduleFilePath";

void RecordLastYearScheduleFile(const std::string& path)
{
    if (const IniFile* ini = DocUserSettings())
        WriteUserSettingString(kLastYearScheduleFileKey, ini->ToRelativePath(path));
}
