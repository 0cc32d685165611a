#pragma once

#include <string>

// Section "Setting" of the per-user settings file installed with the document's shell (DocShell.h);
// without one the defaults are read and nothing is written.
int ReadUserSettingInt(const char* key, int defaultValue);
void WriteUserSettingInt(const char* key, int value);
void WriteUserSettingString(const char* key, const std::string& value);

// The school's name, which the reports print and the new-year dialog shows; empty until the user
// enters it (File > 学校名の設定... or the new-year dialog).
constexpr unsigned kSchoolNameMaxLength = 100;
std::string ReadSchoolName();
void WriteSchoolName(const std::string& name);
// What the user entered, without surrounding blanks, written to the settings file at once.
void StoreEnteredSchoolName(const std::string& entered);

// The display settings the document keeps per user rather than in its file.
struct DocDisplaySettings {
    int viewMatrixType = 0;
    int workAreaDistType = 1;
    int drawSumOffsetType = 1;
    bool drawAllCell = false;
    bool drawTeacher = true;
    bool drawRoom = true;
    bool drawTeacherRoom = true;
    int fontSize = 14;

    // In the order the document reads them at construction.
    static DocDisplaySettings Read();
};

namespace DocSettingKey {
constexpr const char* kSection = "Setting";
constexpr const char* kViewMatrixType = "ViewMatrixType";
constexpr const char* kWorkAreaDistType = "WorkAreaDistType";
constexpr const char* kDrawSumOffsetType = "DrawSumOffsetType";
constexpr const char* kDrawAllCell = "DrawSubjectRoomWeekAllCellFlag";
constexpr const char* kDrawTeacher = "DrawSubjectRoomWeekDrawTeancerFlag";
constexpr const char* kDrawRoom = "DrawSubjectRoomWeekDrawRoomFlag";
constexpr const char* kDrawTeacherRoom = "DrawSubjectRoomWeekDrawTeacherRoomFlag";
constexpr const char* kFontSize = "FontSize";
constexpr const char* kSchoolName = "SchoolName";
constexpr const char* kTeacherScheduleDateEnd = "m_updateTeacherScheduleDateEnd";
} // namespace DocSettingKey
