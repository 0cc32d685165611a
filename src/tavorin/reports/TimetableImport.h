#pragma once

#include "CellBase2.h"
#include "Date.h"

#include <array>
#include <memory>
#include <string>

class CTavorinDoc;
class CommandList;
class ExcelAccess;
class ImportedTextFolding;
class IniFile;
class MatrixTeacherSchedule;
class TeacherSchedule;

// The weekly timetables of a workbook, one pattern per week kind A, B and C, each on the document's
// lists with a matrix of its own. A pattern whose sheet the workbook lacks has no matrix and no rows.
struct ImportedTimetables {
    std::array<std::shared_ptr<TeacherSchedule>, 3> schedules;
    std::array<std::shared_ptr<MatrixTeacherSchedule>, 3> matrices;
};

// Reads "時間割" (and "時間割2", "時間割3" as far as the year has week kinds); a workbook without
// "時間割" gives pattern A from the range the installation settings name under "ExcelSetting"
// ("TeacherDayMasterRange"). Every text is folded through folding first, so that names match the
// master lists and what the document keeps (a subject text that names no subject becomes the lesson's
// comment) can be saved.
ImportedTimetables ReadTimetableSheets(CTavorinDoc& doc, ExcelAccess& excel, const IniFile* installSettings,
                                       ImportedTextFolding& folding);

// Writes the workbook's timetables into the document's week patterns, teacher by teacher and slot by
// slot where they differ, adding the commands to `commands` (the import's one undo step); the
// changes reach the teachers' dated schedules over the imported days. The days [start, end] (the
// whole year for a period type other than 0) and the period type become the document's
// teacher-schedule range. No selected teachers means every teacher, and then one the sheet leaves
// out is cleared; a week pattern the workbook gives no timetable for is left as it is.
// True when a cell changed. Failures are thrown as ThrowException: no day rows or days outside the
// year (type 19), a workbook that does not open (type 7).
bool ImportXlsTeacherSchedule(CTavorinDoc& doc, CommandList& commands, const std::string& path, Date start,
                              Date end, int periodType, const CellVector& selectedTeachers,
                              ImportedTextFolding& folding);

inline constexpr const char* kMoveLimitQuestion =
    "現在、コマの移動制限が有効になっています。取り込み中は制限を一時的に無効にして取り込みますか？";

// The timetable step of the import command. While the move limit is on, the user is asked first: Cancel
// skips the timetable (false), Yes imports with the option off and switches it on again afterwards,
// whatever happens, and No imports with the limit in force (a lesson it displaces goes to the holding
// place, one it refuses is not written).
bool ImportTimetableAskingMoveLimit(CTavorinDoc& doc, CommandList& commands, const std::string& path, Date start,
                                    Date end, int periodType, const CellVector& selectedTeachers,
                                    ImportedTextFolding& folding);
