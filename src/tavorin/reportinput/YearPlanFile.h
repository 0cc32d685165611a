#pragma once

#include <string>

// The yearly-plan workbook the export wrote last, which the import of differences offers: kept in the
// per-user settings ("ExportLastYearScheduleFilePath"), relative to the settings file's folder when a
// relative path exists. Settings are written on the user-interface thread only.
void RecordLastYearScheduleFile(const std::string& path);
extern const char* const kLastYearScheduleFileKey;
