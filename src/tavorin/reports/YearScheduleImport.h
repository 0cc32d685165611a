#pragma once

#include "Date.h"

#include <string>

class DocEdit;
class ImportedTextFolding;

// Where the yearly plan is read when the workbook is none of our own exports (no sheet "マスタ"):
// keys of section "ExcelSetting" of the installation settings, with these defaults.
struct YearScheduleImportRanges {
    static constexpr const char* kOwnTitles = "年間計画表!A2:CE2";
    static constexpr const char* kOwnDays = "年間計画表!A3:CE400";
    static constexpr const char* kTitlesKey = "YearScheduleFldNameRange";
    static constexpr const char* kDaysKey = "YearScheduleMatrixRange";
    static constexpr const char* kDefaultTitles = "年間行事入力用!A3:AU3";
    static constexpr const char* kDefaultDays = "年間行事入力用!A4:AM369";
};

// Takes the days from start to end (either order; clamped to the year) of the workbook's yearly plan
// into the document through the edit, and brings both teacher-hour matrices in line with them for
// those days. A period type other than 0 takes the document's teacher-schedule range instead of the
// dates. Every text read is folded through folding first. True when the document changed.
//
// Raises ThrowException when the document has no days, the workbook cannot be opened, the range or
// the plan read holds none of the year's days, the titles are missing, or the plan's table is refused;
// nothing is recorded before the plan has been read.
bool ImportXlsYearSchedule(DocEdit& edit, const std::string& path, Date start, Date end, int periodType,
                           ImportedTextFolding& folding);
